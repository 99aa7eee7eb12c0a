// The manifold screen as a user meets it: a new case through the pickers,
// Calculate, the result pages, and a design file saved and opened again.
// The simulations are slow, so one case runs through all checks in order.
#include "ManifoldFixture.h"

#include "UComponentUnit.h"
#include "HostileFiles.h"
#include "UDesignFile.h"
#include "UFrmCommFittings.h"
#include "UFrmImage.h"
#include "UFrmManifold.h"
#include "UFrmShockSelect.h"
#include "UListPanel.h"
#include "UManifoldCopy.h"
#include "CylinderProbe.h"
#include "UMessageText.h"
#include "UNumberText.h"
#include "UPickerWidgets.h"
#include "UXMLLan.h"
#include "UCalcWizRec.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QXYSeries>

#include "DesignFixture.h"

#include <cstring>
#include <map>

namespace {

void SetValue(QComboBox *combo, const QString &text)
{
    combo->setFocus();
    combo->setEditText(text);
}

double StrokeTime(const TFrmManifold &s, int station)
{
    return s.Design.Case.Res[std::size_t(station)].RES_STROKETIME;
}

class ManifoldScreenTest : public ManifoldFixture
{
protected:
    void SetUp() override
    {
        ManifoldFixture::SetUp();
        savedPicker = TFrmManifold::PickerRun;
        savedDialog = TFrmManifold::DialogRun;
        savedUi = ManifoldDesignFileUi;
        TFrmManifold::PickerRun = [this](TFrmCommFittings &p) {
            const bool common = p.ComponentKind == pkManifold;
            const QString want = wanted.count(p.ComponentKind) ? wanted[p.ComponentKind] : QString();
            Q_UNUSED(common);
            return PickModel(p, want);
        };
        ManifoldDesignFileUi = [this](QWidget *) {
            TDesignFileUi ui;
            ui.AskSaveName = [this](const QString &) { return Path("case"); };
            ui.AskOpenName = [this](const QString &) { return Path("case.Man"); };
            ui.ConfirmOverwrite = [](const QString &) { return true; };
            ui.ShowMessage = [this](const QString &key) { Messages << key; };
            ui.ShowMessageValues = [this](const QString &key, const QStringList &values) {
                Messages << key + ':' + values.join(',');
            };
            return ui;
        };
        ctrl.NewCase = true;
    }
    void TearDown() override
    {
        TFrmManifold::PickerRun = savedPicker;
        TFrmManifold::DialogRun = savedDialog;
        ManifoldDesignFileUi = savedUi;
        ManifoldFixture::TearDown();
    }
    void Click(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    void Pick(QToolButton *b, int kind, const QString &model)
    {
        wanted[kind] = model;
        Click(b);
    }
    // Models for the current station (C03, S03, K01): cylinder, valve, both
    // speed controllers and both tubes by one pick each.
    void PickStationModels(TFrmManifold &s)
    {
        Pick(s.Cyinder.Button, pkCylinder, "32-");
        Pick(s.SolenoidValue.Button, pkValve, QString());
        Pick(s.SpeedR.Button, pkSpeedConR, QString());
        Pick(s.PipingR.Button, pkTubeR, "XTN0640");
    }
    // The common models, then the models and 1 m tubes of the first count
    // stations.
    void EnterStations(TFrmManifold &s, int count)
    {
        Click(s.BtnNext_Input);
        Pick(s.Manifoldnum.Button, pkManifold, "XM5-M2");
        Pick(s.SilencerNum.Button, pkSilencer, "XSA-02");
        for (int station = 0; station < count; ++station) {
            Click(s.Btn[station]);
            ASSERT_EQ(s.CurStation(), station);
            PickStationModels(s);
            SetValue(s.LengthR.Combo, "1");
            SetValue(s.LengthL.Combo, "1");
        }
    }

    std::map<int, QString> wanted;
    std::function<bool(TFrmCommFittings &)> savedPicker;
    std::function<bool(QDialog &)> savedDialog;
    std::function<TDesignFileUi(QWidget *)> savedUi;
};

}  // namespace

// Each row of the cylinder grid draws the cylinder it names in the station
// picture: a spring for a single-acting one, a rod on both sides for a
// double rod, and so on.
TEST_F(ManifoldScreenTest, StationPictureDrawsTheCylinderItsRowNames)
{
    TFrmManifold s(nullptr, 2);
    ASSERT_EQ(s.sgCylinderType->rowCount(), 6);
    for (int r = 0; r < 6; ++r) {
        s.Design.List[0].CylIndex = std::uint8_t(r);
        TCylinderProbe probe;
        s.RedrawCircuit();
        ASSERT_EQ(probe.Seen.size(), 2u) << "one cylinder per station";
        const TCylinderDrawn &d = probe.Seen[0];
        EXPECT_EQ(d.Code, s.sgCylinderType->item(r, 0)->text());
        ExpectDrawnAsNamed(d, s.sgCylinderType->item(r, 1)->text(), s.sgCylinderType->item(r, 2)->text());
        if (const QString dir = qEnvironmentVariable("CRV_SCREENSHOT_DIR"); !dir.isEmpty())
            s.StationImages[0]->Image.save(dir + QStringLiteral("/manifold_cylinder_%1.png").arg(d.Code));
        // The flow parts feed the head port of C01 and the rod port of C02.
        if (d.Code == QLatin1String("C01")) {
            EXPECT_TRUE(d.PortLeft && !d.PortRight);
        }
        if (d.Code == QLatin1String("C02")) {
            EXPECT_TRUE(d.PortRight && !d.PortLeft);
        }
    }
}

TEST_F(ManifoldScreenTest, NewCaseCalculatesSavesAndOpensAgain)
{
    auto screen = std::make_unique<TFrmManifold>(nullptr, 3);
    TFrmManifold &s = *screen;
    s.show();
    EXPECT_EQ(s.nbManifold->currentIndex(), mpInput);
    EXPECT_EQ(s.NbInputPage->currentIndex(), ipCommon1);
    EXPECT_TRUE(s.BtnCommon->isChecked());
    EXPECT_TRUE(s.CheckBox[2]->isVisibleTo(s.GbEffective));
    EXPECT_FALSE(s.CheckBox[3]->isVisibleTo(s.GbEffective));
    EXPECT_EQ(s.Image101->x(), 25 + 105 + 3 * 170) << "the right end plate after the last station";
    EXPECT_TRUE(s.BtnPrint_Result->isEnabled()) << "the overview prints";

    // the common part: a manifold with individual supply and exhaust, an adjustable silencer
    Click(s.BtnNext_Input);
    EXPECT_EQ(s.NbInputPage->currentIndex(), ipCommon2);
    Click(s.Btn[0]);
    EXPECT_TRUE(Messages.join('\n').contains(MessageText("ERRMSG704"))) << "no station before the common models";
    EXPECT_EQ(s.CurStation(), -1);
    Pick(s.Manifoldnum.Button, pkManifold, "XM5-M2");
    ASSERT_FALSE(s.EdtManifoldnum->text().isEmpty());
    EXPECT_EQ(s.CmbSup->count(), 3);
    Pick(s.SilencerNum.Button, pkSilencer, "XSA-02");
    ASSERT_FALSE(s.EdtSilencerNum->text().isEmpty());
    EXPECT_TRUE(s.CmbOpeningSilencer->isVisibleTo(&s)) << "the catalogue's opening flag offers the opening";
    SetValue(s.CmbOpeningSilencer, "50");
    EXPECT_EQ(double(s.Design.Case.Pub.PubVSILENCER_KAIDO), 50);

    // station 1, then copies onto 2 and 3 through the copy dialog
    Click(s.Btn[0]);
    ASSERT_EQ(s.CurStation(), 0);
    EXPECT_EQ(s.NbInputPage->currentIndex(), ipCyl2);
    EXPECT_EQ(GolbalCtrl->HelpContext, 1035) << "help follows the page and its sub-page";
    EXPECT_FALSE(s.PipingR.Edit->text().isEmpty() && !s.PipingR.Edit->isEnabled());
    PickStationModels(s);
    EXPECT_FALSE(s.Station(0).Wiz.LOD_TUBE2.Get().isEmpty()) << "the first tube goes to both sides";
    EXPECT_FALSE(s.Station(0).Wiz.LOD_SPDCONT_L.Get().isEmpty());
    SetValue(s.LengthR.Combo, "1");
    SetValue(s.LengthL.Combo, "1");
    EXPECT_DOUBLE_EQ(double(s.Station(0).Wiz.LENGTH_R), 1.0);
    TFrmManifold::DialogRun = [](QDialog &d) {
        auto &copy = static_cast<TFrmManifoldCopy &>(d);
        copy.BaseButtons[1]->click();
        copy.DestButtons[1]->click();
        copy.DestButtons[2]->click();
        return true;
    };
    Click(s.BtnCopy_Input);
    EXPECT_EQ(+s.Station(2).Wiz.SelectCylinderID, +s.Station(0).Wiz.SelectCylinderID);
    EXPECT_EQ(s.SgDispCyl->item(0, 3)->text(), s.Station(0).Wiz.LOD_CYLINDER.Get());

    // equal stations give equal results
    Messages.clear();
    Click(s.BtnCalNext_Input);
    ASSERT_EQ(s.nbManifold->currentIndex(), mpCommonResult) << Messages.join('\n').toStdString();
    const double equal = StrokeTime(s, 0);
    EXPECT_GT(equal, 0);
    EXPECT_DOUBLE_EQ(StrokeTime(s, 1), equal);
    EXPECT_DOUBLE_EQ(StrokeTime(s, 2), equal);
    EXPECT_FALSE(s.ResultPanels[2]->Edits[0]->text().isEmpty());
    EXPECT_TRUE(s.ResultPanels[2]->Panel->isVisibleTo(s.PlCommonResult));
    EXPECT_FALSE(s.ResultPanels[3]->Panel->isVisibleTo(s.PlCommonResult));
    EXPECT_FALSE(s.EdtAirCycle->text().isEmpty());
    EXPECT_EQ(GolbalCtrl->HelpContext, 1036);

    Click(s.BtnToCacl_Result);
    EXPECT_EQ(s.nbManifold->currentIndex(), mpIndividualResult);
    EXPECT_EQ(GolbalCtrl->HelpContext, 1037);
    EXPECT_EQ(s.ResultShow[0].Edit->text(), s.ResultPanels[std::size_t(s.CurStation())]->Edits[0]->text());
    auto *speed = qobject_cast<QXYSeries *>(s.ChartTop->chart()->series().value(0));
    ASSERT_TRUE(speed);
    EXPECT_GT(speed->count(), 10) << "the charts show the trend";
    Click(s.SbCushionCalc);
    EXPECT_FALSE(s.panCushionRes->EdtEnergy->text().isEmpty());

    // the shock absorber for this station, confirmed on the embedded screen
    Click(s.BtnToShock_Individual);
    ASSERT_TRUE(s.ShockScreen);
    TFrmShockSelect *shock = s.ShockScreen;
    ASSERT_EQ(s.nbManifold->currentIndex(), mpShockAbs) << "the demo catalogue has an absorber for the station";
    shock->sgAbsResult->setCurrentCell(0, 0);
    emit shock->sbAbsCancel->clicked();
    EXPECT_EQ(s.nbManifold->currentIndex(), mpIndividualResult);
    EXPECT_EQ(s.Station(s.CurStation()).Wiz.LOD_SHOCKABS.Get(), shock->sgAbsResult->item(0, 0)->text());
    EXPECT_NE(+s.Station(s.CurStation()).Wiz.SelectShockAbs, 0);
    Click(s.BtnToShock_Individual);
    EXPECT_EQ(s.ShockScreen.data(), shock) << "one embedded screen";
    s.nbManifold->setCurrentIndex(mpIndividualResult);

    // a 4 m tube on station 2 makes it slower
    Click(s.BtnReturn_Individual);
    Click(s.BtnReturn_Result);
    EXPECT_EQ(s.nbManifold->currentIndex(), mpInput);
    Click(s.Btn[1]);
    SetValue(s.LengthR.Combo, "4");
    SetValue(s.LengthL.Combo, "4");
    Click(s.BtnCalNext_Input);
    ASSERT_EQ(s.nbManifold->currentIndex(), mpCommonResult);
    EXPECT_GT(StrokeTime(s, 1), StrokeTime(s, 0));
    const double withThree = StrokeTime(s, 0);

    // an unchecked station has no results and the others speed up
    Click(s.BtnReturn_Result);
    Click(s.BtnCommon);
    s.CheckBox[2]->setChecked(false);
    Click(s.BtnCalNext_Input);
    ASSERT_EQ(s.nbManifold->currentIndex(), mpCommonResult);
    EXPECT_TRUE(s.ResultPanels[2]->Edits[0]->text().isEmpty());
    EXPECT_LT(StrokeTime(s, 0), withThree);
    EXPECT_EQ(s.CurStation(), 0) << "a run from the common page checks the cushion of station 1";

    // modes 0, 1 and 2: station 2 individual supply and pull, station 3
    // individual exhaust with the adjustable silencer at 50 %
    Click(s.BtnReturn_Result);
    Click(s.Btn[1]);
    s.CmbSup->setCurrentIndex(1);
    s.CmbSupChange();
    EXPECT_TRUE(s.SupplyPressure.Combo->isEnabled()) << "individual supply has its own pressure";
    SetValue(s.SupplyPressure.Combo, "0.6");
    Click(s.RbPull);
    Click(s.Btn[2]);
    s.CmbSup->setCurrentIndex(2);
    s.CmbSupChange();
    ASSERT_TRUE(s.Silencer.Button->isEnabled());
    Pick(s.Silencer.Button, pkSilencer, "XSA-01");
    ASSERT_TRUE(s.SilencerOpening.Combo->isEnabled());
    SetValue(s.SilencerOpening.Combo, "50");
    EXPECT_EQ(double(s.Station(2).Wiz.KAIDO_SILENSER), 50);
    EXPECT_EQ(+s.Station(1).SelectSOL_CTG, 1);
    EXPECT_EQ(+s.Station(2).SelectSOL_CTG, 2);
    Click(s.BtnCommon);
    s.CheckBox[2]->setChecked(true);
    Click(s.BtnCalNext_Input);
    ASSERT_EQ(s.nbManifold->currentIndex(), mpCommonResult) << Messages.join('\n').toStdString();
    const QString units = s.SupplyPressure.Unit->text();
    Click(s.BtnSave_Result);
    const TManifoldDesign saved = s.Design;
    ASSERT_TRUE(QFile::exists(Path("case.Man")));
    screen.reset();

    // History
    ctrl.NewCase = false;
    TFrmManifold opened(nullptr, 2);
    opened.show();
    ASSERT_TRUE(opened.OpenManifoldFile()) << Messages.join('\n').toStdString();
    // The readable work copy of the case stays nowhere.
    EXPECT_FALSE(QFileInfo::exists(Path("Temp.ini")));
    EXPECT_FALSE(QFileInfo::exists(DesignWorkCopyName()));
    const TManifoldDesign &d = opened.Design;
    // every field of every station and the common record come back as saved
    for (int i = 0; i < 3; ++i)
        for (const TWizRecField &f : WizRecFields()) {
            if (f.Type != TWizFieldType::Reference) {
                EXPECT_EQ(WizRecValueText(d.Case.Stations[std::size_t(i)].Wiz, f),
                          WizRecValueText(saved.Case.Stations[std::size_t(i)].Wiz, f))
                    << "station " << i << " " << f.Name;
            }
        }
    EXPECT_EQ(std::memcmp(&d.Case.Pub, &saved.Case.Pub, sizeof(TManifoldPubRecord)), 0);
    EXPECT_EQ(opened.nbManifold->currentIndex(), mpCommonResult) << Messages.join('\n').toStdString();
    ASSERT_EQ(d.Case.StationCount, 3);
    EXPECT_TRUE(opened.RbDirectType->isChecked());
    EXPECT_EQ(opened.EdtManifoldnum->text(), saved.Inputs.ManifoldText);
    EXPECT_FALSE(opened.CmbOpeningSilencer->isHidden());
    EXPECT_EQ(double(d.Case.Pub.PubVSILENCER_KAIDO), 50);
    EXPECT_EQ(StrToFloatDef(opened.CmbOpeningSilencer->currentText(), 0), 50) << "restored as a number";
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TManifoldRecord &a = saved.Case.Stations[std::size_t(i)], &b = d.Case.Stations[std::size_t(i)];
        EXPECT_EQ(+b.SelectSOL_CTG, +a.SelectSOL_CTG);
        EXPECT_EQ(b.Wiz.VALVE_CTG.Get(), a.Wiz.VALVE_CTG.Get());
        EXPECT_EQ(b.Wiz.CYLINDER_CTG.Get(), a.Wiz.CYLINDER_CTG.Get());
        EXPECT_EQ(+b.Wiz.SelectValveID, +a.Wiz.SelectValveID) << "opening keeps the valves";
        EXPECT_EQ(+b.Wiz.SelectSilenserID, +a.Wiz.SelectSilenserID);
        EXPECT_EQ(double(b.Wiz.KAIDO_SILENSER), double(a.Wiz.KAIDO_SILENSER));
        EXPECT_EQ(b.Wiz.PUSH_PULL, a.Wiz.PUSH_PULL);
        EXPECT_EQ(double(b.Wiz.PRESSUE), double(a.Wiz.PRESSUE));
        EXPECT_EQ(b.Checked, a.Checked);
        EXPECT_EQ(d.List[std::size_t(i)].SupIndex, saved.List[std::size_t(i)].SupIndex);
        EXPECT_EQ(d.List[std::size_t(i)].MovingIndex, saved.List[std::size_t(i)].MovingIndex);
        EXPECT_EQ(d.Units[std::size_t(i)][suSupplyPressure].Caption, saved.Units[std::size_t(i)][suSupplyPressure].Caption);
        EXPECT_NEAR(double(d.Case.Res[std::size_t(i)].RES_STROKETIME),
                    double(saved.Case.Res[std::size_t(i)].RES_STROKETIME), 1e-9);
    }
    EXPECT_EQ(d.Case.Stations[1].Wiz.PUSH_PULL, 0);
    EXPECT_EQ(double(d.Case.Stations[2].Wiz.KAIDO_SILENSER), 50);
    EXPECT_EQ(d.Units[1][suSupplyPressure].Caption, units);

