// Flow through paths, integration steps, junction balances, the tube model,
// pressure limits, the exchange of time levels and the adaptive time step.
#include "CTOLMView.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tolm1 {

// The tube node loops are compiled with -O3 and -ffp-contract=off (see the
// library's CMakeLists) and in an AVX2 variant chosen at run time. Packed
// division and square root are correctly rounded per lane and no product is
// contracted, so every lane gives the value of the scalar formula.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define TOLM1_NODE_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define TOLM1_NODE_KERNEL
#endif

namespace {
constexpr double kPatm = 1e5;

// Four nodes at a time, in whole blocks: the arrays have kNodePad spare
// entries at their end (MemonyCheck), so a block may run past the last node.
// Its extra lanes compute values from whatever lies there and store them
// where nothing reads them, or where the step writes again afterwards.
// The helpers are always inlined: no vector crosses a call (-Wpsabi).
#pragma GCC diagnostic ignored "-Wpsabi"
typedef double v4df __attribute__((vector_size(32)));
typedef long long v4di __attribute__((vector_size(32)));

__attribute__((always_inline)) inline v4df Load(const double *p)
{
    v4df v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

__attribute__((always_inline)) inline void Store(double *p, v4df v) { std::memcpy(p, &v, sizeof v); }

__attribute__((always_inline)) inline v4df Splat(double x) { return v4df{x, x, x, x}; }

__attribute__((always_inline)) inline v4df Abs(v4df v)
{
    return (v4df)((v4di)v & (v4di){0x7fffffffffffffffll, 0x7fffffffffffffffll, 0x7fffffffffffffffll,
                                   0x7fffffffffffffffll});
}

// The tube nodes of a step: Reynolds number and friction factor of nodes 1 to
// n-2 (as cal_la), momentum, velocity and mass flow of the faces 1 to n-3,
// the far end's face n-2 as given, and the mass balance of nodes 1 to n-2
// (cal_p) with the far boundary pBound at node n-1.
TOLM1_NODE_KERNEL
void TubeNodes(const double *__restrict P0, const double *__restrict U0, int n, int up, double kRe, double kP,
               double kF, double invDx, double kG, double h, double kV, double uEnd, double gEnd, double pBound,
               double *__restrict Re, double *__restrict lam, double *__restrict A1, double *__restrict U1,
               double *__restrict G1, double *__restrict P1)
{
    const int last = n - 2;
    const int m = (last + 3) & ~3;   // nodes 1 to m in whole blocks
    // Whether a node takes the turbulent law, from the nodes only.
    v4di node = {1, 2, 3, 4};
    const v4di lastNode = {last, last, last, last};
    v4di turbulentLanes = {0, 0, 0, 0};
    for (int k = 1; k <= m; k += 4) {
        const v4df re = Abs(Load(P0 + k) * Load(U0 + k)) * kRe;
        Store(Re + k, re);
        turbulentLanes |= (node <= lastNode) & ~(re < Splat(2300.0));
        node += 4;
    }
    // Both laws are worked out only where a node takes the turbulent one;
    // otherwise the laminar one gives every node's value (6400 at Re <= 0.01).
    const bool turbulent = (turbulentLanes[0] | turbulentLanes[1] | turbulentLanes[2] | turbulentLanes[3]) != 0;
    for (int k = 1; k <= m; k += 4) {
        const v4df re = Load(Re + k);
        v4df l = Splat(64.0) / re;
        if (turbulent) {
            v4df root;
            for (int i = 0; i < 4; ++i)
                root[i] = std::sqrt(std::sqrt(re[i]));
            l = re < Splat(2300.0) ? l : Splat(0.3164) / root;
        }
        const v4df la = re <= Splat(0.01) ? Splat(6400.0) : l;
        Store(lam + k, la);

        const v4df Uk = Load(U0 + k);
        const v4df Pk = Load(P0 + k), Pk1 = Load(P0 + k + 1);
        const v4df aU = Abs(Uk);
        const v4df conv = Uk >= Splat(0.0) ? Uk - Load(U0 + k - 1) : Uk - Load(U0 + k + 1);
        const v4df acc = (Pk - Pk1) / (Pk + Pk1) * kP - Uk * la * kF * aU - aU * conv * invDx;
        const v4df u = Uk + h * acc;
        Store(A1 + k, acc);
        Store(U1 + k, u);
        Store(G1 + k, (up ? Pk1 : Pk) * kG * u);
    }
    if (last >= 1) {
        U1[last] = uEnd;
        G1[last] = gEnd;
    }
    for (int k = 1; k <= m; k += 4)
        Store(P1 + k, Load(P0 + k) + kV * (Load(G1 + k - 1) - Load(G1 + k)));
    P1[n - 1] = pBound;
}

// (2 / (k + 1))^((k + 1) / (k - 1)) for k = 1.402.
const double kChokedFactor = std::pow(0.832639467110741, 5.975124378109454);
} // namespace

TOLM1_NODE_KERNEL
uint64_t LargestMagnitudeBits(const double *v, int n)
{
    uint64_t top = 0;
    for (int k = 0; k < n; ++k) {
        uint64_t bits;
        std::memcpy(&bits, &v[k], sizeof bits);
        bits &= 0x7fffffffffffffffull;
        top = bits > top ? bits : top;
    }
    return top;
}

// Called a few times a step on a dozen values: two lanes without a dispatch
// cost less than the compiler's wide loop with its set-up.
bool AllMagnitudesWithin(const double *v, int n, double limit)
{
    int k = 0;
#if defined(__SSE2__)
    const __m128d lim = _mm_set1_pd(limit);
    const __m128d mag = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffll));
    __m128d within = _mm_castsi128_pd(_mm_set1_epi64x(-1));
    for (; k + 2 <= n; k += 2)
        within = _mm_and_pd(within, _mm_cmple_pd(_mm_and_pd(_mm_loadu_pd(v + k), mag), lim));
    if (_mm_movemask_pd(within) != 3)
        return false;
