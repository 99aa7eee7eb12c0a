// The wizard's design files: Save on the result page, and the opening of a
// saved case from the main window's History.
#include "UFrmModelSelect.h"
#include "UFrmCalState.h"

#include "UCalcObject.h"
#include "UCalcResult.h"
#include "UCalcWizRec.h"
#include "UComponentUnit.h"
#include "UCushionCheck.h"
#include "UDesignFile.h"
#include "UDesignFileUi.h"
#include "UFrmMainShell.h"
#include "UGolbalCtrl.h"
#include "UGrowLayout.h"
#include "UIniFile.h"
#include "UMessageText.h"
#include "UModelSelectDump.h"
#include "UModelSelectFile.h"
#include "UModelSelectOpen.h"
#include "UNumberText.h"
#include "UQuantityBinder.h"
#include "UResultCharts.h"
#include "UUnitManager.h"
#include "UXMLLan.h"
#include "FileEncrypt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>

#include <cmath>
#include <utility>
#include <stdexcept>

// This is a variable, not a function, so the dialogs can be exchanged by assigning another
// callable. SaveCase and OpenCase call it afresh each time with Host as the parent, so a new
// assignment takes effect at the next save or opening.
std::function<TDesignFileUi(QWidget *)> ModelSelectFileUi = [](QWidget *parent) {
    return StandardDesignFileUi(parent);
};

namespace {

using ModelSelectUi::RefuseCase;
using ModelSelectUi::ReplayClick;

using TGroup = std::pair<const char *, const char *>;
const QString kInput = QLatin1String(InputValueSection);


// The unit-control groups of the conditions page in file order.
const char *const kCaptionGroups[][2] = {
    {"sbStorke", "cboStorke"},         {"sbSupply", "cboSupply"},         {"sbAmbient", "cboAmbient"},
    {"sbStrokeTime", "cboStrokeTime"}, {"sbTotal", "cboTotal"},           {"sbLeft", "cboLeft"},
    {"sbSpeedRightD", "cboSpeedRightD"}, {"sbSpeedLeftD", "cboSpeedLeftD"}, {"sbLoadmass", "cboLoadmass"},
    {"sbLoadForce", "cboLoadForce"},   {"sbMonting", "cboMonting"},       {"sbAbsolute", "cboAbsolute"},
    {"sbAtmospheric", "cboAtmospheric"}, {"sbRelative", "cboRelative"},   {"sbPressure", "cboPressure"},
    {"sbPressureDew", "cboPressureDew"}};

} // namespace

// The search goes by Qt object name at run time, so a misspelt or renamed widget still compiles
// and yields null. BuildSaveText then writes 0 for it, and ReadUnitGroup leaves the group out.
TSpeedButtonEx *TModelSelectEngine::namedButton(const char *name) const
{
    return findChild<TSpeedButtonEx *>(QLatin1String(name));
}

// Null is possible here as well; BuildSaveText then writes -1, the value of a box without a
// selection.
QComboBox *TModelSelectEngine::namedCombo(const char *name) const
{
    return findChild<QComboBox *>(QLatin1String(name));
}

// ---------------------------------------------------------------------------
// The parameter set of the case
// ---------------------------------------------------------------------------

void TModelSelectEngine::DumpCalcParameters(const TTolm1Data &inputs)
{
    // The set is kept in memory before it is written to disk, so CaseDump holds the new set even
    // when the file fails. The failure itself is thrown on to the calculation that called through
    // WriteParameterDump.
    CaseDump = BuildCalcDump(inputs, MyWizRec.WriteFileName.Get());
    if (!WriteCalcDumpFile(CaseDump))
        throw std::runtime_error("parameter dump");
}

// ---------------------------------------------------------------------------
// Saving
// ---------------------------------------------------------------------------

