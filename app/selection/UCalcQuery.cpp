/*
 * Turns the query descriptors into SQL with bound values, maps circuit codes to effective-area
 * columns, and creates, empties and snapshots the shared selection workspace. Text values travel
 * through the conditions as sealed tokens; the builders join the whole statement first and
 * BindSqlParams then swaps the tokens for placeholders, and the controller's shared query runs the
 * result. The speed-controller and quick-exhaust columns both hang on the number FlowPattern
 * gives. CreateCalcWorkspace has to run before a stage uses the candidate datasets, and
 * FreeCalcWorkspace leaves them null again.
 */
#include "UCalcQuery.h"
#include "UCalcWizRec.h"
#include "UClientDataSet.h"
#include "UGolbalCtrl.h"
#include "UWrapCOMDM_ICOM.h"

#include <cmath>
#include <limits>

TQryOutRec CylinderQuery;
TQryOutRec ValveQuery;
TQryOutRec SpeedControllerLQuery;
TQryOutRec SpeedControllerRQuery;
TQryOutRec QuickExhaustQuery;
TQryOutRec TubeQuery;
TQryOutRec FittingQuery;

QStringList ExcludedValves;
std::array<QStringList, 4> SizingLists;

// Null until CreateCalcWorkspace runs and again after FreeCalcWorkspace, so a stage may
// dereference these only between the two.
std::unique_ptr<TClientDataSet> CylinderCandidates;
std::unique_ptr<TClientDataSet> ValveCandidates;
std::unique_ptr<TClientDataSet> SpeedControllerLCandidates;
std::unique_ptr<TClientDataSet> QuickExhaustCandidates;
std::unique_ptr<TClientDataSet> SpareCandidates;
std::unique_ptr<TClientDataSet> TubeCandidates;
std::unique_ptr<TClientDataSet> SpeedControllerRCandidates;
std::unique_ptr<TClientDataSet> FittingCandidates;

// ClearConditionLists, CreateCalcWorkspace and FreeCalcWorkspace leave these texts alone; an old
// text stays until it is overwritten.
TSqlText CylinderSeriesSql;
TSqlText ValveSeriesSql;
TSqlText TubeSeriesSql;
TSqlText ValveCandidateSql;
TSqlText TubeCandidateSql;


namespace {

// A token is the value's UTF-8 bytes in hexadecimal between these two
// private-use characters, which no SQL text of the program holds (and
// which the gateway does not use as marks of its own).
constexpr QChar TokenStart(0xE000);
constexpr QChar TokenEnd(0xE001);

// Points at the owning globals, not at the datasets, so one loop can create or reset them. A
// candidate dataset left out here would stay null after CreateCalcWorkspace.
const std::array<std::unique_ptr<TClientDataSet> *, 8> &CandidateSets()
{
    static const std::array<std::unique_ptr<TClientDataSet> *, 8> sets{
        &CylinderCandidates, &ValveCandidates, &SpeedControllerLCandidates, &QuickExhaustCandidates,
        &SpareCandidates,    &TubeCandidates,  &SpeedControllerRCandidates, &FittingCandidates};
    return sets;
}

// A descriptor left out here would keep its old conditions when ClearConditionLists runs.
const std::array<TQryOutRec *, 7> &Descriptors()
{
    static const std::array<TQryOutRec *, 7> all{&CylinderQuery,     &ValveQuery, &SpeedControllerLQuery,
                                                 &SpeedControllerRQuery, &QuickExhaustQuery, &TubeQuery,
                                                 &FittingQuery};
    return all;
}

bool IsOneOf(const QString &code, const char *a, const char *b)
{
    return code == QLatin1String(a) || code == QLatin1String(b);
}

// An empty column name means nothing lies on the flow path; it gives 0 without asking the dataset
// for a field.
double ColumnValue(const QString &column, const TClientDataSet &dataSet)
{
    return column.isEmpty() ? 0.0 : dataSet.FieldByName(column).AsFloat();
}

} // namespace

// ------------------------------------------------------------- SQL texts

QString TSqlText::Literal() const
{
    return InlineSqlParams(Sql, Params);
}

QString SqlParam(const QString &value)
{
    // Hexadecimal leaves only 0-9 and a-f between the marks, so no quote, "?" or mark inside a
    // value can end the token early. "A'1" becomes 412731 between the two marks.
    return TokenStart + QString::fromLatin1(value.toUtf8().toHex()) + TokenEnd;
}