#endif
    for (; k < n; ++k)
        if (!(std::fabs(v[k]) <= limit))
            return false;
    return true;
}

// ---- Flow through a path (cal_g and the flow formulas are in the header) --

double CTOLMView::g11(double A, double p1, double p2) const
{
    const double r = p2 / p1;
    const double f = (std::pow(r, 1.4265335235378032) - std::pow(r, 1.7132667617689017))
                     * (2.804 / RT) * 2.4875621890547269;
    return f >= 0.0 ? std::sqrt(f) * p1 * A : 0.0;
}

double CTOLMView::g22(double A, double p1) const
{
    const double f = kChokedFactor * (1.402 / RT);
    return f >= 0.0 ? std::sqrt(f) * A * p1 : 0.0;
}

double CTOLMView::cal_Se(double a, double b)
{
    if (a == 0.0 && b != 0.0)
        return b;
    if (a != 0.0 && b == 0.0)
        return a;
    if (a != 0.0 && b != 0.0)
        return a * b / std::sqrt(a * a + b * b);
    N_ERR = tmNotPossible;
    return 0.0;
}

// ---- Tube momentum, friction, Reynolds number ------------------------------

double CTOLMView::cal_u(double Pk, double Pk1, double Ukm1, double Uk, double Ukp1, double la,
                        double d, double dxv) const
{
    const double conv = Uk >= 0.0 ? Uk - Ukm1 : Uk - Ukp1;
    return (Pk - Pk1) / ((Pk + Pk1) / RT) * 2.0 / dxv - Uk * (la * 0.5 / d) * std::fabs(Uk)
           - std::fabs(Uk) * conv / dxv;
}

double CTOLMView::cal_Re(double ro, double U, double d) const
{
    return std::fabs(ro * U * d / ni);
}

double CTOLMView::cal_la(double Re)
{
    if (Re <= 0.01)
        return 6400.0;
    if (Re < 2300.0)
        return 64.0 / Re;
    return 0.3164 / std::sqrt(std::sqrt(Re));
}

double CTOLMView::cal_ni(double T)
{
    return std::fabs(0.0064704 / (T + 111.0) * std::pow(T * (1.0 / 273.0), 1.5));
}

double CTOLMView::cal_Nu(double Re)
{
    return 0.023 * std::pow(Re, 0.8) * std::pow(0.71, 0.4);
}

double CTOLMView::cal_h(double Nu, double T, double d)
{
    return 2.0 * Nu * (7.95e-5 * T + 0.0020465) / d;
}

// ---- Tube model -------------------------------------------------------------

