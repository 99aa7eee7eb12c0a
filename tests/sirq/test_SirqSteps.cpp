// The step of a run: dt0 divided into the sub-steps the circuit needs.
#include "SirqGoldenCases.h"
#include "Stepcal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

using namespace sirqtest;

namespace {

sirq::TSirqStepChoice ChoiceOf(TSirqData &d)
{
    PrepareFirstPass(d);
    return sirq::ChooseStep(d.C, d.T, &d.RUN, &d.VEN, &d.OUT);
}

// A chain of branch points with the given port and chain tubes.
std::unique_ptr<TSirqData> Chain(int n, double chainL, double gaugeMPa = 0.5, double load = 5.0)
{
    auto d = CatalogueChain(n);
    const double ps = (gaugeMPa + 0.1) * 1e6;
    d->RUN.supplyPressure = ps;
    d->VLV[0].P_supply = ps;
    for (int i = 0; i < n; ++i)
        d->C[i].loadMass = load;
    for (int k = 20; k < 40; ++k)
        d->T[k][0].length = chainL;
    return d;
}

// Stroke, start and 90 %-force times within 0.2 %, maximum and end speeds
// within 0.5 % of the finer run.
void ExpectWithinBounds(const TSirqData &a, const TSirqData &fine, int cylinders)
{
    for (int i = 0; i < cylinders; ++i) {
        const TSirqCylinder &x = a.C[i];
        const TSirqCylinder &y = fine.C[i];
        EXPECT_NEAR(V(x.RES_STROKETIME), V(y.RES_STROKETIME), 2e-3 * V(y.RES_STROKETIME)) << i;
        EXPECT_NEAR(V(x.RES_PISTONSTIME), V(y.RES_PISTONSTIME), 2e-3 * V(y.RES_PISTONSTIME)) << i;
        EXPECT_NEAR(V(x.RES_90OUTTIME), V(y.RES_90OUTTIME), 2e-3 * V(y.RES_90OUTTIME)) << i;
        EXPECT_NEAR(V(x.RES_MAXSPEED), V(y.RES_MAXSPEED), 5e-3 * V(y.RES_MAXSPEED)) << i;
        EXPECT_NEAR(V(x.RES_ENDSPEED), V(y.RES_ENDSPEED), 5e-3 * V(y.RES_ENDSPEED)) << i;
    }
}

double WorstEndSpeed(const TSirqData &a, const TSirqData &fine, int cylinders)
{
    double worst = 0.0;
    for (int i = 0; i < cylinders; ++i)
        worst = std::fmax(worst, std::fabs(V(a.C[i].RES_ENDSPEED) - V(fine.C[i].RES_ENDSPEED)) / V(fine.C[i].RES_ENDSPEED));
    return worst;
}

class SirqSteps : public testing::Test {
protected:
    void TearDown() override { sirq::g_sirqDivisions = 0; }
};

} // namespace

