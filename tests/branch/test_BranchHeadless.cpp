// A branch case saved by the screen runs through the circuit service with no
// widget at all and gives the values the screen shows for it.
#include "BranchDemoRows.h"
#include "CircuitShown.h"
#include "ProgramFolderFixture.h"
#include "UBranchComm.h"
#include "UCircuitCalc.h"
#include "UComponentUnit.h"
#include "UDesignFile.h"
#include "UFrmBranch.h"
#include "UGolbalCtrl.h"
#include "UIniFile.h"
#include "UListPanel.h"
#include "UMessageText.h"
#include "UUnitManager.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Answers message boxes and file dialogs from code, so saving and opening run without a user, and
// collects what they would have said in Messages.
class BranchHeadless : public ProgramFolderFixture
{
protected:
    BranchHeadless() : ProgramFolderFixture({QStringLiteral("libSirq.so")}) {}
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        // Answers yes to a question so the flow is not held up; the recorded text still fails the
        // later check that Messages is empty.
        SetMessageDlgHook([this](const QString &msg, const QString &, TMsgDlgType, TMsgDlgButtons) {
            Messages << msg;
            return mrYes;
        });
    }

    // Save and open both get the one given path, so a file written through this object is the file
    // read back through it. Overwriting is agreed to, and messages are recorded instead of shown.
    TDesignFileUi Ui(const QString &path)
    {
        TDesignFileUi ui;
        ui.AskSaveName = [path](const QString &) { return path; };
        ui.AskOpenName = [path](const QString &) { return path; };
        ui.ConfirmOverwrite = [](const QString &) { return true; };
        ui.ShowMessage = [this](const QString &key) { Messages << key; };
        ui.ShowMessageValues = [this](const QString &key, const QStringList &v) { Messages << key + ':' + v.join(','); };
        return ui;
    }
};

}  // namespace

