/*
 * Runs a cylinder or intermediate-stop calculation and turns what the calculation object holds
 * afterwards into a result of plain values. A case first has to pass its gate, then goes to the
 * web runner or through fills and Simulation here; the stroke values are taken from the object,
 * and a requested trend is read from its file, thinned, and the file removed. The runs share the
 * global CalcObject, which a workspace sets when it is made and hands back when it is freed. The
 * object's data carries over from run to run, so the order in which a caller runs the kinds
 * matters.
 */
#include "UCalcService.h"

#include "UCalcResult.h"
#include "UGolbalCtrl.h"
#include "UMessageText.h"
#include "UPackedRecord.h"
#include "URunGuard.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

// The first flag stands apart from the groups: constants go in through a fill of their own with
// mode -1, before the fill that writes the groups.
constexpr TFillFlags kConstantsOnly{1, 0, 0, 0, 0};
constexpr TFillFlags kAllGroups{0, 1, 1, 1, 1};
// Leaves out the second flag, the one the Cylinder kind sets alone, so a valve or circuit run
// keeps the cylinder row an earlier run wrote into the same object.
constexpr TFillFlags kValvePath{0, 0, 1, 1, 1};

// Maps the kind to the controller's web request. There is no default label, so a compiler can warn
// when a new kind is added without a request.
int RunRemote(TGolbalCtrl &ctrl, CTOLMView1 *object, const TCylinderCalcCase &c)
{
    switch (c.Kind) {
    case TCylinderCalcKind::Characteristic:
        return ctrl.RunChrstCalc2(object, c.Wiz);
    case TCylinderCalcKind::Final:
        return ctrl.RunChrstCalcPip(object, c.Wiz);
    case TCylinderCalcKind::Cylinder:
        return ctrl.RunChrstCalcSim2(object, c.Wiz);
    case TCylinderCalcKind::ValvePath:
        return ctrl.RunChrstCalcAddValve(object, c.Wiz);
    case TCylinderCalcKind::Circuit:
        return ctrl.RunChrstCalcFit(object, c.Wiz);
    case TCylinderCalcKind::StrokeCheck:
        return ctrl.RunChrstCalcMat(object, c.Wiz);
    case TCylinderCalcKind::SpecialTwoPass:
        break;
    }
    // Reached by SpecialTwoPass, which leaves the switch with break.
    return ctrl.RunChrstCalc1(object, c.Wiz);
}

// The record's stem into the object's name field: the library writes its
// trend file under it.
void WriteStem(TTolm1Data &d, const TWizRec &wiz)
{
    // The name is cut to the size of the field, so the copy below cannot run past it.
    const QByteArray bytes = Utf8Cut(wiz.WriteFileName.Get(), qsizetype(sizeof d.sys_p.WriteFileName));
    // Clearing the whole field first keeps the tail of a longer earlier name from staying behind a
    // shorter new one.
    std::memset(d.sys_p.WriteFileName, 0, sizeof d.sys_p.WriteFileName);
    std::memcpy(d.sys_p.WriteFileName, bytes.constData(), std::size_t(bytes.size()));
}

