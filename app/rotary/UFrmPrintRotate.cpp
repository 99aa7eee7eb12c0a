/*
 * Lays out the printed selection as bands of named items and then fits texts and widths to one
 * result. The constructor places the conditions, the legend, the column heads, one band per
 * candidate line and the summary, with starting positions. TakeUnitCaptions copies the unit names
 * from the screen; FillCandidateLines writes the grid's cells, has placeColumns measure and move
 * the columns, and wraps the group captions last. That order matters because widths are measured
 * from captions that must already be in place. Items are found again by name alone, so the name
 * tables and LineItem tie the steps together.
 */
#include "UFrmPrintRotate.h"

#include "UComponentUnit.h"
#include "UFrmRotateSelect.h"
#include "UGolbalCtrl.h"
#include "URotateComm.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextBoundaryFinder>
#include <QLabel>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

namespace {
constexpr auto H = TReportBandKind::PageHeader;
constexpr auto D = TReportBandKind::Detail;
constexpr int kLine = 17;
constexpr int kRowStep = 18;

// The candidate line: label, x, width, right-aligned.
struct TLineCell
{
    const char *Name;
    int X, Width;
    bool Right;
    int Column;   // grid column it prints
};
// Columns 1 to 4 hold the group captions and 5 to 20 the judged values; several loops split at
// that border. X and Width are only a starting layout: placeColumns reads Width as the measure for
// sharing out room and then overwrites both. Column also indexes kHeads and kUnits, whose slot 0
// is unused.
const TLineCell kCells[] = {
    {"QRLabel52", 2, 64, false, 1},    {"QRLabel58", 68, 102, false, 2},  {"QRLabel59", 172, 76, false, 3},
    {"QRLabel60", 250, 76, false, 4},  {"QRDBText1", 326, 28, true, 5},   {"QRLabel192", 356, 34, true, 6},
    {"QRLabel193", 392, 34, true, 7},  {"QRLabel194", 428, 34, true, 8},  {"QRLabel195", 464, 34, true, 9},
    {"QRLabel66", 500, 46, true, 10},  {"QRDBText6", 548, 38, true, 11},  {"QRDBText7", 588, 38, true, 12},
    {"QRDBText8", 628, 34, true, 13},  {"QRDBText9", 664, 34, true, 14},  {"QRLabel61", 700, 76, true, 15},
    {"QRLabel73", 780, 44, false, 16}, {"QRLabel72", 824, 44, false, 17}, {"QRLabel74", 868, 44, false, 18},
    {"QRLabel75", 912, 44, false, 19}, {"QRLabel76", 956, 90, false, 20},
};
// The head of each candidate column (1 .. 20) and the unit under it.
const char *const kHeads[] = {nullptr,      "QRLabel89",  "QRLabel90",  "QRLabel91",  "QRLabel92",  "QRLabel93",
                              "QRLabel95",  "QRLabel97",  "QRLabel99",  "QRLabel129", "QRLabel134", "QRLabel140",
                              "QRLabel141", "QRLabel150", "QRLabel149", "QRLabel159", "QRLabel166", "QRLabel167",
                              "QRLabel168", "QRLabel169", "QRLabel170"};
// A null entry means that the column has no unit of its own. Columns 13 and 14 are null because
// QRLabel151 stands over both; placeColumns widens column 13 for it where needed and stretches it
// across the pair.
const char *const kUnits[] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "QRLabel96", "QRLabel98",
                              "QRLabel100", "QRLabel130", "QRLabel135", "QRLabel142", "QRLabel143", nullptr, nullptr,
                              "QRLabel160", nullptr, nullptr, nullptr, nullptr, nullptr};
// The calculated values, five to a row: caption, value, unit.
const char *const kValues[9][3] = {
    {"QRLabel57", "QRLabel85", "QRLabel81"},    {"QRLabel78", "QRLabel86", "QRLabel82"},
    {"QRLabel79", "QRLabel87", "QRLabel83"},    {"QRLabel80", "QRLabel88", "QRLabel84"},
    {"QRLabel131", "QRLabel133", "QRLabel132"}, {"QRLabel136", "QRLabel138", "QRLabel137"},
    {"QRLabel144", "QRLabel146", "QRLabel145"}, {"QRLabel152", "QRLabel157", "QRLabel155"},
    {"QRLabel161", "QRLabel163", nullptr}};
