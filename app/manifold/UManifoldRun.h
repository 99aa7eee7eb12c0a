#pragma once
// The manifold's Calculate from the records on: progress window, trend-file
// stem, simulation, trend data and the messages of a failed run. The screen
// checks the models before and shows the results after.
#include "UManifoldComm.h"

class QWidget;

// Runs the simulation of c through the circuit service with the progress
// window, the screen (may be null) disabled meanwhile; the simulation object
// is the service's own (main's stays as it is). On code 0 the trend data is in c.Trend and the
// trend file is gone. Failed runs tell the user why (code 1 to 20 which
// station, a failed fill the catalogue, other codes that no result came)
// and keep the previous results. Answers the code.
// The gate (the screen's check of the records against its boxes) is asked
// before anything is filled.
int RunManifoldCalculation(TGolbalCtrl &ctrl, TMainControl &main, TManifoldCase &c, QWidget *screen,
                           const TCaseGate &gate = {});
