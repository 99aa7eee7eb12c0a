/*
 * Lays out an A3 landscape page that is mostly picture: a title and header line, a large image
 * area and a ruled footer. Items that need more than a position are adjusted through what the Add
 * call returns.
 */
#include "UFrmPrintCommon.h"

TFrmPrintCommon::TFrmPrintCommon()
    : TReport(QStringLiteral("FrmPrintCommon"), QPageSize::A3, QPageLayout::Landscape, 46, 924, 77)
{
    const auto H = TReportBandKind::PageHeader;
    const auto D = TReportBandKind::Detail;
    const auto F = TReportBandKind::PageFooter;
    const int w = BandWidth();
    AddLabel(H, QStringLiteral("qrTitle"), 20, 4, TReportStyle::Title, Qt::AlignLeft, 703).TitlePixels = 15;
    AddLine(H, 0, 25, w, 0);
    AddLine(H, 0, 44, w, 0);
    AddLabel(H, QStringLiteral("QRLabel1"), 20, 29, TReportStyle::HeaderText);
    AddLabel(H, QStringLiteral("QRLabel120"), 720, 27, TReportStyle::HeaderText, Qt::AlignHCenter);
    AddLabel(H, QStringLiteral("QRLabel121"), w, 27, TReportStyle::HeaderText, Qt::AlignRight);

    AddImage(D, QStringLiteral("imgPrintMani1"), 8, 158, 1496, 276, TImageFit::Stretch);
    AddImage(D, QStringLiteral("imgPrintMani2"), 8, 434, 1496, 276, TImageFit::Stretch);
    // Overlaps both stretched images: they cover 158 to 434 and 434 to 710, this one 238 to 638.
    // Filling all three would draw them over each other.
    AddImage(D, QStringLiteral("imgPrint"), 8, 238, 1496, 400, TImageFit::Center);

    AddLine(F, 0, 2, w, 0);
    AddLine(F, 0, 70, w, 0);
    // The one item here whose text is fixed in the constructor.
    AddLabel(F, QStringLiteral("QRLabel105"), 4, 11, TReportStyle::Footer).Caption = QStringLiteral("Vek");
    AddLabel(F, QStringLiteral("labVersion"), 47, 11, TReportStyle::Footer);
    AddMemo(F, QStringLiteral("QRMemo1"), 155, 11, 1350, 55).Style = TReportStyle::HeaderText;
    FormCreate();
}