QStringList TModelSelectEngine::BuildSaveText()
{
    // Collects the lines of the design file: the wizard record first, then the inputs of the
    // pages. Reading goes by key, so each key must match the name that ReadCase and its helpers
    // build, mostly the object name of the widget plus a suffix.
    TKeyLines k;
    AddWizRecSection(k, MyWizRec);
    k.Section(InputValueSection);
    auto num = [&](const char *name) {
        const TSpeedButtonEx *b = namedButton(name);
        // Each quantity has two keys, its number and the index of its unit, such as
        // sbStorke.CurNum and sbStorke.ItemIndex.
        k.Real(QLatin1String(name) + QStringLiteral(".CurNum"), b ? b->CurNum : 0.0);
        k.Int(QLatin1String(name) + QStringLiteral(".ItemIndex"), b ? b->ItemIndex : 0);
    };
    auto index = [&](const char *name) {
        const QComboBox *c = namedCombo(name);
        // A box without a selection is saved as -1. ReadIndex accepts that only for a box that is
        // disabled when the case is opened.
        k.Int(QLatin1String(name) + QStringLiteral(".ItemIndex"), c ? c->currentIndex() : -1);
    };
    for (const char *b : {"sbStorke", "sbSupply", "sbAmbient", "sbStrokeTime", "sbTotal", "sbLeft"})
        num(b);
    index("cboSpeedRight");
    index("cboSpeedLeft");
    for (const char *b : {"sbSpeedRightD", "sbSpeedLeftD", "sbLoadmass", "sbLoadForce", "sbMonting"})
        num(b);
    index("cboApp");
    index("cboFriction");
    // These two factors are saved as plain numbers without a unit index. ReadCase shows them again
    // through ShowStoredValue.
    k.Real(QStringLiteral("sbApp1.CurNum"), sbApp1->CurNum);
    k.Real(QStringLiteral("sbFrictionData.CurNum"), sbFrictionData->CurNum);
    // The rows come from the engine's own variables, but the keys carry the names of the grids,
    // because ReadGridRow builds its key from the grid's object name.
    k.Int(QStringLiteral("sgCylinder.Row"), CylinderRow);
    k.Int(QStringLiteral("sgSpeedCon.Row"), SpeedConRow);
    k.Int(QStringLiteral("sgQuick.Row"), QuickRow);
    index("cboSolenoid");
    k.Int(QStringLiteral("sgSolenoid.Row"), SolenoidRow);
    k.Text(QStringLiteral("ReversedValue"), ValveSymbol);
    index("cboCusionStyle");
    const auto *byModel = findChild<QRadioButton *>(QStringLiteral("rbModelName"));
    // 0 stands for the choice by model name, and 1 for everything else, including a missing radio
    // button. ReadWizardRecord uses the same numbers, with 1 as the default.
    k.Int(QStringLiteral("DirectSelection"), byModel && byModel->isChecked() ? 0 : 1);
    index("cboMount");
    index("cboLoad");
    AddLastSelectKeys(k, {"SelectCylS", "SelectCylModelId", "SelectVavle", "SelectPipe", "cboMountIndex",
                          "cboLoadIndex"});
    k.Int(QStringLiteral("CushionEx.SHC_CALCSEL"), CushionEx.SHC_CALCSEL);
    k.Int(QStringLiteral("CushionEx.SHC_SETCTG"), CushionEx.SHC_SETCTG);
    k.Int(QStringLiteral("CondensationEx.CALC_TYPE"), CondensationEx.CALC_TYPE);
    for (const char *b : {"sbAbsolute", "sbAtmospheric", "sbRelative", "sbPressure", "sbPressureDew"})
        num(b);
    // The line is added only when the mode has an operate type, so some files may lack this key.
    const QString type = ModelSelectOperateType(ScreenMode);
    if (!type.isEmpty())
        k.Lines << QStringLiteral("OperateType=") + type;
    AddLastSelectKeys(k, {"CusionStyle", "CylJoinStyle", "SolJoinStyle"});
    // The calculated ids are saved apart from the selected ones, because FillModelChangeSlots
    // takes its lower area bounds from them. With the selected ids alone, the offer of
    // alternatives would start at the last pick.
    k.Int(QStringLiteral("CaclSelectSilenserID"), MyWizRec.CaclSelectSilenserID);
    k.Int(QStringLiteral("CaclSelectSPD_RID"), MyWizRec.CaclSelectSPD_RID);
    k.Int(QStringLiteral("CaclSelectSPD_LID"), MyWizRec.CaclSelectSPD_LID);
    // The base queries go into the file as text. On opening, ReadCase builds them again through
    // BuildModelChangeQueries from the circuit that was read.
    k.Text(QStringLiteral("SpconLBaseSql"), SpconLBaseSql);
    k.Text(QStringLiteral("SpconRBaseSql"), SpconRBaseSql);
    k.Text(QStringLiteral("DriveBaseSql"), DriveBaseSql);
    AddLastSelectKeys(k, {"SolJoinStyle1"});
    // Captions and texts are saved beside the numbers. ReadUnitGroup puts the text back into the
    // box and uses the caption only if the unit manager cannot name the unit.
    for (const auto &g : kCaptionGroups) {
        const TSpeedButtonEx *b = namedButton(g[0]);
        const QComboBox *c = namedCombo(g[1]);
        k.Text(QLatin1String(g[0]) + QStringLiteral(".Caption"), b ? b->text() : QString());
        k.Text(QLatin1String(g[1]) + QStringLiteral(".Text"), c ? c->currentText() : QString());
    }
    k.Text(QStringLiteral("WriteFileName"), MyWizRec.WriteFileName.Get());
    return k.Lines;
}

