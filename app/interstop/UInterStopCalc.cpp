/*
 * Supplies the calculation data of the intermediate-stop, different-pressure and composition
 * circuits. Code lists narrow the choice of parts by circuit type and by the parts already chosen.
 * A wizard record is then turned into a TTolm1Data or TTolmData: the shared fill loads the values,
 * and a connection step, run after a successful fill, sets the links between the elements. A key
 * table for each layout drives both the writing and the reading of a dump, so the two agree on
 * names and widths. The trend reader loads a result file into a stream and empties the stream when
 * it cannot.
 */
#include "UInterStopCalc.h"

#include "UCalcService.h"
#include "UClientDataSet.h"
#include "UCommUnit.h"
#include "UGolbalCtrl.h"
#include "UIniFile.h"
#include "UNumberText.h"
#include "UWizRec.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

namespace {

bool Is(const TShortString<10> &code, const char *text) { return code.Get() == QLatin1String(text); }

QStringList Codes(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *c : list)
        out << QLatin1String(c);
    return out;
}

}  // namespace

// ------------------------------------------------------------ circuit codes

QStringList InterStopCylinderCodes(int type)
{
    // The sets are nested: each later case holds all codes of the case above it. An unknown type
    // yields an empty list rather than an error.
    switch (type) {
    case itIntermediateStop: return Codes({"C03", "C04", "C06"});
    case itDifferentPressure: return Codes({"C03", "C04", "C05", "C06"});
    case itComposition: return Codes({"C01", "C02", "C03", "C04", "C05", "C06"});
    default: return {};
    }
}

// Starts from S01 to S03, which go with any type and cylinder, and appends the special cases. For
// example C03 in an intermediate-stop circuit on the last valve row gives S01, S02, S03, S08,
// while C01 in a composition circuit gives S01 to S04. The cylinder is not checked against the
// type.
QStringList InterStopSpeedControllerCodes(int type, const QString &cylinder, bool lastValveRow)
{
    QStringList out = Codes({"S01", "S02", "S03"});
    if (cylinder == QLatin1String("C01") || cylinder == QLatin1String("C02"))
        out << QStringLiteral("S04");
    if (type == itIntermediateStop && lastValveRow)
        out << QStringLiteral("S08");
    return out;
}

// The answer depends on the pair of codes, and an empty list means that no quick-exhaust code goes
// with it. S02 shows the spread: with C01 it gives K01, K02, K04, with C02 it gives K01, K03, K05,
// and with C03 to C06 just K01.
QStringList InterStopQuickExhaustCodes(const QString &cylinder, const QString &speedController)
{
    const bool oneOf134 = speedController == QLatin1String("S01") || speedController == QLatin1String("S03") ||
                          speedController == QLatin1String("S04");
    const bool s02 = speedController == QLatin1String("S02");
    if (cylinder == QLatin1String("C01")) {
        if (oneOf134)
            return Codes({"K01"});
        if (s02)
            return Codes({"K01", "K02", "K04"});
        // Reached with S08 and with an empty or unknown controller code.
        return {};
    }
    if (cylinder == QLatin1String("C02")) {
        if (oneOf134)
            return Codes({"K01"});
        if (s02)
            return Codes({"K01", "K03", "K05"});
        return {};
    }
    // Static, so the list is built on the first call that gets this far and reused afterwards.
    static const QStringList others = Codes({"C03", "C04", "C05", "C06"});
    if (others.contains(cylinder)) {
        if (speedController == QLatin1String("S01") || s02)
            return Codes({"K01"});
        if (speedController == QLatin1String("S03"))
            return Codes({"K01", "K02", "K03", "K04", "K05"});
    }
    // S04 ends here for C03 to C06, in step with InterStopSpeedControllerCodes, which offers it
    // for C01 and C02 alone. Unknown cylinders end here too.
    return {};
}

// The type is tested first, so an intermediate-stop circuit gets no regulator whatever its
// cylinder. C01 and C02 then fix a single code in both remaining types; the type matters again
// only for the other cylinders.
QStringList InterStopRegulatorCodes(int type, const QString &cylinder)
{
    if (type != itDifferentPressure && type != itComposition)
        return {};
    if (cylinder == QLatin1String("C01"))
        return Codes({"R03"});
    if (cylinder == QLatin1String("C02"))
        return Codes({"R02"});
    // This also catches an empty or unknown cylinder code, which therefore gets the full choice of
    // its type.
    return type == itComposition ? Codes({"R02", "R03", "R04"}) : Codes({"R02", "R03"});
}

