#include "Cylindercal.h"
#include "Dataexchange.h"
#include "Manical.h"
#include "SirqTestCircuit.h"
#include "Tubecal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include <unistd.h>

using namespace sirq;
using namespace sirqtest;

namespace {

double StrokeTime(std::unique_ptr<TSirqData> d, int slot = 0)
{
    // Tests that run at the same time in other processes use other files.
    const TRunResult r = RunWithTrend(*d, "sirqtest_stroke" + std::to_string(getpid()));
    EXPECT_EQ(r.code, 0);
    return d->C[slot].RES_STROKETIME;
}

// Air mass in the cylinder chambers, the inner tube nodes and the manifold
// passages [kg], from the values of the last step or of the step under way.
double AirMass(const TSirqData &d, bool newValues)
{
    const double rt = 287.0 * d.RUN.temperature;
    double m = 0.0;
    for (int i = 0; i < d.RUN.cylCount; ++i) {
        const TSirqCylinder &c = d.C[i];
        if (c.active != 1)
            continue;
        const double x = newValues ? c.x_new : c.x_old;
        const double ph = newValues ? c.P_h_new : c.P_h_old;
        const double pr = newValues ? c.P_r_new : c.P_r_old;
        m += (ph * (c.A_h * x + c.V0_h) + pr * (c.A_r * (c.L - x) + c.V0_r)) / rt;
    }
    for (int k = 0; k < kSirqMaxTubes; ++k) {
        const TSirqSegment &t = d.T[k][0];
        if (t.used != 1)
            continue;
        for (int j = 1; j <= t.n - 2; ++j)
            m += (newValues ? d.T[k][j].P_new : d.T[k][j].P_old) * t.Vc / rt;
    }
    if (d.RUN.manifoldFlag == 1) {
        for (const TSirqPassage &p : d.MAN.passage)
            m += (newValues ? p.P_new : p.P_old) * p.Vp / rt;
    }
    return m;
}

} // namespace

TEST(SirqRun, OneCylinderStroke)
{
    auto d = BranchCircuit(1);
    const TRunResult r = RunWithTrend(*d, "sirqtest_one");
    ASSERT_EQ(r.code, 0);
    const TSirqCylinder &c = d->C[0];
    EXPECT_GT(V(c.RES_STROKETIME), 0.1);
    EXPECT_LT(V(c.RES_STROKETIME), 2.0);
    EXPECT_GT(V(c.RES_PISTONSTIME), 0.01);  // after the valve has switched
    EXPECT_LT(V(c.RES_PISTONSTIME), V(c.RES_STROKETIME));
    EXPECT_GT(V(c.RES_90OUTTIME), V(c.RES_STROKETIME));
    EXPECT_DOUBLE_EQ(V(c.RES_AVESPEED), 0.2 / c.RES_STROKETIME * 1000);
    EXPECT_GE(V(c.RES_MAXSPEED), V(c.RES_AVESPEED));
    EXPECT_GT(V(c.RES_ENDSPEED), 0.0);
    EXPECT_LE(V(c.RES_ENDSPEED), V(c.RES_MAXSPEED));
    EXPECT_NEAR(V(c.RES_MAXPRESS), 0.5, 1e-9);
    EXPECT_GT(V(c.RES_ENDPRESS), 0.0);
    EXPECT_LT(V(c.RES_ENDPRESS), 0.5);
    // Free air to fill head chamber and tubes: 0.6 MPa x stroke volume plus
    // 0.5 MPa x tube volume, in litres.
    const double head = 0.6e6 * 0.2 * 3.14159 * 0.0004 * 1e-5 * 1000
                        + 3.14159 * 0.000004 * 2.0 * 0.5e6 * 1e-5 * 1000;
    EXPECT_NEAR(V(c.airHead), head, 1e-9);
    EXPECT_DOUBLE_EQ(V(c.RES_OUFUKUAIR), c.airHead + c.airRod);
    EXPECT_GT(V(c.RES_SYOYOUAIR), c.airHead * 60 / c.RES_STROKETIME);
    // The supply common tube is charged once for the circuit.
    const double commonSupply = 3.14159 * 0.000009 * 1.0 * 0.5e6 * 1e-5 * 1000;
    EXPECT_NEAR(V(d->C[0].PubVRES_DOUFUKUAIR), c.RES_OUFUKUAIR + 2 * commonSupply, 1e-9);
    EXPECT_NEAR(V(d->C[0].PubVRES_DSYOYOUAIR), V(c.RES_SYOYOUAIR), 1e-9);

    // About 800 records, one column per cylinder, time rising, the piston
    // moving out to the stroke and pressures between atmosphere and supply.
    ASSERT_GT(r.trend.size(), 600u);
    ASSERT_LT(r.trend.size(), 820u);
    double lastTime = 0, lastDisp = 0;
    for (const TSirqTrendRecord &t : r.trend) {
        EXPECT_GE(V(t.Time[0]), lastTime);  // frozen after the stop time
        EXPECT_GE(V(t.Disp[0]), lastDisp - 1e-9);
        EXPECT_GE(V(t.P1[0]), -0.1);
        EXPECT_LE(V(t.P1[0]), 0.5 + 1e-12);
        EXPECT_GE(V(t.P2[0]), -1e-12);
        EXPECT_LE(V(t.P2[0]), 0.6);
        for (int i = 1; i < kSirqMaxCylinders; ++i)
            EXPECT_EQ(V(t.Time[i]), 0.0);
        lastTime = t.Time[0];
        lastDisp = t.Disp[0];
    }
    EXPECT_NEAR(V(r.trend.back().Disp[0]), 200.0, 1e-9);
    EXPECT_GT(V(r.trend.back().P1[0]), 0.3);
    // The run ends with 90 % of the force built up.
    EXPECT_GT((c.P_h_old - 1e5) * c.A_h - (c.P_r_old - 1e5) * c.A_r, 0.9 * 0.5e6 * c.A_h);
}

