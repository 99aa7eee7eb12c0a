/*
 * Builds the printed A4 portrait result report at fixed coordinates on the detail band: parts
 * table, two-column body, then a comment frame. The constructor only places named items and gives
 * them no text; labels are addressed by number through QR(n), pictures and memos by name. The HTML
 * export reads captions, pictures and memos back under the same names, so a number changed here
 * must also change in the tables of resultPage in UHtmlExport.cpp and in whatever fills the
 * report.
 */
#include "UFrmPrintRes_Ver2.h"

TFrmPrintRes_Ver2::TFrmPrintRes_Ver2()
    : TReport(QStringLiteral("FrmPrintRes_Ver2"), QPageSize::A4, QPageLayout::Portrait, 50, 977, 20)
{
    const auto D = TReportBandKind::Detail;
    const auto R = Qt::AlignRight;
    const auto C = Qt::AlignHCenter;
    const int w = BandWidth();
    AddA4PageHeader(*this, 48);

    AddLabel(D, QStringLiteral("QRLabelModel"), 1, 1, TReportStyle::Heading);
    // Parts table: eleven ruled rows, a heading row and ten parts.
    for (int row = 0; row < 11; ++row)
        AddFrame(D, 0, 18 + 17 * row, w, 18);
    // The frames are 18 high at a pitch of 17, so neighbouring rows share a border. The column
    // lines start at 35, the top of the second frame (18 + 17), and end at 206, the bottom of the
    // last (18 + 17 * 10 + 18), which leaves the heading row undivided.
    for (int x : {160, 355, 410, 509, 564, 663})
        AddLine(D, x, 35, 0, 206 - 35);
    AddLabel(D, QR(6), 8, 20, TReportStyle::Text, C, 148);
    AddLabel(D, QR(2), 164, 21, TReportStyle::Text, C, 174);
    AddLabel(D, QR(90), 357, 20, TReportStyle::Text, C, 50);
    AddLabel(D, QR(7), 412, 20, TReportStyle::Text, C, 95);
    AddLabel(D, QR(143), 511, 20, TReportStyle::Text, C, 50);
    AddLabel(D, QR(145), 566, 20, TReportStyle::Text, C, 95);
    AddLabel(D, QR(144), 665, 20, TReportStyle::Text, C, 50);
    // name, model, qty, fitting 1, qty, fitting 2, qty; 0: no label
    const int parts[10][7] = {
        {8, 16, 110, 24, 127, 32, 133},     {9, 17, 111, 25, 128, 33, 134},
        {10, 18, 115, 26, 129, 34, 135},    {11, 19, 123, 27, 130, 35, 136},
        {100, 106, 112, 122, 158, 159, 160}, {12, 20, 117, 28, 131, 36, 137},
        {156, 21, 116, 29, 132, 37, 138},   {14, 22, 125, 30, 0, 38, 0},
        {157, 109, 124, 0, 0, 0, 0},        {15, 23, 104, 0, 0, 0, 0},
    };
    // Text sits two units below the top of its frame: row 0 at 37 in the frame at 35, row 9 at 190
    // in the frame at 188. A new pitch has to be applied to the frames as well.
    for (int row = 0; row < 10; ++row) {
        const int y = 37 + 17 * row;
        const int *p = parts[row];
        AddLabel(D, QR(p[0]), 151, y, TReportStyle::Text, R);
        AddLabel(D, QR(p[1]), 166, y);
        AddLabel(D, QR(p[2]), 357, y, TReportStyle::Text, C, 50);
        // The first three columns are filled in each row, but the fitting columns can be 0
        // independently: the row starting with 14 has both fittings and neither quantity.
        if (p[3])
            AddLabel(D, QR(p[3]), 412, y);
        if (p[4])
            AddLabel(D, QR(p[4]), 511, y, TReportStyle::Text, C, 50);
        if (p[5])
            AddLabel(D, QR(p[5]), 566, y);
        if (p[6])
            AddLabel(D, QR(p[6]), 665, y, TReportStyle::Text, C, 50);
    }

    // Body: charts, results, cushion and condensation on the left; circuit,
    // inputs, cushion and condensation conditions on the right.
    AddFrame(D, 0, 211, w, 711);
    AddLine(D, 355, 211, 0, 711);
    AddLabel(D, QR(3), 8, 215, TReportStyle::Heading);
    AddImage(D, QStringLiteral("qrimaChartTop"), 36, 234, 273, 126, TImageFit::Center);
    AddImage(D, QStringLiteral("qrimaChartDown"), 36, 364, 273, 141, TImageFit::Center);
    AddLine(D, 0, 509, 355, 0);
    // The positions are listed because the pitch is uneven: 16, except for 17 between 608 and 625.
    const int resultY[10] = {512, 528, 544, 560, 576, 592, 608, 625, 641, 657};
    const int results[10][2] = {{5, 78},  {69, 79}, {70, 80}, {71, 81}, {72, 82},
                                {73, 83}, {74, 84}, {75, 85}, {76, 86}, {77, 87}};
    for (int n = 0; n < 10; ++n) {
        AddLabel(D, QR(results[n][0]), 161, resultY[n], TReportStyle::Text, R);
        AddLabel(D, QR(results[n][1]), 173, resultY[n]);
    }
    AddLine(D, 0, 687, 355, 0);
    AddLabel(D, QR(89), 8, 691, TReportStyle::Heading);
    const int cushion[3][3] = {{702, 95, 97}, {717, 96, 98}, {732, 99, 101}};
    for (const auto &c : cushion) {
        AddLabel(D, QR(c[1]), 160, c[0], TReportStyle::Text, R);
        AddLabel(D, QR(c[2]), 167, c[0]);
    }
    AddMemo(D, QStringLiteral("QRMemo1"), 21, 747, 315, 52);
    AddLine(D, 0, 806, 355, 0);
    AddLabel(D, QR(103), 7, 811, TReportStyle::Heading);
    AddLabel(D, QR(118), 157, 827, TReportStyle::Text, R);
    AddLabel(D, QR(119), 164, 827);
    AddMemo(D, QStringLiteral("QRMemo2"), 19, 855, 320, 54);

    AddImage(D, QStringLiteral("imaCSQ"), 397, 214, 276, 222, TImageFit::Stretch);
    AddLine(D, 355, 438, w - 355, 0);
    AddLabel(D, QR(52), 364, 441, TReportStyle::Heading);
    const int inputs[23][3] = {
        {456, 4, 53},   {471, 39, 54},   {486, 41, 55},   {501, 31, 56},   {516, 40, 57},
        {531, 13, 58},  {546, 42, 59},   {561, 43, 60},   {576, 44, 61},   {591, 146, 147},
        {606, 45, 62},  {621, 46, 63},   {636, 148, 149}, {651, 47, 64},   {666, 51, 65},
        {681, 50, 66},  {697, 49, 67},   {713, 139, 140}, {729, 48, 68},   {745, 141, 142},
        {760, 150, 151}, {775, 152, 153}, {790, 154, 155},
    };
    for (const auto &in : inputs) {
        AddLabel(D, QR(in[1]), 523, in[0], TReportStyle::Text, R);
        AddLabel(D, QR(in[2]), 532, in[0]);
    }
    AddLine(D, 355, 806, w - 355, 0);
    AddLabel(D, QR(88), 364, 811, TReportStyle::Heading);
    // The first two rows belong under heading QR(88), the last two under QR(102); the dividing
    // line at 865 falls between them.
    const int right[4][3] = {{827, 91, 93}, {842, 92, 94}, {885, 107, 113}, {900, 108, 114}};
    for (const auto &c : right) {
        AddLabel(D, QR(c[1]), 523, c[0], TReportStyle::Text, R);
        AddLabel(D, QR(c[2]), 532, c[0]);
    }
    AddLine(D, 355, 865, w - 355, 0);
    AddLabel(D, QR(102), 364, 870, TReportStyle::Heading);

    // Starts one unit above the lower edge of the body frame (211 + 711 = 922) so the borders
    // overlap, and ends at 921 + 56 = 977, the figure passed to the base constructor.
    AddFrame(D, 0, 921, w, 56);
    AddLabel(D, QR(126), 7, 924);
    AddMemo(D, QStringLiteral("QRMemo3"), 88, 924, 617, 50);

    AddPageFooter(*this, 7, 3);
    FormCreate();
}
