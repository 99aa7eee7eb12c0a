/*
 * Paints the window frame pieces from gradients and edge lines instead of loading them, and lets a
 * borderless window be dragged by its parts. A piece is asked for by name, painted at a fixed size
 * the first time and served from a cache afterwards; labels then show it, stretched where wanted.
 * Dragging is first offered to the window system; when that declines, the press position is
 * remembered and the window follows the mouse until the release.
 */
#include "UShellSkin.h"

#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

namespace {

const QColor kTitleTop(0x5B, 0x7B, 0xBE);
const QColor kTitleBottom(0x24, 0x3E, 0x7A);
const QColor kBarTop(0x3A, 0x56, 0x94);
const QColor kBarBottom(0x1E, 0x33, 0x66);
const QColor kEdge(0x17, 0x28, 0x52);

QPixmap paintBar(int w, int h, const QColor &top, const QColor &bottom, bool leftEnd, bool rightEnd,
                 bool highlight)
{
    QPixmap pm(w, h);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(pm.rect(), g);
    if (highlight) {
        // A gloss on the upper half and a light top edge.
        QLinearGradient gloss(0, 0, 0, h / 2.0);
        gloss.setColorAt(0, QColor(255, 255, 255, 70));
        gloss.setColorAt(1, QColor(255, 255, 255, 10));
        p.fillRect(QRect(0, 0, w, h / 2), gloss);
        p.setPen(QColor(0xA8, 0xBE, 0xE8));
        p.drawLine(0, 0, w - 1, 0);
    }
    p.setPen(kEdge);
    p.drawLine(0, h - 1, w - 1, h - 1);
    if (leftEnd)
        p.drawLine(0, 0, 0, h - 1);
    if (rightEnd)
        p.drawLine(w - 1, 0, w - 1, h - 1);
    return pm;
}

// The two sides mirror each other: the dark end of the gradient and the edge line lie on the outer
// column, 0 for the left piece and 5 for the right one.
QPixmap paintSide(bool left)
{
    QPixmap pm(6, 64);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 6, 0);
    g.setColorAt(0, left ? kBarBottom : kBarTop);
    g.setColorAt(1, left ? kBarTop : kBarBottom);
    p.fillRect(pm.rect(), g);
    p.setPen(kEdge);
    p.drawLine(left ? 0 : 5, 0, left ? 0 : 5, 63);
    return pm;
}

QPixmap paintGrip(QPixmap pm)
{
    // Sizing dots in the bottom-right corner.
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = pm.width();
    const int h = pm.height();
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col <= row; ++col) {
            // Row 0 has one dot and row 2 has three, so they form a triangle in the corner. On a
            // 15 x 22 piece row 0 is at (11, 10) and row 2 at x 11, 7 and 3 with y 18.
            const QPointF c(w - 4 - col * 4, h - 4 - (2 - row) * 4);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 60));
            p.drawEllipse(c + QPointF(0.6, 0.6), 1.2, 1.2);
            p.setBrush(QColor(0xC8, 0xD6, 0xF0));
            p.drawEllipse(c, 1.1, 1.1);
        }
    return pm;
}

} // namespace

QPixmap ShellSkinBitmap(const QString &name)
{
    static QHash<QString, QPixmap> cache;
    const auto it = cache.constFind(name);
    if (it != cache.constEnd())
        return *it;
    QPixmap pm;
    if (name == QLatin1String("TopL"))
        pm = paintBar(9, 35, kTitleTop, kTitleBottom, true, false, true);
    else if (name == QLatin1String("TopC"))
        pm = paintBar(64, 35, kTitleTop, kTitleBottom, false, false, true);
    else if (name == QLatin1String("TopR"))
        pm = paintBar(52, 35, kTitleTop, kTitleBottom, false, true, true);
    else if (name == QLatin1String("DownL"))
        pm = paintBar(6, 22, kBarTop, kBarBottom, true, false, false);
    else if (name == QLatin1String("DownC"))
        pm = paintBar(64, 22, kBarTop, kBarBottom, false, false, false);
    else if (name == QLatin1String("DownR"))
        pm = paintBar(15, 22, kBarTop, kBarBottom, false, true, false);
    else if (name == QLatin1String("DownRGrip"))
        pm = paintGrip(paintBar(15, 22, kBarTop, kBarBottom, false, true, false));
    else if (name == QLatin1String("Left"))
        pm = paintSide(true);
    else if (name == QLatin1String("Right"))
        pm = paintSide(false);
    // An unknown name gives a null pixmap, which is returned but not cached.
    if (!pm.isNull())
        cache.insert(name, pm);
    return pm;
}

QLabel *ShellSkinImage(QWidget *parent, const char *name, const QString &skin, bool stretch)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setPixmap(ShellSkinBitmap(skin));
    l->setScaledContents(stretch);
    // Window artwork: the title, the hint line and the window's buttons
    // stand on it.
    l->setProperty("Stacked", true);
    return l;
}

QRegion ShellWindowRegion(const QSize &size)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, size.width(), size.height()), 5.5, 5.5);
    // A region is made of whole pixels, so the curved outline is first flattened to a polygon and
    // rounded.
    return QRegion(path.toFillPolygon().toPolygon());
}

bool TWindowDrag::Filter(QWidget *window, QWidget *part, QEvent *event, bool mayStart)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() != Qt::LeftButton || !mayStart)
            return false;
        // Once the system has taken over the move, m_part stays unset, so later move and release
        // events pass through this filter unused.
        if (window->windowHandle() && window->windowHandle()->startSystemMove())
            return true;
        m_part = part;
        // The distance from the frame's corner to the mouse stays constant during the drag. A
        // press at (110, 60) on a window at (100, 50) keeps (10, 10), so the mouse at (150, 90)
        // puts the window at (140, 80).
        m_offset = me->globalPosition().toPoint() - window->frameGeometry().topLeft();
        return true;
    }
    case QEvent::MouseMove:
        // Moves count only for the part that took the press; hovering over another part leaves the
        // window where it is.
        if (m_part == part) {
            window->move(static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - m_offset);
            return true;
        }
        return false;
    case QEvent::MouseButtonRelease:
        if (m_part == part) {
            m_part = nullptr;
            return true;
        }
        return false;
    default:
        return false;
    }
}
