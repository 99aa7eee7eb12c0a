// Flow laws, path composition, friction factor, tube boundary and step bound.
#include "Tolm1Cases.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tolm1test;

namespace {

constexpr double kT = 293.15;
constexpr double kRT = 287.0 * kT;
constexpr double kKappa = 1.402;

void SetGas(tolm1::CTOLMView &o, int corse, double Ta = kT)
{
    o.CorSe = corse;
    o.Ta = Ta;
    o.RT = 287.0 * Ta;
    o.Ta0 = kT;
    o.ro0 = 1.185;
    o.dt = 1e-4;
}

// Textbook isentropic orifice flow of an effective area A.
double AreaFlow(double A, double p1, double p2)
{
    const double r = p2 / p1;
    if (r >= 0.528)
        return A * p1
               * std::sqrt(2.0 * kKappa / ((kKappa - 1.0) * kRT)
                           * (std::pow(r, 2.0 / kKappa) - std::pow(r, (kKappa + 1.0) / kKappa)));
    return A * p1
           * std::sqrt(kKappa / kRT
                       * std::pow(2.0 / (kKappa + 1.0), (kKappa + 1.0) / (kKappa - 1.0)));
}

// ISO 6358 flow of a sonic conductance C [m3/(s Pa)] and critical ratio b.
double IsoFlow(double C, double b, double p1, double p2, double Ta)
{
    const double r = p2 / p1;
    const double f = std::sqrt(kT / Ta);
    if (r <= b)
        return C * p1 * 1.185 * f;
    const double q = (r - b) / (1.0 - b);
    return C * p1 * 1.185 * f * std::sqrt(1.0 - q * q);
}

} // namespace

TEST(Tolm1Flow, FlowLawBranches)
{
    struct Case {
        const char *what;
        int corse;
        double s, b, p1, p2, Ta;
        double expect;
    };
    const double S = 2e-6;   // stored path value
    const Case cases[] = {
        {"equal pressures", 1, S, 0.3, 5e5, 5e5, kT, 0.0},
        {"equal pressures, area", 0, S, 0.3, 5e5, 5e5, kT, 0.0},
        {"iso subsonic", 1, S, 0.3, 5e5, 4e5, kT, IsoFlow(S * 0.01, 0.3, 5e5, 4e5, kT)},
        {"iso choked", 1, S, 0.3, 5e5, 1e5, kT, IsoFlow(S * 0.01, 0.3, 5e5, 1e5, kT)},
        {"iso at b is subsonic", 1, S, 0.3, 5e5, 1.5e5, kT, IsoFlow(S * 0.01, 0.3, 5e5, 1.5e5, kT)},
        {"iso reverse", 1, S, 0.3, 2e5, 6e5, kT, -IsoFlow(S * 0.01, 0.3, 6e5, 2e5, kT)},
        {"iso warm air", 1, S, 0.3, 5e5, 4e5, 353.15, IsoFlow(S * 0.01, 0.3, 5e5, 4e5, 353.15)},
        {"area subsonic", 0, S, 0.9, 5e5, 4e5, kT, AreaFlow(5 * S, 5e5, 4e5)},
        {"area at 0.528 is subsonic", 0, S, 0.9, 5e5, 0.528 * 5e5, kT,
         AreaFlow(5 * S, 5e5, 0.528 * 5e5)},
        {"area choked", 0, S, 0.9, 5e5, 1e5, kT, AreaFlow(5 * S, 5e5, 1e5)},
        {"area reverse", 0, S, 0.9, 1e5, 6e5, kT, -AreaFlow(5 * S, 6e5, 1e5)},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        tolm1::CTOLMView o;
        SetGas(o, k.corse, k.Ta);
        const double g = o.cal_g(k.s, k.b, k.p1, k.p2);
        if (k.expect == 0.0)
            EXPECT_EQ(g, 0.0);
        else
            EXPECT_NEAR(g, k.expect, std::fabs(k.expect) * 1e-9);
    }
    // The subsonic and choked laws meet at the critical ratio.
    tolm1::CTOLMView o;
    SetGas(o, 1);
    EXPECT_NEAR(o.c11(S, 0.3, 5e5, 0.3 * 5e5), o.c22(S, 5e5), 1e-15);
    SetGas(o, 0);
    const double rc = std::pow(2.0 / (kKappa + 1.0), kKappa / (kKappa - 1.0));
    EXPECT_NEAR(o.g11(5 * S, 5e5, rc * 5e5), o.g22(5 * S, 5e5), o.g22(5 * S, 5e5) * 1e-9);
}

