#include "UGrowLayout.h"

#include "UComponentUnit.h"
#include "UEndRow.h"

#include <QPushButton>
#include <QWidget>
#include <QWidgetItem>

#include <algorithm>
#include <cmath>

TGrowLayout::TGrowLayout(QWidget *container, QSize design) : QLayout(container), m_design(design)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    // The children keep their own size when the container is shown smaller.
    setSizeConstraint(QLayout::SetNoConstraint);
}

TGrowLayout::~TGrowLayout()
{
    for (TItem &i : m_items)
        delete i.Item;
}

TGrowLayout *TGrowLayout::Install(QWidget *container, QSize design)
{
    if (!container || container->layout())
        return nullptr;
    // Children first, then the layout: installing it does not move them.
    const QObjectList children = container->children();
    auto *layout = new TGrowLayout(container, design.isEmpty() ? container->size() : design);
    for (QObject *o : children)
        if (auto *w = qobject_cast<QWidget *>(o); w && !w->isWindow())
            layout->m_items.append({new QWidgetItem(w), QRectF()});
    return layout;
}

TGrowLayout *TGrowLayout::Fill(QWidget *container)
{
    if (!container || container->layout())
        return nullptr;
    auto *layout = new TGrowLayout(container, container->size());
    layout->m_fill = true;
    return layout;
}

TGrowLayout::TItem *TGrowLayout::find(QWidget *child)
{
    for (TItem &i : m_items)
        if (i.Item->widget() == child)
            return &i;
    return nullptr;
}

void TGrowLayout::SetShares(QWidget *child, double left, double top, double right, double bottom)
{
    if (TItem *i = find(child)) {
        i->Shares = QRectF(left, top, right, bottom);
        // Buttons kept at the bottom edge end the page, so do the buttons of
        // a panel kept there: they stay in view when the page is shown only
        // in part.
        // A panel counts as a row when it is about as high as a button row.
        const bool button = qobject_cast<TSkinButton *>(child) || qobject_cast<QPushButton *>(child);
        const bool row = child->height() <= 80 && (!child->findChildren<TSkinButton *>().isEmpty() ||
                                                   !child->findChildren<QPushButton *>().isEmpty());
        if ((top == 1 && bottom == 1 && (button || row)) ||
            (button && IsEndRow(parentWidget())))
            MarkEndRow(child, left >= 1 ? Qt::AlignRight : left > 0 ? Qt::AlignHCenter : Qt::AlignLeft);
        invalidate();
    }
}

void TGrowLayout::SetSharesWhere(const std::function<bool(QWidget *)> &pick, double left, double top, double right,
                                 double bottom)
{
    for (TItem &i : m_items)
        if (QWidget *w = i.Item->widget(); w && pick(w))
            SetShares(w, left, top, right, bottom);
}

void TGrowLayout::SetSharesOfRest(QWidget *child, double left, double top, double right, double bottom)
{
    SetShares(child, left, top, right, bottom);
    if (TItem *i = find(child))
        i->OfRest = true;
}

void TGrowLayout::SetWidthTaken(int width)
{
    if (width == m_taken)
        return;
    m_taken = width;
    if (geometry().isValid())
        setGeometry(geometry());
}

void TGrowLayout::addItem(QLayoutItem *item)
{
    // A child added later stays where it is put.
    m_items.append({item, QRectF()});
}

QLayoutItem *TGrowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index].Item : nullptr;
}

QLayoutItem *TGrowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index).Item;
}

void TGrowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    if (m_fill) {
        for (QObject *o : parentWidget()->children())
            if (auto *w = qobject_cast<QWidget *>(o); w && !w->isWindow())
                w->setGeometry(rect);
        return;
    }
    const int whole = std::max(0, rect.width() - m_design.width());
    const int dy = std::max(0, rect.height() - m_design.height());
    for (TItem &i : m_items) {
        QWidget *w = i.Item->widget();
        if (!w || (i.Shares.x() == 0 && i.Shares.y() == 0 && i.Shares.width() == 0 && i.Shares.height() == 0))
            continue;
        const QRectF &s = i.Shares;
        const int dx = i.OfRest ? std::max(0, whole - m_taken) : whole;
        const int left = int(std::lround(s.x() * dx)), top = int(std::lround(s.y() * dy));
        const int right = int(std::lround(s.width() * dx)), bottom = int(std::lround(s.height() * dy));
        if (left == i.Left && top == i.Top && right == i.Right && bottom == i.Bottom)
            continue;
        // The offsets are noted before the child moves: its resize may run
        // this layout again, which must then find nothing left to apply.
        const QRect g = w->geometry();
        const QRect to(QPoint(g.left() + left - i.Left, g.top() + top - i.Top),
                       QPoint(g.right() + right - i.Right, g.bottom() + bottom - i.Bottom));
        i.Left = left, i.Top = top, i.Right = right, i.Bottom = bottom;
        // Only the geometry is set: a hidden child stays hidden.
        w->setGeometry(to);
        EndRowMoved(w);
        // A child held by its least or largest size moves less than asked:
        // only what it moved is taken back when the container shrinks.
        const QRect got = w->geometry();
        if (got != to) {
            i.Left -= to.left() - got.left(), i.Top -= to.top() - got.top();
            i.Right -= to.right() - got.right(), i.Bottom -= to.bottom() - got.bottom();
        }
    }
}
