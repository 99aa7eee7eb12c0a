#include "ScriptedCalc.h"
#include "SelectionTestSupport.h"
#include "UCalcDiagnosis.h"
#include "UClientDataSet.h"
#include "UValveTubeSelect.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

QStringList SeriesIds(const TSqlText &sql)
{
    QStringList ids;
    if (!OpenQuerySql(sql))
        return {QStringLiteral("<query failed>")};
    TClientDataSet &ds = *GolbalCtrl->QueryDataSet;
    for (ds.First(); !ds.Eof(); ds.Next())
        ids << ds.FieldByName(QStringLiteral("UniID")).AsString();
    return ids;
}

class DemoValveTube : public ::testing::Test
{
protected:
    SelectionProgram program;
    MessageList box;
    TWizRec rec = BaseCase();

    void SetUp() override
    {
        CalcResultRec = TCalcResultRec();
        ASSERT_TRUE(CheckSelectionConditions(rec));
    }
    void TearDown() override { CurAreaProduct = 0; }

    // The cylinder candidates hold the one row, as after the cylinder choice.
    void ChooseCylinder(int id)
    {
        program.Ctrl.OpenQueryInto(QStringLiteral("SELECT * FROM M_CYLINDER WHERE ID=?"), CylinderCandidates.get(), {id});
        CylinderCandidates->First();
        rec.SelectCylinderID = id;
    }
};

} // namespace

TEST(AreaFormulas, ReciprocalSquaresAddUp)
{
    double av = 0;
    ASSERT_TRUE(RequiredValveArea(0.9, 0.5, 2.64, av));
    EXPECT_NEAR(1 / (av * av), (1 / 0.25 - 1 / 0.81) / 2.64, 1e-12);
    double at = 0;
    ASSERT_TRUE(RequiredTubeArea(2.0, 1.6, 0.5, 1.7, at));
    EXPECT_NEAR(1 / (at * at), 1 / 0.25 - 1 / 4.0 - 1 / 2.56 - 1 / 2.89, 1e-12);
    // A device of area 0 is absent, not an infinite resistance.
    ASSERT_TRUE(RequiredTubeArea(2.0, 1.6, 0.5, 0.0, at));
    EXPECT_NEAR(1 / (at * at), 1 / 0.25 - 1 / 4.0 - 1 / 2.56, 1e-12);
    // No area needed: nothing to reach.
    ASSERT_TRUE(RequiredValveArea(0.9, 0.0, 2.64, av));
    EXPECT_EQ(av, 0);
    // No budget left after the port (or the port and valve): no area can do it.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(RequiredValveArea(0.9, 0.9, 2.64, av));
    EXPECT_FALSE(RequiredValveArea(0.5, 0.9, 2.64, av));
    EXPECT_FALSE(RequiredTubeArea(2.0, 0.5, 0.5, 0.0, at));
    EXPECT_FALSE(RequiredValveArea(inf, 0.5, 2.64, av));
    EXPECT_FALSE(RequiredTubeArea(2.0, 1.6, nan, 1.0, at));
    EXPECT_EQ(at, 0);
}

TEST_F(DemoValveTube, SilencerByExhaustThreadAndRegion)
{
    struct TCase
    {
        int Valve;
        int Region;
        const char *Silencer;  // empty: none
    };
    const TCase cases[] = {
        {2, 0, "XSN-01"},   // XV1120-01, Rc -> R, Asia
        {3, 1, "XSN-01G"},  // XV1120G-01, G, Europe
        {4, 3, "XSN-01N"},  // XV1120N-01, NPT, North America
        {11, 0, "XSN-P06"}, // XV1120-C6, one-touch 6 -> F 6
        {1, 2, "XSN-M5"},   // XV1110-M5, South America
        {3, 0, ""},         // a G thread has no silencer in Asia
        {92, 0, ""},        // no exhaust port
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Valve);
        CurAreaProduct = c.Region;
        TClientDataSet row;
        program.Ctrl.OpenQueryInto(QStringLiteral("SELECT * FROM M_VALVE WHERE ID=?"), &row, {c.Valve});
        row.First();
        rec.SelectSilenserID = 99;
        rec.LOD_SILENCER.Set(QStringLiteral("old"));
        bool failed = true;
        EXPECT_EQ(ChooseSilencer(rec, row, failed), *c.Silencer != 0);
        EXPECT_FALSE(failed);
        EXPECT_EQ(rec.LOD_SILENCER.Get(), QString::fromLatin1(c.Silencer));
        EXPECT_EQ(rec.SelectSilenserID != 0, *c.Silencer != 0);
    }
}

