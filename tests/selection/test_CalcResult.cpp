#include "CalcFixture.h"
#include "UCalcResult.h"
#include "UCalcService.h"
#include "UResultCharts.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>

#include <cstring>

namespace {

// A controller that is only asked for the trend-file path; the service runs
// the counting object with a fill that writes nothing.
class TrendFiles : public ::testing::Test
{
protected:
    // The service finds the controller and the view through globals, so both must point at the
    // fixture before a run. The process id in the file name keeps test processes running side by
    // side off each other's file.
    void SetUp() override
    {
        GolbalCtrl = &ctrl;
        CalcObject = &view;
        wiz.WriteFileName.Set(QStringLiteral("TREND%1").arg(::getpid()));
        wiz.PUSH_PULL = 1;
        path = ctrl.TrendFilePath(wiz.WriteFileName.Get());
    }
    // Some cases leave the trend file in place, so it is removed here. The globals are cleared
    // because the objects they point to die with the fixture.
    void TearDown() override
    {
        QFile::remove(path);
        CalcObject = nullptr;
        GolbalCtrl = nullptr;
    }
    // n records; record i holds i in every field.
    void WriteTrend(int n)
    {
        // The file is closed when f goes out of scope, so the records are on disk before a run
        // opens it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (int i = 0; i < n; ++i) {
            const double r[6] = {double(i), double(i), double(i), double(i), double(i), double(i)};
            f.write(reinterpret_cast<const char *>(r), sizeof r);
        }
    }
    // The sizing's last run through the service, the trend taken as the
    // wizard takes it; its trend and summary as the screens' streams.
    TCylinderCalcResult RunCase(const TWizRec &w, TCylinderCalcKind kind = TCylinderCalcKind::Final)
    {
        TCylinderCalcCase c;
        c.Wiz = w;
        c.Kind = kind;
        c.Trend = TTrendPick::Wizard;
        // The fill reports success without touching the data, so the code a run ends with is the
        // one set in view.Answer.
        c.Fill = [](TGolbalCtrl &, TTolm1Data &, int, int, const TWizRec &, const TFillFlags &) { return true; };
        const TCylinderCalcResult r = RunCylinderCalc(c);
        SetStreamBytes(trend, r.Trend);
        SetStreamBytes(summary, r.Summary);
        return r;
    }
    // Steps through whole 48-byte records and ignores an incomplete tail. The double is copied out
    // with memcpy because a byte buffer promises no alignment for it.
    static QList<int> FirstFields(const QBuffer &b)
    {
        QList<int> out;
        for (qsizetype at = 0; at + 48 <= b.buffer().size(); at += 48) {
            double v;
            std::memcpy(&v, b.buffer().constData() + at, sizeof v);
            out << int(v);
        }
        return out;
    }

    TGolbalCtrl ctrl;
    TCountingView view;
    TWizRec wiz;
    QString path;
    QBuffer trend, summary;
};

TEST(TrendThinning, EveryRecordUpTo2047ThenEveryKthWithAtMost2047)
{
    EXPECT_TRUE(TrendRecordsTaken(0).isEmpty());
    EXPECT_EQ(TrendRecordsTaken(1), QList<int>({0}));
    EXPECT_EQ(TrendRecordsTaken(1024).size(), 1024);
    EXPECT_EQ(TrendRecordsTaken(2047).size(), 2047);
    EXPECT_EQ(TrendRecordsTaken(2047).last(), 2046);
    // One record over the limit doubles the step. Taking starts at the last record of the first
    // step, index 1, so 2048 records give 1, 3, ... 2047, which is 1024 records including the
    // final one.
    const QList<int> n2048 = TrendRecordsTaken(2048);
    EXPECT_EQ(n2048.size(), 1024);
    EXPECT_EQ(n2048.first(), 1);
    EXPECT_EQ(n2048.last(), 2047);
    const QList<int> n3000 = TrendRecordsTaken(3000);
    EXPECT_EQ(n3000.size(), 1500);
    EXPECT_EQ(n3000.mid(0, 3), QList<int>({1, 3, 5}));
    // The step has to be rounded up. At 3071 the ratio to 2048 is just under 1.5, and rounding to
    // the nearest would give step 1 and keep all 3071.
    for (const int n : {2049, 3071, 3072, 5000, 100000, 1 << 20})
        EXPECT_LE(TrendRecordsTaken(n).size(), 2047) << n;
}

TEST_F(TrendFiles, ReadsTheTakenRecordsInFileOrder)
{
    WriteTrend(3000);
    view.GraphCtr = 3000;
    QBuffer &stream = trend;
    stream.setData(QByteArray("old contents"));
    ASSERT_TRUE(RunCase(wiz).TrendRead);
    // 3000 records with step 2 leave 1500, and the old contents of the buffer must be gone.
    EXPECT_EQ(stream.size(), 1500 * 48);
    EXPECT_EQ(stream.pos(), 0);
    const QList<int> got = FirstFields(stream);
    EXPECT_EQ(got.mid(0, 3), QList<int>({1, 3, 5}));
    EXPECT_EQ(got.last(), 2999);

    // No records counted: nothing, but the file was there.
    WriteTrend(3000);
    // The file had to be written again because the successful run before deleted it.
    view.GraphCtr = 0;
    EXPECT_TRUE(RunCase(wiz).TrendRead);
    EXPECT_EQ(stream.size(), 0);
}