QString SqlNumber(double value)
{
    // SQL has no literal for these: NaN becomes NULL (no comparison with it
    // holds), an infinity the largest finite number of its sign.
    if (std::isnan(value))
        return QStringLiteral("NULL");
    // Uses 17 digits, not 15: rounded to 15 digits the largest double becomes
    // 1.79769313486232e+308, which is above the double range.
    if (std::isinf(value))
        return QString::number(value > 0 ? std::numeric_limits<double>::max()
                                         : std::numeric_limits<double>::lowest(), 'g', 17);
    return QString::number(value, 'g', 15);
}

TSqlText BindSqlParams(const QString &text)
{
    // Copies plain text up to a token, writes "?" and decodes the value, then goes on behind the
    // end mark. "A = [41] AND B = [42]", with brackets for the marks, gives "A = ? AND B = ?" and
    // the values "A", "B".
    TSqlText out;
    out.Sql.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype start = text.indexOf(TokenStart, pos);
        const qsizetype end = start < 0 ? -1 : text.indexOf(TokenEnd, start + 1);
        // Reached when no token is left, and also for a start mark without an end mark; either way
        // the rest is copied unchanged.
        if (end < 0) {
            out.Sql += QStringView(text).mid(pos);
            break;
        }
        out.Sql += QStringView(text).mid(pos, start - pos);
        out.Sql += '?';
        out.Params << QString::fromUtf8(
            QByteArray::fromHex(QStringView(text).mid(start + 1, end - start - 1).toLatin1()));
        pos = end + 1;
    }
    return out;
}

