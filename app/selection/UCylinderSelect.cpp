/*
 * Finds the smallest bore of a series that moves the load in the asked time, or tests a model the
 * user named and offers larger ones. SelectCylinderInSeries opens the matching rows in
 * CylinderCandidates and takes the first that passes the time, buckling and lateral checks.
 * CheckChosenCylinder walks the same rows, so they must have been opened before it is called. Both
 * write a row's ID into the record before simulating it, since the simulation is handed nothing
 * but the record; Choose confirms that ID and Fail clears it.
 */
#include "UCylinderSelect.h"
#include "UCalcQuery.h"
#include "UClientDataSet.h"
#include "UGolbalCtrl.h"
#include "UMessageText.h"
#include "UNumberText.h"
#include "USelectionCalc.h"
#include "UWizRec.h"
#include "UServiceFailure.h"

#include <QRegularExpression>

#include <cmath>

namespace {

constexpr double Pi = 3.14159;
// The square of the five-decimal Pi above: 3.14159 x 3.14159 = 9.8695877281.
constexpr double PiSquared = 9.8695877281;
constexpr double RodModulus = 206000;  // N/mm²

const char *const CandidateColumns =
    "SELECT ID, M_Name, AIRCUSHION, IS_DUAL, SINGLE_DOUBLE, AREA_CHO_ROD, SIZE_TUBE, SIZE_ROD, ID_CIRCUIT, "
    "WEIGHT_PSTN, WEIGHT_ROD, WEIGHT_MOVE, UNIT_WEIGHT_MOVE, FRIC1_STA, FRIC2_STA, CFT_STA, CONST_SPRING, "
    "LOAD_INST, AREA_HEAD_IN, RATIO_HEAD_IN, RATIO_HEAD_OUT, AREA_ENDHEAD, AREA_HEAD, AREA_ROD_IN, RATIO_ROD_IN, "
    "RATIO_ROD_OUT, AREA_ENDROD, AREA_ROD, DIAMETER_RING_H, DIAMETER_RING_R, LENGTH_CUSHION_H, LENGTH_CUSHION_R, "
    "AREA_CUSHION, AREA_CHO_HEAD, RATIO_CUSHION_HEAD, RATIO_CUSHION_ROD, HEAD_CUSHION_AREA, ROD_CUSHION_AREA, "
    "HEAD_CUSHION_RATIO, ROD_CUSHION_RATIO, RATIO_CHO_HEAD, DISTANCE_PSTN, DISTANCE_ROD, CFT_WEIGHT_SIDE, "
    "MAX_PRESS";

// A column missing from the result reads as 0 instead of raising. The mounting length needs this,
// as its column is selected only for some mountings.
double Number(const TClientDataSet &ds, const QString &field)
{
    return ds.FindField(field) ? ds.FieldByName(field).AsFloat() : 0.0;
}

double Number(const TClientDataSet &ds, const char *field) { return Number(ds, QString::fromLatin1(field)); }

QString LengthColumn(const QString &suffix) { return QStringLiteral("LENGTH_TYPEINST_") + suffix; }

// The load checks apply to C01 to C04 and C001 to C003 (ordinal order).
bool CarriesLoadChecks(const QString &cylinder) { return cylinder.compare(QLatin1String("C04")) <= 0; }

void Choose(TWizRec &rec, const TClientDataSet &row)
{
    rec.SelectCylinderID = row.FieldByName(QStringLiteral("ID")).AsInteger();
    rec.LOD_CYLINDER.Set(row.FieldByName(QStringLiteral("M_Name")).AsString().left(50));
}

// The walks put each candidate's ID in the record to simulate it; without this reset a failed
// search would leave the last trial standing as the choice.
int Fail(TWizRec &rec, int code)
{
    rec.SelectCylinderID = 0;
    return code;
}

} // namespace

