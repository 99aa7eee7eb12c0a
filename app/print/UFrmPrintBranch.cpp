/*
 * Lays out a one-page A4 portrait report: a ruled table on top, a two-column block of images and
 * figures below it, and a remarks frame at the bottom. The constructor only places named items,
 * and their contents are not set here. Row positions and item numbers are kept in tables which the
 * pair lambda turns into a right-aligned title and a value beside it. Rows, frames and dividing
 * lines are matched by hand, so moving one means moving its neighbours.
 */
#include "UFrmPrintBranch.h"

TFrmPrintBranch::TFrmPrintBranch()
    : TReport(QStringLiteral("FrmPrintBranch"), QPageSize::A4, QPageLayout::Portrait, 50, 977, 20)
{
    const auto D = TReportBandKind::Detail;
    const auto R = Qt::AlignRight;
    const auto Text = TReportStyle::Text;
    const int w = BandWidth();
    auto pair = [&](int title, int value, int y, int titleRight, int valueX) {
        AddLabel(D, QR(title), titleRight, y, Text, R);
        AddLabel(D, QR(value), valueX, y);
    };
    AddA4PageHeader(*this, 48);

    AddLabel(D, QStringLiteral("QRLabelModel"), 1, 14, TReportStyle::Heading);
    // The step is 17 but the height 18, so neighbouring frames overlap by one and share a border:
    // the first covers 31 to 48 and the second starts at 48.
    for (int row = 0; row < 16; ++row)
        AddFrame(D, 0, 31 + 17 * row, w, 18);
    AddLabel(D, QR(2), 4, 33, TReportStyle::SubHeading);
    // Text sits 2 below the top of its row, so 169 is row 8: 31 + 17 * 8 + 2.
    AddLabel(D, QR(10), 4, 169, TReportStyle::SubHeading);
    // Columns are y, title, value and second value, where 0 means no second value. The fourteen
    // entries and the two subheadings at 33 and 169 fill the sixteen frames exactly.
    const int parts[14][4] = {
        {50, 3, 18, 0},    {67, 4, 19, 0},    {84, 5, 20, 32},   {101, 6, 21, 33},  {118, 7, 22, 34},
        {135, 8, 23, 35},  {152, 9, 24, 36},  {186, 11, 25, 0},  {203, 12, 26, 37}, {220, 13, 27, 38},
        {237, 14, 28, 39}, {254, 15, 29, 40}, {271, 16, 30, 41}, {288, 17, 31, 0},
    };
    for (const auto &p : parts) {
        pair(p[1], p[2], p[0], 185, 215);
        if (p[3])
            AddLabel(D, QR(p[3]), 530, p[0]);
    }

    AddFrame(D, 0, 307, w, 671);
    AddLine(D, 358, 307, 0, 568);
    AddLabel(D, QR(42), 4, 309, TReportStyle::Heading);
    AddImage(D, QStringLiteral("qrimaChartTop"), 36, 324, 273, 126, TImageFit::Center);
    // Starts where the upper image ends, 324 + 126 = 450, and itself ends on the line at 583, so
    // the two join without a gap.
    AddImage(D, QStringLiteral("qrimaChartDown"), 36, 450, 273, 133, TImageFit::Center);
    AddLine(D, 0, 583, 358, 0);
    const int leftY[10] = {585, 600, 615, 631, 646, 662, 677, 693, 708, 724};
    // 52 with 60 stands in this left table, which is why the right table goes from 51 straight to
    // 53.
    const int left[10][2] = {{66, 76}, {67, 77}, {68, 78}, {69, 79}, {70, 80},
                             {71, 81}, {72, 82}, {73, 83}, {52, 60}, {99, 100}};
    for (int n = 0; n < 10; ++n)
        pair(left[n][0], left[n][1], leftY[n], 161, 173);
    AddLine(D, 0, 739, 358, 0);
    pair(74, 84, 741, 213, 225);
    pair(75, 85, 757, 213, 225);
    AddLine(D, 0, 772, w, 0);
    AddLabel(D, QR(86), 4, 774, TReportStyle::Heading);
    pair(87, 90, 789, 161, 173);
    pair(88, 91, 804, 161, 173);
    pair(89, 92, 819, 161, 173);
    AddMemo(D, QStringLiteral("QRMemo1"), 17, 834, 333, 38);

    AddLabel(D, QR(43), 374, 309, TReportStyle::Heading);
    AddImage(D, QStringLiteral("imaCSQ"), 397, 318, 276, 270, TImageFit::Center);
    AddLabel(D, QR(44), 374, 585, TReportStyle::SubHeading);
    pair(45, 47, 600, 523, 532);
    pair(46, 48, 615, 523, 532);
    AddLabel(D, QR(49), 374, 631, TReportStyle::SubHeading);
    // The last row, 741, lines up with the first pair below the left table; the steps vary between
    // 15 and 17, so the positions are listed rather than calculated.
    const int rightY[7] = {646, 662, 677, 693, 708, 724, 741};
    const int right[7][2] = {{50, 58}, {51, 59}, {53, 61}, {54, 62}, {55, 63}, {56, 64}, {57, 65}};
    for (int n = 0; n < 7; ++n)
        pair(right[n][0], right[n][1], rightY[n], 523, 532);
    AddLabel(D, QR(93), 380, 774, TReportStyle::Heading);
    pair(94, 96, 789, 523, 532);
    pair(95, 97, 804, 523, 532);

    AddFrame(D, 0, 874, w, 103);
    AddLabel(D, QR(98), 4, 876);
    AddMemo(D, QStringLiteral("QRMemo2"), 88, 899, 617, 70);

    AddPageFooter(*this, 4, 6);
    FormCreate();
}
