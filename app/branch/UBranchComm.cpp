/*
 * Holds the data rules for a case in which several cylinders share one valve. A TBranchCase is the
 * shared state: the editing functions change its cylinder records, the checks name the first
 * cylinder that cannot be run, and the save and read functions turn it into INI text and back. For
 * a run, BranchCircuitCase wraps it for SimulateCircuit, Fill turns its IDs into database rows and
 * simulation slots, and StoreCircuitResults takes the answers back. UseCommonSetIndex divides the
 * cylinders with their own speed controllers from those on a common one.
 */
#include "UBranchComm.h"

#include "SIRQView.h"
#include "UCalcWizRec.h"
#include "UClientDataSet.h"
#include "UDesignFile.h"
#include "UGolbalCtrl.h"
#include "UIniFile.h"
#include "UNumberText.h"
#include "USirqFill.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <tuple>

namespace {

using namespace SirqFill;

bool Is(const QString &s, const char *a) { return s == QLatin1String(a); }
bool OneOf(const QString &s, std::initializer_list<const char *> list)
{
    return std::any_of(list.begin(), list.end(), [&](const char *a) { return s == QLatin1String(a); });
}
// Codes C03 to C06 need tubes on both sides. C01 and C02 use one side only, chosen by PUSH_PULL,
// and are therefore tested by themselves wherever this is asked.
bool ChamberCode(const QString &cyl) { return OneOf(cyl, {"C03", "C04", "C05", "C06"}); }

// Looks up one M_TUBE row and writes it into a segment. Callers pass side 1 for an L tube and -1
// for an R tube. False means the row could not be had, and Fill then stops.
bool Tube(TGolbalCtrl &ctrl, int id, double length, int side, TSirqSegment &seg)
{
    TRow row(ctrl, "M_TUBE", id);
    if (!row.Ok())
        return false;
    SetTube(row, length, side, seg);
    return true;
}

// Expects the opening as a fraction, so callers divide the stored percentage by 100: 75 arrives as
// 0.75. A missing row gives false and leaves the slot untouched.
bool SpeedHalf(TGolbalCtrl &ctrl, int id, double opening, TSirqSpeedController &s)
{
    TRow row(ctrl, "M_SPECON", id);
    if (!row.Ok())
        return false;
    SetSpeedController(row, opening, s);
    return true;
}

// Translates the case into simulation input, one database row at a time, and gives up at the first
// row that is not there. An ID of 0 on an optional part means "not fitted": its slot is skipped
// and keeps the cleared state, so the view has to be cleared beforehand, as FillBranchSimInput
// does. The valve, the two common tubes, the parameter row and each cylinder are not optional.
bool Fill(TGolbalCtrl &ctrl, SiRQView &view, const TBranchCase &c)
{
    TSirqData &d = view.Data;
    const TBranchPubRecord &pub = c.Pub;
    // The clamp keeps the loop below within the record array and the numbered slots even when the
    // case holds a count out of range.
    const int n = std::clamp(c.CylinderNum, kBranchMinCylinders, kBranchMaxCylinders);
    {
        TRow row(ctrl, "M_VALVE", pub.SelectValveID);
        if (!row.Ok())
            return false;
        TSirqValve &v = d.VLV[0];
        v.P_supply = AbsolutePa(pub.PRESSUE);
        v.kind = 1;
        // The division by 1000 turns a REPLYTIME of 25 into 0.025.
        v.responseTime = row.F("REPLYTIME") / 1000.0;
        v.A_PA = row.F("AREA_PA") / kMm2;
        v.b_PA = row.F("RATIO_PA");
        v.A_AEA = row.F("AREA_AEA") / kMm2;
        v.b_AEA = row.F("RATIO_AEA");
        // Only the sign of the area counts here: a positive AREA_SIL_AEA sets the flag to 1.0,
        // zero or less sets 0.0.
        v.silencerBuiltIn = row.F("AREA_SIL_AEA") > 0.0 ? 1.0 : 0.0;
        // The image number counts from 0 and the port code from 1, so image 0 gives code 1.
        v.portCode = pub.ValveImageNo + 1;
    }
    if (pub.SelectSilenserID != 0) {
        TRow row(ctrl, "M_SIL", pub.SelectSilenserID);
        if (!row.Ok())
            return false;
        // An opening of 0 is a silencer without adjustment: fully open.
        SetSilencer(row, pub.KAIDO_SILENSER == 0.0 ? 1.0 : pub.KAIDO_SILENSER / 100.0, d.SIL[0]);
    }
    // Slots 20 and 21 hold the common tube pair. In branch type 2 the loop below writes its own
    // pair for cylinder 0 into the same two slots, so this step has to come first.
    if (!Tube(ctrl, pub.TUBEL_ID, pub.LENGTH_L / kMm, 1, d.T[20][0])
        || !Tube(ctrl, pub.TUBER_ID, pub.LENGTH_R / kMm, -1, d.T[21][0]))
        return false;

    TSirqRunInput &run = d.RUN;
    run.supplyPressure = AbsolutePa(pub.PRESSUE);
    // Celsius to kelvin: 20 becomes 293.15.
    run.temperature = pub.TEMPERRURE + 273.15;
    run.cylCount = n;
    // One valve feeds the whole branch, however many cylinders hang on it; only VLV[0] is filled.
    run.valveCount = 1;
    run.tubeCount = 0;
    run.reserved1 = 0;
    run.tubeFlag = 1;
    run.manifoldFlag = 0;
    run.branchType = c.BranchType;
    {
        // The calculation parameters belong to no selected part, so this row comes from a whole
        // query instead of a table and an ID.
        TRow row(ctrl, QStringLiteral("SELECT * FROM M_Calcbasepara"));
        if (!row.Ok())
            return false;
        TSirqCalcPara &v = d.VEN;
        v.isDDTT = row.I("isDDTT");
        v.MI = row.I("MI");
        v.time_max = row.F("time_max");
        v.K_time = row.F("K_time");
        v.E_time = row.F("E_time");
        v.dt0 = row.F("dt0");
        v.k05 = row.F("k05");
        v.k20 = row.F("k20");
        v.dt_C = row.F("dt_C");
        v.dt_min = row.F("dt_min");
        v.dt_max = row.F("dt_max");
        v.K_Vmh = row.F("K_Vmh");
        v.K_Vmr = row.F("K_Vmr");
        v.K_Vmc = row.F("K_Vmc");
        v.k_Secc = row.F("k_Secc");
        v.qukpa = row.F("qukpa");
        v.La01 = row.F("La01");
        v.La02 = row.F("La02");
        v.nn0 = row.F("nn0");
        v.nn1 = row.F("nn1");
        v.t_err = row.F("t_err");
        v.tubLC = row.F("tubLC");
        v.CORSE = row.F("CORSE");
    }

    for (int i = 0; i < n; ++i) {
        const TWizRec &w = c.Wiz[std::size_t(i)];
        {
            TRow row(ctrl, "M_CYLINDER", w.SelectCylinderID);
            if (!row.Ok())
                return false;
            FillCylinder(row, w, w.CYLINDER_CTG.Get(), w.QUICK_CTG.Get(), w.SPDCONT_CTG.Get(), false, d.C[i]);
        }
        // Code S01 means no speed controllers of the cylinder's own. IDs that still stand in the
        // record are then passed over, not simulated.
        if (!Is(w.SPDCONT_CTG.Get(), "S01")) {
            // Own controllers take two slots per cylinder, L on the even one and R on the odd one:
            // cylinder 2 uses SPC[4] and SPC[5].
            if (w.SelectSPD_LID != 0 && !SpeedHalf(ctrl, w.SelectSPD_LID, w.KAIDO_SPDL / 100.0, d.SPC[2 * i]))
                return false;
            if (w.SelectSPD_RID != 0 && !SpeedHalf(ctrl, w.SelectSPD_RID, w.KAIDO_SPDR / 100.0, d.SPC[2 * i + 1]))
                return false;
        }
        // The common controllers count only as a pair; with one ID missing, neither is filled.
        // They sit 20 slots above the own ones, so cylinder 2 uses SPC[24] and SPC[25].
        if (w.SelectPubSPD_RID != 0 && w.SelectPubSPD_LID != 0) {
            if (!SpeedHalf(ctrl, w.SelectPubSPD_LID, w.PubKAIDO_SPDL / 100.0, d.SPC[20 + 2 * i])
                || !SpeedHalf(ctrl, w.SelectPubSPD_RID, w.PubKAIDO_SPDR / 100.0, d.SPC[21 + 2 * i]))
                return false;
        }
        if (w.SelectQuickID != 0) {
            TRow row(ctrl, "M_SPECON", w.SelectQuickID);
            if (!row.Ok())
                return false;
            // One model row serves both sides: the single call fills the L and the R slot with the
            // same opening.
            SetQuickExhausts(row, w.KAIDO_QUICK / 100.0, d.QEV[2 * i], d.QEV[2 * i + 1]);
        }
        // In type 2 each cylinder may carry a piece of the common line, placed 20 slots above its
        // own tubes: cylinder 3 uses T[26] and T[27] here, and T[6] and T[7] for its own pair
        // below.
        if (c.BranchType == 2) {
            if (w.SelectPubTubeID2 != 0 && !Tube(ctrl, w.SelectPubTubeID2, w.PubLENGTH_L, 1, d.T[20 + 2 * i][0]))
                return false;
            if (w.SelectPubTubeID != 0 && !Tube(ctrl, w.SelectPubTubeID, w.PubLENGTH_R, -1, d.T[21 + 2 * i][0]))
                return false;
        }
        if (w.SelectTubeID2 != 0 && !Tube(ctrl, w.SelectTubeID2, w.LENGTH_L, 1, d.T[2 * i][0]))
            return false;
        if (w.SelectTubeID != 0 && !Tube(ctrl, w.SelectTubeID, w.LENGTH_R, -1, d.T[2 * i + 1][0]))
            return false;
    }
    return true;
}

}  // namespace

