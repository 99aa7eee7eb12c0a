/*
 * Runs one circuit case and returns its figures, trend curves and a code, where 0 means success.
 * RunCircuitCalc prepares the progress window, work-file stem and simulation object, then
 * SimulateCircuit passes the gate, builds the records, runs the simulation and copies the results
 * out. The trend file is read only after that succeeds. Borrowed state is given back by
 * destructors, so early returns and exceptions need no cleanup of their own.
 */
#include "UCircuitCalc.h"

#include "SIRQView.h"
#include "UCommUnit.h"
#include "UFrmCalState.h"
#include "UGolbalCtrl.h"
#include "UMessageText.h"
#include "UServiceFailure.h"
#include "URunGuard.h"
#include "UWizRec.h"

#include <QApplication>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

// The parameters that show a cylinder's results (the result panels' rows;
// the end pressure is shown nowhere) and the results' categories.
constexpr std::array<int, crCount> kResultParas = {220, 230, 235, 240, 250, 260, 270, 280, 0, 290, 300};
// Runs parallel to kResultParas and to the base array in CylinderResult: one index must mean the
// same result in all three, or a value gets the wrong parameter or unit category.
constexpr std::array<TUnitCategory, crCount> kResultCategories = {
    TUnitCategory::Time,      TUnitCategory::Time,     TUnitCategory::Time,         TUnitCategory::Velocity,
    TUnitCategory::Velocity,  TUnitCategory::Velocity, TUnitCategory::Acceleration, TUnitCategory::Pressure,
    TUnitCategory::Pressure,  TUnitCategory::AirVolume, TUnitCategory::AirFlow};
constexpr int kAirPerCyclePara = 3026;
constexpr int kAirRequiredPara = 3027;

TCircuitValue Value(int paraId, double base, TUnitCategory cat)
{
    TCircuitValue v;
    v.Value = base;
    v.Cat = cat;
    v.ParaId = paraId;
    return v;
}

TCircuitCylinderResult CylinderResult(const TSirqCylinder &cyl)
{
    const double base[crCount] = {cyl.RES_STROKETIME, cyl.RES_PISTONSTIME, cyl.RES_90OUTTIME, cyl.RES_AVESPEED,
                                  cyl.RES_MAXSPEED,   cyl.RES_ENDSPEED,    cyl.RES_MAXACCEL,  cyl.RES_MAXPRESS,
                                  cyl.RES_ENDPRESS,   cyl.RES_OUFUKUAIR,   cyl.RES_SYOYOUAIR};
    TCircuitCylinderResult r;
    for (int k = 0; k < crCount; ++k)
        r[std::size_t(k)] = Value(kResultParas[std::size_t(k)], base[k], kResultCategories[std::size_t(k)]);
    return r;
}

// Puts the controller's fill hook of the kind back however the run ends.
class TFillHook
{
public:
    TFillHook(TGolbalCtrl &ctrl, TCircuitKind kind, std::function<void()> fill)
        : m_hook(kind == TCircuitKind::Manifold ? ctrl.FillManifoldSimInput : ctrl.FillBranchSimInput),
          m_saved(m_hook)
    {
        m_hook = std::move(fill);
    }
    ~TFillHook() { m_hook = m_saved; }
    TFillHook(const TFillHook &) = delete;
    TFillHook &operator=(const TFillHook &) = delete;

private:
    // Must stay declared before m_saved: members are initialised in declaration order, and m_saved
    // copies the hook through this reference.
    std::function<void()> &m_hook;
    std::function<void()> m_saved;
};

// The trend file of one calculation, removed however the run ends: read,
// refused, failed or thrown out.
struct TTrendFileGone
{
    QString Path;
    ~TTrendFileGone()
    {
        if (!Path.isEmpty())
            QFile::remove(Path);
    }
};

// The simulation object of one calculation, handed back however it ends.
struct TOwnedView
{
    TGolbalCtrl &ctrl;
    SiRQView *view;
    ~TOwnedView()
    {
        if (view)
            ctrl.FreeSirqView(view);
    }
};

}  // namespace