TEST_F(DemoValveTube, ValveOfTheSeriesWithItsSilencer)
{
    // The area condition the valve-series preparation leaves last.
    ValveQuery.Conditions << QStringLiteral("(AREA_SIL_AEA >=1 or AREA_AEA>=1)");
    const QStringList conditions = ValveQuery.Conditions;
    ASSERT_EQ(SelectValveAndSilencer(rec, QStringLiteral("B1-000001")), 0);
    // Equal areas fall back to the A port: XV1120-01 before XV1120-C6.
    EXPECT_EQ(rec.LOD_VALVE.Get(), QStringLiteral("XV1120-01"));
    EXPECT_EQ(+rec.SelectValveID, 2);
    EXPECT_EQ(rec.LOD_SILENCER.Get(), QStringLiteral("XSN-01"));
    EXPECT_DOUBLE_EQ(CalcResultRec.Values[TCalcResultRec::ValveArea], 1.6);
    EXPECT_TRUE(ExcludedValves.isEmpty());
    EXPECT_EQ(ValveQuery.Conditions, conditions);

    // Europe, after the diagnosis there.
    CurAreaProduct = 1;
    ClearConditionLists();
    ASSERT_TRUE(CheckSelectionConditions(rec));
    ValveQuery.Conditions << QStringLiteral("(AREA_SIL_AEA >=1 or AREA_AEA>=1)");
    ASSERT_EQ(SelectValveAndSilencer(rec, QStringLiteral("B1-000001")), 0);
    EXPECT_EQ(rec.LOD_VALVE.Get(), QStringLiteral("XV1120G-01"));
    EXPECT_EQ(rec.LOD_SILENCER.Get(), QStringLiteral("XSN-01G"));
}

TEST_F(DemoValveTube, ValveWithoutSilencerIsPassedOverUnlessSilencersAreNotChosen)
{
    ValveQuery.Conditions << QStringLiteral("(AREA_SIL_AEA >=1 or AREA_AEA>=1)");
    // XV1Q120-01 has a built-in silencer (AREA_SIL_AEA 1.1).
    EXPECT_EQ(SelectValveAndSilencer(rec, QStringLiteral("B1-000003")), 1);
    EXPECT_EQ(ExcludedValves, QStringList{QStringLiteral("ID <> 92")});
    program.Ctrl.CaclSil = 1;
    ASSERT_EQ(SelectValveAndSilencer(rec, QStringLiteral("B1-000003")), 0);
    EXPECT_EQ(rec.LOD_VALVE.Get(), QStringLiteral("XV1Q120-01"));
    EXPECT_EQ(+rec.SelectSilenserID, 0);
    EXPECT_TRUE(ExcludedValves.isEmpty());
    // A series id is a value, never SQL.
    EXPECT_EQ(SelectValveAndSilencer(rec, QStringLiteral("B1-000003' OR '1'='1")), 1);
    EXPECT_EQ(SelectValveAndSilencer(rec, QStringLiteral("B9-999999")), 1);
}

TEST_F(DemoValveTube, ValveSeriesFromTheNeededPathArea)
{
    ScriptedCalc calc;
    double pathArea = 0.5;
    int message = 0;
    calc.Object.Script = [&](TTolm1Data &d) {
        d.valid_area = pathArea;
        return message;
    };
    ChooseCylinder(3);  // XD2 bore 20: rod-side port 0.9 mm² on the push
    ASSERT_EQ(PrepareValveSeries(rec), 0);
    EXPECT_FALSE(CylinderCandidates->Active());
    const auto &v = CalcResultRec.Values;
    EXPECT_DOUBLE_EQ(v[TCalcResultRec::CylinderPortArea], 0.9);
    EXPECT_DOUBLE_EQ(v[TCalcResultRec::PathArea], 0.5);
    // S02 without quick-exhaust valve: K = 1/Asspi² + 1/Aspip² + 1.
    const double k = 1 + 1 / (1.25 * 1.25) + 1;
    const double av = v[TCalcResultRec::RequiredValveArea];
    EXPECT_NEAR(1 / (av * av), (1 / 0.25 - 1 / 0.81) / k, 1e-9);
    EXPECT_TRUE(ValveQuery.Conditions.last().startsWith(QStringLiteral("(AREA_SIL_AEA >=")));
    EXPECT_EQ(ValveQuery.Conditions.filter(QStringLiteral("AREA_SIL_AEA")).size(), 1);
    EXPECT_EQ(SeriesIds(ValveSeriesSql), (QStringList{"B1-000001", "B1-000002", "B1-000003", "B1-000025"}));

    struct TCase
    {
        const char *Name;
        double Area;
        int Message;
        int Result;
    };
    const TCase cases[] = {
        {"the port alone is as narrow as the path", 0.9, 0, 2},
        {"the path needs more than the port gives", 1.5, 0, 2},
        {"no valve is large enough", 0.8999, 0, 2},
        {"the cylinder cannot start", 0.5, 1, 2},
        {"the cylinder stalls", 0.5, 2, 92},
        {"the stroke end is not reached", 0.5, 3, 93},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        ChooseCylinder(3);
        pathArea = c.Area;
        message = c.Message;
        EXPECT_EQ(PrepareValveSeries(rec), c.Result);
        EXPECT_FALSE(CylinderCandidates->Active());
        for (const QString &cond : ValveQuery.Conditions)
            EXPECT_FALSE(cond.contains(QStringLiteral("inf")) || cond.contains(QStringLiteral("nan"))) << cond.toStdString();
    }
    // A run that raises ends the preparation without a message.
    ChooseCylinder(3);
    calc.Object.Script = [](TTolm1Data &) -> int { throw std::runtime_error("broken"); };
    EXPECT_EQ(PrepareValveSeries(rec), 99);
    EXPECT_FALSE(CylinderCandidates->Active());
    EXPECT_TRUE(box.Messages.isEmpty());
}

