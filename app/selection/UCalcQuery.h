#pragma once
// Catalogue query descriptors of the selection services, the SQL built from
// them, the catalogue columns of the effective area on a circuit's flow
// path, and the workspace a selection screen holds from its set-up to its
// close.
#include "UCalcResult.h"
#include "UCommUnit.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <memory>

class TClientDataSet;
struct TWizRec;

// ------------------------------------------------------------ SQL texts

// SQL text with the values of its "?" placeholders, in order.
struct TSqlText
{
    QString Sql;
    QVariantList Params;

    bool IsEmpty() const { return Sql.isEmpty(); }
    // The text with the values written in as escaped SQL literals, for the
    // texts that travel as plain text (SpconLBaseSql and its neighbours).
    QString Literal() const;
    bool operator==(const TSqlText &) const = default;
};

// A text value inside a condition. Codes, series keys and names come from
// records, design files and the language file: they stay a sealed token in
// the condition text and become a bound parameter when the SQL is built,
// so no value ever changes what the SQL does.
QString SqlParam(const QString &value);
// A number inside a condition, in the C locale (general form, 15 digits);
// NaN is NULL, an infinity the largest finite number of its sign.
QString SqlNumber(double value);
// The text with every token replaced by "?" and its value appended.
TSqlText BindSqlParams(const QString &text);

// The select text; then for each condition " WHERE" before the first and
// " AND" before every other, a blank and the condition; then a blank and the
// order clause.
TSqlText BuildQuerySql(const TQryOutRec &query);
// The same; with all false the last condition is left out.
TSqlText BuildQuerySqlPartial(const TQryOutRec &query, bool all);

// The RecordCount column of the descriptor's count query, run through the
// controller's shared query; CountRowsFailed when the query cannot run.
inline constexpr int CountRowsFailed = -1;
int CountRows(const TQryOutRec &query);

// Runs the text through the controller's shared query (OpenQuery).
bool OpenQuerySql(const TSqlText &sql);

// The series that hold rows of the table under the descriptor's conditions
// (and the extra text after them), ordered by the region column.
TSqlText SeriesQuerySql(const char *table, const TQryOutRec &query, const QString &extra = QString());

// The part after the first "-", or the whole text when there is none.
QString TextAfterDash(const QString &text);

// ---------------------------------------------------- flow-path columns

// The valve's effective-area column on the flow path.
QString ValveAreaColumn(const QString &cylinder, bool push);
double ValveAreaValue(const QString &cylinder, bool push, const TClientDataSet &dataSet);
// Whether the flow runs through the quick-exhaust valve.
bool UsesQuickExhaustPath(const QString &cylinder, const QString &quick, const QString &speedCon, bool push);
// 0 without a speed-controller code; else 1..12 by cylinder, quick-exhaust
// valve and direction.
int FlowPattern(const QString &cylinder, const QString &quick, const QString &speedCon, bool push);
// The M_SPECON column of the effective area on the flow path: AREA_FREE or
// AREA_CONTROL for the speed controller, AREA_IN_OUT or AREA_OUT_EXH for the
// quick-exhaust valve; empty when none lies on it.
QString SpeedControllerAreaField(const QString &cylinder, const QString &quick, const QString &speedCon, bool push);
QString QuickExhaustAreaField(const QString &cylinder, const QString &quick, const QString &speedCon, bool push);
// That column of the dataset's current row; 0 when the column is empty.
double SpeedControllerAreaValue(const QString &cylinder, const QString &quick, const QString &speedCon, bool push,
                                const TClientDataSet &dataSet);
double QuickExhaustAreaValue(const QString &cylinder, const QString &quick, const QString &speedCon, bool push,
                             const TClientDataSet &dataSet);

// ------------------------------------------------------------ workspace

// The query descriptors.
extern TQryOutRec CylinderQuery;           // M_CYLINDER
extern TQryOutRec ValveQuery;              // M_VALVE
extern TQryOutRec SpeedControllerLQuery;   // M_SPECON, the L side or both sides
extern TQryOutRec SpeedControllerRQuery;   // M_SPECON, the R side
extern TQryOutRec QuickExhaustQuery;       // M_SPECON, quick-exhaust valves
extern TQryOutRec TubeQuery;               // M_TUBE
extern TQryOutRec FittingQuery;            // M_JOINT

// Work lists: "ID <> n" of the valves the valve choice rejected, and the
// four lists of the automatic sizing.
extern QStringList ExcludedValves;
extern std::array<QStringList, 4> SizingLists;

// Candidate rows a stage walks while other queries run.
extern std::unique_ptr<TClientDataSet> CylinderCandidates;
extern std::unique_ptr<TClientDataSet> ValveCandidates;
extern std::unique_ptr<TClientDataSet> SpeedControllerLCandidates;
extern std::unique_ptr<TClientDataSet> QuickExhaustCandidates;
extern std::unique_ptr<TClientDataSet> SpareCandidates;
extern std::unique_ptr<TClientDataSet> TubeCandidates;
extern std::unique_ptr<TClientDataSet> SpeedControllerRCandidates;
extern std::unique_ptr<TClientDataSet> FittingCandidates;

// Texts one stage hands to the next.
extern TSqlText CylinderSeriesSql;
extern TSqlText ValveSeriesSql;
extern TSqlText TubeSeriesSql;
extern TSqlText ValveCandidateSql;
extern TSqlText TubeCandidateSql;

// CalcResultRec (UCalcResult) holds the calculated and chosen effective areas
// (TCalcResultRec::ValueIndex).

// Empties the condition lists of the seven descriptors and the work lists
// (the screens do so before a new diagnosis).
void ClearConditionLists();
// Empty condition and work lists, two new empty streams for MyWizRec, and
// each candidate dataset that does not exist yet.
void CreateCalcWorkspace();
// Frees what CreateCalcWorkspace made.
void FreeCalcWorkspace();

// Elements 0 to 3 and 8 to 11 of CalcResultRec and the chosen valve, silencer,
// tube, speed controllers and quick-exhaust valve, into a snapshot and back.
// Restoring writes the one tube into both tube fields.
void SaveChosenModels(const TWizRec &rec, TCalcResultRec &snapshot);
void RestoreChosenModels(const TCalcResultRec &snapshot, TWizRec &rec);
