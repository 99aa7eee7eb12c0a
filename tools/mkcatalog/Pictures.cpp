/*
 * Paints the catalogue's pictures in code: series views, circuit symbols, guide pictures, load
 * shapes, impact frames and absorber drawings. The public Paint functions choose a drawer by kind,
 * code or number; the drawer creates a Canvas of fixed size, paints in pixel coordinates with y
 * pointing down, and returns the image through done(). Pen and brush are state of the one painter,
 * so a shape takes whatever was set last, and helpers that change them affect what follows. Codes
 * that match no drawing still give an image, often with only a caption.
 */
#include "Pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

// Palette shared by the drawers. Ink is also the pen of a new Canvas, and Accent marks dimensions,
// axes and motion.
const QColor Ink(40, 40, 48);
const QColor Steel(200, 205, 212);
const QColor Body(150, 165, 185);
const QColor Accent(40, 110, 190);
const QColor Load(215, 175, 95);

// An image with a painter open on it. The painter keeps the image's address, so a Canvas is passed
// by reference. It is declared after the image and so destroyed before it, as Qt requires.
struct Canvas {
    QImage image;
    QPainter p;
    Canvas(int w, int h) : image(w, h, QImage::Format_RGB32)
    {
        // A new QImage has undefined pixels, so the background must be filled before anything is
        // drawn.
        image.fill(Qt::white);
        p.begin(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Ink, 2));
        QFont f("DejaVu Sans");
        // A pixel size, unlike a point size, keeps the text independent of the screen resolution.
        f.setPixelSize(11);
        p.setFont(f);
    }
    // Ends painting before the image is handed out, so it must be the last call on a Canvas.
    QImage done()
    {
        p.end();
        return image;
    }
    // Replaces the pen but not the brush. Without arguments it brings back the standard 2 pixel
    // ink line.
    void pen(qreal width = 2, const QColor &c = Ink, Qt::PenStyle style = Qt::SolidLine)
    {
        p.setPen(QPen(c, width, style, Qt::RoundCap, Qt::RoundJoin));
    }
    // Centres the text in a strip at the bottom edge; on a 150 pixel high canvas that is y 132 to
    // 148. The thin pen stays set afterwards.
    void caption(const QString &text)
    {
        pen(1);
        p.drawText(QRect(0, image.height() - 18, image.width(), 16), Qt::AlignCenter, text);
    }
    // y is the baseline of the text, not its top.
    void label(qreal x, qreal y, const QString &text)
    {
        pen(1);
        p.drawText(QPointF(x, y), text);
    }
    // The head is a triangle with its point at b and two corners turned 0.45 rad to either side of
    // the shaft. From (0,0) to (10,0) with head 7 the corners are about (3.7, 3.0) and (3.7,
    // -3.0).
    void arrow(QPointF a, QPointF b, qreal head = 7)
    {
        p.drawLine(a, b);
        const qreal ang = std::atan2(b.y() - a.y(), b.x() - a.x());
        QPolygonF tip;
        tip << b << b - QPointF(head * std::cos(ang - 0.45), head * std::sin(ang - 0.45))
            << b - QPointF(head * std::cos(ang + 0.45), head * std::sin(ang + 0.45));
        // The head is filled in the pen's colour; saving the painter keeps the caller's brush for
        // later shapes.
        p.save();
        p.setBrush(p.pen().color());
        p.drawPolygon(tip);
        p.restore();
    }
    // Zigzag between two points, with corners set off alternately to either side by amp. From
    // (0,0) to (100,0) with 5 turns it passes (10,6), (20,-6) and so on to (90,6), then ends at b.
    // The points must differ and turns must not be 0, since both are divided by.
    void spring(QPointF a, QPointF b, int turns = 5, qreal amp = 6)
    {
        QPainterPath path(a);
        const QPointF d = (b - a) / (2 * turns);
        const qreal len = std::hypot(d.x(), d.y());
        const QPointF n(-d.y() / len * amp, d.x() / len * amp);
        for (int i = 1; i < 2 * turns; ++i)
            path.lineTo(a + d * i + (i % 2 ? n : -n));
        path.lineTo(b);
        p.save();
        // An open path would otherwise be filled with the current brush.
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        p.restore();
    }
    // Dimension line for two points at the same height. A negative offset puts it above them, a
    // positive one below. With a.y = 56 and offset -28 the line lies at 33.6 and the text box
    // starts at 17.6. Afterwards the standard pen is set, whatever the caller had.
    void dimension(QPointF a, QPointF b, const QString &text, qreal offset)
    {
        pen(1, Accent);
        const QPointF n = QPointF(0, offset);
        p.drawLine(a, a + n);
        p.drawLine(b, b + n);
        // Two arrows in opposite directions give the line a head at each end.
        arrow(a + n * 0.8, b + n * 0.8, 5);
        arrow(b + n * 0.8, a + n * 0.8, 5);
        const qreal mid = (a.x() + b.x()) / 2;
        p.drawText(QRectF(mid - 80, a.y() + offset * 0.8 + (offset < 0 ? -16 : 2), 160, 14), Qt::AlignCenter, text);
        pen();
    }
    // Like dimension, this leaves the standard pen behind, so a special pen has to be set again
    // after it.
    void dashDot(QPointF a, QPointF b)
    {
        pen(1, Accent, Qt::DashDotLine);
        p.drawLine(a, b);
        pen();
    }
};

// ------------------------------------------------------------ components ---

// Side view of a cylinder: barrel from x0 to x1, centred on y.
void DrawCylinderBody(Canvas &c, qreal x0, qreal x1, qreal y, qreal h, bool rod = true, qreal rodLen = 45)
{
    c.pen();
    c.p.setBrush(Steel);
    // The barrel is painted first and reaches 2 pixels under each end cover, so no gap shows
    // between them.
    c.p.drawRect(QRectF(x0 + 8, y - h / 2, x1 - x0 - 16, h));
    c.p.setBrush(Body);
    c.p.drawRect(QRectF(x0, y - h / 2 - 3, 10, h + 6));
    c.p.drawRect(QRectF(x1 - 10, y - h / 2 - 3, 10, h + 6));
    if (rod) {
        c.p.setBrush(QColor(230, 230, 235));
        // The rod is 2/7 of the barrel height and is centred on y, starting at the outer face of
        // the right cover.
        c.p.drawRect(QRectF(x1, y - h / 7, rodLen, 2 * h / 7));
    }
    c.p.setBrush(Ink);
    c.p.drawEllipse(QPointF(x0 + 18, y - h / 2 - 1), 3, 3);
    c.p.drawEllipse(QPointF(x1 - 18, y - h / 2 - 1), 3, 3);
    // Callers must set a brush before their next filled shape, because the fill is off from here
    // on.
    c.p.setBrush(Qt::NoBrush);
}

