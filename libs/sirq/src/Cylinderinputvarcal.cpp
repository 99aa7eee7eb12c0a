/*
 * Numbers the port tubes of each counted cylinder slot, two consecutive tubes per slot.
 */
#include "Cylinderinputvarcal.h"

namespace sirq {

int CylinderInputVarCal(TSirqCylinder *C, const TSirqRunInput *RUN, TSirqResult * /*OUT*/)
{
    const int cylCount = CylCount(RUN);
    const bool branch = RUN->branchType > 0;
    for (int i = 0; i < cylCount; ++i) {
        TSirqCylinder &c = C[i];
        if (branch)
            c.active = 1;
        int head = 2 * i + 1;
        int rod = 2 * i;
        // In a branch circuit a retracting cylinder swaps the pair: slot 2 gets head 4 and rod 5
        // instead of rod 4 and head 5.
        if (branch && c.dir == -1) {
            head = 2 * i;
            rod = 2 * i + 1;
        }
        if (c.kind == 3)
            rod = -1;
        if (c.kind == 4)
            head = -1;
        c.tubeH = head;
        c.tubeR = rod;
        c.reservedH1 = 1;
        c.reservedH2 = head;
        c.reservedR1 = 1;
        c.reservedR2 = rod;
    }
    return 1;
}

} // namespace sirq
