// Three-volume junctions: cushion part (or second chamber), main chamber and
// first tube node, with the inner junction and the port each either open
// (the volumes end the step at one pressure) or throttled (orifice flow).
//
// Junction states: 1 both open, 2 inner open and port throttled, 3 both
// throttled, 4 inner throttled and port open. Without a tube link, or
// through a quick-exhaust valve, only 1 (inner open) and 2 (inner throttled).
#include "CTOLMView.h"

#include <cmath>

namespace tolm1 {

namespace {
constexpr double kPatm = 1e5;
} // namespace

// Orifice flow of the inner junction: an open junction takes the new pressure
// on the side whose change has the sign of the open flow.
double CTOLMView::InnerOrifice(int s, double s_in, bool open) const
{
    const TChamber &c = s ? chm_r : chm_h;
    if (!open)
        return cal_g(s_in, c.b_c, c.p_c[0], c.p[0]);
    if ((c.p_c[1] - c.p_c[0]) * c.G_c[1] > 0.0)
        return cal_g(s_in, c.b_c, c.p_c[1], c.p[0]);
    return cal_g(s_in, c.b_c, c.p_c[0], c.p[1]);
}

double CTOLMView::PortOrifice(int s, const TTube &T, bool open) const
{
    const TChamber &c = s ? chm_r : chm_h;
    if (!open)
        return cal_g(c.Se, c.b, c.p[0], T.P[0][1]);
    if ((c.p[1] - c.p[0]) * c.G[1] > 0.0)
        return cal_g(c.Se, c.b, c.p[1], T.P[0][1]);
    return cal_g(c.Se, c.b, c.p[0], T.P[1][1]);
}

// Steps 2 and 3: the tubes of the side, the carried differences and the
// solution with both junctions open.
void CTOLMView::JunctionOpenSolution(int s, double /*s_in*/, TTube &T)
{
    TChamber &c = chm(s);
    const double w = wall(s);
    TubeCalculationNT(s ? -1 : 1);
    const int st = N2(s);
    double d1 = 0.0, d2 = 0.0;
    if (st == 2) {
        d2 = T.P[0][1] - c.p[0];
    } else if (st == 3) {
        d1 = c.p[0] - c.p_c[0];
        d2 = T.P[0][1] - c.p[0];
    } else if (st == 4) {
        d1 = c.p[0] - c.p_c[0];
    }
    dp1 = d1;
    dp2 = d2;
    const double Gt = T.G[1][1];
    c.G_c[1] = cal_qc2(c.p_c[0], Gt, c.V_c, c.V, T.Vseg, c.A_c, c.A, w, d1, d2, 0.0, 0.0);
    c.G[1] = cal_qc3(c.p_c[0], c.G_c[1], Gt, c.V_c, T.Vseg, c.A_c, w, d1, d2, 0.0, 0.0);
    c.p_c[1] = cal_pc(c.p_c[0], 0.0, c.G_c[1], c.V_c, c.A_c, w);
    c.p[1] = c.p_c[1];
    T.P[1][1] = c.p_c[1];
}

void CTOLMView::JunctionFace0(int s, TTube &T)
{
    const TChamber &c = s ? chm_r : chm_h;
    T.G[1][0] = c.G[1];
    T.U[1][0] = c.G[1] / (T.P[0][1] / RT) / T.Ac;
}

// Steps 7 to 9: no tube link, or a quick-exhaust port.
void CTOLMView::JunctionUntubed(int s, double s_in)
{
    TChamber &c = chm(s);
    const double w = wall(s);
    const double h = dt;
    if (c.tub < 0) {
        c.G[1] = cal_g(c.Se, c.b, c.p[0], c.p_port);
    } else {
        QuickExhaustPort(s);
        TubeCalculationNT(s ? -1 : 1);
    }
    const int st = N2(s);
    const double d1 = (st == 1) ? 0.0 : c.p[0] - c.p_c[0];
    dp1 = d1;
    c.G_c[1] = cal_qc(c.p_c[0], 0.0, c.G[1], c.V_c, c.V, c.A_c, c.A, w, d1, 0.0);
    c.p_c[1] = cal_pc(c.p_c[0], 0.0, c.G_c[1], c.V_c, c.A_c, w);
    c.p[1] = c.p_c[1];

    // Pinned at the port pressure (filled) or the atmosphere (exhausted): the
    // port flow is the one the mass balance asks for.
    const bool pinFill = c.dir == 1 && c.p[1] >= c.p_port;
    const bool pinExh = c.dir == -1 && c.p[1] <= kPatm;
    if (pinFill || pinExh) {
        const double pin = pinFill ? c.p_port : kPatm;
        c.p[1] = pin;
        c.p_c[1] = pin;
        c.G[1] = ((c.V - c.A * w * h) * d1 - (c.p_c[1] - c.p_c[0]) * (c.V_c + c.V)
                  - (c.A_c + c.A) * c.p_c[0] * w * h)
                 / (RT * h);
    }

    const double gi = InnerOrifice(s, s_in, st == 1);
    g1 = gi;
    if (std::fabs(gi) < std::fabs(c.G_c[1])) {
        setN2(s, 2);
        c.G_c[1] = gi;
        c.p_c[1] = cal_pc(c.p_c[0], 0.0, gi, c.V_c, c.A_c, w);
        c.p[1] = cal_pc(c.p[0], gi, c.G[1], c.V, c.A, w);
        if (c.dir == 1) {
            if (c.p_c[1] >= c.p_port)
                c.p_c[1] = c.p_port;
            if (c.p[1] >= c.p_port)
                c.p[1] = c.p_port;
        } else if (c.dir == -1) {
            if (c.p_c[1] <= kPatm)
                c.p_c[1] = kPatm;
            if (c.p[1] <= kPatm)
                c.p[1] = kPatm;
        }
    } else {
        setN2(s, 1);
    }
}

// Steps shared by both tests: a side without tube link (or through a
// quick-exhaust valve) is solved at once and gives no tube; otherwise the
// open solution is set up and the tube at the port returned.
TTube *CTOLMView::JunctionStart(int s, double s_in)
{
    TChamber &c = chm(s);
    if (c.tub < 0 || c.quick == 1) {
        JunctionUntubed(s, s_in);
        return nullptr;
    }
    TTube &T = tub_s[c.tub];
    JunctionOpenSolution(s, s_in, T);
    return &T;
}

// Port throttled, inner junction open: cushion part and main chamber share
// one pressure, the tube node takes the orifice flow.
void CTOLMView::ThrottlePort(int s, TTube &T, double gp)
{
    TChamber &c = chm(s);
    const double w = wall(s);
    c.G_c[1] = cal_qc(c.p_c[0], 0.0, gp, c.V_c, c.V, c.A_c, c.A, w, dp1, 0.0);
    c.G[1] = gp;
    c.p_c[1] = cal_pc(c.p_c[0], 0.0, c.G_c[1], c.V_c, c.A_c, w);
    c.p[1] = c.p_c[1];
    T.P[1][1] = cal_p(T.P[0][1], gp, T.G[1][1], T.Vseg);
}

// Both junctions throttled: orifice flows on both.
void CTOLMView::ThrottleBoth(int s, TTube &T, double gi, double gp)
{
    TChamber &c = chm(s);
    const double w = wall(s);
    c.G_c[1] = gi;
    c.G[1] = gp;
    c.p_c[1] = cal_pc(c.p_c[0], 0.0, gi, c.V_c, c.A_c, w);
    c.p[1] = cal_pc(c.p[0], gi, gp, c.V, c.A, w);
    T.P[1][1] = cal_p(T.P[0][1], gp, T.G[1][1], T.Vseg);
}

// Inner junction throttled, port open: main chamber and tube node share one
// pressure. The simultaneous test balances the node by its flows, the
// sequential one gives it the chamber pressure.
void CTOLMView::ThrottleInner(int s, TTube &T, double gi, bool nodeByFlow)
{
    TChamber &c = chm(s);
    const double w = wall(s);
    const double Gt = T.G[1][1];
    c.G_c[1] = gi;
    c.G[1] = cal_qc(c.p[0], gi, Gt, c.V, T.Vseg, c.A, 0.0, w, dp2, 0.0);
    c.p_c[1] = cal_pc(c.p_c[0], 0.0, gi, c.V_c, c.A_c, w);
    c.p[1] = cal_pc(c.p[0], gi, c.G[1], c.V, c.A, w);
    T.P[1][1] = nodeByFlow ? cal_p(T.P[0][1], c.G[1], Gt, T.Vseg) : c.p[1];
}

void CTOLMView::JunctionSimultaneous(int s, double s_in)
{
    const int st = N2(s);
    TTube *tube = JunctionStart(s, s_in);
    if (!tube)
        return;
    TChamber &c = chm(s);
    TTube &T = *tube;

    const bool innerOpen = st == 1 || st == 2;
    const bool portOpen = st == 1 || st == 4;
    const double gi = InnerOrifice(s, s_in, innerOpen);
    const double gp = PortOrifice(s, T, portOpen);
    g1 = gi;
    g2 = gp;
    const bool innerExceeds = std::fabs(c.G_c[1]) > std::fabs(gi);
    const bool portExceeds = std::fabs(c.G[1]) > std::fabs(gp);

    if (!innerExceeds && !portExceeds) {
        setN2(s, 1);
    } else if (portExceeds && !innerExceeds) {
        setN2(s, 2);
        ThrottlePort(s, T, gp);
    } else if (portExceeds && innerExceeds) {
        setN2(s, 3);
        ThrottleBoth(s, T, gi, gp);
    } else {
        setN2(s, 4);
        ThrottleInner(s, T, gi, true);
    }
    JunctionFace0(s, T);
}

void CTOLMView::JunctionSequential(int s, double s_in)
{
    const int st = N2(s);
    TTube *tube = JunctionStart(s, s_in);
    if (!tube)
        return;
    TChamber &c = chm(s);
    TTube &T = *tube;

    const bool innerOpen = st == 1 || st == 2;
    const bool portOpen = st == 1 || st == 4;

    double gp = PortOrifice(s, T, portOpen);
    g2 = gp;
    if (std::fabs(c.G[1]) <= std::fabs(gp)) {
        // The port can stay open; then the inner junction.
        const double gi = InnerOrifice(s, s_in, innerOpen);
        g1 = gi;
        if (std::fabs(c.G_c[1]) <= std::fabs(gi)) {
            setN2(s, 1);
        } else {
            ThrottleInner(s, T, gi, false);
            gp = PortOrifice(s, T, portOpen);
            g2 = gp;
            if (std::fabs(c.G[1]) <= std::fabs(gp)) {
                setN2(s, 4);
            } else {
                ThrottleBoth(s, T, gi, gp);
                if ((c.p[1] - c.p_c[1]) * c.dir >= 0.0) {
                    setN2(s, 3);
                } else {
                    ThrottlePort(s, T, gp);
                    setN2(s, 2);
                }
            }
        }
    } else {
        // Throttle the port first.
        ThrottlePort(s, T, gp);
        const double gi = InnerOrifice(s, s_in, innerOpen);
        g1 = gi;
        if (std::fabs(c.G_c[1]) <= std::fabs(gi)) {
            setN2(s, 2);
        } else {
            ThrottleBoth(s, T, gi, gp);
            if ((c.p[1] - T.P[1][1]) * c.dir <= 0.0) {
                setN2(s, 3);
            } else {
                ThrottleInner(s, T, gi, false);
                setN2(s, 4);
            }
        }
    }
    JunctionFace0(s, T);
}

} // namespace tolm1
