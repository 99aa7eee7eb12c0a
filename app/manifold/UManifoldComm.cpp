/*
 * Turns a manifold case into the simulation object's input, runs it and takes the results back.
 * FillManifoldSimInput clears the input areas, then Fill writes the common part, the constants and
 * the stations from catalogue rows, stopping at the first query that fails. ManifoldCircuitCase
 * wraps the case in callbacks for the circuit service; RunManifoldSimulation hands that to
 * SimulateCircuit and stores results only for code 0. FirstIncompleteStation and
 * SetCheckedStations work on the case alone and need no simulation object.
 */
#include "UManifoldComm.h"

#include "SIRQView.h"
#include "UClientDataSet.h"
#include "UCommonFunUnit.h"
#include "UGolbalCtrl.h"
#include "USirqFill.h"


#include <algorithm>
#include <cstddef>
#include <cstring>
#include <stdexcept>

namespace {

// Byte offsets of the run input beyond the named mirror fields.
constexpr std::size_t kFurtherInputs = 578444;
constexpr std::size_t kFurtherInputsSize = 108;
// Follows directly on the block above: 578444 + 108 = 578552. It holds one double per station, 160
// bytes for twenty stations.
constexpr std::size_t kCalcFlags = 578552;

// Byte view of Data for areas reached by offset; the offsets count from the start of Data, and the
// memory stays the view's.
unsigned char *Raw(SiRQView &view) { return reinterpret_cast<unsigned char *>(&view.Data); }

using namespace SirqFill;

// S01 to S04 give 1 to 4; an empty or unknown code gives 0.
int SideCode(const QString &speedCon)
{
    if (speedCon == QLatin1String("S01"))
        return 1;
    if (speedCon == QLatin1String("S02"))
        return 2;
    if (speedCon == QLatin1String("S03"))
        return 3;
    if (speedCon == QLatin1String("S04"))
        return 4;
    return 0;
}

bool OneOf(const QString &q, const char *a, const char *b) { return q == QLatin1String(a) || q == QLatin1String(b); }

// Writes one station's valve from its M_VALVE row and the record. The caller passes maniSilencer
// from the manifold data, so that part has to be filled before.
void FillValve(const TRow &row, const TManifoldRecord &st, bool maniSilencer, TSirqValve &v)
{
    v.P_supply = AbsolutePa(st.Wiz.PRESSUE);
    // The two numberings do not run in step: 0 becomes 2, 1 becomes 4 and 2 becomes 3. Another
    // value leaves kind at the 0 set by the clearing.
    switch (st.SelectSOL_CTG) {
    case 0: v.kind = 2; break;
    case 1: v.kind = 4; break;
    case 2: v.kind = 3; break;
    default: break;
    }
    v.responseTime = row.F("REPLYTIME") / 1000.0;
    v.A_PA = row.F("AREA_PA") / kMm2;
    v.b_PA = row.F("RATIO_PA");
    v.A_AEA = row.F("AREA_AEA") / kMm2;
    v.b_AEA = row.F("RATIO_AEA");
    // A silencer on the manifold's exhaust counts for each valve, even when the valve's own row
    // has no silencer area.
    v.silencerBuiltIn = (maniSilencer || row.F("AREA_SIL_AEA") > 0.0) ? 1.0 : 0.0;
    // The image number counts from 0, the port code from 1.
    v.portCode = st.Wiz.ValveImageNo + 1;
}

// The fill proper; false at the first failing query.
bool Fill(TGolbalCtrl &ctrl, SiRQView &view, const TManifoldCase &c)
{
    TSirqData &d = view.Data;
    const TManifoldPubRecord &pub = c.Pub;
    // Keeps the loops below inside the station arrays: 25 is taken as 20, a negative count as 0.
    const int count = std::clamp(c.StationCount, 0, kManifoldMaxStations);

    {
        TRow row(ctrl, QStringLiteral("SELECT * FROM M_MANIHOLD WHERE ID=?"), {pub.PubManihold_ID});
        if (!row.Ok())
            return false;
        TSirqManifold &m = d.MAN;
        // Supply or exhaust on both sides doubles its factor; the areas below stay those of the
        // catalogue row.
        m.supplyFactor = pub.PubVMANI_KYUKI ? 2.0 : 1.0;
        m.exhaustFactor = pub.PubVMANI_HAIKI ? 2.0 : 1.0;
        // Areas and volume figures are divided by kMm2, while the ratios go over unchanged.
        m.MANI_AREA = row.F("MANI_AREA") / kMm2;
        m.MANI_RATIO = row.F("MANI_RATIO");
        m.MANI_EXH_AREA = row.F("MANI_EXH_AREA") / kMm2;
        m.MANI_EXH_RATIO = row.F("MANI_EXH_RATIO");
        m.MANI_EXH_SIL_AREA = row.F("MANI_EXH_SIL_AREA") / kMm2;
        m.MANI_EXH_SIL_RATIO = row.F("MANI_EXH_SIL_RATIO");
        m.MANI_BASEVOL = row.F("MANI_BASEVOL") / kMm2;
        m.MANI_ADDVOL = row.F("MANI_ADDVOL") / kMm2;
        m.MANI_EXH_BASEVOL = row.F("MANI_EXH_BASEVOL") / kMm2;
        m.MANI_EXH_ADDVOL = row.F("MANI_EXH_ADDVOL") / kMm2;
    }
    {
        TRow row(ctrl, QStringLiteral("SELECT * FROM M_SIL WHERE ID=?"), {pub.PubSilencer_ID});
        if (!row.Ok())
            return false;
        // An opening of 0 means the input was hidden: fully open.
        const double opening = pub.PubVSILENCER_KAIDO == 0.0 ? 1.0 : pub.PubVSILENCER_KAIDO / 100.0;
        // Slots 0 to 19 of SIL belong to the stations' own silencers, so the manifold's go to 20.
        // With exhaust to both sides, slot 21 gets the same model and opening.
        SetSilencer(row, opening, d.SIL[20]);
        if (pub.PubVMANI_HAIKI)
            SetSilencer(row, opening, d.SIL[21]);
    }

    TSirqRunInput &run = d.RUN;
    run.supplyPressure = AbsolutePa(pub.PubVPRESSURE);
    // Celsius to kelvin: 20 becomes 293.15.
    run.temperature = pub.PubVTEMPERTURE + 273.15;
    run.cylCount = count;
    run.valveCount = count;
    run.tubeCount = 0;
    run.reserved1 = 0;  // selection flag
    run.tubeFlag = 1;  // circuit flag
    run.manifoldFlag = 1;
    run.branchType = 0;
    // Clears 24 bytes, six 32-bit values, starting at reserved2; the byte pointer is used because
    // the range is wider than one such value.
    std::memset(Raw(view) + offsetof(TSirqData, RUN) + offsetof(TSirqRunInput, reserved2), 0, 6 * sizeof(int32_t));

    {
        TRow row(ctrl, QStringLiteral("SELECT * FROM M_Calcbasepara"));
        if (!row.Ok())
            return false;
        TSirqCalcPara &v = d.VEN;
        v.isDDTT = row.I("isDDTT");
        v.MI = row.I("MI");
        static const char *const constants[] = {"time_max", "K_time", "E_time", "dt0",    "k05",   "k20",  "dt_C",
                                                "dt_min",   "dt_max", "K_Vmh",  "K_Vmr",  "K_Vmc", "k_Secc", "qukpa",
                                                "La01",     "La02",   "nn0",    "nn1",    "t_err"};
        // The order of the names is the memory layout: the first goes to time_max and each next
        // one 8 bytes further, so K_time lands at offset 8 from there. Adding, dropping or moving
        // a name shifts the values after it into wrong fields.
        std::size_t at = offsetof(TSirqData, VEN) + offsetof(TSirqCalcPara, time_max);
        for (const char *name : constants) {
            WriteLE<double>(Raw(view), at, row.F(name));
            at += sizeof(double);
        }
        std::memset(Raw(view) + offsetof(TSirqData, VEN) + offsetof(TSirqCalcPara, volCoefExt), 0,
                    6 * sizeof(double));
        v.tubLC = row.F("tubLC");
        v.CORSE = row.F("CORSE");
    }
    std::memset(Raw(view) + kFurtherInputs, 0, kFurtherInputsSize);
    // Station index 3 has its flag at 578552 + 24 = 578576. An unchecked station gets 0.0 here but
    // is still filled below, so its catalogue rows must exist too.
    for (int n = 0; n < count; ++n)
        WriteLE<double>(Raw(view), kCalcFlags + 8 * std::size_t(n), c.Stations[std::size_t(n)].Checked ? 1.0 : 0.0);

    // Station n owns entry n of C, VLV and SIL, and the pair 2n and 2n + 1 of SPC, QEV and T.
    // Index 3 thus uses 6 and 7 of the paired arrays.
    for (int n = 0; n < count; ++n) {
        const TManifoldRecord &st = c.Stations[std::size_t(n)];
        const TWizRec &w = st.Wiz;
        const QString cyl = w.CYLINDER_CTG.Get();
        const QString quick = w.QUICK_CTG.Get();
        const QString speed = w.SPDCONT_CTG.Get();
        {
            TRow row(ctrl, QStringLiteral("SELECT * FROM M_CYLINDER WHERE ID=?"), {w.SelectCylinderID});
            if (!row.Ok())
                return false;
            FillCylinder(row, w, cyl, quick, speed, st.Checked, d.C[n]);
        }
        {
            TRow row(ctrl, QStringLiteral("SELECT * FROM M_VALVE WHERE ID=?"), {w.SelectValveID});
            if (!row.Ok())
                return false;
            // Reads the manifold's silencer area written further up, which is why the manifold
            // block runs before the stations.
            FillValve(row, st, d.MAN.MANI_EXH_SIL_AREA != 0.0, d.VLV[n]);
        }
        TSirqSpeedController &first = d.SPC[2 * n];
        TSirqSpeedController &second = d.SPC[2 * n + 1];
        // S01 looks up no speed controller; both slots keep the zeros of the clearing.
        if (speed != QLatin1String("S01")) {
            // With one side in use, both slots get that side's opening and model; with 3, the
            // first slot is the left and the second the right. For 40 % left and 80 % right, 1
            // gives 0.4 and 0.4, 2 gives 0.8 and 0.8, and 3 gives 0.4 and 0.8.
            const int sides = SpeedControllerSides(cyl, quick, speed);
            const double left = w.SPDCONT_L / 100.0;
            const double right = w.SPDCONT_R / 100.0;
            const double open1 = sides == 2 ? right : left;
            const double open2 = sides == 1 ? left : right;
            const int firstId = sides == 2 ? w.SelectSPD_RID : w.SelectSPD_LID;
            TRow row(ctrl, QStringLiteral("SELECT * FROM M_SPECON WHERE ID=?"), {firstId});
            if (!row.Ok())
                return false;
            SetSpeedController(row, open1, first);
            // A second query is made only for two different models. Otherwise the one row serves
            // both slots, each with its own opening.
            if (sides == 3 && w.SelectSPD_LID != w.SelectSPD_RID) {
                TRow rowR(ctrl, QStringLiteral("SELECT * FROM M_SPECON WHERE ID=?"), {w.SelectSPD_RID});
                if (!rowR.Ok())
                    return false;
                SetSpeedController(rowR, open2, second);
            } else {
                SetSpeedController(row, open2, second);
            }
        }
        // An id of 0 means none chosen, here and for the tubes and silencer below: no query, and
        // the slots stay zero. Quick exhausts are read from M_SPECON, the table of the speed
        // controllers.
        if (w.SelectQuickID != 0) {
            TRow row(ctrl, QStringLiteral("SELECT * FROM M_SPECON WHERE ID=?"), {w.SelectQuickID});
            if (!row.Ok())
                return false;
            SetQuickExhausts(row, w.KAIDO_QUICK / 100.0, d.QEV[2 * n], d.QEV[2 * n + 1]);
        }
        // SelectTubeID2 belongs with LENGTH_L and the even slot, SelectTubeID with LENGTH_R and
        // the odd one. The two also differ in sign, 1 here and -1 below.
        if (w.SelectTubeID2 != 0) {
            TRow row(ctrl, QStringLiteral("SELECT * FROM M_TUBE WHERE ID=?"), {w.SelectTubeID2});
            if (!row.Ok())
                return false;
            SetTube(row, w.LENGTH_L, 1, d.T[2 * n][0]);
        }
        if (w.SelectTubeID != 0) {
            TRow row(ctrl, QStringLiteral("SELECT * FROM M_TUBE WHERE ID=?"), {w.SelectTubeID});
            if (!row.Ok())
                return false;
            SetTube(row, w.LENGTH_R, -1, d.T[2 * n + 1][0]);
        }
        if (w.SelectSilenserID != 0) {
            TRow row(ctrl, QStringLiteral("SELECT * FROM M_SIL WHERE ID=?"), {w.SelectSilenserID});
            if (!row.Ok())
                return false;
            SetSilencer(row, w.KAIDO_SILENSER / 100.0, d.SIL[n]);
        }
    }
    return true;
}

}  // namespace