TEST(Tolm1Flow, SeriesComposition)
{
    struct Case {
        const char *what;
        int corse;
        double C1, b1, C2, b2;
        double C, b;
        int msg;
    };
    const double h = 1.0 / std::sqrt(2.0);
    const Case cases[] = {
        {"areas: equal", 0, 2.0, 0.3, 2.0, 0.4, 2.0 * h, 0.5, 0},
        {"areas: 3 and 4", 0, 3.0, 0.3, 4.0, 0.3, 12.0 / 5.0, 0.5, 0},
        {"conductances: equal, b 0.5", 1, 1.0, 0.5, 1.0, 0.5, 0.8, 0.36, 0},
        {"conductances: large downstream", 1, 1.0, 0.3, 1000.0, 0.3, 1.0,
         1.0 - (0.7 / 1e6 + 0.7), 0},
        {"first zero", 1, 0.0, 0.3, 2.0, 0.4, 0.0, 0.4, 0},
        {"second zero", 1, 2.0, 0.3, 0.0, 0.4, 0.0, 0.3, 0},
        {"both zero, conductances", 1, 0.0, 0.3, 0.0, 0.4, 0.0, 0.0, tmNotPossible},
        {"both zero, areas", 0, 0.0, 0.3, 0.0, 0.4, 0.0, 0.0, tmNotPossible},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        tolm1::CTOLMView o;
        SetGas(o, k.corse);
        double C = -1, b = -1;
        o.cal_C1(C, b, k.C1, k.b1, k.C2, k.b2);
        EXPECT_NEAR(C, k.C, 1e-12);
        EXPECT_NEAR(b, k.b, 1e-12);
        EXPECT_EQ(Val(o.N_ERR), k.msg);
    }
}

TEST(Tolm1Flow, SeriesConductanceNeverExceedsEitherPath)
{
    tolm1::CTOLMView o;
    SetGas(o, 1);
    for (double C1 : {0.2, 1.0, 3.0})
        for (double C2 : {0.2, 1.0, 3.0})
            for (double b : {0.1, 0.3, 0.5}) {
                double C, bb;
                o.cal_C1(C, bb, C1, b, C2, b);
                EXPECT_LE(C, std::min(C1, C2) + 1e-12);
                EXPECT_GT(C, 0.0);
                EXPECT_LT(bb, 1.0);
            }
}

TEST(Tolm1Flow, ParallelComposition)
{
    struct Case {
        double C1, b1, C2, b2;
        double C, b;
        int msg;
    };
    const double q = 2.0 / (1.0 / std::sqrt(0.5) + 1.0);
    const Case cases[] = {
        {1.0, 0.3, 2.0, 0.3, 3.0, 0.3, 0},
        {1.0, 0.5, 1.0, 0.0, 2.0, 1.0 - q * q, 0},
        {0.0, 0.3, 2.0, 0.4, 2.0, 0.4, 0},
        {0.0, 0.3, 0.0, 0.4, 0.0, 0.0, tmNotPossible},
    };
    for (const Case &k : cases) {
        tolm1::CTOLMView o;
        SetGas(o, 1);
        double C = -1, b = -1;
        o.cal_C2(C, b, k.C1, k.b1, k.C2, k.b2);
        EXPECT_NEAR(C, k.C, 1e-12);
        EXPECT_NEAR(b, k.b, 1e-12);
        EXPECT_EQ(Val(o.N_ERR), k.msg);
    }
}

