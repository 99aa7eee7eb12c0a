/*
 * Computes air viscosity and pipe friction from closed formulas, and advances the tube records by
 * one step through a temporary node state.
 */
#include "Tubecal.h"

#include "TubeState.h"

#include <cmath>
#include <memory>

namespace sirq {

double AirViscosity(double T)
{
    return std::fabs(1e-6 * 16.85 * std::pow(T / 273.0, 1.5) * 384.0 / (T + 111.0));
}

double FrictionFactor(double Re)
{
    // 6400 equals 64 / 0.01, so the laminar branch joins without a jump and never divides by zero.
    if (Re <= 0.01)
        return 6400.0;
    if (Re < 2300.0)
        return 64.0 / Re;
    return 0.3164 / std::sqrt(std::sqrt(Re));  // Blasius: 0.3164 Re^-0.25
}

int TubeCal(TSirqTube *T, TSirqManifold *MAN, const TSirqRunInput *RUN, TSirqResult *OUT)
{
    const auto state = std::make_unique<TTubeState>();
    state->Load(T, RUN);
    const int result = state->Advance(MAN, RUN, OUT);
    state->Store();
    return result;
}

} // namespace sirq
