#include "HangGuard.h"
#include "ScriptedCalc.h"
#include "SelectionCase.h"
#include "SelectionTestSupport.h"
#include "UClientDataSet.h"
#include "UPackedRecord.h"
#include "TestPacked.h"

#include <QFile>
#include <QHash>
#include <QSqlQuery>

#include <zlib.h>

#include <cmath>
#include <stdexcept>

namespace {

// Stroke times of a test double: the chosen cylinder port, valve, speed
// controller and tube as orifices in series, time = scale x the
// reciprocal-square sum's root. Larger parts give shorter times, as in the
// real calculation.
class TimeModel
{
public:
    explicit TimeModel(SelectionProgram &program)
    {
        const QString name = QStringLiteral("timemodel");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(program.Path("Data/VEKData.db"));
            db.open();
            Load(db);
        }
        QSqlDatabase::removeDatabase(name);
    }

    void Load(const QSqlDatabase &db)
    {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT ID, AREA_ROD_IN FROM M_CYLINDER"));
        while (q.next())
            m_port[q.value(0).toInt()] = q.value(1).toDouble();
        q.exec(QStringLiteral("SELECT ID, AREA_AEA FROM M_VALVE"));
        while (q.next())
            m_valve[q.value(0).toInt()] = q.value(1).toDouble();
        q.exec(QStringLiteral("SELECT ID, AREA_FREE, AREA_IN_OUT FROM M_SPECON"));
        while (q.next())
            m_device[q.value(0).toInt()] = std::max(q.value(1).toDouble(), q.value(2).toDouble());
        q.exec(QStringLiteral("SELECT ID, DIAMETER_IN FROM M_TUBE"));
        while (q.next())
            m_tube[q.value(0).toInt()] = q.value(1).toDouble() * q.value(1).toDouble() * 0.15;
    }

    double Root(const TWizRec &r) const
    {
        double sum = 0;
        const auto add = [&sum](const QHash<int, double> &areas, int id) {
            const double a = areas.value(id);
            if (a > 0)
                sum += 1 / (a * a);
        };
        add(m_port, r.SelectCylinderID);
        add(m_valve, r.SelectValveID);
        add(m_device, r.SelectSPD_LID);
        add(m_device, r.SelectQuickID);
        add(m_tube, r.SelectTubeID);
        return std::sqrt(sum);
    }
    double Time(const TWizRec &r) const { return Scale * Root(r); }

    double Scale = 0.01;

private:
    QHash<int, double> m_port, m_valve, m_device, m_tube;
};

// The models of one run.
QString Models(const TWizRec &r)
{
    return QStringList{r.LOD_VALVE.Get(), r.LOD_SILENCER.Get(), r.LOD_SPDCONT_L.Get(), r.LOD_SPDCONT_R.Get(),
                       r.LOD_QUICK.Get(), r.LOD_TUBE.Get(), r.LOD_TUBE2.Get()}
        .join('|');
}

// The base case with 1 m of tube on each line.
TWizRec Piped(TWizRec r)
{
    r.LENGTH_L = 1000;
    r.LENGTH_R = 1000;
    return r;
}

double Target(const TWizRec &r) { return CalcBaseValue("T_C0") * CalcBaseValue("T_C1") * r.STROKE_TIME; }

class DemoSizing : public ::testing::Test
{
protected:
    SelectionProgram program;
    MessageList box;
    ScriptedCalc calc;
    TimeModel model{program};
    TWizRec rec = Piped(BaseCase());
    // What each sizing run saw: its models and its time.
    QStringList runModels;
    QList<double> runTimes;
    QList<int> runValves;
    bool sizing = false;
    int message = 0;

