// The wizard's selection run: from the piping page's Next (tube models,
// sizing by simulation, connection matching, the final calculation, the
// fittings) to the filled result page with its charts and checks.
#include "BenchSupport.h"
#include "UCalcQuery.h"
#include "UCalcResult.h"
#include "UCalcWizRec.h"
#include "UFrmModelSelect.h"
#include "UFrmPrintRes_Ver2.h"
#include "UHtmlExport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <QStackedWidget>

#include <memory>

namespace {

TBenchProgram &program()
{
    static TBenchProgram p({QStringLiteral("libTolm1.so")});
    return p;
}

void setText(QComboBox *c, const char *text)
{
    c->lineEdit()->setText(QLatin1String(text));
}

void BM_PipingNextToResultPage(benchmark::State &state)
{
    if (!program().started) {
        state.SkipWithError("the controller did not start");
        return;
    }
    OperateMode = 0;
    program().ctrl.EmbeddedScreen = false;
    auto w = std::make_unique<TFrmModelSelect>();
    w->sbCirNextClick();
    setText(w->cboStorke, "100");
    setText(w->cboStrokeTime, "1");
    setText(w->cboSupply, "0.5");
    w->sbConSelectNextClick();
    w->sbCylNextClick();
    w->sbValNextClick();
    if (w->nbMainSecondTop->currentIndex() != TFrmModelSelect::pgPipSeries) {
        state.SkipWithError("the piping page was not reached");
        return;
    }
    // Every run starts from the same choice.
    const TWizRec record = MyWizRec;
    const QStringList tube = TubeQuery.Conditions;
    const TCalcResultRec values = CalcResultRec;
    const TStepCounters steps(BenchStepTotals(program().dir.path()));
    for (auto _ : state) {
        state.PauseTiming();
        MyWizRec = record;
        RenewWizRecStreams();
        TubeQuery.Conditions = tube;
        CalcResultRec = values;
        w->nbMainSecondTop->setCurrentIndex(TFrmModelSelect::pgPipSeries);
        state.ResumeTiming();
        w->sbPipNextClick();
        if (w->nbMainSecondTop->currentIndex() != TFrmModelSelect::pgResult)
            state.SkipWithError("no result page");
    }
    steps.Report(state);
}
BENCHMARK(BM_PipingNextToResultPage)->Unit(benchmark::kMillisecond);

// A calculated standard case for the print benchmarks; none when the run
// does not reach the result page.
std::unique_ptr<TFrmModelSelect> calculatedWizard()
{
    if (!program().started)
        return nullptr;
    OperateMode = 0;
    program().ctrl.EmbeddedScreen = false;
    auto w = std::make_unique<TFrmModelSelect>();
    w->sbCirNextClick();
    setText(w->cboStorke, "100");
    setText(w->cboStrokeTime, "1");
    setText(w->cboSupply, "0.5");
    w->sbConSelectNextClick();
    w->sbCylNextClick();
    w->sbValNextClick();
    w->sbPipNextClick();
    if (w->nbMainSecondTop->currentIndex() != TFrmModelSelect::pgResult)
        w.reset();
    return w;
}

TPrintEntries entries()
{
    TPrintEntries e;
    e.Title = QStringLiteral("Lifter station 3");
    e.Date = QDate(2026, 12, 16);
    e.Comment = QStringList{QStringLiteral("Checked at 0.5 MPa.")};
    return e;
}

// What Preview does: the report filled from the result page, laid out and
// painted page by page (into a PDF in memory's stead).
void BM_WizardReportPreview(benchmark::State &state)
{
    const auto w = calculatedWizard();
    if (!w) {
        state.SkipWithError("no calculated case");
        return;
    }
    QTemporaryDir dir;
    for (auto _ : state) {
        TFrmPrintRes_Ver2 report;
        w->FillReport(report, entries());
        QPrinter &printer = report.Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("r.pdf")));
        if (!report.Print(printer))
            state.SkipWithError("not printed");
    }
}
BENCHMARK(BM_WizardReportPreview)->Unit(benchmark::kMillisecond);

// Export: the report filled, the page built and written with its pictures.
void BM_WizardHtmlExport(benchmark::State &state)
{
    const auto w = calculatedWizard();
    if (!w) {
        state.SkipWithError("no calculated case");
        return;
    }
    QTemporaryDir dir;
    for (auto _ : state) {
        TFrmPrintRes_Ver2 report;
        w->FillReport(report, entries());
        const THtmlPage page = BuildHtmlPage(report, false, QStringLiteral("case"));
        if (!WriteHtmlExport(dir.path(), QStringLiteral("out"), QStringLiteral("case"), page))
            state.SkipWithError("not written");
    }
}
BENCHMARK(BM_WizardHtmlExport)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv, true);
}
