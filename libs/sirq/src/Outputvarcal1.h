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
    double history[kLength] = {};  // last non-zero speeds, a ring: the oldest at next
    int next = 0;
    double Oldest() const { return history[next]; }
    double Newest() const { return history[(next + kLength - 1) % kLength]; }
};

struct TSpeedTracker {
    TSpeedHistory slot[kSirqMaxCylinders];
};

// After OutputVarCal1 in every computed step.
void TrackSpeeds(TSpeedTracker &tracker, const TSirqCylinder *C, const TSirqRunInput *RUN);
// One slot's step with the speed s [mm/s] (TrackSpeeds for a slot it takes).
void TrackSpeed(TSpeedHistory &h, double s);
// At the end of a pass.
void CorrectEndSpeeds(const TSpeedTracker &tracker, TSirqCylinder *C, const TSirqRunInput *RUN);

} // namespace sirq
