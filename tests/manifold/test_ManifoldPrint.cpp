// The manifold screen's prints: the station report as the screen shows it,
// the overview pictures, and the exported pages with every linked picture.
#include "CircuitPrintTest.h"
#include "CushionCases.h"
#include "ManifoldFixture.h"

#include "UComponentUnit.h"
#include "UCushionPage.h"
#include "UFrmCommFittings.h"
#include "UFrmManifold.h"
#include "UFrmPrintSave.h"
#include "UFrmSelectDir.h"
#include "UHtmlExport.h"
#include "UManifoldCopy.h"
#include "UManifoldPicture.h"
#include "UManifoldReport.h"
#include "UMessageText.h"
#include "UPickerWidgets.h"
#include "UReport.h"
#include "UXMLLan.h"
#include "UNumberText.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <map>

namespace {

// Checks that what the manifold screen prints agrees with what it shows, both in the report's
// captions and pictures and in the exported HTML. The fixture's Calculate brings a two-station
// case to the individual result page; a TManifoldPrintSource then wraps that screen and a
// TFrmPrintSave fills its report from the source. Kind 2 is the report of one station and kind 4
// the overview of all stations. Exported files go to a temporary folder, and some are also copied
// below CRV_SCREENSHOT_DIR when that variable is set.
void Shots(const QString &from, const char *to)
{
    if (const QByteArray shots = qgetenv("CRV_SCREENSHOT_DIR"); !shots.isEmpty()) {
        const QString dest = QString::fromLocal8Bit(shots) + '/' + to;
        QDir().mkpath(dest);
        for (const QString &file : QDir(from).entryList(QDir::Files))
            QFile::copy(from + '/' + file, dest + '/' + file);
    }
}

// Keeps the picker and dialog hooks of TFrmManifold and restores them after each test, so a lambda
// that holds this never outlasts its fixture. Models for the pickers are looked up in wanted by
// component kind.
class ManifoldPrintTest : public ManifoldFixture
{
protected:
    void SetUp() override
    {
        ManifoldFixture::SetUp();
        // Registered here, before any test asks a print dialog for its report.
        RegisterManifoldReports();
        savedPicker = TFrmManifold::PickerRun;
        savedDialog = TFrmManifold::DialogRun;
        TFrmManifold::PickerRun = [this](TFrmCommFittings &p) {
            return PickModel(p, wanted.count(p.ComponentKind) ? wanted[p.ComponentKind] : QString());
        };
        ctrl.NewCase = true;
    }
    void TearDown() override
    {
        TFrmManifold::PickerRun = savedPicker;
        TFrmManifold::DialogRun = savedDialog;
        // One test makes Japanese the default locale for the whole process, so the C locale is set
        // again for the next test.
        QLocale::setDefault(QLocale::c());
        ManifoldFixture::TearDown();
    }
    void Click(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    void Pick(QToolButton *b, int kind, const QString &model)
    {
        // Must come before the click: the picker opened by it reads this entry.
        wanted[kind] = model;
        Click(b);
    }
    // Two equal stations with the given cylinder, calculated, on
    // "Individual Result".
    void Calculate(TFrmManifold &s, const QString &cylinder = QStringLiteral("32-"))
    {
        Click(s.BtnNext_Input);
        Pick(s.Manifoldnum.Button, pkManifold, "XM5-M2");
        Pick(s.SilencerNum.Button, pkSilencer, "XSA-02");
        Click(s.Btn[0]);
        Pick(s.Cyinder.Button, pkCylinder, cylinder);
        Pick(s.SolenoidValue.Button, pkValve, QString());
        Pick(s.SpeedR.Button, pkSpeedConR, QString());
        Pick(s.PipingR.Button, pkTubeR, "XTN0640");
        // Copies station 1 onto station 2 in the copy dialog, which makes the two stations equal
        // without picking the models twice.
        TFrmManifold::DialogRun = [](QDialog &d) {
            auto &copy = static_cast<TFrmManifoldCopy &>(d);
            copy.BaseButtons[1]->click();
            copy.DestButtons[1]->click();
            return true;
        };
        Click(s.BtnCopy_Input);
        // Emptied so that the text of a failed check below holds just the messages of the
        // calculation.
        Messages.clear();
        Click(s.BtnCalNext_Input);
        ASSERT_EQ(s.nbManifold->currentIndex(), mpCommonResult) << Messages.join('\n').toStdString();
        Click(s.BtnToCacl_Result);
        ASSERT_EQ(s.nbManifold->currentIndex(), mpIndividualResult);
    }

    std::map<int, QString> wanted;
    std::function<bool(TFrmCommFittings &)> savedPicker;
    std::function<bool(QDialog &)> savedDialog;
};

} // namespace

TEST_F(ManifoldPrintTest, StationReportAndPagesCopyTheScreen)
{
    // Declared before the print source and the dialog, so it is destroyed after them; both are
    // made from this screen.
    auto screen = std::make_unique<TFrmManifold>(nullptr, 2);
    TFrmManifold &s = *screen;
    s.show();
    Calculate(s);
    ASSERT_TRUE(s.BtnPrint_Individual->isEnabled());
    ASSERT_TRUE(s.BtnPrint_Result->isEnabled());

    // Set after the calculation, to show that the report's date does not follow the locale: 5
    // November 2026 must still read 2026-11-05, with the day padded to two digits.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    TManifoldPrintSource source(s, 2);
    TFrmPrintSave dlg(source, &s);
    dlg.dtpDate->setDate(QDate(2026, 11, 5));
    dlg.FillCircuitReport(2);
    TReport &r = dlg.Report();
    EXPECT_EQ(r.FormName(), "FrmPrintManifold");
    // No title has been typed in this dialog, so the caption ends after its prefix.
    EXPECT_EQ(r.Caption("QRLabel1"), "Title : ");
    EXPECT_EQ(r.Caption("QRLabel121"), "Date : 2026-11-05");
    // The number in the caption counts from 1 while Station counts from 0, so NO.1 goes with
    // Station(0).
    EXPECT_EQ(r.Caption("QRLabelModel"), "NO.1 " + s.LblCicuitName->text() + ": " + s.Station(0).Wiz.CylName.Get());
    EXPECT_EQ(r.Caption("QRLabel2"), "Common parts");
    EXPECT_EQ(r.Caption("QRLabel15"), s.EdtManifoldnum->text());
    EXPECT_EQ(r.Caption("QRLabel17"), s.Station(0).Wiz.LOD_CYLINDER.Get());
    EXPECT_EQ(r.Caption("QRLabel6"), s.ModelShow[0].Label->text() + ": ");
    // Supply and exhaust always in brackets.
    EXPECT_TRUE(r.Caption("QRLabel25").startsWith('(') && r.Caption("QRLabel25").endsWith(')'));
    EXPECT_TRUE(r.Caption("QRLabel26").startsWith("(" + s.CommonShow[2].Label->text() + " "));
    // No quick exhaust in this case: no opening beside its empty row.
    EXPECT_TRUE(r.Caption("QRLabel18").isEmpty());
    EXPECT_TRUE(r.Caption("QRLabel29").isEmpty());
    // The station pressure with its own box's unit; common pressure with the common unit.
    EXPECT_EQ(r.Caption("QRLabel60"), s.ConditionShow[4].Edit->text() + ' ' + s.ConditionShow[4].Unit->text());
    EXPECT_EQ(r.Caption("QRLabel47"), s.CommonShow[5].Edit->text() + ' ' + s.CommonShow[5].Unit->text());
    EXPECT_EQ(r.Caption("QRLabel58"), s.ConditionShow[3].Edit->text() + ' ' + s.ConditionShow[3].Unit->text());
    EXPECT_EQ(r.Caption("QRLabel76"), s.ResultShow[0].Edit->text() + ' ' + s.ResultShow[0].Unit->text());
    EXPECT_EQ(r.Caption("QRLabel35"), s.ResultShow[8].Edit->text() + ' ' + s.ResultShow[8].Unit->text());
    EXPECT_EQ(r.Caption("QRLabel90"), s.panCushionRes->EdtEnergy->text() + ' ' + s.panCushionRes->SbEnergy->text());
    // The station's picture must reach the report without the highlight that marks a selection on
    // the screen.
    const QImage column = r.Picture("imaCSQ");
    ASSERT_FALSE(column.isNull());
    EXPECT_EQ(column.height(), kStationPictureHeight - 65);
    // Samples every third pixel in both directions, which keeps the scan short. The mask drops the
    // alpha byte, so the comparison is on red, green and blue alone, and ASSERT stops at the first
    // hit instead of reporting each one.
    for (int y = 0; y < column.height(); y += 3)
        for (int x = 0; x < column.width(); x += 3)
            ASSERT_NE(column.pixel(x, y) & 0xFFFFFF, kHighlightColour) << x << "," << y;

    // The exported station page and the overview page.
    QTemporaryDir dir;
    {
        TManifoldPrintSource one(s, 2);
        TFrmPrintSave d(one, &s);
        // The title holds characters that HTML reserves and the comment holds a line break. They
        // must come out as entities and as a br tag, so the break in the comment adds no line to
        // the 52 counted below.
        d.ediTitle->setText("Press <line> & co");
        d.memComment->setPlainText("one\ntwo");
        Export(d, dir.path(), "station");
    }
    const QString html = ReadText(dir.filePath("export/station.html"));
    ASSERT_FALSE(html.isEmpty());
    EXPECT_EQ(html.count('\n'), 52);
    EXPECT_TRUE(html.contains("Title : Press &lt;line&gt; &amp; co"));
    EXPECT_TRUE(html.contains("one<br>two"));
    // The list is compared in order and in full, so a missing, extra or swapped picture fails.
    EXPECT_EQ(LinkedPictures(html, dir.filePath("export")),
              QStringList({"station_ChartTop.bmp", "station_ChartDown.bmp", "station_Huilu.bmp"}));
    {
        TManifoldPrintSource all(s, 4);
        TFrmPrintSave d(all, &s);
        // The dialog's station count is set before the report is filled, and the same count goes
        // to BuildCircuitHtmlPage below. The prefix overview_ there becomes the start of the
        // picture's file name.
        d.StationCount = s.StationCount();
        d.FillCircuitReport(4);
        ASSERT_TRUE(WriteHtmlExport(dir.path(), "export", "overview",
                                    BuildCircuitHtmlPage(d.Report(), 4, "overview_", d.StationCount)));
    }
    const QString overview = ReadText(dir.filePath("export/overview.html"));
    EXPECT_EQ(overview.count('\n'), 7);
    EXPECT_EQ(LinkedPictures(overview, dir.filePath("export")), QStringList{"overview_AllCalculate.bmp"});
    Shots(dir.filePath("export"), "manifold_html");
}

// Above ten stations the overview is two pictures; the export links both.
TEST_F(ManifoldPrintTest, ElevenStationsGiveTwoOverviewPictures)
{
    // Takes the last count with one picture and the first with two. With 10 stations imgPrint is
    // filled and the imgPrintMani pair is null; with 11 it is the other way round. Nothing is
    // calculated first, so the overview has to be available without results.
    for (int n : {10, 11}) {
        auto screen = std::make_unique<TFrmManifold>(nullptr, n);
        TManifoldPrintSource source(*screen, 4);
        TFrmPrintSave dlg(source, screen.get());
        dlg.StationCount = n;
        TReport &r = dlg.Report();
        EXPECT_EQ(r.FormName(), "FrmPrintCommon");
        EXPECT_EQ(r.Picture("imgPrint").isNull(), n == 11) << n;
        EXPECT_EQ(r.Picture("imgPrintMani1").isNull(), n == 10) << n;
        EXPECT_EQ(r.Picture("imgPrintMani2").isNull(), n == 10) << n;
        if (n == 11) {
            // Both halves must have the same size, even though 11 stations cannot be shared out
            // equally.
            EXPECT_EQ(r.Picture("imgPrintMani1").size(), r.Picture("imgPrintMani2").size());
        }
        QTemporaryDir dir;
        ASSERT_TRUE(WriteHtmlExport(dir.path(), "export", "all", BuildCircuitHtmlPage(r, 4, "all_", n)));
        const QString html = ReadText(dir.filePath("export/all.html"));
        EXPECT_EQ(LinkedPictures(html, dir.filePath("export")).size(), n == 11 ? 2 : 1) << n;
        if (n == 11)
            Shots(dir.filePath("export"), "manifold_html11");
    }
}

// The cushion check against a hand calculation, where the absorber's thrust
// work decides the verdict, and the station report that shows it.
TEST_F(ManifoldPrintTest, AbsorberThrustWorkDecidesTheVerdictOnScreenAndInTheReport)
{
    for (const TCushionCase &c : {kCushionPull32, kCushionPush50}) {
        SCOPED_TRACE(c.what);
        auto screen = std::make_unique<TFrmManifold>(nullptr, 2);
        TFrmManifold &s = *screen;
        s.show();
        Calculate(s, QString::fromLatin1(c.bore));
        ASSERT_EQ(s.CurStation(), 0);
        // Makes sure that the picked model is the cylinder the hand calculation was made for,
        // before its conditions are applied.
        ASSERT_EQ(+s.Station(0).Wiz.SelectCylinderID, c.cylinderId);
        // The case's conditions and what the circuit library gave at the
        // stroke end (gauge MPa).
        ApplyCushionConditions(c, s.Station(0).Wiz);
        // Overwrites the simulated end speed and pressure, so the verdict depends on the case's
        // fixed numbers. This has to follow Calculate, which fills Res, and come before the
        // cushion check is opened.
        s.Design.Case.Res[0].RES_ENDSPEED = c.endSpeed;
        s.Design.Case.Res[0].RES_ENDPRESS = c.endPressure;

        Click(s.SbCushionCalc);
        TCushionPage &p = *s.panCushionRes;
        QRadioButton *high = p.RbCushion[std::size_t(kHighShockAbsorber)];
        ASSERT_TRUE(high->isEnabled());
        // Clicked near the left edge, at half height, because a radio button takes clicks on its
        // indicator and text, and the centre of a wide one can lie beyond them.
        QTest::mouseClick(high, Qt::LeftButton, {}, QPoint(5, high->height() / 2));
        ASSERT_TRUE(high->isChecked());
        Click(p.btnCalc);
        // The stored number is held to 1e-6, but the text in the box only to 0.01, since it is
        // rounded for display. Text that is no number reads as -1.
        EXPECT_NEAR(p.SbEnergy->CurNum, c.total, 1e-6);
        EXPECT_NEAR(p.SbAllowable->CurNum, c.allowable, 1e-9);
        EXPECT_NEAR(StrToFloatDef(p.EdtEnergy->text(), -1), c.total, 0.01) << p.EdtEnergy->text().toStdString();
        EXPECT_TRUE(p.OutOfRange());
        const TXMLLan &lan = *ctrl.XMLLan;
        // The expected verdict is read from the loaded language catalogue, so the check does not
        // depend on the wording.
        EXPECT_EQ(p.LblOutInfo1->text(), lan.GetCatalogText("NaviText", "211", "Title_Name"));

        // The station report runs the check again and prints the same figures.
        TManifoldPrintSource source(s, 2);
        TFrmPrintSave dlg(source, &s);
        dlg.FillCircuitReport(2);
        TReport &r = dlg.Report();
        const QString energy = p.EdtEnergy->text() + ' ' + p.SbEnergy->text();
        EXPECT_EQ(r.Caption("QRLabel90"), energy);
        EXPECT_EQ(r.Caption("QRLabel91"), p.EdtAllowable->text() + ' ' + p.SbAllowable->text());
        EXPECT_EQ(r.Caption("QRLabel92"), lan.GetCatalogText("NaviText", "211", "Title_Name"));
        EXPECT_EQ(r.Caption("QRLabel96"), high->text());
        // Checked a second time because filling the report repeats the cushion check; the figure
        // on the screen must still be the same afterwards.
        EXPECT_NEAR(p.SbEnergy->CurNum, c.total, 1e-6);
        const THtmlPage page = BuildCircuitHtmlPage(r, 2, QStringLiteral("station"));
        // The figure is passed through HtmlText before the search, so the text looked for is
        // escaped as HTML.
        EXPECT_TRUE(page.Lines.join('\n').contains(HtmlText(energy)));
    }
}
