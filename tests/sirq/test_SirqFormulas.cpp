/*
 * Checks the flow, pressure, friction and pipe formulas against worked values or against their
 * equations written out again. Env supplies the reference state, and the functions that can fail
 * return 1 after writing their output argument and 0 when there is no result. Sentinel values in
 * the output variables show that a failed call leaves them alone. The coupled flows have no
 * expected numbers of their own: they are fed back into the pressure formulas, which must then end
 * at one pressure.
 */
#include "Subcal.h"
#include "Tubecal.h"

#include "SirqValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace sirq;
using sirqtest::V;

namespace {

// The default T equals T0, so a correction by their ratio drops out of the expected numbers. Tests
// of a bad temperature or a zero step pass their own values.
struct Env {
    TSirqRunInput RUN{};
    TSirqResult OUT{};
    TSirqCalcPara VEN{};
    Env(double T = 293.15, double dt = 1e-4)
    {
        RUN.temperature = T;
        OUT.T0 = 293.15;
        OUT.rho0 = 1.185;
        OUT.dt = dt;
        VEN.CORSE = 1.0;
    }
};

} // namespace

TEST(SirqFormulas, IsoMassFlowValues)
{
    Env e;
    struct Case { double C, b, p1, p2, expected; };
    // The choked rows equal 5e-6 * 600000 * 1.185 / 100 = 0.03555. With r = 2/3 and b = 0.528, (r
    // - b) / (1 - b) is 0.2938, and sqrt(1 - 0.2938^2) = 0.9559 lowers the flow to 0.033981.
    // Swapped pressures change only the sign.
    const Case cases[] = {
        {5e-6, 0.528, 600000, 100000, 0.03555},    // choked
        {5e-6, 0.528, 600000, 400000, 0.033981},   // subsonic, r = 2/3
        {5e-6, 0.528, 600000, 600000, 0.0},        // no pressure difference
        {5e-6, 0.5, 600000, 300000, 0.03555},      // r equal to b counts as choked
        {5e-6, 0.528, 100000, 600000, -0.03555},   // reverse flow
        {5e-6, 0.528, 400000, 600000, -0.033981},
        {0.0, 0.528, 600000, 100000, 0.0},         // closed restriction
    };
    for (const Case &c : cases) {
        // Differs from every expected value, so a row expecting 0.0 passes only if the zero is
        // really written.
        double G = 99.0;
        ASSERT_EQ(IsoMassFlow(&e.RUN, &e.OUT, c.C, c.b, c.p1, c.p2, G), 1);
        EXPECT_NEAR(G, c.expected, 2e-6) << c.p1 << " -> " << c.p2;
    }
}

TEST(SirqFormulas, IsoMassFlowFailsWithoutWriting)
{
    Env negative(-10.0);
    double G = 7.0;
    EXPECT_EQ(IsoMassFlow(&negative.RUN, &negative.OUT, 5e-6, 0.5, 600000, 100000, G), 0);
    Env zero(0.0);
    EXPECT_EQ(IsoMassFlow(&zero.RUN, &zero.OUT, 5e-6, 0.5, 600000, 100000, G), 0);
    // Here r = -200000 / -100000 = 2, which gives (2 - 0.5) / (1 - 0.5) = 3 and a radicand of 1 -
    // 9 = -8.
    Env e;
    // Negative pressures make the subsonic radicand negative.
    EXPECT_EQ(IsoMassFlow(&e.RUN, &e.OUT, 5e-6, 0.5, -100000, -200000, G), 0);
    EXPECT_EQ(G, 7.0);
}

