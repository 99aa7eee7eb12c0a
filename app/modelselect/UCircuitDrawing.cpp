#include "UCircuitDrawing.h"
#include "UCircuitSymbols.h"

#include <QPainter>
#include <cmath>
#include <QPainterPath>
#include <QRegularExpression>

namespace CircuitDrawing {

namespace {

// The circuits that exist: rows 0 and 1 of the cylinder grid with the
// speed-controller rows 0 to 3 (quick-exhaust rows by speed-controller row),
// rows 2 to 5 with their own set.
bool circuitExists(int c, int s, int q)
{
    if (c < 0 || c > 5 || s < 0 || s > 3 || q < 0)
        return false;
    if (c <= 1) {
        if (s == 1)
            return q <= 2;
        return q == 0;
    }
    if (s == 2)
        return q <= 4;
    return s <= 1 && q == 0;
}

QPixmap blank(int w, int h)
{
    QPixmap p(w, h);
    p.fill(Qt::white);
    return p;
}

void arrowHead(QPainter &g, QPointF tip, QPointF dir)
{
    const QPointF n(-dir.y(), dir.x());
    QPainterPath path;
    path.moveTo(tip);
    path.lineTo(tip - dir * 7 + n * 4);
    path.lineTo(tip - dir * 7 - n * 4);
    path.closeSubpath();
    g.fillPath(path, Qt::black);
}

// A speed controller in a vertical line at x from y to y + 36: the throttle
// and its check valve in a box.
void speedController(QPainter &g, qreal x, qreal y)
{
    g.drawRect(QRectF(x - 16, y, 32, 36));
    g.drawLine(QPointF(x, y), QPointF(x, y + 36));
    g.drawArc(QRectF(x - 8, y + 8, 8, 20), 90 * 16, 180 * 16);
    g.drawArc(QRectF(x, y + 8, 8, 20), 270 * 16, 180 * 16);
    g.drawEllipse(QPointF(x + 10, y + 18), 3, 3);
    g.drawLine(QPointF(x - 10, y + 30), QPointF(x + 10, y + 6));
}

// A quick-exhaust valve in a vertical line at x: a box with its exhaust.
void quickExhaust(QPainter &g, qreal x, qreal y)
{
    g.drawRect(QRectF(x - 14, y, 28, 28));
    g.drawEllipse(QPointF(x, y + 14), 5, 5);
    g.drawLine(QPointF(x + 14, y + 14), QPointF(x + 26, y + 14));
    g.drawLine(QPointF(x + 22, y + 10), QPointF(x + 26, y + 14));
    g.drawLine(QPointF(x + 22, y + 18), QPointF(x + 26, y + 14));
}

QPixmap drawCircuit(int c, int s, int q)
{
    QPixmap p = blank(kCircuitWidth, kCircuitHeight);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::black, 1.5));

    // The cylinder of the row's code (rows 0 to 5: C01 to C06), its rod
    // towards the push to the left; its ports, left (x 103) and right
    // (x 223), run down as the lines of the circuit.
    TCylinderFrame frame;
    frame.Barrel = QRectF(83, 20, 160, 50);
    frame.PortLeft = 103;
    frame.PortRight = 223;
    frame.PortEnd = frame.Barrel.bottom();
    frame.RodLeftEnd = frame.Barrel.left() - 50;
    frame.RodRightEnd = frame.Barrel.right() + 50;
    const TCylinderDrawn cylinder = PaintCylinder(g, frame, QStringLiteral("C%1").arg(c + 1, 2, 10, QLatin1Char('0')), true);
    ReportCylinderPlaced(cylinder);
    const bool left = cylinder.PortLeft;
    const bool right = cylinder.PortRight;
    const qreal lx = frame.PortLeft, rx = frame.PortRight;
    const qreal top = frame.Barrel.bottom(), bottom = kCircuitHeight - 1;
    auto line = [&](qreal x) { g.drawLine(QPointF(x, top), QPointF(x, bottom)); };
    if (left)
        line(lx);
    if (right)
        line(rx);

    // Speed controllers: row 1 one (on the powered side), row 2 both, row 3
    // one on the cylinder port.
    auto blankLine = [&](qreal x, qreal y, qreal h) { g.fillRect(QRectF(x - 1.5, y, 3, h), Qt::white); };
    auto controller = [&](qreal x, qreal y) {
        blankLine(x, y, 36);
        speedController(g, x, y);
    };
    if (s == 1 || s == 3) {
        const qreal x = right ? rx : lx;
        controller(x, s == 3 ? 82 : 120);
    } else if (s == 2) {
        if (left)
            controller(lx, 120);
        if (right)
            controller(rx, 120);
    }

    // Quick-exhaust valves: 1 and 3 on the left line, 2 and 4 on the right,
    // 3 and 4 together with a silencer mark.
    if (q > 0) {
        const bool onLeft = (q == 1 || q == 3) && left;
        const qreal x = onLeft ? lx : (right ? rx : lx);
        blankLine(x, 170, 28);
        quickExhaust(g, x, 170);
        if (q >= 3) {
            g.drawRect(QRectF(x + 26, 178, 10, 12));
        }
    }
    return p;
}

