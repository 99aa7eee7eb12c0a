// Whole runs of a few circuits, checked against physics.
#include "Tolm1Cases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace tolm1test;

namespace {

constexpr double kPi = 3.14159;

struct Result {
    int msg0 = -1, msg = -1;
    double sts = 0;   // stroke time of the counting run
    TTolm1Data out{};
    std::vector<TTolmTrendRecord> trend;
};

// The program's usual pair: a counting run, then an output run thinned to
// about N800 records.
Result RunPair(const Circuit &c, const std::function<void(TTolm1Data &)> &change = {})
{
    Result r;
    auto o = NewObject();
    TTolm1Data &d = o->Data();
    for (int ncal : {0, 2}) {
        FillCircuit(d, c, ncal);
        SetStem(d, Stem("tolm1_runs"));
        if (change)
            change(d);
        (ncal == 0 ? r.msg0 : r.msg) = o->Simulation();
        if (ncal == 0)
            r.sts = d.sts;
    }
    r.out = d;
    if (std::FILE *f = std::fopen(TrendPath(Stem("tolm1_runs")).c_str(), "rb")) {
        TTolmTrendRecord rec;
        while (std::fread(&rec, sizeof rec, 1, f) == 1)
            r.trend.push_back(rec);
        std::fclose(f);
    }
    std::remove(TrendPath(Stem("tolm1_runs")).c_str());
    return r;
}

double StrokeTime(const Circuit &c, const std::function<void(TTolm1Data &)> &change = {})
{
    auto o = NewObject();
    TTolm1Data &d = o->Data();
    FillCircuit(d, c, 0);
    SetStem(d, Stem("tolm1_runs"));
    if (change)
        change(d);
    EXPECT_EQ(o->Simulation(), tmDone);
    return d.sts;
}

} // namespace

struct Variant {
    const char *name;
    std::function<void(TTolm1Data &)> change;
};

class Tolm1Circuits : public testing::TestWithParam<std::tuple<Variant, int>> {};

// Each circuit completes its stroke both ways with consistent results.
TEST_P(Tolm1Circuits, CompleteStrokeWithConsistentResults)
{
    const Variant &v = std::get<0>(GetParam());
    Circuit c;
    c.push = std::get<1>(GetParam());
    const Result r = RunPair(c, v.change);
    ASSERT_EQ(r.msg0, tmDone);
    ASSERT_EQ(r.msg, tmDone);
    const TTolm1Data &d = r.out;
    const bool ext = c.push == 1;
    const double sts = ext ? d.Lsts : d.Rsts;
    const double stx = ext ? d.Lstx : d.Rstx;
    const double stp = ext ? d.Lstp : d.Rstp;
    const double vm = ext ? d.Lv_m : d.Rv_m;
    const double vmax = ext ? d.Lv_max : d.Rv_max;
    const double vend = ext ? d.Lv_end : d.Rv_end;
    const double pmax = ext ? d.Lp_max : d.Rp_max;

    // The counting run and the output run find the same stroke end.
    EXPECT_NEAR(sts, r.sts, 1e-12);
    EXPECT_GT(sts, 0.0);
    EXPECT_LT(sts, Val(d.simu_p.time_max1));
    EXPECT_GT(stx, 0.0);
    EXPECT_LT(stx, sts);
    EXPECT_GE(stx, stp);
    EXPECT_GE(stp, Val(d.sol_p.dePtoA1));   // nothing moves before the valve acts
    EXPECT_NEAR(vm, c.stroke / sts, 1e-12);
    EXPECT_GE(vmax, vm);
    EXPECT_GT(vend, 0.0);
    EXPECT_LE(vend, vmax + 1e-12);
    EXPECT_GE(pmax, Val(d.sys_p.ps - 1e5));
    EXPECT_GT(Val(d.p_end), 0.0);
    EXPECT_LT(Val(d.p_end), Val((d.sys_p.ps - 1e5) * 1e-6 + 1e-12));
    EXPECT_EQ(Val(d.LQ_c), Val(d.RQ_c));
    EXPECT_GT(Val(d.LQ_c), 0.0);

    // About N800 records, the last one at the stroke end.
    ASSERT_EQ(int(r.trend.size()), Val(d.GraphCtr));
    EXPECT_GT(Val(d.GraphCtr), Val(d.simu_p.N800 / 2));
    EXPECT_LT(Val(d.GraphCtr), Val(d.simu_p.N800 * 4));
    EXPECT_NEAR(r.trend.back().Data2, c.stroke, 1e-12);
    // Pressures never fall below the atmosphere; the driving side never
    // rises above the supply.
    const double supply = d.sys_p.ps - 1e5;
    for (const TTolmTrendRecord &t : r.trend) {
        ASSERT_GE(t.Data5, 0.0);
        ASSERT_GE(t.Data6, 0.0);
        ASSERT_LE(ext ? t.Data5 : t.Data6, supply * (1 + 1e-12));
        ASSERT_GE(t.Data2, 0.0);
        ASSERT_LE(t.Data2, c.stroke);
    }
}

