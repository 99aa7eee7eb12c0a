// The library's calculation object: one pneumatic cylinder driven through its
// valve, speed controllers, quick-exhaust valves, silencer and tubes.
//
// The interface data (inputs and results) is the packed base TTolm1Data; the
// working state of a run lives in the aligned members below. Every method
// works on one object; nothing is shared between objects.
#pragma once

#include "UVeklibTolm1.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace tolm1 {

// By-value minimum and maximum: a packed field must never bind to a reference.
template <class T> constexpr T Min(T a, T b) { return b < a ? b : a; }
template <class T> constexpr T Max(T a, T b) { return a < b ? b : a; }

// Where the pressure of a step bound stood against the pressure across its
// path at the last bound: the side (-1 below, +1 above), and on how many
// bounds in a row it had changed sides (CTOLMView::ArrivedDistance).
struct TArrival {
    int32_t side = 0;
    int32_t flips = 0;
};

// One cylinder chamber with its port (and its cushion part or second chamber).
struct TChamber {
    int32_t exist = 0;      // 1 when the chamber takes part
    int32_t quick = 0;      // 1 when exhausted through a quick-exhaust valve
    int32_t dir = 0;        // +1 filled, -1 exhausted
    double p_init = 1e5;    // pressure at the start of the stroke [Pa]
    double p_port = 1e5;    // pressure the port finally reaches [Pa]
    double Se = 0, b = 0.528;      // port path
    double Se_c = 0, b_c = 0.528;  // path into the cushion part / second chamber
    double Se0 = 0, b0 = 0.528;    // port path before circuit compositions and caps
    double A = 0, A_c = 0;         // piston areas on the main and cushion part [m2]
    double A0 = 0, A0_c = 0;       // pressure-receiving areas at rest [m2]
    double V = 0, V_c = 0;         // current volumes [m3]
    double Vm = 0, Vm_c = 0;       // dead volumes [m3]
    double G[2] = {0, 0};          // port mass flow, positive out of the chamber [kg/s]
    double G_c[2] = {0, 0};        // flow from the cushion part into the main chamber
    double p[2] = {1e5, 1e5};      // main chamber pressure
    double p_c[2] = {1e5, 1e5};    // cushion part / second chamber pressure
    double p_up = 1e5;             // pressure in front of the port (step estimate)
    double Lm = 0, Lm_c = 0;       // Vm / A and Vm_c / A_c (StepConstants)
    int32_t tub = -1;              // tube at the port, -1 none
    TArrival port, inner;          // of the main part against p_up, of the cushion part against p
};

// Valve paths.
struct TValve {
    double Se_in = 0, b_in = 0.528;    // supply path
    double Se_out = 0, b_out = 0.528;  // exhaust path, silencer composed in
    double td = 0;                     // valve delay [s]
};

// Speed controller or quick-exhaust valve in the current flow direction.
struct TElement {
    double Se = 0, b = 0.528;
    int32_t tub = -1;   // tube it connects to, -1 on the valve
};

// Spare entries after each node array of a tube: the node loops run in whole
// blocks of four past the last node.
constexpr int32_t kNodePad = 4;

// One tube, divided into segments. Node 0 is the chamber (or near tube)
// side, node n-1 the far boundary; face k lies between nodes k and k+1.
struct TTube {
    int32_t active = 0;
    int32_t dir = 0;          // +1 feeds a filled chamber, -1 an exhausted one
    double p_init = 1e5;
    int32_t n = 0;            // nodes: segments + 2
    double Ac = 0;            // cross-section [m2]
    double dx = 0;            // segment length [m]
    double Vseg = 0;          // segment volume [m3]
    double *G[2] = {nullptr, nullptr};     // face mass flow, positive towards the far end
    double *U[2] = {nullptr, nullptr};     // face velocity [m/s]
    double *P[2] = {nullptr, nullptr};     // node pressure [Pa]
    double *dUdt[2] = {nullptr, nullptr};  // face acceleration
    double *Re = nullptr;
    double *lam = nullptr;
    double Se_end = 0, b_end = 0.528;      // element at the far end
    double p_end = 1e5;                    // pressure beyond the far end (valve)
    // The far-end flow the step bound worked out, with its inputs, for the
    // tube step of the same time step.
    bool endFlowHeld = false;
    TArrival end;             // node n-2 against the pressure beyond the far end
    double endFlowIn[4] = {0, 0, 0, 0};    // Se_end, b_end, P[n-2], P[n-1]
    double endFlow = 0;
    int32_t near = -3;        // -1 head chamber, -2 rod chamber, tube index, -3 nothing
    int32_t far = -1;         // tube beyond the far end, -1 the valve
    // Constant factors of the tube step and its wave bound (StepConstants).
    double kRe = 0, kP = 0, kF = 0, invDx = 0, kG = 0;
    double kV = 0;            // RT / Vseg
    double waveSlow = 0;      // share of dx / (c + 340): the wave bound while no face is faster
};

