// The print dialog of the selection screens on a test screen: fills before
// every action, print, preview, export and the recovery from failures.
#include "PrintTestScreen.h"
#include "TestSupport.h"
#include "UFrmPrintSave_Ver2.h"
#include "UFrmSelectDir.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <QTest>

namespace {

// A file that cannot be opened gives an empty string, so the callers' isEmpty check covers both a
// missing page and an empty one.
QString ReadText(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// Returns the names in page order with repeats kept, so comparing with a list also checks the
// order. The src must be the first attribute of the img tag.
QStringList ImageSources(const QString &html)
{
    QStringList out;
    static const QRegularExpression src(QStringLiteral("<img src=\"([^\"]+)\""));
    for (auto it = src.globalMatch(html); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

// Answers the next folder dialog with the entries and "Ok".
void ExportTo(const QString &path, const QString &dir, const QString &name)
{
    // Call it before the click on btnSave. The entries are captured by value, as this function has
    // returned by the time the dialog opens. Path "tmp", dir "out" and name "page" lead to
    // tmp/out/page.html.
    OnModal<TFrmSelectDir>([=](TFrmSelectDir *d) {
        d->SelectFolder(path);
        d->ediDir->setText(dir);
        d->ediFileName->setText(name);
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
}

class PrintDialogTest : public ::testing::Test
{
protected:
    // Made anew for each test, so Messages starts empty, and destroyed after the screens and
    // dialogs in the test body.
    PrintProgram program;
};

} // namespace

// The print kind picks the report: kind 0 gives the result report, kind 2 the shock absorber
// report. The choice is made in the constructor, as shockDlg is checked without being shown.
TEST_F(PrintDialogTest, TakesItsTextsFromTheLanguageFileAndTodaysDate)
{
    TPrintTestScreen screen(0);
    TFrmPrintSave_Ver2 dlg(screen, &screen);
    dlg.show();
    EXPECT_EQ(dlg.labPrintTitle->text(), QStringLiteral("Title"));
    EXPECT_EQ(dlg.btnSave->text(), QStringLiteral("Export to HTML"));
    EXPECT_EQ(dlg.btnPrintSet->text(), QStringLiteral("Printer setup"));
    EXPECT_EQ(dlg.dtpDate->date(), QDate::currentDate());
    EXPECT_FALSE(dlg.IsShockReport);
    EXPECT_EQ(dlg.Report().FormName(), QStringLiteral("FrmPrintRes_Ver2"));
    TPrintTestScreen shock(2);
    TFrmPrintSave_Ver2 shockDlg(shock, &shock);
    EXPECT_TRUE(shockDlg.IsShockReport);
    EXPECT_EQ(shockDlg.PrintOwner, 2);
    EXPECT_EQ(shockDlg.Report().FormName(), QStringLiteral("FrmPrintAbs"));
}

// Runs two actions on one dialog with the entries changed in between. The fill count and the
// captions show that printing fills the report again instead of reusing what the preview left in
// it.
TEST_F(PrintDialogTest, PreviewThenPrintFillsTwiceWithTheLaterEntries)
{
    QTemporaryDir dir;
    TPrintTestScreen screen(0);
    screen.show();
    TFrmPrintSave_Ver2 dlg(screen, &screen);
    dlg.show();
    dlg.ediTitle->setText(QStringLiteral("First"));
    dlg.dtpDate->setDate(QDate(2026, 1, 9));
    bool previewed = false;
    // The dialog has to be hidden while the preview is up. Rejecting the preview ends its modal
    // loop, and the dialog must then be visible again.
    OnModal<QPrintPreviewDialog>([&](QPrintPreviewDialog *p) {
        previewed = !dlg.isVisible();
        p->reject();
    });
    QTest::mouseClick(dlg.btnPreview, Qt::LeftButton);
    EXPECT_TRUE(previewed);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(screen.Fills, 1);
    EXPECT_EQ(dlg.Report().Caption(QStringLiteral("QRLabel1")), QStringLiteral("Title : First"));
    EXPECT_EQ(dlg.Report().Caption(QStringLiteral("QRLabel121")), QStringLiteral("Date : 2026-01-09"));

    dlg.ediTitle->setText(QStringLiteral("Second"));
    dlg.ediReg->setText(QStringLiteral("R. Engineer"));
    dlg.memComment->setPlainText(QStringLiteral("line one\nline two"));
    screen.ediResSelCyl->setText(QStringLiteral("CX-40-200"));
    const QString pdf = dir.filePath(QStringLiteral("print.pdf"));
    // With an output file name set, QPrinter writes a PDF file, so no real printer is needed.
    dlg.Report().Printer().setOutputFileName(pdf);
    // Cleared after the preview, so that a true value further down can only come from the print.
    screen.Shown = false;
    QTest::mouseClick(dlg.btnPrint, Qt::LeftButton);
    EXPECT_EQ(screen.Fills, 2);
    EXPECT_EQ(dlg.Report().Caption(QStringLiteral("QRLabel1")), QStringLiteral("Title : Second"));
    EXPECT_EQ(dlg.Report().Caption(QStringLiteral("QRLabel120")), QStringLiteral("Registrant : R. Engineer"));
    EXPECT_EQ(dlg.Report().Caption(QStringLiteral("QRLabel16")), QStringLiteral("CX-40-200"));
    EXPECT_EQ(dlg.Report().Caption(QStringLiteral("QRLabel126")), QStringLiteral("Comment: "));
    // The typed comment is split at its line break into two report lines.
    EXPECT_EQ(dlg.Report().Lines(QStringLiteral("QRMemo3")),
              (QStringList{QStringLiteral("line one"), QStringLiteral("line two")}));
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
    EXPECT_TRUE(screen.Shown);
    // A missing file has size 0, so this fails as well when no PDF was written.
    EXPECT_TRUE(QFileInfo(pdf).size() > 1000);
    EXPECT_TRUE(program.Messages.isEmpty()) << program.Messages.join(QLatin1Char('|')).toStdString();
}

// Printer setup does not touch the report, so the screen must not be asked to fill it.
TEST_F(PrintDialogTest, PrintSetFillsNothingAndStaysOpen)
{
    TPrintTestScreen screen(0);
    TFrmPrintSave_Ver2 dlg(screen, &screen);
    dlg.show();
    // Any modal dialog is accepted here, so the test does not depend on the class of the setup
    // window; rejecting it lets the click below return.
    OnModal<QDialog>([](QDialog *d) { d->reject(); });
    QTest::mouseClick(dlg.btnPrintSet, Qt::LeftButton);
    EXPECT_EQ(screen.Fills, 0);
    EXPECT_TRUE(dlg.isVisible());
}

// A failure shows the dialog again and says so; the modal run goes on
// until the user closes it, so no hidden modal window is left.
TEST_F(PrintDialogTest, FailuresShowTheDialogAgainWithErrmsg999)
{
    QTemporaryDir dir;
    TPrintTestScreen screen(0);
    screen.FailFill = true;
    TFrmPrintSave_Ver2 dlg(screen, &screen);
    bool visibleAfterPreview = false;
    bool visibleAfterPrint = false;
    bool visibleAfterExport = false;
    // ShowModal blocks until the dialog closes, so the clicks are queued beforehand and run inside
    // its event loop.
    QTimer::singleShot(0, &dlg, [&] {
        QTest::mouseClick(dlg.btnPreview, Qt::LeftButton);
        // Shown removes the message it finds, so each of the three steps has to bring its own
        // ERRMSG999; one left from an earlier step cannot pass for it.
        visibleAfterPreview = dlg.isVisible() && program.Shown("ERRMSG999");
        QTest::mouseClick(dlg.btnPrint, Qt::LeftButton);
        visibleAfterPrint = dlg.isVisible() && program.Shown("ERRMSG999");
        // The folder dialog still has to be answered with Ok, because the export fills the report
        // after that, and the fill is what fails.
        ExportTo(dir.path(), QStringLiteral("out"), QStringLiteral("page"));
        QTest::mouseClick(dlg.btnSave, Qt::LeftButton);
        visibleAfterExport = dlg.isVisible() && program.Shown("ERRMSG999");
        // Ends the modal run; without it ShowModal would not return and the test would hang.
        QTest::mouseClick(dlg.btnClose, Qt::LeftButton);
    });
    dlg.ShowModal();
    EXPECT_TRUE(visibleAfterPreview);
    EXPECT_TRUE(visibleAfterPrint);
    EXPECT_TRUE(visibleAfterExport);
    // One attempt each for preview, print and export; the count rises before the throw.
    EXPECT_EQ(screen.Fills, 3);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("out/page.html"))));
    // After ShowModal returns, no modal window may be left to block the rest of the program.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Here the fill succeeds and the failure comes from the printer, whose output folder does not
// exist. The dialog has to treat it like a failed fill: report it and stay open.
TEST_F(PrintDialogTest, APrinterThatCannotWriteIsAFailure)
{
    TPrintTestScreen screen(0);
    TFrmPrintSave_Ver2 dlg(screen, &screen);
    dlg.show();
    dlg.Report().Printer().setOutputFileName(QStringLiteral("/nonexistent-folder/x/print.pdf"));
    QTest::mouseClick(dlg.btnPrint, Qt::LeftButton);
    EXPECT_TRUE(program.Shown("ERRMSG999"));
    EXPECT_TRUE(dlg.isVisible());
}

// Cancel is not a failure: no message is expected, and the dialog closes and brings the screen
// back, whereas after an error it stays open.
TEST_F(PrintDialogTest, CancelledExportWritesNothingAndClosesTheDialog)
{
    QTemporaryDir dir;
    TPrintTestScreen screen(0);
    TFrmPrintSave_Ver2 dlg(screen, &screen);
    dlg.show();
    OnModal<TFrmSelectDir>([&](TFrmSelectDir *d) {
        d->SelectFolder(dir.path());
        // A folder name is typed before Cancel, so the test also shows that the folder is not
        // created ahead of Ok.
        d->ediDir->setText(QStringLiteral("out"));
        QTest::mouseClick(d->btnCancel, Qt::LeftButton);
    });
    QTest::mouseClick(dlg.btnSave, Qt::LeftButton);
    EXPECT_EQ(screen.Fills, 0);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(screen.Shown);
}

// The exported page: every picture it names is there, texts as typed,
// UTF-8 with its charset, comment lines on their own lines.
TEST_F(PrintDialogTest, ExportWritesThePageAndEveryPictureItNames)
{
    // The entries mix Japanese text with characters that mean something in HTML, so both the
    // encoding and the escaping are tested in one export.
    QTemporaryDir dir;
    TPrintTestScreen screen(0);
    screen.ediResSelCyl->setText(QStringLiteral("シリンダ <CX-32>"));
    TFrmPrintSave_Ver2 dlg(screen, &screen);
    dlg.show();
    dlg.ediTitle->setText(QStringLiteral("<b>&\"Lifter\""));
    dlg.ediReg->setText(QStringLiteral("山田"));
    dlg.memComment->setPlainText(QStringLiteral("one <i>\ntwo & three"));
    ExportTo(dir.path(), QStringLiteral("out"), QStringLiteral("Case 1"));
    QTest::mouseClick(dlg.btnSave, Qt::LeftButton);
    EXPECT_TRUE(program.Messages.isEmpty()) << program.Messages.join(QLatin1Char('|')).toStdString();
    // The page name plus an underscore goes before the picture names, which keeps pages in one
    // folder apart: ChartTop becomes "Case 1_ChartTop.bmp".
    EXPECT_EQ(dlg.FilePrefix, QStringLiteral("Case 1_"));
    const QString folder = dir.filePath(QStringLiteral("out"));
    const QString html = ReadText(folder + QStringLiteral("/Case 1.html"));
    ASSERT_FALSE(html.isEmpty());
    EXPECT_TRUE(html.contains(QStringLiteral("charset=utf-8")));
    EXPECT_TRUE(html.contains(QStringLiteral("Title : &lt;b&gt;&amp;&quot;Lifter&quot;")));
    // The raw text must be absent too; finding the escaped form alone would not rule out a second,
    // unescaped copy.
    EXPECT_FALSE(html.contains(QStringLiteral("<b>&\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("シリンダ &lt;CX-32&gt;")));
    EXPECT_TRUE(html.contains(QStringLiteral("山田")));
    // The typed tag is escaped while the line break becomes a real br tag, so escaping must not be
    // applied to the inserted tag.
    EXPECT_TRUE(html.contains(QStringLiteral("one &lt;i&gt;<br>two &amp; three")));
    const QStringList sources = ImageSources(html);
    EXPECT_EQ(sources, (QStringList{QStringLiteral("Case 1_ChartTop.bmp"), QStringLiteral("Case 1_ChartDown.bmp"),
                                    QStringLiteral("Case 1_Huilu.bmp")}));
    // QImage is null for a file that is missing or cannot be decoded, so a name in the page is not
    // enough.
    for (const QString &s : sources)
        EXPECT_FALSE(QImage(folder + QLatin1Char('/') + s).isNull()) << s.toStdString();
    // Each picture shown at its own size: a chart squeezed into its cell
    // has axis numbers too small to read.
    static const QRegularExpression sized(QStringLiteral("<img src=\"([^\"]+)\" width=\"(\\d+)\" height=\"(\\d+)\""));
    // Counts the img tags that carry both sizes. A tag without them does not match and would slip
    // past the loop, so the count is compared with all sources afterwards.
    int shownSized = 0;
    for (auto it = sized.globalMatch(html); it.hasNext(); ++shownSized) {
        const QRegularExpressionMatch m = it.next();
        EXPECT_EQ(QSize(m.captured(2).toInt(), m.captured(3).toInt()),
                  QImage(folder + QLatin1Char('/') + m.captured(1)).size())
            << m.captured(1).toStdString();
    }
    EXPECT_EQ(shownSized, sources.size());
    // The stacked circuit: the circuit image above the valve part.
    EXPECT_EQ(QImage(folder + QStringLiteral("/Case 1_Huilu.bmp")).size(), QSize(276, 222));
    // Only the page and its pictures, nothing else anywhere.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 4);
    // The four files are Case 1.html and its three bitmaps. The folder above must hold "out" and
    // nothing else.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{QStringLiteral("out")});
    EXPECT_FALSE(dlg.isVisible());
    // Optional: keeps a copy to look at, since the temporary folder is removed when the test ends.
    // QFile::copy does not overwrite, so files of an earlier run in that folder stay as they were.
    if (qEnvironmentVariableIsSet("CRV_PRINT_EXPORT_DIR")) {
        const QString keep = qEnvironmentVariable("CRV_PRINT_EXPORT_DIR");
        QDir().mkpath(keep);
        for (const QString &f : QDir(folder).entryList(QDir::Files))
            QFile::copy(folder + QLatin1Char('/') + f, keep + QLatin1Char('/') + f);
    }
}

// Kind 2 sets only the impact picture, so this checks that a picture the report lacks gives
// neither a file nor an img tag that points nowhere.
TEST_F(PrintDialogTest, ShockPageNamesOnlyThePicturesItWrites)
{
    QTemporaryDir dir;
    TPrintTestScreen screen(2);
    TFrmPrintSave_Ver2 dlg(screen, &screen);
    dlg.show();
    ExportTo(dir.path(), QStringLiteral("abs"), QStringLiteral("shock"));
    QTest::mouseClick(dlg.btnSave, Qt::LeftButton);
    const QString folder = dir.filePath(QStringLiteral("abs"));
    const QString html = ReadText(folder + QStringLiteral("/shock.html"));
    ASSERT_FALSE(html.isEmpty());
    // The impact picture is there; the cylinder picture and the result
    // picture are empty, so the page shows none of them.
    EXPECT_EQ(ImageSources(html), QStringList{QStringLiteral("shock_Impact.bmp")});
    // The heading is printed although the cylinder picture below it is empty.
    EXPECT_TRUE(html.contains(QStringLiteral("Driving cylinder")));
    // entryList sorts by name, and the dot sorts before the underscore, so the page comes first.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              (QStringList{QStringLiteral("shock.html"), QStringLiteral("shock_Impact.bmp")}));
    EXPECT_EQ(dlg.Report().FormName(), QStringLiteral("FrmPrintAbs"));
    EXPECT_TRUE(screen.Shown);
}

// The page cannot replace what lies under its name: the export stops with
// ERRMSG999 and leaves no page and no half-written file.
TEST_F(PrintDialogTest, AnExportThatCannotWriteItsPageLeavesNoPage)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    // A folder takes the name of the page, so the file cannot be put in its place, even after the
    // user agreed to overwrite.
    QDir().mkpath(out + QStringLiteral("/page.html"));
    TPrintTestScreen screen(0);
    TFrmPrintSave_Ver2 dlg(screen, &screen);
    dlg.show();
    program.Answers = {mrYes, mrYes};   // into the existing folder, over the page
    ExportTo(dir.path(), QStringLiteral("out"), QStringLiteral("page"));
    QTest::mouseClick(dlg.btnSave, Qt::LeftButton);
    EXPECT_TRUE(program.Shown("ERRMSG999"));
    EXPECT_TRUE(dlg.isVisible());
    // The obstacle has to survive: the export may not delete it to make room.
    EXPECT_TRUE(QFileInfo(out + QStringLiteral("/page.html")).isDir());
    // Bitmaps may remain, but nothing else. Hidden files are listed too, so a temporary file with
    // a leading dot would be found; the page.html folder is not a file and does not appear.
    for (const QString &f : QDir(out).entryList(QDir::Files | QDir::Hidden))
        EXPECT_TRUE(f.endsWith(QStringLiteral(".bmp"))) << f.toStdString();
}

// The dialogs in English and Japanese; with CRV_PRINT_SHOTS set, their
// pictures are kept in that folder for a look.
TEST(PrintDialogLanguages, DialogsTakeTheTextsOfTheLanguage)
{
    // Uses no fixture, because each round needs a PrintProgram with its own language. It is
    // declared first in the loop body, so it goes last, after the dialogs, and before the next
    // round installs another.
    struct Lan { const char *name; const char *title; const char *dirLabel; };
    for (const Lan &lan : {Lan{"English", "Title", "Directory"}, Lan{"Japanese", "タイトル", "フォルダ"}}) {
        PrintProgram program(lan.name);
        TPrintTestScreen screen(0);
        TFrmPrintSave_Ver2 dlg(screen, &screen);
        dlg.show();
        dlg.ediTitle->setText(QStringLiteral("Lifter"));
        EXPECT_EQ(dlg.labPrintTitle->text(), QString::fromUtf8(lan.title));
        TFrmSelectDir select;
        select.show();
        select.SelectFolder(QDir::homePath());
        EXPECT_EQ(select.Label1->text(), QString::fromUtf8(lan.dirLabel));
        // grab renders the widget into a pixmap, so the check works without capturing the screen.
        const QImage shot = dlg.grab().toImage();
        EXPECT_FALSE(shot.isNull());
        if (qEnvironmentVariableIsSet("CRV_PRINT_SHOTS")) {
            const QString folder = qEnvironmentVariable("CRV_PRINT_SHOTS");
            QDir().mkpath(folder);
            shot.save(folder + QStringLiteral("/print_%1.png").arg(QLatin1String(lan.name)));
            select.grab().save(folder + QStringLiteral("/selectdir_%1.png").arg(QLatin1String(lan.name)));
        }
    }
}