const Variant kVariants[] = {
    {"plain", {}},
    {"air_cushion", [](TTolm1Data &d) { d.cyl_p.IScusion = 1; d.cyl_p.Se_ch = d.cyl_p.Se_cr = 0.3 * kC; }},
    {"cushion_paths", [](TTolm1Data &d) {
         d.cyl_p.IScusion = 2;
         d.cyl_p.Se_ch = d.cyl_p.Se_cr = 0.5 * kC;
     }},
    {"dual_chambers", [](TTolm1Data &d) { d.cyl_p.Se_dh = d.cyl_p.Se_dr = 1.0 * kC; }},
    {"speed_controllers", [](TTolm1Data &d) { AddSpeedControllers(d, 0.5); }},
    {"quick_exhaust", [](TTolm1Data &d) { AddQuickExhaustOnRod(d); }},
    {"area_paths", [](TTolm1Data &d) { d.CorSe = 0; }},
    {"basic_models", [](TTolm1Data &d) { d.simu_p.DDTT = 0; }},
    {"simultaneous_junction", [](TTolm1Data &d) {
         d.simu_p.DDTT = 3;
         d.cyl_p.IScusion = 1;
         d.cyl_p.Se_ch = d.cyl_p.Se_cr = 0.3 * kC;
     }},
};

INSTANTIATE_TEST_SUITE_P(, Tolm1Circuits,
                         testing::Combine(testing::ValuesIn(kVariants), testing::Values(1, -1)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name)
                                    + (std::get<1>(info.param) == 1 ? "_extend" : "_retract");
                         });

// Mass held by the chamber and tube of one side changes only by what passes
// the valve. The pressure limits pin a chamber at its port pressure and drop
// what the tube still pushes in, so the rod side of a retract stroke (a small
// dead volume that reaches the supply pressure before the piston moves) is
// left out.
TEST(Tolm1Physics, MassBalanceOfEachSide)
{
    struct Case {
        int push, side;   // side 0 head, 1 rod
    };
    for (const Case k : {Case{1, 0}, Case{1, 1}, Case{-1, 0}}) {
        SCOPED_TRACE(testing::Message() << "push " << k.push << " side " << k.side);
        tolm1::CTOLMView o;
        TTolm1Data &d = o.Data();
        Circuit c;
        c.push = k.push;
        FillCircuit(d, c, 0);
        PreparePass(o);
        ASSERT_EQ(Val(d.N_ERR), 0);

        const tolm1::TChamber &ch = k.side ? o.chm_r : o.chm_h;
        const tolm1::TTube &T = o.tub_s[k.side ? 0 : 1];
        auto sideMass = [&]() {
            const double reach = k.side ? c.stroke - o.x[0] : o.x[0];
            double m = ch.p[0] * (ch.A * reach + ch.Vm) / o.RT;
            for (int j = 1; j <= T.n - 2; ++j)
                m += T.P[0][j] * T.Vseg / o.RT;
            return m;
        };
        const double m0 = sideMass();
        double throughValve = 0;
        double tt = 0;
        int steps = 0;
        while (o.x[0] != o.x0 + k.push * c.stroke && steps < 200000) {
            const double h = o.cal_dttNT();
            o.dt = h;
            if (tt >= d.sol_p.dePtoA1) {
                o.ChamberModelStep();
                o.DataExchangeNT();
                throughValve += T.G[0][T.n - 2] * h;
            }
            tt += h;
            ++steps;
        }
        ASSERT_EQ(Val(d.N_ERR), 0);
        ASSERT_LT(steps, 200000);
        const double change = sideMass() - m0;
        EXPECT_GT(std::fabs(change), 0.2 * m0);
        EXPECT_NEAR(change, -throughValve, 0.01 * std::fabs(change));
    }
}