// The coils lie outside r, 26 pixels on the left and, with more than one, the same on the right. A
// body from 60 to 150 thus covers 34 to 176, and the canvas needs that room.
void DrawValveBody(Canvas &c, QRectF r, int coils)
{
    c.pen();
    c.p.setBrush(Body);
    c.p.drawRoundedRect(r, 4, 4);
    c.p.setBrush(QColor(60, 60, 70));
    const qreal cw = 26;
    c.p.drawRect(QRectF(r.left() - cw, r.top() + 4, cw, r.height() - 8));
    if (coils > 1)
        c.p.drawRect(QRectF(r.right(), r.top() + 4, cw, r.height() - 8));
    c.p.setBrush(Ink);
    // Five ports along the lower edge at sixths of the width: for 90 pixels they are 15 apart,
    // starting 15 from the left.
    for (int i = 0; i < 5; ++i)
        c.p.drawEllipse(QPointF(r.left() + r.width() * (i + 1) / 6, r.bottom() - 8), 3, 3);
    c.p.drawEllipse(QPointF(r.left() + r.width() / 3, r.top() + 8), 3, 3);
    c.p.drawEllipse(QPointF(r.left() + 2 * r.width() / 3, r.top() + 8), 3, 3);
    c.p.setBrush(Qt::NoBrush);
}

QImage SeriesCylinder(const QString &name)
{
    Canvas c(200, 150);
    DrawCylinderBody(c, 20, 140, 60, 44);
    c.p.setBrush(Body);
    // The rod ends at 140 + 45 = 185, so this end piece overlaps it by 3 pixels.
    c.p.drawRect(QRectF(182, 52, 10, 16));
    c.caption(name);
    return c.done();
}

// The kind must match one of the strings exactly. Any other kind leaves the canvas empty apart
// from the caption.
QImage SeriesPicture(const QString &kind, const QString &name)
{
    if (kind == "CYLINDER")
        return SeriesCylinder(name);
    Canvas c(200, 150);
    if (kind == "VALVE") {
        DrawValveBody(c, QRectF(60, 35, 90, 50), 2);
    } else if (kind == "MANIFOLD") {
        c.p.setBrush(Body);
        c.p.drawRect(QRectF(25, 85, 150, 25));
        // Four stations 28 wide at a pitch of 35; the last ends at 165, inside the base plate that
        // ends at 175.
        for (int i = 0; i < 4; ++i) {
            c.p.setBrush(Steel);
            c.p.drawRect(QRectF(32 + i * 35, 30, 28, 55));
            c.p.setBrush(QColor(60, 60, 70));
            c.p.drawRect(QRectF(32 + i * 35, 30, 28, 14));
        }
    } else if (kind == "SPEEDCON" || kind == "QUICKEXH") {
        c.p.setBrush(Body);
        c.p.drawRect(QRectF(70, 50, 60, 34));
        c.p.setBrush(Steel);
        c.p.drawRect(QRectF(88, 84, 24, 22));
        c.p.drawRect(QRectF(130, 57, 34, 20));
        if (kind == "SPEEDCON") {
            c.p.setBrush(QColor(60, 60, 70));
            c.p.drawRect(QRectF(92, 22, 16, 28));
        } else {
            // The second side connection takes the steel brush still set from the first.
            c.p.drawRect(QRectF(36, 57, 34, 20));
        }
    } else if (kind == "SILENCER") {
        c.p.setBrush(Steel);
        c.p.drawRect(QRectF(50, 60, 30, 24));
        c.p.setBrush(QColor(180, 180, 170));
        c.p.drawRoundedRect(QRectF(80, 48, 80, 48), 10, 10);
        c.pen(1);
        for (int i = 0; i < 6; ++i)
            c.p.drawLine(QPointF(90 + i * 12, 52), QPointF(90 + i * 12, 92));
    } else if (kind == "TUBE") {
        // No brush has been set on this canvas, so the coils stay open rings, each shifted by 8
        // and 4 pixels.
        c.pen(7, Accent);
        for (int i = 0; i < 4; ++i)
            c.p.drawEllipse(QRectF(45 + i * 8, 25 + i * 4, 100, 70));
        c.p.drawLine(QPointF(150, 70), QPointF(185, 110));
    } else if (kind == "FITTING") {
        c.p.setBrush(Steel);
        c.p.drawRect(QRectF(60, 58, 40, 28));
        c.p.setBrush(Body);
        c.p.drawRect(QRectF(100, 50, 40, 44));
        c.pen(7, Accent);
        c.p.drawLine(QPointF(140, 72), QPointF(185, 72));
    } else if (kind == "ABSORBER") {
        c.p.setBrush(Body);
        c.p.drawRect(QRectF(40, 55, 90, 30));
        c.p.setBrush(Steel);
        c.p.drawRect(QRectF(130, 65, 35, 10));
        c.p.setBrush(Ink);
        c.p.drawRect(QRectF(165, 60, 10, 20));
        c.pen(1);
        for (int i = 0; i < 12; ++i)
            c.p.drawLine(QPointF(44 + i * 7, 55), QPointF(48 + i * 7, 85));
    } else if (kind == "ROTARY") {
        c.p.setBrush(Body);
        c.p.drawRoundedRect(QRectF(45, 30, 110, 80), 6, 6);
        c.p.setBrush(Steel);
        c.p.drawEllipse(QPointF(100, 70), 22, 22);
        c.pen(2, Accent);
        // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. This one
        // runs from 30 to 150 degrees, over the top of the shaft.
        c.p.drawArc(QRectF(70, 40, 60, 60), 30 * 16, 120 * 16);
        c.arrow(QPointF(75, 60), QPointF(72, 66), 6);
    }
    c.caption(name);
    return c.done();
}

// ------------------------------------------------------- circuit symbols ---

