// End of a step: pressure bounds, then new values become old values.
#pragma once

#include "Subcal.h"

namespace sirq {

// Its three parts.
void ExchangeCylinders(TSirqCylinder *C, const TSirqRunInput *RUN);
void ExchangeTubes(TSirqTube *T, const TSirqRunInput *RUN);
void ExchangeManifold(TSirqManifold *MAN, const TSirqRunInput *RUN);

int DataExchange(TSirqCylinder *C, TSirqTube *T, TSirqManifold *MAN, const TSirqRunInput *RUN);

} // namespace sirq
