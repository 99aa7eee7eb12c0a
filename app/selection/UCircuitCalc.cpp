#include "UCircuitCalc.h"

#include "SIRQView.h"
#include "UCommUnit.h"
#include "UFrmCalState.h"
#include "UGolbalCtrl.h"
#include "UMessageText.h"
#include "URunGuard.h"
#include "UUnitManager.h"
#include "UWizRec.h"

#include <QApplication>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

// The parameters that show a cylinder's results (the result panels' rows;
// the end pressure is shown nowhere and takes the pressure's category).
constexpr std::array<int, crCount> kResultParas = {220, 230, 235, 240, 250, 260, 270, 280, 0, 290, 300};
constexpr int kEndPressureLike = 280;
// From the base units to SI: times, speeds, acceleration, pressures, air.
constexpr double kSpeed = 1e-3, kPressure = 1e6, kAir = 1e-3, kAirFlow = 1e-3 / 60;
constexpr std::array<double, crCount> kResultSi = {1, 1, 1, kSpeed, kSpeed, kSpeed, 1, kPressure, kPressure,
                                                   kAir, kAirFlow};
constexpr int kAirPerCyclePara = 3026;
constexpr int kAirRequiredPara = 3027;

TCircuitValue Value(const TGolbalCtrl &ctrl, int paraId, double base, double siFactor, int categoryPara = 0)
{
    TCircuitValue v;
    v.Base = base;
    v.SiFactor = siFactor;
    v.ParaId = paraId;
    if (ctrl.UnitManager)
        if (const TSinglePara *p = ctrl.UnitManager->FindPara(categoryPara ? categoryPara : paraId); p && p->Category)
            v.UnitCategoryId = p->Category->UnitCategoryId;
    return v;
}

TCircuitCylinderResult CylinderResult(const TGolbalCtrl &ctrl, const TSirqCylinder &cyl)
{
    const double base[crCount] = {cyl.RES_STROKETIME, cyl.RES_PISTONSTIME, cyl.RES_90OUTTIME, cyl.RES_AVESPEED,
                                  cyl.RES_MAXSPEED,   cyl.RES_ENDSPEED,    cyl.RES_MAXACCEL,  cyl.RES_MAXPRESS,
                                  cyl.RES_ENDPRESS,   cyl.RES_OUFUKUAIR,   cyl.RES_SYOYOUAIR};
    TCircuitCylinderResult r;
    for (int k = 0; k < crCount; ++k)
        r[std::size_t(k)] = Value(ctrl, kResultParas[std::size_t(k)], base[k], kResultSi[std::size_t(k)],
                                  k == crEndPressure ? kEndPressureLike : 0);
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
    std::function<void()> &m_hook;
    std::function<void()> m_saved;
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
    QByteArray pub;
    QByteArray records;
    c.Records(QString(), pub, records);
    bool filled = true;
    {
        const TFillHook hook(ctrl, c.Kind, [&] { filled = !c.Fill || c.Fill(ctrl, view); });
        if (c.Kind == TCircuitKind::Manifold) {
            // All twenty stations travel; the ones from Count on are unused.
            std::vector<TManifoldRecord> stations(std::size_t(records.size()) / sizeof(TManifoldRecord));
            if (!stations.empty())
                std::memcpy(static_cast<void *>(stations.data()), records.constData(),
                            stations.size() * sizeof(TManifoldRecord));
            r.Code = ctrl.SimulateManifold(&view, pub, stations.data(), int(stations.size()));
        } else {
            r.Code = ctrl.SimulateBranch(&view, pub, records);
        }
    }
    if (!filled)
        r.Code = kCircuitFillFailed;
    if (r.Code != 0)
        return r;
    const TSirqData &d = view.Data;
    r.AirPerCycle = Value(ctrl, kAirPerCyclePara, d.C[0].PubVRES_DOUFUKUAIR, kAir);
    r.AirRequired = Value(ctrl, kAirRequiredPara, d.C[0].PubVRES_DSYOYOUAIR, kAirFlow);
    const int count = std::clamp(c.Count, 0, kSirqMaxCylinders);
    for (int i = 0; i < count; ++i)
        r.Cylinders.push_back(CylinderResult(ctrl, d.C[i]));
    return r;
}

TCircuitCalcResult RunCircuitCalc(TGolbalCtrl &ctrl, const TCircuitCase &c)
{
    const TRunGuard runGuard(c.Screen);
    std::unique_ptr<TFrmCalState> progress;
    auto step = [&](int s, int state, int picture) {
        if (progress)
            progress->SetStepState(s, state, picture);
    };
    if (c.Progress) {
        progress = std::make_unique<TFrmCalState>();
        progress->show();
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

    const TOwnedView owned{ctrl, ctrl.CreateSirqView()};
    TCircuitCalcResult r;
    if (!owned.view)
        r.Code = kCircuitLibraryMissing;
    else
        r = SimulateCircuit(ctrl, *owned.view, c);
    if (r.Code == 0) {
        const QString trend = ctrl.TrendFilePath(stem);
        ReadTrendFile(trend, r.Trend);
        if (!trend.isEmpty() && QFile::exists(trend))
            QFile::remove(trend);
        step(1, 0, 1);
    }
    return r;
}

void ReportCircuitCalcFailure(int code)
{
    if (code >= 1 && code <= kSirqMaxCylinders)
        ShowMessageText(MessageText(QStringLiteral("MSG0073")).arg(code), mtWarning);
    else if (code == kCircuitFillFailed || code == kCircuitLibraryMissing)
        ShowMessageKey(QStringLiteral("ERRMSG999"), mtWarning);
    else
        ShowMessageText(MessageText(QStringLiteral("MSGMANIFOLDNORESULT")).arg(code), mtWarning);
}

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
    stream = std::move(bytes);
    return 0;
}
