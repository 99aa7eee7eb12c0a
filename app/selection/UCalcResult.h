#pragma once
// The selection's calculation values, and how the cylinder calculation's
// trend is thinned for the charts (the service reads it: UCalcService).
#include "UCommUnit.h"

#include <QList>

// The calculation values and chosen models of the selection services.
extern TCalcResultRec CalcResultRec;

// One trend record: six doubles (time, displacement, velocity,
// acceleration, head-side and rod-side gauge pressure).
inline constexpr int kTrendRecordSize = 48;
// Up to 2 * kTrendThinBase - 1 records the series is taken whole; above it
// every (n div kTrendThinBase)-th record, so at most 2,047 records.
inline constexpr int kTrendThinBase = 1024;

// The 0-based indexes of the trend records read for n records.
QList<int> TrendRecordsTaken(int n);