QString MountingColumnSuffix(const QString &mountingCode)
{
    if (mountingCode.isEmpty() || !GolbalCtrl || !GolbalCtrl->XMLLan)
        return QString();
    const QString suffix =
        TextAfterDash(GolbalCtrl->XMLLan->GetCatalogText(QStringLiteral("CircMast"), mountingCode, QStringLiteral("Name1")));
    // The suffix becomes part of a column name.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
    // A column name cannot be bound as a parameter, so a text with blanks, quotes or other signs
    // becomes an empty suffix. The callers then leave the column out and count no extra length.
    return plain.match(suffix).hasMatch() ? suffix : QString();
}

double SimulatedStrokeTime(const TWizRec &rec, int &code)
{
    code = 0;
    const double scale = CalcBaseValue("T_C0") * CalcBaseValue("T_C1");
    // The required time is the starting result. The callers accept only a time below it, so a run
    // that failed counts as too slow and cannot pass a bore.
    double result = rec.STROKE_TIME;
    try {
        const TSelectionCalcResult run = RunSelectionCalc(TSelectionCalcKind::Cylinder, rec);
        if (run.Code != 0) {
            // Message 3 becomes 93. Message 1 becomes 91, which the callers' test for more than 91
            // lets through: that bore counts as too slow and the larger ones are still tried.
            code = run.Code + 90;
            return result;
        }
        const double t = run.CylinderTime;
        // A zero or non-finite time, or a zero scale, also keeps the required time, but with code
        // 0.
        if (t != 0 && scale != 0 && std::isfinite(t))
            result = t / scale;
    } catch (const std::exception &) {
        // A calculation that raised is no bore that is too slow.
        code = 99;
    }
    return result;
}

bool RodBucklingCheck(const TClientDataSet &row, const QString &mountingCode, const QString &loadCode, bool push,
                      double stroke, double mu, double mass, double force, double angle)
{
    const double alpha = CalcBaseValue("Alpha");
    const bool fixedMounting = mountingCode.compare(QLatin1String("B01")) >= 0
                               && mountingCode.compare(QLatin1String("B08")) <= 0;
    // The end condition of the rod: 0.25 for a free end, 1 for hinges at both ends, 2 for one
    // fixed and one hinged, 4 for both fixed. It leaves the free-end value only when mu is above
    // 0.
    double n = 0.25;
    if (mu > 0) {
        if (loadCode == QLatin1String("J02"))
            n = fixedMounting ? 4 : 2;
        else
            n = fixedMounting ? 2 : 1;
    }
    const double f = push ? force : -force;
    double k = 1;
    double e = 0;
    // Without the mounting's length factor the rod is not checked: it fails.
    if (!OpenQuerySql(BindSqlParams(QStringLiteral("SELECT LngNum FROM CircMast WHERE CodeNumber=")
                                    + SqlParam(mountingCode))))
        return false;
    try {
        TClientDataSet &ds = *GolbalCtrl->QueryDataSet;
        ds.First();
        const double lng = ds.Eof() ? 0.0 : ds.FieldByName(QStringLiteral("LngNum")).AsFloat();
        // No row or a factor of 0 keeps k = 1 and e = 0, so the buckling length is the stroke
        // alone. Otherwise a stroke of 300, a factor of 2 and a mounting length of 40 give 640 mm.
        if (lng != 0) {
            k = lng;
            const QString suffix = MountingColumnSuffix(mountingCode);
            e = suffix.isEmpty() ? 0.0 : Number(row, LengthColumn(suffix));
        }
    } catch (const std::exception &) {
        return false;
    }
    const double rod = Number(row, "SIZE_ROD");
    // The factor is 3.14159 / 64, from the moment of inertia of a solid round section.
    const double inertia = 0.04908734375 * std::pow(rod, 4);
    const double length = stroke * k + e;
    // Written as a negation so that NaN fails too; it also keeps a zero length out of the division
    // below.
    if (!(length > 0))
        return false;
    const double critical = std::fabs(n * PiSquared * RodModulus * inertia / (length * length) * alpha);
    const double theta = angle * Pi / 180.0;
    // The magnitude is taken last, so that opposed parts cancel first. With mu 0.2, 10 kg lying
    // level and a force of 50 N, a push gives 19.62 + 50 = 69.62 N and a pull 30.38 N.
    const double load = std::fabs((mu * std::cos(theta) + std::sin(theta)) * 9.81 * mass + f);
    return critical > load;
}