    // the hand-over sends the common temperature, and the station's own
    // pressure only with individual supply
    opened.Design.CurStation = 1;
    TShockConditionRec rec = opened.ShockConditions();
    EXPECT_EQ(rec.PRESSUE, 0.6);
    EXPECT_EQ(rec.TEMPERRURE, double(d.Case.Pub.PubVTEMPERTURE));
    EXPECT_FALSE(rec.PUSH_PULL);
    opened.Design.CurStation = 0;
    rec = opened.ShockConditions();
    EXPECT_EQ(rec.PRESSUE, double(d.Case.Pub.PubVPRESSURE));
    EXPECT_EQ(rec.ImpactSpeed, double(d.Case.Res[0].RES_ENDSPEED));

    // a re-run that fails says why and leaves the case open on the input page
    ASSERT_TRUE(Exec("DROP TABLE M_Calcbasepara"));
    Messages.clear();
    TFrmManifold again(nullptr, 2);
    EXPECT_TRUE(again.OpenManifoldFile());
    EXPECT_EQ(again.nbManifold->currentIndex(), mpInput);
    EXPECT_EQ(again.StationCount(), 3);
    EXPECT_EQ(Messages.size(), 1);
}

// A case whose re-run fails opens on the input page, with no results to
// show; calculated there, its stations' result columns show them.
TEST_F(ManifoldScreenTest, ACaseOpenedWithoutResultsShowsThemWhenItCalculates)
{
    {
        TFrmManifold s(nullptr, 2);
        s.show();
        ASSERT_NO_FATAL_FAILURE(EnterStations(s, 2));
        Click(s.BtnCalNext_Input);
        ASSERT_EQ(s.nbManifold->currentIndex(), mpCommonResult) << Messages.join('\n').toStdString();
        Click(s.BtnSave_Result);
    }
    const QString dt0 = FirstRow(QStringLiteral("M_Calcbasepara")).value(QStringLiteral("dt0")).toString();
    ASSERT_TRUE(Exec(QStringLiteral("UPDATE M_Calcbasepara SET dt0=0")));
    ctrl.NewCase = false;
    TFrmManifold s(nullptr, 2);
    s.show();
    Messages.clear();
    ASSERT_TRUE(s.OpenManifoldFile());
    EXPECT_EQ(s.nbManifold->currentIndex(), mpInput);
    EXPECT_EQ(Messages.size(), 1) << "the failed run says why";

    ASSERT_TRUE(Exec(QStringLiteral("UPDATE M_Calcbasepara SET dt0=%1").arg(dt0)));
    Click(s.BtnCalNext_Input);
    ASSERT_EQ(s.nbManifold->currentIndex(), mpCommonResult) << Messages.join('\n').toStdString();
    ASSERT_GT(StrokeTime(s, 1), 0.0);
    ASSERT_GE(s.ResultPanels.size(), 3u);
    for (int i : {0, 1}) {
        EXPECT_FALSE(s.ResultPanels[std::size_t(i)]->Edits[0]->text().isEmpty()) << i;
        EXPECT_TRUE(s.ResultPanels[std::size_t(i)]->Panel->isVisibleTo(s.PlCommonResult)) << i;
    }
    EXPECT_FALSE(s.ResultPanels[2]->Panel->isVisibleTo(s.PlCommonResult));
    Click(s.BtnToCacl_Result);
    EXPECT_EQ(s.ResultShow[0].Edit->text(), s.ResultPanels[std::size_t(s.CurStation())]->Edits[0]->text());
}

