// Time-step study: runs circuits over the range the catalogue allows at
// steps from 1e-6 to 2e-4 s, on the catalogue's constants (0.1 m segments,
// K_time 1.5), and prints per step how far the results move from the 1e-6 s
// run: stroke, start and 90 %-force times, maximum and end speeds, and the
// trends compared as curves (the largest distance of a point of either curve
// to the other curve, time in shares of the trend's span and values in shares
// of the channel's range). The circuit library takes dt0 as its fixed step
// (on chains of more than eight cylinders the port tubes take two half steps
// each), the cylinder library as the start of its adaptive step.
//
// Every run covers 6 s of simulated time at most, so that the 1e-6 s
// reference stays within the library's limit of 10^7 steps a pass
// (6 s x 1.5 / 1e-6 s = 9 x 10^6). Threads: CRV_STEP_STUDY_THREADS, else all
// cores; CRV_STEP_STUDY_FILTER, CRV_STEP_STUDY_STEPS: a selection of cases
// and steps; CRV_STEP_STUDY_DUMP: a folder for the trends of every run.
#include "SirqGoldenCases.h"
#include "Tolm1Cases.h"
#include "Subcal.h"
#include "CurveCompare.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using stepstudy::CurveDistance;
using stepstudy::Relative;

std::vector<double> Steps()
{
    // CRV_STEP_STUDY_STEPS: a comma list of steps after the 1e-6 s reference.
    std::vector<double> steps = {1e-6};
    if (const char *v = std::getenv("CRV_STEP_STUDY_STEPS")) {
        for (const char *p = v; *p;) {
            char *end = nullptr;
            const double x = std::strtod(p, &end);
            if (end == p)
                break;
            steps.push_back(x);
            p = *end == ',' ? end + 1 : end;
        }
        return steps;
    }
    return {1e-6, 2e-6, 5e-6, 1e-5, 2e-5, 5e-5, 1e-4, 2e-4};
}
const std::vector<double> kSteps = Steps();
constexpr double kTimeSpan = 6.0;  // time_max [s]

// Bores of the catalogue from the smallest to the largest, with their rods,
// moving masses and tubes.
struct Bore {
    double D, d, piston, rodPerMm, load, tubeD;
};
const Bore kBores[] = {{0.010, 0.004, 0.02, 0.0001, 0.2, 0.0025},
                       {0.040, 0.016, 0.3, 0.0016, 5.0, 0.004},
                       {0.100, 0.030, 2.0, 0.0055, 50.0, 0.008}};

struct Case {
    std::string name;
    std::function<std::unique_ptr<TSirqData>()> make;
};

void Shape(TSirqData &d, int i, const Bore &b, double tubeL, bool cushion)
{
    TSirqCylinder &c = d.C[i];
    c.D = b.D;
    c.d = b.d;
    c.massPiston = b.piston;
    c.massRodPerMm = b.rodPerMm;
    c.loadMass = b.load;
    // Port and dead volume grow with the bore.
    const double scale = (b.D / 0.04) * (b.D / 0.04);
    c.A_inH = c.A_outH = c.A_inR = c.A_outR = 2e-6 * std::max(scale, 0.25);
    c.deadH = c.deadR = 5e-6 * std::max(scale, 0.1);
    c.ringDH = c.ringDR = b.D / 2;
    c.cushion = cushion ? 1 : 0;
    for (int k : {2 * i, 2 * i + 1}) {
        d.T[k][0].length = tubeL;
        d.T[k][0].d = b.tubeD;
    }
}

