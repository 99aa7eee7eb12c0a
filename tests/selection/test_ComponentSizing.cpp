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
#include <QSqlRecord>
#include <QSet>
#include <QMap>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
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
        if (BothSides)
            add(m_device, r.SelectSPD_RID);
        add(m_device, r.SelectQuickID);
        add(m_tube, r.SelectTubeID);
        return std::sqrt(sum);
    }
    double Time(const TWizRec &r) const { return Scale * Root(r); }

    double Scale = 0.01;
    // The R line's speed controller counts as well.
    bool BothSides = false;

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

// ------------------------------------------- connection priority, a table

namespace {

// The sizing worked out apart from the program: the catalogue rows read
// here, each step's next model found by sorting them, and the run loop as
// the sizing is meant to go. The descriptors' own conditions (from the
// diagnosis and the pages) only say which rows may be chosen at all.
class ReferenceSizing
{
public:
    ReferenceSizing(SelectionProgram &program, const TimeModel &model)
        : m_model(model)
    {
        const QString name = QStringLiteral("reference");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(program.Path("Data/VEKData.db"));
            db.open();
            for (const char *table : {"M_SPECON", "M_VALVE", "M_TUBE", "M_SIL"}) {
                QSqlQuery q(db);
                q.exec(QStringLiteral("SELECT * FROM ") + QLatin1String(table));
                while (q.next()) {
                    QVariantMap row;
                    for (int i = 0; i < q.record().count(); ++i)
                        row.insert(q.record().fieldName(i), q.value(i));
                    m_rows[QLatin1String(table)].insert(q.value(QStringLiteral("ID")).toInt(), row);
                }
            }
        }
        QSqlDatabase::removeDatabase(name);
    }

    struct Outcome
    {
        int Result = 0;
        int LastFitTarget = 0;
        QStringList Runs;  // the models of each run
        QString Final;
    };

