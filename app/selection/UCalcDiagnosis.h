#pragma once
// Whether the catalogue holds a cylinder, valve, speed controller,
// quick-exhaust valve and tube for the circuit and its working conditions:
// each catalogue is narrowed one condition at a time, and the first
// condition that leaves no row names the reason.
#include "UCommUnit.h"

#include <QString>

struct TWizRec;

// True when every catalogue keeps rows: the descriptors then hold their
// conditions, SpconLBaseSql, SpconRBaseSql and DriveBaseSql the candidate
// SQL, and CylinderSeriesSql, ValveSeriesSql and TubeSeriesSql the series
// the next pages offer. False after one message was shown: the reason, or
// ERRMSG999 when the catalogue could not be queried.
bool CheckSelectionConditions(const TWizRec &rec);

// False (with ERRMSG001 or ERRMSG002 shown) when the average piston speed
// stroke / strokeTime (0 for a stroke time that is not positive) lies above
// maximum or below minimum.
bool SpeedRangeCheck(double minimum, double maximum, double strokeTime, double stroke);

// The bore the load needs, mm. Infinity when no bore can move it: a
// single-acting cylinder (C01, C02) whose supply pressure times load factor
// does not exceed the pressure its spring takes (cylDk).
double RequiredBoreFor(const TWizRec &rec, double cylDk);

// The TYPE_CONTROL condition of the record's speed-controller code for
// location mode 0, 1 or 2.
QString TypeControlCondition(const TWizRec &rec, int mode);

// Counts the descriptor, then adds and counts the record's pressure and
// temperature; shows ERRMSG201, ERRMSG203 or ERRMSG205 at the first count
// that leaves no row (ERRMSG999 when the query fails).
bool PressureTemperatureCheck(TQryOutRec &query, const TWizRec &rec);