TEST(Tolm1Flow, SeriesAreaOfTwoValues)
{
    tolm1::CTOLMView o;
    EXPECT_EQ(o.cal_Se(0.0, 2.0), 2.0);
    EXPECT_EQ(o.cal_Se(3.0, 0.0), 3.0);
    EXPECT_NEAR(o.cal_Se(3.0, 4.0), 2.4, 1e-15);
    EXPECT_EQ(Val(o.N_ERR), 0);
    EXPECT_EQ(o.cal_Se(0.0, 0.0), 0.0);
    EXPECT_EQ(Val(o.N_ERR), tmNotPossible);
}

TEST(Tolm1Flow, FrictionFactor)
{
    struct Case {
        double Re, lambda;
    };
    const Case cases[] = {
        {0.0, 6400.0},
        {0.01, 6400.0},
        {0.02, 3200.0},
        {1000.0, 0.064},
        {2299.0, 64.0 / 2299.0},
        {2300.0, 0.3164 * std::pow(2300.0, -0.25)},
        {1e5, 0.3164 * std::pow(1e5, -0.25)},
    };
    for (const Case &k : cases)
        EXPECT_NEAR(tolm1::CTOLMView::cal_la(k.Re), k.lambda, k.lambda * 1e-12) << k.Re;
}

TEST(Tolm1Flow, ViscosityAndIntegrationSteps)
{
    // Sutherland's law: about 1.8e-5 Pa s at 20 degrees C.
    EXPECT_NEAR(tolm1::CTOLMView::cal_ni(293.15), 1.81e-5, 0.04e-5);
    tolm1::CTOLMView o;
    SetGas(o, 1);
    o.dt = 1e-3;
    EXPECT_DOUBLE_EQ(o.cal_gr(2.0, 10.0), 2.01);
    // A closed chamber compressed by its wall: p V stays the same to first order.
    o.dt = 1e-5;
    const double p = 2e5, V = 1e-4, A = 1e-3, w = 0.5;
    const double p1 = o.cal_pc(p, 0, 0, V, A, w);
    EXPECT_NEAR(p1 * (V + A * w * o.dt), p * V, p * V * 1e-6);
    // Inflow into a fixed volume raises its pressure by RT m / V.
    EXPECT_NEAR(o.cal_p(1e5, 1e-3, 0, 1e-5) - 1e5, kRT * 1e-3 * o.dt / 1e-5, 1e-6);
}

// Junction balances leave the joined volumes at one pressure.
TEST(Tolm1Flow, JunctionBalancesEqualiseThePressures)
{
    tolm1::CTOLMView o;
    SetGas(o, 1);
    o.dt = 2e-5;
    const double p1 = 3e5, dpv = 2e4, V1 = 2e-5, V2 = 1.2e-6, A1 = 1e-3, w = 0.3;
    const double Gin = 1e-3, Gout = -2e-3;
    const double G = o.cal_qc(p1, Gin, Gout, V1, V2, A1, 0.0, w, dpv, 0.0);
    const double a = o.cal_pc(p1, Gin, G, V1, A1, w);
    const double b = o.cal_p(p1 + dpv, G, Gout, V2);
    EXPECT_NEAR(a, b, 1e-6 * a);

    // Cushion part, main chamber and tube node, all open.
    const double pc = 3e5, d1 = 1e4, d2 = -5e3, Vc = 3e-6, V = 2e-5, Vs = 1.2e-6;
    const double Ac = 3e-4, A = 9e-4, Gt = -1e-3;
    const double Gc = o.cal_qc2(pc, Gt, Vc, V, Vs, Ac, A, w, d1, d2, 0, 0);
    const double Gp = o.cal_qc3(pc, Gc, Gt, Vc, Vs, Ac, w, d1, d2, 0, 0);
    const double q1 = o.cal_pc(pc, 0, Gc, Vc, Ac, w);
    const double q2 = o.cal_pc(pc + d1, Gc, Gp, V, A, w);
    const double q3 = o.cal_p(pc + d1 + d2, Gp, Gt, Vs);
    EXPECT_NEAR(q1, q2, 1e-6 * q1);
    EXPECT_NEAR(q1, q3, 1e-6 * q1);
}

