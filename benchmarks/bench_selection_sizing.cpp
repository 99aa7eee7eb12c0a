// A full model choice with sizing by simulation on the demo catalogue, in
// local mode with the real cylinder calculation: the standard case of the
// calculation tests (C03/V01/S03/K01, 300 mm in 1 s, 5 kg, 0.5 MPa, 20
// degrees C, 500 mm of tube on each line) with nothing chosen, through
// diagnosis, cylinder series XD2 (one calculation per bore), valve series
// (one calculation), valve, silencer, speed controllers, tube series and the
// sizing (up to Sizemax_c + 1 calculations). The counters give the library
// calculations of the choice and of the sizing.
#include "BenchSupport.h"
#include "../tests/selection/CalcCases.h"
#include "SelectionCase.h"
#include "UAppPaths.h"
#include "UCalcQuery.h"
#include "UCalcWizRec.h"
#include "UCommUnit.h"
#include "UGolbalCtrl.h"
#include "USelectionCalc.h"
#include "UWrapCOMDM_ICOM.h"
#include "UXMLLan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The catalogue with the English texts and a calculation object.
class DemoProgram : public TBenchCatalogue
{
public:
    DemoProgram()
        : TBenchCatalogue(true)
    {
        CalcObject = CreateTolm();
    }
    ~DemoProgram()
    {
        // The library's trend file of the last run.
        QFile::remove(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + '/' + StandardSelectionCase().WriteFileName.Get() + ".dat");
        FreeTolm(CalcObject);
        CalcObject = nullptr;
    }
};

void BM_SelectionWithSizing(benchmark::State &state)
{
    DemoProgram program;
    int choiceRuns = 0;
    int sizingRuns = 0;
    int result = 0;
    for (auto _ : state) {
        TWizRec rec = StandardSelectionCase();
        const int start = SelectionCalcCount();
        const int chosen = SelectStandardCase(rec, false);
        const int sized = SelectionCalcCount();
        result = chosen == 0 ? OptimiseComponentSizes(rec) : chosen;
        choiceRuns = sized - start;
        sizingRuns = SelectionCalcCount() - sized;
        if (result < 0 || result > 4) {
            state.SkipWithError(("selection ended with " + std::to_string(result)).c_str());
            break;
        }
        benchmark::DoNotOptimize(rec);
    }
    // Library runs per choice: the cylinder walk and the valve path, then
    // the sizing.
    state.counters["choice_runs"] = choiceRuns;
    state.counters["sizing_runs"] = sizingRuns;
    state.counters["result"] = result;
}
BENCHMARK(BM_SelectionWithSizing)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
