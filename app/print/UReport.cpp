/*
 * Turns fixed-position items into printed pages. The Add methods collect items in bands,
 * FormCreate and the fillers then set their texts and pictures by name, and Prepare cuts the bands
 * into slices listed per page. PaintPage draws the slices of one page in report pixels, and Print
 * scales those pixels to the printer's resolution. PaintPage depends on the pages left by the last
 * Prepare; Print runs Prepare itself. The preview and the set-up dialog work on the one printer
 * that Printer() makes and keeps.
 */
#include "UReport.h"
#include "UGolbalCtrl.h"
#include "UXMLLan.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>
#include <stdexcept>

namespace {

// An item of a kind at its place in a band.
TReportItem placedItem(TReportItemKind kind, TReportBandKind band, const QString &name, int x, int y,
                       int width, int height)
{
    // Section stays 0, so a detail item belongs to the first detail band until the caller sets
    // another section on the reference it gets back.
    TReportItem i;
    i.Name = name;
    i.Kind = kind;
    i.Band = band;
    i.X = x;
    i.Y = y;
    i.Width = width;
    i.Height = height;
    return i;
}

} // namespace

// Sizes are pixels, not points: Print scales the painter, and a point size, already turned into
// printer dots, would be enlarged a second time. titlePixels counts for the Title style alone;
// SubHeading, Text and Memo share the plain 12 pixel font.
QFont ReportFont(TReportStyle style, int titlePixels)
{
    QFont f(QStringLiteral("Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(12);
    switch (style) {
    case TReportStyle::Title:
        f.setPixelSize(titlePixels);
        f.setBold(true);
        break;
    case TReportStyle::HeaderText:
    case TReportStyle::Heading:
        f.setBold(true);
        break;
    case TReportStyle::Footer:
        f.setBold(true);
        f.setUnderline(true);
        break;
    default:
        break;
    }
    return f;
}

// The band order is an invariant: header first, detail bands between, footer last. bandOf,
// AddDetailBand and SetDetailHeight compute indexes from it.
TReport::TReport(const QString &formName, QPageSize::PageSizeId paper,
                 QPageLayout::Orientation orientation, int headerHeight, int detailHeight,
                 int footerHeight)
    : m_formName(formName), m_paper(paper), m_orientation(orientation),
      m_bands{{TReportBandKind::PageHeader, headerHeight},
              {TReportBandKind::Detail, detailHeight},
              {TReportBandKind::PageFooter, footerHeight}}
{
}

// Defined here because the header merely declares QPrinter, and destroying the unique_ptr to it
// needs the full type.
TReport::~TReport() = default;

int TReport::BandWidth() const
{
    // A4 upright is about 794 pixels wide at 96 dots per inch, which leaves about 718 between the
    // two margins. The paper is the one given to the constructor, not the printer's current one.
    const QPageLayout layout(QPageSize(m_paper), m_orientation, QMarginsF());
    return layout.fullRectPixels(96).width() - 2 * Margin;
}

int TReport::AddDetailBand(int height)
{
    // Inserting before the footer keeps the earlier sections at their indexes. The first call
    // grows the list from 3 to 4 bands and answers 1, as section 0 is the constructor's detail
    // band.
    m_bands.insert(m_bands.end() - 1, {TReportBandKind::Detail, height});
    return int(m_bands.size()) - 3;
}

// Section n sits at index 1 + n, behind the header. For header and footer items Section is
// ignored.
int TReport::bandOf(const TReportItem &item) const
{
    if (item.Band == TReportBandKind::PageHeader)
        return 0;
    if (item.Band == TReportBandKind::PageFooter)
        return int(m_bands.size()) - 1;
    return 1 + item.Section;
}

// The index stores positions rather than pointers, because the vector moves its items when it
// grows. For the same reason the returned reference holds only until the next item is added. A
// duplicate name throws before anything is stored.
TReportItem &TReport::add(TReportItem item)
{
    if (!item.Name.isEmpty()) {
        if (m_index.contains(item.Name))
            throw std::logic_error("report item twice: " + item.Name.toStdString());
        m_index.insert(item.Name, int(m_items.size()));
    }
    m_items.push_back(std::move(item));
    return m_items.back();
}

TReportItem &TReport::AddLabel(TReportBandKind band, const QString &name, int x, int y,
                               TReportStyle style, Qt::Alignment align, int width)
{
    // Height stays 0, since paintItem takes a label's height from its font.
    TReportItem i = placedItem(TReportItemKind::Label, band, name, x, y, width, 0);
    i.Style = style;
    i.Align = align;
    if (style == TReportStyle::Heading || style == TReportStyle::SubHeading)
        i.Color = ReportHeadingColor;
    return add(std::move(i));
}

TReportItem &TReport::AddMemo(TReportBandKind band, const QString &name, int x, int y, int width, int height)
{
    TReportItem i = placedItem(TReportItemKind::Memo, band, name, x, y, width, height);
    i.Style = TReportStyle::Memo;
    return add(std::move(i));
}

TReportItem &TReport::AddImage(TReportBandKind band, const QString &name, int x, int y, int width,
                               int height, TImageFit fit)
{
    TReportItem i = placedItem(TReportItemKind::Image, band, name, x, y, width, height);
    i.Fit = fit;
    return add(std::move(i));
}

TReportItem &TReport::AddLine(TReportBandKind band, int x, int y, int width, int height)
{
    // With no name the rule is not indexed, so Item cannot find it later; changes have to go
    // through the returned reference. AddNamedLine is for rules addressed afterwards.
    return add(placedItem(TReportItemKind::Line, band, QString(), x, y, width, height));
}

void TReport::AddFrame(TReportBandKind band, int x, int y, int width, int height)
{
    add(placedItem(TReportItemKind::Frame, band, QString(), x, y, width, height));
}

TReportItem &TReport::AddNamedLine(TReportBandKind band, const QString &name, int x, int y, int width, int height)
{
    return add(placedItem(TReportItemKind::Line, band, name, x, y, width, height));
}

bool TReport::HasItem(const QString &name) const { return m_index.contains(name); }

TReportItem &TReport::Item(const QString &name)
{
    const auto it = m_index.constFind(name);
    if (it == m_index.constEnd())
        throw std::out_of_range("report " + m_formName.toStdString() + " has no item " + name.toStdString());
    return m_items[size_t(*it)];
}

const TReportItem &TReport::Item(const QString &name) const
{
    // The lookup itself changes nothing, so the const form can borrow it, exception included.
    return const_cast<TReport *>(this)->Item(name);
}

// Call it after the items have been added, as it visits just those present. Captions set by a
// filler before this call may be replaced by the language file's.
void TReport::FormCreate()
{
    if (GolbalCtrl && GolbalCtrl->XMLLan) {
        const TXMLLan &lan = *GolbalCtrl->XMLLan;
        const int form = lan.FindSectionNode(m_formName, 0);
        for (TReportItem &i : m_items) {
            if (form < 0 || i.Kind != TReportItemKind::Label)
                continue;
            const QString key = i.Name + QStringLiteral(".Caption");
            // Looking for the entry first lets a label without one keep the caption given in code,
            // such as "Vek" in the footer.
            if (lan.FindFormItem(form, key) >= 0)
                i.Caption = lan.GetFormText(m_formName, key);
        }
    }
    // SetCaption throws on an unknown name, so a report without this label must be skipped. Coming
    // after the loop, the version text wins over a caption from the language file.
    if (HasItem(QStringLiteral("labVersion")))
        SetCaption(QStringLiteral("labVersion"),
                   QStringLiteral("Version: ") + (GolbalCtrl ? GolbalCtrl->Version : QStringLiteral("0")));
}

QPrinter &TReport::Printer()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Full page puts the painter's origin at the paper's corner; PaintPage adds the margin
        // itself, and a printer margin on top would shift the page.
        m_printer->setFullPage(true);
        m_printer->setPageSize(QPageSize(m_paper));
        m_printer->setPageOrientation(m_orientation);
        m_printer->setDocName(m_formName);
    }
    return *m_printer;
}