    void SetUp() override
    {
        calc.Object.Script = [this](TTolm1Data &d) {
            d.sts_sin = 0.1;      // every bore fast enough
            d.valid_area = 0.5;   // the path area the valve choice starts from
            d.sts = d.Lsts = d.Rsts = model.Time(rec);
            if (sizing) {
                runModels << Models(rec);
                runTimes << d.sts;
                runValves << rec.SelectValveID;
            }
            return message;
        };
        ASSERT_EQ(SelectStandardCase(rec, false), 0);
        sizing = true;
    }

    // The time of the chosen set as a share of the target.
    void StartAt(double share) { model.Scale = share * Target(rec) / model.Root(rec); }

    void SetConstant(const char *column, double value)
    {
        program.Alter(QStringLiteral("UPDATE M_Calcbasepara SET %1 = %2").arg(QLatin1String(column)).arg(value));
        program.Ctrl.OpenQueryInto(QStringLiteral("Select * from M_Calcbasepara"), program.Ctrl.CalcBaseParaDataSet.get());
    }
};

} // namespace

TEST_F(DemoSizing, FastEnoughStepsDownAndKeepsTheLastSetThatMet)
{
    StartAt(0.6);
    const QString first = Models(rec);
    EXPECT_EQ(OptimiseComponentSizes(rec), 0);
    ASSERT_GE(runModels.size(), 2);
    EXPECT_LE(runModels.size(), int(CalcBaseValue("Sizemax_c")) + 1);
    EXPECT_EQ(runModels.first(), first);
    EXPECT_LE(runTimes.first(), Target(rec));
    // The last set that met the target is the one the record keeps.
    int lastMet = -1;
    for (int i = 0; i < runTimes.size(); ++i)
        if (runTimes.at(i) <= Target(rec))
            lastMet = i;
    ASSERT_GE(lastMet, 1) << "no step down met the target";
    EXPECT_EQ(Models(rec), runModels.at(lastMet));
    EXPECT_LE(model.Time(rec), Target(rec));
    EXPECT_EQ(+rec.LastFitTarget, 0);
}

// A set far faster than asked whose valve is the largest part: the steps down
// make the valve smaller, one size at a time, and never take a larger one.
TEST_F(DemoSizing, StepsDownNeverTakeALargerValve)
{
    const QString col = ValveAreaColumn(rec.CYLINDER_CTG.Get(), rec.PUSH_PULL);
    const auto area = [&col](int id) {
        EXPECT_TRUE(OpenQuerySql({QStringLiteral("SELECT ") + col + QStringLiteral(" FROM M_VALVE WHERE ID=?"), {id}}));
        GolbalCtrl->QueryDataSet->First();
        return GolbalCtrl->QueryDataSet->FieldByName(col).AsFloat();
    };
    // XV1130-02, a middle size of its series with a silencer to hand.
    rec.SelectValveID = 5;
    rec.LOD_VALVE.Set(QStringLiteral("XV1130-02"));
    CalcResultRec.Values[TCalcResultRec::ValveArea] = area(5);
    ASSERT_GT(CalcResultRec.Values[TCalcResultRec::ValveArea], 0.0);
    StartAt(0.2);
    EXPECT_EQ(OptimiseComponentSizes(rec), 0);
    ASSERT_GE(runValves.size(), 2);
    bool changed = false;
    for (int i = 1; i < runValves.size(); ++i) {
        EXPECT_LE(area(runValves.at(i)), area(runValves.at(i - 1))) << "run " << i;
        changed = changed || runValves.at(i) != runValves.at(i - 1);
    }
    EXPECT_TRUE(changed) << "the valve was never stepped";
    EXPECT_LE(area(rec.SelectValveID), area(5));
    EXPECT_LE(model.Time(rec), Target(rec));
}

TEST_F(DemoSizing, TooSlowStepsUpUntilMet)
{
    StartAt(1.3);
    EXPECT_EQ(OptimiseComponentSizes(rec), 0);
    EXPECT_GE(runModels.size(), 2);
    EXPECT_LE(runModels.size(), int(CalcBaseValue("Sizemax_c")) + 1);
    EXPECT_LE(model.Time(rec), Target(rec));
    EXPECT_GT(runTimes.first(), Target(rec));
    EXPECT_NE(+rec.LastFitTarget, 0);
}

