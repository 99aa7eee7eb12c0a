#include "Tubecal.h"

#include <cmath>

namespace sirq {

double AirViscosity(double T)
{
    return std::fabs(1e-6 * 16.85 * std::pow(T / 273.0, 1.5) * 384.0 / (T + 111.0));
}

double FrictionFactor(double Re)
{
    if (Re <= 0.01)
        return 6400.0;
    if (Re < 2300.0)
        return 64.0 / Re;
    return 0.3164 / std::sqrt(std::sqrt(Re));  // Blasius: 0.3164 Re^-0.25
}

namespace {

// Advances one tube; false after a division by zero.
bool AdvanceTube(TSirqTube *T, int t, TSirqManifold *MAN, const TSirqRunInput *RUN,
                 const TSirqResult *OUT, double mu)
{
    TSirqSegment *s = T[t];
    const int n = NodeCount(s[0]);
    const double rt = kR * RUN->temperature;
    const double dt = OUT->dt;
    const double A = s[0].A;
    const double d = s[0].d;
    const int next = s[0].next;
    const bool charged = s[0].flowSense == 1;
    const bool toTube = IsTubeIndex(next);

    // Far-end boundary.
    double boundary;
    if (toTube)
        boundary = T[next][1].P_old;
    else if (next == kSirqLinkSupplyPort || next == kSirqLinkExhaustPort || next >= 0)
        boundary = s[0].P_port;
    else if (next == kSirqLinkManiSupply)
        boundary = MAN->passage[0].P_old;
    else if (next == kSirqLinkManiExhaust1)
        boundary = MAN->passage[1].P_old;
    else
        boundary = MAN->passage[2].P_old;
    s[n - 1].P_new = boundary;

    // Friction and momentum.
    const double reDiv = rt * mu;
    for (int j = 1; j <= n - 2; ++j) {
        if (reDiv == 0.0)
            return false;
        const double Re = std::fabs(s[j].P_old * s[j].u_old * d / reDiv);
        s[j].Re = Re;
        s[j].lambda = FrictionFactor(Re);
        if (j < n - 2) {
            double dudt = 0.0;
            const int ok = s[j].u_old >= 0.0 ? PipeMomentumPos(RUN, T, t, j, dudt)
                                              : PipeMomentumNeg(RUN, T, t, j, dudt);
            if (!ok)
                return false;
            s[j].dudt = dudt;
        }
    }

    // Flows.
    if (rt == 0.0)
        return false;
    for (int j = 1; j <= n - 2; ++j) {
        if (j < n - 2) {
            const double u = s[j].dudt * dt + s[j].u_old;
            const double rho = Pick(charged, s[j + 1].P_old, s[j].P_old) / rt;
            s[j].u_new = u;
            s[j].G_new = rho * A * u;
        } else {
            double G = s[j].G_new;
            IsoMassFlow(RUN, OUT, s[0].Se_v, s[0].b_v, s[j].P_old, s[n - 1].P_old, G);
            if (charged && G > 0.0)
                G = 0.0;
            const double rho = s[j].P_old / rt;
            if (rho == 0.0 || A == 0.0)
                return false;
            double u = G / rho / A;
            if (std::fabs(u) >= kSpeedLimit) {
                u = u < 0.0 ? -kSpeedLimit : kSpeedLimit;
                G = rho * u * A;
            }
            s[j].u_new = u;
            s[j].G_new = G;
        }
    }

    // Continuity of the inner nodes.
    const double vc = s[0].Vc;
    if (vc == 0.0)
        return false;
    for (int j = 1; j <= n - 2; ++j)
        s[j].P_new = rt * (dt / vc) * (s[j - 1].G_new - s[j].G_new) + s[j].P_old;

    // Hand-over of the end flow.
    const double gEnd = s[n - 2].G_new;
    if (toTube) {
        TSirqSegment &m0 = T[next][0];
        m0.G_new = m0.G_new + gEnd;
        const double div = (T[next][1].P_old / rt) * m0.A;
        if (div == 0.0)
            return false;
        m0.u_new = m0.G_new / div;
    } else if (next <= kSirqLinkManiSupply) {
        TSirqPassage &p = MAN->passage[next == kSirqLinkManiSupply ? 0 : (next == kSirqLinkManiExhaust1 ? 1 : 2)];
        p.G_in = p.G_in + gEnd;
    }
    return true;
}

} // namespace

int TubeCal(TSirqTube *T, TSirqManifold *MAN, const TSirqRunInput *RUN, TSirqResult *OUT)
{
    const double mu = AirViscosity(RUN->temperature);
    if (RUN->temperature + 111.0 == 0.0) {
        OUT->resultCode = kSirqResultInvalid;
        return 0;
    }
    for (int i = 0; i < kSirqMaxTubes; ++i) {
        const int t = i < 20 ? i : 69 - i;
        if (T[t][0].used != 1 || NodeCount(T[t][0]) < 3)
            continue;
        if (!AdvanceTube(T, t, MAN, RUN, OUT, mu)) {
            OUT->resultCode = kSirqResultInvalid;
            return 0;
        }
    }
    return 1;
}

} // namespace sirq
