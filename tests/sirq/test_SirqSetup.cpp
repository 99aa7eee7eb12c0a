#include "Dataexchange.h"
#include "SirqGoldenCases.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sirq;
using namespace sirqtest;

namespace {

double Area(double d) { return 3.14159 * d * d / 4.0; }

} // namespace

TEST(SirqSetup, TubeSegmentation)
{
    struct Case { double length, tubLC; int mi; int segments; double dx; };
    const Case cases[] = {
        {30.0, 1.0, 0, 28, 30.0 / 28},  // capped at 28 segments
        {5.5, 1.0, 0, 5, 1.1},          // whole segments of at least lc
        {0.3, 1.0, 0, 1, 1.0},          // shorter than lc: one segment of lc
        {4.0, 1.0, 1, 1, 4.0},          // one segment of the full length
        {2.0, 0.0, 0, 10, 0.2},         // lc from the table (stroke 0.2, 4 m in all)
    };
    for (const Case &c : cases) {
        auto d = BranchCircuit(1);
        d->VEN.tubLC = c.tubLC;
        d->VEN.MI = c.mi;
        d->T[1][0].length = c.length;
        PrepareFirstPass(*d);
        const TSirqSegment &t = d->T[1][0];
        EXPECT_EQ(V(t.n), c.segments + 2) << c.length;
        EXPECT_NEAR(V(t.dx), c.dx, 1e-12) << c.length;
        EXPECT_NEAR(V(t.Vc), Area(0.004) * c.dx, 1e-15) << c.length;
    }
}

