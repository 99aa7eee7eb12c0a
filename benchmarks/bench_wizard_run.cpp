// The wizard's selection run: from the piping page's Next (tube models,
// sizing by simulation, connection matching, the final calculation, the
// fittings) to the filled result page with its charts and checks.
#include "BenchSupport.h"
#include "UCalcQuery.h"
#include "UCalcResult.h"
#include "UCalcWizRec.h"
#include "UFrmModelSelect.h"

#include <QComboBox>
#include <QLineEdit>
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
}
BENCHMARK(BM_PipingNextToResultPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv, true);
}
