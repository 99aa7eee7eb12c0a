// The special circuits without their form: code offers, connection tables,
// the parameter dump and the trend reading.
#include "InterStopFixture.h"

#include "UIniFile.h"
#include "UMessageText.h"
#include "UWizRec.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <cstring>

namespace {

// Marks a member as not written. The expected strings below use only small numbers from -1 to 9,
// so 77 cannot be mistaken for a table result; a table that really wrote 77 would vanish from the
// description.
constexpr int32_t kUnset = 77;

// The connection members of an object whose members all started as kUnset,
// those written by the tables only.
QString Describe(const TTolm1Data &d)
{
    QStringList out;
    // Prints the pair as soon as one half was written, so a half-written pair shows up as 77 on
    // the other side instead of being hidden.
    auto pair = [&](const char *n, int32_t a, int32_t b) {
        if (a != kUnset || b != kUnset)
            out << QStringLiteral("%1=%2/%3").arg(QLatin1String(n)).arg(a).arg(b);
    };
    auto side = [&](const char *n, int32_t s) {
        if (s != kUnset)
            out << QStringLiteral("%1=%2").arg(QLatin1String(n)).arg(s);
    };
    pair("H", d.cyl_p.ele_h, d.cyl_p.eleN_h);
    pair("R", d.cyl_p.ele_r, d.cyl_p.eleN_r);
    for (int i = 0; i < 2; ++i) {
        const TTolmSpdP s = d.spd_p[i];
        pair(i == 0 ? "S1" : "S2", s.ele_val, s.eleN_v);
        side(i == 0 ? "s1" : "s2", s.hedORrod);
    }
    // Only the first quk_p and asv_p entries are described. A write to the second entry of either
    // array does not show in the string, although Unset marks both.
    const TTolmQukP q = d.quk_p[0];
    pair("Q1", q.ele_val, q.eleN_v);
    side("q1", q.hedORrod);
    const TTolmAsvP a = d.asv_p[0];
    pair("A1", a.ele_val, a.eleN_v);
    side("a1", a.hedORrod);
    for (int i = 0; i < 4; ++i) {
        const TTolmTubP t = d.tub_p[i];
        // The temporary byte array lives until the end of the full expression, so the pointer
        // stays valid for the whole call, and the lambda copies the text into its own string.
        pair(QStringLiteral("T%1").arg(i + 1).toLatin1().constData(), t.ele_val, t.eleN_v);
        side(QStringLiteral("t%1").arg(i + 1).toLatin1().constData(), t.hedORrod);
    }
    // N_spd alone decides whether the four counts appear. A table that sets it but skips another
    // count gives 77 in that place.
    if (d.sys_p.N_spd != kUnset)
        out << QStringLiteral("N=%1,%2,%3,%4").arg(d.sys_p.N_spd).arg(d.sys_p.N_quk).arg(d.sys_p.N_asv).arg(d.sys_p.N_tub);
    return out.join(QLatin1Char(' '));
}

TTolm1Data Unset()
{
    // Value initialisation zeroes everything else; only the members that Describe looks at, plus
    // the second quk_p and asv_p entries, get the marker.
    TTolm1Data d{};
    auto set = [](int32_t &v) { v = kUnset; };
    int32_t v = kUnset;
    d.cyl_p.ele_h = d.cyl_p.eleN_h = d.cyl_p.ele_r = d.cyl_p.eleN_r = v;
    for (int i = 0; i < 2; ++i) {
        // Works on a copy, so the assignment back into the array is what makes the marker stick;
        // without it the entry would stay zero and print as 0/0.
        TTolmSpdP s = d.spd_p[i];
        s.ele_val = s.eleN_v = s.hedORrod = v;
        d.spd_p[i] = s;
        TTolmQukP q = d.quk_p[i];
        q.ele_val = q.eleN_v = q.hedORrod = v;
        d.quk_p[i] = q;
        TTolmAsvP a = d.asv_p[i];
        a.ele_val = a.eleN_v = a.hedORrod = v;
        d.asv_p[i] = a;
    }
    for (int i = 0; i < 4; ++i) {
        TTolmTubP t = d.tub_p[i];
        t.ele_val = t.eleN_v = t.hedORrod = v;
        d.tub_p[i] = t;
    }
    d.sys_p.N_spd = d.sys_p.N_quk = d.sys_p.N_asv = d.sys_p.N_tub = v;
    Q_UNUSED(set);
    return d;
}

}  // namespace