bool TModelSelectEngine::SaveCase()
{
    TDesignFileUi ui = ModelSelectFileUi(Host);
    ui.BeforeSaveDialog = [] {
        if (GolbalCtrl)
            GolbalCtrl->SetHelpContext(10, 0, 0, 0);
    };
    // The case's own parameter set: kept by the local run; where the web
    // service calculated, filled from the record for a run that stands alone
    // (no counting run comes before it).
    auto parameterSet = [this]() -> QStringList {
        // The kept set serves only if it exists and the program is not in web mode; otherwise the
        // lines are made from the record.
        const QStringList dump = CaseDump.isEmpty() || (GolbalCtrl && GolbalCtrl->WebMode)
                                     ? MirrorCalcDump(MyWizRec, 0, 1, TFillFlags{0, 1, 1, 1, 1})
                                     : CaseDump;
        // The count is checked for both sources, so an incomplete set raises an exception instead
        // of entering the file.
        if (dump.size() != CalcDumpLineCount)
            throw std::runtime_error("no parameter set");
        return dump;
    };
    // The two parts are passed as functions, so nothing is collected here before the save asks for
    // it. The extension follows the mode with the same numbers as OpenCase: 0 for a selection, 1
    // for a characteristic case.
    const bool saved = SaveDesignFileWithTrailer(ModelSelectFileExtension(IsCharacteristicMode() ? 1 : 0),
                                                 [this] { return BuildSaveText(); }, parameterSet, ui);
    // The page is refreshed after a cancelled or failed save too, since the help context may have
    // been changed for the dialog.
    nbMainSecondTopPageChanged();
    return saved;
}

void TModelSelectEngine::sbCalSaveClick()
{
    SaveCase();
}

// ---------------------------------------------------------------------------
// Opening
// ---------------------------------------------------------------------------

bool TModelSelectEngine::OpenSelectionFile() { return OpenCase(0); }

bool TModelSelectEngine::OpenCharacteristicFile() { return OpenCase(1); }

// Opens a design file of one mode, 0 for selection and 1 for characteristic. The file must first
// pass the type check for this mode; ReadCase then fills the wizard and calculates. The work copy,
// the trend file and the progress bar are cleared away whether or not the opening succeeds.
bool TModelSelectEngine::OpenCase(int mode)
{
    const TDesignFileUi ui = ModelSelectFileUi(Host);
    auto typeCheck = [mode](const TIniFile &ini) { return IsUsableCase(ini, mode); };
    auto read = [this, mode](TIniFile &ini) {
        try {
            ReadCase(ini, mode);
        } catch (...) {
            // ReadCase changes the wizard step by step, so an exception in the middle leaves a
            // mixture of two cases. The wizard is set back to a new case first, and the bare throw
            // then passes the same exception on with its type and its message data.
            RestoreNewCase();
            throw;
        }
        return true;
    };
    const bool opened = OpenDesignFile(ModelSelectFileExtension(mode), ui, typeCheck, read, nullptr,
                                       ModelSelectUi::CaseNumberRules(Host, mode));
    // No work file stays behind, whatever the outcome.
    DeleteFileIfExists(DesignWorkCopyName());
    if (GolbalCtrl)
        DeleteFileIfExists(GolbalCtrl->TrendFilePath(MyWizRec.WriteFileName.Get()));
    if (TFrmMainShell *s = shell())
        s->pbHis->hide();
    return opened;
}

// Brings the wizard back to an empty, usable case after a failed opening. The record is reset
// first, since the pages and controls are arranged after it.
void TModelSelectEngine::RestoreNewCase()
{
    ResetSelectionRecord();
    // The new case needs a work file name of its own. It is set after the reset, so the reset
    // cannot take it away again.
    if (GolbalCtrl)
        MyWizRec.WriteFileName.Set(GolbalCtrl->GetWorkFileName());
    CaseDump.clear();
    ResetWizardPages();
    ArrangeModeControls();
    ClearResults();
    if (TFrmMainShell *s = shell())
        s->pbHis->hide();
    // ReadCase switches both off at its start and does not reach its end when it throws, so they
    // have to be switched on here.
    setEnabled(true);
    FocusAllowed = true;
}

// Empties everything on the result page that belongs to a calculation: charts, boxes, the numbers
// behind them, and the right to save or print. The inputs stay as they are, which
// ShowCaseWithoutResults depends on.
void TModelSelectEngine::ClearResults()
{
    FillResultCharts(ChartTop, ChartDown, QByteArray());
    for (QLineEdit *e : {ediFullStrokeRes, ediStartRes, ediForceRes, ediMeanRes, ediMaxRes, ediVelocityRes,
                         ediAcceRes, ediPressureRes, ediAirRes, ediRequiredRes, ediResSelCyl, ediResSelSol,
                         ediResSelMan, ediResSelSil, ediResSelPip, ediResSelPip1, ediResSelQuick, ediResSelFlow1,
                         ediResSelFlow2, ediEnergyAbs, ediAllowEnergy, ediConCalRes})
        e->clear();
    // The numbers are cleared along with the texts because other code reads them directly;
    // FillShockConditions, for one, takes its impact speed from sbVelocityRes.
    for (TSpeedButtonEx *b : {sbFullStrokeRes, sbStartRes, sbForceRes, sbMeanRes, sbMaxRes, sbVelocityRes,
                              sbAcceRes, sbPressureRes, sbAirRes, sbRequiredRes})
        b->CurNum = 0;
    StrokeEndVelocity = 0;
    EnableSaveAndPrint(false);
}

