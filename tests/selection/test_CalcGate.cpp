// The gate's rule over boxes of every kind of limits: a number passes only
// inside lo..hi, 0 also where the box is off, NaN and infinity never; the
// refusal names the box, the value and the range in the box's unit.
#include "../ctrl/CtrlFixture.h"
#include "UCalcGate.h"
#include "UMessageText.h"
#include "UXMLLan.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

// One kind of limits to try. Lo and Hi are in the box's unit; Scale is the factor from the stored
// value to that unit, such as 1000 for a length in mm kept in m.
struct TBox
{
    const char *Name;
    double Lo, Hi;
    bool Off;
    double Scale;
};

}  // namespace

TEST(CalcGate, EachBoxTakesItsRangeAndNothingElse)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const TBox boxes[] = {
        {"pressure 0.05-1", 0.05, 1, false, 1},    {"mass 0-5000", 0, 5000, false, 1},
        {"angle -90-90", -90, 90, false, 1},       {"force 1-50000, off", 1, 50000, true, 1},
        {"cold -40--10", -40, -10, false, 1},      {"length 10-1e5 kept in m", 10, 1e5, false, 1000},
        {"opening 1-100, off", 1, 100, true, 1},
    };
    for (const TBox &b : boxes) {
        SCOPED_TRACE(b.Name);
        // The step grows with the limits, 0.005 for 0-5000 and 1e-6 for the pressure box, so it is
        // not lost in rounding at large numbers.
        const double step = std::max({std::fabs(b.Lo), std::fabs(b.Hi), 1.0}) * 1e-6;
        // An off box of 1-100 takes 0 but refuses 1e-10: off means exactly zero, not nearly zero.
        const bool zero = b.Off || (b.Lo <= 0 && 0 <= b.Hi);
        const struct
        {
            double Value;
            bool Inside;
        } tries[] = {{b.Lo, true},          {b.Hi, true},        {(b.Lo + b.Hi) / 2, true}, {b.Lo - step, false},
                     {b.Hi + step, false},  {b.Lo - 1e-10, false}, {0, zero},                {1e-10, b.Lo <= 1e-10 && 1e-10 <= b.Hi},
                     {nan, false},          {inf, false},        {-inf, false}};
        for (const auto &t : tries) {
            TGateItem i;
            i.Key = QLatin1String(b.Name);
            i.Lo = b.Lo;
            i.Hi = b.Hi;
            i.Off = b.Off;
            i.Scale = b.Scale;
            // The record keeps value / scale; the gate reads it back so.
            i.Value = (t.Value / b.Scale) * b.Scale;
            EXPECT_EQ(InsideBox(i), t.Inside) << t.Value;
            // The test of one box and the search over a list must agree; nullptr means that no box
            // refused.
            EXPECT_EQ(FirstOutsideBox({i}) == nullptr, t.Inside) << t.Value;
        }
    }
}

TEST(CalcGate, TheFirstBoxOutsideIsNamedWithItsRangeInItsUnit)
{
    MessageCapture messages;
    TXMLLan lan(QStringLiteral(CRV_BIN_DIR "/Language/English.xml"));
    lan.InstallMessageTexts();
    // Makes sure the real text with its places is installed; with a bare key the comparison below
    // would match without showing a range.
    ASSERT_TRUE(MessageText(QStringLiteral("MSGCALCGATE")).contains(QLatin1String("%4")));
    TGateItem ok;
    ok.Caption = QStringLiteral("Stroke");
    ok.Value = 100;
    ok.Lo = 1;
    ok.Hi = 3000;
    TGateItem pressure;
    pressure.Caption = QStringLiteral("Supply pressure");
    // Refused because the box is not marked off and starts at 0.05.
    pressure.Value = 0;
    pressure.Lo = 0.05;
    pressure.Hi = 1;
    // Shown in kPa: base MPa = kPa * 0.001.
    pressure.UnitScale = 0.001;
    pressure.UnitName = QStringLiteral("kPa");
    // Also outside its range, so the single message below shows that the gate stops at the first
    // refusal.
    TGateItem later = pressure;
    later.Caption = QStringLiteral("Later");
    EXPECT_TRUE(PassGate({ok}));
    EXPECT_TRUE(messages.Messages.isEmpty());
    EXPECT_FALSE(PassGate({ok, pressure, later}));
    ASSERT_EQ(messages.Messages.size(), 1);
    EXPECT_EQ(messages.Messages[0], GateRefusalText(pressure));
    // The limits are divided by UnitScale: 0.05 / 0.001 = 50 and 1 / 0.001 = 1000.
    EXPECT_EQ(GateRefusalText(pressure),
              MessageText(QStringLiteral("MSGCALCGATE"))
                  .arg(QStringLiteral("Supply pressure"), QStringLiteral("0 kPa"), QStringLiteral("50 kPa"),
                       QStringLiteral("1000 kPa")));
    EXPECT_TRUE(PassCaseGate({}));
    // Takes the text provider out while lan still exists, so later tests do not get their texts
    // through it.
    SetMessageTextProvider(nullptr);
}
