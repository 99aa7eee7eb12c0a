// Branch circuits: the screen's work around the simulation for ten cylinders
// (the input filled from the demo catalogue, the design-file text) and the
// redraw of the circuit picture with its selection tint.
#include "BenchSupport.h"
#include "UBranchComm.h"
#include "UBranchDraw.h"
#include "UGolbalCtrl.h"

#include <benchmark/benchmark.h>

namespace {

// The view stays null when the controller did not start, which is what the fill benchmark tests
// before its loop.
struct TProgram : TBenchProgram
{
    SiRQView *view = nullptr;
    TProgram() : TBenchProgram({QStringLiteral("libSirq.so")})
    {
        if (started)
            view = ctrl.CreateSirqView();
    }
    // This body runs before the base class is destroyed, so ctrl is still alive to free the view.
    ~TProgram()
    {
        if (view)
            ctrl.FreeSirqView(view);
    }
};

// Built on the first call, so after main has made the application object, and outside the timed
// loop.
TProgram &program()
{
    static TProgram p;
    return p;
}

TBranchCase TenCylinders(int type)
{
    TBranchCase c;
    // The reset comes first, because the lines below set only some of the fields.
    ResetBranchCase(c, TBranchDefaults{});
    c.CylinderNum = 10;
    c.BranchType = type;
    c.Pub.SelectValveID = 2;
    c.Pub.SelectSilenserID = 2;
    c.Pub.TUBER_ID = c.Pub.TUBEL_ID = 3;
    c.Pub.LENGTH_R = c.Pub.LENGTH_L = 1000;
    c.Pub.PRESSUE = 0.5;
    c.Pub.TEMPERRURE = 20;
    // Gives each record in the array the same parts, without looking at CylinderNum.
    for (TWizRec &w : c.Wiz) {
        w.SelectCylinderID = 3;
        w.SelectTubeID = w.SelectTubeID2 = 2;
        w.SelectSPD_RID = w.SelectSPD_LID = 2;
        w.SelectPubTubeID = w.SelectPubTubeID2 = 3;
        w.LENGTH_R = w.LENGTH_L = 1;
        w.PubLENGTH_R = w.PubLENGTH_L = 0.5;
        w.CylName.Set(QStringLiteral("Clamp unit"));
    }
    c.CurSelectNum = 4;
    return c;
}

void BM_BranchFill(benchmark::State &state)
{
    TProgram &p = program();
    if (!p.started || !p.view) {
        state.SkipWithError("the controller or the simulation library did not start");
        return;
    }
    // Built once, so that only the fill is timed. The benchmark's argument is the branch type, 1
    // or 2.
    const TBranchCase c = TenCylinders(int(state.range(0)));
    for (auto _ : state)
        if (!FillBranchSimInput(p.ctrl, *p.view, c))
            state.SkipWithError("the fill failed");
}
BENCHMARK(BM_BranchFill)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_BranchRedraw(benchmark::State &state)
{
    const TBranchSymbols symbols;
    TBranchCase c = TenCylinders(int(state.range(0)));
    // Completes the selection begun by CurSelectNum = 4, so that the highlight has something to
    // tint.
    c.CurSelectComponent = 4;
    for (auto _ : state) {
        QImage img = DrawBranchCircuit(c, symbols, {});
        HighlightRegion(img, c);
        // Keeps the drawing from being optimised away as unused; constBits gives the pixels
        // without detaching a copy.
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_BranchRedraw)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_BranchSaveText(benchmark::State &state)
{
    // Needs no started program: the text is built from the case and default controls alone.
    const TBranchCase c = TenCylinders(1);
    for (auto _ : state) {
        const QStringList lines = BuildBranchSaveText(c, TBranchControls{});
        benchmark::DoNotOptimize(lines.size());
    }
}
BENCHMARK(BM_BranchSaveText)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv, true);
}