// Ends an opening whose calculation returned an error: the inputs and models remain, and the user
// lands on the conditions page. ReadCase returns right after this call, so the page must be
// enabled and focus allowed here.
void TModelSelectEngine::ShowCaseWithoutResults(int code)
{
    ClearResults();
    if (TFrmMainShell *s = shell())
        s->pbHis->hide();
    setEnabled(true);
    showTopPage(pgConditions);
    if (!IsCharacteristicMode())
        HighlightFlowStep(2);
    FocusAllowed = true;
    // The message comes last, so the page behind it is already complete and usable when the user
    // closes it.
    ShowMessageText(RecalculationFailedText(code), mtWarning);
}

// Restores one quantity, made up of a unit button and its box. A group whose widgets do not exist
// is left out without refusing the case.
void TModelSelectEngine::ReadUnitGroup(const TIniFile &ini, const char *buttonName, const char *comboName)
{
    TSpeedButtonEx *b = namedButton(buttonName);
    QComboBox *c = namedCombo(comboName);
    if (!b || !c)
        return;
    const QString name = QLatin1String(buttonName);
    // The state of the button is read first, because the unit looked up below is the one this
    // state points to.
    ModelSelectUi::ReadUnitState(ini, name, b);
    // The box shows what it showed; the unit's name is this program's in
    // the language of the day.
    const QSignalBlocker block(c);
    TUnitManager *u = units();
    const TSinglePop *pop = u ? u->CurrentUnit(b) : nullptr;
    if (pop) {
        b->setText(u->UnitCaption(*pop, GolbalCtrl->XMLLan.get()));
        u->FillChoices(b);
    } else {
        // Without a unit manager or a matching unit, the caption saved in the file is the only
        // name left to show.
        b->setText(ReadInputText(ini, name + QStringLiteral(".Caption")));
    }
    // The text is set last, so that filling the choices cannot replace the value shown when the
    // case was saved.
    SetControlText(c, ReadInputText(ini, QLatin1String(comboName) + QStringLiteral(".Text")));
}

// Restores the selection of one box under its object name. Signals are blocked, so no handler runs
// by itself; a caller that needs the effects of the choice calls the handler afterwards, as
// ReadCase does with cboAppChange.
void TModelSelectEngine::ReadIndex(const TIniFile &ini, QComboBox *combo)
{
    const int index = ini.ReadInteger(kInput, combo->objectName() + QStringLiteral(".ItemIndex"), -1);
    if (!isOn(combo))
        return;  // a disabled choice was saved without selection
    // The index must exist in the list as it is filled now. With three entries, 0 to 2 are
    // accepted; 3 is refused, and so is a missing key, which reads as -1.
    if (index < 0 || index >= combo->count())
        RefuseCase();
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(index);
}

// Selects the saved row in a grid. The row is checked against the rows the grid has at this
// moment, so grids that depend on one another have to be read in their order of dependence.
void TModelSelectEngine::ReadGridRow(const TIniFile &ini, QTableWidget *grid)
{
    const int row = ini.ReadInteger(kInput, grid->objectName() + QStringLiteral(".Row"), -1);
    if (row < 0 || row >= grid->rowCount())
        RefuseCase();
    setGridRow(grid, row);
}

