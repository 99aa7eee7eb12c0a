#include "TubeState.h"

#include "Tubecal.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>

// The node loops are compiled with -O3 and -ffp-contract=off (see the
// library's CMakeLists) and in AVX-512 and AVX2 variants chosen at run time
// (where the processor divides eight lanes at once, the division-bound loops
// gain). Packed division and square root are correctly rounded per lane and
// no product is contracted, so every lane gives the value of the scalar
// formula.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define SIRQ_NODE_KERNEL __attribute__((target_clones("avx512f", "avx2", "default")))
#define SIRQ_NO_LIBRARY_LOOPS __attribute__((optimize("no-tree-loop-distribute-patterns")))
#else
#define SIRQ_NODE_KERNEL
#define SIRQ_NO_LIBRARY_LOOPS
#endif
// The node loops are inlined into the variants of the routines that run
// them over every tube: the variant is chosen once a phase, not once a tube
// and loop (a call through the chooser costs about what a short tube's loop
// does).
#define SIRQ_NODE_LOOP inline __attribute__((always_inline))

namespace sirq {

namespace {

// Reynolds number and friction factor of nodes 1 to n-2, both friction laws
// computed and the one of the node's range taken (as FrictionFactor), then
// the momentum balance of nodes 1 to n-3 (PipeMomentum's, upwind from the
// side the flow comes from, with its divisions by loop invariants taken as
// products by their reciprocals). False when a node's density term is zero; the
// caller then takes the scalar path, which stops where the scalar loop stops.
SIRQ_NODE_LOOP
bool MomentumNodes(const double *__restrict P, const double *__restrict u, int n, double d, double dx,
                   double reDiv, double rt2, double *__restrict Re, double *__restrict lambda,
                   double *__restrict dudt)
{
    // A law no node takes is left out: its values would only be dropped.
    long laminar = 0, turbulent = 0;
    // The loop-invariant quotients are taken once: a product by them costs a
    // fraction of a packed division.
    const double kRe = d / reDiv;
    for (int j = 1; j <= n - 2; ++j) {
        const double re = std::fabs(P[j] * u[j] * kRe);
        Re[j] = re;
        laminar |= re < 2300.0 && !(re <= 0.01);
        turbulent |= !(re < 2300.0);
    }
    if (laminar && turbulent) {
        for (int j = 1; j <= n - 2; ++j) {
            // One division of the law's numerator by its denominator: the
            // same quotient as either law's own.
            const double re = Re[j];
            const bool lam = re < 2300.0;
            const double root = std::sqrt(std::sqrt(re));
            const double l = (lam ? 64.0 : 0.3164) / (lam ? re : root);
            lambda[j] = re <= 0.01 ? 6400.0 : l;
        }
    } else if (turbulent) {
        for (int j = 1; j <= n - 2; ++j) {
            const double re = Re[j];
            const double l = re < 2300.0 ? 0.0 : 0.3164 / std::sqrt(std::sqrt(re));
            lambda[j] = re <= 0.01 ? 6400.0 : l;
        }
    } else {
        for (int j = 1; j <= n - 2; ++j) {
            const double re = Re[j];
            lambda[j] = re <= 0.01 ? 6400.0 : 64.0 / re;
        }
    }
    const double kFriction = 1.0 / (2.0 * d);
    const double kRho = dx / rt2;
    const double kUpwind = 1.0 / dx;
    long zero = 0;
    for (int j = 1; j < n - 2; ++j) {
        const double p0 = P[j];
        const double p1 = P[j + 1];
        const double uj = u[j];
        const double un = uj >= 0.0 ? u[j - 1] : u[j + 1];
        const double rhoDx = (p0 + p1) * kRho;
        zero |= rhoDx == 0.0;
        const double au = std::fabs(uj);
        dudt[j] = (p0 - p1) / rhoDx - (lambda[j] * kFriction) * uj * au - au * (uj - un) * kUpwind;
    }
    return zero == 0;
}

// Reynolds number and friction factor of the one inner node of m tubes, as
// MomentumNodes computes them (the friction law of both ranges, taken by
// the node's).
SIRQ_NODE_LOOP
void ShortFriction(int m, const double *__restrict P, const double *__restrict u, const double *__restrict kRe,
                   double *__restrict Re, double *__restrict lambda)
{
    for (int l = 0; l < m; ++l) {
        const double re = std::fabs(P[l] * u[l] * kRe[l]);
        Re[l] = re;
        const bool lam = re < 2300.0;
        const double root = std::sqrt(std::sqrt(re));
        const double f = (lam ? 64.0 : 0.3164) / (lam ? re : root);
        lambda[l] = re <= 0.01 ? 6400.0 : f;
    }
}

// Whether the far-end density (p1 / rt) of every tube, and the face term
// (p2 / rt) * A of the tube it opens into, is non-zero (p2 and A are 1
// where it opens into none).
SIRQ_NODE_LOOP
bool DensitiesNonZero(int m, const double *__restrict p1, const double *__restrict p2, const double *__restrict A,
                      double rt)
{
    long zero = 0;
    for (int l = 0; l < m; ++l)
        zero |= p1[l] / rt == 0.0 || (p2[l] / rt) * A[l] == 0.0;
    return zero == 0;
}

// Velocity and mass flow of nodes 1 to n-3.
SIRQ_NODE_LOOP
void FlowNodes(const double *__restrict P, const double *__restrict uOld, const double *__restrict dudt,
               int n, bool charged, double rt, double A, double dt, double *__restrict uNew,
               double *__restrict G)
{
    const double kRho = 1.0 / rt;
    for (int j = 1; j < n - 2; ++j) {
        const double u = dudt[j] * dt + uOld[j];
        const double rho = (charged ? P[j + 1] : P[j]) * kRho;
        uNew[j] = u;
        G[j] = rho * A * u;
    }
}

// Continuity of nodes 1 to n-2; k is rt * (dt / Vc).
SIRQ_NODE_LOOP
void ContinuityNodes(const double *__restrict POld, const double *__restrict G, int n, double k,
                     double *__restrict PNew)
{
    for (int j = 1; j <= n - 2; ++j)
        PNew[j] = k * (G[j - 1] - G[j]) + POld[j];
}

// End flows of m tubes at once, as the scalar end node computes them
// (IsoMassFlow from node n-2 to the far end, no inflow on a charged tube,
// the speed limit). bad[l] is set where IsoMassFlow would return without a
// flow; such a tube is computed by the scalar code.
SIRQ_NODE_LOOP
void EndFlows(int m, const double *__restrict p1, const double *__restrict p2, const double *__restrict C,
              const double *__restrict b, const double *__restrict A, const double *__restrict charged, double rho0,
              double root, double rt, double *__restrict G, double *__restrict u, double *__restrict bad)
{
    for (int l = 0; l < m; ++l) {
        const double k = 1e-2 * C[l] * rho0 * root;
        const double a = p1[l], c = p2[l];
        const bool forward = a > c;
        const double up = forward ? a : c;
        const double down = forward ? c : a;
        const double r = down / up;
        const double bb = b[l];
        const bool choked = r <= bb;
        const double q = (r - bb) / (1.0 - bb);
        const double sq = 1.0 - q * q;
        const double g = choked ? k * up : k * up * std::sqrt(sq);
        double flow = a == c ? 0.0 : (forward ? g : -g);
        const double subsonicFails = 1.0 - bb == 0.0 ? 1.0 : (sq < 0.0 ? 1.0 : 0.0);
        const double fails = up == 0.0 ? 1.0 : (choked ? 0.0 : subsonicFails);
        bad[l] = a == c ? 0.0 : fails;
        const double keep = flow > 0.0 ? 1.0 - charged[l] : 1.0;  // no inflow on a charged tube
        flow = keep == 0.0 ? 0.0 : flow;
        const double rho = a / rt;
        const double v = flow / rho / A[l];
        const bool limited = std::fabs(v) >= kSpeedLimit;
        const double vLimit = v < 0.0 ? -kSpeedLimit : kSpeedLimit;
        G[l] = limited ? rho * vLimit * A[l] : flow;
        u[l] = limited ? vLimit : v;
    }
}

// New values become old values; kept as loops: a library call per array
// costs more than these few nodes.
SIRQ_NODE_LOOP
void ExchangeNodes(TTubeNodes &a, int n)
{
    for (int j = 0; j < n; ++j) {
        a.u_old[j] = a.u_new[j];
        a.P_old[j] = a.P_new[j];
        a.G_new[j] = 0.0;
    }
}

} // namespace

void TTubeState::Load(TSirqTube *T, const TSirqRunInput *RUN)
{
    T_ = T;
    mu_ = AirViscosity(RUN->temperature);
    count_ = 0;
    for (int k = 0; k < kSirqMaxTubes; ++k) {
        held_[k] = false;
        nodes_[k] = 0;
    }
    for (int i = 0; i < kSirqMaxTubes; ++i) {
        const int k = i < 20 ? i : 69 - i;
        const int n = NodeCount(T[k][0]);
        if (T[k][0].used != 1 || n < 3)
            continue;
        order_[count_++] = k;
        held_[k] = true;
        nodes_[k] = n;
        TTubeNodes &a = tube_[k];
        for (int j = 0; j < n; ++j) {
            const TSirqSegment &s = T[k][j];
            a.P_old[j] = s.P_old;
            a.P_new[j] = s.P_new;
            a.u_old[j] = s.u_old;
            a.u_new[j] = s.u_new;
            a.G_new[j] = s.G_new;
            for (int set = 0; set < 2; ++set) {
                a.friction[set][0][j] = s.Re;
                a.friction[set][1][j] = s.lambda;
                a.friction[set][2][j] = s.dudt;
            }
        }
        a.current = 0;
    }
    constantsDt_ = std::numeric_limits<double>::quiet_NaN();
    looseCount_ = 0;
    for (int k = 0; k < kSirqMaxTubes; ++k)
        if (T[k][0].used == 1 && !held_[k])
            loose_[looseCount_++] = k;
    int position[kSirqMaxTubes];
    for (int i = 0; i < count_; ++i)
        position[order_[i]] = i;
    feedersFirst_ = true;
    for (int i = 0; i < count_; ++i) {
        const int next = T[order_[i]][0].next;
        if (IsTubeIndex(next) && held_[next] && position[next] <= i)
            feedersFirst_ = false;
    }
}

void TTubeState::Store() const
{
    for (int i = 0; i < count_; ++i) {
        const int k = order_[i];
        const TTubeNodes &a = tube_[k];
        for (int j = 0; j < nodes_[k]; ++j) {
            TSirqSegment &s = T_[k][j];
            s.P_old = a.P_old[j];
            s.P_new = a.P_new[j];
            s.u_old = a.u_old[j];
            s.u_new = a.u_new[j];
            s.G_new = a.G_new[j];
            s.Re = a.Re()[j];
            s.lambda = a.lambda()[j];
            s.dudt = a.dudt()[j];
        }
    }
}

void TTubeState::SaveNodes(TTubeNodes *to) const
{
    for (int i = 0; i < count_; ++i)
        std::memcpy(&to[order_[i]], &tube_[order_[i]], sizeof(TTubeNodes));
}

void TTubeState::RestoreNodes(const TTubeNodes *from)
{
    for (int i = 0; i < count_; ++i)
        std::memcpy(&tube_[order_[i]], &from[order_[i]], sizeof(TTubeNodes));
}

void TTubeState::CopyFrom(const TTubeState &from, TSirqTube *T)
{
    T_ = T;
    mu_ = from.mu_;
    count_ = from.count_;
    looseCount_ = from.looseCount_;
    feedersFirst_ = from.feedersFirst_;
    std::memcpy(order_, from.order_, sizeof order_);
    std::memcpy(held_, from.held_, sizeof held_);
    std::memcpy(nodes_, from.nodes_, sizeof nodes_);
    std::memcpy(loose_, from.loose_, sizeof loose_);
    constantsDt_ = std::numeric_limits<double>::quiet_NaN();
    for (int i = 0; i < count_; ++i)
        std::memcpy(&tube_[order_[i]], &from.tube_[order_[i]], sizeof(TTubeNodes));
}

double TTubeState::PortPressure(int k) const
{
    if (!IsTubeIndex(k) || T_[k][0].used != 1)
        return 0.0;
    return NodeP_old(k, 1);
}

int TTubeState::Advance(TSirqManifold *MAN, const TSirqRunInput *RUN, TSirqResult *OUT)
{
    if (RUN->temperature + 111.0 == 0.0) {
        OUT->resultCode = kSirqResultInvalid;
        return 0;
    }
    const double dt = OUT->dt;
    if (feedersFirst_ && AdvancePhased(dt, MAN, RUN, OUT))
        return 1;
    for (int i = 0; i < count_; ++i) {
        if (!AdvanceTube(order_[i], dt, MAN, RUN, OUT)) {
            OUT->resultCode = kSirqResultInvalid;
            return 0;
        }
    }
    return 1;
}

// Kept as loops: a library call per array costs more than these few nodes.
SIRQ_NODE_KERNEL SIRQ_NO_LIBRARY_LOOPS
void TTubeState::Exchange()
{
    for (int i = 0; i < count_; ++i) {
        const int k = order_[i];
        ExchangeNodes(tube_[k], nodes_[k]);
    }
    for (int i = 0; i < looseCount_; ++i) {
        const int k = loose_[i];
        const int n = NodeCount(T_[k][0]);
        for (int j = 0; j < n; ++j) {
            TSirqSegment &r = T_[k][j];
            r.u_old = r.u_new;
            r.P_old = r.P_new;
            r.G_new = 0.0;
        }
    }
}

// The scalar loop of friction and momentum (the node kernel's formulas), node
// by node, for the cases the node kernel leaves (a zero divisor): it stops where a division by zero
// stops it, leaving the nodes behind as they were.
bool TTubeState::MomentumScalar(TTubeNodes &s, int n, double d, double dx, double reDiv, double temp)
{
    for (int j = 1; j <= n - 2; ++j) {
        if (reDiv == 0.0)
            return false;
        const double Re = std::fabs(s.P_old[j] * s.u_old[j] * (d / reDiv));
        s.Re()[j] = Re;
        s.lambda()[j] = FrictionFactor(Re);
        if (j < n - 2) {
            const int upwind = s.u_old[j] >= 0.0 ? j - 1 : j + 1;
            const double p0 = s.P_old[j];
            const double p1 = s.P_old[j + 1];
            const double u = s.u_old[j];
            const double un = s.u_old[upwind];
            const double rt2 = 574.0 * temp;
            if (rt2 == 0.0 || d == 0.0 || dx == 0.0)
                return false;
            const double rhoDx = (p0 + p1) * (dx / rt2);
            if (rhoDx == 0.0)
                return false;
            s.dudt()[j] = (p0 - p1) / rhoDx - (s.lambda()[j] * (1.0 / (2.0 * d))) * u * std::fabs(u)
                        - std::fabs(u) * (u - un) * (1.0 / dx);
        }
    }
    return true;
}

double TTubeState::NodeP_old(int k, int j) const
{
    if (held_[k])
        return tube_[k].P_old[j];
    // A packed member is read by value, never bound.
    const double p = T_[k][j].P_old;
    return p;
}

double TTubeState::Boundary(int t, const TSirqManifold *MAN) const
{
    const TSirqSegment &s0 = T_[t][0];
    const int next = s0.next;
    if (IsTubeIndex(next))
        return NodeP_old(next, 1);
    if (next == kSirqLinkSupplyPort || next == kSirqLinkExhaustPort || next >= 0)
        return s0.P_port;
    if (next == kSirqLinkManiSupply)
        return MAN->passage[0].P_old;
    if (next == kSirqLinkManiExhaust1)
        return MAN->passage[1].P_old;
    return MAN->passage[2].P_old;
}

// The step of AdvanceTube for every tube, done phase by phase over the tubes
// (momentum, flows, end flows and hand-over in the tubes' order, continuity),
// so that the tubes' independent chains of divisions overlap. Every value is
// computed by the same expression from the same operands as there: no phase
// reads what a later phase of another tube writes, and a tube's inflow at
// node 0 is complete before its continuity, as its feeders come first. A step
// in which some tube would stop at a zero divisor or take the scalar path
// writes nothing here (false) and is taken tube by tube.
SIRQ_NODE_KERNEL
bool TTubeState::AdvancePhased(double dt, TSirqManifold *MAN, const TSirqRunInput *RUN, const TSirqResult *OUT)
{
    const double temp = RUN->temperature;
    const double rt = kR * temp;
    const double reDiv = rt * mu_;
    const double rt2 = 574.0 * temp;
    // IsoMassFlow's temperature ratio, as it computes it.
    const double theta = OUT->T0 / temp;
    if (reDiv == 0.0 || rt == 0.0 || theta < 0.0)
        return false;
    // The tubes' constants change only with the step.
    if (!(dt == constantsDt_ && rt == constantsRt_)) {
        for (int i = 0; i < count_; ++i) {
            const int t = order_[i];
            const TSirqSegment &s0 = T_[t][0];
            const int n = nodes_[t];
            constantsOk_[i] = (n < 4 || (rt2 != 0.0 && s0.d != 0.0 && s0.dx != 0.0)) && s0.Vc != 0.0 && s0.A != 0.0;
            if (constantsOk_[i])
                continuity_[i] = rt * (dt / s0.Vc);
        }
        constantsDt_ = dt;
        constantsRt_ = rt;
    }
    // The densities at the far ends, all tubes at once: none may be zero.
    for (int i = 0; i < count_; ++i) {
        const int t = order_[i];
        if (!constantsOk_[i])
            return false;
        const TSirqSegment &s0 = T_[t][0];
        const int next = s0.next;
        end_.p1[i] = tube_[t].P_old[nodes_[t] - 2];
        const bool toTube = IsTubeIndex(next);
        end_.p2[i] = toTube ? NodeP_old(next, 1) : 1.0;
        end_.A[i] = toTube ? double(T_[next][0].A) : 1.0;
    }
    if (!DensitiesNonZero(count_, end_.p1, end_.p2, end_.A, rt))
        return false;
    // Friction and momentum into the other set, taken when no tube divided by zero.
    // The tubes of one inner node (no momentum balance, no zero divisor) take
    // their friction together, a lane each, as MomentumNodes computes it.
    int shortCount = 0;
    for (int i = 0; i < count_; ++i) {
        const int t = order_[i];
        TTubeNodes &s = tube_[t];
        const TSirqSegment &s0 = T_[t][0];
        const int set = s.current ^ 1;
        if (nodes_[t] == 3) {
            short_.tube[shortCount] = t;
            short_.P[shortCount] = s.P_old[1];
            short_.u[shortCount] = s.u_old[1];
            short_.kRe[shortCount] = s0.d / reDiv;
            ++shortCount;
            continue;
        }
        if (!MomentumNodes(s.P_old, s.u_old, nodes_[t], s0.d, s0.dx, reDiv, rt2, s.friction[set][0],
                           s.friction[set][1], s.friction[set][2]))
            return false;
    }
    if (shortCount > 0) {
        ShortFriction(shortCount, short_.P, short_.u, short_.kRe, short_.Re, short_.lambda);
        for (int l = 0; l < shortCount; ++l) {
            TTubeNodes &s = tube_[short_.tube[l]];
            const int set = s.current ^ 1;
            s.friction[set][0][1] = short_.Re[l];
            s.friction[set][1][1] = short_.lambda[l];
        }
    }
    // Far-end boundaries and flows.
    for (int i = 0; i < count_; ++i) {
        const int t = order_[i];
        TTubeNodes &s = tube_[t];
        const TSirqSegment &s0 = T_[t][0];
        const int n = nodes_[t];
        s.current ^= 1;
        s.P_new[n - 1] = Boundary(t, MAN);
        FlowNodes(s.P_old, s.u_old, s.dudt(), n, s0.flowSense == 1, rt, s0.A, dt, s.u_new, s.G_new);
    }
    // End flows of all tubes at once, then their hand-over in the tubes' order.
    for (int i = 0; i < count_; ++i) {
        const int t = order_[i];
        const TTubeNodes &s = tube_[t];
        const TSirqSegment &s0 = T_[t][0];
        const int n = nodes_[t];
        end_.p1[i] = s.P_old[n - 2];
        end_.p2[i] = s.P_old[n - 1];
        end_.C[i] = s0.Se_v;
        end_.b[i] = s0.b_v;
        end_.A[i] = s0.A;
        end_.charged[i] = s0.flowSense == 1 ? 1.0 : 0.0;
    }
    EndFlows(count_, end_.p1, end_.p2, end_.C, end_.b, end_.A, end_.charged, OUT->rho0, std::sqrt(theta), rt, end_.G,
             end_.u, end_.bad);
    for (int i = 0; i < count_; ++i) {
        const int t = order_[i];
        TTubeNodes &s = tube_[t];
        const TSirqSegment &s0 = T_[t][0];
        const int n = nodes_[t];
        const int next = s0.next;
        const int j = n - 2;
        if (end_.bad[i] == 0.0) {
            s.u_new[j] = end_.u[i];
            s.G_new[j] = end_.G[i];
        } else {
            const double A = s0.A;
            double G = s.G_new[j];
            IsoMassFlow(RUN, OUT, s0.Se_v, s0.b_v, s.P_old[j], s.P_old[n - 1], G);
            if (s0.flowSense == 1 && G > 0.0)
                G = 0.0;
            const double rho = s.P_old[j] / rt;
            double u = G / rho / A;
            if (std::fabs(u) >= kSpeedLimit) {
                u = u < 0.0 ? -kSpeedLimit : kSpeedLimit;
                G = rho * u * A;
            }
            s.u_new[j] = u;
            s.G_new[j] = G;
        }
        PassEndFlow(next, s.G_new[n - 2], rt, MAN, false);
    }
    // Continuity of the inner nodes.
    for (int i = 0; i < count_; ++i) {
        const int t = order_[i];
        TTubeNodes &s = tube_[t];
        ContinuityNodes(s.P_old, s.G_new, nodes_[t], continuity_[i], s.P_new);
    }
    return true;
}

bool TTubeState::AdvanceTube(int t, double dt, TSirqManifold *MAN, const TSirqRunInput *RUN,
                             const TSirqResult *OUT)
{
    TTubeNodes &s = tube_[t];
    const TSirqSegment &s0 = T_[t][0];
    const int n = nodes_[t];
    const double temp = RUN->temperature;
    const double rt = kR * temp;
    const double A = s0.A;
    const double d = s0.d;
    const double dx = s0.dx;
    const int next = s0.next;
    const bool charged = s0.flowSense == 1;
    const bool toTube = IsTubeIndex(next);

    // Far-end boundary.
    double boundary;
    if (toTube)
        boundary = NodeP_old(next, 1);
    else if (next == kSirqLinkSupplyPort || next == kSirqLinkExhaustPort || next >= 0)
        boundary = s0.P_port;
    else if (next == kSirqLinkManiSupply)
        boundary = MAN->passage[0].P_old;
    else if (next == kSirqLinkManiExhaust1)
        boundary = MAN->passage[1].P_old;
    else
        boundary = MAN->passage[2].P_old;
    s.P_new[n - 1] = boundary;

    // Friction and momentum.
    const double reDiv = rt * mu_;
    const double rt2 = 574.0 * temp;
    bool fast = reDiv != 0.0 && (n < 4 || (rt2 != 0.0 && d != 0.0 && dx != 0.0));
    if (fast) {
        const int set = s.current ^ 1;
        fast = MomentumNodes(s.P_old, s.u_old, n, d, dx, reDiv, rt2, s.friction[set][0], s.friction[set][1],
                             s.friction[set][2]);
        if (fast)
            s.current = set;
    }
    if (!fast && !MomentumScalar(s, n, d, dx, reDiv, temp))
        return false;

    // Flows.
    if (rt == 0.0)
        return false;
    FlowNodes(s.P_old, s.u_old, s.dudt(), n, charged, rt, A, dt, s.u_new, s.G_new);
    {
        const int j = n - 2;
        double G = s.G_new[j];
        IsoMassFlow(RUN, OUT, s0.Se_v, s0.b_v, s.P_old[j], s.P_old[n - 1], G);
        if (charged && G > 0.0)
            G = 0.0;
        const double rho = s.P_old[j] / rt;
        if (rho == 0.0 || A == 0.0)
            return false;
        double u = G / rho / A;
        if (std::fabs(u) >= kSpeedLimit) {
            u = u < 0.0 ? -kSpeedLimit : kSpeedLimit;
            G = rho * u * A;
        }
        s.u_new[j] = u;
        s.G_new[j] = G;
    }

    // Continuity of the inner nodes.
    const double vc = s0.Vc;
    if (vc == 0.0)
        return false;
    ContinuityNodes(s.P_old, s.G_new, n, rt * (dt / vc), s.P_new);

    // Hand-over of the end flow.
    return PassEndFlow(next, s.G_new[n - 2], rt, MAN, true);
}

// The end flow of a tube into the first face of the tube or
// the manifold passage it opens into. With guardZero a face whose speed
// cannot be given (no pressure or area) ends the step with false.
bool TTubeState::PassEndFlow(int next, double gEnd, double rt, TSirqManifold *MAN, bool guardZero)
{
    if (IsTubeIndex(next)) {
        TSirqSegment &m0 = T_[next][0];
        const double pNext = NodeP_old(next, 1);
        double g;
        if (held_[next]) {
            TTubeNodes &m = tube_[next];
            m.G_new[0] = m.G_new[0] + gEnd;
            g = m.G_new[0];
        } else {
            m0.G_new = m0.G_new + gEnd;
            g = m0.G_new;
        }
        const double div = (pNext / rt) * m0.A;
        if (guardZero && div == 0.0)
            return false;
        if (held_[next])
            tube_[next].u_new[0] = g / div;
        else
            m0.u_new = g / div;
    } else if (next <= kSirqLinkManiSupply) {
        TSirqPassage &p = MAN->passage[next == kSirqLinkManiSupply ? 0 : (next == kSirqLinkManiExhaust1 ? 1 : 2)];
        p.G_in = p.G_in + gEnd;
    }
    return true;
}

} // namespace sirq