// The fills and runs of one calculation in local mode.
int RunLocal(TGolbalCtrl &ctrl, CTOLMView1 &object, const TCylinderCalcCase &c, const TCylinderCalcHooks &hooks,
             bool &filled)
{
    TTolm1Data &d = object.Data();
    const TWizRec &w = c.Wiz;
    // A stored set replaces the fills entirely. The stem is written after the copy, because the
    // copy overwrites the name field with the one saved in the set, and the trend would then be
    // looked for under another name.
    if (c.Stored) {
        std::memcpy(static_cast<void *>(&d), c.Stored.get(), sizeof(TTolm1Data));
        WriteStem(d, w);
        filled = true;
        if (hooks.BeforeRun)
            hooks.BeforeRun(d);
        return object.Simulation();
    }
    WriteStem(d, w);
    const TCylinderFill fill = c.Fill ? c.Fill
                                      : TCylinderFill([](TGolbalCtrl &g, TTolm1Data &o, int mode, int nCal,
                                                         const TWizRec &r, const TFillFlags &f) {
                                            return FillCalcObjectIn(g, o, mode, nCal, r, f);
                                        });
    // One fill of the constants and then the groups; both are written also
    // when the first failed (the sizing loop's object keeps what they set).
    const auto loadAndFill = [&](int loadNCal, int mode, int nCal, const TFillFlags &flags) {
        // Two separate statements, not one && expression, so the groups are filled even after the
        // constants failed; the result still counts as filled when both succeeded.
        const bool constants = fill(ctrl, d, -1, loadNCal, w, kConstantsOnly);
        const bool groups = fill(ctrl, d, mode, nCal, w, flags);
        return constants && groups;
    };
    switch (c.Kind) {
    case TCylinderCalcKind::Characteristic:
    case TCylinderCalcKind::SpecialTwoPass: {
        // The library writes into its inputs: each pass gets a whole new fill.
        const bool special = c.Kind == TCylinderCalcKind::SpecialTwoPass;
        // Here && does stop early: the groups are not filled when the constants failed.
        // SpecialTwoPass passes nCal to the constants fill as well (0, then 2), while
        // Characteristic passes 0 both times.
        const auto pass = [&](int nCal) {
            return fill(ctrl, d, -1, special ? nCal : 0, w, kConstantsOnly) && fill(ctrl, d, 0, nCal, w, kAllGroups);
        };
        filled = pass(0);
        if (!filled)
            return kCalcNotFilled;
        // The code is kept while the hook runs, so BetweenPasses is called even when the first
        // pass ended with a message; after that a code other than 0 ends the run without a second
        // pass.
        const int first = object.Simulation();
        if (hooks.BetweenPasses)
            hooks.BetweenPasses();
        if (first != 0)
            return first;
        // Overwrites the result of the first fill, so a failure here reports the run as not filled
        // although the first pass did run.
        filled = pass(2);
        if (!filled)
            return kCalcNotFilled;
        if (hooks.BeforeRun)
            hooks.BeforeRun(d);
        return object.Simulation();
    }
    case TCylinderCalcKind::Final:
        // BeforeRun is called here even when the fill failed; the library is then still not run,
        // as the return below checks filled.
        filled = loadAndFill(0, 0, 2, kValvePath);
        if (hooks.BeforeRun)
            hooks.BeforeRun(d);
        break;
    case TCylinderCalcKind::Cylinder:
        // Mode 1 with the second flag alone: the valve path's groups are left as they stand in the
        // object.
        filled = loadAndFill(0, 1, 0, {0, 1, 0, 0, 0});
        break;
    case TCylinderCalcKind::ValvePath:
        filled = loadAndFill(0, 5, 0, kValvePath);
        break;
    case TCylinderCalcKind::Circuit:
    case TCylinderCalcKind::StrokeCheck:
        filled = loadAndFill(0, 0, 0, kValvePath);
        break;
    }
    // Shared end of the single-pass kinds; the two-pass kinds and stored sets have returned above.
    return filled ? object.Simulation() : kCalcNotFilled;
}

}  // namespace

// Works out the record indexes first and then copies those records out in ascending order. A
// missing file gives an empty array, while a file that exists but cannot be opened or read throws,
// so the caller can tell the two apart.
QByteArray ReadTrendRecords(const QString &path, int counted, TTrendPick pick)
{
    QByteArray out;
    if (path.isEmpty() || !QFile::exists(path))
        return out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw std::runtime_error(("cannot open the trend file " + path).toStdString());
    // A count beyond the file's records would read past its end.
    const qint64 inFile = file.size() / kTrendRecordSize;
    // A negative count becomes 0 and gives no records. A partial record at the end of the file is
    // dropped by the division: 100 bytes count as 2 records.
    const int n = int(std::clamp<qint64>(counted, 0, inFile));
    QList<int> taken;
    if (pick == TTrendPick::Wizard) {
        taken = TrendRecordsTaken(n);
    } else {
        // The step comes from the count the library gave, not from n, so a short file keeps the
        // same spacing. With counted 5000 the step is 4 and indexes 0, 4 up to 4996 are taken,
        // 1,250 records; with counted 2047 the step is 1 and the series is whole.
        const int step = counted <= kTrendThinBase ? 1 : counted / kTrendThinBase;
        for (int i = 0; i < n; i += step)
            taken.append(i);
    }
    out.reserve(taken.size() * kTrendRecordSize);
    // The records taken (ascending) lie all over the file: read in blocks, one
    // read call for all taken records within reach, which costs less than a
    // read per record or the page faults of a mapping.
    constexpr qint64 kBlockRecords = 64 * 1024 / kTrendRecordSize;
    QByteArray block;
    qint64 first = 0;
    qint64 count = 0;
    for (qsizetype t = 0; t < taken.size(); ++t) {
        const qint64 i = taken.at(t);
        // The block covers records first to first + count - 1. It starts with count 0, so the
        // first record taken forces a read.
        if (i < first || i >= first + count) {
            qsizetype last = t;
            // Extends the block to the last taken record less than 1,365 records after i. With
            // step 4 the first block reaches from 0 to 1364, which is 65,520 bytes, and the next
            // one starts at 1368.
            while (last + 1 < taken.size() && taken.at(last + 1) > i && taken.at(last + 1) < i + kBlockRecords)
                ++last;
            first = i;
            count = taken.at(last) - i + 1;
            if (!file.seek(first * kTrendRecordSize))
                throw std::runtime_error(("cannot read the trend file " + path).toStdString());
            block.resize(count * kTrendRecordSize);
            // A short read counts as a failure too, since the records are copied from the block
            // without a further check.
            if (file.read(block.data(), block.size()) != block.size())
                throw std::runtime_error(("cannot read the trend file " + path).toStdString());
        }
        out.append(block.constData() + (i - first) * kTrendRecordSize, kTrendRecordSize);
    }
    return out;
}

