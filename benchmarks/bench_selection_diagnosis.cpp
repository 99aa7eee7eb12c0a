// No-match diagnosis on the demo catalogue: the base case of the wizard
// (Asia, C03/V01/S02/K01, 100 mm in 0.5 s, 0.5 MPa, 20 degrees C, 10 kg),
// which passes every stage and builds the three series texts, and a case
// that stops at the valve pressure.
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

class DemoCatalogue
{
public:
    DemoCatalogue()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("Data"));
        QFile::copy(QStringLiteral(CRV_BIN_DIR "/Data/VEKData.db"), m_dir.path() + QStringLiteral("/Data/VEKData.db"));
        SetExeDir(m_dir.path());
        m_ctrl.ExeDir = m_dir.path() + '/';
        m_ctrl.Gateway = std::make_unique<TWrapVEKCOM_DML>();
        int login = 0, proxy = 0;
        QString lang = QStringLiteral("English"), pw, user, port, address;
        m_ctrl.Gateway->Connect(false, QString(), login, proxy, lang, pw, user, port, address);
        m_ctrl.OpenQueryInto(QStringLiteral("Select * from M_Calcbasepara"), m_ctrl.CalcBaseParaDataSet.get());
        GolbalCtrl = &m_ctrl;
        CurAreaProduct = 0;
        CreateCalcWorkspace();
        // Messages are counted, not shown.
        SetMessageDlgHook([](const QString &, const QString &, TMsgDlgType, TMsgDlgButtons) { return int(mrOk); });
    }
    ~DemoCatalogue()
    {
        SetMessageDlgHook(nullptr);
        FreeCalcWorkspace();
        GolbalCtrl = nullptr;
    }

private:
    QTemporaryDir m_dir;
    TGolbalCtrl m_ctrl;
};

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
    DemoCatalogue catalogue;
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
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
