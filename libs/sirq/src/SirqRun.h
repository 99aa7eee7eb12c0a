// The run of one simulation over the object data: two passes of the time
// loop, the trend file and the result code.
#pragma once

#include "SIRQView.h"

#include <cstddef>

namespace sirq {

// Rounds of the time loop one pass may take before the run is given up.
inline constexpr long long kMaxRoundsPerPass = 10'000'000;

// Physical ranges of the time inputs; a run outside them ends at once with
// kSirqResultInvalid. Together they bound the steps of a pass
// (time_max x K_time / dt0) to kMaxRoundsPerPass, so a run's length is
// bounded by its inputs and not only by the step limit.
inline constexpr double kSirqMaxSimulatedTime = 100.0;  // time_max [s]
inline constexpr double kSirqMaxStopFactor = 10.0;      // K_time
inline constexpr double kSirqMinTimeStep = 1e-8;        // dt0 [s]

// The second pass of a run repeats the first; it is replayed from a log of
// the first pass of at most this many bytes, else run again. Tests lower it.
inline constexpr size_t kSirqPassLogCapBytes = size_t(256) << 20;
extern size_t g_sirqPassLogCapBytes;

// Sub-steps a step dt0 takes: 0, those the run's error control sets
// (starting from ChooseStep); else this many throughout. For the step study
// and benchmarks.
extern thread_local int g_sirqDivisions;

// Threads a run on this thread may take, its own included: with two or
// more, a probe of the step runs its two halves at once; 0 takes two where
// the machine runs two threads at once. Results are the same whatever the
// count.
extern thread_local int g_sirqThreads;

// The last run on this thread: the log's bytes, whether the second pass was
// replayed from it, and the sub-steps a step dt0 took. For tests and
// benchmarks.
struct TSirqPassLogUse {
    size_t bytes = 0;
    bool replayed = false;
    double divisions = 0.0;  // the most sub-steps a step dt0 took
    double cut = 0.0;        // as OUT.stepCut
};
extern thread_local TSirqPassLogUse g_sirqLastPassLog;

int RunSimulation(TSirqData &data);

// Trend-file path: the executable's folder, the stem (at most 32 characters,
// up to a zero byte) and ".dat". False when the stem is empty or names
// another folder, or the path does not fit.
bool TrendFilePath(const TSirqRunInput &run, char *out, size_t size);

} // namespace sirq
