#pragma once
// The branch circuit case (one valve driving two to ten cylinders, branched
// from one point or along a chain of junctions): its records, the rules its
// circuit codes impose, the simulation input and run, the checks before a
// run, the cushion check of one cylinder and the ".Bra" design-file text.
// No widgets here; the screen calls these.
#include "UManifoldComm.h"
#include "UPackedRecord.h"
#include "UWizRec.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

class SiRQView;
class TGolbalCtrl;
class TIniFile;

inline constexpr int kBranchMaxCylinders = 10;
inline constexpr int kBranchMinCylinders = 2;
inline constexpr int kBranchBlockBytes = 8 + kBranchMaxCylinders * int(sizeof(TWizRec));
inline constexpr int kBranchFillFailed = kCircuitFillFailed;  // a catalogue query of the fill failed

#pragma pack(push, 1)

// The circuit's common part, sent byte for byte to the web service.
struct TBranchPubRecord
{
    int32_t SelectSilenserID{};
    TShortString<50> LOD_SILENCER;
    double KAIDO_SILENSER{};  // %, 100 when not adjustable
    TShortString<50> LOD_MANIHOLD;
    TShortString<50> LOD_VALVE;
    int32_t SelectValveID{};
    double PRESSUE{};     // MPa gauge
    double TEMPERRURE{};  // degrees Celsius
    int32_t ValveImageNo{};
    int32_t TUBER_ID{};
    double LENGTH_R{};  // mm
    int32_t TUBEL_ID{};
    double LENGTH_L{};  // mm
};

#pragma pack(pop)

CRV_ASSERT_SIZE(TBranchPubRecord, 213);
static_assert(kBranchBlockBytes == 27698);

// Per-cylinder results and the circuit's air figures: the same records as
// a manifold station's.
using TBranchResRecord = TManifoldResRecord;
using TBranchPubResRecord = TManifoldPubResRecord;

// The nine unit buttons of the cylinder page whose units each cylinder keeps.
enum TCylinderUnit { cuLengthR, cuLengthL, cuPartLengthR, cuPartLengthL, cuStroke, cuLoadmass, cuLoadForce,
                     cuMountionangle, cuFrictionfactor, cuCount };
inline constexpr std::array<const char *, cuCount> kCylinderUnitNames = {
    "LengthR", "LengthL", "PartLengthR", "PartLengthL", "Stroke", "Loadmass", "LoadForce", "Mountionangle",
    "Frictionfactor"};

struct TButtonNameRec
{
    std::array<QString, cuCount> Caption;  // at most 50 characters
    std::array<int, cuCount> ItemIndex{};
};

// Connection types chosen in the model picker, -1 for none.
struct TBranchIndexRec
{
    std::array<int, kBranchMaxCylinders> CYLINDER_IND{};
    int SelectValve_IND = -1, SILENCER_IND = -1, Manifold_IND = -1, ConPipingR_IND = -1, ConPipingL_IND = -1,
        ConSpeedR_IND = -1, ConSpeedL_IND = -1;
    std::array<int, kBranchMaxCylinders> PipingR_IND{}, PipingL_IND{}, PipingB_IND{}, PipingT_IND{},
        SelectQuick_IND{}, SpeedR_IND{}, SpeedL_IND{};
};

// While set, the next tube or speed-controller pick fills every open input
// of its group. Entries 0 to 9 the cylinders, 10 the common part.
struct TFirstClickRec
{
    bool FirstClickPip = true;
    bool FirstClickSpeed = true;
};

struct TLastSelectPara
{
    int SgCylinderSelectRow = 0;
    int RgFlowControllerSelectIndex = 0;
    QString RgFlowControllerSelectCaption;
    int SgFlowControllerSelectRow = 0;
    QString SgFlowControllerSelectNo;
};