// Reads the record and the circuit choices, checks that both describe the same circuit, and then
// prepares the stored parameter set. A contradiction is refused before anything is calculated. The
// code relies on RefuseCase not returning, since the lines after it use the checked values.
void TModelSelectEngine::ReadWizardRecord(const TIniFile &ini, int mode)
{
    ReadWizRecSection(ini, MyWizRec, GolbalCtrl ? GolbalCtrl->GetWorkFileName() : QString());
    ReadGridRow(ini, sgCylinder);
    ReadGridRow(ini, sgSpeedCon);
    // The quick-exhaust grid can be empty, and then no row is asked for. Its count is taken after
    // the cylinder and speed controller rows have been set.
    if (sgQuick->rowCount() > 0)
        ReadGridRow(ini, sgQuick);
    {
        // This differs from ReadIndex in one point: a disabled box is not excused, so a valid
        // index is required in each case.
        const int index = ini.ReadInteger(kInput, QStringLiteral("cboSolenoid.ItemIndex"), -1);
        if (index < 0 || index >= cboSolenoid->count())
            RefuseCase();
        const QSignalBlocker block(cboSolenoid);
        cboSolenoid->setCurrentIndex(index);
    }
    ReadGridRow(ini, sgSolenoid);
    // Only rows 0 and 1 have a valve symbol that is read from the file and drawn.
    if (SolenoidRow < 2) {
        ValveSymbol = ModelSelectUi::ReadValveSymbol(ini, SolenoidRow);
        DrawValveSymbol();
    }
    UpdateCircuitLabels();
    // The grids must name the circuit the record was calculated for.
    TCircuitStructure c;
    // The structure goes into a local variable, so the engine's own Circuit is not touched by the
    // comparison. ReadCase fills Circuit from the record afterwards.
    ReadCircuitStructure(c);
    ModelSelectUi::CheckSameCircuit(c, MyWizRec);
    if (mode == 0) {
        // The series page fills its list when it is entered.
        if (QComboBox *style = namedCombo("cboCusionStyle"); style && style->count() > 0)
            ReadIndex(ini, style);
        const bool direct = ini.ReadInteger(kInput, QStringLiteral("DirectSelection"), 1) != 0;
        // The click is replayed instead of only checking the button, so its handler sets up the
        // pages for this kind of selection. A missing key counts as 1, the choice by load.
        ReplayClick(findChild<QRadioButton *>(direct ? QStringLiteral("rbLoad") : QStringLiteral("rbModelName")));
        ReadLastSelectKeys(ini);
    }
    // The set goes onto the object as it stands and is run as stored.
    const TTolm1Data *current = Workspace ? Workspace->Inputs() : nullptr;
    // The stored values go into a copy of the current inputs, so the workspace keeps its own set
    // if a value turns out to be unusable. Without a workspace or inputs there is nothing to copy,
    // and the case is refused.
    auto stored = current ? std::make_shared<TTolm1Data>(*current) : nullptr;
    QString badKey;
    if (!stored)
        RefuseCase();
    // A member missing or no number of its kind is named.
    if (!ReadCalcDump(ini, *stored, &badKey) || !CalcDumpTellsRecord(*stored, MyWizRec, &badKey))
        throw EDesignFileRefusal(QStringLiteral("MSGFILEVALUE"), {badKey});
    // The set is handed on only after both checks have passed: its members could be read, and they
    // agree with the record. ReadCase takes it from here for the calculation.
    StoredSet = std::move(stored);
}

// Restores the quantities that can be shown at this point. The five groups for total and left
// length, both speed controller distances and the load force are missing here on purpose: ReadCase
// reads them after the handlers of the speed sides have run.
void TModelSelectEngine::ReadInputValues(const TIniFile &ini)
{
    const TGroup first[] = {{"sbStorke", "cboStorke"},         {"sbSupply", "cboSupply"},
                            {"sbAmbient", "cboAmbient"},       {"sbStrokeTime", "cboStrokeTime"},
                            {"sbLoadmass", "cboLoadmass"},     {"sbMonting", "cboMonting"},
                            {"sbAbsolute", "cboAbsolute"}};
    for (const TGroup &g : first)
        ReadUnitGroup(ini, g.first, g.second);
    (MyWizRec.JOINTYPE == 1 ? rbWhorl : rbOptimal)->setChecked(true);
    const TGroup humidity[] = {{"sbAtmospheric", "cboAtmospheric"}, {"sbRelative", "cboRelative"},
                               {"sbPressure", "cboPressure"},       {"sbPressureDew", "cboPressureDew"}};
    for (const TGroup &g : humidity)
        ReadUnitGroup(ini, g.first, g.second);
}

void TModelSelectEngine::ShowStoredValue(QComboBox *combo, TSpeedButtonEx *button, double value)
{
    TQuantityBinder(units()).Show({value, TQuantityBinder::CategoryOf(button)}, button, combo);
}

// Fills the model boxes of a characteristic case from the record. The silencer is switched off
// first when the valve brings its own, because ShowCaseModels decides by the enabled state what to
// fill.
void TModelSelectEngine::FillModelBoxesFromRecord()
{
    const TCylinderCase c = CylinderCaseOfWizRec(MyWizRec);
    // A valve with its silencer built in leaves the silencer off, as the
    // valve's pick did.
    if (GolbalCtrl && GolbalCtrl->GetValveSilencerArea(c.Valve.Id) != 0) {
        sbSilencer->setEnabled(false);
        setEnabledInput(ediSilencer, false, true);
        setEnabledInput(cboOpeningSilencer, false, false);
    }
    // The cylinder is set here and not in ShowCaseModels, since the two callers name it
    // differently: the saved name is used as it is here, while SwitchToCharacteristicMode builds
    // it from the template and the stroke.
    if (isOn(ediCylinder)) {
        ediCylinder->setText(c.Cylinder.Name);
        SetTag(ediCylinder, c.Cylinder.Id);
    }
    ediManifold->setText(c.Manifold);
    ShowCaseModels(c);
}

