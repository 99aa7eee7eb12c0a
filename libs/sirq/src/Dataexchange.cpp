/*
 * Limits the freshly computed pressures and carries the new state over to the next step. Within
 * each part the limits come before the copy, because the next step reads the old values. The tube
 * and manifold parts act only when their flag is 1.
 */
#include "Dataexchange.h"

namespace sirq {

namespace {

// With sgn 1 lim is an upper limit, with -1 a lower one, and any other sgn passes p through. For
// lim 5e5, a p of 6e5 becomes 5e5 with sgn 1 and stays 6e5 with -1.
double Bound(double p, int sgn, double lim)
{
    if (sgn == 1 && p > lim)
        return lim;
    if (sgn == -1 && p < lim)
        return lim;
    return p;
}

} // namespace

void ExchangeCylinders(TSirqCylinder *C, const TSirqRunInput *RUN)
{
    const int cylCount = CylCount(RUN);
    for (int i = 0; i < cylCount; ++i) {
        TSirqCylinder &c = C[i];
        const int sh = c.sgn_h;
        const int sr = c.sgn_r;
        c.P_hc_new = Bound(c.P_hc_new, sh, c.P_h_lim);
        c.P_h_new = Bound(c.P_h_new, sh, c.P_h_lim);
        c.P_rc_new = Bound(c.P_rc_new, sr, c.P_r_lim);
        c.P_r_new = Bound(c.P_r_new, sr, c.P_r_lim);
        c.x_old = c.x_new;
        c.v_old = c.v_new;
        c.P_h_old = c.P_h_new;
        c.P_r_old = c.P_r_new;
        c.P_hc_old = c.P_hc_new;
        c.P_rc_old = c.P_rc_new;
    }
}

void ExchangeTubes(TSirqTube *T, const TSirqRunInput *RUN)
{
    if (RUN->tubeFlag == 1) {
        for (int k = 0; k < kSirqMaxTubes; ++k) {
            if (T[k][0].used != 1)
                continue;
            const int n = NodeCount(T[k][0]);
            for (int j = 0; j < n; ++j) {
                TSirqSegment &s = T[k][j];
                s.u_old = s.u_new;
                s.P_old = s.P_new;
                // Unlike u and P, the flow is not carried into its old value but starts again from
                // zero.
                s.G_new = 0.0;
            }
        }
    }
}

void ExchangeManifold(TSirqManifold *MAN, const TSirqRunInput *RUN)
{
    if (RUN->manifoldFlag == 1) {
        TSirqPassage *p = MAN->passage;
        if (p[0].P_new > RUN->supplyPressure)
            p[0].P_new = RUN->supplyPressure;
        for (int e = 1; e < 3; ++e) {
            if (p[e].P_new < kPatm)
                p[e].P_new = kPatm;
        }
        for (int e = 0; e < 3; ++e)
            p[e].P_old = p[e].P_new;
    }
}

int DataExchange(TSirqCylinder *C, TSirqTube *T, TSirqManifold *MAN, const TSirqRunInput *RUN)
{
    ExchangeCylinders(C, RUN);
    ExchangeTubes(T, RUN);
    ExchangeManifold(MAN, RUN);
    return 1;
}

} // namespace sirq