// ------------------------------------------------------------------ records

void ResetBranchCase(TBranchCase &c, const TBranchDefaults &d)
{
    // Resets all records, not just the first CylinderNum, so a cylinder added later finds no
    // leftovers. CylinderNum, BranchType and the common-set fields are not touched; the caller
    // sets those.
    for (TWizRec &w : c.Wiz) {
        ResetWizRec(w);
        w.PUSH_PULL = 1;
        w.CYLINDER_CTG.Set(QStringLiteral("C03"));
        w.QUICK_CTG.Set(QStringLiteral("K01"));
        w.SPDCONT_CTG.Set(QStringLiteral("S03"));
        w.VALVE_CTG.Set(QStringLiteral("V11"));
        w.STROKE = d.Stroke;
        w.PRESSUE = d.Pressure;
        w.WEIGHT = d.LoadMass;
        w.POWER = d.LoadForce;
        w.ANGLE = d.Angle;
        w.CFT_STA = d.Friction;
        w.SPDCONT_R = d.OpeningR;
        w.SPDCONT_L = d.OpeningL;
        w.KAIDO_QUICK = d.OpeningQuick;
        w.LENGTH_R = d.LengthR;
        w.LENGTH_L = d.LengthL;
        // The common-line values copy the cylinder's own, so these lines must follow the
        // assignments of LENGTH_R and LENGTH_L; the same holds for the openings below.
        w.PubLENGTH_R = w.LENGTH_R;
        w.PubLENGTH_L = w.LENGTH_L;
        w.KAIDO_SPDR = d.KaidoR;
        w.KAIDO_SPDL = d.KaidoL;
        w.PubKAIDO_SPDR = w.KAIDO_SPDR;
        w.PubKAIDO_SPDL = w.KAIDO_SPDL;
        w.KAIDO_SILENSER = 100;
        w.USE = d.Use;
        w.CFT_STA_CTG = d.FrictionKind;
    }
    for (TButtonNameRec &b : c.ButtonName) {
        for (int k = 0; k < cuCount; ++k) {
            // Captions are cut to 50 characters, the same limit ReadBranchRecords applies, so a
            // caption survives saving and opening unchanged.
            b.Caption[std::size_t(k)] = d.Captions[std::size_t(k)].left(50);
            b.ItemIndex[std::size_t(k)] = d.ItemIndexes[std::size_t(k)];
        }
    }
    c.Pub = TBranchPubRecord{};
    c.Pub.KAIDO_SILENSER = 100;
    // The manifold choice outlives a reset: it is put aside, the index record is replaced, and it
    // is put back.
    const int manifold = c.Index.Manifold_IND;
    c.Index = TBranchIndexRec{};
    c.Index.Manifold_IND = manifold;
    // -1 stands for "no row chosen", since 0 is a valid row. It is also what the reader takes for
    // an index the file lacks.
    for (auto *a : {&c.Index.CYLINDER_IND, &c.Index.PipingR_IND, &c.Index.PipingL_IND, &c.Index.PipingB_IND,
                    &c.Index.PipingT_IND, &c.Index.SelectQuick_IND, &c.Index.SpeedR_IND, &c.Index.SpeedL_IND})
        a->fill(-1);
    c.FirstClick.fill(TFirstClickRec{});
    c.Res = {};
    c.PubRes = {};
    c.Series.clear();
    c.Valve1 = 0;
    c.Valve2 = 0;
}

void ClearShockSelections(TBranchCase &c)
{
    // Name and ID are cleared together so that they cannot disagree. Records beyond the cylinder
    // count stay as they are.
    for (int i = 0; i < c.CylinderNum && i < kBranchMaxCylinders; ++i) {
        c.Wiz[std::size_t(i)].LOD_SHOCKABS.Clear();
        c.Wiz[std::size_t(i)].SelectShockAbs = 0;
    }
}

// Lays the case out as one fixed-size block: the count at byte 0, the type at byte 4, then the
// records from byte 8 on. All kBranchMaxCylinders records are written, used or not, so record k
// starts at 8 + k * sizeof(TWizRec) whatever the count is. A change to TWizRec changes this
// layout.
QByteArray BranchBlockBytes(const TBranchCase &c)
{
    QByteArray block(kBranchBlockBytes, '\0');
    char *p = block.data();
    const int32_t count = c.CylinderNum, type = c.BranchType;
    std::memcpy(p, &count, 4);
    std::memcpy(p + 4, &type, 4);
    for (int k = 0; k < kBranchMaxCylinders; ++k) {
        // The raw record; the web runner adds the service's leading byte.
        TWizRec rec = c.Wiz[std::size_t(k)];
        // Both stream fields are zeroed in a copy, so their values in memory do not go out with
        // the block while the case itself keeps them.
        rec.TrendStream = 0;
        rec.SummaryStream = 0;
        std::memcpy(p + 8 + k * int(sizeof(TWizRec)), &rec, sizeof(TWizRec));
    }
    return block;
}

// Copies the record's memory as it stands, so the order and the sizes of the fields in
// TBranchPubRecord are the format the receiver sees.
QByteArray BranchPubBytes(const TBranchCase &c)
{
    return QByteArray(reinterpret_cast<const char *>(&c.Pub), sizeof c.Pub);
}

// --------------------------------------------------------------- simulation

void ClearBranchSimInput(SiRQView &view)
{
    ClearManifoldSimInput(view);
    // No cylinder until the fill names them: a failed fill runs nothing.
    view.Data.RUN.cylCount = 0;
    view.Data.RUN.valveCount = 0;
}

// Clearing comes first because the fill skips parts with ID 0; without it, a speed controller or
// tube from the previous run would remain in its slot and be simulated again.
bool FillBranchSimInput(TGolbalCtrl &ctrl, SiRQView &view, const TBranchCase &c)
{
    ClearBranchSimInput(view);
    return GuardedFill(view, [&] { return Fill(ctrl, view, c); });
}

// Both callbacks hold the case by reference, so the case must live as long as the returned
// TCircuitCase. The Records callback also writes to it, which is why the parameter is not const.
TCircuitCase BranchCircuitCase(TBranchCase &c)
{
    TCircuitCase cc;
    cc.Kind = TCircuitKind::Branch;
    cc.Count = std::clamp(c.CylinderNum, 0, kBranchMaxCylinders);
    cc.Records = [&c](const QString &stem, QByteArray &pub, QByteArray &records) {
        // The name has to be stored before the bytes are taken, because the block copies record 0
        // with it. An empty stem leaves the earlier name in place.
        if (!stem.isEmpty())
            c.Wiz[0].WriteFileName.Set(stem);
        pub = BranchPubBytes(c);
        records = BranchBlockBytes(c);
    };
    cc.Fill = [&c](TGolbalCtrl &ctrl, SiRQView &view) { return FillBranchSimInput(ctrl, view, c); };
    return cc;
}

// Copies up to the shorter of the two arrays, so a result with more cylinders than the case has
// records cannot write past the end. Records beyond the delivered cylinders keep their earlier
// values.
void StoreCircuitResults(const TCircuitCalcResult &r, TBranchCase &c)
{
    c.PubRes.PubVRES_DOUFUKUAIR = r.AirPerCycle.Value;
    c.PubRes.PubVRES_DSYOYOUAIR = r.AirRequired.Value;
    for (std::size_t i = 0; i < r.Cylinders.size() && i < c.Res.size(); ++i)
        c.Res[i] = ResRecordOf(r.Cylinders[i]);
}

