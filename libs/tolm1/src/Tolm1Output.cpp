// Result quantities of a pass that reached the stroke end, filed under the
// stroke direction (L extend, R retract).
#include "CTOLMView.h"

#include <algorithm>

namespace tolm1 {

namespace {
// Turns the figures gathered during a pass into reported ones: the peak pressure becomes gauge,
// speeds and peak acceleration are divided by the time scale once and twice, and air volumes
// become litres referred to temperature Ta0. Areas, port pressures and tube directions are read as
// the setup left them, so the call belongs before the next reset. The stroke time sts must be
// nonzero, since mean speed and air demand divide by it.
constexpr double kPatm = 1e5;
} // namespace

void CTOLMView::OutputVaribleCalculation()
{
    const double ps = sys_p.ps;
    const double pr = sys_p.pr;
    const double Lst = Lst_;
    const double E = simu_p.E_time;
    const double temp = Ta0 / Ta;
    const int type = cyl_p.IStype;
    const bool diffPressure = sys_p.flag_DorC == 1;
    const bool regRod = sys_p.RegulatorPosition == 1;

    // Tube volume that is filled with the stroke (real lengths).
    double Vt = 0.0;
    for (int j = 0; j < sys_p.N_tub; ++j) {
        if (tub_s[j].active && tub_s[j].dir == 1)
            Vt += tub_s[j].Ac * tub_p[j].L;
    }

    p_max = Max(double(p_max), ps);

    const double Ah = chm_h.A + chm_h.A_c;
    const double Ar = chm_r.A + chm_r.A_c;
    if (sys_p.deruORmodoru == 1) {
        Lstp = stp;
        Lstx = stx;
        Lsts = sts;
        Lstf = stf;
        Lp_end = p_end;
        Lv_max = v_max / E;
        Lv_end = v_end / E;
        La_max = a_max / E / E;
        Lp_max = p_max - kPatm;
        Lv_m = Lst / sts;
        const double pp = chm_h.p_port;
        // The swept volume counts with absolute pressure, since it starts from nothing; the tubes
        // count with gauge pressure, since they already hold atmospheric air. With Ah * Lst =
        // 2e-4, pp = 6e5, sts = 0.5, no tubes and temp = 1 this gives 144 litres per minute.
        LQ_rv = 1e-5 * (60.0 / sts) * (Ah * Lst * pp + (pp - kPatm) * Vt) * 1000.0 * temp;
        if (type == 4)
            LQ_rv = 0.0;
    } else {
        Rstp = stp;
        Rstx = stx;
        Rsts = sts;
        Rstf = stf;
        Rp_end = p_end;
        Rv_max = v_max / E;
        Rv_end = v_end / E;
        Ra_max = a_max / E / E;
        Rp_max = p_max - kPatm;
        Rv_m = Lst / sts;
        const double pp = chm_r.p_port;
        RQ_rv = 1e-5 * (60.0 / sts) * (Ar * Lst * pp + (pp - kPatm) * Vt) * 1000.0 * temp;
        if (type == 3)
            RQ_rv = 0.0;
    }

    // Free air used by one stroke of the cylinder and its tubes.
    const double k = 1e-5 * Lst * 1000.0 * temp;
    double q;
    if (type == 3)
        q = k * Ah * (diffPressure ? pr : ps);
    else if (type == 4)
        q = k * Ar * (diffPressure ? pr : ps);
    else if (diffPressure)
        q = regRod ? k * (Ar * pr + Ah * ps) : k * (Ar * ps + Ah * pr);
    else
        q = k * (Ah + Ar) * ps;
    for (int j = 0; j < sys_p.N_tub; ++j) {
        if (!tub_s[j].active)
            continue;
        double p = ps;
        if (diffPressure) {
            const bool headSide = tub_p[j].hedORrod == 1;
            if (regRod)
                p = headSide ? ps : pr;
            else
                p = headSide ? pr : ps;
        }
        q += 1e-5 * (p - kPatm) * tub_s[j].Ac * tub_p[j].L * 1000.0 * temp;
    }
    LQ_c = q;
    RQ_c = q;
}

} // namespace tolm1
