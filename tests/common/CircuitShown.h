#pragma once
// What a circuit screen's result box shows, against the circuit service's
// value: the headless tests of the branch and manifold screens share it.
#include "UCircuitCalc.h"
#include "UComponentUnit.h"
#include "UGolbalCtrl.h"
#include "UListPanel.h"
#include "UUnitManager.h"

#include <QLineEdit>

#include <gtest/gtest.h>

// What one result box shows: the text, the base value behind it, its unit.
struct TShownValue
{
    QString Text;
    double Base = 0;
    const TSinglePop *Unit = nullptr;
};

inline TShownValue ShownValue(TSpeedButtonEx *button, QLineEdit *edit)
{
    return {edit->text(), button->CurNum, GolbalCtrl->UnitManager->CurrentUnit(button)};
}

// The result panel rows, top to bottom, as service items.
inline constexpr TCircuitResultItem kCircuitPanelItems[TListPanel::kRows] = {
    crStrokeTime, crPistonStartTime, cr90OutTime, crAverageSpeed, crMaxSpeed,
    crEndSpeed,   crMaxAcceleration, crMaxPressure, crAirPerCycle, crAirRequired};

// The value formats to the shown text in the shown unit, and carries the
// parameter and the category the unit tables give it.
inline void ExpectShownValue(const TCircuitValue &v, const TShownValue &s, int paraId)
{
    TUnitManager &u = *GolbalCtrl->UnitManager;
    EXPECT_FALSE(s.Text.isEmpty());
    EXPECT_DOUBLE_EQ(v.Value, s.Base);
    ASSERT_NE(s.Unit, nullptr);
    EXPECT_EQ(u.FormatValue(*s.Unit, v.Value), s.Text);
    EXPECT_EQ(v.ParaId, paraId);
    const TSinglePara *para = u.FindPara(paraId);
    ASSERT_TRUE(para && para->Category);
    EXPECT_EQ(int(v.Cat), para->Category->UnitCategoryId);
    EXPECT_NE(v.Cat, TUnitCategory::Unknown);
}
