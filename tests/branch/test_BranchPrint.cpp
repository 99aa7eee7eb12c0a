/*
 * Checks that the printed and exported branch reports carry what the form shows. The fixture
 * clicks a form through to a calculated case; a print source wraps that form, the print dialog
 * fills a report from the source, and the tests compare the report's captions, pictures and HTML
 * with the form's widgets. The report must be filled before its captions are read, and source and
 * dialog must be gone before the form is destroyed. With CRV_SCREENSHOT_DIR set, PDF, HTML or PNG
 * copies are also written there.
 */
#include "BranchDemoRows.h"
#include "CircuitPrintTest.h"
#include "ProgramFolderFixture.h"
#include "UBranchReport.h"
#include "UComponentUnit.h"
#include "UCushionPage.h"
#include "UFrmBranch.h"
#include "UFrmPrintSave.h"
#include "UFrmSelectDir.h"
#include "UHtmlExport.h"
#include "UInputNum.h"
#include "UMessageText.h"
#include "UReport.h"
#include "UXMLLan.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

// Holds the form the reports are made from, records message boxes in Messages, and undoes the
// default locale that a test may have changed.
class BranchPrint : public ProgramFolderFixture
{
protected:
    BranchPrint() : ProgramFolderFixture({QStringLiteral("libSirq.so")}) {}
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        RegisterBranchReports();
        // Answers OK so that a message box cannot block the test; its text is kept and makes the
        // check in Calculated fail.
        SetMessageDlgHook([this](const QString &msg, const QString &, TMsgDlgType, TMsgDlgButtons) {
            Messages << msg;
            return int(mrOk);
        });
    }
    void TearDown() override
    {
        // The form is destroyed before the base fixture takes its own set-up down.
        screen.reset();
        // The default locale belongs to the whole process, so a German one set by a test would
        // otherwise carry over into the next test.
        QLocale::setDefault(QLocale::c());
        ProgramFolderFixture::TearDown();
    }

    // A calculated case of n cylinders (one-point or multi-point), on its
    // individual result page.
    TFrmBranch &Calculated(int n, int type = 1)
    {
        // make_unique constructs the new form before the assignment deletes the old one. A test
        // that calls this in a loop therefore resets screen itself at the end of each round.
        screen = std::make_unique<TFrmBranch>();
        TFrmBranch &f = *screen;
        f.resize(1000, 800);
        f.speCylNum->setValue(n);
        // Type 1 is the one-point branch; another value picks multi-point. The choice also decides
        // below whether a common tube is picked.
        QTest::mouseClick(type == 1 ? f.RbOnePoint : f.RbMultiPoint, Qt::LeftButton);
        QTest::mouseClick(f.sbCylNumNext, Qt::LeftButton);
        QTest::mouseClick(f.BtnNext_Input, Qt::LeftButton);
        f.ApplyPickedModel(f.SbSolenoidValue, QStringLiteral("XV1120-01"), kValve, 0, false);
        f.ApplyPickedModel(f.SbSilencer, QStringLiteral("XSN-01"), kSilencer, 0, false);
        if (type == 1)
            f.ApplyPickedModel(f.SbConfR, QStringLiteral("XTN0857"), kCommonTube, -1, false);
        for (int i = 0; i < n; ++i) {
            // Selects the cylinder that the following picks apply to, as they carry no cylinder
            // number.
            QTest::mouseClick(f.Btn[std::size_t(i)], Qt::LeftButton);
            f.ApplyPickedModel(f.SbCylinder, QStringLiteral("XD2-20"), kCylinder, 0, false);
            f.ApplyPickedModel(f.SbConPipingR, QStringLiteral("XTN0640"), kTube, -1, false);
            f.ApplyPickedModel(f.SbSpeedConR, QStringLiteral("XSE0106"), kSpeed, 0, false);
        }
        QTest::mouseClick(f.BtnCalNext_Input, Qt::LeftButton);
        // EXPECT and not ASSERT, because this function returns a reference and ASSERT needs a void
        // function.
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
        EXPECT_EQ(f.nbBranch->currentIndex(), 3);
        QTest::mouseClick(f.BtnToChrst_Result, Qt::LeftButton);
        EXPECT_EQ(f.nbBranch->currentIndex(), 4);
        return f;
    }

    std::unique_ptr<TFrmBranch> screen;
};

} // namespace

