// A full model choice with sizing by simulation on the demo catalogue, in
// local mode with the real cylinder calculation: the standard case of the
// calculation tests (C03/V01/S03/K01, 300 mm in 1 s, 5 kg, 0.5 MPa, 20
// degrees C, 500 mm of tube on each line) with nothing chosen, through
// diagnosis, cylinder series XD2 (one calculation per bore), valve series
// (one calculation), valve, silencer, speed controllers, tube series and the
// sizing (up to Sizemax_c + 1 calculations). The counters give the library
// calculations of the choice and of the sizing.
#include "../tests/selection/CalcCases.h"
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
#include <QFileInfo>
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
        // The library's trend file of the last run.
        QFile::remove(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + '/' + StandardSelectionCase().WriteFileName.Get() + ".dat");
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

void BM_SelectionWithSizing(benchmark::State &state)
{
    DemoProgram program;
    int choiceRuns = 0;
    int sizingRuns = 0;
    int result = 0;
    for (auto _ : state) {
        TWizRec rec = StandardSelectionCase();
        const int start = SelectionCalcCount;
        const int chosen = SelectStandardCase(rec, false);
        const int sized = SelectionCalcCount;
        result = chosen == 0 ? OptimiseComponentSizes(rec) : chosen;
        choiceRuns = sized - start;
        sizingRuns = SelectionCalcCount - sized;
        if (result < 0 || result > 4) {
            state.SkipWithError(("selection ended with " + std::to_string(result)).c_str());
            break;
        }
        benchmark::DoNotOptimize(rec);
    }
    // Library runs per choice: the cylinder walk and the valve path, then
    // the sizing.
    state.counters["choice_runs"] = choiceRuns;
    state.counters["sizing_runs"] = sizingRuns;
    state.counters["result"] = result;
}
BENCHMARK(BM_SelectionWithSizing)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