// Stores results only when the code is 0. After any other code the case still shows the results of
// the run before, and the caller has to act on the returned code.
int RunBranchSimulation(TGolbalCtrl &ctrl, SiRQView &view, TBranchCase &c)
{
    const TCircuitCalcResult r = SimulateCircuit(ctrl, view, BranchCircuitCase(c));
    if (r.Code == 0)
        StoreCircuitResults(r, c);
    return r.Code;
}

// ------------------------------------------------------------------- checks

double GetTubeInnerDiameter(TGolbalCtrl &ctrl, int tubeId)
{
    // Answers 0.0 for an ID without a row and for a failing read alike, so the width check has no
    // error path of its own.
    try {
        TRow row(ctrl, "M_TUBE", tubeId);
        return row.Found() ? row.F("DIAMETER_IN") : 0.0;
    } catch (const std::exception &) {
        return 0.0;
    }
}

// Returns the zero-based index of the first cylinder that misses a required part, or -1 when the
// case is complete. Which parts are required follows from the cylinder, speed and quick codes.
// SpeedInputsOpen opens its inputs by the same rules; the two have to change together, or the user
// is asked for a part whose input is closed.
int FirstCylinderLackingParts(const TBranchCase &c)
{
    const int n = std::clamp(c.CylinderNum, 0, kBranchMaxCylinders);
    for (int i = 0; i < n; ++i) {
        const TWizRec &r = c.Wiz[std::size_t(i)];
        const QString cyl = r.CYLINDER_CTG.Get(), quick = r.QUICK_CTG.Get(), speed = r.SPDCONT_CTG.Get();
        const bool tubeR = r.SelectTubeID != 0, tubeL = r.SelectTubeID2 != 0;
        const bool spdR = r.SelectSPD_RID != 0, spdL = r.SelectSPD_LID != 0, q = r.SelectQuickID != 0;
        const bool push = r.PUSH_PULL != 0;
        // "Front" is the R side when pushing and the L side when pulling, and "back" is the other
        // one. With this mapping the code rules below need no push and pull variants.
        const bool tubeFront = push ? tubeR : tubeL, tubeBack = push ? tubeL : tubeR;
        const bool spdFront = push ? spdR : spdL, spdBack = push ? spdL : spdR;
        if (r.SelectCylinderID == 0)
            return i;
        if (ChamberCode(cyl) && !(tubeR && tubeL))
            return i;
        // A type 2 line runs on from one cylinder to the next, so every cylinder but the last
        // needs both line tubes. With four cylinders, 0 to 2 are checked and 3 is not.
        if (c.BranchType == 2 && i != n - 1 && (r.SelectPubTubeID == 0 || r.SelectPubTubeID2 == 0))
            return i;
        if ((Is(cyl, "C01") && !tubeFront) || (Is(cyl, "C02") && !tubeBack))
            return i;
        // From the common index on, own speed controllers are not asked for. In type 2 the
        // cylinder at the index itself must have both common controllers; the ones after it need
        // nothing more, and the rest of the checks is skipped.
        if (c.UseCommonSet && i >= c.UseCommonSetIndex) {
            if (c.BranchType == 2 && i == c.UseCommonSetIndex && (r.SelectPubSPD_RID == 0 || r.SelectPubSPD_LID == 0))
                return i;
            continue;
        }
        const bool s01 = Is(speed, "S01");
        if ((Is(cyl, "C01") && !s01 && !spdFront) || (Is(cyl, "C02") && !s01 && !spdBack))
            return i;
        if (ChamberCode(cyl) && Is(speed, "S02") && !(spdR && spdL))
            return i;
        // With S03 the quick code decides. K01 needs both speed controllers; K03 and K05 need the
        // front one and a quick exhaust, K02 and K04 the back one and a quick exhaust. A pushing
        // C03 with K03 thus needs SelectSPD_RID and SelectQuickID.
        if (ChamberCode(cyl) && Is(speed, "S03")) {
            if (Is(quick, "K01") && !(spdR && spdL))
                return i;
            if (OneOf(quick, {"K03", "K05"}) && !(spdFront && q))
                return i;
            if (OneOf(quick, {"K02", "K04"}) && !(spdBack && q))
                return i;
        }
    }
    return -1;
}

// Finds the first cylinder whose own tube is wider inside than a common tube that feeds it,
// comparing R with R and L with L; -1 means none is. Equal widths pass. An unset own tube reads as
// 0 and is never too wide, but an unset common tube also reads as 0 and makes any set tube beside
// it too wide.
int FirstCylinderWithWideTube(TGolbalCtrl &ctrl, const TBranchCase &c)
{
    const int n = std::clamp(c.CylinderNum, 0, kBranchMaxCylinders);
    std::array<double, kBranchMaxCylinders> sR{}, sL{};
    // Type 1 has one common pair, kept at index 0. Type 2 has a pair for each cylinder.
    if (c.BranchType == 1) {
        sR[0] = GetTubeInnerDiameter(ctrl, c.Pub.TUBER_ID);
        sL[0] = GetTubeInnerDiameter(ctrl, c.Pub.TUBEL_ID);
    } else {
        for (int k = 0; k < n; ++k) {
            sR[std::size_t(k)] = GetTubeInnerDiameter(ctrl, c.Wiz[std::size_t(k)].SelectPubTubeID);
            sL[std::size_t(k)] = GetTubeInnerDiameter(ctrl, c.Wiz[std::size_t(k)].SelectPubTubeID2);
        }
    }
    for (int i = 0; i < n; ++i) {
        const TWizRec &r = c.Wiz[std::size_t(i)];
        const double dR = GetTubeInnerDiameter(ctrl, r.SelectTubeID), dL = GetTubeInnerDiameter(ctrl, r.SelectTubeID2);
        // The last index to compare with. In type 2 air for cylinder i has passed the line pieces
        // 0 to i, but the last cylinder has no piece of its own and stops one earlier: with three
        // cylinders, cylinder 1 and cylinder 2 are both compared with pieces 0 and 1.
        const int m = c.BranchType == 1 ? 0 : (i == n - 1 ? i - 1 : i);
        for (int k = 0; k <= m; ++k)
            if (dR > sR[std::size_t(k)] || dL > sL[std::size_t(k)])
                return i;
    }
    return -1;
}

// Throws a refusal that names the first key whose ID has no row in the database, or whose tube
// length is 0 although its input is open. Returning normally means nothing was refused. The common
// parts are tested before the cylinders, and with zeroLengthTaken set the length test is left out.
void CheckOpenedBranchCase(TGolbalCtrl &ctrl, const TBranchCase &c, bool zeroLengthTaken)
{
    auto refuse = [](const QString &key) { throw EDesignFileRefusal(QStringLiteral("MSGFILEVALUE"), {key}); };
    // Only the ID is asked: a row whose values are damaged is the run's to
    // name. A query that fails is left to the run as well.
    auto held = [&ctrl](const char *table, int id) {
        // ID 0 is "nothing selected" and needs no row. Without a query object nothing can be
        // disproved, so the ID passes.
        if (id == 0 || !ctrl.QueryDataSet)
            return true;
        // The table name is put into the text because SQL cannot bind a name as a parameter; it
        // comes from the literals below. The ID is bound.
        if (!ctrl.OpenQuery(QStringLiteral("SELECT ID FROM %1 WHERE ID=?").arg(QLatin1String(table)), {id}))
            return true;
        ctrl.QueryDataSet->First();
        const bool found = !ctrl.QueryDataSet->Eof();
        // The query object is shared through ctrl, so it is closed before the answer goes back.
        ctrl.QueryDataSet->Close();
        return found;
    };
    const TBranchPubRecord &p = c.Pub;
    const std::tuple<const char *, const char *, int> common[] = {{"SelectValveID", "M_VALVE", p.SelectValveID},
                                                                 {"SelectSilenserID", "M_SIL", p.SelectSilenserID},
                                                                 {"TUBER_ID", "M_TUBE", p.TUBER_ID},
                                                                 {"TUBEL_ID", "M_TUBE", p.TUBEL_ID}};
    for (const auto &[key, table, id] : common)
        if (!held(table, id))
            refuse(QLatin1String(key));
    const int n = std::clamp(c.CylinderNum, 0, kBranchMaxCylinders);
    for (int i = 0; i < n; ++i) {
        const TWizRec &w = c.Wiz[std::size_t(i)];
        // Builds the key exactly as it stands in the file, for example
        // WizRecArray[2].SelectTubeID, so the message points at the entry to look for.
        const QString prefix = QStringLiteral("WizRecArray[%1].").arg(i);
        const std::tuple<const char *, const char *, int> models[] = {
            {"SelectCylinderID", "M_CYLINDER", w.SelectCylinderID}, {"SelectTubeID", "M_TUBE", w.SelectTubeID},
            {"SelectTubeID2", "M_TUBE", w.SelectTubeID2},           {"SelectPubTubeID", "M_TUBE", w.SelectPubTubeID},
            {"SelectPubTubeID2", "M_TUBE", w.SelectPubTubeID2},     {"SelectSPD_RID", "M_SPECON", w.SelectSPD_RID},
            {"SelectSPD_LID", "M_SPECON", w.SelectSPD_LID},         {"SelectPubSPD_RID", "M_SPECON", w.SelectPubSPD_RID},
            {"SelectPubSPD_LID", "M_SPECON", w.SelectPubSPD_LID},   {"SelectQuickID", "M_SPECON", w.SelectQuickID}};
        for (const auto &[key, table, id] : models)
            if (!held(table, id))
                refuse(prefix + QLatin1String(key));
        if (zeroLengthTaken)
            continue;
        // A tube input the cylinder's codes keep open is shown with its
        // length: 0 there is no "box off".
        const auto [tubeR, tubeL] = TubeInputsOpen(w.CYLINDER_CTG.Get(), w.PUSH_PULL != 0);
        // Only sides with an open input are tested. A pushing C01 has just the R side open, so its
        // LENGTH_L may be 0.
        if (tubeR && w.LENGTH_R == 0)
            refuse(prefix + QStringLiteral("LENGTH_R"));
        if (tubeL && w.LENGTH_L == 0)
            refuse(prefix + QStringLiteral("LENGTH_L"));
    }
}