// Shows the models and openings of a case in the boxes that are enabled; disabled ones keep their
// contents. Callers must therefore have switched the inputs for the circuit beforehand.
void TModelSelectEngine::ShowCaseModels(const TCylinderCase &c)
{
    const std::pair<QLineEdit *, const TModelChoice *> models[] = {
        {ediSolenoid, &c.Valve}, {ediSilencer, &c.Silencer}, {ediPipingL, &c.TubeL}, {ediQuick, &c.Quick},
        {ediPipingR, &c.TubeR},  {ediSpeedConR, &c.SpeedConR}, {ediSpeedConL, &c.SpeedConL}};
    for (const auto &[e, m] : models) {
        if (!isOn(e))
            continue;
        e->setText(m->Name);
        SetTag(e, m->Id);
        // The opening box of the silencer is enabled only for a model whose opening can be
        // adjusted. This has to happen before the openings are shown below, since they go only
        // into enabled boxes.
        if (e == ediSilencer)
            setEnabledInput(cboOpeningSilencer, GolbalCtrl && GolbalCtrl->IsSilencerOpeningAdjustable(m->Id),
                            false);
    }
    const TQuantityBinder binder(units());
    const std::tuple<QComboBox *, TSpeedButtonEx *, TQuantity> openings[] = {
        {cboOpeningSilencer, sbOpeningSilencer, c.OpeningSilencer},
        {cboOpeningQuick, sbOpeningQuick, c.OpeningQuick},
        {cboOpeningSpeedConR, sbOpeningSpeedConR, c.OpeningSpeedConR},
        {cboOpeningSpeedConL, sbOpeningSpeedConL, c.OpeningSpeedConL}};
    for (const auto &[box, button, q] : openings)
        if (isOn(box))
            binder.Show(q, button, box);
}