// Lists the codes by asking InterStopValveCode row by row, so the numbering rule lives in one
// place. A family outside 0 to 3 does not shorten the list: it then holds blank strings, 2 or 5 of
// them.
QStringList InterStopValveCodes(int type, int family)
{
    QStringList out;
    // Must match the row limits in InterStopValveCode; a larger count here would append blank
    // entries.
    const int rows = type == itIntermediateStop ? 2 : 5;
    for (int r = 0; r < rows; ++r)
        out << InterStopValveCode(type, family, r);
    return out;
}

// Each family owns five consecutive numbers, so family 1 covers V06 to V10. An intermediate-stop
// circuit uses the third and fourth of them: family 1, row 0 gives 5 + 3 + 0 = V08 and row 1 gives
// V09. The other types start at the first: family 1, row 0 gives V06. Rows count from 0, and a
// family or row out of range returns a null string.
QString InterStopValveCode(int type, int family, int row)
{
    if (family < 0 || family > 3 || row < 0)
        return {};
    if (type == itIntermediateStop) {
        if (row > 1)
            return {};
        // Width 2 with a zero as fill keeps the codes at two digits, so 3 becomes V03 and not V3.
        return QStringLiteral("V%1").arg(5 * family + 3 + row, 2, 10, QLatin1Char('0'));
    }
    if (row > 4)
        return {};
    return QStringLiteral("V%1").arg(5 * family + 1 + row, 2, 10, QLatin1Char('0'));
}

// ------------------------------------------------------------ connections

void BuildInterStopConnections(TTolm1Data &d, const TWizRec &w)
{
    // Sets the links itself in one case: cylinder C01 or C02, a controller other than S01 and a
    // quick-exhaust class other than 3. Everything else goes to BuildCalcTopology. It changes
    // links, sides and counts and leaves sizes and flow values alone, so d must already be filled.
    const int quickClass = QuickExhaustClass(w);
    // The codes are compared as text, so this holds for C01, C02 and also for an empty code.
    const bool oneLine = !(w.CYLINDER_CTG.Get() > QLatin1String("C02"));
    if (!oneLine || Is(w.SPDCONT_CTG, "S01") || quickClass == 3) {
        BuildCalcTopology(d, w);
        return;
    }
    // The quick-exhaust element sits at the cylinder's port and feeds the
    // speed controller directly, wherever the record places the controller.
    const bool asv = quickClass == 2;
    // Which K code means the rod side depends on the class: K05 for class 2, K03 otherwise. Any
    // other code is treated as the head side.
    const bool rodSide = Is(w.QUICK_CTG, asv ? "K05" : "K03");
    // This sign goes into the hedORrod field of the element, the controller and the tubes, which
    // must all name the same side: -1 for rod, 1 for head.
    const int s = rodSide ? -1 : 1;
    // The location is taken from the side in use, SPLOC_L for the rod and SPLOC_R for the head. It
    // affects just the second tube below.
    const int position = rodSide ? w.SPLOC_L : w.SPLOC_R;
    // One port gets the link and the other is zeroed explicitly, so a link left in d by an earlier
    // fill cannot survive on the unused side.
    if (rodSide) {
        d.cyl_p.ele_r = 4;
        d.cyl_p.eleN_r = 0;
        d.cyl_p.ele_h = 0;
        d.cyl_p.eleN_h = 0;
    } else {
        d.cyl_p.ele_h = 4;
        d.cyl_p.eleN_h = 0;
        d.cyl_p.ele_r = 0;
        d.cyl_p.eleN_r = 0;
    }
    // Whole elements are copied out, changed and written back, so the fields not named here keep
    // the values of the fill.
    TTolmQukP q = d.quk_p[0];
    TTolmAsvP a = d.asv_p[0];
    // The element in use gets the side and its link. The other kind has its link cleared, which
    // goes with the count of 0 it receives at the end.
    if (asv) {
        a.hedORrod = s;
        a.ele_val = 3;
        a.eleN_v = 0;
        q.ele_val = 0;
        q.eleN_v = 0;
    } else {
        q.hedORrod = s;
        q.ele_val = 3;
        q.eleN_v = 0;
        a.ele_val = 0;
        a.eleN_v = 0;
    }
    d.quk_p[0] = q;
    d.asv_p[0] = a;
    TTolmSpdP p = d.spd_p[0];
    p.hedORrod = s;
    p.ele_val = 9;
    p.eleN_v = 0;
    d.spd_p[0] = p;
    // Both tubes take the side, but the second one is relinked only when the location is 1. With
    // any other location it keeps the link it had.
    for (int i = 0; i < 2; ++i) {
        TTolmTubP t = d.tub_p[i];
        t.hedORrod = s;
        if (i == 0 || position == 1) {
            t.ele_val = 2;
            t.eleN_v = 0;
        }
        d.tub_p[i] = t;
    }
    // The counts must agree with the links set above: one controller, one tube, and either one
    // quk_p or one asv_p element, never both.
    d.sys_p.N_spd = 1;
    d.sys_p.N_quk = asv ? 0 : 1;
    d.sys_p.N_asv = asv ? 1 : 0;
    d.sys_p.N_tub = 1;
}

