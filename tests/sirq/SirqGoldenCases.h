// A fixed set of circuits whose whole object after the run and whose trend
// file are kept as fingerprints (sirq_golden.txt): a rewrite of the time loop
// must leave every byte as it was. Shared with the benchmarks.
#pragma once

#include "SirqTestCircuit.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sirqtest {

// The catalogue's time and tube constants: step 1e-5 s, the run going on to
// 1.5 times the stroke time, segments of 0.1 m.
inline void SetCatalogueConstants(TSirqData &d)
{
    // Call this after the circuit builder: SetConstants sets the same four fields to 1e-4, 1.2,
    // 5.0 and 0.0 and would undo them. The other constants stay as the builder left them.
    d.VEN.dt0 = 1e-5;
    d.VEN.K_time = 1.5;
    d.VEN.time_max = 10.0;
    d.VEN.tubLC = 0.1;
}

// The benchmark's manifold: 40 mm cylinders of 200 mm stroke on 2 m x 4 mm
// tubes with speed controllers, alternate directions, step 1e-4 s; with
// catalogue set, 100 mm stroke at step 1e-5 s and K_time 1.5 (the table's
// segment lengths).
inline std::unique_ptr<TSirqData> BenchManifold(int stations, bool catalogue = false)
{
    // make_unique value-initialises the object, and the fields not assigned below go into the run
    // as that leaves them.
    auto d = std::make_unique<TSirqData>();
    // Ten is the length of the name without its terminating zero, so the bytes after it are left
    // untouched.
    std::memcpy(d->RUN.WriteFileName, "bench_sirq", 10);
    d->RUN.supplyPressure = 600000;
    d->RUN.temperature = 293.15;
    d->RUN.cylCount = stations;
    d->RUN.valveCount = stations;
    d->RUN.tubeFlag = 1;
    d->RUN.manifoldFlag = 1;
    TSirqCalcPara &v = d->VEN;
    v.time_max = 5.0;
    v.K_time = 1.2;
    v.E_time = 1.0;
    v.dt0 = 1e-4;
    v.K_Vmh = v.K_Vmr = v.K_Vmc = 0.005;
    v.k_Secc = 0.0001;
    v.qukpa = 20000.0;
    v.CORSE = 1.0;
    TSirqManifold &m = d->MAN;
    m.supplyFactor = m.exhaustFactor = 1.0;
    m.MANI_AREA = m.MANI_EXH_AREA = 10e-6;
    m.MANI_RATIO = m.MANI_EXH_RATIO = 0.3;
    m.MANI_BASEVOL = m.MANI_EXH_BASEVOL = 10e-6;
    m.MANI_ADDVOL = m.MANI_EXH_ADDVOL = 5e-6;
    d->SIL[20] = {1.0, 8e-6, 0.3};
    for (int i = 0; i < stations; ++i) {
        // The values follow the declaration order of TSirqValve's fields, so reordering that
        // struct would change the circuit.
        d->VLV[i] = {600000, 2, 0.01, 1.5e-6, 0.3, 1.5e-6, 0.3, 0.0, 0.0, 1.0, 1.0};
        TSirqCylinder &c = d->C[i];
        c.kind = 1;
        c.active = 1;
        c.D = 0.04;
        c.d = 0.016;
        c.L = 0.2;
        c.FRIC1_STA = 20;
        c.FRIC2_STA = 15;
        c.CFT_STA = 10;
        c.massPiston = 0.3;
        c.massRodPerMm = 0.0016;
        c.loadMass = 5.0;
        c.loadCFT = 0.1;
        c.dir = (i % 2 == 0) ? 1 : -1;
        c.useCode = 1;
        // Pattern 3 on both ports goes with the speed controller entries written to SPC below.
        c.patternH = c.patternR = 3;
        c.A_inH = c.A_outH = c.A_inR = c.A_outR = 2e-6;
        c.b_inH = c.b_outH = c.b_inR = c.b_outR = 0.3;
        c.deadH = c.deadR = 5e-6;
        // Cylinder i owns the port slots 2i and 2i+1 in SPC and T; station 3, for example, uses 6
        // and 7.
        for (int k : {2 * i, 2 * i + 1}) {
            d->SPC[k] = {0.6, 2e-6, 0.4, 1.5e-6, 0.35};
            d->T[k][0].length = 2.0;
            d->T[k][0].d = 0.004;
        }
    }
    // Overrides the values set above, so it has to come last. tubLC is not touched here, unlike in
    // SetCatalogueConstants.
    if (catalogue) {
        v.dt0 = 1e-5;
        v.K_time = 1.5;
        v.time_max = 10.0;
        for (int i = 0; i < stations; ++i)
            d->C[i].L = 0.1;
    }
    return d;
}

