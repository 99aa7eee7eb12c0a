// The simple screen's design files ".Sim": Save on page "Second" and the
// opening of a saved case from the main window's History.
#include "UFrmStandardCharaSimple.h"
#include "UFrmCalState.h"
#include "USimpleFile.h"
#include "UStandardCharaComm.h"
#include "UCushionCheck.h"

#include "FileEncrypt.h"
#include "UCalcObject.h"
#include "UCalcResult.h"
#include "UCalcWizRec.h"
#include "UComponentUnit.h"
#include "UDesignFile.h"
#include "UDesignFileUi.h"
#include "UFrmMainShell.h"
#include "UFrmModelSelect.h"
#include "UGolbalCtrl.h"
#include "UIniFile.h"
#include "UMessageText.h"
#include "UModelSelectDump.h"
#include "UModelSelectFile.h"
#include "UModelSelectOpen.h"
#include "UModelSelectParts.h"
#include "UNumberText.h"
#include "UUnitManager.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>

#include <cmath>
#include <stdexcept>

// Writes a case of the simple screen to its design file and rebuilds the screen from such a file.
// Saving collects the wizard record, the numbers behind the unit fields, the list and row
// positions and the shown texts, and adds the parameter set of the last run, kept in CaseDump.
// Opening goes back over the same keys in an order that suits the controls, checks the stored set
// against the record and calculates again from that set, not from the screen. Both ways work on
// the shared MyWizRec, CushionEx and CondensationEx. Bad values leave the reading as exceptions,
// while a failed calculation still opens the case without results.
std::function<TDesignFileUi(QWidget *)> SimpleFileUi = [](QWidget *parent) { return StandardDesignFileUi(parent); };

namespace {

using ModelSelectUi::RefuseCase;
using ModelSelectUi::ReplayClick;

const QString kInput = QLatin1String(InputValueSection);

} // namespace

// The unit groups of the case by their file names (the load mass keeps the
// wizard's spelling).
QList<TFrmStandardCharaSimple::TUnitGroup> TFrmStandardCharaSimple::UnitGroups() const
{
    // The list is built anew on each call, and the controls in it belong to the engine. Its order
    // is also the order of the Caption and Text lines at the end of the saved text.
    const TModelSelectEngine &w = *Engine;
    return {{"sbStorke", "cboStorke", w.sbStorke, w.cboStorke},
            {"sbSupply", "cboSupply", w.sbSupply, w.cboSupply},
            {"sbAmbient", "cboAmbient", w.sbAmbient, w.cboAmbient},
            {"sbStrokeTime", "cboStrokeTime", w.sbStrokeTime, w.cboStrokeTime},
            {"sbTotal", "cboTotal", w.sbTotal, w.cboTotal},
            {"sbLeft", "cboLeft", w.sbLeft, w.cboLeft},
            {"sbSpeedRightD", "cboSpeedRightD", w.sbSpeedRightD, w.cboSpeedRightD},
            {"sbSpeedLeftD", "cboSpeedLeftD", w.sbSpeedLeftD, w.cboSpeedLeftD},
            {"sbLoadmass", "cboLoadmass", w.sbLoadmass, w.cboLoadmass},
            {"sbLoadForce", "cboLoadForce", w.sbLoadForce, w.cboLoadForce},
            {"sbMonting", "cboMonting", w.sbMonting, w.cboMonting},
            {"sbAbsolute", "cboAbsolute", w.sbAbsolute, w.cboAbsolute},
            {"sbAtmospheric", "cboAtmospheric", w.sbAtmospheric, w.cboAtmospheric},
            {"sbRelative", "cboRelative", w.sbRelative, w.cboRelative},
            {"sbPressure", "cboPressure", w.sbPressure, w.cboPressure},
            {"sbPressureDew", "cboPressureDew", w.sbPressureDew, w.cboPressureDew}};
}