// The value columns start here, after the four caption columns.
constexpr int kValuesX = 326;
// The group cells and the bottom lines that close them.
const int kGroupX[][2] = {{0, 67}, {67, 104}, {171, 78}, {249, 77}};
// A caption as the lines of its cell. Lines break where the language allows
// (after spaces, between ideographs, at a soft hyphen, which then shows as a
// hyphen), never adding a space the text does not have; a piece wider than
// the cell is cut into pieces that fit: after a hyphen where it has one,
// else with a hyphen added between two letters of a cased script.
QStringList wrappedLines(const QString &text, const QFontMetricsF &fm, int width)
{
    constexpr QChar shy(0x00AD);
    // Gives a piece as it will print: outer spaces go, a soft hyphen at the end becomes a visible
    // hyphen and those inside vanish. Widths are measured on this form, so a soft hyphen takes
    // room at a line's end but none when more text follows it.
    auto shown = [shy](QString t) {
        t = t.trimmed();
        if (t.endsWith(shy))
            t.back() = QLatin1Char('-');
        return t.remove(shy);
    };
    QStringList pieces;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    int from = 0;
    for (int to = breaks.toNextBoundary(); to > from; to = breaks.toNextBoundary()) {
        QString rest = text.mid(from, to - from);
        from = to;
        // Each pass takes at least one character off a piece that is too wide. The size test lets
        // a single character through whole, even when it is wider than the cell.
        while (fm.horizontalAdvance(shown(rest)) > width && shown(rest).size() > 1) {
            rest = shown(rest);
            int cut = 1;
            // cut ends as the longest prefix that fits, but at least 1. As the whole of rest is
            // too wide, cut stays below its length, which is what makes rest.at(cut) below valid.
            while (cut < rest.size() && fm.horizontalAdvance(rest.left(cut + 1)) <= width)
                ++cut;
            // A hyphen already in the fitting part is the better place to cut: for "ab-cd" with
            // four characters fitting, the hyphen at 2 gives cut 3 and the piece "ab-". A hyphen
            // at position 0 does not count, as the line would hold nothing else.
            const int hyphen = rest.left(cut).lastIndexOf(QLatin1Char('-'));
            QString piece;
            if (hyphen > 0) {
                cut = hyphen + 1;
                piece = rest.left(cut);
            } else if (rest.at(cut - 1).isLetter() && rest.at(cut - 1).isLower() && rest.at(cut).isLetter() &&
                       cut > 2) {
                // The added hyphen needs room too, so cut steps back until prefix and hyphen fit,
                // stopping at two letters. The piece ends in a soft hyphen rather than a real one,
                // so it prints only where a line really ends there.
                while (cut > 2 && fm.horizontalAdvance(rest.left(cut) + QLatin1Char('-')) > width)
                    --cut;
                piece = rest.left(cut) + shy;
            } else {
                piece = rest.left(cut);
            }
            pieces << piece;
            rest = rest.mid(cut);
        }
        if (!rest.isEmpty())
            pieces << rest;
    }
    QStringList lines;
    QString line;
    // Pieces are joined greedily: a line is closed once the next piece would make its printed form
    // too wide. An empty line takes its piece whatever the width, so an oversized single character
    // still comes out.
    for (const QString &piece : pieces) {
        if (!shown(line).isEmpty() && fm.horizontalAdvance(shown(line + piece)) > width) {
            lines << shown(line);
            line = piece;
        } else {
            line += piece;
        }
    }
    if (!shown(line).isEmpty())
        lines << shown(line);
    return lines;
}
} // namespace

QString TFrmPrintRotate::LineItem(const char *name, int line)
{
    // Line numbers start at 0, so the first cell of the third line is "QRLabel52.2". The
    // constructor names items this way and later lookups build the same string, so both have to go
    // through here.
    return QLatin1String(name) + QLatin1Char('.') + QString::number(line);
}

