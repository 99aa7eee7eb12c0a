#pragma once
// Reading the results of a cylinder calculation: the trend file into the
// trend stream (thinned for the charts), the stroke's summary values into the
// summary stream, and the common handling of a finished run.
#include "UCommUnit.h"

#include <QList>
#include <QString>

class QBuffer;
struct TWizRec;

// The calculation values and chosen models of the selection services.
extern TCalcResultRec CalcResultRec;

// One trend record: six doubles (time, displacement, velocity,
// acceleration, head-side and rod-side gauge pressure).
inline constexpr int kTrendRecordSize = 48;
// Up to 2 * kTrendThinBase - 1 records the series is taken whole; above it
// every (n div kTrendThinBase)-th record, so at most 2,047 records.
inline constexpr int kTrendThinBase = 1024;

// The trend file of the record's stem (TGolbalCtrl::TrendFilePath) into the
// stream: cleared, then the records taken back to back, position 0.
// GraphCtr of CalcObject gives the count, but never more records than the
// file holds. -1 (stream empty) when there is no file or no plain stem; a
// read error throws std::runtime_error.
int ReadResultSeries(QBuffer &stream, const TWizRec &wiz);
// Eleven doubles of the stroke just computed (the extend copies when
// PUSH_PULL is set, else the retract copies; then stf and p_end). 0.
int ReadResultSummary(QBuffer &stream, const TWizRec &wiz);
// The 0-based indexes of the trend records read for n records.
QList<int> TrendRecordsTaken(int n);

// After RunCalcObject or the controller's runner answered result: with 0 or
// 1 (only 0 when zeroOnly, the characteristic-mode runs) the trend is read,
// its file deleted and the summary written, and the answer is 0; any other
// result comes back unchanged and the file is left.
int ReadCalcResults(int result, bool zeroOnly, const TWizRec &wiz, QBuffer &trend, QBuffer &summary);

// GetParaDecimals: with the result charts (UResultCharts).
