// The simple standard-circuit screen: the calculation of the standard case
// to the filled summary, and the open of a saved ".Sim" case with its
// calculation done again, as History does it.
#include "BenchSupport.h"
#include "UDesignFile.h"
#include "UFrmModelSelect.h"
#include "UFrmStandardCharaSimple.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>

#include <memory>

namespace {

// Times the simple circuit screen by pressing its buttons from code: a calculation repeated from
// the same step, and the opening of a saved case in a new screen. Both first bring a screen to
// step 3 with ReadyCase, and both share this program, started once at the first call. Its
// directory holds the saved case.
TBenchProgram &program()
{
    static TBenchProgram p({QStringLiteral("libTolm1.so")});
    return p;
}

// New, the default circuit, 100 mm in 1 s at 0.5 MPa, the first series of
// each step; stops before the calculation.
std::unique_ptr<TFrmStandardCharaSimple> ReadyCase()
{
    // These globals are set before the screen is built, and on every call, because BM_OpenSimCase
    // leaves NewCase false.
    OperateMode = 0;
    program().ctrl.NewCase = true;
    program().ctrl.EmbeddedScreen = true;
    auto s = std::make_unique<TFrmStandardCharaSimple>();
    s->FormShow();
    TModelSelectEngine &w = *s->Engine;
    w.cboStorke->setEditText(QStringLiteral("100"));
    w.cboStrokeTime->setEditText(QStringLiteral("1"));
    w.cboSupply->setEditText(QStringLiteral("0.5"));
    s->sbStartsClick();
    s->sbSolNextClick();
    s->sbPipNextClick();
    // Any step other than 3 means a click did not advance; the null result lets the callers report
    // an error instead of timing the wrong step.
    if (s->SeriesStep() != 3)
        return nullptr;
    return s;
}

void UseFile(const QString &file)
{
    // The path is captured by value, as the hook stays set after this returns, until the next
    // UseFile.
    SimpleFileUi = [file](QWidget *) {
        return FixedFileUi(file);
    };
}

void BM_SimpleCalculation(benchmark::State &state)
{
    if (!program().started) {
        state.SkipWithError("the controller did not start");
        return;
    }
    auto s = ReadyCase();
    if (!s) {
        state.SkipWithError("the case did not reach the calculation");
        return;
    }
    const TStepCounters steps(BenchStepTotals(program().dir.path()));
    for (auto _ : state) {
        s->sbCalConReturnClick();
        // An empty field is the sign of a failed calculation, which works only because the field
        // is cleared after each round; old text would pass for a new result.
        if (s->ediResSelCyl_Dis->text().isEmpty()) {
            state.SkipWithError("no result");
            break;
        }
        state.PauseTiming();
        s->ediResSelCyl_Dis->clear();
        // Back to the step where ReadyCase stopped, untimed, so the next click starts from the
        // same place.
        s->EnableSeriesStep(3);
        state.ResumeTiming();
    }
    steps.Report(state);
}
BENCHMARK(BM_SimpleCalculation)->Unit(benchmark::kMillisecond);

void BM_OpenSimCase(benchmark::State &state)
{
    if (!program().started) {
        state.SkipWithError("the controller did not start");
        return;
    }
    auto s = ReadyCase();
    const QString stem = program().dir.path() + QStringLiteral("/bench");
    // Saving gets the name without an extension, opening gets it with ".Sim".
    UseFile(stem);
    if (s)
        s->sbCalConReturnClick();
    if (!s || !s->sbCalSaveClick()) {
        state.SkipWithError("the case was not saved");
        return;
    }
    s.reset();
    UseFile(stem + QStringLiteral(".Sim"));
    const TStepCounters steps(BenchStepTotals(program().dir.path()));
    for (auto _ : state) {
        state.PauseTiming();
        // Opening starts from the same globals and a new screen each time; building and freeing
        // that screen are kept out of the timing.
        OperateMode = 0;
        program().ctrl.NewCase = false;
        auto screen = std::make_unique<TFrmStandardCharaSimple>();
        state.ResumeTiming();
        if (!screen->OpenSimpleFile())
            state.SkipWithError("the case did not open");
        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
    steps.Report(state);
}
BENCHMARK(BM_OpenSimCase)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv, true);
}