void CTOLMView::TubeCalculationNT(int side)
{
    const double rt = RT;
    const double h = dt;
    for (int j = 0; j < sys_p.N_tub; ++j) {
        TTube &T = tub_s[j];
        if (!T.active || tub_p[j].hedORrod != side)
            continue;
        const int n = T.n;
        const double *P0 = T.P[0];
        double *P1 = T.P[1];
        const double *U0 = T.U[0];

        // The element at the far end.
        // The same flow as the step bound's when its inputs are the same.
        const double in[4] = {T.Se_end, T.b_end, P0[n - 2], P0[n - 1]};
        double g = T.endFlowHeld && std::memcmp(in, T.endFlowIn, sizeof in) == 0
                       ? T.endFlow
                       : cal_g(T.Se_end, T.b_end, P0[n - 2], P0[n - 1]);
        T.endFlowHeld = false;
        if (T.dir == 1 && g > 0.0)
            g = 0.0;
        const double ro = P0[n - 2] / rt;
        double u = g / ro / T.Ac;
        if (std::fabs(u) >= 340.0) {
            u = std::copysign(340.0, u);
            g = ro * u * T.Ac;
        }

        // Momentum of the inner faces with the formulas of cal_Re, cal_la and
        // cal_u, their constant factors taken out (StepConstants); the mass
        // balance of the nodes (cal_p).
        const int up = (T.dir == 1) ? 1 : 0;
        const double pBound = (T.far < 0) ? T.p_end : tub_s[T.far].P[0][1];
        TubeNodes(P0, U0, n, up, T.kRe, T.kP, T.kF, T.invDx, T.kG, h, T.kV * h, u, g, pBound, T.Re, T.lam,
                  T.dUdt[1], T.U[1], T.G[1], P1);

        if (T.far >= 0) {
            TTube &F = tub_s[T.far];
            F.G[1][0] = g;
            F.U[1][0] = (F.Ac > 0.0) ? g / (F.P[0][1] / rt) / F.Ac : 0.0;
        }
    }
}

// ---- Pressure limits and exchange of time levels ----------------------------

void CTOLMView::PressurSeigen()
{
    const bool split = cyl_p.IScusion == 1 || cyl_p.ISdual == 1;
    for (int s = 0; s < 2; ++s) {
        TChamber &c = chm(s);
        if (!c.exist)
            continue;
        if (simu_p.DDTT == 0) {
            if (c.p[1] <= kPatm)
                c.p[1] = kPatm;
            if (c.tub < 0) {
                if (c.dir == 1 && c.p[1] >= c.p_port)
                    c.p[1] = c.p_port;
                else if (c.dir == -1 && c.p[1] <= c.p_port)
                    c.p[1] = c.p_port;
            } else {
                double &node = tub_s[c.tub].P[1][1];
                if (c.dir == 1 && c.p[1] >= node)
                    c.p[1] = node;
                else if (c.dir == -1 && c.p[1] <= node)
                    node = c.p[1];
            }
        }
        if (split) {
            if (c.p_c[1] <= kPatm)
                c.p_c[1] = kPatm;
            if (c.dir == 1 && c.p_c[1] >= c.p[1])
                c.p_c[1] = c.p[1];
            else if (c.dir == -1 && c.p[1] >= c.p_c[1])
                c.p[1] = c.p_c[1];
        }
    }
}

