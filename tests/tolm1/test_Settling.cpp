// Settling of the pressures after (and up to) the stroke end, meter-out:
// each case runs with the library's step rule; with the step rule as it
// stood before arrival, the wave share and the stroke-end bound (the former
// rule); and, as the reference, with nothing relaxed (no arrival) at a
// tenth of dt_min. A twin reference at 0.8 of the reference's dt_min tells
// stick-slip cases, whose results follow any change of the steps. The reference keeps the wave share: where nothing else bounds the
// step it sits at the wave bound whatever dt_min is, and at the full bound
// its curves are themselves off by up to 1e-2 of the supply after the
// stroke end.
//
// Held: every chamber settles as the reference's does, within 1e-4 of the
// supply's gauge pressure (at least 10 Pa); the pressure curves are no
// further from the reference than the former rule's (or the twin's) by more
// than 1e-4 of that pressure, before and after the stroke end; the 90 %-force
// time no further than 0.1 % or the former rule's.
//
// The default run takes a few representative cases; CRV_TOLM1_SETTLE=1 runs
// the whole sweep (0.1 to 0.9 MPa, both directions, 40 and 63 mm bores, two
// needle openings, and two slow strokes on 20 m lines; a few minutes) and
// prints a line per case.
#include "../../benchmarks/step_study/CurveCompare.h"
#include "Tolm1Cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace tolm1test;