// ------------------------------------------------------------ fill

bool InterStopRowsPresent(TGolbalCtrl &ctrl, const TWizRec &w)
{
    // Looks up the rows a calculation would need before it is started. The table name is put into
    // the SQL text because a name cannot be a bound parameter; it comes from the literals below,
    // while the ID is bound. Each call replaces the result held in ctrl.QueryDataSet, so a caller
    // must not count on an earlier query there. A query that cannot be opened counts as a missing
    // row.
    auto present = [&](const char *table, int id) {
        if (!ctrl.OpenQuery(QStringLiteral("SELECT ID FROM %1 WHERE ID=?").arg(QLatin1String(table)), {id}))
            return false;
        return !ctrl.QueryDataSet->IsEmpty();
    };
    // These four are required in all circuits, so an ID of 0 is looked up as well and not skipped.
    if (!present("M_CYLINDER", w.SelectCylinderID) || !present("M_VALVE", w.SelectValveID) ||
        !present("M_TUBE", w.SelectTubeID) || !present("M_TUBE", w.SelectTubeID2))
        return false;
    // S01 needs no controller row. For other codes the number of sides decides which IDs count: 1
    // checks SelectSPD_LID, 2 checks SelectSPD_RID and 3 checks both, so an unused ID may be stale
    // without failing the test.
    if (w.SPDCONT_CTG.Get() != QLatin1String("S01")) {
        const int sides = GetSpeedControlSides(w.CYLINDER_CTG.Get(), w.QUICK_CTG.Get(), w.SPDCONT_CTG.Get());
        if ((sides == 1 || sides == 3) && !present("M_SPECON", w.SelectSPD_LID))
            return false;
        if ((sides == 2 || sides == 3) && !present("M_SPECON", w.SelectSPD_RID))
            return false;
    }
    // Here 0 means that none is chosen and passes. Quick-exhaust elements are looked up in the
    // same table as the speed controllers.
    if (w.SelectQuickID != 0 && !present("M_SPECON", w.SelectQuickID))
        return false;
    return w.SelectSilenserID == 0 || present("M_SIL", w.SelectSilenserID);
}

// Runs the shared fill, adds the values that only TTolm1Data has, then sets the connections. A
// data set error is turned into a false result, but the added values are written even then, so
// false does not mean that d is unchanged.
bool FillInterStopTolm1(TGolbalCtrl &ctrl, TTolm1Data &d, int CylinderIndex, int CalcPass, const TWizRec &w,
                        const TFillFlags &flags)
{
    bool ok = false;
    try {
        ok = FillCalcObjectIn(ctrl, d, CylinderIndex, CalcPass, w, flags, false);
    } catch (const EDataSetError &) {
        ok = false;
    }
    // The members of these circuits only (the shared fill leaves them 0).
    d.sys_p.pr = w.pr * 1e6 + 1e5;
    d.sys_p.RegulatorPosition = w.RegulatorPosition;
    d.sys_p.flag_DorC = w.flag_DorC;
    // The composition values go into the first controller element alone. C_left and C_right are
    // divided by 1e6, while the b values are ratios taken over unscaled.
    TTolmSpdP p = d.spd_p[0];
    p.CompositionPosition = w.CompositionPosition;
    p.C_left = w.C_left / 1e6;
    p.b_left = w.b_left;
    p.C_right = w.C_right / 1e6;
    p.b_right = w.b_right;
    d.spd_p[0] = p;
    if (!ok)
        return false;
    // Comes after the fill because it works on filled elements. A negative index skips this step
    // and still returns true.
    if (CylinderIndex >= 0)
        BuildInterStopConnections(d, w);
    return true;
}

namespace {

// The groups both objects share, from one layout to the other (either way).
template <class From, class To>
void CopyShared(const From &from, To &to)
{
    // Groups of the same type are assigned. The sol_p, spd_p and sys_p types differ between the
    // layouts, so only their common leading bytes are copied, and the members after those keep
    // their values in the target. This relies on both variants starting with the same members in
    // the same order; a member inserted in front in one of them would shift the values silently.
    // Groups not named here, such as ssc_p and rgl_p, are not touched.
    to.simu_p = from.simu_p;
    to.cyl_p = from.cyl_p;
    std::memcpy(static_cast<void *>(&to.sol_p), &from.sol_p, sizeof(TTolmSolP));
    for (int i = 0; i < 2; ++i)
        std::memcpy(static_cast<void *>(&to.spd_p[i]), &from.spd_p[i], sizeof(TTolmStopSpdP));
    for (int i = 0; i < 2; ++i) {
        to.quk_p[i] = from.quk_p[i];
        to.asv_p[i] = from.asv_p[i];
    }
    to.qsn_p = from.qsn_p;
    to.con_p = from.con_p;
    for (int i = 0; i < 4; ++i)
        to.tub_p[i] = from.tub_p[i];
    // Stops just before ActionType, where the part belonging to one layout begins.
    std::memcpy(static_cast<void *>(&to.sys_p), &from.sys_p, offsetof(TTolmStopSysP, ActionType));
    to.CorSe = from.CorSe;
    to.Ta0 = from.Ta0;
    to.ro0 = from.ro0;
}

}  // namespace

