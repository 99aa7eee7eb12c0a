// The report engine and the five report forms: what a report holds, how it
// is laid out on pages, and a PDF printed through the printer.
#include "PrintTestScreen.h"
#include "TestSupport.h"
#include "UFrmPrintAbs_Ver2.h"
#include "UFrmPrintBranch.h"
#include "UFrmPrintCommon.h"
#include "UFrmPrintManifold.h"
#include "UFrmPrintRes_Ver2.h"

#include <QFile>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The order is part of the contract: BandsPaperFooterAndOnePageEach pairs forms[n] with expect[n]
// by index, so a form added or moved here needs the same change in that table.
std::vector<std::unique_ptr<TReport>> AllForms()
{
    std::vector<std::unique_ptr<TReport>> forms;
    forms.push_back(std::make_unique<TFrmPrintRes_Ver2>());
    forms.push_back(std::make_unique<TFrmPrintAbs>());
    forms.push_back(std::make_unique<TFrmPrintBranch>());
    forms.push_back(std::make_unique<TFrmPrintManifold>());
    forms.push_back(std::make_unique<TFrmPrintCommon>());
    return forms;
}

// Gives the height of the first band of that kind. With no such band it gives -1, which matches no
// expected height and makes the bottom-edge check fail too, so a missing band shows up as a
// failure.
int BandHeight(const TReport &r, TReportBandKind kind)
{
    for (const TReportBand &b : r.Bands())
        if (b.Kind == kind)
            return b.Height;
    return -1;
}

// The margins passed are zero, so the callers vary nothing but paper and orientation.
QPageLayout Layout(QPageSize::PageSizeId paper, QPageLayout::Orientation o)
{
    return QPageLayout(QPageSize(paper), o, QMarginsF());
}

} // namespace

TEST(ReportForms, BandsPaperFooterAndOnePageEach)
{
    PrintProgram program;
    struct Expect { const char *form; QPageSize::PageSizeId paper; int header, detail, footer, width; };
    // The three heights add up to 1046 or 1047 rows on each form, for example 50 + 977 + 20 =
    // 1047. That sum is what has to fit on one page of the form's own paper, so a row added to one
    // band must come off another.
    const Expect expect[] = {
        {"FrmPrintRes_Ver2", QPageSize::A4, 50, 977, 20, 718},
        {"FrmPrintAbs", QPageSize::A4, 50, 952, 44, 718},
        {"FrmPrintBranch", QPageSize::A4, 50, 977, 20, 718},
        {"FrmPrintManifold", QPageSize::A4, 50, 975, 22, 718},
        {"FrmPrintCommon", QPageSize::A3, 46, 924, 77, 1511},
    };
    auto forms = AllForms();
    for (size_t n = 0; n < forms.size(); ++n) {
        const TReport &r = *forms[n];
        SCOPED_TRACE(expect[n].form);
        EXPECT_EQ(r.FormName(), QLatin1String(expect[n].form));
        EXPECT_EQ(r.Paper(), expect[n].paper);
        EXPECT_EQ(BandHeight(r, TReportBandKind::PageHeader), expect[n].header);
        EXPECT_EQ(BandHeight(r, TReportBandKind::Detail), expect[n].detail);
        EXPECT_EQ(BandHeight(r, TReportBandKind::PageFooter), expect[n].footer);
        EXPECT_NEAR(r.BandWidth(), expect[n].width, 1);
        EXPECT_EQ(r.Caption(QStringLiteral("QRLabel105")), QStringLiteral("Vek"));
        EXPECT_EQ(r.Caption(QStringLiteral("labVersion")), QStringLiteral("Version: 3.5.1"));
        // Laid out on the paper and orientation the form itself asks for, each report must come to
        // exactly one page.
        EXPECT_EQ(forms[n]->Prepare(Layout(r.Paper(), r.Orientation())), 1);
        // Every named item lies inside its band.
        for (const TReportItem &i : r.Items()) {
            // Only right-aligned labels are held to the band's right edge; the bottom edge below
            // is checked for each item. Both checks allow one unit of slack.
            if (i.Kind == TReportItemKind::Label && (i.Align & Qt::AlignRight)) {
                EXPECT_LE(i.X, r.BandWidth() + 1) << i.Name.toStdString();
            }
            EXPECT_LE(i.Y + i.Height, BandHeight(r, i.Band) + 1) << i.Name.toStdString();
        }
    }
}

TEST(ReportForms, FillerNamesReachTheirItemsAndUnknownNamesThrow)
{
    TFrmPrintRes_Ver2 res;
    // Items are looked up by name at run time, so a renamed item still compiles. This list catches
    // the change before a caption set by that name throws.
    for (const char *name : {"QRLabel1", "QRLabel120", "QRLabel121", "qrTitle", "QRLabelModel", "QRLabel160",
                             "QRLabel155", "QRLabel114", "QRMemo1", "QRMemo2", "QRMemo3", "qrimaChartTop",
                             "qrimaChartDown", "imaCSQ"})
        EXPECT_TRUE(res.HasItem(QLatin1String(name))) << name;
    TFrmPrintAbs abs;
    for (const char *name : {"QRLabel21", "QRLabel33", "QRLabel80", "QRLabel83", "imaImpact", "imaCyliner",
                             "imaMoment", "imaAbsResult", "QRMemo1"})
        EXPECT_TRUE(abs.HasItem(QLatin1String(name))) << name;
    EXPECT_THROW(res.SetCaption(QStringLiteral("QRLabel999"), QStringLiteral("x")), std::out_of_range);
    // The first form has an item of this name, as checked above; asking the other form for its
    // caption throws instead of giving an empty text.
    EXPECT_THROW(abs.Caption(QStringLiteral("qrimaChartTop")), std::out_of_range);
}