    // Runs the sizing on a copy of the record and of the calculated areas.
    Outcome Size(TWizRec rec, const std::array<double, 12> &start, double target)
    {
        m_rec = rec;
        m_v = start;
        m_excluded.clear();
        m_l = Eligible(SpeedControllerLQuery, "M_SPECON", false);
        m_r = Eligible(SpeedControllerRQuery, "M_SPECON", false);
        m_tubes = Eligible(TubeQuery, "M_TUBE", true);
        TQryOutRec valves = ValveQuery;
        if (!valves.Conditions.isEmpty())
            valves.Conditions.removeLast();
        valves.Conditions << ExcludedValves;
        m_valves = Eligible(valves, "M_VALVE", false);

        Outcome out;
        m_rec.LastFitTarget = 0;
        const int sizemax = int(CalcBaseValue("Sizemax_c"));
        const double kse = CalcBaseValue("Kse_cyl");
        int direction = 0;  // 1 up, -1 down
        double best = 0;
        bool tubeExcluded = false, noGrowth = false;
        int lastKind = 0;
        TWizRec savedRec;
        std::array<double, 12> savedV{};
        const auto restore = [&] {
            const int last = m_rec.LastFitTarget;
            m_rec = savedRec;
            m_v = savedV;
            m_rec.LastFitTarget = last;
        };
        const auto finish = [&](int result) {
            out.Result = result;
            out.LastFitTarget = m_rec.LastFitTarget;
            out.Final = Models(m_rec);
            return out;
        };
        int result = 0;
        for (int i = 1; i <= sizemax + 1; ++i) {
            out.Runs << Models(m_rec);
            const double s = m_model.Time(m_rec);
            if (i == 1) {
                best = s;
                result = s >= target ? 1 : 0;
                direction = s > target ? 1 : -1;
            } else if (s <= target) {
                result = 0;
                if (direction == 1)
                    return finish(result);
            } else if (direction == -1) {
                restore();
                return finish(result);
            } else {
                double smallest = m_v[TCalcResultRec::ValveArea];
                if (m_v[TCalcResultRec::ControlAreaL] != 0)
                    smallest = std::min(smallest, m_v[TCalcResultRec::ControlAreaL]);
                else if (m_v[TCalcResultRec::ControlAreaR] != 0)
                    smallest = std::min(smallest, m_v[TCalcResultRec::ControlAreaR]);
                smallest = std::min(smallest, m_v[TCalcResultRec::TubeArea]);
                if (kse * m_v[TCalcResultRec::CylinderPortArea] <= smallest) {
                    restore();
                    return finish(4);
                }
                if (s < best || lastKind != 3) {
                    best = s;
                    tubeExcluded = false;
                } else {
                    restore();
                    tubeExcluded = true;
                }
                if (i > sizemax)
                    return finish(4);
                if (noGrowth)
                    return finish(1);
            }
            if (i > sizemax)
                break;
            savedRec = m_rec;
            savedV = m_v;
            double V = m_v[TCalcResultRec::ValveArea], L = m_v[TCalcResultRec::ControlAreaL],
                   R = m_v[TCalcResultRec::ControlAreaR], Q = m_v[TCalcResultRec::QuickExhaustArea],
                   T = m_v[TCalcResultRec::TubeArea];
            const QString cyl = m_rec.CYLINDER_CTG.Get(), quick = m_rec.QUICK_CTG.Get();
            if (quick != "K01") {
                const bool push = m_rec.PUSH_PULL;
                const bool quickOff = cyl == "C01" ? push : cyl == "C02" ? !push
                                                   : (quick == "K03" || quick == "K05") ? !push : push;
                if (quickOff)
                    Q = 0;
                else
                    L = R = 0;
            }
            bool changed = false, stop = false;
            // Each try without a model rules one area out: five at most.
            for (int tries = 0; tries < 6 && !changed && !stop; ++tries) {
                if (direction == -1) {
                    const int k = Choose(false, V, L, R, Q, T);
                    if (k == 0) {
                        stop = true;
                    } else if (Step(k, false, V, L, R, Q, T)) {
                        changed = true;
                    } else {
                        (k == 1 ? L : k == 5 ? R : k == 2 ? Q : k == 3 ? T : V) = 0;
                    }
                } else {
                    const int k = Choose(true, V, L, R, Q, tubeExcluded ? 0 : T);
                    if (k == 0) {
                        if (s >= target)
                            result = 1;
                        stop = true;
                        break;
                    }
                    m_rec.LastFitTarget = k;
                    lastKind = k;
                    if (Step(k, true, V, L, R, Q, T))
                        changed = true;
                    else {
                        if (k == 3 || k == 4)
                            noGrowth = true;
                        break;
                    }
                }
            }
            if (stop)
                break;
        }
        return finish(result);
    }

private:
    using Rows = QHash<int, QVariantMap>;

    // The ids the descriptor's conditions allow.
    static QSet<int> Eligible(TQryOutRec q, const char *table, bool withoutLast)
    {
        if (withoutLast && !q.Conditions.isEmpty())
            q.Conditions.removeLast();
        q.SelectText = QStringLiteral("SELECT ID FROM ") + QLatin1String(table);
        q.OrderText.clear();
        QSet<int> ids;
        EXPECT_TRUE(OpenQuerySql(BuildQuerySql(q)));
        TClientDataSet &d = *GolbalCtrl->QueryDataSet;
        for (d.First(); !d.Eof(); d.Next())
            ids.insert(d.FieldByName(QStringLiteral("ID")).AsInteger());
        return ids;
    }

    double Weight(const char *name) const { return CalcBaseValue(name); }

