/*
 * Advances the three manifold passages by one step, taking the outflow from the old pressure and
 * then the new pressure from inflow and outflow.
 */
#include "Manical.h"

namespace sirq {

int ManiCal(TSirqManifold *MAN, const TSirqRunInput *RUN, const TSirqResult *OUT)
{
    int result = 1;
    for (int p = 0; p < 3; ++p) {
        TSirqPassage &pass = MAN->passage[p];
        const double outside = Pick(p == 0, RUN->supplyPressure, kPatm);
        // When the flow fails, the former G_out stays and still enters the pressure calculation
        // below; the caller gets 0.
        double gOut = pass.G_out;
        if (IsoMassFlow(RUN, OUT, pass.Se_p, pass.b_p, pass.P_old, outside, gOut))
            pass.G_out = gOut;
        else
            result = 0;
        double pNew = pass.P_new;
        if (VolumePressure(RUN, OUT, pass.P_old, pass.G_in, pass.G_out, pass.Vp, pNew))
            pass.P_new = pNew;
        else
            result = 0;
    }
    // The inflow has been used above, so the next step's starts from zero.
    for (int p = 0; p < 3; ++p)
        MAN->passage[p].G_in = 0.0;
    return result;
}

} // namespace sirq