// A run that ends with a code the screen has no words for (here the circuit
// library's refusal of a time step of 0) says so once, with its code, and
// leaves the input page as it was.
TEST_F(ManifoldScreenTest, RunWithoutResultIsReported)
{
    auto screen = std::make_unique<TFrmManifold>(nullptr, 2);
    TFrmManifold &s = *screen;
    s.show();
    ASSERT_NO_FATAL_FAILURE(EnterStations(s, 2));
    ASSERT_TRUE(Exec(QStringLiteral("UPDATE M_Calcbasepara SET dt0=0")));
    Messages.clear();
    Click(s.BtnCalNext_Input);
    EXPECT_EQ(s.nbManifold->currentIndex(), mpInput);
    ASSERT_EQ(Messages.size(), 1) << Messages.join('\n').toStdString();
    EXPECT_EQ(Messages[0], MessageText(QStringLiteral("MSGMANIFOLDNORESULT")).arg(kSirqResultInvalid));
    EXPECT_EQ(StrokeTime(s, 0), 0.0) << "no results copied";
}

// A station's load mass given letters is refused with the box's message
// when it is left, and the box keeps its value; emptied it reads 0 where the
// box's limits take 0.
TEST_F(ManifoldScreenTest, LoadMassThatIsNoNumberKeepsItsValue)
{
    auto screen = std::make_unique<TFrmManifold>(nullptr, 2);
    TFrmManifold &s = *screen;
    s.show();
    s.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    Click(s.BtnNext_Input);
    Pick(s.Manifoldnum.Button, pkManifold, "XM5-M2");
    Pick(s.SilencerNum.Button, pkSilencer, "XSA-02");
    Click(s.Btn[0]);
    ASSERT_EQ(s.CurStation(), 0);
    QComboBox *box = s.LoadMass.Combo;
    auto leave = [&] {
        s.Stroke.Combo->setFocus();
        QApplication::processEvents();
    };
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), "12");
    leave();
    ASSERT_DOUBLE_EQ(s.LoadMass.Unit->CurNum, 12);
    const QString twelve = box->currentText();
    for (const QString &text : {QStringLiteral("abc"), QString()}) {
        SCOPED_TRACE(text.toStdString());
        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
        box->lineEdit()->insert(text);   // letters come in pasted
        Messages.clear();
        leave();
        const TSinglePop *pop = ctrl.UnitManager->CurrentUnit(s.LoadMass.Unit);
        ASSERT_NE(pop, nullptr);
        if (text.isEmpty() && pop->InputMin <= 0) {
            // An emptied box reads 0, and the box's limits take it.
            EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
            EXPECT_DOUBLE_EQ(s.LoadMass.Unit->CurNum, 0);
            continue;
        }
        ASSERT_EQ(Messages.size(), 1);
        if (text.isEmpty())
            EXPECT_TRUE(Messages[0].startsWith(MessageText(QStringLiteral("MSG0017")))) << Messages[0].toStdString();
        else
            EXPECT_EQ(Messages[0], text + MessageText(QStringLiteral("MSGConvertError")));
        EXPECT_DOUBLE_EQ(s.LoadMass.Unit->CurNum, 12);
        EXPECT_EQ(box->currentText(), twelve);
        EXPECT_DOUBLE_EQ(double(s.Station(0).Wiz.WEIGHT), 12);
    }
}

