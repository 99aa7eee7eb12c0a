/*
 * Rates catalogue shock absorbers against an impact case and lists those that can take it.
 * SelectShockAbsorbers narrows the catalogue query condition by condition, derives mass, force and
 * impact speed, then sends each remaining row through CalcShockRowEnergy and
 * CheckAbsorberCapacity. Inputs and results share the record passed by reference, while the
 * accepted rows stay in the dataset of ShockDataSet and, in the same order, in ShockResultRows.
 * One table of fields drives the writing, lookup and reading of the record by key.
 */
#include "UShockCalc.h"
#include "UWrapCOMDM_ICOM.h"

#include "UClientDataSet.h"
#include "UCommUnit.h"
#include "UGolbalCtrl.h"
#include "UIniFile.h"
#include "UMessageText.h"
#include "UNumberText.h"

#include <cmath>
#include <functional>
#include <variant>

TShockAbsorber ShockRec;
// The text of the latest catalogue query, with its question marks still unfilled.
QString ShockQuerySql;
// After a successful selection entry i belongs to row i of ShockDataSet; each new selection
// empties it first.
std::vector<TShockResultRow> ShockResultRows;
// This and RangeEnergy are reset by each capacity check, so after a selection they describe the
// row rated last, which need not be a listed one.
double AllowableMass = 0;
double RangeEnergy = 0;
TCapacityVerdict LastCapacityVerdict = TCapacityVerdict::Accepted;
double HostImpactSpeed = 0;

namespace {

constexpr double G = 9.81;
constexpr double DegToRad = 0.017453292519943295769;
// Turns a squared diameter into the area of its circle.
constexpr double QuarterPi = 0.78539816339744830963;

double sinDeg(double deg) { return std::sin(deg * DegToRad); }
double cosDeg(double deg) { return std::cos(deg * DegToRad); }

// The catalogue row of a cylinder into ds; false when there is none.
bool readCylinder(int id, TClientDataSet &ds)
{
    if (!GolbalCtrl)
        return false;
    GolbalCtrl->OpenQueryInto(QStringLiteral("SELECT * FROM M_CYLINDER WHERE ID=?"), &ds, {id});
    // A query that did not open and an ID without a row are treated alike.
    if (!ds.Active() || ds.IsEmpty())
        return false;
    ds.First();
    return true;
}

double field(const TClientDataSet &ds, const QString &name)
{
    // The table is recognised by a column it carries: AVS_STROKE for absorbers, SIZE_TUBE for
    // cylinders. Other datasets are read without a note.
    if (ds.FindField(QStringLiteral("ID")) && ds.FindField(QStringLiteral("AVS_STROKE")))
        NoteCatalogueRead(QStringLiteral("M_SHK_AVS"), ds.FieldByName(QStringLiteral("ID")).Value(), qPrintable(name));
    else if (ds.FindField(QStringLiteral("ID")) && ds.FindField(QStringLiteral("SIZE_TUBE")))
        NoteCatalogueRead(QStringLiteral("M_CYLINDER"), ds.FieldByName(QStringLiteral("ID")).Value(), qPrintable(name));
    try {
        // An exception here becomes 0, so callers cannot tell a failed read from a stored zero.
        return ds.FieldByName(name).AsFloat();
    } catch (...) {
        return 0;
    }
}

// The query under construction: text with "?" and its values.
struct TShockQuery
{
    // Each condition starts with AND because Text puts it straight after the series condition.
    // Params must keep the order of the question marks; the series ID is not in it and is put in
    // front when the query runs.
    QString Where;
    QVariantList Params;

    void Add(const QString &condition, const QVariantList &values = {})
    {
        Where += condition;
        Params += values;
    }
    QString Text(bool ordered) const
    {
        return QStringLiteral("SELECT * FROM M_SHK_AVS WHERE SERIESID=?") + Where +
               (ordered ? QStringLiteral(" ORDER BY M_NAME") : QString());
    }
};

} // namespace

TClientDataSet &ShockDataSet()
{
    // Created on the first call and shared from then on, so a new selection replaces the rows of
    // the one before.
    static TClientDataSet ds;
    return ds;
}

// ------------------------------------------------------------- moving mass