// The individual report holds what the screen shows, whatever the locale.
TEST_F(BranchPrint, IndividualReportCopiesTheScreen)
{
    TFrmBranch &f = Calculated(2);
    ASSERT_TRUE(f.BtnPrint_Individual->isEnabled());
    ASSERT_TRUE(f.BtnPrint_Result->isEnabled());
    // German writes a decimal comma and puts the day first in dates. Set after the calculation but
    // before the dialog is built, it would show up in the captions below if the report formatted
    // by the default locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TBranchPrintSource source(f, 1);
    TFrmPrintSave dlg(source, &f);
    dlg.dtpDate->setDate(QDate(2026, 3, 4));
    dlg.memComment->setPlainText("one\ntwo");
    // The captions are read only after this call, which also runs the cushion check again.
    dlg.FillCircuitReport(1);
    TReport &r = dlg.Report();
    EXPECT_EQ(r.FormName(), "FrmPrintBranch");
    EXPECT_EQ(r.Caption("QRLabel1"), "Title : ");
    EXPECT_EQ(r.Caption("QRLabel121"), "Date : 2026-03-04");
    const int sel = f.Case.CurSelectNum;
    // The printed number counts from one: a selection of 0 gives "NO.1 ".
    EXPECT_EQ(r.Caption("QRLabelModel"), QStringLiteral("NO.%1 ").arg(sel + 1) + f.findChild<QLabel *>("LblCicuitName")->text()
                                             + ": " + f.Case.Wiz[std::size_t(sel)].CylName.Get());
    // Parts: names with ": ", models as the screen shows them.
    EXPECT_EQ(r.Caption("QRLabel2"), "Common parts");
    EXPECT_EQ(r.Caption("QRLabel3"), f.findChild<QLabel *>("LblSolenoidValue_disp2")->text() + ": ");
    EXPECT_EQ(r.Caption("QRLabel18"), "XV1120-01");
    EXPECT_EQ(r.Caption("QRLabel20"), "XSN-01");
    EXPECT_EQ(r.Caption("QRLabel25"), f.EdtCyinder_Disp->text());
    EXPECT_FALSE(r.Caption("QRLabel25").isEmpty());
    EXPECT_EQ(r.Caption("QRLabel23"), "XTN0857");
    EXPECT_EQ(r.Caption("QRLabel29"), f.EdtPipingR_disp->text());
    // No common set: the common speed controllers stay empty.
    for (const char *n : {"QRLabel21", "QRLabel22", "QRLabel33", "QRLabel34"})
        EXPECT_EQ(r.Caption(n), "") << n;
    // Conditions and results: value, a blank, the unit.
    EXPECT_EQ(r.Caption("QRLabel47"), f.CmbPress->currentText() + ' ' + f.SbPress->text());
    // The comparison alone would also pass with an empty result on both sides, hence the check
    // below that there is a text.
    EXPECT_EQ(r.Caption("QRLabel76"), f.ResultEdits[0]->text() + ' ' + f.ResultButtons[0]->text());
    EXPECT_FALSE(f.ResultEdits[0]->text().isEmpty());
    EXPECT_EQ(r.Caption("QRLabel59"), f.EdtMoveDirection_disp->text());
    // Cushion names before the re-run, values after it.
    EXPECT_EQ(r.Caption("QRLabel89"), MessageText("MSG0024") + ": ");
    EXPECT_EQ(r.Caption("QRLabel90"), f.CushionPage->EdtEnergy->text() + ' ' + f.CushionPage->SbEnergy->text());
    // QRMemo1 is one line taken from the cushion page, while QRMemo2 is the comment split at its
    // line break.
    EXPECT_EQ(r.Lines("QRMemo1"), QStringList{f.CushionPage->LblOutInfo2->text()});
    EXPECT_EQ(r.Lines("QRMemo2"), QStringList({"one", "two"}));
    EXPECT_EQ(r.Caption("QRLabel98"), "Comment: ");
    // The cylinder's column without the selection tint, and both charts.
    const QImage column = r.Picture("imaCSQ");
    ASSERT_FALSE(column.isNull());
    EXPECT_EQ(column.size(), QSize(177, 254));
    // Every third pixel both ways gives 85 rows of 59 samples, 5015 in all. A tinted patch of 3 by
    // 3 pixels or more is bound to hit one. The mask drops the alpha byte, so only the colour
    // counts.
    for (int y = 0; y < column.height(); y += 3)
        for (int x = 0; x < column.width(); x += 3)
            ASSERT_NE(column.pixel(x, y) & 0xFFFFFF, qRgb(179, 179, 181) & 0xFFFFFF) << x << "," << y;
    EXPECT_FALSE(r.Picture("qrimaChartTop").isNull());
    EXPECT_FALSE(r.Picture("qrimaChartDown").isNull());

    // A PDF of the report for a look.
    if (const QByteArray shots = qgetenv("CRV_SCREENSHOT_DIR"); !shots.isEmpty()) {
        QPrinter &printer = r.Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromLocal8Bit(shots) + "/branch_report.pdf");
        EXPECT_TRUE(r.Print(printer));
    }
}

