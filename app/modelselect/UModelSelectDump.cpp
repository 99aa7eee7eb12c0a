/*
 * Turns a TTolm1Data into key=value lines under one ini section, reads such a section back, and
 * compares a few of its numbers with those worked out from a TWizRec. One table of key, byte
 * offset and number kind, built on first use, drives the key list, the writer and the reader, so
 * the three agree on names and order. The writer and reader move raw bytes between the structure
 * and text by those offsets. The file name stem is the one line outside the table: the caller
 * supplies it, and reading back does not look at it.
 */
#include "UModelSelectDump.h"

#include "UDesignFile.h"
#include "UIniFile.h"
#include "UNumberText.h"
#include "UVeklibTolm1.h"
#include "UWizRec.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// Describes one number of TTolm1Data by where it lies rather than by a typed pointer, so that
// integers and reals from nested records can share one flat list.
struct TDumpMember
{
    QString Key;
    // Counted in bytes from the start of TTolm1Data, even for a member of a nested or repeated
    // record.
    std::size_t Offset;
    // Chooses both the width copied and the text format: true means a four-byte std::int32_t,
    // false a double. The flag is set by hand in the table, and a wrong one would make the copies
    // take the wrong bytes without any error.
    bool Integer;
};

// Kept apart from the table because its value is text handed in by the caller, not a number at an
// offset.
const char *const StemKey = "sys_p.WriteFileName";

// The key is the member path exactly as spelled in the table, so REAL(simu_p.dt0) gives the key
// "simu_p.dt0". Renaming a member of the structure therefore also changes the key in the file, and
// dumps written before would no longer be read.
#define REAL(m) {QStringLiteral(#m), offsetof(TTolm1Data, m), false}
#define INT(m) {QStringLiteral(#m), offsetof(TTolm1Data, m), true}

// Members of a repeated record: the key's index counts from 1.
template <typename Rec>
void AddRecord(std::vector<TDumpMember> &out, const QString &prefix, std::size_t base,
               std::initializer_list<std::pair<const char *, std::pair<std::size_t, bool>>> members)
{
    // The offset in the list is relative to the record, so the base, which is the distance of this
    // array element from the start of TTolm1Data, has to be added to reach the right copy.
    for (const auto &[name, at] : members)
        out.push_back({prefix + QLatin1String(name), base + at.first, at.second});
}

// Takes its offset from the start of the record type, unlike REAL and INT, and is therefore only
// fit for AddRecord, which adds the base and the key prefix.
#define SUB(rec, m, isInt) {#m, {offsetof(rec, m), isInt}}