namespace {

// A template because the cylinder and the stop library have separate data types with the same
// field names. A PUSH_PULL other than 0 picks the L fields, 0 the R fields; stf has no direction.
// Just the Value members are written, so the units set in TStrokeValues stay.
template <class TData> void TakeStroke(TStrokeValues &s, const TData &d, const TWizRec &w)
{
    const bool push = w.PUSH_PULL != 0;
    s.FullStrokeTime.Value = push ? d.Lsts : d.Rsts;
    s.StartTime.Value = push ? d.Lstx : d.Rstx;
    s.StrokeEndTime.Value = d.stf;
    s.MeanVelocity.Value = push ? d.Lv_m : d.Rv_m;
    s.MaxVelocity.Value = push ? d.Lv_max : d.Rv_max;
    s.EndVelocity.Value = push ? d.Lv_end : d.Rv_end;
    s.MaxAcceleration.Value = push ? d.La_max : d.Ra_max;
    s.MaxPressure.Value = push ? d.Lp_max : d.Rp_max;
    s.AirConsumption.Value = push ? d.LQ_c : d.RQ_c;
    s.RequiredAir.Value = push ? d.LQ_rv : d.RQ_rv;
}

// Copies the values out of the object, so the result stays valid after the object is restored,
// filled again or freed.
void TakeValues(TCylinderCalcResult &r, const TTolm1Data &d, const TWizRec &w)
{
    TakeStroke(r.Stroke, d, w);
    const TStrokeValues &s = r.Stroke;
    // Needs TakeStroke to have run, because a remote result takes its checked time from the stroke
    // values.
    r.CheckedStrokeTime = r.Remote ? s.FullStrokeTime.Value : double(d.sts);
    r.CylinderTime = d.sts_sin;
    r.PathArea = d.valid_area;
    for (std::size_t i = 0; i < r.TubeInnerDiameters.size(); ++i)
        r.TubeInnerDiameters[i] = d.tub_p[i].d;
}

}  // namespace

// Stores the doubles as they lie in memory, 88 bytes in the machine's byte order. Readers depend
// on the positions, so a new value in the middle would shift those after it.
QByteArray StrokeSummaryBytes(const TTolm1Data &d, const TWizRec &wiz)
{
    TStrokeValues s;
    TakeStroke(s, d, wiz);
    // StrokeEndTime is left out of its place among the boxes; the same value, stf, follows as the
    // tenth double.
    const double values[11] = {s.FullStrokeTime.Value, s.StartTime.Value,       s.MeanVelocity.Value,
                               s.MaxVelocity.Value,    s.EndVelocity.Value,     s.MaxAcceleration.Value,
                               s.MaxPressure.Value,    s.AirConsumption.Value,  s.RequiredAir.Value,
                               d.stf,                  d.p_end};
    return QByteArray(reinterpret_cast<const char *>(values), sizeof values);
}

// The pointers lead into this object and are valid as long as it lives, so calling this on a
// temporary leaves them dangling.
std::array<const TQuantity *, 10> TStrokeValues::All() const
{
    return {&FullStrokeTime, &StartTime,       &StrokeEndTime, &MeanVelocity,   &MaxVelocity,
            &EndVelocity,    &MaxAcceleration, &MaxPressure,   &AirConsumption, &RequiredAir};
}

namespace {

// The workspaces alive, oldest first (a new screen may be made before the
// old one is freed).
std::vector<TCylinderCalcWorkspace *> &LiveWorkspaces()
{
    static std::vector<TCylinderCalcWorkspace *> live;
    return live;
}

}  // namespace

