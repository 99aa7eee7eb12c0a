// The manifold screen's cushion check against a hand calculation, where the
// absorber's thrust work decides the verdict, and the station report that
// shows it.
#include "CushionCases.h"
#include "ManifoldFixture.h"

#include "UComponentUnit.h"
#include "UCushionPage.h"
#include "UFrmCommFittings.h"
#include "UFrmManifold.h"
#include "UFrmPrintSave.h"
#include "UHtmlExport.h"
#include "UManifoldCopy.h"
#include "UManifoldReport.h"
#include "UNumberText.h"
#include "UPickerWidgets.h"
#include "UReport.h"
#include "UXMLLan.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <map>

namespace {

// Drives the manifold screen through its own buttons. Pickers and dialogs the screen opens go
// through the static hooks PickerRun and DialogRun, which are replaced here so that none waits for
// a user. Pick records in wanted, per picker kind, the text a model number must hold, and
// PickModel looks for it when the picker opens.
class ManifoldCushion : public ManifoldFixture
{
protected:
    void SetUp() override
    {
        ManifoldFixture::SetUp();
        RegisterManifoldReports();
        // The hooks are static and so shared by all manifold screens in the process. The old ones
        // are put back in TearDown, because the new picker hook captures this fixture and must not
        // outlive it.
        savedPicker = TFrmManifold::PickerRun;
        savedDialog = TFrmManifold::DialogRun;
        TFrmManifold::PickerRun = [this](TFrmCommFittings &p) {
            // A kind without an entry, or with an empty one, takes the first model the picker
            // lists.
            return PickModel(p, wanted.count(p.ComponentKind) ? wanted[p.ComponentKind] : QString());
        };
        ctrl.NewCase = true;
    }
    void TearDown() override
    {
        TFrmManifold::PickerRun = savedPicker;
        TFrmManifold::DialogRun = savedDialog;
        ManifoldFixture::TearDown();
    }
    void Click(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    void Pick(QToolButton *b, int kind, const QString &model)
    {
        // The text must be stored before the click, since the picker hook reads it while the click
        // is being handled.
        wanted[kind] = model;
        Click(b);
    }
    // Two equal stations with the case's cylinder, calculated, on "Individual Result".
    void Calculate(TFrmManifold &s, const TCushionCase &c)
    {
        Click(s.BtnNext_Input);
        Pick(s.Manifoldnum.Button, pkManifold, "XM5-M2");
        Pick(s.SilencerNum.Button, pkSilencer, "XSA-02");
        Click(s.Btn[0]);
        Pick(s.Cyinder.Button, pkCylinder, QString::fromLatin1(c.bore));
        Pick(s.SolenoidValue.Button, pkValve, QString());
        Pick(s.SpeedR.Button, pkSpeedConR, QString());
        Pick(s.PipingR.Button, pkTubeR, "XTN0640");
        TFrmManifold::DialogRun = [](QDialog &d) {
            auto &copy = static_cast<TFrmManifoldCopy &>(d);
            // The same index means two different stations: source button 0 is "None", so 1 is
            // station 1, while the destination boxes count from 0, so 1 is station 2. Station 1 is
            // thus copied onto station 2.
            copy.BaseButtons[1]->click();
            copy.DestButtons[1]->click();
            return true;
        };
        Click(s.BtnCopy_Input);
        // Clearing here leaves only the messages of the calculation itself for the failure text
        // below.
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

}  // namespace

// Runs each cushion case on a screen of its own: calculate the circuit, put the case's figures in
// place, check the cushion page, then check that the station report and its HTML page carry the
// same texts.
TEST_F(ManifoldCushion, AbsorberThrustWorkDecidesTheVerdictOnScreenAndInTheReport)
{
    for (const TCushionCase &c : {kCushionPull32, kCushionPush50}) {
        SCOPED_TRACE(c.what);
        auto screen = std::make_unique<TFrmManifold>(nullptr, 2);
        TFrmManifold &s = *screen;
        s.show();
        Calculate(s, c);
        ASSERT_EQ(s.CurStation(), 0);
        ASSERT_EQ(+s.Station(0).Wiz.SelectCylinderID, c.cylinderId);
        // The case's conditions and what the circuit library gave at the
        // stroke end (gauge MPa).
        ApplyCushionConditions(c, s.Station(0).Wiz);
        // These overwrite what the calculation just stored, so they must come after Calculate and
        // before SbCushionCalc is clicked. The expected energy then rests on the case's figures
        // and not on the library's result.
        s.Design.Case.Res[0].RES_ENDSPEED = c.endSpeed;
        s.Design.Case.Res[0].RES_ENDPRESS = c.endPressure;

        Click(s.SbCushionCalc);
        TCushionPage &p = *s.panCushionRes;
        QRadioButton *high = p.RbCushion[std::size_t(kHighShockAbsorber)];
        ASSERT_TRUE(high->isEnabled());
        // Clicks 5 pixels from the left edge at half height, where the indicator stands. A radio
        // button ignores clicks beyond its indicator and text, so the centre of a wide one could
        // miss.
        QTest::mouseClick(high, Qt::LeftButton, {}, QPoint(5, high->height() / 2));
        ASSERT_TRUE(high->isChecked());
        Click(p.btnCalc);
        EXPECT_NEAR(p.SbEnergy->CurNum, c.total, 1e-6);
        EXPECT_NEAR(p.SbAllowable->CurNum, c.allowable, 1e-9);
        // The box shows a rounded text, hence the wider tolerance than for CurNum. Text that is no
        // number reads as -1 and fails.
        EXPECT_NEAR(StrToFloatDef(p.EdtEnergy->text(), -1), c.total, 0.01) << p.EdtEnergy->text().toStdString();
        EXPECT_TRUE(p.OutOfRange());
        const TXMLLan &lan = *ctrl.XMLLan;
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
        // Filling the report repeats the check, and this makes sure the page still holds the same
        // energy afterwards.
        EXPECT_NEAR(p.SbEnergy->CurNum, c.total, 1e-6);
        const THtmlPage page = BuildCircuitHtmlPage(r, 2, QStringLiteral("station"));
        EXPECT_TRUE(page.Lines.join('\n').contains(HtmlText(energy)));
    }
}
