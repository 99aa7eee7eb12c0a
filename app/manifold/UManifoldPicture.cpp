#include "UManifoldPicture.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// Heights inside a valve base and an end plate.
constexpr int kSupplyY = 52;
constexpr int kExhaustY = 68;
// The cylinder ports (head, rod) and the valve ports (A, B) across a station.
constexpr int kHeadX = 50, kRodX = 120, kPortAX = 72, kPortBX = 98;

QImage blank(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

struct TPen
{
    explicit TPen(QImage &img) : p(&img) { p.setPen(QPen(Qt::black, 1)); p.setRenderHint(QPainter::Antialiasing, false); }
    QPainter p;
};

void arrowHead(QPainter &p, QPointF tip, QPointF from)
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
void silencer(QPainter &p, int x, int y)
{
    p.drawLine(x, y, x, y + 4);
    p.drawRect(x - 6, y + 4, 12, 9);
    for (int k = -4; k <= 4; k += 4)
        p.drawLine(x + k, y + 6, x + k, y + 11);
}

// A plugged port: a short stub with a bar.
void plug(QPainter &p, int x, int y, bool down)
{
    const int e = down ? y + 6 : y - 6;
    p.drawLine(x, y, x, e);
    p.drawLine(x - 4, e, x + 4, e);
}

// A supply port: a circle with a dot.
void supplyPort(QPainter &p, int x, int y)
{
    p.drawLine(x, y, x, y + 5);
    p.drawEllipse(QPoint(x, y + 10), 5, 5);
    p.setBrush(Qt::black);
    p.drawEllipse(QPoint(x, y + 10), 1, 1);
    p.setBrush(Qt::NoBrush);
}

void channels(QPainter &p, int x0, int x1)
{
    p.drawLine(x0, kSupplyY, x1, kSupplyY);
    p.drawLine(x0, kExhaustY, x1, kExhaustY);
    QPen dash(Qt::black, 1, Qt::DashLine);
    p.save();
    p.setPen(dash);
    p.drawLine(x0, kExhaustY - 4, x1, kExhaustY - 4);
    p.restore();
}

QImage endPlate(const QString &name)
{
    QImage img = blank(113, 80);
    TPen t(img);
    QPainter &p = t.p;
    if (name == QLatin1String("L")) {
        p.drawRect(20, 36, 92, 42);
        channels(p, 20, 112);
        supplyPort(p, 40, kSupplyY);
        p.drawLine(40, 78, 40, 79);
        p.drawLine(70, kExhaustY, 70, 78);
        silencer(p, 70, 66);
        return img;
    }
    const bool supply = name.size() == 3 && name[1] == QLatin1Char('1');
    const bool exhaust = name.size() == 3 && name[2] == QLatin1Char('1');
    p.drawRect(0, 36, 92, 42);
    channels(p, 0, 92);
    if (supply)
        supplyPort(p, 30, kSupplyY);
    else
        plug(p, 30, kSupplyY, true);
    if (exhaust)
        silencer(p, 62, kExhaustY);
    else
        plug(p, 62, kExhaustY, true);
    return img;
}

QImage direction(bool pull)
{
    QImage img = blank(170, 14);
    TPen t(img);
    const int y = 7;
    if (pull) {
        t.p.drawLine(55, y, 115, y);
        arrowHead(t.p, QPointF(115, y), QPointF(105, y));
    } else {
        t.p.drawLine(55, y, 115, y);
        arrowHead(t.p, QPointF(55, y), QPointF(65, y));
    }
    return img;
}

QImage cylinder(int kind)
{
    QImage img = blank(170, 60);
    TPen t(img);
    QPainter &p = t.p;
    const QRect body(30, 8, 110, 30);
    p.drawRect(body);
    const int piston = 70;
    p.drawLine(piston, body.top(), piston, body.bottom());
    p.drawLine(piston + 3, body.top(), piston + 3, body.bottom());
    const int rodY = body.center().y();
    p.drawLine(piston + 3, rodY - 2, 162, rodY - 2);
    p.drawLine(piston + 3, rodY + 2, 162, rodY + 2);
    if (kind == 3) {  // double rod
        p.drawLine(8, rodY - 2, piston, rodY - 2);
        p.drawLine(8, rodY + 2, piston, rodY + 2);
    }
    auto spring = [&](int x0, int x1) {
        QPainterPath path(QPointF(x0, body.top() + 4));
        const int n = 6;
        for (int k = 1; k <= n; ++k)
            path.lineTo(x0 + (x1 - x0) * k / n, k % 2 ? body.bottom() - 4 : body.top() + 4);
        p.drawPath(path);
    };
    if (kind == 0)  // spring return on the rod side
        spring(piston + 6, body.right() - 2);
    if (kind == 1)  // spring extend on the head side
        spring(body.left() + 2, piston - 2);
    if (kind == 4) {  // slide unit: a table over the body
        p.drawRect(60, 1, 80, 6);
        p.drawLine(140, 4, 162, 4);
    }
    if (kind == 5) {  // cushions at both ends
        p.drawRect(body.left() + 2, rodY - 6, 8, 12);
        p.drawRect(body.right() - 10, rodY - 6, 8, 12);
    }
    if (kind != 1)
        p.drawLine(kHeadX, body.bottom(), kHeadX, 59);
    if (kind != 0)
        p.drawLine(kRodX, body.bottom(), kRodX, 59);
    return img;
}

// A speed controller on a vertical line at x between y and y + 26: a
// throttle with a check valve beside it.
void speedController(QPainter &p, int x, int y, bool adjustable = true)
{
    p.drawLine(x, y, x, y + 26);
    p.drawArc(x - 6, y + 6, 6, 14, -90 * 16, 180 * 16);
    p.drawArc(x, y + 6, 6, 14, 90 * 16, 180 * 16);
    if (adjustable) {
        p.drawLine(x - 8, y + 20, x + 8, y + 6);
        arrowHead(p, QPointF(x + 8, y + 6), QPointF(x + 2, y + 11));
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
void quickExhaust(QPainter &p, int x, int y, bool adjustable)
{
    p.drawLine(x, y, x, y + 24);
    p.drawRect(x - 9, y + 4, 18, 16);
    p.drawLine(x - 9, y + 12, x + 9, y + 12);
    p.drawLine(x + 9, y + 12, x + 16, y + 12);
    silencer(p, x + 16, y + 12);
    if (adjustable) {
        p.drawLine(x - 12, y + 22, x + 12, y + 2);
        arrowHead(p, QPointF(x + 12, y + 2), QPointF(x + 6, y + 7));
    }
}

QImage flowParts(int cyl, int speed, int quick)
{
    QImage img = blank(170, 120);
    TPen t(img);
    QPainter &p = t.p;
    const bool head = cyl != 1, rod = cyl != 0;
    QString q = QStringLiteral("K01");
    {
        const QString c = cyl == 0 ? QStringLiteral("C01") : cyl == 1 ? QStringLiteral("C02") : QStringLiteral("C03");
        const QString s = QStringLiteral("S%1").arg(speed + 1, 2, 10, QLatin1Char('0'));
        const QStringList codes = QuickExhaustCodes(c, s);
        if (quick < codes.size())
            q = codes[quick];
    }
    const bool quickHead = q == QLatin1String("K02") || q == QLatin1String("K04");
    const bool quickRod = q == QLatin1String("K03") || q == QLatin1String("K05");
    const bool quickAdj = q == QLatin1String("K04") || q == QLatin1String("K05");
    // each line: down from the cylinder port, over to the valve port
    auto line = [&](int portX, int valveX, bool withSpeed, bool withQuick) {
        int y = 0;
        if (withQuick) {
            quickExhaust(p, portX, y + 4, quickAdj);
            p.drawLine(portX, 0, portX, 4);
            y = 28;
        }
        if (withSpeed) {
            // speed controllers at the cylinder (S03) or at the valve (S02, S04)
            const int sy = speed == 2 ? y + 4 : 66;
            p.drawLine(portX, y, portX, sy);
            speedController(p, portX, sy, speed != 3);
            y = sy + 26;
        }
        p.drawLine(portX, y, portX, 96);
        p.drawLine(portX, 96, valveX, 96);
        p.drawLine(valveX, 96, valveX, 119);
    };
    const bool speedOn = speed != 0;
    if (head)
        line(kHeadX, kPortAX, speedOn, quickHead);
    if (rod)
        line(kRodX, kPortBX, speedOn, quickRod);
    if (!head)
        plug(p, kPortAX, 119, false);
    if (!rod)
        plug(p, kPortBX, 119, false);
    return img;
}

// One valve position: a square with the flow of the row and position.
void valveBox(QPainter &p, int x, int y, int row, int pos, int boxes)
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
        arrowHead(p, QPointF(a, y + 1), QPointF(x + w / 2, y + h));
        p.drawLine(b, y, b + 2, y + h);
    } else {
        p.drawLine(x + w / 2, y + h, b, y);
        arrowHead(p, QPointF(b, y + 1), QPointF(x + w / 2, y + h));
        p.drawLine(a, y, a - 2, y + h);
    }
}

QImage valveBase(int row, int mode)
{
    QImage img = blank(170, 80);
    TPen t(img);
    QPainter &p = t.p;
    const int boxes = row >= 2 ? 3 : 2;
    const int w = 24;
    const int x0 = 85 - boxes * w / 2;
    for (int k = 0; k < boxes; ++k)
        valveBox(p, x0 + k * w, 2, row, k, boxes);
    // solenoids, a spring for the single-solenoid valve
    p.drawRect(x0 - 12, 7, 12, 12);
    p.drawLine(x0 - 12, 19, x0, 7);
    if (row == 0) {
        QPainterPath s(QPointF(x0 + boxes * w, 13));
        for (int k = 1; k <= 4; ++k)
            s.lineTo(x0 + boxes * w + 3 * k, k % 2 ? 8 : 18);
        p.drawPath(s);
    } else {
        const int xr = x0 + boxes * w;
        p.drawRect(xr, 7, 12, 12);
        p.drawLine(xr, 19, xr + 12, 7);
    }
    // the ports of the valve: A and B up, P and the exhausts down into the base
    p.drawLine(kPortAX, 0, kPortAX, 2);
    p.drawLine(kPortBX, 0, kPortBX, 2);
    p.drawRect(0, 36, 169, 42);
    channels(p, 0, 170);
    p.drawLine(85, 24, 85, kSupplyY);
    p.drawLine(75, 24, 75, kExhaustY);
    p.drawLine(95, 24, 95, kExhaustY - 4);
    if (mode == 1) {  // individual supply under the base
        supplyPort(p, 130, 66);
        p.setPen(QPen(Qt::white, 3));
        p.drawLine(84, kSupplyY - 1, 86, kSupplyY - 1);
    }
    if (mode == 2) {  // individual exhausts with two silencers
        p.setPen(QPen(Qt::black, 1));
        silencer(p, 40, 66);
        silencer(p, 130, 66);
    }
    return img;
}

QHash<QString, QImage> buildParts()
{
    QHash<QString, QImage> parts;
    parts.insert(QStringLiteral("L"), endPlate(QStringLiteral("L")));
    for (const char *r : {"R00", "R01", "R10", "R11"})
        parts.insert(QLatin1String(r), endPlate(QLatin1String(r)));
    parts.insert(QStringLiteral("T0"), direction(false));
    parts.insert(QStringLiteral("T1"), direction(true));
    for (int u = 0; u < 6; ++u)
        parts.insert(QStringLiteral("U%1").arg(u), cylinder(u));
    for (const char *m : {"M000", "M010", "M011", "M012", "M020", "M030", "M100", "M110", "M111", "M112", "M120",
                          "M130", "M200", "M210", "M220", "M221", "M222", "M223", "M224"})
        parts.insert(QLatin1String(m), flowParts(m[1] - '0', m[2] - '0', m[3] - '0'));
    for (int r = 0; r < 5; ++r)
        for (int s = 0; s < 3; ++s)
            parts.insert(QStringLiteral("D%1%2").arg(r).arg(s), valveBase(r, s));
    return parts;
}

const QHash<QString, QImage> &parts()
{
    static const QHash<QString, QImage> all = buildParts();
    return all;
}

} // namespace

