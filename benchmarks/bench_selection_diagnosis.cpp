// No-match diagnosis on the demo catalogue: the base case of the wizard
// (Asia, C03/V01/S02/K01, 100 mm in 0.5 s, 0.5 MPa, 20 degrees C, 10 kg),
// which passes every stage and builds the three series texts, and a case
// that stops at the valve pressure.
#include "BenchSupport.h"
#include "UAppPaths.h"
#include "UCalcDiagnosis.h"
#include "UCalcQuery.h"
#include "UCalcWizRec.h"
#include "UCommUnit.h"
#include "UGolbalCtrl.h"
#include "UWrapCOMDM_ICOM.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

TWizRec BaseCase()
{
    TWizRec r;
    ResetWizRec(r);
    r.JOINTYPE = 1;
    r.CYLINDER_CTG.Set(QStringLiteral("C03"));
    r.VALVE_CTG.Set(QStringLiteral("V01"));
    r.SPDCONT_CTG.Set(QStringLiteral("S02"));
    r.QUICK_CTG.Set(QStringLiteral("K01"));
    r.STROKE = 100;
    r.STROKE_TIME = 0.5;
    r.PRESSUE = 0.5;
    r.TEMPERRURE = 20;
    r.WEIGHT = 10;
    r.CFT_STA = 0.2;
    r.USE_NUMBER = 0.5;
    return r;
}

void Run(benchmark::State &state, const TWizRec &rec, bool expected)
{
    TBenchCatalogue catalogue;
    for (auto _ : state) {
        ClearConditionLists();
        if (CheckSelectionConditions(rec) != expected)
            state.SkipWithError("unexpected outcome");
    }
}

void BM_DiagnosisBaseCase(benchmark::State &state)
{
    Run(state, BaseCase(), true);
}
BENCHMARK(BM_DiagnosisBaseCase)->Unit(benchmark::kMillisecond);

void BM_DiagnosisStopsAtValvePressure(benchmark::State &state)
{
    TWizRec rec = BaseCase();
    rec.PRESSUE = 0.07;
    Run(state, rec, false);
}
BENCHMARK(BM_DiagnosisStopsAtValvePressure)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv, false);
}