// The largest of the bits of |v[0..n-1]|: ordered as the magnitudes,
// infinity and NaN above all.
uint64_t LargestMagnitudeBits(const double *v, int n);
// Whether |v[k]| <= limit for every k < n (false for a NaN): the same as
// LargestMagnitudeBits(v, n) <= the bits of a positive limit, with less work.
bool AllMagnitudesWithin(const double *v, int n, double limit);

class CTOLMView final : public CTOLMView1 {
public:
    CTOLMView() = default;
    ~CTOLMView() = default;

    int32_t Simulation() override;

    // Limits that keep a run finite whatever the inputs.
    static constexpr int64_t kMaxStepsPerCall = 5'000'000;
    // A step costs about one unit per tube node: finely divided tubes reach
    // this bound before the step count does.
    static constexpr int64_t kMaxWorkPerCall = 250'000'000;
    // Physical ranges of the time inputs.
    static constexpr double kMinTimeScale = 1e-3;
    static constexpr double kMaxTimeScale = 1e3;
    static constexpr double kMaxSimulatedSeconds = 100.0;
    static constexpr double kMaxStopFactor = 10.0;   // K_time: output run to 10 x the stroke time
    static constexpr int32_t kMaxSegmentsPerTube = 5'000;
    static constexpr int32_t kMaxPasses = 1'000;
    int64_t maxStepsPerCall = kMaxStepsPerCall;
    int64_t maxWorkPerCall = kMaxWorkPerCall;

    // Time steps of the last call: all, those whose adaptive bound was below
    // dt_min (the step held at its floor), and of an output run those after
    // the stroke end. Measurement only; no result depends on them. Counted
    // in the measuring build (TOLM1_STEP_TOTALS) alone, else left at 0.
    struct TStepCounts {
        int64_t steps = 0, floor = 0, afterStrokeEnd = 0, floorAfterStrokeEnd = 0;
    };
    const TStepCounts &StepCounts() const { return counts_; }

    // Set-up of a pass.
    void VariableInitial0();
    void VariableCalculation();
    void MemonyCheck();
    void VariableInitial();
    void StepConstants();   // quotients of the set-up that every step uses
    void VariableOutP() {}
    void GetMsgNum(int32_t &msg) const { msg = 1999; }

    // Path composition: series (path 1 upstream) and parallel.
    void cal_C1(double &C, double &b, double C1, double b1, double C2, double b2);
    void cal_C2(double &C, double &b, double C1, double b1, double C2, double b2);

    // Chamber and motion models.
    void CylinderCalculationNT();
    void CylinderCalculationNT_h(double A, double G_in) { PortJunction(0, A, G_in); }
    void CylinderCalculationNT_r(double A, double G_in) { PortJunction(1, A, G_in); }
    void CylinderCalculationNT_p();
    void CylinderCalculation1NT();
    void CylinderCalculation1NT_F();
    void CylinderCalculation2NT();
    void CylinderCalculation2NT_F();
    void CylinderCalculation3NT_F();
    void CylinderCalculation2NT_h(double s_in) { JunctionSimultaneous(0, s_in); }
    void CylinderCalculation2NT_r(double s_in) { JunctionSimultaneous(1, s_in); }
    void CylinderCalculation2NT_hA(double s_in) { JunctionSequential(0, s_in); }
    void CylinderCalculation2NT_rA(double s_in) { JunctionSequential(1, s_in); }
    double cal_a() const;
    void ChamberModelStep();   // the member that DDTT, ISdual and IScusion select