TEST_F(TrendFiles, ACountBeyondTheFileReadsOnlyTheRecordsItHolds)
{
    WriteTrend(10);
    view.GraphCtr = 5000;
    ASSERT_TRUE(RunCase(wiz).TrendRead);
    // The step follows the records really in the file. A step chosen for 5000 would be at least 3
    // and would skip most of these ten.
    EXPECT_EQ(FirstFields(trend), QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(TrendFiles, MissingFileOrUnsafeStemGivesMinus1AndAnEmptyStream)
{
    view.GraphCtr = 10;
    QBuffer &stream = trend;
    // Bytes of an earlier run must not survive a failed read, or old curves would be shown as new.
    stream.setData(QByteArray(96, 'x'));
    EXPECT_FALSE(RunCase(wiz).TrendRead);
    EXPECT_EQ(stream.size(), 0);

    // A stem that points out of the folder (e.g. from a design file).
    WriteTrend(10);
    TWizRec bad = wiz;
    // The stem climbs one folder and comes back down by the folder's name, so it contains
    // separators and parent steps.
    bad.WriteFileName.Set("../" + QCoreApplication::applicationDirPath().section('/', -1) + "/" +
                          wiz.WriteFileName.Get());
    const TCylinderCalcResult r = RunCase(bad);
    EXPECT_FALSE(r.TrendRead);
    EXPECT_EQ(stream.size(), 0);
    // A trend that can't be read doesn't change the code of the calculation itself.
    EXPECT_EQ(r.Code, 0);
    EXPECT_TRUE(QFile::exists(path)) << "nothing deleted through the stem";
}

TEST_F(TrendFiles, SummaryTakesTheStrokesOwnCopies)
{
    view.Lsts = 1.5;
    view.Rsts = 2.5;
    view.Lp_max = 400000;
    view.Rp_max = 300000;
    view.stf = 7;
    view.p_end = 8;
    QBuffer &s = summary;
    // Push takes the view's L fields and pull the R fields, at positions 0 and 6. stf and p_end
    // are the same for both strokes.
    for (const int push : {1, 0}) {
        wiz.PUSH_PULL = uint8_t(push);
        ASSERT_EQ(RunCase(wiz).Code, 0);
        // The size is asserted first so that the memcpy below can't read past the buffer.
        ASSERT_EQ(s.size(), 88);
        double v[11];
        std::memcpy(v, s.buffer().constData(), sizeof v);
        EXPECT_EQ(v[0], push ? 1.5 : 2.5);
        EXPECT_EQ(v[6], push ? 400000 : 300000);
        EXPECT_EQ(v[9], 7);
        EXPECT_EQ(v[10], 8);
    }
}

TEST_F(TrendFiles, AFinishedRunIsReadAndItsFileDeletedOnlyOnSuccess)
{
    // One way a run can end, with whether its trend is read and whether its file is gone
    // afterwards.
    struct Case
    {
        TCylinderCalcKind kind;
        int result;
        bool read;
        bool removed;
    };
    // Only a run that ends with 0 is read; the sizing's last run that ends
    // with 1 (the cylinder cannot start) keeps no curves.
    const Case cases[] = {
        {TCylinderCalcKind::Final, 0, true, true},           {TCylinderCalcKind::Characteristic, 0, true, true},
        {TCylinderCalcKind::Final, 1, false, true},          {TCylinderCalcKind::Characteristic, 1, false, false},
        {TCylinderCalcKind::Final, 2, false, false},         {TCylinderCalcKind::Characteristic, 5, false, false},
    };
    for (const Case &c : cases) {
        // Each case needs a fresh file, since the one before may have deleted it. The buffers do
        // carry over, so a case that isn't read also shows that they are emptied.
        WriteTrend(4);
        view.GraphCtr = 4;
        view.Answer = c.result;
        EXPECT_EQ(RunCase(wiz, c.kind).Code, c.result) << c.result;
        EXPECT_EQ(trend.size(), c.read ? 4 * 48 : 0) << c.result;
        EXPECT_EQ(summary.size(), c.read ? 88 : 0) << c.result;
        EXPECT_EQ(QFile::exists(path), !c.removed) << c.result;
    }
}

TEST_F(CalcFixture, ParaDecimalsComeFromTheCatalogueWithTheTypeBound)
{
    QSqlQuery q(ctrl.Gateway->DataModule()->ADOConnection());
    // The decimals of the unit in use: the default unit's row.
    ASSERT_TRUE(q.exec("select ParaId, Avail_DecPoint from ParaInfo P where ParaType=1 and Avail_DecPoint>1 and "
                       "SubUnitCategoryID=(select SubUnitCategoryID from ParaInfo Q where Q.ParaId=P.ParaId and "
                       "Q.ParaType=1 order by IsDefaultUnit desc,SubUnitCategoryID limit 1) limit 1") &&
                q.next());
    // The row was chosen with more than one decimal, so a correct answer can't be confused with
    // the fallback of 1 expected below.
    EXPECT_EQ(GetParaDecimals(q.value(0).toInt(), "1"), q.value(1).toInt());
    EXPECT_EQ(GetParaDecimals(-5, "1"), 1) << "no row";
    // A type text is a value, never SQL.
    EXPECT_EQ(GetParaDecimals(q.value(0).toInt(), "1 or 1=1"), 1);
    // Bound as a value, this text equals no type and gives the fallback. Pasted into the SQL it
    // would match rows.
    EXPECT_EQ(GetParaDecimals(q.value(0).toInt(), "1' or '1'='1"), 1);
    ASSERT_TRUE(Exec("ALTER TABLE ParaInfo RENAME TO ParaGone"));
    EXPECT_EQ(GetParaDecimals(q.value(0).toInt(), "1"), 1) << "failed query";
}

}  // namespace
