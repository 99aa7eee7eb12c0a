/*
 * Sizes the speed controllers and the quick-exhaust valve once the port, valve and path areas are
 * in CalcResultRec.Values. The sizing calls and both whole-circuit calls all end in SizeStep,
 * which turns a basis into a minimum area, takes the smallest catalogue row that reaches it and
 * writes id, name and area to rec and CalcResultRec. SelectFlowControls decides which device is
 * sized on which basis. With PerSide each device keeps its own query text, which the thread
 * matching runs again later.
 */
#include "USpeedControlSelect.h"
#include "UCalcQuery.h"
#include "UClientDataSet.h"
#include "UGolbalCtrl.h"
#include "USelectionCalc.h"
#include "UWizRec.h"

#include <cmath>

namespace {

enum class TVariant { Optimal, PerSide };
enum class TBasis { Path, Valve };

bool Is(const QString &code, const char *value) { return code == QLatin1String(value); }

// The minimum area is worked out before the column is looked up, so an impossible budget returns 2
// even where the stroke has no such device. Id, name and area are read before the first of them is
// stored, so a failed read leaves the earlier device in place.
int SizeStep(const TQryOutRec &query, TWizRec &rec, int side, TBasis basis, TVariant variant)
{
    const QString cyl = rec.CYLINDER_CTG.Get();
    const QString quick = rec.QUICK_CTG.Get();
    const QString spd = rec.SPDCONT_CTG.Get();
    const bool push = rec.PUSH_PULL;
    auto &values = CalcResultRec.Values;
    double threshold = 0;
    if (basis == TBasis::Path) {
        const bool q = side == fcQuickExhaust;
        if (!RequiredControlArea(values[TCalcResultRec::CylinderPortArea], values[TCalcResultRec::ValveArea],
                                 values[TCalcResultRec::PathArea], CalcBaseValue(q ? "Aqspi" : "Asspi"),
                                 CalcBaseValue(q ? "Aqpip" : "Aspip"), threshold))
            return 2;
        values[TCalcResultRec::RequiredControlArea] = threshold;
    } else {
        threshold = CalcBaseValue("Kkval") * values[TCalcResultRec::ValveArea];
        if (!std::isfinite(threshold))
            return 2;
    }
    const QString c = side == fcQuickExhaust ? QuickExhaustAreaField(cyl, quick, spd, push)
                                             : SpeedControllerAreaField(cyl, quick, spd, push);
    // No device of this kind lies on the stroke's path.
    if (c.isEmpty())
        return 0;
    // The threshold goes on a copy, so the caller's descriptor does not collect area conditions
    // from call to call.
    TQryOutRec q = query;
    q.SelectText = QStringLiteral("SELECT ") + c
                   + QStringLiteral(", ID, M_Name, POSITION_NUM, TYPE_DIAMETER_OUT, TYPE_DIAMETER_IN, DIAMETER_OUT, "
                                    "DIAMETER_IN FROM M_SPECON");
    q.Conditions << c + QStringLiteral(">=") + SqlNumber(threshold);
    // Ascending area makes the first row the smallest that passes: with a threshold of 10 and
    // areas of 8, 12 and 15 the row with 12 is taken.
    q.OrderText = QStringLiteral("ORDER BY ") + c + QStringLiteral(",CLASS_NAME,DIAMETER_IN");
    const TSqlText sql = BuildQuerySql(q);
    if (variant == TVariant::Optimal)
        (basis == TBasis::Path ? SpeedControllerLSql : QuickExhaustSql) = sql.Literal();
    if (!OpenQuerySql(sql))
        return -1;
    TClientDataSet &ds = *GolbalCtrl->QueryDataSet;
    try {
        ds.First();
        if (ds.Eof())
            return 2;
        const int id = ds.FieldByName(QStringLiteral("ID")).AsInteger();
        const QString name = ds.FieldByName(QStringLiteral("M_Name")).AsString();
        const double area = ds.FieldByName(c).AsFloat();
        if (side == fcQuickExhaust) {
            rec.SelectQuickID = id;
            rec.LOD_QUICK.Set(name);
            values[TCalcResultRec::QuickExhaustArea] = area;
        }
        if (side == fcLeft || side == fcBoth) {
            rec.SelectSPD_LID = id;
            rec.LOD_SPDCONT_L.Set(name);
            values[TCalcResultRec::ControlAreaL] = area;
        }
        if (side == fcRight || side == fcBoth) {
            rec.SelectSPD_RID = id;
            rec.LOD_SPDCONT_R.Set(name);
            // ControlAreaR is filled only for a lone right side with PerSide. With fcBoth the same
            // area goes to ControlAreaL twice and ControlAreaR keeps its old value.
            values[side == fcRight && variant == TVariant::PerSide ? TCalcResultRec::ControlAreaR
                                                                  : TCalcResultRec::ControlAreaL] = area;
        }
    } catch (const std::exception &) {
        return -1;
    }
    if (variant == TVariant::PerSide) {
        const QString literal = sql.Literal();
        if (side == fcQuickExhaust)
            QuickExhaustSql = literal;
        else if (side == fcLeft)
            SpeedControllerLSql = literal;
        else if (side == fcRight)
            SpeedControllerRSql = literal;
    }
    return 0;
}

// The speed controllers of the circuit, by path or by valve.
int SizeSpeedControllers(TWizRec &rec, int sides, TBasis basis, TVariant variant)
{
    // The side count is passed on as a TFlowControlSide, so the two numberings must stay equal: 3
    // is fcBoth, one query with one model for both sides.
    if (variant == TVariant::Optimal)
        return SizeStep(SpeedControllerLQuery, rec, sides, basis, variant);
    if (sides == 2)
        return SizeStep(SpeedControllerRQuery, rec, fcRight, basis, variant);
    // The right side is tried only after the left one returned 0. If the right side then fails,
    // the left choice is already stored and stays.
    int r = SizeStep(SpeedControllerLQuery, rec, fcLeft, basis, variant);
    if (sides == 3 && r == 0)
        r = SizeStep(SpeedControllerRQuery, rec, fcRight, basis, variant);
    return r;
}

int SelectFlowControls(TWizRec &rec, bool skipPathSizing, TVariant variant)
{
    const QString cyl = rec.CYLINDER_CTG.Get();
    const QString quick = rec.QUICK_CTG.Get();
    const QString spd = rec.SPDCONT_CTG.Get();
    const bool push = rec.PUSH_PULL;
    if (Is(spd, "S01"))
        return 0;
    const int g = GetSpeedControlSides(cyl, quick, spd);
    if (Is(quick, "K01"))
        return skipPathSizing ? 0 : SizeSpeedControllers(rec, g, TBasis::Path, variant);
    // When q is true the quick-exhaust valve is sized by path and the controllers by valve; when
    // false the two swap. C01 gives true without push and C02 with push. Other cylinders give true
    // without push if g is 1, and with push if g is anything else.
    bool q;
    if (Is(cyl, "C01") || Is(cyl, "C02"))
        q = push ? Is(cyl, "C02") : Is(cyl, "C01");
    else
        q = push ? g != 1 : g == 1;
    if (q) {
        int r = skipPathSizing ? 0 : SizeStep(QuickExhaustQuery, rec, fcQuickExhaust, TBasis::Path, variant);
        if (r == 0)
            r = SizeSpeedControllers(rec, g, TBasis::Valve, variant);
        return r;
    }
    int r = SizeStep(QuickExhaustQuery, rec, fcQuickExhaust, TBasis::Valve, variant);
    if (r == 0 && !skipPathSizing)
        r = SizeSpeedControllers(rec, g, TBasis::Path, variant);
    return r;
}

} // namespace