namespace {

struct SettleCase : MeterOutCase {
    std::string Name() const
    {
        char b[112];
        std::snprintf(b, sizeof b, "%dmm %.2fMPa needle %.2f %s", int(bore * 1000 + 0.5), pressure, opening,
                      push == 1 ? "extend" : "retract");
        std::string name = b;
        if (longLines) {
            std::snprintf(b, sizeof b, " %gmm stroke, %gm x %gmm lines", stroke * 1000, tubeL, tubeD * 1000);
            name += b;
        }
        return name;
    }
};

struct Outcome {
    int msg = -1;
    double sts = 0, stf = 0;
    std::vector<double> t, ph, pr;   // every step's record
};

enum class Rule { Present, Former, Reference };

Outcome RunCase(const SettleCase &c, Rule rule, double dtMinFactor)
{
    tolm1::CTOLMView o;
    if (rule != Rule::Present)
        o.arrivalRule = false;
    if (rule == Rule::Former) {
        o.waveShare = 1.0;
        o.strokeEndBound = false;
        o.supplyEndTarget = false;
    }
    o.maxStepsPerCall = 100'000'000;
    o.maxWorkPerCall = 4'000'000'000LL;
    TTolm1Data &d = o.Data();
    const std::string stem = Stem("tolm1_settle");
    Outcome out;
    for (int ncal : {0, 1}) {
        FillMeterOutCase(d, c, ncal);
        d.simu_p.jout = 1;
        d.simu_p.dt_min = d.simu_p.dt_min * dtMinFactor;
        SetStem(d, stem);
        out.msg = o.Simulation();
        if (out.msg != tmDone)
            break;
    }
    out.sts = d.sts;
    out.stf = d.stf;
    std::ifstream in(TrendPath(stem), std::ios::binary);
    TTolmTrendRecord r;
    while (in.read(reinterpret_cast<char *>(&r), sizeof r)) {
        out.t.push_back(r.Data1);
        out.ph.push_back(r.Data5);
        out.pr.push_back(r.Data6);
    }
    in.close();
    std::remove(TrendPath(stem).c_str());
    // A record holds the state at the end of its step under the time of the
    // step's start (the first is the initial state): with every step
    // recorded, the state's time is the next record's. The last has none.
    if (out.t.size() > 2) {
        out.t.erase(out.t.begin() + 1);
        out.ph.pop_back();
        out.pr.pop_back();
    }
    return out;
}

// The records of [from, to) of a run; padded, with the record before and the
// one after, so that the curve covers the whole interval.
Outcome Window(const Outcome &o, double from, double to, bool padded)
{
    Outcome w;
    for (size_t i = 0; i < o.t.size(); ++i) {
        const bool inside = o.t[i] >= from && o.t[i] < to;
        const bool edge = padded && ((i + 1 < o.t.size() && o.t[i] < from && o.t[i + 1] >= from)
                                     || (i > 0 && o.t[i] >= to && o.t[i - 1] < to));
        if (inside || edge) {
            w.t.push_back(o.t[i]);
            w.ph.push_back(o.ph[i]);
            w.pr.push_back(o.pr[i]);
        }
    }
    return w;
}

// Largest distance between the pressure curves of two runs over [from, to)
// (each run's points against the other's curve), in shares of `range`, time
// in shares of `span`.
double PressureDistance(const Outcome &a, const Outcome &b, double from, double to, double span, double range)
{
    using stepstudy::CurveDistance;
    const Outcome aw = Window(a, from, to, false), ap = Window(a, from, to, true);
    const Outcome bw = Window(b, from, to, false), bp = Window(b, from, to, true);
    double d = 0;
    for (int ch = 0; ch < 2; ++ch) {
        auto v = [ch](const Outcome &o) -> const std::vector<double> & { return ch ? o.pr : o.ph; };
        d = std::max({d, CurveDistance(aw.t, v(aw), bp.t, v(bp), span, range),
                      CurveDistance(bw.t, v(bw), ap.t, v(ap), span, range)});
    }
    return d;
}

// How far the chambers stand from their final pressures over the last
// quarter of the rest after the stroke end [Pa].
double SettledOffset(const Outcome &o, const SettleCase &c)
{
    const double gauge = c.pressure * 1e6;
    const double head = c.push == 1 ? gauge : 0.0, rod = c.push == 1 ? 0.0 : gauge;
    const double end = o.t.empty() ? 0.0 : o.t.back();
    const double from = o.sts + 0.75 * (end - o.sts);
    double off = 0;
    for (size_t i = 0; i < o.t.size(); ++i)
        if (o.t[i] >= from)
            off = std::max({off, std::fabs(o.ph[i] - head), std::fabs(o.pr[i] - rod)});
    return off;
}

struct Verdict {
    bool stickSlip = false;
    double settled = 0, settledRef = 0, tolerance = 0;
    // Curve distances from the reference in shares of the supply.
    double before = 0, beforeFormer = 0, beforeTwin = 0, after = 0, afterFormer = 0, afterTwin = 0;
    double force = 0, forceFormer = 0;                                 // 90 %-force time, relative
};

Verdict Study(const SettleCase &c)
{
    const Outcome ref = RunCase(c, Rule::Reference, 0.1);
    const Outcome twin = RunCase(c, Rule::Reference, 0.08);
    const Outcome former = RunCase(c, Rule::Former, 1.0);
    const Outcome present = RunCase(c, Rule::Present, 1.0);
    EXPECT_EQ(ref.msg, tmDone);
    EXPECT_EQ(present.msg, tmDone);
    Verdict v;
    if (ref.msg != tmDone || present.msg != tmDone || former.msg != tmDone || ref.t.empty())
        return v;
    const double gauge = c.pressure * 1e6, span = ref.t.back(), end = ref.sts;
    v.tolerance = std::max(10.0, 1e-4 * gauge);
    v.settled = SettledOffset(present, c);
    v.settledRef = SettledOffset(ref, c);
    const double inf = 1e300;
    auto dist = [&](const Outcome &a, double from, double to) { return PressureDistance(a, ref, from, to, span, gauge); };
    v.before = dist(present, 0, end);
    v.beforeFormer = dist(former, 0, end);
    v.beforeTwin = dist(twin, 0, end);
    v.after = dist(present, end, inf);
    v.afterFormer = dist(former, end, inf);
    v.afterTwin = dist(twin, end, inf);
    auto relative = [&](double x) { return ref.stf > 0 ? std::fabs(x - ref.stf) / ref.stf : 0.0; };
    v.force = relative(present.stf);
    v.forceFormer = relative(former.stf);
    // The twin's curves off the reference's by more than the trends resolve:
    // the motion sticks and slips, and every change of the steps moves it.
    v.stickSlip = PressureDistance(twin, ref, 0, inf, span, gauge) > 1e-3;
    return v;
}

void Check(const SettleCase &c, bool print)
{
    SCOPED_TRACE(c.Name());
    const Verdict v = Study(c);
    if (print)
        std::printf("%-46s %s settled %.1f Pa (reference %.1f, bound %.1f) curves before %.1e (former %.1e, "
                    "twin %.1e) after %.1e (former %.1e, twin %.1e) 90 %% force %.3f %% (former %.3f %%)\n",
                    c.Name().c_str(), v.stickSlip ? "stick-slip" : "          ", v.settled, v.settledRef,
                    v.tolerance, v.before, v.beforeFormer, v.beforeTwin, v.after, v.afterFormer, v.afterTwin,
                    v.force * 100, v.forceFormer * 100);
    std::fflush(stdout);
    if (v.stickSlip)
        return;
    EXPECT_LE(std::fabs(v.settled - v.settledRef), v.tolerance);
    // No further from the reference than the former rule, or than the twin
    // reference where the reference itself is no closer.
    EXPECT_LE(v.before, std::max(v.beforeFormer, v.beforeTwin) + 1e-4);
    EXPECT_LE(v.after, std::max(v.afterFormer, v.afterTwin) + 1e-4);
    EXPECT_LE(v.force, std::max(1e-3, v.forceFormer));
}

} // namespace