TEST(SirqRun, TrendRecordLayout)
{
    auto d = BranchCircuit(2);
    d->C[1].dir = -1;
    const TRunResult r = RunWithTrend(*d, "sirqtest_layout");
    ASSERT_EQ(r.code, 0);
    ASSERT_GT(r.trend.size(), 2u);
    // Block b, slot i at byte 160 b + 8 i of every 960-byte record. The first
    // record ends the first step dt0 (1e-4 s, here in 1.98 sub-steps) after
    // the valve has switched at 0.01 s.
    auto at = [&](size_t record, int block, int slot) {
        double v;
        std::memcpy(&v, reinterpret_cast<const unsigned char *>(&r.trend[record]) + 160 * block + 8 * slot, 8);
        return v;
    };
    EXPECT_GT(at(0, 0, 0), 0.01);
    EXPECT_LE(at(0, 0, 0), 0.0101 + 1e-9);
    EXPECT_EQ(at(0, 0, 1), at(0, 0, 0));
    EXPECT_EQ(at(0, 1, 1), 0.0);              // distance from the start end
    EXPECT_NEAR(at(0, 4, 1), 0.5, 1e-3);      // retracting: head side still at supply
    EXPECT_NEAR(at(0, 5, 0), 0.5, 1e-3);      // extending: rod side still at supply
    EXPECT_NEAR(at(0, 4, 0), 0.0, 1e-3);
    const size_t last = r.trend.size() - 1;
    EXPECT_NEAR(at(last, 1, 0), 200.0, 1e-9);
    EXPECT_NEAR(at(last, 1, 1), 200.0, 1e-9);
    EXPECT_GE(at(last, 3, 1), -1e6);
    for (int block = 0; block < 6; ++block)
        EXPECT_EQ(at(last, block, 2), 0.0);   // inactive slot
}

TEST(SirqRun, StrokeTimeFollowsValvePressureAndLoad)
{
    auto withValve = [](double area) {
        auto d = BranchCircuit(1);
        d->VLV[0].A_PA = area;
        d->VLV[0].A_AEA = area;
        return d;
    };
    const double small = StrokeTime(withValve(0.7e-6));
    const double medium = StrokeTime(withValve(1.5e-6));
    const double large = StrokeTime(withValve(3e-6));
    EXPECT_GT(small, medium);
    EXPECT_GT(medium, large);

    const double low = StrokeTime(BranchCircuit(1, 1, 0.3));
    const double mid = StrokeTime(BranchCircuit(1, 1, 0.5));
    const double high = StrokeTime(BranchCircuit(1, 1, 0.7));
    EXPECT_GT(low, mid);
    EXPECT_GT(mid, high);

    double previous = 0.0;
    for (double load : {1.0, 10.0, 40.0}) {
        auto d = BranchCircuit(1);
        d->C[0].loadMass = load;
        const double t = StrokeTime(std::move(d));
        EXPECT_GT(t, previous) << load;
        previous = t;
    }
    // A vertical lift is slower than the same load moved horizontally.
    auto up = BranchCircuit(1);
    up->C[0].angleDeg = 90.0;
    up->C[0].loadMass = 20.0;
    auto flat = BranchCircuit(1);
    flat->C[0].loadMass = 20.0;
    EXPECT_GT(StrokeTime(std::move(up)), StrokeTime(std::move(flat)));
}

