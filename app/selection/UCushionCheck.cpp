/*
 * Makes two separate checks for a cylinder: the energy its cushion has to absorb against the
 * energy allowed, and the probability of condensation in its tubing. CalcCushionEnergy must run
 * before CalcAllowableEnergy, which reads the moving mass stored by the first. For condensation,
 * LoadCondensationParams fills in catalogue dimensions; CalcCondensation then turns the humidity
 * into a dew temperature and places it between two limits that depend on supply pressure and on
 * the ratio of swept air to tube volume. The calculations work on the record passed in, so its
 * inputs must be set beforehand.
 */
#include "UCushionCheck.h"

#include "UClientDataSet.h"
#include "UGolbalCtrl.h"
#include "UNumberText.h"

#include <algorithm>
#include <cmath>

TCushionEx CushionEx;
TCondensationEx CondensationEx;

// Compares the figures as displayed, so the verdict agrees with the two texts; a text that is no
// number is replaced by its unrounded value. Equality counts as out of range: 1.196 and 1.204,
// both shown as 1.20, give true although 1.196 is smaller.
bool CushionOutOfRangeAsShown(const QString &EnergyText, double Energy, const QString &AllowableText,
                              double Allowable)
{
    return StrToFloatDef(EnergyText, Energy) >= StrToFloatDef(AllowableText, Allowable);
}

namespace {

// pi / 4 and degrees to radians as the catalogue's ratings were computed.
constexpr double kQuarterPi = 0.7853975;
// Both factors use pi cut to 3.14159: divided by 4 it gives 0.7853975, divided by 180 it gives
// 0.01745327777. A more exact pi would shift the results slightly.
constexpr double kRadPerDegree = 0.01745327777777778;
constexpr double kGravity = 9.81;
constexpr double kAtmosphere = 0.1013;  // MPa
constexpr double kWaterAirRatio = 0.622;

// Humidity ratio of saturated air at T and the absolute pressure p [MPa].
double SaturatedRatio(double T, double p)
{
    // T is in kelvin. Where p equals the saturation pressure the quotient has no value and 0 is
    // returned.
    const double ps = SaturationPressure(T);
    const double q = p - ps;
    return q != 0.0 ? kWaterAirRatio * ps / q : 0.0;
}

// The four threshold curves of the dew temperature [degC] over t.
double CurveA(double t) { return t < 5.1 ? -7.7507 * std::log(t) - 1.7404 : -10.109 * std::log(t) + 2.086; }
// The logarithm needs t above 0; CalcCondensation calls the curves only for t above 0.7.
double CurveB(double t)
{
    if (t < 2)
        return -18.15 * std::log(t) - 7.7399;
    if (t < 5)
        return -11.845 * std::log(t) - 11.94;
    if (t < 15.2)
        return -6.0171 * std::log(t) - 21.299;
    return -8.3714 * std::log(t) - 14.887;
}
double CurveC(double t) { return t < 16.8 ? -10.817 * std::log(t) + 7.0741 : -6.9386 * std::log(t) - 3.8712; }
double CurveD(double t)
{
    if (t < 2)
        return -18.76 * std::log(t) - 5.1311;
    if (t < 5)
        return -11.134 * std::log(t) - 10.474;
    if (t < 33)
        return -4.7497 * std::log(t) - 20.679;
    return -6.9865 * std::log(t) - 12.858;
}

}  // namespace

// ------------------------------------------------------------ cushion

void CalcCushionEnergy(TCushionEx &c)
{
    c.SHC_MOVING_MASS = c.SHC_ROD_MASS * c.SHC_STROKE + c.SHC_PISTON_MASS + c.SHC_LOAD_MASS;
    // mm/s become m/s, so the energy comes out in joules: 500 mm/s and 10 kg give 0.5 * 0.5 * 0.5
    // * 10 = 1.25.
    const double v = c.SHC_END_SPEED / 1000.0;
    c.SHC_KINETIC = v * v * 0.5 * c.SHC_MOVING_MASS;
    // A push of a single-rod cylinder drives the full bore, every other
    // stroke the annulus.
    const double bore2 = c.SHC_BORE * c.SHC_BORE;
    const bool fullBore = c.SHC_DIRECTION > 0 && c.SHC_ROD_SIDE == 0.0;
    const double area = (fullBore ? bore2 : bore2 - c.SHC_ROD * c.SHC_ROD) * kQuarterPi * (1.0 + c.SHC_DUAL);
    const double angle = c.SHC_ANGLE * kRadPerDegree;
    const double weight = c.SHC_MOVING_MASS * kGravity;
    // This is an energy, not a force: MPa times mm² gives newtons, less weight, friction and load
    // force, times the cushion stroke in metres. The sign of SHC_DIRECTION lets the weight oppose
    // one direction and help the other. A negative result is kept and lowers the total.
    c.SHC_THRUST = (c.SHC_MAX_PRESSURE.MPa() * area - std::sin(angle) * c.SHC_DIRECTION * weight -
                    std::cos(angle) * c.SHC_FRICTION * weight - c.SHC_LOAD_FORCE) *
                   c.SHC_CUSHION_STROKE / 1000.0;
    c.SHC_TOTAL = c.SHC_KINETIC + c.SHC_THRUST;
}