// Outer takes the current CalcObject in the initializer list, before the body replaces it. Without
// a controller there is no object and Available returns false.
TCylinderCalcWorkspace::TCylinderCalcWorkspace(TGolbalCtrl *ctrl)
    : Ctrl(ctrl), Object(ctrl ? ctrl->CreateTolm1View() : nullptr), Outer(CalcObject)
{
    CalcObject = Object;
    LiveWorkspaces().push_back(this);
}

TCylinderCalcWorkspace::~TCylinderCalcWorkspace()
{
    // Unlinked as from a list: whoever came back to this object comes back
    // to the one before it.
    std::vector<TCylinderCalcWorkspace *> &live = LiveWorkspaces();
    // Takes care of workspaces freed out of order. If A is made, then B, and A goes first, B's
    // Outer changes from A's object to the one before A, so B does not later hand back a freed
    // object.
    for (TCylinderCalcWorkspace *w : live)
        if (Object && w->Outer == Object)
            w->Outer = Outer;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // When a newer workspace is current, CalcObject is left to it.
    if (Object && CalcObject == Object)
        CalcObject = Outer;
    if (Ctrl && Object)
        Ctrl->FreeTolm1View(Object);
}

const TTolm1Data *TCylinderCalcWorkspace::Inputs() const { return Object ? &Object->Data() : nullptr; }

TCaseGate TCylinderCalcWorkspace::CurrentGate()
{
    const std::vector<TCylinderCalcWorkspace *> &live = LiveWorkspaces();
    // Searches from the newest back. The check for an object keeps a workspace without one from
    // matching when CalcObject is null too.
    for (auto it = live.rbegin(); it != live.rend(); ++it)
        if ((*it)->Object && (*it)->Object == CalcObject)
            return (*it)->Gate;
    return {};
}

TCylinderCalcResult RunCylinderCalc(const TCylinderCalcCase &c, const TCylinderCalcHooks &hooks)
{
    if (!GolbalCtrl)
        throw std::logic_error("no controller");
    TGolbalCtrl &ctrl = *GolbalCtrl;
    // Nothing outside its box reaches the library.
    if (!PassCaseGate(c.Gate ? c.Gate : TCylinderCalcWorkspace::CurrentGate(), &c.Wiz)) {
        TCylinderCalcResult refused;
        refused.Refused = true;
        return refused;
    }
    // Without a workspace the run has an object of its own.
    std::unique_ptr<TCylinderCalcWorkspace> own;
    // The constructor sets CalcObject as a side effect, which is why it is tested again below. The
    // object made here is freed when own goes out of scope, after the result has taken its copies.
    if (!CalcObject)
        own = std::make_unique<TCylinderCalcWorkspace>(&ctrl);
    if (!CalcObject)
        throw std::logic_error("no calculation object");
    CTOLMView1 &object = *CalcObject;
    const TRunGuard guard;

    std::unique_ptr<TTolm1Data> before;
    // A copy of the whole data block, made before a fill or a stored set changes it.
    if (c.RestoreOnFailure)
        before = std::make_unique<TTolm1Data>(object.Data());
    const auto restore = [&] {
        if (before)
            std::memcpy(static_cast<void *>(&object.Data()), before.get(), sizeof(TTolm1Data));
    };

    TCylinderCalcResult r;
    try {
        if (ctrl.WebMode) {
            r.Remote = true;
            r.Filled = true;
            // The web runner gets the same object, so a stored set has to be in place before the
            // request. No name is written into it here, unlike in local mode.
            if (c.Stored) {
                std::memcpy(static_cast<void *>(&object.Data()), c.Stored.get(), sizeof(TTolm1Data));
                if (hooks.BeforeRun)
                    hooks.BeforeRun(object.Data());
            }
            r.Code = RunRemote(ctrl, &object, c);
        } else {
            r.Code = RunLocal(ctrl, object, c, hooks, r.Filled);
        }
        const TTolm1Data &d = object.Data();
        // Values are taken whatever the code is, and before restore puts the old data back, so a
        // failed run still reports what it left in the object.
        TakeValues(r, d, c.Wiz);
        const QString trendPath = ctrl.TrendFilePath(c.Wiz.WriteFileName.Get());
        if (c.Trend != TTrendPick::None && r.Code == 0) {
            r.Trend = ReadTrendRecords(trendPath, d.GraphCtr, c.Trend);
            // Asked separately, because an existing file with no records also gives empty bytes.
            // It has to come before the removal.
            r.TrendRead = !trendPath.isEmpty() && QFile::exists(trendPath);
            if (r.TrendRead)
                QFile::remove(trendPath);
            r.Summary = StrokeSummaryBytes(d, c.Wiz);
        } else if (c.Trend != TTrendPick::None && c.Kind == TCylinderCalcKind::Final && r.Code == 1 &&
                   !trendPath.isEmpty()) {
            // The cylinder cannot start: no curves are kept.
            QFile::remove(trendPath);
        }
    } catch (...) {
        restore();
        throw;
    }
    // Covers runs that returned a code; runs that threw were restored in the catch block.
    if (r.Code != 0)
        restore();
    return r;
}

