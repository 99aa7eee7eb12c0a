// Per-step outputs: characteristic times, extremes, end values, the trend
// sample, and the speed history used for the end speed.
#pragma once

#include "Subcal.h"

namespace sirq {

int OutputVarCal1(TSirqCylinder *C, const TSirqRunInput *RUN, const TSirqTime *TIM,
                  const TSirqCalcPara *VEN);

// True while the piston has not reached its cushion zone or stroke end.
bool BeforeEnd(const TSirqCylinder &c);

// Speeds of one cylinder slot over the run, for the end-speed correction.
struct TSpeedHistory {
    static constexpr int kLength = 10;
    double previous = 0.0;
    double peak = 0.0;
    double lastPeak = 0.0;
    double history[kLength] = {};  // last non-zero speeds, newest last
};

struct TSpeedTracker {
    TSpeedHistory slot[kSirqMaxCylinders];
};

// After OutputVarCal1 in every computed step.
void TrackSpeeds(TSpeedTracker &tracker, const TSirqCylinder *C, const TSirqRunInput *RUN);
// At the end of a pass.
void CorrectEndSpeeds(const TSpeedTracker &tracker, TSirqCylinder *C, const TSirqRunInput *RUN);

} // namespace sirq