void CTOLMView::DataExchangeNT()
{
    if (simu_p.Ip == 1)
        PressurSeigen();

    for (int s = 0; s < 2; ++s) {
        TChamber &c = chm(s);
        if (c.dir == 1) {
            if (c.p[1] >= c.p_port)
                c.p[1] = c.p_port;
            if (c.p_c[1] >= c.p_port)
                c.p_c[1] = c.p_port;
        } else if (c.dir == -1) {
            if (c.p[1] <= kPatm)
                c.p[1] = kPatm;
            if (c.p_c[1] <= kPatm)
                c.p_c[1] = kPatm;
        }
    }

    if (simu_p.Stik != 0.0 && x[1] > 0.0 && x[1] < Lst_) {
        if (std::fabs(x[1] - x0) / Lst_ >= simu_p.Stik && sys_p.deruORmodoru * v[1] <= 0.0)
            N_ERR = tmStall;
    }

    x[0] = x[1];
    v[0] = v[1];
    a[0] = a[1];
    for (TChamber *c : {&chm_h, &chm_r}) {
        c->G[0] = c->G[1];
        c->G_c[0] = c->G_c[1];
        c->p[0] = c->p[1];
        c->p_c[0] = c->p_c[1];
    }
    if (fullModel_) {
        for (int j = 0; j < sys_p.N_tub; ++j) {
            // The levels change places instead of being copied: the next step
            // writes every entry of the new level before it reads it, except
            // face 0's flow (the node balance reads it before the port writes
            // it), taken over as a copy would, and the entries no step writes,
            // the same on both levels.
            TTube &T = tub_s[j];
            std::swap(T.G[0], T.G[1]);
            std::swap(T.U[0], T.U[1]);
            std::swap(T.P[0], T.P[1]);
            std::swap(T.dUdt[0], T.dUdt[1]);
            if (T.n > 0) {
                T.G[1][0] = T.G[0][0];
                T.U[1][0] = T.U[0][0];
            }
        }
    }

    if (simu_p.N_CAL > 0) {
        for (TChamber *c : {&chm_h, &chm_r}) {
            if (c->p[0] < kPatm)
                c->p[0] = kPatm;
            if (c->p_c[0] < kPatm)
                c->p_c[0] = kPatm;
        }
    }
}

// ---- Adaptive time step -------------------------------------------------------

// The flow through a path grows as the root of the pressure difference across
// it, so near a zero difference no step is short enough to keep a pressure
// from overshooting: held at dt_min, a pressure next to its target crosses it
// on every step (a limit cycle of hundredths of a pascal at the valve end of
// an exhausted tube), and its bound, a share of that distance, keeps the step
// at dt_min, long after the stroke end. Such a pressure has arrived, and then
// counts as at least a band away:
// - during the stroke, within kArrivedPa of the pressure across its path and
//   crossing it on each of its last kLimitCycleSteps steps (that cycle, which
//   only the floor step sustains); a step then moves it by at most k05 x
//   100 Pa (10 Pa with the catalogue's 0.1), a tenth of what the results
//   resolve (trends to 1e-3 of their range, 100 Pa for the smallest supply of
//   0.1 MPa gauge). A pressure closing in on its target from one side keeps
//   its fine steps: they also resolve the start of motion after a long fill.
// - once the piston rests at its stroke end, within settleBand_: 5e-4 of the
//   supply's gauge pressure (the pressures' range), at least kSettledMinPa.
//   The run then only lets the pressures settle; a step moves one by at most
//   5e-5 of the range (with k05 0.1), a twentieth of what the trends
//   resolve, and at least 5 Pa: half of the 10 Pa within which the chambers
//   settle as a run at a tenth of dt_min does (settling study; with 100 Pa
//   a slowly draining long line was 12 Pa off).
// - the valve end of a supply tube (fromOneSide), within kSupplyEndPa of the
//   supply from either side. While the piston moves slowly the tube takes
//   little flow, and that node waits a few pascals below the supply, closing
//   in on it from one side as the root law lets it, which held long strokes
//   on long lines at the floor for most of their steps. A step now moves it
//   by at most k05 x 10 Pa, a hundredth of what the results resolve; no
//   chamber waits on it for its start of motion.
// Elsewhere the distance stands as before: 0 is returned.
double CTOLMView::ArrivedDistance(TArrival &a, double p, double across, bool fromOneSide)
{
    if (!arrivalRule)
        return 0.0;
    const double off = p - across;
    const int32_t side = (off > 0.0) - (off < 0.0);
    a.flips = (a.side != 0 && side != 0 && side != a.side) ? a.flips + 1 : 0;
    if (side != 0)
        a.side = side;
    double band = 0.0;
    if (settling_)
        band = std::fabs(off) < settleBand_ ? settleBand_ : 0.0;
    else if (std::fabs(off) < kArrivedPa && a.flips >= kLimitCycleSteps)
        band = kArrivedPa;
    if (fromOneSide && std::fabs(off) < kSupplyEndPa)
        band = std::max(band, kSupplyEndPa);
    return band;
}

