// Trend sample at time 0.
#pragma once

#include "Subcal.h"

namespace sirq {

int InitialDataSave(TSirqCylinder *C, const TSirqRunInput *RUN, const TSirqTime *TIM,
                    const TSirqCalcPara *VEN);

} // namespace sirq
