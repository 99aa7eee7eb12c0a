// The calculation service's own rules, on a scripted object: a failed fill
// runs nothing and does not spoil the next run, a failed run can leave the
// object as it was, the results are read once, and the screens' objects come
// and go in any order without leaving a freed one behind.
#include "CalcFixture.h"
#include "ScriptedCalc.h"
#include "UCalcResult.h"
#include "UCalcService.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <stdexcept>

namespace {

// A case whose fill answers what the test says, without the catalogue.
TCylinderCalcCase ScriptedCase(TCylinderCalcKind kind, const bool &fillOk, int &fills)
{
    TCylinderCalcCase c;
    c.Wiz = StandardCalcCase();
    c.Wiz.WriteFileName.Set(QStringLiteral("CalcServiceTest"));
    c.Kind = kind;
    c.Fill = [&fillOk, &fills](TGolbalCtrl &, TTolm1Data &d, int, int nCal, const TWizRec &, const TFillFlags &) {
        ++fills;
        d.simu_p.N_CAL = nCal;
        return fillOk;
    };
    return c;
}

}  // namespace

TEST_F(CalcFixture, AFailedFillRunsNothingAndTheNextRunRunsAgain)
{
    ScriptedCalc scripted;
    bool fillOk = false;
    int fills = 0;
    for (const TCylinderCalcKind kind : {TCylinderCalcKind::Characteristic, TCylinderCalcKind::Final,
                                         TCylinderCalcKind::Cylinder, TCylinderCalcKind::StrokeCheck}) {
        SCOPED_TRACE(int(kind));
        scripted.Object.Runs = 0;
        fillOk = false;
        const TCylinderCalcResult failed = RunCylinderCalc(ScriptedCase(kind, fillOk, fills));
        EXPECT_FALSE(failed.Filled);
        EXPECT_EQ(failed.Code, kCalcNotFilled);
        EXPECT_EQ(scripted.Object.Runs, 0);
        // Once the inputs are right the case runs: no failed fill of an
        // earlier run stands in its way.
        fillOk = true;
        const TCylinderCalcResult ran = RunCylinderCalc(ScriptedCase(kind, fillOk, fills));
        EXPECT_TRUE(ran.Filled);
        EXPECT_EQ(ran.Code, 0);
        EXPECT_EQ(scripted.Object.Runs, kind == TCylinderCalcKind::Characteristic ? 2 : 1);
    }
}

TEST_F(CalcFixture, AFailedRunCanLeaveTheObjectAsItWas)
{
    ScriptedCalc scripted;
    bool fillOk = true;
    int fills = 0;
    scripted.Object.Data().cyl_p.Lst = 0.123;
    scripted.Object.Script = [](TTolm1Data &d) {
        d.cyl_p.Lst = 9;  // the library writes into its inputs
        return 2;
    };
    TCylinderCalcCase c = ScriptedCase(TCylinderCalcKind::Final, fillOk, fills);
    c.RestoreOnFailure = true;
    EXPECT_EQ(RunCylinderCalc(c).Code, 2);
    EXPECT_EQ(scripted.Object.Data().cyl_p.Lst, 0.123);
    // A hook that throws ends the run the same way.
    scripted.Object.Script = [](TTolm1Data &d) {
        d.cyl_p.Lst = 9;
        return 0;
    };
    TCylinderCalcHooks hooks;
    hooks.BeforeRun = [](const TTolm1Data &) { throw std::runtime_error("dump"); };
    EXPECT_THROW(RunCylinderCalc(c, hooks), std::runtime_error);
    EXPECT_EQ(scripted.Object.Data().cyl_p.Lst, 0.123);
    // Without the wish, and on success, the object keeps what the run left.
    EXPECT_EQ(RunCylinderCalc(c).Code, 0);
    EXPECT_EQ(scripted.Object.Data().cyl_p.Lst, 9);
}

