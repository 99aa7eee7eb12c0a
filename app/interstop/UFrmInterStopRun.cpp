// The special-function screen's calculation, result page, checks, shock
// absorber hand-over and design files.
#include "UFrmInterStop.h"

#include "UCalcQuery.h"
#include "UCalcWizRec.h"
#include "UComponentUnit.h"
#include "UCushionCheck.h"
#include "UDesignFile.h"
#include "UDesignFileUi.h"
#include "UFittingSelect.h"
#include "UFrmCalState.h"
#include "UFrmMainShell.h"
#include "UFrmShockSelect.h"
#include "UGolbalCtrl.h"
#include "UIniFile.h"
#include "UInterStopCalc.h"
#include "UMessageText.h"
#include "UNumberText.h"
#include "UQuantityBinder.h"
#include "UResultCharts.h"
#include "UUnitManager.h"
#include "UVeklibTolm.h"
#include "UXMLLan.h"
#include "UPictureText.h"
#include "UServiceFailure.h"

#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

// Save and open each call this anew with the screen as parent and then change callbacks in the
// structure they get back. An empty function put here would throw std::bad_function_call at the
// next save or open.
std::function<TDesignFileUi(QWidget *)> InterStopDesignFileUi = [](QWidget *parent) {
    return StandardDesignFileUi(parent);
};