// On A4 a page holds about 1047 rows. With a header of 60, a detail of 1000 finds 987 left and
// moves to page 2. A detail of 2500 is cut instead: 987 rows on page 1, 1047 on page 2 and 466 on
// page 3, where the footer follows at row 466 if it fits. A band of height 0 gets no slice, so its
// items do not print.
int TReport::Prepare(const QPageLayout &layout)
{
    // At least 1 row, so that cutting a tall band makes progress even on paper smaller than its
    // margins.
    const int pageHeight = std::max(1, layout.fullRectPixels(96).height() - 2 * Margin);
    m_pages.assign(1, TReportPage());
    int y = 0;
    for (int b = 0; b < int(m_bands.size()); ++b) {
        int from = 0;
        int rest = m_bands[size_t(b)].Height;
        while (rest > 0) {
            const int space = pageHeight - y;
            if (rest <= space) {
                m_pages.back().push_back({b, from, rest, y});
                y += rest;
                rest = 0;
            } else if (y > 0 && m_bands[size_t(b)].Height <= pageHeight) {
                // The test uses the band's whole height, not the rest: a band taller than a page
                // starts right below the one before it and is cut there, rather than leaving the
                // page half empty.
                m_pages.emplace_back();
                y = 0;
            } else {
                m_pages.back().push_back({b, from, space, y});
                from += space;
                rest -= space;
                m_pages.emplace_back();
                y = 0;
            }
        }
    }
    if (m_pages.size() > 1 && m_pages.back().empty())
        m_pages.pop_back();
    return PageCount();
}