TEST_F(ManifoldScreenTest, DeletionAndDropsMoveStationsWithTheirTicks)
{
    TFrmManifold s(nullptr, 4);
    s.show();
    for (int i = 0; i < 4; ++i) {
        s.Design.List[std::size_t(i)].CylName = QStringLiteral("N%1").arg(i);
        s.Design.Case.Stations[std::size_t(i)].Wiz.CylName.Set(QStringLiteral("N%1").arg(i));
    }
    s.CheckBox[2]->setChecked(false);
    s.Design.CurStation = 1;
    int asked = 0;
    SetMessageDlgHook([&](const QString &, const QString &, TMsgDlgType, TMsgDlgButtons) { ++asked; return int(mrYes); });
    s.nbManifold->setCurrentIndex(mpInput);
    s.NbInputPage->setCurrentIndex(ipCyl1);
    s.Btn[1]->setChecked(true);
    Click(s.BtnDel_Input);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(s.StationCount(), 3);
    EXPECT_EQ(s.Design.List[1].CylName, "N2");
    EXPECT_FALSE(s.CheckBox[1]->isChecked()) << "the cleared tick moved with station 3";
    EXPECT_TRUE(s.CheckBox[2]->isChecked());
    EXPECT_FALSE(s.CheckBox[3]->isVisibleTo(s.GbEffective));
    EXPECT_EQ(s.CurStation(), 1);

    // a manifold without individual supply offers individual exhaust second
    s.Design.Case.Pub.PubManihold_ID = 3;
    s.FillSupplyModes();
    ASSERT_EQ(s.CmbSup->count(), 2);
    s.CmbSup->setCurrentIndex(1);
    s.CmbSupChange();
    EXPECT_EQ(+s.Station(1).SelectSOL_CTG, 2);
    EXPECT_EQ(s.Design.List[1].SupIndex, 2);
    EXPECT_TRUE(s.Silencer.Button->isEnabledTo(&s)) << "individual exhaust asks for the station's silencer";

    // a drop of station 2's picture on station 3 copies it there
    const QPoint onThird = s.StationImages[2]->mapToGlobal(QPoint(20, 20));
    EXPECT_EQ(s.StationAtScreenPoint(onThird), 2);
    EXPECT_EQ(s.StationAtScreenPoint(QPoint(-500, -500)), 100);
    s.FrmImage->StartDrag(QPixmap(10, 10), onThird, QPoint(1, 1));
    s.FrmImage->Drop(onThird);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(s.Design.List[2].CylName, "N2");
    EXPECT_EQ(s.CurStation(), 2);
}

