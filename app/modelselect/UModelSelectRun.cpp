// The wizard's calculation run of selection mode: the piping page's Next,
// the sizing, the final calculation and the way back its result names.
#include "UFrmModelSelect.h"
#include "UModelSelectParts.h"

#include "UCalcObject.h"
#include "UCalcQuery.h"
#include "UCalcResult.h"
#include "UCalcWizRec.h"
#include "UComponentSizing.h"
#include "UConnectionReselect.h"
#include "UFittingSelect.h"
#include "UFrmCalState.h"
#include "UMessageText.h"
#include "UValveTubeSelect.h"
#include "UWrapCOMDM_ICOM.h"
#include "UServiceFailure.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QProgressBar>
#include <QRadioButton>
#include <QStackedWidget>

using namespace ModelSelectUi;

// The window is created on first demand and kept in FrmCalState until FreeProgressWindow runs.
// Delete on close is switched off because a window that deleted itself when the user closed it
// would leave FrmCalState pointing at freed memory.
TFrmCalState *ModelSelectUi::ProgressWindow()
{
    if (!FrmCalState) {
        FrmCalState = new TFrmCalState(nullptr);
        FrmCalState->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    return FrmCalState;
}

// Resetting the pointer matters as much as the delete: the null checks on FrmCalState in the run
// depend on it, and a second call then deletes null, which does nothing.
void ModelSelectUi::FreeProgressWindow()
{
    delete FrmCalState;
    FrmCalState = nullptr;
}

// RunSelectionCalculation does the work and its return code picks the page: 0 shows the result, 1
// goes back to the conditions, 2 to the valve page, 3 stays here and other values close the
// wizard.
void TModelSelectEngine::sbPipNextClick()
{
    const TRunGuard guard(Host);
    // The click's repeated catalogue lookups are read once.
    const TQueryRunCache queries;
    SetBusyCursor(true);
    setEnabled(false);
    pbPipeSelect->setValue(0);
    pbPipeSelect->show();
    TFrmCalState *state = ProgressWindow();
    state->show();
    state->SetStepState(0, 1, 0);
    state->SetStepState(1, 0, 0);
    // Paints the progress window now, since the calculation below keeps the event loop from
    // running.
    QApplication::processEvents();
    int r = 4;
    try {
        r = RunSelectionCalculation();
    } catch (...) {
        ShowRunFailure();
        r = 3;
    }
    // The page is enabled before the switch because a disabled Qt widget does not accept the focus
    // that code 3 gives to the grid.
    if (r != 0) {
        setEnabled(true);
        pbPipeSelect->hide();
        switch (r) {
        case 1:
            showTopPage(pgConditions);
            HighlightFlowStep(2);
            break;
        case 2:
            sbPipReturnClick();
            break;
        case 3:
            sgPipSelect->setFocus();
            break;
        default:
            // Back to the main window's start page; the wizard closes.
            FreeProgressWindow();
            sbCirCancelClick();
            break;
        }
    } else {
        // Saves the model text before the bracket and stroke are filled in; the assignment further
        // down overwrites LOD_CYLINDER.
        MyWizRec.OLD_LOD_CYLINDER.Set(MyWizRec.LOD_CYLINDER.Get());
        QString bracket = QStringLiteral("B");
        if (rbLoad->isChecked() && rbLoad->isEnabled()) {
            bracket = MountNames.value(cboMount->currentIndex());
            // FillMountingBrackets can list one bracket twice under the same MountNames entry, so
            // the shown text has to tell them apart: name "BZ" with a text starting "MZ/BZ" gives
            // "MZ", while a text starting "BZ" leaves "BZ".
            if (bracket == QLatin1String("BZ") && cboMount->currentText().startsWith(QLatin1String("MZ")))
                bracket = QStringLiteral("MZ");
        }
        MyWizRec.REPLACE_SHIJT.Set(bracket);
        if (FrmCalState) {
            FrmCalState->SetStepState(0, 0, 1);
            FrmCalState->SetStepState(1, 0, 1);
        }
        // Format 'g' with 15 digits writes a stroke of 100 as "100" and 12.5 as "12.5", with no
        // trailing zeros.
        MyWizRec.LOD_CYLINDER.Set(FillModelTemplate(MyWizRec.LOD_CYLINDER.Get(), bracket,
                                                    QString::number(MyWizRec.STROKE, 'g', 15))
                                      .left(50));
        ShowCharacteristicValues();
        ShowSelectionResult();
        MyWizRec.CaclSelectSilenserID = MyWizRec.SelectSilenserID;
        MyWizRec.CaclSelectSPD_RID = MyWizRec.SelectSPD_RID;
        MyWizRec.CaclSelectSPD_LID = MyWizRec.SelectSPD_LID;
        pbPipeSelect->setValue(45);
        ShowResultCharts();
        pbPipeSelect->setValue(50);
        pbPipeSelect->hide();
        setEnabled(true);
        nbResult->setCurrentIndex(0);
        showTopPage(pgResult);
        EnableSaveAndPrint(true);
        // Remembered by name so that sbValNextClick can find the row again after refilling the
        // grid.
        LastSelectItem.SelectPipe = cell(sgPipSelect, sgPipSelect->currentRow(), 0);
        HighlightFlowStep(6);
    }
    FreeProgressWindow();
    pbPipeSelect->hide();
    setEnabled(true);
    SetBusyCursor(false);
}

int TModelSelectEngine::RunSelectionCalculation()
{
    const int row = sgPipSelect->currentRow();
    const QString series = PipeSeriesIds.value(row);
    SelectTubeModels(MyWizRec, series);
    pbPipeSelect->setValue(5);
    QStringList &tube = TubeQuery.Conditions;
    // The series condition goes in before the last one, so [X, L] becomes [X, SeriesID, L]. The
    // cases below that let the user choose again take it out at size minus 2, here index 1.
    const QString last = tube.isEmpty() ? QString() : tube.takeLast();
    tube << QStringLiteral("SeriesID=") + SqlParam(series);
    if (!last.isEmpty())
        tube << last;
    MyWizRec.SelectTubSeries.Set(series);
    // Taken before the sizing, which may exchange the chosen models. It is put back when the user
    // agrees to choose another series.
    TCalcResultRec snapshot;
    SaveChosenModels(MyWizRec, snapshot);

    int a = OptimiseComponentSizes(MyWizRec);
    pbPipeSelect->setValue(15);
    if (MyWizRec.JOINTYPE == 1 && a == 0)
        SelectPartsForPorts();
    pbPipeSelect->setValue(25);
    if (a == 1) {
        const int target = MyWizRec.LastFitTarget;
        if (target == 1 || target == 2) {
            ShowMessageKey(QStringLiteral("ERRMSG616"), mtWarning);
            a = 2;
        } else if (target == 3) {
            if (ShowMessageKey(QStringLiteral("ERRMSG615"), mtWarning, mbYesNo) == mrYes) {
                RestoreChosenModels(snapshot, MyWizRec);
                a = 1;
            } else {
                a = 2;
            }
        } else if (ShowMessageKey(QStringLiteral("ERRMSG617"), mtWarning, mbYesNo) == mrYes) {
            RestoreChosenModels(snapshot, MyWizRec);
            a = 3;
        } else {
            a = 2;
        }
    } else if (a == 4) {
        ShowMessageKey(QStringLiteral("ERRMSG906"), mtWarning);
        a = 2;
    } else if (a == 0) {
        // RunFinalCalculation has already reported a 99, so it returns at once; the 99 in the
        // switch below reports one that comes from the sizing.
        a = RunFinalCalculation();
        if (a == 99)
            return 3;
        if (a == 0)
            ChooseFittings();
    }
    // Translates the inner code into the page code of sbPipNextClick: 1 stays on the piping page
    // (3), 2 leads to the conditions (1) and 3 to the valve page (2).
    switch (a) {
    case 0:
        return 0;
    case 1:
        if (tube.size() >= 2)
            tube.removeAt(tube.size() - 2);
        return 3;
    case 2:
        return 1;
    case 3:
        if (tube.size() >= 2)
            tube.removeAt(tube.size() - 2);
        return 2;
    case 99:
        ShowRunFailure();
        return 3;
    case 91:
    case 92:
    case 93:
    case 94:
    case 95:
        // A library message: the cylinder cannot start, stalls, does not
        // arrive, or the case cannot be calculated. The user is told and
        // changes the conditions.
        ShowMessageKey(LibraryMessageKey(a - 90), mtWarning);
        return 1;
    default:
        return 4;
    }
}

// Right before the library runs: the parameter dump, the progress window's
// step marks, and a repaint so they show during the run.
std::function<void(const TTolm1Data &)> TModelSelectEngine::DumpAndMarkRun()
{
    return [this](const TTolm1Data &inputs) {
        if (WriteParameterDump)
            WriteParameterDump(inputs);
        // CalculateAndShowResult also gets here without opening a progress window, so the pointer
        // may be null.
        if (FrmCalState) {
            FrmCalState->SetStepState(0, 0, 1);
            FrmCalState->SetStepState(1, 1, 0);
        }
        QApplication::processEvents();
    };
}

// Returns 0 for a usable result, the library's message number plus 90 when it reports one, and 99
// for an exception that has already been shown.
int TModelSelectEngine::RunFinalCalculation(bool restoreOnFailure)
{
    try {
        TCylinderCalcCase calc;
        calc.Wiz = MyWizRec;
        calc.Kind = TCylinderCalcKind::Final;
        calc.Trend = TTrendPick::Wizard;
        calc.RestoreOnFailure = restoreOnFailure;
        TCylinderCalcHooks hooks;
        hooks.BeforeRun = DumpAndMarkRun();
        CalcResult = RunCylinderCalc(calc, hooks);
        if (CalcResult.Remote)
            WarnServiceTopology();
        pbPipeSelect->setValue(40);
        // Only a calculation that ran to the stroke end is a result; message
        // 1 (the cylinder cannot start) is reported by the caller.
        const int r = CalcResult.Code;
        // The offset keeps library messages apart from the wizard's own codes: message 1 becomes
        // 91 and is not mistaken for the sizing's 1.
        if (r != 0)
            return r + 90;
        TakeResultStreams();
        return 0;
    } catch (...) {
        ShowRunFailure();
        return 99;
    }
}

// Runs only after code 0, so a failed calculation leaves the streams with what they held before.
void TModelSelectEngine::TakeResultStreams()
{
    if (TrendStream)
        SetStreamBytes(*TrendStream, CalcResult.Trend);
    if (SummaryStream)
        SetStreamBytes(*SummaryStream, CalcResult.Summary);
}

void TModelSelectEngine::WarnServiceTopology() const
{
    const QString cyl = MyWizRec.CYLINDER_CTG.Get();
    if (cyl > QLatin1String("C02") || MyWizRec.SPDCONT_CTG.Get() == QLatin1String("S01"))
        return;
    const QString quick = MyWizRec.QUICK_CTG.Get();
    const int kind = QuickExhaustClass(MyWizRec);
    // Stays -1 when the quick-exhaust class is neither 1 nor 2, and then nothing is shown. With
    // class 1, "K03" and SPLOC_L 0 the position is 0 and the warning appears.
    int position = -1;
    if (kind == 1)
        position = quick == QLatin1String("K03") ? MyWizRec.SPLOC_L : MyWizRec.SPLOC_R;
    else if (kind == 2)
        position = quick == QLatin1String("K05") ? MyWizRec.SPLOC_L : MyWizRec.SPLOC_R;
    if (position == 0)
        ShowMessageKey(QStringLiteral("ERRMSG500"), mtWarning);
}

void TModelSelectEngine::ChooseFittings()
{
    TWizRec &w = MyWizRec;
    if (IsTubeClassTwo(w.SelectTubeID)) {
        // Emptied here because SelectFittings is skipped for this tube class and fittings of an
        // earlier run would otherwise stay in the record.
        for (auto *f : {&w.JOINTL_CYLINDER, &w.JOINTR_CYLINDER, &w.JOINTL_VALVE, &w.JOINTR_VALVE, &w.JOINTL_SPECON,
                        &w.JOINTR_SPECON, &w.JOINTL_QUICK, &w.JOINTR_QUICK})
            f->Clear();
        return;
    }
    SelectFittings(w);
}

// Repeats only the final calculation, without sizing or fittings. Codes 91 to 95 are shown here,
// while 99 was already reported inside RunFinalCalculation.
bool TModelSelectEngine::CalculateAndShowResult(bool withCharts)
{
    const int a = RunFinalCalculation();
    if (a == 0) {
        ShowResultPage(withCharts);
        return true;
    }
    if (a >= 91 && a <= 95)
        ShowMessageKey(LibraryMessageKey(a - 90), mtWarning);
    return false;
}
