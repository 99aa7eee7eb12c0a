// Exactness: a counting run and an output run of every circuit of a fixed
// set leave the same object bytes and trend file as the fingerprints in
// tolm1_golden.txt. Regenerate them (only when results are meant to change)
// with CRV_GOLDEN_WRITE=1.
#include "Tolm1Cases.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

using namespace tolm1test;

namespace {

const std::string kGoldenPath = std::string(CRV_SOURCE_DIR) + "/tests/tolm1/tolm1_golden.txt";

uint64_t Fingerprint(const void *data, size_t size)
{
    uint64_t h = 1469598103934665603ull;
    const auto *p = static_cast<const unsigned char *>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct TGoldenCase {
    std::string name;
    Circuit circuit;
    std::function<void(TTolm1Data &)> change;
    bool wizard = false;   // the wizard's characteristic case instead of the circuit
};

std::vector<TGoldenCase> Cases()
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

TEST(Tolm1Golden, ObjectAndTrendFileAsBefore)
{
    const bool write = std::getenv("CRV_GOLDEN_WRITE") != nullptr;
    std::map<std::string, std::string> golden;
    {
        std::istringstream in(ReadAll(kGoldenPath));
        std::string name, rest;
        while (in >> name && std::getline(in, rest))
            golden[name] = rest;
    }
    std::ostringstream out;
    // A fixed stem: the stem is part of the object.
    const std::string stem = "tolm1_golden";
    for (const TGoldenCase &c : Cases()) {
        auto o = NewObject();
        TTolm1Data &d = o->Data();
        std::ostringstream line;
        for (int ncal : {0, 2}) {
            if (c.wizard)
                FillWizardCase(d, ncal);
            else
                FillCircuit(d, c.circuit, ncal);
            SetStem(d, stem);
            if (c.change)
                c.change(d);
            std::remove(TrendPath(stem).c_str());
            const int msg = o->Simulation();
            const std::string trend = ReadAll(TrendPath(stem));
            // The run's CPU times are no result.
            TTolm1Data copy = d;
            copy.cal_ts = 0.0;
            copy.cal_tt = 0.0;
            line << ' ' << msg << ' ' << std::hex << Fingerprint(&copy, sizeof(TTolm1Data)) << ' '
                 << Fingerprint(trend.data(), trend.size()) << std::dec << ' ' << trend.size();
        }
        std::remove(TrendPath(stem).c_str());
        out << c.name << line.str() << '\n';
        if (!write) {
            EXPECT_EQ(line.str(), golden[c.name])
                << c.name << ": result code, object, trend file and its size of the counting and the output run";
        }
    }
    if (write) {
        std::ofstream f(kGoldenPath, std::ios::binary);
        f << out.str();
    }
}

} // namespace
