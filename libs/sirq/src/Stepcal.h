// The step of a run: dt0 divided into the sub-steps the circuit needs.
//
// The scheme is explicit, and dt0 (1e-5 s) keeps it stable everywhere, but
// not accurate everywhere: a light load on a big bore at high pressure rides
// a stiff air spring, and on a chain of branch points each junction carries
// the error of the one before on to the next cylinder, so the last cylinders
// of a long chain reach their stroke end at the wrong speed. The bounds below
// are taken from the circuit as the first pass sets it up (areas, volumes,
// tube cells, the junctions between tubes); each gives the largest step it
// allows, and the strictest sets the sub-step: N sub-steps take M steps dt0,
// N / M the ratio of dt0 to that bound rounded up to hundredths (a circuit
// just past a bound pays a few hundredths more steps, not twice as many).
// Their shares were set against runs of a tenth of dt0 over the step
// study (benchmarks/step_study): with them every circuit of the study is
// within 0.2 % in times, 0.5 % in speeds and 2e-3 of a channel's range in
// its trends.
#pragma once

#include "Subcal.h"

namespace sirq {

// At most this many sub-steps a step dt0 (a run that wants more says so in
// its result). N / M is rounded up to a multiple of 1 / kSirqStepParts.
inline constexpr int kSirqMaxDivisions = 100;
inline constexpr int kSirqStepParts = 100;

// N sub-steps take M steps dt0 (N >= M >= 1): a sub-step is dt0 M / N, and
// the end of sub-step j ends a step dt0 where floor(j M / N) grows (at most
// one a sub-step). The speed tracker, the replay log and the trend records
// take those ends.
struct TSirqSubsteps {
    long long n = 1, m = 1;
    long long taken = 0;  // sub-steps taken
    double Step(double dt0) const { return m == 1 ? dt0 / double(n) : dt0 * double(m) / double(n); }
    double PerStep() const { return double(n) / double(m); }
    // One sub-step on; true when it ends a step dt0.
    bool Next()
    {
        ++taken;
        return taken * m / n != (taken - 1) * m / n;
    }
};

// Air spring: the chamber's air at the supply pressure p, closed in its
// volume V at the stroke end (dead volume and the first cell of the port
// tube, which the step couples to it), is a spring k = p A^2 / V on the
// moving mass M. The piston's phase may turn by at most this much a step
// (omega = sqrt(k / M)); the end speed follows the phase error.
inline constexpr double kSirqSpringTurn = 4.5e-3;  // [rad]
// A cushion chamber (its own dead volume only, no tube cell) is crossed
// once, at the end of the stroke: its phase may turn further.
inline constexpr double kSirqCushionTurn = 7e-3;  // [rad]
// Junction of a tube into a tube: the two cells on either side fill through
// the junction's restriction (choked flow k p, each cell's pressure moving
// by rt k p / V): their pressure difference may close by at most this share
// a step, over the square of the junctions on the longest path from a
// cylinder to the valve plus one. A chain carries a junction's error on from
// branch point to branch point, and at a given step the error of its last
// cylinders grows faster than its depth: at the step that keeps a chain of
// eight within 0.5 % in speeds, nine are at 0.5 % and ten at 1.4 % (the
// step study at steps of the share over the depth plus one).
inline constexpr double kSirqJunctionShare = 1.4;
// A pressure wave (sound plus the flow-speed bound) may cross at most this
// share of the shortest tube past a junction a step, over the same count.
inline constexpr double kSirqShortTubeShare = 0.11;
// ... and at most half a segment of any tube.
inline constexpr double kSirqSegmentShare = 0.5;

// The sub-steps N / M of a ratio of dt0 to a step, rounded up to hundredths
// and held to kSirqMaxDivisions.
TSirqSubsteps SubstepsOf(double ratio);

// The bounds of a circuit: the largest step each allows [s] (0 where the
// circuit has nothing it bounds), the junctions on the longest path, and the
// sub-steps.
struct TSirqStepChoice {
    double spring = 0.0;
    double cushion = 0.0;
    double junction = 0.0;
    double shortTube = 0.0;
    double segment = 0.0;
    int depth = 0;
    double ratio = 1.0;  // dt0 over the strictest bound, before the cap
    double floor = 1.0;  // dt0 over the junctions' bound: the error control's floor
    TSirqSubsteps substeps;
};

// Error control. At the start of a cycle of the sub-steps (where the steps
// dt0 and the sub-steps end together), every so often, the run takes the
// coming steps dt0 (kSirqProbeSpan) twice from the same state and silently (no
// tracker, log or records): in its sub-steps and in twice as many, and then
// goes on from that state. The coarse run's error is taken as twice the
// difference of the two (as for a scheme of first order). That error of the
// states a user reads (positions, speeds, chamber and port pressures), in
// shares of the tolerances below, is the estimate: above 1 the sub-steps
// grow and the probe is taken again from the same state; below 0.25 they
// shrink, by at most half. The error of a chain of branch points falls much
// faster than the step (3.6 % in speeds undivided, 0.24 % at 1.86 sub-steps),
// so the sub-steps follow the root of the estimate. A probe spans 10 ms at
// the catalogue's dt0: the error a chain's junctions carry to its last
// cylinders shows in their speeds only over some milliseconds (over 0.2 ms
// the probes of chains of six and of ten, undivided, could not be told
// apart). At a coarser dt0 a probe covers fewer steps, so that the
// tolerances below keep their meaning. The circuit's bounds (ChooseStep) are the starting guess; the
// junctions' bound is also the floor.
inline constexpr double kSirqProbeSpan = 0.01;  // [s] a probe covers, in whole steps dt0
inline constexpr long long kSirqProbeGaps = 16;  // probes' spans at most between two probes
// Tolerances of a probe's estimate, from the bounds of the results (times
// 0.2 %, speeds 0.5 %, trends 2e-3 of a channel's range), each at half its
// bound. A speed's error is set by the pressures behind the piston and
// settles with them within a probe, so a probe's error in speed may take the
// speed's share. A time error is a position error over the speed, and that
// adds up over the probes of a stroke (a stroke of 0.2 s spans 20): a
// position may be off by that share over 20, in shares of the stroke.
// Pressures are judged in shares of the supply's gauge pressure, as the
// trends are in shares of their range.
inline constexpr double kSirqTolSpeed = 5e-3 * 0.5;
inline constexpr double kSirqTolPosition = 2e-3 * 0.5 / 20.0;
inline constexpr double kSirqTolPressure = 2e-3 * 0.5;
// Speeds below this are judged against it [m/s]: a piston at rest has no
// speed to keep in proportion.
inline constexpr double kSirqSpeedFloor = 0.05;

class TSirqStepControl {
public:
    // Starts at the sub-steps of ratio, never goes below those of floor;
    // fixed: never changes them. A probe covers probeSteps steps dt0.
    TSirqStepControl(double ratio, double floor, bool fixed, long long probeSteps);
    long long ProbeSteps() const { return probe_; }
    TSirqSubsteps Substeps() const { return substeps_; }
    // A probe is due at the start of a cycle after this many steps dt0.
    bool Due(long long steps) const { return !fixed_ && steps >= next_; }
    // No probe is due any more (the pass ends within the coming span).
    void Stop() { fixed_ = true; }
    // Takes a probe's estimate (1 = at the tolerances) at steps dt0; true
    // when the sub-steps grew and the probe is to be taken again.
    bool Take(double estimate, long long steps);
    // The largest ratio the error asked for beyond kSirqMaxDivisions; 0 when none.
    double Cut() const { return cut_; }
    double Largest() const { return largest_; }

private:
    void Set(double ratio);
    TSirqSubsteps substeps_;
    double ratio_ = 1.0;
    double floor_ = 1.0;
    double cut_ = 0.0;
    double largest_ = 1.0;
    long long probe_ = 1;
    long long gap_ = 1;
    long long next_ = 0;
    bool fixed_ = false;
};

// Steps dt0 a probe covers.
long long ProbeStepsOf(double dt0);

// From the state of the first pass after ValveVarCal (areas, volumes, tube
// cells and links set). The run starts from these sub-steps and then sets
// them from its own error estimate (TSirqStepControl below).
TSirqStepChoice ChooseStep(const TSirqCylinder *C, const TSirqTube *T, const TSirqRunInput *RUN,
                           const TSirqCalcPara *VEN, const TSirqResult *OUT);

} // namespace sirq
