// Port tubes of every cylinder slot; once per run.
#pragma once

#include "Subcal.h"

namespace sirq {

int CylinderInputVarCal(TSirqCylinder *C, const TSirqRunInput *RUN, TSirqResult *OUT);

} // namespace sirq