    // Flow formulas.
    double cal_g(double s, double b, double p1, double p2) const;
    double g11(double A, double p1, double p2) const;
    double g22(double A, double p1) const;
    double c11(double s, double b, double p1, double p2) const;
    double c22(double s, double p1) const;
    double cal_Se(double a, double b);
    double cal_gr(double y, double r) const { return y + dt * r; }
    double cal_pc(double p, double G_in, double G_out, double V, double A, double w) const;
    double cal_p(double P, double G_in, double G_out, double V) const;
    double cal_qc(double p1, double G_in, double G_out, double V1, double V2, double A1,
                  double A2, double w, double dpv, double q) const;
    double cal_qc2(double p, double G_t, double Vc, double V, double Vs, double Ac, double A,
                   double w, double dp1v, double dp2v, double q1, double q2) const;
    double cal_qc3(double p, double G_c, double G_t, double Vc, double Vs, double Ac, double w,
                   double dp1v, double dp2v, double q1, double q2) const;
    double cal_u(double Pk, double Pk1, double Ukm1, double Uk, double Ukp1, double la,
                 double d, double dxv) const;
    double cal_Re(double ro, double U, double d) const;
    static double cal_la(double Re);
    static double cal_ni(double T);
    static double cal_Nu(double Re);
    static double cal_h(double Nu, double T, double d);

    // Tubes, limits, exchange of time levels and the adaptive step.
    void TubeCalculationNT(int side);
    void PressurSeigen();
    void DataExchangeNT();
    double cal_dt(int direction, int side, double p, double p_a, double p_b, double G_a,
                  double G_b, double V, double A, double w) const;
    double cal_dttNT();

    // During the stroke a pressure this close to the pressure across its
    // path has arrived (ArrivedDistance) when it is in the limit cycle of
    // these many steps; after it, this share of the supply's gauge pressure,
    // at least kSettledMinPa, is close enough; the valve end of a supply tube
    // within kSupplyEndPa of the supply has arrived at any time.
    static constexpr double kArrivedPa = 100.0;
    static constexpr int32_t kLimitCycleSteps = 3;
    static constexpr double kSettledShare = 5e-4;
    static constexpr double kSettledMinPa = 50.0;
    static constexpr double kSupplyEndPa = 10.0;
    // Share of the tubes' wave bound a step may take. Near the full bound the
    // shortest waves of the explicit tube step (two or three segments long)
    // are hardly damped; the port and valve-end orifices and the limits of
    // the chamber pressures at their targets rectify them, so that once the
    // steps grow (an arrived pressure, the rest after the stroke end) the
    // chambers settle hundreds of pascals off their targets. At half the
    // bound they settle as a run at a tenth of dt_min does (settling study).
    static constexpr double kWaveShare = 0.5;
    // The step rule as it stood before arrival and the wave share, for the
    // settling study's reference runs (a fine dt_min, nothing relaxed).
    bool arrivalRule = true;
    double waveShare = kWaveShare;
    bool strokeEndBound = true;   // a step ends no later than the piston at its stroke end
    bool supplyEndTarget = true;  // a supply tube's valve end above the supply heads for it

    // Output quantities of a pass that reached the stroke end.
    void OutputVaribleCalculation();

    // Working state.
    double x[2] = {0, 0}, v[2] = {0, 0}, a[2] = {0, 0};
    double x0 = 0, Mtot = 0, FL = 0, theta = 0, Ksp = 0;
    int32_t sgl = 0;
    TChamber chm_h, chm_r;
    TValve val_s;
    TElement spd_s[2], quk_s[2], asv_s[2];
    TTube tub_s[4];

private:
    double LL(int row, int col) const { return simu_p.tubLL[row - 1][col - 1]; }
    TChamber &chm(int s) { return s ? chm_r : chm_h; }
    // Distance from the chamber's end cover, and the speed of its wall.
    double reach(int s) const { return s ? Lst_ - x[0] : x[0]; }
    double wall(int s) const { return s ? -v[0] : v[0]; }
    int32_t M2(int s) const { return s ? int32_t(M2r) : int32_t(M2h); }
    void setM2(int s, int32_t val) { if (s) M2r = val; else M2h = val; }
    int32_t N2(int s) const { return s ? int32_t(N2r) : int32_t(N2h); }
    void setN2(int s, int32_t val) { if (s) N2r = val; else N2h = val; }
    bool InZone(int s) const;          // inside the cushion zone of side s
    // cal_dt with the distance taken as at least `arrived`.
    double StepBound(int direction, int side, double p, double p_a, double p_b, double G_a, double G_b,
                     double V, double A, double w, double arrived) const;
    double ArrivedDistance(TArrival &a, double p, double across, bool fromOneSide = false);
    void CushionEnter(int s);          // first step inside: split the cushion part off
    void CushionLeave(int s);          // first step outside: merge it back
    bool Latched(int s, bool inside) const;