std::vector<Case> SirqCases()
{
    using namespace sirqtest;
    std::vector<Case> cases;
    const char *boreName[] = {"10", "40", "100"};
    for (int bi = 0; bi < 3; ++bi) {
        for (double L : {0.1, 2.0, 10.0}) {
            for (bool cushion : {false, true}) {
                char name[80];
                std::snprintf(name, sizeof name, "manifold 1, bore %s, tube %.1f m x %.1f mm%s", boreName[bi], L,
                              kBores[bi].tubeD * 1000, cushion ? ", cushion" : "");
                const Bore b = kBores[bi];
                cases.push_back({name, [=] {
                                     auto d = CatalogueManifold(1);
                                     Shape(*d, 0, b, L, cushion);
                                     return d;
                                 }});
            }
        }
    }
    for (int n : {5, 20})
        cases.push_back({"manifold " + std::to_string(n) + ", bore 40, tube 2 m", [=] { return CatalogueManifold(n); }});
    cases.push_back({"manifold 4, mixed directions, speed controllers", [] {
                         auto d = CatalogueManifold(4);
                         for (int i = 0; i < 4; ++i) {
                             d->C[i].dir = (i % 2 == 0) ? 1 : -1;
                             d->C[i].patternH = d->C[i].patternR = 3;
                             for (int k : {2 * i, 2 * i + 1})
                                 d->SPC[k] = {0.3 + 0.15 * i, 2e-6, 0.4, 1.5e-6, 0.35};
                         }
                         return d;
                     }});
    for (int type : {1, 2})
        for (int n : {2, 8, 9, 10})
            if (type == 2 || n == 2 || n == 10)
                cases.push_back({"branch type " + std::to_string(type) + ", " + std::to_string(n) + " cylinders",
                             [=] { return CatalogueChain(n, type); }});
    // CRV_STEP_STUDY_FILTER: only the cases whose name contains it.
    if (const char *f = std::getenv("CRV_STEP_STUDY_FILTER"))
        std::erase_if(cases, [&](const Case &c) { return c.name.find(f) == std::string::npos; });
    return cases;
}

struct Cylinder {
    double stroke = 0, start = 0, out90 = 0, maxSpeed = 0, endSpeed = 0;
    // Trend channels: time, then disp, speed, accel, P1, P2.
    std::vector<double> channel[6];
};

struct Outcome {
    bool stable = false;
    std::vector<Cylinder> cyl;
};

Outcome RunSirq(const Case &c, double dt, int id)
{
    auto d = c.make();
    d->VEN.dt0 = dt;
    // The reference runs at 1e-6 s also where the library divides dt0.
    if (dt == kSteps[0])
        d->VEN.dt0 = dt * dt / sirq::CircuitStep(&d->RUN, &d->VEN);
    d->VEN.time_max = kTimeSpan;
    const sirqtest::TRunResult r = sirqtest::RunWithTrend(*d, "step_study_" + std::to_string(id));
    Outcome o;
    o.stable = r.code == 0;
    for (int i = 0; i < d->RUN.cylCount; ++i) {
        const TSirqCylinder &s = d->C[i];
        Cylinder y;
        y.stroke = s.RES_STROKETIME;
        y.start = s.RES_PISTONSTIME;
        y.out90 = s.RES_90OUTTIME;
        y.maxSpeed = s.RES_MAXSPEED;
        y.endSpeed = s.RES_ENDSPEED;
        for (const TSirqTrendRecord &t : r.trend) {
            y.channel[0].push_back(t.Time[i]);
            y.channel[1].push_back(t.Disp[i]);
            y.channel[2].push_back(t.Speed[i]);
            y.channel[3].push_back(t.Accel[i]);
            y.channel[4].push_back(t.P1[i]);
            y.channel[5].push_back(t.P2[i]);
        }
        o.stable = o.stable && std::isfinite(y.stroke) && y.stroke > 0;
        if (const char *dir = std::getenv("CRV_STEP_STUDY_DUMP")) {
            char p[512];
            std::snprintf(p, sizeof p, "%s/%s_%g_%d.txt", dir, c.name.substr(0, 14).c_str(), dt, i);
            if (std::FILE *f = std::fopen(p, "w")) {
                for (size_t k = 0; k < y.channel[0].size(); ++k)
                    std::fprintf(f, "%.9g %.9g %.9g %.9g %.9g %.9g\n", y.channel[0][k], y.channel[1][k],
                                 y.channel[2][k], y.channel[3][k], y.channel[4][k], y.channel[5][k]);
                std::fclose(f);
            }
        }
        o.cyl.push_back(std::move(y));
    }
    return o;
}