bool RequiredControlArea(double m, double e, double t, double spi, double pip, double &area)
{
    area = 0;
    for (double v : {m, e, t, spi, pip})
        if (!std::isfinite(v))
            return false;
    // Tested before m and e, because a path that needs no area is answered with 0 even when those
    // two are not positive.
    if (t <= 0)
        return true;
    if (m <= 0 || e <= 0 || pip == 0)
        return false;
    // Areas in series add up as reciprocal squares. With m 10, e 10 and t 5 the budget is 0.04 -
    // 0.01 - 0.01 = 0.02; with spi and pip both 1 the device area is sqrt(2 / 0.02) = 10.
    const double budget = 1 / (t * t) - 1 / (m * m) - 1 / (e * e);
    // The negated form also refuses a NaN, which a plain test for zero or less would let through.
    if (!(budget > 0))
        return false;
    area = std::sqrt((spi * spi + pip * pip) / (pip * pip) / budget);
    return std::isfinite(area);
}

int SelectSpeedControllersOptimal(TWizRec &rec, bool skipPathSizing)
{
    return SelectFlowControls(rec, skipPathSizing, TVariant::Optimal);
}

int SelectSpeedControllersByConnection(TWizRec &rec, bool skipPathSizing)
{
    return SelectFlowControls(rec, skipPathSizing, TVariant::PerSide);
}

int SizeFlowControlByPath(const TQryOutRec &query, TWizRec &rec, int side)
{
    return SizeStep(query, rec, side, TBasis::Path, TVariant::Optimal);
}

int SizeFlowControlByValve(const TQryOutRec &query, TWizRec &rec, int side)
{
    return SizeStep(query, rec, side, TBasis::Valve, TVariant::Optimal);
}

int SizeFlowControlByPathPerSide(const TQryOutRec &query, TWizRec &rec, int side)
{
    return SizeStep(query, rec, side, TBasis::Path, TVariant::PerSide);
}

int SizeFlowControlByValvePerSide(const TQryOutRec &query, TWizRec &rec, int side)
{
    return SizeStep(query, rec, side, TBasis::Valve, TVariant::PerSide);
}
