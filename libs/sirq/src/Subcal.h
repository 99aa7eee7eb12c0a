// Shared flow formulas of the circuit simulation, and the constants and index
// guards that every step uses.
#pragma once

#include "SIRQView.h"

#include <cmath>

namespace sirq {

using TSirqTube = TSirqSegment[kSirqMaxNodes];

inline constexpr double kPatm = 100000.0;  // atmosphere [Pa]
inline constexpr double kR = 287.0;        // gas constant of air [J/(kg K)]
inline constexpr double kGravity = 9.81;   // [m/s2]
inline constexpr double kPi = 3.14159;
inline constexpr double kDefaultB = 0.528;  // critical pressure ratio by default
inline constexpr int kMaxSegments = 28;

// Counts as the arrays can hold them, whatever the caller wrote.
inline int CylCount(const TSirqRunInput *RUN)
{
    const int n = RUN->cylCount;
    return n < 0 ? 0 : (n > kSirqMaxCylinders ? kSirqMaxCylinders : n);
}
inline int ValveCount(const TSirqRunInput *RUN)
{
    const int n = RUN->valveCount;
    return n < 0 ? 0 : (n > kSirqMaxValves ? kSirqMaxValves : n);
}
inline int TubeCount(const TSirqRunInput *RUN)
{
    const int n = RUN->tubeCount;
    return n < 0 ? 0 : (n > kSirqMaxTubes ? kSirqMaxTubes : n);
}
inline bool IsTubeIndex(int k) { return k >= 0 && k < kSirqMaxTubes; }
// Node count of a tube, bounded by its records.
inline int NodeCount(const TSirqSegment &node0)
{
    const int n = node0.n;
    return n < 0 ? 0 : (n > kSirqMaxNodes ? kSirqMaxNodes : n);
}
// A cylinder port has a tube when the index names a tube that is simulated
// and divided into at least one inner node.
inline bool PortHasTube(const TSirqTube *T, int k)
{
    return IsTubeIndex(k) && T[k][0].used == 1 && NodeCount(T[k][0]) >= 3;
}
inline bool IsActive(const TSirqCylinder &c) { return c.active == 1; }
// Choices between values, taken by value: a packed field binds no reference.
inline double Pick(bool cond, double a, double b) { return cond ? a : b; }
inline int PickInt(bool cond, int a, int b) { return cond ? a : b; }
inline double MaxOf(double a, double b) { return a < b ? b : a; }
inline double CircleArea(double diameter) { return kPi * (diameter / 2.0) * (diameter / 2.0); }

// The step's small formulas are inline: the chamber and tube steps call them
// several times a side and a step.

// ISO 6358 mass flow through a restriction (C, b) from p1 to p2.
inline int IsoMassFlow(const TSirqRunInput *RUN, const TSirqResult *OUT, double C, double b, double p1,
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
// Two restrictions in series, element 1 upstream.
int SeriesComposeCb(const TSirqCalcPara *VEN, TSirqResult *OUT, double C1, double b1, double C2,
                    double b2, double &C, double &b);
// Momentum balance of segment j of tube k, upwind from segment j-1 or j+1.
int PipeMomentumPos(const TSirqRunInput *RUN, const TSirqTube *T, int k, int j, double &dudt);
int PipeMomentumNeg(const TSirqRunInput *RUN, const TSirqTube *T, int k, int j, double &dudt);
// Pressure of a fixed volume after one step.
inline int VolumePressure(const TSirqRunInput *RUN, const TSirqResult *OUT, double p_old, double G_in,
                   double G_out, double V, double &p_new)
{
    if (V == 0.0)
        return 0;
    p_new = kR * RUN->temperature * (G_in - G_out) * (OUT->dt / V) + p_old;
    return 1;
}
// Pressure of a volume whose wall A moves at v after one step.
inline int ChamberPressure(const TSirqRunInput *RUN, const TSirqResult *OUT, double p_old, double G_in,
                    double G_out, double V, double A, double v, double &p_new)
{
    p_new = (OUT->dt / V) * (kR * RUN->temperature * (G_in - G_out) - p_old * A * v) + p_old;
    return 1;
}
// Flow from volume 1 to volume 2 that leaves both at one pressure.
inline int CoupledFlow2(const TSirqRunInput *RUN, const TSirqResult *OUT, double p1, double G_in1,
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
// Flow from volume 1 to 2 of a chain 1-2-3 that leaves all three at one pressure.
inline int CoupledFlow3(const TSirqRunInput *RUN, const TSirqResult *OUT, double p1, double G_out3,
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
// The matching flow from volume 2 to 3.
inline int CoupledFlow3Second(const TSirqRunInput *RUN, const TSirqResult *OUT, double p1, double G12,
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