TSqlText BuildQuerySqlPartial(const TQryOutRec &query, bool all)
{
    QString text = query.SelectText;
    // With three conditions and all false, the first two are written. With a single condition that
    // is dropped, or with none, the text gets no WHERE.
    const qsizetype count = all ? query.Conditions.size() : std::max<qsizetype>(0, query.Conditions.size() - 1);
    for (qsizetype i = 0; i < count; ++i)
        text += (i == 0 ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + query.Conditions.at(i);
    // Binding comes last, over select, conditions and order clause together, because values match
    // their placeholders by position only.
    text += ' ' + query.OrderText;
    return BindSqlParams(text);
}

TSqlText BuildQuerySql(const TQryOutRec &query)
{
    return BuildQuerySqlPartial(query, true);
}

TSqlText SeriesQuerySql(const char *table, const TQryOutRec &query, const QString &extra)
{
    QString text = QStringLiteral("SELECT UniID,ParentID,SeriesNo,SeriesMst,SeriesDir FROM SeriesMst WHERE "
                                  "SeriesMst.UniID IN (SELECT SERIESID FROM ")
                   + QLatin1String(table);
    // The conditions filter the inner select on the table, not SeriesMst. The extra text lands
    // inside the same parenthesis, so it must bring its own leading blank and its AND, or WHERE
    // when there are no conditions. Its tokens are bound along with the others.
    for (qsizetype i = 0; i < query.Conditions.size(); ++i)
        text += (i == 0 ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + query.Conditions.at(i);
    return BindSqlParams(text + extra + QStringLiteral(") ORDER BY ") + GetRegionField());
}

bool OpenQuerySql(const TSqlText &sql)
{
    // False without a controller, which is why CountRows can use GolbalCtrl unchecked once this
    // has succeeded.
    return GolbalCtrl && GolbalCtrl->OpenQuery(sql.Sql, sql.Params);
}

int CountRows(const TQryOutRec &query)
{
    // A query that cannot run is an error, not an empty result.
    if (!OpenQuerySql(BuildQuerySql(query)))
        return CountRowsFailed;
    try {
        TClientDataSet &ds = *GolbalCtrl->QueryDataSet;
        ds.First();
        // A count query returns a row even when it counts zero, so a missing row is reported as a
        // failure and not as 0.
        if (ds.Eof())
            return CountRowsFailed;
        return ds.FieldByName(QStringLiteral("RecordCount")).AsInteger();
    } catch (const std::exception &) {
        return CountRowsFailed;
    }
}

QString TextAfterDash(const QString &text)
{
    // Cuts at the first dash only: "A-B-C" gives "B-C".
    const qsizetype dash = text.indexOf('-');
    return dash < 0 ? text : text.mid(dash + 1);
}

// ----------------------------------------------------- flow-path columns

QString ValveAreaColumn(const QString &cylinder, bool push)
{
    // C02 mirrors C01: the column one uses for push the other uses for return. Other cylinder
    // codes read AREA_AEA in both directions.
    if (cylinder == QLatin1String("C01"))
        return push ? QStringLiteral("AREA_PA") : QStringLiteral("AREA_AEA");
    if (cylinder == QLatin1String("C02"))
        return push ? QStringLiteral("AREA_AEA") : QStringLiteral("AREA_PA");
    return QStringLiteral("AREA_AEA");
}

double ValveAreaValue(const QString &cylinder, bool push, const TClientDataSet &dataSet)
{
    return ColumnValue(ValveAreaColumn(cylinder, push), dataSet);
}

// For K02 to K05 this is true exactly where QuickExhaustAreaField picks AREA_OUT_EXH, given a
// speed-controller code. The two must be changed together.
bool UsesQuickExhaustPath(const QString &cylinder, const QString &quick, const QString &speedCon, bool push)
{
    Q_UNUSED(speedCon);
    if (quick == QLatin1String("K01"))
        return false;
    if (IsOneOf(cylinder, "C01", "C02"))
        return push ? cylinder == QLatin1String("C02") : cylinder == QLatin1String("C01");
    // K03 and K05 give true for push and false for return; K02 and K04 the reverse.
    return push ? !IsOneOf(quick, "K02", "K04") : !IsOneOf(quick, "K03", "K05");
}

int FlowPattern(const QString &cylinder, const QString &quick, const QString &speedCon, bool push)
{
    if (speedCon.isEmpty())
        return 0;
    // Each cylinder group owns four numbers: the base, plus 2 with a quick-exhaust valve, plus 1
    // for return. C02 with K04 on return gives 9 + 2 + 1 = 12. The switches below depend on this
    // numbering.
    int base = 1;
    if (cylinder == QLatin1String("C01"))
        base = 5;
    else if (cylinder == QLatin1String("C02"))
        base = 9;
    return base + (quick == QLatin1String("K01") ? 0 : 2) + (push ? 0 : 1);
}

QString SpeedControllerAreaField(const QString &cylinder, const QString &quick, const QString &speedCon, bool push)
{
    static const QString freeArea = QStringLiteral("AREA_FREE");
    static const QString control = QStringLiteral("AREA_CONTROL");
    const bool s02 = speedCon == QLatin1String("S02");
    const bool s03 = speedCon == QLatin1String("S03");
    const bool s04 = speedCon == QLatin1String("S04");
    const bool k35 = IsOneOf(quick, "K03", "K05");
    const bool k24 = IsOneOf(quick, "K02", "K04");
    // Patterns share a case where C02 in one direction behaves like C01 in the other, such as 5
    // (C01 push) and 10 (C02 return). Codes that match no branch give an empty name, which
    // SpeedControllerAreaValue turns into 0.
    switch (FlowPattern(cylinder, quick, speedCon, push)) {
    case 1:
    case 2:
        return s02 ? freeArea : s03 ? control : QString();
    // From here on with a quick-exhaust valve, its code or the pattern alone decides; the
    // speed-controller code only had to be non-empty.
    case 3:
        return k35 ? freeArea : k24 ? control : QString();
    case 4:
        return k35 ? control : k24 ? freeArea : QString();
    case 5:
    case 10:
        // S04 gives AREA_CONTROL here and in the next group, so in both directions, while S02 and
        // S03 swap columns with the direction.
        return s02 || s04 ? control : s03 ? freeArea : QString();
    case 6:
    case 9:
        return s02 ? freeArea : s03 || s04 ? control : QString();
    case 7:
    case 12:
        return control;
    case 8:
    case 11:
        return freeArea;
    default:
        return QString();
    }
}

QString QuickExhaustAreaField(const QString &cylinder, const QString &quick, const QString &speedCon, bool push)
{
    static const QString inOut = QStringLiteral("AREA_IN_OUT");
    static const QString outExh = QStringLiteral("AREA_OUT_EXH");
    const bool k35 = IsOneOf(quick, "K03", "K05");
    const bool k24 = IsOneOf(quick, "K02", "K04");
    // Patterns without a quick-exhaust valve (1, 2, 5, 6, 9, 10) and 0 fall to the default and
    // give an empty name.
    switch (FlowPattern(cylinder, quick, speedCon, push)) {
    case 3:
        return k35 ? outExh : k24 ? inOut : QString();
    case 4:
        return k35 ? inOut : k24 ? outExh : QString();
    case 7:
    case 12:
        return inOut;
    case 8:
    case 11:
        return outExh;
    default:
        return QString();
    }
}

double SpeedControllerAreaValue(const QString &cylinder, const QString &quick, const QString &speedCon, bool push,
                                const TClientDataSet &dataSet)
{
    return ColumnValue(SpeedControllerAreaField(cylinder, quick, speedCon, push), dataSet);
}

double QuickExhaustAreaValue(const QString &cylinder, const QString &quick, const QString &speedCon, bool push,
                             const TClientDataSet &dataSet)
{
    return ColumnValue(QuickExhaustAreaField(cylinder, quick, speedCon, push), dataSet);
}

// ------------------------------------------------------------- workspace

void ClearConditionLists()
{
    // Only the conditions go; SelectText and OrderText stay, so a descriptor can be filled again
    // at once.
    for (TQryOutRec *q : Descriptors())
        q->Conditions.clear();
    ExcludedValves.clear();
    for (QStringList &list : SizingLists)
        list.clear();
}

void CreateCalcWorkspace()
{
    ClearConditionLists();
    RenewWizRecStreams();
    // Datasets that already exist are kept with their rows, so a repeated call does not empty
    // them.
    for (std::unique_ptr<TClientDataSet> *set : CandidateSets())
        if (!*set)
            *set = std::make_unique<TClientDataSet>();
}

void FreeCalcWorkspace()
{
    ClearConditionLists();
    FreeWizRecStreams();
    for (std::unique_ptr<TClientDataSet> *set : CandidateSets())
        set->reset();
}

namespace {
// Elements 4 to 7 are left out, so a restore leaves their current values standing.
constexpr std::array<int, 8> SnapshotValues{0, 1, 2, 3, 8, 9, 10, 11};
}

void SaveChosenModels(const TWizRec &rec, TCalcResultRec &snapshot)
{
    // The areas come from the global CalcResultRec, the models from rec; both must belong to the
    // same selection when this is called.
    for (int i : SnapshotValues)
        snapshot.Values[std::size_t(i)] = CalcResultRec.Values[std::size_t(i)];
    snapshot.SelectValveID = rec.SelectValveID;
    snapshot.LOD_VALVE = rec.LOD_VALVE.Get();
    snapshot.LOD_MANIHOLD = rec.LOD_MANIHOLD.Get();
    snapshot.LOD_SILENCER = rec.LOD_SILENCER.Get();
    snapshot.SelectSilenserID = rec.SelectSilenserID;
    snapshot.SelectTubeID = rec.SelectTubeID;
    snapshot.LOD_TUBE = rec.LOD_TUBE.Get();
    snapshot.SelectSPD_RID = rec.SelectSPD_RID;
    snapshot.SelectSPD_LID = rec.SelectSPD_LID;
    snapshot.LOD_SPDCONT_L = rec.LOD_SPDCONT_L.Get();
    snapshot.LOD_SPDCONT_R = rec.LOD_SPDCONT_R.Get();
    snapshot.SelectQuickID = rec.SelectQuickID;
    snapshot.LOD_QUICK = rec.LOD_QUICK.Get();
    snapshot.SelectTubeDoutT = rec.SelectTubeDoutT.Get();
    snapshot.SelectTubeDout = rec.SelectTubeDout;
}

void RestoreChosenModels(const TCalcResultRec &snapshot, TWizRec &rec)
{
    for (int i : SnapshotValues)
        CalcResultRec.Values[std::size_t(i)] = snapshot.Values[std::size_t(i)];
    rec.SelectValveID = snapshot.SelectValveID;
    rec.LOD_VALVE.Set(snapshot.LOD_VALVE);
    rec.LOD_MANIHOLD.Set(snapshot.LOD_MANIHOLD);
    rec.LOD_SILENCER.Set(snapshot.LOD_SILENCER);
    rec.SelectSilenserID = snapshot.SelectSilenserID;
    rec.SelectTubeID = snapshot.SelectTubeID;
    // The snapshot holds one tube, so a second tube that differed when it was saved is replaced by
    // the first.
    rec.SelectTubeID2 = snapshot.SelectTubeID;
    rec.LOD_TUBE.Set(snapshot.LOD_TUBE);
    rec.LOD_TUBE2.Set(snapshot.LOD_TUBE);
    rec.SelectSPD_RID = snapshot.SelectSPD_RID;
    rec.SelectSPD_LID = snapshot.SelectSPD_LID;
    rec.LOD_SPDCONT_L.Set(snapshot.LOD_SPDCONT_L);
    rec.LOD_SPDCONT_R.Set(snapshot.LOD_SPDCONT_R);
    rec.SelectQuickID = snapshot.SelectQuickID;
    rec.LOD_QUICK.Set(snapshot.LOD_QUICK);
    rec.SelectTubeDoutT.Set(snapshot.SelectTubeDoutT);
    rec.SelectTubeDout = snapshot.SelectTubeDout;
}