// The entries of a that b lacks, for a readable failure.
QStringList Missing(const QStringList &a, const QStringList &b)
{
    // Looks only at presence, so a differing number of equal entries is not listed: {"x", "x"}
    // against {"x"} gives an empty list. The callers compare the full lists for equality and use
    // this for the message.
    QStringList out;
    for (const QString &t : a)
        if (!b.contains(t))
            out << t;
    return out;
}

// What the screen shows, as texts, apart from the cushion check that the
// report runs again.
QStringList ScreenTexts(const TFrmBranch &f)
{
    // Each entry joins the object name with its state, so a difference names its widget.
    // findChildren also returns hidden widgets, so pages not on show are covered. Two calls
    // compare equal only if the children keep their order.
    QStringList t;
    // The window test leaves out edits that sit in another window below the form, such as a print
    // dialog. The final digit is the enabled state, so a field that shows 100 and is enabled ends
    // in "=100|1".
    for (const QLineEdit *e : f.findChildren<QLineEdit *>())
        if (!f.CushionPage->isAncestorOf(e) && e->window() == &f)
            t << e->objectName() + '=' + e->text() + '|' + QString::number(e->isEnabled());
    for (const QLabel *l : f.findChildren<QLabel *>())
        if (!f.CushionPage->isAncestorOf(l) && l->window() == &f)
            t << l->objectName() + '=' + l->text();
    // The page index of each stacked widget shows whether a page was switched and not switched
    // back.
    for (const QStackedWidget *w : f.findChildren<QStackedWidget *>())
        if (w->window() == &f)
            t << w->objectName() + '#' + QString::number(w->currentIndex());
    return t;
}