TEST(Tolm1Physics, StrokeTimeFollowsValveSupplyAndLoad)
{
    struct Case {
        const char *what;
        std::vector<double> values;   // in rising order
        double Circuit::*field;
        bool faster;                  // stroke time falls as the value rises
    };
    const Case cases[] = {
        {"valve conductance", {0.5, 1.0, 2.0, 4.0}, &Circuit::valveC, true},
        {"supply pressure", {0.3, 0.5, 0.7}, &Circuit::pressureMPa, true},
        {"load mass", {0.0, 10.0, 40.0}, &Circuit::load, false},
        {"load force", {0.0, 150.0, 300.0}, &Circuit::force, false},
    };
    for (const Case &k : cases) {
        double prev = k.faster ? 1e9 : 0.0;
        for (double value : k.values) {
            SCOPED_TRACE(testing::Message() << k.what << " " << value);
            Circuit c;
            c.*k.field = value;
            const double t = StrokeTime(c);
            if (k.faster)
                EXPECT_LT(t, prev);
            else
                EXPECT_GT(t, prev);
            prev = t;
        }
    }
}

TEST(Tolm1Physics, SpeedControllersAndQuickExhaust)
{
    Circuit c;
    const double plain = StrokeTime(c);
    double prev = 1e9;
    for (double k : {0.2, 0.5, 1.0}) {
        const double t = StrokeTime(c, [k](TTolm1Data &d) { AddSpeedControllers(d, k); });
        EXPECT_LT(t, prev) << "opening " << k;
        EXPECT_GT(t, plain * 0.99) << "opening " << k;
        prev = t;
    }
    // The rod side exhausts straight to atmosphere once the valve has opened.
    const double quick = StrokeTime(c, [](TTolm1Data &d) { AddQuickExhaustOnRod(d); });
    EXPECT_LT(quick, 0.8 * plain);
}

TEST(Tolm1Physics, SingleActingSpringReturn)
{
    Circuit c;
    // Extending on air against the spring.
    const Result out = RunPair(c, [](TTolm1Data &d) { MakeSingleActing(d, 40, 80); });
    ASSERT_EQ(out.msg, tmDone);
    EXPECT_GT(Val(out.out.Lsts), 0.0);
    EXPECT_GT(Val(out.out.LQ_rv), 0.0);
    const double k = 1e-5 * c.stroke * 1000.0;
    const double Ah = kPi / 4 * c.bore * c.bore;
    const double At = kPi / 4 * c.tubeD * c.tubeD;
    EXPECT_NEAR(out.out.LQ_c, k * Ah * out.out.sys_p.ps + 1e-5 * 5e5 * At * c.tubeL * 1000.0,
                1e-9);
    // A stronger spring slows the stroke.
    const double t1 = StrokeTime(c, [](TTolm1Data &d) { MakeSingleActing(d, 40, 80); });
    const double t2 = StrokeTime(c, [](TTolm1Data &d) { MakeSingleActing(d, 80, 160); });
    EXPECT_GT(t2, t1);

    // Retracting by the spring: no supply air, no 90 % time, and the run
    // ends at K_time x the stroke time.
    c.push = -1;
    const Result back = RunPair(c, [](TTolm1Data &d) { MakeSingleActing(d, 40, 80); });
    ASSERT_EQ(back.msg, tmDone);
    EXPECT_GT(Val(back.out.Rsts), 0.0);
    EXPECT_EQ(Val(back.out.stf), 0.0);
    EXPECT_EQ(Val(back.out.RQ_rv), 0.0);
    EXPECT_LE(Val(back.out.tt), Val(back.out.simu_p.K_time * back.out.Rsts + back.out.dt + 1e-12));
    EXPECT_GE(Val(back.out.tt), Val(back.out.simu_p.K_time * back.out.Rsts));
}

TEST(Tolm1Physics, SpringOnTheHeadSideExtendsWithoutSupplyAir)
{
    Circuit c;
    const Result r = RunPair(c, [](TTolm1Data &d) {
        d.cyl_p.IStype = 4;
        d.cyl_p.Fk = 40;
        d.cyl_p.K2 = 80;
        d.tub_p[1] = TTolmTubP{};
        d.sys_p.N_tub = 1;
    });
    ASSERT_EQ(r.msg, tmDone);
    EXPECT_GT(Val(r.out.Lsts), 0.0);
    EXPECT_EQ(Val(r.out.LQ_rv), 0.0);
}