// JIS-style cylinder symbol in a 150 x 60 box.
QImage CylinderSymbol(const QString &code)
{
    Canvas c(150, 60);
    // Codes beginning with C00 show the same symbol facing the other way. C004 becomes base C04,
    // is drawn as kind 4, and the finished image is flipped.
    const bool mirrored = code.startsWith("C00");
    const QString base = mirrored ? "C0" + code.right(1) : code;
    QRectF barrel(20, 14, 80, 32);
    c.p.drawRect(barrel);
    // Only the last digit chooses the symbol. A character that is no digit converts to 0 and gets
    // the double-acting form.
    const int kind = base.right(1).toInt();
    // With the spring on the head side the piston stands near the right end, which leaves room for
    // the coil; otherwise it stands near the left.
    const qreal px = kind == 2 ? 82 : 45;
    c.p.drawLine(QPointF(px, 14), QPointF(px, 46));
    switch (kind) {
    case 1: // spring return: spring in the rod chamber, port on the head
        c.spring(QPointF(px + 3, 30), QPointF(98, 30), 4, 8);
        c.p.drawLine(QPointF(px, 30), QPointF(135, 30));
        c.p.drawLine(QPointF(30, 46), QPointF(30, 56));
        break;
    case 2: // spring extend: spring in the head chamber, port on the rod side
        c.spring(QPointF(22, 30), QPointF(px - 3, 30), 4, 8);
        c.p.drawLine(QPointF(px, 30), QPointF(135, 30));
        c.p.drawLine(QPointF(92, 46), QPointF(92, 56));
        break;
    case 4: // double rod
        c.p.drawLine(QPointF(5, 30), QPointF(135, 30));
        c.p.drawLine(QPointF(30, 46), QPointF(30, 56));
        c.p.drawLine(QPointF(92, 46), QPointF(92, 56));
        break;
    case 5: // guided: end plate on the rod, guide rods beside it
        c.p.drawLine(QPointF(px, 30), QPointF(128, 30));
        c.p.drawRect(QRectF(128, 8, 8, 44));
        c.p.drawLine(QPointF(100, 10), QPointF(128, 10));
        c.p.drawLine(QPointF(100, 50), QPointF(128, 50));
        c.p.drawLine(QPointF(30, 46), QPointF(30, 56));
        c.p.drawLine(QPointF(92, 46), QPointF(92, 56));
        break;
    case 6: // rodless: carriage on the barrel
        c.p.drawRect(QRectF(px - 12, 6, 24, 8));
        c.p.drawLine(QPointF(30, 46), QPointF(30, 56));
        c.p.drawLine(QPointF(92, 46), QPointF(92, 56));
        break;
    case 7: // end lock
        c.p.drawLine(QPointF(px, 30), QPointF(135, 30));
        c.p.drawRect(QRectF(100, 20, 12, 20));
        c.p.drawLine(QPointF(30, 46), QPointF(30, 56));
        c.p.drawLine(QPointF(92, 46), QPointF(92, 56));
        break;
    default: // double acting, single rod
        c.p.drawLine(QPointF(px, 30), QPointF(135, 30));
        c.p.drawLine(QPointF(30, 46), QPointF(30, 56));
        c.p.drawLine(QPointF(92, 46), QPointF(92, 56));
        break;
    }
    QImage img = c.done();
    // The flip is left to right only. It can cover the whole image because the symbol carries no
    // text that would read backwards.
    return mirrored ? img.mirrored(true, false) : img;
}

// Two arcs that bulge towards each other. The left one spans -60 to 60 degrees and ends 2 pixels
// before the centre, the right one starts 2 pixels after it, so a passage of 4 pixels remains.
void Throttle(Canvas &c, QPointF centre, qreal h)
{
    c.p.drawArc(QRectF(centre.x() - 14, centre.y() - h / 2, 12, h), -60 * 16, 120 * 16);
    c.p.drawArc(QRectF(centre.x() + 2, centre.y() - h / 2, 12, h), 120 * 16, 120 * 16);
}

// A ball with two seat lines forming a V. With upward set, s is -1 and the lines run from 10 to 3
// pixels above the centre; otherwise they are mirrored below it.
void CheckValve(Canvas &c, QPointF centre, bool upward)
{
    c.p.drawEllipse(centre, 5, 5);
    const qreal s = upward ? -1 : 1;
    c.p.drawLine(centre + QPointF(-8, s * 10), centre + QPointF(0, s * 3));
    c.p.drawLine(centre + QPointF(8, s * 10), centre + QPointF(0, s * 3));
}

QImage SpeedControllerSymbol(const QString &code)
{
    Canvas c(120, 80);
    // The last digit selects the form: 1 is the bare line, 4 a throttle without bypass, and the
    // others get a bypass with a check valve.
    const int n = code.right(1).toInt();
    c.p.drawLine(QPointF(40, 5), QPointF(40, 75));
    if (n == 1) { // no controller: a plain line
        return c.done();
    }
    Throttle(c, QPointF(40, 40), 26);
    c.arrow(QPointF(22, 54), QPointF(58, 26), 6);
    if (n != 4) {
        c.p.drawLine(QPointF(40, 15), QPointF(80, 15));
        c.p.drawLine(QPointF(80, 15), QPointF(80, 65));
        c.p.drawLine(QPointF(80, 65), QPointF(40, 65));
        // the check valve opens toward the cylinder for meter-out, away from it for meter-in
        CheckValve(c, QPointF(80, 40), n == 2 || n == 7);
    }
    c.label(86, 76, code);
    return c.done();
}

QImage QuickExhaustSymbol(const QString &code)
{
    Canvas c(120, 80);
    c.p.drawLine(QPointF(40, 5), QPointF(40, 75));
    // K01 stands for no quick exhaust, so only the line is shown, without a label.
    if (code == "K01")
        return c.done();
    c.p.drawRect(QRectF(25, 25, 50, 30));
    c.p.drawEllipse(QPointF(50, 40), 6, 6);
    c.p.drawLine(QPointF(75, 40), QPointF(100, 40));
    c.p.drawLine(QPointF(95, 46), QPointF(105, 46));
    if (code == "K04" || code == "K05") {
        Throttle(c, QPointF(88, 40), 16);
        c.arrow(QPointF(80, 52), QPointF(96, 28), 5);
    }
    // Codes ending in 2 or 4 are labelled H and the rest R, so K03 and K05 show R.
    c.label(82, 76, code.endsWith('2') || code.endsWith('4') ? "H" : "R");
    return c.done();
}

