/*
 * Chooses the valve with its silencer, and the tube, in two stages each. A Prepare call turns the
 * area budget into a condition on the shared ValveQuery or TubeQuery and checks that rows are
 * left; the Select call then opens the models of one series and takes the first acceptable row.
 * CalcResultRec.Values carries the port, path, valve and device areas from step to step, so the
 * valve and the flow control must be chosen before the tube is prepared. Areas in series combine
 * by adding their reciprocal squares.
 */
#include "UValveTubeSelect.h"
#include "UCalcQuery.h"
#include "UClientDataSet.h"
#include "UGolbalCtrl.h"
#include "USelectionCalc.h"
#include "UWizRec.h"

#include <cmath>

namespace {

// This is 3.14159 / 4, slightly below the exact quarter of pi. Bores are accepted by comparing
// areas with a limit, so other digits could change a borderline choice.
constexpr double kValveQuarterPi = 0.7853975;

bool Finite(double v) { return std::isfinite(v); }

QString FieldText(const TClientDataSet &ds, const char *field)
{
    return ds.FieldByName(QLatin1String(field)).AsString();
}

double FieldNumber(const TClientDataSet &ds, const char *field)
{
    return ds.FieldByName(QLatin1String(field)).AsFloat();
}

// "Read as an integer": the whole part (0.4 reads as 0).
bool NonZeroWhole(double v) { return std::trunc(v) != 0; }

// The bore's cross-section reduced by the friction along the length. With d 10, length 1000 and
// lambda 0.03 the root is sqrt(3 + 1) = 2, so 78.54 becomes 39.27. The bore is a divisor, so
// callers must pass a positive d.
double GrossTubeArea(double d, double length, double lambda)
{
    return d * d * kValveQuarterPi / std::sqrt(lambda * length / d + 1.0);
}

// Removes one entry at most and returns at once; further entries with the same text stay.
void RemoveFirstContaining(QStringList &list, const QString &text)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).contains(text)) {
            list.removeAt(i);
            return;
        }
}