// --------------------------------------------------------------- code rules

std::pair<bool, bool> TubeInputsOpen(const QString &cyl, bool push)
{
    // The pair is R first, then L. C01 opens R when pushing and L when pulling, C02 the other way
    // round, and any other code opens both.
    if (Is(cyl, "C01"))
        return {push, !push};
    if (Is(cyl, "C02"))
        return {!push, push};
    return {true, true};
}

// Tells which speed controller inputs, R first and then L, are open for cylinder i. An empty
// answer means the codes match no rule, for example C03 with S04, and is not the same as both
// being closed; the caller has to tell the two apart.
std::optional<std::pair<bool, bool>> SpeedInputsOpen(const TBranchCase &c, int i)
{
    // Cylinders on the common controller have no inputs of their own. In type 2 the one at the
    // index opens both sides, since it carries the common pair.
    if (c.UseCommonSet && i >= c.UseCommonSetIndex) {
        const bool on = c.BranchType == 2 && i == c.UseCommonSetIndex;
        return std::pair{on, on};
    }
    // The index is bounded, so a call with -1 reads record 0 instead of memory before the array.
    const TWizRec &r = c.Wiz[std::size_t(qBound(0, i, kBranchMaxCylinders - 1))];
    const QString cyl = r.CYLINDER_CTG.Get(), speed = r.SPDCONT_CTG.Get(), quick = r.QUICK_CTG.Get();
    const bool push = r.PUSH_PULL != 0;
    const bool s01 = Is(speed, "S01");
    if (Is(cyl, "C01"))
        return s01 ? std::pair{false, false} : std::pair{push, !push};
    if (Is(cyl, "C02"))
        return s01 ? std::pair{false, false} : std::pair{!push, push};
    if (ChamberCode(cyl)) {
        if (s01)
            return std::pair{false, false};
        if (Is(speed, "S02"))
            return std::pair{true, true};
        if (Is(speed, "S03")) {
            if (Is(quick, "K01"))
                return std::pair{true, true};
            // The quick exhaust takes the place of one speed controller, so a single side stays
            // open: with K03 or K05 the front, R when pushing; with K02 or K04 the back.
            if (OneOf(quick, {"K03", "K05"}))
                return std::pair{push, !push};
            if (OneOf(quick, {"K02", "K04"}))
                return std::pair{!push, push};
        }
    }
    return std::nullopt;
}

std::pair<bool, bool> QuickInputsOpen(const QString &quick)
{
    // K01 closes both inputs. K02 and K03 open the first only, and every other code opens both.
    const bool model = !Is(quick, "K01");
    return {model, model && !OneOf(quick, {"K02", "K03"})};
}

bool SpeedModeOffered(const QString &cyl, int mode)
{
    // Modes run from 1 to 4. Mode 4 is offered for C01 and C02 alone, the rest for every cylinder
    // code.
    if (mode < 1 || mode > 4)
        return false;
    return mode != 4 || Is(cyl, "C01") || Is(cyl, "C02");
}

// Lists the quick codes that may go with a cylinder and speed code, in display order.
// QuickExhaustRow answers positions in these lists, so a change of order here needs the same
// change there. Unknown combinations give an empty list.
QStringList QuickExhaustOffered(const QString &cyl, const QString &speed)
{
    const bool oneToFour = OneOf(speed, {"S01", "S02", "S03", "S04"});
    if (Is(cyl, "C01") && oneToFour)
        return Is(speed, "S02") ? QStringList{"K01", "K02", "K04"} : QStringList{"K01"};
    if (Is(cyl, "C02") && oneToFour)
        return Is(speed, "S02") ? QStringList{"K01", "K03", "K05"} : QStringList{"K01"};
    if (ChamberCode(cyl)) {
        if (OneOf(speed, {"S01", "S02"}))
            return {"K01"};
        if (Is(speed, "S03"))
            return {"K01", "K02", "K03", "K04", "K05"};
    }
    return {};
}

int QuickExhaustRow(const QString &cyl, const QString &quick)
{
    if (Is(quick, "K01"))
        return 0;
    // C01 and C02 have short lists with gaps in the numbering, so the row is mapped by hand: K04
    // is row 2 for C01, as in {K01, K02, K04}. A code that is not in the list falls back to row 0.
    if (Is(cyl, "C01"))
        return Is(quick, "K02") ? 1 : (Is(quick, "K04") ? 2 : 0);
    if (Is(cyl, "C02"))
        return Is(quick, "K03") ? 1 : (Is(quick, "K05") ? 2 : 0);
    // In the full list the row is the third character less one: K04 gives 4 - 1 = 3. Text that is
    // no number converts to 0, and the lower bound turns the resulting -1 into row 0.
    return std::max(0, quick.mid(2, 1).toInt() - 1);
}

// Gives the cylinders from the common index on, the one at the index included, the codes for "no
// own controller, no quick exhaust". Does nothing while no common set is in use.
void ResetCommonSpeedCodes(TBranchCase &c)
{
    if (!c.UseCommonSet)
        return;
    for (int i = std::max(0, c.UseCommonSetIndex); i < c.CylinderNum && i < kBranchMaxCylinders; ++i) {
        c.Wiz[std::size_t(i)].SPDCONT_CTG.Set(QStringLiteral("S01"));
        c.Wiz[std::size_t(i)].QUICK_CTG.Set(QStringLiteral("K01"));
    }
}

namespace {

// Takes out the selected models and their names together. The codes and openings stay, so a caller
// that wants other codes sets them as well.
void DropOwnSpeedAndQuick(TWizRec &w)
{
    w.SelectSPD_RID = 0;
    w.SelectSPD_LID = 0;
    w.SelectQuickID = 0;
    w.LOD_SPDCONT_R.Clear();
    w.LOD_SPDCONT_L.Clear();
    w.LOD_QUICK.Clear();
}

// The counterpart for the common pair; its openings stay too.
void DropCommonSpeed(TWizRec &w)
{
    w.SelectPubSPD_RID = 0;
    w.SelectPubSPD_LID = 0;
    w.PubLOD_SPDCONT_R.Clear();
    w.PubLOD_SPDCONT_L.Clear();
}

void SetCodes(TWizRec &w, const char *speed, const char *quick)
{
    w.SPDCONT_CTG.Set(QLatin1String(speed));
    w.QUICK_CTG.Set(QLatin1String(quick));
}

}  // namespace

