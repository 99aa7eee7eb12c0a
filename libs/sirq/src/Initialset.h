// Positions, pressures and tube states at time 0 of a pass.
#pragma once

#include "Subcal.h"

namespace sirq {

int InitialSet(TSirqCylinder *C, TSirqTube *T, TSirqManifold *MAN, const TSirqRunInput *RUN);

} // namespace sirq