// Gives the object back through the controller, which therefore has to outlive this one.
TMainControl::~TMainControl() { CloseSimView(); }

void TMainControl::OpenSimView(TGolbalCtrl &ctrl)
{
    // Frees an object still held, so that opening twice does not lose the first.
    CloseSimView();
    m_ctrl = &ctrl;
    SimView = ctrl.CreateSirqView();
}

// Both pointers end up null, so a second call, or one without an open view, does nothing.
void TMainControl::CloseSimView()
{
    if (m_ctrl && SimView)
        m_ctrl->FreeSirqView(SimView);
    SimView = nullptr;
    m_ctrl = nullptr;
}

// For C01 a K02 or K04 quick exhaust matters only together with S02, giving 6; with S03 the result
// is 3. C02 gives 1 whatever the other codes are. For other cylinders K02 or K04 gives 5 before
// the speed code is looked at.
int TMainControl::HeadSideCircuit(const QString &cylinder, const QString &quick, const QString &speedCon)
{
    if (cylinder == QLatin1String("C01")) {
        if (speedCon == QLatin1String("S02") && OneOf(quick, "K02", "K04"))
            return 6;
        return SideCode(speedCon);
    }
    if (cylinder == QLatin1String("C02"))
        return 1;
    if (OneOf(quick, "K02", "K04"))
        return 5;
    return SideCode(speedCon);
}