double CTOLMView::cal_dttNT()
{
    double bound = std::numeric_limits<double>::infinity();

    // Tubes: the shortest segment and the nodes next to the valve.
    if (fullModel_) {
        bound = tubBound_;
        // The explicit tube scheme is stable only while a wave crosses at most
        // one segment per step: dx / (c + |U|). dt_C is a constant of the
        // catalogue and may be below c + |U| (then the tube oscillates from
        // node to node and the run overflows), so this bound is kept as well.
        // c is the adiabatic speed of sound (the isothermal model's waves are
        // slower, which leaves a margin); |U| is at least the 340 m/s the
        // valve face may reach. A step takes only waveShare of it
        // (kWaveShare).
        const double c = waveC_;
        for (int j = 0; j < sys_p.N_tub; ++j) {
            const TTube &T = tub_s[j];
            if (!T.active || T.n < 2)
                continue;
            double wave = T.waveSlow;   // while no face is faster than 340 m/s
            if (!AllMagnitudesWithin(T.U[0], T.n - 1, 340.0)) {
                const uint64_t bits = LargestMagnitudeBits(T.U[0], T.n - 1);
                double uMax;
                std::memcpy(&uMax, &bits, sizeof uMax);
                wave = waveShare * (T.dx / (c + Max(uMax, 340.0)));
            }
            if (wave < bound)
                bound = wave;
        }
        tub_dtt = bound;
        for (int j = 0; j < sys_p.N_tub; ++j) {
            TTube &T = tub_s[j];
            if (!T.active || T.far != -1)
                continue;
            const int n = T.n;
            T.G[1][n - 2] = cal_g(T.Se_end, T.b_end, T.P[0][n - 2], T.P[0][n - 1]);
            T.endFlowHeld = true;
            T.endFlowIn[0] = T.Se_end;
            T.endFlowIn[1] = T.b_end;
            T.endFlowIn[2] = T.P[0][n - 2];
            T.endFlowIn[3] = T.P[0][n - 1];
            T.endFlow = T.G[1][n - 2];
            // A filled tube takes no flow back into the supply (TubeCalculationNT),
            // so neither does its bound: a node a pascal above the supply would
            // otherwise hold the step at dt_min for a flow that never comes.
            const double gEnd = (T.dir == 1 && T.endFlow > 0.0) ? 0.0 : T.endFlow;
            const double arrived = ArrivedDistance(T.end, T.P[0][n - 2], T.P[0][n - 1], T.dir == 1);
            // Above the supply the node only drains into the tube, down to the
            // supply, where the valve's flow takes over again: that is the
            // pressure it heads for, not its neighbour's.
            const bool aboveSupply = supplyEndTarget && T.dir == 1 && T.P[0][n - 2] > T.P[0][n - 1];
            const double b = StepBound(T.dir, 0, T.P[0][n - 2], aboveSupply ? T.P[0][n - 1] : T.P[0][n - 3],
                                       T.P[0][n - 1], T.G[0][n - 3], gEnd, T.Vseg, T.Ac, 0.0, arrived);
            if (T.dir == 1)
                sol_dtt_c = b;
            else
                sol_dtt_d = b;
            bound = std::min(bound, b);
        }
    }
    // The bounds below only lower the bound: once it is below dt_min the step
    // is dt_min (within dt_max) whatever they give. Taken by a branch, the
    // step is then known without waiting for them (after the stroke end the
    // valve-end bound keeps the step at dt_min for most of the run).
    const double dtMin = simu_p.dt_min;
    const bool atMinimum = bound < dtMin;

    // Motion: gas springs of the chambers and the mechanical spring.
    {
        const bool four = cyl_p.IScusion == 1 || cyl_p.ISdual == 1;
        double K = Ksp;
        for (int s = 0; s < 2; ++s) {
            const TChamber &c = chm(s);
            const double r = reach(s);
            if (c.A > 0.0) {
                const double Leff = r + c.Lm;
                if (Leff > 0.0)
                    K += c.p[0] * c.A / Leff;
            }
            if (four && c.A_c > 0.0) {
                const double Leff = r + c.Lm_c;
                if (Leff > 0.0)
                    K += c.p_c[0] * c.A_c / Leff;
            }
        }
        pst_dtt = std::sqrt(std::fabs(Mtot / K)) / simu_p.k20;
        if (pst_dtt < bound)
            bound = pst_dtt;
        // The piston stops where a step carries it past its end, so the
        // stroke end (and the pressure edges it starts) falls on a step's
        // end only to within a step: at most the time to the end at the
        // present speed, which lands it there within a second-order term.
        if (strokeEndBound && v[0] != 0.0) {
            const double left = v[0] > 0.0 ? Lst_ - x[0] : x[0];
            const double toEnd = left / std::fabs(v[0]);
            if (left > 0.0 && toEnd < bound)
                bound = toEnd;
        }
    }

    // Chambers, with the basic models only.
    if (simu_p.DDTT == 0) {
        for (int s = 0; s < 2; ++s) {
            if ((s == 0 && cyl_p.IStype == 4) || (s == 1 && cyl_p.IStype == 3))
                continue;
            TChamber &c = chm(s);
            const double r = reach(s);
            const double w = wall(s);
            c.p_up = (c.tub < 0) ? c.p_port : tub_s[c.tub].P[0][1];
            double side;
            if (cyl_p.IScusion == 1) {
                if (!InZone(s)) {
                    if (!Latched(s, false))
                        CushionLeave(s);
                    c.V = (c.A + c.A_c) * r + c.Vm + c.Vm_c;
                    c.G[1] = cal_g(c.Se, c.b, c.p[0], c.p_up);
                    side = StepBound(c.dir, 1, c.p[0], c.p_c[0], c.p_up, c.G_c[1], c.G[1], c.V, c.A + c.A_c,
                                     w, ArrivedDistance(c.port, c.p[0], c.p_up));
                } else {
                    if (!Latched(s, true))
                        CushionEnter(s);
                    c.G_c[1] = cal_g(c.Se_c, c.b_c, c.p_c[0], c.p[0]);
                    c.V_c = c.A_c * r + c.Vm_c;
                    c.V = c.A * r + c.Vm;
                    c.G[1] = cal_g(c.Se, c.b, c.p[0], c.p_up);
                    side = std::min(StepBound(c.dir, 1, c.p[0], c.p_c[0], c.p_up, c.G_c[1], c.G[1], c.V, c.A,
                                              w, ArrivedDistance(c.port, c.p[0], c.p_up)),
                                    StepBound(c.dir, 1, c.p_c[0], 0.0, c.p[0], 0.0, c.G_c[1], c.V_c, c.A_c, w,
                                              ArrivedDistance(c.inner, c.p_c[0], c.p[0])));
                }
            } else {
                c.V = c.A * r + c.Vm;
                c.G[1] = cal_g(c.Se, c.b, c.p[0], c.p_up);
                if (cyl_p.ISdual == 1) {
                    const double Sd = s ? double(cyl_p.Se_dr) : double(cyl_p.Se_dh);
                    const double bd = s ? double(cyl_p.b_dr) : double(cyl_p.b_dh);
                    c.G_c[1] = cal_g(Sd, bd, c.p_c[0], c.p[0]);
                    c.V_c = c.A_c * r + c.Vm_c;
                }
                side = StepBound(c.dir, 1, c.p[0], c.p_c[0], c.p_up, c.G_c[1], c.G[1], c.V, c.A, w,
                                 ArrivedDistance(c.port, c.p[0], c.p_up));
                if (cyl_p.ISdual == 1)
                    side = std::min(side, StepBound(c.dir, 1, c.p_c[0], 0.0, c.p[0], 0.0, c.G_c[1], c.V_c,
                                                    c.A_c, w, ArrivedDistance(c.inner, c.p_c[0], c.p[0])));
            }
            if (s == 0)
                cyl_dtt_h = side;
            else
                cyl_dtt_r = side;
            bound = std::min(bound, side);
        }
    }

    const bool cushioned = cyl_p.IScusion == 1 && (x[0] <= cyl_p.lv_ch || x[0] >= Lst_ - cyl_p.lv_cr);
    atFloor_ = atMinimum || bound < dtMin;
    if (atMinimum) {
        double step = Min(dtMin, double(simu_p.dt_max));
        if (cushioned)
            step *= LL(6, 6);
        total_dtt = step;
        return step;
    }
    bound = Max(bound, dtMin);
    bound = Min(bound, double(simu_p.dt_max));
    if (cushioned)
        bound *= LL(6, 6);
    total_dtt = bound;
    return bound;
}

} // namespace tolm1