// The result points into the caller's list, so the list must outlive it: callers keep UnitGroups()
// in a local variable first. Names are compared by their text. For an unknown name the result is
// null, which BuildSaveText writes as zeros and ReadUnitGroup skips.
const TFrmStandardCharaSimple::TUnitGroup *TFrmStandardCharaSimple::FindGroup(const QList<TUnitGroup> &groups,
                                                                              const char *button)
{
    for (const TUnitGroup &g : groups)
        if (qstrcmp(g.ButtonKey, button) == 0)
            return &g;
    return nullptr;
}

// ---------------------------------------------------------------------------
// The parameter set
// ---------------------------------------------------------------------------

void TFrmStandardCharaSimple::DumpCalcParameters(const TTolm1Data &inputs)
{
    // CaseDump is replaced before the file is written, so a later save has the new set even when
    // the write fails and the exception goes to the caller.
    CaseDump = SimpleCalcDump(BuildCalcDump(inputs, MyWizRec.WriteFileName.Get()));
    if (!WriteCalcDumpFile(CaseDump))
        throw std::runtime_error("parameter dump");
}

// ---------------------------------------------------------------------------
// Saving
// ---------------------------------------------------------------------------

QStringList TFrmStandardCharaSimple::BuildSaveText()
{
    TModelSelectEngine &w = *Engine;
    const QList<TUnitGroup> groups = UnitGroups();
    TKeyLines k;
    AddWizRecSection(k, MyWizRec);
    k.Section(InputValueSection);
    // Saves the number held by the button, not the shown text, together with the index of its
    // unit. A name without a group still gives its two lines, both 0, so the number of lines does
    // not change.
    auto num = [&](const char *name) {
        const TUnitGroup *g = FindGroup(groups, name);
        k.Real(QLatin1String(name) + QStringLiteral(".CurNum"), g ? g->Button->CurNum : 0.0);
        k.Int(QLatin1String(name) + QStringLiteral(".ItemIndex"), g ? g->Button->ItemIndex : 0);
    };
    // The key is built from the combo's object name, and ReadIndex builds it the same way.
    // Renaming a control therefore makes its entry in files already saved unreadable.
    auto index = [&](QComboBox *c) { k.Int(c->objectName() + QStringLiteral(".ItemIndex"), c->currentIndex()); };
    for (const char *b : {"sbStorke", "sbSupply", "sbAmbient", "sbStrokeTime", "sbTotal", "sbLeft"})
        num(b);
    index(w.cboSpeedRight);
    index(w.cboSpeedLeft);
    for (const char *b : {"sbSpeedRightD", "sbSpeedLeftD", "sbLoadmass", "sbLoadForce", "sbMonting"})
        num(b);
    index(w.cboApp);
    index(w.cboFriction);
    k.Real(QStringLiteral("sbApp1.CurNum"), w.sbApp1->CurNum);
    k.Real(QStringLiteral("sbFrictionData.CurNum"), w.sbFrictionData->CurNum);
    // The rows come from the engine's own fields, with the keys spelled out. ReadGridRow forms its
    // key from the grid's object name, so the two spellings must stay equal.
    k.Int(QStringLiteral("sgCylinder.Row"), w.CylinderRow);
    k.Int(QStringLiteral("sgSpeedCon.Row"), w.SpeedConRow);
    k.Int(QStringLiteral("sgQuick.Row"), w.QuickRow);
    index(w.cboSolenoid);
    k.Int(QStringLiteral("sgSolenoid.Row"), w.SolenoidRow);
    k.Text(QStringLiteral("ReversedValue"), w.ValveSymbol);
    index(w.cboCusionStyle);
    // 0 stands for rbModelName and 1 for the other choice. ReadCase takes a missing key or a value
    // other than 0 as rbLoad.
    k.Int(QStringLiteral("DirectSelection"), w.rbModelName->isChecked() ? 0 : 1);
    index(w.cboMount);
    index(w.cboLoad);
    AddLastSelectKeys(k, {"SelectCylS", "SelectCylModelId", "SelectVavle", "SelectPipe", "cboMountIndex",
                          "cboLoadIndex"});
    k.Int(QStringLiteral("CushionEx.SHC_CALCSEL"), CushionEx.SHC_CALCSEL);
    k.Int(QStringLiteral("CushionEx.SHC_SETCTG"), CushionEx.SHC_SETCTG);
    k.Int(QStringLiteral("CondensationEx.CALC_TYPE"), CondensationEx.CALC_TYPE);
    for (const char *b : {"sbAbsolute", "sbAtmospheric", "sbRelative", "sbPressure", "sbPressureDew"})
        num(b);
    // An empty line keeps the line count for a mode without a name.
    const QString type = ModelSelectOperateType(OperateMode);
    k.Lines << (type.isEmpty() ? QString() : QStringLiteral("OperateType=") + type);
    AddLastSelectKeys(k, {"CusionStyle", "CylJoinStyle", "SolJoinStyle"});
    k.Int(QStringLiteral("CaclSelectSilenserID"), MyWizRec.CaclSelectSilenserID);
    k.Int(QStringLiteral("CaclSelectSPD_RID"), MyWizRec.CaclSelectSPD_RID);
    k.Int(QStringLiteral("CaclSelectSPD_LID"), MyWizRec.CaclSelectSPD_LID);
    k.Text(QStringLiteral("SpconLBaseSql"), SpconLBaseSql);
    k.Text(QStringLiteral("SpconRBaseSql"), SpconRBaseSql);
    k.Text(QStringLiteral("DriveBaseSql"), DriveBaseSql);
    AddLastSelectKeys(k, {"SolJoinStyle1"});
    // ReadUnitGroup puts the Text back into the combo as it was shown, but takes the caption from
    // the unit manager when that knows the unit, so a caption follows the current language.
    for (const TUnitGroup &g : groups) {
        k.Text(QLatin1String(g.ButtonKey) + QStringLiteral(".Caption"), g.Button->text());
        k.Text(QLatin1String(g.ComboKey) + QStringLiteral(".Text"), g.Combo->currentText());
    }
    k.Text(QStringLiteral("WriteFileName"), MyWizRec.WriteFileName.Get());
    return k.Lines;
}