// The number of candidate bands is fixed here; FillCandidateLines prints no more rows than that.
// Items are created first, then FormCreate runs, and after it come the steps that depend on
// caption texts: line breaks, colons and the spacing of the legend.
TFrmPrintRotate::TFrmPrintRotate(int candidateLines)
    : TReport(QStringLiteral("FrmPrintRotate"), QPageSize::A4, QPageLayout::Landscape, 50, 0, 25),
      m_lines(candidateLines)
{
    const int w = BandWidth();
    // Page header (first page).
    AddLabel(H, QStringLiteral("qrTitle"), 1, 3, TReportStyle::Title, Qt::AlignLeft, w - 2);
    AddLine(H, 0, 25, w, 0);
    AddLabel(H, QStringLiteral("QRLabel1"), 1, 30, TReportStyle::HeaderText);
    AddLabel(H, QStringLiteral("QRLabel120"), 435, 30, TReportStyle::HeaderText);
    AddLabel(H, QStringLiteral("QRLabel121"), w - 2, 30, TReportStyle::HeaderText, Qt::AlignRight);
    AddLine(H, 0, 47, w, 0);

    // Conditions and the legend (the first detail band).
    auto L = [this](const char *name, int x, int y, int width = 0, Qt::Alignment a = Qt::AlignLeft,
                    TReportStyle s = TReportStyle::Text) -> TReportItem & {
        return AddLabel(D, QLatin1String(name), x, y, s, a, width);
    };
    L("QRLabelModel", 0, 2, w, Qt::AlignLeft, TReportStyle::Heading);
    const int top = 24;
    // Left column: caption, value (right), unit.
    struct TRow { const char *Caption, *Value, *Unit; };
    // An entry without value and unit is a title and gets one sub-heading 500 wide. A value
    // without a unit is set left, one with a unit is set right so that it ends beside it.
    const TRow left[] = {{"QRLabel2", "QRLabel3", nullptr},     {"QRLabel4", nullptr, nullptr},
                         {"QRLabel5", "QRLabel10", "QRLabel15"}, {"QRLabel7", "QRLabel12", "QRLabel16"},
                         {"QRLabel8", "QRLabel13", "QRLabel17"}, {"QRLabel9", "QRLabel14", "QRLabel18"},
                         {"QRLabel20", "QRLabel107", "QRLabel118"}, {"QRLabel62", "QRLabel63", nullptr},
                         {"QRLabel65", "QRLabel67", nullptr}};
    const TRow right[] = {{"QRLabel19", nullptr, nullptr},         {"QRLabel21", "QRLabel108", "QRLabel11"},
                          {"QRLabel22", "QRLabel109", "QRLabel119"}, {"QRLabel23", "QRLabel110", nullptr},
                          {"QRLabel26", "QRLabel113", "QRLabel122"}, {"QRLabel27", nullptr, nullptr},
                          {"QRLabel24", "QRLabel111", "QRLabel123"}, {"QRLabel6", nullptr, nullptr},
                          {"QRLabel25", "QRLabel114", "QRLabel125"}, {"QRLabel29", "QRLabel115", "QRLabel127"},
                          {"QRLabel30", "QRLabel116", nullptr},      {"QRLabel31", "QRLabel117", nullptr}};
    auto column = [&](const TRow *rows, int count, int x0) {
        for (int i = 0; i < count; ++i) {
            const int y = top + i * kRowStep;
            const bool title = !rows[i].Value && !rows[i].Unit;
            L(rows[i].Caption, x0 + 4, y, title ? 500 : 290, Qt::AlignLeft,
              title ? TReportStyle::SubHeading : TReportStyle::Text);
            if (rows[i].Value)
                L(rows[i].Value, x0 + 298, y, 130, rows[i].Unit ? Qt::AlignRight : Qt::AlignLeft);
            if (rows[i].Unit)
                L(rows[i].Unit, x0 + 436, y, 80);
            AddLine(D, x0, y + kRowStep - 1, 516, 0);
        }
    };
    column(left, int(std::size(left)), 0);
    column(right, int(std::size(right)), 524);
    AddFrame(D, 0, top - 2, 516, int(std::size(left)) * kRowStep + 2);
    AddFrame(D, 524, top - 2, 516, int(std::size(right)) * kRowStep + 2);

    // The legend of the marks and comments.
    int y = top + int(std::size(right)) * kRowStep + 10;
    L("QRLabel101", 0, y, w, Qt::AlignLeft, TReportStyle::Heading);
    y += 20;
    const std::pair<const char *, const char *> legend[] = {
        {"QRLabel32", "QRLabel33"},  {"QRLabel34", "QRLabel44"},  {"QRLabel198", "QRLabel199"},
        {"QRLabel202", "QRLabel205"}, {"QRLabel204", "QRLabel203"}, {"QRLabel36", "QRLabel38"},
        {"QRLabel40", "QRLabel37"},  {"QRLabel39", "QRLabel41"},  {"QRLabel35", nullptr},
        {"QRLabel45", "QRLabel55"},  {"QRLabel46", "QRLabel102"}, {"QRLabel47", "QRLabel103"},
        {"QRLabel48", "QRLabel104"}, {"QRLabel49", "QRLabel106"}, {"QRLabel50", "QRLabel196"},
        {"QRLabel51", "QRLabel197"}, {"QRLabel53", "QRLabel200"}, {"QRLabel54", "QRLabel201"}};
    // The pairs are created at one and the same height, 270. Which of them print depends on
    // captions read after FormCreate, so the last loop of the constructor spreads them out.
    for (const auto &[a, b] : legend) {
        L(a, 4, y, 240);
        if (b)
            L(b, 250, y, w - 252);
    }

    // Column heads and the calculated loads (the group header).
    const int head = AddDetailBand(184);
    // Section binds an item to its band, and y counts from that band's top. HL and HLine set it to
    // the band just added; an item placed through L would not get it.
    auto HL = [this, head](const char *name, int x, int y, int width = 0, Qt::Alignment a = Qt::AlignLeft,
                           TReportStyle s = TReportStyle::Text) -> TReportItem & {
        TReportItem &i = AddLabel(D, QLatin1String(name), x, y, s, a, width);
        i.Section = head;
        return i;
    };
    auto HLine = [this, head](int x, int y, int width, int height) {
        AddLine(D, x, y, width, height).Section = head;
    };
    HL("QRLabel128", 0, 2, w, Qt::AlignLeft, TReportStyle::Heading);
    // The calculated values, five to a row: caption, value, unit.
    HL("QRLabel56", 4, 24, 300, Qt::AlignLeft, TReportStyle::SubHeading);
    const auto &values = kValues;
    for (int k = 0; k < 9; ++k) {
        // Value 6 lands in column 1 of the second row, at x 213 and y 60. The x positions are
        // provisional, as placeValues sets them from the texts.
        const int x = 4 + (k % 5) * 209, yy = 42 + (k / 5) * 18;
        HL(values[k][0], x, yy, 110);
        HL(values[k][1], x + 112, yy, values[k][2] ? 44 : 94, values[k][2] ? Qt::AlignRight : Qt::AlignLeft);
        if (values[k][2])
            HL(values[k][2], x + 158, yy, 50);
    }
    HLine(0, 80, w, 0);
    // The heads over the candidate columns.
    HL("QRLabel42", 2, 86, 352, Qt::AlignHCenter, TReportStyle::SubHeading);
    HL("QRLabel94", 356, 86, 142, Qt::AlignHCenter, TReportStyle::SubHeading);
    HL("QRLabel139", 548, 86, 78, Qt::AlignHCenter, TReportStyle::SubHeading);
    HL("QRLabel147", 628, 86, 70, Qt::AlignHCenter, TReportStyle::SubHeading);
    HL("QRLabel165", 780, 86, w - 782, Qt::AlignHCenter, TReportStyle::SubHeading);
    const std::tuple<const char *, int, int> heads[] = {
        {"QRLabel89", 2, 64},   {"QRLabel90", 68, 102},  {"QRLabel91", 172, 76},  {"QRLabel92", 250, 76},
        {"QRLabel93", 326, 28}, {"QRLabel95", 356, 34},  {"QRLabel97", 392, 34},  {"QRLabel99", 428, 34},
        {"QRLabel129", 464, 34}, {"QRLabel134", 500, 46}, {"QRLabel140", 548, 38}, {"QRLabel141", 588, 38},
        {"QRLabel150", 628, 34}, {"QRLabel149", 664, 34}, {"QRLabel159", 700, 78}, {"QRLabel166", 780, 44},
        {"QRLabel167", 824, 44}, {"QRLabel168", 868, 44}, {"QRLabel169", 912, 44}, {"QRLabel170", 956, 90}};
    for (const auto &[name, x, width] : heads)
        HL(name, x, 106, width, Qt::AlignHCenter);
    const std::tuple<const char *, int, int> units[] = {
        {"QRLabel96", 356, 34},  {"QRLabel98", 392, 34},  {"QRLabel100", 428, 34}, {"QRLabel130", 464, 34},
        {"QRLabel135", 500, 46}, {"QRLabel142", 548, 38}, {"QRLabel143", 588, 38}, {"QRLabel151", 628, 70},
        {"QRLabel148", 664, 34}, {"QRLabel160", 700, 78}};
    for (const auto &[name, x, width] : units)
        HL(name, x, 124, width, Qt::AlignHCenter);
    // One unit over both time columns.
    Item(QStringLiteral("QRLabel148")).Visible = false;
    HLine(0, 144, w, 0);
    SetDetailHeight(head, 146);

    // One band per candidate line.
    for (int n = 0; n < m_lines; ++n) {
        // Each line has a band of its own, so the cells of different lines share the same y and
        // differ by Section and by the number in their name. With m_lines at 0 no band is made,
        // and placeColumns then returns at once.
        const int s = AddDetailBand(kLine);
        for (const TLineCell &c : kCells) {
            TReportItem &i = AddLabel(D, LineItem(c.Name, n), c.X, 1, TReportStyle::Text,
                                      c.Right ? Qt::AlignRight : Qt::AlignHCenter, c.Width);
            i.Section = s;
        }
        // One closing line per caption column, QRspBottom1 to QRspBottom4 for columns 1 to 4. They
        // are made on each candidate line, and FillCandidateLines shows just those on the last
        // line of a group.
        for (int g = 0; g < 4; ++g) {
            TReportItem &bottom = AddNamedLine(D, LineItem(QStringLiteral("QRspBottom%1").arg(g + 1).toLatin1().constData(), n),
                                               kGroupX[g][0], kLine - 1, kGroupX[g][1], 0);
            bottom.Section = s;
        }
        AddNamedLine(D, LineItem("QRspValues", n), kValuesX, kLine - 1, w - kValuesX, 0).Section = s;
    }

    // The details and the comment (the summary).
    const int sum = AddDetailBand(300);
    auto SL = [this, sum](const char *name, int x, int y, int width = 0, Qt::Alignment a = Qt::AlignLeft,
                          TReportStyle st = TReportStyle::Text) -> TReportItem & {
        TReportItem &i = AddLabel(D, QLatin1String(name), x, y, st, a, width);
        i.Section = sum;
        return i;
    };
    const char *kindHeads[] = {"QRLabel77", "QRLabel71", "QRLabel112", "QRLabel124", "QRLabel126", "QRLabel153",
                               "QRLabel154"};
    const char *torques[] = {"QRLabel156", "QRLabel158", "QRLabel162", "QRLabel164", "QRLabel171", "QRLabel172",
                             "QRLabel173"};
    const char *energyHeads[] = {"QRLabel175", "QRLabel177", "QRLabel184", "QRLabel179", "QRLabel178", "QRLabel180",
                                 "QRLabel181"};
    const char *energies[] = {"QRLabel185", "QRLabel186", "QRLabel187", "QRLabel188", "QRLabel189", "QRLabel190",
                              "QRLabel191"};
    SL("QRLabel28", 0, 8, w, Qt::AlignLeft, TReportStyle::Heading);
    SL("QRLabel64", 4, 28, 160);
    SL("QRLabel68", 4, 46, 160);
    for (int k = 0; k < 7; ++k) {
        SL(kindHeads[k], 170 + k * 124, 28, 120, Qt::AlignHCenter);
        SL(torques[k], 170 + k * 124, 46, 120, Qt::AlignHCenter);
    }
    SL("QRLabel174", 0, 74, w, Qt::AlignLeft, TReportStyle::Heading);
    SL("QRLabel176", 4, 112, 160);
    for (int k = 0; k < 7; ++k) {
        SL(energyHeads[k], 170 + k * 124, 94, 120, Qt::AlignHCenter);
        SL(energies[k], 170 + k * 124, 112, 120, Qt::AlignHCenter);
    }
    SL("QRLabel70", 0, 140, w, Qt::AlignLeft, TReportStyle::Heading);
    TReportItem &memo = AddMemo(D, QStringLiteral("QRMemo3"), 4, 160, w - 8, 130);
    memo.Section = sum;

    AddPageFooter(*this, 2, 4);
    FormCreate();
    // Two-line heads of the form.
    for (const char *name : {"QRLabel152", "QRLabel89", "QRLabel170", "QRLabel159", "QRLabel147", "QRLabel131"})
        SetCaption(QLatin1String(name), SplitHashLines(Caption(QLatin1String(name))).replace('\r', ' '));
    if (GolbalCtrl && GolbalCtrl->Language == QLatin1String("English"))
        SetCaption(QStringLiteral("QRLabel139"), SplitHashLines(Caption(QStringLiteral("QRLabel139"))).replace('\r', ' '));
    SetCaption(QStringLiteral("QRLabel139"), Caption(QStringLiteral("QRLabel139")).trimmed());
    // Empty captions get no colon: the loop below hides a legend line whose texts are both empty,
    // and a lone colon would count as text.
    for (const char *name : {"QRLabel45", "QRLabel34", "QRLabel36"})
        if (!Caption(QLatin1String(name)).isEmpty())
            SetCaption(QLatin1String(name), Caption(QLatin1String(name)) + QLatin1Char(':'));
    // The legend lines that have a text, one below the other.
    for (const auto &[a, b] : legend) {
        // An unused pair is hidden and does not advance y, so the next used pair takes its place.
        // With the first used and the second not, the third stands at 286.
        const bool used = !Caption(QLatin1String(a)).isEmpty() || (b && !Caption(QLatin1String(b)).isEmpty());
        Item(QLatin1String(a)).Visible = used;
        Item(QLatin1String(a)).Y = y;
        if (b) {
            Item(QLatin1String(b)).Visible = used;
            Item(QLatin1String(b)).Y = y;
        }
        if (used)
            y += 16;
    }
    SetDetailHeight(0, y + 6);
}

