// Manifold: the simulation object filled from the demo catalogue and run
// through the controller, as the screen's Calculate and a reopened case do.
#include "BenchSupport.h"
#include "UAppPaths.h"
#include "UCommUnit.h"
#include "UGolbalCtrl.h"
#include "UFrmManifold.h"
#include "UManifoldComm.h"
#include "SIRQView.h"
#include "UPackedRecord.h"
#include "UStationTrend.h"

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

    // The simulation view is opened only on a started controller. The benchmarks that simulate
    // test SimView as well as started before they use it.
    TProgram()
        : TBenchProgram({QStringLiteral("libSirq.so")})
    {
        if (started)
            main.OpenSimView(ctrl);
    }
    // Closes the view while the controller in the base class still exists, since the base is
    // destroyed after this body.
    ~TProgram() { main.CloseSimView(); }
};

// One program serves the benchmarks here. Each fetches it before its loop, so the start-up is not
// part of a timing.
TProgram &program()
{
    static TProgram p;
    return p;
}

// Stations 0 to stations - 1 get the same parts and are checked; the rest keep their defaults. The
// count must not exceed the size of c.Stations, as the loop does not test it.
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
    // The process id keeps the trend files of two runs side by side apart: process 4711 writes
    // under "benchman4711". Only station 0 gets a name, and the run benchmark builds its trend
    // path from that station.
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
        // Zero means success. Reading the trend back is timed too, with a new buffer in each
        // iteration.
        if (RunManifoldSimulation(p.ctrl, *p.main.SimView, c) != 0)
            state.SkipWithError("the simulation failed");
        QByteArray trend;
        ReadTrendFile(p.ctrl.TrendFilePath(c.Stations[0].Wiz.WriteFileName.Get()), trend);
        benchmark::DoNotOptimize(trend.data());
    }
    // Removed once, after the last iteration, so that no file named after this process stays
    // behind.
    QFile::remove(p.ctrl.TrendFilePath(c.Stations[0].Wiz.WriteFileName.Get()));
}
BENCHMARK(BM_ManifoldRun)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);


// A screen of 20 stations with their models, results and an 800-record trend.
struct TScreen
{
    std::unique_ptr<TFrmManifold> screen;
    QByteArray trend;
    explicit TScreen(TProgram &p)
    {
        // Set before the screen is constructed. The 20 passed to the screen must agree with the 20
        // of the loops below, which index its stations and results.
        p.ctrl.NewCase = true;
        screen = std::make_unique<TFrmManifold>(nullptr, 20);
        const TManifoldCase c = StandardCase(20);
        for (int n = 0; n < 20; ++n) {
            screen->Design.Case.Stations[std::size_t(n)] = c.Stations[std::size_t(n)];
            TManifoldResRecord &r = screen->Design.Case.Res[std::size_t(n)];
            // Made-up results, so the result pages have values without a simulation: the times run
            // from 0.3 for station 0 to 0.49 for station 19.
            r.RES_STROKETIME = 0.3 + 0.01 * n;
            r.RES_ENDSPEED = 300;
            r.RES_ENDPRESS = 0.45;
        }
        screen->Design.Case.Pub = c.Pub;
        // Zeroed first, because the loops below write only the leading 960 bytes of each record,
        // six blocks of 20 doubles.
        trend = QByteArray(800 * kSirqTrendRecordSize, '\0');
        for (int r = 0; r < 800; ++r)
            for (int b = 0; b < 6; ++b)
                for (int n = 0; n < 20; ++n)
                    WriteLE<double>(trend.data() + r * kSirqTrendRecordSize, std::size_t(b * 20 + n) * 8, 0.001 * r * (b + 1));
        // Each block holds one value per station. Block 2 of station 3 is double 43, at byte 344
        // of its record; in record 100 it is 0.001 * 100 * 3 = 0.3.
        screen->Design.Case.Trend = trend;
    }
};

// What the screen does around one calculation of 20 stations apart from the
// simulation itself: every station's inputs loaded and stored, the result
// columns, the model grid, the individual page with its charts and the
// cushion check, and the design-file text.
void BM_ManifoldScreenWork(benchmark::State &state)
{
    TProgram &p = program();
    if (!p.started) {
        state.SkipWithError("the controller did not start");
        return;
    }
    // The screen is made and filled once, outside the timing; the iterations work on the same one.
    TScreen t(p);
    TFrmManifold &s = *t.screen;
    for (auto _ : state) {
        for (int n = 0; n < 20; ++n) {
            // LoadStationInputs takes no argument, so the current station must be set before the
            // call.
            s.Design.CurStation = n;
            s.LoadStationInputs();
        }
        s.ShowCommonResults();
        s.FillStationModelGrid();
        // The loop above leaves station 19 current; back to 0 before the single-station pages are
        // filled.
        s.Design.CurStation = 0;
        s.ShowStationInputSummary();
        s.ShowIndividualResult();
        FillTrendCharts(s.ChartTop, s.ChartDown, 0, s.Design.Case.Trend);
        s.PrepareCushionOptions();
        s.btnCalcClick();
        benchmark::DoNotOptimize(s.BuildManifoldSaveText());
    }
}
BENCHMARK(BM_ManifoldScreenWork)->Unit(benchmark::kMillisecond);

// The circuit picture of 20 stations redrawn with the highlight.
void BM_ManifoldPictureRedraw(benchmark::State &state)
{
    TProgram &p = program();
    if (!p.started) {
        state.SkipWithError("the controller did not start");
        return;
    }
    TScreen t(p);
    // Selects one station before the loop, so each redraw has the same highlight to paint.
    t.screen->Design.CurStation = 3;
    for (auto _ : state)
        t.screen->RedrawCircuit();
}
BENCHMARK(BM_ManifoldPictureRedraw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv, true);
}