bool TFrmStandardCharaSimple::sbCalSaveClick()
{
    // An open condition block is locked before the dialog comes up; ReadCase leaves a reopened
    // case locked as well.
    if (ConditionsOpen())
        ToggleConditionLock();
    TDesignFileUi ui = SimpleFileUi(this);
    ui.BeforeSaveDialog = [] {
        if (GolbalCtrl)
            GolbalCtrl->SetHelpContext(10, 0, 0, 0);
    };
    // The set of the last local calculation is preferred. Without one, or in web mode, the set is
    // derived from the wizard record instead.
    auto parameterSet = [this]() -> QStringList {
        QStringList dump = CaseDump;
        if (dump.isEmpty() || (GolbalCtrl && GolbalCtrl->WebMode))
            dump = SimpleCalcDump(MirrorCalcDump(MyWizRec, 0, 1, TFillFlags{0, 1, 1, 1, 1}));
        // The simple set is the full dump less the omitted keys, so one line too many or too few
        // is enough to stop the save here.
        if (dump.size() != CalcDumpLineCount - SimpleDumpOmittedKeys().size())
            throw std::runtime_error("no parameter set");
        return dump;
    };
    const bool saved = SaveDesignFileWithTrailer(QLatin1String(SimpleFileExtension), [this] { return BuildSaveText(); },
                                                 parameterSet, ui);
    // Runs after a cancelled save too, because the help context may have been changed for the
    // dialog in either case.
    nbStandardCharaSimplePageChanged();
    return saved;
}

// ---------------------------------------------------------------------------
// Opening
// ---------------------------------------------------------------------------

