// The wizard's design files: the save of a calculated case, and the open of
// a saved ".Mods" case (made by the selection run) with its calculation done
// again, as History does it.
#include "BenchSupport.h"
#include "UCalcWizRec.h"
#include "UDesignFile.h"
#include "UFrmModelSelect.h"
#include "UPickerCatalogue.h"

#include <QComboBox>
#include <QStackedWidget>
#include <QFile>
#include <QLineEdit>

#include <memory>

namespace {

TBenchProgram &program()
{
    static TBenchProgram p({QStringLiteral("libTolm1.so")});
    return p;
}

// The standard characteristic case (40 mm class, 300 mm, 0.5 MPa) entered on
// a new screen, up to its run.
std::unique_ptr<TFrmModelSelect> ReadyCase()
{
    OperateMode = 1;
    program().ctrl.EmbeddedScreen = false;
    auto w = std::make_unique<TFrmModelSelect>();
    w->sbCirNextClick();
    w->cboStorke->setEditText(QStringLiteral("300"));
    w->cboSupply->setEditText(QStringLiteral("0.5"));
    w->cboFriction->setCurrentIndex(1);
    w->cboOpeningSpeedConR->setEditText(QStringLiteral("20"));
    w->cboOpeningSpeedConL->setEditText(QStringLiteral("20"));
    w->ApplyPickedModel(pkCylinder, 6, QString(), QString(), -1, -1);
    w->ApplyPickedModel(pkValve, 5, QString(), QString(), -1, -1);
    if (w->ediSilencer->isEnabled())
        w->ApplyPickedModel(pkSilencer, 3, QStringLiteral("XSN-02"), QString(), -1, -1);
    w->ApplyPickedModel(pkTubeR, 4, QStringLiteral("TUBE-4"), QString(), -1, -1);
    w->ApplyPickedModel(pkSpeedConR, 8, QStringLiteral("XSE0310"), QString(), -1, -1);
    return w;
}

// That case calculated; nullptr when it does not calculate.
std::unique_ptr<TFrmModelSelect> CalculatedCase()
{
    auto w = ReadyCase();
    w->sbCalConNextClick();
    if (w->nbMainSecondTop->currentIndex() != TFrmModelSelect::pgResult)
        return nullptr;
    return w;
}

void UseFile(const QString &file)
{
    ModelSelectFileUi = [file](QWidget *) {
        return FixedFileUi(file);
    };
}

// That case from a new screen to its calculated result page: the
// characteristic calculation (a counting run and the output run) with the
// screen's set-up around it; for the library's step counters.
void BM_CharacteristicCalculation(benchmark::State &state)
{
    if (!program().started) {
        state.SkipWithError("the controller did not start");
        return;
    }
    const TStepCounters steps(BenchStepTotals(program().dir.path()));
    for (auto _ : state) {
        if (!CalculatedCase())
            state.SkipWithError("the case did not calculate");
    }
    steps.Report(state);
}
BENCHMARK(BM_CharacteristicCalculation)->Unit(benchmark::kMillisecond);

// The run click alone, on a screen made and filled beforehand (as the user
// clicks it): counting run, output run, result page and charts.
void BM_CharacteristicRun(benchmark::State &state)
{
    if (!program().started) {
        state.SkipWithError("the controller did not start");
        return;
    }
    const TStepCounters steps(BenchStepTotals(program().dir.path()));
    for (auto _ : state) {
        state.PauseTiming();
        auto w = ReadyCase();
        state.ResumeTiming();
        w->sbCalConNextClick();
        state.PauseTiming();
        if (w->nbMainSecondTop->currentIndex() != TFrmModelSelect::pgResult)
            state.SkipWithError("the case did not calculate");
        w.reset();
        state.ResumeTiming();
    }
    steps.Report(state);
}
BENCHMARK(BM_CharacteristicRun)->Unit(benchmark::kMillisecond);

void BM_SaveCase(benchmark::State &state)
{
    if (!program().started) {
        state.SkipWithError("the controller did not start");
        return;
    }
    auto w = CalculatedCase();
    if (!w) {
        state.SkipWithError("the case did not calculate");
        return;
    }
    UseFile(program().dir.path() + QStringLiteral("/bench"));
    for (auto _ : state)
        if (!w->SaveCase())
            state.SkipWithError("the case was not saved");
}
BENCHMARK(BM_SaveCase)->Unit(benchmark::kMillisecond);

// The standard selection case: default circuit, 100 mm in 1 s at 0.5 MPa,
// the first series of each page, chosen and sized by the selection run.
std::unique_ptr<TFrmModelSelect> SelectedCase()
{
    OperateMode = 0;
    program().ctrl.EmbeddedScreen = false;
    auto w = std::make_unique<TFrmModelSelect>();
    w->sbCirNextClick();
    w->cboStorke->setEditText(QStringLiteral("100"));
    w->cboStrokeTime->setEditText(QStringLiteral("1"));
    w->cboSupply->setEditText(QStringLiteral("0.5"));
    w->sbConSelectNextClick();
    w->sbCylNextClick();
    w->sbValNextClick();
    w->sbPipNextClick();
    if (w->nbMainSecondTop->currentIndex() != TFrmModelSelect::pgResult)
        return nullptr;
    return w;
}

void BM_OpenModsCase(benchmark::State &state)
{
    if (!program().started) {
        state.SkipWithError("the controller did not start");
        return;
    }
    auto w = SelectedCase();
    const QString stem = program().dir.path() + QStringLiteral("/bench");
    UseFile(stem);
    if (!w || !w->SaveCase()) {
        state.SkipWithError("the case was not saved");
        return;
    }
    w.reset();
    UseFile(stem + QStringLiteral(".Mods"));
    // History makes the screen first; the open is what is timed (Arg 1:
    // with the screen's construction).
    const bool withScreen = state.range(0) != 0;
    const TStepCounters steps(BenchStepTotals(program().dir.path()));
    for (auto _ : state) {
        if (!withScreen)
            state.PauseTiming();
        OperateMode = 0;
        program().ctrl.EmbeddedScreen = false;
        auto screen = std::make_unique<TFrmModelSelect>();
        if (!withScreen)
            state.ResumeTiming();
        if (!screen->OpenSelectionFile())
            state.SkipWithError("the case did not open");
        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
    steps.Report(state);
}
BENCHMARK(BM_OpenModsCase)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv, true);
}