// The element at the valve end of a tube: no flow back into the valve from a
// filling tube, and the face velocity is limited to 340 m/s.
TEST(Tolm1Flow, TubeValveEnd)
{
    struct Case {
        const char *what;
        int push;        // which tube fills: the head tube when extending
        int tube;        // tube index (0 rod side, 1 head side)
        double pNode;    // pressure of the node next to the valve
        double SeEnd;
        bool clamped;
    };
    const Case cases[] = {
        {"filling tube, back pressure", 1, 1, 7e5, 1e-6, false},
        {"filling tube, fast inflow", 1, 1, 1e5, 2e-5, true},
        {"exhausting tube, fast outflow", 1, 0, 6e5, 2e-5, true},
        {"exhausting tube, slow outflow", 1, 0, 6e5, 1e-7, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        tolm1::CTOLMView o;
        TTolm1Data &d = o.Data();
        Circuit c;
        c.push = k.push;
        FillCircuit(d, c, 0);
        PreparePass(o);
        ASSERT_EQ(Val(d.N_ERR), 0);
        o.dt = 1e-5;
        tolm1::TTube &T = o.tub_s[k.tube];
        const int n = T.n;
        T.P[0][n - 2] = k.pNode;
        T.P[0][n - 1] = T.p_end;   // the valve side as the last step left it
        T.Se_end = k.SeEnd;
        const double pFar = T.p_end;
        o.TubeCalculationNT(d.tub_p[k.tube].hedORrod);
        const double G = T.G[1][n - 2];
        const double U = T.U[1][n - 2];
        const double ro = k.pNode / o.RT;
        double g = o.cal_g(k.SeEnd, T.b_end, k.pNode, pFar);
        if (T.dir == 1 && g > 0)
            g = 0;
        if (k.clamped) {
            EXPECT_EQ(std::fabs(U), 340.0);
            EXPECT_EQ(std::signbit(U), std::signbit(g));
            EXPECT_NEAR(G, ro * U * T.Ac, 1e-15);
            EXPECT_LT(std::fabs(G), std::fabs(g));
        } else {
            EXPECT_NEAR(G, g, 1e-15);
            EXPECT_LT(std::fabs(U), 340.0);
        }
        if (T.dir == 1) {
            EXPECT_LE(G, 0.0);   // flow towards the valve is positive
        }
    }
}

// A tube node conserves mass: what enters through face k-1 and leaves through
// face k changes its pressure by RT dm / V.
TEST(Tolm1Flow, TubeNodesFollowTheirFaceFlows)
{
    tolm1::CTOLMView o;
    TTolm1Data &d = o.Data();
    Circuit c;
    FillCircuit(d, c, 0);
    PreparePass(o);
    o.dt = 1e-5;
    tolm1::TTube &T = o.tub_s[1];
    ASSERT_EQ(T.n, 12);   // 1 m in segments of 0.1 m
    for (int k = 0; k < T.n; ++k)
        T.P[0][k] = 2e5 + 1e4 * k;   // rising towards the valve
    o.TubeCalculationNT(+1);
    for (int k = 1; k <= T.n - 2; ++k) {
        const double expect = T.P[0][k] + o.RT / T.Vseg * (T.G[1][k - 1] - T.G[1][k]) * o.dt;
        EXPECT_NEAR(T.P[1][k], expect, 1e-6) << k;
    }
    for (int k = 1; k <= T.n - 3; ++k) {
        const double dU = o.cal_u(T.P[0][k], T.P[0][k + 1], T.U[0][k - 1], T.U[0][k],
                                  T.U[0][k + 1], T.lam[k], d.tub_p[1].d, T.dx);
        EXPECT_NEAR(T.dUdt[1][k], dU, std::fabs(dU) * 1e-12) << k;
        EXPECT_LT(T.G[1][k], 0.0) << k;   // towards the chamber
    }
}

TEST(Tolm1Flow, StepBound)
{
    tolm1::CTOLMView o;
    SetGas(o, 1);
    o.simu_p.k05 = 0.1;
    o.simu_p.dt_max = 1e-3;
    const double V = 1e-5, p = 2e5;
    // Filling: at most k05 of the way to the upstream pressure per step.
    const double Gb = -1e-3;
    const double R = -Gb * o.RT / V;
    EXPECT_NEAR(o.cal_dt(1, 1, p, 1e5, 6e5, 0, Gb, V, 0, 0), (6e5 - p) * 0.1 / R, 1e-15);
    // Exhausting towards p_b.
    EXPECT_NEAR(o.cal_dt(-1, 1, 4e5, 0, 1e5, 0, 1e-3, V, 0, 0), (4e5 - 1e5) * 0.1 / R, 1e-15);
    // No change, no flow or the wrong side of the target: the largest step.
    EXPECT_EQ(o.cal_dt(1, 1, p, 1e5, 6e5, 0, 0, V, 0, 0), 1e-3);
    EXPECT_EQ(o.cal_dt(1, 1, 7e5, 1e5, 6e5, 0, Gb, V, 0, 0), 1e-3);
}

// The valve end of an exhausted tube next to atmosphere: held at the floor
// step its pressure crosses atmospheric on every step, and the bound, a share
// of a few hundredths of a pascal, would keep the step at the floor. On the
// third crossing in a row it has arrived and counts as 100 Pa away; fewer
// crossings (a pressure swinging through) or an approach from one side keep
// the bound as it is.
TEST(Tolm1Flow, LimitCycleAtTheValveEndArrives)
{
    tolm1::CTOLMView o;
    TTolm1Data &d = o.Data();
    FillWizardCase(d, 0);
    PreparePass(o);
    ASSERT_EQ(Val(d.N_ERR), 0);
    tolm1::TTube &T = o.tub_s[0];   // rod line, exhausted when extending
    ASSERT_EQ(T.dir, -1);
    ASSERT_EQ(T.far, -1);
    const int n = T.n;
    for (int k = 0; k < n; ++k)
        T.P[0][k] = 1e5 + 0.05;
    T.P[0][n - 1] = 1e5;
    T.G[0][n - 3] = 1e-9;   // a trickle from the tube towards the valve
    // The bound at the valve end, and the rule's share of the distance to
    // the pressure it heads for (atmospheric from above; below it the node
    // heads for its neighbour).
    struct Bound {
        double bound, share;
    };
    auto boundAt = [&](double p) {
        T.P[0][n - 2] = p;
        o.cal_dttNT();
        const double R = (T.G[0][n - 3] - T.G[1][n - 2]) * o.RT / T.Vseg;
        const double distance = R < 0 ? T.P[0][n - 2] - T.P[0][n - 1] : T.P[0][n - 3] - T.P[0][n - 2];
        return Bound{double(d.sol_dtt_d), distance * d.simu_p.k05 / std::fabs(R)};
    };
    auto arrivedShare = [&]() {
        const double R = (T.G[0][n - 3] - T.G[1][n - 2]) * o.RT / T.Vseg;
        return 100.0 * d.simu_p.k05 / std::fabs(R);
    };

    // Approaching from above: the share of the distance, as the rule has it.
    for (const double p : {1e5 + 0.03, 1e5 + 0.02}) {
        const Bound b = boundAt(p);
        EXPECT_EQ(b.bound, b.share);
    }
    // Crossing on every step: the first crossings keep the rule's bound, the
    // third in a row has arrived.
    const Bound first = boundAt(1e5 - 0.02), second = boundAt(1e5 + 0.02);
    EXPECT_EQ(first.bound, first.share);
    EXPECT_EQ(second.bound, second.share);
    const Bound third = boundAt(1e5 - 0.02);
    EXPECT_EQ(third.bound, arrivedShare());
    EXPECT_GT(third.bound, 1000 * third.share);
    const Bound fourth = boundAt(1e5 + 0.02);
    EXPECT_EQ(fourth.bound, arrivedShare());

    // Further than 100 Pa from atmospheric it has not arrived, cycle or not.
    const Bound far = boundAt(1e5 + 150.0);
    EXPECT_EQ(far.bound, far.share);
}