// Both branch types: the individual report takes the selected cylinder's
// tubes of the second common row as the page shows them (the common tubes of
// a one-point branch, the cylinder's own stretch of a multi-point one), on
// paper and in the exported page, and leaves the screen as it was.
TEST_F(BranchPrint, IndividualReportOfBothTypesReadsTheSelectedCylinderAndChangesNothing)
{
    for (const int type : {1, 2}) {
        SCOPED_TRACE(type);
        TFrmBranch &f = Calculated(3, type);
        // Selects the first cylinder explicitly, so that Wiz[0] below is the record the page and
        // the report show.
        QTest::mouseClick(f.BtnResultSelect[0], Qt::LeftButton);
        ASSERT_EQ(f.Case.CurSelectNum, 0);
        const TWizRec &w = f.Case.Wiz[0];
        // The one-point tube is the one Calculated picked. For multi-point no common tube was
        // picked there, so the expected name comes from the cylinder's own record.
        const QString tubeR = type == 1 ? QStringLiteral("XTN0857") : w.PubLOD_TUBE.Get();
        // An empty name would make the later search in the HTML pass for nothing, since a string
        // contains the empty string.
        ASSERT_FALSE(tubeR.isEmpty());
        EXPECT_EQ(f.EdtConfR_disp->text(), tubeR);
        // Taken before the dialog exists and compared after filling and again after exporting, so
        // either step is caught if it leaves the form changed.
        const QStringList before = ScreenTexts(f);
        const int inputPage = f.NbInputPage->currentIndex();

        {
        // The inner block ends the dialog and its source before screen.reset() destroys the form
        // they were made from.
        TBranchPrintSource source(f, 1);
        TFrmPrintSave dlg(source, &f);
        dlg.FillCircuitReport(1);
        TReport &r = dlg.Report();
        EXPECT_EQ(r.Caption("QRLabel23"), tubeR);
        EXPECT_EQ(r.Caption("QRLabel8"), f.findChild<QLabel *>("LblConfR_disp")->text() + ": ");
        // The stretch length in the unit of the page's button.
        EXPECT_EQ(r.Caption("QRLabel35"), '(' + f.findChild<QLabel *>("LblConfROpening_disp")->text() + ' '
                                              + f.EdtConfROpening_disp->text() + f.SbConfROpening_disp->text() + ')');
        // Without a length on the page, the caption check above would accept brackets around an
        // empty value.
        EXPECT_FALSE(f.EdtConfROpening_disp->text().isEmpty());
        // Conditions as the page shows them.
        EXPECT_EQ(r.Caption("QRLabel58"), f.EdtStroke_disp->text() + ' ' + f.SbStroke_disp->text());
        EXPECT_EQ(r.Caption("QRLabel64"), f.EdtApplication_disp->text());
        // An empty length gives an empty caption, not a pair of brackets with only the name in it.
        EXPECT_EQ(r.Caption("QRLabel40"), f.EdtLengthR_disp->text().isEmpty()
                                              ? QString()
                                              : '(' + f.findChild<QLabel *>("LblLengthR_disp")->text() + ' '
                                                    + f.EdtLengthR_disp->text() + f.SbLengthR_disp->text() + ')');
        // Makes sure the case really has no such valve, so that the empty opening caption is
        // expected for that reason.
        EXPECT_TRUE(f.EdtQuickValue_disp->text().isEmpty());
        EXPECT_EQ(r.Caption("QRLabel37"), "") << "no quick-exhaust valve, no opening";
        EXPECT_EQ(r.Caption("QRLabel38"), '(' + f.findChild<QLabel *>("LblOpeningR_disp")->text() + ' '
                                              + f.EdtOpeningR_disp->text() + f.SbOpeningR->text() + ')');
        // On failure the message lists first the entries that are new, then, after the slash,
        // those that are gone. A changed text appears in both lists.
        EXPECT_EQ(ScreenTexts(f), before) << Missing(ScreenTexts(f), before).join(' ').toStdString() << " / "
                                          << Missing(before, ScreenTexts(f)).join(' ').toStdString();
        EXPECT_EQ(f.NbInputPage->currentIndex(), inputPage);

        QTemporaryDir dir;
        Export(dlg, dir.path(), "cyl");
        const QString html = ReadText(dir.filePath("export/cyl.html"));
        EXPECT_TRUE(html.contains(tubeR)) << "the stretch row is on the exported page";
        // The page holds escaped text, so the caption is escaped the same way before it is
        // searched for.
        EXPECT_TRUE(html.contains(r.Caption("QRLabel35").toHtmlEscaped()));
        EXPECT_EQ(ScreenTexts(f), before);

        if (const QByteArray shots = qgetenv("CRV_SCREENSHOT_DIR"); !shots.isEmpty() && type == 2) {
            QPrinter &printer = r.Printer();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromLocal8Bit(shots) + "/branch_report_type2.pdf");
            EXPECT_TRUE(r.Print(printer));
        }
        }
        // Frees this round's form before Calculated builds the one for the other branch type.
        screen.reset();
    }
}

