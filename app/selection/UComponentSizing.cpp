#include "UComponentSizing.h"
#include "UCalcQuery.h"
#include "UClientDataSet.h"
#include "UGolbalCtrl.h"
#include "USelectionCalc.h"
#include "USpeedControlSelect.h"
#include "UValveTubeSelect.h"
#include "UWizRec.h"

#include <algorithm>
#include <cmath>

namespace {

bool Is(const QString &code, const char *value) { return code == QLatin1String(value); }

double Ratio(double area, double weight) { return area == 0 || weight == 0 ? 0.0 : area / weight; }

struct TRatios
{
    double V, L, R, Q, T;
};

TRatios Ratios(const TWizRec &rec, double V, double L, double R, double Q, double T)
{
    const double asspi = CalcBaseValue("Asspi");
    const QString spd = rec.SPDCONT_CTG.Get();
    const char *tubeWeight = "Aspip";
    if (Is(spd, "S01"))
        tubeWeight = "Tupip";
    else if (UsesQuickExhaustPath(rec.CYLINDER_CTG.Get(), rec.QUICK_CTG.Get(), spd, rec.PUSH_PULL))
        tubeWeight = "Aqpip";
    return {V, Ratio(L, asspi), Ratio(R, asspi), Ratio(Q, CalcBaseValue("Aqspi")), Ratio(T, CalcBaseValue(tubeWeight))};
}

// A component whose area is 0 is absent or ruled out (it has no smaller
// model): it is never the one to change, or 0 >= 0 would pick it again and
// again.
int Oversized(const TRatios &r)
{
    if (r.L > 0 && r.L >= r.V && r.L >= r.Q && r.L >= r.T)
        return fcSpeedController;
    if (r.R > 0 && r.R >= r.V && r.R >= r.Q && r.R >= r.T)
        return fcRightSpeedController;
    if (r.Q > 0 && r.Q >= r.V && r.Q >= r.L && r.Q >= r.T)
        return fcQuickExhaustValve;
    if (r.T > 0 && r.T >= r.V && r.T >= r.L && r.T >= r.Q)
        return fcTube;
    if (r.V > 0 && r.V >= r.L && r.V >= r.Q && r.V >= r.T)
        return fcValve;
    return fcNone;
}

enum class TStep { Changed, NoModel, Failed };

// The kinds a step can change: valve, L and R speed controller,
// quick-exhaust valve, tube.
constexpr int kComponentKinds = 5;
// A bound on the catalogue's step count, far above any real one.
constexpr int kMaxSteps = 10000;

// The first row of the step's query, or NoModel / Failed.
TStep OpenStep(const TQryOutRec &query, TClientDataSet *&row)
{
    if (!OpenQuerySql(BuildQuerySql(query)))
        return TStep::Failed;
    row = GolbalCtrl->QueryDataSet.get();
    row->First();
    return row->Eof() ? TStep::NoModel : TStep::Changed;
}

QString Bound(const QString &column, bool up, double value)
{
    return column + (up ? QStringLiteral(">") : QStringLiteral("<")) + SqlNumber(value);
}

// One M_SPECON step: the next model by the column's area.
TStep DeviceStep(const TQryOutRec &descriptor, const QString &column, bool up, double area, TClientDataSet *&row)
{
    if (column.isEmpty() || !std::isfinite(area))
        return TStep::NoModel;
    TQryOutRec q = descriptor;
    q.SelectText = QStringLiteral("SELECT ID, M_Name, ") + column + QStringLiteral(" FROM M_SPECON");
    q.Conditions << Bound(column, up, area);
    q.OrderText = QStringLiteral("ORDER BY ") + column
                  + (up ? QStringLiteral(",CLASS_NAME,DIAMETER_IN") : QStringLiteral(" DESC,CLASS_NAME,DIAMETER_IN"));
    return OpenStep(q, row);
}

QString RowName(const TClientDataSet &row) { return row.FieldByName(QStringLiteral("M_Name")).AsString().left(50); }
int RowId(const TClientDataSet &row) { return row.FieldByName(QStringLiteral("ID")).AsInteger(); }

// One step of the speed controllers. With one model on both sides (optimal
// size priority) the L area steps it. Otherwise each side that has one steps
// from its own area, L first, then R, whichever side the choice named; the
// step has a model when either side found one.
TStep StepSpeedControllers(TWizRec &rec, bool up, double L, double R)
{
    const QString cyl = rec.CYLINDER_CTG.Get();
    const QString quick = rec.QUICK_CTG.Get();
    const QString spd = rec.SPDCONT_CTG.Get();
    const QString col = SpeedControllerAreaField(cyl, quick, spd, rec.PUSH_PULL);
    const int sides = GetSpeedControlSides(cyl, quick, spd);
    auto &values = CalcResultRec.Values;
    TClientDataSet *row = nullptr;
    if (rec.JOINTYPE == 2) {
        // One model on both sides, stepped by the L area.
        const TStep s = DeviceStep(SpeedControllerLQuery, col, up, L, row);
        if (s != TStep::Changed)
            return s;
        if (sides == 1 || sides == 3) {
            rec.SelectSPD_LID = RowId(*row);
            rec.LOD_SPDCONT_L.Set(RowName(*row));
        }
        if (sides == 2 || sides == 3) {
            rec.SelectSPD_RID = RowId(*row);
            rec.LOD_SPDCONT_R.Set(RowName(*row));
        }
        values[TCalcResultRec::ControlAreaL] = row->FieldByName(col).AsFloat();
        return TStep::Changed;
    }
    bool changed = false;
    if (sides == 1 || sides == 3) {
        const TStep s = DeviceStep(SpeedControllerLQuery, col, up, L, row);
        if (s == TStep::Failed)
            return s;
        if (s == TStep::Changed) {
            rec.SelectSPD_LID = RowId(*row);
            rec.LOD_SPDCONT_L.Set(RowName(*row));
            values[TCalcResultRec::ControlAreaL] = row->FieldByName(col).AsFloat();
            changed = true;
        }
    }
    if (sides == 2 || sides == 3) {
        const TStep s = DeviceStep(SpeedControllerRQuery, col, up, R, row);
        if (s == TStep::Failed)
            return s;
        if (s == TStep::Changed) {
            rec.SelectSPD_RID = RowId(*row);
            rec.LOD_SPDCONT_R.Set(RowName(*row));
            values[TCalcResultRec::ControlAreaR] = row->FieldByName(col).AsFloat();
            changed = true;
        }
    }
    return changed ? TStep::Changed : TStep::NoModel;
}

TStep StepQuickExhaust(TWizRec &rec, bool up, double Q)
{
    const QString col =
        QuickExhaustAreaField(rec.CYLINDER_CTG.Get(), rec.QUICK_CTG.Get(), rec.SPDCONT_CTG.Get(), rec.PUSH_PULL);
    TClientDataSet *row = nullptr;
    const TStep s = DeviceStep(QuickExhaustQuery, col, up, Q, row);
    if (s != TStep::Changed)
        return s;
    rec.SelectQuickID = RowId(*row);
    rec.LOD_QUICK.Set(RowName(*row));
    CalcResultRec.Values[TCalcResultRec::QuickExhaustArea] = row->FieldByName(col).AsFloat();
    return TStep::Changed;
}

TStep StepTube(TWizRec &rec, bool up)
{
    if (!OpenQuerySql({QStringLiteral("SELECT DIAMETER_IN FROM M_TUBE WHERE ID=?"), {int(rec.SelectTubeID)}}))
        return TStep::Failed;
    TClientDataSet &current = *GolbalCtrl->QueryDataSet;
    current.First();
    if (current.Eof())
        return TStep::NoModel;
    const double d = current.FieldByName(QStringLiteral("DIAMETER_IN")).AsFloat();
    TQryOutRec q = TubeQuery;
    // The last condition is the bore the piping page asked for.
    if (!q.Conditions.isEmpty())
        q.Conditions.removeLast();
    q.SelectText = QStringLiteral("SELECT ID, M_Name, TYPE_DIAMETER_OUT, DIAMETER_OUT, CLASS_ID, DIAMETER_IN FROM M_TUBE");
    q.Conditions << Bound(QStringLiteral("DIAMETER_IN"), up, d);
    q.OrderText = up ? QStringLiteral("ORDER BY DIAMETER_IN, LOD_TUBE") : QStringLiteral("ORDER BY DIAMETER_IN DESC, LOD_TUBE");
    TClientDataSet *row = nullptr;
    const TStep s = OpenStep(q, row);
    if (s != TStep::Changed)
        return s;
    const int id = RowId(*row);
    rec.SelectTubeID = id;
    rec.SelectTubeID2 = id;
    rec.LOD_TUBE.Set(RowName(*row));
    rec.LOD_TUBE2.Set(RowName(*row));
    rec.SelectTubeDoutT.Set(row->FieldByName(QStringLiteral("TYPE_DIAMETER_OUT")).AsString());
    rec.SelectTubeDout = row->FieldByName(QStringLiteral("DIAMETER_OUT")).AsFloat();
    CalcResultRec.Values[TCalcResultRec::TubeArea] = TubeEffectiveArea(rec, *row);
    return TStep::Changed;
}

TStep StepValve(TWizRec &rec, bool up, double V)
{
    if (!std::isfinite(V) || !ValveCandidates)
        return TStep::NoModel;
    const QString col = ValveAreaColumn(rec.CYLINDER_CTG.Get(), rec.PUSH_PULL);
    TQryOutRec q = ValveQuery;
    // The last condition is the area the valve page asked for.
    if (!q.Conditions.isEmpty())
        q.Conditions.removeLast();
    q.SelectText = QStringLiteral("SELECT ID, M_Name, AREA_SIL_AEA, TYPE_DIAMETER_EA, DIAMETER_EA, ") + col
                   + QStringLiteral(" FROM M_VALVE");
    const QString v = SqlParam(SqlNumber(V));
    // A valve without a built-in silencer has AREA_SIL_AEA 0, below any area,
    // so the silencer's area counts only where there is one; a step down
    // never offers a larger valve.
    if (up)
        q.Conditions << QStringLiteral("(AREA_SIL_AEA > %1 or %2 > %1)").arg(v, col);
    else
        q.Conditions << QStringLiteral("(%2 < %1 AND (AREA_SIL_AEA IS NULL or AREA_SIL_AEA = 0 or AREA_SIL_AEA < %1))")
                            .arg(v, col);
    q.Conditions << ExcludedValves;
    q.OrderText = QStringLiteral("ORDER BY ") + col
                  + (up ? QStringLiteral(",AREA_SIL_AEA,DIAMETER_A") : QStringLiteral(" DESC,AREA_SIL_AEA,DIAMETER_A DESC"));
    if (!OpenCandidates(BuildQuerySql(q), *ValveCandidates))
        return TStep::Failed;
    TCalcResultRec before;
    SaveChosenModels(rec, before);
    ValveCandidates->First();
    bool silencerFailed = false;
    const int taken = TakeFirstValve(rec, *ValveCandidates, col, &silencerFailed);
    // A silencer query that cannot run is a failed query of the step, not
    // a valve without a larger model.
    if (taken == -1 || silencerFailed) {
        RestoreChosenModels(before, rec);
        return TStep::Failed;
    }
    // The walk cleared the silencer of the valves it passed over.
    if (taken != 0) {
        RestoreChosenModels(before, rec);
        return TStep::NoModel;
    }
    // The speed controllers follow the new valve; without them the valve
    // step is not possible and the old valve stays.
    const int controllers = rec.JOINTYPE == 2 ? SelectSpeedControllersOptimal(rec, true)
                                              : SelectSpeedControllersByConnection(rec, true);
    if (controllers != 0) {
        RestoreChosenModels(before, rec);
        return TStep::NoModel;
    }
    return TStep::Changed;
}

} // namespace

