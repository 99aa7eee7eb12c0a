// Stroke-end test of the whole circuit.
#pragma once

#include "Subcal.h"

namespace sirq {

// RUN.allEnded: the product of the stroke times of the active cylinders.
int CylStrEnd(const TSirqCylinder *C, TSirqRunInput *RUN);

} // namespace sirq
