#include "Cylindercal.h"
#include "Manical.h"
#include "Outputvarcal1.h"
#include "SirqTestCircuit.h"
#include "Tubecal.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sirq;
using namespace sirqtest;

TEST(SirqModels, PistonHoldsAndStopsAtTheEnds)
{
    struct Case { double x, v, pHead, pRod; int dir; double xAfter, vAfter, aAfter; };
    const double L = 0.2;
    const Case cases[] = {
        // At rest at the head end without enough force: no backward motion.
        {0.0, 0.0, 100000, 600000, 1, 0.0, 0.0, 0.0},
        // Running into the stroke end: stops dead there.
        {0.19995, 1.0, 600000, 100000, 1, L, 0.0, 0.0},
        // Held at the stroke end while the supply still pushes.
        {L, 0.0, 600000, 100000, 1, L, 0.0, 0.0},
        // Retracting from the end: friction holds against a pushing head.
        {L, 0.0, 600000, 600000, -1, L, 0.0, 0.0},
    };
    for (const Case &c : cases) {
        auto d = BranchCircuit(1);
        d->C[0].dir = c.dir;
        PrepareFirstPass(*d);
        TSirqCylinder &cyl = d->C[0];
        cyl.x_old = c.x;
        cyl.v_old = c.v;
        cyl.P_h_old = c.pHead;
        cyl.P_r_old = c.pRod;
        cyl.P_hc_old = c.pHead;
        cyl.P_rc_old = c.pRod;
        PistonMotion(0, d->C, &d->OUT);
        EXPECT_NEAR(V(cyl.x_new), c.xAfter, 1e-12) << c.x << " " << c.v;
        EXPECT_EQ(V(cyl.v_new), c.vAfter) << c.x << " " << c.v;
        EXPECT_EQ(V(cyl.a_new), c.aAfter) << c.x << " " << c.v;
    }
    // Free to move: a = F / M, v and then x from the new velocity.
    auto d = BranchCircuit(1);
    PrepareFirstPass(*d);
    TSirqCylinder &cyl = d->C[0];
    cyl.x_old = 0.1;
    cyl.v_old = 0.5;
    cyl.P_h_old = 400000;
    cyl.P_r_old = 200000;
    const double F = cyl.A_h * 400000 - cyl.A_r * 200000 - (cyl.A_h - cyl.A_r) * 100000 - 1.5 * 10 * 0.5
                     - (0.1 * cyl.M * 9.81 + 15.0);
    PistonMotion(0, d->C, &d->OUT);
    EXPECT_NEAR(V(cyl.a_new), F / cyl.M, 1e-9);
    EXPECT_NEAR(V(cyl.v_new), 0.5 + 1e-4 * F / cyl.M, 1e-12);
    EXPECT_NEAR(V(cyl.x_new), 0.1 + 1e-4 * cyl.v_new, 1e-15);
}

TEST(SirqModels, TubeEnds)
{
    auto d = BranchCircuit(1);
    ASSERT_EQ(PrepareFirstPass(*d), 0);
    TSirqSegment *t = d->T[1];  // head tube: charged from the common supply tube
    const int n = t[0].n;
    // The supply side has fallen below the tube: no flow back into the port.
    for (int j = 0; j < n; ++j)
        t[j].P_old = 500000;
    t[n - 1].P_old = 300000;
    TubeCal(d->T, &d->MAN, &d->RUN, &d->OUT);
    EXPECT_EQ(V(t[n - 2].G_new), 0.0);
    EXPECT_EQ(V(t[n - 2].u_new), 0.0);

    // Inflow faster than sound is held at 340 m/s.
    for (int j = 0; j < n; ++j) {
        t[j].P_old = 101000;
        t[j].G_new = 0.0;
    }
    t[n - 1].P_old = 600000;
    t[0].Se_v = 1e-3;
    TubeCal(d->T, &d->MAN, &d->RUN, &d->OUT);
    EXPECT_EQ(V(t[n - 2].u_new), -kSpeedLimit);
    EXPECT_NEAR(V(t[n - 2].G_new), -101000 / (287 * 293.15) * 340 * t[0].A, 1e-12);
    // The inner node next to the far end gains what entered.
    EXPECT_GT(V(t[n - 2].P_new), 101000);
}