// The shared fill works on a TTolm1Data, so d is copied into a temporary one, filled there and
// copied back. The members that only TTolmData has are written straight to d, as the temporary
// object cannot carry them.
bool FillInterStopTolm(TGolbalCtrl &ctrl, TTolmData &d, int CylinderIndex, int CalcPass, const TWizRec &w,
                       const TFillFlags &flags)
{
    d.sys_p.ActionType = w.ActionType;
    // Divided by 1000.0, so 250 in the record becomes 0.25 here.
    d.sys_p.InterPosition = w.InterPosition / 1000.0;
    d.sys_p.SensorDelayTime = w.SensorDelayTime;
    // Zeroed first because CopyShared does not cover the whole object. Copying d in lets values
    // from earlier passes survive a pass that does not fill them.
    TTolm1Data shared{};
    CopyShared(d, shared);
    bool ok = false;
    try {
        ok = FillCalcObjectIn(ctrl, shared, CylinderIndex, CalcPass, w, flags, false);
        // Runs for index 0 and only when one of the flags 2, 3 or 4 is 1. If the valve row is
        // missing, SwithcType keeps its old value and the fill still counts as good; a query that
        // fails to open makes the result false.
        if (ok && CylinderIndex == 0 && (flags[2] == 1 || flags[3] == 1 || flags[4] == 1)) {
            ok = ctrl.OpenQuery(QStringLiteral("SELECT TYPE_SW FROM M_VALVE WHERE ID=?"), {int(w.SelectValveID)});
            if (ok && !ctrl.QueryDataSet->IsEmpty())
                d.sol_p.SwithcType = ctrl.QueryDataSet->FieldByName(QStringLiteral("TYPE_SW")).AsInteger();
        }
    } catch (const EDataSetError &) {
        ok = false;
    }
    if (ok && CylinderIndex >= 0)
        BuildCalcTopology(shared, w);  // may warn with ERRMSG500; the run goes on
    // Copied back on failure too, so d may hold a partial fill when false is returned.
    CopyShared(shared, d);
    return ok;
}

// ------------------------------------------------------------ dump