TEST(SirqFormulas, SeriesComposition)
{
    Env e;
    double C = -1, b = -1;
    // Both blocked: result code 3 (4 with the other method), blocked path.
    EXPECT_EQ(SeriesComposeCb(&e.VEN, &e.OUT, 0.0, 0.3, 0.0, 0.4, C, b), 1);
    EXPECT_EQ(V(e.OUT.resultCode), 3);
    EXPECT_EQ(C, 0.0);
    EXPECT_EQ(b, 0.0);
    // CORSE stays 0 until it is set back to 1 below, so the checks with one blocked element and
    // with b = 0.5 run without the method switch too.
    e.VEN.CORSE = 0.0;
    SeriesComposeCb(&e.VEN, &e.OUT, 0.0, 0.3, 0.0, 0.4, C, b);
    EXPECT_EQ(V(e.OUT.resultCode), 4);

    // One blocked element: blocked path with the other element's b.
    e.OUT.resultCode = 0;
    SeriesComposeCb(&e.VEN, &e.OUT, 0.0, 0.3, 2e-6, 0.4, C, b);
    EXPECT_EQ(C, 0.0);
    EXPECT_EQ(b, 0.4);
    SeriesComposeCb(&e.VEN, &e.OUT, 2e-6, 0.3, 0.0, 0.4, C, b);
    EXPECT_EQ(C, 0.0);
    EXPECT_EQ(b, 0.3);
    // The code was cleared before the last two calls, so one blocked element alone must not report
    // anything.
    EXPECT_EQ(V(e.OUT.resultCode), 0);

    // Without the method switch: b = 0.5 and a conductance below both.
    SeriesComposeCb(&e.VEN, &e.OUT, 2e-6, 0.3, 3e-6, 0.4, C, b);
    EXPECT_EQ(b, 0.5);
    EXPECT_LT(C, 2e-6);
    EXPECT_GT(C, 1e-6);

    e.VEN.CORSE = 1.0;
    // rho = C1 / (C2 b1) <= 1: C = C1, b from both elements.
    const double C1 = 1e-6, b1 = 0.5, C2 = 4e-6, b2 = 0.3;
    // rho is 1e-6 / (4e-6 * 0.5) = 0.5, and the expected b is 1 - (0.5 + 0.7 / 16) = 0.45625.
    SeriesComposeCb(&e.VEN, &e.OUT, C1, b1, C2, b2, C, b);
    EXPECT_DOUBLE_EQ(C, C1);
    EXPECT_DOUBLE_EQ(b, 1.0 - C1 * C1 * ((1 - b1) / (C1 * C1) + (1 - b2) / (C2 * C2)));

    // rho > 1: the series conductance lies below both elements.
    SeriesComposeCb(&e.VEN, &e.OUT, 4e-6, 0.5, 2e-6, 0.3, C, b);
    // rho = 4 and s = 17, so C = 2e-6 * 4 * (2 + 2) / 17, about 1.88e-6.
    const double rho = 4e-6 / (2e-6 * 0.5);
    const double s = rho * rho + 1.0;
    EXPECT_DOUBLE_EQ(C, 2e-6 * rho * (rho * 0.5 + 0.5 * std::sqrt(s - 1.0)) / s);
    EXPECT_LT(C, 2e-6);

    double untouched = 42.0, ub = 42.0;
    // b1 = 0 would make the divisor C2 b1 of rho zero.
    EXPECT_EQ(SeriesComposeCb(&e.VEN, &e.OUT, 4e-6, 0.0, 2e-6, 0.3, untouched, ub), 0);
    EXPECT_EQ(untouched, 42.0);
}

TEST(SirqFormulas, VolumeAndChamberPressure)
{
    Env e;
    double p = 0;
    ASSERT_EQ(VolumePressure(&e.RUN, &e.OUT, 300000, 0.01, 0.01, 1e-5, p), 1);
    EXPECT_EQ(p, 300000);
    // The inflow of one step adds 84134 * 0.01 * 10 = 8413.4 Pa.
    ASSERT_EQ(VolumePressure(&e.RUN, &e.OUT, 300000, 0.01, 0.0, 1e-5, p), 1);
    EXPECT_DOUBLE_EQ(p, 287.0 * 293.15 * 0.01 * (1e-4 / 1e-5) + 300000);
    double kept = 5.0;
    EXPECT_EQ(VolumePressure(&e.RUN, &e.OUT, 300000, 0.01, 0.0, 0.0, kept), 0);
    EXPECT_EQ(kept, 5.0);
    // A growing closed chamber loses pressure in proportion to its growth.
    ASSERT_EQ(ChamberPressure(&e.RUN, &e.OUT, 500000, 0, 0, 1e-4, 1e-3, 1.0, p), 1);
    // The wall sweeps 1e-3 * 1.0 * 1e-4 = 1e-7 in the step, a thousandth of the volume, so the
    // pressure falls by 500 to 499500.
    EXPECT_DOUBLE_EQ(p, 500000 - 500000 * 1e-3 * 1.0 * 1e-4 / 1e-4);
}

TEST(SirqFormulas, CoupledFlowsLeaveOnePressure)
{
    Env e;
    const double rt = 287.0 * 293.15;
    // Chamber (moving wall) coupled to a tube cell that loses 0.002 kg/s.
    const double p1 = 400000, dp = 20000, V1 = 5e-5, V2 = 2e-6, A1 = 1e-3, v = 0.3;
    double G = 0, pa = 0, pb = 0;
    // G must bring both volumes to one pressure at the end of the step, although the cell starts
    // 20000 above the chamber. It counts as outflow of the chamber and inflow of the cell, as the
    // two calls below use it.
    ASSERT_EQ(CoupledFlow2(&e.RUN, &e.OUT, p1, 0.001, 0.002, V1, V2, A1, 0.0, v, dp, G), 1);
    ChamberPressure(&e.RUN, &e.OUT, p1, 0.001, G, V1, A1, v, pa);
    ChamberPressure(&e.RUN, &e.OUT, p1 + dp, G, 0.002, V2, 0.0, v, pb);
    EXPECT_NEAR(pa, pb, 1e-6 * pa);

    // Three volumes in a chain end at one pressure.
    const double V3 = 3e-6, dp23 = -5000, A2 = 2e-4;
    double G12 = 0, G23 = 0, q1 = 0, q2 = 0, q3 = 0;
    ASSERT_EQ(CoupledFlow3(&e.RUN, &e.OUT, p1, 0.002, V1, V2, V3, A1, A2, v, dp, dp23, G12), 1);
    // Needs G12 from the call before it: the first flow fixes the end pressure of volume 1, and
    // G23 then has to bring volume 3 to that pressure. The three start at 400000, 420000 and
    // 415000.
    ASSERT_EQ(CoupledFlow3Second(&e.RUN, &e.OUT, p1, G12, 0.002, V1, V3, A1, v, dp, dp23, G23), 1);
    ChamberPressure(&e.RUN, &e.OUT, p1, 0.0, G12, V1, A1, v, q1);
    ChamberPressure(&e.RUN, &e.OUT, p1 + dp, G12, G23, V2, A2, v, q2);
    VolumePressure(&e.RUN, &e.OUT, p1 + dp + dp23, G23, 0.002, V3, q3);
    EXPECT_NEAR(q1, q2, 1e-6 * q1);
    EXPECT_NEAR(q1, q3, 1e-6 * q1);
    (void)rt;

    double kept = 3.0;
    Env noStep(293.15, 0.0);
    // With dt = 0 no flow can change a pressure, so no G can level the two.
    EXPECT_EQ(CoupledFlow2(&noStep.RUN, &noStep.OUT, p1, 0, 0, V1, V2, A1, 0, v, dp, kept), 0);
    EXPECT_EQ(kept, 3.0);
}

