/*
 * Turns a filled report into an HTML page with its pictures and writes both into one folder. The
 * Build functions each run a TPageBuilder over the report: it reads captions, memos and images by
 * item name, appends markup to Lines and collects the referenced images in Pictures. Text is
 * escaped when it enters the markup, and the row helpers expect plain text. WriteHtmlExport checks
 * all names and targets and encodes the files in memory before it hands them over for writing in
 * one call.
 */
#include "UHtmlExport.h"
#include "UIniFile.h"
#include "UReport.h"

#include <QDir>
#include <QFileInfo>
#include <QBuffer>

namespace {

// Ready markup that must not pass through HtmlText, which would turn it into the visible text
// "&amp;nbsp;".
const QString kNbsp = QStringLiteral("&nbsp;");
const QString kTable = QStringLiteral(" border=\"0\" cellpadding=\"0\" cellspacing=\"0\"");


// The cell text: escaped, or "&nbsp;" when empty.
QString cell(const QString &text) { return text.isEmpty() ? kNbsp : HtmlText(text); }

// Takes markup, not plain text: the caller escapes first, through cell or HtmlText.
QString font2(const QString &html) { return QStringLiteral("<font size=\"2\">") + html + QStringLiteral("</font>"); }
QString bold2(const QString &html) { return font2(QStringLiteral("<b>") + html + QStringLiteral("</b>")); }

// The inline border style of the named sides ("t", "b", "l", "r").
QString border(const char *sides)
{
    QStringList parts;
    for (const char *s = sides; *s; ++s) {
        // Any letter other than t, b or l counts as right, so the callers' strings must keep to
        // the four letters.
        const char *side = *s == 't' ? "top" : *s == 'b' ? "bottom" : *s == 'l' ? "left" : "right";
        parts << QStringLiteral("BORDER-%1: rgb(0,0,0) 1px groove").arg(QLatin1String(side));
    }
    // The leading blank lets the result follow directly on a tag name or attribute. An empty
    // string of sides would give an empty style attribute, so callers with optional borders test
    // sides[0] first.
    return QStringLiteral(" style=\"") + parts.join(QStringLiteral("; ")) + QLatin1Char('"');
}

QString img(const QString &file, int w, int h)
{
    // The three values go in with a single arg call, so a "%2" inside a file name is not taken for
    // a placeholder.
    return QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\">")
        .arg(HtmlText(file), QString::number(w), QString::number(h));
}

// The comment lines of a memo, each escaped, joined with line breaks.
QString memoHtml(const QStringList &lines)
{
    QStringList out;
    for (const QString &l : lines)
        out << HtmlText(l);
    // An empty list gives an empty string, not "&nbsp;"; callers that need a filled cell have to
    // supply it themselves.
    return out.join(QStringLiteral("<br>"));
}

class TPageBuilder
{
public:
    // Holds a reference to the report, which must outlive the builder.
    TPageBuilder(TReport &r, const QString &prefix) : m_r(r), m_prefix(prefix) {}

    QString c(int n) const { return m_r.Caption(QR(n)); }
    QString c(const char *name) const { return m_r.Caption(QLatin1String(name)); }

    // The picture of a report image under prefix + file, when it has one;
    // the img element, else "&nbsp;". A picture is shown at its own size
    // (a chart squeezed into the printed page's cell would shrink its axis
    // numbers to a few pixels).
    QString picture(const char *item, const char *file)
    {
        // Report forms differ in their items, so the image is looked up only if the form has it; a
        // missing item and an empty picture both end as "&nbsp;".
        const QImage image = m_r.HasItem(QLatin1String(item)) ? m_r.Picture(QLatin1String(item)) : QImage();
        if (image.isNull())
            return kNbsp;
        const QString name = m_prefix + QLatin1String(file);
        // Each call with an image also adds a file to the export, so call this only where the
        // returned markup is used. The src is the bare file name, which resolves because page and
        // pictures go into the same folder.
        m_page.Pictures.push_back({name, image});
        // The size in device-independent pixels: an image 600 pixels wide with a pixel ratio of 2
        // is shown 300 wide.
        const QSize own = image.deviceIndependentSize().toSize();
        return img(name, own.width(), own.height());
    }

    void firstLine()
    {
        // The declared charset has to match the toUtf8 call in WriteHtmlExport. The body and font
        // elements opened here stay open until lastLine.
        m_page.Lines << QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                       "charset=utf-8\"><title>")
                            + HtmlText(c("qrTitle"))
                            + QStringLiteral("</title></head><body leftmargin=\"10\" topmargin=\"10\">"
                                             "<font style=\"font-family:'ms sans Serif'\">");
    }
    void lastLine() { m_page.Lines << QStringLiteral("</font></body></html>"); }

    void titleLine(const char *align, int width = 649)
    {
        // arg is applied to the literals before the title is joined on, so a percent sign in the
        // title stays as it is.
        m_page.Lines << QStringLiteral("<table width=\"%1\" height=\"25\"").arg(width) + kTable
                            + QStringLiteral("><tr><td><div align=\"%1\"><font size=\"3\"><b>").arg(QLatin1String(align))
                            + HtmlText(c("qrTitle")) + QStringLiteral("</b></font></div></td></tr></table>");
    }

    void headerLine()
    {
        const QString b = border("tb");
        m_page.Lines << QStringLiteral("<div align=\"left\"><table width=\"649\"") + kTable + QStringLiteral("><tr>")
                            + QStringLiteral("<td width=\"204\" align=\"left\"") + b + QLatin1Char('>') + font2(HtmlText(c(1)))
                            + QStringLiteral("</td><td width=\"209\" align=\"left\"") + b + QLatin1Char('>')
                            + font2(HtmlText(c(120))) + QStringLiteral("</td><td width=\"223\" align=\"right\"") + b
                            + QLatin1Char('>') + font2(HtmlText(c(121))) + QStringLiteral("</td></tr></table></div>");
    }

    // A heading row over two columns.
    static QString headingRow(const QString &text, const char *sides, bool nbsp = false, int height = 16)
    {
        // An empty sides string leaves the style attribute out altogether.
        return QStringLiteral("<tr><td height=\"%1\" colspan=\"2\"").arg(height) + (sides[0] ? border(sides) : QString())
               + QStringLiteral("><div align=\"left\">") + (nbsp ? kNbsp : QString()) + bold2(HtmlText(text))
               + QStringLiteral("</div></td></tr>");
    }

    void resultPage(bool interStop = false);
    void shockPage();
    void circuitPage(bool manifold);
    void commonPage(int stationCount);
    // Moves the page out, so this is the last call on a builder.
    THtmlPage take() { return std::move(m_page); }