namespace {

// Ties a dump key to a place in the object. Offset counts bytes from the start of the whole
// object, not of the group. Type also fixes the width that is read and written: 'R' moves a
// double, 'I' an int32_t, so a wrong letter would touch neighbouring bytes.
struct TDumpKey
{
    QString Key;
    std::size_t Offset;
    char Type;  // 'R' real, 'I' integer
};

// The key list of both layouts: D is TTolm1Data or TTolmData.
template <class D>
std::vector<TDumpKey> SharedKeys()
{
    // The order of the entries is the order of the lines in a dump. Array keys count from 1, while
    // the offsets use the index from 0.
    std::vector<TDumpKey> k;
    auto R = [&](const char *key, std::size_t off) { k.push_back({QLatin1String(key), off, 'R'}); };
    auto I = [&](const char *key, std::size_t off) { k.push_back({QLatin1String(key), off, 'I'}); };
#define DR(name) R(#name, offsetof(D, name))
#define DI(name) I(#name, offsetof(D, name))
    DR(simu_p.time_max1); DR(simu_p.K_time); DR(simu_p.E_time); DR(simu_p.dt0); DI(simu_p.jout); DI(simu_p.CYL_N);
    DR(simu_p.t_req); DI(simu_p.DDTT); DI(simu_p.M1); DI(simu_p.Ig); DI(simu_p.Ip); DI(simu_p.ISddtt);
    DR(simu_p.k05); DR(simu_p.dt_C); DR(simu_p.k20); DR(simu_p.dt_min); DR(simu_p.dt_max); DR(simu_p.K_A0h);
    DR(simu_p.K_A0r); DR(simu_p.K_A0c); DR(simu_p.K_Vmh); DR(simu_p.K_Vmr); DR(simu_p.K_Vmc); DR(simu_p.K_Secc);
    DR(simu_p.qukpa); DR(simu_p.Stik); DI(simu_p.N800); DR(simu_p.la01); DR(simu_p.la02); DR(simu_p.tubLC);
    // Stored row by row: tubLL[2,3] has r = 1 and c = 2, so it lies 1 * 6 + 2 = 8 doubles, or 64
    // bytes, into the table.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            k.push_back({QStringLiteral("simu_p.tubLL[%1,%2]").arg(r + 1).arg(c + 1),
                         offsetof(D, simu_p.tubLL) + std::size_t(r * 6 + c) * sizeof(double), 'R'});
    DI(simu_p.nn0); DR(simu_p.nn1); DR(simu_p.t_err); DI(simu_p.N_CAL); DI(simu_p.N_CUS); DI(simu_p.quk0);
    DR(simu_p.l0); DI(simu_p.spd0); DR(simu_p.l1); DI(simu_p.quk1); DR(simu_p.l2); DI(simu_p.spd1); DR(simu_p.l3);
    DI(simu_p.IS_ExternalCall);
    DI(cyl_p.IStype); DI(cyl_p.IScusion); DI(cyl_p.ISdual); DR(cyl_p.D1); DR(cyl_p.D2); DR(cyl_p.Lst); DR(cyl_p.M1);
    DR(cyl_p.alpha); DR(cyl_p.M2); DR(cyl_p.F); DR(cyl_p.Fs); DR(cyl_p.Fq); DR(cyl_p.c); DR(cyl_p.niu);
    DR(cyl_p.K1); DR(cyl_p.K2); DR(cyl_p.Fk); DR(cyl_p.Se_in_h); DR(cyl_p.Se_out_h); DR(cyl_p.b_in_h);
    DR(cyl_p.b_out_h); DR(cyl_p.A0_h); DR(cyl_p.Vm_h); DR(cyl_p.h_h); DR(cyl_p.SeC_h); DI(cyl_p.ele_h);
    DI(cyl_p.eleN_h); DR(cyl_p.Se_in_r); DR(cyl_p.Se_out_r); DR(cyl_p.b_in_r); DR(cyl_p.b_out_r); DR(cyl_p.A0_r);
    DR(cyl_p.Vm_r); DR(cyl_p.h_r); DR(cyl_p.SeC_r); DI(cyl_p.ele_r); DI(cyl_p.eleN_r); DR(cyl_p.d_ch);
    DR(cyl_p.d_cr); DR(cyl_p.l_c); DR(cyl_p.lv_ch); DR(cyl_p.lv_cr); DR(cyl_p.Se_ch); DR(cyl_p.Se_cr);
    DR(cyl_p.b_ch); DR(cyl_p.b_cr); DR(cyl_p.Se_ch3); DR(cyl_p.Se_cr3); DR(cyl_p.b_ch3); DR(cyl_p.b_cr3);
    DR(cyl_p.Se_cch); DR(cyl_p.Se_ccr); DR(cyl_p.Se_dh); DR(cyl_p.Se_dr); DR(cyl_p.b_dh); DR(cyl_p.b_dr);
    DR(sol_p.dePtoA1); DR(sol_p.dePtoB1); DR(sol_p.Se_in); DR(sol_p.b_in); DR(sol_p.Se_out); DR(sol_p.b_out);
    DR(sol_p.SeC_A); DR(sol_p.SeC_B); DI(sol_p.HaveQSN);
    for (int i = 0; i < 2; ++i) {
        // The step is the element size of layout D, since the controller elements of the two
        // layouts differ in size. A fixed type here would misplace the second element in one of
        // them.
        const std::size_t base = offsetof(D, spd_p) + std::size_t(i) * sizeof(D::spd_p[0]);
        using S = std::remove_reference_t<decltype(D::spd_p[0])>;
        const QString p = QStringLiteral("spd_p[%1].").arg(i + 1);
        auto add = [&](const char *n, std::size_t off, char t) { k.push_back({p + QLatin1String(n), base + off, t}); };
        add("inORout", offsetof(S, inORout), 'I');
        add("hedORrod", offsetof(S, hedORrod), 'I');
        add("Se_che", offsetof(S, Se_che), 'R');
        add("b_che", offsetof(S, b_che), 'R');
        add("Se_ori", offsetof(S, Se_ori), 'R');
        add("b_ori", offsetof(S, b_ori), 'R');
        add("SeC_c", offsetof(S, SeC_c), 'R');
        add("SeC_v", offsetof(S, SeC_v), 'R');
        add("ele_val", offsetof(S, ele_val), 'I');
        add("eleN_v", offsetof(S, eleN_v), 'I');
        add("k", offsetof(S, k), 'R');
    }
    for (int kind = 0; kind < 2; ++kind)
        for (int i = 0; i < 2; ++i) {
            // Both kinds share the key names and the member offsets of TTolmQukP, so TTolmAsvP
            // must begin with the same members. The step still uses each type's own size, and k is
            // added for asv_p alone.
            const std::size_t base = kind == 0 ? offsetof(D, quk_p) + std::size_t(i) * sizeof(TTolmQukP)
                                               : offsetof(D, asv_p) + std::size_t(i) * sizeof(TTolmAsvP);
            const QString p = QStringLiteral("%1[%2].").arg(kind == 0 ? QStringLiteral("quk_p") : QStringLiteral("asv_p")).arg(i + 1);
            auto add = [&](const char *n, std::size_t off, char t) { k.push_back({p + QLatin1String(n), base + off, t}); };
            add("hedORrod", offsetof(TTolmQukP, hedORrod), 'I');
            add("Se_in", offsetof(TTolmQukP, Se_in), 'R');
            add("b_in", offsetof(TTolmQukP, b_in), 'R');
            add("Se_out", offsetof(TTolmQukP, Se_out), 'R');
            add("b_out", offsetof(TTolmQukP, b_out), 'R');
            add("SeC_c", offsetof(TTolmQukP, SeC_c), 'R');
            add("SeC_v", offsetof(TTolmQukP, SeC_v), 'R');
            add("ele_val", offsetof(TTolmQukP, ele_val), 'I');
            add("eleN_v", offsetof(TTolmQukP, eleN_v), 'I');
            if (kind == 1)
                add("k", offsetof(TTolmAsvP, k), 'R');
        }
    DR(qsn_p.Se_ori); DR(qsn_p.b_ori); DR(qsn_p.k); DR(con_p.Se_ori); DR(con_p.b_ori);
    for (int i = 0; i < 4; ++i) {
        const std::size_t base = offsetof(D, tub_p) + std::size_t(i) * sizeof(TTolmTubP);
        const QString p = QStringLiteral("tub_p[%1].").arg(i + 1);
        auto add = [&](const char *n, std::size_t off, char t) { k.push_back({p + QLatin1String(n), base + off, t}); };
        add("hedORrod", offsetof(TTolmTubP, hedORrod), 'I');
        add("ISsteeltub", offsetof(TTolmTubP, ISsteeltub), 'I');
        add("d", offsetof(TTolmTubP, d), 'R');
        add("L", offsetof(TTolmTubP, L), 'R');
        add("ele_val", offsetof(TTolmTubP, ele_val), 'I');
        add("eleN_v", offsetof(TTolmTubP, eleN_v), 'I');
    }
    DI(sys_p.N_spd); DI(sys_p.N_quk); DI(sys_p.N_asv); DI(sys_p.N_tub); DR(sys_p.ps); DR(sys_p.Ta);
    DI(sys_p.deruORmodoru); DI(sys_p.WokeType);
    // Treats ExGrp as six adjacent doubles named Data1 to Data6, 8 bytes apart.
    for (int i = 0; i < 6; ++i)
        k.push_back({QStringLiteral("ExGrp.Data%1").arg(i + 1), offsetof(D, ExGrp) + std::size_t(i) * 8, 'R'});
    DI(tando); DI(hukudo); DI(tanh); DI(tanr); DR(time_max); DR(time_max0); DR(tt); DR(dt); DR(tub_dtt);
    DR(pst_dtt); DR(sol_dtt_c); DR(sol_dtt_d); DR(cyl_dtt_h); DR(cyl_dtt_r); DR(total_dtt); DR(cal_ts); DR(cal_tt);
    DI(tubNC); DR(tubLC); DR(tubL); DR(tubLmin); DI(NoutA); DI(Nout); DI(Nout0); DR(sts_sin); DR(Se_IN);
    DR(Se_OUT); DR(valid_area); DR(stp); DR(Lstp); DR(Rstp); DR(stx); DR(Lstx); DR(Rstx); DR(sts); DR(Lsts);
    DR(Rsts); DR(stf); DR(Lstf); DR(Rstf); DR(Lv_m); DR(Rv_m); DR(v_max); DR(Lv_max); DR(Rv_max); DR(v_end);
    DR(Lv_end); DR(Rv_end); DR(p_end); DR(Lp_end); DR(Rp_end); DR(a_max); DR(La_max); DR(Ra_max); DR(p_max);
    DR(Lp_max); DR(Rp_max); DR(G_max); DR(LG_max); DR(RG_max); DR(LQ_c); DR(RQ_c); DR(LQ_rq); DR(RQ_rq);
    DR(LQ_rv); DR(RQ_rv); DR(v_max0); DR(a_max0); DR(p_max0); DI(N_ERR); DI(M2h); DI(M2r); DI(N2h); DI(N2r);
    DI(Nh); DI(Nr); DR(ni); DR(Ta); DR(n); DR(RT); DI(CuCa1); DI(CuCa2); DI(CuCa3); DI(CuCa4); DI(size);
    DI(N_sol_tub); DR(dp); DR(g0); DR(dp1); DR(dp2); DR(g1); DR(g2); DI(x1); DI(x2); DI(x3); DR(y1); DR(y2);
    DR(y3); DI(CorSe); DR(Ta0); DR(ro0); DI(GraphCtr);
    return k;
}