// Moves the start of the common segment to the given row, or switches it off when the row is the
// last one. lastCommonSetIndex goes in as the previous start and comes out as the new one, -1 for
// off; it has to be carried from call to call, because it tells which cylinders leave the common
// segment and need codes of their own again.
void ApplyCommonSegment(TBranchCase &c, int row, int lastRow, int &lastCommonSetIndex)
{
    c.UseCommonSet = row != lastRow;
    c.UseCommonSetIndex = c.UseCommonSet ? row : -1;
    ResetCommonSpeedCodes(c);
    const int o = lastCommonSetIndex;
    const int u = c.UseCommonSetIndex;
    for (int i = 0; i < c.CylinderNum && i < kBranchMaxCylinders; ++i) {
        TWizRec &w = c.Wiz[std::size_t(i)];
        if (c.UseCommonSet) {
            // The start moved down the line, so the cylinders between the old and the new start
            // get own controllers back, beginning with S03 and K01. From 1 to 3 these are
            // cylinders 1 and 2.
            if (o >= 0 && o < u && i >= o && i < u)
                SetCodes(w, "S03", "K01");
            // Behind the start neither own nor common controllers remain. The cylinder at the
            // start loses its own ones only, as the common pair is kept in its record.
            if (i > u) {
                DropOwnSpeedAndQuick(w);
                DropCommonSpeed(w);
            } else if (i == u) {
                DropOwnSpeedAndQuick(w);
            }
        } else {
            // Switched off: the cylinders that were on the common segment return to S03 and K01
            // without any models, so these have to be selected anew. Cylinders before the old
            // start keep their own parts.
            if (o >= 0 && i >= o) {
                SetCodes(w, "S03", "K01");
                DropOwnSpeedAndQuick(w);
            }
            DropCommonSpeed(w);
        }
    }
    // The common speed controller opens fully until its opening is given:
    // an opening of 0 is no opening its box accepts.
    if (c.UseCommonSet) {
        // The carrier is asked for only while a common set is in use. The test is written as "not
        // greater than 0" so that it also catches a value that is not a number.
        TWizRec &carrier = c.Carrier();
        for (double *opening : {&carrier.PubKAIDO_SPDR, &carrier.PubKAIDO_SPDL})
            if (!(*opening > 0))
                *opening = 100;
    }
    lastCommonSetIndex = u;
}

// Exchanges R and L for the speed controller, tube, opening and length. IDs and names are swapped
// alike so that they still belong together. The fields of the common line are left alone, since
// they do not depend on the cylinder's direction.
void SwapCylinderSides(TWizRec &w)
{
    const int spd = w.SelectSPD_RID;
    w.SelectSPD_RID = w.SelectSPD_LID;
    w.SelectSPD_LID = spd;
    const int tube = w.SelectTubeID;
    w.SelectTubeID = w.SelectTubeID2;
    w.SelectTubeID2 = tube;
    const QString spdName = w.LOD_SPDCONT_R.Get();
    w.LOD_SPDCONT_R.Set(w.LOD_SPDCONT_L.Get());
    w.LOD_SPDCONT_L.Set(spdName);
    const QString tubeName = w.LOD_TUBE.Get();
    w.LOD_TUBE.Set(w.LOD_TUBE2.Get());
    w.LOD_TUBE2.Set(tubeName);
    const double kaido = w.KAIDO_SPDR;
    w.KAIDO_SPDR = w.KAIDO_SPDL;
    w.KAIDO_SPDL = kaido;
    const double length = w.LENGTH_R;
    w.LENGTH_R = w.LENGTH_L;
    w.LENGTH_L = length;
}

// Copies cylinder b onto cylinder a. The whole record is copied first, then the parts that belong
// to a position in the line and not to a cylinder are cleared or put back. An index out of range
// makes the call do nothing. Results are not copied.
void CopyCylinderSettings(TBranchCase &c, int a, int b)
{
    if (a < 0 || b < 0 || a >= kBranchMaxCylinders || b >= kBranchMaxCylinders)
        return;
    const std::size_t ai = std::size_t(a), bi = std::size_t(b);
    c.ButtonName[ai] = c.ButtonName[bi];
    TWizRec &t = c.Wiz[ai];
    // A full copy from before the overwrite; the carrier needs its common controllers back from
    // it.
    const TWizRec kept = t;
    const bool carrier = c.BranchType == 2 && c.UseCommonSet && a == c.UseCommonSetIndex;
    t = c.Wiz[bi];
    if (c.BranchType == 2) {
        // The last cylinder has no line piece behind it, so tubes copied from a cylinder further
        // up are removed. FirstCylinderLackingParts asks for none there either.
        if (a == c.CylinderNum - 1) {
            t.PubLOD_TUBE.Clear();
            t.PubLOD_TUBE2.Clear();
            t.SelectPubTubeID = 0;
            t.SelectPubTubeID2 = 0;
        }
        if (c.UseCommonSet) {
            // Three positions, three treatments: behind the common start both kinds of controllers
            // go, at the start the common pair from before the copy is put back and the own ones
            // go, and before the start only the common pair goes.
            if (a > c.UseCommonSetIndex) {
                DropCommonSpeed(t);
                t.LOD_SPDCONT_R.Clear();
                t.LOD_SPDCONT_L.Clear();
                t.SelectSPD_RID = 0;
                t.SelectSPD_LID = 0;
            } else if (carrier) {
                t.PubLOD_SPDCONT_R = kept.PubLOD_SPDCONT_R;
                t.PubLOD_SPDCONT_L = kept.PubLOD_SPDCONT_L;
                t.SelectPubSPD_RID = kept.SelectPubSPD_RID;
                t.SelectPubSPD_LID = kept.SelectPubSPD_LID;
                t.LOD_SPDCONT_R.Clear();
                t.LOD_SPDCONT_L.Clear();
                t.SelectSPD_RID = 0;
                t.SelectSPD_LID = 0;
            } else {
                DropCommonSpeed(t);
            }
        }
    } else if (c.UseCommonSet && a != c.UseCommonSetIndex) {
        // In type 1 only the cylinder at the common index may hold the common pair, so a copy to
        // any other place drops it.
        DropCommonSpeed(t);
    }
    c.FirstClick[ai] = c.FirstClick[bi];
}

// Appends up to k copies of the last cylinder, limited to the free room: with one place left, k =
// 3 adds one. A k of zero or less adds nothing.
void AddCylinders(TBranchCase &c, int k)
{
    k = std::min(k, kBranchMaxCylinders - c.CylinderNum);
    for (int n = c.CylinderNum; n < c.CylinderNum + k; ++n)
        CopyCylinderSettings(c, n, c.CylinderNum - 1);
    // The count is raised after the loop, because the loop takes both its end and its source, the
    // last existing cylinder, from the old count.
    c.CylinderNum += std::max(0, k);
}

// Closes the gap by moving the later cylinders up one place, results included, so each result
// stays with its cylinder. At the minimum count, or for an index outside the case, it changes
// nothing and answers false. The selection and common-set indexes are not adjusted here.
bool DeleteCylinderRecord(TBranchCase &c, int s)
{
    if (c.CylinderNum <= kBranchMinCylinders || s < 0 || s >= c.CylinderNum)
        return false;
    for (int i = s; i + 1 < c.CylinderNum; ++i) {
        const std::size_t to = std::size_t(i), from = std::size_t(i + 1);
        c.Wiz[to] = c.Wiz[from];
        c.ButtonName[to] = c.ButtonName[from];
        c.FirstClick[to] = c.FirstClick[from];
        c.Res[to] = c.Res[from];
    }
    --c.CylinderNum;
    return true;
}

// -------------------------------------------------------------- design file

