// Set-up of a pass: segments, links, start check, rewritten inputs and the
// message numbers of bad input.
#include "Tolm1Cases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace tolm1test;

namespace {

// PreparePass gets false as its second argument here, while StallRule calls it with the default.
// The two set-ups are therefore not interchangeable between tests.
void Prepare(tolm1::CTOLMView &o) { PreparePass(o, false); }

// Ordered comparisons with NaN are false, so a range check such as x <= 0 lets it through. The two
// NaN cases in MessageNumbers demand that such input still ends as tmNotPossible.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// Runs the set-up alone and checks how tube 1 is divided. With M1 at 0 the length is cut into
// whole segments of about tubLC: 0.35 m at 0.1 gives 3 segments of 0.1167 m. A length below tubLC,
// even 0, counts as one segment of the full 0.1. With M1 at 1 the tube stays one segment as long
// as itself.
TEST(Tolm1Setup, TubeSegmentation)
{
    struct Case {
        int M1;
        double L;
        int segments;
        double dx;
    };
    const Case cases[] = {
        {0, 0.05, 1, 0.1},   {0, 0.1, 1, 0.1},    {0, 0.35, 3, 0.35 / 3},
        {0, 1.0, 10, 0.1},   {0, 0.0, 1, 0.1},    {1, 0.35, 1, 0.35},
        {1, 2.0, 1, 2.0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "M1 " << k.M1 << " L " << k.L);
        tolm1::CTOLMView o;
        TTolm1Data &d = o.Data();
        Circuit c;
        FillCircuit(d, c, 0);
        // With ISddtt at 0 the expected lengths follow from tubLC. SegmentLengthFromTheTable
        // leaves ISddtt as filled in and gets its length from the table instead.
        d.simu_p.ISddtt = 0;
        d.simu_p.tubLC = 0.1;
        d.simu_p.M1 = k.M1;
        d.tub_p[1].L = k.L;
        Prepare(o);
        EXPECT_EQ(Val(d.N_ERR), 0);
        const tolm1::TTube &T = o.tub_s[1];
        // The tube holds two nodes more than it has segments, so 10 segments give n = 12.
        EXPECT_EQ(T.n, k.segments + 2);
        EXPECT_NEAR(T.dx, k.dx, 1e-12);
        // The shortened 3.14159 is part of the expected result. For dx = 0.1 the volume is about
        // 1.2566e-6, and a full-precision pi would shift it by about 1e-12, far outside the
        // tolerance of 1e-15.
        EXPECT_NEAR(T.Vseg, 3.14159 * 0.004 * 0.004 / 4 * k.dx, 1e-15);
        // The minimum runs over both tubes. Tube 0 has dx 1.0 when M1 is 1 and 0.1 otherwise, so
        // the 0.35 m case with M1 = 0 expects 0.1, not its own 0.1167.
        EXPECT_NEAR(d.tubLmin, std::min(k.dx, k.M1 == 1 ? 1.0 : 0.1), 1e-12);   // tube 0 is 1 m
    }
}

TEST(Tolm1Setup, SegmentLengthFromTheTable)
{
    struct Case {
        double stroke, tubeL;   // both tubes of this length
        double tubL;
    };
    // Columns by the summed tube length (bounds 2, 5, 10, 15), rows by the
    // stroke (bounds 0.1, 0.3, 1.0).
    const Case cases[] = {
        {0.1, 1.0, 0.1}, {0.1, 1.5, 0.2}, {0.2, 1.0, 0.2}, {0.5, 4.0, 0.5},
        {0.5, 9.0, 1.0}, {2.0, 1.0, 0.4}, {2.0, 20.0, 1.2},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "stroke " << k.stroke << " tubes " << k.tubeL);
        tolm1::CTOLMView o;
        TTolm1Data &d = o.Data();
        Circuit c;
        c.stroke = k.stroke;
        c.tubeL = k.tubeL;
        FillCircuit(d, c, 0);
        Prepare(o);
        // An exact comparison works because the value is taken from the table without arithmetic.
        EXPECT_EQ(Val(d.tubL), k.tubL);
    }
}

