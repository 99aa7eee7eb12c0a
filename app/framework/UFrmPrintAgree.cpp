/*
 * Holds a picture as one or two bands and draws them on A4 portrait pages, to a printer or a
 * preview. SetPicture has to run first, because Print and the preview draw just what it left in
 * the two images and the child-band flag.
 */
#include "UFrmPrintAgree.h"
#include "UAppPaths.h"
#include "UIniFile.h"

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

TFrmPrintAgree::TFrmPrintAgree(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmPrintAgree"));
    TIniFile ini(ExeDir() + QStringLiteral("System.ini"), false);
    const QString language =
        ini.ReadString(QStringLiteral("System"), QStringLiteral("DefaultLanguage"), QStringLiteral("English"));
    ReportFontName = ini.ReadString(language, QStringLiteral("FontName"), font().family());
}

void TFrmPrintAgree::SetPicture(const QImage &picture, int cutRow)
{
    // With a height of 1000, a cut at 600 gives rows 0 to 599 and 600 to 999; a cut at 0 or 1000
    // leaves the picture whole.
    if (cutRow > 0 && cutRow < picture.height()) {
        QRImage1 = picture.copy(0, 0, picture.width(), cutRow);
        QRImage2 = picture.copy(0, cutRow, picture.width(), picture.height() - cutRow);
        ChildBandEnabled = true;
    } else {
        QRImage1 = picture;
        QRImage2 = QImage();
        ChildBandEnabled = false;
    }
}

void TFrmPrintAgree::Print(QPrinter *printer) const
{
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Portrait);
    QPainter p(printer);
    if (!p.isActive())
        return;
    auto band = [&](const QImage &img) {
        // 500 pixels wide on a 96-dpi page, kept in proportion and inside the page.
        const QRectF page = printer->pageLayout().paintRectPixels(printer->resolution());
        // At 600 dpi the scale is 6.25, so the 500 pixels become 3125 device pixels.
        const double scale = printer->resolution() / 96.0;
        QSizeF size(500 * scale, img.width() > 0 ? 500.0 * img.height() / img.width() * scale : 0);
        if (size.height() > page.height())
            size.scale(page.size(), Qt::KeepAspectRatio);
        p.drawImage(QRectF(QPointF(0, 0), size), img);
    };
    band(QRImage1);
    if (ChildBandEnabled) {
        printer->newPage();
        band(QRImage2);
    }
}

void TFrmPrintAgree::Preview()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, this);
    // The preview asks for the pages again whenever it needs them, so Print must stay repeatable.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *pr) { Print(pr); });
    dialog.exec();
}