// The first bore of the class whose area over the length reaches the
// required area; 0 when none does. False when the query cannot run.
bool SmallestTubeBore(const char *classCondition, double lambda, double length, double required, double &bore)
{
    // The class condition and the order go on a copy, so the shared TubeQuery keeps only what
    // applies to both classes.
    TQryOutRec q = TubeQuery;
    q.SelectText = QStringLiteral("SELECT DIAMETER_IN FROM M_TUBE");
    q.Conditions << QLatin1String(classCondition);
    q.OrderText = QStringLiteral("ORDER BY DIAMETER_IN");
    bore = 0;
    if (!OpenQuerySql(BuildQuerySql(q)))
        return false;
    try {
        TClientDataSet &ds = *GolbalCtrl->QueryDataSet;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const double d = FieldNumber(ds, "DIAMETER_IN");
            // The test on d comes first because GrossTubeArea divides by it.
            if (d > 0 && GrossTubeArea(d, length, lambda) >= required) {
                bore = d;
                return true;
            }
        }
        // True with a bore of 0 means the query ran but no bore is large enough, and the caller
        // then leaves this class out.
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace

// The port chosen here and the length chosen in TubePathLength must belong together: the head port
// goes with LENGTH_R, the rod port with LENGTH_L. C01 and C02 ignore push, other cylinders follow
// it.
QString CylinderPortAreaField(const QString &cylinder, bool push)
{
    if (cylinder == QLatin1String("C01"))
        return QStringLiteral("AREA_HEAD_IN");
    if (cylinder == QLatin1String("C02"))
        return QStringLiteral("AREA_ROD_IN");
    return push ? QStringLiteral("AREA_ROD_IN") : QStringLiteral("AREA_HEAD_IN");
}

// A closed data set or an absent column gives 0, which RequiredValveArea then refuses for a
// positive path area.
double CylinderPortAreaValue(const QString &cylinder, bool push, const TClientDataSet &dataSet)
{
    const QString column = CylinderPortAreaField(cylinder, push);
    if (!dataSet.Active() || !dataSet.FindField(column))
        return 0;
    return dataSet.FieldByName(column).AsFloat();
}

// Solves 1/t² = 1/m² + k/area² for the valve area. With m 5, t 3 and k 4 the result is 15 * sqrt(4
// / 16) = 7.5. A path area that reaches the port area leaves nothing for the valve and returns
// false.
bool RequiredValveArea(double m, double t, double k, double &area)
{
    area = 0;
    if (!Finite(m) || !Finite(t) || !Finite(k) || k <= 0)
        return false;
    if (t <= 0)
        return true;
    if (m * m - t * t <= 0)
        return false;
    area = m * t * std::sqrt(k / (m * m - t * t));
    return Finite(area);
}

// The tube gets what port, valve and device leave of 1/t²: with m, e and a at 10 and t at 5 that
// is 0.04 - 0.03 = 0.01, an area of 10. A device area of 0 or less is left out of the sum.
bool RequiredTubeArea(double m, double e, double t, double a, double &area)
{
    area = 0;
    if (!Finite(m) || !Finite(e) || !Finite(t) || !Finite(a))
        return false;
    if (t <= 0)
        return true;
    if (m <= 0 || e <= 0)
        return false;
    const double budget = 1 / (t * t) - 1 / (m * m) - 1 / (e * e) - (a > 0 ? 1 / (a * a) : 0.0);
    if (!(budget > 0))
        return false;
    area = 1 / std::sqrt(budget);
    return Finite(area);
}

double TubePathLength(const TWizRec &rec)
{
    const QString cyl = rec.CYLINDER_CTG.Get();
    if (cyl == QLatin1String("C01"))
        return rec.LENGTH_R;
    if (cyl == QLatin1String("C02"))
        return rec.LENGTH_L;
    return rec.PUSH_PULL ? rec.LENGTH_L : rec.LENGTH_R;
}

// Returns 0 when a series is left, 2 when no valve can meet the path area and -1 when the
// catalogue cannot be queried. Code 1 of the calculation becomes 2, codes from 2 up are raised by
// 90, so 3 gives 93, and an exception gives 99.
int PrepareValveSeries(TWizRec &rec)
{
    const QString cyl = rec.CYLINDER_CTG.Get();
    const bool push = rec.PUSH_PULL;
    auto &values = CalcResultRec.Values;
    // Taken from the current row of the cylinder list, so it has to be read before closeCandidates
    // runs.
    const double m = CylinderCandidates ? CylinderPortAreaValue(cyl, push, *CylinderCandidates) : 0.0;
    values[TCalcResultRec::CylinderPortArea] = m;
    const auto closeCandidates = [] {
        if (CylinderCandidates)
            CylinderCandidates->Close();
    };
    TSelectionCalcResult run;
    try {
        run = RunSelectionCalc(TSelectionCalcKind::ValvePath, rec);
    } catch (const std::exception &) {
        closeCandidates();
        return 99;
    }
    closeCandidates();
    if (run.Code == 1)
        return 2;
    if (run.Code >= 2)
        return run.Code + 90;
    const double t = run.PathArea;
    values[TCalcResultRec::PathArea] = t;

    const double asspi = CalcBaseValue("Asspi");
    const double aspip = CalcBaseValue("Aspip");
    const double aqspi = CalcBaseValue("Aqspi");
    const double aqpip = CalcBaseValue("Aqpip");
    const bool quickPath = UsesQuickExhaustPath(cyl, rec.QUICK_CTG.Get(), rec.SPDCONT_CTG.Get(), push);
    const auto inv2 = [](double v) { return v != 0 ? 1 / (v * v) : 0.0; };
    // k collects the parts that are sized as ratios of the valve area: 1 for the valve, 1/pip² for
    // the tube and, unless the code is S01, 1/spi² for the flow control. Ratios of 0.5 for both
    // give 4 + 4 + 1 = 9. A ratio of 0 adds nothing.
    double k = quickPath ? inv2(aqpip) : inv2(aspip);
    if (rec.SPDCONT_CTG.Get() != QLatin1String("S01"))
        k += quickPath ? inv2(aqspi) : inv2(asspi);
    k += 1;
    double av = 0;
    if (!RequiredValveArea(m, t, k, av))
        return 2;
    values[TCalcResultRec::RequiredValveArea] = av;

    const QString c = ValveAreaColumn(cyl, push);
    // ValveQuery outlives this call, so the limit of an earlier preparation is taken out before
    // the new one is added.
    RemoveFirstContaining(ValveQuery.Conditions, QStringLiteral("AREA_SIL_AEA"));
    // Either area may reach the limit, and the parentheses keep the two alternatives together as
    // one condition.
    ValveQuery.Conditions << QStringLiteral("(AREA_SIL_AEA >=") + SqlNumber(av) + QStringLiteral(" or ") + c
                                 + QStringLiteral(">=") + SqlNumber(av) + ')';
    TQryOutRec count = ValveQuery;
    count.SelectText = QStringLiteral("SELECT Count(*) As RecordCount FROM M_VALVE");
    count.OrderText.clear();
    const int n = CountRows(count);
    // A failed count is told apart before the test for no rows, so that a catalogue error is not
    // reported as a missing valve.
    if (n == CountRowsFailed)
        return -1;
    if (n <= 0)
        return 2;

    ValveSeriesSql = SeriesQuerySql("M_VALVE", ValveQuery);
    TQryOutRec ids = ValveQuery;
    ids.SelectText = QStringLiteral("SELECT SERIESID FROM M_VALVE");
    ids.OrderText.clear();
    TSqlText inner = BuildQuerySql(ids);
    // Only the text is wrapped. The wrapper adds no placeholder, so the values bound in inner
    // still match theirs in order.
    inner.Sql = QStringLiteral("SELECT UniID FROM SeriesMst WHERE SeriesMst.UniID IN (") + inner.Sql.trimmed() + ')';
    if (!OpenQuerySql(inner))
        return -1;
    return GolbalCtrl->QueryDataSet->IsEmpty() ? 2 : 0;
}

// An earlier silencer is cleared before the lookup, so false leaves rec without one. queryFailed
// tells a query that could not run from one without rows.
bool ChooseSilencer(TWizRec &rec, const TClientDataSet &valveRow, bool &queryFailed)
{
    queryFailed = false;
    rec.SelectSilenserID = 0;
    rec.LOD_SILENCER.Clear();
    // The exhaust port's type is turned into the silencer's: RC needs R, as in ThreadFits, and C
    // is looked up as F. Other types are used unchanged.
    QString port = FieldText(valveRow, "TYPE_DIAMETER_EA");
    if (port == QLatin1String("C"))
        port = QStringLiteral("F");
    else if (port == QLatin1String("RC"))
        port = QStringLiteral("R");
    const QString sql = QStringLiteral("SELECT ID, M_Name FROM M_SIL WHERE TYPE_DIAMETER=") + SqlParam(port)
                        + QStringLiteral(" AND DIAMETER=") + SqlNumber(FieldNumber(valveRow, "DIAMETER_EA"))
                        + QStringLiteral(" AND ") + GetRegionField()
                        + QStringLiteral("=1 ORDER BY TYPE_SILENCER,AREA DESC");
    if (!OpenQuerySql(BindSqlParams(sql))) {
        queryFailed = true;
        return false;
    }
    TClientDataSet &ds = *GolbalCtrl->QueryDataSet;
    ds.First();
    if (ds.Eof())
        return false;
    rec.SelectSilenserID = ds.FieldByName(QStringLiteral("ID")).AsInteger();
    rec.LOD_SILENCER.Set(FieldText(ds, "M_Name"));
    return true;
}

int SelectValveAndSilencer(TWizRec &rec, const QString &seriesId)
{
    ExcludedValves.clear();
    const QString c = ValveAreaColumn(rec.CYLINDER_CTG.Get(), rec.PUSH_PULL);
    // The column list stays in the shared ValveQuery, while the series condition and the order go
    // only on the copy, so another series can be opened from the same descriptor.
    ValveQuery.SelectText = QStringLiteral("SELECT ID, M_Name, AREA_SIL_AEA, TYPE_DIAMETER_EA, DIAMETER_EA, ") + c
                            + QStringLiteral(", DIAMETER_A, TYPE_DIAMETER_A FROM M_VALVE");
    TQryOutRec q = ValveQuery;
    q.Conditions << QStringLiteral("SeriesID = ") + SqlParam(seriesId);
    q.OrderText = QStringLiteral("ORDER BY ") + c + QStringLiteral(",AREA_SIL_AEA,DIAMETER_A");
    ValveCandidateSql = BuildQuerySql(q);
    if (!ValveCandidates || !OpenCandidates(ValveCandidateSql, *ValveCandidates))
        return -1;
    ValveCandidates->First();
    return TakeFirstValve(rec, *ValveCandidates, c);
}

// Starts at the cursor rather than at the first row, so the caller has to place it. The list must
// not be GolbalCtrl's QueryDataSet, because the silencer lookup opens that again during the loop.
int TakeFirstValve(TWizRec &rec, TClientDataSet &ds, const QString &c, bool *silencerQueryFailed)
{
    if (silencerQueryFailed)
        *silencerQueryFailed = false;
    try {
        for (; !ds.Eof(); ds.Next()) {
            bool accepted = false;
            if (NonZeroWhole(FieldNumber(ds, "AREA_SIL_AEA"))) {
                rec.SelectSilenserID = 0;
                rec.LOD_SILENCER.Clear();
            } else {
                bool failed = false;
                accepted = ChooseSilencer(rec, ds, failed);
                // A failed lookup ends the search with 1, just as an exhausted list does, and only
                // the optional flag separates the two. The row is not added to ExcludedValves.
                if (failed) {
                    if (silencerQueryFailed)
                        *silencerQueryFailed = true;
                    return 1;
                }
            }
            // With CaclSil at 1 the row is taken even when no silencer was found; one that was
            // found stays in rec.
            if (GolbalCtrl->CaclSil == 1)
                accepted = true;
            if (accepted) {
                const int id = ds.FieldByName(QStringLiteral("ID")).AsInteger();
                rec.SelectValveID = id;
                rec.LOD_VALVE.Set(FieldText(ds, "M_Name"));
                QString manifold;
                GolbalCtrl->GetValveManifoldName(id, manifold);
                rec.LOD_MANIHOLD.Set(manifold);
                CalcResultRec.Values[TCalcResultRec::ValveArea] = ds.FieldByName(c).AsFloat();
                return 0;
            }
            // A rejected row is kept as a ready condition, such as ID <> 12, and the search goes
            // on with the next row.
            ExcludedValves << QStringLiteral("ID <> ") + QString::number(ds.FieldByName(QStringLiteral("ID")).AsInteger());
        }
    } catch (const std::exception &) {
        return -1;
    }
    return 1;
}

int PrepareTubeSeries(TWizRec &rec)
{
    const QString cyl = rec.CYLINDER_CTG.Get();
    const bool push = rec.PUSH_PULL;
    auto &values = CalcResultRec.Values;
    // With S01 this value stays and adds only 1/1000² = 0.000001 to the sum, so the tube gets
    // practically the whole remaining budget.
    double device = 1000;
    if (rec.SPDCONT_CTG.Get() != QLatin1String("S01")) {
        if (UsesQuickExhaustPath(cyl, rec.QUICK_CTG.Get(), rec.SPDCONT_CTG.Get(), push)) {
            device = values[TCalcResultRec::QuickExhaustArea];
        } else {
            device = values[TCalcResultRec::ControlAreaL];
            // A lone right controller sized per side leaves its area in ControlAreaR, so that one
            // is used when the left value is 0.
            if (device == 0)
                device = values[TCalcResultRec::ControlAreaR];
        }
    }
    double at = 0;
    if (!RequiredTubeArea(values[TCalcResultRec::CylinderPortArea], values[TCalcResultRec::ValveArea],
                          values[TCalcResultRec::PathArea], device, at))
        return 2;
    const double length = TubePathLength(rec);
    if (!(length > 0))
        return 2;
    double d1 = 0, d2 = 0;
    // The two tube classes have different friction factors, so the same required area can lead to
    // a different smallest bore in each.
    if (!SmallestTubeBore("CLASS_ID<=1", CalcBaseValue("La01"), length, at, d1)
        || !SmallestTubeBore("CLASS_ID=2", CalcBaseValue("La02"), length, at, d2))
        return -1;
    values[TCalcResultRec::TubeBoreClass1] = d1;
    values[TCalcResultRec::TubeBoreClass2] = d2;
    QStringList parts;
    // With bores of 8 and 10 the final condition accepts 8 and up in classes to 1, or 10 and up in
    // class 2. A class whose bore is 0 is left out entirely.
    if (d1 > 0)
        parts << QStringLiteral("(DIAMETER_IN >=") + SqlNumber(d1) + QStringLiteral(") AND (CLASS_ID<=1)");
    if (d2 > 0)
        parts << QStringLiteral("(DIAMETER_IN >= ") + SqlNumber(d2) + QStringLiteral(") AND (CLASS_ID=2)");
    if (parts.isEmpty())
        return 2;
    // A second preparation replaces the bore condition of the first.
    QStringList &conditions = TubeQuery.Conditions;
    // This relies on the bore condition being the last entry and on both parts starting with
    // exactly this text, so a change to either string must be made here too.
    if (!conditions.isEmpty() && conditions.last().contains(QStringLiteral("(DIAMETER_IN >=")))
        conditions.removeLast();
    conditions << (parts.size() == 2 ? '(' + parts.join(QStringLiteral(" OR ")) + ')' : parts.first());
    TQryOutRec count = TubeQuery;
    count.SelectText = QStringLiteral("SELECT Count(*) As RecordCount FROM M_TUBE");
    count.OrderText.clear();
    const int n = CountRows(count);
    if (n == CountRowsFailed)
        return -1;
    if (n <= 0)
        return 2;
    TubeSeriesSql = SeriesQuerySql("M_TUBE", TubeQuery);
    return 0;
}

// A length or bore that is not positive gives 0 instead of reaching the division in GrossTubeArea.
// Classes above 1 use La02, the rest La01, as in PrepareTubeSeries.
double TubeEffectiveArea(const TWizRec &rec, const TClientDataSet &rows)
{
    const double length = TubePathLength(rec);
    if (!(length > 0))
        return 0;
    const double d = FieldNumber(rows, "DIAMETER_IN");
    if (!(d > 0))
        return 0;
    const bool steel = rows.FieldByName(QStringLiteral("CLASS_ID")).AsInteger() > 1;
    // For a bore of 10, a length of 1000 and a factor of 0.03 the gross 39.27 is returned as about
    // 7.85.
    return GrossTubeArea(d, length, CalcBaseValue(steel ? "La02" : "La01")) / 5;
}

int SelectTubeModels(TWizRec &rec, const QString &seriesId)
{
    TubeQuery.SelectText =
        QStringLiteral("SELECT ID, M_Name, TYPE_DIAMETER_OUT, DIAMETER_OUT, CLASS_ID, DIAMETER_IN FROM M_TUBE");
    TQryOutRec q = TubeQuery;
    q.Conditions << QStringLiteral("SeriesID = ") + SqlParam(seriesId);
    // The smallest bore comes first, and only that first row is used below; an empty list returns
    // 1.
    q.OrderText = QStringLiteral("ORDER BY DIAMETER_IN, LOD_TUBE");
    TubeCandidateSql = BuildQuerySql(q);
    if (!TubeCandidates || !OpenCandidates(TubeCandidateSql, *TubeCandidates))
        return -1;
    TClientDataSet &ds = *TubeCandidates;
    ds.First();
    if (ds.Eof())
        return 1;
    try {
        const int id = ds.FieldByName(QStringLiteral("ID")).AsInteger();
        // Both tube slots receive the same model, so ids and names have to be changed in pairs.
        rec.SelectTubeID = id;
        rec.SelectTubeID2 = id;
        rec.LOD_TUBE.Set(FieldText(ds, "M_Name"));
        rec.LOD_TUBE2.Set(FieldText(ds, "M_Name"));
        rec.SelectTubeDoutT.Set(FieldText(ds, "TYPE_DIAMETER_OUT"));
        // The thread matching compares SelectTubeDout in MyWizRec with connection sizes, so this
        // has to be the outer diameter and not the bore.
        rec.SelectTubeDout = FieldNumber(ds, "DIAMETER_OUT");
        CalcResultRec.Values[TCalcResultRec::TubeArea] = TubeEffectiveArea(rec, ds);
    } catch (const std::exception &) {
        return -1;
    }
    return 0;
}

// False also covers an unknown id and a failed query, so it does not prove that the tube belongs
// to another class.
bool IsTubeClassTwo(int tubeId)
{
    if (!OpenQuerySql({QStringLiteral("SELECT CLASS_ID FROM M_TUBE WHERE ID=?"), {tubeId}}))
        return false;
    try {
        TClientDataSet &ds = *GolbalCtrl->QueryDataSet;
        ds.First();
        return !ds.Eof() && ds.FieldByName(QStringLiteral("CLASS_ID")).AsInteger() == 2;
    } catch (const std::exception &) {
        return false;
    }
}