TEST(Tolm1Settling, MeterOutPressuresSettleAsTheFineReference)
{
    const bool all = std::getenv("CRV_TOLM1_SETTLE") != nullptr;
    std::vector<SettleCase> cases;
    if (all) {
        for (double bore : {0.040, 0.063})
            for (double p : {0.1, 0.15, 0.3, 0.5, 0.9})
                for (double k : {0.2, 0.5})
                    for (int push : {1, -1})
                        cases.push_back({{bore, p, k, push}});
        // Slow strokes on long thin lines, where the supply side waits at
        // its valve for seconds.
        for (double k : {0.01, 0.05})
            cases.push_back({{0.006, 0.1, k, 1, true}});

    } else {
        // The retract that settled hundreds of pascals off, the 40 mm extend
        // whose 90 %-force time drifted, and the largest offsets of the sweep.
        cases = {{{0.063, 0.15, 0.2, -1}}, {{0.040, 0.15, 0.5, 1}}, {{0.063, 0.5, 0.2, -1}}};
    }
    for (const SettleCase &c : cases)
        Check(c, all);
}

// The piston reaches its stroke end at the end of a step, so that the stroke
// end is placed as the fine reference places it: without that bound the
// 40 mm retract at 0.1 MPa ended 28 us off, with it 6 us (a step of half
// the wave bound of its 1 m lines is 73 us).
TEST(Tolm1Settling, StrokeEndFallsOnTheEndOfAStep)
{
    const SettleCase c{{0.040, 0.1, 0.2, -1}};
    const Outcome ref = RunCase(c, Rule::Reference, 0.1);
    const Outcome present = RunCase(c, Rule::Present, 1.0);
    ASSERT_EQ(ref.msg, tmDone);
    ASSERT_EQ(present.msg, tmDone);
    EXPECT_NEAR(present.sts, ref.sts, 1e-5);
    EXPECT_NEAR(present.stf, ref.stf, 1e-5);
}

// Slow strokes on long lines: the supply tube's valve end waits a few
// pascals below the supply, which held most of their steps at the floor.
// Counting and output run with the present rule against the stroke and the
// step counts of the rule without arrival.
TEST(Tolm1Settling, SlowStrokesOnLongLinesLeaveTheStepFloor)
{
    for (int which : {0, 1}) {
        SCOPED_TRACE(which);
        double sts[2] = {0, 0};
        tolm1::CTOLMView::TStepCounts counts[2];
        for (int rule : {0, 1}) {
            tolm1::CTOLMView o;
            o.arrivalRule = rule == 0;
            TTolm1Data &d = o.Data();
            const std::string stem = Stem("tolm1_slow");
            for (int ncal : {0, 2}) {
                FillMeterOutCase(d, SlowLongLineCase(which), ncal);
                SetStem(d, stem);
                ASSERT_EQ(o.Simulation(), tmDone);
            }
            std::remove(TrendPath(stem).c_str());
            sts[rule] = d.sts;
            counts[rule] = o.StepCounts();
        }
        EXPECT_NEAR(sts[0], sts[1], 1e-4 * sts[1]);
        EXPECT_LT(counts[0].floor * 100, counts[0].steps);
        EXPECT_LT(counts[0].steps * 3, counts[1].steps);
    }
}