QImage RegulatorSymbol(const QString &code)
{
    Canvas c(120, 80);
    c.p.drawLine(QPointF(50, 5), QPointF(50, 75));
    if (code == "R01")
        return c.done();
    // Codes other than R01 share one symbol and differ only in the label.
    c.p.drawRect(QRectF(30, 20, 40, 40));
    c.arrow(QPointF(40, 55), QPointF(40, 25), 5);
    c.spring(QPointF(70, 40), QPointF(100, 40), 3, 5);
    c.label(82, 76, code);
    return c.done();
}

// 5-port valve symbol: two or three squares with flow arrows and the actuators.
QImage ValveSymbol(const QString &code)
{
    Canvas c(160, 80);
    const int nn = code.mid(1).toInt();
    // Up to 20 the forms repeat in groups of five: V07 gives (7 - 1) % 5 + 1 = 2 and V13 gives 3.
    // Above 20 it is type 6. A code without a readable number gives nn = 0 and type 0, which draws
    // two squares with nothing on the right.
    const int type = nn > 20 ? 6 : (nn - 1) % 5 + 1;
    const int squares = type >= 3 && type <= 5 ? 3 : 2;
    // x0 centres the row on x = 80: three squares of 30 run from 35 to 125, two of 34 from 46 to
    // 114.
    const qreal w = squares == 3 ? 30 : 34, x0 = 80 - squares * w / 2, y0 = 20, h = 36;
    for (int i = 0; i < squares; ++i)
        c.p.drawRect(QRectF(x0 + i * w, y0, w, h));
    // the working square next to the left actuator
    const qreal wx = x0;
    // The two port columns, at 24 % and 76 % of a square's width, are used for the flow lines of
    // each position.
    const qreal a = w * 0.24, b = w * 0.76;
    c.arrow(QPointF(wx + a, y0 + h), QPointF(wx + a, y0 + 4), 5);
    c.arrow(QPointF(wx + b, y0 + 4), QPointF(wx + b, y0 + h), 5);
    // The last square shows the other end position, with crossed arrows instead of the parallel
    // ones in the first.
    const qreal sx = x0 + (squares - 1) * w;
    c.arrow(QPointF(sx + a, y0 + 4), QPointF(sx + b, y0 + h), 5);
    c.arrow(QPointF(sx + b, y0 + 4), QPointF(sx + a, y0 + h), 5);
    if (squares == 3) {
        const qreal mx = x0 + w;
        if (type == 3) { // closed centre: every port blocked
            for (qreal x : {a, b}) {
                c.p.drawLine(QPointF(mx + x, y0 + 4), QPointF(mx + x, y0 + 10));
                c.p.drawLine(QPointF(mx + x - 4, y0 + 10), QPointF(mx + x + 4, y0 + 10));
            }
        } else if (type == 4) { // exhaust centre: A and B open to exhaust
            c.p.drawLine(QPointF(mx + a, y0 + 4), QPointF(mx + a, y0 + h));
            c.p.drawLine(QPointF(mx + b, y0 + 4), QPointF(mx + b, y0 + h));
        } else { // pressure centre: P to A and B
            c.p.drawLine(QPointF(mx + w / 2, y0 + h), QPointF(mx + a, y0 + 4));
            c.p.drawLine(QPointF(mx + w / 2, y0 + h), QPointF(mx + b, y0 + 4));
        }
    }
    // solenoid on the left; spring or second solenoid on the right
    c.p.drawRect(QRectF(x0 - 14, y0 + 10, 14, 16));
    c.p.drawLine(QPointF(x0 - 12, y0 + 24), QPointF(x0 - 2, y0 + 12));
    // Right edge of the row, where the second solenoid and the spring are attached.
    const qreal xr = x0 + squares * w;
    if (type == 2 || squares == 3) {
        c.p.drawRect(QRectF(xr, y0 + 10, 14, 16));
        c.p.drawLine(QPointF(xr + 2, y0 + 24), QPointF(xr + 12, y0 + 12));
    }
    // With three squares the spring starts beyond the 14 pixel solenoid and is shorter: it ends at
    // 125 + 28 = 153, still inside the 160 pixel canvas.
    if (type == 1 || type == 6 || squares == 3)
        c.spring(QPointF(xr + (squares == 3 ? 14 : 0), y0 + h / 2), QPointF(xr + (squares == 3 ? 28 : 30), y0 + h / 2), 3, 5);
    c.label(4, 76, code);
    return c.done();
}

// Mounting bracket drawing (B codes).
QImage MountingPicture(const QString &code)
{
    Canvas c(160, 120);
    // The bracket coordinates below are fixed to this body, which spans x 30 to 120 and y 38 to
    // 72. The feet start at y 72 and the rod-side flange at x 120, so moving the body means moving
    // them too.
    DrawCylinderBody(c, 30, 120, 55, 34, true, 30);
    c.p.setBrush(QColor(120, 120, 130));
    // The number follows the letter, so B02 gives 2. Unreadable numbers and those without a case
    // show tie rods.
    const int n = code.mid(1).toInt();
    switch (n) {
    case 2: // foot
        c.p.drawRect(QRectF(28, 72, 14, 20));
        c.p.drawRect(QRectF(108, 72, 14, 20));
        c.p.drawRect(QRectF(18, 90, 124, 6));
        break;
    case 3: // rod-side flange
        c.p.drawRect(QRectF(120, 25, 8, 60));
        break;
    case 4: // head-side flange
        c.p.drawRect(QRectF(22, 25, 8, 60));
        break;
    case 5: // single clevis
        c.p.drawRect(QRectF(10, 49, 20, 12));
        c.p.drawEllipse(QPointF(14, 55), 4, 4);
        break;
    case 6: // double clevis
        c.p.drawRect(QRectF(8, 44, 22, 8));
        c.p.drawRect(QRectF(8, 58, 22, 8));
        c.p.drawEllipse(QPointF(14, 55), 4, 4);
        break;
    case 7: // rod-side trunnion
        c.p.drawEllipse(QPointF(110, 55), 7, 7);
        break;
    case 8: // head-side trunnion
        c.p.drawEllipse(QPointF(40, 55), 7, 7);
        break;
    case 9: // centre trunnion
        c.p.drawEllipse(QPointF(75, 55), 7, 7);
        break;
    default: // basic: tie rods only
        c.pen(1);
        c.p.drawLine(QPointF(30, 40), QPointF(120, 40));
        c.p.drawLine(QPointF(30, 70), QPointF(120, 70));
        break;
    }
    c.caption(code);
    return c.done();
}