namespace {

// Section names shared by the writer, the reader and the checks. They are part of the file format:
// changing one makes its entries unreadable in files already saved.
const QString kChara = QStringLiteral("BranchChara");
const QString kIndex = QStringLiteral("IndexRec");
const QString kPub = QStringLiteral("PubRecord");
const QString kPubRes = QStringLiteral("PubResRecord");
const QString kRes = QStringLiteral("ResRecord");
const QString kLast = QStringLiteral("LastSelectPara");
const QString kInput = QStringLiteral("InputValue");

// The 111 record keys of one cylinder, in the file's order.
const QStringList &CylinderKeys()
{
    // Built once, on first use, and then shared. Writer and reader both go through this list, so a
    // field added here is saved and read at once. Each name must be known to FindWizRecField,
    // whose answer the writer dereferences directly.
    static const QStringList keys = [] {
        QStringList k = MyWizRecKeys();
        k << QStringList{"CaclSelectSilenserID", "CaclSelectSPD_RID", "CaclSelectSPD_LID", "UseSSC",
                         "REDUCEDPRE_CTG", "ActionType", "InterPosition", "SensorDelayTime", "CylName",
                         "SelectPubSPD_RID", "SelectPubSPD_LID", "PubLOD_SPDCONT_R", "PubLOD_SPDCONT_L",
                         "PubKAIDO_SPDR", "PubKAIDO_SPDL", "SelectPubTubeID", "SelectPubTubeID2", "PubLOD_TUBE",
                         "PubLOD_TUBE2", "PubLENGTH_R", "PubLENGTH_L", "pr", "RegulatorPosition", "C_left",
                         "b_left", "C_right", "b_right", "CompositionPosition", "flag_DorC"};
        return k;
    }();
    return keys;
}

// Belongs with IndexArray by position: entry a names the array that IndexArray returns for a. Both
// must be changed in the same order.
const char *const kIndexArrays[] = {"CYLINDER_IND", "PipingR_IND", "PipingL_IND", "PipingB_IND",
                                    "PipingT_IND",  "SelectQuick_IND", "SpeedR_IND", "SpeedL_IND"};
// Runs parallel to kResOffsets; a name and an offset at different positions would store a result
// under the wrong key.
const char *const kResNames[] = {"RES_STROKETIME", "RES_PISTONSTIME", "RES_90OUTTIME", "RES_AVESPEED",
                                 "RES_MAXSPEED",   "RES_ENDSPEED",    "RES_MAXACCEL",  "RES_MAXPRESS",
                                 "RES_ENDPRESS",   "RES_OUFUKUAIR",   "RES_SYOYOUAIR"};
// Entry q of the boxes, of the buttons below and of TBranchControls::Pairs describe one input. The
// spelling, with its mix of Sb and sb, goes into the file as it is.
const char *const kPairBoxes[] = {"CmbPress", "CmbAmbientTemp", "CmbConfLengthR", "CmbConfLengthL",
                                  "CmbOpeningSilencer", "CmbLengthR", "CmbLengthL"};
const char *const kPairButtons[] = {"SbPress", "SbAmbientTemp", "sbConfLengthR", "SbConfLengthL",
                                    "SbOpeningSilencer", "SbLengthR", "SbLengthL"};
const char *const kResultButtons[] = {"SbAirCycle", "SbRequired", "SbEnergy", "SbAllowable"};

// Returns a reference into the given record, for reading and writing alike. k must be 0 to 7; it
// is not checked.
std::array<int, kBranchMaxCylinders> &IndexArray(TBranchIndexRec &x, int k)
{
    std::array<int, kBranchMaxCylinders> *a[] = {&x.CYLINDER_IND, &x.PipingR_IND, &x.PipingL_IND, &x.PipingB_IND,
                                                 &x.PipingT_IND,  &x.SelectQuick_IND, &x.SpeedR_IND, &x.SpeedL_IND};
    return *a[k];
}

// Pointers into the given record in the order of kIndexSingleNames. They are valid only as long as
// the record is.
std::array<int *, 7> IndexSingles(TBranchIndexRec &x)
{
    return {&x.SelectValve_IND, &x.SILENCER_IND, &x.Manifold_IND, &x.ConPipingR_IND,
            &x.ConPipingL_IND,  &x.ConSpeedR_IND, &x.ConSpeedL_IND};
}
const char *const kIndexSingleNames[] = {"SelectValve_IND", "SILENCER_IND", "Manifold_IND", "ConPipingR_IND",
                                         "ConPipingL_IND", "ConSpeedR_IND", "ConSpeedL_IND"};

// Offsets, not pointers: the record is packed, so its doubles may sit at odd
// addresses and are copied in and out byte-wise.
constexpr std::size_t kResOffsets[] = {
    offsetof(TBranchResRecord, RES_STROKETIME), offsetof(TBranchResRecord, RES_PISTONSTIME),
    offsetof(TBranchResRecord, RES_90OUTTIME),  offsetof(TBranchResRecord, RES_AVESPEED),
    offsetof(TBranchResRecord, RES_MAXSPEED),   offsetof(TBranchResRecord, RES_ENDSPEED),
    offsetof(TBranchResRecord, RES_MAXACCEL),   offsetof(TBranchResRecord, RES_MAXPRESS),
    offsetof(TBranchResRecord, RES_ENDPRESS),   offsetof(TBranchResRecord, RES_OUFUKUAIR),
    offsetof(TBranchResRecord, RES_SYOYOUAIR)};

// Writes 1 or 0, which is the form the reader compares with.
QString Flag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

// Gathers the file's lines in the order they are added. Real has a name of its own on purpose: a
// double given to Add would pick the int version and lose its fraction.
class TLines
{
public:
    void Section(const QString &name) { m_lines << QLatin1Char('[') + name + QLatin1Char(']'); }
    void Add(const QString &key, const QString &value) { m_lines << key + QLatin1Char('=') + value; }
    void Add(const QString &key, int value) { Add(key, QString::number(value)); }
    void Real(const QString &key, double value) { Add(key, FloatToStr(value)); }
    QStringList m_lines;
};

// Cyl("ResRecord", 2, "RES_STROKETIME") gives ResRecord[2].RES_STROKETIME. Writer and reader both
// build their keys here, which keeps them alike.
QString Cyl(const char *prefix, int i, const QString &field)
{
    return QStringLiteral("%1[%2].%3").arg(QLatin1String(prefix)).arg(i).arg(field);
}

}  // namespace

