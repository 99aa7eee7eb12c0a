// Input sets for the cylinder calculation tests: calculation constants of the
// kind the catalogue holds, and a few circuits filled the way the program
// fills them.
#pragma once

#include "CTOLMView.h"
#include "Tolm1TrendFile.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include <unistd.h>

namespace tolm1test {

// Packed fields are copied before a test macro binds them to a reference.
template <class T> T Val(T v) { return v; }

struct ObjectDeleter {
    void operator()(CTOLMView1 *p) const { FreeTolm(p); }
};
using ObjectPtr = std::unique_ptr<CTOLMView1, ObjectDeleter>;

inline ObjectPtr NewObject() { return ObjectPtr(CreateTolm()); }

// Trend-file stems unique to this test process (test cases run in parallel).
inline std::string Stem(const std::string &tag) { return tag + "_" + std::to_string(::getpid()); }

inline void SetStem(TTolm1Data &d, const std::string &stem)
{
    std::memset(d.sys_p.WriteFileName, 0, sizeof d.sys_p.WriteFileName);
    std::memcpy(d.sys_p.WriteFileName, stem.data(),
                std::min(stem.size(), sizeof d.sys_p.WriteFileName));
}

// The calculation constants.
inline void FillConstants(TTolm1Data &d)
{
    TTolmSimuP &s = d.simu_p;
    s.time_max1 = 3.0;
    s.K_time = 1.2;
    s.E_time = 1.0;
    s.dt0 = 1e-5;
    s.jout = 10;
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
    s.K_A0h = 1.0;
    s.K_A0r = 1.0;
    s.K_A0c = 1.0;
    s.K_Vmh = 0.005;
    s.K_Vmr = 0.005;
    s.K_Vmc = 0.002;
    s.K_Secc = 1e-5;
    s.qukpa = 20000.0;
    s.Stik = 0.95;
    s.N800 = 1000;
    s.tubLC = 0.1;
    const double LLt[6][6] = {{0, 2, 5, 10, 15, 20},         {0.1, 0.1, 0.2, 0.4, 0.6, 0.8},
                              {0.3, 0.2, 0.2, 0.4, 0.6, 0.8}, {1.0, 0.2, 0.3, 0.5, 0.8, 1.0},
                              {2.0, 0.4, 0.5, 0.8, 1.0, 1.2}, {3.0, 3.0, 1.5, 0.8, 1.0, 0.5}};
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            s.tubLL[i][j] = LLt[i][j];
    // Row 6 holds factors; neutral ones keep the physics plain in the tests.
    s.tubLL[5][0] = 1.0;
    s.tubLL[5][1] = 1.0;
    s.tubLL[5][2] = 1.0;
    s.tubLL[5][3] = 1.0;
    s.tubLL[5][4] = 1.0;
    s.tubLL[5][5] = 0.5;
    s.nn0 = 10;
    s.nn1 = 1.0;
    s.t_err = 0.01;
    s.N_CUS = 1;
    s.IS_ExternalCall = 1;
    d.CorSe = 1;
    d.Ta0 = 293.15;
    d.ro0 = 1.185;
}

// Catalogue-like values: a path of C dm3/(s bar) is stored as C x 1e-6.
constexpr double kC = 1e-6;

struct Circuit {
    double bore = 0.040, rod = 0.016, stroke = 0.100;
    double pressureMPa = 0.5;     // gauge
    double load = 2.0;            // kg
    double force = 0.0;           // N
    double valveC = 1.0;          // dm3/(s bar)
    double valveB = 0.3;
    double tubeD = 0.004, tubeL = 1.0;
    int push = 1;                 // +1 extend, -1 retract
};

// A double-acting cylinder, valve and two tubes (no speed controllers).
inline void FillCircuit(TTolm1Data &d, const Circuit &c, int ncal)
{
    FillConstants(d);
    d.simu_p.CYL_N = 0;
    d.simu_p.N_CAL = ncal;

    TTolmCylP &y = d.cyl_p;
    y.IStype = 1;
    y.IScusion = 0;
    y.ISdual = 0;
    y.D1 = c.bore;
    y.D2 = c.rod;
    y.Lst = c.stroke;
    y.M1 = 0.3;
    y.alpha = 0.0;
    y.M2 = c.load;
    y.F = c.force;
    y.Fs = 20.0;
    y.Fq = 12.0;
    y.c = 30.0;
    y.niu = 0.1;
    y.K1 = y.K2 = y.Fk = 0.0;
    y.Se_in_h = y.Se_out_h = 3.5 * kC;
    y.b_in_h = y.b_out_h = 0.4;
    y.Vm_h = 5e-6;
    y.ele_h = 9;
    y.eleN_h = 1;
    y.Se_in_r = y.Se_out_r = 3.5 * kC;
    y.Vm_r = 5e-6;
    y.ele_r = 9;
    y.eleN_r = 0;
    y.d_ch = 0.020;
    y.d_cr = 0.022;
    y.lv_ch = 0.015;
    y.lv_cr = 0.015;
    y.Se_ch = y.Se_cr = 0.05 * kC;
    y.b_ch = y.b_cr = 0.3;
    y.Se_ch3 = y.Se_cr3 = 0.02 * kC;
    y.b_ch3 = y.b_cr3 = 0.3;
    y.Se_dh = y.Se_dr = 0.0;
    y.b_dh = y.b_dr = 0.3;

    d.sol_p.dePtoA1 = d.sol_p.dePtoB1 = 0.015;
    d.sol_p.Se_in = d.sol_p.Se_out = c.valveC * kC;
    d.sol_p.b_in = d.sol_p.b_out = c.valveB;
    d.sol_p.HaveQSN = 0;
    d.qsn_p = TTolmQsnP{};
    for (TTolmSpdP &sp : d.spd_p)
        sp = TTolmSpdP{};
    for (TTolmQukP &q : d.quk_p)
        q = TTolmQukP{};
    for (TTolmAsvP &q : d.asv_p)
        q = TTolmAsvP{};

    for (TTolmTubP &t : d.tub_p)
        t = TTolmTubP{};
    d.tub_p[0] = TTolmTubP{-1, 0, c.tubeD, c.tubeL, 2, 0};
    d.tub_p[1] = TTolmTubP{+1, 0, c.tubeD, c.tubeL, 2, 0};

    d.sys_p.N_spd = 0;
    d.sys_p.N_quk = 0;
    d.sys_p.N_asv = 0;
    d.sys_p.N_tub = 2;
    d.sys_p.ps = (c.pressureMPa + 0.1) / 1e-6;
    d.sys_p.Ta = 293.15;
    d.sys_p.deruORmodoru = c.push;
    d.sys_p.WokeType = 1;
    d.sys_p.pr = 0.0;
    d.sys_p.RegulatorPosition = 0;
    d.sys_p.flag_DorC = 0;
    SetStem(d, Stem("tolm1test"));
}

// The wizard's characteristic case: cylinder of 40 mm bore and 100 mm
// stroke, valve with silencer, two tubes of 1 m from the valve and speed
// controllers at the cylinder ports opened to 20 %, 0.5 MPa; the constants
// and catalogue values as the program fills them.
inline void FillWizardCase(TTolm1Data &d, int ncal)
{
    Circuit c;
    c.load = 5.0;
    c.tubeD = 0.0072;
    c.valveC = 3.0;
    FillCircuit(d, c, ncal);
    TTolmSimuP &s = d.simu_p;
    s.time_max1 = 10.0;
    s.K_time = 1.5;
    s.t_req = 0.9;
    s.dt_C = 400.0;
    s.dt_max = 5e-4;
    s.K_A0h = s.K_A0r = s.K_A0c = 0.9;
    s.K_Vmh = s.K_Vmr = 0.002;
    s.K_Vmc = 0.001;
    s.K_Secc = 2e-7;
    s.qukpa = 10000.0;
    s.Stik = 0.0;
    s.N800 = 800;
    s.la01 = 0.02;
    s.la02 = 0.025;
    s.tubLL[5][0] = 3.0;
    s.tubLL[5][1] = 3.0;
    s.tubLL[5][2] = 1.5;
    s.tubLL[5][3] = 0.8;
    s.tubLL[5][4] = 1.0;
    s.tubLL[5][5] = 0.5;
    s.nn0 = 20;

    TTolmCylP &y = d.cyl_p;
    y.M1 = 0.398;
    y.Fs = 44.0;
    y.Fq = 26.0;
    y.c = 15.0;
    y.niu = 0.0;
    y.Se_in_h = y.Se_out_h = y.Se_in_r = y.Se_out_r = 2.0 * kC;
    y.b_in_h = y.b_in_r = 0.35;
    y.b_out_h = y.b_out_r = 0.3;
    y.A0_h = 0.00113;
    y.A0_r = 0.00095;
    y.Vm_h = 5.2e-6;
    y.Vm_r = 4.4e-6;
    y.d_ch = y.d_cr = y.lv_ch = y.lv_cr = 0.0;
    y.Se_ch = y.Se_cr = y.Se_ch3 = y.Se_cr3 = 0.0;
    y.b_ch3 = y.b_cr3 = 0.35;
    d.sol_p.dePtoA1 = d.sol_p.dePtoB1 = 0.012;
    d.sol_p.Se_in = 3.0 * kC;
    d.sol_p.b_in = 0.3;
    d.sol_p.Se_out = 3.3 * kC;
    d.sol_p.b_out = 0.28;
    d.sol_p.HaveQSN = 1;
    d.qsn_p.Se_ori = 5.5 * kC;
    d.qsn_p.b_ori = 0.4;
    d.qsn_p.k = 1.0;
    for (int i = 0; i < 2; ++i) {
        TTolmSpdP &sp = d.spd_p[i];
        sp = TTolmSpdP{};
        sp.inORout = -1;
        sp.hedORrod = i == 0 ? -1 : +1;
        sp.Se_che = 3.0 * kC;
        sp.b_che = 0.35;
        sp.Se_ori = 2.4 * kC;
        sp.b_ori = 0.3;
        sp.ele_val = 9;
        sp.eleN_v = i;
        sp.k = 0.2;
    }
    y.ele_h = 3;
    y.eleN_h = 1;
    y.ele_r = 3;
    y.eleN_r = 0;
    d.sys_p.N_spd = 2;
    d.sys_p.ps = 600000.0;
}

// The wizard's circuit (speed controllers at the ports metering out, 1 m of
// 7.2 mm tube, silencer) with another bore, supply and needle opening;
// friction and masses scaled with the piston area below 40 mm. With long
// lines: the stroke and both tubes as given, the speed controllers at the
// valve's end of the tubes.
struct MeterOutCase {
    double bore;        // m
    double pressure;    // MPa gauge
    double opening;     // needle opening of the speed controllers
    int push;           // +1 extend, -1 retract
    bool longLines = false;
    double stroke = 0.5, tubeD = 0.0025, tubeL = 20.0;   // m, with long lines
};

inline void FillMeterOutCase(TTolm1Data &d, const MeterOutCase &c, int ncal)
{
    FillWizardCase(d, ncal);
    const double pi = 3.14159265358979;
    const double rod = c.bore > 0.05 ? 0.020 : c.bore > 0.02 ? 0.016 : c.bore / 2;
    d.cyl_p.D1 = c.bore;
    d.cyl_p.D2 = rod;
    const double A = pi / 4.0 * c.bore * c.bore;
    d.cyl_p.A0_h = 0.9 * A;
    d.cyl_p.A0_r = 0.9 * (A - pi / 4.0 * rod * rod);
    d.sys_p.ps = (c.pressure + 0.1) * 1e6;
    d.sys_p.deruORmodoru = c.push;
    d.spd_p[0].k = d.spd_p[1].k = c.opening;
    if (c.bore < 0.04) {
        const double k = A / (pi / 4.0 * 0.04 * 0.04);
        d.cyl_p.Fs = d.cyl_p.Fs * k;
        d.cyl_p.Fq = d.cyl_p.Fq * k;
        d.cyl_p.c = d.cyl_p.c * k;
        d.cyl_p.M1 = d.cyl_p.M1 * k;
        d.cyl_p.M2 = 0.1;
        d.cyl_p.Vm_h = d.cyl_p.Vm_r = 0.2e-6;
    }
    if (c.longLines) {
        d.cyl_p.Lst = c.stroke;
        d.cyl_p.ele_h = d.cyl_p.ele_r = 9;
        d.cyl_p.eleN_h = 1;
        d.cyl_p.eleN_r = 0;
        for (int j = 0; j < 2; ++j) {
            d.tub_p[j].d = c.tubeD;
            d.tub_p[j].L = c.tubeL;
            d.tub_p[j].ele_val = 3;
            d.tub_p[j].eleN_v = j;
            d.spd_p[j].ele_val = 2;
            d.spd_p[j].eleN_v = 0;
        }
    }
}

// Slow strokes on long lines whose supply tube waited at its valve at the
// step floor for most of the stroke: a 6 mm bore, 500 mm stroke, and a
// 10 mm bore, 3000 mm stroke, both on 20 m x 6 mm lines at 0.1 MPa with
// the needles at 1 % and 3 %.
inline MeterOutCase SlowLongLineCase(int which)
{
    if (which == 0)
        return {0.006, 0.1, 0.01, 1, true, 0.5, 0.006, 20.0};
    return {0.010, 0.1, 0.03, -1, true, 3.0, 0.006, 20.0};
}

// Speed controllers at the cylinder ports, metering out on both lines.
inline void AddSpeedControllers(TTolm1Data &d, double opening)
{
    for (int i = 0; i < 2; ++i) {
        TTolmSpdP &sp = d.spd_p[i];
        sp = TTolmSpdP{};
        sp.inORout = -1;
        sp.hedORrod = i == 0 ? -1 : +1;
        sp.Se_che = 2.0 * kC;
        sp.b_che = 0.3;
        sp.Se_ori = 1.5 * kC;
        sp.b_ori = 0.3;
        sp.ele_val = 9;
        sp.eleN_v = i;
        sp.k = opening;
    }
    d.cyl_p.ele_h = 3;
    d.cyl_p.eleN_h = 1;
    d.cyl_p.ele_r = 3;
    d.cyl_p.eleN_r = 0;
    d.sys_p.N_spd = 2;
}

// Quick-exhaust valve at the rod port (rod side exhausted when extending).
inline void AddQuickExhaustOnRod(TTolm1Data &d)
{
    TTolmQukP &q = d.quk_p[0];
    q = TTolmQukP{};
    q.hedORrod = -1;
    q.Se_in = 2.0 * kC;
    q.b_in = 0.3;
    q.Se_out = 4.0 * kC;
    q.b_out = 0.3;
    q.ele_val = 9;
    q.eleN_v = 0;
    d.cyl_p.ele_r = 4;
    d.cyl_p.eleN_r = 0;
    d.sys_p.N_quk = 1;
}

// Single acting, spring on the rod side: only the head line.
inline void MakeSingleActing(TTolm1Data &d, double springStart, double springEnd)
{
    d.cyl_p.IStype = 3;
    d.cyl_p.Fk = springStart;
    d.cyl_p.K2 = springEnd;
    d.cyl_p.K1 = springEnd;
    d.tub_p[0] = TTolmTubP{+1, 0, d.tub_p[1].d, d.tub_p[1].L, 2, 0};
    d.tub_p[1] = TTolmTubP{};
    d.cyl_p.ele_h = 9;
    d.cyl_p.eleN_h = 0;
    d.sys_p.N_tub = 1;
}

// The set-up of a pass as the driver runs it, for tests that step by hand.
inline void PreparePass(tolm1::CTOLMView &o, bool withState = true)
{
    o.VariableInitial0();
    o.VariableCalculation();
    if (withState) {
        o.MemonyCheck();
        o.VariableInitial();
    }
}

inline std::string TrendPath(const std::string &stem)
{
    return tolm1::TrendFilePath(tolm1::ProgramFolder(), stem);
}

} // namespace tolm1test