TEST_F(DemoSizing, NeverFastEnoughStaysWithinTheRunLimit)
{
    StartAt(50);
    const int result = OptimiseComponentSizes(rec);
    EXPECT_TRUE(result == 1 || result == 4) << result;
    EXPECT_LE(runModels.size(), int(CalcBaseValue("Sizemax_c")) + 1);
}

TEST_F(DemoSizing, TubeThatCannotGrowEndsWithOneAndNamesTheTube)
{
    // The largest tube of the series, and it limits the path.
    OpenQuerySql({QStringLiteral("SELECT ID, M_Name FROM M_TUBE WHERE SeriesID='F1-000001' ORDER BY DIAMETER_IN DESC"), {}});
    GolbalCtrl->QueryDataSet->First();
    rec.SelectTubeID = rec.SelectTubeID2 = GolbalCtrl->QueryDataSet->FieldByName(QStringLiteral("ID")).AsInteger();
    CalcResultRec.Values[TCalcResultRec::TubeArea] = 0.01;
    StartAt(50);
    EXPECT_EQ(OptimiseComponentSizes(rec), 1);
    EXPECT_EQ(+rec.LastFitTarget, 3);
    EXPECT_EQ(runModels.size(), 2);
}

// The largest speed controller limits the path: it cannot grow, the set
// stays as it is and the runs repeat it until the steps run out.
TEST_F(DemoSizing, SpeedControllerThatCannotGrowRepeatsTheSetUntilTheStepsRunOut)
{
    // The largest speed controller of the L list, and it limits the path.
    TQryOutRec q = SpeedControllerLQuery;
    q.SelectText = QStringLiteral("SELECT ID, M_Name FROM M_SPECON");
    q.OrderText = QStringLiteral("ORDER BY AREA_FREE DESC");
    ASSERT_TRUE(OpenQuerySql(BuildQuerySql(q)));
    GolbalCtrl->QueryDataSet->First();
    rec.SelectSPD_LID = rec.SelectSPD_RID = GolbalCtrl->QueryDataSet->FieldByName(QStringLiteral("ID")).AsInteger();
    OpenQuerySql({QStringLiteral("SELECT AREA_FREE FROM M_SPECON WHERE ID=?"), {int(rec.SelectSPD_LID)}});
    GolbalCtrl->QueryDataSet->First();
    CalcResultRec.Values[TCalcResultRec::ControlAreaL] = GolbalCtrl->QueryDataSet->FieldByName(QStringLiteral("AREA_FREE")).AsFloat();
    CalcResultRec.Values[TCalcResultRec::ControlAreaR] = CalcResultRec.Values[TCalcResultRec::ControlAreaL];
    CalcResultRec.Values[TCalcResultRec::ValveArea] = 1000;
    CalcResultRec.Values[TCalcResultRec::TubeArea] = 1000;
    const QString set = Models(rec);
    StartAt(50);
    EXPECT_EQ(OptimiseComponentSizes(rec), 4);
    EXPECT_EQ(+rec.LastFitTarget, 1);
    EXPECT_EQ(runModels.size(), int(CalcBaseValue("Sizemax_c")) + 1);
    EXPECT_EQ(runModels, QStringList(QList<QString>(runModels.size(), set)));
    EXPECT_EQ(Models(rec), set);
}