TEST_F(BranchHeadless, SavedCaseGivesTheShownValuesWithoutWidgets)
{
    const QString path = dir.filePath(QStringLiteral("headless.Bra"));
    {
        // The demo case on the screen: three equal cylinders, one point.
        TFrmBranch f;
        f.resize(1000, 800);
        f.speCylNum->setValue(3);
        QTest::mouseClick(f.RbOnePoint, Qt::LeftButton);
        QTest::mouseClick(f.sbCylNumNext, Qt::LeftButton);
        QTest::mouseClick(f.BtnNext_Input, Qt::LeftButton);
        f.ApplyPickedModel(f.SbSolenoidValue, QStringLiteral("XV1120-01"), kValve, 0, false);
        f.ApplyPickedModel(f.SbSilencer, QStringLiteral("XSN-01"), kSilencer, 0, false);
        f.ApplyPickedModel(f.SbConfR, QStringLiteral("XTN0857"), kCommonTube, -1, false);
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(f.Btn[std::size_t(i)], Qt::LeftButton);
            f.ApplyPickedModel(f.SbCylinder, QStringLiteral("XD2-20"), kCylinder, 0, false);
            f.ApplyPickedModel(f.SbConPipingR, QStringLiteral("XTN0640"), kTube, -1, false);
            f.ApplyPickedModel(f.SbSpeedConR, QStringLiteral("XSE0106"), kSpeed, 0, false);
        }
        QTest::mouseClick(f.BtnCalNext_Input, Qt::LeftButton);
        // Stops before saving if the calculation did not reach the result page, since the rest of
        // the test compares results of this file.
        ASSERT_EQ(f.nbBranch->currentIndex(), 3) << Messages.join('\n').toStdString();
        ASSERT_TRUE(f.SaveBranchFile(Ui(path)));
    }

    // What the screen shows for the file (History: opened and run again).
    std::array<std::array<TShownValue, TListPanel::kRows>, 3> shown{};
    // The shown values are declared outside the block because they are needed after the form has
    // been destroyed.
    TShownValue airCycle, airRequired;
    {
        TFrmBranch f;
        // This is a new form, so its inputs come from the file and not from the form that saved
        // it. Opening also runs the case, which is why the result page is expected without another
        // click.
        ASSERT_TRUE(f.OpenBranchFile(Ui(path))) << Messages.join('\n').toStdString();
        ASSERT_EQ(f.nbBranch->currentIndex(), 3);
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < TListPanel::kRows; ++k)
                shown[std::size_t(i)][std::size_t(k)] =
                    ShownValue(f.ResultPanels[std::size_t(i)]->Buttons[std::size_t(k)],
                            f.ResultPanels[std::size_t(i)]->Edits[std::size_t(k)]);
        airCycle = ShownValue(f.SbAirCycle, f.EdtAirCycle);
        airRequired = ShownValue(f.SbRequired, f.EdtRequired);
    }

    // The same file through the service alone.
    const qsizetype widgets = QApplication::allWidgets().size();
    TBranchCase c;
    TBranchControls controls;
    // The same open routine as any design file: one callback decides whether the file fits a
    // branch case, the other reads its records into c and controls. Neither needs a form.
    ASSERT_TRUE(OpenDesignFile(
        QStringLiteral(".Bra"), Ui(path), [](const TIniFile &ini) { return BranchFileFits(ini); },
        [&](TIniFile &ini) { return ReadBranchRecords(ini, c, controls); }));
    const TCircuitCalcResult r = RunCircuitCalc(ctrl, BranchCircuitCase(c));
    EXPECT_EQ(QApplication::allWidgets().size(), widgets) << "no widget made";
    // Nothing in the test clears Messages, so this covers the save and both openings as well as
    // the run.
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    ASSERT_EQ(r.Code, 0);
    // Must hold before the loops below index the cylinders 0 to 2.
    ASSERT_EQ(r.Cylinders.size(), 3u);
    EXPECT_FALSE(r.Trend.isEmpty());
    EXPECT_FALSE(QFile::exists(ctrl.TrendFilePath(c.Wiz[0].WriteFileName.Get()))) << "trend file read and gone";
    EXPECT_EQ(ctrl.SirqLoads, 0) << "the service's object is freed";
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < TListPanel::kRows; ++k) {
            SCOPED_TRACE(testing::Message() << "cylinder " << i << " row " << k);
            // kCircuitPanelItems turns a panel row into the matching result item, so both sides
            // speak of the same quantity even if the two orders differ.
            ExpectShownValue(r.Cylinders[std::size_t(i)][kCircuitPanelItems[k]], shown[std::size_t(i)][std::size_t(k)],
                        TListPanel::kParas[std::size_t(k)]);
        }
    ExpectShownValue(r.AirPerCycle, airCycle, 3026);
    ExpectShownValue(r.AirRequired, airRequired, 3027);

    // SI values agree with the unit tables: the value in a unit of the
    // category times that unit's size in SI.
    const struct
    {
        TCircuitResultItem Item;
        const char *Unit;
        // Size of one Unit in SI. For L/min it is 1e-3 / 60, so 60 L/min come to 1e-3 cubic metres
        // per second; 500 ms come to 0.5 s.
        double UnitInSi;
    } si[] = {{crStrokeTime, "ms", 1e-3},      {crMaxSpeed, "m/s", 1},         {crMaxAcceleration, "G", 9.80665},
              {crMaxPressure, "kPa", 1e3},      {crEndPressure, "bar", 1e5},    {crAirPerCycle, "L(ANR)", 1e-3},
              {crAirRequired, "L/min(ANR)", 1e-3 / 60}};
    for (const auto &e : si) {
        SCOPED_TRACE(e.Unit);
        const TCircuitValue &v = r.Cylinders[0][e.Item];
        const TSingleUnit *category = GolbalCtrl->UnitManager->FindCategory(int(v.Cat));
        ASSERT_NE(category, nullptr);
        const auto sub = std::find_if(category->SubUnits.begin(), category->SubUnits.end(),
                                      [&](const TSingleSubUnit &u) { return u.UnitName == QLatin1String(e.Unit); });
        // Has to stop the test, because sub is dereferenced below and a unit name missing from the
        // table gives the end iterator.
        ASSERT_NE(sub, category->SubUnits.end());
        // Zero would make the next comparison weak: with no offset, both sides are zero whatever
        // the multiplier is.
        EXPECT_NE(v.Value, 0.0);
        // The tolerance is relative: for 500000 Pa it is 5e-7 Pa, for 0.5 s it is 5e-13 s.
        EXPECT_NEAR(v.Si(), (v.Value + sub->AddNum) / sub->MultiPlier * e.UnitInSi, 1e-12 * std::abs(v.Si()));
    }
}
