// End-of-pass results: mean speed and air consumption.
#pragma once

#include "Subcal.h"

namespace sirq {

int OutputVarCal2(TSirqCylinder *C, const TSirqTube *T, const TSirqRunInput *RUN,
                  const TSirqResult *OUT);

} // namespace sirq