// Only the smallest models and far more time than needed: nothing can be
// made smaller, each component is ruled out once, and the sizing ends after
// its first run with that set.
TEST_F(DemoSizing, SmallestModelsEndAfterOneRun)
{
    const auto smallest = [](const QString &sql) {
        EXPECT_TRUE(OpenQuerySql({sql, {}}));
        GolbalCtrl->QueryDataSet->First();
        return GolbalCtrl->QueryDataSet->FieldByName(QStringLiteral("ID")).AsInteger();
    };
    const QString col = SpeedControllerAreaField(rec.CYLINDER_CTG.Get(), rec.QUICK_CTG.Get(), rec.SPDCONT_CTG.Get(),
                                                 rec.PUSH_PULL);
    TQryOutRec controllers = SpeedControllerLQuery;
    controllers.SelectText = QStringLiteral("SELECT ID FROM M_SPECON");
    controllers.OrderText = QStringLiteral("ORDER BY ") + col;
    ASSERT_TRUE(OpenQuerySql(BuildQuerySql(controllers)));
    GolbalCtrl->QueryDataSet->First();
    rec.SelectSPD_LID = rec.SelectSPD_RID = GolbalCtrl->QueryDataSet->FieldByName(QStringLiteral("ID")).AsInteger();
    rec.SelectTubeID = rec.SelectTubeID2 =
        smallest(QStringLiteral("SELECT ID FROM M_TUBE WHERE SeriesID='F1-000001' ORDER BY DIAMETER_IN"));
    auto &v = CalcResultRec.Values;
    // The areas the choice compares, below every model; the R line's is
    // the smallest, so it is the last to be ruled out.
    v[TCalcResultRec::ValveArea] = 0.01;
    v[TCalcResultRec::ControlAreaL] = 0.01;
    v[TCalcResultRec::TubeArea] = 0.01;
    v[TCalcResultRec::ControlAreaR] = 1e-6;
    StartAt(0.01);
    const QString set = Models(rec);
    {
        const HangGuard guard("sizing of the smallest models");
        EXPECT_EQ(OptimiseComponentSizes(rec), 0);
    }
    EXPECT_EQ(runModels.size(), 1);
    EXPECT_EQ(Models(rec), set);
}

// Far more time than needed, different speed controllers on the two lines:
// a step down changes the one side that was chosen, never both, and the
// sizing ends within its runs.
TEST_F(DemoSizing, StepsDownChangeOneSpeedControllerAtATime)
{
    ASSERT_EQ(+rec.JOINTYPE, 1);
    StartAt(0.05);
    {
        const HangGuard guard("sizing with both speed controllers");
        EXPECT_EQ(OptimiseComponentSizes(rec), 0);
    }
    ASSERT_LE(runModels.size(), int(CalcBaseValue("Sizemax_c")) + 1);
    bool stepped = false;
    for (int i = 1; i < runModels.size(); ++i) {
        const QStringList a = runModels.at(i - 1).split('|'), b = runModels.at(i).split('|');
        const bool left = a.at(2) != b.at(2), right = a.at(3) != b.at(3);
        EXPECT_FALSE(left && right) << runModels.at(i - 1).toStdString() << " -> " << runModels.at(i).toStdString();
        stepped = stepped || left || right;
    }
    EXPECT_TRUE(stepped) << runModels.join('\n').toStdString();
}

// The library leaves a stroke time of 0 when the cylinder cannot start
// (message 1). Counted as a time of 0 s it would meet any target, and the
// sizing would make the parts smaller; it counts as not met, so the parts
// only ever grow.
TEST_F(DemoSizing, ACylinderThatCannotStartNeverMeetsTheTime)
{
    const QString col = ValveAreaColumn(rec.CYLINDER_CTG.Get(), rec.PUSH_PULL);
    calc.Object.Script = [this](TTolm1Data &d) {
        d.sts = d.Lsts = d.Rsts = d.sts_sin = 0;
        runModels << Models(rec);
        runValves << rec.SelectValveID;
        return 1;
    };
    ASSERT_GT(Target(rec), 0.0);  // 0 s <= the target: "met" if the time were taken as it stands
    const int result = OptimiseComponentSizes(rec);
    EXPECT_TRUE(result == 1 || result == 4) << result;
    EXPECT_NE(+rec.LastFitTarget, 0);
    ASSERT_GE(runValves.size(), 2);
    const auto area = [&col](int id) {
        EXPECT_TRUE(OpenQuerySql({QStringLiteral("SELECT ") + col + QStringLiteral(" FROM M_VALVE WHERE ID=?"), {id}}));
        GolbalCtrl->QueryDataSet->First();
        return GolbalCtrl->QueryDataSet->FieldByName(col).AsFloat();
    };
    for (int i = 1; i < runValves.size(); ++i)
        EXPECT_GE(area(runValves.at(i)), area(runValves.at(i - 1))) << "run " << i;
}