// Writes the case and the state of the input controls as INI lines. ReadBranchRecords is its
// mirror: a key added here is lost on opening unless it is read there under the same section and
// name. Only cylinders within the count are written.
QStringList BuildBranchSaveText(const TBranchCase &c, const TBranchControls &k)
{
    TBranchCase x = c;  // the index helpers hand out writable fields
    const int n = std::clamp(c.CylinderNum, kBranchMinCylinders, kBranchMaxCylinders);
    TLines l;
    l.Section(kChara);
    l.Add(QStringLiteral("CylinderNum"), c.CylinderNum);
    l.Add(QStringLiteral("BranchType"), c.BranchType);
    l.Add(QStringLiteral("BranchNum"), c.BranchNum);
    l.Add(QStringLiteral("SelectSegment"), c.SelectSegment);
    l.Add(QStringLiteral("MoveSegmet"), c.MoveSegmet);
    l.Add(QStringLiteral("SegmentCount"), c.SegmentCount);
    for (int i = 0; i < n; ++i)
        for (const QString &name : CylinderKeys())
            l.Add(Cyl("WizRecArray", i, name), WizRecValueText(c.Wiz[std::size_t(i)], *FindWizRecField(name)));
    // The file name is not among the cylinder keys and is kept for record 0 alone, the same record
    // BranchCircuitCase stores it in.
    l.Add(QStringLiteral("WizRecArray[0].WriteFileName"), c.Wiz[0].WriteFileName.Get());
    for (int i = 0; i < n; ++i)
        for (int b = 0; b < cuCount; ++b) {
            const QString button = QLatin1String(kCylinderUnitNames[std::size_t(b)]);
            l.Add(Cyl("ButtonName", i, button + QStringLiteral(".Caption")),
                  c.ButtonName[std::size_t(i)].Caption[std::size_t(b)]);
            l.Add(Cyl("ButtonName", i, button + QStringLiteral(".ItemIndex")),
                  c.ButtonName[std::size_t(i)].ItemIndex[std::size_t(b)]);
        }

    l.Section(kIndex);
    const auto singles = IndexSingles(x.Index);
    for (int s = 0; s < 7; ++s)
        l.Add(QLatin1String(kIndexSingleNames[s]), *singles[std::size_t(s)]);
    for (int i = 0; i < n; ++i)
        for (int a = 0; a < 8; ++a)
            l.Add(QStringLiteral("%1[%2]").arg(QLatin1String(kIndexArrays[a])).arg(i),
                  IndexArray(x.Index, a)[std::size_t(i)]);
    for (int i = 0; i < n; ++i) {
        l.Add(Cyl("FirstClickREC", i, QStringLiteral("FirstClickPip")), Flag(c.FirstClick[std::size_t(i)].FirstClickPip));
        l.Add(Cyl("FirstClickREC", i, QStringLiteral("FirstClickSpeed")),
              Flag(c.FirstClick[std::size_t(i)].FirstClickSpeed));
    }

    const TBranchPubRecord &p = c.Pub;
    l.Section(kPub);
    l.Add(QStringLiteral("SelectSilenserID"), p.SelectSilenserID);
    l.Add(QStringLiteral("LOD_SILENCER"), p.LOD_SILENCER.Get());
    l.Real(QStringLiteral("KAIDO_SILENSER"), p.KAIDO_SILENSER);
    l.Add(QStringLiteral("LOD_MANIHOLD"), p.LOD_MANIHOLD.Get());
    l.Add(QStringLiteral("LOD_VALVE"), p.LOD_VALVE.Get());
    l.Add(QStringLiteral("SelectValveID"), p.SelectValveID);
    l.Real(QStringLiteral("PRESSUE"), p.PRESSUE);
    l.Real(QStringLiteral("TEMPERRURE"), p.TEMPERRURE);
    l.Add(QStringLiteral("ValveImageNo"), p.ValveImageNo);
    l.Add(QStringLiteral("TUBER_ID"), p.TUBER_ID);
    l.Real(QStringLiteral("LENGTH_R"), p.LENGTH_R);
    l.Add(QStringLiteral("TUBEL_ID"), p.TUBEL_ID);
    l.Real(QStringLiteral("LENGTH_L"), p.LENGTH_L);

    l.Section(kPubRes);
    l.Real(QStringLiteral("PubVRES_DOUFUKUAIR"), c.PubRes.PubVRES_DOUFUKUAIR);
    l.Real(QStringLiteral("PubVRES_DSYOYOUAIR"), c.PubRes.PubVRES_DSYOYOUAIR);

    // The results are read byte-wise from the copy by offset, since the fields of the packed
    // record may not be aligned for a double.
    l.Section(kRes);
    for (int i = 0; i < n; ++i)
        for (int r = 0; r < 11; ++r)
            l.Real(Cyl("ResRecord", i, QLatin1String(kResNames[r])),
                   PackedField<double>(&x.Res[std::size_t(i)], kResOffsets[r]));

    l.Section(kLast);
    l.Add(QStringLiteral("SgCylinderSelectRow"), c.LastSelect.SgCylinderSelectRow);
    l.Add(QStringLiteral("RgFlowControllerSelectIndex"), c.LastSelect.RgFlowControllerSelectIndex);
    l.Add(QStringLiteral("RgFlowControllerSelectCaption"), c.LastSelect.RgFlowControllerSelectCaption);
    l.Add(QStringLiteral("SgFlowControllerSelectRow"), c.LastSelect.SgFlowControllerSelectRow);
    l.Add(QStringLiteral("SgFlowControllerSelectNo"), c.LastSelect.SgFlowControllerSelectNo);

    l.Section(kInput);
    l.Add(QStringLiteral("SHC_CALCSEL"), c.SHC_CALCSEL);
    l.Add(QStringLiteral("SHC_SETCTG"), c.SHC_SETCTG);
    l.Add(QStringLiteral("CurSelectNum"), c.CurSelectNum);
    l.Add(QStringLiteral("UseCommonSet"), Flag(c.UseCommonSet));
    l.Add(QStringLiteral("UseCommonSetIndex"), c.UseCommonSetIndex);
    l.Add(QStringLiteral("CurSelectComponent"), c.CurSelectComponent);
    l.Add(QStringLiteral("CurSelectComponent1"), c.CurSelectComponent1);
    l.Add(QStringLiteral("CommonSpeedId"), c.CommonSpeedId);
    l.Add(QStringLiteral("Valve1"), c.Valve1);
    l.Add(QStringLiteral("Valve2"), c.Valve2);
    l.Add(QStringLiteral("TmpVALVE_CTG"), c.TmpVALVE_CTG.left(10));
    l.Add(QStringLiteral("LastCylNum"), c.LastCylNum);
    l.Add(QStringLiteral("EdtConfR.Text"), k.EdtConfR);
    l.Add(QStringLiteral("EdtConfL.Text"), k.EdtConfL);
    l.Add(QStringLiteral("EdtSilencer.Text"), k.EdtSilencer);
    // Each pair gives four entries: the box text under the box's name, and row, caption and number
    // under the button's name.
    for (int q = 0; q < 7; ++q) {
        const auto &pair = k.Pairs[std::size_t(q)];
        const QString b = QLatin1String(kPairButtons[q]);
        l.Add(QLatin1String(kPairBoxes[q]) + QStringLiteral(".Text"), pair.Text);
        l.Add(b + QStringLiteral(".ItemIndex"), pair.ItemIndex);
        l.Add(b + QStringLiteral(".Caption"), pair.Caption);
        l.Real(b + QStringLiteral(".CurNum"), pair.CurNum);
    }
    for (int q = 0; q < 4; ++q) {
        const QString b = QLatin1String(kResultButtons[q]);
        l.Add(b + QStringLiteral(".ItemIndex"), k.Results[std::size_t(q)].first);
        l.Add(b + QStringLiteral(".Caption"), k.Results[std::size_t(q)].second);
    }
    l.Add(QStringLiteral("SgLineNameList.Row"), k.LineRow);
    l.Add(QStringLiteral("sgSpeedConComm.Row"), k.SpeedCommRow);
    l.Add(QStringLiteral("sgSolenoid.Row"), k.SolenoidRow);
    l.Add(QStringLiteral("cboSolenoid.ItemIndex"), k.SolenoidItem);
    return l.m_lines;
}

// Tests the counts and indexes on which array access depends, without reading anything into a
// case. A missing BranchType reads as 0 and fails. CurSelectNum may be -1, for no selection;
// UseCommonSetIndex may be -1 only while no common set is in use.
bool BranchFileFits(const TIniFile &ini)
{
    const int n = ini.ReadInteger(kChara, QStringLiteral("CylinderNum"), 0);
    const int type = ini.ReadInteger(kChara, QStringLiteral("BranchType"), 0);
    if (n < kBranchMinCylinders || n > kBranchMaxCylinders || (type != 1 && type != 2))
        return false;
    const int sel = ini.ReadInteger(kInput, QStringLiteral("CurSelectNum"), 0);
    const bool common = ini.ReadBool(kInput, QStringLiteral("UseCommonSet"), false);
    const int commonIndex = ini.ReadInteger(kInput, QStringLiteral("UseCommonSetIndex"), 0);
    if (sel < -1 || sel >= n)
        return false;
    return common ? (commonIndex >= 0 && commonIndex < n) : (commonIndex >= -1 && commonIndex < n);
}

// Applies the same limits as BranchFileFits, but throws a refusal naming the offending key instead
// of answering false, and also notices text that is no whole number. It never returns false.
bool CheckBranchFileCounts(const TIniFile &ini)
{
    auto refuse = [](const char *key) { throw EDesignFileRefusal(QStringLiteral("MSGFILEVALUE"), {QLatin1String(key)}); };
    auto integer = [&ini](const QString &section, const char *key, int def, int &v) {
        // The value is read as text first: an integer read would turn damaged text into the
        // default and hide it. An absent or empty entry is accepted and takes the default, which
        // the limits then judge.
        const QString stored = ini.ReadString(section, QLatin1String(key), QString());
        v = def;
        return stored.isEmpty() || TryStrToWhole(stored, v);
    };
    int n = 0, type = 0, sel = 0, commonIndex = 0;
    // The count is confirmed before the loop below uses it, so a huge number in the file cannot
    // make the loop run long. STROKE serves as the sign that a cylinder's record is there.
    if (!integer(kChara, "CylinderNum", 0, n) || n < kBranchMinCylinders || n > kBranchMaxCylinders)
        refuse("CylinderNum");
    // Each cylinder the count names is in the file: none is made up.
    for (int i = 0; i < n; ++i)
        if (!ini.ValueExists(kChara, QStringLiteral("WizRecArray[%1].STROKE").arg(i)))
            refuse("CylinderNum");
    if (!integer(kChara, "BranchType", 0, type) || (type != 1 && type != 2))
        refuse("BranchType");
    if (!integer(kInput, "CurSelectNum", 0, sel) || sel < -1 || sel >= n)
        refuse("CurSelectNum");
    const bool common = ini.ReadBool(kInput, QStringLiteral("UseCommonSet"), false);
    // The lower limit depends on the switch: 0 while the common set is in use, -1 otherwise. With
    // four cylinders the highest index accepted is 3.
    if (!integer(kInput, "UseCommonSetIndex", 0, commonIndex) || commonIndex < (common ? 0 : -1) || commonIndex >= n)
        refuse("UseCommonSetIndex");
    return true;
}

