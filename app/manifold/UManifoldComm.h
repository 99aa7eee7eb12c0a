#pragma once
// The manifold case (common record, twenty stations, results) and its
// simulation: filling the simulation object from the records and the
// catalogue, running it through the controller and reading the results
// back. No widgets here; the screen calls these.

#include "UCircuitCalc.h"
#include "UPackedRecord.h"
#include "UWizRec.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

class SiRQView;
class TGolbalCtrl;

inline constexpr int kManifoldMaxStations = 20;
inline constexpr int kManifoldMinStations = 2;

#pragma pack(push, 1)

// The manifold's common part, sent byte for byte to the web service.
struct TManifoldPubRecord
{
    int32_t PubManihold_ID{};
    int32_t PubSilencer_ID{};
    uint8_t PubVMANI_KYUKI{};  // supply from both sides
    uint8_t PubVMANI_HAIKI{};  // exhaust to both sides
    double PubVSILENCER_KAIDO{};  // %
    double PubVPRESSURE{};  // MPa gauge
    double PubVTEMPERTURE{};  // degrees Celsius
    uint8_t PubVALVE_CTG_0{};  // direct piping
    TShortString<50> PubVALVE_CTG;
    int32_t CylCount{};
};

// One station's results, in the units the simulation delivers.
struct TManifoldResRecord
{
    double RES_STROKETIME{};
    double RES_PISTONSTIME{};
    double RES_90OUTTIME{};
    double RES_AVESPEED{};
    double RES_MAXSPEED{};
    double RES_ENDSPEED{};
    double RES_MAXACCEL{};
    double RES_MAXPRESS{};
    double RES_ENDPRESS{};
    double RES_OUFUKUAIR{};
    double RES_SYOYOUAIR{};
};

// The whole manifold's air figures.
struct TManifoldPubResRecord
{
    double PubVRES_DOUFUKUAIR{};
    double PubVRES_DSYOYOUAIR{};
};

#pragma pack(pop)

CRV_ASSERT_OFFSET(TManifoldPubRecord, PubVSILENCER_KAIDO, 10);
CRV_ASSERT_OFFSET(TManifoldPubRecord, PubVALVE_CTG, 35);
CRV_ASSERT_OFFSET(TManifoldPubRecord, CylCount, 86);
CRV_ASSERT_SIZE(TManifoldPubRecord, 90);
CRV_ASSERT_SIZE(TManifoldResRecord, 88);
CRV_ASSERT_SIZE(TManifoldPubResRecord, 16);

// Everything the screen edits and the simulation reads; lives in the screen.
struct TManifoldCase
{
    int StationCount = kManifoldMinStations;
    TManifoldPubRecord Pub;
    std::array<TManifoldRecord, kManifoldMaxStations> Stations{};
    std::array<TManifoldResRecord, kManifoldMaxStations> Res{};
    TManifoldPubResRecord PubRes;
    QByteArray Trend;  // the trend records of the last good run
};

// Result codes of RunManifoldSimulation beside the library's own.
inline constexpr int kManifoldFillFailed = kCircuitFillFailed;     // a catalogue query failed
inline constexpr int kSirqLibraryMissing = kCircuitLibraryMissing;  // no simulation object

// Holds the screen's simulation object for the screen's lifetime (so the
// circuit library stays loaded; a run uses the circuit service's own object).
class TMainControl
{
public:
    TMainControl() = default;
    ~TMainControl();
    TMainControl(const TMainControl &) = delete;
    TMainControl &operator=(const TMainControl &) = delete;

    SiRQView *SimView = nullptr;
    void OpenSimView(TGolbalCtrl &ctrl);
    void CloseSimView();

    // Circuit codes of the head and rod side from the cylinder, quick
    // exhaust and speed-controller codes.
    static int HeadSideCircuit(const QString &cylinder, const QString &quick, const QString &speedCon);
    static int RodSideCircuit(const QString &cylinder, const QString &quick, const QString &speedCon);

private:
    TGolbalCtrl *m_ctrl = nullptr;
};

// Zeroes the input areas, the cylinder and valve counts included.
void ClearManifoldSimInput(SiRQView &view);
// Fills the input areas from the case and the catalogue. False when a
// catalogue query failed; the object then holds no cylinder to run.
bool FillManifoldSimInput(TGolbalCtrl &ctrl, SiRQView &view, const TManifoldCase &c);
// Runs the simulation through the controller (local or web) and on code 0
// copies the results into the case; other codes leave the results as they
// were. kManifoldFillFailed when the fill failed.
int RunManifoldSimulation(TGolbalCtrl &ctrl, SiRQView &view, TManifoldCase &c);

// The case as the circuit service takes it; the callbacks work on c, which
// must outlive the run.
TCircuitCase ManifoldCircuitCase(TManifoldCase &c);
// A cylinder's results as the screens' result records hold them (base units).
TManifoldResRecord ResRecordOf(const TCircuitCylinderResult &r);
// A good run's results into the case (the trend is the caller's).
void StoreCircuitResults(const TCircuitCalcResult &r, TManifoldCase &c);

// The first station (0 based, below StationCount, checked or not) that lacks
// a model its codes need; -1 when every station is complete.
int FirstIncompleteStation(const TManifoldCase &c);
// Marks the stations below count as taking part or not, from the screen's
// ticks; the stations from count on never take part.
void SetCheckedStations(TManifoldCase &c, const std::array<bool, kManifoldMaxStations> &ticks);