private:
    TReport &m_r;
    QString m_prefix;
    THtmlPage m_page;
};

// Writes the page of the result report in two variants, chosen by interStop. It also changes the
// report: some captions are merged through SetCaption before the condition rows are read. The
// report must therefore be filled afresh before another page is built from it, or the bracketed
// parts would be added a second time.
void TPageBuilder::resultPage(bool interStop)
{
    // The special-function page: title centred, pictures and chart heading
    // in the text size, its own condition rows, no trailing blank rows.
    const QString small = interStop ? QStringLiteral("2") : QStringLiteral("0");
    firstLine();
    titleLine(interStop ? "center" : "left");
    headerLine();

    // Parts table.
    QString parts = bold2(HtmlText(c("QRLabelModel"))) + QStringLiteral("<br><table width=\"649\" height=\"0\"") + kTable
                    + QStringLiteral(" bordercolor=\"#999999\"><tr>");
    const int heads[7] = {6, 2, 90, 7, 143, 145, 144};
    // Only the first cell draws a left border; the others draw top and right, so no line between
    // two columns is doubled.
    for (int n = 0; n < 7; ++n)
        parts += QStringLiteral("<td height=\"16\"") + (n == 0 ? QStringLiteral(" width=\"157\"") + border("trl") : border("tr"))
                 + QStringLiteral(" align=\"center\">") + font2(cell(c(heads[n]))) + QStringLiteral("</td>");
    parts += QStringLiteral("</tr>");
    // These are the first nine parts rows of TFrmPrintRes_Ver2, with 0 again meaning no item. The
    // tenth, starting with 15, is written separately below with closing bottom borders.
    const int rows[9][7] = {
        {8, 16, 110, 24, 127, 32, 133},     {9, 17, 111, 25, 128, 33, 134},   {10, 18, 115, 26, 129, 34, 135},
        {11, 19, 123, 27, 130, 35, 136},    {100, 106, 112, 122, 158, 159, 160}, {12, 20, 117, 28, 131, 36, 137},
        {156, 21, 116, 29, 132, 37, 138},   {14, 22, 125, 30, 0, 38, 0},       {157, 109, 124, 0, 0, 0, 0},
    };
    // Keeps 0 from being looked up as an item; the empty text becomes "&nbsp;" in HtmlPartsRow.
    auto cap = [this](int n) { return n ? c(n) : QString(); };
    for (const auto &row : rows)
        parts += HtmlPartsRow(cap(row[0]), cap(row[1]), cap(row[2]), cap(row[3]), cap(row[4]), cap(row[5]), cap(row[6]));
    // The shock absorber row shows the model but no quantity.
    parts += QStringLiteral("<tr><td height=\"16\" align=\"right\"") + border("tbrl") + QLatin1Char('>') + font2(cell(c(15)))
             + QStringLiteral("</td><td height=\"16\"") + border("tbr") + QLatin1Char('>') + font2(cell(c(23)))
             + QStringLiteral("</td>");
    // Five blank cells after the name and model complete the seven columns.
    for (int n = 0; n < 5; ++n)
        parts += QStringLiteral("<td height=\"16\"") + border("tbr") + (n == 1 ? QStringLiteral(" align=\"center\"") : QString())
                 + QLatin1Char('>') + kNbsp + QStringLiteral("</td>");
    parts += QStringLiteral("</tr></table><br>");
    m_page.Lines << parts;

    // Body: left column.
    QString body = QStringLiteral("<table width=\"649\"") + kTable + QStringLiteral("><tr><td width=\"330\"") + border("tblr")
                   + QStringLiteral(" valign=\"top\"><table width=\"328\" height=\"0\" align=\"left\"") + kTable
                   + QStringLiteral(" bordercolor=\"#999999\">");
    body += QStringLiteral("<tr><td colspan=\"2\"><div align=\"justify\"><font size=\"%1\"><b>").arg(small) + HtmlText(c(3))
            + QStringLiteral("</b></font></div></td></tr>");
    body += QStringLiteral("<tr><td height=\"15\" colspan=\"2\" align=\"center\"><font size=\"%1\">&nbsp;").arg(small)
            + picture("qrimaChartTop", "ChartTop.bmp") + QStringLiteral("</font></td></tr>");
    body += QStringLiteral("<tr><td height=\"18\" colspan=\"2\" align=\"center\"><font size=\"%1\">").arg(small)
            + picture("qrimaChartDown", "ChartDown.bmp") + QStringLiteral("</font></td></tr>");
    body += QStringLiteral("<tr><td width=\"200\"") + border("t") + QStringLiteral(" align=\"right\">") + font2(cell(c(5)))
            + QStringLiteral("</td><td width=\"170\"") + border("t") + QStringLiteral(" align=\"left\">") + font2(cell(c(78)))
            + QStringLiteral("</td></tr>");
    const int results[9][2] = {{69, 79}, {70, 80}, {71, 81}, {72, 82}, {73, 83}, {74, 84}, {75, 85}, {76, 86}, {77, 87}};
    for (const auto &p : results)
        body += HtmlPairRow(c(p[0]), c(p[1]), 1);
    for (int n = 0; n < 3; ++n)
        body += HtmlPairRow(QString(), QString(), 1);
    body += headingRow(c(89), "t");
    body += HtmlPairRow(c(95), c(97), 1);
    body += HtmlPairRow(c(96), c(98), 1);
    // Unlike the two pairs above, label and value share one cell across both columns.
    body += QStringLiteral("<tr><td height=\"16\" colspan=\"2\">") + font2(HtmlText(c(99)) + kNbsp + HtmlText(c(101)))
            + QStringLiteral("</td></tr>");
    const QStringList memo1 = m_r.Lines(QStringLiteral("QRMemo1"));
    body += QStringLiteral("<tr><td height=\"16\" colspan=\"2\">") + font2(memo1.isEmpty() ? kNbsp : memoHtml(memo1))
            + QStringLiteral("</td></tr>");
    body += headingRow(c(103), "t");
    body += HtmlPairRow(c(118), c(119), 2);
    const QStringList memo2 = m_r.Lines(QStringLiteral("QRMemo2"));
    body += QStringLiteral("<tr><td height=\"16\" colspan=\"2\">") + font2(memo2.isEmpty() ? kNbsp : memoHtml(memo2))
            + QStringLiteral("</td></tr>");
    if (!interStop)
        body += QStringLiteral("<tr><td colspan=\"2\">&nbsp;</td></tr><tr><td colspan=\"2\">&nbsp;</td></tr>");
    body += QStringLiteral("</table></td>");

    // Openings behind the speed controllers' distances, the second friction
    // value with the first in brackets.
    if (interStop) {
        // The merged text goes into QR(149), whose row the inter-stop table below prints, while
        // that table has no row for QR(64). With "0.3" in 64 and "0.2" in 149 the row shows "0.3
        // (0.2)".
        if (!c(64).isEmpty())
            m_r.SetCaption(QR(149), c(64) + QStringLiteral(" (") + c(149) + QLatin1Char(')'));
    } else if (!c(147).isEmpty())
        m_r.SetCaption(QR(61), c(61) + QStringLiteral(" (") + c(146) + QLatin1Char(' ') + c(147) + QLatin1Char(')'));
    // The label and value of the pair 148 and 149 are folded into QR(63), because the table of
    // this variant has no row for them. With "20", "Opening" and "5" the result is "20 (Opening
    // 5)".
    if (!interStop && !c(149).isEmpty())
        m_r.SetCaption(QR(63), c(63) + QStringLiteral(" (") + c(148) + QLatin1Char(' ') + c(149) + QLatin1Char(')'));
    // Here the order is reversed: the value of 142 leads and the old text of 68 goes into the
    // brackets, so "0.1" in 68 and "0.15" in 142 give "0.15 (0.1)".
    if (!interStop && !c(142).isEmpty())
        m_r.SetCaption(QR(68), c(142) + QStringLiteral(" (") + c(68) + QLatin1Char(')'));

    // Right column.
    body += QStringLiteral("<td width=\"317\"") + border("tbr") + QStringLiteral(" valign=\"top\"><div align=\"center\">")
            + QStringLiteral("<table width=\"316\"") + kTable + QStringLiteral(" bordercolor=\"#999999\">");
    body += QStringLiteral("<tr><td height=\"212\" colspan=\"2\" align=\"center\"><font size=\"%1\">").arg(small)
            + picture("imaCSQ", "Huilu.bmp") + QStringLiteral("</font></td></tr>");
    body += headingRow(c(52), "t");
    if (interStop) {
        // Lists the pairs 146/147, 148/149 and 141/142 as rows of their own. The pair 47/64 is
        // left out, since its value is already merged into 149.
        const int rows[20][2] = {{4, 53},   {39, 54},   {41, 55},   {31, 56},   {40, 57},   {13, 58},   {42, 59},
                                 {43, 60},  {44, 61},   {146, 147}, {45, 62},   {46, 63},   {148, 149}, {51, 65},
                                 {50, 66},  {49, 67},   {139, 140}, {48, 68},   {141, 142}, {150, 151}};
        for (const auto &p : rows)
            body += HtmlPairRow(c(p[0]), c(p[1]), 2);
    } else {
        // The pairs 146/147, 148/149 and 141/142 are missing on purpose: their values were merged
        // into 61, 63 and 68 above. Adding them here would print them twice.
        const int inputs[20][2] = {{4, 53},   {39, 54},  {41, 55},   {31, 56},  {40, 57},   {13, 58},   {42, 59},
                                   {43, 60},  {44, 61},  {45, 62},   {46, 63},  {47, 64},   {51, 65},   {50, 66},
                                   {49, 67},  {139, 140}, {48, 68},  {150, 151}, {152, 153}, {154, 155}};
        for (const auto &p : inputs)
            body += HtmlPairRow(c(p[0]), c(p[1]), 2);
    }
    body += headingRow(c(88), "t");
    body += HtmlPairRow(c(91), c(93), 2);
    body += HtmlPairRow(c(92), c(94), 2);
    body += headingRow(c(102), "t");
    body += HtmlPairRow(c(107), c(113), 2);
    body += HtmlPairRow(c(108), c(114), 2);
    body += QStringLiteral("</table></div></td></tr>");

    // Comment.
    body += QStringLiteral("<tr><td height=\"16\" colspan=\"2\"") + border("blr") + QStringLiteral("><div align=\"left\">")
            + bold2(HtmlText(c(126))) + kNbsp + font2(memoHtml(m_r.Lines(QStringLiteral("QRMemo3"))))
            + QStringLiteral("</div></td></tr></table>");
    m_page.Lines << body;
    lastLine();
}

