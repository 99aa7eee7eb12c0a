#include "UCircuitSymbols.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

void PaintOpenArrow(QPainter &p, QPoint a, QPoint b)
{
    p.drawLine(a, b);
    const double ang = std::atan2(double(b.y() - a.y()), double(b.x() - a.x()));
    const QPointF t(b);
    const QPointF l = t - QPointF(7 * std::cos(ang - 0.45), 7 * std::sin(ang - 0.45));
    const QPointF r = t - QPointF(7 * std::cos(ang + 0.45), 7 * std::sin(ang + 0.45));
    p.drawLine(t, l);
    p.drawLine(t, r);
}

TCylinderKind CylinderKindOf(const QString &code)
{
    TCylinderKind k;
    QString c = code;
    if (c.size() == 4 && c.startsWith(QLatin1String("C00")))  // the mirrored C01, C02, C03
        c = QStringLiteral("C0") + c.at(3);
    const int n = c.size() == 3 && c.startsWith(QLatin1String("C0")) ? c.at(2).digitValue() : -1;
    if (n < 1 || n > 7 || (code.size() == 4 && n > 3))
        return k;
    k.Known = true;
    k.SingleActing = n <= 2;
    k.SpringReturn = n == 1;
    k.ThroughRod = n == 4;
    k.Guided = n == 5;
    k.Rodless = n == 6;
    k.EndLock = n == 7;
    return k;
}

TCylinderDrawn PaintCylinder(QPainter &p, const TCylinderFrame &f, const QString &code, bool rodLeft)
{
    TCylinderDrawn d;
    d.Code = code;
    const TCylinderKind k = CylinderKindOf(code);
    if (!k.Known)
        return d;
    const QRectF b = f.Barrel;
    const qreal midY = b.center().y();
    p.save();
    p.setBrush(Qt::NoBrush);
    p.drawRect(b);
    // The piston a third of the barrel from the head end; in the middle
    // when rods leave on both sides or none.
    const qreal px = k.ThroughRod || k.Rodless ? b.center().x()
                     : rodLeft                 ? b.right() - b.width() / 3
                                               : b.left() + b.width() / 3;
    const qreal pw = std::max<qreal>(3, b.width() / 36);
    p.fillRect(QRectF(px - pw / 2, b.top(), pw, b.height()), p.pen().color());
    auto rod = [&](bool left) {
        p.drawLine(QPointF(px, midY), QPointF(left ? f.RodLeftEnd : f.RodRightEnd, midY));
        (left ? d.RodLeft : d.RodRight) = true;
    };
    if (k.Rodless) {
        // The carriage rides on the barrel, coupled to the piston.
        const qreal w = b.width() / 4, h = std::max<qreal>(5, b.height() / 6);
        p.drawRect(QRectF(px - w / 2, b.top() - h, w, h));
        d.Carriage = true;
    } else {
        rod(rodLeft);
        if (k.ThroughRod)
            rod(!rodLeft);
    }
    if (k.Guided) {
        // A guide rod over the barrel, joined to the piston rod by the plate.
        const qreal end = rodLeft ? f.RodLeftEnd : f.RodRightEnd;
        const qreal gy = b.top() - std::max<qreal>(3, b.height() / 10);
        p.drawLine(QPointF(end, midY), QPointF(end, gy));
        p.drawLine(QPointF(end, gy), QPointF(rodLeft ? b.right() : b.left(), gy));
        d.Guide = true;
    }
    if (k.EndLock) {
        // The lock at the rod cover.
        const qreal x = rodLeft ? b.left() - 6 : b.right();
        p.drawRect(QRectF(x, midY - 5, 6, 10));
        d.Lock = true;
    }
    // Single acting: air drives one chamber (C01 the head side, C02 the rod
    // side); the spring sits in the other one, and only the driven chamber
    // has a port.
    bool portLeft = true, portRight = true;
    if (k.SingleActing) {
        const bool drivenLeft = k.SpringReturn ? !rodLeft : rodLeft;
        portLeft = drivenLeft;
        portRight = !drivenLeft;
        const bool springLeft = !drivenLeft;
        const qreal from = springLeft ? b.left() + 2 : px + pw / 2 + 2;
        const qreal to = springLeft ? px - pw / 2 - 2 : b.right() - 2;
        QPainterPath spring(QPointF(from, midY));
        constexpr int kTurns = 7;
        for (int i = 1; i <= kTurns; ++i)
            spring.lineTo(from + (to - from) * i / kTurns, i == kTurns ? midY : (i % 2 ? b.top() + 3 : b.bottom() - 3));
        p.drawPath(spring);
        d.Spring = true;
        d.SpringLeft = springLeft;
    }
    if (portLeft && f.PortEnd > b.bottom())
        p.drawLine(QPointF(f.PortLeft, b.bottom()), QPointF(f.PortLeft, f.PortEnd));
    if (portRight && f.PortEnd > b.bottom())
        p.drawLine(QPointF(f.PortRight, b.bottom()), QPointF(f.PortRight, f.PortEnd));
    d.PortLeft = portLeft;
    d.PortRight = portRight;
    p.restore();
    return d;
}