// The exported pages: escaped texts, every linked picture written beside
// the page, the line counts of the layouts.
TEST_F(BranchPrint, ExportedPagesLinkOnlyWrittenPictures)
{
    TFrmBranch &f = Calculated(3);
    QTemporaryDir dir;
    {
        TBranchPrintSource source(f, 1);
        TFrmPrintSave dlg(source, &f);
        // Title and comment carry characters that HTML must not take over as they are: angle
        // brackets, an ampersand and a line break.
        dlg.ediTitle->setText("Line <A&B>");
        dlg.memComment->setPlainText("first\nsecond");
        Export(dlg, dir.path(), "cyl");
        EXPECT_FALSE(dlg.isVisible());
    }
    const QString html = ReadText(dir.filePath("export/cyl.html"));
    ASSERT_FALSE(html.isEmpty());
    // The layout fixes the line count, so the comment's break has to appear as <br>; written as a
    // newline it would make 54.
    EXPECT_EQ(html.count('\n'), 53);
    EXPECT_TRUE(html.contains("charset=utf-8"));
    EXPECT_TRUE(html.contains("Title : Line &lt;A&amp;B&gt;"));
    EXPECT_TRUE(html.contains("first<br>second"));
    EXPECT_EQ(LinkedPictures(html, dir.filePath("export")),
              QStringList({"cyl_ChartTop.bmp", "cyl_ChartDown.bmp", "cyl_Huilu.bmp"}));

    // The all-cylinder page: one picture, the title the screen gave.
    {
        // Kind 3 selects the all-cylinder report, where the tests above use 1. The same number
        // goes to FillCircuitReport and BuildCircuitHtmlPage.
        TBranchPrintSource source(f, 3);
        TFrmPrintSave dlg(source, &f);
        EXPECT_EQ(dlg.Report().FormName(), "FrmPrintCommon");
        // The picture is already in the report before it is filled, so it comes with the source
        // and not from FillCircuitReport.
        EXPECT_FALSE(dlg.Report().Picture("imgPrint").isNull());
        dlg.FillCircuitReport(3);
        // The last argument is the prefix of the picture files, which is how
        // "all_AllCalculate.bmp" comes about. Distinct prefixes keep the two pages' pictures apart
        // in the shared folder.
        ASSERT_TRUE(WriteHtmlExport(dir.path(), "export", "all", BuildCircuitHtmlPage(dlg.Report(), 3, "all_")));
    }
    const QString all = ReadText(dir.filePath("export/all.html"));
    EXPECT_EQ(all.count('\n'), 7);
    EXPECT_EQ(LinkedPictures(all, dir.filePath("export")), QStringList{"all_AllCalculate.bmp"});
    // Two pages plus 3 and 1 pictures make 6. The link checks start from the pages; this count
    // also finds a file that no page links to.
    EXPECT_EQ(QDir(dir.filePath("export")).entryList(QDir::Files).size(), 6) << "two pages and their four pictures";
    if (const QByteArray shots = qgetenv("CRV_SCREENSHOT_DIR"); !shots.isEmpty()) {
        const QString to = QString::fromLocal8Bit(shots) + "/branch_html";
        // QFile::copy does not create folders, so the target has to exist first.
        QDir().mkpath(to);
        for (const QString &file : QDir(dir.filePath("export")).entryList(QDir::Files))
            QFile::copy(dir.filePath("export/" + file), to + '/' + file);
    }
}

// The multi-point individual report in English and German for a look by
// eye: only when CRV_SCREENSHOT_DIR names a folder.
TEST_F(BranchPrint, MultiPointReportScreenshots)
{
    const QString out = qEnvironmentVariable("CRV_SCREENSHOT_DIR");
    if (out.isEmpty())
        GTEST_SKIP() << "CRV_SCREENSHOT_DIR not set";
    for (const char *language : {"English", "German"}) {
        // No form exists at this point, as each round ends with a reset; the old text object can
        // be deleted here.
        ctrl.XMLLan = std::make_unique<TXMLLan>(QStringLiteral(CRV_BIN_DIR "/Language/%1.xml").arg(language));
        // Message texts are installed separately from the loaded language, and before the form is
        // built.
        ctrl.XMLLan->InstallMessageTexts();
        TFrmBranch &f = Calculated(3, 2);
        QTest::mouseClick(f.BtnResultSelect[0], Qt::LeftButton);
        {
        TBranchPrintSource source(f, 1);
        TFrmPrintSave dlg(source, &f);
        dlg.ediTitle->setText(QStringLiteral("Multi-point"));
        dlg.FillCircuitReport(1);
        TReport &r = dlg.Report();
        // Lays the report out for the printer's page and returns the page count, so it has to run
        // before PaintPage.
        const int pages = r.Prepare(r.Printer().pageLayout());
        for (int n = 0; n < pages; ++n) {
            QImage page(794, 1123, QImage::Format_RGB32);
            // A new QImage holds undefined pixels, so the page is painted white before the report
            // is drawn on it.
            page.fill(Qt::white);
            QPainter p(&page);
            r.PaintPage(p, n);
            // Painting has to be finished before the image is saved.
            p.end();
            // Files are numbered from one: page 0 in English ends in "report1_English.png".
            page.save(out + QStringLiteral("/special-branch-type2-report%1_%2.png").arg(n + 1).arg(QLatin1String(language)));
        }
        }
        // Destroys the form before the next round replaces the language object it was built with.
        screen.reset();
    }
}
