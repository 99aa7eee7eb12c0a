// Rotary actuator selection: one judgement and marking over the demo
// catalogue (query, copy of the candidates, every row judged).
#include "BenchSupport.h"
#include "UAppPaths.h"
#include "UCommUnit.h"
#include "UGolbalCtrl.h"
#include "UFrmPrintSave.h"
#include "UFrmRotateSelect.h"
#include "UReport.h"
#include "URotateComm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using TProgram = TBenchProgram;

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

// The screen's selection run (all types, rotating load at its defaults) with
// the grid filled, then the print report filled, laid out and every page
// painted as the preview paints it.
void BM_RotaryRunAndReport(benchmark::State &state)
{
    static TProgram program;
    if (!program.started) {
        state.SkipWithError("the controller did not start");
        return;
    }
    RegisterRotaryScreen();
    TFrmRotateSelect screen;
    screen.NbRotateSelect->setCurrentIndex(1);
    QImage page(1123, 794, QImage::Format_RGB32);
    for (auto _ : state) {
        screen.sbConSelectNextClick();
        if (screen.NbRotateSelect->currentIndex() != 2) {
            state.SkipWithError("the run did not reach the result page");
            return;
        }
        TFrmPrintSave dialog(screen, &screen);
        dialog.FillCircuitReport(5);
        TReport &report = dialog.Report();
        const int pages = report.Prepare(report.Printer().pageLayout());
        for (int n = 0; n < pages; ++n) {
            page.fill(Qt::white);
            QPainter p(&page);
            report.PaintPage(p, n);
        }
        screen.NbRotateSelect->setCurrentIndex(1);
    }
}
BENCHMARK(BM_RotaryRunAndReport)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv, true);
}
