// Manifold: the simulation object filled from the demo catalogue and run
// through the controller, as the screen's Calculate and a reopened case do.
#include "BenchSupport.h"
#include "UAppPaths.h"
#include "UCommUnit.h"
#include "UGolbalCtrl.h"
#include "UManifoldComm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The started program with the simulation library open.
struct TProgram : TBenchProgram
{
    TMainControl main;

    TProgram()
        : TBenchProgram({QStringLiteral("libSirq.so")})
    {
        if (started)
            main.OpenSimView(ctrl);
    }
    ~TProgram() { main.CloseSimView(); }
};

TProgram &program()
{
    static TProgram p;
    return p;
}

TManifoldCase StandardCase(int stations)
{
    TManifoldCase c;
    c.StationCount = stations;
    c.Pub.PubManihold_ID = 2;
    c.Pub.PubSilencer_ID = 3;
    c.Pub.PubVPRESSURE = 0.5;
    c.Pub.PubVTEMPERTURE = 20;
    for (int n = 0; n < stations; ++n) {
        TWizRec &w = c.Stations[std::size_t(n)].Wiz;
        w.CYLINDER_CTG.Set("C03");
        w.SPDCONT_CTG.Set("S03");
        w.QUICK_CTG.Set("K01");
        w.SelectCylinderID = 3;
        w.SelectValveID = 1;
        w.SelectTubeID = w.SelectTubeID2 = 2;
        w.SelectSPD_RID = w.SelectSPD_LID = 2;
        w.STROKE = 100;
        w.PRESSUE = 0.5;
        w.WEIGHT = 1;
        w.CFT_STA = 0.2;
        w.LENGTH_R = w.LENGTH_L = 1;
        w.SPDCONT_R = w.SPDCONT_L = 50;
        w.PUSH_PULL = 1;
        c.Stations[std::size_t(n)].Checked = 1;
    }
    c.Stations[0].Wiz.WriteFileName.Set(QStringLiteral("benchman%1").arg(QCoreApplication::applicationPid()));
    return c;
}

void BM_ManifoldFill(benchmark::State &state)
{
    TProgram &p = program();
    if (!p.started || !p.main.SimView) {
        state.SkipWithError("the controller or the simulation library did not start");
        return;
    }
    const TManifoldCase c = StandardCase(int(state.range(0)));
    for (auto _ : state)
        if (!FillManifoldSimInput(p.ctrl, *p.main.SimView, c))
            state.SkipWithError("the fill failed");
}
BENCHMARK(BM_ManifoldFill)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_ManifoldRun(benchmark::State &state)
{
    TProgram &p = program();
    if (!p.started || !p.main.SimView) {
        state.SkipWithError("the controller or the simulation library did not start");
        return;
    }
    TManifoldCase c = StandardCase(int(state.range(0)));
    for (auto _ : state) {
        if (RunManifoldSimulation(p.ctrl, *p.main.SimView, c) != 0)
            state.SkipWithError("the simulation failed");
        QByteArray trend;
        ReadTrendFile(p.ctrl.TrendFilePath(c.Stations[0].Wiz.WriteFileName.Get()), trend);
        benchmark::DoNotOptimize(trend.data());
    }
    QFile::remove(p.ctrl.TrendFilePath(c.Stations[0].Wiz.WriteFileName.Get()));
}
BENCHMARK(BM_ManifoldRun)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv, false);
}