void CalcAllowableEnergy(TCushionEx &c)
{
    double allowed = 0.0;
    switch (c.SHC_KIND_TYPE) {
    case 1:
        allowed = c.SHC_CAT_ENERGY;
        break;
    case 2:
    case 3:
        // The mass limit applies to the load alone, so piston and rod mass are added before
        // comparing with the moving mass. With limit 20, piston 1 and rod 2 the bound is 23: a
        // load of 20 passes, 21 does not, and the allowance stays 0.
        if (c.SHC_END_SPEED <= c.SHC_SPEED_LIMIT &&
            c.SHC_MASS_LIMIT + c.SHC_PISTON_MASS + c.SHC_ROD_MASS * c.SHC_STROKE >= c.SHC_MOVING_MASS)
            allowed = c.SHC_CAT_ENERGY;
        break;
    default:
        break;
    }
    c.SHC_ALLOWABLE = c.SHC_MOUNT_RATE * allowed;
}

// ------------------------------------------------------------ condensation

void LoadCondensationParams(int CylinderId, int TubeIdHead, int TubeIdRod, TCondensationEx &Cond)
{
    if (!GolbalCtrl)
        return;
    TGolbalCtrl &ctrl = *GolbalCtrl;
    TClientDataSet &ds = *ctrl.QueryDataSet;
    try {
        // Each query reuses ds, so the fields are copied out before the next one opens. A missing
        // row or a tube id of 0 leaves the fields concerned at the caller's values.
        if (!ctrl.OpenQuery(QStringLiteral("SELECT SIZE_TUBE,SIZE_ROD,IS_DUAL,SINGLE_DOUBLE FROM M_CYLINDER WHERE ID=?"),
                            {CylinderId}))
            return;
        if (!ds.IsEmpty()) {
            ds.First();
            Cond.CYL_BORE = ds.FieldByName(QStringLiteral("SIZE_TUBE")).AsFloat();
            Cond.CYL_ROD = ds.FieldByName(QStringLiteral("SIZE_ROD")).AsFloat();
            Cond.CYL_DUAL = ds.FieldByName(QStringLiteral("IS_DUAL")).AsInteger();
            Cond.CYL_TYPE = ds.FieldByName(QStringLiteral("SINGLE_DOUBLE")).AsInteger();
        }
        const QString tubeSql = QStringLiteral("SELECT DIAMETER_IN FROM M_TUBE WHERE ID=?");
        if (TubeIdHead != 0) {
            if (!ctrl.OpenQuery(tubeSql, {TubeIdHead}))
                return;
            if (!ds.IsEmpty()) {
                ds.First();
                Cond.TUBE_BORE_R = ds.FieldByName(QStringLiteral("DIAMETER_IN")).AsFloat();
            }
        }
        if (TubeIdRod != 0 && ctrl.OpenQuery(tubeSql, {TubeIdRod}) && !ds.IsEmpty()) {
            ds.First();
            Cond.TUBE_BORE_L = ds.FieldByName(QStringLiteral("DIAMETER_IN")).AsFloat();
        }
    } catch (const EDataSetError &) {
        // A value that is no number leaves the rest as it was.
    }
}

// T is in kelvin, the result in MPa. At 647.31 K the exponent is 0 and the pressure 22.565; at
// 373.15 K it is about 0.103.
double SaturationPressure(double T)
{
    const double d = T - 483.16;
    return 22.565 * std::exp((d * d * (1.152 - 4.787 * T / 10000.0) * 1e-5 + 7.2139) * (1.0 - 647.31 / T));
}

// Swept volume, expanded to atmospheric pressure, per tube volume; stroke and tube length must
// share a unit. Bore 40, no rod, stroke 100 and a tube of 4 by 1000 give 10, and at 0.6013 MPa
// absolute about 59.4.
double TubeVolumeRatio(double CylBore, double CylRod, double TubeBore, double TubeLength, double Stroke,
                       double PressureAbs, double IsDual)
{
    const double tube = TubeBore * TubeBore * kQuarterPi * TubeLength;
    if (tube == 0.0)
        return 0.0;
    const double admitted = (CylBore * CylBore - CylRod * CylRod) * kQuarterPi * Stroke * (1.0 + IsDual);
    return admitted / tube * PressureAbs / kAtmosphere;
}