TEST(SirqRun, TwoCylindersShareTheValve)
{
    const double alone = StrokeTime(BranchCircuit(1));
    auto d = BranchCircuit(2);
    d->C[1].loadMass = 30.0;
    const TRunResult r = RunWithTrend(*d, "sirqtest_two");
    ASSERT_EQ(r.code, 0);
    EXPECT_GT(V(d->C[0].RES_STROKETIME), alone);  // the valve now feeds two
    EXPECT_GT(V(d->C[1].RES_STROKETIME), V(d->C[0].RES_STROKETIME));
    // The light cylinder's columns freeze once it has stopped.
    const TSirqTrendRecord &last = r.trend.back();
    EXPECT_NEAR(V(last.Disp[0]), 200.0, 1e-9);
    EXPECT_LT(V(last.Time[0]), V(last.Time[1]));
    EXPECT_NEAR(V(d->C[0].PubVRES_DSYOYOUAIR), d->C[0].RES_SYOYOUAIR + d->C[1].RES_SYOYOUAIR, 1e-9);
}

TEST(SirqRun, TenCylindersOnAChain)
{
    auto d = BranchCircuit(10, 2);
    d->VEN.dt0 = 2e-4;
    d->VLV[0].A_PA = 5e-6;
    d->VLV[0].A_AEA = 5e-6;
    for (int i = 0; i < 10; ++i)
        d->C[i].dir = (i % 3 == 0) ? -1 : 1;
    const TRunResult r = RunWithTrend(*d, "sirqtest_ten");
    ASSERT_EQ(r.code, 0);
    double total = 0;
    for (int i = 0; i < 10; ++i) {
        const TSirqCylinder &c = d->C[i];
        EXPECT_GT(V(c.RES_STROKETIME), 0.1) << i;
        EXPECT_LT(V(c.RES_STROKETIME), 5.0) << i;
        EXPECT_NEAR(V(r.trend.back().Disp[i]), 200.0, 1e-9) << i;
        total += c.RES_SYOYOUAIR;
    }
    EXPECT_NEAR(V(d->C[0].PubVRES_DSYOYOUAIR), total, 1e-9);
    // The nearest cylinder of the same direction is the first to arrive.
    EXPECT_LT(V(d->C[1].RES_STROKETIME), V(d->C[8].RES_STROKETIME));
}

TEST(SirqRun, ManifoldStations)
{
    auto d = ManifoldCircuit(4);
    d->C[2].active = 0;  // station not checked
    d->C[2].RES_STROKETIME = 123.0;
    d->C[3].dir = -1;
    const TRunResult r = RunWithTrend(*d, "sirqtest_manifold");
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(V(d->C[2].RES_STROKETIME), 123.0);
    for (int i : {0, 1, 3}) {
        EXPECT_GT(V(d->C[i].RES_STROKETIME), 0.1) << i;
        EXPECT_LT(V(d->C[i].RES_STROKETIME), 3.0) << i;
    }
    EXPECT_NEAR(V(d->C[0].RES_STROKETIME), V(d->C[1].RES_STROKETIME), 1e-12);
    EXPECT_LE(V(d->MAN.passage[0].P_old), 600000);
    EXPECT_GE(V(d->MAN.passage[1].P_old), 100000);
    EXPECT_LT(V(d->MAN.passage[1].P_old), 150000);
    // The stations share the supply passage: a smaller one slows them.
    auto narrow = ManifoldCircuit(4);
    narrow->MAN.MANI_AREA = 2e-6;
    narrow->C[2].active = 0;
    narrow->C[3].dir = -1;
    EXPECT_GT(StrokeTime(std::move(narrow)), V(d->C[0].RES_STROKETIME));
}