double TProcCalcShkAbs::CalcMovingMass(TShockAbsorber &Rec)
{
    double M = Rec.FUKA;
    // A rotating impact counts the load FUKA alone.
    if (Rec.CollisionType == RotatingImpact)
        return M;
    if (Rec.AbsThrustID == ThrustCylinder) {
        TClientDataSet cyl;
        if (Rec.CYLINDER_ID != 0 && readCylinder(Rec.CYLINDER_ID, cyl)) {
            // A mass per unit of stroke plus a fixed part: WEIGHT_ROD 0.002, STROKE 100 and
            // WEIGHT_PSTN 0.5 give 0.7. The result replaces OTHER_MASS in the record; without a
            // catalogue row the value already there is used.
            Rec.OTHER_MASS = Rec.CYL_CIRCUIT_ID == QLatin1String("C05")
                                 ? field(cyl, "UNIT_WEIGHT_MOVE") * Rec.STROKE + field(cyl, "WEIGHT_MOVE")
                                 : field(cyl, "WEIGHT_ROD") * Rec.STROKE + field(cyl, "WEIGHT_PSTN");
        }
        M += Rec.OTHER_MASS;
    } else if (Rec.AbsThrustID == ThrustGiven) {
        M += Rec.OTHER_MASS;
    }
    return M;
}

// ----------------------------------------------------------- driving force

double TProcCalcShkAbs::CalcThrustForce(TShockAbsorber &Rec)
{
    // Apart from returning the force, the cylinder and motor cases store it in Rec.THRUST, where
    // later steps and the caller can read it.
    double F = 0;
    const QString code = Rec.CYL_CIRCUIT_ID;
    switch (Rec.AbsThrustID) {
    case ThrustCylinder:
        if (Rec.CYLINDER_ID != 0) {
            TClientDataSet cyl;
            // Leaves the force at 0 and the record's THRUST as it was.
            if (!readCylinder(Rec.CYLINDER_ID, cyl))
                break;
            const bool push = Rec.PUSH_PULL;
            if ((code == QLatin1String("C01") && !push) || (code == QLatin1String("C02") && push)) {
                // The spring side: the spring's installed load drives.
                F = field(cyl, "LOAD_INST");
                Rec.CYLINDER_J_AREA = 0;
            } else {
                // Diameters go from mm to m. With a 50 mm tube, a 20 mm rod and PRESSURE 0.5, A is
                // 0.001649 m², CYLINDER_J_AREA 1649 mm² and F about 825 N.
                const double D = field(cyl, "SIZE_TUBE") / 1000;
                double d = field(cyl, "SIZE_ROD") / 1000;
                // In these cases the rod takes nothing off the area, so the full bore counts.
                if ((code == QLatin1String("C01") && push) || (code == QLatin1String("C03") && push) ||
                    code == QLatin1String("C06") ||
                    (code == QLatin1String("C05") && int(field(cyl, "SINGLE_DOUBLE")) == 1))
                    d = 0;
                const double A = (D * D - d * d) * QuarterPi;
                Rec.CYLINDER_J_AREA = A * 1e6;
                F = A * Rec.PRESSURE * 1e6;
                // For these two codes the spring works against the pressure and its load comes
                // off.
                if (code == QLatin1String("C01") || code == QLatin1String("C02"))
                    F -= field(cyl, "CONST_SPRING");
            }
            // Doubles the force only; CYLINDER_J_AREA stays the area of one piston.
            if (int(field(cyl, "IS_DUAL")) == 1)
                F *= 2;
            Rec.THRUST = F;
        } else if (code == QLatin1String("C01") || code == QLatin1String("C02")) {
            // Without a catalogue cylinder these codes use the thrust in the record, while the
            // others compute it from the area: 2000 mm² at 0.5 gives 1000 N.
            F = Rec.THRUST;
        } else {
            F = Rec.CYLINDER_J_AREA / 1e6 * Rec.PRESSURE * 1e6;
            Rec.THRUST = F;
        }
        break;
    case ThrustGiven:
        F = Rec.THRUST;
        break;
    case ThrustMotor:
        // Power divided by speed in m/s: 100 at 500 mm/s gives 200. A speed of 0 yields no force
        // instead of a division by zero.
        F = Rec.COLL_SPEED != 0 ? Rec.ELECT_MOTOR / (Rec.COLL_SPEED / 1000) : 0;
        Rec.THRUST = F;
        break;
    default:
        break;
    }
    return F;
}