namespace {

std::function<void(const TCylinderDrawn &)> &CylinderProbe()
{
    static std::function<void(const TCylinderDrawn &)> probe;
    return probe;
}

}  // namespace

void SetCylinderProbe(std::function<void(const TCylinderDrawn &)> probe) { CylinderProbe() = std::move(probe); }

void ReportCylinderPlaced(const TCylinderDrawn &drawn)
{
    if (CylinderProbe())
        CylinderProbe()(drawn);
}

TCylinderDrawn PaintCylinderSymbol(QPainter &p, QSize s, const QString &code, bool mirrored)
{
    TCylinderFrame f;
    f.Barrel = QRectF(20, 8, 110, s.height() - 16);
    f.PortLeft = 33;
    f.PortRight = 117;
    f.PortEnd = s.height() - 1;
    f.RodLeftEnd = 2;
    f.RodRightEnd = s.width() - 3;
    return PaintCylinder(p, f, code, !mirrored);
}

// A 5-port valve of two boxes with its solenoid and spring.
void PaintUprightValveSymbol(QPainter &p, QSize s, int kind, bool reversed)
{
    const int w = s.width() - 10, box = 40;
    const int y0 = 30;
    p.drawRect(5, y0, w, box);
    p.drawRect(5, y0 + box, w, box);
    const bool cross = reversed;
    if (cross) {
        PaintOpenArrow(p, QPoint(20, y0 + box - 4), QPoint(40, y0 + 4));
        PaintOpenArrow(p, QPoint(40, y0 + box - 4), QPoint(20, y0 + 4));
        PaintOpenArrow(p, QPoint(20, y0 + box + 4), QPoint(20, y0 + 2 * box - 4));
        PaintOpenArrow(p, QPoint(40, y0 + 2 * box - 4), QPoint(40, y0 + box + 4));
    } else {
        PaintOpenArrow(p, QPoint(20, y0 + box - 4), QPoint(20, y0 + 4));
        PaintOpenArrow(p, QPoint(40, y0 + 4), QPoint(40, y0 + box - 4));
        PaintOpenArrow(p, QPoint(20, y0 + 2 * box - 4), QPoint(40, y0 + box + 4));
        PaintOpenArrow(p, QPoint(40, y0 + 2 * box - 4), QPoint(20, y0 + box + 4));
    }
    if (kind >= 3) {  // a middle position
        p.drawRect(5, y0 + 2 * box, w, 14);
    }
    p.drawRect(18, 8, 24, 14);  // solenoid
    p.drawLine(30, 22, 30, y0);
    // The spring and the ports end above the symbol's lower edge, which is
    // the picture's: drawn to it they look cut off.
    if (kind != 2) {  // spring return
        QPainterPath path;
        path.moveTo(30, s.height() - 30);
        for (int k = 0; k < 6; ++k)
            path.lineTo(k % 2 ? 24 : 36, s.height() - 28 + 4 * k);
        p.drawPath(path);
    }
    // ports to the common lines
    p.drawLine(20, y0 + 2 * box, 20, s.height() - 8);
    p.drawLine(40, y0 + 2 * box, 40, s.height() - 8);
}

void PaintTubeSymbol(QPainter &p, QSize s, bool pull)
{
    p.drawLine(0, s.height() / 2, s.width() - 1, s.height() / 2);
    const int x = pull ? 20 : s.width() - 20;
    p.drawEllipse(QPoint(x, s.height() / 2), 4, 4);
}

// Speed controller: throttle with a check valve beside it; line at x 33 (L) or 42 (R).
void PaintSpeedSymbol(QPainter &p, QSize s, bool left, bool top)
{
    const int x = left ? 33 : 42;
    p.drawLine(x, 0, x, s.height() - 1);
    const int cx = left ? x + 16 : x - 16;
    p.drawRect(std::min(x, cx) , 10, 16, 28);
    p.drawArc(cx - 6, 14, 12, 20, 90 * 16, 180 * 16);
    PaintOpenArrow(p, QPoint(cx - 8, 34), QPoint(cx + 8, 14));
    p.drawEllipse(QPoint(left ? x + 8 : x - 8, top ? 18 : 30), 3, 3);
}

