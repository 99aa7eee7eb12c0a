#include "Stepcal.h"

#include "Tubecal.h"

#include <cmath>
#include <initializer_list>
#include <algorithm>
#include <numeric>

namespace sirq {

namespace {

// A tube the time loop steps: simulated, with at least one inner node.
bool Stepped(const TSirqTube *T, const TSirqRunInput *RUN, int k)
{
    return RUN->tubeFlag == 1 && IsTubeIndex(k) && T[k][0].used == 1 && NodeCount(T[k][0]) >= 3;
}

// The largest step that keeps rate x step within share; 0 when nothing bounds it.
double Bound(double share, double rate)
{
    return rate > 0.0 && std::isfinite(rate) ? share / rate : 0.0;
}

// Keeps the stricter of two bounds (0 is none).
void Take(double &bound, double b)
{
    if (b > 0.0 && (bound == 0.0 || b < bound))
        bound = b;
}

// Angular frequency of a chamber's air spring on the mass M.
double SpringRate(double p, double A, double V, double M)
{
    if (!(A > 0.0) || !(V > 0.0) || !(M > 0.0))
        return 0.0;
    return std::sqrt(p * A * A / V / M);
}

} // namespace

TSirqSubsteps SubstepsOf(double ratio)
{
    if (!(ratio >= 1.0))
        ratio = 1.0;
    ratio = std::fmin(ratio, double(kSirqMaxDivisions));
    const double parts = double(kSirqStepParts);
    const double n = std::ceil(ratio * parts * (1.0 - 1e-9));
    const long long N = n >= parts ? static_cast<long long>(n) : kSirqStepParts;
    const long long M = kSirqStepParts;
    const long long g = std::gcd(N, M);
    TSirqSubsteps s;
    s.n = N / g;
    s.m = M / g;
    return s;
}

TSirqStepChoice ChooseStep(const TSirqCylinder *C, const TSirqTube *T, const TSirqRunInput *RUN,
                           const TSirqCalcPara *VEN, const TSirqResult *OUT)
{
    TSirqStepChoice s;
    const double temp = RUN->temperature;
    const double rt = kR * temp;
    const int cylCount = CylCount(RUN);

    // Air springs of the chambers.
    for (int i = 0; i < cylCount; ++i) {
        const TSirqCylinder &c = C[i];
        if (!IsActive(c))
            continue;
        const double p = c.P_supply;
        const double M = c.M;
        for (const bool head : {true, false}) {
            const bool calc = (head ? c.calORnocal_h : c.calORnocal_r) == 1;
            if (!calc)
                continue;
            const int tube = head ? c.tubeH : c.tubeR;
            const double cell = Stepped(T, RUN, tube) ? double(T[tube][0].Vc) : 0.0;
            const double A = head ? c.A_h : c.A_r;
            const double V0 = head ? c.V0_h : c.V0_r;
            Take(s.spring, Bound(kSirqSpringTurn, SpringRate(p, A, V0 + cell, M)));
            if (c.cushion == 1) {
                const double Ac = head ? c.A_hc : c.A_rc;
                const double Vc = head ? c.V0_hc : c.V0_rc;
                Take(s.cushion, Bound(kSirqCushionTurn, SpringRate(p, Ac, Vc, M)));
            }
        }
    }

    // Junctions of a tube into a tube, and the longest path of them from a
    // cylinder's port tube to the valve.
    double junctionRate = 0.0;
    double shortest = 0.0;  // the shortest tube past a junction
    double segment = 0.0;   // the shortest segment
    const double theta = temp > 0.0 ? OUT->T0 / temp : 0.0;
    const double flowPerPa = 1e-2 * OUT->rho0 * std::sqrt(theta > 0.0 ? theta : 0.0);
    for (int k = 0; k < kSirqMaxTubes; ++k) {
        if (!Stepped(T, RUN, k))
            continue;
        const TSirqSegment &t0 = T[k][0];
        const double dx = t0.dx;
        if (dx > 0.0 && (segment == 0.0 || dx < segment))
            segment = dx;
        const int next = t0.next;
        if (!Stepped(T, RUN, next))
            continue;
        const double v1 = t0.Vc, v2 = T[next][0].Vc;
        if (v1 > 0.0 && v2 > 0.0) {
            const double rate = rt * t0.Se_v * flowPerPa * (1.0 / v1 + 1.0 / v2);
            if (rate > junctionRate)
                junctionRate = rate;
        }
        const double length = T[next][0].length;
        if (length > 0.0 && (shortest == 0.0 || length < shortest))
            shortest = length;
    }
    for (int i = 0; i < cylCount; ++i) {
        if (!IsActive(C[i]))
            continue;
        for (int k : {int(C[i].tubeH), int(C[i].tubeR)}) {
            int depth = 0;
            // A path visits each tube at most once.
            for (int hop = 0; hop < kSirqMaxTubes && Stepped(T, RUN, k) && Stepped(T, RUN, T[k][0].next); ++hop) {
                ++depth;
                k = T[k][0].next;
            }
            if (depth > s.depth)
                s.depth = depth;
        }
    }
    const double paths = double(s.depth + 1);
    Take(s.junction, Bound(kSirqJunctionShare / (paths * paths), junctionRate));
    const double wave = std::sqrt(1.4 * rt) + kSpeedLimit;
    if (shortest > 0.0)
        Take(s.shortTube, Bound(kSirqShortTubeShare / paths, wave / shortest));
    if (segment > 0.0)
        Take(s.segment, Bound(kSirqSegmentShare, wave / segment));

    // Sub-steps of dt0, in hundredths of a step.
    const double dt0 = VEN->dt0;
    double ratio = 1.0;
    for (const double b : {s.spring, s.cushion, s.junction, s.shortTube, s.segment})
        if (b > 0.0)
            ratio = std::fmax(ratio, dt0 / b);
    s.ratio = ratio;
    s.floor = s.junction > 0.0 ? std::fmax(1.0, dt0 / s.junction) : 1.0;
    s.substeps = SubstepsOf(ratio);
    return s;
}

long long ProbeStepsOf(double dt0)
{
    const double steps = std::round(kSirqProbeSpan / dt0);
    return steps >= 1.0 && steps < 1e6 ? static_cast<long long>(steps) : 1;
}

TSirqStepControl::TSirqStepControl(double ratio, double floor, bool fixed, long long probeSteps)
    : probe_(probeSteps > 0 ? probeSteps : 1), fixed_(fixed)
{
    floor_ = SubstepsOf(floor).PerStep();
    Set(std::fmax(ratio, floor_));
    // The first probe at the end of the first cycle, then at gaps that
    // double while the estimate stays within the tolerances.
    gap_ = probe_;
    next_ = 0;
}

void TSirqStepControl::Set(double ratio)
{
    if (ratio > double(kSirqMaxDivisions) && ratio > cut_)
        cut_ = ratio;
    substeps_ = SubstepsOf(ratio);
    ratio_ = substeps_.PerStep();
    largest_ = std::fmax(largest_, ratio_);
}

bool TSirqStepControl::Take(double estimate, long long steps)
{
    if (estimate > 1.0) {
        const double before = ratio_;
        Set(ratio_ * std::sqrt(estimate / 0.8));
        // Held at the largest division: probed as a run within its tolerances.
        gap_ = ratio_ > before ? probe_ : std::min(gap_ * 2, probe_ * kSirqProbeGaps);
        next_ = steps + gap_;
        return ratio_ > before;
    }
    if (estimate < 0.25 && ratio_ > floor_) {
        Set(std::fmax(floor_, std::fmax(ratio_ * 0.5, ratio_ * std::sqrt(estimate / 0.5))));
        gap_ = probe_;
    } else {
        gap_ = std::min(gap_ * 2, probe_ * kSirqProbeGaps);
    }
    next_ = steps + gap_;
    return false;
}

} // namespace sirq
