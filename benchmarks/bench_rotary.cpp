// Rotary actuator selection: one judgement and marking over the demo
// catalogue (query, copy of the candidates, every row judged).
#include "BenchSupport.h"
#include "UAppPaths.h"
#include "UCommUnit.h"
#include "UGolbalCtrl.h"
#include "URotateComm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using TProgram = TBenchProgram;

void BM_RotaryJudgement(benchmark::State &state)
{
    static TProgram program;
    if (!program.started) {
        state.SkipWithError("the controller did not start");
        return;
    }
    TWizRec rec{};
    ClearRotaryInput(rec);
    rec.LoadType = 2;
    rec.InertiaMoment = 0.005;
    rec.RotateAngle = 90;
    rec.STROKE_TIME = 1;
    rec.PRESSUE = 0.5;
    rec.TEMPERRURE = 20;
    rec.WEIGHT = 1;
    rec.DisLa = 50;
    rec.ISConsistent = 1;
    for (auto _ : state) {
        if (!JudgeRotaryCandidates(rec) || !MarkRotaryCandidates(rec)) {
            state.SkipWithError("judgement failed");
            return;
        }
        benchmark::DoNotOptimize(RotaryJudgeRows.data());
    }
}
BENCHMARK(BM_RotaryJudgement)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv, true);
}