// Rebuilds a saved case in stages: record and circuit, conditions, stored calculation, result
// page, and finally the checks. Later stages use what earlier ones have set, so the order matters.
// Exceptions are not caught here; OpenCase resets the wizard when one comes out.
void TModelSelectEngine::ReadCase(const TIniFile &ini, int mode)
{
    // Reading and recalculating the case pump events.
    const TRunGuard guard(Host);
    TFrmMainShell *s = shell();
    auto progress = [s](int v) {
        if (s)
            s->pbHis->setValue(v);
    };
    QApplication::processEvents();
    ScreenMode = std::uint8_t(mode);
    if (s) {
        s->pbHis->setValue(0);
        s->pbHis->show();
    }
    // Focus changes and user input stay off while the boxes are filled. Each normal way out
    // switches them on again, and RestoreNewCase does so after an exception.
    FocusAllowed = false;
    setEnabled(false);
    const bool charac = mode == 1;
    for (QWidget *w : {static_cast<QWidget *>(sbToChrst), static_cast<QWidget *>(nbMainSecondBottom),
                       static_cast<QWidget *>(cboApp1), static_cast<QWidget *>(sbConSelectNext),
                       static_cast<QWidget *>(labTitleStrokeTime), static_cast<QWidget *>(cboStrokeTime),
                       static_cast<QWidget *>(sbStrokeTime), static_cast<QWidget *>(panJoinType),
                       static_cast<QWidget *>(panStorkeInput)})
        w->setVisible(!charac);
    sbCalConNext->setVisible(charac);
    panCharInput->setVisible(charac);
    ArrangeModeControls();
    if (!charac)
        rbOptimal->setChecked(true);
    // The record is emptied before the file is read, so nothing of the case shown before can
    // remain in it.
    ResetSelectionRecord();
    SameTubeBothSides = SameSpeedControllerBothSides = false;

    ReadWizardRecord(ini, mode);
    progress(10);
    // The handlers called below work on the same record and may alter the name of the
    // quick-exhaust valve. The saved name is kept here and put back after the direction is set and
    // again after the last handler.
    const QString keptQuick = MyWizRec.LOD_QUICK.Get();
    // ReadWizardRecord only compared the circuit in a local copy. The engine's own codes are set
    // from the record here, before the conditions page is prepared for them.
    Circuit.CylinderCode = MyWizRec.CYLINDER_CTG.Get();
    Circuit.ValveCode = MyWizRec.VALVE_CTG.Get();
    Circuit.QuickCode = MyWizRec.QUICK_CTG.Get();
    Circuit.SpeedConCode = MyWizRec.SPDCONT_CTG.Get();
    PrepareConditionsForCircuit();
    if (charac) {
        CylinderModelTemplate = MyWizRec.OLD_LOD_CYLINDER.Get();
        BracketCode = MyWizRec.REPLACE_SHIJT.Get();
        CylinderSeriesCode = MyWizRec.SelectCylSeries.Get();
    }
    ReadInputValues(ini);
    progress(20);
    // Only the value 1 means push. A missing key also reads as 1, while 0 or 2, for example, means
    // pull, and the record then holds just 0 or 1.
    const bool push = ini.ReadInteger(QLatin1String(MyWizRecSection), QStringLiteral("PUSH_PULL"), 1) == 1;
    MyWizRec.PUSH_PULL = push ? 1 : 0;
    (push ? rbPushL : rbPushR)->setChecked(true);
    // Checking a radio button from code does not emit clicked in Qt, so the handler has to be
    // called by hand.
    push ? rbPushLClick() : rbPushRClick();
    MyWizRec.LOD_QUICK.Set(keptQuick);
    if (charac)
        FillModelBoxesFromRecord();

    // ReadIndex blocks the signals of the box, so the change handler follows by hand for each
    // side; true stands for the right one.
    auto speedSides = [&] {
        ReadIndex(ini, cboSpeedRight);
        cboSpeedSideChange(true);
        ReadIndex(ini, cboSpeedLeft);
        cboSpeedSideChange(false);
    };
    auto application = [&] {
        ReadIndex(ini, cboApp);
        cboAppChange();
        ReadIndex(ini, cboFriction);
        cboFrictionChange();
        cboLoadmassChange();
    };
    // The saved factors are shown after application() in both branches. The handlers of the
    // application and friction boxes could otherwise replace them with values of their own.
    auto factors = [&] {
        ShowStoredValue(cboApp1, sbApp1, ini.ReadFloat(kInput, QStringLiteral("sbApp1.CurNum"), 0));
        ShowStoredValue(cboFrictionData, sbFrictionData, ini.ReadFloat(kInput, QStringLiteral("sbFrictionData.CurNum"), 0));
    };
    auto lengths = [&] {
        const TGroup groups[] = {{"sbSpeedRightD", "cboSpeedRightD"}, {"sbSpeedLeftD", "cboSpeedLeftD"},
                                 {"sbTotal", "cboTotal"}, {"sbLeft", "cboLeft"}};
        for (const TGroup &g : groups)
            ReadUnitGroup(ini, g.first, g.second);
    };
    // The speed sides come first in both modes, so the lengths in the branches below are read
    // after the handlers that react to the sides.
    speedSides();
    if (!charac) {
        application();
        progress(30);
        factors();
        ReadUnitGroup(ini, "sbLoadForce", "cboLoadForce");
        lengths();
    } else {
        lengths();
        application();
        ReadUnitGroup(ini, "sbLoadForce", "cboLoadForce");
        factors();
    }
    MyWizRec.LOD_QUICK.Set(keptQuick);
    CopyCircuitToConditionsPage();
    // The base queries depend on the circuit codes, the direction, the part names and the speed
    // positions, so they are built only when all of these have been restored.
    BuildModelChangeQueries();
    progress(40);

    // The calculation again, from the stored parameter set.
    QApplication::processEvents();
    TCylinderCalcCase calc;
    calc.Wiz = MyWizRec;
    calc.Kind = charac ? TCylinderCalcKind::Characteristic : TCylinderCalcKind::Final;
    calc.Trend = TTrendPick::Wizard;
    // The exchange hands the stored set to this run and leaves null behind, so a later calculation
    // cannot pick up the set of this file by accident.
    calc.Stored = std::exchange(StoredSet, nullptr);
    TCylinderCalcHooks hooks;
    // The set as read is the case's own: it goes into the next save.
    hooks.BeforeRun = [this](const TTolm1Data &inputs) {
        CaseDump = BuildCalcDump(inputs, MyWizRec.WriteFileName.Get());
    };
    CalcResult = RunCylinderCalc(calc, hooks);
    const int r = CalcResult.Code;
    // A case that does not calculate again (a changed catalogue or library)
    // still opens, with its inputs and models and without results.
    if (r != 0) {
        // The method ends here after an error, so the checks below, which need results, are not
        // replayed.
        ShowCaseWithoutResults(r);
        return;
    }
    // The streams of the new result are taken over before the result page is shown, so the page
    // does not draw the former case.
    TakeResultStreams();
    progress(45);
    QApplication::processEvents();
    ShowResultPage(true);
    progress(50);

    // The checks, replayed as the user chose them.
    CushionEx.SHC_CALCSEL = ini.ReadInteger(kInput, QStringLiteral("CushionEx.SHC_CALCSEL"), 0);
    // The saved number starts at 0 and the names of the buttons at 1, so 2 clicks rbCushion3. A
    // number outside 0 to 5 clicks nothing, and the page keeps its own choice.
    if (CushionEx.SHC_CALCSEL >= 0 && CushionEx.SHC_CALCSEL <= 5)
        ReplayClick(findChild<QRadioButton *>(QStringLiteral("rbCushion%1").arg(CushionEx.SHC_CALCSEL + 1)));
    CushionEx.SHC_SETCTG = ini.ReadInteger(kInput, QStringLiteral("CushionEx.SHC_SETCTG"), 0);
    if (CushionEx.SHC_SETCTG == 0 || CushionEx.SHC_SETCTG == 1)
        ReplayClick(findChild<QRadioButton *>(CushionEx.SHC_SETCTG == 0 ? QStringLiteral("rbPlate")
                                                                       : QStringLiteral("rbTable")));
    // The calculation button follows both choices, so the check runs with the restored selection
    // and setting.
    ReplayClick(findChild<QWidget *>(QStringLiteral("btnCalc")));
    const int humidity = ini.ReadInteger(kInput, QStringLiteral("CondensationEx.CALC_TYPE"), 0);
    // Here too the names are one ahead: 0 to 3 lead to rbHumType1 to rbHumType4. A number outside
    // this range leaves the type as it was, and the calculation below still runs.
    if (humidity >= 0 && humidity <= 3) {
        CondensationEx.CALC_TYPE = humidity;
        ReplayClick(findChild<QRadioButton *>(QStringLiteral("rbHumType%1").arg(humidity + 1)));
    }
    ReplayClick(findChild<QWidget *>(QStringLiteral("btnConCal")));
    cboMontingChange();

    if (s)
        s->pbHis->hide();
    setEnabled(true);
    showTopPage(pgResult);
    nbResult->setCurrentIndex(0);
    EnableSaveAndPrint(true);
    if (!charac)
        HighlightFlowStep(6);
    FocusAllowed = true;
}

