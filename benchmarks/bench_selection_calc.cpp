// Selection services: the standard 40 mm case of the cylinder screens filled
// from the catalogue, run as a counting run and an output run, and read
// (trend, summary) by the calculation service, on a controller started in
// local mode on a copy of the built catalogue.
#include "../tests/selection/CalcCases.h"
#include "UAppPaths.h"
#include "UCalcObject.h"
#include "UCalcResult.h"
#include "UCalcService.h"
#include "UCommUnit.h"
#include "UGolbalCtrl.h"
#include "UProxyPassword.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_FillRunRead(benchmark::State &state)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Data"));
    QDir(dir.path()).mkpath(QStringLiteral("Language"));
    QFile::copy(QStringLiteral(CRV_BIN_DIR "/Data/VEKData.db"), dir.filePath("Data/VEKData.db"));
    QFile::copy(QStringLiteral(CRV_BIN_DIR "/Language/English.xml"), dir.filePath("Language/English.xml"));
    QFile::link(QStringLiteral(CRV_BIN_DIR "/libTolm1.so"), dir.filePath("libTolm1.so"));
    QFile ini(dir.filePath("System.ini"));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[System]\nUnitFreedom=0\n");
    ini.close();
    // No modal box may wait for a click here.
    SetMessageDlgHook([](const QString &, const QString &, TMsgDlgType, TMsgDlgButtons) { return int(mrOk); });
    SetExeDir(dir.path());
    SetProxyKeyDir(dir.filePath("keys"));
    TGolbalCtrl ctrl;
    if (!ctrl.Initialize()) {
        state.SkipWithError("the controller did not start");
        return;
    }
    GolbalCtrl = &ctrl;
    {
        const TCylinderCalcWorkspace workspace(&ctrl);
        if (!workspace.Available()) {
            state.SkipWithError("no calculation library");
            return;
        }
        TCylinderCalcCase c;
        c.Wiz = StandardCalcCase();
        c.Kind = TCylinderCalcKind::Characteristic;
        c.Trend = TTrendPick::Wizard;
        int result = 0;
        qsizetype trendBytes = 0;
        for (auto _ : state) {
            const TCylinderCalcResult r = RunCylinderCalc(c);
            result = r.Code;
            trendBytes = r.Trend.size();
            benchmark::DoNotOptimize(r.Summary.constData());
        }
        state.counters["result"] = result;
        state.counters["points"] = double(trendBytes / kTrendRecordSize);
    }
    GolbalCtrl = nullptr;
}
BENCHMARK(BM_FillRunRead)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
