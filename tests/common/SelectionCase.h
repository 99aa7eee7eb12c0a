#pragma once
// The standard case taken through the whole model choice as the wizard does
// it: diagnosis, cylinder series, valve series, speed controllers, tube
// series, then the sizing by simulation.
#include "UCalcDiagnosis.h"
#include "UCalcQuery.h"
#include "UComponentSizing.h"
#include "UCylinderSelect.h"
#include "USpeedControlSelect.h"
#include "UValveTubeSelect.h"
#include "UWizRec.h"

#include <QString>

// The stage that failed, as a code below -100, or the sizing's result when
// sizing is asked for (else 0).
inline int SelectStandardCase(TWizRec &rec, bool sizing = true, const QString &cylinderSeries = QStringLiteral("A3-000001"),
                              const QString &valveSeries = QStringLiteral("B1-000001"),
                              const QString &tubeSeries = QStringLiteral("F1-000001"))
{
    ClearConditionLists();
    CalcResultRec = TCalcResultRec();
    if (!CheckSelectionConditions(rec))
        return -101;
    if (SelectCylinderInSeries(rec, cylinderSeries, {}, 0, QString()) != 0)
        return -102;
    if (PrepareValveSeries(rec) != 0)
        return -103;
    if (SelectValveAndSilencer(rec, valveSeries) != 0)
        return -104;
    // The valve page keeps the sizing inside the chosen valve series.
    ValveQuery.Conditions.insert(ValveQuery.Conditions.size() - 1, QStringLiteral("SeriesID = ") + SqlParam(valveSeries));
    const int controllers = rec.JOINTYPE == 2 ? SelectSpeedControllersOptimal(rec, false)
                                              : SelectSpeedControllersByConnection(rec, false);
    if (controllers != 0)
        return -105;
    if (PrepareTubeSeries(rec) != 0)
        return -106;
    // The piping page keeps the sizing inside the chosen tube series.
    TubeQuery.Conditions.insert(TubeQuery.Conditions.size() - 1, QStringLiteral("SeriesID = ") + SqlParam(tubeSeries));
    if (SelectTubeModels(rec, tubeSeries) != 0)
        return -107;
    return sizing ? OptimiseComponentSizes(rec) : 0;
}
