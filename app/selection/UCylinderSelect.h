#pragma once
// The cylinder of a chosen series: the bores from the smallest up, each
// timed by a simulation of the cylinder alone, the rod checked for buckling
// and the bearing for lateral load; or a model the user chose directly.
#include <QString>
#include <QStringList>

class TClientDataSet;
struct TWizRec;

// Results of both choices: 0 chosen (SelectCylinderID, LOD_CYLINDER);
// -1 no candidate (ERRMSG415 shown; ERRMSG999 when the catalogue could not
// be queried); 1 no bore reaches the stroke time; 2 the rod would buckle;
// 3 the lateral load is too high, or the user declined the larger bore;
// 90 + n the calculation ended with message number n >= 2; 99 the
// calculation raised. Any result but 0 leaves SelectCylinderID 0.

// Walks the series' bores (ascending) under the cylinder descriptor's
// conditions, the cushion (1: cushioned rows), the port types (the port
// column's allowed values; empty: any) and the mounting (its Name1 text,
// named in TYPE_INST; empty: any).
int SelectCylinderInSeries(TWizRec &rec, const QString &seriesId, const QStringList &portTypes, int cushion,
                           const QString &mountingName);
// Times the model of the given ID among CylinderCandidates (the series'
// rows by ascending bore); when it is too slow, offers the larger bores
// (ERRMSG418, then ERRMSG419). No to ERRMSG418 gives 1.
int CheckChosenCylinder(TWizRec &rec, const QString &modelId);

// The stroke time of the cylinder alone (sts_sin over T_C0 x T_C1) with
// the record's SelectCylinderID; the record's STROKE_TIME when the
// calculation failed. code: 0, or 90 + message number, or 99.
double SimulatedStrokeTime(const TWizRec &rec, int &code);

// The rod of the dataset's current row carries the load without buckling.
bool RodBucklingCheck(const TClientDataSet &row, const QString &mountingCode, const QString &loadCode, bool push,
                      double stroke, double mu, double mass, double force, double angle);
// The bearing of the current row carries the load's lateral weight.
bool LateralLoadCheck(const TClientDataSet &row, double stroke, double mass, double angle);

// The column suffix of a mounting code (the part after the "-" of its
// Name1 text); empty for no mounting or a text that cannot be a column name.
QString MountingColumnSuffix(const QString &mountingCode);
