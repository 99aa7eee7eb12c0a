/*
 * Advances the active cylinders by one time step, working out the flow and pressure on the head
 * and rod sides and then the motion of the piston. A step function sets the chamber volumes from
 * the old stroke and picks a routine; RunSide copies that side into a TSide, runs the routine and
 * stores the changed fields. Old values are the inputs and new values the outputs, and a port tube
 * is coupled through its nodes 0 and 1. Volumes must be set before a side runs, because the
 * routines read them but do not compute them.
 */
#include "Cylindercal.h"

#include "TubeState.h"

#include <cmath>
#include <cstddef>
#include <cstring>

namespace sirq {

namespace {

// A double read and written where it lies: in the time loop's arrays or in a
// packed record, where no reference may bind to it (an 8-byte copy is one
// unaligned load or store either way).
class TValueAt
{
public:
    // Keeps only the address and owns nothing, so the array or record must outlive this object.
    explicit TValueAt(void *p) : p_(p) {}
    operator double() const
    {
        double v;
        std::memcpy(&v, p_, sizeof v);
        return v;
    }
    TValueAt &operator=(double v)
    {
        std::memcpy(p_, &v, sizeof v);
        return *this;
    }
    // Copies the number, not the address. A default copy assignment would make the left side point
    // at the other value and leave the stored double unchanged.
    TValueAt &operator=(const TValueAt &o) { return *this = double(o); }

private:
    void *p_;
};

// Node j of port tube k: its changing values where the time loop holds them,
// else in the record.
struct TNode {
    // Assigning to these five writes straight through to the array or record. A and Vc below are
    // plain copies, so a change to them would stay local.
    TValueAt P_old, P_new, u_old, u_new, G_new;
    double A, Vc;
};

// There is no range check: k indexes the tube table directly, so a side with tube -1 must be
// turned away first, as RunSide does. A and Vc come from the segment record even when the changing
// values are held in the arrays.
inline __attribute__((always_inline)) TNode Node(const TSirqStepRecords &r, int k, int j)
{
    TSirqSegment &s = r.T[k][j];
    if (r.held && r.held[k]) {
        TTubeNodes &a = r.nodes[k];
        return {TValueAt(&a.P_old[j]), TValueAt(&a.P_new[j]), TValueAt(&a.u_old[j]), TValueAt(&a.u_new[j]),
                TValueAt(&a.G_new[j]), s.A, s.Vc};
    }
    // The field addresses are formed from the byte offset, since binding a reference or typed
    // pointer to a packed double could assume an alignment it lacks.
    char *const at = reinterpret_cast<char *>(&s);
    return {TValueAt(at + offsetof(TSirqSegment, P_old)), TValueAt(at + offsetof(TSirqSegment, P_new)),
            TValueAt(at + offsetof(TSirqSegment, u_old)), TValueAt(at + offsetof(TSirqSegment, u_new)),
            TValueAt(at + offsetof(TSirqSegment, G_new)), s.A, s.Vc};
}

// Working copy of one side of a cylinder (head or rod). The rod side sees the
// piston velocity with the opposite sign, as its chamber shrinks on extension.
struct TSide {
    int tube = -1;
    int Nquk = 0;
    int sgn = 0;
    // Used by the split routines, and numbered differently in each. With a tube it runs from 1 to
    // 4; with a direct exhaust it is 1 when cushion and main chamber share one pressure and 2 when
    // the restriction between them limits. cplMode is the matching memory of the plain chamber,
    // 1.0 or 2.0.
    int cplState = 1;
    double cplMode = 1.0;
    double P_ini = 0.0, P_lim = 0.0;
    double Se = 0.0, b = 0.0;
    double A = 0.0, V = 0.0, G = 0.0, P_old = 0.0, P_new = 0.0;
    double b_c = 0.0, A_c = 0.0, V_c = 0.0, G_c = 0.0, P_c_old = 0.0, P_c_new = 0.0;
    double v = 0.0;
};

// Built in one initialiser: filling a default-initialised side cleared it
// first, a quarter of the side's time.
TSide LoadSide(const TSirqCylinder &c, bool head)
{
    if (head)
        return TSide{.tube = c.tubeH,
                     .Nquk = c.Nquk_h,
                     .sgn = c.sgn_h,
                     .cplState = c.cplState_h,
                     .cplMode = c.cplMode_h,
                     .P_ini = c.P_h_ini,
                     .P_lim = c.P_h_lim,
                     .Se = c.Se_h,
                     .b = c.b_h,
                     .A = c.A_h,
                     .V = c.V_h,
                     .G = c.G_h,
                     .P_old = c.P_h_old,
                     .P_new = c.P_h_new,
                     .b_c = c.b_hc,
                     .A_c = c.A_hc,
                     .V_c = c.V_hc,
                     .G_c = c.G_hc,
                     .P_c_old = c.P_hc_old,
                     .P_c_new = c.P_hc_new,
                     .v = c.v_old};
    return TSide{.tube = c.tubeR,
                 .Nquk = c.Nquk_r,
                 .sgn = c.sgn_r,
                 .cplState = c.cplState_r,
                 .cplMode = c.cplMode_r,
                 .P_ini = c.P_r_ini,
                 .P_lim = c.P_r_lim,
                 .Se = c.Se_r,
                 .b = c.b_r,
                 .A = c.A_r,
                 .V = c.V_r,
                 .G = c.G_r,
                 .P_old = c.P_r_old,
                 .P_new = c.P_r_new,
                 .b_c = c.b_rc,
                 .A_c = c.A_rc,
                 .V_c = c.V_rc,
                 .G_c = c.G_rc,
                 .P_c_old = c.P_rc_old,
                 .P_c_new = c.P_rc_new,
                 .v = -c.v_old};
}

// Writes back what the chamber routines change.
void StoreSide(TSirqCylinder &c, bool head, const TSide &s)
{
    // Only these six fields go back. A routine that changed a volume, an area or an old pressure
    // in its TSide would lose that change, so a new output needs a line in both branches.
    if (head) {
        c.cplState_h = s.cplState;
        c.cplMode_h = s.cplMode;
        c.G_h = s.G;
        c.P_h_new = s.P_new;
        c.G_hc = s.G_c;
        c.P_hc_new = s.P_c_new;
    } else {
        c.cplState_r = s.cplState;
        c.cplMode_r = s.cplMode;
        c.G_r = s.G;
        c.P_r_new = s.P_new;
        c.G_rc = s.G_c;
        c.P_rc_new = s.P_c_new;
    }
}

// Plain chamber coupled to node 1 of its port tube.
int ChamberSide(TSide &s, const TSirqStepRecords &r, double A)
{
    // The area comes as an argument and not from s.A, because a cushion cylinder outside its
    // cushion zone runs this routine with main and cushion area added together. Flow G is positive
    // from the chamber into the tube, as the balance of node 1 below shows.
    const TSirqRunInput *RUN = r.RUN;
    const TSirqResult *OUT = r.OUT;
    TNode t0 = Node(r, s.tube, 0);
    TNode t1 = Node(r, s.tube, 1);
    const double rt = kR * RUN->temperature;
    int result = 1;

    // With the quick exhaust the chamber vents to kPatm and the tube gets no flow. It opens once
    // node 1 lies at least qukpa below P_ini: with P_ini 6.0 and qukpa 0.5, a node at 5.8 keeps G
    // at 0, while one at 5.0 lets it flow.
    if (s.Nquk == 1) {
        if (s.P_ini - t1.P_old < r.VEN->qukpa)
            s.G = 0.0;
        else
            IsoMassFlow(RUN, OUT, s.Se, s.b, s.P_old, kPatm, s.G);
        t0.G_new = 0.0;
        t0.u_new = 0.0;
        ChamberPressure(RUN, OUT, s.P_old, 0.0, s.G, s.V, A, s.v, s.P_new);
        if (s.P_new <= kPatm)
            s.P_new = kPatm;
        return 1;
    }

    const double g1 = t1.G_new;
    const double vc = t0.Vc;
    // Mode 1 treats chamber and node 1 as one pressure, so there is no old difference to even out.
    // In mode 2 they ended the last step apart, and the trial flow must also close that gap.
    const double dp = s.cplMode == 1.0 ? 0.0 : t1.P_old - s.P_old;
    CoupledFlow2(RUN, OUT, s.P_old, 0.0, g1, s.V, vc, A, 0.0, s.v, dp, s.G);
    ChamberPressure(RUN, OUT, s.P_old, 0.0, s.G, s.V, A, s.v, s.P_new);
    t1.P_new = s.P_new;

    double p1 = s.P_old, p2 = t1.P_old;
    // While joined, the two old pressures are equal and would give no flow, so one of them is
    // replaced by the new one, chosen so that the drop points the way G flows. With both at 5.0, G
    // positive and P_new 4.9, the product is negative and the pair is 5.0 against 4.9; with P_new
    // 5.1 it is 5.1 against 5.0.
    if (s.cplMode == 1.0) {
        if ((s.P_new - s.P_old) * s.G > 0.0) {
            p1 = s.P_new;
            p2 = t1.P_old;
        } else {
            p1 = s.P_old;
            p2 = t1.P_new;
        }
    }
    double gp = 0.0;
    IsoMassFlow(RUN, OUT, s.Se, s.b, p1, p2, gp);
    // gp is what the port can pass, G what equal pressures would need. A gp of 0.02 against a G of
    // 0.015 lets the joined result stand; a gp of 0.01 caps the flow, and chamber and node then
    // get separate balances and separate pressures.
    if (std::fabs(gp) >= std::fabs(s.G)) {
        s.cplMode = 1.0;
    } else {
        s.cplMode = 2.0;
        s.G = gp;
        ChamberPressure(RUN, OUT, s.P_old, 0.0, gp, s.V, A, s.v, s.P_new);
        if (vc != 0.0)
            t1.P_new = rt * (s.G - g1) * (OUT->dt / vc) + t1.P_old;
        else
            result = 0;
    }
    t0.G_new = s.G;
    // Velocity is mass flow over density times area, the density being the old node pressure over
    // rt. A flow of 0.01 at density 5 through an area of 0.0001 gives 20. A zero divisor leaves
    // u_new as it was and returns 0.
    const double div = (t1.P_old / rt) * t0.A;
    if (rt != 0.0 && div != 0.0)
        t0.u_new = s.G / div;
    else
        result = 0;
    return result;
}

// The sign selects one bound: 1 checks the upper limit P_lim, -1 the lower limit kPatm. Other
// signs are unbounded. Reaching P_lim exactly counts as a breach, reaching kPatm exactly does not.
bool LimitBreached(const TSide &s, double p)
{
    return (s.sgn == 1 && p >= s.P_lim) || (s.sgn == -1 && p < kPatm);
}

double Limited(const TSide &s, double p)
{
    if (s.sgn == 1 && p >= s.P_lim)
        return s.P_lim;
    if (s.sgn == -1 && p < kPatm)
        return kPatm;
    return p;
}

// Split side: cushion (or choke) chamber and main chamber, port with an
// active quick exhaust (the tube receives nothing).
int CushionDirectSide(TSide &s, const TSirqStepRecords &r, double seC)
{
    const TSirqRunInput *RUN = r.RUN;
    const TSirqResult *OUT = r.OUT;
    TNode t0 = Node(r, s.tube, 0);
    TNode t1 = Node(r, s.tube, 1);
    const double dt = OUT->dt;
    const double rt = kR * RUN->temperature;

    if (s.P_ini - t1.P_old < r.VEN->qukpa)
        s.G = 0.0;
    else
        IsoMassFlow(RUN, OUT, s.Se, s.b, s.P_old, kPatm, s.G);
    t0.u_new = 0.0;
    t0.G_new = 0.0;

    // State 1 means both chambers ended the last step at one pressure; in state 2 the old
    // difference enters the trial flow. G_c is positive from the cushion chamber into the main
    // chamber, and G leaves the main chamber.
    const double dpc = s.cplState == 1 ? 0.0 : s.P_old - s.P_c_old;
    CoupledFlow2(RUN, OUT, s.P_c_old, 0.0, s.G, s.V_c, s.V, s.A_c, s.A, s.v, dpc, s.G_c);
    ChamberPressure(RUN, OUT, s.P_c_old, 0.0, s.G_c, s.V_c, s.A_c, s.v, s.P_c_new);
    s.P_new = s.P_c_new;

    // Once the common pressure is pinned to the bound, the exhaust flow no longer fits it, so G is
    // solved anew from the mass balance of both chambers. With v and dpc at 0, a total volume of
    // 0.002 and a bound 1000 below P_c_old, the numerator is +2, an outflow.
    if (LimitBreached(s, s.P_new)) {
        const double bound = s.sgn == 1 ? s.P_lim : kPatm;
        s.P_new = bound;
        s.P_c_new = bound;
        s.G = ((s.V - s.A * s.v * dt) * dpc - (s.V_c + s.V) * (s.P_c_new - s.P_c_old)
               - (s.A_c + s.A) * s.P_c_old * s.v * dt)
              / (rt * dt);
    }

    double p1 = s.P_c_old, p2 = s.P_old;
    // As in ChamberSide, joined chambers need one new pressure in the pair, or the restriction
    // would see no drop.
    if (s.cplState == 1) {
        if ((s.P_c_new - s.P_c_old) * s.G_c > 0.0) {
            p1 = s.P_c_new;
            p2 = s.P_old;
        } else {
            p1 = s.P_c_old;
            p2 = s.P_new;
        }
    }
    double gc = 0.0;
    IsoMassFlow(RUN, OUT, seC, s.b_c, p1, p2, gc);
    if (std::fabs(gc) >= std::fabs(s.G_c)) {
        s.cplState = 1;
    } else {
        // The restriction limits, so each chamber gets its own balance. These pressures replace
        // the pinned ones, which is why the bound has to be applied again to both.
        s.cplState = 2;
        s.G_c = gc;
        ChamberPressure(RUN, OUT, s.P_c_old, 0.0, gc, s.V_c, s.A_c, s.v, s.P_c_new);
        ChamberPressure(RUN, OUT, s.P_old, gc, s.G, s.V, s.A, s.v, s.P_new);
        s.P_c_new = Limited(s, s.P_c_new);
        s.P_new = Limited(s, s.P_new);
    }
    return 1;
}

// Split side with a port tube: cushion chamber, main chamber and the tube's
// node 1, coupled in one of four states.
int CushionTubeSide(TSide &s, const TSirqStepRecords &r, double seC)
{
    const TSirqRunInput *RUN = r.RUN;
    const TSirqResult *OUT = r.OUT;
    TNode t0 = Node(r, s.tube, 0);
    TNode t1 = Node(r, s.tube, 1);
    const double g1 = t1.G_new;
    const double vc = t0.Vc;
    // State of the last step, kept apart because s.cplState is overwritten below while the lambdas
    // still need the old one. In 1 all three volumes share a pressure; in 2 the port limits, with
    // cushion and main chamber joined; in 3 both restrictions limit; in 4 the cushion limits, with
    // main chamber and node 1 joined.
    const int st = s.cplState;
    const double rt = kR * RUN->temperature;

    const double dpc = (st == 3 || st == 4) ? s.P_old - s.P_c_old : 0.0;
    const double dpt = (st == 2 || st == 3) ? t1.P_old - s.P_old : 0.0;

    // The trial assumes that neither restriction limits, so all three volumes end at one pressure.
    // G_c must come first, because the second call takes it as an input to find G.
    CoupledFlow3(RUN, OUT, s.P_c_old, g1, s.V_c, s.V, vc, s.A_c, s.A, s.v, dpc, dpt, s.G_c);
    CoupledFlow3Second(RUN, OUT, s.P_c_old, s.G_c, g1, s.V_c, vc, s.A_c, s.v, dpc, dpt, s.G);
    ChamberPressure(RUN, OUT, s.P_c_old, 0.0, s.G_c, s.V_c, s.A_c, s.v, s.P_c_new);
    s.P_new = s.P_c_new;
    t1.P_new = s.P_c_new;

    // Captures by reference, so the result follows the pressures at the moment of the call. The
    // second use further down relies on this after P_new has been recomputed. States 1 and 4 have
    // main chamber and node joined and so need a new pressure in the pair.
    auto portFlow = [&]() {
        double p1 = s.P_old, p2 = t1.P_old;
        if (st == 1 || st == 4) {
            if ((s.P_new - s.P_old) * s.G > 0.0) {
                p1 = s.P_new;
                p2 = t1.P_old;
            } else {
                p1 = s.P_old;
                p2 = t1.P_new;
            }
        }
        double g = 0.0;
        IsoMassFlow(RUN, OUT, s.Se, s.b, p1, p2, g);
        return g;
    };
    // The same choice for the inner restriction, where states 1 and 2 are the ones with cushion
    // and main chamber joined.
    auto cushionFlow = [&]() {
        double p1 = s.P_c_old, p2 = s.P_old;
        if (st == 1 || st == 2) {
            if ((s.P_c_new - s.P_c_old) * s.G_c > 0.0) {
                p1 = s.P_c_new;
                p2 = s.P_old;
            } else {
                p1 = s.P_c_old;
                p2 = s.P_new;
            }
        }
        double g = 0.0;
        IsoMassFlow(RUN, OUT, seC, s.b_c, p1, p2, g);
        return g;
    };
    // Node 1 gains gp and loses g1. The local p is needed because a TValueAt converts to a double
    // value and cannot bind to a double reference.
    auto nodeByVolume = [&](double gp) {
        double p = t1.P_new;
        VolumePressure(RUN, OUT, t1.P_old, gp, g1, vc, p);
        t1.P_new = p;
    };

    double gp = portFlow();
    if (std::fabs(gp) < std::fabs(s.G)) {
        // The port restriction limits.
        CoupledFlow2(RUN, OUT, s.P_c_old, 0.0, gp, s.V_c, s.V, s.A_c, s.A, s.v, dpc, s.G_c);
        s.G = gp;
        ChamberPressure(RUN, OUT, s.P_c_old, 0.0, s.G_c, s.V_c, s.A_c, s.v, s.P_c_new);
        s.P_new = s.P_c_new;
        nodeByVolume(gp);
        const double gc = cushionFlow();
        if (std::fabs(gc) >= std::fabs(s.G_c)) {
            s.cplState = 2;
        } else {
            s.G_c = gc;
            s.G = gp;
            ChamberPressure(RUN, OUT, s.P_c_old, 0.0, gc, s.V_c, s.A_c, s.v, s.P_c_new);
            ChamberPressure(RUN, OUT, s.P_old, gc, gp, s.V, s.A, s.v, s.P_new);
            nodeByVolume(gp);
            // With both flows capped, the pressures must still lie in the order the sign demands.
            // For sgn 1, a main chamber at 5.2 against a node at 5.0 gives +0.2: it has overshot
            // the node, so the two are joined again and the state becomes 4.
            if ((s.P_new - t1.P_new) * s.sgn <= 0.0) {
                s.cplState = 3;
            } else {
                CoupledFlow2(RUN, OUT, s.P_c_old, gc, g1, s.V, vc, s.A, 0.0, s.v, dpt, s.G);
                ChamberPressure(RUN, OUT, s.P_c_old, 0.0, gc, s.V_c, s.A_c, s.v, s.P_c_new);
                ChamberPressure(RUN, OUT, s.P_old, gc, s.G, s.V, s.A, s.v, s.P_new);
                t1.P_new = s.P_new;
                s.cplState = 4;
            }
        }
    } else {
        // The port passes the trial flow.
        const double gc = cushionFlow();
        if (std::fabs(gc) >= std::fabs(s.G_c)) {
            s.cplState = 1;
        } else {
            s.G_c = gc;
            CoupledFlow2(RUN, OUT, s.P_c_old, gc, g1, s.V, vc, s.A, 0.0, s.v, dpt, s.G);
            ChamberPressure(RUN, OUT, s.P_c_old, 0.0, gc, s.V_c, s.A_c, s.v, s.P_c_new);
            ChamberPressure(RUN, OUT, s.P_old, gc, s.G, s.V, s.A, s.v, s.P_new);
            t1.P_new = s.P_new;
            // The joined main chamber and node changed both G and P_new, so the port has to be
            // tested again before state 4 is accepted.
            gp = portFlow();
            if (std::fabs(gp) >= std::fabs(s.G)) {
                s.cplState = 4;
            } else {
                s.G = gp;
                ChamberPressure(RUN, OUT, s.P_c_old, 0.0, gc, s.V_c, s.A_c, s.v, s.P_c_new);
                ChamberPressure(RUN, OUT, s.P_old, gc, gp, s.V, s.A, s.v, s.P_new);
                nodeByVolume(gp);
                // The counterpart of the order test above, between main and cushion chamber. For
                // sgn 1 the main chamber may not fall below the cushion; if it does, the two are
                // joined and solved again with the port flow kept, giving state 2.
                if ((s.P_new - s.P_c_new) * s.sgn >= 0.0) {
                    s.cplState = 3;
                } else {
                    CoupledFlow2(RUN, OUT, s.P_c_old, 0.0, gp, s.V_c, s.V, s.A_c, s.A, s.v, dpc, s.G_c);
                    ChamberPressure(RUN, OUT, s.P_c_old, 0.0, s.G_c, s.V_c, s.A_c, s.v, s.P_c_new);
                    s.P_new = s.P_c_new;
                    nodeByVolume(gp);
                    s.cplState = 2;
                }
            }
        }
    }

    t0.G_new = s.G;
    const double div = (t1.P_old / rt) * t0.A;
    if (rt == 0.0 || div == 0.0)
        return 0;
    t0.u_new = s.G / div;
    return 1;
}

// The routine also decides what RunSide's value means: the piston area for Chamber, the
// conductance between cushion and main chamber for the other two.
enum class TSideRoutine { Chamber, CushionDirect, CushionTube };

// Runs one routine on one side. A side without a port tube has no chamber
// model: it keeps its start pressure and no flow, as a side without a port.
int RunSide(int i, const TSirqStepRecords &r, bool head, TSideRoutine routine, double value)
{
    TSirqCylinder &c = r.C[i];
    TSide s = LoadSide(c, head);
    // Must come before any routine, since Node would index the tube table with an invalid number.
    // The cylinder record stays untouched and the side counts as a success.
    if (!PortHasTube(r.T, s.tube))
        return 1;
    int result = 1;
    switch (routine) {
    case TSideRoutine::Chamber: result = ChamberSide(s, r, value); break;
    case TSideRoutine::CushionDirect: result = CushionDirectSide(s, r, value); break;
    case TSideRoutine::CushionTube: result = CushionTubeSide(s, r, value); break;
    }
    StoreSide(c, head, s);
    return result;
}

// The split routine of a side: direct when the quick exhaust is active.
int CushionSide(int i, const TSirqStepRecords &r, bool head, double seC)
{
    const TSirqCylinder &c = r.C[i];
    const int nquk = PickInt(head, c.Nquk_h, c.Nquk_r);
    if (nquk == 1)
        return head ? HeadCushionDirect(i, r, seC) : RodCushionDirect(i, r, seC);
    return head ? HeadCushionTube(i, r, seC) : RodCushionTube(i, r, seC);
}

} // namespace

// The caller must have set V_h for the old stroke, and it must cover the same chamber as the area
// A.
int HeadChamberStep(int i, const TSirqStepRecords &r, double A)
{
    return RunSide(i, r, true, TSideRoutine::Chamber, A);
}

int RodChamberStep(int i, const TSirqStepRecords &r, double A)
{
    return RunSide(i, r, false, TSideRoutine::Chamber, A);
}

// Needs both V_hc and V_h set for the old stroke, and a valid P_hc_old, as the two chambers are
// balanced separately.
int HeadCushionDirect(int i, const TSirqStepRecords &r, double Se_c)
{
    return RunSide(i, r, true, TSideRoutine::CushionDirect, Se_c);
}

int RodCushionDirect(int i, const TSirqStepRecords &r, double Se_c)
{
    return RunSide(i, r, false, TSideRoutine::CushionDirect, Se_c);
}

int HeadCushionTube(int i, const TSirqStepRecords &r, double Se_c)
{
    return RunSide(i, r, true, TSideRoutine::CushionTube, Se_c);
}

int RodCushionTube(int i, const TSirqStepRecords &r, double Se_c)
{
    return RunSide(i, r, false, TSideRoutine::CushionTube, Se_c);
}

// Takes the forces from the old pressures, so the new ones just computed by the side routines do
// not act until they have become old values. Changes that a cushion step makes to the old
// pressures do count at once.
int PistonMotion(int i, TSirqCylinder *C, const TSirqResult *OUT)
{
    TSirqCylinder &c = C[i];
    const double xOld = c.x_old;
    const double vOld = c.v_old;
    const double L = c.L;
    const double dir = c.dir;
    const double M = c.M;
    // Spring travel is measured from the end the spring pushes away from: with L 0.1 and xOld 0.03
    // it is 0.03 for springSign 1 and 0.07 otherwise.
    const double s = c.springSign == 1.0 ? xOld : L - xOld;
    double F = (c.A_h * c.P_h_old + c.A_hc * c.P_hc_old) - (c.A_r * c.P_r_old + c.A_rc * c.P_rc_old);
    F = F - (double(c.choke) + 1.0) * (c.A_h - c.A_r) * kPatm;
    F = F - 1.5 * c.CFT_STA * vOld;
    F = F - (c.springRate * s + c.LOAD_INST) * c.springSign;
    // sin and cos of an angle of exactly zero are known: sin keeps its sign.
    const double angle = c.angle;
    const double cosA = angle == 0.0 ? 1.0 : std::cos(angle);
    const double sinA = angle == 0.0 ? angle : std::sin(angle);
    F = F - dir * (c.loadCFT * M * cosA * kGravity + c.FRIC2_STA);
    F = F - sinA * M * kGravity;
    F = F - dir * c.F_ext;
    double a = c.a_new;
    if (M != 0.0)
        a = F / M;
    // Friction is subtracted along dir at full size even at rest, so a weak driving force gives a
    // negative a. Without this hold, friction would push a resting piston backwards: dir 1, vOld 0
    // and a -3 become a 0. The next test mirrors it for dir -1.
    if (c.dir == 1 && vOld <= 0.0 && a <= 0.0)
        a = 0.0;
    if (c.dir == -1 && vOld >= 0.0 && a >= 0.0)
        a = 0.0;
    const double dt = OUT->dt;
    // The new speed is used for the new position, so the order matters. With dt 0.001, a 10 and
    // vOld 0.2, v is 0.21 and x grows by 0.00021.
    double v = dt * a + vOld;
    double x = dt * v + xOld;
    // The end stops test the new position, so a piston resting at an end can still leave it. Speed
    // and acceleration are cleared with it, or the piston would carry its impact speed into the
    // next step.
    if (x >= L) {
        x = L;
        v = 0.0;
        a = 0.0;
    }
    if (x <= 0.0) {
        x = 0.0;
        v = 0.0;
        a = 0.0;
    }
    c.a_new = a;
    c.v_new = v;
    c.x_new = x;
    return M != 0.0 ? 1 : 0;
}

int PlainCylinderStep(int i, const TSirqStepRecords &r)
{
    TSirqCylinder &c = r.C[i];
    if (c.calORnocal_h == 1) {
        c.V_h = c.A_h * c.x_old + c.V0_h;
        HeadChamberStep(i, r, c.A_h);
    }
    if (c.calORnocal_r == 1) {
        // The rod chamber is what is left of the stroke: L 0.1 and x 0.03 leave a column of 0.07
        // above the dead volume V0_r.
        c.V_r = (c.L - c.x_old) * c.A_r + c.V0_r;
        RodChamberStep(i, r, c.A_r);
    }
    return PistonMotion(i, r.C, r.OUT);
}

int SeriesCushionCylinderStep(int i, const TSirqStepRecords &r)
{
    TSirqCylinder &c = r.C[i];
    const double x = c.x_old;
    double se, b;
    // A side without a port has no path to compose.
    if (PortHasTube(r.T, c.tubeH)) {
        if (x > c.lv_ch) {
            c.Se_h = c.Se_h0;
            c.b_h = c.b_h0;
        } else {
            // Inside the cushion zone, port and cushion act as one restriction in series, and the
            // chamber is not split. The order of the two pairs follows the direction: port first
            // for dir 1, cushion first otherwise. The rod side below uses the opposite test.
            se = c.Se_h;
            b = c.b_h;
            if (c.dir == 1)
                SeriesComposeCb(r.VEN, r.OUT, c.Se_h0, c.b_h0, c.Se_hc, c.b_hc, se, b);
            else
                SeriesComposeCb(r.VEN, r.OUT, c.Se_hc, c.b_hc, c.Se_h0, c.b_h0, se, b);
            c.Se_h = se;
            c.b_h = b;
        }
        c.V_h = c.A_h * x + c.V0_h;
        HeadChamberStep(i, r, c.A_h);
    }
    if (PortHasTube(r.T, c.tubeR)) {
        if (c.L - c.lv_cr < x) {
            se = c.Se_r;
            b = c.b_r;
            if (c.dir == -1)
                SeriesComposeCb(r.VEN, r.OUT, c.Se_r0, c.b_r0, c.Se_rc, c.b_rc, se, b);
            else
                SeriesComposeCb(r.VEN, r.OUT, c.Se_rc, c.b_rc, c.Se_r0, c.b_r0, se, b);
            c.Se_r = se;
            c.b_r = b;
        } else {
            c.Se_r = c.Se_r0;
            c.b_r = c.b_r0;
        }
        c.V_r = (c.L - x) * c.A_r + c.V0_r;
        RodChamberStep(i, r, c.A_r);
    }
    return PistonMotion(i, r.C, r.OUT);
}

int CushionCylinderStep(int i, const TSirqStepRecords &r)
{
    TSirqCylinder &c = r.C[i];
    const TSirqTube *T = r.T;
    const double x = c.x_old;
    const double L = c.L;
    // A side without cushion chamber (no cushion areas) never splits.
    const bool headSplits = !(c.A_hc == 0.0 && c.V0_hc == 0.0);
    const bool rodSplits = !(c.A_rc == 0.0 && c.V0_rc == 0.0);

    // Head side.
    if (PortHasTube(T, c.tubeH)) {
        const int k = c.tubeH;
        if (x <= c.lv_ch && headSplits) {
            // Runs once on entering the zone, while the flag is 0. The cushion chamber starts at
            // the main pressure, so only the port can separate pressures: state 1 if node 1 equals
            // the chamber exactly, else 2.
            if (c.cushIn_h == 0.0) {
                c.cushIn_h = 1.0;
                if (c.Nquk_h == 0)
                    c.cplState_h = Node(r, k, 1).P_old == c.P_h_old ? 1 : 2;
                c.P_hc_old = c.P_h_old;
            }
            c.V_hc = c.A_hc * x + c.V0_hc;
            c.V_h = c.A_h * x + c.V0_h;
            CushionSide(i, r, true, c.Se_hc);
        } else {
            // Runs once outside the zone and merges the chambers. The volume-weighted mean keeps
            // the gas mass at constant temperature: 5 in 0.3 and 8 in 0.1 give 2.3 / 0.4 = 5.75.
            // The coupling mode is set afterwards because it compares the node with this mixed
            // pressure.
            if (c.cushOut_h == 0.0) {
                c.cushOut_h = 1.0;
                c.G_hc = 0.0;
                const double vhc = c.A_hc * x + c.V0_hc;
                const double vh = c.A_h * x + c.V0_h;
                c.V_hc = vhc;
                c.V_h = vh;
                if (vhc + vh != 0.0)
                    c.P_h_old = (c.P_h_old * vh + c.P_hc_old * vhc) / (vhc + vh);
                if (c.Nquk_h == 0)
                    c.cplMode_h = Node(r, k, 1).P_old == c.P_h_old ? 1.0 : 2.0;
            }
            c.V_h = (c.A_hc + c.A_h) * x + c.V0_hc + c.V0_h;
            HeadChamberStep(i, r, c.A_h + c.A_hc);
            // PistonMotion adds the cushion area times its own pressure even when the chambers are
            // joined, so the cushion pressure has to follow the main one.
            c.P_hc_new = c.P_h_new;
        }
    }

    // Rod side.
    if (PortHasTube(T, c.tubeR)) {
        const int m = c.tubeR;
        // The rod zone lies at the far end: with L 0.1 and lv_cr 0.02 it starts at x 0.08, that
        // value included. Volumes here use L - x.
        if (L - c.lv_cr <= x && rodSplits) {
            if (c.cushIn_r == 0.0) {
                c.cushIn_r = 1.0;
                if (c.Nquk_r == 0)
                    c.cplState_r = Node(r, m, 1).P_old == c.P_r_old ? 1 : 2;
                c.P_rc_old = c.P_r_old;
            }
            c.V_rc = c.A_rc * (L - x) + c.V0_rc;
            c.V_r = c.A_r * (L - x) + c.V0_r;
            CushionSide(i, r, false, c.Se_rc);
        } else {
            if (c.cushOut_r == 0.0) {
                c.cushOut_r = 1.0;
                c.G_rc = 0.0;
                const double vrc = c.A_rc * (L - x) + c.V0_rc;
                const double vr = c.A_r * (L - x) + c.V0_r;
                c.V_rc = vrc;
                c.V_r = vr;
                if (vrc + vr != 0.0)
                    c.P_r_old = (c.P_r_old * vr + c.P_rc_old * vrc) / (vrc + vr);
                if (c.Nquk_r == 0)
                    c.cplMode_r = Node(r, m, 1).P_old == c.P_r_old ? 1.0 : 2.0;
            }
            c.V_r = c.V0_rc + c.V0_r + (L - x) * (c.A_rc + c.A_r);
            RodChamberStep(i, r, c.A_r + c.A_rc);
            c.P_rc_new = c.P_r_new;
        }
    }
    return PistonMotion(i, r.C, r.OUT);
}

int ChokeCylinderStep(int i, const TSirqStepRecords &r)
{
    TSirqCylinder &c = r.C[i];
    const double x = c.x_old;
    const double L = c.L;
    // Both sides stay split over the whole stroke, so there is no entry or merging step; the choke
    // conductance takes the place of the cushion's.
    c.V_hc = c.A_hc * x + c.V0_hc;
    c.V_h = c.A_h * x + c.V0_h;
    CushionSide(i, r, true, c.Se_cho_h);
    c.V_rc = (L - x) * c.A_rc + c.V0_rc;
    c.V_r = (L - x) * c.A_r + c.V0_r;
    CushionSide(i, r, false, c.Se_cho_r);
    return PistonMotion(i, r.C, r.OUT);
}

int CylinderStep(const TSirqStepRecords &r)
{
    const int cylCount = CylCount(r.RUN);
    int result = 1;
    for (int i = 0; i < cylCount; ++i) {
        const TSirqCylinder &c = r.C[i];
        if (!IsActive(c))
            continue;
        // The choke is tested first and overrides the cushion kind. A cushion value outside 0 to 2
        // without choke runs no step, so that cylinder's record stays as it was.
        if (c.choke == 1)
            result = ChokeCylinderStep(i, r);
        else if (c.cushion == 0)
            result = PlainCylinderStep(i, r);
        else if (c.cushion == 1)
            result = CushionCylinderStep(i, r);
        else if (c.cushion == 2)
            result = SeriesCushionCylinderStep(i, r);
    }
    return result;
}

} // namespace sirq
