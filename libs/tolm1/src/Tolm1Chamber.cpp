// Chamber and motion models: one member per chamber arrangement, each
// advancing the chamber pressures, the port flows, the tube faces at the
// ports and finally the piston.
#include "CTOLMView.h"

#include <cmath>

namespace tolm1 {

namespace {
// Advances the cylinder by one explicit time step: ChamberModelStep picks a model from DDTT,
// ISdual and IScusion, and the model treats side 0 (head) and side 1 (rod) before moving the
// piston. In the paired arrays index 0 is the known time level and index 1 the new one, which
// DataExchangeNT later makes current. A model sets the volumes first, then has PortJunction or
// another junction solver settle port flow, chamber pressure and tube together. The piston comes
// last but still feels the level 0 pressures. Flow is positive out of a chamber, towards its port.
constexpr double kPatm = 1e5;
constexpr double kG = 9.81;
} // namespace

// ---- Cushion zones ---------------------------------------------------------

bool CTOLMView::InZone(int s) const
{
    // Both boundaries count as inside. The level 0 position is tested, so cal_dttNT and the
    // chamber model see the same zone within a step.
    return s ? x[0] >= Lst_ - cyl_p.lv_cr : x[0] <= cyl_p.lv_ch;
}

// Tells whether the transition into (inside) or out of the zone has already been made. Callers run
// CushionEnter or CushionLeave only while this is false; otherwise pressures would be copied or
// mixed again on each step.
bool CTOLMView::Latched(int s, bool inside) const
{
    if (s == 0)
        return inside ? CuCa1 != 0 : CuCa2 != 0;
    return inside ? CuCa4 != 0 : CuCa3 != 0;
}

void CTOLMView::CushionEnter(int s)
{
    if (s == 0)
        CuCa1 = 1;
    else
        CuCa4 = 1;
    TChamber &c = chm(s);
    // The cushion space starts at the chamber's pressure, so the first flow through the cushion
    // path begins from a zero difference.
    c.p_c[0] = c.p[0];
}

void CTOLMView::CushionLeave(int s)
{
    if (s == 0)
        CuCa2 = 1;
    else
        CuCa3 = 1;
    TChamber &c = chm(s);
    const double r = reach(s);
    c.G_c[1] = 0.0;
    c.V_c = c.A_c * r + c.Vm_c;
    c.V = c.A * r + c.Vm;
    // Mixing at constant temperature keeps the gas mass, hence the volume-weighted mean: 5e5 Pa in
    // 3 volumes and 2e5 Pa in 1 give 4.25e5 Pa. Level 0 is changed because the coming step starts
    // from it.
    c.p[0] = (c.p[0] * c.V + c.p_c[0] * c.V_c) / (c.V_c + c.V);
}

// ---- Port junction -------------------------------------------------------------

// A quick-exhaust valve opens once the line behind it has fallen qukpa below
// the chamber's initial pressure, and then vents the chamber to atmosphere;
// the tube is cut off from the chamber either way.
void CTOLMView::QuickExhaustPort(int s)
{
    TChamber &c = chm(s);
    TTube &T = tub_s[c.tub];
    if (c.p_init - T.P[0][1] >= simu_p.qukpa)
        c.G[1] = cal_g(c.Se, c.b, c.p[0], kPatm);
    else
        c.G[1] = 0.0;
    // Face 0 must be closed before the caller steps the tube, since the mass balance of node 1
    // reads this flow.
    T.G[1][0] = 0.0;
    T.U[1][0] = 0.0;
}

// A must be the area that belongs to c.V: A + A_c while the cushion space is merged, A alone
// otherwise. G_in is the flow arriving from the inner space, zero if there is none.
void CTOLMView::PortJunction(int s, double A, double G_in)
{
    TChamber &c = chm(s);
    const double w = wall(s);
    const int sideSign = s ? -1 : 1;

    if (c.tub < 0) {
        c.G[1] = cal_g(c.Se, c.b, c.p[0], c.p_port);
        c.p[1] = cal_pc(c.p[0], G_in, c.G[1], c.V, A, w);
    } else if (c.quick == 1) {
        QuickExhaustPort(s);
        c.p[1] = cal_pc(c.p[0], G_in, c.G[1], c.V, A, w);
        if (c.p[1] < kPatm)
            c.p[1] = kPatm;
        TubeCalculationNT(sideSign);
    } else {
        TTube &T = tub_s[c.tub];
        // The tube goes first because cal_qc needs the new flow of face 1. The pressure it gives
        // node 1 is replaced below.
        TubeCalculationNT(sideSign);
        const int m2 = M2(s);
        // Mode 1 holds chamber and first tube node at one pressure, so no difference remains to be
        // closed; mode 2 starts from two separate pressures.
        const double dpv = (m2 == 1) ? 0.0 : T.P[0][1] - c.p[0];
        dp = dpv;
        c.G[1] = cal_qc(c.p[0], G_in, T.G[1][1], c.V, T.Vseg, A, 0.0, w, dpv, 0.0);
        c.p[1] = cal_pc(c.p[0], G_in, c.G[1], c.V, A, w);
        T.P[1][1] = c.p[1];
        double go;
        if (m2 == 1) {
            // In mode 1 the old pressures are equal and would give no flow, so one new pressure is
            // set against one old. With outflow and a chamber rising from 5.00e5 to 5.01e5 Pa, the
            // new chamber pressure drives it; with one falling to 4.99e5 Pa, the old chamber
            // pressure against the new node does. Both keep the sign of the trial flow.
            if ((c.p[1] - c.p[0]) * c.G[1] > 0.0)
                go = cal_g(c.Se, c.b, c.p[1], T.P[0][1]);
            else
                go = cal_g(c.Se, c.b, c.p[0], T.P[1][1]);
        } else {
            go = cal_g(c.Se, c.b, c.p[0], T.P[0][1]);
        }
        g0 = go;
        // If the port can pass the flow that equal pressures require, the joined result stands.
        // Otherwise the port limits the flow, and chamber and node are each balanced again with
        // that smaller flow.
        if (std::fabs(go) >= std::fabs(c.G[1])) {
            setM2(s, 1);
        } else {
            setM2(s, 2);
            c.G[1] = go;
            c.p[1] = cal_pc(c.p[0], G_in, go, c.V, A, w);
            T.P[1][1] = cal_p(T.P[0][1], go, T.G[1][1], T.Vseg);
        }
        T.G[1][0] = c.G[1];
        T.U[1][0] = c.G[1] / (T.P[0][1] / RT) / T.Ac;
    }

    // A filling chamber (dir 1) may not end above the port pressure, nor an exhausting one (dir
    // -1) below it, whichever branch ran.
    if (c.dir == 1 && c.p[1] >= c.p_port)
        c.p[1] = c.p_port;
    else if (c.dir == -1 && c.p[1] <= c.p_port)
        c.p[1] = c.p_port;
}

// ---- Motion ------------------------------------------------------------------------

double CTOLMView::cal_a() const
{
    const int s = sys_p.deruORmodoru;
    const double xv = x[0];
    const double vv = v[0];
    const double M = Mtot;
    const double cv = LL(6, 3) * cyl_p.c;
    const double Ah = chm_h.A, Ar = chm_r.A;
    const double ph = chm_h.p[0], pr = chm_r.p[0];
    const double A0h = chm_h.A0, A0r = chm_r.A0;
    const double Ahc = chm_h.A_c, Arc = chm_r.A_c;
    const double phc = chm_h.p_c[0], prc = chm_r.p_c[0];
    const double A0hc = chm_h.A0_c, A0rc = chm_r.A0_c;
    // Spring travel is measured from the end at which the spring is least compressed, so it
    // depends on which way the spring pushes.
    const double xs = (sgl == 1) ? xv : Lst_ - xv;
    const double cosT = cosTheta_, sinT = sinTheta_;

    const double Fspring = sgl * (Ksp * xs + cyl_p.Fk);
    const double Fatm = (double(cyl_p.ISdual) + 1.0) * (Ah - Ar) * kPatm;
    const double Frod = Ar * pr + Arc * prc;
    const double guide = cyl_p.niu * M * kG * cosT;

    // Friction and FL change sign with the stroke direction s, whereas gravity along the incline
    // does not.
    double acc = (Ah * ph + Ahc * phc - Frod - Fatm - cv * vv - Fspring - s * (guide + cyl_p.Fq)
                  - M * kG * sinT - s * FL)
                 / M;
    // A piston at rest must first overcome static friction, with the driving pressure acting on
    // the A0 areas. With 50 N of guide and static friction against 40 N of net drive it stays put.
    // Even once released, it may not accelerate against the stroke.
    if (s == 1 && vv <= 0.0) {
        if (guide + cyl_p.Fs >= A0h * ph + A0hc * phc - Frod - Fatm - Fspring - M * kG * sinT - FL)
            acc = 0.0;
        if (acc < 0.0)
            acc = 0.0;
    } else if (s == -1 && vv >= 0.0) {
        if (cyl_p.Fs + guide
            >= M * kG * sinT + Fspring + A0r * pr + A0rc * prc + Fatm - (Ah * ph + Ahc * phc) - FL)
            acc = 0.0;
        if (acc > 0.0)
            acc = 0.0;
    }
    return acc;
}

void CTOLMView::CylinderCalculationNT_p()
{
    a[1] = cal_a();
    v[1] = cal_gr(v[0], a[1]);
    // Position uses the velocity just computed, so v[1] must come first.
    x[1] = cal_gr(x[0], v[1]);
    // A step that overshoots is cut back to the exact end and stopped; 0.1003 m on a 0.1 m stroke
    // becomes 0.1 m.
    if (x[1] >= Lst_) {
        x[1] = Lst_;
        a[1] = 0.0;
        v[1] = 0.0;
    }
    if (x[1] <= 0.0) {
        a[1] = 0.0;
        v[1] = 0.0;
        x[1] = 0.0;
    }
}

// ---- Members ---------------------------------------------------------------------

void CTOLMView::CylinderCalculationNT()
{
    for (int s = 0; s < 2; ++s) {
        TChamber &c = chm(s);
        if (!c.exist)
            continue;
        c.V = c.A * reach(s) + c.Vm;
        PortJunction(s, c.A, 0.0);
    }
    CylinderCalculationNT_p();
}

void CTOLMView::CylinderCalculation1NT()
{
    for (int s = 0; s < 2; ++s) {
        TChamber &c = chm(s);
        if (!c.exist)
            continue;
        const double Sd = s ? double(cyl_p.Se_dr) : double(cyl_p.Se_dh);
        const double bd = s ? double(cyl_p.b_dr) : double(cyl_p.b_dh);
        const double r = reach(s);
        // This one flow leaves the inner space here and enters the outer one as G_in below, so no
        // gas is lost between them.
        c.G_c[1] = cal_g(Sd, bd, c.p_c[0], c.p[0]);
        c.V_c = c.A_c * r + c.Vm_c;
        c.p_c[1] = cal_pc(c.p_c[0], 0.0, c.G_c[1], c.V_c, c.A_c, wall(s));
        c.V = c.A * r + c.Vm;
        PortJunction(s, c.A, c.G_c[1]);
    }
    CylinderCalculationNT_p();
}

void CTOLMView::CylinderCalculation1NT_F()
{
    for (int s = 0; s < 2; ++s) {
        TChamber &c = chm(s);
        if (!c.exist)
            continue;
        const double r = reach(s);
        c.V_c = c.A_c * r + c.Vm_c;
        c.V = c.A * r + c.Vm;
    }
    for (int s = 0; s < 2; ++s) {
        if (!chm(s).exist)
            continue;
        const double Sd = s ? double(cyl_p.Se_dr) : double(cyl_p.Se_dh);
        if (simu_p.DDTT == 2)
            JunctionSequential(s, Sd);
        else
            JunctionSimultaneous(s, Sd);
    }
    CylinderCalculationNT_p();
}

void CTOLMView::CylinderCalculation2NT()
{
    for (int s = 0; s < 2; ++s) {
        TChamber &c = chm(s);
        if (!c.exist)
            continue;
        const double r = reach(s);
        if (!InZone(s)) {
            if (!Latched(s, false))
                CushionLeave(s);
            c.V = (c.A + c.A_c) * r + c.Vm + c.Vm_c;
            PortJunction(s, c.A + c.A_c, 0.0);
            // cal_a adds the forces on A and A_c separately, so the merged space must report its
            // pressure under both names.
            c.p_c[1] = c.p[1];
        } else {
            if (!Latched(s, true))
                CushionEnter(s);
            c.G_c[1] = cal_g(c.Se_c, c.b_c, c.p_c[0], c.p[0]);
            c.V_c = c.A_c * r + c.Vm_c;
            c.p_c[1] = cal_pc(c.p_c[0], 0.0, c.G_c[1], c.V_c, c.A_c, wall(s));
            c.V = c.A * r + c.Vm;
            PortJunction(s, c.A, c.G_c[1]);
        }
    }
    CylinderCalculationNT_p();
}

void CTOLMView::CylinderCalculation2NT_F()
{
    for (int s = 0; s < 2; ++s) {
        TChamber &c = chm(s);
        if (!c.exist)
            continue;
        const double r = reach(s);
        // PortJunction ignores the joined or limited mode for a quick-exhaust port, so only an
        // ordinary tube needs it reset.
        const bool tubed = c.tub >= 0 && c.quick != 1;
        if (!InZone(s)) {
            if (!Latched(s, false)) {
                CushionLeave(s);
                if (tubed)
                    setM2(s, tub_s[c.tub].P[0][1] == c.p[0] ? 1 : 2);
            }
            c.V = (c.A + c.A_c) * r + c.Vm + c.Vm_c;
            PortJunction(s, c.A + c.A_c, 0.0);
            c.p_c[1] = c.p[1];
        } else {
            if (!Latched(s, true)) {
                CushionEnter(s);
                if (tubed)
                    setN2(s, tub_s[c.tub].P[0][1] == c.p[0] ? 1 : 2);
            }
            c.V_c = c.A_c * r + c.Vm_c;
            c.V = c.A * r + c.Vm;
            if (simu_p.DDTT == 2)
                JunctionSequential(s, c.Se_c);
            else
                JunctionSimultaneous(s, c.Se_c);
        }
    }
    CylinderCalculationNT_p();
}

void CTOLMView::CylinderCalculation3NT_F()
{
    for (int s = 0; s < 2; ++s) {
        TChamber &c = chm(s);
        if (!c.exist)
            continue;
        // Unlike InZone, the rod side counts as outside when exactly on its boundary.
        const bool inside = s ? x[0] > Lst_ - cyl_p.lv_cr : !(x[0] > cyl_p.lv_ch);
        if (inside) {
            if (s == 1)
                cal_Se(c.Se0, c.Se_c);
            // The cushion acts as a second restriction in series with the port, listed in flow
            // order: port first when filling, cushion first when exhausting. Starting from Se0 and
            // b0 keeps the reduction from compounding over the steps.
            if (c.dir == 1)
                cal_C1(c.Se, c.b, c.Se0, c.b0, c.Se_c, c.b_c);
            else
                cal_C1(c.Se, c.b, c.Se_c, c.b_c, c.Se0, c.b0);
        } else {
            c.Se = c.Se0;
            c.b = c.b0;
        }
        c.V = c.A * reach(s) + c.Vm;
        PortJunction(s, c.A, 0.0);
    }
    CylinderCalculationNT_p();
}

void CTOLMView::ChamberModelStep()
{
    // ISdual takes precedence over IScusion. IScusion 2 has its own model only for DDTT 2 and 3;
    // below that it runs the plain one. A DDTT above 3 advances nothing.
    const int D = simu_p.DDTT;
    const int dual = cyl_p.ISdual;
    const int cus = cyl_p.IScusion;
    if (D < 2) {
        if (dual == 1)
            CylinderCalculation1NT();
        else if (cus == 1)
            CylinderCalculation2NT();
        else
            CylinderCalculationNT();
    } else if (D == 2 || D == 3) {
        if (dual == 1)
            CylinderCalculation1NT_F();
        else if (cus == 1)
            CylinderCalculation2NT_F();
        else if (cus == 2)
            CylinderCalculation3NT_F();
        else
            CylinderCalculationNT();
    }
}

} // namespace tolm1