// Writes the shock absorber page. The item numbers are those of its own report form and share
// nothing with resultPage beyond the header items. Several cells span a fixed number of rows, so
// the rows that follow them must keep their count, even when a block has nothing to show.
void TPageBuilder::shockPage()
{
    firstLine();
    titleLine("center");
    headerLine();

    auto heading = [](const QString &text, bool top) {
        return QStringLiteral("<tr><td height=\"20\" colspan=\"2\"") + (top ? border("t") : QString()) + QLatin1Char('>') + kNbsp
               + bold2(HtmlText(text)) + QStringLiteral("</td></tr>");
    };
    QString body = QStringLiteral("<br><table width=\"649\"") + kTable + QStringLiteral("><tr><td width=\"306\" height=\"16\"")
                   + border("tb") + QStringLiteral(" valign=\"top\"><table width=\"306\"") + kTable + QLatin1Char('>');
    body += heading(c(2), false);
    const int impact[9][2] = {{3, 13}, {4, 14}, {6, 15}, {5, 16}, {7, 17}, {8, 18}, {9, 19}, {10, 20}, {11, 21}};
    for (const auto &p : impact)
        body += HtmlPairRow(c(p[0]), c(p[1]), 3);
    body += heading(c(23), true);
    const int oper[5][2] = {{24, 25}, {27, 26}, {28, 29}, {31, 30}, {32, 33}};
    for (const auto &p : oper)
        body += HtmlPairRow(c(p[0]), c(p[1]), 3);
    body += heading(c(36), true);
    const int result[4][2] = {{37, 38}, {40, 39}, {41, 42}, {44, 43}};
    for (const auto &p : result)
        body += HtmlPairRow(c(p[0]), c(p[1]), 3);
    body += QStringLiteral("</table></td>");

    body += QStringLiteral("<td width=\"343\"") + border("tlb") + QStringLiteral(" valign=\"top\"><table width=\"344\"") + kTable
            + QLatin1Char('>');
    // The picture cell spans seven rows: this one, the heading QR(64), three text rows and two
    // blank ones. Those rows supply only the right-hand cell, which is why they use the
    // single-cell variants 4 and 5.
    body += QStringLiteral("<tr><td width=\"172\" height=\"151\" rowspan=\"7\" align=\"center\">")
            + picture("imaImpact", "Impact.bmp")
            + QStringLiteral("</td><td width=\"172\" height=\"20\">&nbsp;</td></tr>");
    body += QStringLiteral("<tr><td height=\"20\">") + bold2(cell(c(64))) + QStringLiteral("</td></tr>");
    body += HtmlPairRow(c(66), QString(), 4) + HtmlPairRow(c(65), QString(), 5) + HtmlPairRow(c(67), QString(), 4);
    body += HtmlPairRow(QString(), QString(), 4) + HtmlPairRow(QString(), QString(), 4);

    // An empty heading QR(68) means there is no cylinder block. Its rows are still written, but
    // blank, and picture is not called, so no unused file joins the export.
    const bool cylinder = !c(68).isEmpty();
    body += QStringLiteral("<tr><td height=\"20\" rowspan=\"5\"") + border("t") + QStringLiteral(" align=\"center\">")
            + (cylinder ? picture("imaCyliner", "Cyliner.bmp") : kNbsp) + QStringLiteral("</td><td height=\"20\"")
            + border("t") + QLatin1Char('>') + (cylinder ? bold2(HtmlText(c(68))) : kNbsp) + QStringLiteral("</td></tr>");
    // Four rows plus the one above fill the rowspan of 5.
    for (int n : {69, 70, 71, 72})
        body += HtmlPairRow(cylinder ? c(n) : QString(), QString(), 4);
    body += QStringLiteral("<tr><td height=\"20\" colspan=\"2\">&nbsp;&nbsp;") + font2(HtmlText(c(73)))
            + QStringLiteral("</td></tr>");

    // Works like the cylinder block, with QR(74) as the switch. The span of 6 is this row and the
    // five below it.
    const bool moment = !c(74).isEmpty();
    body += QStringLiteral("<tr><td height=\"20\" rowspan=\"6\"") + border("t") + QStringLiteral(" align=\"center\">") + kNbsp
            + (moment ? picture("imaMoment", "Moment.bmp") : QString()) + QStringLiteral("</td><td height=\"20\"")
            + border("t") + QLatin1Char('>') + (moment ? bold2(HtmlText(c(74))) : kNbsp) + QStringLiteral("</td></tr>");
    // The last three rows join two captions without a separator, so any blank between them has to
    // come from the captions themselves.
    body += HtmlPairRow(c(81), QString(), 4) + HtmlPairRow(c(82), QString(), 4)
            + HtmlPairRow(c(76) + c(79), QString(), 4) + HtmlPairRow(c(77) + c(80), QString(), 4)
            + HtmlPairRow(c(75) + c(78), QString(), 4);
    body += QStringLiteral("</table></td></tr></table><br>");
    m_page.Lines << body;

    QString res = QStringLiteral("<table width=\"649\"") + kTable + QStringLiteral("><tr><td height=\"20\" colspan=\"4\"")
                  + border("tlr") + QLatin1Char('>') + kNbsp + bold2(HtmlText(c(12))) + QStringLiteral("</td></tr>");
    // Variant 1 has to come first: it alone writes the column widths, 210 + 114 + 162 + 163 = 649,
    // the width of the table.
    res += HtmlQuadRow(c(34), c(22), c(45), c(35), 1);
    res += QStringLiteral("<tr><td height=\"20\" colspan=\"4\"") + border("lr") + QStringLiteral(" align=\"center\">")
           + picture("imaAbsResult", "AbsResult.bmp") + QStringLiteral("</td></tr>");
    res += HtmlQuadRow(c(47), c(46), c(56), c(57), 2);
    res += HtmlQuadRow(c(49), c(48), c(59), c(58), 3);
    res += HtmlQuadRow(c(52), c(53), c(60), c(61), 3);
    res += HtmlQuadRow(c(51), c(50), c(63), c(62), 3);
    // Variant 4 closes the table with its bottom border, even though two of the four cells are
    // empty here.
    res += HtmlQuadRow(c(54), c(55), QString(), QString(), 4);
    res += QStringLiteral("</table><br><table width=\"649\" height=\"20\"") + kTable + QStringLiteral("><tr><td")
           + border("tblr") + QLatin1Char('>') + kNbsp + bold2(HtmlText(c(83))) + kNbsp
           + font2(memoHtml(m_r.Lines(QStringLiteral("QRMemo1")))) + QStringLiteral("</td></tr></table>");
    m_page.Lines << res;
    lastLine();
}

