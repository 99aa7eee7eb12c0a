#pragma once
// The one way to run the cylinder calculation: a case (the packed record and
// what kind of calculation) goes in, a result with its values comes out.
// The service picks the web runner in web mode or fills and runs the library
// locally, reads the trend and the stroke's summary once into the result and
// holds the input guard while it works. Screens never touch the calculation
// object nor the runners' answers.
#include "UCalcGate.h"
#include "UCalcObject.h"
#include "UCylinderCase.h"
#include "UVeklibTolm.h"
#include "UWizRec.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class QBuffer;
class TGolbalCtrl;

enum class TCylinderCalcKind {
    // The wizard's characteristic calculation: two passes (nCal 0, then 2)
    // with every group filled.
    Characteristic,
    // The sizing's last run of the whole circuit (nCal 2, valve path).
    Final,
    // The sizing loop: the cylinder alone, the valve path's area, the whole
    // circuit while sizes are stepped, and the stroke-time check of a
    // re-selection candidate.
    Cylinder,
    ValvePath,
    Circuit,
    StrokeCheck,
    // The special-circuit screen's pressure and composition circuits: two
    // passes through the screen's own fill, the constants loaded per pass.
    SpecialTwoPass,
};

// How the trend records are taken from the file (the screens thin in two
// ways; kept as they are so that the charts stay the same).
enum class TTrendPick {
    None,     // the trend is not read (the sizing loop)
    Wizard,   // TrendRecordsTaken: every (n div 1024)-th record from the step's end
    Special,  // from the first record, every (n div 1024)-th
};

// The trend records of the file: GraphCtr counted, never more than the file
// holds, thinned by the pick. Empty when there is no file; a read error
// throws std::runtime_error.
QByteArray ReadTrendRecords(const QString &path, int counted, TTrendPick pick);

// Writes the inputs of one fill, as FillCalcObjectIn does.
using TCylinderFill = std::function<bool(TGolbalCtrl &ctrl, TTolm1Data &d, int mode, int nCal, const TWizRec &wiz,
                                         const TFillFlags &flags)>;

struct TCylinderCalcCase
{
    TWizRec Wiz;
    TCylinderCalcKind Kind = TCylinderCalcKind::Final;
    TTrendPick Trend = TTrendPick::None;
    // A design file's parameter set, run as stored in place of a fill
    // (History open).
    std::shared_ptr<const TTolm1Data> Stored;
    // The screen's own fill; empty: FillCalcObjectIn with the connections.
    TCylinderFill Fill;
    // A run that does not end with 0 (or throws) leaves the object as it was
    // before (a model change that does not calculate is taken back).
    bool RestoreOnFailure = false;
    // The screen's check of the record against its boxes; empty: the gate of
    // the workspace the run uses. A refused case is not filled nor run.
    TCaseGate Gate;
};

// Steps of a run the screens show (progress, the parameter dump); all
// optional. An exception thrown by a hook ends the run and passes on.
struct TCylinderCalcHooks
{
    // Between the two passes of a two-pass kind.
    std::function<void()> BetweenPasses;
    // Locally, right before the library runs the last pass: the inputs as
    // filled. With a stored set also in web mode, before the request.
    std::function<void(const TTolm1Data &inputs)> BeforeRun;
};


// Result values are quantities (TQuantity) held as the library gives them:
// SI for the stroke's speeds and pressures; times, acceleration, air in
// dm³(ANR) and dm³/min(ANR), and the intermediate stop's distances and
// pressures in mm and MPa, which are the tables' base units already
// (converting them to SI and back would change saved values in the last bit).
inline constexpr TQuantity ResultIn(TUnitCategory cat, TQuantityUnit unit = TQuantityUnit::Base)
{
    return {0, cat, unit};
}

// The stroke's values, of the direction PUSH_PULL names.
struct TStrokeValues
{
    TQuantity FullStrokeTime = ResultIn(TUnitCategory::Time);
    TQuantity StartTime = ResultIn(TUnitCategory::Time);
    TQuantity StrokeEndTime = ResultIn(TUnitCategory::Time);  // stf
    TQuantity MeanVelocity = ResultIn(TUnitCategory::Velocity, TQuantityUnit::Si);
    TQuantity MaxVelocity = ResultIn(TUnitCategory::Velocity, TQuantityUnit::Si);
    TQuantity EndVelocity = ResultIn(TUnitCategory::Velocity, TQuantityUnit::Si);
    TQuantity MaxAcceleration = ResultIn(TUnitCategory::Acceleration);
    TQuantity MaxPressure = ResultIn(TUnitCategory::Pressure, TQuantityUnit::Si);
    TQuantity AirConsumption = ResultIn(TUnitCategory::AirVolume);
    TQuantity RequiredAir = ResultIn(TUnitCategory::AirFlow);
    // In the order of the result boxes of the screens.
    std::array<const TQuantity *, 10> All() const;
};

