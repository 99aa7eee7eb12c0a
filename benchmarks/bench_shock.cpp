// Shock absorber selection: one selection run on the demo catalogue, and the
// open of a saved ".Abss" case with its selection in the screen.
#include "BenchSupport.h"
#include "UAppPaths.h"
#include "UDesignFile.h"
#include "UDesignFileUi.h"
#include "UFrmShockSelect.h"
#include "UGolbalCtrl.h"
#include "UCommUnit.h"
#include "UIniFile.h"
#include "UShockCalc.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

using TProgram = TBenchProgram;

// Times shock absorber selection in two ways: straight through the calculation class, and through
// the screen by opening a case saved beforehand. Both share this one program, started at the first
// call and kept until the process ends, so its start stays out of the timed loops even when the
// library calls a benchmark again to settle the iteration count. Neither goes on if the controller
// did not start.
TProgram &program()
{
    static TProgram p;
    return p;
}

void BM_SelectionRun(benchmark::State &state)
{
    if (!program().started) {
        state.SkipWithError("the controller did not start");
        return;
    }
    program().ctrl.ShockStandalone = true;
    for (auto _ : state) {
        // The input is built anew in each iteration, so a run cannot pick up values left by the
        // one before.
        TShockAbsorber r;
        r.AbsSeriesID = QStringLiteral("S1-000001");
        r.CollisionType = 3;
        r.AbsThrustID = ThrustCylinder;
        r.CYL_CIRCUIT_ID = QStringLiteral("C03");
        r.CYLINDER_J_AREA = 804;
        r.PRESSURE = 0.5;
        r.FUKA = 10;
        r.COLL_SPEED = 500;
        r.USE_HINDO = 10;
        r.USE_TEMP = 20;
        TProcCalcShkAbs calc;
        if (!calc.SelectShockAbsorbers(r))
            state.SkipWithError("no absorber selected");
        benchmark::DoNotOptimize(ShockResultRows.data());
    }
}
BENCHMARK(BM_SelectionRun)->Unit(benchmark::kMillisecond);

void BM_OpenDesignFile(benchmark::State &state)
{
    if (!program().started) {
        state.SkipWithError("the controller did not start");
        return;
    }
    program().ctrl.ShockStandalone = true;
    const QString file = program().dir.path() + "/bench.Abss";
    // Answers the screen's file question with a fixed path, so no dialog waits for a click. It
    // must be set before the save; the path is captured by value because the function object
    // outlives this scope.
    ShockDesignFileUi = [file](QWidget *) {
        return FixedFileUi(file);
    };
    auto screen = std::make_unique<TFrmShockSelect>();
    screen->cboImpact->setCurrentIndex(2);
    // Picks the last entry whatever the list's length: with four entries, index 3.
    screen->cboThrust->setCurrentIndex(screen->cboThrust->count() - 1);
    screen->sbAbsSelectStartClick();
    if (!screen->SaveShockFile()) {
        state.SkipWithError("the case was not saved");
        return;
    }
    // The same screen is reused, so its construction is not timed and each open loads over a
    // filled screen.
    for (auto _ : state) {
        if (!screen->OpenShockFile())
            state.SkipWithError("the case did not open");
    }
    ShockDesignFileUi = [](QWidget *parent) { return StandardDesignFileUi(parent); };
}
BENCHMARK(BM_OpenDesignFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv, true);
}
