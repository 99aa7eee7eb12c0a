/*
 * Sets the end time of a pass to the current time scaled by K_time, replacing tAllEnd only while
 * it equals time_max.
 */
#include "Timemaxcal.h"

namespace sirq {

int TimeMaxCal(const TSirqCylinder *C, TSirqRunInput *RUN, TSirqTime *TIM, const TSirqCalcPara *VEN)
{
    if (RUN->tAllEnd == VEN->time_max)
        RUN->tAllEnd = TIM->t * VEN->K_time;
    const int cylCount = CylCount(RUN);
    // A single zero factor leaves tEnd unchanged; with no powered cylinder the product stays 1 and
    // tEnd is set.
    double product = 1.0;
    for (int i = 0; i < cylCount; ++i) {
        const TSirqCylinder &c = C[i];
        if (!IsActive(c))
            continue;
        const int kind = c.kind;
        const bool powered = kind < 3 || (kind == 3 && c.dir == 1) || (kind == 4 && c.dir == -1);
        if (powered)
            product *= c.RES_90OUTTIME;
    }
    RUN->out90Product = product;
    if (product > 0.0)
        TIM->tEnd = RUN->tAllEnd;
    return 1;
}

} // namespace sirq