// Checks how the set-up ties tubes to the cylinder and valve for an extending stroke. Tube 1 feeds
// the head and tube 0 drains the rod side, so their pressures are opposite: tube 1 starts at 1e5
// and ends at ps, tube 0 starts at ps and ends at 1e5.
TEST(Tolm1Setup, TubeLinksAndCaps)
{
    tolm1::CTOLMView o;
    TTolm1Data &d = o.Data();
    Circuit c;
    FillCircuit(d, c, 0);
    AddSpeedControllers(d, 0.5);
    Prepare(o);
    // An assertion, because the links below mean nothing after a set-up that ended with a message.
    ASSERT_EQ(Val(d.N_ERR), 0);
    EXPECT_EQ(Val(d.Nh), 1);
    EXPECT_EQ(Val(d.Nr), 0);
    EXPECT_EQ(o.tub_s[1].near, -1);
    EXPECT_EQ(o.tub_s[0].near, -2);
    EXPECT_EQ(o.tub_s[0].far, -1);
    EXPECT_EQ(o.tub_s[0].p_end, 1e5);      // rod line exhausts when extending
    EXPECT_EQ(o.tub_s[1].p_end, Val(d.sys_p.ps));
    EXPECT_EQ(o.tub_s[0].p_init, Val(d.sys_p.ps));
    EXPECT_EQ(o.tub_s[1].p_init, 1e5);
    // Port paths at a tube are capped at 0.2 x its cross-section.
    const double cap = 0.2 * 3.14159 * 0.004 * 0.004 / 4;
    EXPECT_LE(o.chm_h.Se, cap);
    EXPECT_LE(o.chm_r.Se, cap);
    // Metering out: the head (filled) passes the check valve, the rod the needle.
    EXPECT_NE(o.chm_h.Se0, o.chm_r.Se0);
}

// Tube 0 carries the bore and length and tube 1 has neither. The set-up moves them to tube 1 and
// leaves tube 0 with length 0, and it does so in the caller's own data, so the inputs differ after
// the call.
TEST(Tolm1Setup, SingleActingWithOneQuickExhaustTakesTheFirstTubeIntoTheSecond)
{
    tolm1::CTOLMView o;
    TTolm1Data &d = o.Data();
    Circuit c;
    FillCircuit(d, c, 0);
    MakeSingleActing(d, 40, 80);
    d.tub_p[0] = TTolmTubP{+1, 0, 0.004, 0.3, 2, 0};
    d.tub_p[1] = TTolmTubP{+1, 0, 0.0, 0.0, 2, 0};
    d.sys_p.N_tub = 2;
    d.quk_p[0] = TTolmQukP{+1, 2 * kC, 0.3, 4 * kC, 0.3, 0, 0, 9, 0};
    d.sys_p.N_quk = 1;
    d.cyl_p.ele_h = 4;
    d.cyl_p.eleN_h = 0;
    Prepare(o);
    EXPECT_EQ(Val(d.tub_p[1].d), 0.004);
    EXPECT_EQ(Val(d.tub_p[1].L), 0.3);
    EXPECT_EQ(Val(d.tub_p[0].L), 0.0);
}

// The run writes into its input data, and callers that reuse the data meet the changed values. The
// first half needs the whole Simulation, the second only the set-up.
TEST(Tolm1Setup, InputsThatTheRunRewrites)
{
    tolm1::CTOLMView o;
    TTolm1Data &d = o.Data();
    Circuit c;
    FillCircuit(d, c, 0);
    d.cyl_p.IScusion = 1;
    d.simu_p.N_CUS = 0;            // cushions off
    d.cyl_p.Se_dh = 0.5 * kC;      // a choke switches the second chambers on
    d.cyl_p.Se_dr = 0.5 * kC;
    d.cyl_p.K2 = 50;               // no spring on a double-acting cylinder
    d.cyl_p.Fk = 10;
    // Ig comes back in nn0, which is why an otherwise unused value such as 7 is chosen.
    d.simu_p.Ig = 7;
    o.Simulation();
    EXPECT_EQ(Val(d.cyl_p.IScusion), 0);
    EXPECT_EQ(Val(d.cyl_p.ISdual), 1);
    EXPECT_EQ(Val(d.cyl_p.K2), 0.0);
    EXPECT_EQ(Val(d.cyl_p.Fk), 0.0);
    EXPECT_EQ(Val(d.simu_p.nn0), 7);
    EXPECT_EQ(Val(d.simu_p.nn1), Val(d.simu_p.tubLC));
    EXPECT_EQ(Val(d.simu_p.t_err), Val(d.simu_p.dt0));

    // With cushions on, the seal paths are written back.
    FillCircuit(d, c, 0);
    d.cyl_p.IScusion = 1;
    Prepare(o);
    // Each seal path is a thin ring, circumference times a gap of 1e-5: 0.020 x 3.14159 x 1e-5 =
    // 6.283e-7 for the head and 6.912e-7 for the rod side.
    EXPECT_NEAR(d.cyl_p.Se_cch, 0.020 * 3.14159 * 1e-5, 1e-15);
    EXPECT_NEAR(d.cyl_p.Se_ccr, 0.022 * 3.14159 * 1e-5, 1e-15);
}

