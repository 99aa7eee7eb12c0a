/*
 * Checks the entered conditions against the catalogue before a selection, and tells the user which
 * one cannot be met. CheckSelectionConditions runs the steps in order: speed, cylinders, valves,
 * speed controllers, quick exhaust, tubes. A catalogue step adds conditions to a shared query
 * record and counts the rows left; the first count without rows shows its message and ends the
 * run. When the steps pass, the queries keep their conditions, are switched from counting to
 * selecting, and serve as the base of the series SQL built at the end.
 */
#include "UCalcDiagnosis.h"
#include "UCalcQuery.h"
#include "UClientDataSet.h"
#include "UGolbalCtrl.h"
#include "UMessageText.h"
#include "UNumberText.h"
#include "UUnitManager.h"
#include "UWizRec.h"
#include "UServiceFailure.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

constexpr double Pi = 3.14159;

void Show(const QString &text)
{
    ShowMessageText(text, mtInformation, mbOKOnly);
}

void ShowKey(const char *key)
{
    Show(MessageText(QLatin1String(key)));
}

// The outcome of one count: rows left, none left (the reason is shown), or
// the catalogue could not be queried (ERRMSG999 is shown).
bool RowsLeft(const TQryOutRec &query, const std::function<QString()> &reason)
{
    const int n = CountRows(query);
    // Tested before the check for no rows, so that a failed query is not reported as a condition
    // nothing fits.
    if (n == CountRowsFailed) {
        ShowRunFailure(QStringLiteral("ERRMSG999"), mtInformation);
        return false;
    }
    // The reason is a function, so the message is put together only when it is really shown.
    if (n <= 0) {
        Show(reason());
        return false;
    }
    return true;
}

bool RowsLeft(const TQryOutRec &query, const char *key)
{
    return RowsLeft(query, [key] { return MessageText(QLatin1String(key)); });
}

void StartCount(TQryOutRec &query, const char *table)
{
    // The query records are shared and outlive a run; conditions left from the run before would
    // narrow the new count.
    query.SelectText = QStringLiteral("SELECT Count(*) As RecordCount FROM ") + QLatin1String(table);
    query.Conditions.clear();
    query.OrderText.clear();
}

QString RegionCondition()
{
    return GetRegionField() + QStringLiteral("=1");
}

void AddRange(TQryOutRec &query, const char *minColumn, const char *maxColumn, double value)
{
    // Both ends are inclusive: a value of 0.5 fits a row whose limits are 0.1 and 0.5.
    query.Conditions << QLatin1String(minColumn) + QStringLiteral(" <= ") + SqlNumber(value)
                     << QLatin1String(maxColumn) + QStringLiteral(" >= ") + SqlNumber(value);
}

QString PositionCondition(int location)
{
    // Rows with POSITION_NUM 3 fit each of the three locations. Any other location gives an empty
    // text, which AddPosition leaves out, so the position is then not restricted.
    if (location == 1)
        return QStringLiteral("(POSITION_NUM = 1 OR POSITION_NUM = 3)");
    if (location == 0 || location == 2)
        return QStringLiteral("(POSITION_NUM = 2 OR POSITION_NUM = 3)");
    return QString();
}

void AddPosition(TQryOutRec &query, int location)
{
    const QString c = PositionCondition(location);
    if (!c.isEmpty())
        query.Conditions << c;
}

QString SpeedControllerCodeCondition(const QString &code)
{
    // Rows of S05 are accepted along with the chosen code. The brackets keep the OR together when
    // further conditions are joined to it.
    return QStringLiteral("(ID_CIRCUIT = ") + SqlParam(code) + QStringLiteral(" OR ID_CIRCUIT='S05')");
}

struct TConstants
{
    double CylDk = 0;
    double Vdefort1 = 0;
    double Vdefort2 = 0;
};