// The rows of the circuit pages.
QString tripleRow(const QString &name, const QString &model, const QString &addition, bool last)
{
    // Each row draws its own top line, and the next row's top line closes it. Only the last row
    // adds the bottom border, so the caller must set last on the final row of the table.
    return QStringLiteral("<tr><td align=\"right\"") + border(last ? "tlb" : "tl") + QLatin1Char('>') + font2(cell(name))
           + QStringLiteral("</td><td width=\"260\" height=\"16\"") + border(last ? "tb" : "t") + QLatin1Char('>')
           + font2(cell(model)) + QStringLiteral("</td><td width=\"168\" height=\"16\"") + border(last ? "trb" : "tr")
           + QLatin1Char('>') + font2(cell(addition)) + QStringLiteral("</td></tr>");
}

QString borderPairRow(const QString &name, const QString &value, bool top)
{
    // The top line goes on both cells, so that it runs unbroken across the column.
    const QString b = top ? border("t") : QString();
    return QStringLiteral("<tr><td width=\"200\" height=\"16\" align=\"right\"") + b + QLatin1Char('>')
           + font2(cell(name)) + QStringLiteral("</td><td width=\"170\" height=\"16\" align=\"left\"") + b
           + QLatin1Char('>') + font2(cell(value)) + QStringLiteral("</td></tr>");
}