int FindOversizedComponent(const TWizRec &rec, double V, double L, double R, double Q, double T)
{
    if (V == 0 && L == 0 && R == 0 && Q == 0 && T == 0)
        return fcNone;
    return Oversized(Ratios(rec, V, L, R, Q, T));
}

int FindUndersizedComponent(const TWizRec &rec, double V, double L, double R, double Q, double T)
{
    if (V == 0 && L == 0 && R == 0 && Q == 0 && T == 0)
        return fcNone;
    TRatios r = Ratios(rec, V, L, R, Q, T);
    double ref = r.V;
    switch (Oversized(r)) {
    case fcSpeedController:
        ref = r.L;
        break;
    case fcRightSpeedController:
        ref = r.R;
        break;
    case fcQuickExhaustValve:
        ref = r.Q;
        break;
    case fcTube:
        ref = r.T;
        break;
    default:
        break;
    }
    for (double *x : {&r.V, &r.L, &r.R, &r.Q, &r.T})
        if (*x == 0)
            *x = ref + 1;
    if (r.L <= r.V && r.L <= r.Q && r.L <= r.T)
        return fcSpeedController;
    if (r.R <= r.V && r.R <= r.Q && r.R <= r.T)
        return fcSpeedController;
    if (r.Q <= r.V && r.Q <= r.L && r.Q <= r.T)
        return fcQuickExhaustValve;
    if (r.T <= r.V && r.T <= r.L && r.T <= r.Q)
        return fcTube;
    if (r.V <= r.L && r.V <= r.Q && r.V <= r.T)
        return fcValve;
    return fcNone;
}