// The order of this list is the order of the lines in the dump and of the keys in CalcDumpKeys.
// Reading looks keys up by name, so there the order only decides which bad key is reported first.
const std::vector<TDumpMember> &Members()
{
    // Built once, on the first call, and shared by reference afterwards.
    static const std::vector<TDumpMember> members = [] {
        std::vector<TDumpMember> v = {
            REAL(simu_p.time_max1), REAL(simu_p.K_time), REAL(simu_p.E_time), REAL(simu_p.dt0), INT(simu_p.jout),
            INT(simu_p.CYL_N), REAL(simu_p.t_req), INT(simu_p.DDTT), INT(simu_p.M1), INT(simu_p.Ig),
            INT(simu_p.Ip), INT(simu_p.ISddtt), REAL(simu_p.k05), REAL(simu_p.dt_C), REAL(simu_p.k20),
            REAL(simu_p.dt_min), REAL(simu_p.dt_max), REAL(simu_p.K_A0h), REAL(simu_p.K_A0r), REAL(simu_p.K_A0c),
            REAL(simu_p.K_Vmh), REAL(simu_p.K_Vmr), REAL(simu_p.K_Vmc), REAL(simu_p.K_Secc), REAL(simu_p.qukpa),
            REAL(simu_p.Stik), INT(simu_p.N800), REAL(simu_p.la01), REAL(simu_p.la02), REAL(simu_p.tubLC)};
        // The array is addressed as six rows of six doubles, with the second index running
        // fastest. Keys count from 1 and storage from 0, hence the subtractions: [2,3] is element
        // (2 - 1) * 6 + 3 - 1 = 8, which lies 8 doubles past the start of tubLL.
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j)
                v.push_back({QStringLiteral("simu_p.tubLL[%1,%2]").arg(i).arg(j),
                             offsetof(TTolm1Data, simu_p.tubLL) + sizeof(double) * std::size_t((i - 1) * 6 + j - 1),
                             false});
        v.insert(v.end(), {INT(simu_p.nn0), REAL(simu_p.nn1), REAL(simu_p.t_err), INT(simu_p.N_CAL),
                           INT(simu_p.N_CUS), INT(simu_p.quk0), REAL(simu_p.l0), INT(simu_p.spd0), REAL(simu_p.l1),
                           INT(simu_p.quk1), REAL(simu_p.l2), INT(simu_p.spd1), REAL(simu_p.l3),
                           INT(simu_p.IS_ExternalCall)});
        v.insert(v.end(),
                 {INT(cyl_p.IStype),   INT(cyl_p.IScusion), INT(cyl_p.ISdual),   REAL(cyl_p.D1),
                  REAL(cyl_p.D2),      REAL(cyl_p.Lst),     REAL(cyl_p.M1),      REAL(cyl_p.alpha),
                  REAL(cyl_p.M2),      REAL(cyl_p.F),       REAL(cyl_p.Fs),      REAL(cyl_p.Fq),
                  REAL(cyl_p.c),       REAL(cyl_p.niu),     REAL(cyl_p.K1),      REAL(cyl_p.K2),
                  REAL(cyl_p.Fk),      REAL(cyl_p.Se_in_h), REAL(cyl_p.Se_out_h), REAL(cyl_p.b_in_h),
                  REAL(cyl_p.b_out_h), REAL(cyl_p.A0_h),    REAL(cyl_p.Vm_h),    REAL(cyl_p.h_h),
                  REAL(cyl_p.SeC_h),   INT(cyl_p.ele_h),    INT(cyl_p.eleN_h),   REAL(cyl_p.Se_in_r),
                  REAL(cyl_p.Se_out_r), REAL(cyl_p.b_in_r), REAL(cyl_p.b_out_r), REAL(cyl_p.A0_r),
                  REAL(cyl_p.Vm_r),    REAL(cyl_p.h_r),     REAL(cyl_p.SeC_r),   INT(cyl_p.ele_r),
                  INT(cyl_p.eleN_r),   REAL(cyl_p.d_ch),    REAL(cyl_p.d_cr),    REAL(cyl_p.l_c),
                  REAL(cyl_p.lv_ch),   REAL(cyl_p.lv_cr),   REAL(cyl_p.Se_ch),   REAL(cyl_p.Se_cr),
                  REAL(cyl_p.b_ch),    REAL(cyl_p.b_cr),    REAL(cyl_p.Se_ch3),  REAL(cyl_p.Se_cr3),
                  REAL(cyl_p.b_ch3),   REAL(cyl_p.b_cr3),   REAL(cyl_p.Se_cch),  REAL(cyl_p.Se_ccr),
                  REAL(cyl_p.Se_dh),   REAL(cyl_p.Se_dr),   REAL(cyl_p.b_dh),    REAL(cyl_p.b_dr)});
        v.insert(v.end(), {REAL(sol_p.dePtoA1), REAL(sol_p.dePtoB1), REAL(sol_p.Se_in), REAL(sol_p.b_in),
                           REAL(sol_p.Se_out), REAL(sol_p.b_out), REAL(sol_p.SeC_A), REAL(sol_p.SeC_B),
                           INT(sol_p.HaveQSN)});
        // For i = 1 the keys begin with "spd_p[2]." and the base moves on by one whole TTolmSpdP,
        // to the second element. The loops for the other repeated records work the same way.
        for (int i = 0; i < 2; ++i)
            AddRecord<TTolmSpdP>(v, QStringLiteral("spd_p[%1].").arg(i + 1),
                                 offsetof(TTolm1Data, spd_p) + sizeof(TTolmSpdP) * std::size_t(i),
                                 {SUB(TTolmSpdP, inORout, true), SUB(TTolmSpdP, hedORrod, true),
                                  SUB(TTolmSpdP, Se_che, false), SUB(TTolmSpdP, b_che, false),
                                  SUB(TTolmSpdP, Se_ori, false), SUB(TTolmSpdP, b_ori, false),
                                  SUB(TTolmSpdP, SeC_c, false), SUB(TTolmSpdP, SeC_v, false),
                                  SUB(TTolmSpdP, ele_val, true), SUB(TTolmSpdP, eleN_v, true),
                                  SUB(TTolmSpdP, k, false)});
        for (int i = 0; i < 2; ++i)
            AddRecord<TTolmQukP>(v, QStringLiteral("quk_p[%1].").arg(i + 1),
                                 offsetof(TTolm1Data, quk_p) + sizeof(TTolmQukP) * std::size_t(i),
                                 {SUB(TTolmQukP, hedORrod, true), SUB(TTolmQukP, Se_in, false),
                                  SUB(TTolmQukP, b_in, false), SUB(TTolmQukP, Se_out, false),
                                  SUB(TTolmQukP, b_out, false), SUB(TTolmQukP, SeC_c, false),
                                  SUB(TTolmQukP, SeC_v, false), SUB(TTolmQukP, ele_val, true),
                                  SUB(TTolmQukP, eleN_v, true)});
        for (int i = 0; i < 2; ++i)
            AddRecord<TTolmAsvP>(v, QStringLiteral("asv_p[%1].").arg(i + 1),
                                 offsetof(TTolm1Data, asv_p) + sizeof(TTolmAsvP) * std::size_t(i),
                                 {SUB(TTolmAsvP, hedORrod, true), SUB(TTolmAsvP, Se_in, false),
                                  SUB(TTolmAsvP, b_in, false), SUB(TTolmAsvP, Se_out, false),
                                  SUB(TTolmAsvP, b_out, false), SUB(TTolmAsvP, SeC_c, false),
                                  SUB(TTolmAsvP, SeC_v, false), SUB(TTolmAsvP, ele_val, true),
                                  SUB(TTolmAsvP, eleN_v, true), SUB(TTolmAsvP, k, false)});
        v.insert(v.end(), {REAL(qsn_p.Se_ori), REAL(qsn_p.b_ori), REAL(qsn_p.k), REAL(con_p.Se_ori),
                           REAL(con_p.b_ori)});
        for (int i = 0; i < 4; ++i)
            AddRecord<TTolmTubP>(v, QStringLiteral("tub_p[%1].").arg(i + 1),
                                 offsetof(TTolm1Data, tub_p) + sizeof(TTolmTubP) * std::size_t(i),
                                 {SUB(TTolmTubP, hedORrod, true), SUB(TTolmTubP, ISsteeltub, true),
                                  SUB(TTolmTubP, d, false), SUB(TTolmTubP, L, false),
                                  SUB(TTolmTubP, ele_val, true), SUB(TTolmTubP, eleN_v, true)});
        v.insert(v.end(), {INT(sys_p.N_spd), INT(sys_p.N_quk), INT(sys_p.N_asv), INT(sys_p.N_tub), REAL(sys_p.ps),
                           REAL(sys_p.Ta), INT(sys_p.deruORmodoru), INT(sys_p.WokeType)});
        v.insert(v.end(), {REAL(ExGrp.Data1), REAL(ExGrp.Data2), REAL(ExGrp.Data3), REAL(ExGrp.Data4),
                           REAL(ExGrp.Data5), REAL(ExGrp.Data6)});
        // Members that sit directly in TTolm1Data have no prefix. Some share their last name with
        // a nested one, such as Ta with sys_p.Ta and tubLC with simu_p.tubLC; the full path keeps
        // those keys distinct.
        v.insert(v.end(),
                 {INT(tando),      INT(hukudo),     INT(tanh),       INT(tanr),      REAL(time_max),
                  REAL(time_max0), REAL(tt),        REAL(dt),        REAL(tub_dtt),  REAL(pst_dtt),
                  REAL(sol_dtt_c), REAL(sol_dtt_d), REAL(cyl_dtt_h), REAL(cyl_dtt_r), REAL(total_dtt),
                  REAL(cal_ts),    REAL(cal_tt),    INT(tubNC),      REAL(tubLC),    REAL(tubL),
                  REAL(tubLmin),   INT(NoutA),      INT(Nout),       INT(Nout0),     REAL(sts_sin),
                  REAL(Se_IN),     REAL(Se_OUT),    REAL(valid_area), REAL(stp),     REAL(Lstp),
                  REAL(Rstp),      REAL(stx),       REAL(Lstx),      REAL(Rstx),     REAL(sts),
                  REAL(Lsts),      REAL(Rsts),      REAL(stf),       REAL(Lstf),     REAL(Rstf),
                  REAL(Lv_m),      REAL(Rv_m),      REAL(v_max),     REAL(Lv_max),   REAL(Rv_max),
                  REAL(v_end),     REAL(Lv_end),    REAL(Rv_end),    REAL(p_end),    REAL(Lp_end),
                  REAL(Rp_end),    REAL(a_max),     REAL(La_max),    REAL(Ra_max),   REAL(p_max),
                  REAL(Lp_max),    REAL(Rp_max),    REAL(G_max),     REAL(LG_max),   REAL(RG_max),
                  REAL(LQ_c),      REAL(RQ_c),      REAL(LQ_rq),     REAL(RQ_rq),    REAL(LQ_rv),
                  REAL(RQ_rv),     REAL(v_max0),    REAL(a_max0),    REAL(p_max0),   INT(N_ERR),
                  INT(M2h),        INT(M2r),        INT(N2h),        INT(N2r),       INT(Nh),
                  INT(Nr),         REAL(ni),        REAL(Ta),        REAL(n),        REAL(RT),
                  INT(CuCa1),      INT(CuCa2),      INT(CuCa3),      INT(CuCa4),     INT(size),
                  INT(N_sol_tub),  REAL(dp),        REAL(g0),        REAL(dp1),      REAL(dp2),
                  REAL(g1),        REAL(g2),        INT(x1),         INT(x2),        INT(x3),
                  REAL(y1),        REAL(y2),        REAL(y3),        INT(CorSe),     REAL(Ta0),
                  REAL(ro0),       INT(GraphCtr)});
        // These belong to the speed-controller and system records but come
        // after GraphCtr in the file.
        for (int i = 0; i < 2; ++i)
            AddRecord<TTolmSpdP>(v, QStringLiteral("spd_p[%1].").arg(i + 1),
                                 offsetof(TTolm1Data, spd_p) + sizeof(TTolmSpdP) * std::size_t(i),
                                 {SUB(TTolmSpdP, C_left, false), SUB(TTolmSpdP, b_left, false),
                                  SUB(TTolmSpdP, C_right, false), SUB(TTolmSpdP, b_right, false),
                                  SUB(TTolmSpdP, CompositionPosition, true)});
        v.insert(v.end(), {REAL(sys_p.pr), INT(sys_p.RegulatorPosition), INT(sys_p.flag_DorC)});
        return v;
    }();
    return members;
}

