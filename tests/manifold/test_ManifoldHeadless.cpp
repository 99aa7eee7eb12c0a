// A manifold case saved by the screen runs through the circuit service with
// no widget at all and gives the values the screen shows for it.
#include "CircuitShown.h"
#include "ManifoldFixture.h"

#include "UCircuitCalc.h"
#include "UComponentUnit.h"
#include "UDesignFile.h"
#include "UFrmManifold.h"
#include "UGolbalCtrl.h"
#include "UIniFile.h"
#include "UListPanel.h"
#include "UManifoldCopy.h"
#include "UManifoldFile.h"
#include "UMessageText.h"
#include "UUnitManager.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <map>
#include <memory>

namespace {

// Builds and saves a three-station case on one screen, opens the file on a second screen to record
// the values it shows, then runs the same file through OpenDesignFile, ReadManifoldSections and
// RunCircuitCalc and compares the two. The fixture answers the modal parts: pickers take their
// model from wanted, and file dialogs return fixed names under Path. Those hooks live outside the
// fixture, so SetUp keeps the old ones and TearDown puts them back. The steps depend on their
// order, because the file saved first feeds both later runs.
class ManifoldHeadless : public ManifoldFixture
{
protected:
    void SetUp() override
    {
        ManifoldFixture::SetUp();
        savedPicker = TFrmManifold::PickerRun;
        savedDialog = TFrmManifold::DialogRun;
        savedUi = ManifoldDesignFileUi;
        // The lambda holds this, so it must be replaced again before the fixture object dies. A
        // kind with no entry in wanted passes an empty name to PickModel.
        TFrmManifold::PickerRun = [this](TFrmCommFittings &p) {
            return PickModel(p, wanted.count(p.ComponentKind) ? wanted[p.ComponentKind] : QString());
        };
        ManifoldDesignFileUi = [this](QWidget *) { return Ui(); };
        ctrl.NewCase = true;
    }
    void TearDown() override
    {
        TFrmManifold::PickerRun = savedPicker;
        TFrmManifold::DialogRun = savedDialog;
        ManifoldDesignFileUi = savedUi;
        ManifoldFixture::TearDown();
    }
    TDesignFileUi Ui()
    {
        TDesignFileUi ui;
        // The save name has no extension but the open name has .Man; the test expects the saved
        // file as headless.Man, so saving has to add it.
        ui.AskSaveName = [this](const QString &) { return Path("headless"); };
        ui.AskOpenName = [this](const QString &) { return Path("headless.Man"); };
        ui.ConfirmOverwrite = [](const QString &) { return true; };
        ui.ShowMessage = [this](const QString &key) { Messages << key; };
        // Key and values are joined into one string: values 1 and 2 give key:1,2 in Messages.
        ui.ShowMessageValues = [this](const QString &key, const QStringList &v) { Messages << key + ':' + v.join(','); };
        return ui;
    }
    void Click(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    void Pick(QToolButton *b, int kind, const QString &model)
    {
        // Stored before the click, because the picker that the click opens reads its model from
        // wanted.
        wanted[kind] = model;
        Click(b);
    }
    static void Type(QComboBox *combo, const QString &text)
    {
        combo->setFocus();
        combo->setEditText(text);
    }

    std::map<int, QString> wanted;
    std::function<bool(TFrmCommFittings &)> savedPicker;
    std::function<bool(QDialog &)> savedDialog;
    std::function<TDesignFileUi(QWidget *)> savedUi;
};

}  // namespace

TEST_F(ManifoldHeadless, SavedCaseGivesTheShownValuesWithoutWidgets)
{
    {
        // The demo case on the screen: three stations, the second on a 4 m tube.
        TFrmManifold s(nullptr, 3);
        s.show();
        Click(s.BtnNext_Input);
        Pick(s.Manifoldnum.Button, pkManifold, "XM5-M2");
        Pick(s.SilencerNum.Button, pkSilencer, "XSA-02");
        Click(s.Btn[0]);
        ASSERT_EQ(s.CurStation(), 0);
        Pick(s.Cyinder.Button, pkCylinder, "32-");
        Pick(s.SolenoidValue.Button, pkValve, QString());
        Pick(s.SpeedR.Button, pkSpeedConR, QString());
        Pick(s.PipingR.Button, pkTubeR, "XTN0640");
        Type(s.LengthR.Combo, "1");
        Type(s.LengthL.Combo, "1");
        // Answers the copy dialog by its buttons, with station 1 as the base and stations 2 and 3
        // as destinations. The cast relies on BtnCopy_Input opening a TFrmManifoldCopy.
        TFrmManifold::DialogRun = [](QDialog &d) {
            auto &copy = static_cast<TFrmManifoldCopy &>(d);
            copy.BaseButtons[1]->click();
            copy.DestButtons[1]->click();
            copy.DestButtons[2]->click();
            return true;
        };
        Click(s.BtnCopy_Input);
        Click(s.Btn[1]);
        // Lengthened after the copy, so stations 1 and 3 keep their 1 m tubes and station 2 alone
        // differs.
        Type(s.LengthR.Combo, "4");
        Type(s.LengthL.Combo, "4");
        Click(s.BtnCalNext_Input);
        ASSERT_EQ(s.nbManifold->currentIndex(), mpCommonResult) << Messages.join('\n').toStdString();
        Click(s.BtnSave_Result);
        ASSERT_TRUE(QFile::exists(Path("headless.Man")));
    }

    // What the screen shows for the file (History: opened and run again).
    std::array<std::array<TShownValue, TListPanel::kRows>, 3> shown{};
    TShownValue airCycle, airRequired;
    {
        // Cleared before the screen is made, since this one opens a saved case. It starts with two
        // stations and still has to show the three from the file.
        ctrl.NewCase = false;
        TFrmManifold s(nullptr, 2);
        s.show();
        ASSERT_TRUE(s.OpenManifoldFile()) << Messages.join('\n').toStdString();
        ASSERT_EQ(s.nbManifold->currentIndex(), mpCommonResult) << Messages.join('\n').toStdString();
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < TListPanel::kRows; ++k)
                shown[std::size_t(i)][std::size_t(k)] =
                    ShownValue(s.ResultPanels[std::size_t(i)]->Buttons[std::size_t(k)],
                               s.ResultPanels[std::size_t(i)]->Edits[std::size_t(k)]);
        airCycle = ShownValue(s.SbAirCycle, s.EdtAirCycle);
        airRequired = ShownValue(s.SbRequired, s.EdtRequired);
        // Stations 1 and 2 must differ here, or a mix-up between them in the comparison below
        // could go unseen.
        EXPECT_GT(shown[1][0].Base, shown[0][0].Base) << "the 4 m tube is slower";
    }