int OptimiseComponentSizes(TWizRec &Wiz)
{
    Wiz.LastFitTarget = 0;
    int result = 0;
    const double steps = CalcBaseValue("Sizemax_c");
    const int sizemax = std::isfinite(steps) ? int(std::clamp(steps, 0.0, double(kMaxSteps))) : 0;
    const double kse = CalcBaseValue("Kse_cyl");
    const double target = CalcBaseValue("T_C1") * CalcBaseValue("T_C0") * Wiz.STROKE_TIME;
    const QString cyl = Wiz.CYLINDER_CTG.Get();
    const QString quick = Wiz.QUICK_CTG.Get();
    const bool push = Wiz.PUSH_PULL;
    enum { Unset, Up, Down } direction = Unset;
    TCalcResultRec snapshot;
    double best = 0;
    bool tubeExcluded = false;
    bool noGrowth = false;
    int lastKind = fcNone;
    auto &values = CalcResultRec.Values;

    for (int i = 1; i <= sizemax + 1; ++i) {
        TSelectionCalcResult run;
        try {
            run = RunSelectionCalc(TSelectionCalcKind::Circuit, Wiz);
        } catch (const std::exception &) {
            return 99;
        }
        if (run.Code > 1)
            return run.Code + 90;
        const double s = run.StrokeTime;
        // Message 1: the cylinder does not start, which meets nothing.
        const bool met = run.Code == 0 && s <= target;
        if (i == 1) {
            best = s;
            result = met ? 0 : 1;
            direction = met ? Down : Up;
        } else if (met) {
            result = 0;
            if (direction == Up)
                return result;
        } else if (direction == Down) {
            RestoreChosenModels(snapshot, Wiz);
            return result;
        } else {
            double smallest = values[TCalcResultRec::ValveArea];
            if (values[TCalcResultRec::ControlAreaL] != 0)
                smallest = std::min(smallest, values[TCalcResultRec::ControlAreaL]);
            else if (values[TCalcResultRec::ControlAreaR] != 0)
                smallest = std::min(smallest, values[TCalcResultRec::ControlAreaR]);
            smallest = std::min(smallest, values[TCalcResultRec::TubeArea]);
            if (kse * values[TCalcResultRec::CylinderPortArea] <= smallest) {
                RestoreChosenModels(snapshot, Wiz);
                return 4;
            }
            if (s < best || lastKind != fcTube) {
                best = s;
                tubeExcluded = false;
            } else {
                // A larger tube that did not help is undone and left out.
                RestoreChosenModels(snapshot, Wiz);
                tubeExcluded = true;
            }
            if (i > sizemax)
                return 4;
            if (noGrowth)
                return 1;
        }
        if (i > sizemax)
            break;
        SaveChosenModels(Wiz, snapshot);

        double V = snapshot.Values[TCalcResultRec::ValveArea];
        double L = snapshot.Values[TCalcResultRec::ControlAreaL];
        double R = snapshot.Values[TCalcResultRec::ControlAreaR];
        double Q = snapshot.Values[TCalcResultRec::QuickExhaustArea];
        double T = snapshot.Values[TCalcResultRec::TubeArea];
        if (!Is(quick, "K01")) {
            bool quickOff;
            if (Is(cyl, "C01"))
                quickOff = push;
            else if (Is(cyl, "C02"))
                quickOff = !push;
            else if (Is(quick, "K03") || Is(quick, "K05"))
                quickOff = !push;
            else
                quickOff = push;
            if (quickOff)
                Q = 0;
            else
                L = R = 0;
        }

        // One component changes, or the choice runs out: every try without
        // a change rules out one more component (its area becomes 0, which
        // is never chosen again), or ends the step.
        bool stop = false;
        bool changed = false;
        for (int tries = 0; tries <= kComponentKinds && !changed && !stop; ++tries) {
            if (direction == Down) {
                const int k = FindOversizedComponent(Wiz, V, L, R, Q, T);
                if (k == fcNone) {
                    stop = true;
                    break;
                }
                TStep step = TStep::NoModel;
                if (k == fcSpeedController || k == fcRightSpeedController)
                    step = StepSpeedControllers(Wiz, false, L, R);
                else if (k == fcQuickExhaustValve)
                    step = StepQuickExhaust(Wiz, false, Q);
                else if (k == fcTube)
                    step = StepTube(Wiz, false);
                else
                    step = StepValve(Wiz, false, V);
                if (step == TStep::Failed) {
                    // The set of this run is the one the result belongs to.
                    RestoreChosenModels(snapshot, Wiz);
                    return result;
                }
                // No smaller model rules out the side that was chosen only.
                if (step == TStep::Changed) {
                    changed = true;
                } else if (k == fcSpeedController) {
                    L = 0;
                } else if (k == fcRightSpeedController) {
                    R = 0;
                } else if (k == fcQuickExhaustValve) {
                    Q = 0;
                } else if (k == fcTube) {
                    T = 0;
                } else {
                    V = 0;
                }
            } else {
                const int k = FindUndersizedComponent(Wiz, V, L, R, Q, tubeExcluded ? 0.0 : T);
                if (k == fcNone) {
                    if (!met)
                        result = 1;
                    stop = true;
                    break;
                }
                Wiz.LastFitTarget = k;
                lastKind = k;
                TStep step = TStep::NoModel;
                if (k == fcSpeedController)
                    step = StepSpeedControllers(Wiz, true, L, R);
                else if (k == fcQuickExhaustValve)
                    step = StepQuickExhaust(Wiz, true, Q);
                else if (k == fcTube)
                    step = StepTube(Wiz, true);
                else
                    step = StepValve(Wiz, true, V);
                if (step == TStep::Failed) {
                    RestoreChosenModels(snapshot, Wiz);
                    return result;
                }
                if (step == TStep::Changed) {
                    changed = true;
                } else {
                    // No larger model. A tube or valve ends the sizing with
                    // the next run; a speed controller or quick-exhaust valve
                    // leaves the set as it is, and the runs repeat it until
                    // the steps run out.
                    if (k == fcTube || k == fcValve)
                        noGrowth = true;
                    break;
                }
            }
        }
        if (stop)
            break;
    }
    return result;
}