// Mirror of HeadSideCircuit: C01 and C02 change places, and K03 and K05 stand for K02 and K04. A
// cylinder of neither code with K03 and S03 gives 5 here and 3 on the head side.
int TMainControl::RodSideCircuit(const QString &cylinder, const QString &quick, const QString &speedCon)
{
    if (cylinder == QLatin1String("C01"))
        return 1;
    if (cylinder == QLatin1String("C02")) {
        if (speedCon == QLatin1String("S02") && OneOf(quick, "K03", "K05"))
            return 6;
        return SideCode(speedCon);
    }
    if (OneOf(quick, "K03", "K05"))
        return 5;
    return SideCode(speedCon);
}

void ClearManifoldSimInput(SiRQView &view)
{
    TSirqData &d = view.Data;
    std::memset(&d.TIM, 0, sizeof d.TIM);
    std::memset(d.C, 0, sizeof d.C);
    std::memset(d.VLV, 0, sizeof d.VLV);
    std::memset(&d.MAN, 0, sizeof d.MAN);
    std::memset(d.SPC, 0, sizeof d.SPC);
    std::memset(d.QEV, 0, sizeof d.QEV);
    std::memset(d.SIL, 0, sizeof d.SIL);
    std::memset(d.T, 0, sizeof d.T);
    TSirqRunInput &run = d.RUN;
    run.supplyPressure = 0;
    run.temperature = 0;
    // No cylinder until the fill names them: a failed fill runs nothing.
    run.cylCount = 0;
    run.valveCount = 0;
    unsigned char *raw = Raw(view);
    const std::size_t runAt = offsetof(TSirqData, RUN);
    std::memset(raw + runAt + offsetof(TSirqRunInput, tubeCount), 0, 16);
    // One range from just behind branchType, across the end of RUN and into VEN, stopping before
    // tubLC. It depends on RUN lying before VEN in TSirqData.
    const std::size_t from = runAt + offsetof(TSirqRunInput, branchType) + sizeof(int32_t);
    const std::size_t to = offsetof(TSirqData, VEN) + offsetof(TSirqCalcPara, tubLC);  // incl. six constants
    std::memset(raw + from, 0, to - from);
    d.VEN.CORSE = 0;
    std::memset(raw + kFurtherInputs, 0, kFurtherInputsSize);
    std::memset(raw + kCalcFlags, 0, kManifoldMaxStations * sizeof(double));
}

