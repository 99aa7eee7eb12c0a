#pragma once
// MyWizRec (UCalcWizRec): the hand-over writes it.
#include "UCalcGate.h"
#include "UCalcWizRec.h"
// The shock absorber selection: moving mass, driving force and impact speed
// of one case, the catalogue narrowed step by step, and the capacity check of
// every candidate by speed range. Headless; the screen fills ShockRec and
// shows what the selection leaves in ShockDataSet() and ShockResultRows.
#include "UWizRec.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class TClientDataSet;
class TIniFile;

// Thrust types (Thrust_Id of CollisionChd).
enum : int32_t {
    ThrustCylinder = 2500001,
    ThrustSlopeOrTorque = 2500002,
    ThrustGiven = 2500003,
    ThrustMotor = 2500004,
    ThrustFallOrPendulum = 2500005,
};
// The impact type of the rotating impact.
inline constexpr int32_t RotatingImpact = 5;

// One shock absorber case; the field names are the keys of the
// [ShockAbsorber] section of a ".Abss" file. Base units as commented.
struct TShockAbsorber
{
    QString AbsSeriesID;              // SeriesMst UniID
    int32_t CollisionType = 0;        // 1..5, 5 rotating
    int32_t AbsThrustID = 0;          // 2500001..2500005
    QString CYL_CIRCUIT_ID;           // "C01".."C06"
    int32_t CYLINDER_ID = 0;          // M_CYLINDER id, 0 none
    QString LOD_CYLINDER;
    bool PUSH_PULL = true;            // Push(L)
    double FUKA = 0;                  // kg
    double OTHER_MASS = 0;            // kg
    double FUKA_R = 0;                // L1 mm
    double THRUST_R = 0;              // L2 mm
    double PRESSURE = 0;              // MPa
    double CYLINDER_J_AREA = 0;       // mm2
    double CYLINDER_NAIKEI = 0;       // mm
    double CYLINDER_RODKEI = 0;       // mm
    double ELECT_MOTOR = 0;           // W
    double ELECT_MOTOR_TRC = 0;       // N.m
    double THRUST = 0;                // N
    double FALL_HEIGHT = 0;           // mm
    double FUKA_ANGLE = 0;            // deg
    double SET_ANGLE = 0;             // deg
    double COLL_SPEED = 0;            // mm/s; rotating: deg/s in, rad/s x 1000 out
    double OTHER_MASATU = 0;          // N
    double MASATU_K = 0;
    double ABS_DISTANCE = 0;          // L3 mm
    double ABS_ANGLE = 0;             // deg
    double ROTATE_TRC = 0;            // N.m
    double ROTATE_TEIKO = 0;          // N
    double ROTATE_R = 0;              // mm
    int32_t ABS_USENUM = 1;
    double USE_HINDO = 0;             // cycle/min
    double USE_TEMP = 0;              // deg C
    double STROKE = 0;                // mm
    bool USE_COLLSPEED = false;
    bool USE_ELECTTRC = false;
    bool OPT_BUMP = false;
    bool OPT_CAP = false;
    bool USE_MOMENT = false;
    double TORQUE = 0;                // N.m
    bool USE_TORQUE = false;
    int32_t USER_RECNUM = 0;
    QString PRINT_MEMO;
    double MOMENT_VAL = 0;            // kg.m2
    int32_t MOMENT_ID = 0;
    double MOMENT_L = 0, MOMENT_H = 0, MOMENT_B = 0, MOMENT_SD1 = 0, MOMENT_SD2 = 0, MOMENT_R = 0;
    double MOMENT_ALP = 0;
    double MOMENT_C = 0, MOMENT_LD = 0;
    double RES_E0 = 0;                // J
    double RES_E1 = 0;
    double RES_E2 = 0;
    double RES_ME = 0;                // kg
    QString SelectAbsName;
};

// The energies of one listed absorber.
struct TShockResultRow
{
    double E0 = 0;
    double E2 = 0;
    double ME = 0;
};

// Why the capacity check refused a row.
enum class TCapacityVerdict { Accepted, NoSpeedRange, NoCoefficients, EnergyAbove, MassAbove };

// The conditions a host screen hands over for one of its cylinders.
struct TShockConditionRec
{
    QString CYLINDER_CTG;             // at most 10 characters are kept
    bool PUSH_PULL = true;
    int32_t SelectCylinderID = 0;
    QString LOD_CYLINDER;             // at most 50 characters are kept
    double WEIGHT = 0;                // kg
    double PRESSUE = 0;               // MPa
    double STROKE = 0;                // mm
    double ANGLE = 0;                 // deg
    double ImpactSpeed = 0;           // mm/s
    double CFT_STA = 0;
    double TEMPERRURE = 0;            // deg C
    double POWER = 0;                 // N
    int32_t USE = 0;                  // 2: press
    int32_t Reserved = 0;             // hosts leave 0
};

// Module state, one copy for the program.
extern TShockAbsorber ShockRec;
extern QString ShockQuerySql;                 // the last query text ("?" for values)
extern std::vector<TShockResultRow> ShockResultRows;
extern double AllowableMass;
extern double RangeEnergy;
extern TCapacityVerdict LastCapacityVerdict;
// The speed a host handed over [mm/s].
extern double HostImpactSpeed;

// The selection's own result set: after a successful selection the listed
// absorbers in M_NAME order, one row per ShockResultRows element. No other
// query touches it.
TClientDataSet &ShockDataSet();

// One run of the selection; the screen makes one per run.
class TProcCalcShkAbs
{
public:
    // The screen's check of the record against its boxes, asked before the
    // selection reads the record.
    TCaseGate Gate;
    // True when at least one absorber fits. False after one message (the
    // result set is closed then).
    bool SelectShockAbsorbers(TShockAbsorber &Rec);
    // Moving mass [kg]; may write OTHER_MASS.
    double CalcMovingMass(TShockAbsorber &Rec);
    // Driving force [N]; writes THRUST (and CYLINDER_J_AREA from a cylinder row).
    double CalcThrustForce(TShockAbsorber &Rec);
    // The capacity of the current row of ShockDataSet(); writes AllowableMass,
    // RangeEnergy and LastCapacityVerdict.
    bool CheckAbsorberCapacity(double E, double v, double Me);
};

// Energies of an absorber of stroke S [m]: RES_E2, RES_E0, RES_ME of Rec and
// the resisting part X; for the rotating impact also the speed v at the
// absorber.
void CalcShockRowEnergy(TShockAbsorber &Rec, double S, double Ft, double Fr, double T, double Td,
                        double &X, double &v);

// The [ShockAbsorber] record lines "key=value" in the record's order, and
// their reading back (defaults as a file without the key).
QStringList ShockRecordLines(const TShockAbsorber &Rec);
void ReadShockRecordFields(const TIniFile &Ini, TShockAbsorber &Rec);
// A number field of the record by its key ("ShockAbsorber." before it
// allowed); false for a text field or an unknown key.
bool ShockRecordNumber(const TShockAbsorber &Rec, const QString &key, double &value);

// The hand-over into MyWizRec and HostImpactSpeed (texts cut to 10 and 50).
void StoreShockConditions(const TShockConditionRec &Rec);