TCircuitCalcResult SimulateCircuit(TGolbalCtrl &ctrl, SiRQView &view, const TCircuitCase &c)
{
    TCircuitCalcResult r;
    // The gate comes before the records are built and the hook is replaced, so a refusal touches
    // neither.
    if (!PassCaseGate(c.Gate)) {
        r.Code = kCircuitGateRefused;
        return r;
    }
    QByteArray pub;
    QByteArray records;
    // RunCircuitCalc has already called Records with the real stem; the simulation uses the bytes
    // from this call.
    c.Records(QString(), pub, records);
    bool filled = true;
    {
        // A case without Fill counts as filled. The hook lives only in this block, so the
        // controller has its old one back before any result is read.
        const TFillHook hook(ctrl, c.Kind, [&] { filled = !c.Fill || c.Fill(ctrl, view); });
        if (c.Kind == TCircuitKind::Manifold) {
            // All twenty stations travel; the ones from Count on are unused.
            std::vector<TManifoldRecord> stations(std::size_t(records.size()) / sizeof(TManifoldRecord));
            // Skips the copy when there are no stations, as the vector's data may then be null.
            if (!stations.empty())
                std::memcpy(static_cast<void *>(stations.data()), records.constData(),
                            stations.size() * sizeof(TManifoldRecord));
            r.Code = ctrl.SimulateManifold(&view, pub, stations.data(), int(stations.size()));
        } else {
            r.Code = ctrl.SimulateBranch(&view, pub, records);
        }
    }
    // A failed fill overrides whatever code the simulation returned, even 0, so figures from
    // incomplete input are not passed on.
    if (!filled)
        r.Code = kCircuitFillFailed;
    if (r.Code != 0)
        return r;
    const TSirqData &d = view.Data;
    // Both circuit totals are taken from the first cylinder slot, whatever Count is.
    r.AirPerCycle = Value(kAirPerCyclePara, d.C[0].PubVRES_DOUFUKUAIR, TUnitCategory::AirVolume);
    r.AirRequired = Value(kAirRequiredPara, d.C[0].PubVRES_DSYOYOUAIR, TUnitCategory::AirFlow);
    // Keeps the loop within the cylinder limit: a Count of -1 gives no cylinders, and one above
    // kSirqMaxCylinders gives that many.
    const int count = std::clamp(c.Count, 0, kSirqMaxCylinders);
    for (int i = 0; i < count; ++i)
        r.Cylinders.push_back(CylinderResult(d.C[i]));
    return r;
}

TCircuitCalcResult RunCircuitCalc(TGolbalCtrl &ctrl, const TCircuitCase &c)
{
    // Declared first, so it is released last, after the simulation object, the trend file and the
    // progress window.
    const TRunGuard runGuard(c.Screen);
    std::unique_ptr<TFrmCalState> progress;
    auto step = [&](int s, int state, int picture) {
        if (progress)
            progress->SetStepState(s, state, picture);
    };
    if (c.Progress) {
        progress = std::make_unique<TFrmCalState>();
        progress->show();
        // Lets the window paint before the calculation occupies this thread.
        QApplication::processEvents();
    }
    step(0, 1, 0);
    step(1, 0, 0);

    const QString stem = ctrl.GetWorkFileName().left(50);
    QByteArray pub;
    QByteArray records;
    c.Records(stem, pub, records);  // the stem goes into the case
    step(0, 0, 1);
    step(1, 1, 0);

    // Uses the same stem as the case. As locals are destroyed in reverse order, the simulation
    // object is freed before this file is removed.
    const TTrendFileGone trend{ctrl.TrendFilePath(stem)};
    const TOwnedView owned{ctrl, ctrl.CreateSirqView()};
    TCircuitCalcResult r;
    if (!owned.view)
        r.Code = kCircuitLibraryMissing;
    else {
        // Only the service error becomes a code; other exceptions pass to the caller, with the
        // destructors still running.
        try {
            r = SimulateCircuit(ctrl, *owned.view, c);
        } catch (const EVEKServiceError &) {
            // The reason is noted for the report; the screen keeps its case.
            r = TCircuitCalcResult{};
            r.Code = kCircuitServiceFailed;
        }
    }
    if (r.Code == 0) {
        try {
            // The return value is not used: a missing file leaves Trend empty and the figures are
            // still returned.
            ReadTrendFile(trend.Path, r.Trend);
        } catch (const std::runtime_error &) {
            // Results without their whole curves are not shown.
            r = TCircuitCalcResult{};
            r.Code = kCircuitTrendUnreadable;
            return r;
        }
        step(1, 0, 1);
    }
    return r;
}

void ReportCircuitCalcFailure(int code)
{
    if (code == kCircuitGateRefused)
        return;  // the gate has named the box
    // Codes from 1 to kSirqMaxCylinders are put into the message as the number; code 3 shows
    // MSG0073 with 3.
    if (code >= 1 && code <= kSirqMaxCylinders)
        ShowMessageText(MessageText(QStringLiteral("MSG0073")).arg(code), mtWarning);
    else if (code == kCircuitFillFailed || code == kCircuitLibraryMissing || code == kCircuitTrendUnreadable ||
             code == kCircuitServiceFailed)
        ShowRunFailure();
    else
        ShowMessageText(MessageText(QStringLiteral("MSGMANIFOLDNORESULT")).arg(code), mtWarning);
}

// Returns -1 when there is no file and 0 when it was read, and throws when it cannot be opened or
// its size is not a multiple of the record size. An empty file passes with no records.
int ReadTrendFile(const QString &path, QByteArray &stream)
{
    stream.clear();
    QFile f(path);
    if (path.isEmpty() || !f.exists())
        return -1;
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("the trend file cannot be opened");
    QByteArray bytes = f.readAll();
    if (bytes.size() % kSirqTrendRecordSize != 0)
        throw std::runtime_error("the trend file ends inside a record");
    // Assigned only after the size check, so a caller that catches the exception finds the stream
    // empty.
    stream = std::move(bytes);
    return 0;
}