TEST_F(DemoValveTube, TubeBoresAndTheTubeSeries)
{
    auto &v = CalcResultRec.Values;
    v[TCalcResultRec::CylinderPortArea] = 0.9;
    v[TCalcResultRec::ValveArea] = 1.6;
    v[TCalcResultRec::PathArea] = 0.5;
    v[TCalcResultRec::ControlAreaL] = 1.0;
    rec.LENGTH_L = 1000;
    rec.LENGTH_R = 1000;
    const TSqlText valveSeries = ValveSeriesSql;
    ASSERT_EQ(PrepareTubeSeries(rec), 0);
    // Both classes qualify: one condition joined by OR.
    const QString last = TubeQuery.Conditions.last();
    EXPECT_TRUE(last.contains(QStringLiteral(" OR "))) << last.toStdString();
    EXPECT_GT(v[TCalcResultRec::TubeBoreClass1], 0);
    EXPECT_GT(v[TCalcResultRec::TubeBoreClass2], 0);
    // The tube series go into the tube series query, not the valve one.
    EXPECT_EQ(ValveSeriesSql, valveSeries);
    const QStringList tubeSeries = SeriesIds(TubeSeriesSql);
    EXPECT_TRUE(tubeSeries.contains(QStringLiteral("F1-000001"))) << tubeSeries.join(',').toStdString();
    // A second preparation replaces the bore condition.
    const qsizetype n = TubeQuery.Conditions.size();
    ASSERT_EQ(PrepareTubeSeries(rec), 0);
    EXPECT_EQ(TubeQuery.Conditions.size(), n);

    // The first tube of the series: the smallest sufficient bore.
    ASSERT_EQ(SelectTubeModels(rec, QStringLiteral("F1-000001")), 0);
    EXPECT_EQ(+rec.SelectTubeID, +rec.SelectTubeID2);
    EXPECT_EQ(rec.LOD_TUBE.Get(), rec.LOD_TUBE2.Get());
    EXPECT_GE(double(rec.SelectTubeDout), 4.0);
    EXPECT_GT(v[TCalcResultRec::TubeArea], 0);
    EXPECT_EQ(SelectTubeModels(rec, QStringLiteral("F9-000009")), 1);

    // Without a flow-control device (area 0) the tube takes the whole rest.
    v[TCalcResultRec::ControlAreaL] = 0;
    EXPECT_EQ(PrepareTubeSeries(rec), 0);
    // No budget left, or no tube length: no tube.
    v[TCalcResultRec::ValveArea] = 0.55;
    EXPECT_EQ(PrepareTubeSeries(rec), 2);
    v[TCalcResultRec::ValveArea] = 1.6;
    rec.LENGTH_L = 0;
    EXPECT_EQ(PrepareTubeSeries(rec), 2);
}

TEST_F(DemoValveTube, TubeAreaAndClass)
{
    EXPECT_TRUE(IsTubeClassTwo(11));
    EXPECT_FALSE(IsTubeClassTwo(1));
    EXPECT_FALSE(IsTubeClassTwo(9999));
    TClientDataSet row;
    program.Ctrl.OpenQueryInto(QStringLiteral("SELECT * FROM M_TUBE WHERE ID IN (2, 11) ORDER BY ID"), &row);
    rec.LENGTH_L = 1000;
    row.First();
    const double la01 = CalcBaseValue("La01");
    const double la02 = CalcBaseValue("La02");
    EXPECT_NEAR(TubeEffectiveArea(rec, row), 16 * 0.7853975 / std::sqrt(la01 * 1000 / 4 + 1) / 5, 1e-12);
    row.Next();
    EXPECT_NEAR(TubeEffectiveArea(rec, row), 16 * 0.7853975 / std::sqrt(la02 * 1000 / 4 + 1) / 5, 1e-12);
    // The length on the path: L line on a push, R line on a pull.
    rec.PUSH_PULL = 0;
    rec.LENGTH_R = 0;
    EXPECT_EQ(TubeEffectiveArea(rec, row), 0);
}

TEST(CylinderPortArea, ColumnByCodeAndDirection)
{
    EXPECT_EQ(CylinderPortAreaField("C01", false), "AREA_HEAD_IN");
    EXPECT_EQ(CylinderPortAreaField("C02", true), "AREA_ROD_IN");
    EXPECT_EQ(CylinderPortAreaField("C03", true), "AREA_ROD_IN");
    EXPECT_EQ(CylinderPortAreaField("C03", false), "AREA_HEAD_IN");
}