// A manifold of 40 mm cylinders, 100 mm stroke, on 2 m x 4 mm tubes at the
// catalogue's constants.
inline std::unique_ptr<TSirqData> CatalogueManifold(int stations)
{
    // The builder must run first, because it writes its own constants and a 0.2 m stroke that the
    // next lines replace.
    auto d = ManifoldCircuit(stations);
    SetCatalogueConstants(*d);
    for (int i = 0; i < stations; ++i)
        d->C[i].L = 0.1;
    return d;
}

// Ten cylinders on a chain of branch points at the catalogue's constants.
inline std::unique_ptr<TSirqData> CatalogueChain(int cylinders, int type = 2)
{
    // The default type here is 2, the chain, while BranchCircuit's own default is 1.
    auto d = BranchCircuit(cylinders, type);
    SetCatalogueConstants(*d);
    for (int i = 0; i < cylinders; ++i)
        d->C[i].L = 0.1;
    return d;
}

// A catalogue chain of n cylinders with the given port tubes (each cylinder's
// two), chain tubes, supply gauge pressure in MPa and load in kg.
inline std::unique_ptr<TSirqData> ChainWith(int n, double portL, double portD, double chainL, double chainD,
                                            double gaugeMPa, double load)
{
    auto d = CatalogueChain(n);
    // Gauge MPa to absolute Pa, with 0.1 MPa taken as atmosphere: 0.5 gives 600000.
    const double ps = (gaugeMPa + 0.1) * 1e6;
    d->RUN.supplyPressure = ps;
    // Each valve holds its own copy of the supply pressure, so it must change together with the
    // one in RUN.
    for (int v = 0; v < d->RUN.valveCount; ++v)
        d->VLV[v].P_supply = ps;
    for (int i = 0; i < n; ++i) {
        d->C[i].loadMass = load;
        for (int k : {2 * i, 2 * i + 1}) {
            d->T[k][0].length = portL;
            d->T[k][0].d = portD;
        }
    }
    // Slots 20 to 39 hold the chain tubes. Port tubes use 0 to 2n-1, so more than ten cylinders
    // would have their port tubes overwritten here.
    for (int k = 20; k < 40; ++k) {
        d->T[k][0].length = chainL;
        d->T[k][0].d = chainD;
    }
    return d;
}

// Four catalogue stations in alternating directions, each with its own
// speed controllers.
inline std::unique_ptr<TSirqData> MixedSpeedControllerManifold()
{
    auto d = CatalogueManifold(4);
    for (int i = 0; i < 4; ++i) {
        d->C[i].dir = (i % 2 == 0) ? 1 : -1;
        d->C[i].patternH = d->C[i].patternR = 3;
        // Only the first value differs by station: 0.3, 0.45, 0.6 and 0.75. Both ports of a
        // station get the same entry.
        for (int k : {2 * i, 2 * i + 1})
            d->SPC[k] = {0.3 + 0.15 * i, 2e-6, 0.4, 1.5e-6, 0.35};
    }
    return d;
}

struct TGoldenCase {
    std::string name;
    // A factory rather than a finished circuit, because a run changes its object in place; each
    // call gives a fresh one.
    std::function<std::unique_ptr<TSirqData>()> make;
};

