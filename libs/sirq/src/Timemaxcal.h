// End time of a pass once every stroke has ended.
#pragma once

#include "Subcal.h"

namespace sirq {

int TimeMaxCal(const TSirqCylinder *C, TSirqRunInput *RUN, TSirqTime *TIM, const TSirqCalcPara *VEN);

} // namespace sirq