// Answers false, with case and controls untouched, when the file does not fit. Past that point
// each missing entry takes its default and nothing fails for it. Records beyond the file's
// cylinder count are not overwritten, so the caller should hand in a case that has been reset.
bool ReadBranchRecords(const TIniFile &ini, TBranchCase &c, TBranchControls &k)
{
    if (!BranchFileFits(ini))
        return false;
    c.CylinderNum = ini.ReadInteger(kChara, QStringLiteral("CylinderNum"), 0);
    c.BranchType = ini.ReadInteger(kChara, QStringLiteral("BranchType"), 0);
    c.BranchNum = ini.ReadInteger(kChara, QStringLiteral("BranchNum"), 0);
    c.SelectSegment = ini.ReadInteger(kChara, QStringLiteral("SelectSegment"), 0);
    c.MoveSegmet = ini.ReadInteger(kChara, QStringLiteral("MoveSegmet"), 0);
    c.SegmentCount = ini.ReadInteger(kChara, QStringLiteral("SegmentCount"), 0);
    const int n = c.CylinderNum;
    for (int i = 0; i < n; ++i)
        ReadWizRecKeys(ini, kChara, c.Wiz[std::size_t(i)], CylinderKeys(), QStringLiteral("WizRecArray[%1].").arg(i));
    c.Wiz[0].WriteFileName.Set(ini.ReadString(kChara, QStringLiteral("WizRecArray[0].WriteFileName"), QString()));
    const auto singles = IndexSingles(c.Index);
    // The default is -1, not 0, so an index missing from the file means no row chosen and does not
    // select the first row.
    for (int s = 0; s < 7; ++s)
        *singles[std::size_t(s)] = ini.ReadInteger(kIndex, QLatin1String(kIndexSingleNames[s]), -1);
    for (int i = 0; i < n; ++i) {
        for (int a = 0; a < 8; ++a)
            IndexArray(c.Index, a)[std::size_t(i)] =
                ini.ReadInteger(kIndex, QStringLiteral("%1[%2]").arg(QLatin1String(kIndexArrays[a])).arg(i), -1);
        c.FirstClick[std::size_t(i)].FirstClickPip =
            ini.ReadInteger(kIndex, Cyl("FirstClickREC", i, QStringLiteral("FirstClickPip")), 0) == 1;
        c.FirstClick[std::size_t(i)].FirstClickSpeed =
            ini.ReadInteger(kIndex, Cyl("FirstClickREC", i, QStringLiteral("FirstClickSpeed")), 0) == 1;
        for (int b = 0; b < cuCount; ++b) {
            const QString button = QLatin1String(kCylinderUnitNames[std::size_t(b)]);
            c.ButtonName[std::size_t(i)].Caption[std::size_t(b)] =
                ini.ReadString(kChara, Cyl("ButtonName", i, button + QStringLiteral(".Caption")), QString()).left(50);
            c.ButtonName[std::size_t(i)].ItemIndex[std::size_t(b)] =
                ini.ReadInteger(kChara, Cyl("ButtonName", i, button + QStringLiteral(".ItemIndex")), 0);
        }
    }
    TBranchPubRecord &p = c.Pub;
    p.SelectSilenserID = ini.ReadInteger(kPub, QStringLiteral("SelectSilenserID"), 0);
    p.LOD_SILENCER.Set(ini.ReadString(kPub, QStringLiteral("LOD_SILENCER"), QString()));
    p.KAIDO_SILENSER = ini.ReadFloat(kPub, QStringLiteral("KAIDO_SILENSER"), 0);
    p.LOD_MANIHOLD.Set(ini.ReadString(kPub, QStringLiteral("LOD_MANIHOLD"), QString()));
    p.LOD_VALVE.Set(ini.ReadString(kPub, QStringLiteral("LOD_VALVE"), QString()));
    p.SelectValveID = ini.ReadInteger(kPub, QStringLiteral("SelectValveID"), 0);
    p.PRESSUE = ini.ReadFloat(kPub, QStringLiteral("PRESSUE"), 0);
    p.TEMPERRURE = ini.ReadFloat(kPub, QStringLiteral("TEMPERRURE"), 0);
    p.ValveImageNo = ini.ReadInteger(kPub, QStringLiteral("ValveImageNo"), 0);
    p.TUBER_ID = ini.ReadInteger(kPub, QStringLiteral("TUBER_ID"), 0);
    p.LENGTH_R = ini.ReadFloat(kPub, QStringLiteral("LENGTH_R"), 0);
    p.TUBEL_ID = ini.ReadInteger(kPub, QStringLiteral("TUBEL_ID"), 0);
    p.LENGTH_L = ini.ReadFloat(kPub, QStringLiteral("LENGTH_L"), 0);
    c.PubRes.PubVRES_DOUFUKUAIR = ini.ReadFloat(kPubRes, QStringLiteral("PubVRES_DOUFUKUAIR"), 0);
    c.PubRes.PubVRES_DSYOYOUAIR = ini.ReadFloat(kPubRes, QStringLiteral("PubVRES_DSYOYOUAIR"), 0);
    // Stores each value through its offset, the reverse of the writer's loop, because no double
    // reference may be bound to a field of the packed record.
    for (int i = 0; i < n; ++i)
        for (int r = 0; r < 11; ++r)
            SetPackedField<double>(&c.Res[std::size_t(i)], kResOffsets[r],
                        ini.ReadFloat(kRes, Cyl("ResRecord", i, QLatin1String(kResNames[r])), 0));
    TLastSelectPara &ls = c.LastSelect;
    ls.SgCylinderSelectRow = ini.ReadInteger(kLast, QStringLiteral("SgCylinderSelectRow"), 0);
    ls.RgFlowControllerSelectIndex = ini.ReadInteger(kLast, QStringLiteral("RgFlowControllerSelectIndex"), 0);
    ls.RgFlowControllerSelectCaption = ini.ReadString(kLast, QStringLiteral("RgFlowControllerSelectCaption"), QString());
    ls.SgFlowControllerSelectRow = ini.ReadInteger(kLast, QStringLiteral("SgFlowControllerSelectRow"), 0);
    ls.SgFlowControllerSelectNo = ini.ReadString(kLast, QStringLiteral("SgFlowControllerSelectNo"), QString());

    c.SHC_CALCSEL = ini.ReadInteger(kInput, QStringLiteral("SHC_CALCSEL"), 0);
    c.SHC_SETCTG = ini.ReadInteger(kInput, QStringLiteral("SHC_SETCTG"), 0);
    c.CurSelectNum = ini.ReadInteger(kInput, QStringLiteral("CurSelectNum"), 0);
    c.UseCommonSet = ini.ReadInteger(kInput, QStringLiteral("UseCommonSet"), 0) == 1;
    c.UseCommonSetIndex = ini.ReadInteger(kInput, QStringLiteral("UseCommonSetIndex"), 0);
    c.CurSelectComponent = ini.ReadInteger(kInput, QStringLiteral("CurSelectComponent"), 0);
    c.CurSelectComponent1 = ini.ReadInteger(kInput, QStringLiteral("CurSelectComponent1"), 0);
    c.CommonSpeedId = ini.ReadInteger(kInput, QStringLiteral("CommonSpeedId"), 0);
    c.Valve1 = ini.ReadInteger(kInput, QStringLiteral("Valve1"), 0);
    c.Valve2 = ini.ReadInteger(kInput, QStringLiteral("Valve2"), 0);
    c.TmpVALVE_CTG = ini.ReadString(kInput, QStringLiteral("TmpVALVE_CTG"), QString()).left(10);
    // This index is not tested by BranchFileFits, so it is pulled into range instead of being
    // refused: 7 in a file with four cylinders becomes 3.
    c.LastCylNum = qBound(0, ini.ReadInteger(kInput, QStringLiteral("LastCylNum"), 0), n - 1);
    k.EdtConfR = ini.ReadString(kInput, QStringLiteral("EdtConfR.Text"), QString());
    k.EdtConfL = ini.ReadString(kInput, QStringLiteral("EdtConfL.Text"), QString());
    k.EdtSilencer = ini.ReadString(kInput, QStringLiteral("EdtSilencer.Text"), QString());
    for (int q = 0; q < 7; ++q) {
        auto &pair = k.Pairs[std::size_t(q)];
        const QString b = QLatin1String(kPairButtons[q]);
        pair.Text = ini.ReadString(kInput, QLatin1String(kPairBoxes[q]) + QStringLiteral(".Text"), QString());
        pair.ItemIndex = ini.ReadInteger(kInput, b + QStringLiteral(".ItemIndex"), 0);
        pair.Caption = ini.ReadString(kInput, b + QStringLiteral(".Caption"), QString());
        pair.CurNum = ini.ReadFloat(kInput, b + QStringLiteral(".CurNum"), 0);
    }
    // Four result buttons, each with its row and caption; they have neither a box nor a number of
    // their own.
    for (int q = 0; q < 4; ++q) {
        const QString b = QLatin1String(kResultButtons[q]);
        k.Results[std::size_t(q)] = {ini.ReadInteger(kInput, b + QStringLiteral(".ItemIndex"), 0),
                                     ini.ReadString(kInput, b + QStringLiteral(".Caption"), QString())};
    }
    k.LineRow = ini.ReadInteger(kInput, QStringLiteral("SgLineNameList.Row"), 0);
    k.SpeedCommRow = ini.ReadInteger(kInput, QStringLiteral("sgSpeedConComm.Row"), 0);
    k.SolenoidRow = ini.ReadInteger(kInput, QStringLiteral("sgSolenoid.Row"), 0);
    k.SolenoidItem = ini.ReadInteger(kInput, QStringLiteral("cboSolenoid.ItemIndex"), 0);
    return true;
}