    // What to make smaller (up false) or larger (up true): 1 the L speed
    // controller, 5 the R one (larger: 1 as well), 2 quick-exhaust valve,
    // 3 tube, 4 valve, 0 none. An area of 0 is never chosen.
    int Choose(bool up, double V, double L, double R, double Q, double T) const
    {
        if (V == 0 && L == 0 && R == 0 && Q == 0 && T == 0)
            return 0;
        const QString spd = m_rec.SPDCONT_CTG.Get();
        const double tw = spd == "S01" ? Weight("Tupip")
                          : UsesQuickExhaustPath(m_rec.CYLINDER_CTG.Get(), m_rec.QUICK_CTG.Get(), spd, m_rec.PUSH_PULL)
                              ? Weight("Aqpip")
                              : Weight("Aspip");
        double r[6] = {0, L / Weight("Asspi"), Q / Weight("Aqspi"), T / tw, V, R / Weight("Asspi")};
        const auto largest = [&r] {
            for (int k : {1, 5, 2, 3, 4}) {
                bool ok = r[k] > 0;
                for (int o : {4, 1, 2, 3})
                    if (o != k && !(k == 5 && o == 1) && r[k] < r[o])
                        ok = false;
                if (ok)
                    return k;
            }
            return 0;
        };
        const int m = largest();
        if (!up)
            return m;
        const double ref = m == 0 ? r[4] : r[m];
        for (double &x : r)
            if (x == 0)
                x = ref + 1;
        for (int k : {1, 5, 2, 3, 4}) {
            bool ok = true;
            for (int o : {4, 1, 2, 3})
                if (o != k && !(k == 5 && o == 1) && r[k] > r[o])
                    ok = false;
            if (ok)
                return k == 5 ? 1 : k;
        }
        return 0;
    }

    // The next model of a table's allowed rows past `area` in `column`,
    // ordered by the column, then by the tie-break columns; 0 when none.
    int Next(const char *table, const QSet<int> &allowed, const QString &column, double area, bool up,
             const QStringList &ties, bool descTies = false) const
    {
        QList<QVariantMap> rows;
        const Rows all = m_rows.value(QLatin1String(table));
        for (auto it = all.begin(); it != all.end(); ++it) {
            if (!allowed.contains(it.key()))
                continue;
            const double a = it->value(column).toDouble();
            if (up ? a > area : a < area)
                rows << *it;
        }
        std::sort(rows.begin(), rows.end(), [&](const QVariantMap &x, const QVariantMap &y) {
            const double a = x.value(column).toDouble(), b = y.value(column).toDouble();
            if (a != b)
                return up ? a < b : a > b;
            for (const QString &t : ties) {
                const QVariant p = x.value(t), q = y.value(t);
                if (p == q)
                    continue;
                const bool less = p.typeId() == QMetaType::QString ? p.toString() < q.toString() : p.toDouble() < q.toDouble();
                return descTies ? !less : less;
            }
            return x.value("ID").toInt() < y.value("ID").toInt();
        });
        return rows.isEmpty() ? 0 : rows.first().value("ID").toInt();
    }

    QVariantMap Row(const char *table, int id) const { return m_rows.value(QLatin1String(table)).value(id); }

    bool Step(int k, bool up, double V, double L, double R, double Q, double T)
    {
        Q_UNUSED(Q);
        Q_UNUSED(T);
        const QString cyl = m_rec.CYLINDER_CTG.Get(), quick = m_rec.QUICK_CTG.Get(), spd = m_rec.SPDCONT_CTG.Get();
        if (k == 1 || k == 5) {
            // Both sides, L first, whichever side was chosen.
            const QString col = SpeedControllerAreaField(cyl, quick, spd, m_rec.PUSH_PULL);
            const int sides = GetSpeedControlSides(cyl, quick, spd);
            const QStringList ties{"CLASS_NAME", "DIAMETER_IN"};
            bool any = false;
            if (sides == 1 || sides == 3) {
                if (const int id = Next("M_SPECON", m_l, col, L, up, ties)) {
                    m_rec.SelectSPD_LID = id;
                    m_rec.LOD_SPDCONT_L.Set(Row("M_SPECON", id).value("M_Name").toString());
                    m_v[TCalcResultRec::ControlAreaL] = Row("M_SPECON", id).value(col).toDouble();
                    any = true;
                }
            }
            if (sides == 2 || sides == 3) {
                if (const int id = Next("M_SPECON", m_r, col, R, up, ties)) {
                    m_rec.SelectSPD_RID = id;
                    m_rec.LOD_SPDCONT_R.Set(Row("M_SPECON", id).value("M_Name").toString());
                    m_v[TCalcResultRec::ControlAreaR] = Row("M_SPECON", id).value(col).toDouble();
                    any = true;
                }
            }
            return any;
        }
        if (k == 3) {
            const double d = Row("M_TUBE", m_rec.SelectTubeID).value("DIAMETER_IN").toDouble();
            const int id = Next("M_TUBE", m_tubes, "DIAMETER_IN", d, up, {"LOD_TUBE"});
            if (id == 0)
                return false;
            const QVariantMap row = Row("M_TUBE", id);
            m_rec.SelectTubeID = m_rec.SelectTubeID2 = id;
            m_rec.LOD_TUBE.Set(row.value("M_Name").toString());
            m_rec.LOD_TUBE2.Set(row.value("M_Name").toString());
            m_rec.SelectTubeDoutT.Set(row.value("TYPE_DIAMETER_OUT").toString());
            m_rec.SelectTubeDout = row.value("DIAMETER_OUT").toDouble();
            EXPECT_TRUE(OpenQuerySql({QStringLiteral("SELECT ID, M_Name, TYPE_DIAMETER_OUT, DIAMETER_OUT, CLASS_ID, "
                                                     "DIAMETER_IN FROM M_TUBE WHERE ID=?"),
                                      {id}}));
            GolbalCtrl->QueryDataSet->First();
            m_v[TCalcResultRec::TubeArea] = TubeEffectiveArea(m_rec, *GolbalCtrl->QueryDataSet);
            return true;
        }
        if (k == 4)
            return StepValve(up, V);
        ADD_FAILURE() << "no quick-exhaust valve in these cases";
        return false;
    }

