/*
 * Lays out a one-page A4 portrait report at fixed coordinates, with no data of its own. The
 * constructor goes down the Detail band from the two-column upper block to the model block and the
 * memo, adding lines, labels and images under the names by which they are addressed later. Titles
 * and values are separate labels placed in pairs, so the number tables decide which value stands
 * beside which title. FormCreate comes last, after the header, body and footer items have been
 * added.
 */
#include "UFrmPrintAbs_Ver2.h"

TFrmPrintAbs::TFrmPrintAbs()
    : TReport(QStringLiteral("FrmPrintAbs"), QPageSize::A4, QPageLayout::Portrait, 50, 952, 44)
{
    const auto D = TReportBandKind::Detail;
    const auto R = Qt::AlignRight;
    const auto Heading = TReportStyle::Heading;
    const auto Text = TReportStyle::Text;
    const int w = BandWidth();
    AddA4PageHeader(*this, 49);

    AddLine(D, 0, 10, w, 0);
    // Starts at 10 and runs 475 down to 485, so it joins the top line at 10 with the bottom line
    // at 484.
    AddLine(D, 359, 10, 0, 485 - 10);
    AddLine(D, 0, 484, w, 0);

    // Left column: impact conditions (nine slots), operating conditions
    // (five slots), calculation result.
    auto pair = [&](int title, int value, int y, int titleRight, int valueX) {
        // The title is right-aligned and ends at titleRight while the value starts at valueX; with
        // 169 and 182 a gap of 13 stays between them whatever the title's length.
        AddLabel(D, QR(title), titleRight, y, Text, R);
        AddLabel(D, QR(value), valueX, y);
    };
    AddLabel(D, QR(2), 8, 15, Heading);
    const int impactY[9] = {37, 56, 75, 94, 113, 133, 152, 171, 190};
    // Each entry is title number, then value number. The order is that of the page, not of the
    // numbers: the third row shows 6 with 15 and the fourth 5 with 16.
    const int impact[9][2] = {{3, 13}, {4, 14}, {6, 15},  {5, 16}, {7, 17},
                              {8, 18}, {9, 19}, {10, 20}, {11, 21}};
    for (int n = 0; n < 9; ++n)
        pair(impact[n][0], impact[n][1], impactY[n], 169, 182);
    AddLine(D, 0, 214, 359, 0);
    AddLabel(D, QR(23), 8, 217, Heading);
    const int operY[5] = {233, 252, 271, 290, 309};
    // The title is not always the lower number: the second row is title 27 with value 26.
    const int oper[5][2] = {{24, 25}, {27, 26}, {28, 29}, {31, 30}, {32, 33}};
    for (int n = 0; n < 5; ++n)
        pair(oper[n][0], oper[n][1], operY[n], 169, 182);
    AddLine(D, 0, 329, 359, 0);
    AddLabel(D, QR(36), 7, 340, Heading);
    pair(37, 38, 361, 169, 182);
    pair(40, 39, 380, 169, 182);
    pair(41, 42, 399, 169, 182);
    pair(44, 43, 418, 169, 182);

    // Right column: impact picture, driving cylinder, moment of inertia.
    AddImage(D, QStringLiteral("imaImpact"), 362, 13, 194, 168, TImageFit::Unscaled);
    AddLabel(D, QR(64), 573, 37, Heading);
    AddLabel(D, QR(66), 572, 62);
    AddLabel(D, QR(65), 573, 93, Heading);
    AddLabel(D, QR(67), 572, 119);
    AddLine(D, 359, 184, w - 359, 0);
    AddImage(D, QStringLiteral("imaCyliner"), 362, 189, 195, 85, TImageFit::Unscaled);
    AddLabel(D, QR(68), 573, 188, Heading);
    AddLabel(D, QR(69), 572, 206);
    AddLabel(D, QR(70), 572, 226);
    AddLabel(D, QR(71), 572, 247);
    AddLabel(D, QR(72), 572, 268);
    AddLabel(D, QR(73), 365, 287);
    AddLine(D, 359, 312, w - 359, 0);
    AddImage(D, QStringLiteral("imaMoment"), 362, 317, 195, 164, TImageFit::Unscaled);
    AddLabel(D, QR(74), 573, 332, Heading);
    AddLabel(D, QR(81), 621, 357, Text, R);
    AddLabel(D, QR(82), 621, 381, Text, R);
    // Rows again leave number order: 76, 77, then 75, each with the value numbered three higher.
    pair(76, 79, 406, 621, 628);
    pair(77, 80, 431, 621, 628);
    pair(75, 78, 456, 621, 628);

    // Selected model with its data.
    AddFrame(D, 0, 501, w, 363);
    AddLabel(D, QR(12), 7, 505, Heading);
    pair(34, 22, 526, 181, 194);
    pair(45, 35, 526, 450, 463);
    AddImage(D, QStringLiteral("imaAbsResult"), 91, 543, 504, 214, TImageFit::Unscaled);
    const int dataY[5] = {760, 781, 802, 823, 845};
    // Title and value for the left half, then for the right half; a 0 title means the right half
    // is empty, as in the last row, where only 54 and 55 are placed.
    const int data[5][4] = {{47, 46, 56, 57}, {49, 48, 59, 58}, {52, 53, 60, 61}, {51, 50, 63, 62}, {54, 55, 0, 0}};
    for (int n = 0; n < 5; ++n) {
        pair(data[n][0], data[n][1], dataY[n], 185, 198);
        if (data[n][2])
            pair(data[n][2], data[n][3], dataY[n], 457, 470);
    }

    // The height is what remains of the 952 passed to the base class: 952 - 879 - 1 = 72, so the
    // frame ends at 951, inside the band.
    AddFrame(D, 0, 879, w, 952 - 879 - 1);
    AddLabel(D, QR(83), 7, 884);
    AddMemo(D, QStringLiteral("QRMemo1"), 97, 884, 613, 53);

    AddPageFooter(*this, 7, 22);
    FormCreate();
}
