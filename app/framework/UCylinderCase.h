#pragma once
// What a cylinder screen's inputs mean, apart from any widget: the working
// conditions as quantities with their unit category, the circuit and the
// chosen models. The screens fill it from their boxes through the quantity
// binder (UQuantityBinder) and the packed record is filled from it.
//
// A quantity (TQuantity) is the one value type of inputs and results: a
// value, the unit it is held in and its unit category. Inputs are held in the
// category's base unit of the unit tables (the unit the unit buttons' CurNum
// and the records hold: mm, MPa gauge, degrees C, deg, mm/s ...); a result is
// held as its library computes it, in that base unit or in SI. UnitBase() and
// Si() give it either way. A value is never converted to be kept: a
// conversion there and back changes a few values in a hundred by one unit in
// the last place, and the records, the design files and the runs must stay
// bit for bit as the boxes or the library gave them.
#include "UWizRec.h"

#include <QString>

#include <cstdint>

// The unit categories of the unit tables (UnitCategoryId).
enum class TUnitCategory : int {
    Unknown = 0,
    Pressure = 1,        // MPa (gauge)
    Force = 2,           // N
    Length = 3,          // mm
    Mass = 4,            // kg
    Time = 5,            // s
    Temperature = 6,     // degrees C
    Velocity = 7,        // mm/s
    Acceleration = 8,    // m/s2
    Angle = 9,           // deg
    AirVolume = 10,      // dm3 (ANR)
    AirFlow = 11,        // dm3/min (ANR)
    Humidity = 12,       // kg/kg
    AngularVelocity = 13,  // deg/s
    Power = 14,          // W
    Inertia = 15,        // kg.m2
    Area = 16,           // mm2
    Torque = 17,         // N.m
    Energy = 18,         // J
    Frequency = 19,      // cycle/min
    Density = 20,        // g/cm3
    Plain = 99,          // no unit, percent, pieces
};

// The category of a table id; Unknown for an id the tables do not have.
TUnitCategory UnitCategoryOfId(int id);
// The SI unit's name of a category ("m", "Pa", "K", ...; "" for Plain).
QString SiUnitName(TUnitCategory cat);

// The unit a quantity's value is held in.
enum class TQuantityUnit : std::uint8_t {
    Base,  // the category's base unit of the unit tables
    Si,    // SI (m/s, Pa gauge ...)
};

struct TQuantity
{
    double Value = 0;
    TUnitCategory Cat = TUnitCategory::Unknown;
    TQuantityUnit Unit = TQuantityUnit::Base;

    // In the category's base unit (what unit buttons keep and format).
    double UnitBase() const;
    // In SI units.
    double Si() const;
    // The SI value converted into the base unit (held there).
    static TQuantity FromSi(double si, TUnitCategory cat);
    bool operator==(const TQuantity &) const = default;
};

// A chosen catalogue model: its number as shown and its catalogue id. A model
// whose box is off is not chosen and leaves the record's model as it was.
struct TModelChoice
{
    bool Chosen = false;
    QString Name;
    std::int32_t Id = 0;
    bool operator==(const TModelChoice &) const = default;
};

// The inputs of the wizard and the simple screen for one cylinder.
struct TCylinderCase
{
    // The circuit: codes of the cylinder, valve, quick exhaust and speed
    // controller rows.
    QString CylinderCode, ValveCode, QuickCode, SpeedConCode;
    QString Manifold;           // the manifold box's text
    QString CylinderTemplate;   // the cylinder's model template
    QString BracketCode;        // the mounting bracket's code in the template

    TModelChoice Cylinder;
    QString CylinderSeries;     // with a chosen cylinder
    TModelChoice Valve, Silencer, TubeR, TubeL, Quick, SpeedConR, SpeedConL;

    TQuantity StrokeTime{0, TUnitCategory::Time};
    TQuantity Stroke{0, TUnitCategory::Length};
    TQuantity Ambient{0, TUnitCategory::Temperature};
    TQuantity Supply{0, TUnitCategory::Pressure};
    TQuantity LoadMass{0, TUnitCategory::Mass};
    TQuantity Mounting{0, TUnitCategory::Angle};
    TQuantity Friction{0, TUnitCategory::Plain};        // coefficient
    TQuantity LoadForce{0, TUnitCategory::Force};       // 0 without a load force
    TQuantity TubeLengthR{0, TUnitCategory::Length};    // 0 without the tube
    TQuantity TubeLengthL{0, TUnitCategory::Length};
    TQuantity SpeedConDistanceR{0, TUnitCategory::Length};  // 0 off the cylinder
    TQuantity SpeedConDistanceL{0, TUnitCategory::Length};
    std::int32_t SpeedConPositionR = 0, SpeedConPositionL = 0;
    TQuantity OpeningSilencer{0, TUnitCategory::Plain};  // percent
    TQuantity OpeningQuick{0, TUnitCategory::Plain};
    TQuantity OpeningSpeedConR{0, TUnitCategory::Plain};
    TQuantity OpeningSpeedConL{0, TUnitCategory::Plain};
    TQuantity UseFactor{0, TUnitCategory::Plain};        // selection mode's load factor; 0 in characteristic mode
    std::int32_t Application = 0;   // the application list's index
    std::int32_t FrictionKind = 0;  // the friction list's index
    bool PushL = false;             // "Push(L)" chosen (the record's PUSH_PULL 1)

    bool operator==(const TCylinderCase &) const = default;
};

// The record's inputs from the case: circuit, models (chosen ones only),
// conditions. The trend file's name and the other fields stay as they are.
void FillWizRec(const TCylinderCase &c, TWizRec &w);
// The case a record holds (every model taken as chosen).
TCylinderCase CylinderCaseOfWizRec(const TWizRec &w);