bool FillManifoldSimInput(TGolbalCtrl &ctrl, SiRQView &view, const TManifoldCase &c)
{
    // Fill skips the parts a station does not use, so without this the values of an earlier case
    // would remain in those slots.
    ClearManifoldSimInput(view);
    return GuardedFill(view, [&] { return Fill(ctrl, view, c); });
}

TCircuitCase ManifoldCircuitCase(TManifoldCase &c)
{
    TCircuitCase cc;
    cc.Kind = TCircuitKind::Manifold;
    cc.Count = std::clamp(c.StationCount, 0, kManifoldMaxStations);
    cc.Records = [&c](const QString &stem, QByteArray &pub, QByteArray &records) {
        // This and the cylinder count are written into the case itself, before the records are
        // copied, so that the bytes handed out carry them. An empty stem keeps the name already
        // there.
        if (!stem.isEmpty())
            c.Stations[0].Wiz.WriteFileName.Set(stem);
        c.Pub.CylCount = c.StationCount;
        pub = QByteArray(reinterpret_cast<const char *>(&c.Pub), sizeof c.Pub);
        records.clear();
        // All twenty stations go out, used or not, so the station count does not change the
        // length.
        for (const TManifoldRecord &st : c.Stations)
            records += RecordToBytes(st);
    };
    cc.Fill = [&c](TGolbalCtrl &ctrl, SiRQView &view) { return FillManifoldSimInput(ctrl, view, c); };
    return cc;
}

