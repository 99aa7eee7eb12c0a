// Circuits for the simulation tests: a cylinder of 40 mm bore with its valve,
// tubes and calculation constants, arranged as branch or manifold circuits.
#pragma once

#include "SirqValue.h"
#include "Cylinderinputvarcal.h"
#include "Initialset.h"
#include "SIRQView.h"
#include "SirqRun.h"
#include "Tubeinputvarcal.h"
#include "Valvevarcal.h"
#include "Variableinitial.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace sirqtest {

inline std::unique_ptr<TSirqData> NewData()
{
    return std::make_unique<TSirqData>();
}

inline void SetStem(TSirqData &d, const std::string &stem)
{
    std::memset(d.RUN.WriteFileName, 0, sizeof(d.RUN.WriteFileName));
    std::memcpy(d.RUN.WriteFileName, stem.data(), std::min<size_t>(stem.size(), kSirqStemLength));
}

inline void SetConstants(TSirqData &d)
{
    TSirqCalcPara &v = d.VEN;
    v.MI = 0;
    v.time_max = 5.0;
    v.K_time = 1.2;
    v.E_time = 1.0;
    v.dt0 = 1e-4;
    v.K_Vmh = 0.005;
    v.K_Vmr = 0.005;
    v.K_Vmc = 0.005;
    v.k_Secc = 0.0001;
    v.qukpa = 20000.0;
    v.tubLC = 0.0;
    v.CORSE = 1.0;
}

// A double-acting cylinder, 40 mm bore, 16 mm rod, 200 mm stroke, no piping
// element, with 2 m tubes of 4 mm inner diameter on both ports.
inline void SetCylinder(TSirqData &d, int i, int dir = 1, double load = 5.0)
{
    TSirqCylinder &c = d.C[i];
    c.kind = 1;
    c.active = 1;
    c.cushion = 0;
    c.choke = 0;
    c.D = 0.040;
    c.d = 0.016;
    c.L = 0.2;
    c.FRIC1_STA = 20.0;
    c.FRIC2_STA = 15.0;
    c.CFT_STA = 10.0;
    c.massPiston = 0.3;
    c.massRodPerMm = 0.0016;
    c.angleDeg = 0.0;
    c.loadMass = load;
    c.extForce = 0.0;
    c.loadCFT = 0.1;
    c.dir = dir;
    c.useCode = 1;
    c.patternH = 1;
    c.patternR = 1;
    c.A_inH = 2e-6;
    c.b_inH = 0.3;
    c.A_outH = 2e-6;
    c.b_outH = 0.3;
    c.deadH = 5e-6;
    c.A_inR = 2e-6;
    c.b_inR = 0.3;
    c.A_outR = 2e-6;
    c.b_outR = 0.3;
    c.deadR = 5e-6;
    c.ringDH = 0.02;
    c.ringDR = 0.02;
    c.lv_ch = 0.015;
    c.lv_cr = 0.015;
    c.A_cushH = 0.1e-6;
    c.A_cushR = 0.1e-6;
    c.A_cush2H = 0.2e-6;
    c.A_cush2R = 0.2e-6;
    for (int k : {2 * i, 2 * i + 1}) {
        d.T[k][0].length = 2.0;
        d.T[k][0].d = 0.004;
    }
}

inline void SetValve(TSirqValve &v, double pSupply, int kind, double area = 1.5e-6)
{
    v.P_supply = pSupply;
    v.kind = kind;
    v.responseTime = 0.01;
    v.A_PA = area;
    v.b_PA = 0.3;
    v.A_AEA = area;
    v.b_AEA = 0.3;
    v.silencerBuiltIn = 1.0;
    v.portCode = 1.0;
}

// A new object with its run block and constants; returns the supply pressure.
inline double SetRun(std::unique_ptr<TSirqData> &d, int cylinders, int valves, int manifold,
                     int branchType, double gaugeMPa)
{
    d = NewData();
    const double ps = (gaugeMPa + 0.1) * 1e6;
    d->RUN.supplyPressure = ps;
    d->RUN.temperature = 293.15;
    d->RUN.cylCount = cylinders;
    d->RUN.valveCount = valves;
    d->RUN.tubeFlag = 1;
    d->RUN.manifoldFlag = manifold;
    d->RUN.branchType = branchType;
    SetConstants(*d);
    return ps;
}