// Builds the table on the first call and hands out the same one afterwards, so the reference stays
// valid and the writer and reader use identical entries. The members that only TTolm1Data has
// follow the shared keys.
const std::vector<TDumpKey> &Tolm1Keys()
{
    static const std::vector<TDumpKey> keys = [] {
        using D = TTolm1Data;
        std::vector<TDumpKey> k = SharedKeys<D>();
        auto R = [&](const char *key, std::size_t off) { k.push_back({QLatin1String(key), off, 'R'}); };
        auto I = [&](const char *key, std::size_t off) { k.push_back({QLatin1String(key), off, 'I'}); };
        for (int i = 0; i < 2; ++i) {
            const std::size_t base = offsetof(D, spd_p) + std::size_t(i) * sizeof(TTolmSpdP);
            const QString p = QStringLiteral("spd_p[%1].").arg(i + 1);
            k.push_back({p + QStringLiteral("C_left"), base + offsetof(TTolmSpdP, C_left), 'R'});
            k.push_back({p + QStringLiteral("b_left"), base + offsetof(TTolmSpdP, b_left), 'R'});
            k.push_back({p + QStringLiteral("C_right"), base + offsetof(TTolmSpdP, C_right), 'R'});
            k.push_back({p + QStringLiteral("b_right"), base + offsetof(TTolmSpdP, b_right), 'R'});
            k.push_back({p + QStringLiteral("CompositionPosition"), base + offsetof(TTolmSpdP, CompositionPosition), 'I'});
        }
        DR(sys_p.pr);
        DI(sys_p.RegulatorPosition);
        DI(sys_p.flag_DorC);
        return k;
    }();
    return keys;
}