    // The valve candidates in order; a valve with a built-in silencer is
    // passed over, one without takes the first silencer for its exhaust port.
    bool StepValve(bool up, double V)
    {
        const QString col = ValveAreaColumn(m_rec.CYLINDER_CTG.Get(), m_rec.PUSH_PULL);
        QList<QVariantMap> rows;
        for (const QVariantMap &row : m_rows["M_VALVE"]) {
            const int id = row.value("ID").toInt();
            if (!m_valves.contains(id) || m_excluded.contains(id))
                continue;
            const double a = row.value(col).toDouble();
            const QVariant sil = row.value("AREA_SIL_AEA");
            // A step down never offers a larger valve (see the sizing).
            const bool pass = up ? (sil.toDouble() > V || a > V)
                                 : (a < V && (sil.isNull() || sil.toDouble() == 0 || sil.toDouble() < V));
            if (pass)
                rows << row;
        }
        std::sort(rows.begin(), rows.end(), [&](const QVariantMap &x, const QVariantMap &y) {
            const double a = x.value(col).toDouble(), b = y.value(col).toDouble();
            if (a != b)
                return up ? a < b : a > b;
            const double sa = x.value("AREA_SIL_AEA").toDouble(), sb = y.value("AREA_SIL_AEA").toDouble();
            if (sa != sb)
                return sa < sb;
            const double da = x.value("DIAMETER_A").toDouble(), db = y.value("DIAMETER_A").toDouble();
            if (da != db)
                return up ? da < db : da > db;
            return x.value("ID").toInt() < y.value("ID").toInt();
        });
        const TWizRec before = m_rec;
        const std::array<double, 12> beforeV = m_v;
        for (const QVariantMap &row : rows) {
            const int id = row.value("ID").toInt();
            int silencer = 0;
            QString silencerName;
            if (row.value("AREA_SIL_AEA").toInt() == 0) {
                const QString type = row.value("TYPE_DIAMETER_EA").toString();
                const QString t = type == "C" ? "F" : type == "RC" ? "R" : type;
                QList<QVariantMap> sils;
                for (const QVariantMap &sil : m_rows["M_SIL"])
                    if (sil.value("TYPE_DIAMETER").toString() == t
                        && sil.value("DIAMETER").toDouble() == row.value("DIAMETER_EA").toDouble()
                        && sil.value(GetRegionField()).toInt() == 1)
                        sils << sil;
                std::sort(sils.begin(), sils.end(), [](const QVariantMap &x, const QVariantMap &y) {
                    if (x.value("TYPE_SILENCER") != y.value("TYPE_SILENCER"))
                        return x.value("TYPE_SILENCER").toString() < y.value("TYPE_SILENCER").toString();
                    if (x.value("AREA").toDouble() != y.value("AREA").toDouble())
                        return x.value("AREA").toDouble() > y.value("AREA").toDouble();
                    return x.value("ID").toInt() < y.value("ID").toInt();
                });
                if (!sils.isEmpty()) {
                    silencer = sils.first().value("ID").toInt();
                    silencerName = sils.first().value("M_Name").toString();
                }
            }
            if (silencer == 0 && GolbalCtrl->CaclSil != 1) {
                m_excluded.insert(id);
                continue;
            }
            m_rec.SelectValveID = id;
            m_rec.LOD_VALVE.Set(row.value("M_Name").toString());
            m_rec.SelectSilenserID = silencer;
            m_rec.LOD_SILENCER.Set(silencerName);
            m_v[TCalcResultRec::ValveArea] = row.value(col).toDouble();
            // The speed controllers follow the valve (the valve page's choice).
            const std::array<double, 12> global = CalcResultRec.Values;
            CalcResultRec.Values = m_v;
            const int controllers = SelectSpeedControllersByConnection(m_rec, true);
            m_v = CalcResultRec.Values;
            CalcResultRec.Values = global;
            if (controllers != 0) {
                m_rec = before;
                m_v = beforeV;
                return false;
            }
            return true;
        }
        return false;
    }

