/*
 * Fills the trend fields of the active cylinders from their starting state, so that a sample
 * exists before the first computed step.
 */
#include "Initialdatasave.h"

#include <cmath>

namespace sirq {

int InitialDataSave(TSirqCylinder *C, const TSirqRunInput *RUN, const TSirqTime *TIM,
                    const TSirqCalcPara *VEN)
{
    if (RUN->tubeFlag != 1)
        return 1;
    const int cylCount = CylCount(RUN);
    for (int i = 0; i < cylCount; ++i) {
        TSirqCylinder &c = C[i];
        if (!IsActive(c))
            continue;
        c.trTime = TIM->t * VEN->E_time;
        c.trSpeed = std::fabs(c.v_old) * 1000.0;
        c.trAccel = std::fabs(c.a_new);
        c.trP1 = (c.P_h_old - kPatm) * 1e-6;
        c.trP2 = (c.P_r_old - kPatm) * 1e-6;
        // Displacement counts from the end the stroke starts at: retracting with L 0.5 and x_old
        // 0.5 gives 0.
        c.trDisp = c.dir == 1 ? c.x_old * 1000.0 : (c.L - c.x_old) * 1000.0;
    }
    return 1;
}

} // namespace sirq
