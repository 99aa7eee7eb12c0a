#pragma once
// Sizing by simulation: after the catalogue choice by effective areas, the
// circuit is calculated and one component at a time is made a catalogue
// size larger (too slow) or smaller (fast enough) until the stroke time is
// just met.
struct TWizRec;

// Component kinds of a step; fcRightSpeedController names the second side
// of the speed controllers and is stepped as fcSpeedController.
enum TFitComponent {
    fcNone = 0, fcSpeedController = 1, fcQuickExhaustValve = 2, fcTube = 3, fcValve = 4, fcRightSpeedController = 5,
};

// 0 the target time (T_C1 x T_C0 x STROKE_TIME) is met with the final set;
// 1 too slow and the tube or valve named by LastFitTarget has no larger
// model (or nothing is left to grow); 4 too slow although the components
// reach Kse_cyl times the cylinder port area, or the steps ran out (a speed
// controller or quick-exhaust valve without a larger model leaves the set,
// and the runs repeat it until then); 90 + n a run ended with message
// number n >= 2; 99 a run raised. A run with message 1 (the cylinder cannot
// start) never counts as meeting the time. At most Sizemax_c + 1
// calculations; a failed catalogue query ends the sizing with the set of the
// last run. Works on the record, CalcResultRec and the descriptors.
int OptimiseComponentSizes(TWizRec &Wiz);

// The component to make smaller (the largest against its weight) or larger
// (the smallest) among valve V, L and R speed controllers, quick-exhaust
// valve Q and tube T. A component of area 0 (absent, or ruled out) is never
// chosen.
int FindOversizedComponent(const TWizRec &rec, double V, double L, double R, double Q, double T);
int FindUndersizedComponent(const TWizRec &rec, double V, double L, double R, double Q, double T);