// Coordinates are relative to the band, as PaintPage has already moved the painter. Items paint in
// the order they were added, so a later one covers an earlier one.
void TReport::paintItem(QPainter &p, const TReportItem &i) const
{
    if (!i.Visible)
        return;
    switch (i.Kind) {
    case TReportItemKind::Line:
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(QPointF(i.X, i.Y), QPointF(i.X + i.Width, i.Y + i.Height));
        return;
    case TReportItemKind::Frame:
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(i.X, i.Y, i.Width, i.Height));
        return;
    case TReportItemKind::Image: {
        if (i.Picture.isNull())
            return;
        const QRectF frame(i.X, i.Y, i.Width, i.Height);
        p.save();
        // An unscaled picture may be larger than its frame and is cut here. Intersecting keeps the
        // clip of the band slice in force as well.
        p.setClipRect(frame, Qt::IntersectClip);
        if (i.Fit == TImageFit::Stretch) {
            p.drawImage(frame, i.Picture);
        } else if (i.Fit == TImageFit::Center) {
            // Shrinks a picture that is too large but never enlarges a small one. A 400 by 100
            // picture in a 200 by 200 frame becomes 200 by 50, starting 75 below the frame's top.
            QSizeF s = i.Picture.size();
            if (s.width() > frame.width() || s.height() > frame.height())
                s.scale(frame.size(), Qt::KeepAspectRatio);
            QRectF r(QPointF(), s);
            r.moveCenter(frame.center());
            p.drawImage(r, i.Picture);
        } else {
            p.drawImage(frame.topLeft(), i.Picture);
        }
        p.restore();
        return;
    }
    case TReportItemKind::Memo: {
        if (i.Lines.isEmpty())
            return;
        p.save();
        const QRectF r(i.X, i.Y, i.Width, i.Height);
        // Text that wraps past the memo's height is cut off, not carried on to another page.
        p.setClipRect(r, Qt::IntersectClip);
        p.setFont(ReportFont(i.Style));
        p.setPen(Qt::black);
        p.drawText(r, int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap), i.Lines.join(QLatin1Char('\n')));
        p.restore();
        return;
    }
    case TReportItemKind::Label:
        break;
    }
    const QFont font = ReportFont(i.Style, i.TitlePixels);
    const QFontMetricsF fm(font);
    const double h = fm.height();
    QRectF r;
    if (i.Width > 0) {
        r = QRectF(i.X, i.Y, i.Width, h);
    } else {
        const double w = fm.horizontalAdvance(i.Caption);
        // With X 715 and a text 100 wide, a right-aligned label covers 615 to 715 and a centred
        // one 665 to 765.
        const double x = (i.Align & Qt::AlignRight) ? i.X - w : (i.Align & Qt::AlignHCenter) ? i.X - w / 2 : i.X;
        r = QRectF(x, i.Y, w, h);
    }
    if (i.Caption.isEmpty())
        return;
    // White counts as no background, so whatever was painted beneath the label stays visible.
    if (i.Color.isValid() && i.Color != Qt::white)
        p.fillRect(r, i.Color);
    p.save();
    // A label with a width keeps its text inside it.
    if (i.Width > 0)
        p.setClipRect(r, Qt::IntersectClip);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(r, int((i.Align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine), i.Caption);
    p.restore();
}

void TReport::PaintPage(QPainter &p, int page) const
{
    if (page < 0 || page >= PageCount())
        return;
    for (const TBandSlice &s : m_pages[size_t(page)]) {
        p.save();
        // Moves band row From to page row PageY. In a slice with From 987 and PageY 0, an item at
        // Y 1000 lands at 38 + 0 - 987 + 1000 = 51.
        p.translate(Margin, Margin + s.PageY - s.From);
        // Set after the move, so it is in band rows. An item lying across a cut is painted on both
        // pages and each shows its own part. The extra pixel at either side keeps frame lines on
        // the band's edges from being cut.
        p.setClipRect(QRectF(-1, s.From, BandWidth() + 2, s.Height), Qt::IntersectClip);
        for (const TReportItem &i : m_items) {
            if (bandOf(i) == s.Band)
                paintItem(p, i);
        }
        p.restore();
    }
}