bool LateralLoadCheck(const TClientDataSet &row, double stroke, double mass, double angle)
{
    const double d = Number(row, "SIZE_TUBE");
    const double lp = Number(row, "DISTANCE_PSTN");
    const double lr = Number(row, "DISTANCE_ROD");
    const double cw = Number(row, "CFT_WEIGHT_SIDE");
    const double pm = Number(row, "MAX_PRESS");
    // Each of these is a factor or the divisor of the limit, so without one of them the row fails.
    // DISTANCE_ROD may be 0.
    if (d == 0 || pm == 0 || lp == 0 || cw == 0)
        return false;
    const double theta = angle * Pi / 180.0;
    // The limit falls as the stroke grows. With a pressure of 1, a 50 mm bore, distances of 20 and
    // 30, a stroke of 150 and a coefficient of 1 it is 1963.5 x 20 / 200 = 196 N: 10 kg lying
    // level (98.1 N) passes, 25 kg (245 N) does not.
    const double allowed = std::fabs(pm * (Pi * d * d / 4) * lp / (lp + lr + stroke) / cw);
    return allowed > std::fabs(std::cos(theta) * 9.81 * mass);
}

int SelectCylinderInSeries(TWizRec &rec, const QString &seriesId, const QStringList &portTypes, int cushion,
                           const QString &mountingName)
{
    const QString cyl = rec.CYLINDER_CTG.Get();
    const QString mountingCode = rec.SUPPORT_CTG.Get();
    const QString suffix = MountingColumnSuffix(mountingCode);
    const QString portColumn = cyl == QLatin1String("C01") ? QStringLiteral("TYPE_HEADPORT")
                                                           : QStringLiteral("TYPE_RODPORT");
    // A copy, because conditions added to the shared descriptor would pile up from call to call.
    TQryOutRec q = CylinderQuery;
    q.SelectText = QLatin1String(CandidateColumns) + (suffix.isEmpty() ? QString() : ", " + LengthColumn(suffix))
                   + QStringLiteral(" FROM M_CYLINDER");
    q.Conditions << QStringLiteral("SeriesID = ") + SqlParam(seriesId)
                 << (cushion == 1 ? QStringLiteral("(AirCushion=1 or AirCushion=2)") : QStringLiteral("AirCushion=0"));
    if (portTypes.size() == 1) {
        q.Conditions << portColumn + QStringLiteral(" = ") + SqlParam(portTypes.first());
    } else if (!portTypes.isEmpty()) {
        QStringList values;
        for (const QString &p : portTypes)
            values << SqlParam(p);
        q.Conditions << portColumn + QStringLiteral(" in (") + values.join(QStringLiteral(", ")) + ')';
    }
    if (!mountingName.isEmpty()) {
        const QString m = mountingName;
        // TYPE_INST is a comma-separated list. The four patterns find the name at the start, at
        // the end, in the middle and alone, so "LB" is found in "FA,LB" but not in "FA,LBX".
        q.Conditions << QStringLiteral("(TYPE_INST LIKE ") + SqlParam(m + QStringLiteral(",%"))
                            + QStringLiteral(" OR TYPE_INST LIKE ") + SqlParam(QStringLiteral("%,") + m)
                            + QStringLiteral(" OR TYPE_INST LIKE ") + SqlParam(QStringLiteral("%,") + m + QStringLiteral(",%"))
                            + QStringLiteral(" OR TYPE_INST = ") + SqlParam(m) + ')';
    }
    // The order carries the choice: the loop below stops at the first row that passes, and
    // CheckChosenCylinder takes the rows after the chosen one as the larger bores.
    q.OrderText = QStringLiteral("ORDER BY SIZE_TUBE");
    if (!CylinderCandidates || !OpenCandidates(BuildQuerySql(q), *CylinderCandidates)) {
        ShowRunFailure(QStringLiteral("ERRMSG999"), mtInformation);
        return Fail(rec, -1);
    }
    TClientDataSet &ds = *CylinderCandidates;
    if (ds.IsEmpty()) {
        ShowMessageKey(QStringLiteral("ERRMSG415"));
        return Fail(rec, -1);
    }
    int code = 0;
    try {
        for (ds.First(); !ds.Eof(); ds.Next()) {
            rec.SelectCylinderID = ds.FieldByName(QStringLiteral("ID")).AsInteger();
            int calc = 0;
            const double t = SimulatedStrokeTime(rec, calc);
            if (calc > 91)
                return Fail(rec, calc);
            // Set anew for each row, and a later check runs only when the earlier ones passed.
            // After a failed walk the code therefore tells what stopped the last, largest bore: a
            // 20 mm bore that is too slow (1) and then a last 25 mm bore that buckles (2) give 2.
            // A time equal to the required one is too slow.
            code = t >= rec.STROKE_TIME ? 1 : 0;
            if (code == 0 && CarriesLoadChecks(cyl)
                && !RodBucklingCheck(ds, mountingCode, rec.JOINT_CTG.Get(), rec.PUSH_PULL, rec.STROKE, rec.CFT_STA,
                                     rec.WEIGHT, rec.POWER, rec.ANGLE))
                code = 2;
            if (code == 0 && CarriesLoadChecks(cyl) && rec.CFT_STA_CTG == 0
                && !LateralLoadCheck(ds, rec.STROKE, rec.WEIGHT, rec.ANGLE))
                code = 3;
            if (code == 0) {
                Choose(rec, ds);
                return 0;
            }
        }
    } catch (const std::exception &) {
        ShowRunFailure(QStringLiteral("ERRMSG999"), mtInformation);
        return Fail(rec, -1);
    }
    return Fail(rec, code);
}