QString groupRow(const QString &heading)
{
    // Three separate cells instead of one spanning cell: no inner side borders are drawn, so the
    // heading row looks undivided.
    return QStringLiteral("<tr><td align=\"left\"") + border("tl") + QLatin1Char('>') + bold2(cell(heading))
           + QStringLiteral("</td><td height=\"16\"") + border("t") + QStringLiteral(">&nbsp;</td><td height=\"16\"")
           + border("tr") + QStringLiteral(">&nbsp;</td></tr>");
}

// The individual result of a branch cylinder or of a manifold station.
void TPageBuilder::circuitPage(bool manifold)
{
    // An alias for the page's lines. picture appends to Pictures, a different container, so both
    // can be used in one expression.
    QStringList &L = m_page.Lines;
    firstLine();
    titleLine("left");
    headerLine();
    // As in the parts table, 0 stands for no item and becomes a blank cell.
    auto t = [this](int n) { return n ? c(n) : QString(); };
    L << bold2(HtmlText(c("QRLabelModel"))) + QStringLiteral("<table width=\"649\" height=\"0\" cellpadding=\"1\"")
             + QStringLiteral(" border=\"0\" cellspacing=\"0\">") + groupRow(c(2));
    // The branch and manifold forms number their items differently, so each has its own tables up
    // to the end of the parts table. Rows hold name, model and addition.
    if (!manifold) {
        const int common[7][3] = {{3, 18, 0}, {4, 19, 0}, {5, 20, 32}, {6, 21, 33}, {7, 22, 34}, {8, 23, 35}, {9, 24, 36}};
        for (const auto &row : common)
            L << tripleRow(t(row[0]), t(row[1]), t(row[2]), false);
        L << groupRow(c(10));
        const int own[6][3] = {{11, 25, 0}, {12, 26, 37}, {13, 27, 38}, {14, 28, 39}, {15, 29, 40}, {16, 30, 41}};
        for (const auto &row : own)
            L << tripleRow(t(row[0]), t(row[1]), t(row[2]), false);
        L << tripleRow(c(17), c(31), QString(), true) + QStringLiteral("</table><br>");
    } else {
        // The middle row carries only an addition, a second line to the part above it.
        L << tripleRow(c(3), c(15), c(26), false) << tripleRow(QString(), QString(), c(27), false)
          << tripleRow(c(4), c(16), c(28), false);
        L << QStringLiteral("<tr><td colspan=\"3\" align=\"left\"") + border("tlr") + QLatin1Char('>') + bold2(cell(c(5)))
                 + QStringLiteral("</td></tr>");
        const int own[8][3] = {{6, 17, 0},   {7, 18, 29},  {8, 19, 30},  {9, 20, 31},
                               {10, 21, 32}, {11, 22, 33}, {12, 23, 25}, {13, 24, 0}};
        for (const auto &row : own)
            L << tripleRow(t(row[0]), t(row[1]), t(row[2]), false);
        L << tripleRow(c(40), c(41), QString(), true) + QStringLiteral("</table><br>");
    }

    // Left: charts, characteristics and the cushion verdict.
    L << QStringLiteral("<table width=\"649\"") + kTable + QStringLiteral("><tr><td width=\"330\"") + border("tblr")
             + QStringLiteral(" valign=\"top\"><table width=\"328\" height=\"0\" align=\"left\"") + kTable
             + QStringLiteral(" bordercolor=\"#999999\">")
             + QStringLiteral("<tr><td colspan=\"2\"><div align=\"justify\">") + bold2(HtmlText(c(42)))
             + QStringLiteral("</div></td></tr>")
             + QStringLiteral("<tr><td height=\"15\" colspan=\"2\" align=\"center\">") + font2(kNbsp
             + picture("qrimaChartTop", "ChartTop.bmp")) + QStringLiteral("</td></tr>")
             + QStringLiteral("<tr><td height=\"18\" colspan=\"2\" align=\"center\">")
             + font2(picture("qrimaChartDown", "ChartDown.bmp")) + QStringLiteral("</td></tr>")
             + borderPairRow(c(66), c(76), true);
    // These two rows have other item numbers on each form: 34/35 and 36/37 for a manifold, 52/60
    // and 99/100 for a branch. They are placed at the end of the table below.
    const int air[2][2] = {{manifold ? 34 : 52, manifold ? 35 : 60}, {manifold ? 36 : 99, manifold ? 37 : 100}};
    const int rows[9][2] = {{67, 77}, {68, 78}, {69, 79}, {70, 80}, {71, 81}, {72, 82}, {73, 83}, {air[0][0], air[0][1]},
                            {air[1][0], air[1][1]}};
    for (const auto &p : rows)
        L << borderPairRow(c(p[0]), c(p[1]), false);
    L << borderPairRow(c(74), c(84), true) << borderPairRow(c(75), c(85), true);
    L << headingRow(c(86), "t");
    L << borderPairRow(c(87), c(90), false) << borderPairRow(c(88), c(91), false) << borderPairRow(c(89), c(92), false);
    const QStringList memo1 = m_r.Lines(QStringLiteral("QRMemo1"));
    // A memo holding one empty line counts as empty too, because memoHtml would return an empty
    // string and leave the cell without content.
    const bool emptyMemo = memo1.isEmpty() || (memo1.size() == 1 && memo1[0].isEmpty());
    L << QStringLiteral("<tr><td colspan=\"2\">") + font2(emptyMemo ? kNbsp : memoHtml(memo1))
             + QStringLiteral("</td></tr></table></td>");

    // Right: circuit picture and conditions.
    L << QStringLiteral("<td width=\"317\" align=\"center\"") + border("tbr")
             + QStringLiteral(" valign=\"top\"><table width=\"316\"") + kTable + QStringLiteral(" bordercolor=\"#999999\">")
             + headingRow(c(43), "") + QStringLiteral("<tr><td height=\"234\" colspan=\"2\" align=\"center\">")
             + font2(picture("imaCSQ", "Huilu.bmp")) + QStringLiteral("</td></tr>") + headingRow(c(44), "");
    L << borderPairRow(c(45), c(47), false) << borderPairRow(c(46), c(48), false);
    L << headingRow(c(49), "");
    // The pair 52/60 is missing from the common list because a branch has already printed it in
    // the left column. For a manifold it is a condition and goes in at index 2, between 51 and 53,
    // which restores the numeric order.
    QList<std::pair<int, int>> conditions{{50, 58}, {51, 59}, {53, 61}, {54, 62}, {55, 63}, {56, 64}, {57, 65}};
    if (manifold)
        conditions.insert(2, std::pair<int, int>{52, 60});
    for (const auto &[a, b] : conditions)
        L << borderPairRow(c(a), c(b), false);
    L << headingRow(c(93), "t");
    L << borderPairRow(c(94), c(96), false) << borderPairRow(c(95), c(97), false);
    L << QStringLiteral("</table></td></tr><tr><td colspan=\"2\" align=\"left\"") + border("blr") + QLatin1Char('>')
             + bold2(HtmlText(c(98))) + kNbsp + font2(memoHtml(m_r.Lines(QStringLiteral("QRMemo2"))))
             + QStringLiteral("</td></tr>");
    L << QStringLiteral("</table>");
    lastLine();
}

