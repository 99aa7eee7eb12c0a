// Time-step study: runs circuits over the range the catalogue allows and
// prints how far the results move from a reference run: stroke, start and
// 90 %-force times, maximum and end speeds, and the trends compared as curves
// (the largest distance of a point of either curve to the other curve, time
// in shares of the trend's span and values in shares of the channel's range).
//
// The circuit library divides dt0 into the sub-steps its error estimate
// asks for (Stepcal.h). Its references are dt0 1e-5 s in twenty and in ten
// sub-steps; a run is judged against the worse of the two. The speed
// tracker and the records take the steps dt0, so the references' end speed
// and trend are judged over the same time as the runs compared with them. A step s of the list runs at dt0 |s|: undivided where s > 0, in the
// circuit's own sub-steps where s < 0. The cylinder library takes dt0 as the
// start of its adaptive step; its reference is 1e-6 s.
//
// Every run covers 10 s of simulated time at most (the catalogue's time_max). Threads:
// CRV_STEP_STUDY_THREADS, else all cores; CRV_STEP_STUDY_FILTER: the cases
// whose name contains it; CRV_STEP_STUDY_CLASS: those of the classes whose
// name contains it; CRV_STEP_STUDY_STEPS: a comma list of steps
// (default -1e-5,1e-5, the README's table); CRV_STEP_STUDY_DUMP: a folder for
// the trends of every run; CRV_STEP_STUDY_TOLM1=1 adds the cylinder library;
// CRV_STEP_STUDY_BOUNDS=1 prints each circuit's step bounds and runs nothing
// (=golden: those of the golden test's circuits); CRV_STEP_STUDY_GOLDEN=1
// runs the golden test's circuits at their own dt0 (in its sub-steps and
// undivided; whatever the steps listed), against dt0 in twenty sub-steps.
// The class "unseen circuits" is drawn (DrawnCircuits.h): CRV_STEP_STUDY_UNSEEN
// circuits (40 unless set) of the draw CRV_STEP_STUDY_SEED (1 unless set).
#include "SirqGoldenCases.h"
#include "Tolm1Cases.h"
#include "Stepcal.h"
#include "CurveCompare.h"
#include "DrawnCircuits.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using stepstudy::CurveDistance;
using stepstudy::Relative;

constexpr double kReference = 0.0;    // the reference's entry in a step list: dt0 in 20 sub-steps
constexpr double kReference10 = 1.0;  // the second reference of the circuit library: dt0 in 10