    void PortJunction(int s, double A, double G_in);
    void QuickExhaustPort(int s);
    void ThrottlePort(int s, TTube &T, double gp);
    void ThrottleBoth(int s, TTube &T, double gi, double gp);
    void ThrottleInner(int s, TTube &T, double gi, bool nodeByFlow);
    TTube *JunctionStart(int s, double s_in);
    void JunctionOpenSolution(int s, double s_in, TTube &T);
    void JunctionUntubed(int s, double s_in);
    void JunctionSimultaneous(int s, double s_in);
    void JunctionSequential(int s, double s_in);
    void JunctionFace0(int s, TTube &T);
    double InnerOrifice(int s, double s_in, bool open) const;
    double PortOrifice(int s, const TTube &T, bool open) const;

    void ElementsFullModel(int dir);
    void SetupChamber(int s, int dir);
    bool ValidIndex(int kind, int32_t idx) const;
    void SetupTubes(int dir);
    bool CheckWorkingValues() const;
    void StartCheck(int dir);
    void FailSetup(int32_t msg) { N_ERR = msg; setupFailed_ = true; }

    int32_t RunCalculation();
    int32_t Finish();
    void OpenTrendFile();
    bool ForceReached90() const;
    void FillRecord();
    void WriteRecord();
    double ElapsedSeconds() const;
    bool StateFinite() const;

    std::vector<double> mem_;   // node arrays of all tubes
    double Lst_ = 0;            // stroke, aligned copy for the hot loop
    double cosTheta_ = 1, sinTheta_ = 0;
    double gs_ = 0;             // sqrt factor of the choked area flow
    double g1k_ = 0;            // factor of the subsonic area flow
    double cTa_ = 0;            // Ta0 / Ta
    double tubBound_ = 0;       // tubLmin / dt_C
    double waveC_ = 0;          // speed of sound of the wave bound
    bool setupFailed_ = false;
    bool fullModel_ = true;
    int64_t steps_ = 0;         // time steps of this call
    TStepCounts counts_;
    bool atFloor_ = false;      // the last adaptive step was raised to dt_min
    bool settling_ = false;     // output run past the stroke end: the pressures settle
    double settleBand_ = 0;     // ArrivedDistance while settling (StepConstants)
    int64_t work_ = 0;          // steps of this call, each counted 1 + its tube nodes
    int64_t clock0_ = 0;        // processor time at the start of the call [ms]
    // Ta0 / Ta and its root for the path flows, for the temperatures held.
    mutable double tempKey_[2] = {0.0, 0.0};
    mutable double tempRatio_ = std::numeric_limits<double>::quiet_NaN(), tempRoot_ = 0.0;
    void TemperatureRatio() const;
    std::FILE *trend_ = nullptr;
    std::string trendPath_;
    bool trendFailed_ = false;
};

#ifdef TOLM1_STEP_TOTALS
// Adds the counts of one call to the process totals (Tolm1StepTotals).
void AddStepTotals(bool output, const CTOLMView::TStepCounts &counts);
#endif

// ---- Path flows and the balances of a step ------------------------------------
// Inline: every step calls them many times from every file of the model.

inline double CTOLMView::cal_g(double s, double b, double p1, double p2) const
{
    if (p1 == p2)
        return 0.0;
    if (CorSe != 0) {
        if (p1 > p2)
            return (p2 / p1 >= b) ? c11(s, b, p1, p2) : c22(s, p1);
        return (p1 / p2 >= b) ? -c11(s, b, p2, p1) : -c22(s, p2);
    }
    const double A = 5.0 * s;
    if (p1 > p2)
        return (p2 / p1 >= 0.528) ? g11(A, p1, p2) : g22(A, p1);
    return (p1 / p2 >= 0.528) ? -g11(A, p2, p1) : -g22(A, p2);
}

