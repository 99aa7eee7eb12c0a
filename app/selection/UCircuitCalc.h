#pragma once
// The one way of the circuit screens (manifold, branch) into the circuit
// library: local or through the web service, fill, run, results and trend
// read once, object freed. Needs no widget; with a screen the run holds the
// input guard and may show the progress window.
#include "UCalcGate.h"
#include "UCylinderCase.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class QWidget;
class SiRQView;
class TGolbalCtrl;

enum class TCircuitKind { Manifold, Branch };

// Codes beside the library's own (0 good, 1 to 20 the cylinder that failed).
inline constexpr int kCircuitFillFailed = -100;      // a catalogue query of the fill failed
inline constexpr int kCircuitLibraryMissing = -101;  // no simulation object
inline constexpr int kCircuitTrendUnreadable = -102; // the trend file is torn or cannot be opened
inline constexpr int kCircuitServiceFailed = -103;   // the web service failed (the reason is noted)
inline constexpr int kCircuitGateRefused = -104;     // a number outside its box (the gate said which)

// What a screen's circuit is, as the library takes it. The callbacks work on
// the screen's own case record.
struct TCircuitCase
{
    TCircuitKind Kind = TCircuitKind::Manifold;
    // Cylinders whose results are read (manifold stations, branch cylinders).
    int Count = 0;
    // The common record and the cylinder records as the web service takes
    // them (manifold: twenty station records; branch: the branch block). A
    // stem that is not empty is first written into the case as the run's
    // work-file name.
    std::function<void(const QString &stem, QByteArray &pub, QByteArray &records)> Records;
    // Local mode: fills the object's input; false when a catalogue query failed.
    std::function<bool(TGolbalCtrl &ctrl, SiRQView &view)> Fill;
    // The screen that runs: input guard for it, progress window when set.
    QWidget *Screen = nullptr;
    bool Progress = false;
    // The screen's check of its records against its boxes, asked before the
    // fill; a refused case is not filled nor run.
    TCaseGate Gate;
};

// One result: a quantity held in the base unit of its category (the unit
// tables' unit of factor 1, which the unit buttons convert from: s, mm/s,
// m/s2, MPa gauge, dm3 and dm3/min of free air), with the parameter that
// shows it.
struct TCircuitValue : TQuantity
{
    int ParaId = 0;
};

// A cylinder's results, in the order of the library's result block.
enum TCircuitResultItem {
    crStrokeTime, crPistonStartTime, cr90OutTime, crAverageSpeed, crMaxSpeed, crEndSpeed, crMaxAcceleration,
    crMaxPressure, crEndPressure, crAirPerCycle, crAirRequired, crCount
};
using TCircuitCylinderResult = std::array<TCircuitValue, crCount>;

struct TCircuitCalcResult
{
    int Code = 0;
    std::vector<TCircuitCylinderResult> Cylinders;  // Count entries when Code is 0
    TCircuitValue AirPerCycle;                      // the whole circuit's
    TCircuitValue AirRequired;
    QByteArray Trend;  // trend records of all cylinders (RunCircuitCalc only)
};

// The whole calculation: the input guard, the progress window when asked,
// a new work-file stem, a simulation object of its own, fill and run (the
// controller runs the library off the GUI thread), results, trend file read,
// object freed. The trend file goes however the run ends. Failures answer
// their code and no results (a torn trend file kCircuitTrendUnreadable, a
// failed web-service call kCircuitServiceFailed).
TCircuitCalcResult RunCircuitCalc(TGolbalCtrl &ctrl, const TCircuitCase &c);
// The fill and run on an object the caller holds, with the stem the records
// carry: the code and, on 0, the results (no trend).
TCircuitCalcResult SimulateCircuit(TGolbalCtrl &ctrl, SiRQView &view, const TCircuitCase &c);

// The user's message for a failed calculation's code.
void ReportCircuitCalcFailure(int code);

// Copies the trend file at path into stream (960-byte records, in order);
// 0 read, -1 no file. A short last record throws std::runtime_error.
int ReadTrendFile(const QString &path, QByteArray &stream);
