/*
 * Converts quantities between the program's base units and SI, and copies a cylinder case into and
 * out of the flat record TWizRec. The conversions share one scale table, looked up by category.
 * FillWizRec and CylinderCaseOfWizRec mirror each other, so a field added to one belongs in the
 * other too. Both copy numbers as they stand, without converting, so a case must already hold the
 * units the record expects.
 */
#include "UCylinderCase.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <numbers>

namespace {

// SI value = base * Factor + Offset.
struct TSiScale
{
    TUnitCategory Cat;
    double Factor;
    double Offset;
    const char *Name;
};

constexpr double kDeg = std::numbers::pi / 180;

// Pressure 0.5 becomes 500000 Pa, temperature 20 becomes 293.15 K, and a frequency of 120 per
// minute becomes 2 Hz. Rows are found by category, so their order is free, but a category without
// a row is passed through unconverted.
constexpr TSiScale kScales[] = {
    {TUnitCategory::Pressure, 1e6, 0, "Pa"},
    {TUnitCategory::Force, 1, 0, "N"},
    {TUnitCategory::Length, 1e-3, 0, "m"},
    {TUnitCategory::Mass, 1, 0, "kg"},
    {TUnitCategory::Time, 1, 0, "s"},
    {TUnitCategory::Temperature, 1, 273.15, "K"},
    {TUnitCategory::Velocity, 1e-3, 0, "m/s"},
    {TUnitCategory::Acceleration, 1, 0, "m/s2"},
    {TUnitCategory::Angle, kDeg, 0, "rad"},
    {TUnitCategory::AirVolume, 1e-3, 0, "m3"},
    {TUnitCategory::AirFlow, 1e-3 / 60, 0, "m3/s"},
    {TUnitCategory::Humidity, 1, 0, "kg/kg"},
    {TUnitCategory::AngularVelocity, kDeg, 0, "rad/s"},
    {TUnitCategory::Power, 1, 0, "W"},
    {TUnitCategory::Inertia, 1, 0, "kg.m2"},
    {TUnitCategory::Area, 1e-6, 0, "m2"},
    {TUnitCategory::Torque, 1, 0, "N.m"},
    {TUnitCategory::Energy, 1, 0, "J"},
    {TUnitCategory::Frequency, 1.0 / 60, 0, "Hz"},
    {TUnitCategory::Density, 1e3, 0, "kg/m3"},
    {TUnitCategory::Plain, 1, 0, ""},
};

// UnitBase multiplies by this inverse. Were it not exactly 1000, lengths and velocities would pick
// up a rounding error, so the build stops instead.
static_assert(1 / 1e-3 == 1000.0, "the inverse of the mm and mm/s factor is exact");

// Answers null for a category without a row, which each caller has to handle.
const TSiScale *scaleOf(TUnitCategory cat)
{
    for (const TSiScale &s : kScales)
        if (s.Cat == cat)
            return &s;
    return nullptr;
}

// The record's ids sit at odd offsets: written by copy.
void setId(TWizRec &w, std::size_t offset, std::int32_t id)
{
    std::memcpy(reinterpret_cast<char *>(&w) + offset, &id, sizeof id);
}

// Counterpart of setId. The offset must be that of a 32-bit id field, since four bytes are copied
// without any check.
std::int32_t idAt(const TWizRec &w, std::size_t offset)
{
    std::int32_t id = 0;
    std::memcpy(&id, reinterpret_cast<const char *>(&w) + offset, sizeof id);
    return id;
}

// The models other than the cylinder: member, record text, record id.
struct TModelField
{
    TModelChoice TCylinderCase::*Choice;
    TShortString<50> TWizRec::*Text;
    std::size_t IdOffset;
};

// Each row ties a choice to its own text and id, and both copy directions loop over it. A
// mismatched row would store one model's id beside another model's name.
const TModelField kModels[] = {
    {&TCylinderCase::Valve, &TWizRec::LOD_VALVE, offsetof(TWizRec, SelectValveID)},
    {&TCylinderCase::Silencer, &TWizRec::LOD_SILENCER, offsetof(TWizRec, SelectSilenserID)},
    {&TCylinderCase::TubeR, &TWizRec::LOD_TUBE, offsetof(TWizRec, SelectTubeID)},
    {&TCylinderCase::TubeL, &TWizRec::LOD_TUBE2, offsetof(TWizRec, SelectTubeID2)},
    {&TCylinderCase::Quick, &TWizRec::LOD_QUICK, offsetof(TWizRec, SelectQuickID)},
    {&TCylinderCase::SpeedConR, &TWizRec::LOD_SPDCONT_R, offsetof(TWizRec, SelectSPD_RID)},
    {&TCylinderCase::SpeedConL, &TWizRec::LOD_SPDCONT_L, offsetof(TWizRec, SelectSPD_LID)},
};

} // namespace