// The all-cylinder or all-station result page: one picture, or two for a
// manifold of more than ten stations.
void TPageBuilder::commonPage(int stationCount)
{
    // A wide page: the header cells add up to 600 + 600 + 300 = 1500, the width given to the title
    // and to the picture tables.
    QStringList &L = m_page.Lines;
    firstLine();
    titleLine("left", 1500);
    const QString b = border("tb");
    L << QStringLiteral("<div align=\"left\"><table width=\"1500\"") + kTable + QStringLiteral("><tr><td width=\"600\" align=\"left\"")
             + b + QLatin1Char('>') + font2(HtmlText(c(1))) + QStringLiteral("</td><td width=\"600\" align=\"left\"") + b
             + QLatin1Char('>') + font2(HtmlText(c(120))) + QStringLiteral("</td><td width=\"300\" align=\"right\"") + b
             + QLatin1Char('>') + font2(HtmlText(c(121))) + QStringLiteral("</td></tr></table></div>");
    const QString open = QStringLiteral("<table width=\"1500\"") + kTable + QStringLiteral("><tr><td colspan=\"2\">");
    // Ten stations still give one picture, eleven give two. The first picture's table is closed at
    // once, while the second stays open, so that both branches end with one open table for the
    // comment row and the closing tag below.
    if (stationCount > 10) {
        L << open + picture("imgPrintMani1", "AllCalculate.bmp") + QStringLiteral("</td></tr>");
        L << QStringLiteral("</table>");
        L << open + picture("imgPrintMani2", "AllCalculate1.bmp") + QStringLiteral("</td></tr>");
    } else {
        L << open + QStringLiteral("<div align=\"center\">") + picture("imgPrint", "AllCalculate.bmp")
                 + QStringLiteral("</div></td></tr>");
    }
    L << QStringLiteral("<tr><td colspan=\"2\" align=\"left\"") + border("blr") + QLatin1Char('>')
             + bold2(HtmlText(m_r.Caption(QStringLiteral("QRLabel105")))) + kNbsp
             + font2(memoHtml(m_r.Lines(QStringLiteral("QRMemo1")))) + QStringLiteral("</td></tr>");
    L << QStringLiteral("</table>");
    lastLine();
}

} // namespace