// Each bound takes its quantity from the circuit: the deeper chain, the
// shorter chain tube, the lighter load at the higher pressure, the stiffer
// cushion ask for more sub-steps; circuits that are accurate at dt0 keep it.
TEST_F(SirqSteps, DivisionsFollowTheCircuit)
{
    struct Case {
        const char *name;
        std::function<std::unique_ptr<TSirqData>()> make;
        double perStep;  // sub-steps a step dt0
    };
    const Case cases[] = {
        {"manifold of 20 on 2 m tubes", [] { return CatalogueManifold(20); }, 1},
        {"type-1 branch of 10", [] { return CatalogueChain(10, 1); }, 1},
        {"chain of 6", [] { return Chain(6, 1.0); }, 1},
        {"chain of 8: its junctions", [] { return Chain(8, 1.0); }, 1.19},
        {"chain of 10", [] { return Chain(10, 1.0); }, 1.86},
        {"chain of 8 on 0.1 m chain tubes: a wave crosses them", [] { return Chain(8, 0.1); }, 4.97},
        {"chain of 4 on 0.1 m chain tubes", [] { return Chain(4, 0.1); }, 2.49},
        {"one 40 mm cylinder, no load, 0.9 MPa, at 2e-5 s: its air spring",
         [] {
             auto d = CatalogueManifold(1);
             d->RUN.supplyPressure = 1e6;
             d->VLV[0].P_supply = 1e6;
             d->C[0].loadMass = 0.0;
             d->VEN.dt0 = 2e-5;
             return d;
         },
         1.84},
        {"the same with 20 kg", [] {
             auto d = CatalogueManifold(1);
             d->RUN.supplyPressure = 1e6;
             d->VLV[0].P_supply = 1e6;
             d->C[0].loadMass = 20.0;
             d->VEN.dt0 = 2e-5;
             return d;
         },
         1},
        {"two cushioned stations, no load, 0.9 MPa, at 2e-5 s: the cushion chambers",
         [] {
             auto d = CatalogueManifold(2);
             d->RUN.supplyPressure = 1e6;
             for (int i = 0; i < 2; ++i) {
                 d->VLV[i].P_supply = 1e6;
                 d->C[i].cushion = 1;
                 d->C[i].loadMass = 0.0;
             }
             d->VEN.dt0 = 2e-5;
             return d;
         },
         1.83},
    };
    for (const Case &c : cases) {
        auto d = c.make();
        const sirq::TSirqStepChoice s = ChoiceOf(*d);
        EXPECT_NEAR(s.substeps.PerStep(), c.perStep, 1e-9) << c.name << ": spring " << s.spring << ", cushion " << s.cushion
                                            << ", junctions " << s.junction << ", short tube " << s.shortTube
                                            << ", segment " << s.segment << ", depth " << s.depth;
    }
    // The junctions on the longest path: a port tube into the chain, then
    // from chain tube to chain tube up to the valve.
    auto chain = Chain(8, 1.0);
    EXPECT_EQ(ChoiceOf(*chain).depth, 7);
    auto branch = CatalogueChain(10, 1);
    EXPECT_EQ(ChoiceOf(*branch).depth, 1);
    auto manifold = CatalogueManifold(4);
    const sirq::TSirqStepChoice m = ChoiceOf(*manifold);
    EXPECT_EQ(m.depth, 0);
    EXPECT_EQ(m.junction, 0.0);
    EXPECT_EQ(m.shortTube, 0.0);
    // Tubes that are not simulated bound nothing.
    auto noTubes = Chain(8, 0.1);
    noTubes->RUN.tubeFlag = 0;
    const sirq::TSirqStepChoice n = ChoiceOf(*noTubes);
    EXPECT_EQ(n.junction, 0.0);
    EXPECT_EQ(n.shortTube, 0.0);
    EXPECT_EQ(n.segment, 0.0);
    EXPECT_EQ(n.depth, 0);
    EXPECT_EQ(n.substeps.PerStep(), 1.0);
}

// At most 100 sub-steps. The pass's step limit counts steps dt0, so it no
// longer holds the sub-steps down.
TEST_F(SirqSteps, DivisionsBounded)
{
    auto coarse = Chain(10, 0.1);
    coarse->VEN.dt0 = 1e-3;
    const sirq::TSirqStepChoice c = ChoiceOf(*coarse);
    EXPECT_EQ(c.substeps.PerStep(), sirq::kSirqMaxDivisions);
    EXPECT_GT(c.ratio, double(sirq::kSirqMaxDivisions));

    auto d = Chain(10, 0.1);
    d->VEN.dt0 = 1e-4;
    d->VEN.time_max = 40.0;
    d->VEN.K_time = 2.0;  // 800,000 steps dt0: the step limit would have allowed 12.5 sub-steps
    const sirq::TSirqStepChoice s = ChoiceOf(*d);
    EXPECT_GT(s.substeps.PerStep(), 12.5);
    EXPECT_NEAR(s.substeps.PerStep(), 1e-4 / s.shortTube, 0.01);
}