void PaintCommonSpeedSymbol(QPainter &p, QSize s, bool top)
{
    const int y = top ? 33 : 42;
    p.drawLine(0, y, s.width() - 1, y);
    p.drawRect(12, top ? y + 4 : y - 24, 24, 20);
    PaintOpenArrow(p, QPoint(14, top ? y + 22 : y - 6), QPoint(34, top ? y + 6 : y - 22));
}

void PaintQuickSymbol(QPainter &p, QSize s, bool left, bool silencer)
{
    const int x = left ? 33 : 42;
    p.drawLine(x, 0, x, 30);
    p.drawRect(std::min(x, left ? 58 : 17) - 2, 26, 28, 10);
    const int ex = left ? 58 : 17;
    p.drawLine(x, 48, ex, 48);
    p.drawLine(ex, 48, ex, 30);
    QPolygon tri;
    tri << QPoint(ex - 6, 36) << QPoint(ex + 6, 36) << QPoint(ex, 44);
    p.drawPolygon(tri);
    if (silencer)
        p.drawRect(ex - 5, 38, 10, 10);
    (void)s;
}

void PaintTallSilencerSymbol(QPainter &p, QSize s)
{
    p.drawRect(6, s.height() - 40, 12, 30);
    for (int y = s.height() - 38; y < s.height() - 12; y += 6)
        p.drawLine(8, y, 16, y);
}


void PaintArrowHead(QPainter &p, QPointF tip, QPointF from)
{
    const QPointF d = tip - from;
    const double len = std::hypot(d.x(), d.y());
    if (len == 0)
        return;
    const QPointF u = d / len, n(-u.y(), u.x());
    QPolygonF head{tip, tip - 6 * u + 3 * n, tip - 6 * u - 3 * n};
    p.setBrush(Qt::black);
    p.drawPolygon(head);
    p.setBrush(Qt::NoBrush);
}

// A silencer: a small box with hatching, its port at top centre.
void PaintSilencerSymbol(QPainter &p, int x, int y)
{
    p.drawLine(x, y, x, y + 4);
    p.drawRect(x - 6, y + 4, 12, 9);
    for (int k = -4; k <= 4; k += 4)
        p.drawLine(x + k, y + 6, x + k, y + 11);
}

// A plugged port: a short stub with a bar.
void PaintPlugSymbol(QPainter &p, int x, int y, bool down)
{
    const int e = down ? y + 6 : y - 6;
    p.drawLine(x, y, x, e);
    p.drawLine(x - 4, e, x + 4, e);
}

// A supply port: a circle with a dot.
void PaintSupplyPortSymbol(QPainter &p, int x, int y)
{
    p.drawLine(x, y, x, y + 5);
    p.drawEllipse(QPoint(x, y + 10), 5, 5);
    p.setBrush(Qt::black);
    p.drawEllipse(QPoint(x, y + 10), 1, 1);
    p.setBrush(Qt::NoBrush);
}

// A speed controller on a vertical line at x between y and y + 26: a
// throttle with a check valve beside it.
void PaintSpeedControllerSymbol(QPainter &p, int x, int y, bool adjustable)
{
    p.drawLine(x, y, x, y + 26);
    p.drawArc(x - 6, y + 6, 6, 14, -90 * 16, 180 * 16);
    p.drawArc(x, y + 6, 6, 14, 90 * 16, 180 * 16);
    if (adjustable) {
        p.drawLine(x - 8, y + 20, x + 8, y + 6);
        PaintArrowHead(p, QPointF(x + 8, y + 6), QPointF(x + 2, y + 11));
    }
    // the bypass with its check valve
    p.drawLine(x, y + 2, x + 14, y + 2);
    p.drawLine(x + 14, y + 2, x + 14, y + 24);
    p.drawLine(x, y + 24, x + 14, y + 24);
    p.drawEllipse(QPoint(x + 14, y + 13), 3, 3);
    p.drawLine(x + 10, y + 9, x + 14, y + 16);
    p.drawLine(x + 18, y + 9, x + 14, y + 16);
}

// A quick-exhaust valve on a vertical line at x: a box with its exhaust.
void PaintQuickExhaustSymbol(QPainter &p, int x, int y, bool adjustable)
{
    p.drawLine(x, y, x, y + 24);
    p.drawRect(x - 9, y + 4, 18, 16);
    p.drawLine(x - 9, y + 12, x + 9, y + 12);
    p.drawLine(x + 9, y + 12, x + 16, y + 12);
    PaintSilencerSymbol(p, x + 16, y + 12);
    if (adjustable) {
        p.drawLine(x - 12, y + 22, x + 12, y + 2);
        PaintArrowHead(p, QPointF(x + 12, y + 2), QPointF(x + 6, y + 7));
    }
}