namespace {


// Lets the progress display repaint during a run that blocks the event loop. User input is held
// back in the queue meanwhile, so a click cannot start a second action in the middle of a
// calculation.
void processEvents() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

// The progress window of one run; freed when the run ends, however it ends.
struct TCalStateWindow
{
    // A window that already exists is taken over instead of making a second one. The destructor
    // deletes it either way, so two of these objects must not be alive at the same time. The
    // events are processed at once because the run that follows would otherwise keep the window
    // from being painted.
    TCalStateWindow()
    {
        if (!FrmCalState)
            FrmCalState = new TFrmCalState(nullptr);
        FrmCalState->show();
        processEvents();
    }
    ~TCalStateWindow()
    {
        // Runs on an exception too, as the stack unwinds. The pointer must become null here, since
        // the run hooks and Step test FrmCalState before they use it.
        delete FrmCalState;
        FrmCalState = nullptr;
    }
    void Step(int step, int state, int picture)
    {
        if (FrmCalState)
            FrmCalState->SetStepState(step, state, picture);
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// Calculation objects and the record
// ---------------------------------------------------------------------------

void TFrmInterStop::CreateCalcObject()
{
    // The old object goes first, so the screen holds at most one of the two kinds and a change of
    // circuit cannot leave the former one behind. This also drops StoredTolm1, so a stored set has
    // to be put in place after this call, as ReadInterStopFile does.
    FreeCalcObject();
    if (!GolbalCtrl)
        return;
    if (CircuitType == itIntermediateStop)
        TolmObject = GolbalCtrl->CreateTolmView();
    else if (CircuitType == itDifferentPressure || CircuitType == itComposition)
    {
        // The workspace gets its gate here, at creation, while the intermediate stop hands its
        // gate over with the hooks of each run. GolbalCtrl must outlast the workspace that is
        // built on it.
        Tolm1Workspace = std::make_unique<TCylinderCalcWorkspace>(GolbalCtrl);
        Tolm1Workspace->SetGate(CaseGate());
    }
}

void TFrmInterStop::FreeCalcObject()
{
    // The control that made the stop object also frees it. When the control is already gone the
    // pointer is merely dropped.
    if (GolbalCtrl) {
        if (TolmObject)
            GolbalCtrl->FreeTolmView(TolmObject);
    }
    TolmObject = nullptr;
    Tolm1Workspace.reset();
    StoredTolm1.reset();
}

void TFrmInterStop::ResetCalcRecord()
{
    // Clears what an earlier run left in the record. BuildCalcInput depends on this, because it
    // skips many fields whose boxes are closed, and those then keep the values set here: id 0, an
    // empty model text, length 0.
    TWizRec &w = WizRec;
    w.USER_RECNUM = 0;
    w.SIM_WIZ = 0;
    w.STROKE_TIME = w.STROKE = w.TEMPERRURE = w.PRESSUE = w.WEIGHT = w.POWER = w.ANGLE = 0;
    w.USE = 0;
    w.CFT_STA = 0;
    w.CFT_STA_CTG = 0;
    w.LENGTH_R = w.LENGTH_L = w.SPDCONT_R = w.SPDCONT_L = 0;
    w.SPLOC_R = w.SPLOC_L = 0;
    w.USE_NUMBER = 0;
    w.SelectCylinderID = w.SelectValveID = w.SelectSilenserID = w.SelectTubeID = w.SelectTubeID2 = 0;
    w.SelectSPD_RID = w.SelectSPD_LID = w.SelectQuickID = w.SelectShockAbs = 0;
    w.ValveImageNo = 0;
    w.SelectTubeDout = 0;
    w.LastFitTarget = 0;
    w.ABS_OTHER_MASATU = w.ABS_USE_HINDO = 0;
    w.ABS_USENUM = 0;
    w.pr = w.C_left = w.b_left = w.C_right = w.b_right = 0;
    // Openings start at 100 percent. The silencer and quick exhaust values are overwritten in
    // BuildCalcInput in any case, but a speed controller whose opening box is closed goes into the
    // calculation with this 100.
    w.KAIDO_SPDR = w.KAIDO_SPDL = w.KAIDO_QUICK = w.KAIDO_SILENSER = 100;
    w.PUSH_PULL = true;
    w.QUICK_CTG.Set(QStringLiteral("K01"));
    w.RegulatorPosition = 1;
    w.CompositionPosition = 1;
    for (auto *t : {&w.CYLINDER_CTG, &w.SPDCONT_CTG, &w.VALVE_CTG})
        t->Clear();
    w.REDUCEDPRE_CTG.Clear();
    for (auto *t : {&w.LOD_CYLINDER, &w.LOD_VALVE, &w.LOD_MANIHOLD, &w.LOD_SILENCER, &w.LOD_TUBE, &w.LOD_TUBE2,
                    &w.LOD_QUICK, &w.LOD_SPDCONT_R, &w.LOD_SPDCONT_L, &w.LOD_SHOCKABS, &w.OLD_LOD_CYLINDER,
                    &w.REPLACE_SHIJT, &w.JOINTL_CYLINDER, &w.JOINTR_CYLINDER, &w.JOINTL_VALVE, &w.JOINTR_VALVE,
                    &w.JOINTL_SPECON, &w.JOINTR_SPECON, &w.JOINTL_QUICK, &w.JOINTR_QUICK, &w.JOINTL_CYLINDERID,
                    &w.JOINTR_CYLINDERID, &w.JOINTL_VALVEID, &w.JOINTR_VALVEID, &w.JOINTL_SPECONID,
                    &w.JOINTR_SPECONID, &w.JOINTL_QUICKID, &w.JOINTR_QUICKID, &w.SUPPORT_CTG, &w.JOINT_CTG,
                    &w.PrintMemo, &w.SelectCylSeries, &w.SelectValSeries, &w.SelectTubSeries, &w.SelectTubeDoutT,
                    &w.ABS_SELECT_LOD, &w.ABS_PRINT_MEMO})
        t->Clear();
    // The absorber goes with the record's model texts, on screen too.
    w.SHOCKABS_NUM = 0;
    ediShockRes->clear();
    ediABSNum->clear();
    CalcResult = TCalcResultRec{};
    JointStyles.fill(-1);
    // QBuffer ignores setData while it is open, hence close, empty, reopen. The stream must be
    // empty before a run, since ShowResultCharts takes an empty one as a run without curves and
    // would otherwise draw those of the run before.
    TrendStream.close();
    TrendStream.setData(QByteArray());
    TrendStream.open(QIODevice::ReadWrite);
}

void TFrmInterStop::BuildCalcInput()
{
    // Carries the screen into the record: circuit codes, model texts with their ids, numbers and
    // choices. Numbers come from the unit button's CurNum and not from the text of the box, so the
    // unit the user has chosen to see does not matter. ResetCalcRecord must have run before.
    TWizRec &w = WizRec;
    w.CYLINDER_CTG.Set(CircuitCodes.Cylinder);
    w.VALVE_CTG.Set(CircuitCodes.Valve);
    w.QUICK_CTG.Set(CircuitCodes.Quick);
    w.SPDCONT_CTG.Set(CircuitCodes.SpeedController);
    w.REDUCEDPRE_CTG.Set(CircuitCodes.Regulator);
    w.LOD_MANIHOLD.Set(EdtManifold->text());
    // Template, mounting text and series code live outside the record. ReadInterStopFile puts them
    // back from an opened case, so a later calculation of that case writes the same texts here
    // again.
    w.OLD_LOD_CYLINDER.Set(CylinderModelTemplate);
    w.REPLACE_SHIJT.Set(CylinderMountingText);
    // Asks whether the box is open, leaving the screen's own state out of account.
    // BtnCalc_Page2Click has disabled the whole screen by now, so isEnabled() would answer false
    // for every box and no model would reach the record.
    auto on = [this](QWidget *e) { return e->isEnabledTo(this); };
    if (on(EdtCylinder)) {
        w.LOD_CYLINDER.Set(EdtCylinder->text());
        w.SelectCylinderID = GetTag(EdtCylinder);
        w.SelectCylSeries.Set(CylinderSeriesCode);
    }
    if (on(EdtSolenoid)) {
        w.LOD_VALVE.Set(EdtSolenoid->text());
        w.SelectValveID = GetTag(EdtSolenoid);
        // The valve's series comes from its row, whatever the reset left.
        QString series;
        // Id 0 stands for no valve chosen and leaves the series empty. The series decides the
        // number of valves in the parts list: one that begins with D4 gives 2, any other, the
        // empty one included, gives 1.
        if (GolbalCtrl && w.SelectValveID != 0)
            GolbalCtrl->GetValveSeriesId(w.SelectValveID, series);
        w.SelectValSeries.Set(series);
    }
    if (on(EdtSilencer)) {
        w.LOD_SILENCER.Set(EdtSilencer->text());
        w.SelectSilenserID = GetTag(EdtSilencer);
    }
    if (on(EdtPipingR)) {
        w.LOD_TUBE.Set(EdtPipingR->text());
        w.SelectTubeID = GetTag(EdtPipingR);
    }
    if (on(EdtPipingL)) {
        w.LOD_TUBE2.Set(EdtPipingL->text());
        w.SelectTubeID2 = GetTag(EdtPipingL);
    }
    // One piping given: both sides use it.
    if (w.SelectTubeID == 0)
        w.SelectTubeID = w.SelectTubeID2;
    // Together with the test above: right 0 and left 7 become 7 and 7, right 5 and left 0 become 5
    // and 5, and two zeros stay zero. The model texts are not copied, so the parts list still
    // names just the tube that was chosen.
    if (w.SelectTubeID2 == 0)
        w.SelectTubeID2 = w.SelectTubeID;
    if (on(EdtQuick)) {
        w.LOD_QUICK.Set(EdtQuick->text());
        w.SelectQuickID = GetTag(EdtQuick);
    }
    if (on(EdtSpeedConR)) {
        w.LOD_SPDCONT_R.Set(EdtSpeedConR->text());
        w.SelectSPD_RID = GetTag(EdtSpeedConR);
    }
    if (on(EdtSpeedConL)) {
        w.LOD_SPDCONT_L.Set(EdtSpeedConL->text());
        w.SelectSPD_LID = GetTag(EdtSpeedConL);
    }
    w.STROKE = BtnStorke_Input->CurNum;
    w.TEMPERRURE = BtnAmbientTemp_Input->CurNum;
    w.PRESSUE = BtnSupplyPressure_Input->CurNum;
    w.WEIGHT = BtnLoadMass_Input->CurNum;
    w.ANGLE = BtnMontingAngle_Input->CurNum;
    // The button keeps its last number when its box is closed, so a closed box must be written as
    // 0 here. The table in CaseNumberRules marks the same fields as allowed to be 0; a change to
    // one place needs the other changed with it.
    w.POWER = on(CmbLoadForce_Input) ? BtnLoadForce_Input->CurNum : 0;
    w.LENGTH_R = on(CmbPipingRLength) ? BtnPipingRLength->CurNum : 0;
    w.LENGTH_L = on(CmbPipingLLength) ? BtnPipingLLength->CurNum : 0;
    w.SPDCONT_R = w.SPDCONT_L = 0;
    // The locations are read again after the run: 0 brings the warning ERRMSG500 for certain
    // circuits calculated remotely, and 1 doubles the fittings of that controller in
    // ShowPartsList. A value left from the last circuit would falsify both.
    w.SPLOC_R = w.SPLOC_L = 0;
    w.USE_NUMBER = 0;
    w.KAIDO_SILENSER = sbOpeningSilencer->CurNum;
    w.KAIDO_QUICK = sbOpeningQuick->CurNum;
    if (on(cboOpeningSpeedConR))
        w.KAIDO_SPDR = sbOpeningSpeedConR->CurNum;
    if (on(cboOpeningSpeedConL))
        w.KAIDO_SPDL = sbOpeningSpeedConL->CurNum;
    w.CFT_STA = BtnFrictionFactorVal_Input->CurNum;
    w.USE = CmbAppLoadFac_Input->currentIndex();
    w.CFT_STA_CTG = CmbFrictionFactor_Input->currentIndex();
    w.PUSH_PULL = rbPushL_Input->isChecked();
    // The action decides which results the stop circuit shows: 1 the stop itself, 2 the overrun
    // alone, 3 the full set of stroke values. With none of the three buttons checked the record
    // keeps the action it had.
    if (RbInterStop_Input->isChecked())
        w.ActionType = 1;
    if (RbBackward_Input->isChecked())
        w.ActionType = 2;
    if (RbInterTotal_Input->isChecked())
        w.ActionType = 3;
    // The values in their base units (mm, s, MPa), whatever unit is shown.
    w.InterPosition = BtnInterStartPos_Input->CurNum;
    w.SensorDelayTime = BtnInterSensor_Input->CurNum;
    // An empty box leaves the 0 from ResetCalcRecord, although the button may still hold the
    // number of an earlier entry.
    if (!CmbPressure_Input->currentText().isEmpty())
        w.pr = BtnPressure_Input->CurNum;
    // The regulator's place is its grid row: row 0 the rod side, any other
    // the head side. Only the different-pressure run reads it, where row 0
    // is R02 and row 1 R03.
    w.RegulatorPosition = RegulatorRow == 0 ? 1 : 2;
    const QString cyl = CircuitCodes.Cylinder;
    // CompositionPosition is 1 for the left side, 2 for the right and 3 for both. The one-sided
    // cases also zero the conductance and critical ratio of the other side, so a number left in a
    // closed box does not enter the run.
    auto right = [&] {
        w.CompositionPosition = 2;
        w.C_right = BtnCondRight_Input->CurNum;
        w.b_right = BtnCriticalRight_Input->CurNum;
        w.C_left = w.b_left = 0;
    };
    auto left = [&] {
        w.CompositionPosition = 1;
        w.C_left = BtnCondLeft_Input->CurNum;
        w.b_left = BtnCriticalLeft_Input->CurNum;
        w.C_right = w.b_right = 0;
    };
    const QString reg = CircuitCodes.Regulator;
    // The order of the tests counts, as cylinder and regulator can point to different sides. C01
    // with R02 gives right, C02 with R03 also gives right because the first test asks for R03, C03
    // with R02 gives left, and R04 gives both unless the cylinder is C01 or C02. Without a match
    // the reset's position 1 and zero values remain.
    if (cyl == QLatin1String("C01") || reg == QLatin1String("R03"))
        right();
    else if (cyl == QLatin1String("C02") || reg == QLatin1String("R02"))
        left();
    else if (reg == QLatin1String("R04")) {
        w.CompositionPosition = 3;
        w.C_right = BtnCondRight_Input->CurNum;
        w.b_right = BtnCriticalRight_Input->CurNum;
        w.C_left = BtnCondLeft_Input->CurNum;
        w.b_left = BtnCriticalLeft_Input->CurNum;
    }
    // Tells the two circuits that share the cylinder calculation apart: 1 for different pressure,
    // 2 for composition. The intermediate stop leaves the flag as it is.
    if (CircuitType == itDifferentPressure)
        w.flag_DorC = 1;
    else if (CircuitType == itComposition)
        w.flag_DorC = 2;
    // The stem names the run's work files and is also passed to the parameter dump, so it has to
    // be set before the run starts.
    w.WriteFileName.Set(GolbalCtrl ? GolbalCtrl->GetWorkFileName() : QStringLiteral("InterStop"));
}

// ---------------------------------------------------------------------------
// The calculate button
// ---------------------------------------------------------------------------

void TFrmInterStop::BtnCalc_Page2Click()
{
    // The path is: check the models, reset the record, fill it from the boxes, run, then show. The
    // two run functions report their own failures and answer false, so a false one just leaves the
    // condition page in place. The catch below takes what is thrown outside them.
    const TRunGuard guard(this);
    SetBusyCursor(true);
    // Nothing returns early between here and the restoring lines at the end, and the catch lets
    // control fall through to them. Keep it so, or the screen stays disabled with the busy cursor
    // on.
    setEnabled(false);
    BtnCalc_Page2->hide();
    pbInPut->show();
    try {
        if (ValidateModelInputs()) {
            // Lives in this block so that it is already destroyed when the catch below shows its
            // message.
            TCalStateWindow window;
            // Step 0 is the filling of the input, step 1 the run. State 1 with picture 0 marks the
            // step under way, state 0 with picture 1 a finished one; the BeforeRun hooks move the
            // mark from the first to the second.
            window.Step(0, 1, 0);
            window.Step(1, 0, 0);
            ResetCalcRecord();
            BuildCalcInput();
            const QString valveSeries = WizRec.SelectValSeries.Get();
            bool ok = false;
            if (CircuitType == itIntermediateStop) {
                ok = RunIntermediateStopCalc();
                if (ok)
                    ShowIntermediateStopResults();
            } else {
                ok = RunPressureCompositionCalc();
                if (ok)
                    ShowSystemCharacteristics();
            }
            if (ok) {
                window.Step(0, 0, 1);
                window.Step(1, 0, 1);
                ShowResultCharts();
                // Needs the stroke results shown before it: the cushion check takes EndVelocity
                // and the number in BtnPressureRes, and both are set by ShowStrokeValues.
                ShowCheckResults();
                ShowInputValues();
                ArrangeResultPanels();
                ShowPictureFitted(ImaCircuit_Page3, OwnPictureOf(ImaCircuit_Page1));
                setPage(pgResult);
                // Written last because ArrangeResultPanels empties this quantity for an
                // intermediate stop.
                ediSelSolNum->setText(valveSeries.startsWith(QLatin1String("D4")) ? QStringLiteral("2")
                                                                                  : QStringLiteral("1"));
            }
        }
    } catch (...) {
        ShowRunFailure();
    }
    BtnCalc_Page2->show();
    pbInPut->hide();
    setEnabled(true);
    unsetCursor();
    SetBusyCursor(false);
}

int TFrmInterStop::RunTolm1Passes()
{
    // Failure leaves this method in two ways. A refusal or a library code is returned, while a
    // lacking object, a catalogue row that is not there, a failed fill or an unwritten dump
    // throws. A caller needs both a test of the code and a catch.
    if (!Tolm1Workspace || !GolbalCtrl)
        throw std::runtime_error("no object");
    // A model missing from the catalogue stops the run with a message.
    if (!GolbalCtrl->WebMode && !StoredTolm1 && !InterStopRowsPresent(*GolbalCtrl, WizRec))
        throw std::runtime_error("catalogue");
    TCylinderCalcCase calc;
    calc.Wiz = WizRec;
    calc.Kind = TCylinderCalcKind::SpecialTwoPass;
    calc.Trend = TTrendPick::Special;
    // The set is shared and constant. The case has its own hold on it, so ReadInterStopFile may
    // reset StoredTolm1 after the run without touching the run's data.
    calc.Stored = StoredTolm1;
    // Adapts this circuit's fill to the common calculation service, which calls it with its own
    // mode and pass number; both are handed on unchanged.
    calc.Fill = [](TGolbalCtrl &ctrl, TTolm1Data &d, int mode, int nCal, const TWizRec &w, const TFillFlags &f) {
        return FillInterStopTolm1(ctrl, d, mode, nCal, w, f);
    };
    TCylinderCalcHooks hooks;
    hooks.BetweenPasses = [this] { pbInPut->setValue(15); };
    // Whether a set is stored is noted when the hook is made, not asked when it is called.
    hooks.BeforeRun = [this, stored = bool(StoredTolm1)](const TTolm1Data &d) {
        // A stored set keeps the dump it was read with.
        if (stored)
            return;
        // The lines are kept for the design file that may be saved later and are written to the
        // dump file as well, with a line break after the last line too. A failed write throws, so
        // a run does not go on without its dump.
        LastDump = DumpTolm1Lines(d, WizRec.WriteFileName.Get());
        if (!SaveTextFileAtomic(ParameterDumpName(), LastDump.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")))
            throw std::runtime_error("dump");
        if (FrmCalState) {
            FrmCalState->SetStepState(0, 0, 1);
            FrmCalState->SetStepState(1, 1, 0);
        }
        processEvents();
    };
    Tolm1Result = RunCylinderCalc(calc, hooks);
    // The order of the three tests matters: a refused run is answered by its code before Filled is
    // looked at, and the code of a run that was not filled means nothing, so that case becomes an
    // exception.
    if (Tolm1Result.Refused)
        return Tolm1Result.Code;
    if (!Tolm1Result.Filled)
        throw std::runtime_error("catalogue");
    // The curves are taken over on success alone. After any other code the stream stays as it was,
    // which is empty when ResetCalcRecord came before.
    if (Tolm1Result.Code == 0)
        SetStreamBytes(TrendStream, Tolm1Result.Trend);
    return Tolm1Result.Code;
}

bool TFrmInterStop::RunPressureCompositionCalc()
{
    pbInPut->setValue(10);
    try {
        const int code = RunTolm1Passes();
        if (Tolm1Result.Remote) {
            // A check made after a remote run. It applies when the cylinder code is not above C02
            // in text order, the speed controller is not S01 and the quick exhaust class is 1 or
            // 2. Class 1 looks at the left location for K03, class 2 for K05, and otherwise at the
            // right one. Location 0 brings a warning, and the result is still used.
            const int cls = QuickExhaustClass(WizRec);
            const QString qk = WizRec.QUICK_CTG.Get();
            if (!(WizRec.CYLINDER_CTG.Get() > QLatin1String("C02")) &&
                WizRec.SPDCONT_CTG.Get() != QLatin1String("S01") && (cls == 1 || cls == 2)) {
                int pos = 0;
                if (cls == 1)
                    pos = qk == QLatin1String("K03") ? WizRec.SPLOC_L : WizRec.SPLOC_R;
                else
                    pos = qk == QLatin1String("K05") ? WizRec.SPLOC_L : WizRec.SPLOC_R;
                if (pos == 0)
                    ShowMessageKey(QStringLiteral("ERRMSG500"), mtWarning);
            }
        }
        pbInPut->setValue(25);
        // Code 0 alone counts as success. Tube data and fittings are added after it, because the
        // parts list on the result page reads them from the record.
        if (code == 0) {
            CompleteTubeData();
            return true;
        }
        if (code == 1)
            ShowMessageKey(QStringLiteral("ERRMSG904"), mtWarning);
        else if (code == 2)
            ShowMessageKey(QStringLiteral("ERRMSG905"), mtWarning);
        return false;
    } catch (...) {
        // The message is shown here and the caller gets plain false, so BtnCalc_Page2Click adds no
        // second one.
        ShowRunFailure();
        return false;
    }
}

bool TFrmInterStop::RunIntermediateStopCalc()
{
    // The same shape as the pressure and composition run, with the separate stop library:
    // TolmObject takes the place of the workspace, and the result goes to StopResult.
    pbInPut->setValue(10);
    try {
        if (!TolmObject || !GolbalCtrl)
            throw std::runtime_error("no object");
        if (!GolbalCtrl->WebMode && !InterStopRowsPresent(*GolbalCtrl, WizRec))
            throw std::runtime_error("catalogue");
        TStopCalcHooks hooks;
        hooks.BetweenPasses = [this] { pbInPut->setValue(15); };
        // Called once the input is filled and before the library runs, so the display changes from
        // step 0 to step 1 at that moment. The events are processed because the run blocks the
        // screen from then on.
        hooks.BeforeRun = [this] {
            if (FrmCalState) {
                FrmCalState->SetStepState(0, 0, 1);
                FrmCalState->SetStepState(1, 1, 0);
            }
            processEvents();
        };
        hooks.Gate = CaseGate();
        StopResult = RunStopCalc(TolmObject, WizRec, FillInterStopTolm, hooks);
        // A refusal ends the run as false, without an exception. It has to be asked before Filled,
        // or a refused case would be reported as a catalogue failure.
        if (StopResult.Refused)
            return false;
        if (!StopResult.Filled)
            throw std::runtime_error("catalogue");
        const int code = StopResult.Code;
        pbInPut->setValue(25);
        if (code == 0) {
            // The stream takes the curves from the result, so graphy.txt in the program folder is
            // not needed for the charts and can be deleted after this.
            SetStreamBytes(TrendStream, StopResult.Trend);
            if (GolbalCtrl)
                QFile::remove(GolbalCtrl->ExeDir + QStringLiteral("graphy.txt"));
            CompleteTubeData();
            return true;
        }
        if (code == 1)
            ShowMessageKey(QStringLiteral("ERRMSG904"), mtWarning);
        else if (code == 2)
            ShowMessageKey(QStringLiteral("ERRMSG905"), mtWarning);
        return false;
    } catch (...) {
        ShowRunFailure();
        return false;
    }
}

bool TFrmInterStop::IsTubeClassTwo(int tubeId) const
{
    // False has three sources: the query failed, there is no such tube, or its class is not 2. An
    // unknown tube is thus treated as an ordinary one and goes on to the choice of fittings.
    if (!GolbalCtrl || !GolbalCtrl->OpenQuery(QStringLiteral("SELECT CLASS_ID FROM M_TUBE WHERE ID=?"), {tubeId}))
        return false;
    return !GolbalCtrl->QueryDataSet->IsEmpty() &&
           GolbalCtrl->QueryDataSet->FieldByName(QStringLiteral("CLASS_ID")).AsInteger() == 2;
}

void TFrmInterStop::CompleteTubeData()
{
    TWizRec &w = WizRec;
    // With a class 2 tube the parts get no fittings: the eight fitting texts are emptied and the
    // outer diameter is not looked up. The right tube's id is the one asked; BuildCalcInput has
    // filled it from the left when just the left was given.
    if (IsTubeClassTwo(w.SelectTubeID)) {
        for (auto *t : {&w.JOINTL_CYLINDER, &w.JOINTR_CYLINDER, &w.JOINTL_VALVE, &w.JOINTR_VALVE, &w.JOINTL_SPECON,
                        &w.JOINTR_SPECON, &w.JOINTL_QUICK, &w.JOINTR_QUICK})
            t->Clear();
        return;
    }
    if (GolbalCtrl &&
        GolbalCtrl->OpenQuery(QStringLiteral("SELECT TYPE_DIAMETER_OUT,DIAMETER_OUT FROM M_TUBE WHERE ID=?"),
                              {int(w.SelectTubeID)}) &&
        !GolbalCtrl->QueryDataSet->IsEmpty()) {
        // Both forms of the outer diameter go into the record before SelectFittings is given it.
        // Without a row they keep what they had, which is empty and 0 after a reset.
        w.SelectTubeDoutT.Set(GolbalCtrl->QueryDataSet->FieldByName(QStringLiteral("TYPE_DIAMETER_OUT")).AsString());
        w.SelectTubeDout = GolbalCtrl->QueryDataSet->FieldByName(QStringLiteral("DIAMETER_OUT")).AsFloat();
    }
    // The fittings of the ports, chosen as the other circuit screens choose
    // them; the search's candidate list lives only for this choice unless the
    // wizard's workspace already holds one.
    const bool ownCandidates = !FittingCandidates;
    if (ownCandidates)
        FittingCandidates = std::make_unique<TClientDataSet>();
    SelectFittings(w);
    if (ownCandidates)
        FittingCandidates.reset();
}

// ---------------------------------------------------------------------------
// Result page
// ---------------------------------------------------------------------------

void TFrmInterStop::ShowValue(TSpeedButtonEx *button, QLineEdit *edit, const TQuantity &q)
{
    // Result figures pass through here so that button and box agree. Later steps read the number
    // back from the button: charts and cushion check from BtnPressureRes, the shock absorber
    // hand-over from BtnVelocityRes.
    TQuantityBinder(units()).Show(q, button, edit);
}

void TFrmInterStop::ShowIntermediateStopResults()
{
    if (!TolmObject)
        return;
    const TStopCalcResult &o = StopResult;
    // The same three action numbers choose the visible panel in ArrangeResultPanels, so a new
    // action needs a case in both places. A value outside 1 to 3 fills nothing.
    switch (WizRec.ActionType) {
    case 1:
        ShowValue(BtnOverrun, EdtOverrun, o.OverRun);
        ShowValue(BtnRebounding, EdtRebounding, o.Rebounding);
        ShowValue(BtnPosition, EdtPosition, o.Position);
        ShowValue(BtnPressureright, EdtPressureright, o.RightPressure);
        ShowValue(BtnPressureleft, EdtPressureleft, o.LeftPressure);
        ShowValue(BtnAdvised, EdtAdvised, o.RegulatorPressure);
        break;
    case 2: ShowValue(BtnOverrun2, EdtOverrun2, o.OverRun); break;
    case 3: ShowStrokeValues(o.Stroke); break;
    default: break;
    }
}

void TFrmInterStop::ShowSystemCharacteristics()
{
    // FreeCalcObject drops the workspace but leaves Tolm1Result standing. Without this test the
    // values of an earlier circuit could be shown.
    if (Tolm1Workspace)
        ShowStrokeValues(Tolm1Result.Stroke);
}

void TFrmInterStop::ShowStrokeValues(const TStrokeValues &stroke)
{
    // Values and boxes are matched by position alone. The ten pairs must stand in the order in
    // which All() lists the values, and a longer list would read past the end of the array.
    const auto values = stroke.All();
    const std::pair<TSpeedButtonEx *, QLineEdit *> boxes[] = {
        {BtnFullStrokeRes, EdtFullStrokeRes}, {BtnStartRes, EdtStartRes},       {BtnForceRes, EdtForceRes},
        {BtnMeanRes, EdtMeanRes},             {BtnMaxRes, EdtMaxRes},           {BtnVelocityRes, EdtVelocityRes},
        {BtnAcceRes, EdtAcceRes},             {BtnPressureRes, EdtPressureRes}, {BtnAirRes, EdtAirRes},
        {BtnRequiredRes, EdtRequiredRes}};
    for (std::size_t i = 0; i < values.size(); ++i)
        ShowValue(boxes[i].first, boxes[i].second, *values[i]);
    // Kept in the base unit for the cushion check, which must not depend on the unit the velocity
    // box shows.
    EndVelocity = stroke.EndVelocity.UnitBase();
}

void TFrmInterStop::ShowResultCharts()
{
    const QByteArray trend = TrendStream.data();
    // Called before the test for an empty trend, so that an empty one reaches the charts too and
    // not just the message.
    FillResultCharts(ChartTop, ChartDown, trend);
    if (trend.isEmpty()) {
        // A run without its curves is said, not shown as empty charts.
        ShowMessageKey(QStringLiteral("TRENDEMPTY"), mtWarning);
        return;
    }
    SetResultChartIncrements(ChartTop, ChartDown);
    // The cylinder library's maximum pressure includes the cushion chambers;
    // the intermediate-stop library's is not ours to explain.
    if (CircuitType != itIntermediateStop)
        NoteUnchartedPeak(ChartDown, BtnPressureRes->CurNum);
    ChartTop->show();
    ChartDown->show();
}

void TFrmInterStop::ArrangeResultPanels()
{
    // Hides everything first and then shows what the circuit needs. The outcome therefore does not
    // depend on which circuit was shown before.
    for (QWidget *w : std::initializer_list<QWidget *>{PlQuick_Disp, PlInterStop_Disp, PlPressure_Disp,
                                                        PlComposition_Disp, panSysChara, panMove, panFull,
                                                        panCushionRes, panCondesationRes})
        w->hide();
    // These column heads are not members of the class and are looked up by object name. A name
    // that is not found is passed over in silence, so a renamed label would simply stop following
    // the circuit.
    QList<QWidget *> captions;
    for (const char *n : {"LblShockAbs_Name", "LblQuan", "LblFitting1", "LblQuan1", "LblFitting2", "LblQuan2"})
        if (QWidget *w = findChild<QWidget *>(QLatin1String(n)))
            captions << w;
    Panel135->show();
    BtnToShock_Page3->show();
    for (QWidget *w : captions)
        w->show();
    // The intermediate stop has no shock absorber part: the button and the heads go, and the
    // quantities are emptied. A call of ShowInputValues after this one fills the quantities again,
    // so the order of the two calls shows on the page.
    if (CircuitType == itIntermediateStop) {
        Panel135->hide();
        BtnToShock_Page3->hide();
        panCushionRes->hide();
        for (QWidget *w : captions)
            w->hide();
        for (QLineEdit *e : {ediSelCylNum, ediSelSolNum, ediSelManNum, ediSelSilNum, ediSelFlowNum1, ediSelFlowNum2,
                             ediSelPipNum, ediSelPipNum1})
            e->clear();
        PlInterStop_Disp->show();
        if (WizRec.ActionType == 1)
            panMove->show();
        else if (WizRec.ActionType == 2)
            panFull->show();
        else if (WizRec.ActionType == 3)
            panSysChara->show();
        return;
    }
    // The two remaining circuits share the stroke results and the quick exhaust panel and differ
    // in one input panel.
    panSysChara->show();
    (CircuitType == itDifferentPressure ? PlPressure_Disp : PlComposition_Disp)->show();
    PlQuick_Disp->show();
}

QString TFrmInterStop::SplitFittingText(const QString &text, int mode)
{
    // Splits at the first comma. "A,B" gives "A" and "B", "A" gives "A" and an empty text, and
    // "A,B,C" gives "A" and "B,C". Any mode other than 1 asks for the second part.
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (mode == 1)
        return comma < 0 ? text : text.left(comma);
    return comma < 0 ? QString() : text.mid(comma + 1);
}

void TFrmInterStop::ShowPartsList()
{
    const TWizRec &w = WizRec;
    for (QLineEdit *e : {EdtSpeedOpeningR_Disp, EdtSpeedOpeningL_Disp, EdtQuickOpenging_Disp, EdtSilencerOpening_Disp})
        e->clear();
    // Switched off here for all parts. ShowInputValues calls this method first and afterwards
    // enables again those buttons whose inputs are open.
    for (TSpeedButtonEx *b : {BtnSpeedOpeningR_Disp, BtnSpeedOpeningL_Disp, BtnSilencerOpening_Disp,
                              BtnQuickOpenging_Disp, BtnPipingLengthR_Disp, BtnPipingLengthL_Disp})
        b->setEnabled(false);
    // Most of the writing below is conditional and count() leaves a box alone for 0, so whatever
    // is not emptied here would show the figures of the last case.
    for (QLineEdit *e : {ediSelCylNum, ediSelCylJoinNum1, ediSelCylJoinNum2, ediSelSolNum, ediSelSolJoinNum1,
                         ediSelSolJoinNum2, ediSelManNum, ediSelManJoinNum1, ediSelManJoinNum2, ediSelSilNum,
                         ediSelSilJoinNum1, ediSelSilJoinNum2, ediSelQuickNum1, ediSelQuickJoinNum1,
                         ediSelQuickJoinNum2, ediSelFlowNum1, ediSelFlowNum2, ediSelFlowJoinNum1, ediSelFlowJoinNum2,
                         ediSelFlowJoinNum3, ediSelFlowJoinNum4, ediSelPipNum, ediSelPipNum1, ediResSelCylJoin1,
                         ediResSelCylJoin2, ediResSelSolJoin1, ediResSelSolJoin2, ediResSelQuickJoin1,
                         ediResSelQuickJoin2, ediResSelFlowJoin1, ediResSelFlowJoin2, ediResSelFlowJoin3,
                         ediResSelFlowJoin4})
        e->clear();
    auto filled = [](const QString &t) { return !t.isEmpty(); };
    auto count = [](QLineEdit *e, int n) {
        if (n > 0)
            e->setText(QString::number(n));
    };
    // A part's two fitting columns: the left line's fittings, or the right
    // line's when the left has none; quantities over both lines.
    auto fittings = [&](const QString &l, const QString &r, QLineEdit *f1, QLineEdit *f2, QLineEdit *n1,
                        QLineEdit *n2) {
        // Example: left "A,B" and right "A" show A and B with quantities 2 and 1. With the left
        // empty and right "C" the row shows C with quantity 1, and the second fitting and its
        // quantity stay blank.
        const QString shown = filled(l) ? l : r;
        f1->setText(SplitFittingText(shown, 1));
        f2->setText(SplitFittingText(shown, 2));
        count(n1, int(filled(l)) + int(filled(r)));
        count(n2, int(filled(SplitFittingText(l, 2))) + int(filled(SplitFittingText(r, 2))));
    };
    ediResSelCyl->setText(w.LOD_CYLINDER.Get());
    ediResSelSol->setText(w.LOD_VALVE.Get());
    ediResSelMan->setText(w.LOD_MANIHOLD.Get());
    ediResSelSil->setText(w.LOD_SILENCER.Get());
    ediResSelQuick->setText(w.LOD_QUICK.Get());
    ediResSelFlow1->setText(w.LOD_SPDCONT_R.Get());
    ediResSelFlow2->setText(w.LOD_SPDCONT_L.Get());
    ediResSelPip->setText(w.LOD_TUBE.Get());
    ediResSelPip1->setText(w.LOD_TUBE2.Get());
    // These two boxes are not in the list emptied above. ResetCalcRecord clears them together with
    // the record, so an absorber stays on screen exactly as long as the record has one.
    if (filled(w.LOD_SHOCKABS.Get())) {
        ediShockRes->setText(w.LOD_SHOCKABS.Get());
        ediABSNum->setText(QString::number(w.SHOCKABS_NUM));
    }
    ediSelCylNum->setText(QStringLiteral("1"));
    fittings(w.JOINTL_CYLINDER.Get(), w.JOINTR_CYLINDER.Get(), ediResSelCylJoin1, ediResSelCylJoin2,
             ediSelCylJoinNum1, ediSelCylJoinNum2);
    ediSelSolNum->setText(w.SelectValSeries.Get().startsWith(QLatin1String("D4")) ? QStringLiteral("2")
                                                                                 : QStringLiteral("1"));
    fittings(w.JOINTL_VALVE.Get(), w.JOINTR_VALVE.Get(), ediResSelSolJoin1, ediResSelSolJoin2, ediSelSolJoinNum1,
             ediSelSolJoinNum2);
    // One silencer for the cylinder codes C01 and C02, two for every other code, and a blank
    // quantity when no silencer model is given.
    if (filled(w.LOD_SILENCER.Get()))
        ediSelSilNum->setText(w.CYLINDER_CTG.Get() == QLatin1String("C01") || w.CYLINDER_CTG.Get() == QLatin1String("C02")
                                  ? QStringLiteral("1")
                                  : QStringLiteral("2"));
    // Each speed controller row with its own model and its own line's
    // fittings; one between two tubes (location 1) takes its fittings twice.
    auto speedRow = [&](const QString &model, const QString &joint, int location, QLineEdit *n, QLineEdit *f1,
                        QLineEdit *f2, QLineEdit *n1, QLineEdit *n2) {
        // A row without a model stays wholly blank, even if the record has a fitting text for that
        // side.
        if (!filled(model))
            return;
        n->setText(QStringLiteral("1"));
        f1->setText(SplitFittingText(joint, 1));
        f2->setText(SplitFittingText(joint, 2));
        // With fitting text "A,B" location 1 gives 2 of A and 2 of B, any other location 1 of
        // each. With "A" alone the second quantity stays blank.
        const int each = location == 1 ? 2 : 1;
        count(n1, filled(f1->text()) ? each : 0);
        count(n2, filled(f2->text()) ? each : 0);
    };
    speedRow(w.LOD_SPDCONT_R.Get(), w.JOINTR_SPECON.Get(), w.SPLOC_R, ediSelFlowNum1, ediResSelFlowJoin1,
             ediResSelFlowJoin2, ediSelFlowJoinNum1, ediSelFlowJoinNum2);
    speedRow(w.LOD_SPDCONT_L.Get(), w.JOINTL_SPECON.Get(), w.SPLOC_L, ediSelFlowNum2, ediResSelFlowJoin3,
             ediResSelFlowJoin4, ediSelFlowJoinNum3, ediSelFlowJoinNum4);
    if (filled(w.LOD_QUICK.Get())) {
        ediSelQuickNum1->setText(QStringLiteral("1"));
        fittings(w.JOINTL_QUICK.Get(), w.JOINTR_QUICK.Get(), ediResSelQuickJoin1, ediResSelQuickJoin2,
                 ediSelQuickJoinNum1, ediSelQuickJoinNum2);
    }
    if (filled(w.LOD_TUBE.Get()))
        ediSelPipNum->setText(QStringLiteral("1"));
    if (filled(w.LOD_TUBE2.Get()))
        ediSelPipNum1->setText(QStringLiteral("1"));
    if (filled(w.LOD_MANIHOLD.Get()))
        ediSelManNum->setText(QStringLiteral("1"));
    FitPartsList();
    // Puts the view back to the first column, as the user may have scrolled right in the list of
    // the case before.
    if (sbSelResult)
        sbSelResult->horizontalScrollBar()->setValue(0);
}

void TFrmInterStop::FitPartsList()
{
    // At least as wide as a quantity's head and box as drawn.
    constexpr int kLeast = 34, kGap = 2;
    // The running left edge. If the widest label text of a column is 40 pixels and the widest box
    // text 50, the width is the largest of 34, 44 and 64, so 64, and the next column starts at 66.
    // Heights and vertical places are left alone.
    int x = 0;
    for (const QList<QWidget *> &column : PartColumns) {
        int width = kLeast;
        for (const QWidget *w : column) {
            if (const auto *l = qobject_cast<const QLabel *>(w))
                width = std::max(width, l->fontMetrics().horizontalAdvance(l->text()) + 4);
            else if (const auto *e = qobject_cast<const QLineEdit *>(w))
                // The box's frame and its text's margins.
                width = std::max(width, e->fontMetrics().horizontalAdvance(e->text()) + 14);
        }
        for (QWidget *w : column)
            w->setGeometry(x, w->y(), width, w->height());
        x += width + kGap;
    }
    // The list gets the width of all columns with their gaps, so the scroll area knows how far it
    // can scroll. The texts must be in the boxes before this method is called.
    if (QWidget *list = sbSelResult ? sbSelResult->widget() : nullptr)
        list->setFixedSize(x, list->height());
}

void TFrmInterStop::ShowInputValues()
{
    // Has to come first: it empties the opening boxes and switches off the unit buttons that the
    // lines below fill and enable.
    ShowPartsList();
    TUnitManager *u = units();
    // The caption the condition page shows (whichever page is shown now).
    if (!LblLoadForce_Input->isHidden())
        LblLoadFroce_Disp->setText(LblLoadForce_Input->text());
    else if (!LblLoadForce_Input1->isHidden())
        LblLoadFroce_Disp->setText(LblLoadForce_Input1->text());
    EdtMoving_Disp->setText((rbPushL_Input->isChecked() ? rbPushL_Input : rbPushR_Input)->text());
    EdtFrictionType_Disp->setText(CmbAppLoadFac_Input->currentText());
    EdtFrictionFactor_Disp->setText(CmbFrictionFactor_Input->currentText());
    ediFactorRes1->setText(CmbFrictionFactorVal_Input->currentText());
    // A display pair takes the input button's unit and value; a click on it
    // shows the value in the next unit.
    auto show = [&](TSpeedButtonEx *from, TSpeedButtonEx *to, QLineEdit *edit) {
        // The display button gets its own copy of unit and base value. Changing the unit on the
        // result page thus leaves the input page, and with it the next calculation, untouched.
        to->setText(from->text());
        to->Para = from->Para;
        to->ItemIndex = from->ItemIndex;
        to->CurNum = from->CurNum;
        to->ResultControl = edit;
        // Asked about the display button, so Para and ItemIndex must have been copied by now.
        // Without a unit manager or a unit the bare base value is shown.
        const TSinglePop *pop = u ? u->CurrentUnit(to) : nullptr;
        edit->setText(pop ? u->FormatValue(*pop, to->CurNum) : FloatToStr(to->CurNum));
    };
    // Values the case has only when their input is open.
    auto shown = [&](QWidget *input, TSpeedButtonEx *from, TSpeedButtonEx *to, QLineEdit *edit) {
        // The unit caption is copied for a closed input as well; just the value is blanked and the
        // button disabled. The test leaves the screen's own state out, because the screen is
        // disabled while a run is being shown.
        to->setText(from->text());
        if (input->isEnabledTo(this)) {
            show(from, to, edit);
            to->setEnabled(true);
        } else {
            edit->clear();
            to->setEnabled(false);
        }
    };
    // The openings, sides as on the input page.
    shown(cboOpeningSpeedConR, sbOpeningSpeedConR, BtnSpeedOpeningR_Disp, EdtSpeedOpeningR_Disp);
    shown(cboOpeningSpeedConL, sbOpeningSpeedConL, BtnSpeedOpeningL_Disp, EdtSpeedOpeningL_Disp);
    shown(cboOpeningQuick, sbOpeningQuick, BtnQuickOpenging_Disp, EdtQuickOpenging_Disp);
    shown(cboOpeningSilencer, sbOpeningSilencer, BtnSilencerOpening_Disp, EdtSilencerOpening_Disp);
    // The critical ratios have no unit button on the display side, so their text is copied as it
    // was typed.
    EdtCriticalRight_Disp->setText(CmbCriticalRight_Input->currentText());
    EdtCriticalLeft_Disp->setText(CmbCriticalLeft_Input->currentText());
    show(BtnStorke_Input, BtnStroke_Disp, EdtStroke_Disp);
    show(BtnSupplyPressure_Input, BtnSupply_Disp, EdtSupply_Disp);
    show(BtnAmbientTemp_Input, BtnAmbient_Disp, EdtAmbient_Disp);
    show(BtnLoadMass_Input, BtnLoadMass_Disp, EdtLoadMass_Disp);
    show(BtnLoadForce_Input, BtnLoadFroce_Disp, EdtLoadFroce_Disp);
    // The force is shown whether or not its input is open; a closed input only keeps its unit from
    // being changed here.
    BtnLoadFroce_Disp->setEnabled(CmbLoadForce_Input->isEnabledTo(this));
    show(BtnMontingAngle_Input, BtnMontingAngle_Disp, EdtMontingAngle_Disp);
    show(BtnInterStartPos_Input, BtnStartPos_Disp, EdtStartPos_Disp);
    show(BtnInterSensor_Input, BtnSensorTime_Disp, EdtSensorTime_Disp);
    show(BtnPressure_Input, BtnPressure_Disp, EdtPressure_Disp);
    shown(CmbPipingRLength, BtnPipingRLength, BtnPipingLengthR_Disp, EdtPipingLengthR_Disp);
    shown(CmbPipingLLength, BtnPipingLLength, BtnPipingLengthL_Disp, EdtPipingLengthL_Disp);
    shown(CmbCondRight_Input, BtnCondRight_Input, BtnConductanceRight_DIsp, EdtConductanceRight_DIsp);
    shown(CmbCondLeft_Input, BtnCondLeft_Input, BtnConductanceLeft_DIsp, EdtConductanceLeft_DIsp);
}

void TFrmInterStop::ShowCheckResults()
{
    // The result page opens on the input tab. An intermediate stop ends right after this, as it
    // has no cushion or condensation check.
    TabInputClick();
    if (CircuitType == itIntermediateStop)
        return;
    // Chooses the cushion type and mounting that BtnCalcClick then judges, so the two calls cannot
    // be swapped.
    SetupCushionOptions();
    BtnCalcClick();
    // The condensation check is offered for quick exhaust code K01 and a supply pressure of 0.4 to
    // 0.7 MPa, both ends included: 0.7 passes, 0.8 does not. One tube with an inner diameter above
    // 0 and below 0.0013 rules it out; a diameter of 0 is ignored.
    bool applies = WizRec.QUICK_CTG.Get() == QLatin1String("K01") && WizRec.PRESSUE >= 0.4 && WizRec.PRESSUE <= 0.7;
    for (const double d : Tolm1Result.TubeInnerDiameters)
        if (d > 0 && d < 0.0013)
            applies = false;
    TabCondensation->setEnabled(applies);
    if (applies) {
        // Checking the button is followed by an explicit call, since RbHumTypeClick sets the type
        // that btnConCalClick calculates with.
        RbHumType[0]->setChecked(true);
        RbHumTypeClick(0);
        btnConCalClick();
    } else {
        // The texts of an earlier case are removed, so no old probability stands beside a tab that
        // is switched off.
        ediConCalRes->clear();
        panCon->clear();
        memCondensation->clear();
    }
}

void TFrmInterStop::SetupCushionOptions()
{
    if (TXMLLan *l = lan()) {
        memCushionHint->setPlainText(l->GetCatalogText(QStringLiteral("NaviText"), QStringLiteral("110"), QStringLiteral("Comment")));
        memConHint->setPlainText(l->GetCatalogText(QStringLiteral("NaviText"), QStringLiteral("100"), QStringLiteral("Comment")));
    }
    if (!GolbalCtrl || !GolbalCtrl->OpenQuery(QStringLiteral("SELECT * FROM M_CYLINDER WHERE ID=?"),
                                              {int(WizRec.SelectCylinderID)}) ||
        GolbalCtrl->QueryDataSet->IsEmpty())
        return;
    // A reference to the control's one query result. The next OpenQuery replaces its rows, so the
    // fields have to be read before another query is made.
    TClientDataSet &ds = *GolbalCtrl->QueryDataSet;
    // The position in this list is the CushionStyle number, 0 to 5. RbCushion, the column names in
    // BtnCalcClick, the hint keys from 201 on and the SHC_CALCSEL of saved files follow the same
    // order, so a type cannot be moved or inserted here alone.
    const char *types[] = {"STANDARD_TYPE", "RUBBER_TYPE", "METAL_TYPE", "CUSHION_TYPE", "SHOCK_LOW_TYPE",
                           "SHOCK_HIGH_TYPE"};
    int first = -1;
    for (int k = 0; k < 6; ++k) {
        const bool on = ds.FieldByName(QLatin1String(types[k])).AsInteger() != 0;
        RbCushion[k]->setEnabled(on);
        if (on && first < 0)
            first = k;
    }
    // The first type the cylinder offers becomes the choice. Flags 0, 1, 0, 1, 0, 0 enable the
    // second and fourth buttons and choose style 1.
    if (first >= 0) {
        RbCushion[first]->setChecked(true);
        CushionStyle = first;
    }
    // When the cylinder offers the low shock type but not the high one, a single button is enough:
    // it takes the text of labCushion50 and the high one is hidden. With both offered, or neither,
    // it keeps the text of labCushion5.
    const bool lowOnly = RbCushion[4]->isEnabledTo(this) && !RbCushion[5]->isEnabledTo(this);
    RbCushion[4]->setText(lowOnly ? labCushion50->text() : labCushion5->text());
    RbCushion[5]->setVisible(!lowOnly);
    const bool mount = ds.FieldByName(QStringLiteral("WORKUSE")).AsInteger() != 0;
    RbTable->setEnabled(mount);
    RbPlate->setEnabled(mount);
    if (mount) {
        RbTable->setChecked(true);
        WorkMounting = 1;
    } else {
        // Stands for a cylinder without a choice of mounting. BtnCalcClick reduces the rate for 0
        // alone, so -1 counts with the full rate of 1.0 like the table mounting.
        WorkMounting = -1;
    }
}

void TFrmInterStop::BtnCalcClick()
{
    // A series outside the cushion check ends here, before the shared CushionEx is touched.
    if (!TGolbalCtrl::IsCushionCalcSupported(WizRec.SelectCylSeries.Get()))
        return;
    // The input comes from the record and not from the boxes, so the check judges the case that
    // was calculated, even if a condition has been edited since. The record's numbers are already
    // in base units.
    TCushionEx &c = CushionEx;
    c.SHC_CALCSEL = CushionStyle;
    c.SHC_SETCTG = WorkMounting;
    // 0 is the plate mounting and takes the factor 0.6. Table mounting (1) and no choice (-1) both
    // take 1.0.
    c.SHC_MOUNT_RATE = WorkMounting == 0 ? 0.6 : 1.0;
    c.SHC_LOAD_MASS = WizRec.WEIGHT;
    c.SHC_ANGLE = WizRec.ANGLE;
    c.SHC_LOAD_FORCE = WizRec.POWER;
    c.SHC_FRICTION = WizRec.CFT_STA;
    c.SHC_PRESSURE = WizRec.PRESSUE;
    c.SHC_STROKE = WizRec.STROKE;
    c.SHC_END_SPEED = EndVelocity;
    // The maximum pressure in MPa, whatever unit the result button shows.
    c.SHC_MAX_PRESSURE = TCushionPressure::FromMPa(BtnPressureRes->CurNum);
    c.SHC_DIRECTION = WizRec.PUSH_PULL ? 1.0 : -1.0;
    // Without the cylinder's row (no table, no such model, or a row that the
    // catalogue refused) nothing is judged.
    if (!GolbalCtrl || !GolbalCtrl->OpenQuery(QStringLiteral("SELECT * FROM M_CYLINDER WHERE ID=?"),
                                              {int(WizRec.SelectCylinderID)}) ||
        GolbalCtrl->QueryDataSet->IsEmpty())
        return ClearCushionResult();
    try {
        TClientDataSet &ds = *GolbalCtrl->QueryDataSet;
        auto F = [&](const char *n) { return ds.FieldByName(QLatin1String(n)).AsFloat(); };
        const bool c05 = WizRec.CYLINDER_CTG.Get() == QLatin1String("C05");
        // For C05 the two masses come from the columns of the moving part and its unit weight, for
        // all other codes from piston and rod. The rest of the columns are the same for both.
        c.SHC_PISTON_MASS = F(c05 ? "WEIGHT_MOVE" : "WEIGHT_PSTN");
        c.SHC_ROD_MASS = F(c05 ? "UNIT_WEIGHT_MOVE" : "WEIGHT_ROD");
        c.SHC_BORE = F("SIZE_TUBE");
        c.SHC_ROD = F("SIZE_ROD");
        c.SHC_DUAL = F("IS_DUAL");
        c.SHC_ROD_SIDE = ds.FieldByName(QStringLiteral("SINGLE_DOUBLE")).AsInteger() == 2 ? 1.0 : 0.0;
        const char *kinds[] = {"STANDARD", "RUBBER", "METAL", "CUSHION", "SHOCK_LOW", "SHOCK_HIGH"};
        // The column names are built from the style: 4 gives SHOCK_LOW_TYPE, SHOCK_LOW_ENERGY,
        // SHOCK_LOW_SPEED, SHOCK_LOW_MASS and SHOCK_LOW_STROKE. The styles below 4 have no stroke
        // read and take 0. A number outside 0 to 5 would index past the list.
        if (c.SHC_CALCSEL >= 0 && c.SHC_CALCSEL <= 5) {
            const QString k = QLatin1String(kinds[c.SHC_CALCSEL]);
            c.SHC_KIND_TYPE = ds.FieldByName(k + QStringLiteral("_TYPE")).AsInteger();
            c.SHC_CAT_ENERGY = ds.FieldByName(k + QStringLiteral("_ENERGY")).AsFloat();
            c.SHC_SPEED_LIMIT = ds.FieldByName(k + QStringLiteral("_SPEED")).AsFloat();
            c.SHC_MASS_LIMIT = ds.FieldByName(k + QStringLiteral("_MASS")).AsFloat();
            c.SHC_CUSHION_STROKE =
                c.SHC_CALCSEL >= 4 ? ds.FieldByName(k + QStringLiteral("_STROKE")).AsFloat() : 0.0;
        }
    } catch (const EDataSetError &) {
        // A column that cannot be read clears the result, just as a cylinder without a row does.
        // The judgement is not made from a half-filled CushionEx.
        return ClearCushionResult();
    }
    CalcCushionEnergy(c);
    CalcAllowableEnergy(c);
    ShowValue(BtnEnergy, EdtEnergy, {c.SHC_TOTAL, TUnitCategory::Energy});
    ShowValue(BtnAllowable, EdtAllowable, {c.SHC_ALLOWABLE, TUnitCategory::Energy});
    // Gets the texts of the two boxes beside the numbers, so both ShowValue calls must come before
    // it.
    const bool over = CushionOutOfRangeAsShown(EdtEnergy->text(), c.SHC_TOTAL, EdtAllowable->text(), c.SHC_ALLOWABLE);
    if (TXMLLan *l = lan()) {
        LblOutInfo1->setText(l->GetCatalogText(QStringLiteral("NaviText"), over ? QStringLiteral("211") : QStringLiteral("210"),
                                               QStringLiteral("Title_Name")));
        // The hint key follows the style: out of range with style 3 reads text 204. Within the
        // range the second line is emptied, so an old hint does not remain.
        LblOutInfo2->setText(over ? l->GetCatalogText(QStringLiteral("NaviText"), QString::number(201 + CushionStyle),
                                                      QStringLiteral("Comment"))
                                  : QString());
    }
    SetPrintSaveEnabled(true);
}

void TFrmInterStop::RbHumTypeClick(int type)
{
    for (QWidget *p : {panAbsolute, panAtmospheric, panRelative, panPressure, panPressureDew})
        p->hide();
    // The type goes into the shared CondensationEx, where btnConCalClick and the saving of the
    // case read it. Types 1 and 3 also show the pressure panel, because relative humidity and
    // pressure dew point are used together with a measured pressure.
    CondensationEx.CALC_TYPE = type;
    switch (type) {
    case 0: panAbsolute->show(); break;
    case 1: panRelative->show(), panPressure->show(); break;
    case 2: panAtmospheric->show(); break;
    case 3: panPressureDew->show(), panPressure->show(); break;
    default: break;
    }
}

void TFrmInterStop::btnConCalClick()
{
    TCondensationEx &c = CondensationEx;
    LoadCondensationParams(WizRec.SelectCylinderID, WizRec.SelectTubeID, WizRec.SelectTubeID2, c);
    // Both the record and the check hold the lengths in mm.
    c.PIPE_LENGTH_R = WizRec.LENGTH_R;
    c.PIPE_LENGTH_L = WizRec.LENGTH_L;
    // After the lengths of the record, one side may be replaced by a fixed 100 mm: the right one
    // for K02 and K04, the left one for every other code except K01. With 2000 on the right and
    // 1500 on the left, K03 gives 2000 and 100, while K01 keeps both.
    const QString qk = WizRec.QUICK_CTG.Get();
    if (qk == QLatin1String("K02") || qk == QLatin1String("K04"))
        c.PIPE_LENGTH_R = 100;
    else if (qk != QLatin1String("K01"))
        c.PIPE_LENGTH_L = 100;
    // All five humidity inputs are zeroed and then just those of the chosen type set, so a former
    // type leaves nothing behind. Percent becomes a fraction and degrees Celsius become kelvin: 60
    // turns into 0.6, a dew point of -10 into 263.15.
    c.ATM_DEW_POINT = c.PRS_DEW_POINT = c.MEAS_PRESSURE = c.ABS_HUMIDITY = c.REL_HUMIDITY = 0;
    switch (c.CALC_TYPE) {
    case 0: c.ABS_HUMIDITY = sbAbsolute->CurNum; break;
    case 1:
        c.REL_HUMIDITY = sbRelative->CurNum / 100;
        c.MEAS_PRESSURE = sbPressure->CurNum;
        break;
    case 2: c.ATM_DEW_POINT = sbAtmospheric->CurNum + 273.15; break;
    case 3:
        c.PRS_DEW_POINT = sbPressureDew->CurNum + 273.15;
        c.MEAS_PRESSURE = sbPressure->CurNum;
        break;
    default: break;
    }
    c.SUPPLY_PRESSURE = WizRec.PRESSUE;
    c.AMBIENT_TEMP = WizRec.TEMPERRURE + 273.15;
    c.CYL_STROKE = WizRec.STROKE;
    CalcCondensation(c);
    // The probability is a fraction and is shown as a whole percentage: 0.37 appears as 37.
    ediConCalRes->setText(FloatToStrF(c.PROBABILITY * 100, ffFixed, 4, 0));
    ShowCondensationHint();
    SetPrintSaveEnabled(true);
}

void TFrmInterStop::ShowCondensationHint()
{
    memCondensation->clear();
    // The percentage as calculated, not as rounded for the box. It is bound twice and picks a row
    // whose two limits enclose it, limits included; of several such rows the first one returned is
    // used.
    const double p = CondensationEx.PROBABILITY * 100;
    // The probability is a bound parameter, never text in the statement.
    if (!GolbalCtrl || !GolbalCtrl->OpenQuery(
                           QStringLiteral("SELECT Code FROM NAVITEXT WHERE CONDITION1<=? AND CONDITION2>=?"), {p, p}))
        return;
    TClientDataSet &ds = *GolbalCtrl->QueryDataSet;
    // No row fits the percentage: the title must go too, as the text cleared at the start was just
    // the longer comment.
    if (ds.IsEmpty()) {
        panCon->clear();
        memCondensation->clear();
        return;
    }
    // Read as a number and written back as text, so the catalogue key has no leading zeros or
    // spaces.
    const QString key = QString::number(ds.FieldByName(QStringLiteral("Code")).AsInteger());
    if (TXMLLan *l = lan()) {
        panCon->setText(l->GetCatalogText(QStringLiteral("NaviText"), key, QStringLiteral("Title_Name")));
        memCondensation->setPlainText(l->GetCatalogText(QStringLiteral("NaviText"), key, QStringLiteral("Comment")));
    }
}

void TFrmInterStop::SetPrintSaveEnabled(bool enabled)
{
    BtnSave_Page3->setEnabled(enabled);
    BtnSave_Page3->update();
    BtnPrint_Page3->setEnabled(enabled);
    BtnPrint_Page3->update();
}

// ---------------------------------------------------------------------------
// Shock absorber hand-over
// ---------------------------------------------------------------------------

void TFrmInterStop::FillShockConditions()
{
    // The conditions are taken from the calculated record, so the absorber is chosen for the case
    // whose results are on screen.
    TShockConditionRec &r = ShockConditions;
    r.CYLINDER_CTG = WizRec.CYLINDER_CTG.Get();
    r.PUSH_PULL = WizRec.PUSH_PULL;
    r.SelectCylinderID = WizRec.SelectCylinderID;
    r.LOD_CYLINDER = WizRec.LOD_CYLINDER.Get();
    r.WEIGHT = WizRec.WEIGHT;
    r.PRESSUE = WizRec.PRESSUE;
    r.STROKE = WizRec.STROKE;
    r.ANGLE = WizRec.ANGLE;
    // The impact speed is not in the record. It is the velocity result, read from its button in
    // the base unit, and therefore exists after a calculation that showed stroke values.
    r.ImpactSpeed = BtnVelocityRes->CurNum;
    r.CFT_STA = WizRec.CFT_STA;
    r.TEMPERRURE = WizRec.TEMPERRURE;
    r.POWER = WizRec.POWER;
    r.USE = WizRec.USE;
    if (FrmShockSelect)
        FrmShockSelect->ReceiveShockConditions(r);
}

void TFrmInterStop::BtnToShock_Page3Click()
{
    const TRunGuard guard(this);
    SetBusyCursor(true);
    setEnabled(false);
    pbToShock->setValue(10);
    pbToShock->show();
    try {
        // The shock screen is made on the first hand-over and reused by the later ones. Its parent
        // is the panel of page 4, which owns it from then on.
        if (!FrmShockSelect) {
            OperateType = otSelect;
            if (GolbalCtrl) {
                // Both flags are set before the screen is constructed, so its constructor already
                // finds itself embedded in this one and not standing alone.
                GolbalCtrl->ShockStandalone = false;
                GolbalCtrl->EmbeddedScreen = true;
            }
            auto *shock = new TFrmShockSelect(PanShockABS);
            FrmShockSelect = shock;
            if (TXMLLan *l = lan())
                shock->sbAbsCancel->SetCaption(l->GetFormText(QStringLiteral("FrmCommFittings_Ver2"), QStringLiteral("btnOk.Caption")));
            // Removes whatever the shock screen had connected to its own closing button, so that
            // the click leads back here. It must come before the connect below, which it would
            // otherwise undo as well.
            QObject::disconnect(shock->sbAbsCancel, nullptr, nullptr, nullptr);
            connect(shock->sbAbsCancel, &TSkinButton::clicked, this, [this] { ReturnFromShockScreen(); });
            shock->show();
        }
        pbToShock->setValue(30);
        // The conditions have to be delivered before EnterShockFromHost starts the shock screen on
        // them.
        FillShockConditions();
        pbToShock->setValue(40);
        FrmShockSelect->EnterShockFromHost();
        // An empty first cell means that no absorber was found; the result page then stays in
        // front instead of an empty list.
        const QTableWidgetItem *first = FrmShockSelect->sgAbsResult->item(0, 0);
        setPage(first && !first->text().isEmpty() ? pgShock : pgResult);
    } catch (...) {
    }
    pbToShock->hide();
    setEnabled(true);
    unsetCursor();
    SetBusyCursor(false);
}

void TFrmInterStop::ReturnFromShockScreen()
{
    if (!FrmShockSelect)
        return;
    QTableWidget *g = FrmShockSelect->sgAbsResult;
    const int row = g->currentRow();
    // currentRow is -1 when nothing is selected, and the first row is read then. An empty table
    // gives no item and so an empty text.
    const QTableWidgetItem *item = g->item(std::max(row, 0), 0);
    ediShockRes->setText(item ? item->text() : QString());
    if (!ediShockRes->text().isEmpty()) {
        const QString q = FrmShockSelect->Quantity.Combo->currentText();
        // An empty or unreadable quantity becomes 0. Halves go to the even neighbour: 2.5 gives 2
        // and 3.5 gives 4.
        WizRec.SHOCKABS_NUM = q.isEmpty() ? 0 : int(RoundHalfEven(StrToFloatDef(q, 0)));
        ediABSNum->setText(QString::number(WizRec.SHOCKABS_NUM));
    }
    // The record takes the first 50 characters at most, while the box on screen keeps the whole
    // text.
    WizRec.LOD_SHOCKABS.Set(ediShockRes->text().left(50));
    if (!WizRec.LOD_SHOCKABS.Get().isEmpty() && row >= 0 && row < FrmShockSelect->ResultIds.size())
        WizRec.SelectShockAbs = FrmShockSelect->ResultIds[row].toInt();
    HighlightCircuitType();
    FrmShockSelect->sbAbsCancel->SetCaption(BtnCancel_Page3->Caption());
    // The shock screen is kept for the next hand-over, so its timer has to be stopped or it would
    // run on behind the result page.
    if (FrmShockSelect->Timer)
        FrmShockSelect->Timer->stop();
    setPage(pgResult);
}

// ---------------------------------------------------------------------------
// Design files
// ---------------------------------------------------------------------------

namespace {

// Indexed by CircuitType, with an empty slot for 0. These texts are written to saved files as
// SelectType and compared when one is opened, so changing one makes the existing files of that
// circuit unrecognisable.
const char *kTypeNames[] = {"", "Cal_Intermediastop", "Cal_Differentpressure", "Cal_Componentcomposition"};

QString line(const QString &key, const QString &value) { return key + QLatin1Char('=') + value; }

}  // namespace

QStringList TFrmInterStop::BuildInterStopSaveText() const
{
    // Builds two sections, [MyWizRec] with the record and [InputValue] with the screen. Everything
    // added after the second heading belongs to [InputValue], the record fields further down
    // included. The calculation's dump is not part of it; BtnSave_Page3Click hands that over
    // separately.
    QStringList out;
    TIniFile ini(QString(), false);
    WriteWizRecKeys(ini, QStringLiteral("MyWizRec"), WizRec, MyWizRecKeys() + QStringList{QStringLiteral("WriteFileName")});
    out << QStringLiteral("[MyWizRec]") << ini.ReadSectionValues(QStringLiteral("MyWizRec"));
    out << QStringLiteral("[InputValue]");
    // Four lines for each input: the text as typed, the unit's index and caption, and the value in
    // the base unit. The keys are the widgets' object names, so renaming a widget changes the file
    // format, and ReadInterStopFile would no longer find the value.
    auto quad = [&](QComboBox *c, TSpeedButtonEx *b) {
        out << line(c->objectName() + QStringLiteral(".Text"), c->currentText())
            << line(b->objectName() + QStringLiteral(".ItemIndex"), QString::number(b->ItemIndex))
            << line(b->objectName() + QStringLiteral(".Caption"), b->text())
            << line(b->objectName() + QStringLiteral(".CurNum"), FloatToStr(b->CurNum));
    };
    quad(CmbStorke_Input, BtnStorke_Input);
    quad(CmbSupplyPressure_Input, BtnSupplyPressure_Input);
    quad(CmbAmbientTemp_Input, BtnAmbientTemp_Input);
    quad(CmbLoadMass_Input, BtnLoadMass_Input);
    quad(CmbLoadForce_Input, BtnLoadForce_Input);
    quad(CmbMontingAngle_Input, BtnMontingAngle_Input);
    out << line(QStringLiteral("CmbAppLoadFac_Input.ItemIndex"), QString::number(CmbAppLoadFac_Input->currentIndex()))
        << line(QStringLiteral("CmbFrictionFactor_Input.ItemIndex"),
                QString::number(CmbFrictionFactor_Input->currentIndex()));
    quad(CmbFrictionFactorVal_Input, BtnFrictionFactorVal_Input);
    quad(CmbInterStartPos_Input, BtnInterStartPos_Input);
    quad(CmbInterSensor_Input, BtnInterSensor_Input);
    quad(CmbPressure_Input, BtnPressure_Input);
    quad(CmbCondRight_Input, BtnCondRight_Input);
    out << line(QStringLiteral("CmbCriticalRight_Input.Text"), CmbCriticalRight_Input->currentText());
    quad(CmbCondLeft_Input, BtnCondLeft_Input);
    out << line(QStringLiteral("CmbCriticalLeft_Input.Text"), CmbCriticalLeft_Input->currentText());
    quad(CmbPipingRLength, BtnPipingRLength);
    quad(CmbPipingLLength, BtnPipingLLength);
    // Used in memory only, to let the record writer produce its lines. The section name S does not
    // reach the file, since ReadSectionValues gives the lines without their heading.
    TIniFile rec(QString(), false);
    WriteWizRecKeys(rec, QStringLiteral("S"), WizRec,
                    {QStringLiteral("CaclSelectSilenserID"), QStringLiteral("CaclSelectSPD_RID"),
                     QStringLiteral("CaclSelectSPD_LID")});
    out << rec.ReadSectionValues(QStringLiteral("S"));
    out << line(QStringLiteral("SHC_CALCSEL"), QString::number(CushionStyle))
        << line(QStringLiteral("SHC_SETCTG"), QString::number(WorkMounting));
    TIniFile rec2(QString(), false);
    // ReadInterStopFile reads this range of fields back from [InputValue] with the same two end
    // names, so both calls must change together.
    WriteWizRecKeys(rec2, QStringLiteral("S"), WizRec, WizRecFieldRange(QStringLiteral("UseSSC"), QStringLiteral("flag_DorC")));
    out << rec2.ReadSectionValues(QStringLiteral("S"));
    out << line(QStringLiteral("CondensationEx.CALC_TYPE"), QString::number(CondensationEx.CALC_TYPE));
    quad(cboAbsolute, sbAbsolute);
    quad(cboAtmospheric, sbAtmospheric);
    quad(cboRelative, sbRelative);
    quad(cboPressure, sbPressure);
    quad(cboPressureDew, sbPressureDew);
    // For the results just the chosen units are saved. The figures themselves are calculated again
    // when the case is opened.
    for (TSpeedButtonEx *b : resultButtons())
        out << line(b->objectName() + QStringLiteral(".Caption"), b->text())
            << line(b->objectName() + QStringLiteral(".ItemIndex"), QString::number(b->ItemIndex));
    out << line(QStringLiteral("sgCylinder.Row"), QString::number(CylinderRow))
        << line(QStringLiteral("sgSpeedCon.Row"), QString::number(SpeedControllerRow))
        << line(QStringLiteral("sgQuick.Row"), QString::number(QuickExhaustRow))
        << line(QStringLiteral("cboSolenoid.ItemIndex"), QString::number(cboSolenoid->currentIndex()))
        << line(QStringLiteral("sgSolenoid.Row"), QString::number(ValveRow))
        << line(QStringLiteral("sgReducedPre.Row"), QString::number(RegulatorRow))
        << line(QStringLiteral("ReversedValue"), ValvePictureName);
    // Type 0, no circuit chosen, writes no SelectType, and a file without it is not accepted by
    // OpenInterStopFile.
    if (CircuitType >= 1 && CircuitType <= 3)
        out << line(QStringLiteral("SelectType"), QLatin1String(kTypeNames[CircuitType]));
    return out;
}

bool TFrmInterStop::BtnSave_Page3Click()
{
    TDesignFileUi ui = InterStopDesignFileUi(this);
    ui.BeforeSaveDialog = [] {
        if (GolbalCtrl)
            GolbalCtrl->SetHelpContext(10, 0, 0, 0);
    };
    // The dump of this screen's own last local run, never a file another
    // screen may have left.
    const bool saved = SaveDesignFileWithTrailer(QStringLiteral(".IntStop"), [this] { return BuildInterStopSaveText(); },
                                                 [this] { return LastDump; }, ui);
    // Done after a save that did not take place as well, as the dialog's help context has been set
    // in between.
    nbInterStopPageChanged();
    return saved;
}

namespace {

// A stored grid row: inside the rows the grid offers, else the file is refused.
int storedRow(const TIniFile &ini, const char *key, const QTableWidget *g)
{
    // A key that is not in the file counts as row 0. A grid of three rows accepts 0 to 2, and an
    // empty grid still accepts 0. Anything else throws out_of_range, which OpenInterStopFile turns
    // into the message MSG0032.
    const int row = ini.ReadInteger(QStringLiteral("InputValue"), QLatin1String(key), 0);
    if (row < 0 || row >= std::max(g->rowCount(), 1))
        throw std::out_of_range(key);
    return row;
}

}  // namespace

bool TFrmInterStop::ReadInterStopFile(TIniFile &ini)
{
    // Rebuilds the screen in the order the parts depend on each other: circuit, record, grid rows,
    // stored dump, inputs, models, then a new calculation and its results. Result figures are not
    // taken from the file. CircuitType must already be set by the caller.
    const TRunGuard guard(this);
    const QString iv = QStringLiteral("InputValue");
    TFrmMainShell *shell = mainShell(this);
    processEvents();
    if (shell && shell->pbHis) {
        shell->pbHis->setValue(0);
        shell->pbHis->show();
    }
    // Every path that returns true enables the screen again. After false or an exception this is
    // left to resetAfterFailedOpen, so this method should not be called without the handling in
    // OpenInterStopFile.
    setEnabled(false);
    auto progress = [&](int v) {
        if (shell && shell->pbHis)
            shell->pbHis->setValue(v);
    };
    SelectCircuitType(CircuitType);
    PickBothPipings = PickBothSpeedControllers = false;

    // The record.
    ReadMyWizRec(ini, WizRec);
    ReadWizRecKeys(ini, iv, WizRec, WizRecFieldRange(QStringLiteral("UseSSC"), QStringLiteral("flag_DorC")));
    // The stem of the work files is always a new one of this program.
    WizRec.WriteFileName.Set(GolbalCtrl ? GolbalCtrl->GetWorkFileName() : QStringLiteral("InterStop"));
    // The configuration: the cylinder row decides what the other grids offer.
    SelectGridRow(sgCylinder, storedRow(ini, "sgCylinder.Row", sgCylinder));
    // Set before the valve row, because storedRow checks that row against what the valve grid
    // holds at that moment. An index outside 0 to 3 is moved to the nearer end.
    cboSolenoid->setCurrentIndex(std::clamp(ini.ReadInteger(iv, QStringLiteral("cboSolenoid.ItemIndex"), 0), 0, 3));
    SelectGridRow(sgSolenoid, storedRow(ini, "sgSolenoid.Row", sgSolenoid));
    if (sbReverse->isEnabledTo(this)) {
        const QString reversed = ini.ReadString(iv, QStringLiteral("ReversedValue"), QString());
        static const QStringList known{QStringLiteral("Valve1"),  QStringLiteral("Valve2"),  QStringLiteral("Valve3"),
                                       QStringLiteral("Valve4"),  QStringLiteral("Valve5"),  QStringLiteral("Valve10"),
                                       QStringLiteral("Valve20")};
        // A name outside the known list is ignored and the picture from the grid selection stays.
        // The name comes from a file and must not choose an arbitrary picture.
        if (known.contains(reversed))
            ValvePictureName = reversed;
    }
    SelectGridRow(sgSpeedCon, storedRow(ini, "sgSpeedCon.Row", sgSpeedCon));
    if (CircuitType != itIntermediateStop) {
        SelectGridRow(sgQuick, storedRow(ini, "sgQuick.Row", sgQuick));
        SelectGridRow(sgReducedPre, storedRow(ini, "sgReducedPre.Row", sgReducedPre));
    }
    DrawSpecialCircuit();
    ShowCircuitSummary();
    // The calculation object, from the stored dump of this screen.
    if (CircuitType == itIntermediateStop && TolmObject && ini.SectionExists(QStringLiteral("Tolm")))
        ReadTolmDump(ini, TolmObject->Data());
    StoredTolm1.reset();
    if (CircuitType != itIntermediateStop && Tolm1Workspace && ini.SectionExists(QStringLiteral("Tolm1"))) {
        // Read into a local set first and adopted if it agrees with the record. Otherwise the case
        // is filled from the catalogue like a new one.
        TTolm1Data stored{};
        ReadTolm1Dump(ini, stored);
        if (StoredTolm1IsTheCase(stored, WizRec)) {
            StoredTolm1 = std::make_shared<const TTolm1Data>(stored);
            // The dump is written again with the new file stem, since RunTolm1Passes makes none
            // for a stored set. A later save of the opened case would otherwise carry no dump, or
            // that of another run.
            LastDump = DumpTolm1Lines(stored, WizRec.WriteFileName.Get());
        }
    }
    progress(20);
    // Puts the three texts back where BuildCalcInput takes them from, so that calculating the
    // opened case again does not write those of the cylinder picked before.
    CylinderModelTemplate = WizRec.OLD_LOD_CYLINDER.Get();
    CylinderMountingText = WizRec.REPLACE_SHIJT.Get();
    CylinderSeriesCode = WizRec.SelectCylSeries.Get();
    CopySummaryToConditionPage();
    ArrangeConditionPanels();
    (CircuitType == 1 ? RbIntermedia : CircuitType == 2 ? RbDifferent : RbComponent)->setChecked(true);
    HighlightCircuitType();
    // The codes of the record replace the ones the grid selections have just left. BuildCalcInput
    // uses these and not the record's for the next calculation.
    CircuitCodes.Cylinder = WizRec.CYLINDER_CTG.Get();
    CircuitCodes.Valve = WizRec.VALVE_CTG.Get();
    CircuitCodes.Quick = WizRec.QUICK_CTG.Get();
    CircuitCodes.SpeedController = WizRec.SPDCONT_CTG.Get();
    CircuitCodes.Regulator = WizRec.REDUCEDPRE_CTG.Get();
    // Opens and closes the inputs for this circuit. It must run before the models and openings are
    // restored, because both are written just into boxes that are open.
    ShowInputsByComponents();

    // The inputs as stored, without conversion.
    auto quad = [&](QComboBox *c, TSpeedButtonEx *b) {
        // The base value and the text are both taken as they were saved. The box's signals are
        // blocked, as its change handler would otherwise react to the new text and could alter the
        // value just read.
        b->CurNum = ini.ReadFloat(iv, b->objectName() + QStringLiteral(".CurNum"), 0);
        b->ItemIndex = ini.ReadInteger(iv, b->objectName() + QStringLiteral(".ItemIndex"), 0);
        b->setText(ini.ReadString(iv, b->objectName() + QStringLiteral(".Caption"), QString()));
        const QSignalBlocker block(c);
        c->setEditText(ini.ReadString(iv, c->objectName() + QStringLiteral(".Text"), QString()));
    };
    for (auto [c, b] : std::initializer_list<std::pair<QComboBox *, TSpeedButtonEx *>>{
             {CmbStorke_Input, BtnStorke_Input}, {CmbSupplyPressure_Input, BtnSupplyPressure_Input},
             {CmbAmbientTemp_Input, BtnAmbientTemp_Input}, {CmbLoadMass_Input, BtnLoadMass_Input},
             {CmbMontingAngle_Input, BtnMontingAngle_Input}, {CmbInterStartPos_Input, BtnInterStartPos_Input},
             {CmbInterSensor_Input, BtnInterSensor_Input}, {CmbPressure_Input, BtnPressure_Input},
             {CmbCondRight_Input, BtnCondRight_Input}, {CmbCondLeft_Input, BtnCondLeft_Input},
             {CmbPipingRLength, BtnPipingRLength}, {CmbPipingLLength, BtnPipingLLength},
             {cboAbsolute, sbAbsolute}, {cboAtmospheric, sbAtmospheric}, {cboRelative, sbRelative},
             {cboPressure, sbPressure}, {cboPressureDew, sbPressureDew}})
        quad(c, b);
    {
        const QSignalBlocker a(CmbCriticalRight_Input), b(CmbCriticalLeft_Input);
        CmbCriticalRight_Input->setEditText(ini.ReadString(iv, QStringLiteral("CmbCriticalRight_Input.Text"), QString()));
        CmbCriticalLeft_Input->setEditText(ini.ReadString(iv, QStringLiteral("CmbCriticalLeft_Input.Text"), QString()));
    }
    rbPushL_Input->setChecked(WizRec.PUSH_PULL);
    rbPushR_Input->setChecked(!WizRec.PUSH_PULL);
    if (WizRec.ActionType == 1)
        RbInterStop_Input->setChecked(true);
    else if (WizRec.ActionType == 2)
        RbBackward_Input->setChecked(true);
    else if (WizRec.ActionType == 3)
        RbInterTotal_Input->setChecked(true);
    auto model = [&](QLineEdit *e, const QString &text, int id) {
        // A closed box gets neither text nor id. The id goes into the box's tag, from which
        // BuildCalcInput reads it for the next calculation.
        if (e->isEnabledTo(this)) {
            e->setText(text);
            SetTag(e, id);
        }
    };
    model(EdtCylinder, WizRec.LOD_CYLINDER.Get(), WizRec.SelectCylinderID);
    model(EdtSolenoid, WizRec.LOD_VALVE.Get(), WizRec.SelectValveID);
    model(EdtSilencer, WizRec.LOD_SILENCER.Get(), WizRec.SelectSilenserID);
    model(EdtQuick, WizRec.LOD_QUICK.Get(), WizRec.SelectQuickID);
    model(EdtSpeedConR, WizRec.LOD_SPDCONT_R.Get(), WizRec.SelectSPD_RID);
    model(EdtSpeedConL, WizRec.LOD_SPDCONT_L.Get(), WizRec.SelectSPD_LID);
    model(EdtPipingR, WizRec.LOD_TUBE.Get(), WizRec.SelectTubeID);
    model(EdtPipingL, WizRec.LOD_TUBE2.Get(), WizRec.SelectTubeID2);
    EdtManifold->setText(WizRec.LOD_MANIHOLD.Get());
    for (auto [c, b, v] : {std::tuple{cboOpeningSilencer, sbOpeningSilencer, double(WizRec.KAIDO_SILENSER)},
                           std::tuple{cboOpeningQuick, sbOpeningQuick, double(WizRec.KAIDO_QUICK)},
                           std::tuple{cboOpeningSpeedConR, sbOpeningSpeedConR, double(WizRec.KAIDO_SPDR)},
                           std::tuple{cboOpeningSpeedConL, sbOpeningSpeedConL, double(WizRec.KAIDO_SPDL)}}) {
        if (!c->isEnabledTo(this))
            continue;
        // The openings have no entry of their own in the file. They come from the record in the
        // base unit and are written in the unit the button has now.
        b->CurNum = v;
        const TSinglePop *pop = units() ? units()->CurrentUnit(b) : nullptr;
        const QSignalBlocker block(c);
        c->setEditText(pop ? units()->FormatValue(*pop, v) : FloatToStr(v));
    }
    {
        // Both indices are kept within 0 to 2. The signals are blocked so that the handlers do not
        // run between the two changes; they are called by hand below, once both lists are set.
        const QSignalBlocker a(CmbAppLoadFac_Input), f(CmbFrictionFactor_Input);
        CmbAppLoadFac_Input->setCurrentIndex(std::clamp(ini.ReadInteger(iv, QStringLiteral("CmbAppLoadFac_Input.ItemIndex"), 0), 0, 2));
        CmbFrictionFactor_Input->setCurrentIndex(
            std::clamp(ini.ReadInteger(iv, QStringLiteral("CmbFrictionFactor_Input.ItemIndex"), 0), 0, 2));
    }
    CmbAppLoadFac_InputChange();
    CmbFrictionFactor_InputChange();
    // Comes after the two handlers, as does the load force, so the stored numbers stand whatever
    // the handlers have put there.
    BtnFrictionFactorVal_Input->CurNum = ini.ReadFloat(iv, QStringLiteral("BtnFrictionFactorVal_Input.CurNum"), 0);
    quad(CmbLoadForce_Input, BtnLoadForce_Input);
    progress(40);

    // The calculation again.
    TCalStateWindow window;
    if (CircuitType == itIntermediateStop) {
        // The method has shown its message when it answers false, which is why OpenInterStopFile
        // just marks the failure as reported.
        if (!RunIntermediateStopCalc()) {
            pbInPut->hide();
            return false;
        }
        ShowIntermediateStopResults();
    } else {
        // Called directly because RunPressureCompositionCalc would turn a failing code into its
        // own message and false. Here such a case is still to be opened. An exception goes up to
        // the opener.
        const int code = RunTolm1Passes();
        // The stored set serves this one run. It is dropped before the code is looked at, so any
        // later calculation starts from the boxes, whether this one succeeded or not.
        StoredTolm1.reset();
        if (code != 0) {
            // A stored case that no longer calculates (a changed catalogue or
            // library) still opens: its conditions and models, no results.
            if (GolbalCtrl)
                QFile::remove(GolbalCtrl->TrendFilePath(WizRec.WriteFileName.Get()));
            pbInPut->hide();
            if (shell && shell->pbHis)
                shell->pbHis->hide();
            // Without results there is nothing to print or save, so both buttons go off and the
            // condition page is shown. The return value is true because the case counts as opened,
            // and the opener then does not reset the screen.
            SetPrintSaveEnabled(false);
            setPage(pgConditions);
            setEnabled(true);
            ShowMessageText(RecalculationFailedText(code), mtWarning);
            return true;
        }
        CompleteTubeData();
        ShowSystemCharacteristics();
    }
    progress(45);
    window.Step(0, 0, 1);
    window.Step(1, 0, 1);
    // The results must already be in their boxes: the chart note and the cushion check read them
    // from there.
    ShowResultCharts();
    ShowCheckResults();
    ArrangeResultPanels();
    ShowInputValues();
    ShowPictureFitted(ImaCircuit_Page3, OwnPictureOf(ImaCircuit_Page1));
    TabInputClick();
    setPage(pgResult);
    // The stored choices are applied after ShowCheckResults, which has selected the cylinder's
    // first cushion type and the default mounting and would overwrite them. The check is then
    // calculated a second time with the stored ones.
    const int cushion = ini.ReadInteger(iv, QStringLiteral("SHC_CALCSEL"), 0);
    if (cushion >= 0 && cushion <= 5) {
        RbCushion[cushion]->setChecked(true);
        CushionStyle = cushion;
    }
    const int mounting = ini.ReadInteger(iv, QStringLiteral("SHC_SETCTG"), 0);
    // Taken as stored, -1 included. For -1 neither mounting button is checked, and the check uses
    // the full rate.
    WorkMounting = mounting;
    if (mounting == 0)
        RbPlate->setChecked(true);
    else if (mounting == 1)
        RbTable->setChecked(true);
    BtnCalcClick();
    const int hum = ini.ReadInteger(iv, QStringLiteral("CondensationEx.CALC_TYPE"), 0);
    // A type outside 0 to 3 is ignored and the type in force stays. The panels are switched before
    // the calculation below, as that reads the type set by RbHumTypeClick.
    if (hum >= 0 && hum <= 3) {
        RbHumType[hum]->setChecked(true);
        RbHumTypeClick(hum);
    }
    btnConCalClick();
    cboMontingChange();
    progress(50);
    if (shell && shell->pbHis)
        shell->pbHis->hide();
    setEnabled(true);
    SetPrintSaveEnabled(true);
    return true;
}

void TFrmInterStop::resetAfterFailedOpen()
{
    // The opening may have stopped at any point, so each step here must work on a half-read case.
    // Deleting a null pointer does nothing, which covers the usual case that the window has
    // already gone.
    delete FrmCalState;
    FrmCalState = nullptr;
    if (TFrmMainShell *shell = mainShell(this); shell && shell->pbHis)
        shell->pbHis->hide();
    FreeCalcObject();
    // Back to no circuit chosen, in keeping with the calculation object just freed. The name of a
    // refused file's circuit must not stay behind.
    CircuitType = 0;
    pbInPut->hide();
    // ReadInterStopFile leaves the screen disabled when it fails; this gives it back to the user.
    setEnabled(true);
}

TDesignNumberRules TFrmInterStop::CaseNumberRules()
{
    // A fresh screen binds its units when a circuit is chosen; the open needs
    // the boxes' limits before it reads anything.
    if (!m_unitsBound) {
        BindUnits();
        ResetInputUnits();
    }
    // The limits start from the screen's boxes, then the record's own are added, and the table
    // ties fields to buttons by object name. Its true entries must match the fields that can be 0
    // in BuildCalcInput: POWER, for instance, is 0 while the force box is closed.
    TDesignNumberRules rules = DesignNumberRules(this);
    SetWizRecLimits(rules);
    // Record field, the button of the box that edits it, and whether the
    // screen writes 0 while the box is off.
    TieRecordFields(rules, {
        {"STROKE", "BtnStorke_Input"},
        {"TEMPERRURE", "BtnAmbientTemp_Input"},
        {"PRESSUE", "BtnSupplyPressure_Input"},
        {"WEIGHT", "BtnLoadMass_Input"},
        {"ANGLE", "BtnMontingAngle_Input"},
        {"POWER", "BtnLoadForce_Input", true},
        {"LENGTH_R", "BtnPipingRLength", true},
        {"LENGTH_L", "BtnPipingLLength", true},
        {"KAIDO_SILENSER", "sbOpeningSilencer"},
        {"KAIDO_QUICK", "sbOpeningQuick"},
        {"KAIDO_SPDR", "sbOpeningSpeedConR"},
        {"KAIDO_SPDL", "sbOpeningSpeedConL"},
        {"CFT_STA", "BtnFrictionFactorVal_Input", true},
        {"InterPosition", "BtnInterStartPos_Input", true},
        {"SensorDelayTime", "BtnInterSensor_Input", true},
        {"pr", "BtnPressure_Input", true},
        {"C_right", "BtnCondRight_Input", true},
        {"b_right", "BtnCriticalRight_Input", true},
        {"C_left", "BtnCondLeft_Input", true},
        {"b_left", "BtnCriticalLeft_Input", true},
    });
    return rules;
}

TCaseGate TFrmInterStop::CaseGate()
{
    // The rules are built anew at each call, so the limits in force at that moment count. A null
    // record means the screen's own. The function keeps a pointer to the screen and must not be
    // called after the screen is gone.
    return [this](const TWizRec *wiz) { return BoxGateItems(this, CaseNumberRules(), WizRecValues(wiz ? *wiz : WizRec)); };
}

bool TFrmInterStop::OpenInterStopFile()
{
    TDesignFileUi ui = InterStopDesignFileUi(this);
    // The original callbacks are kept before they are replaced. The new ones refer to local
    // variables of this method, so they are valid for the duration of the open and no longer.
    auto show = ui.ShowMessage;
    bool reported = false;
    // The reading reports its own failures; the opener adds no second message.
    ui.ShowMessage = [&](const QString &key) {
        // The first message is shown and each later one is swallowed. The same flag is set by the
        // failures below that have already been reported.
        if (!reported && show)
            show(key);
        reported = true;
    };
    auto showValues = ui.ShowMessageValues;
    // If the dialogs offer no message with values, the plain one is shown by its key, so the
    // failure is still reported.
    ui.ShowMessageValues = [&](const QString &key, const QStringList &values) {
        if (!reported && showValues)
            showValues(key, values);
        else if (!reported && show)
            show(key);
        reported = true;
    };
    const bool ok = OpenDesignFile(
        QStringLiteral(".IntStop"), ui,
        [this](const TIniFile &ini) {
            // Recognises the file and sets CircuitType on the way. The reading function after it
            // depends on that, both for the library test and for the circuit it selects.
            const QString t = ini.ReadString(QStringLiteral("InputValue"), QStringLiteral("SelectType"), QString());
            for (int i = 1; i <= 3; ++i)
                if (t == QLatin1String(kTypeNames[i])) {
                    CircuitType = i;
                    return true;
                }
            return false;
        },
        [this, &reported, &show](TIniFile &ini) {
            // Without the intermediate-stop library the case cannot be
            // calculated here: one message naming the library.
            if (CircuitType == itIntermediateStop && GolbalCtrl && !GolbalCtrl->WebMode &&
                !QFile::exists(GolbalCtrl->ExeDir + QStringLiteral("libTolm.so"))) {
                // Asked for local runs of the intermediate stop alone: with WebMode on, or for the
                // other two circuits, the library file is not needed. The flag keeps the opener
                // from adding its own message.
                ShowMessageText(MessageText(QStringLiteral("ERRMSG999")) + QStringLiteral(" (libTolm.so)"), mtWarning);
                reported = true;
                return false;
            }
            try {
                if (ReadInterStopFile(ini))
                    return true;
                reported = true;  // the run showed its own message
                return false;
            } catch (const std::out_of_range &) {
                // Calls the kept original and not the wrapped version, then sets the flag itself.
                // Exceptions of other kinds are not caught here and pass on to OpenDesignFile.
                if (show)
                    show(QStringLiteral("MSG0032"));
                reported = true;
                return false;
            }
        },
        nullptr, CaseNumberRules());
    // A failed open has left a half-filled screen and perhaps a calculation object, so everything
    // is taken back. After a success the case is in memory and the work copy of the file can go.
    if (!ok)
        resetAfterFailedOpen();
    else
        QFile::remove(DesignWorkCopyName());
    return ok;
}