std::vector<double> Steps(const char *env, std::vector<double> fallback, bool second)
{
    std::vector<double> steps = {kReference};
    if (second)
        steps.push_back(kReference10);
    const char *v = std::getenv(env);
    if (!v) {
        steps.insert(steps.end(), fallback.begin(), fallback.end());
        return steps;
    }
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
const std::vector<double> kSirqSteps = Steps("CRV_STEP_STUDY_STEPS", {-1e-5, 1e-5}, true);
const std::vector<double> kTolmSteps = Steps("CRV_STEP_STUDY_TOLM1_STEPS", {2e-6, 5e-6, 1e-5, 2e-5, 5e-5, 1e-4, 2e-4}, false);
constexpr double kTimeSpan = 10.0;  // time_max [s], the catalogue's

// Bores of the catalogue from the smallest to the largest, with their rods,
// moving masses and tubes.
struct Bore {
    const char *name;
    double D, d, piston, rodPerMm, load, tubeD;
};
const Bore kBores[] = {{"10", 0.010, 0.004, 0.02, 0.0001, 0.2, 0.0025},
                       {"40", 0.040, 0.016, 0.3, 0.0016, 5.0, 0.004},
                       {"63", 0.063, 0.020, 0.8, 0.0025, 20.0, 0.006},
                       {"100", 0.100, 0.030, 2.0, 0.0055, 50.0, 0.008}};
const Bore k16 = {"16", 0.016, 0.006, 0.05, 0.0003, 0.5, 0.004};
const Bore k50 = {"50", 0.050, 0.020, 0.45, 0.0022, 10.0, 0.006};

struct Case {
    std::string name, cls;
    std::function<std::unique_ptr<TSirqData>()> make;
};

// Cylinder i as a cylinder of the bore, its port tubes tubeL long.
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

// Supply pressure of every valve and of the run [MPa gauge].
void Pressure(TSirqData &d, double gaugeMPa)
{
    const double ps = (gaugeMPa + 0.1) * 1e6;
    d.RUN.supplyPressure = ps;
    for (int v = 0; v < d.RUN.valveCount; ++v)
        d.VLV[v].P_supply = ps;
}

// A chain of branch points (type 2) as the table: 40 mm bores,
// 100 mm stroke, ports tubes portL x portD, chain tubes chainL x chainD.
std::unique_ptr<TSirqData> Chain(int n, double portL, double portD, double chainL, double chainD, double gauge,
                                 double load)
{
    return sirqtest::ChainWith(n, portL, portD, chainL, chainD, gauge, load);
}

// A chain of n cylinders whose bores repeat the pattern, on the given tubes.
std::unique_ptr<TSirqData> MixedChain(int n, const std::vector<Bore> &pattern, double portL, double portD,
                                      double chainL, double chainD, double gauge, double load);

void AddUnseen(std::vector<Case> &cases);

std::vector<Case> SirqCases()
{
    using namespace sirqtest;
    std::vector<Case> cases;
    auto add = [&](std::string cls, std::string name, std::function<std::unique_ptr<TSirqData>()> make) {
        cases.push_back({std::move(name), std::move(cls), std::move(make)});
    };
    char name[120];
    // One station: every bore on short, middle and long tubes.
    for (const Bore &b : kBores)
        for (double L : {0.1, 2.0, 10.0})
            for (bool cushion : {false, true}) {
                std::snprintf(name, sizeof name, "manifold 1, bore %s, tube %.1f m x %.1f mm%s", b.name, L,
                              b.tubeD * 1000, cushion ? ", cushion" : "");
                add("one station: bores and tubes", name, [=] {
                    auto d = CatalogueManifold(1);
                    Shape(*d, 0, b, L, cushion);
                    return d;
                });
            }
    // One station: pressures, loads, strokes, mounting angles.
    for (const Bore &b : {kBores[1], kBores[2], kBores[3]})
        for (double gauge : {0.1, 0.9})
            for (double load : {0.0, -1.0}) {
                // The bore's limit: a load whose friction and lift take half
                // the thrust, lifted at 30 degrees.
                const double area = 3.14159 * b.D * b.D / 4;
                const double heavy = 0.5 * gauge * 1e6 * area / (9.81 * (0.5 + 0.1));
                std::snprintf(name, sizeof name, "manifold 1, bore %s, %.1f MPa, %s", b.name, gauge,
                              load == 0.0 ? "no load" : "the bore's limit at 30 deg");
                add("one station: pressures and loads", name, [=] {
                    auto d = CatalogueManifold(1);
                    Shape(*d, 0, b, 2.0, false);
                    Pressure(*d, gauge);
                    d->C[0].loadMass = load == 0.0 ? 0.0 : heavy;
                    if (load != 0.0)
                        d->C[0].angleDeg = 30.0;
                    return d;
                });
            }
    for (double stroke : {0.02, 0.5})
        for (int dir : {1, -1}) {
            std::snprintf(name, sizeof name, "manifold 1, bore 40, stroke %.0f mm, %s", stroke * 1000,
                          dir == 1 ? "extend" : "retract");
            add("one station: pressures and loads", name, [=] {
                auto d = CatalogueManifold(1);
                d->C[0].L = stroke;
                d->C[0].dir = dir;
                return d;
            });
        }
    add("one station: pressures and loads", "manifold 1, bore 40, lift at 90 deg, 20 kg", [] {
        auto d = CatalogueManifold(1);
        d->C[0].angleDeg = 90.0;
        d->C[0].loadMass = 20.0;
        return d;
    });
    add("one station: pressures and loads", "manifold 1, bore 40, speed controllers half open", [] {
        auto d = CatalogueManifold(1);
        d->C[0].patternH = d->C[0].patternR = 3;
        for (int k : {0, 1})
            d->SPC[k] = {0.5, 2e-6, 0.4, 1.5e-6, 0.35};
        return d;
    });
    // Manifolds.
    for (int n : {4, 5, 20})
        add("manifolds", "manifold " + std::to_string(n) + ", bore 40, tube 2 m", [=] { return CatalogueManifold(n); });
    add("manifolds", "manifold 20, bore 40, tube 5 m", [] {
        auto d = CatalogueManifold(20);
        for (int k = 0; k < 40; ++k)
            d->T[k][0].length = 5.0;
        return d;
    });
    add("manifolds", "manifold 20, bore 40, tube 0.1 m", [] {
        auto d = CatalogueManifold(20);
        for (int k = 0; k < 40; ++k)
            d->T[k][0].length = 0.1;
        return d;
    });
    add("manifolds", "manifold 4, mixed directions, speed controllers", [] {
        return sirqtest::MixedSpeedControllerManifold();
    });
    add("manifolds", "manifold 4, 0.3 m x 4 mm, 0.9 MPa, no load, cushion", [] {
        auto d = CatalogueManifold(4);
        Pressure(*d, 0.9);
        for (int i = 0; i < 4; ++i) {
            d->C[i].loadMass = 0.0;
            d->C[i].cushion = 1;
            for (int k : {2 * i, 2 * i + 1})
                d->T[k][0].length = 0.3;
        }
        return d;
    });
    for (int bi : {1, 3}) {
        std::snprintf(name, sizeof name, "manifold 20, bore %s, 0.9 MPa, no load, cushion", kBores[bi].name);
        add("manifolds", name, [=] {
            auto d = CatalogueManifold(20);
            Pressure(*d, 0.9);
            for (int i = 0; i < 20; ++i) {
                Shape(*d, i, kBores[bi], 2.0, true);
                d->C[i].loadMass = 0.0;
            }
            return d;
        });
    }
    add("manifolds", "manifold 4, bore 63, 1 m x 6 mm, 0.9 MPa, 1 kg", [] {
        auto d = CatalogueManifold(4);
        Pressure(*d, 0.9);
        for (int i = 0; i < 4; ++i) {
            Shape(*d, i, kBores[2], 1.0, false);
            d->C[i].loadMass = 1.0;
        }
        return d;
    });
    // Type-1 branches.
    for (int n : {2, 5, 10})
        add("type-1 branches", "branch type 1, " + std::to_string(n) + " cylinders",
            [=] { return CatalogueChain(n, 1); });
    add("type-1 branches", "branch type 1, 10 cylinders, 0.9 MPa, no load", [] {
        auto d = CatalogueChain(10, 1);
        Pressure(*d, 0.9);
        for (int i = 0; i < 10; ++i)
            d->C[i].loadMass = 0.0;
        return d;
    });
    add("type-1 branches", "branch type 1, 4 cylinders, mixed directions, 0.1 MPa", [] {
        auto d = CatalogueChain(4, 1);
        Pressure(*d, 0.1);
        for (int i = 0; i < 4; ++i)
            d->C[i].dir = (i % 2 == 0) ? 1 : -1;
        return d;
    });
    // Type-2 chains: the table (ports 1 m x 4 mm, chain 0.5 m x 6 mm,
    // 0.5 MPa, 2 kg unless said).
    for (int n : {2, 4, 6, 7, 8, 9, 10})
        add("type-2 chains", "chain " + std::to_string(n), [=] { return Chain(n, 1.0, 0.004, 0.5, 0.006, 0.5, 2.0); });
    add("type-2 chains", "chain 8, 0.9 MPa, no load", [] { return Chain(8, 1.0, 0.004, 0.5, 0.006, 0.9, 0.0); });
    add("type-2 chains", "chain 10, 0.9 MPa, no load", [] { return Chain(10, 1.0, 0.004, 0.5, 0.006, 0.9, 0.0); });
    add("type-2 chains", "chain 8, 2 m ports, 1 m chain", [] { return Chain(8, 2.0, 0.004, 1.0, 0.006, 0.5, 2.0); });
    add("type-2 chains", "chain 8, 63 mm, 0.3 m x 6 mm ports, 0.2 m x 8 mm chain, 0.9 MPa, 1 kg", [] {
        auto d = Chain(8, 0.3, 0.006, 0.2, 0.008, 0.9, 1.0);
        for (int i = 0; i < 8; ++i) {
            Shape(*d, i, kBores[2], 0.3, false);
            d->C[i].loadMass = 1.0;
        }
        return d;
    });
    for (int n : {8, 10})
        add("type-2 chains", "chain geometry 5 kg, 2 m ports, 1 m chain, " + std::to_string(n),
            [=] { return CatalogueChain(n); });
    add("type-2 chains", "chain 8, 0.1 m chain tubes", [] { return Chain(8, 1.0, 0.004, 0.1, 0.006, 0.5, 2.0); });
    add("type-2 chains", "chain 6, 10 m chain tubes", [] { return Chain(6, 1.0, 0.004, 10.0, 0.006, 0.5, 2.0); });
    add("type-2 chains", "chain 5, bore 10, 0.1 m x 2.5 mm ports", [] {
        auto d = Chain(5, 0.1, 0.0025, 0.5, 0.004, 0.5, 0.2);
        for (int i = 0; i < 5; ++i)
            Shape(*d, i, kBores[0], 0.1, false);
        return d;
    });
    add("type-2 chains", "chain 4, bore 100, 2 m x 8 mm ports, 1 m x 10 mm chain, cushion", [] {
        auto d = Chain(4, 2.0, 0.008, 1.0, 0.010, 0.5, 50.0);
        for (int i = 0; i < 4; ++i)
            Shape(*d, i, kBores[3], 2.0, true);
        return d;
    });
    add("type-2 chains", "chain 8, mixed directions", [] {
        auto d = Chain(8, 1.0, 0.004, 0.5, 0.006, 0.5, 2.0);
        for (int i = 0; i < 8; ++i)
            d->C[i].dir = (i % 3 == 0) ? -1 : 1;
        return d;
    });
    add("type-2 chains", "chain 6, 0.1 MPa, 10 kg", [] { return Chain(6, 1.0, 0.004, 0.5, 0.006, 0.1, 10.0); });
    add("type-2 chains", "chain 10, 0.3 MPa, 20 kg", [] { return Chain(10, 1.0, 0.004, 0.5, 0.006, 0.3, 20.0); });
    // Chains of branch points the bounds of the circuit missed, and where
    // the step limit cut the sub-steps (type 2: 1 m x 4 mm ports, 0.5 m x
    // 8 mm chain tubes unless said).
    const Bore &b16 = k16, &b63 = kBores[2], &b100 = kBores[3];
    add("missed chains", "chain 10, 100/100/16, 0.9 MPa, 0.5 kg",
        [=] { return MixedChain(10, {b100, b100, b16}, 1.0, 0.004, 0.5, 0.008, 0.9, 0.5); });
    add("missed chains", "chain 10, 100/100/16, 0.9 MPa, no load",
        [=] { return MixedChain(10, {b100, b100, b16}, 1.0, 0.004, 0.5, 0.008, 0.9, 0.0); });
    add("missed chains", "chain 10, 100/100/16, 0.7 MPa, no load",
        [=] { return MixedChain(10, {b100, b100, b16}, 1.0, 0.004, 0.5, 0.008, 0.7, 0.0); });
    add("missed chains", "chain 10, 16/100/100, 0.9 MPa, no load",
        [=] { return MixedChain(10, {b16, b100, b100}, 1.0, 0.004, 0.5, 0.008, 0.9, 0.0); });
    add("missed chains", "chain 10, 63/63/16, 0.9 MPa, no load",
        [=] { return MixedChain(10, {b63, b63, b16}, 1.0, 0.004, 0.5, 0.008, 0.9, 0.0); });
    add("missed chains", "chain 10, 1 m x 4 mm ports, 0.5 m x 6 mm chain, 0.9 MPa, no load",
        [=] { return Chain(10, 1.0, 0.004, 0.5, 0.006, 0.9, 0.0); });
    add("missed chains", "chain 9, 50 mm, 3 m x 6 mm ports, 0.3 m x 8 mm chain, 0.6 MPa, 3 kg",
        [=] { return MixedChain(9, {k50}, 3.0, 0.006, 0.3, 0.008, 0.6, 3.0); });
    add("missed chains", "manifold 20, 16 mm, 0.3 m x 2.5 mm, 0.9 MPa, no load, cushion", [=] {
        auto d = CatalogueManifold(20);
        Pressure(*d, 0.9);
        for (int i = 0; i < 20; ++i) {
            Shape(*d, i, b16, 0.3, true);
            d->C[i].loadMass = 0.0;
            for (int k : {2 * i, 2 * i + 1})
                d->T[k][0].d = 0.0025;
        }
        return d;
    });
    add("missed chains", "chain 10, 16 mm, 0.1 m ports, 0.05 m chain",
        [=] { return MixedChain(10, {b16}, 0.1, 0.004, 0.05, 0.006, 0.5, 0.0); });
    add("missed chains", "chain 10, 16/100, 0.1 m ports, 0.05 m chain",
        [=] { return MixedChain(10, {b16, b100}, 0.1, 0.004, 0.05, 0.006, 0.5, 0.0); });
    add("missed chains", "chain 10, 20 m x 4 mm ports, 0.05 m chain, 500 mm, 0.9 MPa, no load", [=] {
        auto d = Chain(10, 20.0, 0.004, 0.05, 0.006, 0.9, 0.0);
        for (int i = 0; i < 10; ++i)
            d->C[i].L = 0.5;
        return d;
    });
    add("missed chains", "manifold 20, 100/10 mm, 0.05 m and 20 m tubes, cushion", [=] {
        auto d = CatalogueManifold(20);
        for (int i = 0; i < 20; ++i) {
            Shape(*d, i, kBores[i % 2 == 0 ? 3 : 0], i % 4 < 2 ? 0.05 : 20.0, true);
            d->C[i].loadMass = 0.0;
        }
        return d;
    });
    add("missed chains", "manifold 20, bore 40, tube 20 m", [] {
        auto d = CatalogueManifold(20);
        for (int k = 0; k < 40; ++k)
            d->T[k][0].length = 20.0;
        return d;
    });
    // Chains of ten with mixed bores: 16, 63 and 100 mm in every order.
    const Bore orders[][3] = {{b16, b63, b100}, {b16, b100, b63}, {b63, b16, b100},
                              {b63, b100, b16}, {b100, b16, b63}, {b100, b63, b16}};
    for (const auto &o : orders)
        for (const auto &[gauge, load] : {std::pair{0.5, 0.0}, std::pair{0.5, 2.0}, std::pair{0.7, 1.0},
                                          std::pair{0.9, 0.0}, std::pair{0.9, 2.0}}) {
            std::snprintf(name, sizeof name, "chain 10, %s/%s/%s, %.1f MPa, %.0f kg", o[0].name, o[1].name,
                          o[2].name, gauge, load);
            add("mixed chains of ten", name,
                [=] { return MixedChain(10, {o[0], o[1], o[2]}, 1.0, 0.004, 0.5, 0.008, gauge, load); });
        }
    AddUnseen(cases);
    // CRV_STEP_STUDY_GOLDEN=1: the golden test's circuits instead.
    if (std::getenv("CRV_STEP_STUDY_GOLDEN")) {
        cases.clear();
        for (const TGoldenCase &g : GoldenCases())
            cases.push_back({g.name, "golden", g.make});
    }
    // CRV_STEP_STUDY_FILTER: only the cases whose name contains it.
    if (const char *f = std::getenv("CRV_STEP_STUDY_FILTER"))
        std::erase_if(cases, [&](const Case &c) { return c.name.find(f) == std::string::npos; });
    // CRV_STEP_STUDY_CLASS: only the cases of the classes whose name contains it.
    if (const char *f = std::getenv("CRV_STEP_STUDY_CLASS"))
        std::erase_if(cases, [&](const Case &c) { return c.cls.find(f) == std::string::npos; });
    return cases;
}

std::unique_ptr<TSirqData> MixedChain(int n, const std::vector<Bore> &pattern, double portL, double portD,
                                      double chainL, double chainD, double gauge, double load)
{
    auto d = Chain(n, portL, portD, chainL, chainD, gauge, load);
    for (int i = 0; i < n; ++i) {
        Shape(*d, i, pattern[size_t(i) % pattern.size()], portL, false);
        d->C[i].loadMass = load;
        for (int k : {2 * i, 2 * i + 1})
            d->T[k][0].d = portD;
    }
    return d;
}

struct Cylinder {
    double stroke = 0, start = 0, out90 = 0, maxSpeed = 0, endSpeed = 0;
    // Trend channels: time, then disp, speed, accel, P1, P2.
    std::vector<double> channel[6];
};

struct Outcome {
    bool stable = false;
    double divisions = 1;  // sub-steps a step dt0
    double seconds = 0;  // CPU time of the run
    std::vector<Cylinder> cyl;
};

double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

Outcome RunSirq(const Case &c, double dt, int id)
{
    auto d = c.make();
    if (c.cls == "golden") {
        // The golden test's circuits at their own dt0 and time span; the
        // reference at a twentieth of dt0.
        sirq::g_sirqDivisions = dt == kReference || dt == kReference10 ? 20 : (dt > 0 ? 1 : 0);
    } else {
        d->VEN.time_max = kTimeSpan;
        // The references: 1e-5 s in twenty and in ten sub-steps.
        const bool reference = dt == kReference || dt == kReference10;
        d->VEN.dt0 = reference ? 1e-5 : std::fabs(dt);
        sirq::g_sirqDivisions = dt == kReference ? 20 : dt == kReference10 ? 10 : (dt > 0 ? 1 : 0);
    }
    const double t0 = CpuSeconds();
    const sirqtest::TRunResult r = sirqtest::RunWithTrend(*d, "step_study_" + std::to_string(id));
    sirq::g_sirqDivisions = 0;
    Outcome o;
    o.seconds = CpuSeconds() - t0;
    o.divisions = sirq::g_sirqLastPassLog.divisions;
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
            std::snprintf(p, sizeof p, "%s/%d_%g_%d.txt", dir, id, dt, i);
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
    d.simu_p.dt0 = dt == kReference ? 1e-6 : std::fabs(dt);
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
    bool Within() const { return stable && times <= 0.002 && speeds <= 0.005 && trends <= 2e-3 && accel <= 2e-3; }
};

Deviation Compare(const Outcome &ref, const Outcome &o);

// A run against both references of the circuit library: the worse.
Deviation CompareBoth(const std::vector<Outcome> &runs, size_t s)
{
    Deviation a = Compare(runs[0], runs[s]);
    const Deviation b = Compare(runs[1], runs[s]);
    a.stable = a.stable && b.stable;
    a.times = std::max(a.times, b.times);
    a.speeds = std::max(a.speeds, b.speeds);
    a.trends = std::max(a.trends, b.trends);
    a.accel = std::max(a.accel, b.accel);
    return a;
}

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

// The drawn circuits of the class "unseen circuits" (CRV_STEP_STUDY_UNSEEN of
// them, 40 unless set; CRV_STEP_STUDY_SEED, 1 unless set). A draw is kept
// where the library's start check passes and a run of dt0 1e-5 s
// undivided (else in its own sub-steps) ends with every stroke within
// time_max; and where its reference would take at most kMaxReferenceCpu:
// the reference's work is its sub-steps over the simulated time of that
// run, times the tube nodes and cylinders each takes.
constexpr double kMaxReferenceCpu = 150.0;  // [s]
constexpr double kNodeSubstepCost = 5.0e-9;  // [s] a tube node or cylinder sub-step, measured
std::vector<std::string> g_leftOut;

struct Pilot {
    int code = 0;
    double simulated = 0, reference = 0, seconds = 0;
    int nodes = 0;
};

Pilot PilotRun(const stepstudy::TDrawnCircuit &c, int id)
{
    Pilot p;
    {
        auto d = stepstudy::MakeDrawn(c);
        if ((p.code = sirqtest::PrepareFirstPass(*d)) != 0)
            return p;
    }
    for (int divisions : {1, 0}) {
        auto d = stepstudy::MakeDrawn(c);
        d->VEN.time_max = kTimeSpan;
        sirq::g_sirqDivisions = divisions;
        const double t0 = CpuSeconds();
        p.code = sirqtest::RunWithTrend(*d, "step_study_pilot_" + std::to_string(id)).code;
        p.seconds = CpuSeconds() - t0;
        sirq::g_sirqDivisions = 0;
        p.simulated = d->TIM.t;
        p.nodes = 0;
        for (int k = 0; k < kSirqMaxTubes; ++k)
            if (d->T[k][0].used)
                p.nodes += d->T[k][0].n;
        p.nodes += 20 * d->RUN.cylCount;
        p.reference = kNodeSubstepCost * p.nodes * 20.0 * p.simulated / 1e-5;
        if (p.code == 0)
            break;
    }
    return p;
}

void AddUnseen(std::vector<Case> &cases)
{
    const char *cls = std::getenv("CRV_STEP_STUDY_CLASS");
    if (std::getenv("CRV_STEP_STUDY_GOLDEN") || (cls && std::string("unseen circuits").find(cls) == std::string::npos))
        return;
    const int wanted = std::getenv("CRV_STEP_STUDY_UNSEEN") ? std::atoi(std::getenv("CRV_STEP_STUDY_UNSEEN")) : 40;
    const int seed = std::getenv("CRV_STEP_STUDY_SEED") ? std::atoi(std::getenv("CRV_STEP_STUDY_SEED")) : 1;
    // CRV_STEP_STUDY_VARY=number:key=v1,v2,...: that draw with one value
    // set in turn (stepstudy::VaryDrawn), instead of the draws.
    std::vector<stepstudy::TDrawnCircuit> variants;
    if (const char *vary = std::getenv("CRV_STEP_STUDY_VARY")) {
        const std::string v = vary;
        const size_t colon = v.find(':'), eq = v.find('=');
        if (colon == std::string::npos || eq == std::string::npos || eq < colon) {
            std::fprintf(stderr, "CRV_STEP_STUDY_VARY: number:key=v1,v2,...\n");
            return;
        }
        const stepstudy::TDrawnCircuit base = stepstudy::DrawCircuit(seed, std::atoi(v.c_str()));
        const std::string key = v.substr(colon + 1, eq - colon - 1);
        for (const char *p = v.c_str() + eq + 1; *p;) {
            char *end = nullptr;
            const double x = std::strtod(p, &end);
            if (end == p)
                break;
            stepstudy::TDrawnCircuit c = base;
            if (!stepstudy::VaryDrawn(c, key, x)) {
                std::fprintf(stderr, "CRV_STEP_STUDY_VARY: no key %s\n", key.c_str());
                return;
            }
            variants.push_back(c);
            p = *end == ',' ? end + 1 : end;
        }
    }
    const bool varying = !variants.empty();
    const int wantedHere = varying ? int(variants.size()) : wanted;
    int kept = 0;
    for (int number = 0; kept < wantedHere && number < 20 * wantedHere; number += int(Threads())) {
        // A batch of draws at once, taken in their order.
        std::vector<stepstudy::TDrawnCircuit> draws;
        for (unsigned k = 0; k < Threads(); ++k) {
            const int at = number + int(k);
            if (!varying)
                draws.push_back(stepstudy::DrawCircuit(seed, at));
            else if (at < int(variants.size()))
                draws.push_back(variants[size_t(at)]);
        }
        std::vector<Pilot> pilots(draws.size());
        std::vector<std::thread> pool;
        for (size_t k = 0; k < draws.size(); ++k)
            pool.emplace_back([&, k] { pilots[k] = PilotRun(draws[k], number + int(k)); });
        for (auto &t : pool)
            t.join();
        for (size_t k = 0; k < draws.size() && kept < wantedHere; ++k) {
            const Pilot &p = pilots[k];
            std::fprintf(stderr, "pilot %s: code %d, %.3f s simulated, %d nodes, %.2f s CPU, reference about %.0f s\n",
                         draws[k].name.c_str(), p.code, p.simulated, p.nodes, p.seconds, p.reference);
            std::string why;
            if (p.code >= kSirqResultFirstCylinder && p.code <= kSirqResultLastCylinder && p.nodes == 0)
                why = "does not start (cylinder " + std::to_string(p.code) + ")";
            else if (p.code != 0)
                why = "no result (code " + std::to_string(p.code) + ")";
            else if (p.reference > kMaxReferenceCpu)
                why = "reference about " + std::to_string(int(p.reference)) + " s CPU";
            if (!why.empty()) {
                g_leftOut.push_back(draws[k].name + ": " + why);
                if (varying)
                    ++kept;  // every variant is tried once
                continue;
            }
            ++kept;
            const stepstudy::TDrawnCircuit c = draws[k];
            cases.push_back({c.name, "unseen circuits", [c] { return stepstudy::MakeDrawn(c); }});
        }
    }
}

// Runs every (case, step) pair; results[case][step].
template <class Run>
std::vector<std::vector<Outcome>> RunAll(size_t cases, const std::vector<double> &steps, Run run)
{
    std::vector<std::vector<Outcome>> results(cases, std::vector<Outcome>(steps.size()));
    std::vector<std::pair<size_t, size_t>> jobs;
    for (size_t c = 0; c < cases; ++c)
        for (size_t s = 0; s < steps.size(); ++s)
            jobs.push_back({c, s});
    // The references, the slowest runs, first.
    std::stable_sort(jobs.begin(), jobs.end(), [](auto a, auto b) { return a.second < b.second; });
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < Threads(); ++t)
        pool.emplace_back([&] {
            for (size_t j; (j = next++) < jobs.size();) {
                auto [c, s] = jobs[j];
                results[c][s] = run(c, steps[s], static_cast<int>(j));
            }
        });
    for (auto &t : pool)
        t.join();
    return results;
}