// Everything the screen edits and the simulation reads.
struct TBranchCase
{
    int CylinderNum = kBranchMinCylinders;
    int BranchType = 1;  // 1 one point, 2 several points
    int BranchNum = 0, SelectSegment = 0, MoveSegmet = 0, SegmentCount = 0;  // carried by the file alone
    std::array<TWizRec, kBranchMaxCylinders> Wiz{};
    std::array<TButtonNameRec, kBranchMaxCylinders> ButtonName{};
    TBranchPubRecord Pub;
    TBranchPubResRecord PubRes;
    std::array<TBranchResRecord, kBranchMaxCylinders> Res{};
    TLastSelectPara LastSelect;
    TBranchIndexRec Index;
    std::array<TFirstClickRec, kBranchMaxCylinders + 1> FirstClick{};
    QByteArray Series;  // trend records of the last good run, all cylinders

    // Screen state saved with the case.
    int SHC_CALCSEL = 0;
    int SHC_SETCTG = 0;
    int CurSelectNum = -1;  // -1 the common part
    bool UseCommonSet = false;
    int UseCommonSetIndex = -1;
    int CurSelectComponent = -1;
    int CurSelectComponent1 = -1;
    int CommonSpeedId = 0;
    int Valve1 = 0, Valve2 = 0;
    QString TmpVALVE_CTG;
    int LastCylNum = 0;

    TWizRec &Sel() { return Wiz[std::size_t(qBound(0, CurSelectNum, kBranchMaxCylinders - 1))]; }
    // The carrier of the common speed controllers.
    TWizRec &Carrier() { return Wiz[std::size_t(qBound(0, UseCommonSetIndex, kBranchMaxCylinders - 1))]; }
};

// The default numbers the new-case values come from (the units' first or
// second entries, read by the screen from its unit buttons).
struct TBranchDefaults
{
    double Stroke = 100, Pressure = 0.5, LoadMass = 1, LoadForce = 0, Angle = 0, Friction = 0.1;
    double OpeningR = 100, OpeningL = 100, OpeningQuick = 100;
    double LengthR = 1000, LengthL = 1000;  // mm
    double KaidoR = 100, KaidoL = 100;      // the opening boxes' numbers
    int Use = 0, FrictionKind = 0;
    std::array<QString, cuCount> Captions;
    std::array<int, cuCount> ItemIndexes{};
};

// A new case: codes C03/K01/S03/V11, push, no models, openings from the
// defaults, connection indexes -1 (Manifold_IND kept), first-pick flags set.
void ResetBranchCase(TBranchCase &c, const TBranchDefaults &d);
void ClearShockSelections(TBranchCase &c);

// The 27,698-byte run input: count, branch type, ten records.
QByteArray BranchBlockBytes(const TBranchCase &c);
QByteArray BranchPubBytes(const TBranchCase &c);

// ----------------------------------------------------------- simulation

// Zeroes the whole input of the object (counts 0: nothing may run on it).
void ClearBranchSimInput(SiRQView &view);
// Fills the input from the case and the catalogue; false when a catalogue
// query failed (the counts are then 0 so that nothing runs).
bool FillBranchSimInput(TGolbalCtrl &ctrl, SiRQView &view, const TBranchCase &c);
// Runs through the controller (local fill, or the web service); on 0 copies
// the results into the case. kBranchFillFailed when the fill failed.
int RunBranchSimulation(TGolbalCtrl &ctrl, SiRQView &view, TBranchCase &c);
// The case as the circuit service takes it; the callbacks work on c, which
// must outlive the run.
TCircuitCase BranchCircuitCase(TBranchCase &c);
// A good run's results into the case (the trend is the caller's).
void StoreCircuitResults(const TCircuitCalcResult &r, TBranchCase &c);

// ---------------------------------------------------------------- checks

