// Circuit simulation runs: the benchmark manifold of 1, 5 and 20 stations
// (40 mm cylinders of 200 mm stroke on two 2 m tubes each, step 1e-4 s), the
// same with 100 mm stroke at the catalogue's step and K_time (with the
// table's segments, and with the catalogue's 0.1 m segments), and ten
// cylinders on a chain of branch points at the catalogue's constants (whose
// port tubes the library steps in two half steps). Counters: the replay
// log's size and whether the second pass was replayed from it.
//
// With CRV_REFERENCE_SIRQ=<path of a libSirq.so> every case also runs on that
// library through its exports, in the same run: old code against new.
#include "../tests/sirq/SirqGoldenCases.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

struct TReference {
    TCreateSirqFunc create = nullptr;
    TFreeSirqFunc release = nullptr;
};

void Run(benchmark::State &state, const std::function<std::unique_ptr<TSirqData>()> &make, const TReference *ref)
{
    const auto input = make();
    sirqtest::SetStem(*input, "bench_sirq");
    SiRQView *view = ref ? ref->create() : nullptr;
    auto own = std::make_unique<TSirqData>();
    TSirqData *work = view ? &view->Data : own.get();
    for (auto _ : state) {
        std::memcpy(work, input.get(), sizeof(TSirqData));
        const int code = view ? view->Simulation() : sirq::RunSimulation(*work);
        if (code != 0)
            state.SkipWithError("simulation failed");
        benchmark::DoNotOptimize(work->C[0].RES_STROKETIME);
    }
    state.counters["stroke_s"] = work->C[0].RES_STROKETIME;
    if (!view) {
        state.counters["log_MB"] = double(sirq::g_sirqLastPassLog.bytes) / (1 << 20);
        state.counters["replayed"] = sirq::g_sirqLastPassLog.replayed ? 1 : 0;
    }
    if (view)
        ref->release(view);
    std::remove(sirqtest::TrendPath("bench_sirq").c_str());
}

} // namespace

int main(int argc, char **argv)
{
    using namespace sirqtest;
    static TReference reference;
    const char *refPath = std::getenv("CRV_REFERENCE_SIRQ");
    if (refPath) {
        void *lib = dlopen(refPath, RTLD_NOW | RTLD_LOCAL);
        if (lib) {
            reference.create = reinterpret_cast<TCreateSirqFunc>(dlsym(lib, kCreateSirqName));
            reference.release = reinterpret_cast<TFreeSirqFunc>(dlsym(lib, kFreeSirqName));
        }
        if (!reference.create || !reference.release) {
            std::fprintf(stderr, "no reference library at %s\n", refPath);
            return 1;
        }
    }
    struct TCase {
        std::string name;
        std::function<std::unique_ptr<TSirqData>()> make;
    };
    const TCase cases[] = {
        {"BM_SirqManifold/1", [] { return BenchManifold(1); }},
        {"BM_SirqManifold/5", [] { return BenchManifold(5); }},
        {"BM_SirqManifold/20", [] { return BenchManifold(20); }},
        {"BM_SirqManifoldCatalogueStep/1", [] { return BenchManifold(1, true); }},
        {"BM_SirqManifoldCatalogueStep/20", [] { return BenchManifold(20, true); }},
        {"BM_SirqManifoldCatalogue/20", [] {
             auto d = BenchManifold(20, true);
             d->VEN.tubLC = 0.1;
             return d;
         }},
        {"BM_SirqChainCatalogue/10", [] { return CatalogueChain(10); }},
    };
    for (const TCase &c : cases) {
        benchmark::RegisterBenchmark(c.name.c_str(), [c](benchmark::State &s) { Run(s, c.make, nullptr); })
            ->Unit(benchmark::kMillisecond);
        if (refPath)
            benchmark::RegisterBenchmark((c.name + "/reference").c_str(),
                                         [c](benchmark::State &s) { Run(s, c.make, &reference); })
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
