#include "UEndRow.h"

#include <QEvent>
#include <QHash>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

const char *const kEndRow = "EndRow";
const char *const kSide = "EndRowSide";
// The shift last applied and the place it gave: a row moved since by its
// own page's code starts again from where it was put.
const char *const kShift = "EndRowShift";
const char *const kAt = "EndRowAt";
const char *const kBand = "EndRowBand";
const char *const kStackedHere = "EndRowStacked";

constexpr int kBandMargin = 4;
constexpr int kGroupGap = 24;
constexpr int kLineGap = 4;

QWidget *BandOf(QWidget *parent, bool make)
{
    for (QObject *o : parent->children())
        if (auto *w = qobject_cast<QWidget *>(o); w && w->objectName() == QLatin1String(kBand))
            return w;
    if (!make)
        return nullptr;
    auto *band = new QWidget(parent);
    band->setObjectName(QLatin1String(kBand));
    band->setAutoFillBackground(true);
    band->setBackgroundRole(parent->backgroundRole());
    // It lies over the page's content only while the row is moved.
    band->setProperty("Stacked", true);
    band->hide();
    return band;
}

// Where w lies with no shift of its own.
QRect OwnPlace(const QWidget *w)
{
    const QPoint shift = w->property(kShift).toPoint();
    if (shift.isNull() || w->property(kAt).toPoint() != w->pos())
        return w->geometry();
    return w->geometry().translated(-shift);
}

bool IsCommand(const QWidget *w) { return w->inherits("TSkinButton") || w->inherits("QPushButton"); }

// What must show of w, in its parent's coordinates at w's own place: the
// button, or the buttons shown on a panel.
QRect Span(const QWidget *w)
{
    const QRect own = OwnPlace(w);
    if (IsCommand(w))
        return own;
    QRect buttons;
    for (const QWidget *b : w->findChildren<QWidget *>())
        if (IsCommand(b) && b->isVisibleTo(w))
            buttons |= QRect(b->mapTo(w, QPoint(0, 0)), b->size());
    return buttons.isEmpty() ? own : buttons.translated(own.topLeft());
}

// The shift that brings the span [from, to] into [low, high], keeping to
// side when it is longer.
int Fit(int from, int to, int low, int high, Qt::Alignment side)
{
    if (to - from <= high - low)
        return from < low ? low - from : to > high ? high - to : 0;
    if (side & Qt::AlignRight)
        return high - to;
    if (side & Qt::AlignHCenter)
        return (low + high) / 2 - (from + to) / 2;
    return low - from;
}

// v, kept from low and then from high.
int Within(int v, int low, int high) { return std::min(std::max(v, low), std::max(low, high)); }

}  // namespace

void MarkEndRow(QWidget *w, Qt::Alignment side)
{
    if (!w)
        return;
    w->setProperty(kEndRow, true);
    w->setProperty(kSide, int(side));
}

bool IsEndRow(const QWidget *w) { return w && w->property(kEndRow).toBool(); }

QPoint EndRowShift(const QWidget *w)
{
    return IsEndRow(w) && w->property(kAt).toPoint() == w->pos() ? w->property(kShift).toPoint() : QPoint();
}

void EndRowMoved(QWidget *w)
{
    if (IsEndRow(w) && !w->property(kShift).toPoint().isNull())
        w->setProperty(kAt, w->pos());
}

TEndRowPin::TEndRowPin(QScrollArea *area) : QObject(area), m_area(area)
{
    for (QScrollBar *bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, this, [this] { Update(); });
        connect(bar, &QScrollBar::rangeChanged, this, [this] { Update(); });
    }
    area->viewport()->installEventFilter(this);
    if (area->widget())
        area->widget()->installEventFilter(this);
}

void TEndRowPin::later()
{
    if (m_queued)
        return;
    m_queued = true;
    QTimer::singleShot(0, this, [this] {
        m_queued = false;
        Update();
    });
}