// -------------------------------------------------------- capacity check

bool TProcCalcShkAbs::CheckAbsorberCapacity(double E, double v, double Me)
{
    // Cleared first, so a refusal further down leaves no figures of an earlier row.
    AllowableMass = 0;
    RangeEnergy = 0;
    const TClientDataSet &ds = ShockDataSet();
    int range = 0;
    // The first range that holds v wins and both ends belong to it, so a speed on a shared limit
    // falls in the lower-numbered range.
    for (int n = 1; n <= 5 && range == 0; ++n) {
        const double lo = field(ds, QStringLiteral("MIN_SPD%1").arg(n));
        const double hi = field(ds, QStringLiteral("MAX_SPD%1").arg(n));
        if (lo <= v && v <= hi)
            range = n;
    }
    if (range == 0) {
        LastCapacityVerdict = TCapacityVerdict::NoSpeedRange;
        return false;
    }
    RangeEnergy = field(ds, QStringLiteral("AVS_PWR%1").arg(range));
    const double K = field(ds, QStringLiteral("COE_K%1").arg(range));
    const double A = field(ds, QStringLiteral("COE_A%1").arg(range));
    const double B = field(ds, QStringLiteral("COE_B%1").arg(range));
    const double vB = std::pow(v, B);
    // A range without coefficients cannot be rated (and would divide by 0).
    if (K == 0 || A == 0 || vB == 0 || !std::isfinite(vB)) {
        LastCapacityVerdict = TCapacityVerdict::NoCoefficients;
        return false;
    }
    // Energy is tested before mass, so a row that fails on both is reported as EnergyAbove. Energy
    // equal to the rating passes.
    if (RangeEnergy < E) {
        LastCapacityVerdict = TCapacityVerdict::EnergyAbove;
        return false;
    }
    // Solves RangeEnergy = K * v^B * mass^A for the mass. With energy 100, K 0.5, B 2, A 0.5 and v
    // 2, base is 100 / 4 / 0.5 = 50 and the mass 50² = 2500.
    const double base = RangeEnergy / vB / K;
    AllowableMass = base > 0 ? std::pow(base, 1 / A) : 0;
    // A small A can push the power to infinity; 0 then refuses any positive equivalent mass.
    if (!std::isfinite(AllowableMass))
        AllowableMass = 0;
    LastCapacityVerdict = AllowableMass >= Me ? TCapacityVerdict::Accepted : TCapacityVerdict::MassAbove;
    return LastCapacityVerdict == TCapacityVerdict::Accepted;
}

// ------------------------------------------------------------ row energies

void CalcShockRowEnergy(TShockAbsorber &Rec, double S, double Ft, double Fr, double T, double Td,
                        double &X, double &v)
{
    // On a straight path the drive adds energy over the absorber stroke and the resistance takes
    // some away, hence the minus sign. v is left as the caller set it.
    if (Rec.CollisionType != RotatingImpact) {
        Rec.RES_E2 = Ft * S;
        X = -(Fr * S);
    } else {
        // For rotation COLL_SPEED holds 1000 times the angular speed in rad/s, and v is
        // overwritten with the speed at the absorber's distance.
        const double L3 = Rec.ABS_DISTANCE / 1000;
        const double omega = Rec.COLL_SPEED / 1000;
        v = omega * L3;
        // Turns a torque into the force at the absorber; a distance of 0 gives 0.
        auto perL3 = [L3](double x) { return L3 != 0 ? x / L3 : 0.0; };
        Rec.RES_E2 = perL3(Td) * S;
        // The third term depends on the drive: nothing for a fall or pendulum, the torque T for
        // the next kind, and the record's ROTATE_TRC for the rest.
        if (Rec.AbsThrustID == ThrustFallOrPendulum)
            X = 0;
        else if (Rec.AbsThrustID == ThrustSlopeOrTorque)
            X = perL3(T) * S;
        else
            X = perL3(Rec.ROTATE_TRC) * S;
    }
    // RES_E1 must already be set by the caller, since only the parts that depend on the stroke are
    // worked out here.
    Rec.RES_E0 = Rec.RES_E1 + Rec.RES_E2 + X;
    const int n = Rec.ABS_USENUM;
    const double v2 = v * v;
    // The mass that would carry this energy at speed v, from E = m v² / 2. Several absorbers share
    // it with a divisor of 0.6: E0 60 at 1 m/s gives 120 for one absorber and 120 / 2 / 0.6 = 100
    // each for two. v must not be 0, which the selection rules out beforehand.
    Rec.RES_ME = n > 1 ? 2 * Rec.RES_E0 / v2 / n / 0.6 : 2 * Rec.RES_E0 / v2;
}