// The cast accepts any number, so the table lookup decides whether it is a known category.
TUnitCategory UnitCategoryOfId(int id)
{
    const auto cat = TUnitCategory(id);
    return scaleOf(cat) ? cat : TUnitCategory::Unknown;
}

QString SiUnitName(TUnitCategory cat)
{
    const TSiScale *s = scaleOf(cat);
    return s ? QString::fromUtf8(s->Name) : QString();
}

// A value already in SI is returned as it is, which keeps the scale from being applied twice. An
// unlisted category also returns the plain value.
double TQuantity::Si() const
{
    if (Unit == TQuantityUnit::Si)
        return Value;
    const TSiScale *s = scaleOf(Cat);
    return s ? Value * s->Factor + s->Offset : Value;
}

double TQuantity::UnitBase() const
{
    if (Unit == TQuantityUnit::Base)
        return Value;
    const TSiScale *s = scaleOf(Cat);
    if (!s)
        return Value;
    // Divided by a factor of 1 or more, multiplied by the exact inverse of a
    // smaller one (m/s to mm/s times 1000): the results' arithmetic as it was.
    const double v = Value - s->Offset;
    return s->Factor >= 1 ? v / s->Factor : v * (1 / s->Factor);
}

// Divides by the factor whatever its size, so for factors below 1 the last digits can differ from
// what UnitBase gives.
TQuantity TQuantity::FromSi(double si, TUnitCategory cat)
{
    const TSiScale *s = scaleOf(cat);
    return {s ? (si - s->Offset) / s->Factor : si, cat};
}

// Overwrites the record selectively: a model that is not chosen keeps the name and id already
// there, so the caller decides what an unchosen model looks like by preparing the record.
void FillWizRec(const TCylinderCase &c, TWizRec &w)
{
    w.CYLINDER_CTG.Set(c.CylinderCode);
    w.VALVE_CTG.Set(c.ValveCode);
    w.QUICK_CTG.Set(c.QuickCode);
    w.SPDCONT_CTG.Set(c.SpeedConCode);
    w.LOD_MANIHOLD.Set(c.Manifold);
    w.OLD_LOD_CYLINDER.Set(c.CylinderTemplate);
    w.REPLACE_SHIJT.Set(c.BracketCode);
    if (c.Cylinder.Chosen) {
        w.LOD_CYLINDER.Set(c.Cylinder.Name);
        w.SelectCylinderID = c.Cylinder.Id;
        w.SelectCylSeries.Set(c.CylinderSeries);
    }
    for (const TModelField &m : kModels) {
        const TModelChoice &choice = c.*m.Choice;
        if (!choice.Chosen)
            continue;
        (w.*m.Text).Set(choice.Name);
        setId(w, m.IdOffset, choice.Id);
    }
    // Only the bare number is stored; the quantity's unit and category are not looked at. A value
    // held in SI would land in the record unconverted.
    w.STROKE_TIME = c.StrokeTime.Value;
    w.STROKE = c.Stroke.Value;
    w.TEMPERRURE = c.Ambient.Value;
    w.PRESSUE = c.Supply.Value;
    w.WEIGHT = c.LoadMass.Value;
    w.ANGLE = c.Mounting.Value;
    w.CFT_STA = c.Friction.Value;
    w.POWER = c.LoadForce.Value;
    w.LENGTH_R = c.TubeLengthR.Value;
    w.LENGTH_L = c.TubeLengthL.Value;
    w.SPDCONT_R = c.SpeedConDistanceR.Value;
    w.SPLOC_R = c.SpeedConPositionR;
    w.SPDCONT_L = c.SpeedConDistanceL.Value;
    w.SPLOC_L = c.SpeedConPositionL;
    w.KAIDO_SILENSER = c.OpeningSilencer.Value;
    w.KAIDO_QUICK = c.OpeningQuick.Value;
    w.KAIDO_SPDR = c.OpeningSpeedConR.Value;
    w.KAIDO_SPDL = c.OpeningSpeedConL.Value;
    w.USE_NUMBER = c.UseFactor.Value;
    w.USE = c.Application;
    w.CFT_STA_CTG = c.FrictionKind;
    w.PUSH_PULL = c.PushL ? 1 : 0;
}

