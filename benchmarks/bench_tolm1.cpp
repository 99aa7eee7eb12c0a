// Cylinder calculation: the standard case of the cylinder screens (bore 40 mm,
// rod 16 mm, stroke 100 mm, 0.5 MPa, 1 m tubes of 4 mm on both lines), a
// counting run followed by an output run on one object; and the same pair of
// the wizard's case with cushions (speed controllers at 20 %, silencer, 1 m
// of 7.2 mm tube), whose output run goes on to 1.5 times the stroke time;
// and the pair of two slow strokes on 20 m lines (SlowLongLineCase).
//
// With CRV_REFERENCE_TOLM1=<path of a libTolm1.so> the case also runs on that
// library through its exports, in the same run: old code against new.
#include "../tests/tolm1/Tolm1Cases.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

struct TLibrary {
    TCreateTolmProc create = CreateTolm;
    TFreeTolmProc release = FreeTolm;
};

void Pair(benchmark::State &state, const TLibrary &lib, const std::function<void(TTolm1Data &, int)> &fill)
{
    using namespace tolm1test;
    CTOLMView1 *obj = lib.create();
    TTolm1Data &d = obj->Data();
    for (auto _ : state) {
        fill(d, 0);
        benchmark::DoNotOptimize(obj->Simulation());
        fill(d, 2);
        benchmark::DoNotOptimize(obj->Simulation());
    }
    state.counters["steps"] = d.NoutA;
    state.counters["records"] = d.GraphCtr;
    std::remove(TrendPath(Stem("tolm1test")).c_str());
    lib.release(obj);
}

void CountingThenOutputRun(benchmark::State &state, const TLibrary &lib)
{
    Pair(state, lib, [](TTolm1Data &d, int ncal) { tolm1test::FillCircuit(d, tolm1test::Circuit{}, ncal); });
}

void WizardCaseWithCushions(benchmark::State &state, const TLibrary &lib)
{
    Pair(state, lib, [](TTolm1Data &d, int ncal) {
        tolm1test::FillWizardCase(d, ncal);
        d.cyl_p.IScusion = 1;
        d.cyl_p.d_ch = d.cyl_p.d_cr = 0.020;
        d.cyl_p.lv_ch = d.cyl_p.lv_cr = 0.015;
        d.cyl_p.Se_ch = d.cyl_p.Se_cr = 0.1 * tolm1test::kC;
    });
}

// The slow strokes on 20 m lines (SlowLongLineCase): 6 mm bore, 500 mm
// stroke at 1 %; 10 mm bore, 3000 mm stroke at 3 %.
void SlowLongLine(benchmark::State &state, const TLibrary &lib, int which)
{
    Pair(state, lib, [which](TTolm1Data &d, int ncal) {
        tolm1test::FillMeterOutCase(d, tolm1test::SlowLongLineCase(which), ncal);
    });
}

} // namespace

int main(int argc, char **argv)
{
    static TLibrary own, reference;
    benchmark::RegisterBenchmark("BM_CountingThenOutputRun",
                                 [](benchmark::State &s) { CountingThenOutputRun(s, own); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_WizardCaseWithCushions",
                                 [](benchmark::State &s) { WizardCaseWithCushions(s, own); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SlowLongLine6mm", [](benchmark::State &s) { SlowLongLine(s, own, 0); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SlowLongLine10mm3000", [](benchmark::State &s) { SlowLongLine(s, own, 1); })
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
        benchmark::RegisterBenchmark("BM_WizardCaseWithCushions/reference",
                                     [](benchmark::State &s) { WizardCaseWithCushions(s, reference); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_SlowLongLine6mm/reference",
                                     [](benchmark::State &s) { SlowLongLine(s, reference, 0); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_SlowLongLine10mm3000/reference",
                                     [](benchmark::State &s) { SlowLongLine(s, reference, 1); })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