bool TFrmStandardCharaSimple::OpenSimpleFile()
{
    const TDesignFileUi ui = SimpleFileUi(this);
    auto typeCheck = [](const TIniFile &ini) { return IsUsableSimpleCase(ini); };
    auto read = [this](TIniFile &ini) {
        // ReadCase switches focus and change handling off early and can throw at many points after
        // that. They are put back here, and the exception goes on so that OpenDesignFile learns of
        // the refusal.
        try {
            ReadCase(ini);
        } catch (...) {
            PanInput->setEnabled(true);
            FocusAllowed = true;
            m_quiet = false;
            throw;
        }
        // ReadCase also returns normally when the calculation failed, so a case shown without
        // results counts as read.
        return true;
    };
    const bool opened = OpenDesignFile(QLatin1String(SimpleFileExtension), ui, typeCheck, read, nullptr,
                                       ModelSelectUi::CaseNumberRules(this));
    // The working copy and the trend file are removed whether the case was opened, cancelled or
    // refused. The trend file is found through the name in MyWizRec as it stands after the
    // reading.
    DeleteFileIfExists(DesignWorkCopyName());
    if (GolbalCtrl)
        DeleteFileIfExists(GolbalCtrl->TrendFilePath(MyWizRec.WriteFileName.Get()));
    // ReadCase hides the progress bar only where it ends normally; after a refusal halfway the bar
    // would stay visible without this.
    if (TFrmMainShell *s = mainShell(this))
        s->pbHis->hide();
    return opened;
}

// The order matters: the unit state is read first, then caption and choices are set for that unit,
// and the saved text goes in last so that filling the choices cannot replace it. The combo's
// signals are blocked, so its change handlers do not take this for user input.
void TFrmStandardCharaSimple::ReadUnitGroup(const TIniFile &ini, const char *button)
{
    const QList<TUnitGroup> groups = UnitGroups();
    const TUnitGroup *g = FindGroup(groups, button);
    if (!g)
        return;
    TSpeedButtonEx *b = g->Button;
    const QString name = QLatin1String(g->ButtonKey);
    ModelSelectUi::ReadUnitState(ini, name, b);
    const QSignalBlocker block(g->Combo);
    TUnitManager *u = units();
    if (const TSinglePop *pop = u ? u->CurrentUnit(b) : nullptr) {
        b->setText(u->UnitCaption(*pop, GolbalCtrl->XMLLan.get()));
        u->FillChoices(b);
    }
    SetControlText(g->Combo, ReadInputText(ini, QLatin1String(g->ComboKey) + QStringLiteral(".Text")));
}

// A missing key reads as -1 and is refused like any index out of range: a combo with 4 entries
// accepts 0 to 3. Signals are blocked, so the caller has to run the matching change routine itself
// where one is needed.
void TFrmStandardCharaSimple::ReadIndex(const TIniFile &ini, QComboBox *combo)
{
    const int index = ini.ReadInteger(kInput, combo->objectName() + QStringLiteral(".ItemIndex"), -1);
    // A combo also counts as disabled when its parent is. The condition combos must therefore be
    // read inside WithConditionsOpen, or a locked block would make their saved choices be skipped
    // without a word.
    if (!combo->isEnabled())
        return;   // a disabled choice was saved without selection
    if (index < 0 || index >= combo->count())
        RefuseCase();
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(index);
}

// Unlike in ReadIndex, signals stay on, so a new row starts the grid's handlers as a selection by
// hand would. A row that is already current is left alone, and an empty grid refuses every value.
void TFrmStandardCharaSimple::ReadGridRow(const TIniFile &ini, QTableWidget *grid)
{
    const int row = ini.ReadInteger(kInput, grid->objectName() + QStringLiteral(".Row"), -1);
    if (row < 0 || row >= grid->rowCount())
        RefuseCase();
    if (grid->currentRow() != row)
        grid->setCurrentCell(row, 0);
}