struct TCylinderCalcResult
{
    // The web service's answer or the library's message number (0: the
    // stroke ends; 1 to 5: the library's messages); kCalcNotFilled when a
    // fill failed (the fill has said why) and the library did not run.
    int Code = kCalcNotFilled;
    bool Filled = false;  // every fill of the run succeeded (or a stored set)
    bool Refused = false; // the gate refused the case (and said why): nothing ran
    bool Remote = false;  // the web service calculated
    TStrokeValues Stroke;
    // The stroke time the sizing compares: sts locally, the direction's time
    // of the web service's block.
    double CheckedStrokeTime = 0;
    double CylinderTime = 0;  // sts_sin
    double PathArea = 0;      // valid_area, mm²
    // Inner diameters of the four tube lines (m; 0 where none).
    std::array<double, 4> TubeInnerDiameters{};
    // Read when the kind reads results and Code is 0: the trend records
    // (48 bytes each, thinned by the case's pick) and the summary (eleven
    // doubles: StrokeSummaryBytes's layout).
    QByteArray Trend;
    QByteArray Summary;
    bool TrendRead = false;  // the trend file existed and was read
};

// The calculation object of a screen: made when the screen opens, freed
// with it, and while it lives the object runs use (CalcObject). Runs of one
// selection fill it group by group (the cylinder row of an earlier step
// stays for the valve and circuit steps), so it lives across runs.
class TCylinderCalcWorkspace
{
public:
    explicit TCylinderCalcWorkspace(TGolbalCtrl *ctrl);
    ~TCylinderCalcWorkspace();
    TCylinderCalcWorkspace(const TCylinderCalcWorkspace &) = delete;
    TCylinderCalcWorkspace &operator=(const TCylinderCalcWorkspace &) = delete;

    // False when the library could not be loaded (local mode).
    bool Available() const { return Object != nullptr; }
    // The object's inputs as they stand (to read a stored set onto).
    const TTolm1Data *Inputs() const;
    // The screen's gate, asked before every run on this object whose case
    // brings none (the sizing loop's runs too).
    void SetGate(TCaseGate gate) { Gate = std::move(gate); }
    // The gate of the workspace whose object runs now; empty when none.
    static TCaseGate CurrentGate();

private:
    TGolbalCtrl *Ctrl;
    CTOLMView1 *Object;
    CTOLMView1 *Outer;  // the object before this workspace
    TCaseGate Gate;
};

// Runs the case on the workspace's object, or on an object of its own that
// is freed afterwards when no workspace is open. Throws when there is no
// controller or no object, and what the web runner or a hook throws.
TCylinderCalcResult RunCylinderCalc(const TCylinderCalcCase &c, const TCylinderCalcHooks &hooks = {});

// The message key that says why a run failed: library message 1 the
// cylinder cannot start (ERRMSG904), 2 it stalls (ERRMSG905), 3 it does not
// reach the stroke end (ERRMSG907), 4 and 5 the data cannot be calculated
// (ERRMSG908); anything else (no result at all) ERRMSG999.
QString CalcFailureKey(int code);
// The one message of a saved case that opens but does not calculate again:
// shown with its conditions and models, without results, and why.
QString RecalculationFailedText(int code);

// The summary stream's eleven doubles of the object after a run: the
// direction's stroke values in the order of the result boxes but stf, then
// stf and p_end.
QByteArray StrokeSummaryBytes(const TTolm1Data &d, const TWizRec &wiz);

// The stream holding the bytes, open, at position 0 (the screens' trend and
// summary streams).
void SetStreamBytes(QBuffer &stream, const QByteArray &bytes);

// The intermediate-stop library's calculation on the special-circuit
// screen's object: the web runner in web mode; locally two passes through
// the screen's fill (the constants loaded per pass). The trend is read as
// TTrendPick::Special and its file removed when the run ends with 0.
using TStopFill = std::function<bool(TGolbalCtrl &ctrl, TTolmData &d, int mode, int nCal, const TWizRec &wiz,
                                     const TFillFlags &flags)>;

struct TStopCalcHooks
{
    TCaseGate Gate;  // asked with the record before anything is filled
    std::function<void()> BetweenPasses;
    std::function<void()> BeforeRun;  // locally, before the last pass runs
};

struct TStopCalcResult
{
    int Code = kCalcNotFilled;
    bool Filled = false;
    bool Refused = false;  // the gate refused the case (and said why)
    bool Remote = false;
    TStrokeValues Stroke;
    TQuantity OverRun = ResultIn(TUnitCategory::Length);
    TQuantity Rebounding = ResultIn(TUnitCategory::Length);
    TQuantity Position = ResultIn(TUnitCategory::Length);
    TQuantity RightPressure = ResultIn(TUnitCategory::Pressure);
    TQuantity LeftPressure = ResultIn(TUnitCategory::Pressure);
    TQuantity RegulatorPressure = ResultIn(TUnitCategory::Pressure);
    QByteArray Trend;
};

// Throws without a controller or object, and what the runner or a hook throws.
TStopCalcResult RunStopCalc(CTOLMView *object, const TWizRec &wiz, const TStopFill &fill,
                            const TStopCalcHooks &hooks = {});
