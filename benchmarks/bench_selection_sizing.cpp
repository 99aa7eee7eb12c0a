// A full model choice with sizing by simulation on the demo catalogue, in
// local mode with the real cylinder calculation: the standard case of the
// wizard (Asia, C03/V01/S02/K01, 100 mm in 0.5 s, 0.5 MPa, 20 degrees C,
// 10 kg, friction 0.2) through diagnosis, cylinder series (one calculation
// per bore), valve series (one calculation), valve, silencer, speed
// controllers, tube series and the sizing (up to Sizemax_c + 1
// calculations). The counter "runs" is the number of library calculations
// per choice.
#include "SelectionCase.h"
#include "UAppPaths.h"
#include "UCalcQuery.h"
#include "UCalcWizRec.h"
#include "UCommUnit.h"
#include "UGolbalCtrl.h"
#include "USelectionCalc.h"
#include "UWrapCOMDM_ICOM.h"
#include "UXMLLan.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class DemoProgram
{
public:
    DemoProgram()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("Data"));
        QFile::copy(QStringLiteral(CRV_BIN_DIR "/Data/VEKData.db"), m_dir.path() + QStringLiteral("/Data/VEKData.db"));
        SetExeDir(m_dir.path());
        m_ctrl.ExeDir = m_dir.path() + '/';
        m_ctrl.XMLLan = std::make_unique<TXMLLan>(QStringLiteral(CRV_BIN_DIR "/Language/English.xml"));
        m_ctrl.Gateway = std::make_unique<TWrapVEKCOM_DML>();
        int login = 0, proxy = 0;
        QString lang = QStringLiteral("English"), pw, user, port, address;
        m_ctrl.Gateway->Connect(false, QString(), login, proxy, lang, pw, user, port, address);
        m_ctrl.OpenQueryInto(QStringLiteral("Select * from M_Calcbasepara"), m_ctrl.CalcBaseParaDataSet.get());
        GolbalCtrl = &m_ctrl;
        CurAreaProduct = 0;
        CreateCalcWorkspace();
        SetMessageDlgHook([](const QString &, const QString &, TMsgDlgType, TMsgDlgButtons) { return int(mrOk); });
        CalcObject = CreateTolm();
    }
    ~DemoProgram()
    {
        FreeTolm(CalcObject);
        CalcObject = nullptr;
        SetMessageDlgHook(nullptr);
        FreeCalcWorkspace();
        GolbalCtrl = nullptr;
    }

private:
    QTemporaryDir m_dir;
    TGolbalCtrl m_ctrl;
};

TWizRec StandardCase()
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
    r.LENGTH_L = 1000;
    r.LENGTH_R = 1000;
    r.WriteFileName.Set(QStringLiteral("BenchSizing"));
    return r;
}

void BM_SelectionWithSizing(benchmark::State &state)
{
    DemoProgram program;
    int runs = 0;
    int result = 0;
    for (auto _ : state) {
        TWizRec rec = StandardCase();
        const int before = SelectionCalcCount;
        result = SelectStandardCase(rec);
        runs = SelectionCalcCount - before;
        if (result < 0 || result > 4) {
            state.SkipWithError(("selection ended with " + std::to_string(result)).c_str());
            break;
        }
        benchmark::DoNotOptimize(rec);
    }
    state.counters["runs"] = runs;
    state.counters["result"] = result;
}
BENCHMARK(BM_SelectionWithSizing)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
