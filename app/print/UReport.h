#pragma once
// The report engine: a report is a page header band, a detail band printed
// once and a page footer band, holding named items (labels, memos, images)
// and unnamed rules and frames at fixed positions. Fillers set the items'
// texts and pictures; the painter and the HTML writer read the same items,
// so what a report holds can be checked without painting.
//
// Positions are screen pixels at 96 dots per inch relative to their band;
// every band starts at the page margin (10 mm, 38 pixels).
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QPainter;
class QPrinter;
class QWidget;

// The name of report label n, as the report forms number their labels.
inline QString QR(int n) { return QStringLiteral("QRLabel%1").arg(n); }

enum class TReportBandKind { PageHeader, Detail, PageFooter };
enum class TReportItemKind { Label, Memo, Image, Line, Frame };
enum class TReportStyle { Title, HeaderText, Heading, SubHeading, Text, Footer, Memo };
enum class TImageFit { Unscaled, Stretch, Center };

// The grey of the headings (C6C3C6).
inline const QColor ReportHeadingColor{0xC6, 0xC3, 0xC6};

struct TReportItem
{
    QString Name;                 // empty for rules and frames
    TReportItemKind Kind = TReportItemKind::Label;
    TReportBandKind Band = TReportBandKind::Detail;
    // Labels: X is the left edge, the right edge (AlignRight) or the centre
    // (AlignHCenter) when Width is 0, and the label sizes itself to its text;
    // with a Width the text is aligned inside X .. X + Width.
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    Qt::Alignment Align = Qt::AlignLeft;
    TReportStyle Style = TReportStyle::Text;
    int TitlePixels = 16;         // pixel size of the title style
    QColor Color;                 // background; invalid: none
    TImageFit Fit = TImageFit::Unscaled;
    QString Caption;              // labels
    QStringList Lines;            // memos
    QImage Picture;               // images
    int Section = 0;              // detail items: which detail band (AddDetailBand)
    bool Visible = true;          // a hidden item prints nothing
};

struct TReportBand
{
    TReportBandKind Kind;
    int Height;
};

// A piece of a band on a page: band rows From .. From + Height at page row
// PageY (below the top margin).
struct TBandSlice
{
    int Band;
    int From;
    int Height;
    int PageY;
};
using TReportPage = std::vector<TBandSlice>;

class TReport
{
public:
    TReport(const QString &formName, QPageSize::PageSizeId paper, QPageLayout::Orientation orientation,
            int headerHeight, int detailHeight, int footerHeight);
    virtual ~TReport();
    TReport(const TReport &) = delete;
    TReport &operator=(const TReport &) = delete;

    static constexpr int Margin = 38;

    QString FormName() const { return m_formName; }
    QPageSize::PageSizeId Paper() const { return m_paper; }
    QPageLayout::Orientation Orientation() const { return m_orientation; }
    const std::vector<TReportBand> &Bands() const { return m_bands; }
    const std::vector<TReportItem> &Items() const { return m_items; }
    // The band width of the report's own paper.
    int BandWidth() const;

    // -------------------------------------------------------------- layout
    TReportItem &AddLabel(TReportBandKind band, const QString &name, int x, int y,
                          TReportStyle style = TReportStyle::Text, Qt::Alignment align = Qt::AlignLeft,
                          int width = 0);
    TReportItem &AddMemo(TReportBandKind band, const QString &name, int x, int y, int width, int height);
    TReportItem &AddImage(TReportBandKind band, const QString &name, int x, int y, int width, int height,
                          TImageFit fit);
    // A rule: height 0 across, width 0 down.
    TReportItem &AddLine(TReportBandKind band, int x, int y, int width, int height);
    // A rule the filler addresses by name (to show or hide it).
    TReportItem &AddNamedLine(TReportBandKind band, const QString &name, int x, int y, int width, int height);
    void AddFrame(TReportBandKind band, int x, int y, int width, int height);

    // A further detail band printed after the others (a repeated line of a
    // list is one band each); answers its section number for the items'
    // Section. Pages break between bands.
    int AddDetailBand(int height);
    void SetDetailHeight(int section, int height) { m_bands[size_t(1 + section)].Height = height; }

    // ----------------------------------------------------- named items
    // Unknown names throw std::out_of_range: a filler that names an item the
    // form does not have is a fault, not an empty field.
    bool HasItem(const QString &name) const;
    TReportItem &Item(const QString &name);
    const TReportItem &Item(const QString &name) const;
    QString Caption(const QString &name) const { return Item(name).Caption; }
    void SetCaption(const QString &name, const QString &text) { Item(name).Caption = text; }
    QStringList Lines(const QString &name) const { return Item(name).Lines; }
    void SetLines(const QString &name, const QStringList &lines) { Item(name).Lines = lines; }
    QImage Picture(const QString &name) const { return Item(name).Picture; }
    void SetPicture(const QString &name, const QImage &picture) { Item(name).Picture = picture; }
    void SetColor(const QString &name, const QColor &color) { Item(name).Color = color; }
    // The captions of the form's labels from the language file's node named
    // like the form, where it has one; and the footer's version line.
    void FormCreate();

    // ----------------------------------------------------------- pages
    // The printer settings that stay with the report (paper, orientation,
    // printer, copies, output file); made on first use with the report's
    // paper and orientation.
    QPrinter &Printer();
    // Lays the bands out on pages of the layout's paper: the header on the
    // first page, the detail band once, the footer on the last page; a band
    // that does not fit in the rest of a page moves to the next, one taller
    // than a page is cut. Answers the page count.
    int Prepare(const QPageLayout &layout);
    int PageCount() const { return int(m_pages.size()); }
    const std::vector<TReportPage> &Pages() const { return m_pages; }
    // Paints a prepared page; the painter works in report pixels from the
    // top left corner of the paper.
    void PaintPage(QPainter &painter, int page) const;
    // Prepares for the printer's paper and prints the pages of its range.
    // False when the printer or a page cannot be opened.
    bool Print(QPrinter &printer);

private:
    TReportItem &add(TReportItem item);
    int bandOf(const TReportItem &item) const;
    void paintItem(QPainter &painter, const TReportItem &item) const;

    QString m_formName;
    QPageSize::PageSizeId m_paper;
    QPageLayout::Orientation m_orientation;
    std::vector<TReportBand> m_bands;
    std::vector<TReportItem> m_items;
    QHash<QString, int> m_index;
    std::vector<TReportPage> m_pages;
    std::unique_ptr<QPrinter> m_printer;
};

// The font of a report style.
QFont ReportFont(TReportStyle style, int titlePixels = 16);

// The preview window of the report on its printer; returns when the user
// closes it. False when the preview could not paint the report.
bool PreviewReport(TReport &report, QWidget *parent);
// The printer set-up dialog for the report's printer; the choices stay with
// the report. False when cancelled.
bool ReportPrinterSetup(TReport &report, QWidget *parent);

// The page header of the A4 reports: qrTitle, a rule at y 25, the three
// header lines QRLabel1, QRLabel120, QRLabel121 at y 32 and a rule at
// secondRule.
void AddA4PageHeader(TReport &report, int secondRule);
// The page footer: QRLabel105 ("Vek") at x, labVersion at x 47, both at y.
void AddPageFooter(TReport &report, int x, int y);
