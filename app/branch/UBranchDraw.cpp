/*
 * Paints the branch circuit as an image and answers which part of it lies under a point. A symbol
 * table is painted once in black and in red, and the circuit is then composed by stamping those
 * bitmaps among directly drawn pipes, with the case's selection deciding what turns red. Drawing,
 * highlighting and hit testing share no layout table: they repeat the same column and corner
 * coordinates as plain numbers, so moving a symbol or pipe means changing them together. The
 * result picture reuses the circuit drawing in a smaller scale and writes its own labels over it.
 */
#include "UBranchDraw.h"
#include "UCircuitSymbols.h"
#include "UPictureText.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// ------------------------------------------------------------- the symbols

using TPaint = void (*)(QPainter &, QSize);

// The pen is set before the callback runs, so a symbol painter that keeps this pen yields its
// black or red version without knowing about selection.
QImage Paint(QSize size, bool red, const std::function<void(QPainter &, QSize)> &draw)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QPen(red ? Qt::red : Qt::black, 2));
    draw(p, size);
    return img;
}

// Runs the painter twice, so a callback with side effects sees them twice. The names built here,
// stem plus "_Branch" and optionally "_RED", are the ones Put and PutOverlay look up.
void AddPair(std::vector<TBranchSymbol> &t, const QString &stem, QSize size,
             const std::function<void(QPainter &, QSize)> &draw)
{
    t.push_back({Paint(size, false, draw), stem + QStringLiteral("_Branch")});
    t.push_back({Paint(size, true, draw), stem + QStringLiteral("_Branch_RED")});
}

// From the quick-exhaust group on, both plain L/R come first, then both red.
void AddGroup(std::vector<TBranchSymbol> &t, const QString &l, const QString &r, QSize size,
              const std::function<void(QPainter &, QSize, bool)> &draw)
{
    // Gives the order L, R, L red, R red. Find goes by name, so lookups do not depend on it.
    for (bool red : {false, true})
        for (bool left : {true, false})
            t.push_back({Paint(size, red, [&](QPainter &p, QSize s) { draw(p, s, left); }),
                         (left ? l : r) + QStringLiteral("_Branch") + (red ? QStringLiteral("_RED") : QString())});
}

}  // namespace

// Fills the table and the cylinder map that Find and Cylinder point into. Both hand out addresses
// of stored elements, so adding entries later could leave such pointers dangling.
TBranchSymbols::TBranchSymbols()
{
    auto &t = m_table;
    const QSize cyl(150, 60), valve(60, 150);
    // The cylinders: rod to the left (push to the left), the mirrored "C00"
    // stems to the right; what each shows is kept for the probe.
    auto cylinder = [&](const QString &stem, bool mirrored) {
        // The callback runs for the black and the red image under one key without "_RED", so the
        // second run overwrites the first entry.
        AddPair(t, stem, cyl, [&](QPainter &p, QSize s) {
            m_cylinders.insert(stem + QStringLiteral("_Branch"), PaintCylinderSymbol(p, s, stem, mirrored));
        });
    };
    // The stems C001 to C003 are not cylinder codes of the case: DrawBranchCircuit changes to them
    // when a cylinder pulls.
    for (int k = 1; k <= 3; ++k)
        cylinder(QStringLiteral("C00%1").arg(k), true);
    for (int k = 1; k <= 6; ++k)
        cylinder(QStringLiteral("C0%1").arg(k), false);
    AddPair(t, QStringLiteral("Valve10"), valve, [](QPainter &p, QSize s) { PaintUprightValveSymbol(p, s, 1, true); });
    AddPair(t, QStringLiteral("Valve1"), valve, [](QPainter &p, QSize s) { PaintUprightValveSymbol(p, s, 1, false); });
    AddPair(t, QStringLiteral("Valve20"), valve, [](QPainter &p, QSize s) { PaintUprightValveSymbol(p, s, 2, true); });
    AddPair(t, QStringLiteral("Valve2"), valve, [](QPainter &p, QSize s) { PaintUprightValveSymbol(p, s, 2, false); });
    for (int k = 3; k <= 5; ++k)
        AddPair(t, QStringLiteral("Valve%1").arg(k), valve, [k](QPainter &p, QSize s) { PaintUprightValveSymbol(p, s, k, false); });
    AddPair(t, QStringLiteral("T0"), QSize(170, 25), [](QPainter &p, QSize s) { PaintTubeSymbol(p, s, false); });
    AddPair(t, QStringLiteral("T1"), QSize(170, 25), [](QPainter &p, QSize s) { PaintTubeSymbol(p, s, true); });
    AddGroup(t, QStringLiteral("QuickAQL"), QStringLiteral("QuickAQR"), QSize(75, 49),
             [](QPainter &p, QSize s, bool l) { PaintQuickSymbol(p, s, l, false); });
    AddGroup(t, QStringLiteral("QuickASVL"), QStringLiteral("QuickASVR"), QSize(75, 49),
             [](QPainter &p, QSize s, bool l) { PaintQuickSymbol(p, s, l, true); });
    AddGroup(t, QStringLiteral("SpeedTopL"), QStringLiteral("SpeedTopR"), QSize(75, 48),
             [](QPainter &p, QSize s, bool l) { PaintSpeedSymbol(p, s, l, true); });
    AddGroup(t, QStringLiteral("SpeedBottomL"), QStringLiteral("SpeedBottomR"), QSize(75, 48),
             [](QPainter &p, QSize s, bool l) { PaintSpeedSymbol(p, s, l, false); });
    // The side flag is ignored here, so the L and R names hold the same image; both exist because
    // DrawCommonSpeed builds the name from the side.
    AddGroup(t, QStringLiteral("CommonSpeedTopL"), QStringLiteral("CommonSpeedTopR"), QSize(48, 75),
             [](QPainter &p, QSize s, bool) { PaintCommonSpeedSymbol(p, s, true); });
    AddGroup(t, QStringLiteral("CommonSpeedBottomL"), QStringLiteral("CommonSpeedBottomR"), QSize(48, 75),
             [](QPainter &p, QSize s, bool) { PaintCommonSpeedSymbol(p, s, false); });
    AddPair(t, QStringLiteral("Silencer"), QSize(24, 150), [](QPainter &p, QSize s) { PaintTallSilencerSymbol(p, s); });
}