TEST(Tolm1Physics, AirConsumptionOfTheCylinder)
{
    // 40 mm bore, 16 mm rod, 100 mm stroke at 0.5 MPa, no tubes.
    tolm1::CTOLMView o;
    TTolm1Data &d = o.Data();
    Circuit c;
    FillCircuit(d, c, 0);
    d.sys_p.N_tub = 0;
    d.cyl_p.ele_h = d.cyl_p.ele_r = 0;
    ASSERT_EQ(o.Simulation(), tmDone);
    const double expect =
        1e-5 * (kPi / 4 * 0.04 * 0.04 + kPi / 4 * (0.04 * 0.04 - 0.016 * 0.016)) * 0.1 * 6e5 * 1000;
    EXPECT_NEAR(d.LQ_c, expect, 1e-12);
    EXPECT_NEAR(d.LQ_c, 1.387, 0.001);

    // Different-pressure circuit, regulator on the rod side.
    FillCircuit(d, c, 0);
    d.sys_p.flag_DorC = 1;
    d.sys_p.RegulatorPosition = 1;
    d.sys_p.pr = 3e5;
    ASSERT_EQ(o.Simulation(), tmDone);
    const double k = 1e-5 * 0.1 * 1000;
    const double At = kPi / 4 * 0.004 * 0.004;
    const double cyl = k * (kPi / 4 * (0.04 * 0.04 - 0.016 * 0.016) * 3e5 + kPi / 4 * 0.04 * 0.04 * 6e5);
    const double tubes = 1e-5 * (6e5 - 1e5) * At * 1000 + 1e-5 * (3e5 - 1e5) * At * 1000;
    EXPECT_NEAR(d.LQ_c, cyl + tubes, 1e-12);
}

TEST(Tolm1Physics, LumpedRunsAndFitting)
{
    Circuit c;
    auto o = NewObject();
    TTolm1Data &d = o->Data();
    FillCircuit(d, c, 0);
    d.simu_p.CYL_N = 1;
    ASSERT_EQ(o->Simulation(), tmDone);
    const double single = d.sts_sin;
    EXPECT_GT(single, 0.0);
    EXPECT_EQ(Val(d.sts), single);
    EXPECT_GT(Val(d.NoutA), 0);

    // Fitting: the paths are scaled until the stroke time meets t_req.
    for (double want : {2.0 * single, 1.5 * single}) {
        SCOPED_TRACE(want);
        FillCircuit(d, c, 0);
        d.simu_p.CYL_N = 2;
        d.simu_p.nn0 = 30;
        d.simu_p.t_req = want;
        ASSERT_EQ(o->Simulation(), tmDone);
        EXPECT_NEAR(d.sts / want, 1.0, 0.01);
        EXPECT_NEAR(d.valid_area, d.Se_OUT * 1e6 * d.simu_p.tubLL[5][3], 1e-15);
        EXPECT_EQ(Val(d.LQ_c), 0.0);   // the pass that met t_err reports nothing
    }

    // A fit that cannot be met within nn0 passes keeps the last results.
    FillCircuit(d, c, 0);
    d.simu_p.CYL_N = 2;
    d.simu_p.nn0 = 2;
    d.simu_p.t_req = 3.0 * single;
    ASSERT_EQ(o->Simulation(), tmDone);
    EXPECT_GT(Val(d.LQ_c), 0.0);
    EXPECT_GT(Val(std::fabs(d.sts / d.simu_p.t_req - 1.0)), Val(d.simu_p.t_err));
}

TEST(Tolm1Physics, OutputModeTwoKeepsTheOtherDirection)
{
    Circuit c;
    auto o = NewObject();
    TTolm1Data &d = o->Data();
    FillCircuit(d, c, 2);
    ASSERT_EQ(o->Simulation(), tmDone);
    const double ext = d.Lsts;
    c.push = -1;
    FillCircuit(d, c, 2);
    ASSERT_EQ(o->Simulation(), tmDone);
    EXPECT_EQ(Val(d.Lsts), ext);
    EXPECT_GT(Val(d.Rsts), 0.0);
    // Output mode 1 clears it.
    FillCircuit(d, c, 1);
    ASSERT_EQ(o->Simulation(), tmDone);
    EXPECT_EQ(Val(d.Lsts), 0.0);
    std::remove(TrendPath(Stem("tolm1test")).c_str());
}

