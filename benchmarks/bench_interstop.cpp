// Special-function circuits: the calculate button of a different-pressure
// case to the filled result page (both library passes, dump, trend, charts,
// cushion and condensation checks).
#include "BenchSupport.h"
#include "UComponentUnit.h"
#include "UFrmInterStop.h"
#include "UInterStopCalc.h"
#include "UPickerCatalogue.h"

#include <QComboBox>
#include <QStackedWidget>

#include <memory>

namespace {

// Built once, on first use. The library linked here is the one BenchStepTotals later loads from
// the same folder.
TBenchProgram &program()
{
    static TBenchProgram p({QStringLiteral("libTolm1.so")});
    return p;
}

void BM_DifferentPressureRun(benchmark::State &state)
{
    if (!program().started) {
        state.SkipWithError("the controller did not start");
        return;
    }
    // The circuit names and the new-case flag are in place before the screen is constructed.
    program().ctrl.LoadCircuitNames(program().ctrl.CircuitPara);
    program().ctrl.NewCase = true;
    auto s = std::make_unique<TFrmInterStop>();
    s->show();
    s->BtnNext_SelectTypeClick();
    s->SelectGridRow(s->sgSpeedCon, 2);
    s->BtnNext_Page1Click();
    s->CmbStorke_Input->setEditText(QStringLiteral("100"));
    s->CmbSupplyPressure_Input->setEditText(QStringLiteral("0.5"));
    s->CmbLoadMass_Input->setEditText(QStringLiteral("5"));
    s->CmbPipingRLength->setEditText(QStringLiteral("1"));
    s->CmbPipingLLength->setEditText(QStringLiteral("1"));
    s->CmbPressure_Input->setEditText(QStringLiteral("0.3"));
    // The models are given directly by catalogue id, so no picker has to be opened.
    s->ApplyPickedModel(pkCylinder, 6, QString(), 0, 0, 0);
    s->ApplyPickedModel(pkValve, 2, QStringLiteral("XV1120-01"), 0, 0, 0);
    s->ApplyPickedModel(pkSilencer, 3, QStringLiteral("XSN-02"), 0, 0, 0);
    s->ApplyPickedModel(pkTubeR, 4, QStringLiteral("XTN1072"), 0, 0, 0);
    s->ApplyPickedModel(pkSpeedConR, 8, QStringLiteral("XSE0310"), 0, 0, 0);
    // Takes the totals after the set-up, so only steps made in the loop count: 5,000 more steps
    // over 5 iterations are reported as 1,000.
    const TStepCounters steps(BenchStepTotals(program().dir.path()));
    for (auto _ : state) {
        // Goes back to the conditions page first; otherwise the check below could pass on the
        // result page of the iteration before.
        s->nbInterStop->setCurrentIndex(TFrmInterStop::pgConditions);
        s->BtnCalc_Page2Click();
        if (s->nbInterStop->currentIndex() != TFrmInterStop::pgResult)
            state.SkipWithError("no result page");
    }
    steps.Report(state);
}
BENCHMARK(BM_DifferentPressureRun)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    // The screen is a widget, so it needs the QApplication that true asks for.
    return RunBenchmarks(argc, argv, true);
}
