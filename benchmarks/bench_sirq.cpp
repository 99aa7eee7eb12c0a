// Circuit simulation runs: a manifold of 1, 5 and 20 stations, each a 40 mm
// cylinder of 200 mm stroke on two 2 m tubes, at a step of 1e-4 s; and the
// same with 100 mm stroke at the catalogue's constants (step 1e-5 s, the run
// going on to 1.5 times the stroke time), as the screens run it.
#include "SIRQView.h"
#include "SirqRun.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

std::unique_ptr<TSirqData> ManifoldOf(int stations, bool catalogue = false)
{
    auto d = std::make_unique<TSirqData>();
    std::memcpy(d->RUN.WriteFileName, "bench_sirq", 10);
    d->RUN.supplyPressure = 600000;
    d->RUN.temperature = 293.15;
    d->RUN.cylCount = stations;
    d->RUN.valveCount = stations;
    d->RUN.tubeFlag = 1;
    d->RUN.manifoldFlag = 1;
    TSirqCalcPara &v = d->VEN;
    v.time_max = 5.0;
    v.K_time = 1.2;
    v.E_time = 1.0;
    v.dt0 = 1e-4;
    v.K_Vmh = v.K_Vmr = v.K_Vmc = 0.005;
    v.k_Secc = 0.0001;
    v.qukpa = 20000.0;
    v.CORSE = 1.0;
    TSirqManifold &m = d->MAN;
    m.supplyFactor = m.exhaustFactor = 1.0;
    m.MANI_AREA = m.MANI_EXH_AREA = 10e-6;
    m.MANI_RATIO = m.MANI_EXH_RATIO = 0.3;
    m.MANI_BASEVOL = m.MANI_EXH_BASEVOL = 10e-6;
    m.MANI_ADDVOL = m.MANI_EXH_ADDVOL = 5e-6;
    d->SIL[20] = {1.0, 8e-6, 0.3};
    for (int i = 0; i < stations; ++i) {
        d->VLV[i] = {600000, 2, 0.01, 1.5e-6, 0.3, 1.5e-6, 0.3, 0.0, 0.0, 1.0, 1.0};
        TSirqCylinder &c = d->C[i];
        c.kind = 1;
        c.active = 1;
        c.D = 0.04;
        c.d = 0.016;
        c.L = 0.2;
        c.FRIC1_STA = 20;
        c.FRIC2_STA = 15;
        c.CFT_STA = 10;
        c.massPiston = 0.3;
        c.massRodPerMm = 0.0016;
        c.loadMass = 5.0;
        c.loadCFT = 0.1;
        c.dir = (i % 2 == 0) ? 1 : -1;
        c.useCode = 1;
        c.patternH = c.patternR = 3;
        c.A_inH = c.A_outH = c.A_inR = c.A_outR = 2e-6;
        c.b_inH = c.b_outH = c.b_inR = c.b_outR = 0.3;
        c.deadH = c.deadR = 5e-6;
        for (int k : {2 * i, 2 * i + 1}) {
            d->SPC[k] = {0.6, 2e-6, 0.4, 1.5e-6, 0.35};
            d->T[k][0].length = 2.0;
            d->T[k][0].d = 0.004;
        }
    }
    if (catalogue) {
        v.dt0 = 1e-5;
        v.K_time = 1.5;
        v.time_max = 10.0;
        for (int i = 0; i < stations; ++i)
            d->C[i].L = 0.1;
    }
    return d;
}

void RunManifold(benchmark::State &state, bool catalogue)
{
    const auto input = ManifoldOf(static_cast<int>(state.range(0)), catalogue);
    auto work = std::make_unique<TSirqData>();
    for (auto _ : state) {
        std::memcpy(work.get(), input.get(), sizeof(TSirqData));
        const int code = sirq::RunSimulation(*work);
        if (code != 0)
            state.SkipWithError("simulation failed");
        benchmark::DoNotOptimize(work->C[0].RES_STROKETIME);
    }
    state.counters["stroke_s"] = work->C[0].RES_STROKETIME;
    char path[4096];
    if (sirq::TrendFilePath(input->RUN, path, sizeof(path)))
        std::remove(path);
}

void BM_SirqManifold(benchmark::State &state) { RunManifold(state, false); }
void BM_SirqManifoldCatalogueStep(benchmark::State &state) { RunManifold(state, true); }

} // namespace

BENCHMARK(BM_SirqManifold)->Arg(1)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SirqManifoldCatalogueStep)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