bool TReport::Print(QPrinter &printer)
{
    printer.setFullPage(true);
    // The layout is taken from the printer at this moment, because the user may have chosen
    // another paper since the last run.
    Prepare(printer.pageLayout());
    QPainter p;
    if (!p.begin(&printer))
        return false;
    // At 600 dots per inch one report pixel becomes 6.25 printer dots.
    const double scale = printer.resolution() / 96.0;
    // Printer pages count from 1, and 0 means no range. Pages 2 to 3 of 5 give indexes 1 to 2; an
    // end beyond the last page is cut back to it.
    int first = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    int last = printer.toPage() > 0 ? std::min(printer.toPage(), PageCount()) - 1 : PageCount() - 1;
    bool ok = true;
    for (int n = first; n <= last && ok; ++n) {
        // begin has already opened the first sheet, so a new one is requested only between pages.
        if (n > first && !printer.newPage()) {
            ok = false;
            break;
        }
        p.save();
        p.scale(scale, scale);
        PaintPage(p, n);
        p.restore();
    }
    // end stands first so that the painter is closed even when a page failed.
    return p.end() && ok && printer.printerState() != QPrinter::Error;
}

bool PreviewReport(TReport &report, QWidget *parent)
{
    QPrintPreviewDialog preview(&report.Printer(), parent);
    preview.setObjectName(QStringLiteral("ReportPreview"));
    bool painted = true;
    // The dialog asks for painting again whenever its settings change. Print stands left of the &&
    // so that it still runs after an earlier failure, while one failure stays recorded in the
    // result.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter *printer) { painted = report.Print(*printer) && painted; });
    // Leaving the zoom box, by Tab too, would apply its text as a zoom of
    // its own and end "fit to width": only a zoom typed there is applied.
    for (QComboBox *zoom : preview.findChildren<QComboBox *>())
        if (QLineEdit *edit = zoom->lineEdit()) {
            // Removes the dialog's own reaction to leaving the box; the handler below takes its
            // place.
            QObject::disconnect(edit, &QLineEdit::editingFinished, &preview, nullptr);
            QObject::connect(edit, &QLineEdit::editingFinished, &preview, [&preview, edit] {
                if (!edit->isModified())
                    return;
                // Cleared so that leaving the box again without typing does not apply the same
                // zoom twice.
                edit->setModified(false);
                // This is a private slot of Qt's dialog, called by name, so the compiler does not
                // check it. If a Qt version lacks that name, the call fails at run time and the
                // typed zoom has no effect.
                QMetaObject::invokeMethod(&preview, "_q_zoomFactorChanged");
            });
        }
    preview.exec();
    return painted;
}

bool ReportPrinterSetup(TReport &report, QWidget *parent)
{
    QPrintDialog dialog(&report.Printer(), parent);
    dialog.setObjectName(QStringLiteral("ReportPrinterSetup"));
    return dialog.exec() == QDialog::Accepted;
}

void AddA4PageHeader(TReport &r, int secondRule)
{
    const auto H = TReportBandKind::PageHeader;
    r.AddLabel(H, QStringLiteral("qrTitle"), 1, 3, TReportStyle::Title, Qt::AlignLeft, 717);
    r.AddLine(H, 0, 25, r.BandWidth(), 0);
    r.AddLabel(H, QStringLiteral("QRLabel1"), 1, 32, TReportStyle::HeaderText);
    r.AddLabel(H, QStringLiteral("QRLabel120"), 435, 32, TReportStyle::HeaderText);
    // No width is given, so 715 is the right edge and the text grows to the left.
    r.AddLabel(H, QStringLiteral("QRLabel121"), 715, 32, TReportStyle::HeaderText, Qt::AlignRight);
    r.AddLine(H, 0, secondRule, r.BandWidth(), 0);
}

void AddPageFooter(TReport &r, int x, int y)
{
    const auto F = TReportBandKind::PageFooter;
    // This caption stands unless FormCreate finds one for the label in the language file.
    r.AddLabel(F, QStringLiteral("QRLabel105"), x, y, TReportStyle::Footer).Caption = QStringLiteral("Vek");
    r.AddLabel(F, QStringLiteral("labVersion"), 47, y, TReportStyle::Footer);
}
