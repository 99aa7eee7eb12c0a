// End of a step: pressure bounds, then new values become old values.
#pragma once

#include "Subcal.h"

namespace sirq {

int DataExchange(TSirqCylinder *C, TSirqTube *T, TSirqManifold *MAN, const TSirqRunInput *RUN);

} // namespace sirq