// Uses the same report numbering as BuildHtmlPage without the shock flag, but the inter-stop
// variant of resultPage.
THtmlPage BuildInterStopHtmlPage(TReport &report, const QString &filePrefix)
{
    TPageBuilder b(report, filePrefix);
    b.resultPage(true);
    return b.take();
}

THtmlPage BuildCircuitHtmlPage(TReport &report, int kind, const QString &filePrefix, int stationCount)
{
    // Kinds 1 and 2 are the individual pages, 2 being the manifold. The others get the common
    // page, and only kind 4 passes its station count on; the 0 for the rest selects the single
    // picture.
    TPageBuilder b(report, filePrefix);
    if (kind == 1 || kind == 2)
        b.circuitPage(kind == 2);
    else
        b.commonPage(kind == 4 ? stationCount : 0);
    return b.take();
}

// Quotes are escaped along with angle brackets and ampersands, so the result also fits inside a
// double-quoted attribute, as img needs. Apply it once only, or the entities are escaped again.
QString HtmlText(const QString &text) { return text.toHtmlEscaped(); }

// Variants 1 to 3 write a label and a value cell, with the widths of the column they stand in;
// variant 3 has 191 + 115 = 306, the width of the shock page's left column. Variant 4 and the
// default write a single cell and ignore b, for rows beside a picture cell that spans them; the
// default sets the text in bold.
QString HtmlPairRow(const QString &a, const QString &b, int variant)
{
    const QString A = font2(cell(a));
    const QString B = font2(cell(b));
    switch (variant) {
    case 1:
    case 2: {
        const int w1 = variant == 1 ? 200 : 164;
        const int w2 = variant == 1 ? 170 : 150;
        // All values go in with one arg call, so a caption such as "50%2" is not read as a
        // placeholder.
        return QStringLiteral("<tr><td width=\"%1\" height=\"16\"> <div align=\"right\">%2</div></td>"
                              "<td width=\"%3\" height=\"16\"> <div align=\"left\">%4</div></td></tr>")
            .arg(QString::number(w1), A, QString::number(w2), B);
    }
    case 3:
        return QStringLiteral("<tr><td width=\"191\" height=\"20\"><div align=\"right\">%1</div></td>"
                              "<td width=\"115\" height=\"20\">&nbsp;%2</td></tr>")
            .arg(A, B);
    case 4:
        return QStringLiteral("<tr><td height=\"20\">%1</td></tr>").arg(A);
    default:
        return QStringLiteral("<tr><td height=\"20\">%1</td></tr>").arg(bold2(cell(a)));
    }
}

// Variant 1 is the first row and sets the widths; variant 4 is the last and draws the bottom
// border. Variants 2 and 3 give the same middle row. The outer cells carry the left and right
// borders of the table.
QString HtmlQuadRow(const QString &a, const QString &b, const QString &c, const QString &d, int variant)
{
    const bool top = variant == 1;
    const bool bottom = variant == 4;
    auto td = [&](int width, const char *sides, const char *align) {
        QString t = QStringLiteral("<td");
        if (top)
            t += QStringLiteral(" width=\"%1\"").arg(width);
        t += QStringLiteral(" height=\"20\"");
        if (sides[0])
            t += border(sides);
        if (align[0])
            t += QStringLiteral(" align=\"%1\"").arg(QLatin1String(align));
        return t + QLatin1Char('>');
    };
    return QStringLiteral("<tr>") + td(210, bottom ? "lb" : "l", "right") + font2(cell(a)) + QStringLiteral("</td>")
           + td(114, bottom ? "b" : "", "") + kNbsp + font2(cell(b)) + QStringLiteral("</td>")
           + td(162, bottom ? "b" : "", "right") + font2(cell(c)) + QStringLiteral("</td>")
           + td(163, bottom ? "rb" : "r", "") + (bottom ? QString() : kNbsp) + font2(cell(d))
           + QStringLiteral("</td></tr>");
}