TEST(SirqSetup, SegmentLengthTable)
{
    struct Case { double stroke, tubes, lc; };
    const Case cases[] = {
        {0.05, 1.0, 0.1}, {0.1, 2.0, 0.1}, {0.1, 2.01, 0.2}, {0.2, 12.0, 0.6},
        {0.5, 5.0, 0.3}, {1.0, 20.0, 1.0}, {1.5, 3.0, 0.5}, {2.0, 16.0, 1.2},
        // Beyond the table the nearest cell applies.
        {3.0, 40.0, 1.2}, {0.0, 0.0, 0.1}, {-1.0, -1.0, 0.1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SegmentLengthTable(c.stroke, c.tubes), c.lc) << c.stroke << " " << c.tubes;
}

TEST(SirqSetup, StartCheckReportsTheHighestFailingCylinder)
{
    auto d = BranchCircuit(6);
    // Cylinders 2 and 5 are held by friction; cylinder 4 hangs vertically
    // under a load its force can lift.
    d->C[1].FRIC1_STA = 1e5;
    d->C[4].loadCFT = 1000.0;
    d->C[3].angleDeg = 90.0;
    d->C[3].loadMass = 30.0;
    EXPECT_EQ(PrepareFirstPass(*d), 5);
    EXPECT_EQ(V(d->C[1].RES_STROKETIME), 0.0);
    EXPECT_EQ(V(d->C[4].RES_STROKETIME), 0.0);

    // The start check uses the force of the whole piston area against friction,
    // load friction and gravity.
    auto v = BranchCircuit(1);
    v->C[0].angleDeg = 90.0;
    v->C[0].loadCFT = 0.0;
    const double force = Area(0.04) * 600000 - (Area(0.04) - Area(0.016)) * 100000
                         - Area(0.016) * 100000;
    const double rodMass = 0.0016 * 0.2 * 1000 + 0.3;
    v->C[0].loadMass = (force - 20.0) / 9.81 - rodMass - 0.5;
    EXPECT_EQ(PrepareFirstPass(*v), 0);
    v->C[0].loadMass += 1.0;
    EXPECT_EQ(PrepareFirstPass(*v), 1);
}

TEST(SirqSetup, PathsByPipingPattern)
{
    struct Case { int pattern; double expectHead; int quick; };
    // Head supplied through its speed controller; rod exhausting through the
    // element the pattern names. Speed controller: free 4e-6, controlled 3e-6
    // at 50 %; quick exhaust: in 5e-6, exhaust 6e-6 at 50 %.
    auto d = BranchCircuit(1);
    d->C[0].A_inH = 8e-6;
    d->C[0].A_outR = 8e-6;
    for (int k = 0; k < 2; ++k) {
        d->SPC[k] = {0.5, 4e-6, 0.4, 3e-6, 0.35};
        d->QEV[k] = {0.5, 5e-6, 0.45, 6e-6, 0.5};
        d->T[k][0].d = 0.01;  // no bore cap
    }
    TSirqResult out{};
    auto series = [&](double c1, double b1, double c2, double b2) {
        double C = 0, b = 0;
        SeriesComposeCb(&d->VEN, &out, c1, b1, c2, b2, C, b);
        return C;
    };
    for (int pattern = 1; pattern <= 6; ++pattern) {
        d->C[0].patternH = pattern;
        d->C[0].patternR = pattern;
        PrepareFirstPass(*d);
        const TSirqCylinder &c = d->C[0];
        double head = 8e-6, rod = 8e-6;
        switch (pattern) {
        case 2: head = series(1.5e-6, 0.35, 8e-6, 0.3); rod = series(8e-6, 0.3, 4e-6, 0.4); break;
        case 3: head = series(4e-6, 0.4, 8e-6, 0.3); rod = series(8e-6, 0.3, 1.5e-6, 0.35); break;
        case 4: head = series(1.5e-6, 0.35, 8e-6, 0.3); rod = series(8e-6, 0.3, 1.5e-6, 0.35); break;
        case 5: head = series(5e-6, 0.45, 8e-6, 0.3); rod = series(8e-6, 0.3, 3e-6, 0.5); break;
        case 6: {
            // The speed controller counts unthrottled on the supply side.
            double C = 0, b = 0;
            SeriesComposeCb(&d->VEN, &out, 3e-6, 0.35, 5e-6, 0.45, C, b);
            head = series(C, b, 8e-6, 0.3);
            rod = series(8e-6, 0.3, 3e-6, 0.5);
            break;
        }
        }
        EXPECT_DOUBLE_EQ(V(c.Se_h), head) << pattern;
        EXPECT_DOUBLE_EQ(V(c.Se_h0), head) << pattern;
        EXPECT_DOUBLE_EQ(V(c.Se_r), rod) << pattern;
        EXPECT_EQ(V(c.Nquk_h), 0) << pattern;
        EXPECT_EQ(V(c.Nquk_r), pattern >= 5 ? 1 : 0) << pattern;
    }
    // A pattern without an element is the port restriction itself.
    d->C[0].patternH = 0;
    PrepareFirstPass(*d);
    EXPECT_EQ(V(d->C[0].Se_h), 8e-6);
}

TEST(SirqSetup, BoreCapKeepsCriticalRatio)
{
    auto d = BranchCircuit(1);
    d->T[1][0].d = 0.001;
    PrepareFirstPass(*d);
    const double cap = 0.2 * 0.7853975 * 0.001 * 0.001;
    EXPECT_DOUBLE_EQ(V(d->C[0].Se_h), cap);
    EXPECT_DOUBLE_EQ(V(d->C[0].Se_h0), cap);
    EXPECT_EQ(V(d->C[0].b_h), 0.3);
    EXPECT_EQ(V(d->C[0].Se_r), 2e-6);
}

TEST(SirqSetup, PressureClampAtEndOfStep)
{
    auto d = BranchCircuit(1);
    PrepareFirstPass(*d);
    TSirqCylinder &c = d->C[0];
    // Head supplied: capped at the supply; rod exhausting: not below atmosphere.
    c.P_h_new = 650000;
    c.P_hc_new = 590000;
    c.P_r_new = 90000;
    c.P_rc_new = 120000;
    DataExchange(d->C, d->T, &d->MAN, &d->RUN);
    EXPECT_EQ(V(c.P_h_old), 600000);
    EXPECT_EQ(V(c.P_hc_old), 590000);
    EXPECT_EQ(V(c.P_r_old), 100000);
    EXPECT_EQ(V(c.P_rc_old), 120000);

    auto m = ManifoldCircuit(1);
    PrepareFirstPass(*m);
    m->MAN.passage[0].P_new = 700000;
    m->MAN.passage[1].P_new = 50000;
    m->MAN.passage[2].P_new = 150000;
    DataExchange(m->C, m->T, &m->MAN, &m->RUN);
    EXPECT_EQ(V(m->MAN.passage[0].P_old), 600000);
    EXPECT_EQ(V(m->MAN.passage[1].P_old), 100000);
    EXPECT_EQ(V(m->MAN.passage[2].P_old), 150000);
}

TEST(SirqSetup, BranchLinksAndJunctions)
{
    auto d = BranchCircuit(3, 1);
    d->C[1].dir = -1;  // retracting: its supply tube is still tube 3
    d->C[2].kind = 3;  // head port only, extending: tube 4 idle
    for (int k = 0; k < 6; ++k)
        d->T[k][0].d = 0.006;
    d->T[21][0].d = 0.006 * std::sqrt(2.0);
    PrepareFirstPass(*d);
    EXPECT_EQ(V(d->C[1].tubeH), 2);
    EXPECT_EQ(V(d->C[1].tubeR), 3);
    EXPECT_EQ(V(d->C[2].tubeR), -1);
    EXPECT_EQ(V(d->T[4][0].used), 0);
    EXPECT_EQ(V(d->T[4][0].next), kSirqLinkExhaustPort);
    EXPECT_EQ(V(d->T[5][0].next), 21);
    EXPECT_EQ(V(d->T[0][0].next), 20);
    EXPECT_EQ(V(d->T[20][0].next), kSirqLinkExhaustPort);
    EXPECT_EQ(V(d->T[21][0].next), kSirqLinkSupplyPort);
    EXPECT_EQ(V(d->T[21][0].flowSense), 1);
    EXPECT_EQ(V(d->T[20][0].flowSense), -1);
    EXPECT_EQ(V(d->T[3][0].flowSense), 1);
    // The retracting cylinder's head port is tube 2.
    EXPECT_EQ(V(d->T[2][0].portSide), 1);
    EXPECT_EQ(V(d->T[3][0].portSide), -1);
    EXPECT_EQ(V(d->T[3][1].P_old), 100000);
    // Three tubes of area A share a receiver of area 2A.
    const double a = Area(0.006);
    for (int k : {1, 3, 5})
        EXPECT_NEAR(V(d->T[k][0].Se_v), 0.8 * 0.2 * 2 * a / 3, 1e-12) << k;
    // Two tubes share tube 20 of the same area.
    EXPECT_NEAR(V(d->T[0][0].Se_v), 0.8 * 0.2 * a / 2, 1e-12);
    EXPECT_EQ(V(d->T[0][0].P_port), 100000);
    // Tubes start at the pressure of the side they serve.
    EXPECT_EQ(V(d->T[1][1].P_old), 100000);
    EXPECT_EQ(V(d->T[0][1].P_old), 600000);
    EXPECT_EQ(V(d->T[21][1].P_old), 100000);
    EXPECT_EQ(V(d->T[20][1].P_old), 600000);
}

TEST(SirqSetup, ChainLinks)
{
    auto d = BranchCircuit(3, 2);
    PrepareFirstPass(*d);
    // Cylinder 0 behind stretch 0; cylinders 1 and 2 share stretch 1.
    EXPECT_EQ(V(d->T[0][0].next), 20);
    EXPECT_EQ(V(d->T[1][0].next), 21);
    EXPECT_EQ(V(d->T[2][0].next), 22);
    EXPECT_EQ(V(d->T[4][0].next), 22);
    EXPECT_EQ(V(d->T[5][0].next), 23);
    EXPECT_EQ(V(d->T[22][0].next), 20);
    EXPECT_EQ(V(d->T[23][0].next), 21);
    EXPECT_EQ(V(d->T[20][0].next), kSirqLinkExhaustPort);
    EXPECT_EQ(V(d->T[21][0].next), kSirqLinkSupplyPort);
    for (int k = 20; k <= 23; ++k)
        EXPECT_EQ(V(d->T[k][0].used), 1) << k;
    EXPECT_EQ(V(d->T[24][0].used), 0);
}

TEST(SirqSetup, ManifoldLinks)
{
    struct Case { int dir; double port; int kind; int evenNext, oddNext; int evenUsed, oddUsed; };
    const Case cases[] = {
        {+1, 1.0, 2, -4, -3, 1, 1}, {+1, 2.0, 2, -5, -3, 1, 1}, {-1, 1.0, 2, -3, -5, 1, 1},
        {-1, 2.0, 2, -3, -4, 1, 1}, {+1, 1.0, 3, -2, -3, 1, 1}, {-1, 1.0, 4, -1, -5, 1, 1},
    };
    for (const Case &c : cases) {
        auto d = ManifoldCircuit(2);
        d->C[1].dir = c.dir;
        d->VLV[1].portCode = c.port;
        d->VLV[1].kind = c.kind;
        PrepareFirstPass(*d);
        EXPECT_EQ(V(d->T[2][0].next), c.evenNext) << c.dir << " " << c.port << " " << c.kind;
        EXPECT_EQ(V(d->T[3][0].next), c.oddNext) << c.dir << " " << c.port << " " << c.kind;
        EXPECT_EQ(V(d->T[2][0].station), 1);
    }
    // Single-acting, extending, head port only: tube 2i is not used.
    auto s = ManifoldCircuit(1);
    s->C[0].kind = 3;
    s->VLV[0].kind = 3;
    PrepareFirstPass(*s);
    EXPECT_EQ(V(s->T[0][0].used), 0);
    EXPECT_EQ(V(s->T[0][0].length), 0.0);
    EXPECT_EQ(V(s->T[1][0].next), kSirqLinkManiSupply);
    // Passage volumes and the exhaust port through the silencer.
    auto m = ManifoldCircuit(4);
    PrepareFirstPass(*m);
    EXPECT_DOUBLE_EQ(V(m->MAN.passage[0].Vp), 10 * 10e-6 + 4 * 5e-6);
    EXPECT_DOUBLE_EQ(V(m->MAN.passage[2].Vp), V(m->MAN.passage[1].Vp));
    EXPECT_LT(V(m->MAN.passage[1].Se_p), 8e-6);
    m->MAN.MANI_EXH_SIL_AREA = 3e-6;
    m->MAN.MANI_EXH_SIL_RATIO = 0.25;
    PrepareFirstPass(*m);
    EXPECT_EQ(V(m->MAN.passage[1].Se_p), 3e-6);
    EXPECT_EQ(V(m->MAN.passage[2].b_p), 0.25);
}

TEST(SirqSetup, CylinderAreasByConstruction)
{
    struct Case { int kind, cushion, choke; double Ah, Ahc, Ar, Arc; int calcH, calcR; };
    const double aD = Area(0.04), ad = Area(0.016), aR = Area(0.02);
    const Case cases[] = {
        {1, 0, 0, aD, 0, aD - ad, 0, 1, 1},
        {1, 1, 0, aR, aD - aR, aR - ad, aD - aR, 1, 1},
        {1, 0, 1, aD, aD, aD - ad, aD - ad, 1, 1},
        {2, 2, 0, aD - ad, 0, aD - ad, 0, 1, 1},
        {3, 1, 0, aD, 0, aD - ad, 0, 1, 0},
        {4, 0, 0, aD, 0, aD - ad, 0, 0, 1},
    };
    for (const Case &c : cases) {
        auto d = BranchCircuit(1);
        d->C[0].kind = c.kind;
        d->C[0].cushion = c.cushion;
        d->C[0].choke = c.choke;
        PrepareFirstPass(*d);
        const TSirqCylinder &r = d->C[0];
        EXPECT_NEAR(V(r.A_h), c.Ah, 1e-15) << c.kind << c.cushion << c.choke;
        EXPECT_NEAR(V(r.A_hc), c.Ahc, 1e-15) << c.kind << c.cushion << c.choke;
        EXPECT_NEAR(V(r.A_r), c.Ar, 1e-15) << c.kind << c.cushion << c.choke;
        EXPECT_NEAR(V(r.A_rc), c.Arc, 1e-15) << c.kind << c.cushion << c.choke;
        EXPECT_EQ(V(r.calORnocal_h), c.calcH);
        EXPECT_EQ(V(r.calORnocal_r), c.calcR);
        // Dead volumes: the larger of length x area and the catalogue volume, times 3.
        EXPECT_NEAR(V(r.V0_h), std::max(0.005 * c.Ah, 5e-6) * 3.0, 1e-15);
    }
}