TManifoldResRecord ResRecordOf(const TCircuitCylinderResult &r)
{
    TManifoldResRecord res;
    res.RES_STROKETIME = r[crStrokeTime].Value;
    res.RES_PISTONSTIME = r[crPistonStartTime].Value;
    res.RES_90OUTTIME = r[cr90OutTime].Value;
    res.RES_AVESPEED = r[crAverageSpeed].Value;
    res.RES_MAXSPEED = r[crMaxSpeed].Value;
    res.RES_ENDSPEED = r[crEndSpeed].Value;
    res.RES_MAXACCEL = r[crMaxAcceleration].Value;
    res.RES_MAXPRESS = r[crMaxPressure].Value;
    res.RES_ENDPRESS = r[crEndPressure].Value;
    res.RES_OUFUKUAIR = r[crAirPerCycle].Value;
    res.RES_SYOYOUAIR = r[crAirRequired].Value;
    return res;
}

void StoreCircuitResults(const TCircuitCalcResult &r, TManifoldCase &c)
{
    c.PubRes.PubVRES_DOUFUKUAIR = r.AirPerCycle.Value;
    c.PubRes.PubVRES_DSYOYOUAIR = r.AirRequired.Value;
    // Stops at the shorter of the two lists; stations without a delivered cylinder keep their
    // previous results.
    for (std::size_t n = 0; n < r.Cylinders.size() && n < c.Res.size(); ++n)
        c.Res[n] = ResRecordOf(r.Cylinders[n]);
}