Outcome RunTolm1(const tolm1test::Circuit &c, double dt, int id)
{
    auto obj = tolm1test::NewObject();
    TTolm1Data &d = obj->Data();
    tolm1test::FillCircuit(d, c, 0);
    d.simu_p.dt0 = dt;
    d.simu_p.K_time = 1.5;
    d.simu_p.time_max1 = kTimeSpan;
    const std::string stem = "step_study_t" + std::to_string(id);
    tolm1test::SetStem(d, stem);
    const int msg = obj->Simulation();
    std::remove(tolm1test::TrendPath(stem).c_str());
    Outcome o;
    o.stable = msg == 0 && std::isfinite(d.sts) && d.sts > 0;
    Cylinder y;
    y.stroke = d.sts;
    o.cyl.push_back(y);
    return o;
}

struct Deviation {
    bool stable = true;
    double times = 0, speeds = 0, trends = 0, accel = 0;
};

Deviation Compare(const Outcome &ref, const Outcome &o)
{
    Deviation dev;
    if (!ref.stable || !o.stable || ref.cyl.size() != o.cyl.size()) {
        dev.stable = false;
        return dev;
    }
    for (size_t i = 0; i < ref.cyl.size(); ++i) {
        const Cylinder &r = ref.cyl[i], &c = o.cyl[i];
        dev.times = std::max({dev.times, Relative(r.stroke, c.stroke), Relative(r.start, c.start),
                              Relative(r.out90, c.out90)});
        dev.speeds = std::max({dev.speeds, Relative(r.maxSpeed, c.maxSpeed), Relative(r.endSpeed, c.endSpeed)});
        if (r.channel[0].empty() || c.channel[0].empty())
            continue;
        // Time in shares of the reference's trend span.
        const std::vector<double> &rt = r.channel[0];
        const double span = rt.back() > 0 ? rt.back() : 1.0;
        for (int ch = 1; ch < 6; ++ch) {
            const auto [lo, hi] = std::minmax_element(r.channel[ch].begin(), r.channel[ch].end());
            const double range = *hi - *lo;
            if (range <= 0.0)
                continue;
            const double d = std::max(CurveDistance(c.channel[0], c.channel[ch], r.channel[0], r.channel[ch], span, range),
                                      CurveDistance(r.channel[0], r.channel[ch], c.channel[0], c.channel[ch], span, range));
            (ch == 3 ? dev.accel : dev.trends) = std::max(ch == 3 ? dev.accel : dev.trends, d);
        }
    }
    return dev;
}

unsigned Threads()
{
    if (const char *v = std::getenv("CRV_STEP_STUDY_THREADS"))
        return static_cast<unsigned>(std::max(1, std::atoi(v)));
    return std::max(1u, std::thread::hardware_concurrency());
}

// Runs every (case, step) pair; results[case][step].
template <class Run>
std::vector<std::vector<Outcome>> RunAll(size_t cases, Run run)
{
    std::vector<std::vector<Outcome>> results(cases, std::vector<Outcome>(kSteps.size()));
    std::vector<std::pair<size_t, size_t>> jobs;
    for (size_t c = 0; c < cases; ++c)
        for (size_t s = 0; s < kSteps.size(); ++s)
            jobs.push_back({c, s});
    // The slowest runs first.
    std::sort(jobs.begin(), jobs.end(), [](auto a, auto b) { return a.second < b.second; });
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < Threads(); ++t)
        pool.emplace_back([&] {
            for (size_t j; (j = next++) < jobs.size();) {
                auto [c, s] = jobs[j];
                results[c][s] = run(c, kSteps[s], static_cast<int>(j));
            }
        });
    for (auto &t : pool)
        t.join();
    return results;
}

