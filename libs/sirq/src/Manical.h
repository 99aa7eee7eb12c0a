// Manifold passages: one supply and two exhaust volumes with a port each.
#pragma once

#include "Subcal.h"

namespace sirq {

int ManiCal(TSirqManifold *MAN, const TSirqRunInput *RUN, const TSirqResult *OUT);

} // namespace sirq