// Copies the button texts as they are at this moment; a unit changed on the screen later does not
// follow. Has to run before FillCandidateLines, because the column widths worked out there also
// count the unit captions.
void TFrmPrintRotate::TakeUnitCaptions(const TFrmRotateSelect &s)
{
    const std::pair<const char *, QWidget *> units[] = {
        {"QRLabel81", s.SpeedButtonEx20}, {"QRLabel82", s.SpeedButtonEx13}, {"QRLabel83", s.SpeedButtonEx14},
        {"QRLabel84", s.SpeedButtonEx12}, {"QRLabel96", s.SpeedButtonEx11}, {"QRLabel98", s.SpeedButtonEx9},
        {"QRLabel100", s.SpeedButtonEx10}, {"QRLabel130", s.SpeedButtonEx7}, {"QRLabel160", s.SpeedButtonEx28},
        {"QRLabel137", s.Supply.Unit},     {"QRLabel142", s.Supply.Unit},    {"QRLabel143", s.Supply.Unit},
        {"QRLabel132", s.SpeedButtonEx21}, {"QRLabel135", s.SpeedButtonEx22}};
    for (const auto &[name, button] : units)
        SetCaption(QLatin1String(name), ControlText(button));
}

void TFrmPrintRotate::FillCandidateLines(const TFrmRotateSelect &s)
{
    // The grid may have more or fewer rows than there are bands. Extra rows are left out, and
    // bands without a row get empty cells, so a second fill leaves nothing of the first.
    const int rows = std::min(m_lines, s.sgCylSelect->rowCount());
    auto shown = [&s](int row, int col) {
        const QTableWidgetItem *i = s.sgCylSelect->item(row, col);
        return i ? i->text() : QString();
    };
    for (int n = 0; n < m_lines; ++n)
        for (const TLineCell &c : kCells)
            if (c.Column > 4)
                SetCaption(LineItem(c.Name, n), n < rows ? shown(n, c.Column) : QString());
    // Comes after the values, since it measures them, and before the captions are wrapped, since
    // it settles the width of their cells.
    placeColumns(rows);
    // A group's caption starts on its first line and continues on the lines
    // of the group: at its "#" marks and where it is wider than its cell.
    // Measured as the report paints: on a picture of 96 dots per inch.
    static const QImage probe(1, 1, QImage::Format_RGB32);
    const QFontMetricsF fm(ReportFont(TReportStyle::Text), &probe);
    for (const TLineCell &c : kCells) {
        if (c.Column > 4)
            continue;
        const int width = Item(LineItem(c.Name, 0)).Width;
        for (int n = 0; n < m_lines; ++n) {
            SetCaption(LineItem(c.Name, n), QString());
            Item(LineItem(QStringLiteral("QRspBottom%1").arg(c.Column).toLatin1().constData(), n)).Visible = false;
        }
        // A group runs from first over the rows below it whose report text is blank. The texts
        // "A", blank, "B" give one group of rows 0 to 1 and one of row 2.
        for (int first = 0; first < rows;) {
            int last = first;
            while (last + 1 < rows && s.SecondText(last + 1, c.Column).trimmed().isEmpty())
                ++last;
            QStringList lines;
            for (const QString &piece : s.SecondText(first, c.Column).split('#', Qt::SkipEmptyParts))
                lines << wrappedLines(piece.simplified(), fm, width);
            // More lines than the group has: the last one ends in "…".
            const int span = last - first + 1;
            // Four lines for a group of two rows: the third and then the fourth are joined to the
            // second with a space, which leaves two.
            while (lines.size() > span) {
                lines[span - 1] += ' ' + lines.takeAt(span);
            }
            // value() returns an empty text when the caption has fewer lines than the group has
            // rows, so the test fails then and lines[span - 1] is not touched.
            if (fm.horizontalAdvance(lines.value(span - 1)) > width)
                lines[span - 1] = fm.elidedText(lines[span - 1], Qt::ElideRight, width);
            for (int k = 0; k < lines.size(); ++k)
                SetCaption(LineItem(c.Name, first + k), lines[k]);
            Item(LineItem(QStringLiteral("QRspBottom%1").arg(c.Column).toLatin1().constData(), last)).Visible = true;
            first = last + 1;
        }
    }
    for (const char *name : {"QRLabel113", "QRLabel111", "QRLabel114", "QRLabel115", "QRLabel116", "QRLabel117"})
        if (Caption(QLatin1String(name)).trimmed().isEmpty())
            SetCaption(QLatin1String(name), QStringLiteral("-"));
    SetCaption(QStringLiteral("QRLabel139"), Caption(QStringLiteral("QRLabel139")).trimmed());
}