// Replaces the stream's content. It is closed first, so the read position does not carry over from
// the old bytes, which may have been longer.
void SetStreamBytes(QBuffer &stream, const QByteArray &bytes)
{
    if (stream.isOpen())
        stream.close();
    stream.buffer() = bytes;
    stream.open(QIODevice::ReadWrite);
    stream.seek(0);
}

// Follows the two-pass path of RunLocal on the stop library's own object, which the caller owns
// and passes in. CalcObject and its workspaces take no part, and the gate comes from the hooks.
TStopCalcResult RunStopCalc(CTOLMView *object, const TWizRec &wiz, const TStopFill &fill, const TStopCalcHooks &hooks)
{
    if (!GolbalCtrl || !object)
        throw std::logic_error("no calculation object");
    TGolbalCtrl &ctrl = *GolbalCtrl;
    if (!PassCaseGate(hooks.Gate, &wiz)) {
        TStopCalcResult refused;
        refused.Refused = true;
        return refused;
    }
    const TRunGuard guard;
    TStopCalcResult r;
    TTolmData &d = object->Data();
    if (ctrl.WebMode) {
        r.Remote = true;
        r.Filled = true;
        r.Code = ctrl.RunChrstCalc(object, wiz);
    } else {
        const QByteArray stem = Utf8Cut(wiz.WriteFileName.Get(), qsizetype(sizeof d.sys_p.WriteFileName));
        std::memset(d.sys_p.WriteFileName, 0, sizeof d.sys_p.WriteFileName);
        std::memcpy(d.sys_p.WriteFileName, stem.constData(), std::size_t(stem.size()));
        // The library writes into its inputs: each pass gets a whole new fill.
        const auto pass = [&](int nCal) {
            return fill(ctrl, d, -1, nCal, wiz, kConstantsOnly) && fill(ctrl, d, 0, nCal, wiz, kAllGroups);
        };
        r.Filled = pass(0);
        if (r.Filled) {
            r.Code = object->Simulation();
            if (hooks.BetweenPasses)
                hooks.BetweenPasses();
            // The second pass needs a first pass that ended with 0; otherwise the first code
            // stands as the result.
            if (r.Code == 0) {
                r.Filled = pass(2);
                if (r.Filled) {
                    if (hooks.BeforeRun)
                        hooks.BeforeRun();
                    r.Code = object->Simulation();
                } else {
                    // Without this the 0 of the first pass would stay in Code, and the run would
                    // pass as successful and have its trend read.
                    r.Code = kCalcNotFilled;
                }
            }
        }
    }
    TakeStroke(r.Stroke, d, wiz);
    r.OverRun.Value = d.OverRun;
    r.Rebounding.Value = d.Rebounding;
    r.Position.Value = d.Position;
    r.RightPressure.Value = d.PressureOfRight;
    r.LeftPressure.Value = d.PressureOfLeft;
    r.RegulatorPressure.Value = d.PressrueOfRegulator;
    // Code is still kCalcNotFilled when the first fill failed, as the result was made with it.
    if (r.Code == 0) {
        const QString trendPath = ctrl.TrendFilePath(wiz.WriteFileName.Get());
        r.Trend = ReadTrendRecords(trendPath, d.GraphCtr, TTrendPick::Special);
        if (!trendPath.isEmpty())
            QFile::remove(trendPath);
    }
    return r;
}

// Codes without a message of their own, kCalcNotFilled among them, share the default key.
QString CalcFailureKey(int code)
{
    switch (code) {
    case 1:
        return QStringLiteral("ERRMSG904");
    case 2:
        return QStringLiteral("ERRMSG905");
    case 3:
        return QStringLiteral("ERRMSG907");
    case 4:
    case 5:
        return QStringLiteral("ERRMSG908");
    default:
        return QStringLiteral("ERRMSG999");
    }
}

// The text of the failure goes into the place marker of the outer message.
QString RecalculationFailedText(int code)
{
    return MessageText(QStringLiteral("MSGCASENOTRECALCULATED")).arg(MessageText(CalcFailureKey(code)));
}