TEST(InterStopConnections, TableOfCodesAndPositions)
{
    struct TRow
    {
        // Selects the builder and labels the trace, but is never stored in the record. Rows of
        // type 2 and 3 therefore run the same call and differ only through their codes and
        // positions.
        int type;
        const char *cyl, *spd, *quick;
        int locL, locR, spdLeftId;
        // Upper case names hold element/number pairs, lower case ones hedORrod, and N lists the
        // counts of spd, quk, asv and tub. "S1=9/0 s1=-1" means ele_val 9, eleN_v 0, hedORrod -1.
        // A "t2=-1" without T2 means that only the side of the second tube was written, as in the
        // C02 S02 K01 row, where N counts a single tube.
        const char *expected;
    };
    const TRow rows[] = {
        // Two-line cylinders with a quick-exhaust valve on the head side.
        {2, "C03", "S03", "K02", 0, 0, 1, "H=4/0 R=3/0 S1=9/0 s1=-1 Q1=9/1 q1=1 T1=2/0 t1=-1 T2=2/0 t2=1 N=1,1,0,2"},
        {2, "C03", "S03", "K02", 1, 0, 1,
         "H=4/0 R=9/0 S1=9/1 s1=-1 Q1=9/2 q1=1 T1=3/0 t1=-1 T2=2/0 t2=-1 T3=2/0 t3=1 N=1,1,0,3"},
        {3, "C04", "S03", "K02", 2, 0, 1, "H=4/0 R=9/0 S1=2/0 s1=-1 Q1=9/1 q1=1 T1=3/0 t1=-1 T2=2/0 t2=1 N=1,1,0,2"},
        // ... on the rod side.
        {2, "C03", "S03", "K03", 0, 0, 1, "H=3/0 R=4/0 S1=9/1 s1=1 Q1=9/0 q1=-1 T1=2/0 t1=-1 T2=2/0 t2=1 N=1,1,0,2"},
        {2, "C05", "S03", "K03", 0, 1, 1,
         "H=9/1 R=4/0 S1=9/2 s1=1 Q1=9/0 q1=-1 T1=2/0 t1=-1 T2=3/0 t2=1 T3=2/0 t3=1 N=1,1,0,3"},
        {2, "C03", "S03", "K03", 0, 2, 1, "H=9/1 R=4/0 S1=2/0 s1=1 Q1=9/0 q1=-1 T1=2/0 t1=-1 T2=3/0 t2=1 N=1,1,0,2"},
        // The asv elements.
        {3, "C03", "S03", "K04", 0, 0, 1, "H=4/0 R=3/0 S1=9/0 s1=-1 A1=9/1 a1=1 T1=2/0 t1=-1 T2=2/0 t2=1 N=1,0,1,2"},
        {3, "C03", "S03", "K05", 0, 2, 1, "H=9/1 R=4/0 S1=2/0 s1=1 A1=9/0 a1=-1 T1=2/0 t1=-1 T2=3/0 t2=1 N=1,0,1,2"},
        // Two speed controllers.
        {2, "C03", "S02", "K01", 0, 0, 1,
         "H=3/1 R=3/0 S1=9/0 s1=-1 S2=9/1 s2=1 T1=2/0 t1=-1 T2=2/0 t2=1 N=2,0,0,2"},
        {2, "C03", "S02", "K01", 1, 1, 1,
         "H=9/2 R=9/0 S1=9/1 s1=-1 S2=9/3 s2=1 T1=3/0 t1=-1 T2=2/0 t2=-1 T3=3/1 t3=1 T4=2/0 t4=1 N=2,0,0,4"},
        // No speed controller.
        {2, "C06", "S01", "K01", 0, 0, 0, "H=9/1 R=9/0 T1=2/0 t1=-1 T2=2/0 t2=1 N=0,0,0,2"},
        // One-line cylinders: the element feeds the controller directly.
        {3, "C01", "S02", "K02", 0, 0, 0,
         "H=4/0 R=0/0 S1=9/0 s1=1 Q1=3/0 q1=1 A1=0/0 T1=2/0 t1=1 t2=1 N=1,1,0,1"},
        {3, "C02", "S02", "K05", 1, 0, 3,
         "H=0/0 R=4/0 S1=9/0 s1=-1 Q1=0/0 A1=3/0 a1=-1 T1=2/0 t1=-1 T2=2/0 t2=-1 N=1,0,1,1"},
        {3, "C02", "S02", "K01", 0, 0, 3, "R=3/0 S1=9/0 s1=-1 T1=2/0 t1=-1 t2=-1 N=1,0,0,1"},
        {3, "C01", "S03", "K01", 0, 2, 0, "H=9/0 S1=2/0 s1=1 T1=3/0 t1=1 t2=1 N=1,0,0,1"},
        {3, "C01", "S01", "K01", 0, 0, 0, "H=9/0 T1=2/0 t1=1 N=0,0,0,1"},
        {3, "C02", "S01", "K01", 0, 0, 0, "R=9/0 T1=2/0 t1=-1 N=0,0,0,1"},
        // The intermediate stop keeps the one-line rule with its warning.
        {1, "C01", "S02", "K02", 0, 1, 0,
         "H=4/0 S1=9/1 s1=1 Q1=9/0 q1=1 T1=3/0 t1=1 T2=2/0 t2=1 N=1,1,0,2"},
    };
    for (const TRow &r : rows) {
        // The label leaves out locR, so the two C03 S03 K03 rows both trace as "2 C03 S03 K03 0";
        // tell them apart by the expected string.
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4 %5").arg(r.type).arg(QLatin1String(r.cyl), QLatin1String(r.spd),
                                                         QLatin1String(r.quick)).arg(r.locL).toStdString());
        TWizRec w{};
        w.CYLINDER_CTG.Set(QLatin1String(r.cyl));
        w.SPDCONT_CTG.Set(QLatin1String(r.spd));
        w.QUICK_CTG.Set(QLatin1String(r.quick));
        w.SPLOC_L = r.locL;
        w.SPLOC_R = r.locR;
        w.SelectSPD_LID = r.spdLeftId;
        // A fresh object for each row, so that members written for the previous row cannot pass as
        // results of this one.
        TTolm1Data d = Unset();
        if (r.type == 1)
            BuildCalcTopology(d, w);
        else
            BuildInterStopConnections(d, w);
        EXPECT_EQ(Describe(d), QLatin1String(r.expected));
    }
}

