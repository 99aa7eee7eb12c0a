// Settling of the pressures after (and up to) the stroke end, meter-out:
// each case runs with the library's step rule; with the step rule as it
// stood before arrival and the wave share (the former rule); and, as the
// reference, with nothing relaxed (no arrival) at a tenth of dt_min. A twin
// reference at 0.8 of the reference's dt_min tells stick-slip cases, whose
// results follow any change of the steps. The reference keeps the wave
// share: where nothing else bounds the step it sits at the wave bound
// whatever dt_min is, and at the full bound its curves are themselves off
// by up to 1e-2 of the supply after the stroke end.
//
// Held: every chamber settles as the reference's does, within 1e-4 of the
// supply's gauge pressure (at least 10 Pa); the pressure curves are no
// further from the reference than the former rule's (or the twin's) by more
// than 1e-4 of that pressure, before and after the stroke end; the 90 %-force
// time no further than 0.1 % or the former rule's.
//
// The default run takes a few representative cases; CRV_TOLM1_SETTLE=1 runs
// the whole sweep (0.1 to 0.9 MPa, both directions, 40 and 63 mm bores, two
// needle openings; about a minute) and prints a line per case.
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

struct SettleCase {
    double bore;        // m
    double pressure;    // MPa gauge
    double opening;     // needle opening of the speed controllers
    int push;
    // The slow small-bore case: 500 mm stroke, 20 m x 2.5 mm tubes, the
    // speed controllers at the valve's end of the tubes.
    bool longLines = false;
    std::string Name() const
    {
        char b[112];
        std::snprintf(b, sizeof b, "%dmm %.2fMPa needle %.2f %s%s", int(bore * 1000 + 0.5), pressure, opening,
                      push == 1 ? "extend" : "retract", longLines ? " 20m lines" : "");
        return b;
    }
};

// The wizard's circuit (speed controllers at the ports metering out, 1 m of
// 7.2 mm tube, silencer) with the case's bore, supply and needle; friction
// and masses scaled with the piston area below 40 mm.
void FillSettleCase(TTolm1Data &d, const SettleCase &c, int ncal)
{
    FillWizardCase(d, ncal);
    const double rod = c.bore > 0.05 ? 0.020 : c.bore > 0.02 ? 0.016 : c.bore / 2;
    d.cyl_p.D1 = c.bore;
    d.cyl_p.D2 = rod;
    const double A = 3.14159265358979 / 4.0 * c.bore * c.bore;
    d.cyl_p.A0_h = 0.9 * A;
    d.cyl_p.A0_r = 0.9 * (A - 3.14159265358979 / 4.0 * rod * rod);
    d.sys_p.ps = (c.pressure + 0.1) * 1e6;
    d.sys_p.deruORmodoru = c.push;
    d.spd_p[0].k = d.spd_p[1].k = c.opening;
    if (c.bore < 0.04) {
        const double k = A / (3.14159265358979 / 4.0 * 0.04 * 0.04);
        d.cyl_p.Fs = d.cyl_p.Fs * k;
        d.cyl_p.Fq = d.cyl_p.Fq * k;
        d.cyl_p.c = d.cyl_p.c * k;
        d.cyl_p.M1 = d.cyl_p.M1 * k;
        d.cyl_p.M2 = 0.1;
        d.cyl_p.Vm_h = d.cyl_p.Vm_r = 0.2e-6;
    }
    if (c.longLines) {
        d.cyl_p.Lst = 0.5;
        d.cyl_p.ele_h = d.cyl_p.ele_r = 9;
        d.cyl_p.eleN_h = 1;
        d.cyl_p.eleN_r = 0;
        for (int j = 0; j < 2; ++j) {
            d.tub_p[j].d = 0.0025;
            d.tub_p[j].L = 20.0;
            d.tub_p[j].ele_val = 3;
            d.tub_p[j].eleN_v = j;
            d.spd_p[j].ele_val = 2;
            d.spd_p[j].eleN_v = 0;
        }
    }
}

struct Outcome {
    int msg = -1;
    double sts = 0, stf = 0;
    std::vector<double> t, ph, pr;   // every step's record
};

enum class Rule { Present, Former, Reference };

Outcome Run(const SettleCase &c, Rule rule, double dtMinFactor)
{
    tolm1::CTOLMView o;
    if (rule != Rule::Present)
        o.arrivalRule = false;
    if (rule == Rule::Former)
        o.waveShare = 1.0;
    o.maxStepsPerCall = 100'000'000;
    o.maxWorkPerCall = 4'000'000'000LL;
    TTolm1Data &d = o.Data();
    const std::string stem = Stem("tolm1_settle");
    Outcome out;
    for (int ncal : {0, 1}) {
        FillSettleCase(d, c, ncal);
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
    const Outcome ref = Run(c, Rule::Reference, 0.1);
    const Outcome twin = Run(c, Rule::Reference, 0.08);
    const Outcome former = Run(c, Rule::Former, 1.0);
    const Outcome present = Run(c, Rule::Present, 1.0);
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
                        cases.push_back({bore, p, k, push});
        // Slow strokes on long thin lines, where the supply side waits at
        // its valve for seconds.
        for (double k : {0.01, 0.05})
            cases.push_back({0.006, 0.1, k, 1, true});
    } else {
        // The retract that settled hundreds of pascals off, the 40 mm extend
        // whose 90 %-force time drifted, and the largest offsets of the sweep.
        cases = {{0.063, 0.15, 0.2, -1}, {0.040, 0.15, 0.5, 1}, {0.063, 0.5, 0.2, -1}};
    }
    for (const SettleCase &c : cases)
        Check(c, all);
}