void Report(const char *title, const std::vector<std::string> &names,
            const std::vector<std::vector<Outcome>> &results, bool full)
{
    if (full)
        std::printf("%s\n\n| dt0 [s] | stroke, start and 90 %% times | maximum and end speeds | trends (of the range) "
                    "| acceleration trend | unstable runs | worst case (times) |\n"
                    "| --- | --- | --- | --- | --- | --- | --- |\n",
                    title);
    else
        std::printf("%s\n\n| dt0 [s] | stroke times | unstable runs | worst case |\n| --- | --- | --- | --- |\n", title);
    for (size_t s = 1; s < kSteps.size(); ++s) {
        Deviation worst;
        int unstable = 0;
        std::string where;
        for (size_t c = 0; c < names.size(); ++c) {
            const Deviation d = Compare(results[c][0], results[c][s]);
            if (!d.stable) {
                ++unstable;
                continue;
            }
            if (d.times > worst.times) {
                worst.times = d.times;
                where = names[c];
            }
            worst.speeds = std::max(worst.speeds, d.speeds);
            worst.trends = std::max(worst.trends, d.trends);
            worst.accel = std::max(worst.accel, d.accel);
        }
        if (full)
            std::printf("| %.0e | %.3f %% | %.3f %% | %.1e | %.1e | %d | %s |\n", kSteps[s], worst.times * 100,
                        worst.speeds * 100, worst.trends, worst.accel, unstable, where.c_str());
        else
            std::printf("| %.0e | %.3f %% | %d | %s |\n", kSteps[s], worst.times * 100, unstable, where.c_str());
    }
    std::printf("\n");
    if (!full)
        return;
    // Each case at the catalogue's step, and the largest step at which it
    // meets the criteria.
    const auto at = std::find(kSteps.begin(), kSteps.end(), 1e-5);
    const size_t catalogueStep = at == kSteps.end() ? kSteps.size() - 1 : size_t(at - kSteps.begin());
    std::printf("At %.0e s, per case, and the largest step within the criteria:\n\n"
                "| case | times | speeds | trends | acceleration | largest step |\n"
                "| --- | --- | --- | --- | --- | --- |\n", kSteps[catalogueStep]);
    for (size_t c = 0; c < names.size(); ++c) {
        double largest = 0;
        for (size_t s = 1; s < kSteps.size(); ++s) {
            const Deviation d = Compare(results[c][0], results[c][s]);
            if (d.stable && d.times <= 0.002 && d.speeds <= 0.005 && d.trends <= 1e-3 && d.accel <= 1e-2)
                largest = std::max(largest, kSteps[s]);
        }
        const Deviation d = Compare(results[c][0], results[c][catalogueStep]);
        if (!d.stable)
            std::printf("| %s | unstable | | | | %.0e |\n", names[c].c_str(), largest);
        else
            std::printf("| %s | %.3f %% | %.3f %% | %.1e | %.1e | %.0e |\n", names[c].c_str(), d.times * 100,
                        d.speeds * 100, d.trends, d.accel, largest);
    }
    std::printf("\n");
}

} // namespace

int main()
{
    const auto sirqCases = SirqCases();
    std::vector<std::string> sirqNames;
    for (const auto &c : sirqCases)
        sirqNames.push_back(c.name);
    Report("Circuit library (fixed step)", sirqNames,
           RunAll(sirqCases.size(), [&](size_t c, double dt, int id) { return RunSirq(sirqCases[c], dt, id); }),
           true);
    if (std::getenv("CRV_STEP_STUDY_FILTER"))
        return 0;  // a selection of circuit-library cases only

    std::vector<tolm1test::Circuit> tolmCases;
    std::vector<std::string> tolmNames;
    for (int bi = 0; bi < 3; ++bi)
        for (double L : {0.1, 2.0, 10.0})
            for (int push : {1, -1}) {
                tolm1test::Circuit c;
                c.bore = kBores[bi].D;
                c.rod = kBores[bi].d;
                c.load = kBores[bi].load;
                c.tubeD = kBores[bi].tubeD;
                c.tubeL = L;
                c.push = push;
                tolmCases.push_back(c);
                char name[64];
                std::snprintf(name, sizeof name, "bore %.0f, tube %.1f m, %s", c.bore * 1000, L,
                              push > 0 ? "extend" : "retract");
                tolmNames.push_back(name);
            }
    Report("Cylinder library (start of the adaptive step)", tolmNames,
           RunAll(tolmCases.size(), [&](size_t c, double dt, int id) { return RunTolm1(tolmCases[c], dt, id); }),
           false);
    return 0;
}