// Driving force at rest equal to the friction bound: no start.
TEST(Tolm1Setup, StartCheckIncludesEquality)
{
    tolm1::CTOLMView o;
    TTolm1Data &d = o.Data();
    Circuit c;
    FillCircuit(d, c, 0);
    // With niu and Fq at 0, Fs is all that remains of the friction bound, so it can be set equal
    // to the drive.
    d.cyl_p.niu = 0.0;
    d.cyl_p.Fq = 0.0;
    // This first pass only supplies the chamber areas from which the drive is computed.
    Prepare(o);
    ASSERT_EQ(Val(d.N_ERR), 0);
    // Supply pressure on the head areas, less 1e5 on the rod-side areas, less 1e5 on the area
    // difference of the two pistons. The terms and their order matter: the equality below holds to
    // the last bit, so another grouping could round differently.
    const double drive = (o.chm_h.A0 + o.chm_h.A0_c) * d.sys_p.ps
                         - (o.chm_r.A + o.chm_r.A_c) * 1e5
                         - 1.0 * (o.chm_h.A - o.chm_r.A) * 1e5;
    d.cyl_p.Fs = drive;
    Prepare(o);
    EXPECT_EQ(Val(d.N_ERR), tmCannotStart);
    EXPECT_EQ(Val(d.sts_sin), 10000.0);
    // The next smaller double must be enough to start. The same object is used again, so this also
    // shows that a new set-up clears the earlier tmCannotStart.
    d.cyl_p.Fs = std::nextafter(drive, 0.0);
    Prepare(o);
    EXPECT_EQ(Val(d.N_ERR), 0);
}

// Sets position and speed by hand after the set-up and calls DataExchangeNT directly, so the rule
// is tested without integrating a stroke.
TEST(Tolm1Setup, StallRule)
{
    struct Case {
        double stik, where, v;
        int msg;
    };
    // A stall needs a position past Stik times the stroke but short of its end, and a speed of
    // zero or less. At 0.95 with Stik 0.9 it is reported for v = 0 and -0.1, not for 0.1. Stik = 0
    // switches the rule off.
    const Case cases[] = {
        {0.9, 0.95, 0.0, tmStall}, {0.9, 0.50, 0.0, 0},   {0.9, 0.95, 0.1, 0},
        {0.9, 0.95, -0.1, tmStall}, {0.0, 0.95, 0.0, 0},  {0.9, 1.0, 0.0, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << k.stik << " at " << k.where << " v " << k.v);
        tolm1::CTOLMView o;
        TTolm1Data &d = o.Data();
        Circuit c;
        FillCircuit(d, c, 0);
        d.simu_p.Stik = k.stik;
        PreparePass(o);
        o.x[1] = k.where * c.stroke;
        o.v[1] = k.v;
        o.DataExchangeNT();
        EXPECT_EQ(Val(d.N_ERR), k.msg);
    }
}