// A silencer query that cannot run inside a valve step ends the sizing with
// the set of the last run, which met the time; it does not rule the valve
// out and go on with other parts.
TEST_F(DemoSizing, AFailedSilencerQueryEndsTheSizingWithTheLastSet)
{
    const QString col = ValveAreaColumn(rec.CYLINDER_CTG.Get(), rec.PUSH_PULL);
    // XV1130-02, the largest part of the path, so the first step is the valve's.
    rec.SelectValveID = 5;
    rec.LOD_VALVE.Set(QStringLiteral("XV1130-02"));
    ASSERT_TRUE(OpenQuerySql({QStringLiteral("SELECT ") + col + QStringLiteral(" FROM M_VALVE WHERE ID=5"), {}}));
    GolbalCtrl->QueryDataSet->First();
    CalcResultRec.Values[TCalcResultRec::ValveArea] = GolbalCtrl->QueryDataSet->FieldByName(col).AsFloat();
    StartAt(0.2);
    const QString set = Models(rec);
    // The region column of the silencer query is gone; the runs read the
    // silencer by its id and still work.
    program.Alter(QStringLiteral("ALTER TABLE M_SIL DROP COLUMN ") + GetRegionField());
    EXPECT_EQ(OptimiseComponentSizes(rec), 0);
    EXPECT_EQ(runModels.size(), 1) << runModels.join('\n').toStdString();
    EXPECT_EQ(Models(rec), set);
}

// A valve step that finds no smaller valve with a silencer rules the valve
// out and keeps its silencer: the following runs calculate the valve with
// the silencer it has.
TEST_F(DemoSizing, AValveStepWithoutACandidateKeepsTheSilencer)
{
    const QString col = ValveAreaColumn(rec.CYLINDER_CTG.Get(), rec.PUSH_PULL);
    rec.SelectValveID = 5;
    rec.LOD_VALVE.Set(QStringLiteral("XV1130-02"));
    rec.SelectSilenserID = 3;
    rec.LOD_SILENCER.Set(QStringLiteral("XSN-02"));
    ASSERT_TRUE(OpenQuerySql({QStringLiteral("SELECT ") + col + QStringLiteral(" FROM M_VALVE WHERE ID=5"), {}}));
    GolbalCtrl->QueryDataSet->First();
    CalcResultRec.Values[TCalcResultRec::ValveArea] = GolbalCtrl->QueryDataSet->FieldByName(col).AsFloat();
    // Only this valve's exhaust has silencers left.
    program.Alter(QStringLiteral("DELETE FROM M_SIL WHERE DIAMETER <> 0.25; "
                                 "DELETE FROM M_VALVE WHERE DIAMETER_EA = 0.25 AND ID <> 5"));
    StartAt(0.2);
    EXPECT_EQ(OptimiseComponentSizes(rec), 0);
    ASSERT_GE(runModels.size(), 2) << runModels.join('\n').toStdString();
    for (const QString &models : runModels) {
        EXPECT_EQ(models.section('|', 0, 0), "XV1130-02");
        EXPECT_EQ(models.section('|', 1, 1), "XSN-02") << models.toStdString();
    }
    EXPECT_EQ(rec.LOD_SILENCER.Get(), "XSN-02");
    EXPECT_EQ(+rec.SelectSilenserID, 3);
}