// The program's characteristic case (100 mm stroke, 1 m tubes) with the
// catalogue's tube step constant: the air enters the empty tube at nearly
// the speed of sound. Every step keeps within the wave bound of the tube
// segments, the tube pressures stay physical and both runs end the stroke.
TEST(Tolm1Physics, FastTubeFlowStaysStable)
{
    struct Case {
        const char *what;
        int push;
        double dtC, tubeL;
    };
    const Case cases[] = {
        {"extend, catalogue step constant", 1, 400.0, 1.0},
        {"retract, catalogue step constant", -1, 400.0, 1.0},
        {"extend, long tubes", 1, 400.0, 3.0},
        {"extend, step constant above the wave speed", 1, 1000.0, 1.0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        auto fill = [&](TTolm1Data &d, int ncal) {
            FillWizardCase(d, ncal);
            d.sys_p.deruORmodoru = k.push;
            d.simu_p.dt_C = k.dtC;
            d.tub_p[0].L = d.tub_p[1].L = k.tubeL;
            SetStem(d, Stem("tolm1_fast"));
        };

        // By hand: the step bound and the tube pressures at every step.
        tolm1::CTOLMView o;
        TTolm1Data &d = o.Data();
        fill(d, 0);
        PreparePass(o);
        ASSERT_EQ(Val(d.N_ERR), 0);
        const double wave = std::sqrt(1.402 * o.RT) + 340.0;
        double tt = 0, lowest = 1e300, highest = 0;
        int steps = 0;
        while (std::fabs(o.x[0] - o.x0) < Val(d.cyl_p.Lst) && steps < 100000) {
            const double h = o.cal_dttNT();
            for (int j = 0; j < 2; ++j)
                ASSERT_LE(h, o.tub_s[j].dx / wave * (1 + 1e-12)) << "step " << steps;
            o.dt = h;
            if (tt >= d.sol_p.dePtoA1) {
                o.ChamberModelStep();
                o.DataExchangeNT();
            }
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < o.tub_s[j].n; ++i) {
                    lowest = std::min(lowest, o.tub_s[j].P[0][i]);
                    highest = std::max(highest, o.tub_s[j].P[0][i]);
                }
            tt += h;
            ++steps;
        }
        ASSERT_LT(steps, 100000);
        EXPECT_GT(lowest, 0.5e5);
        EXPECT_LT(highest, 1.5 * Val(d.sys_p.ps));

        // The program's pair of runs.
        auto run = NewObject();
        TTolm1Data &r = run->Data();
        fill(r, 0);
        ASSERT_EQ(run->Simulation(), tmDone);
        const double counted = r.sts;
        EXPECT_GT(counted, 0.05);
        EXPECT_LT(counted, 1.0);
        fill(r, 2);
        ASSERT_EQ(run->Simulation(), tmDone);
        EXPECT_NEAR(Val(r.sts), counted, 0.01 * counted);
        EXPECT_GT(Val(r.v_end), 0.0);
        EXPECT_GE(Val(r.v_max0), Val(r.v_end));
        EXPECT_LT(Val(r.p_max0), 1.5 * Val(r.sys_p.ps));
        std::remove(TrendPath(Stem("tolm1_fast")).c_str());
    }
}

// After the stroke end the output run goes on to 1.5 times the stroke time
// only to let the pressures settle: the step no longer sits at its floor
// there (formerly it did on most of those steps, held by the valve end of the
// exhausted tube cycling around atmospheric), and the stroke's results are
// those of the steps before it.
TEST(Tolm1Physics, AfterTheStrokeEndTheStepLeavesItsFloor)
{
    for (const int push : {1, -1}) {
        SCOPED_TRACE(testing::Message() << "push " << push);
        auto o = NewObject();
        TTolm1Data &d = o->Data();
        double sts = 0;
        for (int ncal : {0, 2}) {
            FillWizardCase(d, ncal);
            d.sys_p.deruORmodoru = push;
            d.cyl_p.IScusion = 1;
            d.cyl_p.d_ch = d.cyl_p.d_cr = 0.020;
            d.cyl_p.lv_ch = d.cyl_p.lv_cr = 0.015;
            d.cyl_p.Se_ch = d.cyl_p.Se_cr = 0.1 * kC;
            SetStem(d, Stem("tolm1_settle"));
            ASSERT_EQ(o->Simulation(), tmDone);
            if (ncal == 0)
                sts = d.sts;
        }
        std::remove(TrendPath(Stem("tolm1_settle")).c_str());
        EXPECT_NEAR(Val(d.sts), sts, 1e-12);
        const auto &k = static_cast<tolm1::CTOLMView *>(o.get())->StepCounts();
        ASSERT_GT(k.afterStrokeEnd, 1000);
        EXPECT_LT(k.floorAfterStrokeEnd, k.afterStrokeEnd / 100)
            << k.floorAfterStrokeEnd << " of " << k.afterStrokeEnd << " steps after the stroke end at the floor";
        EXPECT_GT(Val(d.stf), Val(d.sts));
    }
}
