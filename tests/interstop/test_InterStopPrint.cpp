// The special-function screen's print: the result report as the screen
// shows it and its exported page with every linked picture.
#include "CircuitPrintTest.h"
#include "InterStopFixture.h"

#include "UFrmPrintSave.h"
#include "UFrmSelectDir.h"
#include "UInterStopReport.h"
#include "UMessageText.h"
#include "UReport.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace {



// Checks the printed report against the live screen, then the web page exported from it. One
// calculated case feeds everything: a print source wraps the screen, the dialog fills its report
// from that source, and the captions are compared with the texts of the screen's own widgets. The
// test then changes the screen, by a unit switch and a disabled tab, and fills the same report
// again to see the change arrive. Last, a second dialog saves to a temporary folder and the
// written file is read back.
class InterStopPrintTest : public InterStopFixture
{
protected:
    void SetUp() override
    {
        InterStopFixture::SetUp();
        RegisterInterStopReport();
    }
    void TearDown() override
    {
        // The default locale belongs to the whole process. Resetting it here rather than in the
        // test body also covers a failed ASSERT, which leaves the body early but still runs
        // TearDown.
        QLocale::setDefault(QLocale::c());
        InterStopFixture::TearDown();
    }
};

} // namespace

TEST_F(InterStopPrintTest, ReportCopiesTheScreenAndThePageLinksItsPictures)
{
    TFrmInterStop &s = StandardCase();
    Click(s.BtnCalc_Page2);
    ASSERT_EQ(s.nbInterStop->currentIndex(), TFrmInterStop::pgResult) << Messages.join(',').toStdString();
    ASSERT_TRUE(s.BtnPrint_Page3->isEnabled());
    ASSERT_TRUE(s.TabCondensation->isEnabled());

    // Set only after the screen has been calculated. French writes a decimal comma and puts the
    // day first, yet the captions must still equal the screen's texts and the date must read
    // 2026-01-02.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    TInterStopPrintSource source(s);
    TFrmPrintSave dlg(source, &s);
    dlg.dtpDate->setDate(QDate(2026, 1, 2));
    dlg.FillCircuitReport(0);
    // A reference, so each later fill of dlg shows through r without fetching the report again.
    TReport &r = dlg.Report();
    EXPECT_EQ(r.FormName(), "FrmPrintRes_Ver2");
    EXPECT_EQ(r.Caption("QRLabel1"), "Title : ");
    EXPECT_EQ(r.Caption("QRLabel121"), "Date : 2026-01-02");
    // Parts: name, model and quantity as shown, with the fittings and their quantities.
    EXPECT_EQ(r.Caption("QRLabel16"), "XD2[]40-100");
    EXPECT_EQ(r.Caption("QRLabel17"), "XV1120-01");
    EXPECT_EQ(r.Caption("QRLabel123"), "2");
    EXPECT_EQ(r.Caption("QRLabel7"), "Fitting 1");
    EXPECT_EQ(r.Caption("QRLabel90"), "Qty");
    EXPECT_EQ(r.Caption("QRLabel6"), "Model");
    // Without this, the comparison that follows would also pass with both texts empty.
    EXPECT_FALSE(s.ediResSelSolJoin1->text().isEmpty());
    EXPECT_EQ(r.Caption("QRLabel25"), s.ediResSelSolJoin1->text());
    EXPECT_EQ(r.Caption("QRLabel128"), s.ediSelSolJoinNum1->text());
    // Pins the number itself; the line before only proves that report and screen agree.
    EXPECT_EQ(r.Caption("QRLabel128"), "2");
    EXPECT_EQ(r.Caption("QRLabel33"), s.ediResSelSolJoin2->text());
    EXPECT_EQ(r.Caption("QRLabel24"), s.ediResSelCylJoin1->text());
    EXPECT_EQ(r.Caption("QRLabel28"), s.ediResSelFlowJoin1->text());
    // Conditions from the page: value, a blank, the page's unit; the
    // regulated pressure after the quick-exhaust opening.
    EXPECT_EQ(r.Caption("QRLabel53"), s.EdtStroke_Disp->text() + ' ' + s.BtnStroke_Disp->text());
    EXPECT_EQ(r.Caption("QRLabel56"), s.EdtAmbient_Disp->text() + ' ' + s.BtnAmbient_Disp->text());
    EXPECT_EQ(r.Caption("QRLabel31"), s.findChild<QLabel *>("LblAmbient_Disp")->text() + ": ");
    EXPECT_EQ(r.Caption("QRLabel57"), s.EdtPipingLengthR_Disp->text() + ' ' + s.BtnPipingLengthR_Disp->text());
    EXPECT_EQ(r.Caption("QRLabel64"), s.ediFactorRes1->text());
    EXPECT_EQ(r.Caption("QRLabel50"), s.findChild<QLabel *>("LblQuickOpenging_Disp")->text() + ": ");
    // No quick-exhaust valve: the opening is empty and so is its value, not a lone unit.
    EXPECT_TRUE(s.EdtQuickOpenging_Disp->text().isEmpty());
    EXPECT_EQ(r.Caption("QRLabel66"), "");
    EXPECT_EQ(r.Caption("QRLabel49"), "Regulated pressure: ");
    EXPECT_EQ(r.Caption("QRLabel67"), s.EdtPressure_Disp->text() + ' ' + s.BtnPressure_Disp->text());
    EXPECT_EQ(r.Caption("QRLabel150"), "");
    // A unit switched on the page is the unit of the report.
    const QString stroke = r.Caption("QRLabel53");
    // The old caption was copied above because the next fill replaces it. Equality with the screen
    // alone would also hold if the click had switched nothing, so the new caption must differ from
    // that copy too.
    ctrl.UnitFreedom = true;  // unit switches are free
    Click(s.BtnStroke_Disp);
    dlg.FillCircuitReport(0);
    EXPECT_EQ(r.Caption("QRLabel53"), s.EdtStroke_Disp->text() + ' ' + s.BtnStroke_Disp->text());
    EXPECT_NE(r.Caption("QRLabel53"), stroke);
    // Results of the system characteristics.
    EXPECT_EQ(r.Caption("QRLabel78"), s.EdtFullStrokeRes->text() + ' ' + s.BtnFullStrokeRes->text());
    // Cushion and condensation, the tab being enabled.
    EXPECT_EQ(r.Caption("QRLabel88"), MessageText("MSG0028"));
    EXPECT_EQ(r.Caption("QRLabel97"), s.EdtEnergy->text() + ' ' + s.BtnEnergy->text());
    EXPECT_FALSE(r.Caption("QRLabel113").isEmpty());
    EXPECT_EQ(r.Caption("QRLabel119"), s.ediConCalRes->text() + ' ' + s.findChild<QLabel *>("sbConCalRes")->text());
    EXPECT_FALSE(r.Picture("imaCSQ").isNull());

    // A disabled condensation tab leaves the rows and the result empty.
    s.TabCondensation->setEnabled(false);
    // Emptied by hand so that a calculation started by the fill would show up as new text in this
    // box.
    s.ediConCalRes->clear();
    dlg.FillCircuitReport(0);
    EXPECT_EQ(r.Caption("QRLabel102"), MessageText("MSG0029"));
    EXPECT_EQ(r.Caption("QRLabel113"), "");
    EXPECT_EQ(r.Caption("QRLabel119"), "");
    EXPECT_TRUE(s.ediConCalRes->text().isEmpty()) << "not overwritten by a re-run";
    EXPECT_TRUE(r.Lines("QRMemo2").isEmpty());
    // Put back before the export, which reads the same screen.
    s.TabCondensation->setEnabled(true);

    // The exported page.
    QTemporaryDir dir;
    {
        TInterStopPrintSource again(s);
        TFrmPrintSave d(again, &s);
        // The title holds characters that HTML reserves and the comment holds a line break, so the
        // page must escape the one and turn the other into a br tag.
        d.ediTitle->setText("Lift <2> & stop");
        d.memComment->setPlainText("a\nb");
        d.show();
        // The click on btnSave does not return until the folder dialog is closed, so its answer
        // has to be queued beforehand; the timer fires once an event loop runs.
        QTimer::singleShot(0, [&] {
            whenModal("FrmSelectDir", [&](QWidget *w) {
                auto *f = static_cast<TFrmSelectDir *>(w);
                f->SelectFolder(dir.path());
                f->ediDir->setText("export");
                f->ediFileName->setText("special");
                Click(f->btnOk);
            });
        });
        Click(d.btnSave);
        EXPECT_FALSE(d.isVisible());
    }
    const QString html = ReadText(dir.filePath("export/special.html"));
    ASSERT_FALSE(html.isEmpty());
    // The comment's own line break must not reach the file as a raw one, which would add to this
    // count.
    EXPECT_EQ(html.count('\n'), 6);
    EXPECT_TRUE(html.contains("Title : Lift &lt;2&gt; &amp; stop"));
    EXPECT_TRUE(html.contains("a<br>b"));
    EXPECT_TRUE(html.contains(s.ediResSelSolJoin1->text().toHtmlEscaped())) << "the fittings are on the page";
    QStringList links;
    static const QRegularExpression src("<img src=\"([^\"]+)\"");
    // Matches come in page order, and group 1 is the bare file name, looked up in the folder that
    // holds the page.
    for (auto it = src.globalMatch(html); it.hasNext();) {
        const QString file = it.next().captured(1);
        links << file;
        EXPECT_TRUE(QFile::exists(dir.filePath("export/" + file))) << file.toStdString();
    }
    // Compares the whole list, so a missing, repeated or reordered picture fails as well.
    EXPECT_EQ(links, QStringList({"special_ChartTop.bmp", "special_ChartDown.bmp", "special_Huilu.bmp"}));
    // The temporary folder is deleted when the test ends, so the exported files are copied out
    // when a screenshot folder is given.
    if (const QByteArray shots = qgetenv("CRV_SCREENSHOT_DIR"); !shots.isEmpty()) {
        const QString to = QString::fromLocal8Bit(shots) + "/interstop_html";
        QDir().mkpath(to);
        for (const QString &file : QDir(dir.filePath("export")).entryList(QDir::Files))
            QFile::copy(dir.filePath("export/" + file), to + '/' + file);
    }
}