// --------------------------------------------------------------- selection

bool TProcCalcShkAbs::SelectShockAbsorbers(TShockAbsorber &Rec)
{
    TClientDataSet &ds = ShockDataSet();
    ShockResultRows.clear();
    // Closing the shared dataset keeps rows of an abandoned search from being shown as a result.
    // The false it returns lets a caller fail in one statement.
    auto failText = [&ds](const QString &text) {
        ds.Close();
        ShowMessageText(text, mtInformation, mbOKOnly);
        return false;
    };
    auto fail = [&](const char *key) { return failText(MessageText(QString::fromLatin1(key))); };
    if (!GolbalCtrl)
        return fail("ERRMSG999");
    // A refusal by the gate ends the selection with no message from this method.
    if (!PassCaseGate(Gate)) {
        ds.Close();
        return false;
    }

    // Quantity below 1 has no equivalent mass: the input's range message.
    if (Rec.ABS_USENUM < 1) {
        QString range;
        // Appends the allowed range, such as "(1-10)", from the parameter's first unit; without
        // that parameter the message stands alone.
        if (TSinglePara *para = GolbalCtrl->UnitManager ? GolbalCtrl->UnitManager->FindPara(4023) : nullptr;
            para && !para->Units.empty())
            range = QStringLiteral("(") + FloatToStr(para->Units.front().InputMin) + QLatin1Char('-') +
                    FloatToStr(para->Units.front().InputMax) + QLatin1Char(')');
        return failText(MessageText(QStringLiteral("MSG0017")) + range);
    }

    TShockQuery query;
    // Runs the query; an empty answer ends with the key's message.
    auto narrow = [&](const char *emptyKey, bool ordered = false) {
        // The whole query runs again with all conditions so far, so the first condition that
        // leaves no rows decides which message appears. The series ID goes first to match the
        // first question mark.
        ShockQuerySql = query.Text(ordered);
        GolbalCtrl->OpenQueryInto(ShockQuerySql, &ds, QVariantList{Rec.AbsSeriesID} + query.Params);
        if (!ds.Active())
            return fail("ERRMSG999");
        if (ds.IsEmpty())
            return fail(emptyKey);
        return true;
    };

    // Options only where the series offers them.
    {
        TClientDataSet series;
        GolbalCtrl->OpenQueryInto(QStringLiteral("SELECT ABS_CAP,ABS_DUMPER FROM SERIESMST WHERE UNIID=?"),
                                  &series, {Rec.AbsSeriesID});
        // If the series row cannot be read, no option condition is added.
        if (series.Active() && !series.IsEmpty()) {
            series.First();
            // An option not asked for is searched as 0, so absorbers that have it drop out.
            if (int(field(series, "ABS_CAP")) == 1)
                query.Add(QStringLiteral(" AND (IS_CAP=?)"), {Rec.OPT_CAP ? 1 : 0});
            if (int(field(series, "ABS_DUMPER")) == 1)
                query.Add(QStringLiteral(" AND (IS_DUMPER=?)"), {Rec.OPT_BUMP ? 1 : 0});
        }
    }
    // The region is a column name and cannot be bound as a value, so it becomes part of the text.
    const QString region = GetRegionField();
    if (!region.isEmpty())
        query.Add(QStringLiteral(" AND ") + region + QStringLiteral("=1"));
    if (!narrow("MSG0045"))
        return false;
    query.Add(QStringLiteral(" AND (MAX_USE_FREQ>=?)"), {Rec.USE_HINDO});
    if (!narrow("EABSMSG001"))
        return false;
    query.Add(QStringLiteral(" AND (MIN_TEMP<=?) AND (MAX_TEMP>=?)"), {Rec.USE_TEMP, Rec.USE_TEMP});
    if (!narrow("EABSMSG002"))
        return false;
    const bool rotating = Rec.CollisionType == RotatingImpact;
    if (rotating) {
        query.Add(QStringLiteral(" AND (MIN_SET_RAD<=?)"), {Rec.ABS_DISTANCE});
        if (!narrow("EABSMSG003"))
            return false;
    }

    const double M = CalcMovingMass(Rec);
    const double alpha = Rec.SET_ANGLE;
    const int32_t kind = Rec.AbsThrustID;
    // Handed to CalcShockRowEnergy later: a straight impact fills Ft and Fr, a rotating one T and
    // Td, and the other pair stays 0.
    double Ft = 0, Fr = 0, T = 0, Td = 0;
    if (!rotating) {
        // Unless the screen runs standalone, a cylinder's thrust is taken from the record as it
        // stands and not recomputed.
        const double F = kind == ThrustCylinder && !GolbalCtrl->ShockStandalone ? Rec.THRUST : CalcThrustForce(Rec);
        // Adds the weight's share along the path: 10 kg at 30 degrees adds 0.5 * 9.81 * 10 = 49.05
        // N.
        Ft = F + sinDeg(alpha) * G * M;
        const double Ff = cosDeg(alpha) * G * M * Rec.MASATU_K;
        Fr = Rec.OTHER_MASATU + Ff;
        if (kind == ThrustSlopeOrTorque || kind == ThrustFallOrPendulum) {
            // The impact speed follows from the net force over the path. With 10 kg, 30 degrees,
            // no friction, a height of 200 mm and the sloping distance 0.2 / 0.5 = 0.4 m, v² is 2
            // * 49.05 / 10 * 0.4 = 3.924, so COLL_SPEED becomes about 1981 mm/s.
            if (!Rec.USE_COLLSPEED) {
                const double h = Rec.FALL_HEIGHT / 1000;
                const double sa = sinDeg(alpha);
                double v = 0;
                if (M != 0 && sa != 0) {
                    const double drive = M * G * sa - Fr;
                    const double d = kind == ThrustSlopeOrTorque && Rec.CollisionType == 1 ? h / sa : h;
                    const double square = 2 * drive / M * d;
                    // The -1 marks a load that friction holds back, refused just below. With no
                    // mass or no slope v stays 0 and the later speed test refuses it.
                    v = drive > 0 && square >= 0 ? std::sqrt(square) : -1;
                }
                Rec.COLL_SPEED = 1000 * v;
            }
            if (Rec.COLL_SPEED < 0 || !std::isfinite(Rec.COLL_SPEED))
                return fail("EABSMSG007");
        }
        const double v = Rec.COLL_SPEED / 1000;
        Rec.RES_E1 = 0.5 * M * v * v;
    } else {
        const double L1 = Rec.FUKA_R / 1000;
        // Without an entered moment of inertia the load counts as a point mass at radius L1.
        if (!Rec.USE_MOMENT)
            Rec.MOMENT_VAL = M * L1 * L1;
        if (kind == ThrustSlopeOrTorque)
            T = Rec.USE_TORQUE ? Rec.TORQUE : Rec.THRUST * Rec.THRUST_R / 1000;
        if ((kind == ThrustFallOrPendulum || kind == ThrustSlopeOrTorque) && !Rec.USE_COLLSPEED) {
            // The tip speed from the swing; without a radius (or, driven, a
            // mass) there is none.
            const double swing = 19.62 * L1 * (cosDeg(Rec.ABS_ANGLE) - cosDeg(Rec.FUKA_ANGLE));
            double square = swing;
            if (kind == ThrustSlopeOrTorque)
                square = M != 0 ? swing * sinDeg(alpha) +
                                      2 * T * (Rec.FUKA_ANGLE - Rec.ABS_ANGLE) * DegToRad / M
                                : -1;
            if (L1 <= 0 || square < 0 || !std::isfinite(square))
                return fail("EABSMSG007");
            Rec.COLL_SPEED = 1000 * std::sqrt(square) / L1;
        } else {
            // Degrees per second become 1000 times rad/s, the same form as the branch above
            // leaves: 90 turns into about 1571.
            Rec.COLL_SPEED = Rec.COLL_SPEED * 3.14159 / 180 * 1000;
        }
        const double omega = Rec.COLL_SPEED / 1000;
        // A motor torque entered directly is used alone, without the weight's torque.
        if (kind == ThrustMotor && Rec.USE_ELECTTRC) {
            Td = Rec.ELECT_MOTOR_TRC;
        } else {
            double F = 0;
            if (kind == ThrustCylinder)
                F = CalcThrustForce(Rec);
            else if (kind == ThrustGiven)
                F = Rec.THRUST;
            else if (kind == ThrustMotor)
                F = omega != 0 ? Rec.ELECT_MOTOR / omega : 0;
            // Motor power over angular speed is already a torque, so its lever arm is 1.
            const double r = kind == ThrustMotor ? 1 : Rec.THRUST_R / 1000;
            Td = sinDeg(alpha) * G * M * sinDeg(Rec.ABS_ANGLE) * L1 + F * r;
        }
        Rec.RES_E1 = 0.5 * Rec.MOMENT_VAL * omega * omega;
    }
    if (Rec.RES_E1 < 0 || !std::isfinite(Rec.RES_E1))
        return fail("EABSMSG010");

    double va = Rec.COLL_SPEED / 1000;
    if (rotating)
        va *= Rec.ABS_DISTANCE / 1000;
    // No speed at the absorber: nothing to rate, no equivalent mass.
    if (!(va > 0) || !std::isfinite(va))
        return fail("EABSMSG004");
    // The speed limits can only join the query now that the speed is known. This last run is also
    // the ordered one, which sets the order of the list.
    query.Add(QStringLiteral(" AND (MIN_AVS_SPD<=?) AND (MAX_AVS_SPD>=?)"), {va, va});
    if (!narrow("EABSMSG004", true))
        return false;

    // Every candidate is rated; the ones that pass are listed.
    TDataPacket listed;
    // The accepted rows are copied whole, so they keep the column layout of the query.
    listed.Fields = ds.Data().Fields;
    std::vector<TShockResultRow> rows;
    TCapacityVerdict lastRefusal = TCapacityVerdict::Accepted;
    bool thrustChecked = false;
    const int strokeColumn = ds.FieldIndex(QStringLiteral("AVS_STROKE"));
    int index = 0;
    // index moves in step with the dataset, also after a refused row, because the row is copied by
    // its position.
    for (ds.First(); !ds.Eof(); ds.Next(), ++index) {
        const double S = strokeColumn >= 0 ? field(ds, QStringLiteral("AVS_STROKE")) / 1000 : 0;
        double X = 0;
        // A fresh copy for each row, since a rotating impact writes to it.
        double v = va;
        CalcShockRowEnergy(Rec, S, Ft, Fr, T, Td, X, v);
        if (!CheckAbsorberCapacity(Rec.RES_E0, v, Rec.RES_ME)) {
            // Only the latest refusal is kept; it chooses the message when no row passes.
            lastRefusal = LastCapacityVerdict;
            continue;
        }
        // Tested once, on the first row that passes the capacity check.
        if (!thrustChecked) {
            // The resisting part outweighs the thrust: the load does not
            // arrive as rated.
            if (Rec.RES_E2 + X < 0)
                return fail("EABSMSG011");
            thrustChecked = true;
        }
        listed.Rows.append(ds.Data().Rows.value(index));
        rows.push_back({Rec.RES_E0, Rec.RES_E2, Rec.RES_ME});
    }
    if (rows.empty())
        return fail(lastRefusal == TCapacityVerdict::MassAbove ? "EABSMSG005" : "EABSMSG012");
    // The last accepted row is tested on its drive energy alone.
    if (rows.back().E2 < 0)
        return fail("EABSMSG011");
    // Replaced only after the loop, which still reads the full candidate rows from this dataset.
    ds.SetData(listed);
    ds.First();
    ShockResultRows = std::move(rows);
    // Rating overwrote these fields for each candidate, so they are set back to the first listed
    // row, where the dataset now stands.
    Rec.RES_E0 = ShockResultRows.front().E0;
    Rec.RES_E2 = ShockResultRows.front().E2;
    Rec.RES_ME = ShockResultRows.front().ME;
    return true;
}

