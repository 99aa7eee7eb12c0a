/*
 * Reduces the active cylinders' stroke times to one value that stays 0 while a stroke is
 * unfinished.
 */
#include "Cylstrend.h"

namespace sirq {

int CylStrEnd(const TSirqCylinder *C, TSirqRunInput *RUN)
{
    const int cylCount = CylCount(RUN);
    // With no active cylinder the product stays 1, which reads as ended.
    double product = 1.0;
    for (int i = 0; i < cylCount; ++i) {
        if (IsActive(C[i]))
            product *= C[i].RES_STROKETIME;
    }
    RUN->allEnded = product;
    return 1;
}

} // namespace sirq