TEST(InterStopConnections, OneLineElementAtTheCylinderWarnsOnlyForTheIntermediateStop)
{
    QStringList shown;
    // Collects the message and answers OK in place of a dialog. The lambda holds a reference to
    // the local list, so the hook must be removed before the list goes out of scope.
    SetMessageDlgHook([&](const QString &m, const QString &, TMsgDlgType, TMsgDlgButtons) {
        shown << m;
        return int(mrOk);
    });
    TWizRec w{};
    w.CYLINDER_CTG.Set(QStringLiteral("C01"));
    w.SPDCONT_CTG.Set(QStringLiteral("S02"));
    w.QUICK_CTG.Set(QStringLiteral("K02"));
    TTolm1Data d = Unset();
    BuildInterStopConnections(d, w);
    EXPECT_TRUE(shown.isEmpty());
    // The same record goes through the other builder, which must refuse it. The object still holds
    // the first call's results, which does not matter because only the return value and the
    // messages are checked.
    EXPECT_FALSE(BuildCalcTopology(d, w));
    EXPECT_EQ(shown.size(), 1);
    // Reached even after a failed check, because the checks above are EXPECT and not ASSERT, which
    // would return early and leave the hook in place.
    SetMessageDlgHook(nullptr);
}

TEST(InterStopCodes, GridOffersByTypeAndCodes)
{
    EXPECT_EQ(InterStopCylinderCodes(itIntermediateStop), QStringList({"C03", "C04", "C06"}));
    EXPECT_EQ(InterStopCylinderCodes(itComposition).size(), 6);
    // Calling last() needs a non-empty list; an empty offer breaks the call itself rather than
    // just failing the comparison.
    EXPECT_EQ(InterStopSpeedControllerCodes(itIntermediateStop, "C03", true).last(), QStringLiteral("S08"));
    EXPECT_EQ(InterStopSpeedControllerCodes(itDifferentPressure, "C01", false).last(), QStringLiteral("S04"));
    EXPECT_TRUE(InterStopQuickExhaustCodes("C03", "S08").isEmpty());
    EXPECT_EQ(InterStopQuickExhaustCodes("C02", "S02"), QStringList({"K01", "K03", "K05"}));
    EXPECT_EQ(InterStopQuickExhaustCodes("C04", "S03").size(), 5);
    EXPECT_EQ(InterStopRegulatorCodes(itComposition, "C02"), QStringList({"R02"}));
    EXPECT_EQ(InterStopRegulatorCodes(itDifferentPressure, "C05"), QStringList({"R02", "R03"}));
    EXPECT_EQ(InterStopValveCode(itDifferentPressure, 2, 3), QStringLiteral("V14"));
    EXPECT_EQ(InterStopValveCode(itIntermediateStop, 3, 1), QStringLiteral("V19"));
    // A zero in the second argument gives an empty code here, not a default valve.
    EXPECT_TRUE(InterStopValveCode(itIntermediateStop, 0, 2).isEmpty());
}