// Draws the top and side borders only: the bottom line comes from the row that follows, so the
// table needs a closing row with its own bottom border, as resultPage adds. The name cell has no
// width here and takes it from the heading row.
QString HtmlPartsRow(const QString &name, const QString &model, const QString &qty, const QString &fitting1,
                     const QString &qty1, const QString &fitting2, const QString &qty2)
{
    auto td = [](int width, const char *sides, bool centre, const QString &text) {
        return QStringLiteral("<td") + (width ? QStringLiteral(" width=\"%1\"").arg(width) : QString())
               + QStringLiteral(" height=\"16\"") + border(sides) + (centre ? QStringLiteral(" align=\"center\"") : QString())
               + QLatin1Char('>') + font2(cell(text)) + QStringLiteral("</td>");
    };
    return QStringLiteral("<tr><td height=\"16\"") + border("trl") + QStringLiteral("><div align=\"right\">")
           + font2(cell(name)) + QStringLiteral("</div></td>") + td(173, "tr", false, model) + td(42, "tr", true, qty)
           + td(93, "tr", false, fitting1) + td(42, "tr", true, qty1) + td(84, "tr", false, fitting2)
           + td(42, "tr", true, qty2) + QStringLiteral("</tr>");
}

// The flag must fit the form behind report: the same numbers name different items on the two
// forms, and a mismatch would put captions in the wrong places.
THtmlPage BuildHtmlPage(TReport &report, bool isShockReport, const QString &filePrefix)
{
    TPageBuilder b(report, filePrefix);
    if (isShockReport)
        b.shockPage();
    else
        b.resultPage();
    return b.take();
}

// Accepts a single name without any path part: "run 1" passes, while blanks alone, "a/b", "a\b"
// and "a..b" do not. Both slashes are refused on all platforms, and so is a null character.
bool IsPlainExportName(const QString &name)
{
    return !name.trimmed().isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && !name.contains(QStringLiteral("..")) && !name.contains(QChar(0));
}

// Returns true only when the whole export has been handed over and written. On failure it returns
// false and puts the reason into error, which may be null; on success error is left untouched. The
// order matters: names first, then folders, then all files in memory, and the write last.
bool WriteHtmlExport(const QString &parent, const QString &dir, const QString &pageName, const THtmlPage &page,
                     QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // The folder dialog makes the same check, but the names arrive here as plain arguments, so it
    // is made again before any path is built from them.
    if (!IsPlainExportName(dir) || !IsPlainExportName(pageName))
        return fail(QStringLiteral("bad export name"));
    // Picture names contain the caller's prefix and are therefore checked like the names typed by
    // the user.
    for (const THtmlPicture &p : page.Pictures) {
        if (!IsPlainExportName(p.FileName))
            return fail(QStringLiteral("bad picture name ") + p.FileName);
    }
    const QFileInfo parentInfo(parent);
    if (!parentInfo.isDir())
        return fail(QStringLiteral("no folder ") + parent);
    const QString folder = QDir(parent).filePath(dir);
    // An existing sub-folder is reused. mkdir creates one level only, which is enough because the
    // parent was just found to exist. A failure further down leaves the new folder in place.
    if (!QFileInfo(folder).isDir() && !QDir(parent).mkdir(dir))
        return fail(QStringLiteral("cannot create ") + folder);
    // A link named like the sub-folder must not lead the export elsewhere.
    const QString root = parentInfo.canonicalFilePath();
    // canonicalFilePath resolves links and returns an empty string for a path that does not exist,
    // hence the isEmpty test. The slash added to root makes the comparison stop at a folder
    // boundary: with root "/data/run", the folder "/data/run2" does not count as inside.
    const QString real = QFileInfo(folder).canonicalFilePath();
    if (real.isEmpty() || (real != root && !real.startsWith(root + QLatin1Char('/'))))
        return fail(QStringLiteral("folder outside ") + root);

    // Every file is checked and made in memory before the first is written:
    // a link or a name that leads out of the folder refuses the whole export.
    const QDir out(real);
    std::vector<std::pair<QString, QByteArray>> files;
    auto add = [&](const QString &name, const QByteArray &bytes) {
        const QString target = out.filePath(name);
        const QFileInfo info(target);
        // Refuses a target that is itself a link, one that exists but is not a regular file, such
        // as a folder of that name, and one whose folder resolves to anything other than the
        // checked one. An existing regular file passes and will be replaced.
        if (info.isSymLink() || (info.exists() && !info.isFile()) ||
            QFileInfo(info.absolutePath()).canonicalFilePath() != real)
            return false;
        files.emplace_back(target, bytes);
        return true;
    };
    for (const THtmlPicture &p : page.Pictures) {
        // The bytes are declared before the buffer that writes into them, so they outlive it. The
        // format is named because a buffer has no file extension to derive it from.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::WriteOnly) || !p.Picture.save(&buffer, "BMP"))
            return fail(QStringLiteral("cannot make ") + p.FileName);
        if (!add(p.FileName, bytes))
            return fail(QStringLiteral("not a plain file in the folder: ") + p.FileName);
    }
    QString text;
    for (const QString &l : page.Lines)
        text += l + QLatin1Char('\n');
    const QString pageFile = pageName + QStringLiteral(".html");
    // The page takes the same checks as its pictures.
    if (!add(pageFile, text.toUtf8()))
        return fail(QStringLiteral("not a plain file in the folder: ") + pageFile);
    // First point at which file contents reach the disk; each earlier return has left existing
    // files as they were.
    if (!SaveBytesFilesAtomic(files))
        return fail(QStringLiteral("cannot write the export"));
    return true;
}