// A pressure box whose text is "nan" while the record keeps its own pressure
// would show one number and calculate another: the file is refused by that
// key, the screen keeps its case, and no work copy stays.
TEST_F(ManifoldScreenTest, ManifoldPressureTextNanIsRefusedAndTheScreenKept)
{
    ctrl.NewCase = false;
    TFrmManifold s(nullptr, 2);
    s.show();
    const int page = s.nbManifold->currentIndex();
    const QString press = s.CmbPress->currentText();
    const int stations = s.Design.Case.StationCount;
    WriteHostileCase("manifold-pressure-text-nan.Man", Path("case.Man"));
    Messages.clear();
    EXPECT_FALSE(s.OpenManifoldFile());
    EXPECT_EQ(Messages, QStringList{"MSGFILEVALUE:CmbPress.Text"});
    EXPECT_EQ(s.nbManifold->currentIndex(), page);
    EXPECT_EQ(s.CmbPress->currentText(), press);
    EXPECT_EQ(s.Design.Case.StationCount, stations);
    EXPECT_FALSE(QFileInfo::exists(DesignWorkCopyName()));
    EXPECT_FALSE(QFileInfo::exists(Path("Temp.ini")));
}

// The demo case (three equal stations, an adjustable silencer) against its
// fixture: saved today's bytes, opened with today's shown values, saved
// again unchanged.
TEST_F(ManifoldScreenTest, DemoCaseKeepsItsDesignFile)
{
    const TFixtureDecimalPoint point;
    const QString name = QStringLiteral("manifold.Man.txt");
    {
        TFrmManifold s(nullptr, 3);
        s.show();
        Click(s.BtnNext_Input);
        Pick(s.Manifoldnum.Button, pkManifold, "XM5-M2");
        Pick(s.SilencerNum.Button, pkSilencer, "XSA-02");
        SetValue(s.CmbOpeningSilencer, "50");
        Click(s.Btn[0]);
        PickStationModels(s);
        SetValue(s.LengthR.Combo, "1");
        SetValue(s.LengthL.Combo, "1");
        TFrmManifold::DialogRun = [](QDialog &d) {
            auto &copy = static_cast<TFrmManifoldCopy &>(d);
            copy.BaseButtons[1]->click();
            copy.DestButtons[1]->click();
            copy.DestButtons[2]->click();
            return true;
        };
        Click(s.BtnCopy_Input);
        Click(s.BtnCalNext_Input);
        ASSERT_EQ(s.nbManifold->currentIndex(), mpCommonResult) << Messages.join('\n').toStdString();
        Click(s.BtnSave_Result);
        ASSERT_TRUE(QFile::exists(Path("case.Man")));
        ExpectSavedAsFixture(Path("case.Man"), name);
        QFile::remove(Path("case.Man"));
    }
    ctrl.NewCase = false;
    ScrambledFixture(name, Path("case.Man"));
    TFrmManifold opened(nullptr, 2);
    opened.show();
    ASSERT_TRUE(opened.OpenManifoldFile()) << Messages.join('\n').toStdString();
    EXPECT_EQ(opened.nbManifold->currentIndex(), mpCommonResult);
    // The case's own values.
    ASSERT_EQ(opened.Design.Case.StationCount, 3);
    EXPECT_EQ(double(opened.Design.Case.Pub.PubVSILENCER_KAIDO), 50);
    EXPECT_DOUBLE_EQ(double(opened.Station(0).Wiz.LENGTH_R), 1.0);
    EXPECT_EQ(StrToFloatDef(opened.CmbOpeningSilencer->currentText(), 0), 50);
    ExpectShownAsFixture(&opened, name);
    QFile::remove(Path("case.Man"));
    Click(opened.BtnSave_Result);
    ExpectSavedAsFixture(Path("case.Man"), name, true);
}