// Every message number of the interface, and the mended cases that end a
// run with a number instead of dividing by zero or running without end.
TEST(Tolm1Setup, MessageNumbers)
{
    // Each case is one change to an otherwise ordinary circuit, together with the message it must
    // end with.
    struct Case {
        const char *what;
        std::function<void(TTolm1Data &)> change;
        int msg;
    };
    const Case cases[] = {
        {"ordinary circuit", [](TTolm1Data &) {}, tmDone},
        {"load too large", [](TTolm1Data &d) { d.cyl_p.F = 1e4; }, tmCannotStart},
        {"valve acts after the end", [](TTolm1Data &d) { d.sol_p.dePtoB1 = 5.0; }, tmNoStrokeEnd},
        {"no supply path", [](TTolm1Data &d) { d.sol_p.Se_in = 0; }, tmNoStrokeEnd},
        {"cushion stops the piston",
         [](TTolm1Data &d) {
             d.cyl_p.IScusion = 1;
             d.cyl_p.Se_cr = 0.005 * kC;
             // Stik is what separates this case from the next: the same choked cushion ends as
             // tmStall here, and as tmNoStrokeEnd at time_max1 once the rule is off.
             d.simu_p.Stik = 0.8;
         },
         tmStall},
        {"the same without the stall rule",
         [](TTolm1Data &d) {
             d.cyl_p.IScusion = 1;
             d.cyl_p.Se_cr = 0.005 * kC;
             d.simu_p.Stik = 0.0;
             d.simu_p.time_max1 = 0.6;
         },
         tmNoStrokeEnd},
        {"composition position", [](TTolm1Data &d) {
             d.sys_p.flag_DorC = 2;
             d.spd_p[0].CompositionPosition = 7;
         }, tmInvalidData},
        {"regulator position", [](TTolm1Data &d) {
             d.sys_p.flag_DorC = 1;
             d.sys_p.pr = 4e5;
             d.sys_p.RegulatorPosition = 0;
         }, tmInvalidData},
        {"fitting without passes", [](TTolm1Data &d) {
             d.simu_p.CYL_N = 2;
             d.simu_p.nn0 = 0;
         }, tmInvalidData},
        {"fitting without passes, composition circuit", [](TTolm1Data &d) {
             d.sys_p.flag_DorC = 2;
             d.simu_p.CYL_N = 2;
             d.simu_p.nn0 = 0;
         }, tmInvalidData},
        {"tube index", [](TTolm1Data &d) { d.cyl_p.eleN_h = 3; }, tmInvalidData},
        {"element index", [](TTolm1Data &d) { d.cyl_p.ele_h = 3; d.cyl_p.eleN_h = 2; }, tmInvalidData},
        {"tube count", [](TTolm1Data &d) { d.sys_p.N_tub = 5; }, tmInvalidData},
        {"direction", [](TTolm1Data &d) { d.sys_p.deruORmodoru = 0; }, tmInvalidData},
        {"output mode 3", [](TTolm1Data &d) { d.simu_p.N_CAL = 3; }, tmInvalidData},
        {"negative lumped mode", [](TTolm1Data &d) { d.simu_p.CYL_N = -1; }, tmInvalidData},
        {"two zero paths in series", [](TTolm1Data &d) {
             // A single zero path is not enough for this message, since the case with only Se_in
             // at 0 ends as tmNoStrokeEnd. Here the controllers and the valve outlet are both
             // zero.
             AddSpeedControllers(d, 0.0);
             d.spd_p[0].ele_val = 2;
             d.sol_p.Se_out = 0;
         }, tmNotPossible},
        {"zero bore", [](TTolm1Data &d) { d.cyl_p.D1 = 0; }, tmNotPossible},
        {"rod as large as the bore", [](TTolm1Data &d) { d.cyl_p.D2 = d.cyl_p.D1; }, tmNotPossible},
        {"zero stroke", [](TTolm1Data &d) { d.cyl_p.Lst = 0; }, tmNotPossible},
        {"zero dead volume", [](TTolm1Data &d) {
             d.cyl_p.Vm_h = 0;
             d.simu_p.K_Vmh = 0;
         }, tmNotPossible},
        {"zero tube bore", [](TTolm1Data &d) { d.tub_p[1].d = 0; }, tmNotPossible},
        {"zero mass", [](TTolm1Data &d) { d.cyl_p.M1 = d.cyl_p.M2 = 0; }, tmNotPossible},
        {"zero temperature", [](TTolm1Data &d) { d.sys_p.Ta = 0; }, tmNotPossible},
        {"NaN pressure", [](TTolm1Data &d) { d.sys_p.ps = kNaN; }, tmNotPossible},
        {"NaN port path", [](TTolm1Data &d) { d.cyl_p.Se_in_h = kNaN; }, tmNotPossible},
        {"infinite end time", [](TTolm1Data &d) {
             d.simu_p.time_max1 = std::numeric_limits<double>::infinity();
         }, tmNotPossible},
        {"zero fixed step", [](TTolm1Data &d) {
             // Each step mode has its own inputs: dt0 for the fixed step, dt_min and dt_max for
             // the adaptive one in the next case.
             d.simu_p.ISddtt = 0;
             d.simu_p.dt0 = 0;
         }, tmNotPossible},
        {"zero adaptive step", [](TTolm1Data &d) {
             d.simu_p.dt_min = 0;
             d.simu_p.dt_max = 0;
         }, tmNotPossible},
        {"zero record count", [](TTolm1Data &d) {
             d.simu_p.N_CAL = 2;
             d.simu_p.N800 = 0;
         }, tmNotPossible},
        {"zero time scale", [](TTolm1Data &d) { d.simu_p.E_time = 0; }, tmNotPossible},
        // Outside physical ranges a run would take its whole step budget.
        {"time scale far below a second", [](TTolm1Data &d) { d.simu_p.E_time = 1.7274138819689673e-77; },
         tmNotPossible},
        {"time scale far above a second", [](TTolm1Data &d) { d.simu_p.E_time = 1e6; }, tmNotPossible},
        {"longest time above 100 s", [](TTolm1Data &d) { d.simu_p.time_max1 = 1e16; }, tmNotPossible},
        {"output run past 10 x the stroke time", [](TTolm1Data &d) { d.simu_p.K_time = 1e160; }, tmNotPossible},
        {"negative output run factor", [](TTolm1Data &d) { d.simu_p.K_time = -1; }, tmNotPossible},
        {"countless segments", [](TTolm1Data &d) {
             // As in TubeSegmentation, ISddtt = 0 puts tubLC in charge, and a 1 m tube would need
             // about 1e9 segments.
             d.simu_p.ISddtt = 0;
             d.simu_p.tubLC = 1e-9;
         }, tmNotPossible},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        // A fresh object for each case keeps one case's rewritten inputs out of the next.
        auto o = NewObject();
        TTolm1Data &d = o->Data();
        Circuit c;
        FillCircuit(d, c, 0);
        SetStem(d, Stem("tolm1_messages"));
        // Applied last, so that the case's values are not overwritten by the ordinary ones.
        k.change(d);
        EXPECT_EQ(o->Simulation(), k.msg);
        EXPECT_EQ(Val(d.N_ERR), k.msg);
    }
    // The cases share one stem, so a single removal is enough. If no file was written, std::remove
    // only returns an error, which is ignored.
    std::remove(TrendPath(Stem("tolm1_messages")).c_str());
}

