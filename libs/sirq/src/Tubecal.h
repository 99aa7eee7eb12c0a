// Divided tubes: momentum, far-end restriction, continuity and hand-over of
// every tube's end flow.
#pragma once

#include "Subcal.h"

namespace sirq {

inline constexpr double kSpeedLimit = 340.0;  // [m/s]

// Dynamic viscosity of air by Sutherland's law [Pa s].
double AirViscosity(double T);
// Friction factor of a segment from its Reynolds number.
double FrictionFactor(double Re);

int TubeCal(TSirqTube *T, TSirqManifold *MAN, const TSirqRunInput *RUN, TSirqResult *OUT);

} // namespace sirq