// Expects the name with "_Branch" but without "_RED", and answers null for a stem that has no
// cylinder symbol.
const TCylinderDrawn *TBranchSymbols::Cylinder(const QString &name) const
{
    const auto it = m_cylinders.constFind(name);
    return it == m_cylinders.constEnd() ? nullptr : &*it;
}

// A linear search by full name; null when nothing matches, which callers must test.
const QImage *TBranchSymbols::Find(const QString &name) const
{
    for (const TBranchSymbol &s : m_table)
        if (s.Name == name)
            return &s.Bitmap;
    return nullptr;
}

namespace {

// Symbols are drawn ANDed onto the picture, so white stays transparent.
void Put(QPainter &p, const TBranchSymbols &s, const QString &stem, bool red, int x, int y)
{
    // An unknown stem draws nothing, so a code without a symbol leaves a gap rather than failing.
    if (const QImage *img = s.Find(stem + QStringLiteral("_Branch") + (red ? QStringLiteral("_RED") : QString()))) {
        p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        p.drawImage(x, y, *img);
        // Back to normal painting, or later text and pipes would be ANDed as well and could not
        // cover what is below them.
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
}

// A plain symbol with the red pipe that runs through it.
void PutOverlay(QPainter &p, const TBranchSymbols &s, const QString &stem, int overlay, int x, int y)
{
    // Starts from the black symbol, because ANDing black strokes onto a red pipe gives black: the
    // pipe has to be red inside the symbol itself for the selected line to look unbroken.
    const QImage *src = s.Find(stem + QStringLiteral("_Branch"));
    if (!src)
        return;
    // Works on a copy; the table's own image must stay plain for the next drawing.
    QImage img = src->convertToFormat(QImage::Format_RGB32);
    {
        // The inner block ends this painter before the finished image is stamped onto the picture.
        QPainter q(&img);
        q.setPen(QPen(Qt::red, 2));
        // The strokes meet the circuit's pipes once the symbol is placed. A left speed symbol
        // stands at x0, so its stroke is at x0 + 33; a right one stands at x0 + 75, so its stroke
        // is at x0 + 117. For the first column that is 125 and 209, the x of its two risers. Cases
        // 5 to 8 are the horizontal strokes of the common symbols.
        switch (overlay) {
        case 1: case 3: q.drawLine(33, 0, 33, 48); break;
        case 2: case 4: q.drawLine(42, 0, 42, 48); break;
        case 5: case 6: q.drawLine(0, 42, 48, 42); break;
        case 7: case 8: q.drawLine(0, 33, 48, 33); break;
        case 9: case 11: q.drawLine(33, 0, 33, 30); q.drawPolyline(QPolygon({{33, 48}, {58, 48}, {58, 30}, {48, 30}})); break;
        case 10: case 12: q.drawLine(42, 0, 42, 30); q.drawPolyline(QPolygon({{42, 48}, {17, 48}, {17, 30}, {28, 30}})); break;
        default: break;
        }
    }
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    p.drawImage(x, y, img);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// The number in the third character, as 3 for "C03"; -1 for a shorter code or a character that is
// no digit, which the callers treat as nothing to draw.
int Digit(const QString &code) { return code.size() >= 3 ? code.at(2).digitValue() : -1; }

// Brings the codes of the one-sided cylinders to common numbers: 2 draws the QuickAQ symbol and 3
// the QuickASV symbol, so C01 with K04 and C02 with K05 both give 3. A code that does not belong
// to the cylinder gives 0. For other cylinders the result is the code's own digit, where 2 to 5
// also tell the side.
int QuickKind(const QString &cyl, const QString &quick)
{
    if (quick == QLatin1String("K01"))
        return 1;
    if (cyl == QLatin1String("C01"))
        return quick == QLatin1String("K02") ? 2 : (quick == QLatin1String("K04") ? 3 : 0);
    if (cyl == QLatin1String("C02"))
        return quick == QLatin1String("K03") ? 2 : (quick == QLatin1String("K05") ? 3 : 0);
    return Digit(quick);
}

// Carries the selection for the symbols of one cylinder. It holds references to the painter and
// the table, so it must not outlive the call that made it.
struct TPartDraw
{
    QPainter &p;
    const TBranchSymbols &s;
    bool selected;
    int code;
    // A symbol at (x, y): red for its own code, red pipe for the side's pipe code.
    void Sym(const QString &stem, int x, int y, int redCode, int overlay, bool leftSide)
    {
        // The symbol's own code is tested first; code 5 marks the left pipe and 4 the right one,
        // matching the red risers in DrawBranchCircuit. A symbol on the other side stays black.
        if (selected && code == redCode)
            Put(p, s, stem, true, x, y);
        else if (selected && code == (leftSide ? 5 : 4))
            PutOverlay(p, s, stem, overlay, x, y);
        else
            Put(p, s, stem, false, x, y);
    }
};

// Stamps the speed-controller and quick-exhaust symbols of cylinder i onto its risers. It reads
// the codes alone, so it draws a symbol whether or not a model has been chosen. A cylinder code
// outside 1 to 6 draws nothing.
void DrawCylinderParts(QPainter &p, const TBranchSymbols &s, const TBranchCase &c, int i)
{
    const TWizRec &w = c.Wiz[std::size_t(i)];
    const int x0 = kColumnWidth * i + 92;
    const QString cylCode = w.CYLINDER_CTG.Get();
    const int kind = Digit(cylCode), speed = Digit(w.SPDCONT_CTG.Get());
    int quick = QuickKind(cylCode, w.QUICK_CTG.Get());
    const bool push = w.PUSH_PULL != 0;
    if (kind < 1 || kind > 6)
        return;
    TPartDraw d{p, s, c.CurSelectNum == i, c.CurSelectComponent};
    // Two places per side, one above the other. The right ones begin 75 further on, the width of a
    // left symbol, so both sides fill the 150 of the cylinder symbol.
    const QPoint lt(x0, 160), lb(x0, 215), rt(x0 + 75, 160), rb(x0 + 75, 215);
    auto speedSym = [&](bool left, bool top, QPoint at) {
        const QString stem = QStringLiteral("Speed") + QLatin1String(top ? "Top" : "Bottom") + QLatin1String(left ? "L" : "R");
        d.Sym(stem, at.x(), at.y(), left ? 8 : 7, left ? (top ? 1 : 3) : (top ? 2 : 4), left);
    };
    auto quickSym = [&](bool left, bool sv, QPoint at) {
        const QString stem = QLatin1String(sv ? "QuickASV" : "QuickAQ") + QLatin1String(left ? "L" : "R");
        d.Sym(stem, at.x(), at.y(), 6, sv ? (left ? 11 : 12) : (left ? 9 : 10), left);
    };
    if (kind == 1 || kind == 2) {
        // Kind 1 works on the R side when pushing; kind 2 on the L side; pulling swaps.
        const bool left = (kind == 2) == push;
        const QPoint top = left ? lt : rt, bottom = left ? lb : rb;
        // Mode 2 may have a quick exhaust above the controller, mode 3 has the controller alone,
        // and mode 4 stacks both controllers, which turn red together because they share one
        // selection code. Other modes leave the pipe bare.
        if (speed == 2) {
            if (quick == 2)
                quickSym(left, false, top);
            else if (quick == 3)
                quickSym(left, true, top);
            speedSym(left, true, bottom);
        } else if (speed == 3) {
            speedSym(left, false, bottom);
        } else if (speed == 4) {
            const int sideCode = left ? 8 : 7;
            const bool red = d.selected && d.code == sideCode;
            Put(p, s, QStringLiteral("SpeedTop") + QLatin1String(left ? "L" : "R"), red, top.x(), top.y());
            Put(p, s, QStringLiteral("SpeedBottom") + QLatin1String(left ? "L" : "R"), red, bottom.x(), bottom.y());
        }
        return;
    }
    // From here both sides are in use. Mode 2 does not look at the quick-exhaust code.
    if (speed == 2) {
        speedSym(true, true, lb);
        speedSym(false, true, rb);
        return;
    }
    if (speed != 3)
        return;
    // Pulling exchanges the sides, so 2 trades with 3 and 4 with 5: K02 while pulling becomes 3
    // and its symbol goes to the left. The range test keeps -1 and larger digits out of the array;
    // they then match no case below.
    if (!push) {
        static const int swap[] = {0, 1, 3, 2, 5, 4};
        if (quick >= 0 && quick <= 5)
            quick = swap[quick];
    }
    switch (quick) {
    case 1: speedSym(true, false, lb); speedSym(false, false, rb); break;
    case 2: speedSym(true, false, lb); quickSym(false, false, rt); break;
    case 3: quickSym(true, false, lt); speedSym(false, false, rb); break;
    case 4: speedSym(true, false, lb); quickSym(false, true, rt); break;
    case 5: quickSym(true, true, lt); speedSym(false, false, rb); break;
    default: break;
    }
}

// Draws the shared pair of controllers in column a. Only the ids -1 (R) and 0 (L) have a picture;
// any other value draws nothing.
void DrawCommonSpeed(QPainter &p, const TBranchSymbols &s, const TBranchCase &c, int a)
{
    if (c.CommonSpeedId != -1 && c.CommonSpeedId != 0)
        return;
    const bool r = c.CommonSpeedId == -1;
    const QString side = r ? QStringLiteral("R") : QStringLiteral("L");
    // The pair answers to the common part's selection as well as to that of the cylinder whose
    // column it stands in.
    const bool sel = c.CurSelectNum == a || c.CurSelectNum == -1;
    const int code = c.CurSelectComponent;
    // Chosen with the y values so the symbols lie on the two trunk pipes: 295 + 33 is 328 and 341
    // + 42 is 383. Codes 10 and 9 are those same pipes.
    const int x = kColumnWidth * a + 112;
    if (sel && code == 8)
        Put(p, s, QStringLiteral("CommonSpeedTop") + side, true, x, 295);
    else if (sel && code == 10)
        PutOverlay(p, s, QStringLiteral("CommonSpeedTop") + side, r ? 8 : 7, x, 295);
    else
        Put(p, s, QStringLiteral("CommonSpeedTop") + side, false, x, 295);
    if (sel && code == 7)
        Put(p, s, QStringLiteral("CommonSpeedBottom") + side, true, x, 341);
    else if (sel && code == 9)
        PutOverlay(p, s, QStringLiteral("CommonSpeedBottom") + side, r ? 6 : 5, x, 341);
    else
        Put(p, s, QStringLiteral("CommonSpeedBottom") + side, false, x, 341);
}

QPen PipePen(bool red) { return QPen(red ? Qt::red : Qt::black, 2); }

void Polyline(QPainter &p, std::initializer_list<QPoint> pts, bool red)
{
    p.setPen(PipePen(red));
    p.drawPolyline(QPolygon(QList<QPoint>(pts)));
}

// Which ports are plugged: (L, R).
std::pair<bool, bool> Plugged(const TWizRec &w)
{
    const QString c = w.CYLINDER_CTG.Get();
    const bool push = w.PUSH_PULL != 0;
    const bool c01 = c == QLatin1String("C01"), c02 = c == QLatin1String("C02");
    // C01 has its left port closed when pushing and its right when pulling; C02 is the reverse.
    // Other codes close neither.
    return push ? std::pair{c01, c02} : std::pair{c02, c01};
}

}  // namespace

// The chain allows 191 per cylinder plus 100, so three cylinders make 673. Any type other than 2
// takes the one-point width.
int BranchPictureWidth(int branchType, int cylinders)
{
    return branchType == 2 ? cylinders * 191 + 100 : cylinders * kColumnWidth + 92;
}

// Draws in layers whose order matters: pipes are opaque and cover what is under them, while
// symbols are ANDed. The part symbols come last so that they join the finished pipes instead of
// being crossed by them.
QImage DrawBranchCircuit(const TBranchCase &c, const TBranchSymbols &s, const TBranchDrawOptions &o)
{
    // Keeps the column loops inside the ten records even when the case holds a count outside the
    // range.
    const int n = std::clamp(c.CylinderNum, 1, kBranchMaxCylinders);
    const bool multi = c.BranchType == 2;
    QImage img(BranchPictureWidth(c.BranchType, n), kBranchPictureHeight, QImage::Format_RGB32);
    img.fill(Qt::white);
    TPictureTexts texts;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    QFont bold = p.font();
    bold.setPointSize(10);
    bold.setBold(true);

    for (int i = 0; i < n; ++i) {
        const TWizRec &w = c.Wiz[std::size_t(i)];
        const int x0 = kColumnWidth * i + 92;
        QString stem = w.CYLINDER_CTG.Get();
        // Pulling picks a mirrored symbol, with C05 sharing the one of C03. C04 and C06 have no
        // entry here and keep their own picture.
        if (!w.PUSH_PULL) {
            if (stem == QLatin1String("C01"))
                stem = QStringLiteral("C001");
            else if (stem == QLatin1String("C02"))
                stem = QStringLiteral("C002");
            else if (stem == QLatin1String("C03") || stem == QLatin1String("C05"))
                stem = QStringLiteral("C003");
        }
        Put(p, s, stem, c.CurSelectNum == i && c.CurSelectComponent == 0, x0, 100);
        if (const TCylinderDrawn *drawn = s.Cylinder(stem + QStringLiteral("_Branch")))
            ReportCylinderPlaced(*drawn);
        Put(p, s, w.PUSH_PULL ? QStringLiteral("T0") : QStringLiteral("T1"), false, x0 - 7, 75);
        // Drops just the cylinder numbers and names; V1 and the J labels are still drawn.
        if (!o.HideLabels) {
            p.setFont(bold);
            p.setPen(Qt::black);
            DrawPictureText(p, QPoint(kColumnWidth * i + 150, 67 + QFontMetrics(bold).ascent()),
                            QStringLiteral("No.%1").arg(i + 1), &texts);
            p.setPen(Qt::blue);
            const QRect box(kColumnWidth * i + 77, 47, kColumnWidth, 20);
            DrawPictureText(p, box, Qt::AlignCenter, w.CylName.Get(), &texts);
        }
    }
    // Set again because the loop above leaves the font untouched when labels are hidden.
    p.setFont(bold);
    p.setPen(Qt::black);
    const bool common = c.CurSelectNum == -1;
    Put(p, s, o.ValvePicture, common && c.CurSelectComponent == 1, 16, 300);
    p.setPen(Qt::black);
    DrawPictureText(p, QPoint(81, 389 + 10), QStringLiteral("V1"), &texts);
    // Shares its corner with the valve. That works because ANDed white leaves the valve's strokes
    // visible.
    Put(p, s, QStringLiteral("Silencer"), common && c.CurSelectComponent == 3, 16, 300);
    p.setBrush(Qt::black);
    p.setPen(QPen(Qt::black, 2));
    if (!multi) {
        DrawPictureText(p, QPoint(199, 391 + 10), QStringLiteral("J1"), &texts);
        p.drawEllipse(QRect(QPoint(175, 323), QPoint(185, 333)));
        p.drawEllipse(QRect(QPoint(204, 378), QPoint(214, 388)));
    } else {
        // One junction fewer than cylinders, since the last cylinder is fed straight from the end
        // of the chain. The dots are centred on the pipe corners x0 + 88 and x0 + 117.
        for (int i = 0; i + 1 < n; ++i) {
            const int x0 = kColumnWidth * i + 92;
            p.setPen(Qt::black);
            DrawPictureText(p, QPoint(x0 + 111, 389 + 10), QStringLiteral("J%1").arg(i + 1), &texts);
            p.drawEllipse(QRect(QPoint(x0 + 83, 323), QPoint(x0 + 93, 333)));
            p.drawEllipse(QRect(QPoint(x0 + 112, 378), QPoint(x0 + 122, 388)));
        }
    }
    p.setBrush(Qt::NoBrush);
    // In the chain the stretch from the valve to J1 is selected through the first cylinder; with
    // one branch point it belongs to the common part.
    const bool commonPipes = multi ? c.CurSelectNum == 0 : common;
    Polyline(p, {{68, 367}, {75, 367}, {75, 328}, {180, 328}}, commonPipes && c.CurSelectComponent == 10);
    Polyline(p, {{68, 383}, {209, 383}}, commonPipes && c.CurSelectComponent == 9);

    for (int i = 0; i < n; ++i) {
        const TWizRec &w = c.Wiz[std::size_t(i)];
        const int x0 = kColumnWidth * i + 92;
        // Used with one branch point, where each further cylinder's pipes run 5 lower so they do
        // not hide one another: 0 for the second cylinder, 5 for the third, 10 for the fourth.
        const int d = 5 * (i - 1);
        const auto [plugL, plugR] = Plugged(w);
        const bool redL = c.CurSelectNum == i && c.CurSelectComponent == 5;
        const bool redR = c.CurSelectNum == i && c.CurSelectComponent == 4;
        auto cap = [&](int x, int y, bool red) {
            p.setPen(PipePen(red));
            p.drawLine(x - 5, y, x + 5, y);
        };
        if (i == 0) {
            // An open pipe runs up to the cylinder at 150; a plugged one stops lower down and gets
            // a cap. The part symbols are stamped over this riser afterwards.
            const int endL = plugL ? 238 : 150;
            Polyline(p, {{180, 328}, {180, 268}, {125, 268}, {125, endL}}, redL);
            if (plugL)
                cap(125, endL, redL);
            const int endR = plugR ? 235 : 150;
            Polyline(p, {{209, 383}, {209, endR}}, redR);
            if (plugR)
                cap(209, endR, redR);
            continue;
        }
        const int endL = plugL ? 235 : 150, endR = plugR ? 235 : 150;
        if (multi) {
            // Each chain cylinder draws its whole path from the first junction, so a red one
            // reddens the trunk too. The next cylinder's black path then covers that trunk and
            // leaves just the selected branch red.
            Polyline(p, {{180, 328}, {x0 + 88, 328}, {x0 + 88, 268}, {x0 + 33, 268}, {x0 + 33, endL}}, redL);
            Polyline(p, {{209, 383}, {x0 + 117, 383}, {x0 + 117, endR}}, redR);
        } else {
            Polyline(p, {{180, 328}, {200, 328 + d}, {x0 + 88, 328 + d}, {x0 + 88, 268 + d}, {x0 + 33, 268 + d}, {x0 + 33, endL}},
                     redL);
            Polyline(p, {{209, 383}, {229, 383 + d}, {x0 + 117, 383 + d}, {x0 + 117, 323 + d}, {x0 + 117, endR}}, redR);
        }
        if (plugL)
            cap(x0 + 33, endL, redL);
        if (plugR)
            cap(x0 + 117, endR, redR);
    }
    if (multi) {
        for (int k = 1; k < n; ++k) {
            if (c.CurSelectNum != k)
                continue;
            // No later cylinder covers the last one's red trunk, so the part up to the junction
            // before it is painted black again. With three cylinders and the third selected, red
            // remains from J2 onwards.
            if (k == n - 1) {
                Polyline(p, {{209, 383}, {kColumnWidth * (k - 1) + 209, 383}}, false);
                Polyline(p, {{180, 328}, {kColumnWidth * (k - 1) + 180, 328}}, false);
            } else if (c.CurSelectComponent == 9) {
                // For a cylinder between the first and the last, codes 9 and 10 mark the trunk
                // stretch from the junction before it to its own. Painted after the loop above, or
                // the later cylinders' black paths would hide it.
                Polyline(p, {{kColumnWidth * (k - 1) + 209, 383}, {kColumnWidth * k + 209, 383}}, true);
            } else if (c.CurSelectComponent == 10) {
                Polyline(p, {{kColumnWidth * (k - 1) + 180, 328}, {kColumnWidth * k + 180, 328}}, true);
            }
        }
    }

    // Without the common set every cylinder shows its own parts. With it, one branch point has a
    // single shared pair in the first column, while the chain has the pair at UseCommonSetIndex
    // and own parts before it: with index 2, the first two cylinders keep theirs.
    if (!c.UseCommonSet) {
        for (int i = 0; i < n; ++i)
            DrawCylinderParts(p, s, c, i);
    } else if (!multi) {
        DrawCommonSpeed(p, s, c, 0);
    } else {
        DrawCommonSpeed(p, s, c, c.UseCommonSetIndex);
        for (int i = 0; i < n && i < c.UseCommonSetIndex; ++i)
            DrawCylinderParts(p, s, c, i);
    }
    // The painter has to be finished before the image is passed on with its collected texts.
    p.end();
    SetPictureTexts(img, texts);
    return img;
}

// The corner form of QRect includes both points, so the column is 177 wide and 254 high.
QRect CylinderColumn(int s) { return QRect(QPoint(kColumnWidth * s + 77, 47), QPoint(kColumnWidth * s + 253, 300)); }

// The area belonging to the current selection. In the chain a cylinder's area reaches down to 410
// to take in its trunk stretches at 328 and 383, and the common area narrows to the valve. Any
// number other than -1 is used as a column without a range check.
QRect SelectionRegion(const TBranchCase &c)
{
    if (c.CurSelectNum == -1)
        return QRect(QPoint(16, 300), QPoint(c.BranchType == 2 ? 75 : 175, 450));
    const int s = c.CurSelectNum;
    return QRect(QPoint(kColumnWidth * s + 77, 47), QPoint(kColumnWidth * s + 253, c.BranchType == 2 ? 410 : 300));
}

// Tints the given picture in place and returns the area touched. ANDing turns white into the
// colour and leaves black lines black; repeating it with the same colour changes nothing more.
QRect HighlightRegion(QImage &picture, const TBranchCase &c, QRgb colour)
{
    const QRect r = SelectionRegion(c);
    QPainter p(&picture);
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    p.fillRect(r, QColor(colour));
    return r;
}

// Returns -1 for the common part, the cylinder's 0-based number, or 100 for a miss, which no
// cylinder number can reach. Edges count as hits.
int HitTestCircuit(int branchType, int cylinders, int x, int y)
{
    const int commonRight = branchType == 2 ? 75 : 175;
    const int bottom = branchType == 2 ? 410 : 315;
    // Tested before the columns, because with one branch point the areas overlap: (100, 310) gives
    // the common part there, but the first cylinder in a chain, where the common area ends at 75.
    if (x >= 16 && x <= commonRight && y >= 300 && y <= 450)
        return -1;
    // Where neighbouring columns share a pixel, the lower number wins.
    for (int d = 0; d < cylinders; ++d)
        if (x >= 161 * d + 92 && x <= kColumnWidth * d + 253 && y >= 67 && y <= bottom)
            return d;
    return 100;
}

// A small sketch of the layout with its own scale, 57 per cylinder, independent of the circuit's
// column width. It shows no codes or selection, and takes the Valve1 symbol whatever valve is
// chosen.
QImage DrawStructurePreview(QSize size, int n, int type, const TBranchSymbols &s)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    if (const QImage *v = s.Find(QStringLiteral("Valve1_Branch")))
        p.drawImage(QRect(5, 170, 60, 100), *v);
    p.setPen(QPen(Qt::black, 2));
    p.drawPolyline(QPolygon({{63, 237}, {64, 237}, {64, 207}, {89, 207}}));
    p.drawLine(63, 253, 116, 253);
    for (int b = 0; b < n; ++b) {
        p.drawRect(QRect(QPoint(57 * b + 80, 90), QPoint(57 * b + 125, 110)));
        p.drawLine(57 * b + 102, 90, 57 * b + 102, 108);
        p.drawLine(57 * b + 102, 100, 57 * b + 69, 100);
    }
    for (int i = 0; i < n; ++i) {
        const int c = 57 * i + 89, e = 57 * i + 116, d = 5 * (i - 1);
        if (i == 0) {
            p.drawLine(89, 207, 89, 108);
            p.drawLine(116, 253, 116, 108);
        } else if (i == 1 || type == 2) {
            p.drawPolyline(QPolygon({{89, 207}, {c, 207}, {c, 108}}));
            p.drawPolyline(QPolygon({{116, 253}, {e, 253}, {e, 108}}));
        } else {
            p.drawPolyline(QPolygon({{89, 207}, {99, 207 + d}, {c, 207 + d}, {c, 108}}));
            p.drawPolyline(QPolygon({{116, 253}, {126, 253 + d}, {e, 253 + d}, {e, 108}}));
        }
    }
    p.setBrush(Qt::black);
    if (type == 1) {
        p.drawEllipse(QRect(QPoint(86, 204), QPoint(92, 210)));
        p.drawEllipse(QRect(QPoint(113, 250), QPoint(119, 256)));
    } else {
        for (int i = 0; i + 1 < n; ++i) {
            p.drawEllipse(QRect(QPoint(57 * i + 86, 204), QPoint(57 * i + 92, 210)));
            p.drawEllipse(QRect(QPoint(57 * i + 113, 250), QPoint(57 * i + 119, 256)));
        }
    }
    return img;
}

// Returns a stem without "_Branch", as Put adds that. The first two rows have two pictures each,
// picked by 0 or -1; other values and unknown rows keep the current picture.
QString ValvePictureFor(int row, int valve1, int valve2, const QString &current)
{
    switch (row) {
    case 0: return valve1 == 0 ? QStringLiteral("Valve1") : (valve1 == -1 ? QStringLiteral("Valve10") : current);
    case 1: return valve2 == 0 ? QStringLiteral("Valve2") : (valve2 == -1 ? QStringLiteral("Valve20") : current);
    case 2: return QStringLiteral("Valve3");
    case 3: return QStringLiteral("Valve4");
    case 4: return QStringLiteral("Valve5");
    default: return current;
    }
}

// Shrinks the circuit and writes numbers, names and stroke times on top at normal size. That is
// why the circuit's own labels are hidden first: scaled down, they would clash with these.
QImage BuildResultPicture(const TBranchCase &c, const TBranchSymbols &symbols, const TBranchDrawOptions &o,
                          const QString &nameCaption, const QString &timeCaption, int timeDecimals)
{
    TBranchDrawOptions hidden = o;
    hidden.HideLabels = true;
    const QImage circuit = DrawBranchCircuit(c, symbols, hidden);
    QFont f;
    f.setPointSize(10);
    const QFontMetrics fm(f);
    const QString captions[3] = {QStringLiteral("NO."), nameCaption, timeCaption + QStringLiteral("[s]")};
    // The captions' column is as wide as its longest text: when that passes
    // the first cylinder's column, the circuit and its values move right.
    int captionWidth = 0;
    for (const QString &t : captions)
        captionWidth = std::max(captionWidth, fm.horizontalAdvance(t));
    const int firstValue = qRound(77 * 0.75);
    // Left margin 12, the widest caption, a gap of 8, less the first column's scaled start at 58.
    // A caption 60 wide shifts everything by 22; one of 38 or less shifts nothing.
    const int shift = std::max(0, 12 + captionWidth + 8 - firstValue);
    const QSize scaled(qRound(circuit.width() * 0.75), qRound(circuit.height() * 0.88));
    const QSize size(scaled.width() + shift, scaled.height());
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    TPictureTexts texts;
    QPainter p(&img);
    p.drawImage(QRect(QPoint(shift, 0), scaled), circuit);
    p.setFont(f);
    p.setPen(Qt::black);
    const int row1 = qRound(15 * 0.88), row2 = qRound(35 * 0.88), row3 = qRound(55 * 0.88);
    // Turns the top of a text row into the baseline at which the text is placed.
    const int asc = fm.ascent();
    DrawPictureText(p, QPoint(12, row1 + asc), captions[0], &texts);
    DrawPictureText(p, QPoint(12, row2 + asc), captions[1], &texts);
    DrawPictureText(p, QPoint(12, row3 + asc), captions[2], &texts);
    // Here the count is limited from above alone, so a count of 0 writes no values although the
    // circuit below still shows one column.
    for (int i = 0; i < c.CylinderNum && i < kBranchMaxCylinders; ++i) {
        // The same column position as the circuit's own number label, scaled by 0.75 and moved by
        // the shift: 113 plus the shift for the first cylinder.
        const int x = shift + qRound((kColumnWidth * i + 150) * 0.75);
        DrawPictureText(p, QPoint(x, row1 + asc), QString::number(i + 1), &texts);
        // Up to the next column's box, not onto its first pixel.
        const QRect box(QPoint(shift + qRound((kColumnWidth * i + 77) * 0.75), 29),
                        QPoint(shift + qRound((kColumnWidth * i + 253) * 0.75) - 1, 47));
        DrawPictureText(p, box, Qt::AlignCenter, c.Wiz[std::size_t(i)].CylName.Get(), &texts);
        DrawPictureText(p, QPoint(x, row3 + asc),
                        QString::number(c.Res[std::size_t(i)].RES_STROKETIME, 'f', timeDecimals), &texts);
    }
    p.end();
    SetPictureTexts(img, texts);
    return img;
}
