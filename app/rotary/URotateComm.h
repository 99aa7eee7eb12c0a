#pragma once
// The rotary actuator selection: the candidates of the catalogue for the
// user's region and series, judged by closed-form catalogue formulas, then
// turned into marks and a comment code per row. Headless; the screen fills
// RotaryRecord, runs JudgeRotaryCandidates and MarkRotaryCandidates and shows
// RotaryCandidates(), RotaryJudgeRows and RotaryCalcValues.
#include "UWizRec.h"

#include <QString>
#include <QVariantList>

#include <cstdint>
#include <vector>

class TClientDataSet;

// Mark codes of the judgement columns.
enum : int32_t { MarkBlank = 0, MarkPassed = 1, MarkFailed = 5 };

struct TRotaryJudgeRow
{
    int32_t ID = 0;
    int32_t TempNG = 0;
    int32_t PressNG = 0;
    int32_t SpeedNG = 0;
    int32_t EnergyState = 0;     // 0 passed, 1 above the allowable, 2 no allowable energy
    int32_t LoadNG = 0;
    int32_t TorqueNG = 0;
    double OutputTorque = -1;    // N.m; -1 when the table gives no torque
    double RequiredTorque = 0;   // N.m, of this row's kind
    int32_t SpeedMark = 0;
    int32_t EnergyMark = 0;
    int32_t LoadMark = 0;
    int32_t TorqueMark = 0;
    int32_t CommentCode = 0;     // 0, 2..13
    double AllowEnergy = 0;      // J
    double SuggestTime = 0;      // s per 90 deg
    uint8_t SuggestOK = 0;
};

// The kinds of a catalogue row: general, inner inertia 1..4 (IN_I_A),
// standard (T_STD) and hydraulic damping (HYDRO_T).
enum TRotaryKind : int { KindGeneral = 0, KindStd = 5, KindHydro = 6, RotaryKindCount = 7 };

struct TRotaryCalcValues
{
    double TimePer90 = 0;   // s
    double Fsa = 0;         // thrust A, N
    double Fsb = 0;         // thrust B, N
    double Fr = 0;          // radial load, N
    double M = 0;           // load moment, N.m
    double Energy[RotaryKindCount] = {};          // J, by kind
    double RequiredTorque[RotaryKindCount] = {};  // N.m, by kind
};

extern TWizRec RotaryRecord;
extern std::vector<TRotaryJudgeRow> RotaryJudgeRows;
extern TRotaryCalcValues RotaryCalcValues;
// The series condition of the first page ("A.STD_ID IN (?,?)", "A.SERIES_ID=?")
// with its values, bound; empty for all series.
extern QString RotarySeriesFilter;
extern QVariantList RotarySeriesParams;
extern QString RotaryQueryText;   // the last candidate SQL

// The resistive torque of the record: flag, torque (N.m) and its safety rate.
// The torque is the double in the eight bytes after the flag.
bool HasResistTorque(const TWizRec &rec);
double ResistTorque(const TWizRec &rec);
double ResistSafetyRate(const TWizRec &rec);
void SetResistTorque(TWizRec &rec, bool has, double torque, double safetyRate);

// Empties what a run reads (the opening degrees become 100).
void ClearRotaryInput(TWizRec &rec);

// The candidates of the last judgement, a copy taken when it ran: marking,
// the grid and the report read it. Never null.
TClientDataSet *RotaryCandidates();
QString RotaryCandidateSql(int areaProduct, const QString &seriesFilter);

// False when the query fails or the record cannot be judged (rotating load
// with a rotation time or angle of 0); the rows are then left as they were.
bool JudgeRotaryCandidates(const TWizRec &rec);
// Marks and comment codes from the flags of the last judgement.
bool MarkRotaryCandidates(const TWizRec &rec);

// Output torque of a catalogue torque table at pressure p; -1 when p is
// outside min..max or the table has no point for it. Rounded to dot decimals.
double RotaryOutputTorque(const TClientDataSet &row, double p);

// The kinetic energy the stop takes from a row of that kind swinging 90 deg
// in t90 s (end speed pi / t90; the damped kinds run slower), J the inertia
// the row moves; 0 for t90 = 0.
double RotaryStopEnergy(int kind, double inertia, double t90);
// The shortest time per 90 deg whose energy that stop takes, on the grid the
// result box shows (4 digits, at most 3 decimals), so that the time shown
// passes when typed back; -1 when no time does (a standard row whose
// energy stays above the allowable at any slower swing) or for the hydraulic kind.
double RotarySuggestTime(int kind, double inertia, double allowEnergy);

// |sin a| or |cos a| x mass x distance x g / 1000, a in degrees.
double SinLoadMoment(double angle, double distance, double mass);
double CosLoadMoment(double angle, double distance, double mass);
double SinLoadForce(double angle, double mass);
double CosLoadForce(double angle, double mass);

// The result page's value texts of a run, in base units: "-" for a value
// the run has not (a static load shows only the required torque).
struct TRotaryCalcTexts
{
    QString RequiredTorque, TimePer90, Energy, Fsa, Fsb, Fr, M;
};
TRotaryCalcTexts RotaryCalcTexts(const TRotaryCalcValues &v, bool staticLoad);

// The changes of the result page's switches: an outer guide takes the load
// off the actuator; "Select type" fails every row whose shown torque is
// below a required torque.
void ApplyOuterGuide(TRotaryJudgeRow &row);
void ApplyTypeSelection(TRotaryJudgeRow &row, double shownTorque);

// The first page: the type condition of the drive and speed-control rows
// (-1 for a grid that is off; empty when both are off), the series condition
// with its bound value, and the number of the guide picture.
QString RotaryTypeCondition(int driveFilter, int speedFilter);
void SetRotarySeriesCondition(const QString &seriesUniId);
int RotaryGuidePicture(bool allType, bool driveOn, bool speedOn, int driveRow, int speedRow);

// Group captions: "#" marks a line break. The pieces joined with CR, a blank
// start dropped; the text itself when nothing is left.
QString SplitHashLines(const QString &text);
int CountHashMarks(const QString &text);

// The texts of one result row (grid and report) for the candidate the
// dataset's cursor stands on: Cells[5..15] and [21] as shown; the codes of
// columns 16 to 20 (load, torque, speed, energy, comment), -1 where "-" is
// shown. The outer-guide and type-selection changes are applied first.
struct TRotaryResultRow
{
    QString Cells[23];
    int Codes[5] = {};   // columns 16..20
};
TRotaryResultRow RotaryResultRow(const TClientDataSet &candidate, TRotaryJudgeRow &row, const TWizRec &rec,
                                 bool typeSelection);