TEST(InterStopDump, KeyListsFormatsAndReadBack)
{
    EXPECT_EQ(Tolm1DumpKeyCount(), 364);
    EXPECT_EQ(TolmDumpKeyCount(), 377);
    TTolm1Data d{};
    d.simu_p.time_max1 = 0.1;
    d.cyl_p.D1 = 1.0 / 3.0;
    // Indices are zero-based in memory and one-based in the dump: tubLL[5][5] appears as
    // tubLL[6,6], and tub_p[3] as tub_p[4].
    d.simu_p.tubLL[5][5] = 1e-6;
    d.tub_p[3].L = 1.5e-6;
    d.sys_p.pr = 400000;
    d.GraphCtr = -3;
    // The separator is global state, so it is reset right after the dump and before the first
    // ASSERT, which could otherwise leave the comma set for later tests.
    SetDecimalSeparator(QLatin1Char(','));
    const QStringList lines = DumpTolm1Lines(d, QStringLiteral("STEM"));
    ResetDecimalSeparator();
    // One section header plus the 364 keys. It is an ASSERT because the checks below index into
    // the list.
    ASSERT_EQ(lines.size(), 365);
    EXPECT_EQ(lines[0], QStringLiteral("[Tolm1]"));
    EXPECT_EQ(lines[1], QStringLiteral("simu_p.time_max1=0,1"));
    EXPECT_TRUE(lines.contains(QStringLiteral("cyl_p.D1=0,333333333333333")));
    EXPECT_TRUE(lines.contains(QStringLiteral("simu_p.tubLL[6,6]=1E-6")));
    EXPECT_TRUE(lines.contains(QStringLiteral("tub_p[4].L=1,5E-6")));
    EXPECT_TRUE(lines.contains(QStringLiteral("GraphCtr=-3")));
    // The object's own WriteFileName was never filled, so this value comes from the stem argument.
    EXPECT_EQ(lines.last(), QStringLiteral("sys_p.WriteFileName=STEM"));

    const QStringList plain = DumpTolm1Lines(d, QStringLiteral("STEM"));
    TIniFile ini(QString(), false);
    ini.SetText(plain.join(QStringLiteral("\r\n")));
    // Starts zeroed, so matching lines must come from the read. The stem for the second dump is
    // taken from this object, which means WriteFileName has to be read back too.
    TTolm1Data back{};
    ReadTolm1Dump(ini, back);
    // Read back, the object writes the same lines (reals at 15 digits).
    EXPECT_EQ(DumpTolm1Lines(back, QString::fromLatin1(back.sys_p.WriteFileName)), plain);
    EXPECT_EQ(back.GraphCtr, -3);
    TTolmData stop{};
    stop.OverRun = 0.25;
    stop.sys_p.ActionType = 3;
    const QStringList stopLines = DumpTolmLines(stop, QStringLiteral("S"));
    // Again the header plus one line for each of the 377 keys.
    ASSERT_EQ(stopLines.size(), 378);
    EXPECT_EQ(stopLines[0], QStringLiteral("[Tolm]"));
    EXPECT_TRUE(stopLines.contains(QStringLiteral("sys_p.ActionType=3")));
    EXPECT_TRUE(stopLines.contains(QStringLiteral("OverRun=0.25")));
}

TEST(InterStopTrend, ThinsAboveOneThousandTwentyFourRecords)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.dat"));
    QByteArray all;
    for (int i = 0; i < 3000; ++i) {
        const double rec[6] = {double(i), 0, 0, 0, 0, 0};
        // Each record is six raw doubles, 48 bytes, with the record's index as its first value so
        // that a kept record can be identified later.
        all.append(reinterpret_cast<const char *>(rec), sizeof rec);
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(all);
    f.close();
    QBuffer b;
    // Pairs of requested count and records kept, always from the same 3000-record file. The
    // results fit a step of n / 1024 in whole numbers: 3000 gives step 2 and 1500 records, 1500
    // gives step 1 and keeps all, 5000 gives step 4 and the file ends after 750.
    const std::pair<int, int> cases[] = {{3000, 1500}, {1500, 1500}, {1024, 1024}, {5000, 750}};
    for (auto [n, kept] : cases) {
        ASSERT_EQ(ReadInterStopTrend(b, path, n), 0);
        // The buffer is reused across the cases, so exact sizes also prove that each call replaces
        // the old content instead of appending.
        EXPECT_EQ(b.size() / 48, kept) << n;
    }
    double second = 0;
    ReadInterStopTrend(b, path, 3000);
    // Byte 48 is the start of the second kept record. With step 2 that is source record 2, so its
    // first value must be 2.0.
    std::memcpy(&second, b.data().constData() + 48, sizeof second);
    EXPECT_EQ(second, 2.0);
    // A missing file returns -1 and must also empty the buffer, which still holds the 1500 records
    // of the previous read.
    EXPECT_EQ(ReadInterStopTrend(b, dir.filePath(QStringLiteral("none.dat")), 3), -1);
    EXPECT_EQ(b.size(), 0);
}
