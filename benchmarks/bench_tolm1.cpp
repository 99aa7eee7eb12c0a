// Cylinder calculation: the standard case of the cylinder screens, a counting
// run followed by an output run on one object.
#include "UVeklibTolm1.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

void FillStandardCase(TTolm1Data &d, int ncal)
{
    TTolmSimuP &s = d.simu_p;
    s.time_max1 = 3.0;
    s.K_time = 1.2;
    s.E_time = 1.0;
    s.dt0 = 1e-5;
    s.jout = 10;
    s.CYL_N = 0;
    s.t_req = 1000.0;
    s.DDTT = 2;
    s.M1 = 0;
    s.Ig = 0;
    s.Ip = 1;
    s.ISddtt = 1;
    s.k05 = 0.1;
    s.dt_C = 1000.0;
    s.k20 = 20.0;
    s.dt_min = 1e-6;
    s.dt_max = 1e-3;
    s.K_A0h = s.K_A0r = s.K_A0c = 1.0;
    s.K_Vmh = s.K_Vmr = 0.005;
    s.K_Vmc = 0.002;
    s.K_Secc = 1e-5;
    s.qukpa = 20000.0;
    s.Stik = 0.95;
    s.N800 = 1000;
    s.tubLC = 0.1;
    const double LL[6][6] = {{0, 2, 5, 10, 15, 20},         {0.1, 0.1, 0.2, 0.4, 0.6, 0.8},
                             {0.3, 0.2, 0.2, 0.4, 0.6, 0.8}, {1.0, 0.2, 0.3, 0.5, 0.8, 1.0},
                             {2.0, 0.4, 0.5, 0.8, 1.0, 1.2}, {1.0, 1.0, 1.0, 1.0, 1.0, 0.5}};
    std::memcpy(s.tubLL, LL, sizeof LL);
    s.nn0 = 10;
    s.nn1 = 1.0;
    s.t_err = 0.01;
    s.N_CAL = ncal;
    s.N_CUS = 1;
    d.CorSe = 1;
    d.Ta0 = 293.15;
    d.ro0 = 1.185;

    TTolmCylP &c = d.cyl_p;
    c = TTolmCylP{};
    c.IStype = 1;
    c.D1 = 0.040;
    c.D2 = 0.016;
    c.Lst = 0.100;
    c.M1 = 0.3;
    c.M2 = 2.0;
    c.Fs = 20.0;
    c.Fq = 12.0;
    c.c = 30.0;
    c.niu = 0.1;
    c.Se_in_h = c.Se_out_h = c.Se_in_r = c.Se_out_r = 3.5e-6;
    c.Vm_h = c.Vm_r = 5e-6;
    c.ele_h = 9;
    c.eleN_h = 1;
    c.ele_r = 9;
    c.eleN_r = 0;

    d.sol_p = TTolmSolP{0.015, 0.015, 1e-6, 0.3, 1e-6, 0.3, 0, 0, 0};
    d.tub_p[0] = TTolmTubP{-1, 0, 0.004, 1.0, 2, 0};
    d.tub_p[1] = TTolmTubP{+1, 0, 0.004, 1.0, 2, 0};
    d.sys_p.N_spd = d.sys_p.N_quk = d.sys_p.N_asv = 0;
    d.sys_p.N_tub = 2;
    d.sys_p.ps = 6e5;
    d.sys_p.Ta = 293.15;
    d.sys_p.deruORmodoru = 1;
    d.sys_p.WokeType = 1;
    d.sys_p.flag_DorC = 0;
    std::memset(d.sys_p.WriteFileName, 0, sizeof d.sys_p.WriteFileName);
    std::strcpy(d.sys_p.WriteFileName, "bench_tolm1");
}

void BM_CountingThenOutputRun(benchmark::State &state)
{
    CTOLMView1 *obj = CreateTolm();
    for (auto _ : state) {
        FillStandardCase(obj->Data(), 0);
        benchmark::DoNotOptimize(obj->Simulation());
        FillStandardCase(obj->Data(), 2);
        benchmark::DoNotOptimize(obj->Simulation());
    }
    state.counters["steps"] = obj->Data().NoutA;
    state.counters["records"] = obj->Data().GraphCtr;
    FreeTolm(obj);
}
BENCHMARK(BM_CountingThenOutputRun)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
