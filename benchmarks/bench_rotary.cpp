// Rotary actuator selection: one judgement and marking over the demo
// catalogue (query, copy of the candidates, every row judged).
#include "UAppPaths.h"
#include "UCommUnit.h"
#include "UGolbalCtrl.h"
#include "URotateComm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct TProgram
{
    QTemporaryDir dir;
    TGolbalCtrl ctrl;
    bool started = false;

    TProgram()
    {
        const QString bin = QStringLiteral(CRV_BIN_DIR);
        QDir root(dir.path());
        root.mkpath("Data");
        root.mkpath("Language");
        QFile::copy(bin + "/Data/VEKData.db", dir.path() + "/Data/VEKData.db");
        QFile::copy(bin + "/Language/English.xml", dir.path() + "/Language/English.xml");
        QFile f(dir.path() + "/System.ini");
        f.open(QIODevice::WriteOnly);
        f.write("[System]\nLanguage=English\nUnitFreedom=1\nStartNum=1\nDisplayAgree=0\n");
        f.close();
        SetExeDir(dir.path());
        started = ctrl.Initialize();
        GolbalCtrl = &ctrl;
    }
    ~TProgram() { GolbalCtrl = nullptr; }
};

void BM_RotaryJudgement(benchmark::State &state)
{
    static TProgram program;
    if (!program.started) {
        state.SkipWithError("the controller did not start");
        return;
    }
    TWizRec rec{};
    ClearRotaryInput(rec);
    rec.LoadType = 2;
    rec.InertiaMoment = 0.005;
    rec.RotateAngle = 90;
    rec.STROKE_TIME = 1;
    rec.PRESSUE = 0.5;
    rec.TEMPERRURE = 20;
    rec.WEIGHT = 1;
    rec.DisLa = 50;
    rec.ISConsistent = 1;
    for (auto _ : state) {
        if (!JudgeRotaryCandidates(rec) || !MarkRotaryCandidates(rec)) {
            state.SkipWithError("judgement failed");
            return;
        }
        benchmark::DoNotOptimize(RotaryJudgeRows.data());
    }
}
BENCHMARK(BM_RotaryJudgement)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