// One valve driving n cylinders through common tubes (type 1) or a chain of
// common tubes (type 2).
inline std::unique_ptr<TSirqData> BranchCircuit(int n, int type = 1, double gaugeMPa = 0.5)
{
    std::unique_ptr<TSirqData> d;
    const double ps = SetRun(d, n, 1, 0, type, gaugeMPa);
    SetValve(d->VLV[0], ps, 1);
    for (int i = 0; i < n; ++i)
        SetCylinder(*d, i, 1, 5.0);
    for (int k = 20; k < 40; ++k) {
        d->T[k][0].length = 1.0;
        d->T[k][0].d = 0.006;
    }
    return d;
}

// A manifold of n stations, each with its own valve and cylinder.
inline std::unique_ptr<TSirqData> ManifoldCircuit(int n, double gaugeMPa = 0.5)
{
    std::unique_ptr<TSirqData> d;
    const double ps = SetRun(d, n, n, 1, 0, gaugeMPa);
    TSirqManifold &m = d->MAN;
    m.supplyFactor = 1.0;
    m.exhaustFactor = 1.0;
    m.MANI_AREA = 10e-6;
    m.MANI_RATIO = 0.3;
    m.MANI_EXH_AREA = 10e-6;
    m.MANI_EXH_RATIO = 0.3;
    m.MANI_BASEVOL = 10e-6;
    m.MANI_ADDVOL = 5e-6;
    m.MANI_EXH_BASEVOL = 10e-6;
    m.MANI_EXH_ADDVOL = 5e-6;
    d->SIL[20] = {1.0, 8e-6, 0.3};
    for (int i = 0; i < n; ++i) {
        SetValve(d->VLV[i], ps, 2);
        SetCylinder(*d, i, 1, 5.0);
    }
    return d;
}

// The state at time 0 of a pass, as the run sets it up; returns the result
// code after the start check.
inline int PrepareFirstPass(TSirqData &d)
{
    sirq::CylinderInputVarCal(d.C, &d.RUN, &d.OUT);
    sirq::TubeInputVarCal(d.C, d.T, d.VLV, &d.RUN);
    sirq::VariableInitial(d.C, &d.RUN, &d.VEN, &d.TIM, &d.OUT);
    sirq::ValveVarCal(sirq::RecordsOf(d));
    sirq::InitialSet(d.C, d.T, &d.MAN, &d.RUN);
    return d.OUT.resultCode;
}

inline std::string TrendPath(const std::string &stem)
{
    char path[4096];
    TSirqRunInput run{};
    std::memcpy(run.WriteFileName, stem.data(), std::min<size_t>(stem.size(), kSirqStemLength));
    return sirq::TrendFilePath(run, path, sizeof(path)) ? std::string(path) : std::string();
}

inline std::vector<TSirqTrendRecord> ReadTrend(const std::string &path)
{
    std::vector<TSirqTrendRecord> records;
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return records;
    TSirqTrendRecord r;
    while (std::fread(&r, sizeof(r), 1, f) == 1)
        records.push_back(r);
    std::fclose(f);
    return records;
}

// A run with its own trend file: the result code and the records written.
struct TRunResult {
    int code = 0;
    bool fileExists = false;
    std::vector<TSirqTrendRecord> trend;
};

inline TRunResult RunWithTrend(TSirqData &d, const std::string &stem)
{
    SetStem(d, stem);
    const std::string path = TrendPath(stem);
    std::remove(path.c_str());
    TRunResult r;
    r.code = sirq::RunSimulation(d);
    std::FILE *f = std::fopen(path.c_str(), "rb");
    r.fileExists = f != nullptr;
    if (f)
        std::fclose(f);
    r.trend = ReadTrend(path);
    std::remove(path.c_str());
    return r;
}

} // namespace sirqtest