// Every model comes back marked as chosen, even one FillWizRec had skipped, with whatever name and
// id the record holds. A round trip therefore does not preserve the unchosen state.
TCylinderCase CylinderCaseOfWizRec(const TWizRec &w)
{
    TCylinderCase c;
    c.CylinderCode = w.CYLINDER_CTG.Get();
    c.ValveCode = w.VALVE_CTG.Get();
    c.QuickCode = w.QUICK_CTG.Get();
    c.SpeedConCode = w.SPDCONT_CTG.Get();
    c.Manifold = w.LOD_MANIHOLD.Get();
    c.CylinderTemplate = w.OLD_LOD_CYLINDER.Get();
    c.BracketCode = w.REPLACE_SHIJT.Get();
    c.Cylinder = {true, w.LOD_CYLINDER.Get(), w.SelectCylinderID};
    c.CylinderSeries = w.SelectCylSeries.Get();
    for (const TModelField &m : kModels)
        c.*m.Choice = {true, (w.*m.Text).Get(), idAt(w, m.IdOffset)};
    // Only Value is replaced from here on; unit and category stay as a new TCylinderCase sets
    // them, and those must suit the record's numbers.
    c.StrokeTime.Value = w.STROKE_TIME;
    c.Stroke.Value = w.STROKE;
    c.Ambient.Value = w.TEMPERRURE;
    c.Supply.Value = w.PRESSUE;
    c.LoadMass.Value = w.WEIGHT;
    c.Mounting.Value = w.ANGLE;
    c.Friction.Value = w.CFT_STA;
    c.LoadForce.Value = w.POWER;
    c.TubeLengthR.Value = w.LENGTH_R;
    c.TubeLengthL.Value = w.LENGTH_L;
    c.SpeedConDistanceR.Value = w.SPDCONT_R;
    c.SpeedConPositionR = w.SPLOC_R;
    c.SpeedConDistanceL.Value = w.SPDCONT_L;
    c.SpeedConPositionL = w.SPLOC_L;
    c.OpeningSilencer.Value = w.KAIDO_SILENSER;
    c.OpeningQuick.Value = w.KAIDO_QUICK;
    c.OpeningSpeedConR.Value = w.KAIDO_SPDR;
    c.OpeningSpeedConL.Value = w.KAIDO_SPDL;
    c.UseFactor.Value = w.USE_NUMBER;
    c.Application = w.USE;
    c.FrictionKind = w.CFT_STA_CTG;
    // Any nonzero value counts as push, although FillWizRec writes only 1 or 0.
    c.PushL = w.PUSH_PULL != 0;
    return c;
}
