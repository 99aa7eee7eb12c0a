// The run of one simulation over the object data: two passes of the time
// loop, the trend file and the result code.
#pragma once

#include "SIRQView.h"

#include <cstddef>

namespace sirq {

// Rounds of the time loop one pass may take before the run is given up.
inline constexpr long long kMaxRoundsPerPass = 10'000'000;

int RunSimulation(TSirqData &data);

// Trend-file path: the executable's folder, the stem (at most 32 characters,
// up to a zero byte) and ".dat". False when the stem names another folder or
// the path does not fit.
bool TrendFilePath(const TSirqRunInput &run, char *out, size_t size);

} // namespace sirq