TEST_F(DemoSizing, MessagesAndFailures)
{
    StartAt(0.5);
    // The cylinder cannot start: not met, whatever time the object holds.
    message = 1;
    const int result = OptimiseComponentSizes(rec);
    EXPECT_TRUE(result == 1 || result == 4) << result;
    EXPECT_NE(+rec.LastFitTarget, 0);
    runModels.clear();
    message = 3;
    EXPECT_EQ(OptimiseComponentSizes(rec), 93);
    EXPECT_EQ(runModels.size(), 1);
    calc.Object.Script = [](TTolm1Data &) -> int { throw std::runtime_error("broken"); };
    EXPECT_EQ(OptimiseComponentSizes(rec), 99);
}

TEST_F(DemoSizing, NoStepsAllowedRunsOnce)
{
    SetConstant("Sizemax_c", 0);
    const QString first = Models(rec);
    StartAt(1.3);
    EXPECT_EQ(OptimiseComponentSizes(rec), 1);
    StartAt(0.7);
    EXPECT_EQ(OptimiseComponentSizes(rec), 0);
    EXPECT_EQ(runModels.size(), 2);
    EXPECT_EQ(Models(rec), first);
}

// ------------------------------------------------------------- web mode

namespace {

// The service side: the same time model, answered in the result block.
QByteArray ResultBlock(double time, bool push)
{
    QByteArray b(1 + 180, '\0');
    b[0] = 1;
    const auto put = [&b](int offset, double v) { WriteLE<double>(b.data(), std::size_t(1 + offset), v); };
    put(push ? 4 : 76, time);  // Lsts or Rsts
    put(164, 0.1);             // sts_sin
    put(172, 0.5);             // valid_area
    return b;
}

void PutTrendFile(const QString &folder, const QString &stem)
{
    QFile f(folder + '/' + stem + QStringLiteral(".dat.dat"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(PackedResult(QByteArray(48, '\0'), 9));
}

} // namespace

TEST(WebSizing, PicksTheModelsOfLocalMode)
{
    // Local mode.
    TWizRec local = Piped(BaseCase());
    double scale = 0;
    {
        SelectionProgram program;
        MessageList box;
        ScriptedCalc calc;
        TimeModel model{program};
        calc.Object.Script = [&](TTolm1Data &d) {
            d.sts_sin = 0.1;
            d.valid_area = 0.5;
            d.sts = d.Lsts = d.Rsts = model.Time(local);
            return 0;
        };
        ASSERT_EQ(SelectStandardCase(local, false), 0);
        scale = 1.3 * Target(local) / model.Root(local);
        model.Scale = scale;
        ASSERT_EQ(OptimiseComponentSizes(local), 0);
    }
    // Web mode: the service answers the same times in Lsts/Rsts only.
    TWizRec web = Piped(BaseCase());
    web.WriteFileName.Set(QStringLiteral("selweb"));
    SelectionProgram program{QString(), true};
    MessageList box;
    QTemporaryDir files;
    program.Service->FileFolder = files.path();
    TimeModel model{program};
    model.Scale = 0.01;
    ScriptedCalc calc;  // the mirror would do; the service answers
    program.Service->CalcHandler = [&](const QString &, const QByteArray &in, QByteArray &out) {
        TWizRec r;
        if (!RecordFromBytes(in, r, 1))
            return 5;
        PutTrendFile(files.path(), QStringLiteral("selweb"));
        out = ResultBlock(model.Time(r), r.PUSH_PULL);
        return 0;
    };
    ASSERT_EQ(SelectStandardCase(web, false), 0);
    model.Scale = scale;
    EXPECT_EQ(OptimiseComponentSizes(web), 0);
    EXPECT_EQ(calc.Object.Runs, 0);
    EXPECT_EQ(Models(web), Models(local));
    EXPECT_EQ(+web.LastFitTarget, +local.LastFitTarget);
    EXPECT_NE(+web.LastFitTarget, 0);
}
