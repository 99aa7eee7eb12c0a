#pragma once
// The two checks offered after a cylinder calculation: the energy that the
// cushioning must take at the stroke end against what it may take, and the
// probability that water condenses in the tubes.
#include <QString>

#include <cstdint>

// The stroke-end gauge pressure the cushion check works with. It is made
// only from a named unit, so a screen cannot hand over Pa where MPa is meant
// (or the other way round); the one conversion lies here.
class TCushionPressure
{
public:
    constexpr TCushionPressure() = default;
    static constexpr TCushionPressure FromMPa(double mpa) { return TCushionPressure(mpa); }
    static constexpr TCushionPressure FromPa(double pa) { return TCushionPressure(pa / 1e6); }
    constexpr double MPa() const { return m_mpa; }  // = N/mm2
    constexpr bool operator==(const TCushionPressure &) const = default;

private:
    constexpr explicit TCushionPressure(double mpa) : m_mpa(mpa) {}
    double m_mpa = 0;
};

// The cushion check. The screens fill the inputs, then call
// CalcCushionEnergy and CalcAllowableEnergy and compare SHC_TOTAL with
// SHC_ALLOWABLE.
struct TCushionEx
{
    int32_t SHC_CALCSEL = 0;   // 0 standard, 1 rubber, 2 metal, 3 air cushion, 4/5 shock absorber low/high
    int32_t SHC_SETCTG = 0;    // work mounting: 1 table, 0 end plate, -1 none
    double SHC_MOUNT_RATE = 0;  // 1.0 when SHC_SETCTG <> 0, else 0.6
    double SHC_LOAD_MASS = 0;   // kg
    double SHC_ANGLE = 0;       // degrees
    double SHC_DIRECTION = 0;   // +1 push, -1 pull
    double SHC_LOAD_FORCE = 0;  // N
    double SHC_FRICTION = 0;
    double SHC_PRESSURE = 0;        // supply, MPa (not used by the check)
    double SHC_STROKE = 0;          // mm
    double SHC_END_SPEED = 0;       // stroke-end speed, mm/s
    TCushionPressure SHC_MAX_PRESSURE;  // the calculated stroke-end (maximum) gauge pressure
    double SHC_PISTON_MASS = 0;     // kg (the moving part's for "C05")
    double SHC_ROD_MASS = 0;        // kg per mm of stroke
    double SHC_MOVING_MASS = 0;     // result, kg
    double SHC_BORE = 0;            // mm
    double SHC_ROD = 0;             // mm
    double SHC_DUAL = 0;            // IS_DUAL
    double SHC_ROD_SIDE = 0;        // 1 for a double-rod cylinder (both sides annular)
    double SHC_CUSHION_STROKE = 0;  // mm, shock absorbers only
    int32_t SHC_KIND_TYPE = 0;      // rating rule of the kind's type column
    double SHC_CAT_ENERGY = 0;      // J
    double SHC_SPEED_LIMIT = 0;     // mm/s
    double SHC_MASS_LIMIT = 0;      // kg
    double SHC_KINETIC = 0;         // results, J
    double SHC_THRUST = 0;
    double SHC_TOTAL = 0;
    double SHC_ALLOWABLE = 0;
};

// The condensation check. Lengths and bores in mm; the R line feeds the
// head side, the L line the rod side.
struct TCondensationEx
{
    int32_t CALC_TYPE = 0;       // humidity given as 0 ratio, 1 relative, 2 dew point at atmosphere, 3 under pressure
    double SUPPLY_PRESSURE = 0;  // MPa gauge
    double ATM_DEW_POINT = 0;    // K (CALC_TYPE 2)
    double PRS_DEW_POINT = 0;    // K (CALC_TYPE 3)
    double MEAS_PRESSURE = 0;    // MPa gauge at which humidity or dew point is given (1, 3)
    double ABS_HUMIDITY = 0;     // kg/kg (0)
    double REL_HUMIDITY = 0;     // fraction (1)
    double AMBIENT_TEMP = 0;     // K (1)
    double CYL_STROKE = 0;       // mm
    double PIPE_LENGTH_R = 0;    // mm
    double PIPE_LENGTH_L = 0;    // mm
    // Filled by LoadCondensationParams.
    int32_t CYL_TYPE = 0;  // SINGLE_DOUBLE: 1 double acting, 2 double rod, 3 head chamber only, 4 rod chamber only
    int32_t CYL_DUAL = 0;  // IS_DUAL
    double CYL_BORE = 0;
    double CYL_ROD = 0;
    double TUBE_BORE_R = 0;
    double TUBE_BORE_L = 0;
    double PROBABILITY = 0;  // result, 0 to 1
};

// The records the screens share, one check at a time.
extern TCushionEx CushionEx;
extern TCondensationEx CondensationEx;

void CalcCushionEnergy(TCushionEx &Cushion);
void CalcAllowableEnergy(TCushionEx &Cushion);
// The verdict on the energies as their boxes show them (a text that does not
// read takes the value): out of range when the energy shown is at least the
// allowable energy shown, so that "1.200 / 1.200" never reads "enough".
bool CushionOutOfRangeAsShown(const QString &EnergyText, double Energy, const QString &AllowableText,
                              double Allowable);

// Answers of CalcCondensation.
inline constexpr int kCondensationDone = 0;
inline constexpr int kCondensationNoDewPoint = -1;   // more water than air holds at 350 K
inline constexpr int kCondensationNotComputable = -2;  // no tube volume, or the threshold curves meet

// Cylinder row (bore, rod, IS_DUAL, SINGLE_DOUBLE) and the inner diameters
// of the two tubes (an id of 0 is skipped). A failed or empty query leaves
// the fields; a failed cylinder or R-tube query ends the loading.
void LoadCondensationParams(int CylinderId, int TubeIdHead, int TubeIdRod, TCondensationEx &Cond);
// Writes PROBABILITY and answers kCondensationDone; otherwise PROBABILITY
// keeps its value.
int CalcCondensation(TCondensationEx &Cond);

// Saturation pressure of water at T [K], MPa.
double SaturationPressure(double T);
// Air one stroke admits, expanded from the absolute pressure p [MPa] to the
// atmosphere, over the tube volume; 0 for a tube without volume.
double TubeVolumeRatio(double CylBore, double CylRod, double TubeBore, double TubeLength, double Stroke,
                       double PressureAbs, double IsDual);
// The smaller ratio of the cylinder's lines; 0 for an unknown cylinder type.
double MinTubeVolumeRatio(const TCondensationEx &Cond);
