// Circuit simulation runs: the benchmark manifold of 1, 5 and 20 stations
// (40 mm cylinders of 200 mm stroke on two 2 m tubes each, step 1e-4 s), the
// same with 100 mm stroke at the catalogue's step and K_time (with the
// table's segments, and with the catalogue's 0.1 m segments), ten cylinders
// on a chain of branch points at the catalogue's constants, the chains of 6
// and 10 of the step study's table (1 m x 4 mm ports, 0.5 m x 6 mm chain
// tubes, 2 kg), its chains of 8 (the table's, on 2 m ports, unloaded at
// 0.9 MPa, in mixed directions, the catalogue chain of 5 kg), its 63 mm chain of 8 and its stiffest circuit (20 unloaded
// cushioned 100 mm stations at 0.9 MPa), and the largest circuits: a chain
// of ten on 20 m port tubes and 0.05 m chain tubes with 500 mm strokes, and
// 20 stations on 20 m tubes. Counters: the replay log's size,
// whether the second pass was replayed from it, and the sub-steps a step
// dt0 took. CRV_SIRQ_DIVISIONS=n runs every case in n sub-steps,
// CRV_SIRQ_LOG_CAP_MB=m with a log of at most m MB, CRV_SIRQ_THREADS=n on n
// threads (one unless said; "/threads:2" cases on two).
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
        state.counters["substeps"] = sirq::g_sirqLastPassLog.divisions;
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
    if (const char *v = std::getenv("CRV_SIRQ_DIVISIONS"))
        sirq::g_sirqDivisions = std::atoi(v);
    // One thread (one core) unless CRV_SIRQ_THREADS=n says otherwise; the
    // threaded cases below take two.
    const char *threadsEnv = std::getenv("CRV_SIRQ_THREADS");
    const int threads = threadsEnv ? std::atoi(threadsEnv) : 1;
    if (const char *v = std::getenv("CRV_SIRQ_LOG_CAP_MB"))
        sirq::g_sirqPassLogCapBytes = size_t(std::atoll(v)) << 20;
    // The step study's chains: 40 mm, 100 mm stroke, ports and chain tubes
    // as given, 0.5 MPa unless said.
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
        {"BM_SirqChainTable/6", [=] { return ChainWith(6, 1.0, 0.004, 0.5, 0.006, 0.5, 2.0); }},
        {"BM_SirqChainTable/10", [=] { return ChainWith(10, 1.0, 0.004, 0.5, 0.006, 0.5, 2.0); }},
        {"BM_SirqChainTable/8", [=] { return ChainWith(8, 1.0, 0.004, 0.5, 0.006, 0.5, 2.0); }},
        {"BM_SirqChainTable/8_2m_ports", [=] { return ChainWith(8, 2.0, 0.004, 1.0, 0.006, 0.5, 2.0); }},
        {"BM_SirqChainTable/8_0.9MPa_no_load", [=] { return ChainWith(8, 1.0, 0.004, 0.5, 0.006, 0.9, 0.0); }},
        {"BM_SirqChainTable/8_mixed", [=] {
             auto d = ChainWith(8, 1.0, 0.004, 0.5, 0.006, 0.5, 2.0);
             for (int i = 0; i < 8; ++i)
                 d->C[i].dir = (i % 3 == 0) ? -1 : 1;
             return d;
         }},
        {"BM_SirqChainCatalogue/8", [] { return CatalogueChain(8); }},
        {"BM_SirqChain63/8", [=] {
             // 63 mm bores, 0.3 m x 6 mm ports, 0.2 m x 8 mm chain tubes, 0.9 MPa, 1 kg.
             auto d = ChainWith(8, 0.3, 0.006, 0.2, 0.008, 0.9, 1.0);
             for (int i = 0; i < 8; ++i) {
                 TSirqCylinder &c = d->C[i];
                 c.D = 0.063;
                 c.d = 0.020;
                 c.massPiston = 0.8;
                 c.massRodPerMm = 0.0025;
                 const double scale = (0.063 / 0.04) * (0.063 / 0.04);
                 c.A_inH = c.A_outH = c.A_inR = c.A_outR = 2e-6 * scale;
                 c.deadH = c.deadR = 5e-6 * scale;
                 c.ringDH = c.ringDR = 0.063 / 2;
             }
             return d;
         }},
        {"BM_SirqLongPortChain/10", [] {
             // 20 m x 4 mm ports, 0.05 m x 6 mm chain tubes, 500 mm stroke, 0.9 MPa, no load.
             auto d = ChainWith(10, 20.0, 0.004, 0.05, 0.006, 0.9, 0.0);
             for (int i = 0; i < 10; ++i)
                 d->C[i].L = 0.5;
             return d;
         }},
        {"BM_SirqLongTubeManifold/20", [] {
             auto d = CatalogueManifold(20);
             for (int k = 0; k < 40; ++k)
                 d->T[k][0].length = 20.0;
             return d;
         }},
        {"BM_SirqStiffManifold/20", [] {
             // 100 mm bores, 100 mm stroke, cushions, no load, 0.9 MPa, 2 m x 8 mm tubes.
             auto d = CatalogueManifold(20);
             d->RUN.supplyPressure = 1e6;
             for (int i = 0; i < 20; ++i) {
                 d->VLV[i].P_supply = 1e6;
                 TSirqCylinder &c = d->C[i];
                 c.D = 0.100;
                 c.d = 0.030;
                 c.massPiston = 2.0;
                 c.massRodPerMm = 0.0055;
                 c.loadMass = 0.0;
                 c.A_inH = c.A_outH = c.A_inR = c.A_outR = 2e-6 * 6.25;
                 c.deadH = c.deadR = 5e-6 * 6.25;
                 c.ringDH = c.ringDR = 0.05;
                 c.cushion = 1;
                 for (int k : {2 * i, 2 * i + 1})
                     d->T[k][0].d = 0.008;
             }
             return d;
         }},
    };
    for (const TCase &c : cases) {
        benchmark::RegisterBenchmark(c.name.c_str(), [c, threads](benchmark::State &s) {
            sirq::g_sirqThreads = threads;
            Run(s, c.make, nullptr);
        })->Unit(benchmark::kMillisecond);
        // The largest circuits and the study's chain of ten on two threads (a
        // probe's halves at once): wall time, and the CPU of both threads.
        if (c.name.rfind("BM_SirqLong", 0) == 0 || c.name == "BM_SirqChainTable/10"
            || c.name == "BM_SirqStiffManifold/20")
            benchmark::RegisterBenchmark((c.name + "/threads:2").c_str(), [c](benchmark::State &s) {
                sirq::g_sirqThreads = 2;
                Run(s, c.make, nullptr);
            })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MeasureProcessCPUTime();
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