// ------------------------------------------------------- record and file

namespace {

using TFieldRef = std::variant<QString TShockAbsorber::*, int32_t TShockAbsorber::*, double TShockAbsorber::*,
                               bool TShockAbsorber::*>;
// Ties a key to a member of the record; the variant tells the visitors below which of four types
// to convert.
struct TRecordField
{
    const char *Key;
    TFieldRef Ref;
};

// The key is the member's own name, so renaming a member also changes the key it is stored under.
#define SHOCK_FIELD(name) TRecordField{#name, &TShockAbsorber::name}
const std::vector<TRecordField> &recordFields()
{
    // The order here is the order of the lines ShockRecordLines returns. A member left out is
    // neither written, found nor read.
    static const std::vector<TRecordField> fields = {
        SHOCK_FIELD(AbsSeriesID), SHOCK_FIELD(CollisionType), SHOCK_FIELD(AbsThrustID),
        SHOCK_FIELD(CYL_CIRCUIT_ID), SHOCK_FIELD(CYLINDER_ID), SHOCK_FIELD(LOD_CYLINDER),
        SHOCK_FIELD(PUSH_PULL), SHOCK_FIELD(FUKA), SHOCK_FIELD(OTHER_MASS), SHOCK_FIELD(FUKA_R),
        SHOCK_FIELD(THRUST_R), SHOCK_FIELD(PRESSURE), SHOCK_FIELD(CYLINDER_J_AREA),
        SHOCK_FIELD(CYLINDER_NAIKEI), SHOCK_FIELD(CYLINDER_RODKEI), SHOCK_FIELD(ELECT_MOTOR),
        SHOCK_FIELD(ELECT_MOTOR_TRC), SHOCK_FIELD(THRUST), SHOCK_FIELD(FALL_HEIGHT), SHOCK_FIELD(FUKA_ANGLE),
        SHOCK_FIELD(SET_ANGLE), SHOCK_FIELD(COLL_SPEED), SHOCK_FIELD(OTHER_MASATU), SHOCK_FIELD(MASATU_K),
        SHOCK_FIELD(ABS_DISTANCE), SHOCK_FIELD(ABS_ANGLE), SHOCK_FIELD(ROTATE_TRC), SHOCK_FIELD(ROTATE_TEIKO),
        SHOCK_FIELD(ROTATE_R), SHOCK_FIELD(ABS_USENUM), SHOCK_FIELD(USE_HINDO), SHOCK_FIELD(USE_TEMP),
        SHOCK_FIELD(STROKE), SHOCK_FIELD(USE_COLLSPEED), SHOCK_FIELD(USE_ELECTTRC), SHOCK_FIELD(OPT_BUMP),
        SHOCK_FIELD(OPT_CAP), SHOCK_FIELD(USE_MOMENT), SHOCK_FIELD(USER_RECNUM), SHOCK_FIELD(PRINT_MEMO),
        SHOCK_FIELD(MOMENT_VAL), SHOCK_FIELD(MOMENT_ID), SHOCK_FIELD(MOMENT_L), SHOCK_FIELD(MOMENT_H),
        SHOCK_FIELD(MOMENT_B), SHOCK_FIELD(MOMENT_SD1), SHOCK_FIELD(MOMENT_SD2), SHOCK_FIELD(MOMENT_R),
        SHOCK_FIELD(MOMENT_ALP), SHOCK_FIELD(MOMENT_C), SHOCK_FIELD(MOMENT_LD), SHOCK_FIELD(RES_E0),
        SHOCK_FIELD(RES_E1), SHOCK_FIELD(RES_E2), SHOCK_FIELD(RES_ME), SHOCK_FIELD(SelectAbsName),
    };
    return fields;
}
#undef SHOCK_FIELD

} // namespace