// Builds only the list; no circuit exists until a case's make is called.
inline std::vector<TGoldenCase> GoldenCases()
{
    std::vector<TGoldenCase> cases;
    auto add = [&](std::string name, std::function<std::unique_ptr<TSirqData>()> make) {
        cases.push_back({std::move(name), std::move(make)});
    };
    // The library tests' circuits.
    add("branch_1", [] { return BranchCircuit(1); });
    add("branch_2_mixed", [] {
        auto d = BranchCircuit(2);
        d->C[1].dir = -1;
        return d;
    });
    add("branch_3_type2", [] {
        auto d = BranchCircuit(3, 2);
        d->C[1].dir = -1;
        return d;
    });
    add("branch_1_lift", [] {
        auto d = BranchCircuit(1);
        d->C[0].angleDeg = 90.0;
        d->C[0].loadMass = 20.0;
        return d;
    });
    add("branch_1_angle30_force", [] {
        auto d = BranchCircuit(1);
        d->C[0].angleDeg = 30.0;
        d->C[0].extForce = 40.0;
        return d;
    });
    add("branch_1_late_switch", [] {
        auto d = BranchCircuit(1);
        // Raises the response time from the 0.01 s that SetValve gives.
        d->VLV[0].responseTime = 0.5;
        return d;
    });
    add("branch_1_quick_exhaust", [] {
        auto d = BranchCircuit(1);
        // Only the R side gets pattern 5, paired with the QEV entry below; the H side keeps
        // pattern 1.
        d->C[0].patternR = 5;
        d->QEV[0] = {1.0, 3e-6, 0.4, 3e-6, 0.4};
        return d;
    });
    add("chain_10_tests", [] {
        auto d = BranchCircuit(10, 2);
        d->VEN.dt0 = 2e-4;
        // The one valve feeds ten cylinders, so both its areas are raised from 1.5e-6.
        d->VLV[0].A_PA = 5e-6;
        d->VLV[0].A_AEA = 5e-6;
        // Cylinders 0, 3, 6 and 9 run against the others.
        for (int i = 0; i < 10; ++i)
            d->C[i].dir = (i % 3 == 0) ? -1 : 1;
        return d;
    });
    add("manifold_4_inactive", [] {
        auto d = ManifoldCircuit(4);
        d->C[2].active = 0;
        // A recognisable value in a result field of the inactive station: the fingerprint of the
        // whole object then also pins what the run leaves there.
        d->C[2].RES_STROKETIME = 123.0;
        d->C[3].dir = -1;
        return d;
    });
    struct Model { int cushion, choke, kind; };
    for (const Model m : {Model{1, 0, 1}, Model{2, 0, 1}, Model{0, 1, 1}, Model{1, 0, 2}, Model{1, 0, 3},
                          Model{2, 0, 4}}) {
        // The name joins cushion, choke and kind, so {1, 0, 2} becomes models_102. The model is
        // captured by value because the factory outlives the loop variable.
        add("models_" + std::to_string(m.cushion) + std::to_string(m.choke) + std::to_string(m.kind), [m] {
            auto d = ManifoldCircuit(2);
            for (int i = 0; i < 2; ++i) {
                d->C[i].cushion = m.cushion;
                d->C[i].choke = m.choke;
                d->C[i].kind = m.kind;
                d->C[i].Se_cho_h = 1e-6;
                d->C[i].Se_cho_r = 1e-6;
                d->C[i].LOAD_INST = 100.0;
                d->C[i].CONST_SPRING = 150.0;
            }
            d->C[1].dir = -1;
            return d;
        });
    }
    // Runs that end early.
    add("cannot_start", [] {
        auto d = BranchCircuit(5);
        // Far above the roughly 628 N that 0.5 MPa gauge gives on a 40 mm bore. Cylinder 1 gets it
        // in FRIC1_STA, cylinder 4 in FRIC2_STA.
        d->C[1].FRIC1_STA = 5000.0;
        d->C[4].FRIC2_STA = 5000.0;
        return d;
    });
    add("not_ended", [] {
        auto d = BranchCircuit(2);
        d->VEN.time_max = 0.1;
        return d;
    });
    add("division_by_zero", [] {
        auto d = BranchCircuit(2);
        // Slot 3 is the second port tube of cylinder 1 (2 * 1 + 1); its inner diameter becomes
        // zero.
        d->T[3][0].d = 0.0;
        return d;
    });
    // The benchmark's cases.
    for (int n : {1, 5, 20})
        add("bench_manifold_" + std::to_string(n), [n] { return BenchManifold(n); });
    for (int n : {1, 20})
        add("bench_catalogue_" + std::to_string(n), [n] { return BenchManifold(n, true); });
    // Catalogue constants.
    add("catalogue_bench_20", [] {
        auto d = BenchManifold(20, true);
        // The only difference from bench_catalogue_20, where BenchManifold leaves tubLC unset.
        d->VEN.tubLC = 0.1;
        return d;
    });
    add("catalogue_manifold_20", [] { return CatalogueManifold(20); });
    add("catalogue_chain_10", [] { return CatalogueChain(10); });
    add("catalogue_branch_10_type1", [] { return CatalogueChain(10, 1); });
    add("catalogue_cushion", [] {
        auto d = CatalogueManifold(2);
        d->C[0].cushion = 1;
        d->C[1].cushion = 1;
        d->C[1].dir = -1;
        return d;
    });
    add("catalogue_mixed_speed_controllers", [] {
        return MixedSpeedControllerManifold();
    });
    add("catalogue_bore10_short_tube", [] {
        auto d = CatalogueManifold(1);
        TSirqCylinder &c = d->C[0];
        c.D = 0.010;
        c.d = 0.004;
        c.massPiston = 0.02;
        c.massRodPerMm = 0.0001;
        c.loadMass = 0.2;
        c.A_inH = c.A_outH = c.A_inR = c.A_outR = 0.5e-6;
        c.deadH = c.deadR = 0.5e-6;
        // Half the bore, the same ratio as SetCylinder's 0.02 on 0.04; that default would be wider
        // than this 10 mm cylinder.
        c.ringDH = c.ringDR = 0.005;
        for (int k : {0, 1}) {
            // As long as a single 0.1 m segment, the opposite extreme to the 10 m tubes of the
            // next case.
            d->T[k][0].length = 0.1;
            d->T[k][0].d = 0.0025;
        }
        return d;
    });
    add("catalogue_bore100_long_tube_cushion", [] {
        auto d = CatalogueManifold(1);
        TSirqCylinder &c = d->C[0];
        c.D = 0.100;
        c.d = 0.030;
        c.massPiston = 2.0;
        c.massRodPerMm = 0.0055;
        c.loadMass = 50.0;
        // The 40 mm values scaled with piston area: (100 / 40)^2 = 6.25, so 2e-6 becomes 12.5e-6
        // and the dead volume 5e-6 becomes 31.25e-6. The valve keeps its 1.5e-6 areas.
        c.A_inH = c.A_outH = c.A_inR = c.A_outR = 12.5e-6;
        c.deadH = c.deadR = 31.25e-6;
        c.ringDH = c.ringDR = 0.05;
        c.cushion = 1;
        for (int k : {0, 1}) {
            d->T[k][0].length = 10.0;
            d->T[k][0].d = 0.008;
        }
        return d;
    });
    return cases;
}

// FNV-1a over bytes.
inline uint64_t Fingerprint(const void *data, size_t size, uint64_t h = 1469598103934665603ull)
{
    // Read as unsigned char so that bytes of 128 and above are not sign-extended before the XOR.
    // Padding inside an object counts like any other byte.
    const auto *p = static_cast<const unsigned char *>(data);
    for (size_t i = 0; i < size; ++i) {
        // XOR comes before the multiplication, which is what makes this the 1a variant; the
        // product wraps modulo 2^64.
        h ^= p[i];
        h *= 1099511628211ull;
    }
    // Passing this result as h for the next block gives the same value as hashing both blocks in
    // one piece. With size 0, h comes back unchanged.
    return h;
}

} // namespace sirqtest