// The error control: an estimate above the tolerances raises the sub-steps
// by its root and asks for the probe again; one well below lowers them by
// at most half and never below the floor; a ratio beyond the largest
// division is held there and reported.
TEST_F(SirqSteps, ControlFollowsItsEstimate)
{
    constexpr long long kProbe = 1000;
    EXPECT_EQ(sirq::ProbeStepsOf(1e-5), kProbe);
    EXPECT_EQ(sirq::ProbeStepsOf(1e-4), 100);
    sirq::TSirqStepControl c(1.5, 1.2, false, kProbe);
    EXPECT_EQ(c.Substeps().PerStep(), 1.5);
    EXPECT_TRUE(c.Due(0));
    EXPECT_TRUE(c.Take(3.2, 100));  // 1.5 x sqrt(3.2 / 0.8)
    EXPECT_EQ(c.Substeps().PerStep(), 3.0);
    EXPECT_FALSE(c.Due(100 + kProbe - 1));
    EXPECT_TRUE(c.Due(100 + kProbe));
    EXPECT_FALSE(c.Take(0.5, 200));  // within: kept, the next probe later
    EXPECT_EQ(c.Substeps().PerStep(), 3.0);
    EXPECT_FALSE(c.Due(200 + 2 * kProbe - 1));
    EXPECT_FALSE(c.Take(0.01, 300));  // well below: halved
    EXPECT_EQ(c.Substeps().PerStep(), 1.5);
    EXPECT_FALSE(c.Take(0.01, 400));  // down to the floor
    EXPECT_EQ(c.Substeps().PerStep(), 1.2);
    EXPECT_FALSE(c.Take(0.0, 500));
    EXPECT_EQ(c.Substeps().PerStep(), 1.2);
    EXPECT_EQ(c.Cut(), 0.0);
    EXPECT_EQ(c.Largest(), 3.0);
    c.Stop();  // the pass ends within the coming span: no probe after it
    EXPECT_FALSE(c.Due(1'000'000'000));

    sirq::TSirqStepControl big(90.0, 1.0, false, kProbe);
    EXPECT_TRUE(big.Take(8.0, 0));  // asks for 284.6
    EXPECT_EQ(big.Substeps().PerStep(), double(sirq::kSirqMaxDivisions));
    EXPECT_NEAR(big.Cut(), 90.0 * std::sqrt(10.0), 1e-9);
    EXPECT_FALSE(big.Take(2.0, 10));  // no more to give: not taken again
    EXPECT_NEAR(big.Cut(), 90.0 * std::sqrt(10.0), 1e-9);

    sirq::TSirqStepControl fixed(5.0, 5.0, true, kProbe);
    EXPECT_FALSE(fixed.Due(0));
}

// A run whose sub-steps a limit cut says so in its result; one that took
// what it asked for leaves the field 0.
TEST_F(SirqSteps, CutDivisionsReported)
{
    // One unloaded 40 mm cylinder at 0.9 MPa: its air spring asks for 184
    // sub-steps of 2e-3 s.
    auto cut = CatalogueManifold(1);
    cut->RUN.supplyPressure = 1e6;
    cut->VLV[0].P_supply = 1e6;
    cut->C[0].loadMass = 0.0;
    cut->VEN.dt0 = 2e-3;
    ASSERT_EQ(RunWithTrend(*cut, "sirq_steps_cut").code, 0);
    EXPECT_GT(V(cut->OUT.stepCut), double(sirq::kSirqMaxDivisions));
    EXPECT_EQ(sirq::g_sirqLastPassLog.cut, V(cut->OUT.stepCut));

    auto whole = CatalogueManifold(1);
    whole->OUT.stepCut = 7.0;  // whatever the caller left there
    ASSERT_EQ(RunWithTrend(*whole, "sirq_steps_cut").code, 0);
    EXPECT_EQ(V(whole->OUT.stepCut), 0.0);
}

// A run takes the sub-steps (here 93 for 50 steps dt0); the trend is
// recorded where a sub-step ends a step dt0, about 800 records as before,
// and the second pass replayed from the first one's log writes what a second
// run writes.
TEST_F(SirqSteps, RunTakesTheDividedStep)
{
    auto d = Chain(10, 1.0);
    const TRunResult r = RunWithTrend(*d, "sirq_steps_divided");
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(sirq::g_sirqLastPassLog.divisions, 1.86);
    EXPECT_TRUE(sirq::g_sirqLastPassLog.replayed);
    EXPECT_GT(r.trend.size(), 790u);
    EXPECT_LT(r.trend.size(), 810u);
    // Up to the stroke end (the sample freezes at the sub-step before the
    // stop time).
    const double dt0 = 1e-5, h = dt0 / 1.86;
    const double first = r.trend[0].Time[0];
    const double interval = r.trend[2].Time[0] - r.trend[1].Time[0];
    const double steps = std::round(interval / dt0);  // the record interval in steps dt0
    for (size_t k = 1; k < r.trend.size() && r.trend[k].Time[0] <= V(d->C[0].RES_STROKETIME); ++k) {
        // Every record on a sub-step, within one sub-step after its step dt0.
        const double sub = (r.trend[k].Time[0] - first) / h;
        EXPECT_NEAR(sub, std::round(sub), 1e-4) << k;
        const double late = r.trend[k].Time[0] - r.trend[k - 1].Time[0] - steps * dt0;
        EXPECT_GT(late, -h * 1.0001) << k;
        EXPECT_LT(late, h * 1.0001) << k;
    }
    // The stroke times fall on sub-steps.
    for (int i = 0; i < 10; ++i) {
        const double sub = (V(d->C[i].RES_STROKETIME) - first) / h;
        EXPECT_NEAR(sub, std::round(sub), 1e-3) << i;
    }

    const size_t cap = sirq::g_sirqPassLogCapBytes;
    sirq::g_sirqPassLogCapBytes = 0;
    auto again = Chain(10, 1.0);
    const TRunResult r2 = RunWithTrend(*again, "sirq_steps_divided");
    sirq::g_sirqPassLogCapBytes = cap;
    ASSERT_EQ(r2.code, 0);
    EXPECT_FALSE(sirq::g_sirqLastPassLog.replayed);
    ASSERT_EQ(r2.trend.size(), r.trend.size());
    EXPECT_EQ(std::memcmp(r2.trend.data(), r.trend.data(), r.trend.size() * sizeof(TSirqTrendRecord)), 0);
    EXPECT_EQ(std::memcmp(again.get(), d.get(), sizeof(TSirqData)), 0);
}

// Ten chained cylinders at their own step are within the bounds of a run at
// a fifth of dt0; at dt0 undivided the last ones reach their ends at the
// wrong speed.
TEST_F(SirqSteps, DeepChainWithinTheBoundsOfAFinerRun)
{
    auto chosen = Chain(10, 0.5, 0.9, 0.0);
    ASSERT_EQ(RunWithTrend(*chosen, "sirq_steps_chain").code, 0);
    EXPECT_EQ(sirq::g_sirqLastPassLog.divisions, 1.86);
    sirq::g_sirqDivisions = 5;
    auto fine = Chain(10, 0.5, 0.9, 0.0);
    ASSERT_EQ(RunWithTrend(*fine, "sirq_steps_chain").code, 0);
    sirq::g_sirqDivisions = 1;
    auto whole = Chain(10, 0.5, 0.9, 0.0);
    ASSERT_EQ(RunWithTrend(*whole, "sirq_steps_chain").code, 0);
    ExpectWithinBounds(*chosen, *fine, 10);
    EXPECT_GT(WorstEndSpeed(*whole, *fine, 10), 5e-3);
}