// Load connection drawing (J codes).
QImage LoadPicture(const QString &code)
{
    Canvas c(160, 120);
    // The rod ends at x = 110 and the load begins at 118. The joint drawn last fills exactly this
    // gap of 8 pixels, either as a circle of radius 4 or as a block.
    DrawCylinderBody(c, 10, 80, 50, 30, true, 30);
    const int n = code.mid(1).toInt();
    // Numbers up to 3 get a rail with two rollers. This includes 0, the result for an unreadable
    // code.
    const bool guided = n <= 3;
    c.p.setBrush(Load);
    c.p.drawRect(QRectF(118, 30, 30, 40));
    c.p.setBrush(Qt::NoBrush);
    if (guided) {
        c.pen(3);
        c.p.drawLine(QPointF(100, 75), QPointF(158, 75));
        c.pen();
        c.p.drawEllipse(QPointF(125, 72), 3, 3);
        c.p.drawEllipse(QPointF(141, 72), 3, 3);
    }
    if (n == 1 || n == 3 || n == 5)
        c.p.drawEllipse(QPointF(114, 50), 4, 4);
    else
        c.p.drawRect(QRectF(110, 44, 8, 12));
    c.caption(code);
    return c.done();
}

// ------------------------------------------------------------ navigation ---

QImage NaviPicture(int id)
{
    Canvas c(160, 120);
    auto tiltedCylinder = [&](qreal degrees) {
        // pivot low for upward angles and high for downward ones, so the whole cylinder shows
        const QPointF pivot(30, degrees >= 0 ? 100 : 20);
        // Moving the origin first makes the pivot the centre of rotation. Qt turns clockwise for
        // positive angles, hence the minus sign for a rising cylinder.
        c.p.save();
        c.p.translate(pivot);
        c.p.rotate(-degrees);
        DrawCylinderBody(c, 0, 55, 0, 20, true, 25);
        c.p.setBrush(Load);
        c.p.drawRect(QRectF(80, -10, 16, 20));
        // The transform must be undone here, or the reference line and label would tilt with the
        // cylinder.
        c.p.restore();
        c.dashDot(QPointF(10, pivot.y()), QPointF(150, pivot.y()));
        c.label(112, degrees >= 0 ? 114 : 14, QString::number(qRound(degrees)) + QChar(0x00B0));
    };
    if (id >= 4 && id <= 6) { // friction: guideless, rolling guide, sliding guide
        DrawCylinderBody(c, 10, 80, 55, 28, true, 30);
        c.p.setBrush(Load);
        c.p.drawRect(QRectF(110, 35, 36, 40));
        c.p.setBrush(Qt::NoBrush);
        if (id == 5) {
            c.p.drawEllipse(QPointF(118, 80), 5, 5);
            c.p.drawEllipse(QPointF(138, 80), 5, 5);
        }
        if (id != 4) {
            c.pen(3);
            c.p.drawLine(QPointF(100, 86), QPointF(158, 86));
        }
    } else if (id >= 10 && id <= 18) { // mounting angle
        // Ids 10 to 14 rise from 0 to 90 degrees and 15 to 18 fall from -30 to -90; id 13 picks
        // index 3, which is 60.
        static const qreal angle[] = {0, 30, 45, 60, 90, -30, -45, -60, -90};
        tiltedCylinder(angle[id - 10]);
    } else if (id >= 19 && id <= 21) { // transfer, clamp, press
        if (id == 21) {
            c.p.save();
            c.p.translate(80, 10);
            // After this turn the cylinder's length runs down the picture. Body and rod take 50 +
            // 30 pixels from y = 10, so the rod ends at 90, just above the workpiece at 92.
            c.p.rotate(90);
            DrawCylinderBody(c, 0, 50, 0, 26, true, 30);
            c.p.restore();
            c.p.setBrush(Load);
            c.p.drawRect(QRectF(60, 92, 40, 12));
        } else {
            DrawCylinderBody(c, 10, 80, 55, 28, true, 30);
            c.p.setBrush(Load);
            c.p.drawRect(QRectF(112, 40, 28, 30));
            if (id == 20) {
                c.p.setBrush(QColor(120, 120, 130));
                c.p.drawRect(QRectF(140, 30, 10, 50));
            } else {
                c.pen(2, Accent);
                c.arrow(QPointF(115, 30), QPointF(150, 30));
            }
        }
    } else if (id >= 23 && id <= 25) { // rotary load types
        c.p.setBrush(Body);
        c.p.drawRoundedRect(QRectF(20, 40, 50, 40), 4, 4);
        c.p.setBrush(Steel);
        c.p.drawEllipse(QPointF(45, 60), 10, 10);
        c.pen(6);
        c.p.drawLine(QPointF(45, 60), QPointF(130, 60));
        c.pen();
        // Id 23 holds a part under the arm's end, while 24 and 25 carry a load that swings; 25
        // adds a supporting line below it.
        if (id == 23) {
            c.p.setBrush(QColor(120, 120, 130));
            c.p.drawRect(QRectF(120, 64, 20, 20));
        } else {
            c.p.setBrush(Load);
            c.p.drawRect(QRectF(120, 48, 22, 24));
            c.pen(2, Accent);
            c.p.drawArc(QRectF(15, 30, 60, 60), 20 * 16, 140 * 16);
            if (id == 25) {
                c.pen(3);
                c.p.drawLine(QPointF(100, 76), QPointF(155, 76));
            }
        }
    } else if (id >= 26 && id <= 35) { // rotary installation angle
        static const qreal angle[] = {0, 45, 90, -45, -90};
        // Ids 31 to 35 repeat the five angles of 26 to 30 with the load placed differently. Id 33
        // gives (33 - 26) % 5 = 2, which is 90 degrees, with centred set.
        const qreal a = angle[(id - 26) % 5];
        const bool centred = id >= 31;
        c.p.save();
        c.p.translate(70, 58);
        c.p.rotate(-a);
        c.p.setBrush(Body);
        c.p.drawRoundedRect(QRectF(-22, -16, 44, 32), 4, 4);
        c.pen(5);
        // Drawn in the rotated frame: centred puts the load 36 pixels above the shaft, otherwise
        // it sits 42 pixels to the side. The circle below must use the same end point.
        c.p.drawLine(QPointF(0, 0), QPointF(centred ? 0 : 42, centred ? -36 : 0));
        c.p.setBrush(Load);
        c.pen();
        c.p.drawEllipse(centred ? QPointF(0, -36) : QPointF(42, 0), 8, 8);
        c.p.restore();
        c.dashDot(QPointF(10, 58), QPointF(150, 58));
        c.label(110, 112, QString::number(qRound(a)) + QChar(0x00B0));
    }
    return c.done();
}