// Works in stages: record and circuit, stored parameter set, conditions, calculation, then the
// cushion and condensation checks. Later stages rely on what earlier ones put into the controls,
// so they cannot be swapped freely. A value that does not fit ends the reading by an exception,
// which OpenSimpleFile catches to restore the screen's state.
void TFrmStandardCharaSimple::ReadCase(const TIniFile &ini)
{
    // Reading and recalculating the case pump events.
    const TRunGuard guard(this);
    TModelSelectEngine &w = *Engine;
    TFrmMainShell *s = mainShell(this);
    auto progress = [s](int v) {
        if (s)
            s->pbHis->setValue(v);
    };
    QApplication::processEvents();
    if (s) {
        s->pbHis->setValue(0);
        s->pbHis->show();
    }
    FocusAllowed = false;
    m_quiet = true;
    w.ResetSelectionRecord();

    // The record, the circuit and its valve picture.
    ReadWizRecSection(ini, MyWizRec, GolbalCtrl ? GolbalCtrl->GetWorkFileName() : QString());
    ReadGridRow(ini, w.sgCylinder);
    ReadGridRow(ini, w.sgSpeedCon);
    // An empty grid has no row to select, and ReadGridRow would refuse the whole file for it.
    if (w.sgQuick->rowCount() > 0)
        ReadGridRow(ini, w.sgQuick);
    {
        // Signals stay on here, so the handlers of this combo have run before the row of
        // sgSolenoid is read and checked against that grid's row count.
        const int index = ini.ReadInteger(kInput, QStringLiteral("cboSolenoid.ItemIndex"), -1);
        if (index < 0 || index >= w.cboSolenoid->count())
            RefuseCase();
        if (w.cboSolenoid->currentIndex() != index)
            w.cboSolenoid->setCurrentIndex(index);
    }
    ReadGridRow(ini, w.sgSolenoid);
    // Only rows 0 and 1 take their symbol from the file; for higher rows the engine's present
    // symbol is kept.
    if (w.SolenoidRow < 2) {
        w.ValveSymbol = ModelSelectUi::ReadValveSymbol(ini, w.SolenoidRow);
        w.DrawValveSymbol();
    }
    SimpleValveSymbol = w.ValveSymbol;
    w.UpdateCircuitLabels();
    TCircuitStructure c;
    w.ReadCircuitStructure(c);
    // The circuit read back from the controls and the one in the record come from different
    // entries of the file. Comparing them catches a file whose rows and record do not belong
    // together.
    ModelSelectUi::CheckSameCircuit(c, MyWizRec);
    if (w.cboCusionStyle->count() > 0)
        ReadIndex(ini, w.cboCusionStyle);
    const bool direct = ini.ReadInteger(kInput, QStringLiteral("DirectSelection"), 1) != 0;
    (direct ? w.rbLoad : w.rbModelName)->setChecked(true);
    ReadLastSelectKeys(ini);
    // The set goes onto the object as it stands and is run as stored.
    const TTolm1Data *current = w.Workspace ? w.Workspace->Inputs() : nullptr;
    // The file is read into a copy, so a refused set leaves the engine's own inputs as they were.
    // Keys that the simple set omits keep the values of the present object. Without such an object
    // there is no base to read onto, and the case is refused.
    auto stored = current ? std::make_shared<TTolm1Data>(*current) : nullptr;
    QString badKey;
    if (!stored)
        RefuseCase();
    // A key name in badKey gives the message that names the bad value; an empty one gives the
    // general refusal.
    if (!ReadSimpleCalcDump(ini, *stored, &badKey)) {
        if (badKey.isEmpty())
            RefuseCase();
        throw EDesignFileRefusal(QStringLiteral("MSGFILEVALUE"), {badKey});
    }
    // The calculation runs on the stored set while the screen shows the record, so the two must
    // agree or the results would belong to other inputs.
    if (!CalcDumpTellsRecord(*stored, MyWizRec, &badKey))
        throw EDesignFileRefusal(QStringLiteral("MSGFILEVALUE"), {badKey});
    progress(10);

    w.Circuit = c;
    // The block is opened for the whole reading because ReadIndex passes over disabled combos.
    // Choices are set before the values that depend on them, and each change routine is called by
    // hand where signals were blocked.
    WithConditionsOpen([&] {
        w.PrepareConditionsForCircuit();
        for (const char *b : {"sbStorke", "sbSupply", "sbAmbient", "sbStrokeTime", "sbLoadmass", "sbMonting",
                              "sbAbsolute", "sbAtmospheric", "sbRelative", "sbPressure", "sbPressureDew"})
            ReadUnitGroup(ini, b);
        (MyWizRec.JOINTYPE == 1 ? w.rbWhorl : w.rbOptimal)->setChecked(true);
        progress(20);
        // Only 1 means push, and a missing key counts as 1. Any other number is brought to 0 in
        // the record, so a stored 2 becomes 0 and selects rbPushR.
        const bool push = ini.ReadInteger(QLatin1String(MyWizRecSection), QStringLiteral("PUSH_PULL"), 1) == 1;
        MyWizRec.PUSH_PULL = push ? 1 : 0;
        (push ? w.rbPushL : w.rbPushR)->setChecked(true);
        // setChecked does not emit clicked, so the click routine is called directly.
        push ? w.rbPushLClick() : w.rbPushRClick();
        ReadIndex(ini, w.cboSpeedRight);
        w.cboSpeedSideChange(true);
        ReadIndex(ini, w.cboSpeedLeft);
        w.cboSpeedSideChange(false);
        ReadIndex(ini, w.cboApp);
        w.cboAppChange();
        cboAppChange();
        ReadIndex(ini, w.cboFriction);
        w.cboFrictionChange();
        w.cboLoadmassChange();
        progress(30);
        // These two fields have no unit group and no saved text, only a number. Their text is made
        // from it in the current unit, or as a plain number when no unit is known.
        for (auto [combo, button, key] : {std::tuple{w.cboApp1, w.sbApp1, "sbApp1.CurNum"},
                                          std::tuple{w.cboFrictionData, w.sbFrictionData, "sbFrictionData.CurNum"}}) {
            button->CurNum = ini.ReadFloat(kInput, QLatin1String(key), 0);
            TUnitManager *u = units();
            const TSinglePop *pop = u ? u->CurrentUnit(button) : nullptr;
            const QSignalBlocker block(combo);
            SetControlText(combo, pop ? u->FormatValue(*pop, button->CurNum) : FloatToStr(button->CurNum));
        }
        // Read last, so that the file's values stand whatever the speed, application and friction
        // routines above have put into these fields.
        for (const char *b : {"sbSpeedRightD", "sbSpeedLeftD", "sbTotal", "sbLeft", "sbLoadForce"})
            ReadUnitGroup(ini, b);
    });
    w.CopyCircuitToConditionsPage();
    w.BuildModelChangeQueries();
    // The block is locked as after a calculation.
    if (ConditionsOpen())
        ToggleConditionLock();
    progress(40);

    // The calculation again, from the stored parameter set.
    QApplication::processEvents();
    // The stored set is moved into the calculation case, so the local pointer is empty from here
    // on.
    TCylinderCalcCase calc;
    calc.Wiz = MyWizRec;
    calc.Kind = TCylinderCalcKind::Final;
    calc.Trend = TTrendPick::Wizard;
    calc.Stored = std::move(stored);
    TCylinderCalcHooks hooks;
    // Fills CaseDump directly instead of calling DumpCalcParameters, so no dump file is written
    // here, yet the reopened case can be saved again with its set.
    hooks.BeforeRun = [this](const TTolm1Data &inputs) {
        CaseDump = SimpleCalcDump(BuildCalcDump(inputs, MyWizRec.WriteFileName.Get()));
    };
    w.CalcResult = RunCylinderCalc(calc, hooks);
    const int run = w.CalcResult.Code;
    // A case that does not calculate again (a changed catalogue or library)
    // still opens, with its inputs and models and without results.
    if (run != 0) {
        // The closing steps further down are skipped by the return, so the called method ends the
        // quiet reading and hides the progress bar itself.
        ShowCaseWithoutResults(run);
        return;
    }
    w.TakeResultStreams();
    progress(45);
    showPage(pgSecond);
    // The block was locked again before the calculation, so it is opened once more for the
    // routines that show the results.
    WithConditionsOpen([&] {
        w.ShowCharacteristicValues();
        w.ShowSelectionResult();
        w.ShowResultCharts();
    });
    progress(50);
    // The checks, replayed as the user chose them.
    CushionEx.SHC_CALCSEL = ini.ReadInteger(kInput, QStringLiteral("CushionEx.SHC_CALCSEL"), 0);
    // A value outside 0 to 5, such as 7, stays in CushionEx but clicks nothing, which keeps the
    // index inside the button array.
    if (CushionEx.SHC_CALCSEL >= 0 && CushionEx.SHC_CALCSEL <= 5)
        ReplayClick(w.rbCushion[size_t(CushionEx.SHC_CALCSEL)]);
    CushionEx.SHC_SETCTG = ini.ReadInteger(kInput, QStringLiteral("CushionEx.SHC_SETCTG"), 0);
    if (CushionEx.SHC_SETCTG == 0 || CushionEx.SHC_SETCTG == 1)
        ReplayClick(CushionEx.SHC_SETCTG == 0 ? w.rbPlate : w.rbTable);
    // Comes after both choices are replayed, so that the cushion check runs with them.
    ReplayClick(w.btnCalc);
    const int humidity = ini.ReadInteger(kInput, QStringLiteral("CondensationEx.CALC_TYPE"), 0);
    // An index outside 0 to 3 is not taken over at all; CALC_TYPE then keeps its present value.
    if (humidity >= 0 && humidity <= 3) {
        CondensationEx.CALC_TYPE = humidity;
        ReplayClick(w.rbHumType[size_t(humidity)]);
    }
    ReplayClick(w.btnConCal);
    w.cboMontingChange();
    cboAppChange();

    if (s)
        s->pbHis->hide();
    // Quiet reading ends before the last page changes. A calculated case comes up on page "Fourth"
    // with its result buttons on, unlike one without results, which stays on "Second".
    m_quiet = false;
    FocusAllowed = true;
    ReturnToSummary();
    w.nbResult->setCurrentIndex(0);
    w.nbResultInput->setCurrentIndex(0);
    EnableResultButtons(true);
    showPage(pgFourth);
}