// Tube inner diameter in mm; 0 without a row.
double GetTubeInnerDiameter(TGolbalCtrl &ctrl, int tubeId);
// The first cylinder (0 based) that lacks a part its codes need; -1 none.
int FirstCylinderLackingParts(const TBranchCase &c);
// The first cylinder with a tube wider than a common tube feeding it.
int FirstCylinderWithWideTube(TGolbalCtrl &ctrl, const TBranchCase &c);

// Refuses an opened case (EDesignFileRefusal, MSGFILEVALUE naming the key)
// that names a model the catalogue does not hold, or whose station has an
// open tube input with a length of 0 while the tube box does not take 0
// (zeroLengthTaken).
void CheckOpenedBranchCase(TGolbalCtrl &ctrl, const TBranchCase &c, bool zeroLengthTaken);

// ----------------------------------------------------------- code rules

// (R, L) open tube inputs for a cylinder code and direction.
std::pair<bool, bool> TubeInputsOpen(const QString &cyl, bool push);
// (R, L) open speed-controller inputs of cylinder i; empty when the codes
// leave them as they were.
std::optional<std::pair<bool, bool>> SpeedInputsOpen(const TBranchCase &c, int i);
// Quick-exhaust model open, and its opening open.
std::pair<bool, bool> QuickInputsOpen(const QString &quick);
// Whether mode "S0n" is offered for the cylinder code.
bool SpeedModeOffered(const QString &cyl, int mode);
// The quick-exhaust codes offered for a cylinder code and mode, in order.
QStringList QuickExhaustOffered(const QString &cyl, const QString &speed);
// Row of a quick-exhaust code in the compacted grid for the cylinder code.
int QuickExhaustRow(const QString &cyl, const QString &quick);

// With the set in use, S01/K01 from UseCommonSetIndex on.
void ResetCommonSpeedCodes(TBranchCase &c);
// A segment choice in the line list (lastRow: the "not used" row); updates
// the set and the codes and models of the cylinders.
void ApplyCommonSegment(TBranchCase &c, int row, int lastRow, int &lastCommonSetIndex);

void SwapCylinderSides(TWizRec &w);
// Cylinder a becomes a copy of cylinder b (record, units, first-pick flags)
// under the rules of the common set and of the last cylinder.
void CopyCylinderSettings(TBranchCase &c, int a, int b);
// Appends k copies of the last cylinder (at most up to ten).
void AddCylinders(TBranchCase &c, int k);
// Removes cylinder s; the later ones move down. False at two cylinders.
bool DeleteCylinderRecord(TBranchCase &c, int s);

// --------------------------------------------------------- design file

// Control states saved with the case beside the records.
struct TBranchControls
{
    QString EdtConfR, EdtConfL, EdtSilencer;
    // Box text, then the button's ItemIndex, Caption and CurNum, for
    // Press, AmbientTemp, ConfLengthR, ConfLengthL, OpeningSilencer,
    // LengthR, LengthL.
    struct TPair
    {
        QString Text;
        int ItemIndex = 0;
        QString Caption;
        double CurNum = 0;
    };
    std::array<TPair, 7> Pairs;
    std::array<std::pair<int, QString>, 4> Results;  // AirCycle, Required, Energy, Allowable
    int LineRow = 0, SpeedCommRow = 0, SolenoidRow = 0, SolenoidItem = 0;
};

// The sections [BranchChara] to [InputValue]; the save adds [Version].
QStringList BuildBranchSaveText(const TBranchCase &c, const TBranchControls &k);
// Reads a case; the count outside 2 to 10, a branch type other than 1 or 2,
// a selection or common-set index outside the circuit answer false.
bool ReadBranchRecords(const TIniFile &ini, TBranchCase &c, TBranchControls &k);
// Whether the file's counts fit a branch circuit (before anything is read).
bool BranchFileFits(const TIniFile &ini);
// The same for an open, with each counted cylinder in the file; throws
// EDesignFileRefusal naming the count or index that does not fit.
bool CheckBranchFileCounts(const TIniFile &ini);