std::string StepName(double s, bool sirq)
{
    char b[48];
    if (sirq && std::getenv("CRV_STEP_STUDY_GOLDEN"))
        return s < 0 ? "own dt0, the circuit's sub-steps" : "own dt0, undivided";
    if (!sirq)
        std::snprintf(b, sizeof b, "%.0e", s);
    else if (s < 0)
        std::snprintf(b, sizeof b, "%.0e, the circuit's sub-steps", -s);
    else
        std::snprintf(b, sizeof b, "%.0e, undivided", s);
    return b;
}

void Row(const std::string &what, const Deviation &d, const std::string &extra)
{
    std::printf("| %s | %.3f %% | %.3f %% | %.1e | %.1e | %s |\n", what.c_str(), d.times * 100, d.speeds * 100, d.trends,
                d.accel, extra.c_str());
}

void Worse(Deviation &worst, const Deviation &d)
{
    worst.times = std::max(worst.times, d.times);
    worst.speeds = std::max(worst.speeds, d.speeds);
    worst.trends = std::max(worst.trends, d.trends);
    worst.accel = std::max(worst.accel, d.accel);
}

void ReportSirq(const std::vector<Case> &cases, const std::vector<std::vector<Outcome>> &results)
{
    const std::vector<double> &steps = kSirqSteps;
    std::printf("Circuit library against the reference (%zu circuits; bounds: times 0.2 %%, speeds "
                "0.5 %%, trends 2e-3; the reference dt0 1e-5 s in 20 and in 10 sub-steps, the worse of the "
                "two)\n\n"
                "| dt0 [s] | stroke, start and 90 %% times | maximum and end speeds | trends (of the range) "
                "| acceleration trend | outside the bounds (unstable) |\n| --- | --- | --- | --- | --- | --- |\n",
                cases.size());
    for (size_t s = 2; s < steps.size(); ++s) {
        Deviation worst;
        int outside = 0, unstable = 0;
        for (size_t c = 0; c < cases.size(); ++c) {
            const Deviation d = CompareBoth(results[c], s);
            unstable += d.stable ? 0 : 1;
            outside += d.Within() ? 0 : 1;
            if (d.stable)
                Worse(worst, d);
        }
        Row(StepName(steps[s], true), worst, std::to_string(outside) + " (" + std::to_string(unstable) + ")");
    }
    {
        Deviation refs;
        for (size_t c = 0; c < cases.size(); ++c)
            Worse(refs, Compare(results[c][0], results[c][1]));
        Row("the references: 1e-05 in 10 sub-steps against 20", refs, "");
    }
    // Worst per class, at each step.
    std::vector<std::string> classes;
    for (const Case &c : cases)
        if (std::find(classes.begin(), classes.end(), c.cls) == classes.end())
            classes.push_back(c.cls);
    std::printf("\nWorst case per class:\n\n| class, dt0 [s] | times | speeds | trends | acceleration | sub-steps "
                "| worst case (speeds) |\n| --- | --- | --- | --- | --- | --- | --- |\n");
    for (const std::string &cls : classes)
        for (size_t s = 2; s < steps.size(); ++s) {
            Deviation worst;
            std::string where;
            double worstSpeed = -1;
            double lo = 1000, hi = 0;
            for (size_t c = 0; c < cases.size(); ++c) {
                if (cases[c].cls != cls)
                    continue;
                const Deviation d = CompareBoth(results[c], s);
                lo = std::min(lo, results[c][s].divisions);
                hi = std::max(hi, results[c][s].divisions);
                if (!d.stable) {
                    where = cases[c].name + " (unstable)";
                    continue;
                }
                Worse(worst, d);
                if (d.speeds > worstSpeed) {
                    worstSpeed = d.speeds;
                    where = cases[c].name;
                }
            }
            std::printf("| %s, %s | %.3f %% | %.3f %% | %.1e | %.1e | %.2f-%.2f | %s |\n", cls.c_str(),
                        StepName(steps[s], true).c_str(), worst.times * 100, worst.speeds * 100, worst.trends,
                        worst.accel, lo, hi, where.c_str());
        }
    // Every case at every step.
    std::printf("\nPer case (sub-steps a step dt0 takes, CPU time of the run):\n\n| case, dt0 [s] | times | speeds "
                "| trends | acceleration | sub-steps, CPU s |\n| --- | --- | --- | --- | --- | --- |\n");
    for (size_t c = 0; c < cases.size(); ++c)
        for (size_t s = 2; s < steps.size(); ++s) {
            const Deviation d = CompareBoth(results[c], s);
            char extra[64];
            std::snprintf(extra, sizeof extra, "%.2f, %.2f%s", results[c][s].divisions, results[c][s].seconds,
                          d.Within() ? "" : " **outside**");
            if (!d.stable)
                std::printf("| %s, %s | unstable | | | | %s |\n", cases[c].name.c_str(),
                            StepName(steps[s], true).c_str(), extra);
            else
                Row(cases[c].name + ", " + StepName(steps[s], true), d, extra);
        }
    // Where the references themselves are apart by more than a fifth of a
    // bound, a run judged against them is judged on their difference too.
    bool header = false;
    for (size_t c = 0; c < cases.size(); ++c) {
        const Deviation d = Compare(results[c][0], results[c][1]);
        if (d.stable && d.times <= 0.0004 && d.speeds <= 0.001 && d.trends <= 4e-4 && d.accel <= 4e-4)
            continue;
        if (!header)
            std::printf("\nThe references apart (dt0 in 10 sub-steps against 20) by more than a fifth of a bound:\n\n"
                        "| case | times | speeds | trends | acceleration | |\n| --- | --- | --- | --- | --- | --- |\n");
        header = true;
        if (!d.stable)
            std::printf("| %s | unstable | | | | |\n", cases[c].name.c_str());
        else
            Row(cases[c].name, d, "");
    }
    std::printf("\n");
}