void TFrmStandardCharaSimple::ShowCaseWithoutResults(int code)
{
    TModelSelectEngine &w = *Engine;
    // Clearing has to come first, since the model names shown next would otherwise be wiped with
    // the old results.
    w.ClearResults();
    // The summary names the case's models; its values stay empty.
    w.ShowResultModels();
    CopyModelsToSummary();
    // The buttons hold the numbers behind the shown texts, so both are emptied; otherwise a value
    // of the previous case would remain behind an empty field.
    for (TSpeedButtonEx *b : {sbFullStrokeRes_Dis, sbMeanRes_Dis, sbMaxRes_Dis, sbVelocityRes_Dis, sbAirRes_Dis,
                              sbRequiredRes_Dis})
        b->CurNum = 0;
    for (QLineEdit *e : {ediFullStrokeRes_Dis, ediMeanRes_Dis, ediMaxRes_Dis, ediVelocityRes_Dis, ediAirRes_Dis,
                         ediRequiredRes_Dis})
        e->clear();
    panResultTitle_Dis->clear();
    panCon_Dis->clear();
    if (TFrmMainShell *s = mainShell(this))
        s->pbHis->hide();
    m_quiet = false;
    FocusAllowed = true;
    EnableResultButtons(false);
    showPage(pgSecond);
    // The message comes last, when the flags, the buttons and the page are already set, so the
    // screen behind it is in its final state.
    ShowMessageText(RecalculationFailedText(code), mtWarning);
}
