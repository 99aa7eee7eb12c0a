// Tube layout: used tubes, port sides and links; once per run.
#pragma once

#include "Subcal.h"

namespace sirq {

// 0 when a manifold station has a valve kind without a link table.
int TubeInputVarCal(const TSirqCylinder *C, TSirqTube *T, const TSirqValve *VLV, TSirqRunInput *RUN);

} // namespace sirq