TEST(SirqRun, CushionAndChokeModels)
{
    struct Case { int cushion, choke, kind; };
    const Case cases[] = {{1, 0, 1}, {2, 0, 1}, {0, 1, 1}, {1, 0, 2}, {1, 0, 3}, {2, 0, 4}};
    for (const Case &c : cases) {
        auto d = ManifoldCircuit(2);
        for (int i = 0; i < 2; ++i) {
            d->C[i].cushion = c.cushion;
            d->C[i].choke = c.choke;
            d->C[i].kind = c.kind;
            d->C[i].Se_cho_h = 1e-6;
            d->C[i].Se_cho_r = 1e-6;
            d->C[i].LOAD_INST = 100.0;
            d->C[i].CONST_SPRING = 150.0;
        }
        d->C[1].dir = -1;
        const TRunResult r = RunWithTrend(*d, "sirqtest_cushion");
        ASSERT_EQ(r.code, 0) << c.cushion << c.choke << c.kind;
        for (int i = 0; i < 2; ++i) {
            const TSirqCylinder &cyl = d->C[i];
            EXPECT_GT(V(cyl.RES_STROKETIME), 0.0) << c.cushion << c.choke << c.kind << i;
            EXPECT_TRUE(std::isfinite(cyl.RES_MAXSPEED));
            EXPECT_GE(V(cyl.P_h_old), 100000 - 1e-6);
            EXPECT_GE(V(cyl.P_r_old), 100000 - 1e-6);
        }
    }
}

TEST(SirqRun, MassBalance)
{
    // Step circuits as the run does and compare the change of the air in them
    // with what passed the valve ports or the manifold ports, and with what the
    // end-of-step pressure bounds took away or added.
    struct Case { const char *name; std::unique_ptr<TSirqData> d; };
    Case cases[] = {{"branch", BranchCircuit(3, 1)}, {"chain", BranchCircuit(3, 2)},
                    {"manifold", ManifoldCircuit(3)}};
    for (Case &c : cases) {
        TSirqData &d = *c.d;
        d.C[1].dir = -1;
        ASSERT_EQ(PrepareFirstPass(d), 0);
        const TSirqStepRecords step{d.C, d.T, &d.RUN, &d.VEN, &d.OUT};
        const double dt = d.OUT.dt;
        const double m0 = AirMass(d, false);
        double ports = 0.0, bounds = 0.0;
        for (int s = 0; s < 4000; ++s) {
            if (d.RUN.manifoldFlag == 1) {
                ManiCal(&d.MAN, &d.RUN, &d.OUT);
                for (const TSirqPassage &p : d.MAN.passage)
                    ports -= p.G_out * dt;
            }
            TubeCal(d.T, &d.MAN, &d.RUN, &d.OUT);
            CylinderStep(step);
            for (int k = 0; k < kSirqMaxTubes; ++k) {
                const TSirqSegment &t = d.T[k][0];
                if (t.used == 1 && (t.next == kSirqLinkSupplyPort || t.next == kSirqLinkExhaustPort)) {
                    ports -= d.T[k][t.n - 2].G_new * dt;
                }
            }
            const double before = AirMass(d, true);
            DataExchange(d.C, d.T, &d.MAN, &d.RUN);
            bounds += AirMass(d, false) - before;
        }
        ASSERT_EQ(V(d.OUT.resultCode), 0);
        // Passages take the tubes' end flows one step late.
        double pending = 0.0;
        for (const TSirqPassage &p : d.MAN.passage)
            pending += d.RUN.manifoldFlag == 1 ? p.G_in * dt : 0.0;
        const double m1 = AirMass(d, false) + pending;
        EXPECT_GT(std::fabs(ports), 1e-4) << c.name;
        EXPECT_NEAR(m1 - m0, ports + bounds, 3e-3 * std::fabs(m1 - m0) + 1e-8) << c.name;
        EXPECT_LT(std::fabs(bounds), 0.05 * std::fabs(m1 - m0)) << c.name;
        for (int i = 0; i < 3; ++i)
            EXPECT_GT(std::fabs(d.C[i].x_old - d.C[i].x0), 0.005) << c.name << i;
    }
}