int CheckChosenCylinder(TWizRec &rec, const QString &modelId)
{
    if (!CylinderCandidates || !CylinderCandidates->Active())
        return Fail(rec, -1);
    TClientDataSet &ds = *CylinderCandidates;
    try {
        bool found = false;
        for (ds.First(); !ds.Eof(); ds.Next())
            if (ds.FieldByName(QStringLiteral("ID")).AsString() == modelId) {
                found = true;
                break;
            }
        // A model outside the candidates is no choice.
        if (!found) {
            ShowMessageKey(QStringLiteral("ERRMSG415"));
            return Fail(rec, -1);
        }
        rec.SelectCylinderID = ds.FieldByName(QStringLiteral("ID")).AsInteger();
        int calc = 0;
        double t = SimulatedStrokeTime(rec, calc);
        // Testing the time before the calculation's code is sound, since a failed run returns
        // STROKE_TIME itself, which is not below it.
        if (t < rec.STROKE_TIME) {
            Choose(rec, ds);
            return 0;
        }
        if (calc > 91)
            return Fail(rec, calc);
        // Steps past the chosen row, which has just proved too slow. The dataset must still stand
        // on that row here, or the offer would start at the wrong bore.
        ds.Next();
        if (ds.Eof())
            return Fail(rec, 1);
        if (ShowMessageKey(QStringLiteral("ERRMSG418"), mtConfirmation, mbYesNo) != mrYes)
            return Fail(rec, 1);
        for (; !ds.Eof(); ds.Next()) {
            rec.SelectCylinderID = ds.FieldByName(QStringLiteral("ID")).AsInteger();
            t = SimulatedStrokeTime(rec, calc);
            if (calc > 91)
                return Fail(rec, calc);
            if (t < rec.STROKE_TIME) {
                const QString bore = FloatToStr(ds.FieldByName(QStringLiteral("SIZE_TUBE")).AsFloat());
                // Declining the first bore that is fast enough ends the search; the ones above it
                // are not offered.
                if (ShowMessageText(MessageText(QStringLiteral("ERRMSG419")).arg(bore), mtConfirmation, mbYesNo)
                    != mrYes)
                    return Fail(rec, 3);
                Choose(rec, ds);
                return 0;
            }
        }
    } catch (const std::exception &) {
        return Fail(rec, -1);
    }
    return Fail(rec, 1);
}
