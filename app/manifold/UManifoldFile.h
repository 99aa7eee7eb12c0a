#pragma once
// The manifold screen's case beyond the simulation records: the station list
// entries (what the station pictures are drawn from), the stations' unit
// choices, the screen values, and the ".Man" design file built from and
// read into them. No widgets here; the screen copies its controls into
// TManifoldInputValues before a save and back after an open.
#include "UManifoldComm.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class TIniFile;

// One station as the pictures and the grids show it.
struct TStationListEntry
{
    QString CylName;
    uint8_t MovingIndex = 0;    // 0 push, 1 pull
    uint8_t CylIndex = 2;       // row of the cylinder grid
    uint8_t SpeedIndex = 2;     // row of the speed-controller grid
    uint8_t QuickIndex = 0;     // row of the quick-exhaust grid
    uint8_t SolenoidIndex = 0;  // row of the valve grid
    uint8_t SupIndex = 0;       // supply/exhaust mode
};

// The unit a station shows one of its inputs in.
struct TUnitButtonState
{
    QString Caption;
    int32_t ItemIndex = 0;
};

// The eight unit choices of a station's inputs, in this order.
enum TStationUnit { suLengthR, suLengthL, suStroke, suSupplyPressure, suLoadmass, suLoadForce, suMountionangle,
                    suFrictionfactor, suCount };
using TStationUnitButtons = std::array<TUnitButtonState, suCount>;

// Control states that the design file carries.
struct TManifoldInputValues
{
    QString ManifoldText, SilencerText;
    bool OpeningSilencerVisible = false;
    int CmbSolenoidIndex = 2;
    int CmbSupIndex = 0;
    bool ExhaustBothEnabled = true, SupplyBothEnabled = true;
    QString PressText, TempText;
    TUnitButtonState Press, Temp;
    double PressCurNum = 0, TempCurNum = 0;
    int CmbApplicationIndex = 0, CmbFrictionIndex = 0;
    TUnitButtonState AirCycle, Required, Energy, Allowable;
};

// Everything the screen keeps of a case.
struct TManifoldDesign
{
    TManifoldCase Case;
    std::array<TStationListEntry, kManifoldMaxStations> List{};
    std::array<TStationUnitButtons, kManifoldMaxStations> Units{};
    // Per station: the next tube, speed controller picked goes to both sides.
    std::array<std::array<bool, 2>, kManifoldMaxStations> FitBothSides{};
    int CurStation = -1;
    int LastCylNum = 0;
    QString vSpconFilterK;
    int SHC_CALCSEL = 0;
    int SHC_SETCTG = -1;
    int CalcAbsError = 0;
    TManifoldInputValues Inputs;
};

// ------------------------------------------------------- codes and rules

// Valve code of a family (0 to 3) and grid row (0 to 4): "V01" ... "V20".
QString ValveCodeOfGrid(int family, int row);
// The family and row digits of a valve code ("V09" -> "13"); empty for a
// code outside V01 to V20.
QString GridPosOfValveCode(const QString &code);
// The quick-exhaust codes on offer for a cylinder and speed controller, in
// grid order.
QStringList QuickExhaustCodes(const QString &cylinder, const QString &speedCon);
// Whether a speed-controller code is on offer for the cylinder.
bool SpeedControllerOffered(const QString &cylinder, const QString &speedCon);

// Which input groups of a station are open.
struct TStationInputRules
{
    bool TubeR = false, TubeL = false, SpeedR = false, SpeedL = false;
    bool QuickModel = false, QuickOpening = false;
    bool Silencer = false;        // individual exhaust
    bool SupplyPressure = false;  // individual supply
};
TStationInputRules StationInputRules(const QString &cylinder, const QString &speedCon, const QString &quick,
                                     int mode);
// Forgets the models whose groups the rules close.
void ForgetClosedModels(TWizRec &w, const TStationInputRules &rules);

// ------------------------------------------------------- station list

// A new case for count stations: records, list entries, ticks and flags;
// numeric defaults come from the caller (the unit buttons' defaults).
struct TStationDefaults
{
    double Stroke = 50, Pressure = 0.5, Weight = 5, Power = 0, Friction = 0, Angle = 90;
    double OpeningR = 100, OpeningL = 100, OpeningQuick = 100, LengthR = 4, LengthL = 4;
    int Use = 0, FrictionKind = 0;
    TStationUnitButtons Units{};
};
void InitStationRecords(TManifoldDesign &d, int count, const TStationDefaults &def);
// Station source's record, list entry, unit choices and flags onto dest
// (results and the tick of "Effective circuit" are not copied).
void CopyStation(TManifoldDesign &d, int dest, int source);
// Removes a station: the later ones move down one place with their records,
// list entries, unit choices, flags, ticks and results.
void DeleteStation(TManifoldDesign &d, int station);

// ------------------------------------------------------- design file

inline constexpr const char *ManifoldFileExtension = ".Man";
// The keys after "WizRecArray." of a station, in file order.
const QStringList &ManifoldWizRecKeys();
// The sections of the file except [Version].
QStringList BuildManifoldSaveText(const TManifoldDesign &d);
// Whether the file's counts can be read: TotalCount 2 to 20 with each of
// its stations in the file, CurSelectNum -1 to TotalCount - 1; else throws
// EDesignFileRefusal naming the count's key.
bool ManifoldFileCountsValid(const TIniFile &ini);
// Reads the sections into d (stations from TotalCount on keep what d held).
void ReadManifoldSections(const TIniFile &ini, TManifoldDesign &d);
// Refuses (EDesignFileRefusal, MSGFILEVALUE naming the key) a 0 in a box
// the case shows: the common silencer opening while its box is shown, a
// station's tube length while its codes keep the tube input open.
void CheckManifoldShownBoxes(const TManifoldDesign &d);