double MinTubeVolumeRatio(const TCondensationEx &c)
{
    const double p = c.SUPPLY_PRESSURE + kAtmosphere;
    const double n = c.CYL_DUAL;
    const double headFull = TubeVolumeRatio(c.CYL_BORE, 0, c.TUBE_BORE_R, c.PIPE_LENGTH_R, c.CYL_STROKE, p, n);
    const double headRing = TubeVolumeRatio(c.CYL_BORE, c.CYL_ROD, c.TUBE_BORE_R, c.PIPE_LENGTH_R, c.CYL_STROKE, p, n);
    const double rod = TubeVolumeRatio(c.CYL_BORE, c.CYL_ROD, c.TUBE_BORE_L, c.PIPE_LENGTH_L, c.CYL_STROKE, p, n);
    // The line with the smaller ratio decides, as its tube air is renewed least. A used line
    // without tube volume brings the result to 0.
    switch (c.CYL_TYPE) {
    case 1:
        return std::min(headFull, rod);
    case 2:
        return std::min(rod, headRing);
    case 3:
        return headFull;
    case 4:
        return rod;
    default:
        return 0.0;
    }
}

// PROBABILITY is written only when kCondensationDone is returned; with the other codes it keeps
// its earlier value, so the code must be looked at first.
int CalcCondensation(TCondensationEx &c)
{
    double x = 0.0;
    switch (c.CALC_TYPE) {
    case 0:
        x = c.ABS_HUMIDITY;
        break;
    case 1: {
        const double ps = SaturationPressure(c.AMBIENT_TEMP);
        // REL_HUMIDITY enters as a fraction, 0.5 for 50 %, and MEAS_PRESSURE as gauge pressure.
        const double q = c.MEAS_PRESSURE + kAtmosphere - c.REL_HUMIDITY * ps;
        if (q != 0.0)
            x = kWaterAirRatio * c.REL_HUMIDITY * ps / q;
        break;
    }
    case 2:
        x = SaturatedRatio(c.ATM_DEW_POINT, kAtmosphere);
        break;
    case 3:
        x = SaturatedRatio(c.PRS_DEW_POINT, c.MEAS_PRESSURE + kAtmosphere);
        break;
    default:
        break;
    }

    // A line without tube volume (or an unknown cylinder type) gives no
    // ratio to judge by.
    const double ratio = MinTubeVolumeRatio(c);
    if (!(ratio > 0.0) || !std::isfinite(ratio))
        return kCondensationNotComputable;
    const double t = 1.0 / ratio;
    // This is a ratio of about 1.43 or more: each stroke moves clearly more air than the tube
    // holds.
    if (t <= 0.7) {
        c.PROBABILITY = 0.0;
        return kCondensationDone;
    }

    // Dew temperature at atmospheric pressure: the first step of 0.1 K whose
    // saturated humidity reaches x, or the step before when that was closer.
    double T = 150.0;
    double prevT = T, prevXs = 0.0;
    bool first = true;
    // Saturated humidity rises with T, so the first step to reach x is the right one. The 350 K
    // bound ends the search when x is higher than that range covers.
    for (;;) {
        const double xs = SaturatedRatio(T, kAtmosphere);
        if (xs == x)
            break;
        if (xs > x) {
            if (!first && x - prevXs < xs - x)
                T = prevT;
            break;
        }
        prevT = T;
        prevXs = xs;
        first = false;
        T += 0.1;
        if (T > 350.0)
            return kCondensationNoDewPoint;
    }
    const double tDew = T - 273.15;

    // Gauge pressure above 0.4 MPa: curves D and C are the limits at 0.4, B and A at 0.7, with a
    // straight line between and beyond. For t = 1 the band is -5.13 to 7.07 at 0.4 MPa, so a dew
    // temperature of 0.97 gives a probability of about 0.5.
    const double g = (c.SUPPLY_PRESSURE + kAtmosphere) - kAtmosphere - 0.4;
    const double low = CurveD(t) + (CurveB(t) - CurveD(t)) * g / 0.3;
    const double high = CurveC(t) + (CurveA(t) - CurveC(t)) * g / 0.3;
    // Curves that meet (or cross, at pressures far above the range they
    // were drawn for) leave no band to place the dew point in.
    if (!(high > low))
        return kCondensationNotComputable;
    if (tDew < low)
        c.PROBABILITY = 0.0;
    else if (tDew > high)
        c.PROBABILITY = 1.0;
    else
        c.PROBABILITY = (tDew - low) / (high - low);
    return kCondensationDone;
}