inline void CTOLMView::TemperatureRatio() const
{
    const double ta0 = Ta0, ta = Ta;
    if (std::memcmp(&tempKey_[0], &ta0, sizeof(double)) != 0 || std::memcmp(&tempKey_[1], &ta, sizeof(double)) != 0
        || !(tempRatio_ == tempRatio_)) {
        tempKey_[0] = ta0;
        tempKey_[1] = ta;
        tempRatio_ = ta0 / ta;
        tempRoot_ = std::sqrt(tempRatio_);
    }
}

inline double CTOLMView::c11(double s, double b, double p1, double p2) const
{
    const double r = p2 / p1;
    const double q = (r - b) / (1.0 - b);
    TemperatureRatio();
    const double f = (1.0 - q * q) * tempRatio_;
    return f >= 0.0 ? std::sqrt(f) * p1 * (s * 0.01) * ro0 : 0.0;
}

inline double CTOLMView::c22(double s, double p1) const
{
    TemperatureRatio();
    return tempRoot_ * s * 0.01 * p1 * ro0;
}

inline double CTOLMView::cal_pc(double p, double G_in, double G_out, double V, double A, double w) const
{
    return p + ((G_in - G_out) * RT - p * A * w) * dt / V;
}

inline double CTOLMView::cal_p(double P, double G_in, double G_out, double V) const
{
    return P + RT / V * (G_in - G_out) * dt;
}

inline double CTOLMView::cal_qc(double p1, double G_in, double G_out, double V1, double V2, double A1,
                                double A2, double w, double dpv, double q) const
{
    const double rt = RT;
    return (V1 * G_out + V2 * G_in - V2 * p1 * w * A1 / rt + w * V1 * (p1 + dpv) * A2 / rt
            + V1 * V2 * (q - dpv) / dt / rt)
           / (V1 + V2);
}

inline double CTOLMView::cal_qc2(double p, double G_t, double Vc, double V, double Vs, double Ac,
                                 double A, double w, double dp1v, double dp2v, double q1,
                                 double q2) const
{
    const double rt = RT;
    const double h = dt;
    return ((p + dp1v) * Vc * w * A / rt + Vc * G_t - w * p * (V + Vs) * Ac / rt
            + Vc * V * (q1 - dp1v) / h / rt + Vc * Vs * (q1 + q2 - dp1v - dp2v) / h / rt)
           / (Vs + Vc + V);
}

inline double CTOLMView::cal_qc3(double p, double G_c, double G_t, double Vc, double Vs, double Ac,
                                 double w, double dp1v, double dp2v, double q1, double q2) const
{
    const double rt = RT;
    return -(Vs / Vc) * G_c - (Vs / Vc) * p * w * Ac / rt + G_t
           + Vs * (q1 + q2 - dp1v - dp2v) / dt / rt;
}

inline double CTOLMView::cal_dt(int direction, int side, double p, double p_a, double p_b, double G_a,
                                double G_b, double V, double A, double w) const
{
    return StepBound(direction, side, p, p_a, p_b, G_a, G_b, V, A, w, 0.0);
}

// One step may move a pressure by at most k05 of its distance to the
// pressure it is heading for. A pressure that has arrived counts as at least
// `arrived` away (ArrivedDistance).
inline double CTOLMView::StepBound(int direction, int side, double p, double p_a, double p_b, double G_a,
                                   double G_b, double V, double A, double w, double arrived) const
{
    const double dtMax = simu_p.dt_max;
    const double R = ((G_a - G_b) * RT - side * p * A * w) / V;
    if (R == 0.0)
        return dtMax;
    double distance = -1.0;
    if (direction == 1) {
        if (R > 0.0 && G_b != 0.0)
            distance = p_b - p;
        else if (R < 0.0 && G_a != 0.0)
            distance = p - p_a;
    } else {
        if (R > 0.0 && G_a != 0.0)
            distance = p_a - p;
        else if (R < 0.0 && G_b != 0.0)
            distance = p - p_b;
    }
    // Moving away from it (or standing on it): no bound, as before.
    if (!(distance > 0.0))
        return dtMax;
    if (distance < arrived)
        distance = arrived;
    const double bound = distance * simu_p.k05 / std::fabs(R);
    return (bound > 0.0) ? bound : dtMax;
}

} // namespace tolm1
