#include "SelectionTestSupport.h"
#include "UCalcDiagnosis.h"
#include "USelectionCalc.h"
#include "USpeedControlSelect.h"

#include <cmath>

namespace {

class DemoSpeedControl : public ::testing::Test
{
protected:
    SelectionProgram program;
    MessageList box;

    // The diagnosis of the case, then the areas of port, valve and path.
    TWizRec Prepared(const std::function<void(TWizRec &)> &change = nullptr)
    {
        TWizRec rec = BaseCase();
        if (change)
            change(rec);
        ClearConditionLists();
        EXPECT_TRUE(CheckSelectionConditions(rec));
        CalcResultRec = TCalcResultRec();
        auto &v = CalcResultRec.Values;
        v[TCalcResultRec::CylinderPortArea] = 2.0;
        v[TCalcResultRec::ValveArea] = 1.6;
        v[TCalcResultRec::PathArea] = 0.7;
        SpeedControllerLSql.clear();
        SpeedControllerRSql.clear();
        QuickExhaustSql.clear();
        return rec;
    }
};

} // namespace

TEST(FlowControlArea, DeviceTakesItsShareOfTheBudget)
{
    double a = 0;
    ASSERT_TRUE(RequiredControlArea(2.0, 1.6, 0.7, 1.0, 1.25, a));
    const double budget = 1 / 0.49 - 1 / 4.0 - 1 / 2.56;
    // Device and tube share the budget 1/spi² : 1/pip².
    EXPECT_NEAR(1 / (a * a), budget * (1 / 1.0) / (1 / 1.0 + 1 / 1.5625), 1e-12);
    // Port and valve alone are as narrow as the path: no budget left.
    EXPECT_FALSE(RequiredControlArea(2.0, 1.6, 1.0001 / std::sqrt(1 / 4.0 + 1 / 2.56), 1.0, 1.25, a));
    EXPECT_FALSE(RequiredControlArea(2.0, 0.5, 0.7, 1.0, 1.25, a));
    ASSERT_TRUE(RequiredControlArea(2.0, 1.6, 0.0, 1.0, 1.25, a));
    EXPECT_EQ(a, 0);
}

TEST_F(DemoSpeedControl, ConnectionPriorityChoosesEachSide)
{
    TWizRec rec = Prepared();
    ASSERT_EQ(SelectSpeedControllersByConnection(rec, false), 0);
    const auto &v = CalcResultRec.Values;
    const double required = v[TCalcResultRec::RequiredControlArea];
    EXPECT_GT(required, 0);
    EXPECT_NE(+rec.SelectSPD_LID, 0);
    EXPECT_NE(+rec.SelectSPD_RID, 0);
    EXPECT_FALSE(rec.LOD_SPDCONT_L.Get().isEmpty());
    EXPECT_GE(v[TCalcResultRec::ControlAreaL], required);
    EXPECT_GE(v[TCalcResultRec::ControlAreaR], required);
    // The texts of both sides are kept for the port matching.
    EXPECT_TRUE(SpeedControllerLSql.contains(QStringLiteral("AREA_FREE>=")));
    EXPECT_FALSE(SpeedControllerRSql.isEmpty());
    EXPECT_TRUE(QuickExhaustSql.isEmpty());
}

TEST_F(DemoSpeedControl, OptimalPriorityPutsOneModelOnBothSides)
{
    TWizRec rec = Prepared([](TWizRec &r) { r.JOINTYPE = 2; });
    ASSERT_EQ(SelectSpeedControllersOptimal(rec, false), 0);
    EXPECT_NE(+rec.SelectSPD_LID, 0);
    EXPECT_EQ(+rec.SelectSPD_LID, +rec.SelectSPD_RID);
    EXPECT_EQ(rec.LOD_SPDCONT_L.Get(), rec.LOD_SPDCONT_R.Get());
    EXPECT_EQ(CalcResultRec.Values[TCalcResultRec::ControlAreaR], 0);
    EXPECT_FALSE(SpeedControllerLSql.isEmpty());
}

TEST_F(DemoSpeedControl, NothingToChooseOrNothingFits)
{
    // No speed controller: nothing, not even the quick-exhaust valve.
    TWizRec rec = Prepared([](TWizRec &r) {
        r.SPDCONT_CTG.Set(QStringLiteral("S01"));
        r.QUICK_CTG.Set(QStringLiteral("K03"));
    });
    EXPECT_EQ(SelectSpeedControllersByConnection(rec, false), 0);
    EXPECT_EQ(+rec.SelectQuickID, 0);
    EXPECT_EQ(+rec.SelectSPD_LID, 0);

    // Skip path sizing without quick-exhaust valve: nothing is queried.
    rec = Prepared();
    EXPECT_EQ(SelectSpeedControllersByConnection(rec, true), 0);
    EXPECT_EQ(+rec.SelectSPD_LID, 0);
    EXPECT_TRUE(SpeedControllerLSql.isEmpty());

    // No budget left after port and valve.
    rec = Prepared();
    CalcResultRec.Values[TCalcResultRec::ValveArea] = 0.6;
    EXPECT_EQ(SelectSpeedControllersByConnection(rec, false), 2);
    EXPECT_EQ(+rec.SelectSPD_LID, 0);

    // Both sides, no L candidate: 2 and the R side is not tried.
    rec = Prepared();
    SpeedControllerLQuery.Conditions << QStringLiteral("1=0");
    EXPECT_EQ(SelectSpeedControllersByConnection(rec, false), 2);
    EXPECT_EQ(+rec.SelectSPD_RID, 0);
    EXPECT_TRUE(SpeedControllerRSql.isEmpty());
}

TEST_F(DemoSpeedControl, QuickExhaustByPathAndSpeedControllerByValve)
{
    // C03 with K03 on a push: the exhaust runs through the quick-exhaust
    // valve, which is sized by path; the speed controller follows the valve.
    TWizRec rec = Prepared([](TWizRec &r) { r.QUICK_CTG.Set(QStringLiteral("K03")); });
    ASSERT_EQ(SelectSpeedControllersByConnection(rec, false), 0);
    const auto &v = CalcResultRec.Values;
    EXPECT_NE(+rec.SelectQuickID, 0);
    EXPECT_TRUE(rec.LOD_QUICK.Get().startsWith(QStringLiteral("XQ")));
    EXPECT_GE(v[TCalcResultRec::QuickExhaustArea], v[TCalcResultRec::RequiredControlArea]);
    EXPECT_FALSE(QuickExhaustSql.isEmpty());
    const int sides = GetSpeedControlSides("C03", "K03", "S02");
    if (sides == 1 || sides == 3) {
        EXPECT_GE(v[TCalcResultRec::ControlAreaL], CalcBaseValue("Kkval") * 1.6);
    }
}
