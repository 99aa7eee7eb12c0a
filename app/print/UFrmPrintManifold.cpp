/*
 * Lays out a one-page A4 portrait report with a ruled table, a two-column block of images and
 * figures, and a remarks frame at the bottom. The constructor places empty named items by fixed
 * coordinates, most of them through tables that couple a row position with title and value
 * numbers. The ruling and the texts are added separately and agree only through their coordinates,
 * so a row added to one has to be added to the other.
 */
#include "UFrmPrintManifold.h"

TFrmPrintManifold::TFrmPrintManifold()
    : TReport(QStringLiteral("FrmPrintManifold"), QPageSize::A4, QPageLayout::Portrait, 50, 975, 22)
{
    const auto D = TReportBandKind::Detail;
    const auto R = Qt::AlignRight;
    const auto Text = TReportStyle::Text;
    const int w = BandWidth();
    auto pair = [&](int title, int value, int y, int titleRight, int valueX) {
        AddLabel(D, QR(title), titleRight, y, Text, R);
        AddLabel(D, QR(value), valueX, y);
    };
    AddA4PageHeader(*this, 49);

    AddLabel(D, QStringLiteral("QRLabelModel"), 1, 14, TReportStyle::Heading);
    // Fourteen frames, each 18 high at a step of 17 so that borders coincide; the last starts at
    // 31 + 17 * 13 = 252 and ends at 270, just above the block at 275.
    for (int row = 0; row < 14; ++row)
        AddFrame(D, 0, 31 + 17 * row, w, 18);
    AddLabel(D, QR(2), 4, 33, TReportStyle::SubHeading);
    // Stands in row 4, since 31 + 17 * 4 + 2 = 101; the table below therefore has no entry for
    // that y.
    AddLabel(D, QR(5), 4, 101, TReportStyle::SubHeading);
    // y, name, value, second value; 0: none
    const int parts[11][4] = {
        {50, 3, 15, 26},   {84, 4, 16, 28},   {118, 6, 17, 0},   {135, 7, 18, 29},
        {152, 8, 19, 30},  {169, 9, 20, 31},  {186, 10, 21, 32}, {203, 11, 22, 33},
        {220, 12, 23, 25}, {237, 13, 24, 0},  {254, 40, 41, 0},
    };
    for (const auto &p : parts) {
        pair(p[1], p[2], p[0], 187, 218);
        // Without this test a 0 would place a label numbered 0 at 495, for instance in the row at
        // 118.
        if (p[3])
            AddLabel(D, QR(p[3]), 495, p[0]);
    }
    // The row at 67 has a second value but no title or first value, so it cannot come from the
    // table and is placed by hand under number 26.
    AddLabel(D, QR(27), 495, 67);

    AddFrame(D, 0, 275, w, 701);
    AddLine(D, 358, 275, 0, 590);
    AddLabel(D, QR(42), 4, 277, TReportStyle::Heading);
    AddImage(D, QStringLiteral("qrimaChartTop"), 36, 290, 273, 126, TImageFit::Center);
    // 290 + 126 = 416, so this image continues directly below the upper one and ends on the line
    // at 549.
    AddImage(D, QStringLiteral("qrimaChartDown"), 36, 416, 273, 133, TImageFit::Center);
    AddLine(D, 0, 549, 358, 0);
    const int leftY[10] = {552, 568, 585, 602, 619, 636, 653, 670, 687, 704};
    // The last two rows, 34 with 35 and 36 with 37, break the pattern of the first eight, where
    // the value is the title plus ten.
    const int left[10][2] = {{66, 76}, {67, 77}, {68, 78}, {69, 79}, {70, 80},
                             {71, 81}, {72, 82}, {73, 83}, {34, 35}, {36, 37}};
    for (int n = 0; n < 10; ++n)
        pair(left[n][0], left[n][1], leftY[n], 161, 173);
    AddLine(D, 0, 719, 358, 0);
    pair(74, 84, 721, 217, 229);
    pair(75, 85, 737, 217, 229);
    AddLine(D, 0, 752, w, 0);
    AddLabel(D, QR(86), 4, 754, TReportStyle::Heading);
    pair(87, 90, 770, 161, 173);
    pair(88, 91, 786, 161, 173);
    pair(89, 92, 802, 161, 173);
    AddMemo(D, QStringLiteral("QRMemo1"), 17, 818, 333, 44);

    AddLabel(D, QR(43), 367, 277, TReportStyle::Heading);
    AddImage(D, QStringLiteral("imaCSQ"), 397, 285, 276, 270, TImageFit::Center);
    AddLabel(D, QR(44), 374, 552, TReportStyle::SubHeading);
    pair(45, 47, 568, 523, 532);
    pair(46, 48, 585, 523, 532);
    AddLabel(D, QR(49), 374, 602, TReportStyle::SubHeading);
    // The last two positions, 721 and 737, match the two pairs below the left table, so the
    // columns stay level across the divider.
    const int rightY[8] = {619, 636, 653, 670, 687, 704, 721, 737};
    const int right[8][2] = {{50, 58}, {51, 59}, {52, 60}, {53, 61}, {54, 62}, {55, 63}, {56, 64}, {57, 65}};
    for (int n = 0; n < 8; ++n)
        pair(right[n][0], right[n][1], rightY[n], 523, 532);
    AddLabel(D, QR(93), 374, 754, TReportStyle::Heading);
    pair(94, 96, 770, 523, 532);
    pair(95, 97, 786, 523, 532);

    AddFrame(D, 0, 864, w, 111);
    AddLabel(D, QR(98), 4, 866);
    AddMemo(D, QStringLiteral("QRMemo2"), 88, 889, 617, 66);
    // Lies on the lower edge of the frame above, which covers 864 to 974.
    AddLine(D, 0, 974, w, 0);

    AddPageFooter(*this, 4, 6);
    FormCreate();
}