// ------------------------------------------------------------ load shapes ---

QImage MomentShape(int code)
{
    Canvas c(160, 120);
    c.p.setBrush(Load);
    // The hundreds give the shape and the rest the axis: 202 is shape 2 with variant 2, and 1100
    // is shape 11 with variant 0.
    const int cls = code / 100;
    const bool endAxis = code == 101 || code == 201 || code == 301;
    switch (cls) {
    case 1:
        c.p.drawRect(QRectF(20, 56, 120, 8));
        c.label(74, 50, "L");
        break;
    case 2:
        c.p.drawRect(QRectF(40, 25, 80, 60));
        c.label(124, 58, "h");
        c.label(76, 98, "b");
        break;
    case 3: {
        QPolygonF tri;
        tri << QPointF(30, 90) << QPointF(130, 90) << QPointF(80, 20);
        c.p.drawPolygon(tri);
        c.label(134, 60, "h");
        c.label(76, 104, "b");
        break;
    }
    case 4:
    case 10:
        c.p.drawEllipse(QPointF(80, 58), 40, 40);
        if (cls == 10) { // a sphere shows its equator
            // The fill is switched off so that the equator does not cover the sphere's outline
            // with another filled ellipse.
            c.p.setBrush(Qt::NoBrush);
            c.pen(1);
            c.p.drawEllipse(QPointF(80, 58), 40, 12);
            c.pen();
        }
        c.label(74, 52, "d1");
        break;
    case 5:
        c.p.drawEllipse(QPointF(80, 58), 42, 42);
        // The hole is a white disc painted over the larger one, so the order of the two matters.
        c.p.setBrush(Qt::white);
        c.p.drawEllipse(QPointF(80, 58), 18, 18);
        c.label(100, 16, "d2");
        c.label(72, 62, "d1");
        break;
    case 6:
    case 11:
        c.p.drawPie(QRectF(30, 10, 100, 100), 60 * 16, 60 * 16);
        c.label(74, 36, "alp");
        c.label(58, 80, "r");
        break;
    case 7:
        c.p.drawRect(QRectF(45, 30, 70, 50));
        c.p.drawLine(QPointF(45, 30), QPointF(60, 18));
        c.p.drawLine(QPointF(115, 30), QPointF(130, 18));
        c.p.drawLine(QPointF(60, 18), QPointF(130, 18));
        c.p.drawLine(QPointF(130, 18), QPointF(130, 68));
        c.p.drawLine(QPointF(130, 68), QPointF(115, 80));
        c.label(76, 96, "b");
        c.label(134, 52, "c");
        break;
    case 8:
        c.p.drawRect(QRectF(50, 20, 60, 80));
        c.label(114, 62, "h");
        c.label(72, 112, "d1");
        break;
    case 9: {
        QPolygonF cone;
        cone << QPointF(45, 95) << QPointF(115, 95) << QPointF(80, 20);
        c.p.drawPolygon(cone);
        c.label(120, 60, "h");
        c.label(72, 110, "d1");
        break;
    }
    case 12:
        c.p.setBrush(Qt::NoBrush);
        // The ring is just a circle drawn with a 14 pixel pen in the load's colour.
        c.pen(14, Load);
        c.p.drawEllipse(QPointF(80, 58), 40, 40);
        c.pen();
        c.label(70, 62, "D");
        c.label(126, 30, "d1");
        break;
    default:
        break;
    }
    // Places the axis of rotation. 101, 201 and 301 turn about a vertical line at x = 20, 40 and
    // 80: the bar's end, the plate's left edge and the triangle's tip. The codes in the next
    // branch use the vertical through the middle, and the rest a horizontal line, so 102 gets y =
    // 60.
    if (endAxis)
        c.dashDot(QPointF(cls == 1 ? 20 : (cls == 3 ? 80 : 40), 5), QPointF(cls == 1 ? 20 : (cls == 3 ? 80 : 40), 115));
    else if (code % 100 == 1 || code == 202 || code == 303 || code == 1100)
        c.dashDot(QPointF(80, 2), QPointF(80, 118));
    else
        c.dashDot(QPointF(10, 60), QPointF(150, 60));
    return c.done();
}

// --------------------------------------------------------- impact frames ---

