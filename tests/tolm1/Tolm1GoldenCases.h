// The fixed set of circuits whose results Tolm1Golden holds to their
// fingerprints; the cylinder step study runs them too.
#pragma once

#include "Tolm1Cases.h"

#include <functional>
#include <string>
#include <vector>

namespace tolm1test {

struct TGoldenCase {
    std::string name;
    Circuit circuit;
    std::function<void(TTolm1Data &)> change;
    bool wizard = false;   // the wizard's characteristic case instead of the circuit
};

inline std::vector<TGoldenCase> GoldenCases()
{
    std::vector<TGoldenCase> cases;
    const std::pair<const char *, std::function<void(TTolm1Data &)>> variants[] = {
        {"plain", {}},
        {"air_cushion", [](TTolm1Data &d) { d.cyl_p.IScusion = 1; d.cyl_p.Se_ch = d.cyl_p.Se_cr = 0.3 * kC; }},
        {"cushion_paths", [](TTolm1Data &d) { d.cyl_p.IScusion = 2; d.cyl_p.Se_ch = d.cyl_p.Se_cr = 0.5 * kC; }},
        {"dual_chambers", [](TTolm1Data &d) { d.cyl_p.Se_dh = d.cyl_p.Se_dr = 1.0 * kC; }},
        {"speed_controllers", [](TTolm1Data &d) { AddSpeedControllers(d, 0.5); }},
        {"quick_exhaust", [](TTolm1Data &d) { AddQuickExhaustOnRod(d); }},
        {"area_paths", [](TTolm1Data &d) { d.CorSe = 0; }},
        {"basic_models", [](TTolm1Data &d) { d.simu_p.DDTT = 0; }},
        {"simultaneous_junction", [](TTolm1Data &d) {
             d.simu_p.DDTT = 3;
             d.cyl_p.IScusion = 1;
             d.cyl_p.Se_ch = d.cyl_p.Se_cr = 0.3 * kC;
         }},
        {"single_acting", [](TTolm1Data &d) { MakeSingleActing(d, 20.0, 40.0); }},
        {"angle_load", [](TTolm1Data &d) { d.cyl_p.alpha = 30.0; d.cyl_p.F = 50.0; }},
    };
    for (const auto &[name, change] : variants)
        for (int push : {1, -1}) {
            Circuit c;
            c.push = push;
            cases.push_back({std::string(name) + (push == 1 ? "_extend" : "_retract"), c, change});
        }
    // Bores and tubes from the smallest to the largest.
    struct Bore { double D, d, load, tubeD; };
    for (const Bore b : {Bore{0.010, 0.004, 0.2, 0.0025}, Bore{0.100, 0.030, 50.0, 0.008}})
        for (double L : {0.1, 10.0}) {
            Circuit c;
            c.bore = b.D;
            c.rod = b.d;
            c.load = b.load;
            c.tubeD = b.tubeD;
            c.tubeL = L;
            cases.push_back({"bore" + std::to_string(int(b.D * 1000)) + "_tube" + std::to_string(int(L * 10)), c, {}});
        }
    // The wizard's case, and with cushions: the output run goes on at the
    // smallest step after the stroke end.
    for (const bool cushion : {false, true})
        for (const int push : {1, -1})
            cases.push_back({std::string(cushion ? "wizard_cushion" : "wizard") + (push == 1 ? "_extend" : "_retract"),
                             {},
                             [push, cushion](TTolm1Data &d) {
                                 d.sys_p.deruORmodoru = push;
                                 if (cushion) {
                                     d.cyl_p.IScusion = 1;
                                     d.cyl_p.d_ch = d.cyl_p.d_cr = 0.020;
                                     d.cyl_p.lv_ch = d.cyl_p.lv_cr = 0.015;
                                     d.cyl_p.Se_ch = d.cyl_p.Se_cr = 0.1 * kC;
                                 }
                             },
                             true});
    return cases;
}

// Fills d with the case for a run of output mode ncal.
inline void FillGoldenCase(TTolm1Data &d, const TGoldenCase &c, int ncal)
{
    if (c.wizard)
        FillWizardCase(d, ncal);
    else
        FillCircuit(d, c.circuit, ncal);
    if (c.change)
        c.change(d);
}

} // namespace tolm1test
