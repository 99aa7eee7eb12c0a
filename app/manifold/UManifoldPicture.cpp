#include "UManifoldPicture.h"
#include "UPictureText.h"
#include "UCircuitSymbols.h"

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
        PaintSupplyPortSymbol(p, 40, kSupplyY);
        p.drawLine(40, 78, 40, 79);
        p.drawLine(70, kExhaustY, 70, 78);
        PaintSilencerSymbol(p, 70, 66);
        return img;
    }
    const bool supply = name.size() == 3 && name[1] == QLatin1Char('1');
    const bool exhaust = name.size() == 3 && name[2] == QLatin1Char('1');
    p.drawRect(0, 36, 92, 42);
    channels(p, 0, 92);
    if (supply)
        PaintSupplyPortSymbol(p, 30, kSupplyY);
    else
        PaintPlugSymbol(p, 30, kSupplyY, true);
    if (exhaust)
        PaintSilencerSymbol(p, 62, kExhaustY);
    else
        PaintPlugSymbol(p, 62, kExhaustY, true);
    return img;
}

QImage direction(bool pull)
{
    QImage img = blank(170, 14);
    TPen t(img);
    const int y = 7;
    if (pull) {
        t.p.drawLine(55, y, 115, y);
        PaintArrowHead(t.p, QPointF(115, y), QPointF(105, y));
    } else {
        t.p.drawLine(55, y, 115, y);
        PaintArrowHead(t.p, QPointF(55, y), QPointF(65, y));
    }
    return img;
}

// The cylinder of grid row "kind" (0 to 5: C01 to C06), its rod to the
// right: the head port at kHeadX, the rod port at kRodX.
QImage cylinder(int kind, TCylinderDrawn &drawn)
{
    QImage img = blank(170, 60);
    TPen t(img);
    TCylinderFrame f;
    f.Barrel = QRectF(30, 8, 110, 30);
    f.PortLeft = kHeadX;
    f.PortRight = kRodX;
    f.PortEnd = 59;
    f.RodLeftEnd = 8;
    f.RodRightEnd = 162;
    drawn = PaintCylinder(t.p, f, QStringLiteral("C%1").arg(kind + 1, 2, 10, QLatin1Char('0')), false);
    return img;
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
            PaintQuickExhaustSymbol(p, portX, y + 4, quickAdj);
            p.drawLine(portX, 0, portX, 4);
            y = 28;
        }
        if (withSpeed) {
            // speed controllers at the cylinder (S03) or at the valve (S02, S04)
            const int sy = speed == 2 ? y + 4 : 66;
            p.drawLine(portX, y, portX, sy);
            PaintSpeedControllerSymbol(p, portX, sy, speed != 3);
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
        PaintPlugSymbol(p, kPortAX, 119, false);
    if (!rod)
        PaintPlugSymbol(p, kPortBX, 119, false);
    return img;
}

QImage valveBase(int row, int mode)
{
    QImage img = blank(170, 80);
    TPen t(img);
    QPainter &p = t.p;
    PaintValveSymbol(p, 85, 2, row, false);
    // the ports of the valve: A and B up, P and the exhausts down into the base
    p.drawLine(kPortAX, 0, kPortAX, 2);
    p.drawLine(kPortBX, 0, kPortBX, 2);
    p.drawRect(0, 36, 169, 42);
    channels(p, 0, 170);
    p.drawLine(85, 24, 85, kSupplyY);
    p.drawLine(75, 24, 75, kExhaustY);
    p.drawLine(95, 24, 95, kExhaustY - 4);
    if (mode == 1) {  // individual supply under the base
        PaintSupplyPortSymbol(p, 130, 66);
        p.setPen(QPen(Qt::white, 3));
        p.drawLine(84, kSupplyY - 1, 86, kSupplyY - 1);
    }
    if (mode == 2) {  // individual exhausts with two silencers
        p.setPen(QPen(Qt::black, 1));
        PaintSilencerSymbol(p, 40, 66);
        PaintSilencerSymbol(p, 130, 66);
    }
    return img;
}

struct TParts
{
    QHash<QString, QImage> Images;
    QHash<QString, TCylinderDrawn> Cylinders;  // what the "U" parts show
};

TParts buildParts()
{
    TParts all;
    QHash<QString, QImage> &parts = all.Images;
    parts.insert(QStringLiteral("L"), endPlate(QStringLiteral("L")));
    for (const char *r : {"R00", "R01", "R10", "R11"})
        parts.insert(QLatin1String(r), endPlate(QLatin1String(r)));
    parts.insert(QStringLiteral("T0"), direction(false));
    parts.insert(QStringLiteral("T1"), direction(true));
    for (int u = 0; u < 6; ++u)
        parts.insert(QStringLiteral("U%1").arg(u), cylinder(u, all.Cylinders[QStringLiteral("U%1").arg(u)]));
    for (const char *m : {"M000", "M010", "M011", "M012", "M020", "M030", "M100", "M110", "M111", "M112", "M120",
                          "M130", "M200", "M210", "M220", "M221", "M222", "M223", "M224"})
        parts.insert(QLatin1String(m), flowParts(m[1] - '0', m[2] - '0', m[3] - '0'));
    for (int r = 0; r < 5; ++r)
        for (int s = 0; s < 3; ++s)
            parts.insert(QStringLiteral("D%1%2").arg(r).arg(s), valveBase(r, s));
    return all;
}

const TParts &allParts()
{
    static const TParts all = buildParts();
    return all;
}

const QHash<QString, QImage> &parts() { return allParts().Images; }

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
    TPictureTexts texts;
    QPainter p(&img);
    if (!printing) {
        QFont f = p.font();
        f.setPointSize(10);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::blue);
        const QRect band(2, 0, kStationPictureWidth - 4, 20);
        DrawPictureText(p, band, Qt::AlignHCenter | Qt::AlignVCenter, e.CylName, &texts);
        f.setBold(false);
        f.setPointSize(8);
        p.setFont(f);
        p.setPen(Qt::black);
        DrawPictureText(p, QPoint(70, 30), QStringLiteral("No.") + QString::number(station + 1), &texts);
    }
    static const int ys[4] = {34, 48, 108, kValveBaseTop};
    const QStringList names = StationLayerNames(e);
    for (int k = 0; k < 4; ++k) {
        const QImage &part = CircuitPart(names[k]);
        if (part.isNull())
            continue;
        p.drawImage(0, ys[k], part);
        if (const auto it = allParts().Cylinders.constFind(names[k]); it != allParts().Cylinders.constEnd())
            ReportCylinderPlaced(*it);
    }
    p.end();
    SetPictureTexts(img, texts);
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
