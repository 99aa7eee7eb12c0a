/*
 * Turns the manifold's records into a circuit case, runs it and stores results and trend data only
 * on code 0; a failed run is reported and leaves the records' previous results alone.
 */
#include "UManifoldRun.h"

#include "UCommUnit.h"

#include <QWidget>

namespace {

// Puts the screen back however the run ends.
struct TRestoreScreen
{
    QWidget *screen;
    ~TRestoreScreen()
    {
        if (screen) {
            screen->setEnabled(true);
            screen->unsetCursor();
        }
        SetBusyCursor(false);
    }
};

}  // namespace

int RunManifoldCalculation(TGolbalCtrl &ctrl, TMainControl &, TManifoldCase &c, QWidget *screen, const TCaseGate &gate)
{
    // Created before the screen is disabled, so its destructor also enables it again after an
    // exception.
    TRestoreScreen restore{screen};
    SetBusyCursor(true);
    if (screen)
        screen->setEnabled(false);
    TCircuitCase run = ManifoldCircuitCase(c);
    run.Screen = screen;
    run.Progress = true;
    run.Gate = gate;
    const TCircuitCalcResult r = RunCircuitCalc(ctrl, run);
    if (r.Code == 0) {
        StoreCircuitResults(r, c);
        c.Trend = r.Trend;
        return 0;
    }
    ReportCircuitCalcFailure(r.Code);
    return r.Code;
}