// ---------------------------------------------------------------------------

void TModelSelectEngine::buildChangeButtons()
{
    // Creates the widgets for model changing and the way to the shock-absorber screen.
    // wireFileHandlers connects these buttons, so it has to run after this method.
    QWidget *page = nbMainSecondTop->widget(pgResult);
    auto button = [page](const char *name, int tag, const QRect &r) {
        auto *b = PlacedWidget<TSkinButton>(page, name, r);
        b->SetSkinButtonStyle(sbsBtn);
        SetTag(b, tag);
        return b;
    };
    // Model changing ends the head's row of list choices; on the page it
    // would lie under the panel that takes the extra room.
    QWidget *head = page->findChild<QWidget *>(QStringLiteral("panResHead"));
    // Without the head panel the page itself becomes the parent. The position counts from the
    // parent's corner, which is why this button is not made by the helper above, whose parent is
    // fixed to the page.
    sbSilSelect = PlacedWidget<TSkinButton>(head ? head : page, "sbSilSelect", QRect(402, 156, 134, 26));
    sbSilSelect->SetSkinButtonStyle(sbsBtn);
    SetTag(sbSilSelect, 1170);
    sbToShock = button("sbToShock", 1171, QRect(144, 560, 130, 30));
    pbToShock = PlacedWidget<QProgressBar>(page, "pbToShock", QRect(278, 568, 116, 14));
    pbToShock->setTextVisible(false);
    // The gauge stays out of sight until sbToShockClick reports its first step.
    pbToShock->hide();
    // The shock absorber button and its gauge follow the page's foot as the
    // buttons beside them do.
    if (auto *g = dynamic_cast<TGrowLayout *>(page->layout()))
        for (QWidget *w : {static_cast<QWidget *>(sbToShock), static_cast<QWidget *>(pbToShock)}) {
            // Only a page with this kind of layout takes the two widgets; with another layout, or
            // none, the cast gives null and they keep their fixed places.
            g->addWidget(w);
            g->SetShares(w, 0.5, 1, 0.5, 1);
        }
}

// Connects the buttons of saving, model changing and the two ways on, and installs the hook that
// keeps the parameter set. Without the hook, CaseDump would not be renewed by a local calculation,
// and a save would lack the set of that run.
void TModelSelectEngine::wireFileHandlers()
{
    // Every local calculation leaves its parameter set as the case's.
    WriteParameterDump = [this](const TTolm1Data &inputs) { DumpCalcParameters(inputs); };
    SaveReady = true;
    // Two buttons lead to the same save. Host is the context here and below, so the connections
    // end with it.
    for (TSkinButton *b : {sbCalSave, sbCalSave1})
        QObject::connect(b, &TSkinButton::clicked, Host, [this] { sbCalSaveClick(); });
    QObject::connect(sbToChrst, &TSkinButton::clicked, Host, [this] { sbToChrstClick(); });
    QObject::connect(sbSilSelect, &TSkinButton::clicked, Host, [this] { sbSilSelectClick(); });
    QObject::connect(sbToShock, &TSkinButton::clicked, Host, [this] { sbToShockClick(); });
}
