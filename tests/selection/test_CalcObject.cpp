#include "CalcFixture.h"
#include "TestVEKService.h"
#include "UCalcResult.h"
#include "UCalcService.h"
#include "UMessageText.h"
#include "UPackedRecord.h"
#include "TestPacked.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include <zlib.h>

namespace {

std::vector<TTolmTrendRecord> Records(const QByteArray &bytes)
{
    std::vector<TTolmTrendRecord> out(std::size_t(bytes.size()) / sizeof(TTolmTrendRecord));
    std::memcpy(out.data(), bytes.constData(), out.size() * sizeof(TTolmTrendRecord));
    return out;
}

// The wizard's calculation through the service: a trial run, then the shown
// run, a fill before each; the trend and summary read when it ends with 0.
TCylinderCalcResult Characteristic(const TWizRec &w, TTrendPick trend = TTrendPick::Wizard)
{
    TCylinderCalcCase c;
    c.Wiz = w;
    c.Kind = TCylinderCalcKind::Characteristic;
    c.Trend = trend;
    return RunCylinderCalc(c);
}

// One run of the kind with the service's own fill, the trend not read.
TCylinderCalcResult RunCase(const TWizRec &w, TCylinderCalcKind kind = TCylinderCalcKind::Characteristic)
{
    TCylinderCalcCase c;
    c.Wiz = w;
    c.Kind = kind;
    return RunCylinderCalc(c);
}

// ------------------------------------------------------------ the standard case

// Hand calculation of the meter-out speed, from the physics of the circuit:
// while the piston runs at constant speed the rod chamber is exhausted
// through the speed controller's needle, the tube and the valve with its
// silencer. The rod-side pressure holds the piston against the head-side
// force (about 0.63 MPa absolute), far above atmosphere / b, so the exhaust
// path is choked; the mass flow of a choked path of conductance C is
// C p rho0 sqrt(T0/T), and the volume it takes out of the chamber per
// second is that over the chamber's density p / (R T):
//     v A_rod = C rho0 R sqrt(T0 T)        (independent of p)
// Conductances in dm3/(s bar) (1 dm3/(s bar) = 1e-8 m3/(s Pa)), in series
// by adding reciprocal squares:
//     needle      2.4 x 20 % = 0.48
//     valve EA    3.3
//     silencer    5.5 (fully open)
//     tube        7.2 mm x 0.5 m: area 40.72 mm2 / sqrt(0.02 x 500/7.2 + 1)
//                 = 26.34 mm2, C = area / 5 = 5.27
//     together    0.4713
// A_rod = (40^2 - 16^2) pi/4 = 1055.6 mm2; rho0 = 1.185 kg/m3, R = 287,
// T = T0 = 293.15 K:
//     v = 0.4713e-8 x 1.185 x 287 x 293.15 / 1055.6e-6 = 0.445 m/s.
// The estimate leaves out the tube's pressure waves and the library's way of
// composing the path; 8 % covers both.
constexpr double kHandSpeed = 0.445;
constexpr double kHandTolerance = 0.08;

TEST_F(CalcFixture, Standard40mmCaseEndsWithMessage0AndTheHandCalculatedSpeed)
{
    MakeCalcObject();
    const TWizRec w = StandardCase();
    ASSERT_EQ(ctrl.RunChrstCalc1(CalcObject, w), -200);
    // The controller's folder is not the test program's, where the library
    // writes: the read must still find the file.
    ASSERT_NE(ctrl.ExeDir, QCoreApplication::applicationDirPath() + "/");
    const QString file = ctrl.TrendFilePath(w.WriteFileName.Get());
    const TCylinderCalcResult res = Characteristic(w);
    ASSERT_EQ(res.Code, 0);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    EXPECT_TRUE(res.TrendRead);
    EXPECT_FALSE(QFile::exists(file)) << "read, then deleted";
    QBuffer trend, summary;
    SetStreamBytes(trend, res.Trend);
    SetStreamBytes(summary, res.Summary);

    const auto recs = Records(trend.buffer());
    ASSERT_GT(recs.size(), 100u);
    ASSERT_LE(recs.size(), 2047u);
    // The speeds once the start is over, before the stroke end.
    std::vector<double> plateau;
    for (const auto &r : recs)
        if (r.Data2 > 0.4 * 0.3 && r.Data2 < 0.95 * 0.3)
            plateau.push_back(r.Data3);
    ASSERT_FALSE(plateau.empty());
    std::sort(plateau.begin(), plateau.end());
    const double v = plateau[plateau.size() / 2];
    EXPECT_NEAR(v, kHandSpeed, kHandSpeed * kHandTolerance);

    // The summary: the extend values, then stf and p_end.
    ASSERT_EQ(summary.size(), 88);
    double s[11];
    std::memcpy(s, summary.buffer().constData(), sizeof s);
    EXPECT_EQ(s[0], Val(CalcObject->Lsts));
    EXPECT_EQ(s[4], Val(CalcObject->Lv_end));
    EXPECT_EQ(s[9], Val(CalcObject->stf));
    // Stroke time about stroke / speed (the start runs a little faster while
    // the rod chamber is compressed to its running pressure).
    EXPECT_NEAR(s[0], 0.3 / kHandSpeed, 0.3 / kHandSpeed * 0.15);
    EXPECT_GE(s[3], v) << "largest speed";
}

// ------------------------------------------------------------ the fill

TEST_F(CalcFixture, FillWritesConditionsConstantsAndCatalogueRowsInLibraryUnits)
{
    TCountingView view;
    CalcObject = &view;
    TWizRec w = StandardCase();
    ASSERT_TRUE(RunCase(w).Filled);
    const TTolm1Data &d = view.Data();
    EXPECT_DOUBLE_EQ(Val(d.sys_p.ps), 600000.0);
    EXPECT_DOUBLE_EQ(Val(d.sys_p.Ta), 293.15);
    EXPECT_EQ(Val(d.sys_p.deruORmodoru), 1);
    EXPECT_EQ(Val(d.sys_p.WokeType), 1);
    EXPECT_DOUBLE_EQ(Val(d.simu_p.t_req), 0.9) << "T_C1 0.9 x T_C0 1.0 x 1 s";
    EXPECT_EQ(Val(d.simu_p.CYL_N), 0);
    EXPECT_EQ(Val(d.simu_p.N_CAL), 2);
    // Constants (the catalogue's one row) and fixed values.
    EXPECT_EQ(Val(d.simu_p.N800), 800);
    EXPECT_DOUBLE_EQ(Val(d.simu_p.dt_max), 5e-4);
    EXPECT_EQ(Val(d.CorSe), 1);
    EXPECT_DOUBLE_EQ(Val(d.ro0), 1.185);
    EXPECT_EQ(Val(d.simu_p.jout), 10);
    EXPECT_EQ(Val(d.simu_p.IS_ExternalCall), 1);
    EXPECT_DOUBLE_EQ(Val(d.simu_p.tubLL[5][0]), 3.0);
    EXPECT_DOUBLE_EQ(Val(d.simu_p.tubLL[0][5]), 20.0);
    // Cylinder row 6: XD2 40/16, C03, piston 0.24 kg + rod 0.00158 kg/mm.
    EXPECT_DOUBLE_EQ(Val(d.cyl_p.D1), 0.040);
    EXPECT_DOUBLE_EQ(Val(d.cyl_p.D2), 0.016);
    EXPECT_DOUBLE_EQ(Val(d.cyl_p.Lst), 0.3);
    EXPECT_DOUBLE_EQ(Val(d.cyl_p.M1), 0.00158 * 300 + 0.24);
    EXPECT_DOUBLE_EQ(Val(d.cyl_p.M2), 5.0);
    EXPECT_DOUBLE_EQ(Val(d.cyl_p.niu), 0.2);
    EXPECT_DOUBLE_EQ(Val(d.cyl_p.Se_in_r), 2.0e-6);
    EXPECT_DOUBLE_EQ(Val(d.cyl_p.A0_r), 950e-6);
    // Valve 5, silencer 3, speed controllers 8, tube 4.
    EXPECT_DOUBLE_EQ(Val(d.sol_p.dePtoA1), 0.012);
    EXPECT_DOUBLE_EQ(Val(d.sol_p.Se_out), 3.3e-6);
    EXPECT_EQ(Val(d.sol_p.HaveQSN), 1);
    EXPECT_DOUBLE_EQ(Val(d.qsn_p.Se_ori), 5.5e-6);
    EXPECT_DOUBLE_EQ(Val(d.qsn_p.k), 1.0);
    EXPECT_EQ(Val(d.spd_p[0].inORout), -1) << "TYPE_CONTROL 0: meter-out";
    EXPECT_DOUBLE_EQ(Val(d.spd_p[0].Se_ori), 2.4e-6);
    EXPECT_DOUBLE_EQ(Val(d.spd_p[0].k), 0.2);
    EXPECT_EQ(Val(d.spd_p[1].hedORrod), 1);
    EXPECT_DOUBLE_EQ(Val(d.tub_p[0].d), 0.0072);
    EXPECT_DOUBLE_EQ(Val(d.tub_p[0].L), 0.5);
    EXPECT_DOUBLE_EQ(Val(d.tub_p[1].L), 0.5);
    EXPECT_EQ(Val(d.sys_p.N_tub), 2);

    // A one-line head-side circuit (sides 2): the R controller's row comes
    // first with its opening, the L controller's row second with the R
    // opening.
    {
        TWizRec one = w;
        one.CYLINDER_CTG.Set("C01");
        one.SelectCylinderID = 56;
        one.SelectSPD_RID = 8;   // XSE0310: controlled path 2.4
        one.SelectSPD_LID = 2;   // XSE0106: 0.7
        one.KAIDO_SPDR = 30;
        one.KAIDO_SPDL = 50;
        ASSERT_TRUE(RunCase(one).Filled);
        EXPECT_DOUBLE_EQ(Val(d.spd_p[0].Se_ori), 2.4e-6);
        EXPECT_DOUBLE_EQ(Val(d.spd_p[0].k), 0.3);
        EXPECT_DOUBLE_EQ(Val(d.spd_p[1].Se_ori), 0.7e-6);
        EXPECT_DOUBLE_EQ(Val(d.spd_p[1].k), 0.3);
    }
    // No silencer: none in the path either.
    w.SelectSilenserID = 0;
    ASSERT_TRUE(RunCase(w).Filled);
    EXPECT_EQ(Val(d.sol_p.HaveQSN), 0);
    EXPECT_EQ(Val(d.qsn_p.Se_ori), 0.0);
    // No stroke time: t_req exactly 1000.
    w.STROKE_TIME = 0;
    ASSERT_TRUE(RunCase(w).Filled);
    EXPECT_EQ(Val(d.simu_p.t_req), 1000.0);
    // Cylinder "C05" rows carry the moving part's weights (row 136: XG2 40).
    w.SelectCylinderID = 136;
    ASSERT_TRUE(RunCase(w).Filled);
    QSqlQuery q(ctrl.Gateway->DataModule()->ADOConnection());
    ASSERT_TRUE(q.exec("select UNIT_WEIGHT_MOVE, WEIGHT_MOVE from M_CYLINDER where ID=136") && q.next());
    EXPECT_DOUBLE_EQ(Val(d.cyl_p.M1), q.value(0).toDouble() * 300 + q.value(1).toDouble());
    CalcObject = nullptr;
}

TEST_F(CalcFixture, ModesOtherThan0LeaveTheValvePathButWriteTheFixedMembersAndConnections)
{
    TCountingView view;
    CalcObject = &view;
    view.sol_p.Se_in = 123.0;
    view.tub_p[0].L = 7.0;
    view.simu_p.tubLL[2][2] = -1.0;
    view.sys_p.N_tub = 9;
    // The sizing's cylinder run fills with mode 1, its valve-path run with 5.
    for (const int mode : {1, 5}) {
        ASSERT_TRUE(RunCase(StandardCase(), mode == 1 ? TCylinderCalcKind::Cylinder : TCylinderCalcKind::ValvePath).Filled);
        EXPECT_EQ(Val(view.sol_p.Se_in), 123.0);
        EXPECT_EQ(Val(view.tub_p[0].L), 7.0);
        EXPECT_DOUBLE_EQ(Val(view.simu_p.tubLL[2][2]), 0.2);
        EXPECT_EQ(Val(view.sys_p.N_tub), 2) << "connections written";
        EXPECT_EQ(Val(view.simu_p.CYL_N), mode);
    }
    // Constants only (mode -1): no connections either.
    view.sys_p.N_tub = 9;
    ASSERT_TRUE(FillCalcObjectIn(ctrl, view.Data(), -1, 0, StandardCase(), {1, 0, 0, 0, 0}));
    EXPECT_EQ(Val(view.sys_p.N_tub), 9);
    CalcObject = nullptr;
}

TEST_F(CalcFixture, TubePiecesFollowTheSpeedControllerPositions)
{
    TCountingView view;
    CalcObject = &view;
    struct Case
    {
        const char *cyl, *quick;
        double spL, lenL, spR, lenR;
        int cylinderRow;
        double L[4];
    };
    const Case cases[] = {
        // Controllers in the lines: each line in two pieces, L line first.
        {"C03", "K01", 200, 500, 100, 400, 6, {0.2, 0.3, 0.1, 0.3}},
        // The controller at the line's far end: one piece of the whole line.
        {"C03", "K01", 500, 500, 0, 400, 6, {0.5, 0.4, 0, 0}},
        // Single acting, head chamber only (row 56, C01): no L-line tube.
        {"C01", "K01", 0, 500, 0, 400, 56, {0.4, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        TWizRec w = StandardCase();
        w.CYLINDER_CTG.Set(c.cyl);
        w.QUICK_CTG.Set(c.quick);
        w.SPDCONT_L = c.spL;
        w.LENGTH_L = c.lenL;
        w.SPDCONT_R = c.spR;
        w.LENGTH_R = c.lenR;
        w.SPLOC_L = w.SPLOC_R = 1;
        w.SelectCylinderID = c.cylinderRow;
        ASSERT_TRUE(RunCase(w).Filled) << c.cyl;
        for (int i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ(Val(view.tub_p[i].L), c.L[i]) << c.cyl << " " << c.spL << " piece " << i;
    }
    CalcObject = nullptr;
}

// ------------------------------------------------------------ connections

struct TopologyCase
{
    const char *cyl, *quick, *spd;
    int locL, locR, spdL;
    // Expected: ele_h/eleN_h, ele_r/eleN_r, spd1 side/ele/n, spd2 side/ele/n, N counts.
    int h[2], r[2], s1[3], s2[3], n[4];
    const char *what;
};

TEST(CalcTopology, MembersByCircuitCodesAndPositions)
{
    const TopologyCase cases[] = {
        {"C03", "K01", "S03", 0, 0, 8, {3, 1}, {3, 0}, {-1, 9, 0}, {1, 9, 1}, {2, 0, 0, 2}, "both at the ports"},
        {"C03", "K01", "S03", 1, 1, 8, {9, 2}, {9, 0}, {-1, 9, 1}, {1, 9, 3}, {2, 0, 0, 4}, "both in the lines"},
        {"C03", "K01", "S03", 2, 0, 8, {3, 1}, {9, 0}, {-1, 2, 0}, {1, 9, 1}, {2, 0, 0, 2}, "L at the valve"},
        {"C03", "S01", "S01", 0, 0, 0, {9, 1}, {9, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0, 2}, "no controller"},
        {"C03", "K02", "S03", 1, 0, 8, {4, 0}, {9, 0}, {-1, 9, 1}, {0, 0, 0}, {1, 1, 0, 3}, "quick exhaust head"},
        {"C05", "K05", "S03", 0, 2, 8, {9, 1}, {4, 0}, {1, 2, 0}, {0, 0, 0}, {1, 0, 1, 2}, "asv rod side"},
        {"C01", "S01", "S01", 0, 0, 0, {9, 0}, {0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0, 1}, "one line head"},
        {"C02", "S01", "S01", 0, 0, 0, {0, 0}, {9, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0, 1}, "one line rod"},
        {"C02", "K01", "S03", 1, 0, 8, {0, 0}, {9, 0}, {-1, 9, 1}, {0, 0, 0}, {1, 0, 0, 2}, "one line, L controller"},
        {"C01", "K01", "S03", 0, 2, 0, {9, 0}, {0, 0}, {1, 2, 0}, {0, 0, 0}, {1, 0, 0, 1}, "one line, R controller"},
        {"C001", "K03", "S03", 2, 0, 8, {0, 0}, {4, 0}, {-1, 2, 0}, {0, 0, 0}, {1, 1, 0, 1}, "C001 sorts below C02"},
    };
    for (const TopologyCase &c : cases) {
        TTolm1Data d{};
        TWizRec w;
        w.CYLINDER_CTG.Set(c.cyl);
        w.QUICK_CTG.Set(c.quick);
        w.SPDCONT_CTG.Set(c.spd);
        w.SPLOC_L = c.locL;
        w.SPLOC_R = c.locR;
        w.SelectSPD_LID = c.spdL;
        ASSERT_TRUE(BuildCalcTopology(d, w)) << c.what;
        EXPECT_EQ(Val(d.cyl_p.ele_h), c.h[0]) << c.what;
        EXPECT_EQ(Val(d.cyl_p.eleN_h), c.h[1]) << c.what;
        EXPECT_EQ(Val(d.cyl_p.ele_r), c.r[0]) << c.what;
        EXPECT_EQ(Val(d.cyl_p.eleN_r), c.r[1]) << c.what;
        EXPECT_EQ(Val(d.spd_p[0].hedORrod), c.s1[0]) << c.what;
        EXPECT_EQ(Val(d.spd_p[0].ele_val), c.s1[1]) << c.what;
        EXPECT_EQ(Val(d.spd_p[0].eleN_v), c.s1[2]) << c.what;
        EXPECT_EQ(Val(d.spd_p[1].hedORrod), c.s2[0]) << c.what;
        EXPECT_EQ(Val(d.spd_p[1].ele_val), c.s2[1]) << c.what;
        EXPECT_EQ(Val(d.spd_p[1].eleN_v), c.s2[2]) << c.what;
        EXPECT_EQ(Val(d.sys_p.N_spd), c.n[0]) << c.what;
        EXPECT_EQ(Val(d.sys_p.N_quk), c.n[1]) << c.what;
        EXPECT_EQ(Val(d.sys_p.N_asv), c.n[2]) << c.what;
        EXPECT_EQ(Val(d.sys_p.N_tub), c.n[3]) << c.what;
    }
    // The quick-exhaust element's own link.
    TTolm1Data d{};
    TWizRec w;
    w.CYLINDER_CTG.Set("C03");
    w.QUICK_CTG.Set("K02");
    w.SPDCONT_CTG.Set("S03");
    w.SPLOC_L = 1;
    ASSERT_TRUE(BuildCalcTopology(d, w));
    EXPECT_EQ(Val(d.quk_p[0].hedORrod), 1);
    EXPECT_EQ(Val(d.quk_p[0].ele_val), 9);
    EXPECT_EQ(Val(d.quk_p[0].eleN_v), 2);
    EXPECT_EQ(Val(d.tub_p[2].hedORrod), 1);
    EXPECT_EQ(QuickExhaustClass(w), 1);
    w.QUICK_CTG.Set("K01");
    EXPECT_EQ(QuickExhaustClass(w), 3);
    w.QUICK_CTG.Set("K04");
    EXPECT_EQ(QuickExhaustClass(w), 2);
    w.QUICK_CTG.Set("K0");
    EXPECT_EQ(QuickExhaustClass(w), 1) << "codes compare whole";
}

// ------------------------------------------------------------ failures stop the run

TEST_F(CalcFixture, SpeedControllerAtThePortOfAOneLineQuickExhaustCircuitEndsTheFillAndSkipsTheRun)
{
    TCountingView view;
    CalcObject = &view;
    view.sys_p.N_spd = 7;
    TWizRec w = StandardCase();
    w.CYLINDER_CTG.Set("C01");
    w.QUICK_CTG.Set("K02");
    w.SPLOC_R = 0;
    w.SelectCylinderID = 56;
    const TCylinderCalcResult r = RunCase(w);
    EXPECT_FALSE(r.Filled);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], MessageText("ERRMSG500"));
    EXPECT_EQ(Val(view.sys_p.N_spd), 7) << "counts left as they were";
    EXPECT_EQ(Val(view.cyl_p.ele_h), 4) << "the quick-exhaust port was written";
    EXPECT_EQ(r.Code, kCalcNotFilled);
    EXPECT_EQ(view.Runs, 0);
    CalcObject = nullptr;
}

TEST_F(CalcFixture, FailedCatalogueQueryEndsTheFillAndTheRunNeverUsesTheOldValues)
{
    TCountingView view;
    CalcObject = &view;
    const TWizRec w = StandardCase();
    // The service's fill, counted; failConstants makes the constants' fill
    // answer false after it has written them.
    int fills = 0;
    bool failConstants = false;
    TCylinderCalcCase c;
    c.Wiz = w;
    c.Kind = TCylinderCalcKind::Final;
    c.Fill = [&](TGolbalCtrl &g, TTolm1Data &o, int mode, int nCal, const TWizRec &rec, const TFillFlags &f) {
        ++fills;
        const bool ok = FillCalcObjectIn(g, o, mode, nCal, rec, f);
        return ok && !(failConstants && mode < 0);
    };
    // A good fill and run first.
    TCylinderCalcResult r = RunCylinderCalc(c);
    EXPECT_TRUE(r.Filled);
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(view.Runs, 1);
    EXPECT_EQ(fills, 2) << "the constants, then the groups";
    // Every run gets its own fill.
    EXPECT_EQ(RunCylinderCalc(c).Code, 0);
    EXPECT_EQ(fills, 4);
    EXPECT_EQ(view.Runs, 2);

    ASSERT_TRUE(Exec("ALTER TABLE M_TUBE RENAME TO M_TUBE_GONE"));
    view.sys_p.N_tub = 9;
    r = RunCylinderCalc(c);
    EXPECT_FALSE(r.Filled);
    EXPECT_EQ(Val(view.sys_p.N_tub), 9) << "nothing after the failed query is written";
    EXPECT_EQ(r.Code, kCalcNotFilled);
    EXPECT_EQ(view.Runs, 2);
    EXPECT_EQ(Messages, QStringList{MessageText("MSGCATALOGUETABLE").arg("M_TUBE")});

    // A good fill beside a failed one does not make up for it: the run is
    // skipped, the next good pair runs again.
    ASSERT_TRUE(Exec("ALTER TABLE M_TUBE_GONE RENAME TO M_TUBE"));
    failConstants = true;
    r = RunCylinderCalc(c);
    EXPECT_FALSE(r.Filled);
    EXPECT_EQ(r.Code, kCalcNotFilled);
    EXPECT_EQ(view.Runs, 2);
    failConstants = false;
    EXPECT_EQ(RunCylinderCalc(c).Code, 0);
    EXPECT_EQ(view.Runs, 3);
    CalcObject = nullptr;
}

// ------------------------------------------------------------ web mode = local mode

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The service's 164-byte result block of a cylinder calculation.
QByteArray Block164(const TTolm1Data &d)
{
    QByteArray b(165, '\0');
    b[0] = 1;
    char *p = b.data() + 1;
    WriteLE<int32_t>(p, 0, d.GraphCtr);
    const double values[] = {d.Lsts, d.Lstx, d.Lv_m, d.Lv_max, d.Lv_end, d.La_max, d.Lp_max, d.LQ_c, d.LQ_rv, d.Rsts,
                             d.Rstx, d.Rv_m, d.Rv_max, d.Rv_end, d.Ra_max, d.Rp_max, d.RQ_c, d.RQ_rv, d.stf, d.p_end};
    for (int k = 0; k < 20; ++k)
        WriteLE<double>(p, std::size_t(4 + 8 * k), values[k]);
    return b;
}

TEST_F(CalcFixture, WebModeAndLocalModeGiveByteIdenticalResults)
{
    const TWizRec w = StandardCase();
    const QString stem = w.WriteFileName.Get();

    // Local mode.
    MakeCalcObject();
    ASSERT_EQ(ctrl.RunChrstCalc1(CalcObject, w), -200);
    const TCylinderCalcResult local = Characteristic(w);
    ASSERT_EQ(local.Code, 0);
    QBuffer localTrend, localSummary;
    SetStreamBytes(localTrend, local.Trend);
    SetStreamBytes(localSummary, local.Summary);
    const QByteArray localBlock = Block164(CalcObject->Data());
    ctrl.FreeTolm1View(CalcObject);
    CalcObject = nullptr;

    // The service: the same fill and run on its own library object.
    QTemporaryDir serviceFiles;
    TTestVEKService service;
    service.FileFolder = serviceFiles.path();
    service.CalcHandler = [&](const QString &, const QByteArray &input, QByteArray &out) {
        TWizRec rec;
        if (!RecordFromBytes(input, rec, 1))
            return 5;
        CTOLMView1 *obj = ctrl.CreateTolm1View();
        const QByteArray name = rec.WriteFileName.Get().toLatin1();
        std::memcpy(obj->sys_p.WriteFileName, name.constData(), std::size_t(qMin<qsizetype>(name.size(), 32)));
        int result = -1;
        for (const int nCal : {0, 2}) {
            if (!FillCalcObjectIn(ctrl, obj->Data(), -1, 0, rec, {1, 0, 0, 0, 0}) ||
                !FillCalcObjectIn(ctrl, obj->Data(), 0, nCal, rec, {0, 1, 1, 1, 1}))
                break;
            result = obj->Simulation();
            if (result != 0)
                break;
        }
        out = Block164(obj->Data());
        ctrl.FreeTolm1View(obj);
        const QString written = QCoreApplication::applicationDirPath() + "/" + name + ".dat";
        QFile packed(serviceFiles.filePath(name + ".dat.dat"));
        if (packed.open(QIODevice::WriteOnly))
            packed.write(PackedResult(ReadAll(written)));
        QFile::remove(written);
        return result;
    };

    // Web mode: the record goes to the service, the results come back.
    QTemporaryDir webFolder;
    TGolbalCtrl web;
    web.ExeDir = webFolder.path() + "/";
    web.WebMode = true;
    web.Gateway = std::make_unique<TWrapVEKCOM_DML>();
    int login = 0, useProxy = 0;
    QString lang = "English", pw, user, port, address;
    ASSERT_TRUE(web.Gateway->ConnectService(service.WsdlUrl(), address, login, useProxy, lang, pw, user, port));
    GolbalCtrl = &web;
    CalcObject = web.CreateTolm1View();
    ASSERT_EQ(web.RunChrstCalc1(CalcObject, w), 0);
    ASSERT_TRUE(QFile::exists(webFolder.filePath(stem + ".dat")));
    // The service asks the web service again and reads what comes back.
    const TCylinderCalcResult remote = Characteristic(w);
    ASSERT_EQ(remote.Code, 0);
    EXPECT_TRUE(remote.Remote);
    QBuffer webTrend, webSummary;
    SetStreamBytes(webTrend, remote.Trend);
    SetStreamBytes(webSummary, remote.Summary);
    EXPECT_FALSE(QFile::exists(webFolder.filePath(stem + ".dat")));
    const QByteArray webBlock = Block164(CalcObject->Data());
    web.FreeTolm1View(CalcObject);
    CalcObject = nullptr;
    GolbalCtrl = &ctrl;

    EXPECT_GT(localTrend.size(), 100 * 48);
    EXPECT_EQ(webTrend.buffer(), localTrend.buffer());
    EXPECT_EQ(webSummary.buffer(), localSummary.buffer());
    EXPECT_EQ(webBlock, localBlock);
}

}  // namespace