// The calculated values above the grid: each of the five columns of
// caption, value and unit as wide as its widest text, the room left spread
// between the columns.
void TFrmPrintRotate::placeValues(const QFontMetricsF &fm)
{
    auto width = [this, &fm](const QString &name) {
        return int(std::ceil(fm.horizontalAdvance(Caption(name).trimmed()))) + 4;
    };
    // Indexed by column: with nine values, columns 0 to 3 serve two rows each and column 4 one.
    // Both rows share the widest caption, value and unit, which keeps them aligned.
    int caption[5] = {}, value[5] = {}, unit[5] = {};
    for (int k = 0; k < 9; ++k) {
        caption[k % 5] = std::max(caption[k % 5], width(QLatin1String(kValues[k][0])));
        value[k % 5] = std::max({value[k % 5], 44, width(QLatin1String(kValues[k][1]))});
        if (kValues[k][2])
            unit[k % 5] = std::max(unit[k % 5], width(QLatin1String(kValues[k][2])));
    }
    int used = 0;
    for (int col = 0; col < 5; ++col)
        used += caption[col] + 2 + value[col] + 2 + unit[col];
    // 8 is the margin of 4 on both sides, and five columns have four gaps. If 940 of a band of
    // 1040 are used, each gap is (1040 - 8 - 940) / 4 = 23. Texts that leave no room still get
    // gaps of 4, and the row then runs wider than the band.
    const int gap = std::max(4, (BandWidth() - 8 - used) / 4);
    int x[5] = {4};
    for (int col = 1; col < 5; ++col)
        x[col] = x[col - 1] + caption[col - 1] + value[col - 1] + unit[col - 1] + 4 + gap;
    for (int k = 0; k < 9; ++k) {
        const int col = k % 5;
        TReportItem &c = Item(QLatin1String(kValues[k][0]));
        c.X = x[col];
        c.Width = caption[col];
        TReportItem &v = Item(QLatin1String(kValues[k][1]));
        v.X = x[col] + caption[col] + 2;
        v.Width = kValues[k][2] ? value[col] : std::max(value[col], width(QLatin1String(kValues[k][1])));
        if (kValues[k][2]) {
            TReportItem &u = Item(QLatin1String(kValues[k][2]));
            u.X = v.X + value[col] + 2;
            u.Width = unit[col];
        }
    }
}