// Both limits must end a run that cannot finish, with the same message as impossible input, and
// leave tt at the time reached.
TEST(Tolm1Setup, StepAndWorkLimitsEndARunWithoutEnd)
{
    // A fixed step; each step of this circuit costs 1 + its tube nodes.
    struct Limit {
        // stepsRun = 0 means that the work limit decides and the step count has to be derived from
        // it.
        int64_t steps, work, stepsRun;
    };
    for (const Limit &l : {Limit{20000, tolm1::CTOLMView::kMaxWorkPerCall, 20000}, Limit{20000, 50000, 0}}) {
        tolm1::CTOLMView o;
        TTolm1Data &d = o.Data();
        Circuit c;
        FillCircuit(d, c, 0);
        d.simu_p.ISddtt = 0;
        d.sol_p.Se_in = 0;          // never moves
        d.simu_p.time_max1 = 100;   // and runs to the longest time allowed
        o.maxStepsPerCall = l.steps;
        o.maxWorkPerCall = l.work;
        EXPECT_EQ(o.Simulation(), tmNotPossible);
        int64_t nodes = 0;
        for (int j = 0; j < Val(d.sys_p.N_tub); ++j)
            nodes += o.tub_s[j].n;
        // Two tubes of 10 segments have 12 nodes each, so a step would cost 25 and a budget of
        // 50000 would last 2000 steps. The division rounds down, and the check allows two steps
        // either way.
        const int64_t steps = l.stepsRun ? l.stepsRun : l.work / (1 + nodes);
        EXPECT_NEAR(Val(d.tt), double(steps) * Val(d.simu_p.dt0), 2 * Val(d.simu_p.dt0));
    }
}
