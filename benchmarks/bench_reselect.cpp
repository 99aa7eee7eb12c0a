// Connection-priority re-selection on the demo catalogue: C01 with RC 1/8
// ports, a valve with a one-touch 6 A port and an 8 mm tube, so that a tube
// and then the valves with a one-touch 8 are tried, each by a run.
//   BM_ReselectScripted: the catalogue work alone (runs answer at once).
//   BM_ReselectWithRuns: every candidate run by the cylinder calculation,
//   the object filled as the sizing leaves it.
#include "BenchSupport.h"
#include "UAppPaths.h"
#include "UCalcObject.h"
#include "UCalcQuery.h"
#include "UCalcService.h"
#include "UCalcWizRec.h"
#include "UCommUnit.h"
#include "UConnectionReselect.h"
#include "UGolbalCtrl.h"
#include "UVeklibTolm1.h"
#include "UWrapCOMDM_ICOM.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class InstantRun : public CTOLMView1
{
public:
    int32_t Simulation() override
    {
        ++Runs;
        Data().sts = Runs % 2 ? 1.0 : 0.2;  // the tube misses, the next valve passes
        return 0;
    }
    int Runs = 0;
};

void SetCase()
{
    ResetWizRec(MyWizRec);
    MyWizRec.JOINTYPE = 1;
    MyWizRec.CYLINDER_CTG.Set(QStringLiteral("C01"));
    MyWizRec.VALVE_CTG.Set(QStringLiteral("V01"));
    MyWizRec.SPDCONT_CTG.Set(QStringLiteral("S01"));
    MyWizRec.QUICK_CTG.Set(QStringLiteral("K01"));
    MyWizRec.STROKE = 100;
    MyWizRec.STROKE_TIME = 0.5;
    MyWizRec.PRESSUE = 0.5;
    MyWizRec.TEMPERRURE = 20;
    MyWizRec.WEIGHT = 10;
    MyWizRec.CFT_STA = 0.2;
    MyWizRec.USE_NUMBER = 0.5;
    MyWizRec.LENGTH_L = 1000;
    MyWizRec.LENGTH_R = 1000;
    MyWizRec.SelectCylinderID = 3;
    MyWizRec.SelectValveID = 11;
    MyWizRec.SelectSilenserID = 15;
    MyWizRec.SelectTubeID = 3;
    MyWizRec.SelectTubeID2 = 3;
    MyWizRec.SelectTubeDoutT.Set(QStringLiteral("F"));
    MyWizRec.SelectTubeDout = 8;
    ValveCandidateSql = TSqlText{
        QStringLiteral("SELECT ID, M_Name, AREA_PA, AREA_AEA, AREA_SIL_AEA, TYPE_DIAMETER_EA, DIAMETER_EA, "
                       "DIAMETER_A, TYPE_DIAMETER_A FROM M_VALVE WHERE SeriesID = ? AND ASIA = 1 "
                       "ORDER BY AREA_AEA, AREA_SIL_AEA, DIAMETER_A"),
        {QStringLiteral("B1-000001")}};
    TubeCandidateSql = TSqlText{QStringLiteral("SELECT ID, M_Name, TYPE_DIAMETER_OUT, DIAMETER_OUT, CLASS_ID, "
                                               "DIAMETER_IN FROM M_TUBE WHERE SeriesID = ? "
                                               "ORDER BY DIAMETER_IN, LOD_TUBE"),
                                {QStringLiteral("F1-000001")}};
}

// The sizing's whole-circuit run with the cylinder row filled too: the
// object filled whole (constants, cylinder, valve path) and run once.
TCylinderCalcCase WholeCircuitCase()
{
    TCylinderCalcCase c;
    c.Wiz = MyWizRec;
    c.Kind = TCylinderCalcKind::Circuit;
    c.Fill = [](TGolbalCtrl &ctrl, TTolm1Data &d, int mode, int nCal, const TWizRec &w, const TFillFlags &f) {
        return FillCalcObjectIn(ctrl, d, mode, nCal, w, mode < 0 ? f : TFillFlags{0, 1, 1, 1, 1});
    };
    return c;
}

void BM_ReselectScripted(benchmark::State &state)
{
    TBenchCatalogue catalogue;
    InstantRun object;
    CalcObject = &object;
    for (auto _ : state) {
        SetCase();
        SelectPartsForPorts();
        benchmark::DoNotOptimize(MyWizRec.SelectValveID);
    }
    state.counters["runs"] = benchmark::Counter(object.Runs, benchmark::Counter::kAvgIterations);
    CalcObject = nullptr;
}
BENCHMARK(BM_ReselectScripted)->Unit(benchmark::kMillisecond);

// The argument is the stroke time in ms: at 500 the first candidate (the
// 6 mm tube) meets it; at 50 none does, so the tube and the five valves
// with a one-touch 8 are all run.
void BM_ReselectWithRuns(benchmark::State &state)
{
    TBenchCatalogue catalogue;
    CTOLMView1 *object = CreateTolm();
    CalcObject = object;
    for (auto _ : state) {
        // The object as the sizing leaves it: filled whole and run once.
        state.PauseTiming();
        SetCase();
        MyWizRec.STROKE_TIME = double(state.range(0)) / 1000;
        RunCylinderCalc(WholeCircuitCase());
        state.ResumeTiming();
        SelectPartsForPorts();
        benchmark::DoNotOptimize(MyWizRec.SelectValveID);
    }
    state.counters["valve"] = MyWizRec.SelectValveID;
    state.counters["tube"] = MyWizRec.SelectTubeID;
    CalcObject = nullptr;
    FreeTolm(object);
}
BENCHMARK(BM_ReselectWithRuns)->Arg(500)->Arg(50)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv, false);
}