// The value columns as wide as their heads, units and values (the report
// does not wrap them); the room left goes to the four caption columns,
// whose texts wrap. The group heads and lines follow their columns.
void TFrmPrintRotate::placeColumns(int rows)
{
    // Without a candidate band there is no line item to move. The heads and the calculated values
    // then keep their starting places, as placeValues is skipped too.
    if (m_lines == 0)
        return;
    static const QImage probe(1, 1, QImage::Format_RGB32);
    const QFontMetricsF fm(ReportFont(TReportStyle::Text), &probe);
    auto width = [&fm](const QString &text) { return int(std::ceil(fm.horizontalAdvance(text.trimmed()))) + 4; };
    int need[21] = {}, base[21] = {};
    for (const TLineCell &c : kCells) {
        base[c.Column] = c.Width;
        if (c.Column < 5)
            continue;
        int n = width(Caption(QLatin1String(kHeads[c.Column])));
        if (kUnits[c.Column])
            n = std::max(n, width(Caption(QLatin1String(kUnits[c.Column]))));
        for (int line = 0; line < rows; ++line)
            n = std::max(n, width(Caption(LineItem(c.Name, line))));
        need[c.Column] = n;
    }
    // One unit over both time columns.
    const int timeUnit = width(Caption(QStringLiteral("QRLabel151")));
    // A unit 90 wide over two columns of 38 with a gap of 2 lacks 12, so column 13 grows to 50.
    if (need[13] + need[14] + 2 < timeUnit)
        need[13] = timeUnit - need[14] - 2;
    int needed = 0, valuesBase = 0, captionsBase = 0;
    for (int c = 1; c <= 20; ++c)
        (c < 5 ? captionsBase : valuesBase) += base[c];
    for (int c = 5; c <= 20; ++c)
        needed += need[c];
    // The 2 is the left edge, and 19 gaps of 2 separate the twenty columns. In both branches below
    // the widths given out add up to room exactly.
    const int room = BandWidth() - 2 - 19 * 2;   // all columns, their gaps
    int w[21] = {};
    if (needed <= room - captionsBase) {
        // The captions get what the values leave.
        for (int c = 5; c <= 20; ++c)
            w[c] = need[c];
        // Shared in proportion to the first widths, 64, 102, 76 and 76 of 318. With 400 to give,
        // integer division yields 80, 128 and 95, and column 4 takes the remaining 97, so no pixel
        // is lost to rounding.
        int left = room - needed, given = 0;
        for (int c = 1; c <= 4; ++c) {
            w[c] = c == 4 ? left - given : left * base[c] / captionsBase;
            given += w[c];
        }
    } else {
        // Short of room: the captions keep their widths, the values give in
        // the measure of their first widths.
        for (int c = 1; c <= 4; ++c)
            w[c] = base[c];
        // over is what the value columns must lose together. With over at 100, a column of first
        // width 46 gives up 100 * 46 / 696 = 6. Column 20 takes what is left of the room and so
        // absorbs the rounding.
        const int left = room - captionsBase, over = needed - left;
        int given = 0;
        for (int c = 5; c <= 20; ++c) {
            w[c] = c == 20 ? left - given : need[c] - over * base[c] / valuesBase;
            given += w[c];
        }
    }
    int x[22] = {};
    x[1] = 2;
    for (int c = 1; c <= 20; ++c)
        x[c + 1] = x[c] + w[c] + 2;
    for (const TLineCell &c : kCells) {
        for (int line = 0; line < m_lines; ++line) {
            TReportItem &i = Item(LineItem(c.Name, line));
            i.X = x[c.Column];
            i.Width = w[c.Column];
        }
        TReportItem &head = Item(QLatin1String(kHeads[c.Column]));
        head.X = x[c.Column];
        head.Width = w[c.Column];
        if (kUnits[c.Column]) {
            TReportItem &unit = Item(QLatin1String(kUnits[c.Column]));
            unit.X = x[c.Column];
            unit.Width = w[c.Column];
        }
    }
    // The lines under a group's last line and under each candidate line.
    for (int line = 0; line < m_lines; ++line) {
        for (int g = 1; g <= 4; ++g) {
            TReportItem &bottom = Item(LineItem(QStringLiteral("QRspBottom%1").arg(g).toLatin1().constData(), line));
            // Each closing line starts one pixel before its column and ends where the next one
            // starts, so lines of groups that end together meet without a gap. With x[2] at 84 the
            // first runs from 0 for 83 pixels and the second starts at 83.
            bottom.X = g == 1 ? 0 : x[g] - 1;
            bottom.Width = x[g + 1] - 1 - bottom.X;
        }
        TReportItem &values = Item(LineItem("QRspValues", line));
        // The width grows by the distance the left edge moves, which keeps the right edge where it
        // was. This has to come before X changes, as it uses the old X.
        values.Width += values.X - x[5];
        values.X = x[5];
    }
    placeValues(fm);
    auto span = [&](const char *name, int from, int to) {
        TReportItem &i = Item(QLatin1String(name));
        i.X = x[from];
        i.Width = x[to] + w[to] - x[from];
    };
    span("QRLabel151", 13, 14);
    span("QRLabel42", 1, 5);
    span("QRLabel94", 6, 10);
    span("QRLabel139", 11, 12);
    span("QRLabel147", 13, 14);
    span("QRLabel165", 16, 20);
}