QStringList ShockRecordLines(const TShockAbsorber &Rec)
{
    QStringList lines;
    for (const TRecordField &f : recordFields()) {
        QString value;
        // The type is settled at compile time for each member kind: flags become 1 or 0, and
        // whatever is left is a double.
        std::visit(
            [&](auto member) {
                using T = std::decay_t<decltype(Rec.*member)>;
                if constexpr (std::is_same_v<T, QString>)
                    value = Rec.*member;
                else if constexpr (std::is_same_v<T, bool>)
                    value = (Rec.*member) ? QStringLiteral("1") : QStringLiteral("0");
                else if constexpr (std::is_same_v<T, int32_t>)
                    value = QString::number(Rec.*member);
                else
                    value = FloatToStr(Rec.*member);
            },
            f.Ref);
        lines << QString::fromLatin1(f.Key) + QLatin1Char('=') + value;
    }
    return lines;
}

// Returns false and leaves value untouched for an unknown key or a text field. Flags count as 1 or
// 0, and case does not matter.
bool ShockRecordNumber(const TShockAbsorber &Rec, const QString &key, double &value)
{
    QString name = key;
    // The prefix is optional; 14 is its length with the dot.
    if (name.startsWith(QLatin1String("ShockAbsorber."), Qt::CaseInsensitive))
        name = name.mid(14);
    for (const TRecordField &f : recordFields()) {
        if (name.compare(QLatin1String(f.Key), Qt::CaseInsensitive) != 0)
            continue;
        bool number = false;
        std::visit(
            [&](auto member) {
                using T = std::decay_t<decltype(Rec.*member)>;
                if constexpr (!std::is_same_v<T, QString>) {
                    value = double(Rec.*member);
                    number = true;
                }
            },
            f.Ref);
        return number;
    }
    return false;
}