TEST(SirqModels, ManifoldPassageAtRest)
{
    auto d = ManifoldCircuit(2);
    ASSERT_EQ(PrepareFirstPass(*d), 0);
    TSirqPassage &p = d->MAN.passage[1];
    p.P_old = 100000;  // exhaust passage at atmosphere: no port flow
    p.G_in = 0.0;
    ManiCal(&d->MAN, &d->RUN, &d->OUT);
    EXPECT_EQ(V(p.P_new), 100000);
    EXPECT_EQ(V(p.G_out), 0.0);
    // Inflow raises the passage pressure, then the sums start again.
    p.P_old = 150000;
    p.G_in = 0.01;
    ManiCal(&d->MAN, &d->RUN, &d->OUT);
    EXPECT_GT(V(p.G_out), 0.0);
    EXPECT_NEAR(V(p.P_new), 150000 + 287 * 293.15 * (0.01 - p.G_out) * 1e-4 / p.Vp, 1e-6);
    EXPECT_EQ(V(p.G_in), 0.0);
}

TEST(SirqModels, QuickExhaustVentsTheChamber)
{
    auto d = BranchCircuit(1);
    d->C[0].patternR = 5;
    d->QEV[0] = {1.0, 3e-6, 0.4, 3e-6, 0.4};
    ASSERT_EQ(PrepareFirstPass(*d), 0);
    TSirqCylinder &c = d->C[0];
    ASSERT_EQ(V(c.Nquk_r), 1);
    const TSirqStepRecords step{d->C, d->T, &d->RUN, &d->VEN, &d->OUT};
    TSirqSegment *t = d->T[c.tubeR];
    // Until the line has fallen by the opening difference the valve stays shut.
    t[1].P_old = 600000 - 10000;
    c.V_r = (c.L - c.x_old) * c.A_r + c.V0_r;
    RodChamberStep(0, step, c.A_r);
    EXPECT_EQ(V(c.G_r), 0.0);
    EXPECT_EQ(V(t[0].G_new), 0.0);
    t[1].P_old = 600000 - 30000;
    RodChamberStep(0, step, c.A_r);
    EXPECT_GT(V(c.G_r), 0.0);
    EXPECT_LT(V(c.P_r_new), 600000);
    EXPECT_EQ(V(t[0].G_new), 0.0);  // the tube receives nothing
    // The chamber does not fall below atmosphere.
    c.P_r_old = 100500;
    RodChamberStep(0, step, c.A_r);
    EXPECT_GE(V(c.P_r_new), 100000);
}

TEST(SirqModels, EndSpeedFromTheSpeedHistory)
{
    auto d = BranchCircuit(1);
    PrepareFirstPass(*d);
    TSirqCylinder &c = d->C[0];
    struct Case { std::vector<double> speeds; double recorded, expected; };
    const Case cases[] = {
        // Steady at the end: the last tracked speed.
        {{100, 300, 500, 505, 503, 501, 502, 504, 500, 503, 502, 501}, 480.0, 501.0},
        // Peak of 800 and falling: raised to the mean with the peak.
        {{100, 400, 800, 700, 600, 500, 450, 400, 350, 300, 250, 200}, 200.0, 500.0},
        // Above the last peak: kept.
        {{100, 400, 800, 700, 600, 500, 450, 400, 350, 300, 250, 200}, 900.0, 900.0},
    };
    for (const Case &k : cases) {
        TSpeedTracker tracker{};
        c.x_new = 0.1;  // before the end
        for (double s : k.speeds) {
            c.v_old = s / 1000.0;
            TrackSpeeds(tracker, d->C, &d->RUN);
        }
        c.RES_ENDSPEED = k.recorded;
        CorrectEndSpeeds(tracker, d->C, &d->RUN);
        EXPECT_DOUBLE_EQ(V(c.RES_ENDSPEED), k.expected) << k.recorded;
    }
}

TEST(SirqModels, CushionChamberSplitsAndMerges)
{
    auto d = BranchCircuit(1);
    d->C[0].cushion = 1;
    ASSERT_EQ(PrepareFirstPass(*d), 0);
    const TSirqStepRecords step{d->C, d->T, &d->RUN, &d->VEN, &d->OUT};
    TSirqCylinder &c = d->C[0];
    // Extending from x = 0, inside the head cushion: the chamber splits off.
    CushionCylinderStep(0, step);
    EXPECT_EQ(V(c.cushIn_h), 1.0);
    EXPECT_GT(V(c.V_hc), 0.0);
    // Leaving the zone merges the two chambers at the mixing pressure.
    c.x_old = 0.02;
    c.P_h_old = 300000;
    c.P_hc_old = 200000;
    const double vh = c.A_h * 0.02 + c.V0_h, vhc = c.A_hc * 0.02 + c.V0_hc;
    CushionCylinderStep(0, step);
    EXPECT_EQ(V(c.cushOut_h), 1.0);
    EXPECT_NEAR(V(c.P_h_old), (300000 * vh + 200000 * vhc) / (vh + vhc), 1e-6);
    EXPECT_EQ(V(c.P_hc_new), V(c.P_h_new));
}