// Same scheme as Tolm1Keys for the other layout: the shared keys come first, then the ssc_p and
// rgl_p elements, the stop results and the additional sol_p and sys_p members.
const std::vector<TDumpKey> &TolmKeys()
{
    static const std::vector<TDumpKey> keys = [] {
        using D = TTolmData;
        std::vector<TDumpKey> k = SharedKeys<D>();
        auto R = [&](const char *key, std::size_t off) { k.push_back({QLatin1String(key), off, 'R'}); };
        auto I = [&](const char *key, std::size_t off) { k.push_back({QLatin1String(key), off, 'I'}); };
        for (int i = 0; i < 2; ++i) {
            const std::size_t base = offsetof(D, ssc_p) + std::size_t(i) * sizeof(TTolmSscP);
            const QString p = QStringLiteral("ssc_p[%1].").arg(i + 1);
            k.push_back({p + QStringLiteral("hedORrod"), base + offsetof(TTolmSscP, hedORrod), 'I'});
            k.push_back({p + QStringLiteral("ele_val"), base + offsetof(TTolmSscP, ele_val), 'I'});
            k.push_back({p + QStringLiteral("eleN_v"), base + offsetof(TTolmSscP, eleN_v), 'I'});
            k.push_back({p + QStringLiteral("k"), base + offsetof(TTolmSscP, k), 'R'});
            k.push_back({p + QStringLiteral("SetPressure"), base + offsetof(TTolmSscP, SetPressure), 'R'});
        }
        for (int i = 0; i < 2; ++i) {
            const std::size_t base = offsetof(D, rgl_p) + std::size_t(i) * sizeof(TTolmRglP);
            const QString p = QStringLiteral("rgl_p[%1].").arg(i + 1);
            k.push_back({p + QStringLiteral("hedORrod"), base + offsetof(TTolmRglP, hedORrod), 'I'});
            k.push_back({p + QStringLiteral("ele_val"), base + offsetof(TTolmRglP, ele_val), 'I'});
            k.push_back({p + QStringLiteral("eleN_v"), base + offsetof(TTolmRglP, eleN_v), 'I'});
        }
        DR(OverRun); DR(Rebounding); DR(Position); DR(PressureOfRight); DR(PressureOfLeft); DR(PressrueOfRegulator);
        DI(sol_p.SwithcType); DI(sys_p.ActionType); DR(sys_p.InterPosition); DR(sys_p.SensorDelayTime);
        return k;
    }();
    return keys;
}
#undef DR
#undef DI