void ReadShockRecordFields(const TIniFile &Ini, TShockAbsorber &Rec)
{
    const QString section = QStringLiteral("ShockAbsorber");
    for (const TRecordField &f : recordFields()) {
        const QString key = QString::fromLatin1(f.Key);
        std::visit(
            [&](auto member) {
                using T = std::decay_t<decltype(Rec.*member)>;
                if constexpr (std::is_same_v<T, QString>) {
                    // These two fields start out empty when missing, the other texts as "0".
                    const bool blank = key == QLatin1String("PRINT_MEMO") || key == QLatin1String("SelectAbsName");
                    Rec.*member = Ini.ReadString(section, key, blank ? QString() : QStringLiteral("0"));
                } else if constexpr (std::is_same_v<T, bool>) {
                    const int def = key == QLatin1String("PUSH_PULL") ? 1 : 0;
                    // Only 1 reads as true, so a stored 2 is false. A missing PUSH_PULL reads as
                    // true, other missing flags as false.
                    Rec.*member = Ini.ReadInteger(section, key, def) == 1;
                } else if constexpr (std::is_same_v<T, int32_t>) {
                    Rec.*member = Ini.ReadInteger(section, key, 0);
                } else {
                    const double v = Ini.ReadFloat(section, key, 0);
                    // An infinite or undefined number in the file becomes 0, which keeps it out of
                    // the calculations.
                    Rec.*member = std::isfinite(v) ? v : 0;
                }
            },
            f.Ref);
    }
}

void StoreShockConditions(const TShockConditionRec &Rec)
{
    // Texts are cut to 10 characters here and to 50 for LOD_CYLINDER before they go into the
    // shared wizard record.
    MyWizRec.CYLINDER_CTG.Set(Rec.CYLINDER_CTG.left(10));
    MyWizRec.PUSH_PULL = Rec.PUSH_PULL ? 1 : 0;
    MyWizRec.SelectCylinderID = Rec.SelectCylinderID;
    MyWizRec.LOD_CYLINDER.Set(Rec.LOD_CYLINDER.left(50));
    MyWizRec.WEIGHT = Rec.WEIGHT;
    MyWizRec.PRESSUE = Rec.PRESSUE;
    MyWizRec.STROKE = Rec.STROKE;
    MyWizRec.ANGLE = Rec.ANGLE;
    MyWizRec.CFT_STA = Rec.CFT_STA;
    MyWizRec.TEMPERRURE = Rec.TEMPERRURE;
    MyWizRec.POWER = Rec.POWER;
    MyWizRec.USE = Rec.USE;
    // The impact speed is kept in its own global beside the wizard record.
    HostImpactSpeed = Rec.ImpactSpeed;
}