#undef REAL
#undef INT
#undef SUB

// Views the structure as bytes so that table offsets can be added directly. Values are then moved
// with memcpy instead of through a cast pointer, which avoids aliasing and alignment trouble.
const unsigned char *Bytes(const TTolm1Data &d) { return reinterpret_cast<const unsigned char *>(&d); }
unsigned char *Bytes(TTolm1Data &d) { return reinterpret_cast<unsigned char *>(&d); }

// Accepts the words NAN, INF and -INF in either case, with blanks around them, before handing
// other text to the number parser. This lets a calculation result that is not finite be read back
// instead of failing the whole dump.
bool ReadReal(const QString &text, double &value)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("NAN"), Qt::CaseInsensitive) == 0) {
        value = std::nan("");
        return true;
    }
    if (t.compare(QLatin1String("INF"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("-INF"), Qt::CaseInsensitive) == 0) {
        value = t.startsWith('-') ? -HUGE_VAL : HUGE_VAL;
        return true;
    }
    return TryStrToFloat(t, value);
}

} // namespace

const QStringList &CalcDumpKeys()
{
    static const QStringList keys = [] {
        QStringList k;
        for (const TDumpMember &m : Members())
            k << m.Key;
        // Last here, as it is the last line BuildCalcDump writes.
        k << QLatin1String(StemKey);
        return k;
    }();
    return keys;
}

