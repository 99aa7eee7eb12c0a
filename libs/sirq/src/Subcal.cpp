#include "Subcal.h"

#include <cmath>

namespace sirq {

int IsoMassFlow(const TSirqRunInput *RUN, const TSirqResult *OUT, double C, double b, double p1,
                double p2, double &G)
{
    const double T = RUN->temperature;
    if (T == 0.0)
        return 0;
    const double theta = OUT->T0 / T;
    if (theta < 0.0)
        return 0;
    const double k = 1e-2 * C * OUT->rho0 * std::sqrt(theta);
    if (p1 == p2) {
        G = 0.0;
        return 1;
    }
    const bool forward = p1 > p2;
    const double up = forward ? p1 : p2;
    const double down = forward ? p2 : p1;
    if (up == 0.0)
        return 0;
    const double r = down / up;
    double g;
    if (r <= b) {
        g = k * up;
    } else {
        if (1.0 - b == 0.0)
            return 0;
        const double q = (r - b) / (1.0 - b);
        const double s = 1.0 - q * q;
        if (s < 0.0)
            return 0;
        g = k * up * std::sqrt(s);
    }
    G = forward ? g : -g;
    return 1;
}

int SeriesComposeCb(const TSirqCalcPara *VEN, TSirqResult *OUT, double C1, double b1, double C2,
                    double b2, double &C, double &b)
{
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

int PipeMomentumPos(const TSirqRunInput *RUN, const TSirqTube *T, int k, int j, double &dudt)
{
    return PipeMomentum(RUN, T, k, j, j - 1, dudt);
}

int PipeMomentumNeg(const TSirqRunInput *RUN, const TSirqTube *T, int k, int j, double &dudt)
{
    return PipeMomentum(RUN, T, k, j, j + 1, dudt);
}

int VolumePressure(const TSirqRunInput *RUN, const TSirqResult *OUT, double p_old, double G_in,
                   double G_out, double V, double &p_new)
{
    if (V == 0.0)
        return 0;
    p_new = kR * RUN->temperature * (G_in - G_out) * (OUT->dt / V) + p_old;
    return 1;
}

int ChamberPressure(const TSirqRunInput *RUN, const TSirqResult *OUT, double p_old, double G_in,
                    double G_out, double V, double A, double v, double &p_new)
{
    p_new = (OUT->dt / V) * (kR * RUN->temperature * (G_in - G_out) - p_old * A * v) + p_old;
    return 1;
}

int CoupledFlow2(const TSirqRunInput *RUN, const TSirqResult *OUT, double p1, double G_in1,
                 double G_out2, double V1, double V2, double A1, double A2, double v, double dp12,
                 double &G)
{
    const double rt = kR * RUN->temperature;
    const double dtRt = OUT->dt * rt;
    const double vSum = V1 + V2;
    if (rt == 0.0 || dtRt == 0.0 || vSum == 0.0)
        return 0;
    double sum = V1 * G_out2 + V2 * G_in1;
    sum = sum - V2 * p1 * v * A1 / rt + (p1 + dp12) * V1 * v * A2 / rt;
    sum = sum - V1 * V2 * dp12 / dtRt;
    G = sum / vSum;
    return 1;
}

int CoupledFlow3(const TSirqRunInput *RUN, const TSirqResult *OUT, double p1, double G_out3,
                 double V1, double V2, double V3, double A1, double A2, double v, double dp12,
                 double dp23, double &G12)
{
    const double rt = kR * RUN->temperature;
    const double dtRt = OUT->dt * rt;
    const double vSum = V1 + V2 + V3;
    if (rt == 0.0 || dtRt == 0.0 || vSum == 0.0)
        return 0;
    const double sum = (p1 + dp12) * V1 * v * A2 / rt + V1 * G_out3 - (V2 + V3) * p1 * v * A1 / rt
                       - V1 * V2 * dp12 / dtRt - V1 * V3 * (dp12 + dp23) / dtRt;
    G12 = sum / vSum;
    return 1;
}

int CoupledFlow3Second(const TSirqRunInput *RUN, const TSirqResult *OUT, double p1, double G12,
                       double G_out3, double V1, double V3, double A1, double v, double dp12,
                       double dp23, double &G23)
{
    const double rt = kR * RUN->temperature;
    const double dtRt = OUT->dt * rt;
    if (rt == 0.0 || dtRt == 0.0 || V1 == 0.0)
        return 0;
    G23 = G_out3 + (V3 / V1) * (-G12 - p1 * v * A1 / rt) - V3 * (dp12 + dp23) / dtRt;
    return 1;
}

} // namespace sirq
