// Cylinder calculation: the standard case of the cylinder screens (bore 40 mm,
// rod 16 mm, stroke 100 mm, 0.5 MPa, 1 m tubes of 4 mm on both lines), a
// counting run followed by an output run on one object.
//
// With CRV_REFERENCE_TOLM1=<path of a libTolm1.so> the case also runs on that
// library through its exports, in the same run: old code against new.
#include "../tests/tolm1/Tolm1Cases.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

struct TLibrary {
    TCreateTolmProc create = CreateTolm;
    TFreeTolmProc release = FreeTolm;
};

void CountingThenOutputRun(benchmark::State &state, const TLibrary &lib)
{
    using namespace tolm1test;
    CTOLMView1 *obj = lib.create();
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
    lib.release(obj);
}

} // namespace

int main(int argc, char **argv)
{
    static TLibrary own, reference;
    benchmark::RegisterBenchmark("BM_CountingThenOutputRun",
                                 [](benchmark::State &s) { CountingThenOutputRun(s, own); })
        ->Unit(benchmark::kMillisecond);
    if (const char *path = std::getenv("CRV_REFERENCE_TOLM1")) {
        void *lib = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        reference.create = lib ? reinterpret_cast<TCreateTolmProc>(dlsym(lib, kCreateTolmExport)) : nullptr;
        reference.release = lib ? reinterpret_cast<TFreeTolmProc>(dlsym(lib, kFreeTolmExport)) : nullptr;
        if (!reference.create || !reference.release) {
            std::fprintf(stderr, "no reference library at %s\n", path);
            return 1;
        }
        benchmark::RegisterBenchmark("BM_CountingThenOutputRun/reference",
                                     [](benchmark::State &s) { CountingThenOutputRun(s, reference); })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