// Gives the section header, then one line for each table entry in table order, then the stem. The
// stem is written as given, without quoting.
QStringList BuildCalcDump(const TTolm1Data &d, const QString &stem)
{
    QStringList lines;
    lines.reserve(CalcDumpLineCount);
    lines << QLatin1Char('[') + QLatin1String(CalcDumpSection) + QLatin1Char(']');
    for (const TDumpMember &m : Members()) {
        if (m.Integer) {
            std::int32_t i = 0;
            // Copies exactly four bytes, the width the Integer flag promises.
            std::memcpy(&i, Bytes(d) + m.Offset, sizeof i);
            lines << m.Key + QLatin1Char('=') + QString::number(i);
        } else {
            double x = 0;
            std::memcpy(&x, Bytes(d) + m.Offset, sizeof x);
            lines << m.Key + QLatin1Char('=') + FloatToStrExact(x);
        }
    }
    lines << QLatin1String(StemKey) + QLatin1Char('=') + stem;
    return lines;
}

// All or nothing: the first key that is absent or does not parse ends the reading with false, its
// name goes to badKey if that is not null, and d keeps its old contents.
bool ReadCalcDump(const TIniFile &ini, TTolm1Data &d, QString *badKey)
{
    const QString section = QLatin1String(CalcDumpSection);
    // Starts from d rather than from a blank structure, so that anything the table does not name
    // keeps its present value after the final copy.
    TTolm1Data read = d;
    for (const TDumpMember &m : Members()) {
        const QString text = ini.ReadString(section, m.Key, QString());
        // A missing key yields the empty default from ReadString, the same as a key with nothing
        // after the equals sign, so presence is asked separately.
        bool ok = ini.ValueExists(section, m.Key);
        if (ok && m.Integer) {
            int i = 0;
            ok = TryStrToWhole(text, i);
            // Narrowed to the stored width before copying. The copy happens even if parsing
            // failed, but it only touches the working structure, which is dropped in that case.
            const std::int32_t v = i;
            std::memcpy(Bytes(read) + m.Offset, &v, sizeof v);
        } else if (ok) {
            double x = 0;
            ok = ReadReal(text, x);
            std::memcpy(Bytes(read) + m.Offset, &x, sizeof x);
        }
        if (!ok) {
            if (badKey)
                *badKey = m.Key;
            return false;
        }
    }
    // Reached only when all table keys have been read, so the caller never sees a half-filled
    // structure.
    std::memcpy(Bytes(d), Bytes(read), sizeof(TTolm1Data));
    return true;
}