TEST_F(CalcFixture, TheResultCarriesTheDirectionsValuesInTheirUnitsAndTheTrendOnce)
{
    ScriptedCalc scripted;
    bool fillOk = true;
    int fills = 0;
    TCylinderCalcCase c = ScriptedCase(TCylinderCalcKind::Final, fillOk, fills);
    c.Trend = TTrendPick::Wizard;
    const QString trendPath = ctrl.TrendFilePath(c.Wiz.WriteFileName.Get());
    ASSERT_FALSE(trendPath.isEmpty());
    scripted.Object.Script = [&](TTolm1Data &d) {
        d.Lv_max = 1.5;    // m/s
        d.Rv_max = 0.5;
        d.Lp_max = 4.5e5;  // Pa
        d.LQ_c = 2.25;     // dm³(ANR)
        d.sts = 0.7;
        d.Lsts = 0.6;
        d.tub_p[2].d = 0.004;
        d.GraphCtr = 3;
        QFile f(trendPath);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(3 * kTrendRecordSize, '\x01'));
        return 0;
    };
    for (const int push : {1, 0}) {
        c.Wiz.PUSH_PULL = std::uint8_t(push);
        const TCylinderCalcResult r = RunCylinderCalc(c);
        ASSERT_EQ(r.Code, 0);
        EXPECT_EQ(r.Stroke.MaxVelocity.Value, push ? 1.5 : 0.5);
        EXPECT_EQ(r.Stroke.MaxVelocity.Cat, TUnitCategory::Velocity);
        EXPECT_EQ(r.Stroke.MaxVelocity.UnitBase(), push ? 1500.0 : 500.0);
        if (push) {
            EXPECT_EQ(r.Stroke.MaxPressure.UnitBase(), 0.45);
            EXPECT_EQ(r.Stroke.AirConsumption.UnitBase(), 2.25);
            EXPECT_EQ(r.Stroke.AirConsumption.Cat, TUnitCategory::AirVolume);
        }
        // Locally the sizing compares the object's stroke time.
        EXPECT_EQ(r.CheckedStrokeTime, 0.7);
        EXPECT_EQ(r.TubeInnerDiameters[2], 0.004);
        EXPECT_EQ(r.Trend, QByteArray(3 * kTrendRecordSize, '\x01'));
        EXPECT_EQ(r.Summary.size(), 11 * qsizetype(sizeof(double)));
        EXPECT_FALSE(QFile::exists(trendPath));
    }
}

TEST_F(CalcFixture, WorkspacesFreedInAnyOrderLeaveNoFreedObjectInUse)
{
    ASSERT_EQ(CalcObject, nullptr);
    auto older = std::make_unique<TCylinderCalcWorkspace>(&ctrl);
    ASSERT_TRUE(older->Available());
    auto newer = std::make_unique<TCylinderCalcWorkspace>(&ctrl);
    ASSERT_TRUE(newer->Available());
    EXPECT_EQ(&CalcObject->Data(), newer->Inputs());
    // A new screen is made before the old one is freed.
    older.reset();
    EXPECT_EQ(&CalcObject->Data(), newer->Inputs());
    newer.reset();
    EXPECT_EQ(CalcObject, nullptr);
    // And the other way round.
    older = std::make_unique<TCylinderCalcWorkspace>(&ctrl);
    newer = std::make_unique<TCylinderCalcWorkspace>(&ctrl);
    newer.reset();
    EXPECT_EQ(&CalcObject->Data(), older->Inputs());
    older.reset();
    EXPECT_EQ(CalcObject, nullptr);
}

// The records a screen keeps of a trend file, read record by record for
// comparison: every fourth byte of record i carries i, so a record from the
// wrong place shows.
TEST(TrendRecords, TheRecordsTakenAreThoseOfTheirPlacesInTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trend.dat"));
    const struct
    {
        int InFile;
        int Counted;
        TTrendPick Pick;
    } cases[] = {{5, 5, TTrendPick::Wizard},        {1024, 1024, TTrendPick::Wizard},
                 {1025, 1025, TTrendPick::Wizard},  {34827, 34827, TTrendPick::Wizard},
                 {200000, 200000, TTrendPick::Wizard}, {200000, 200000, TTrendPick::Special},
                 {3000, 5000, TTrendPick::Wizard},  {3000, 5000, TTrendPick::Special},
                 {20000, 5000000, TTrendPick::Special},
                 {0, 10, TTrendPick::Wizard}};
    for (const auto &c : cases) {
        QByteArray bytes(qsizetype(c.InFile) * kTrendRecordSize, '\0');
        for (int i = 0; i < c.InFile; ++i)
            for (int b = 0; b < kTrendRecordSize; b += 4)
                qToLittleEndian<qint32>(i * 7 + b, bytes.data() + qsizetype(i) * kTrendRecordSize + b);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
        f.close();

        const int n = std::min(c.InFile, c.Counted);
        QList<int> taken;
        if (c.Pick == TTrendPick::Wizard) {
            taken = TrendRecordsTaken(n);
        } else {
            const int step = c.Counted <= kTrendThinBase ? 1 : c.Counted / kTrendThinBase;
            for (int i = 0; i < n; i += step)
                taken.append(i);
        }
        QByteArray expected;
        for (const int i : taken)
            expected += bytes.mid(qsizetype(i) * kTrendRecordSize, kTrendRecordSize);
        EXPECT_EQ(ReadTrendRecords(path, c.Counted, c.Pick), expected) << c.InFile << ' ' << c.Counted;
    }
    EXPECT_TRUE(ReadTrendRecords(dir.filePath(QStringLiteral("none.dat")), 10, TTrendPick::Wizard).isEmpty());
}
