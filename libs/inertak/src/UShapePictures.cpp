/*
 * Paints a small picture for each shape index from 0 to 8 and keeps it, so later requests return
 * the stored pixmap. Each case sets the body colours, draws the part and adds the rotation axis,
 * and the order of these calls decides what covers what. Like all pixmap work in Qt, it needs a
 * running GUI application.
 */
#include "UShapePictures.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <utility>

namespace {

const QColor kBody(0x9C, 0xB4, 0xD8);
const QColor kEdge(0x24, 0x3E, 0x7A);
const QColor kAxis(0xC0, 0x30, 0x30);

// The axis of rotation: a dash-dot line with a turning arrow.
void axis(QPainter &p, QPointF top, QPointF bottom)
{
    // Leaves the red pen set, so a case that draws its body after the axis must call body() again.
    p.setPen(QPen(kAxis, 1.5, Qt::DashDotLine));
    p.drawLine(top, bottom);
    p.setPen(QPen(kAxis, 1.5));
    const QRectF arc(top.x() - 10, top.y() + 2, 20, 8);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise: from 200 degrees over 280
    // to 120, which leaves a gap at the upper left.
    p.drawArc(arc, 200 * 16, 280 * 16);
    p.drawLine(QPointF(arc.right() - 1, arc.center().y()), QPointF(arc.right() - 5, arc.center().y() - 3));
}

void body(QPainter &p) { p.setPen(QPen(kEdge, 1.5)); p.setBrush(kBody); }

} // namespace

QPixmap ShapePicture(int shape)
{
    // Being local, the array is built on the first call and not at program start, when no
    // application object exists yet.
    static QPixmap cache[9];
    if (shape < 0 || shape > 8)
        return QPixmap();
    if (!cache[shape].isNull())
        return cache[shape];
    QPixmap pm(104, 76);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (shape) {
    case 0:   // point mass at distance l
        axis(p, {26, 6}, {26, 70});
        p.setPen(QPen(kEdge, 1, Qt::DashLine));
        p.drawLine(QPointF(26, 44), QPointF(76, 44));
        // The ball comes last and hides the end of the dashed line, which runs to x = 76 while the
        // ball begins at 69.
        body(p);
        p.drawEllipse(QPointF(78, 44), 9, 9);
        break;
    case 1:   // thin rod across the axis
        body(p);
        p.drawRoundedRect(QRectF(10, 36, 84, 8), 3, 3);
        axis(p, {52, 6}, {52, 70});
        break;
    case 2:   // thin plate turning about side b
        body(p);
        p.drawPolygon(QPolygonF({QPointF(24, 20), QPointF(90, 28), QPointF(90, 64), QPointF(24, 56)}));
        axis(p, {24, 6}, {24, 70});
        break;
    case 3: {   // block about the normal of its a x b face
        body(p);
        p.drawRect(QRectF(18, 34, 64, 26));
        p.drawPolygon(QPolygonF({QPointF(18, 34), QPointF(32, 22), QPointF(96, 22), QPointF(82, 34)}));
        p.drawPolygon(QPolygonF({QPointF(82, 34), QPointF(96, 22), QPointF(96, 48), QPointF(82, 60)}));
        axis(p, {57, 4}, {57, 72});
        break;
    }
    case 4:   // disc about its own axis
        body(p);
        p.drawRect(QRectF(22, 38, 60, 14));
        p.drawEllipse(QRectF(22, 44, 60, 16));
        // The upper ellipse is drawn last, so it covers the top edge of the rectangle.
        p.drawEllipse(QRectF(22, 30, 60, 16));
        axis(p, {52, 4}, {52, 72});
        break;
    case 5: {   // sphere
        // The gradient is centred up and left of the ball's middle, which gives the highlight.
        QRadialGradient g(QPointF(46, 32), 30);
        g.setColorAt(0, Qt::white);
        g.setColorAt(1, kBody);
        p.setPen(QPen(kEdge, 1.5));
        p.setBrush(g);
        p.drawEllipse(QPointF(52, 40), 24, 24);
        axis(p, {52, 4}, {52, 72});
        break;
    }
    case 6:   // thin disc about a diameter
        body(p);
        p.drawEllipse(QRectF(40, 10, 24, 58));
        axis(p, {52, 2}, {52, 74});
        break;
    case 7: {   // hollow cylinder across its length
        body(p);
        p.drawRect(QRectF(20, 28, 64, 24));
        p.drawEllipse(QRectF(76, 28, 16, 24));
        // White shows the bore; the body colour must be restored before the other end is drawn.
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(80, 34, 8, 12));
        p.setBrush(kBody);
        p.drawEllipse(QRectF(12, 28, 16, 24));
        axis(p, {52, 4}, {52, 72});
        break;
    }
    case 8:   // gear pair
        body(p);
        for (const auto &[c, r] : {std::pair{QPointF(34, 42), 22.0}, std::pair{QPointF(80, 42), 13.0}}) {
            QPainterPath teeth;
            const int n = r > 15 ? 16 : 10;
            // Two points per tooth, even ones at r + 3 and odd ones at r. The wheel of radius 22
            // has n = 16, so 32 points in steps of 11.25 degrees.
            for (int i = 0; i < n * 2; ++i) {
                const double a = 3.14159265 * i / n;
                const double rr = (i % 2) ? r : r + 3;
                const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
                i == 0 ? teeth.moveTo(pt) : teeth.lineTo(pt);
            }
            teeth.closeSubpath();
            p.drawPath(teeth);
        }
        axis(p, {34, 4}, {34, 72});
        break;
    }
    cache[shape] = pm;
    return pm;
}