bool TEndRowPin::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_placing)
        switch (event->type()) {
        case QEvent::Resize:
            // The box's own size is known at once; a row's may still change.
            if (m_area && (watched == m_area->viewport() || watched == m_area->widget()))
                Update();
            else
                later();
            break;
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::LayoutRequest:
            later();
            break;
        default:
            break;
        }
    return QObject::eventFilter(watched, event);
}

void TEndRowPin::Reset()
{
    QWidget *content = m_area ? m_area->widget() : nullptr;
    if (!content)
        return;
    m_placing = true;
    for (QWidget *w : content->findChildren<QWidget *>()) {
        if (IsEndRow(w) && !w->property(kShift).toPoint().isNull()) {
            w->move(OwnPlace(w).topLeft());
            w->setProperty(kShift, QPoint());
            if (w->property(kStackedHere).toBool()) {
                w->setProperty("Stacked", QVariant());
                w->setProperty(kStackedHere, QVariant());
            }
        } else if (w->objectName() == QLatin1String(kBand)) {
            w->hide();
        }
    }
    m_placing = false;
    later();
}

void TEndRowPin::Update()
{
    QWidget *content = m_area ? m_area->widget() : nullptr;
    if (!content || m_placing)
        return;
    m_placing = true;
    // What the box shows of its content.
    const QRect shown(m_area->horizontalScrollBar()->value(), m_area->verticalScrollBar()->value(),
                      m_area->viewport()->width(), m_area->viewport()->height());
    // The buttons on a panel of the end row belong to it too: a panel kept
    // inside its parent may not move far enough, its buttons then move on it.
    const QList<QWidget *> all = content->findChildren<QWidget *>();
    for (QWidget *w : all)
        if (IsEndRow(w) && !IsCommand(w))
            for (QWidget *b : w->findChildren<QWidget *>())
                if (IsCommand(b) && !IsEndRow(b))
                    MarkEndRow(b, Qt::Alignment(w->property(kSide).toInt()));
    QHash<QWidget *, QList<QWidget *>> byParent;
    for (QWidget *w : all)
        if (IsEndRow(w) && w->parentWidget() && !w->isHidden()) {
            byParent[w->parentWidget()] << w;
            w->installEventFilter(this);
        }
    // A row's own place is where its parent's layout puts it: a layout
    // still to run would move it after it is placed here.
    for (auto it = byParent.cbegin(); it != byParent.cend(); ++it)
        if (QLayout *layout = it.key()->layout())
            layout->activate();
    // Outer rows first: a row inside a moved panel follows what shows of it.
    QList<QWidget *> parents = byParent.keys();
    const auto depth = [content](const QWidget *w) {
        int d = 0;
        for (; w && w != content; w = w->parentWidget())
            ++d;
        return d;
    };
    std::sort(parents.begin(), parents.end(),
              [&](const QWidget *a, const QWidget *b) { return depth(a) < depth(b); });
    // The bands of the rows placed so far, in the content's coordinates: an
    // inner row keeps above them, where they would cover it.
    QList<QRect> bands;
    for (QWidget *parent : parents) {
        const QList<QWidget *> &row = byParent[parent];
        // The parent's part the box shows, in the parent's coordinates.
        const QPoint origin = parent->mapTo(content, QPoint(0, 0));
        QRect room = shown.translated(-origin) & parent->rect();
        for (const QRect &band : bands) {
            const QRect at = band.translated(-origin);
            if (at.intersects(room) && at.top() > room.top())
                room.setBottom(at.top() - 1);
        }
        // What must show, and the widgets' own places, which stay inside
        // the parent.
        QRect all, owns;
        for (QWidget *w : row) {
            all |= Span(w);
            owns |= OwnPlace(w);
        }
        QHash<QWidget *, QPoint> shifts;
        bool fitted = room.isEmpty();
        // Each side's buttons move together, the whole row up or down
        // together, inside its parent: when every side fits and no two
        // sides then meet.
        if (!fitted) {
            const int dy = Within(Fit(all.top(), all.bottom(), room.top(), room.bottom(), Qt::AlignLeft), -owns.top(),
                                  parent->height() - 1 - owns.bottom());
            QHash<int, QRect> sides, sideOwns;
            for (QWidget *w : row) {
                sides[w->property(kSide).toInt()] |= Span(w);
                sideOwns[w->property(kSide).toInt()] |= OwnPlace(w);
            }
            fitted = true;
            QList<QRect> moved;
            for (auto side = sides.cbegin(); side != sides.cend(); ++side) {
                const QRect own = sideOwns.value(side.key());
                const int dx = Within(Fit(side->left(), side->right(), room.left(), room.right(),
                                          Qt::Alignment(side.key())),
                                      -own.left(), parent->width() - 1 - own.right());
                const QRect at = side->translated(dx, dy);
                for (const QRect &other : moved)
                    fitted = fitted && !other.intersects(at);
                fitted = fitted && room.contains(at);
                moved << at;
                for (QWidget *w : row)
                    if (w->property(kSide).toInt() == side.key())
                        shifts[w] = QPoint(dx, dy);
            }
            if (!fitted)
                shifts.clear();
        }
        if (!fitted) {
            // Narrower than the row: its groups of buttons (apart by more
            // than a gap) are set from the shown right edge leftwards, a
            // group that does not fit opening a line above.
            QList<QWidget *> byX = row;
            std::sort(byX.begin(), byX.end(),
                      [](const QWidget *a, const QWidget *b) { return Span(a).left() < Span(b).left(); });
            QList<QList<QWidget *>> groups;
            int groupRight = 0;
            for (QWidget *w : byX) {
                const QRect own = Span(w);
                if (groups.isEmpty() || own.left() - groupRight > kGroupGap)
                    groups.append(QList<QWidget *>());
                groups.last() << w;
                groupRight = groups.last().size() == 1 ? own.right() : std::max(groupRight, own.right());
            }
            int right = room.right(), bottom = std::min(room.bottom(), parent->height() - 1), lineHeight = 0;
            bool lineUsed = false;
            for (auto g = groups.crbegin(); g != groups.crend(); ++g) {
                QRect span, own;
                for (QWidget *w : *g) {
                    span |= Span(w);
                    own |= OwnPlace(w);
                }
                if (lineUsed && span.width() > right - room.left() + 1) {
                    bottom -= lineHeight + kLineGap;
                    right = room.right();
                    lineHeight = 0;
                }
                const QPoint shift(Within(right - span.right(), -own.left(), parent->width() - 1 - own.right()),
                                   Within(bottom - span.bottom(), -own.top(), parent->height() - 1 - own.bottom()));
                for (QWidget *w : *g)
                    shifts[w] = shift;
                right -= span.width() + kLineGap * 2;
                lineHeight = std::max(lineHeight, span.height());
                lineUsed = true;
            }
        }
        QRect placed;
        for (QWidget *w : row)
            placed |= Span(w).translated(shifts.value(w));
        const int top = placed.top(), bottom = placed.bottom();
        bool moved = false;
        for (QWidget *w : row) {
            const QPoint shift = shifts.value(w);
            const QRect own = OwnPlace(w);
            w->move(own.topLeft() + shift);
            w->setProperty(kShift, shift);
            w->setProperty(kAt, w->pos());
            // Only while moved does it lie over the page's content.
            if (!shift.isNull() && !w->property("Stacked").toBool()) {
                w->setProperty("Stacked", true);
                w->setProperty(kStackedHere, true);
            } else if (shift.isNull() && w->property(kStackedHere).toBool()) {
                w->setProperty("Stacked", QVariant());
                w->setProperty(kStackedHere, QVariant());
            }
            moved = moved || !shift.isNull();
        }
        if (QWidget *band = BandOf(parent, moved)) {
            band->setVisible(moved);
            if (moved) {
                band->setGeometry(0, std::max(0, top - kBandMargin), parent->width(),
                                  std::min(parent->height(), bottom + kBandMargin + 1) - std::max(0, top - kBandMargin));
                band->raise();
                for (QWidget *w : row)
                    w->raise();
                // A row on a page not shown covers nothing.
                if (parent->isVisibleTo(content))
                    bands << QRect(band->mapTo(content, QPoint(0, 0)), band->size());
            }
        }
    }
    m_placing = false;
}