QPixmap drawArrow(bool pushLeft)
{
    QPixmap p = blank(kArrowWidth, kArrowHeight);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::black, 2));
    const qreal y = kArrowHeight / 2.0;
    g.drawLine(QPointF(10, y), QPointF(kArrowWidth - 10, y));
    if (pushLeft)
        arrowHead(g, QPointF(4, y), QPointF(-1, 0));
    else
        arrowHead(g, QPointF(kArrowWidth - 4, y), QPointF(1, 0));
    return p;
}

// A valve symbol: its positions as boxes with flow arrows, the solenoid on
// the left and the spring or a second solenoid on the right; the reversed
// symbol swaps the flow of the boxes.
QPixmap drawSymbol(int type, bool reversed)
{
    QPixmap p = blank(kCircuitWidth, kSymbolHeight);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::black, 1.5));
    const int boxes = type >= 3 ? 3 : 2;
    const qreal w = 56, h = 40, y = 10;
    const qreal x0 = (kCircuitWidth - boxes * w) / 2;
    for (int i = 0; i < boxes; ++i) {
        const QRectF box(x0 + i * w, y, w, h);
        g.drawRect(box);
        const bool middle = boxes == 3 && i == 1;
        if (middle) {
            // Closed (4), exhaust (5) or pressure (3) centre.
            if (type == 4) {
                g.drawLine(QPointF(box.left() + 14, y + 6), QPointF(box.left() + 14, y + 12));
                g.drawLine(QPointF(box.right() - 14, y + 6), QPointF(box.right() - 14, y + 12));
            } else {
                g.drawLine(QPointF(box.left() + 14, y), QPointF(box.left() + 14, y + h));
                g.drawLine(QPointF(box.right() - 14, y), QPointF(box.right() - 14, y + h));
            }
            continue;
        }
        const bool cross = (i == 0) != reversed;
        const QPointF a(box.left() + 14, box.bottom() - 4), b(box.right() - 14, box.top() + 4);
        const QPointF c(box.left() + 14, box.top() + 4), d(box.right() - 14, box.bottom() - 4);
        if (cross) {
            g.drawLine(a, b);
            arrowHead(g, b, (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y()));
            g.drawLine(d, c);
            arrowHead(g, c, (c - d) / std::hypot(c.x() - d.x(), c.y() - d.y()));
        } else {
            g.drawLine(QPointF(a.x(), box.bottom() - 4), QPointF(a.x(), box.top() + 4));
            arrowHead(g, QPointF(a.x(), box.top() + 4), QPointF(0, -1));
            g.drawLine(QPointF(d.x(), box.top() + 4), QPointF(d.x(), box.bottom() - 4));
            arrowHead(g, QPointF(d.x(), box.bottom() - 4), QPointF(0, 1));
        }
    }
    // Solenoid on the left; spring (single) or solenoid (double, type 2 on).
    g.drawRect(QRectF(x0 - 22, y + 10, 22, 20));
    g.drawLine(QPointF(x0 - 22, y + 30), QPointF(x0, y + 10));
    const qreal xr = x0 + boxes * w;
    if (type == 1) {
        QPainterPath spring;
        spring.moveTo(xr, y + 20);
        for (int i = 1; i <= 6; ++i)
            spring.lineTo(xr + 4 * i, i % 2 ? y + 12 : y + 28);
        g.drawPath(spring);
    } else {
        g.drawRect(QRectF(xr, y + 10, 22, 20));
        g.drawLine(QPointF(xr, y + 30), QPointF(xr + 22, y + 10));
    }
    // Ports below and above.
    const qreal bx = x0 + (boxes == 3 ? w : 0);
    g.drawLine(QPointF(bx + 14, y + h), QPointF(bx + 14, kSymbolHeight - 2));
    g.drawLine(QPointF(bx + w - 14, y + h), QPointF(bx + w - 14, kSymbolHeight - 2));
    return p;
}

} // namespace

QPixmap CircuitResource(const QString &name)
{
    static const QRegularExpression csq(QStringLiteral("^CSQ(\\d)(\\d)(\\d)$"));
    static const QRegularExpression sol(QStringLiteral("^SOL([1-5])(0?)$"));
    if (name == QLatin1String("T0") || name == QLatin1String("T1"))
        return drawArrow(name == QLatin1String("T0"));
    if (const auto m = csq.match(name); m.hasMatch()) {
        const int c = m.captured(1).toInt(), s = m.captured(2).toInt(), q = m.captured(3).toInt();
        return circuitExists(c, s, q) ? drawCircuit(c, s, q) : QPixmap();
    }
    if (const auto m = sol.match(name); m.hasMatch()) {
        const int type = m.captured(1).toInt();
        const bool reversed = !m.captured(2).isEmpty();
        if (reversed && type > 2)
            return {};
        return drawSymbol(type, reversed);
    }
    return {};
}

QPixmap CircuitPicture(int cylinderRow, int speedConRow, int quickRow, bool pushLeft)
{
    const QPixmap circuit =
        CircuitResource(QStringLiteral("CSQ%1%2%3").arg(cylinderRow).arg(speedConRow).arg(quickRow));
    if (circuit.isNull())
        return {};
    QPixmap p = blank(kCircuitWidth, kPictureHeight);
    QPainter g(&p);
    g.drawPixmap(0, 20, circuit);
    g.drawPixmap(75, 0, CircuitResource(pushLeft ? QStringLiteral("T0") : QStringLiteral("T1")));
    return p;
}

} // namespace CircuitDrawing