bool ReadConstants(TConstants &c)
{
    // A missing, closed or empty data set and an exception while reading all end in false, so the
    // caller has one failure to handle. The constants come from the first record, hence the move
    // to it before reading.
    if (!GolbalCtrl || !GolbalCtrl->CalcBaseParaDataSet)
        return false;
    try {
        TClientDataSet &ds = *GolbalCtrl->CalcBaseParaDataSet;
        if (!ds.Active())
            return false;
        ds.First();
        if (ds.Eof())
            return false;
        c.CylDk = ds.FieldByName(QStringLiteral("CylD_k")).AsFloat();
        c.Vdefort1 = ds.FieldByName(QStringLiteral("Vdefort1")).AsFloat();
        c.Vdefort2 = ds.FieldByName(QStringLiteral("Vdefort2")).AsFloat();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// A length in mm for a message: as the screens show a stroke in mm, with
// that unit's decimals.
QString MillimetreText(double mm)
{
    constexpr int StrokeParaId = 100;
    const TUnitManager *u = GolbalCtrl ? GolbalCtrl->UnitManager.get() : nullptr;
    // Looks for the unit with factor 1 and offset 0, the one in which the base value in mm is
    // shown unchanged. If there is none, the plain number is used.
    if (const TSinglePara *para = u ? u->FindPara(StrokeParaId) : nullptr)
        for (const TSinglePop &pop : para->Units)
            if (pop.SubUnit && pop.SubUnit->MultiPlier == 1 && pop.SubUnit->AddNum == 0)
                return u->FormatValue(pop, mm);
    return FloatToStr(mm);
}

double AverageSpeed(double strokeTime, double stroke)
{
    // A stroke of 200 in a time of 0.5 gives 400. A time of 0 or less gives 0 instead of a
    // division by zero.
    return strokeTime > 0 ? stroke / strokeTime : 0.0;
}

TCircuitStructure Circuit(const TWizRec &rec)
{
    TCircuitStructure c;
    c.CylinderCode = rec.CYLINDER_CTG.Get();
    c.ValveCode = rec.VALVE_CTG.Get();
    c.QuickCode = rec.QUICK_CTG.Get();
    c.SpeedConCode = rec.SPDCONT_CTG.Get();
    return c;
}

// Step: cylinders.
bool CheckCylinders(const TWizRec &rec, const TConstants &k)
{
    // Each step adds to the conditions before it and counts again, so the message names the first
    // condition that leaves no row. A change in the order of the steps changes which message the
    // user gets.
    const QString code = rec.CYLINDER_CTG.Get();
    const double s = rec.STROKE;
    const double v = AverageSpeed(rec.STROKE_TIME, s);
    const double p = rec.PRESSUE;
    const double t = rec.TEMPERRURE;
    TQryOutRec &q = CylinderQuery;
    StartCount(q, "M_CYLINDER");
    q.Conditions << RegionCondition();
    if (!RowsLeft(q, "MSG0040"))
        return false;
    q.Conditions << QStringLiteral("ID_CIRCUIT = ") + SqlParam(code);
    if (!RowsLeft(q, "ERRMSG003"))
        return false;
    q.Conditions << QStringLiteral("MAX_STROKE >= ") + SqlNumber(s);
    if (!RowsLeft(q, [s] { return MessageText(QStringLiteral("ERRMSG004")).arg(MillimetreText(s)); }))
        return false;
    AddRange(q, "MIN_PSTN_SPD", "MAX_PSTN_SPD", v);
    if (!RowsLeft(q, "ERRMSG005"))
        return false;
    AddRange(q, "MIN_PRESS", "MAX_PRESS", p);
    if (!RowsLeft(q, "ERRMSG006"))
        return false;
    AddRange(q, "MIN_TEMP", "MAX_TEMP", t);
    if (!RowsLeft(q, "ERRMSG008"))
        return false;
    // The bore check applies to C01 to C04 and C001 to C003 (ordinal order).
    if (code.compare(QLatin1String("C04"), Qt::CaseSensitive) <= 0) {
        // C001 sorts before C04 because its third character, 0, is smaller than 4, so the longer
        // codes get here too, while C05 and C06 do not.
        const double d = RequiredBoreFor(rec, k.CylDk);
        CalcResultRec.Values[TCalcResultRec::RequiredBore] = d;
        const auto advice = [] { return QStringLiteral("\n") + MessageText(QStringLiteral("ERRMSG010")); };
        // Infinity means that no bore is enough. It cannot be written as a number in the SQL, so
        // it is answered here with its own message.
        if (std::isinf(d)) {
            Show(MessageText(QStringLiteral("ERRMSG011")) + advice());
            return false;
        }
        q.Conditions << QStringLiteral("SIZE_TUBE >= ") + SqlNumber(d);
        if (!RowsLeft(q, [d, advice] { return MessageText(QStringLiteral("ERRMSG007")).arg(MillimetreText(d)) + advice(); }))
            return false;
    }
    // The conditions stay in the query; swapping the count for a full select makes it return the
    // rows that passed the checks.
    q.SelectText = QStringLiteral("SELECT * FROM M_CYLINDER");
    return true;
}

// Step: valves.
bool CheckValves(const TWizRec &rec)
{
    // The same narrowing as for the cylinders, with the pressure held against the inlet limits of
    // the valve.
    TQryOutRec &q = ValveQuery;
    StartCount(q, "M_VALVE");
    q.Conditions << RegionCondition();
    if (!RowsLeft(q, "MSG0041"))
        return false;
    q.Conditions << QStringLiteral("ID_CIRCUIT = ") + SqlParam(rec.VALVE_CTG.Get());
    if (!RowsLeft(q, "ERRMSG101"))
        return false;
    AddRange(q, "MIN_PRESS_IN", "MAX_PRESS_IN", rec.PRESSUE);
    if (!RowsLeft(q, "ERRMSG102"))
        return false;
    AddRange(q, "MIN_TEMP", "MAX_TEMP", rec.TEMPERRURE);
    if (!RowsLeft(q, "ERRMSG103"))
        return false;
    q.SelectText = QStringLiteral("SELECT * FROM M_VALVE");
    return true;
}

// Speed controllers chosen by required effective area.
bool CheckSpeedControllersOptimal(const TWizRec &rec)
{
    const TCircuitStructure c = Circuit(rec);
    // S01 needs no speed controller rows, so the step passes without a query.
    if (c.SpeedConCode == QLatin1String("S01"))
        return true;
    TQryOutRec &q = SpeedControllerLQuery;
    StartCount(q, "M_SPECON");
    q.Conditions << QStringLiteral("ATTACH_RESTVALVE = 0") << RegionCondition();
    if (!RowsLeft(q, "MSG0042"))
        return false;
    q.Conditions << SpeedControllerCodeCondition(c.SpeedConCode);
    const int g = GetSpeedControlSides(c.CylinderCode, c.QuickCode, c.SpeedConCode);
    const int l = rec.SPLOC_L;
    const int r = rec.SPLOC_R;
    // With one side in use, both the type filter and the position follow the location of that
    // side: the right one for 2, otherwise the left.
    int h = g == 2 ? r : l;
    int k = h;
    if (g == 3 && l != r) {
        h = 1;
        k = (l != 1 && r != 1) ? 1 : 0;
    }
    q.Conditions << TypeControlFilter(c, h);
    AddPosition(q, k);
    // The type and position conditions added just before have not been counted yet; the first
    // count in this call covers them.
    return PressureTemperatureCheck(q, rec);
}

// Speed controllers chosen to fit the ports.
bool CheckSpeedControllersByConnection(const TWizRec &rec)
{
    const TCircuitStructure c = Circuit(rec);
    TQryOutRec &lq = SpeedControllerLQuery;
    TQryOutRec &rq = SpeedControllerRQuery;
    if (c.SpeedConCode != QLatin1String("S01")) {
        const int l = rec.SPLOC_L;
        const int r = rec.SPLOC_R;
        StartCount(lq, "M_SPECON");
        lq.Conditions << QStringLiteral("ATTACH_RESTVALVE = 0") << RegionCondition();
        if (!RowsLeft(lq, "MSG0042"))
            return false;
        // The result tells which sides are checked: 1 the left, 2 the right, 3 both. The region
        // count above ran on the left query, so for 2 and 3 its text and conditions are passed to
        // the right one.
        const int e = GetSpeedControlSides(c.CylinderCode, c.QuickCode, c.SpeedConCode);
        if (e == 1) {
            lq.Conditions << TypeControlFilter(c, l);
        } else if (e == 2) {
            lq.Conditions << TypeControlFilter(c, r);
            rq.Conditions << lq.Conditions;
            lq.Conditions.clear();
            rq.SelectText = lq.SelectText;
            lq.SelectText.clear();
            rq.OrderText.clear();
        } else if (e == 3) {
            // Copied before the type filters are added, so that the filter of the left side does
            // not end up in the right query.
            rq.Conditions = lq.Conditions;
            rq.SelectText = lq.SelectText;
            rq.OrderText.clear();
            lq.Conditions << TypeControlFilter(c, l);
            rq.Conditions << TypeControlFilter(c, r);
        }
        if (e == 1 || e == 3)
            AddPosition(lq, l);
        if (e == 2 || e == 3)
            AddPosition(rq, r);
        // A speed controller at the valve may be of any code.
        if (l != 2)
            lq.Conditions << SpeedControllerCodeCondition(c.SpeedConCode);
        if (r != 2)
            rq.Conditions << SpeedControllerCodeCondition(c.SpeedConCode);
        // Only the sides in use are counted; an unused side must not stop the run with a message.
        if ((e == 1 || e == 3) && !PressureTemperatureCheck(lq, rec))
            return false;
        if ((e == 2 || e == 3) && !PressureTemperatureCheck(rq, rec))
            return false;
    }
    // Has to precede the two BuildQuerySql calls, or the stored base texts would still count rows
    // instead of selecting them.
    lq.SelectText = QStringLiteral("SELECT * FROM M_SPECON");
    rq.SelectText = QStringLiteral("SELECT * FROM M_SPECON");
    SpconLBaseSql = BuildQuerySql(lq).Literal();
    SpconRBaseSql = BuildQuerySql(rq).Literal();
    return true;
}

bool IsK0203(const QString &quick)
{
    return quick == QLatin1String("K02") || quick == QLatin1String("K03");
}

bool CheckQuickExhaust(const TWizRec &rec)
{
    // The check by effective area leaves its query as a count, so both are set to select rows
    // here. This stands before the K01 exit, so it also happens when there is no quick exhaust to
    // check.
    SpeedControllerLQuery.SelectText = QStringLiteral("SELECT * FROM M_SPECON");
    SpeedControllerRQuery.SelectText = QStringLiteral("SELECT * FROM M_SPECON");
    const QString quick = rec.QUICK_CTG.Get();
    if (quick == QLatin1String("K01"))
        return true;
    TQryOutRec &q = QuickExhaustQuery;
    StartCount(q, "M_SPECON");
    q.Conditions << RegionCondition();
    if (!RowsLeft(q, "MSG0043"))
        return false;
    // The codes are taken in pairs: choosing K02 also admits rows of K03 and the other way round.
    // A code other than these two gets the pair K04 and K05.
    q.Conditions << (IsK0203(quick) ? QStringLiteral("(ID_CIRCUIT = 'K02' OR ID_CIRCUIT = 'K03')")
                                    : QStringLiteral("(ID_CIRCUIT = 'K04' OR ID_CIRCUIT = 'K05')"));
    if (rec.JOINTYPE == 2)
        q.Conditions << QStringLiteral("TYPE_DIAMETER_IN <> 'F'") << QStringLiteral("TYPE_DIAMETER_OUT <> 'F'");
    if (!RowsLeft(q, "ERRMSG202"))
        return false;
    AddRange(q, "MIN_PRESS", "MAX_PRESS", rec.PRESSUE);
    if (!RowsLeft(q, "ERRMSG204"))
        return false;
    AddRange(q, "MIN_TEMP", "MAX_TEMP", rec.TEMPERRURE);
    if (!RowsLeft(q, "ERRMSG206"))
        return false;
    q.SelectText = QStringLiteral("SELECT * FROM M_SPECON");
    DriveBaseSql = BuildQuerySql(q).Literal();
    return true;
}

bool CheckTubes(const TWizRec &rec)
{
    TQryOutRec &q = TubeQuery;
    StartCount(q, "M_TUBE");
    q.Conditions << RegionCondition();
    if (!RowsLeft(q, "MSG0044"))
        return false;
    // Tubes are checked against an upper pressure limit alone, unlike the cylinders and valves
    // with their ranges.
    q.Conditions << QStringLiteral("MAX_PRESS >= ") + SqlNumber(rec.PRESSUE);
    if (!RowsLeft(q, "ERRMSG301"))
        return false;
    AddRange(q, "MIN_TEMP", "MAX_TEMP", rec.TEMPERRURE);
    if (!RowsLeft(q, "ERRMSG302"))
        return false;
    q.SelectText = QStringLiteral("SELECT * FROM M_TUBE");
    return true;
}

void BuildSeriesSql(const TWizRec &rec)
{
    const bool optimal = rec.JOINTYPE == 2;
    const bool withSpeedControllers = rec.SPDCONT_CTG.Get() != QLatin1String("S01");
    const int l = rec.SPLOC_L;
    const int r = rec.SPLOC_R;
    // C01 is tested on its head port, the other codes on their rod port.
    const QString port = rec.CYLINDER_CTG.Get() == QLatin1String("C01") ? QStringLiteral("TYPE_HEADPORT")
                                                                          : QStringLiteral("TYPE_RODPORT");
    // Location 0 stands for the cylinder and 2 for the valve. One side at that place is enough to
    // exclude port type C there; with JOINTYPE 2 type C is excluded in both queries in any case.
    const bool atCylinder = withSpeedControllers && (r == 0 || l == 0);
    const bool atValve = withSpeedControllers && (r == 2 || l == 2);
    CylinderSeriesSql = SeriesQuerySql("M_CYLINDER", CylinderQuery,
                                  optimal || atCylinder ? QStringLiteral(" and ") + port + QStringLiteral("<>'C'")
                                                        : QString());
    ValveSeriesSql = SeriesQuerySql("M_VALVE", ValveQuery,
                               optimal || atValve ? QStringLiteral(" and TYPE_DIAMETER_A<>'C'") : QString());
    TubeSeriesSql = SeriesQuerySql("M_TUBE", TubeQuery, QString());
}

} // namespace

bool SpeedRangeCheck(double minimum, double maximum, double strokeTime, double stroke)
{
    // Both limits are allowed values: a speed equal to the minimum or the maximum passes.
    const double v = AverageSpeed(strokeTime, stroke);
    if (v > maximum) {
        ShowKey("ERRMSG001");
        return false;
    }
    if (v < minimum) {
        ShowKey("ERRMSG002");
        return false;
    }
    return true;
}

double RequiredBoreFor(const TWizRec &rec, double cylDk)
{
    const QString code = rec.CYLINDER_CTG.Get();
    const double p = rec.PRESSUE;
    const double eta = rec.USE_NUMBER;
    const bool singleActing = code == QLatin1String("C01") || code == QLatin1String("C02");
    // The spring of a single-acting cylinder takes cylDk of the pressure:
    // with nothing left over, no bore moves the load.
    if (singleActing && p * eta - cylDk <= 0)
        return std::numeric_limits<double>::infinity();
    const double r = singleActing ? Pi * (p * eta - cylDk) : Pi * p * eta;
    // Zero pressure or a zero factor gives a bore of 0 instead of a division by zero.
    if (r == 0)
        return 0;
    const double theta = rec.ANGLE * Pi / 180.0;
    const double mu = rec.CFT_STA;
    // The weight part along the slope plus the friction part, then the extra force. The absolute
    // values make a tilt of -30 degrees count like one of 30.
    const double load = (std::fabs(std::sin(theta)) + std::fabs(mu * std::cos(theta))) * 9.81 * rec.WEIGHT + rec.POWER;
    // Solves load = Pi / 4 * bore * bore * pressure for the bore. Example for C03: angle 90,
    // weight 10 and no extra force give a load of 98.1; pressure 0.5 and factor 0.5 give r =
    // 0.7854, so the bore is 2 * sqrt(124.9), about 22.35.
    return 2.0 * std::sqrt(std::fabs(load / r));
}

QString TypeControlCondition(const TWizRec &rec, int mode)
{
    return TypeControlFilter(Circuit(rec), mode);
}

bool PressureTemperatureCheck(TQryOutRec &query, const TWizRec &rec)
{
    // The caller must pass a query that still counts rows. This first count covers the conditions
    // the caller has added; the two ranges follow.
    if (!RowsLeft(query, "ERRMSG201"))
        return false;
    AddRange(query, "MIN_PRESS", "MAX_PRESS", rec.PRESSUE);
    if (!RowsLeft(query, "ERRMSG203"))
        return false;
    AddRange(query, "MIN_TEMP", "MAX_TEMP", rec.TEMPERRURE);
    return RowsLeft(query, "ERRMSG205");
}

bool CheckSelectionConditions(const TWizRec &record)
{
    // The steps work on this one copy, so they all judge the same values.
    const TWizRec rec = record;
    TConstants k;
    if (!ReadConstants(k)) {
        ShowRunFailure(QStringLiteral("ERRMSG999"), mtInformation);
        return false;
    }
    // Vdefort2 is the lower limit and Vdefort1 the upper one, so the arguments run against their
    // numbering.
    if (!SpeedRangeCheck(k.Vdefort2, k.Vdefort1, rec.STROKE_TIME, rec.STROKE))
        return false;
    if (!CheckCylinders(rec, k) || !CheckValves(rec))
        return false;
    const bool controllers = rec.JOINTYPE == 2 ? CheckSpeedControllersOptimal(rec)
                                                : CheckSpeedControllersByConnection(rec);
    if (!controllers || !CheckQuickExhaust(rec) || !CheckTubes(rec))
        return false;
    // Comes last because it builds on the conditions the steps above have gathered in the
    // cylinder, valve and tube queries.
    BuildSeriesSql(rec);
    return true;
}