TEST(SirqFormulas, FrictionFactorAndViscosity)
{
    struct Case { double Re, lambda; };
    const Case cases[] = {
        {0.0, 6400.0}, {0.01, 6400.0}, {0.02, 3200.0}, {1000.0, 0.064},
        {2299.0, 64.0 / 2299.0}, {2300.0, 0.3164 * std::pow(2300.0, -0.25)},
        {1e5, 0.3164 * std::pow(1e5, -0.25)},
    };
    // Re = 0 gives the same 6400 = 64 / 0.01 as Re = 0.01, which keeps the factor finite in still
    // air. The rows at 2299 and 2300 pin the jump from the laminar to the turbulent law, from
    // about 0.0278 to 0.0457.
    for (const Case &c : cases)
        EXPECT_NEAR(FrictionFactor(c.Re), c.lambda, 1e-14) << c.Re;
    // Sutherland's law: 16.85 uPa s at 273 K, rising with temperature.
    EXPECT_NEAR(AirViscosity(273.0), 16.85e-6, 1e-12);
    // 384 and 404.15 are the two temperatures plus 111; the result is about 17.8 uPa s.
    EXPECT_NEAR(AirViscosity(293.15), 16.85e-6 * std::pow(293.15 / 273.0, 1.5) * 384.0 / 404.15, 1e-12);
    EXPECT_GT(AirViscosity(350.0), AirViscosity(293.15));
}

TEST(SirqFormulas, PipeMomentumDrivesFlowDownThePressureGradient)
{
    Env e;
    auto T = std::make_unique<TSirqTube[]>(kSirqMaxTubes);
    TSirqTube *tubes = T.get();
    // Bore and segment length are read from segment 0 of the tube, while pressure, speed and
    // friction factor belong to each segment.
    tubes[3][0].d = 0.004;
    tubes[3][0].dx = 0.2;
    for (int j = 0; j < 5; ++j) {
        tubes[3][j].P_old = 300000 - 10000 * j;
        tubes[3][j].u_old = 0.0;
        tubes[3][j].lambda = 0.03;
    }
    double dudt = 0;
    ASSERT_EQ(PipeMomentumPos(&e.RUN, tubes, 3, 2, dudt), 1);
    // The density comes from the mean pressure of segments 2 and 3; 574 is twice the gas constant
    // 287.
    const double rho = (280000.0 + 270000.0) / (574.0 * 293.15);
    EXPECT_DOUBLE_EQ(dudt, 10000.0 / (rho * 0.2));
    // Friction and upwind convection brake a segment moving with the gradient.
    tubes[3][2].u_old = 20.0;
    tubes[3][1].u_old = 10.0;
    double braked = 0;
    PipeMomentumPos(&e.RUN, tubes, 3, 2, braked);
    // Friction takes 0.03 / (2 * 0.004) * 20^2 = 1500 and convection 20 * (20 - 10) / 0.2 = 1000.
    EXPECT_DOUBLE_EQ(braked, dudt - 0.03 / 0.008 * 400.0 - 20.0 * 10.0 / 0.2);
    tubes[3][2].u_old = -20.0;
    tubes[3][3].u_old = -30.0;
    double reverse = 0;
    PipeMomentumNeg(&e.RUN, tubes, 3, 2, reverse);
    // In reverse flow the upwind neighbour is segment 3, not 1. Friction now adds 1500, while
    // convection still takes -20 * (-30 + 20) / 0.2 = 1000.
    EXPECT_DOUBLE_EQ(reverse, dudt + 0.03 / 0.008 * 400.0 - 20.0 * 10.0 / 0.2);
    tubes[3][0].dx = 0.0;
    EXPECT_EQ(PipeMomentumPos(&e.RUN, tubes, 3, 2, dudt), 0);
}