// One valve position: a square with the flow of the row and position.
void PaintValvePosition(QPainter &p, int x, int y, int row, int pos, int boxes)
{
    const int w = 24, h = 22;
    p.drawRect(x, y, w, h);
    const int a = x + 7, b = x + w - 7;
    const bool centre = boxes == 3 && pos == 1;
    if (centre) {
        if (row == 2) {  // closed centre
            p.drawLine(a - 3, y + 5, a + 3, y + 5);
            p.drawLine(b - 3, y + 5, b + 3, y + 5);
            p.drawLine(x + w / 2 - 3, y + h - 5, x + w / 2 + 3, y + h - 5);
        } else if (row == 3) {  // exhaust centre
            p.drawLine(a, y, a, y + h);
            p.drawLine(b, y, b, y + h);
        } else {  // pressure centre
            p.drawLine(x + w / 2, y + h, a, y);
            p.drawLine(x + w / 2, y + h, b, y);
        }
        return;
    }
    const bool cross = pos == 0;
    if (cross) {
        p.drawLine(x + w / 2, y + h, a, y);
        PaintArrowHead(p, QPointF(a, y + 1), QPointF(x + w / 2, y + h));
        p.drawLine(b, y, b + 2, y + h);
    } else {
        p.drawLine(x + w / 2, y + h, b, y);
        PaintArrowHead(p, QPointF(b, y + 1), QPointF(x + w / 2, y + h));
        p.drawLine(a, y, a - 2, y + h);
    }
}


void PaintValveSymbol(QPainter &p, int centreX, int y, int row, bool reversed)
{
    const int boxes = row >= 2 ? 3 : 2;
    const int w = 24;
    const int x0 = centreX - boxes * w / 2;
    for (int k = 0; k < boxes; ++k) {
        const int pos = reversed && (boxes == 2 || k != 1) ? boxes - 1 - k : k;
        PaintValvePosition(p, x0 + k * w, y, row, pos, boxes);
    }
    // solenoids, a spring for the single-solenoid valve
    p.drawRect(x0 - 12, y + 5, 12, 12);
    p.drawLine(x0 - 12, y + 17, x0, y + 5);
    if (row == 0) {
        QPainterPath s(QPointF(x0 + boxes * w, y + 11));
        for (int k = 1; k <= 4; ++k)
            s.lineTo(x0 + boxes * w + 3 * k, k % 2 ? y + 6 : y + 16);
        p.drawPath(s);
    } else {
        const int xr = x0 + boxes * w;
        p.drawRect(xr, y + 5, 12, 12);
        p.drawLine(xr, y + 17, xr + 12, y + 5);
    }
}

void PaintRegulatorSymbol(QPainter &p, int x, int y)
{
    p.drawLine(x, y, x, y + 30);
    const QRect box(x - 9, y + 4, 18, 22);
    p.save();
    p.setBrush(Qt::white);
    p.drawRect(box);
    p.restore();
    // the flow path with its arrow, the spring and the pilot line
    PaintOpenArrow(p, QPoint(x - 3, y + 24), QPoint(x - 3, y + 7));
    QPainterPath spring(QPointF(x + 9, y + 15));
    for (int k = 1; k <= 4; ++k)
        spring.lineTo(x + 9 + 3 * k, k % 2 ? y + 11 : y + 19);
    p.drawPath(spring);
    QPen dash = p.pen();
    dash.setStyle(Qt::DashLine);
    p.save();
    p.setPen(dash);
    p.drawLine(x - 9, y + 6, x - 14, y + 6);
    p.drawLine(x - 14, y + 6, x - 14, y + 28);
    p.drawLine(x - 14, y + 28, x, y + 28);
    p.restore();
}

void PaintRestrictorSymbol(QPainter &p, int x, int y)
{
    // The line narrowed between two arcs, in a white gap of the pipe.
    p.save();
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(x, y + 4, x, y + 28);
    p.restore();
    p.drawLine(x, y, x, y + 4);
    p.drawLine(x, y + 28, x, y + 32);
    p.drawArc(x - 12, y + 4, 10, 24, -90 * 16, 180 * 16);
    p.drawArc(x + 2, y + 4, 10, 24, 90 * 16, 180 * 16);
}