const QStringList &CircuitPartNames()
{
    static const QStringList names = [] {
        QStringList n{QStringLiteral("L")};
        QStringList rest = parts().keys();
        rest.removeAll(QStringLiteral("L"));
        rest.sort();
        return n + rest;
    }();
    return names;
}

const QImage &CircuitPart(const QString &name)
{
    static const QImage none;
    auto it = parts().constFind(name);
    return it == parts().constEnd() ? none : *it;
}

QStringList StationLayerNames(const TStationListEntry &e)
{
    return {QStringLiteral("T%1").arg(e.MovingIndex), QStringLiteral("U%1").arg(e.CylIndex),
            QStringLiteral("M%1%2%3").arg(std::min<int>(e.CylIndex, 2)).arg(e.SpeedIndex).arg(e.QuickIndex),
            QStringLiteral("D%1%2").arg(e.SolenoidIndex).arg(e.SupIndex)};
}

QImage DrawStationPicture(const TStationListEntry &e, int station, bool printing)
{
    QImage img = blank(kStationPictureWidth, kStationPictureHeight);
    QPainter p(&img);
    if (!printing) {
        QFont f = p.font();
        f.setPointSize(10);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::blue);
        const QRect band(0, 0, kStationPictureWidth, 20);
        p.drawText(band, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
                   QFontMetrics(f).elidedText(e.CylName, Qt::ElideRight, kStationPictureWidth - 4));
        f.setBold(false);
        f.setPointSize(8);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QPoint(70, 30), QStringLiteral("No.") + QString::number(station + 1));
    }
    static const int ys[4] = {34, 48, 108, kValveBaseTop};
    const QStringList names = StationLayerNames(e);
    for (int k = 0; k < 4; ++k) {
        const QImage &part = CircuitPart(names[k]);
        if (!part.isNull())
            p.drawImage(0, ys[k], part);
    }
    return img;
}

QString RightPlateName(bool supplyBothSides, bool exhaustBothSides)
{
    return QStringLiteral("R%1%2").arg(supplyBothSides ? 1 : 0).arg(exhaustBothSides ? 1 : 0);
}

QImage DrawEndPlate(const QString &name, int width)
{
    QImage img = blank(width, kPlateHeight);
    const QImage &part = CircuitPart(name);
    if (!part.isNull()) {
        QPainter p(&img);
        // the left plate's channels end at its right edge, the right plate's start at its left edge
        p.drawImage(name == QLatin1String("L") ? width - part.width() : 0, 0, part);
    }
    return img;
}

void DarkenRows(QImage &image, int top, int bottom, unsigned rgb)
{
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    top = std::max(0, top);
    bottom = std::min(image.height(), bottom);
    const QRgb mask = 0xFF000000u | rgb;
    for (int y = top; y < bottom; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] &= mask;
    }
}

void WhitenHighlight(QImage &image)
{
    const QRgb h = 0xFF000000u | kHighlightColour;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] | 0xFF000000u) == h)
                line[x] = 0xFFFFFFFFu;
    }
}