QImage ImpactFrame(int collision, int thrust, int frame)
{
    Canvas c(200, 150);
    const qreal t = (frame - 1) / 2.0; // 0, 0.5, 1: the load closes in on the absorber
    // Drawn along its own x axis with the tip at the origin and the body behind it. Turned to the
    // load's direction of travel, the tip always faces the oncoming load.
    auto absorber = [&](QPointF tip, qreal angleDeg) {
        c.p.save();
        c.p.translate(tip);
        c.p.rotate(angleDeg);
        c.p.setBrush(Body);
        c.p.drawRect(QRectF(8, -7, 40, 14));
        c.p.setBrush(Steel);
        c.p.drawRect(QRectF(0, -3, 8, 6));
        c.p.restore();
    };
    if (collision == 5) { // rotating impact: the arm swings up against an absorber at the top
        const QPointF pivot(100, 125);
        // Frames 1 to 3 give 160, 125 and 90 degrees. At 90 the arm points straight up and the
        // load, 10 pixels in radius, ends at x = 110, just before the tip at 112.
        const qreal a = qDegreesToRadians(160 - 70 * t);
        const QPointF end = pivot + QPointF(80 * std::cos(a), -80 * std::sin(a));
        c.p.setBrush(Body);
        c.p.drawEllipse(pivot, 10, 10);
        c.pen(5);
        c.p.drawLine(pivot, end);
        c.pen();
        c.p.setBrush(Load);
        c.p.drawEllipse(end, 10, 10);
        absorber(QPointF(112, 45), 0);
        c.pen(2, Accent);
        c.p.setBrush(Qt::NoBrush);
        c.p.drawArc(QRectF(pivot.x() - 40, pivot.y() - 40, 80, 80), 100 * 16, 50 * 16);
    } else {
        // the absorber's tip, the direction in which the load travels towards it, and the travel
        const qreal slope = collision == 1 ? 20 : collision == 2 ? -90 : collision == 4 ? 90 : 0;
        const QPointF stop = collision == 2 ? QPointF(100, 30) : collision == 4 ? QPointF(100, 95)
                           : collision == 1 ? QPointF(150, 90) : QPointF(150, 80);
        // Distance left between the load's front face and the absorber: 65, 40 and 15 pixels for
        // vertical travel, 110, 65 and 20 otherwise. It stays above 0, so the two do not touch
        // even in the last frame.
        const qreal travel = (collision == 2 || collision == 4) ? 65 - 50 * t : 110 - 90 * t;
        const qreal rad = qDegreesToRadians(slope);
        const QPointF dir(std::cos(rad), std::sin(rad));
        // This point is the middle of the load's front face, not its centre, since the square is
        // drawn from -26 to 0. A level impact in frame 2 puts it at (150 - 65, 80) = (85, 80).
        const QPointF load = stop - dir * travel;
        if (collision == 1) {
            c.pen(3);
            c.p.drawLine(stop - dir * 150 + QPointF(0, 14), stop + QPointF(0, 14));
            c.pen();
        } else if (collision == 3) {
            c.pen(3);
            c.p.drawLine(QPointF(10, 94), QPointF(190, 94));
            c.pen();
        }
        c.p.save();
        c.p.translate(load);
        c.p.rotate(slope);
        c.p.setBrush(Load);
        c.p.drawRect(QRectF(-26, -13, 26, 26));
        c.p.restore();
        absorber(stop, slope);
        c.pen(2, Accent);
        c.p.setBrush(Qt::NoBrush);
        // The drive is shown behind the load as seen along its travel: a rod, a motor circle or,
        // for any other id, an arrow. The rotating impact above ignores it.
        if (thrust == 2500001) { // cylinder rod behind the load
            c.p.save();
            c.p.translate(load);
            c.p.rotate(slope);
            c.p.setBrush(Steel);
            c.p.drawRect(QRectF(-60, -5, 34, 10));
            c.p.restore();
        } else if (thrust == 2500004) { // motor-driven
            c.p.drawEllipse(load - dir * 40, 9, 9);
        } else {
            c.arrow(load - dir * 48, load - dir * 32, 6);
        }
    }
    return c.done();
}

// ------------------------------------------------------ absorber drawing ---

QImage AbsorberDrawing(const QString &model, double stroke, double energy, bool cap, bool damper)
{
    Canvas c(320, 160);
    const qreal body = 150, x0 = 30, y = 70;
    // The rod follows the stroke only within limits that keep it visible and on the canvas. A
    // stroke of 25 gives 40 pixels, while 5 is raised to 20 and 50 is cut to 60. The label still
    // prints the true value.
    const qreal rod = qBound(20.0, stroke * 1.6, 60.0);
    c.p.setBrush(Body);
    c.p.drawRect(QRectF(x0, y - 14, body, 28));
    c.pen(1);
    for (int i = 0; i < 20; ++i)
        c.p.drawLine(QPointF(x0 + 6 + i * 7, y - 14), QPointF(x0 + 10 + i * 7, y + 14));
    c.pen();
    c.p.setBrush(Steel);
    c.p.drawRect(QRectF(x0 + body, y - 5, rod, 10));
    // The cap makes the tip larger, 10 x 20 pixels instead of 5 x 12; both sizes are centred on
    // the rod.
    c.p.setBrush(cap ? QColor(60, 60, 70) : Ink);
    c.p.drawRect(QRectF(x0 + body + rod, y - (cap ? 10 : 6), cap ? 10 : 5, cap ? 20 : 12));
    if (damper) {
        c.p.setBrush(QColor(60, 60, 70));
        c.p.drawRect(QRectF(x0 + body - 6, y - 18, 8, 36));
    }
    c.p.setBrush(Qt::NoBrush);
    c.dimension(QPointF(x0 + body, y - 14), QPointF(x0 + body + rod, y - 14),
                QString("stroke %1 mm").arg(stroke), -28);
    // The lower dimension spans the body but carries the model name instead of a length.
    c.dimension(QPointF(x0, y + 14), QPointF(x0 + body, y + 14), model, 26);
    c.label(200, 140, QString("max. %1 J").arg(energy));
    return c.done();
}

} // namespace

QImage PaintSeriesPicture(const QString &kind, const QString &seriesName)
{
    // Only the part before the first space goes into the caption, as the strip is one short line.
    return SeriesPicture(kind, seriesName.section(' ', 0, 0));
}

QImage PaintCircuitPicture(const QString &code)
{
    // An empty code must not reach at(0), which needs at least one character; it goes to the
    // default branch instead.
    switch (code.isEmpty() ? 0 : code.at(0).unicode()) {
    case 'C':
        return CylinderSymbol(code);
    case 'S':
        return SpeedControllerSymbol(code);
    case 'K':
        return QuickExhaustSymbol(code);
    case 'R':
        return RegulatorSymbol(code);
    case 'V':
        return ValveSymbol(code);
    case 'B':
        return MountingPicture(code);
    case 'J':
        return LoadPicture(code);
    default: {
        Canvas c(120, 80);
        c.caption(code);
        return c.done();
    }
    }
}

QImage PaintNaviPicture(int useId)
{
    return NaviPicture(useId);
}

QImage PaintMomentShape(int caseCode)
{
    return MomentShape(caseCode);
}

QImage PaintImpactFrame(int collisionId, int thrustId, int frame)
{
    return ImpactFrame(collisionId, thrustId, frame);
}

QImage PaintAbsorberDrawing(const QString &model, double strokeMm, double energyJ, bool cap, bool damper)
{
    return AbsorberDrawing(model, strokeMm, energyJ, cap, damper);
}

