// Time-step study: runs circuits over the range the catalogue allows at
// steps from 1e-6 to 2e-4 s and prints, per step, the largest deviation of
// the stroke times from the 1e-6 s run and whether every run stayed stable.
// The circuit library takes dt0 as its fixed step, the cylinder library as
// the start of its adaptive step.
#include "SirqTestCircuit.h"
#include "Tolm1Cases.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::vector<double> kSteps = {1e-6, 2e-6, 5e-6, 1e-5, 2e-5, 5e-5, 1e-4, 2e-4};

// Bores of the catalogue from the smallest to the largest, with their rods
// and moving masses.
struct Bore {
    double D, d, piston, rodPerMm, load;
};
const Bore kBores[] = {{0.010, 0.004, 0.02, 0.0001, 0.2},
                       {0.040, 0.016, 0.3, 0.0016, 5.0},
                       {0.100, 0.030, 2.0, 0.0055, 50.0}};

struct Case {
    std::string name;
    std::function<std::unique_ptr<TSirqData>()> make;
};

void Shape(TSirqData &d, int i, const Bore &b, double tubeL, double tubeD, bool cushion)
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
        d.T[k][0].d = tubeD;
    }
}

std::vector<Case> SirqCases()
{
    std::vector<Case> cases;
    const char *boreName[] = {"10", "40", "100"};
    for (int bi = 0; bi < 3; ++bi) {
        for (double L : {0.1, 2.0, 10.0}) {
            const double tubeD = bi == 0 ? 0.0025 : (bi == 1 ? 0.004 : 0.008);
            for (bool cushion : {false, true}) {
                char name[64];
                std::snprintf(name, sizeof name, "manifold 1, bore %s, tube %.1f m%s", boreName[bi], L,
                              cushion ? ", cushion" : "");
                const Bore b = kBores[bi];
                cases.push_back({name, [=] {
                                     auto d = sirqtest::ManifoldCircuit(1);
                                     Shape(*d, 0, b, L, tubeD, cushion);
                                     return d;
                                 }});
            }
        }
    }
    for (int n : {5, 20})
        cases.push_back({"manifold " + std::to_string(n) + ", bore 40, tube 2 m",
                         [=] { return sirqtest::ManifoldCircuit(n); }});
    for (int type : {1, 2})
        for (int n : {2, 10})
            cases.push_back({"branch type " + std::to_string(type) + ", " + std::to_string(n) + " cylinders",
                             [=] { return sirqtest::BranchCircuit(n, type); }});
    return cases;
}

struct Outcome {
    bool stable = false;
    std::vector<double> times;
};

Outcome RunSirq(const Case &c, double dt, int id)
{
    auto d = c.make();
    d->VEN.dt0 = dt;
    d->VEN.time_max = 10.0;
    const std::string stem = "step_study_" + std::to_string(id);
    sirqtest::SetStem(*d, stem);
    const int code = sirq::RunSimulation(*d);
    std::remove(sirqtest::TrendPath(stem).c_str());
    Outcome o;
    o.stable = code == 0;
    for (int i = 0; i < d->RUN.cylCount; ++i) {
        const double t = d->C[i].RES_STROKETIME;
        o.stable = o.stable && std::isfinite(t) && t > 0;
        o.times.push_back(t);
    }
    return o;
}

Outcome RunTolm1(const tolm1test::Circuit &c, double dt, int id)
{
    auto obj = tolm1test::NewObject();
    TTolm1Data &d = obj->Data();
    tolm1test::FillCircuit(d, c, 0);
    d.simu_p.dt0 = dt;
    d.simu_p.time_max1 = 10.0;
    const std::string stem = "step_study_t" + std::to_string(id);
    tolm1test::SetStem(d, stem);
    const int msg = obj->Simulation();
    std::remove(tolm1test::TrendPath(stem).c_str());
    Outcome o;
    o.stable = msg == 0 && std::isfinite(d.sts) && d.sts > 0;
    o.times.push_back(d.sts);
    return o;
}

double Deviation(const Outcome &ref, const Outcome &o)
{
    if (!ref.stable || !o.stable || ref.times.size() != o.times.size())
        return INFINITY;
    double worst = 0;
    for (size_t i = 0; i < ref.times.size(); ++i)
        worst = std::max(worst, std::fabs(o.times[i] - ref.times[i]) / ref.times[i]);
    return worst;
}

// Runs every (case, step) pair on all cores; results[case][step].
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
    const unsigned n = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned t = 0; t < n; ++t)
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
            const std::vector<std::vector<Outcome>> &results)
{
    std::printf("%s\n\n| dt0 [s] | worst deviation of the stroke times | unstable runs | worst case |\n"
                "| --- | --- | --- | --- |\n", title);
    for (size_t s = 1; s < kSteps.size(); ++s) {
        double worst = 0;
        int unstable = 0;
        std::string where;
        for (size_t c = 0; c < names.size(); ++c) {
            const double dev = Deviation(results[c][0], results[c][s]);
            if (!std::isfinite(dev))
                ++unstable;
            else if (dev > worst) {
                worst = dev;
                where = names[c];
            }
        }
        std::printf("| %.0e | %.3f %% | %d | %s |\n", kSteps[s], worst * 100, unstable, where.c_str());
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
           RunAll(sirqCases.size(), [&](size_t c, double dt, int id) { return RunSirq(sirqCases[c], dt, id); }));

    std::vector<tolm1test::Circuit> tolmCases;
    std::vector<std::string> tolmNames;
    for (int bi = 0; bi < 3; ++bi)
        for (double L : {0.1, 2.0, 10.0})
            for (int push : {1, -1}) {
                tolm1test::Circuit c;
                c.bore = kBores[bi].D;
                c.rod = kBores[bi].d;
                c.load = kBores[bi].load;
                c.tubeD = bi == 0 ? 0.0025 : (bi == 1 ? 0.004 : 0.008);
                c.tubeL = L;
                c.push = push;
                tolmCases.push_back(c);
                char name[64];
                std::snprintf(name, sizeof name, "bore %.0f, tube %.1f m, %s", c.bore * 1000, L,
                              push > 0 ? "extend" : "retract");
                tolmNames.push_back(name);
            }
    Report("Cylinder library (start of the adaptive step)", tolmNames,
           RunAll(tolmCases.size(), [&](size_t c, double dt, int id) { return RunTolm1(tolmCases[c], dt, id); }));
    return 0;
}