void ReportLeftOut()
{
    if (g_leftOut.empty())
        return;
    std::printf("Drawn circuits left out:\n\n");
    for (const std::string &s : g_leftOut)
        std::printf("- %s\n", s.c_str());
    std::printf("\n");
}

void ReportTolm1(const std::vector<std::string> &names, const std::vector<std::vector<Outcome>> &results)
{
    std::printf("Cylinder library (start of the adaptive step) against 1e-6 s\n\n| dt0 [s] | stroke times | "
                "unstable runs | worst case |\n| --- | --- | --- | --- |\n");
    for (size_t s = 1; s < kTolmSteps.size(); ++s) {
        double worst = 0;
        int unstable = 0;
        std::string where;
        for (size_t c = 0; c < names.size(); ++c) {
            const Deviation d = Compare(results[c][0], results[c][s]);
            if (!d.stable) {
                ++unstable;
                continue;
            }
            if (d.times > worst) {
                worst = d.times;
                where = names[c];
            }
        }
        std::printf("| %s | %.3f %% | %d | %s |\n", StepName(kTolmSteps[s], false).c_str(), worst * 100, unstable,
                    where.c_str());
    }
    std::printf("\n");
}

} // namespace

// The bounds each circuit's step takes (CRV_STEP_STUDY_BOUNDS=1), without runs.
void ReportBounds(const std::vector<Case> &cases)
{
    std::printf("| case | air spring | cushion | junctions | short tube | segment | junctions on the path | "
                "sub-steps | floor |\n| --- | --- | --- | --- | --- | --- | --- | --- | --- |\n");
    for (const Case &c : cases) {
        auto d = c.make();
        sirqtest::PrepareFirstPass(*d);
        const sirq::TSirqStepChoice s = sirq::ChooseStep(d->C, d->T, &d->RUN, &d->VEN, &d->OUT);
        std::printf("| %s | %.2g | %.2g | %.2g | %.2g | %.2g | %d | %.2f | %.2f |\n", c.name.c_str(), s.spring,
                    s.cushion, s.junction, s.shortTube, s.segment, s.depth, s.substeps.PerStep(), s.floor);
    }
}

int main()
{
    const auto sirqCases = SirqCases();
    if (const char *b = std::getenv("CRV_STEP_STUDY_BOUNDS")) {
        if (std::string(b) == "golden") {
            std::vector<Case> golden;
            for (const sirqtest::TGoldenCase &g : sirqtest::GoldenCases())
                golden.push_back({g.name, "golden", g.make});
            ReportBounds(golden);
        } else {
            ReportBounds(sirqCases);
        }
        return 0;
    }
    ReportSirq(sirqCases, RunAll(sirqCases.size(), kSirqSteps,
                                 [&](size_t c, double dt, int id) { return RunSirq(sirqCases[c], dt, id); }));
    ReportLeftOut();
    if (!std::getenv("CRV_STEP_STUDY_TOLM1"))
        return 0;

    std::vector<tolm1test::Circuit> tolmCases;
    std::vector<std::string> tolmNames;
    for (int bi : {0, 1, 3})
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
    ReportTolm1(tolmNames, RunAll(tolmCases.size(), kTolmSteps, [&](size_t c, double dt, int id) {
                    return RunTolm1(tolmCases[c], dt, id);
                }));
    return 0;
}