int RunManifoldSimulation(TGolbalCtrl &ctrl, SiRQView &view, TManifoldCase &c)
{
    const TCircuitCalcResult r = SimulateCircuit(ctrl, view, ManifoldCircuitCase(c));
    if (r.Code == 0)
        StoreCircuitResults(r, c);
    return r.Code;
}

namespace {

// An id of 0 counts as not chosen. The cylinder code decides which tubes and controllers are asked
// for, and cylinder and valve are needed in each case.
bool StationComplete(const TManifoldRecord &st)
{
    const TWizRec &w = st.Wiz;
    const QString c = w.CYLINDER_CTG.Get();
    const QString s = w.SPDCONT_CTG.Get();
    const QString q = w.QUICK_CTG.Get();
    if (w.SelectCylinderID == 0 || w.SelectValveID == 0)
        return false;
    // C01 needs the tube SelectTubeID and the right controller, C02 the tube SelectTubeID2 and the
    // left one. S01 drops the demand for a controller.
    if (c == QLatin1String("C01")) {
        if (w.SelectTubeID == 0 || (s != QLatin1String("S01") && w.SelectSPD_RID == 0))
            return false;
    } else if (c == QLatin1String("C02")) {
        if (w.SelectTubeID2 == 0 || (s != QLatin1String("S01") && w.SelectSPD_LID == 0))
            return false;
    } else {
        if (w.SelectTubeID == 0 || w.SelectTubeID2 == 0)
            return false;
        if (s == QLatin1String("S02") && (w.SelectSPD_RID == 0 || w.SelectSPD_LID == 0))
            return false;
        // A quick exhaust takes the place of one controller: K03 and K05 need the right controller
        // and the quick exhaust, K02 and K04 the left one and the quick exhaust. K01 needs both
        // controllers.
        if (s == QLatin1String("S03")) {
            if (q == QLatin1String("K01") && (w.SelectSPD_RID == 0 || w.SelectSPD_LID == 0))
                return false;
            if (OneOf(q, "K03", "K05") && (w.SelectSPD_RID == 0 || w.SelectQuickID == 0))
                return false;
            if (OneOf(q, "K02", "K04") && (w.SelectSPD_LID == 0 || w.SelectQuickID == 0))
                return false;
        }
    }
    // Individual exhaust needs the station's own silencer.
    return st.SelectSOL_CTG != 2 || w.SelectSilenserID != 0;
}

}  // namespace

int FirstIncompleteStation(const TManifoldCase &c)
{
    const int count = std::clamp(c.StationCount, 0, kManifoldMaxStations);
    // Stops at the first gap, so later stations may be incomplete as well; a count of 0 gives -1.
    for (int n = 0; n < count; ++n)
        if (!StationComplete(c.Stations[std::size_t(n)]))
            return n;
    return -1;
}

void SetCheckedStations(TManifoldCase &c, const std::array<bool, kManifoldMaxStations> &ticks)
{
    // Goes through all twenty so that marks from a larger count are removed: with 5 stations, a
    // tick at index 7 still gives 0.
    for (int n = 0; n < kManifoldMaxStations; ++n)
        c.Stations[std::size_t(n)].Checked = (n < c.StationCount && ticks[std::size_t(n)]) ? 1 : 0;
}