// Returns the section header, one line per key in table order and the file name last, which
// explains the 2 added to the reserved size. The name comes from stem, not from the WriteFileName
// stored in the object.
QStringList Dump(const char *section, const void *data, const std::vector<TDumpKey> &keys, const QString &stem)
{
    QStringList out;
    out.reserve(int(keys.size()) + 2);
    out << QLatin1Char('[') + QLatin1String(section) + QLatin1Char(']');
    const auto *bytes = static_cast<const char *>(data);
    for (const TDumpKey &k : keys) {
        if (k.Type == 'R') {
            double v = 0;
            // Copying bytes works whatever the alignment of the member, which a cast to a double
            // pointer would not guarantee.
            std::memcpy(&v, bytes + k.Offset, sizeof v);
            out << k.Key + QLatin1Char('=') + FloatToStr(v);
        } else {
            int32_t v = 0;
            std::memcpy(&v, bytes + k.Offset, sizeof v);
            out << k.Key + QLatin1Char('=') + QString::number(v);
        }
    }
    out << QStringLiteral("sys_p.WriteFileName=") + stem;
    return out;
}

// The counterpart of Dump. A key absent from the section sets its member to 0 instead of keeping
// the old value, while members without a key are left alone. The stemSize must be at least 1,
// because 1 is subtracted from it.
void ReadDump(const TIniFile &ini, const char *section, void *data, const std::vector<TDumpKey> &keys,
              char *stemField, std::size_t stemSize)
{
    const QString s = QLatin1String(section);
    auto *bytes = static_cast<char *>(data);
    for (const TDumpKey &k : keys) {
        if (k.Type == 'R') {
            const double v = ini.ReadFloat(s, k.Key, 0.0);
            std::memcpy(bytes + k.Offset, &v, sizeof v);
        } else {
            const int32_t v = ini.ReadInteger(s, k.Key, 0);
            std::memcpy(bytes + k.Offset, &v, sizeof v);
        }
    }
    const QByteArray stem = ini.ReadString(s, QStringLiteral("sys_p.WriteFileName"), QString()).toUtf8();
    // Clearing the field first and copying at most stemSize - 1 bytes keeps the text terminated by
    // a zero. The limit counts UTF-8 bytes, not characters, so a long name is cut.
    std::memset(stemField, 0, stemSize);
    std::memcpy(stemField, stem.constData(), std::min<std::size_t>(std::size_t(stem.size()), stemSize - 1));
}

}  // namespace

// The section name and key table must be the same pair that the matching read function uses, or
// all members would be read as 0.
QStringList DumpTolm1Lines(const TTolm1Data &d, const QString &stem) { return Dump("Tolm1", &d, Tolm1Keys(), stem); }
QStringList DumpTolmLines(const TTolmData &d, const QString &stem) { return Dump("Tolm", &d, TolmKeys(), stem); }

void ReadTolm1Dump(const TIniFile &ini, TTolm1Data &d)
{
    // WriteFileName is passed as its own buffer because the key table has no entry for it; sizeof
    // gives the full array length.
    ReadDump(ini, "Tolm1", &d, Tolm1Keys(), d.sys_p.WriteFileName, sizeof d.sys_p.WriteFileName);
}

void ReadTolmDump(const TIniFile &ini, TTolmData &d)
{
    ReadDump(ini, "Tolm", &d, TolmKeys(), d.sys_p.WriteFileName, sizeof d.sys_p.WriteFileName);
}

// The 1 added is for the file name line, which Dump writes outside the table. The section header
// is not counted.
int Tolm1DumpKeyCount() { return int(Tolm1Keys().size()) + 1; }

bool StoredTolm1IsTheCase(const TTolm1Data &stored, const TWizRec &w)
{
    return std::abs(stored.cyl_p.Lst - w.STROKE / 1000) < 1e-9 &&
           std::abs(stored.sys_p.ps - (w.PRESSUE + 0.1) * 1e6) < 1e-6 && stored.sys_p.flag_DorC == w.flag_DorC;
}
int TolmDumpKeyCount() { return int(TolmKeys().size()) + 1; }

// ------------------------------------------------------------ trend

int ReadInterStopTrend(QBuffer &stream, const QString &path, int n)
{
    // Returns 0 when the file was read and -1 when it is missing or reading it raises a
    // runtime_error. The old content of the stream is replaced in all three cases, and with -1 the
    // stream is left empty, so data from an earlier run cannot be mistaken for this one.
    QByteArray kept;
    const bool exists = QFile::exists(path);
    if (exists) {
        try {
            kept = ReadTrendRecords(path, n, TTrendPick::Special);
        } catch (const std::runtime_error &) {
            SetStreamBytes(stream, {});
            return -1;
        }
    }
    SetStreamBytes(stream, kept);
    return exists ? 0 : -1;
}