// ------------------------------------------------------- rotary guide ---

namespace {

// Drawn around its own origin, which is placed at the given point and scaled. The scale also
// applies to line widths, so the 2 pixel pen becomes 3.6 pixels at 1.8.
void RackAndPinion(Canvas &c, QPointF at, qreal scale, bool slow)
{
    c.p.save();
    c.p.translate(at);
    c.p.scale(scale, scale);
    c.pen();
    c.p.setBrush(Body);
    c.p.drawRoundedRect(QRectF(-70, -30, 140, 60), 6, 6);
    c.p.setBrush(Steel);
    c.p.drawRect(QRectF(-60, 6, 120, 12));
    c.pen(1);
    // Fourteen slanted teeth at a pitch of 8.5 run from -56 to about 58, inside the rack that ends
    // at 60.
    for (int i = 0; i < 14; ++i)
        c.p.drawLine(QPointF(-56 + i * 8.5, 6), QPointF(-52 + i * 8.5, 0));
    c.pen();
    c.p.setBrush(Steel);
    c.p.drawEllipse(QPointF(0, -8), 16, 16);
    c.p.setBrush(Ink);
    c.p.drawEllipse(QPointF(0, -8), 4, 4);
    c.pen(2, Accent);
    c.p.drawArc(QRectF(-26, -34, 52, 52), 30 * 16, 120 * 16);
    c.arrow(QPointF(-50, 28), QPointF(-20, 28), 6);
    // The brush is still ink from the shaft, so the added box comes out dark with a light diagonal
    // across it.
    if (slow) {
        c.pen(1.5, Accent);
        c.p.drawRect(QRectF(74, -14, 20, 28));
        c.p.drawLine(QPointF(78, 10), QPointF(90, -10));
    }
    // Gives back position, scale, pen and brush, so a second drive can be drawn on the same
    // canvas.
    c.p.restore();
}

// Round housing with the vane pointing up and a fixed stop pointing down. It uses the same scheme
// of origin and scale as RackAndPinion, and slow adds the same box, set just outside the radius of
// 40.
void Vane(Canvas &c, QPointF at, qreal scale, bool slow)
{
    c.p.save();
    c.p.translate(at);
    c.p.scale(scale, scale);
    c.pen();
    c.p.setBrush(Body);
    c.p.drawEllipse(QPointF(0, 0), 40, 40);
    c.p.setBrush(Steel);
    c.p.drawEllipse(QPointF(0, 0), 12, 12);
    c.p.setBrush(Ink);
    c.p.drawRect(QRectF(-3, -38, 6, 28));
    c.pen(3);
    c.p.drawLine(QPointF(0, 12), QPointF(0, 40));
    c.pen(2, Accent);
    c.p.drawArc(QRectF(-30, -30, 60, 60), 100 * 16, 150 * 16);
    c.arrow(QPointF(-26, -14), QPointF(-28, -6), 6);
    if (slow) {
        c.pen(1.5, Accent);
        c.p.drawRect(QRectF(48, -14, 20, 28));
        c.p.drawLine(QPointF(52, 10), QPointF(64, -10));
    }
    c.p.restore();
}

} // namespace

QImage PaintRotaryPicture(const QString &name)
{
    Canvas c(440, 330);
    // Names with this prefix of six characters select the load guide; other names are read as the
    // plain number of a drive picture.
    if (name.startsWith(QLatin1String("Input_"))) {
        // The load guide: arm, load and the swing of the part.
        const int n = name.mid(6).toInt();
        c.dashDot(QPointF(20, 200), QPointF(420, 200));
        c.p.setBrush(Body);
        c.p.drawRoundedRect(QRectF(60, 160, 90, 80), 6, 6);
        c.p.setBrush(Steel);
        c.p.drawEllipse(QPointF(105, 200), 14, 14);
        c.pen(8);
        // Arm angle for each guide number, positive upwards. A number not listed, or a suffix that
        // is none, gives 15 degrees.
        const qreal a = n == 1 ? 30 : n == 2 ? 0 : n == 3 ? 45 : n == 4 ? 90 : n == 44 ? -90 : 15;
        // The arm is 180 pixels long. The sine is subtracted because y grows downwards, so 30
        // degrees puts the tip at about (261, 110).
        const QPointF tip(105 + 180 * std::cos(qDegreesToRadians(a)), 200 - 180 * std::sin(qDegreesToRadians(a)));
        c.p.drawLine(QPointF(105, 200), tip);
        c.pen();
        c.p.setBrush(Load);
        c.p.drawRect(QRectF(tip.x() - 22, tip.y() - 22, 44, 44));
        c.pen(2, Accent);
        // The arc sweeps from the horizontal to the arm, clockwise if the angle is negative. At 0
        // degrees it would vanish, so 60 degrees are shown instead.
        c.p.drawArc(QRectF(55, 150, 100, 100), 0, int(a * 16) == 0 ? 60 * 16 : int(a * 16));
        return c.done();
    }
    const int n = name.toInt();
    // 2 to 4 show rack drives, 5 to 7 vane drives, and 1 and 12 both types side by side, with 12
    // adding the slow box to each.
    switch (n) {
    case 1:
        RackAndPinion(c, QPointF(130, 160), 1.0, false);
        Vane(c, QPointF(330, 160), 1.2, false);
        break;
    case 2: RackAndPinion(c, QPointF(200, 160), 1.6, true); break;
    case 3: RackAndPinion(c, QPointF(220, 160), 1.8, false); break;
    case 4:
        RackAndPinion(c, QPointF(140, 160), 1.1, false);
        RackAndPinion(c, QPointF(320, 160), 0.9, true);
        break;
    case 5: Vane(c, QPointF(200, 160), 2.2, true); break;
    case 6: Vane(c, QPointF(220, 160), 2.4, false); break;
    case 7:
        Vane(c, QPointF(140, 160), 1.6, false);
        Vane(c, QPointF(320, 160), 1.3, true);
        break;
    case 12:
        RackAndPinion(c, QPointF(130, 160), 1.0, true);
        Vane(c, QPointF(330, 160), 1.2, true);
        break;
    // Unknown or unreadable names get the same picture as 1.
    default:
        RackAndPinion(c, QPointF(130, 160), 1.0, false);
        Vane(c, QPointF(330, 160), 1.2, false);
        break;
    }
    return c.done();
}
