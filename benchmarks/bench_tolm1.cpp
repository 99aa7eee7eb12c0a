// Cylinder calculation: the standard case of the cylinder screens (bore 40 mm,
// rod 16 mm, stroke 100 mm, 0.5 MPa, 1 m tubes of 4 mm on both lines), a
// counting run followed by an output run on one object.
#include "../tests/tolm1/Tolm1Cases.h"

#include <benchmark/benchmark.h>

namespace {

void BM_CountingThenOutputRun(benchmark::State &state)
{
    using namespace tolm1test;
    CTOLMView1 *obj = CreateTolm();
    TTolm1Data &d = obj->Data();
    const Circuit standard;
    for (auto _ : state) {
        FillCircuit(d, standard, 0);
        benchmark::DoNotOptimize(obj->Simulation());
        FillCircuit(d, standard, 2);
        benchmark::DoNotOptimize(obj->Simulation());
    }
    state.counters["steps"] = d.NoutA;
    state.counters["records"] = d.GraphCtr;
    std::remove(TrendPath(Stem("tolm1test")).c_str());
    FreeTolm(obj);
}
BENCHMARK(BM_CountingThenOutputRun)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
