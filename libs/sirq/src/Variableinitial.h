// Start of a pass: results cleared, defaults filled in, time reset.
#pragma once

#include "Subcal.h"

namespace sirq {

int VariableInitial(TSirqCylinder *C, TSirqRunInput *RUN, TSirqCalcPara *VEN, TSirqTime *TIM,
                    TSirqResult *OUT);

} // namespace sirq