    const TimeModel &m_model;
    QHash<QString, Rows> m_rows;
    TWizRec m_rec;
    std::array<double, 12> m_v{};
    QSet<int> m_l, m_r, m_tubes, m_valves, m_excluded;
};

} // namespace

// Connection priority, both lines' speed controllers in the time: a grid of
// bores, first valves, tube lengths, time shares, meter-in on the push stroke
// and meter-out on the pull stroke, with the same or a larger first model on
// the R line, each sized by the program and by the reference. The runs (the
// models of every run), the result, the last step's kind and the final set
// agree, both lines included. CRV_SIZING_TABLE=1 prints each case's runs and
// final set.
TEST_F(DemoSizing, ConnectionPriorityAgreesWithTheReferenceOverAGrid)
{
    ASSERT_EQ(+rec.JOINTYPE, 1);
    model.BothSides = true;
    const TWizRec base = rec;
    const auto field = [](const QString &sql, int id, const QString &column) {
        EXPECT_TRUE(OpenQuerySql({sql, {id}}));
        GolbalCtrl->QueryDataSet->First();
        return GolbalCtrl->QueryDataSet->FieldByName(column).AsFloat();
    };
    struct Valve { int id; const char *name; };
    const Valve valves[] = {{2, "XV1120-01"}, {5, "XV1130-02"}, {8, "XV1140-03"}};
    struct Bore { int id; int mm; };
    const Bore bores[] = {{5, 32}, {6, 40}};
    struct Flow { const char *speedController; bool push; };
    const Flow flows[] = {{"S02", true}, {"S03", false}};
    ReferenceSizing reference(program, model);
    QMap<QString, QString> runsOf;
    int steppedBoth = 0, cases = 0;
    for (const Flow &flow : flows)
        for (const bool widerR : {false, true})
            for (const Bore &bore : bores)
                for (const Valve &valve : valves)
                    for (const double length : {1000.0, 2500.0})
                        for (const double share : {0.15, 0.4, 0.7, 0.95, 1.3, 3.0}) {
                            const QString name = QStringLiteral("%1 %2%3, bore %4, %5 first, %6 m, %7 of the target")
                                                     .arg(QLatin1String(flow.speedController),
                                                          flow.push ? QStringLiteral("push") : QStringLiteral("pull"),
                                                          widerR ? QStringLiteral(", R one larger") : QString())
                                                     .arg(bore.mm)
                                                     .arg(QLatin1String(valve.name))
                                                     .arg(length / 1000)
                                                     .arg(share);
                            SCOPED_TRACE(name.toStdString());
                            // The pages' choice, then the case's bore, valve
                            // with its speed controllers, and R line.
                            rec = base;
                            rec.SPDCONT_CTG.Set(QLatin1String(flow.speedController));
                            rec.PUSH_PULL = flow.push;
                            rec.LENGTH_L = rec.LENGTH_R = length;
                            ASSERT_EQ(SelectStandardCase(rec, false), 0);
                            rec.SelectCylinderID = bore.id;
                            CalcResultRec.Values[TCalcResultRec::CylinderPortArea] = field(
                                QStringLiteral("SELECT AREA_ROD_IN FROM M_CYLINDER WHERE ID=?"), bore.id, "AREA_ROD_IN");
                            const QString valveColumn = ValveAreaColumn(rec.CYLINDER_CTG.Get(), rec.PUSH_PULL);
                            rec.SelectValveID = valve.id;
                            rec.LOD_VALVE.Set(QString::fromLatin1(valve.name));
                            CalcResultRec.Values[TCalcResultRec::ValveArea] =
                                field(QStringLiteral("SELECT ") + valveColumn + QStringLiteral(" FROM M_VALVE WHERE ID=?"),
                                      valve.id, valveColumn);
                            ASSERT_EQ(SelectSpeedControllersByConnection(rec, true), 0);
                            if (widerR) {
                                const QString col = SpeedControllerAreaField(rec.CYLINDER_CTG.Get(), rec.QUICK_CTG.Get(),
                                                                             rec.SPDCONT_CTG.Get(), rec.PUSH_PULL);
                                TQryOutRec q = SpeedControllerRQuery;
                                q.SelectText = QStringLiteral("SELECT ID, M_Name, ") + col + QStringLiteral(" FROM M_SPECON");
                                q.Conditions << col + QStringLiteral(" > ") +
                                                    SqlNumber(CalcResultRec.Values[TCalcResultRec::ControlAreaR]);
                                q.OrderText = QStringLiteral("ORDER BY ") + col + QStringLiteral(", ID");
                                ASSERT_TRUE(OpenQuerySql(BuildQuerySql(q)));
                                TClientDataSet &d = *GolbalCtrl->QueryDataSet;
                                d.First();
                                ASSERT_FALSE(d.Eof());
                                rec.SelectSPD_RID = d.FieldByName(QStringLiteral("ID")).AsInteger();
                                rec.LOD_SPDCONT_R.Set(d.FieldByName(QStringLiteral("M_Name")).AsString());
                                CalcResultRec.Values[TCalcResultRec::ControlAreaR] = d.FieldByName(col).AsFloat();
                            }
                            StartAt(share);
                            const QStringList excluded = ExcludedValves;
                            const ReferenceSizing::Outcome expected =
                                reference.Size(rec, CalcResultRec.Values, Target(rec));
                            ASSERT_EQ(ExcludedValves, excluded);
                            runModels.clear();
                            int result = -1;
                            {
                                const HangGuard guard("sizing of " + name.toStdString());
                                result = OptimiseComponentSizes(rec);
                            }
                            EXPECT_EQ(result, expected.Result);
                            EXPECT_EQ(+rec.LastFitTarget, expected.LastFitTarget);
                            EXPECT_EQ(runModels.join('\n'), expected.Runs.join('\n'));
                            EXPECT_EQ(Models(rec), expected.Final);
                            runsOf[name] = QStringLiteral("%1 runs, result %2, %3")
                                               .arg(runModels.size())
                                               .arg(result)
                                               .arg(Models(rec));
                            ++cases;
                            for (int i = 1; i < runModels.size(); ++i) {
                                const QStringList a = runModels.at(i - 1).split('|'), b = runModels.at(i).split('|');
                                if (a.at(2) != b.at(2) && a.at(3) != b.at(3))
                                    ++steppedBoth;
                            }
                        }
    EXPECT_EQ(cases, 288);
    // Both lines step together in some of the steps.
    EXPECT_GT(steppedBoth, 0);
    if (!qEnvironmentVariableIsEmpty("CRV_SIZING_TABLE"))
        for (auto it = runsOf.begin(); it != runsOf.end(); ++it)
            std::fprintf(stderr, "%s: %s\n", qPrintable(it.key()), qPrintable(it.value()));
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