// Works each number out again from the wizard record, with its change of unit, and compares it
// with the stored one. A STROKE of 250, for instance, must match a cyl_p.Lst of 0.25. The first
// mismatch in table order is named in badKey, if given.
bool CalcDumpTellsRecord(const TTolm1Data &d, const TWizRec &w, QString *badKey)
{
    // member, the number the fill makes of the record field
    const std::pair<const char *, std::pair<double, double>> members[] = {
        {"sys_p.ps", {d.sys_p.ps, (w.PRESSUE + 0.1) * 1e6}},
        {"sys_p.Ta", {d.sys_p.Ta, w.TEMPERRURE + 273.15}},
        {"cyl_p.Lst", {d.cyl_p.Lst, w.STROKE * 1e-3}},
        {"cyl_p.alpha", {d.cyl_p.alpha, w.ANGLE}},
        {"cyl_p.M2", {d.cyl_p.M2, w.WEIGHT}},
        {"cyl_p.F", {d.cyl_p.F, w.POWER}},
        {"cyl_p.niu", {d.cyl_p.niu, w.CFT_STA}},
    };
    for (const auto &[key, numbers] : members) {
        const auto [stored, fill] = numbers;
        // The allowance is relative, to absorb rounding in the text and the unit change, plus a
        // tiny absolute part so that values at or near zero can match. With PRESSUE 0.5 the fill
        // is about 600000 and the allowance about 0.0006. A NaN on either side makes the
        // comparison false and so counts as a mismatch.
        if (std::fabs(stored - fill) <= 1e-9 * std::max(std::fabs(stored), std::fabs(fill)) + 1e-12)
            continue;
        if (badKey)
            *badKey = QLatin1String(key);
        return false;
    }
    return true;
}

bool WriteCalcDumpFile(const QStringList &lines)
{
    // The join puts line ends only between lines, so the last line gets its own.
    return SaveTextFileAtomic(ParameterDumpName(), lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}