TEST(ReportPages, HeaderOnFirstFooterOnLastAndBandsSplitOnSmallPaper)
{
    TFrmPrintRes_Ver2 r;
    // A4 across: 718 rows fit on a page; the detail band (977) is cut.
    const int pages = r.Prepare(Layout(QPageSize::A4, QPageLayout::Landscape));
    // The bands take 50 + 977 + 20 = 1047 rows, more than one page of 718 and less than two. The
    // assertion also guards front() and back() below, which need at least one page.
    ASSERT_EQ(pages, 2);
    EXPECT_EQ(r.Pages().front().front().Band, 0);
    EXPECT_EQ(r.Pages().back().back().Band, 2);
    // Adding up the slices shows that the cut neither loses nor repeats a row. A first page filled
    // to the end would take 718 - 50 = 668 detail rows and leave 309 for the second.
    int detailRows = 0;
    for (const TReportPage &p : r.Pages())
        for (const TBandSlice &s : p)
            if (s.Band == 1)
                detailRows += s.Height;
    EXPECT_EQ(detailRows, 977);
    // A3 landscape for the A3 report stays one page; the A3 report on A4
    // portrait needs two.
    TFrmPrintCommon common;
    EXPECT_EQ(common.Prepare(Layout(QPageSize::A3, QPageLayout::Landscape)), 1);
    // The count follows the height alone. A4 upright is 297 mm high, the same as A3 across, so one
    // page is enough although the bands are wider than this sheet.
    EXPECT_EQ(common.Prepare(Layout(QPageSize::A4, QPageLayout::Portrait)), 1);
    // A5 across is 148 mm high, 62 mm less than A4 across, which leaves about 484 rows at 96 to
    // the inch; 1047 rows then need three pages.
    EXPECT_EQ(common.Prepare(Layout(QPageSize::A5, QPageLayout::Landscape)), 3);
}

TEST(ReportPages, PaintsIntoAPictureWithoutAPrinter)
{
    PrintProgram program;
    TPrintTestScreen screen(0);
    TFrmPrintRes_Ver2 r;
    TPrintEntries e;
    e.TitleCaption = QStringLiteral("Title");
    e.Title = QStringLiteral("Lifter");
    screen.FillReport(r, e);
    // The order counts: the entries are filled in first, then Prepare lays out the pages, and
    // PaintPage takes an index into those pages.
    r.Prepare(Layout(QPageSize::A4, QPageLayout::Portrait));
    QPicture picture;
    QPainter p(&picture);
    r.PaintPage(p, 0);
    // The recording is complete only after end(), so the size and the bounds are read after it.
    p.end();
    EXPECT_GT(picture.size(), 1000u);
    // The header is only 50 high, so a height above 500 shows that the detail band was drawn as
    // well.
    EXPECT_GT(picture.boundingRect().height(), 500);
}

// PDFs printed through the printer: one A4 page each with the report's
// texts. With CRV_PRINT_PDF_DIR set the files are kept there for a look.
TEST(ReportPrint, PrintsA4PdfsThroughThePrinter)
{
    PrintProgram program;
    QTemporaryDir dir;
    // The temporary folder goes away with its files when the test ends, while a folder named by
    // the variable stays. That folder must already exist, as the printer does not create it.
    const QString folder = qEnvironmentVariableIsSet("CRV_PRINT_PDF_DIR") ? qEnvironmentVariable("CRV_PRINT_PDF_DIR")
                                                                         : dir.path();
    TPrintEntries e;
    e.TitleCaption = QStringLiteral("Title");
    e.Title = QStringLiteral("Lifter 7 リフター");
    e.DateCaption = QStringLiteral("Date");
    e.Date = QDate(2026, 3, 4);
    e.CommentCaption = QStringLiteral("Comment");
    e.Comment = QStringList{QStringLiteral("first line"), QStringLiteral("second line")};
    TFrmPrintRes_Ver2 res;
    TFrmPrintAbs abs;
    // The casts give both list entries one type; without them the loop could not deduce an element
    // type from two different form pointers.
    for (TReport *r : {static_cast<TReport *>(&res), static_cast<TReport *>(&abs)}) {
        SCOPED_TRACE(r->FormName().toStdString());
        TPrintTestScreen screen(r == &abs ? 2 : 0);
        screen.FillReport(*r, e);
        const QString pdf = folder + QLatin1Char('/') + r->FormName() + QStringLiteral(".pdf");
        QPrinter &printer = r->Printer();
        // Format and file name must be set before Print, or the job would go to whatever output
        // the printer had before.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        ASSERT_TRUE(r->Print(printer));
        EXPECT_EQ(r->PageCount(), 1);
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.startsWith("%PDF"));
        // Counts the page objects. The character after the word matters: it keeps out "/Type
        // /Pages", the node of the page tree, which would otherwise raise the count.
        EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
        EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    }
}
