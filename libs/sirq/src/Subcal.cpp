/*
 * Combines two flow restrictions into one equivalent C and b, and gives the acceleration at a tube
 * node from pressure difference, friction and upwind velocity difference. Both return 0 with their
 * outputs unwritten when a divisor they test is zero.
 */
#include "Subcal.h"

#include <cmath>

namespace sirq {

int SeriesComposeCb(const TSirqCalcPara *VEN, TSirqResult *OUT, double C1, double b1, double C2,
                    double b2, double &C, double &b)
{
    // With both elements closed the call still returns 1; only resultCode reports it.
    if (C1 == 0.0 && C2 == 0.0) {
        OUT->resultCode = VEN->CORSE == 0.0 ? 4 : 3;
        C = 0.0;
        b = 0.0;
        return 1;
    }
    if (C1 == 0.0) {
        C = 0.0;
        b = b2;
        return 1;
    }
    if (C2 == 0.0) {
        C = 0.0;
        b = b1;
        return 1;
    }
    if (VEN->CORSE == 0.0) {
        // Effective areas in series: 1/C^2 = 1/C1^2 + 1/C2^2.
        C = 1.0 / std::sqrt(1.0 / (C1 * C1) + 1.0 / (C2 * C2));
        b = 0.5;
        return 1;
    }
    if (b1 == 0.0)
        return 0;
    const double rho = C1 / (C2 * b1);
    double c;
    // Up to rho 1, c is C1: C1 = 1, C2 = 4, b1 = 0.5 give rho 0.5 and c = 1. At rho 1 the other
    // formula also gives C1, so c does not jump.
    if (rho > 1.0) {
        const double w = 1.0 / b1 - 1.0;
        const double s = rho * rho + w * w;
        c = C2 * rho * (rho * b1 + (1.0 - b1) * std::sqrt(s - 1.0)) / s;
    } else {
        c = C1;
    }
    C = c;
    b = 1.0 - c * c * ((1.0 - b1) / (C1 * C1) + (1.0 - b2) / (C2 * C2));
    return 1;
}

namespace {

int PipeMomentum(const TSirqRunInput *RUN, const TSirqTube *T, int k, int j, int upwind,
                 double &dudt)
{
    const TSirqSegment &s0 = T[k][0];
    const double temp = RUN->temperature;
    const double d = s0.d;
    const double dx = s0.dx;
    const double p0 = T[k][j].P_old;
    const double p1 = T[k][j + 1].P_old;
    const double u = T[k][j].u_old;
    const double un = T[k][upwind].u_old;
    const double lambda = T[k][j].lambda;
    // 574 is twice kR, so the pressure sum over rt2 is the two nodes' mean density.
    const double rt2 = 574.0 * temp;
    if (rt2 == 0.0 || d == 0.0 || dx == 0.0)
        return 0;
    const double rhoDx = ((p0 + p1) / rt2) * dx;
    if (rhoDx == 0.0)
        return 0;
    dudt = (p0 - p1) / rhoDx - (lambda / (2.0 * d)) * u * std::fabs(u) - std::fabs(u) * (u - un) / dx;
    return 1;
}

} // namespace

// j must be at least 1, as node j-1 is read.
int PipeMomentumPos(const TSirqRunInput *RUN, const TSirqTube *T, int k, int j, double &dudt)
{
    return PipeMomentum(RUN, T, k, j, j - 1, dudt);
}

int PipeMomentumNeg(const TSirqRunInput *RUN, const TSirqTube *T, int k, int j, double &dudt)
{
    return PipeMomentum(RUN, T, k, j, j + 1, dudt);
}

} // namespace sirq