    // The same file through the service alone.
    const qsizetype widgets = QApplication::allWidgets().size();
    TManifoldDesign d;
    ASSERT_TRUE(OpenDesignFile(
        QStringLiteral(".Man"), Ui(), [](const TIniFile &ini) { return ManifoldFileCountsValid(ini); },
        [&](TIniFile &ini) {
            ReadManifoldSections(ini, d);
            return true;
        }));
    const TCircuitCalcResult r = RunCircuitCalc(ctrl, ManifoldCircuitCase(d.Case));
    // The first count was taken after both screens were destroyed, so an equal count means that
    // reading and calculating left no widget behind.
    EXPECT_EQ(QApplication::allWidgets().size(), widgets) << "no widget made";
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    ASSERT_EQ(r.Code, 0);
    ASSERT_EQ(r.Cylinders.size(), 3u);
    // The trend comes back inside the result, and no trend file may lie at the path built from
    // station 1's WriteFileName.
    EXPECT_FALSE(r.Trend.isEmpty());
    EXPECT_FALSE(QFile::exists(ctrl.TrendFilePath(d.Case.Stations[0].Wiz.WriteFileName.Get())));
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < TListPanel::kRows; ++k) {
            SCOPED_TRACE(testing::Message() << "station " << i << " row " << k);
            // kCircuitPanelItems turns panel row k into the index of its value in the service's
            // result, so the two orders need not agree.
            ExpectShownValue(r.Cylinders[std::size_t(i)][kCircuitPanelItems[k]],
                             shown[std::size_t(i)][std::size_t(k)], TListPanel::kParas[std::size_t(k)]);
        }
    ExpectShownValue(r.AirPerCycle, airCycle, 3026);
    ExpectShownValue(r.AirRequired, airRequired, 3027);
}