// The supply and exhaust choice in long-worded languages: the box reaches
// no further than its column, shows its whole text or keeps it as its tool
// tip, opens a list as wide as its widest choice, and each choice picked
// from that list becomes the station's mode.
TEST_F(ManifoldScreenTest, SupplyChoicesWholeInLongLanguages)
{
    for (const char *language : {"German", "Russia"}) {
        SCOPED_TRACE(language);
        ctrl.XMLLan = std::make_unique<TXMLLan>(QStringLiteral(CRV_BIN_DIR "/Language/%1.xml").arg(language));
        ctrl.NewCase = true;
        TFrmManifold s(nullptr, 2);
        s.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
        Click(s.BtnNext_Input);
        Pick(s.Manifoldnum.Button, pkManifold, "XM5-M2");
        ASSERT_EQ(s.CmbSup->count(), 3);
        Pick(s.SilencerNum.Button, pkSilencer, "XSA-02");
        Click(s.Btn[0]);
        ASSERT_EQ(s.NbInputPage->currentIndex(), ipCyl2) << Messages.join('\n').toStdString();
        QComboBox *cb = s.CmbSup;
        ASSERT_TRUE(cb->isVisible());
        const QWidget *page = cb->parentWidget();
        EXPECT_LT(cb->mapTo(page, QPoint(cb->width(), 0)).x(), s.Stroke.Label->mapTo(page, QPoint()).x())
            << "the box ends before the next column";
        EXPECT_GE(cb->x(), s.LblSup->geometry().right()) << "the caption stays beside the box";
        const QFontMetrics fm = cb->fontMetrics();
        for (int i = 0; i < cb->count(); ++i) {
            SCOPED_TRACE(i);
            // Picked from the open list, at the row's place.
            cb->showPopup();
            QAbstractItemView *view = cb->view();
            ASSERT_TRUE(view->isVisible());
            EXPECT_GE(view->viewport()->width(), view->sizeHintForColumn(cb->modelColumn()))
                << "the list shows every choice whole";
            const QRect row = view->visualRect(cb->model()->index(i, cb->modelColumn()));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
            QApplication::processEvents();
            ASSERT_EQ(cb->currentIndex(), i);
            EXPECT_EQ(+s.Station(0).SelectSOL_CTG, cb->itemData(i).toInt());
            // Whole in the box, or whole in its tool tip.
            if (fm.horizontalAdvance(cb->currentText()) > cb->width() - ComboBoxWidthFor(cb, 0))
                EXPECT_EQ(cb->toolTip(), cb->currentText());
        }
        if (const QString dir = qEnvironmentVariable("CRV_SCREENSHOT_DIR"); !dir.isEmpty())
            s.grab().save(dir + QStringLiteral("/manifold_supply_%1.png").arg(QLatin1String(language)));
    }
}
