// The circuit page's combination rules and the drawn circuit pictures.
#include "UCircuitDrawing.h"
#include "UCircuitRules.h"

#include <gtest/gtest.h>

using namespace CircuitRules;

// The offered lists hold zero-based rows, so row 0 stands for K01 and row 4 for K05. Order counts
// as well as content, because the lists are compared whole.
TEST(CircuitRules, QuickExhaustOffersPerCircuitAndMode)
{
    struct Case
    {
        const char *Cyl, *Spd;
        QList<int> Select, Charac;
    };
    // Characteristic mode adds rows 3 and 4 to what selection offers: C01 with S02 goes from {0,
    // 1} to {0, 1, 3}, C02 with S02 from {0, 2} to {0, 2, 4}. A pair that leaves no choice still
    // offers row 0, while a pair outside the rules, such as C04 with S04, gives an empty list.
    const Case cases[] = {
        {"C01", "S01", {0}, {0}},         {"C01", "S02", {0, 1}, {0, 1, 3}},
        {"C01", "S04", {0}, {0}},         {"C02", "S02", {0, 2}, {0, 2, 4}},
        {"C02", "S03", {0}, {0}},         {"C03", "S01", {0}, {0}},
        {"C05", "S02", {0}, {0}},         {"C03", "S03", {0, 1, 2}, {0, 1, 2, 3, 4}},
        {"C06", "S03", {0, 1, 2}, {0, 1, 2, 3, 4}}, {"C07", "S03", {}, {}},
        {"C04", "S04", {}, {}},
    };
    for (const Case &c : cases) {
        // The last argument is the mode, false for selection and true for characteristic.
        EXPECT_EQ(OfferedQuickExhausts(c.Cyl, c.Spd, false), c.Select) << c.Cyl << c.Spd;
        EXPECT_EQ(OfferedQuickExhausts(c.Cyl, c.Spd, true), c.Charac) << c.Cyl << c.Spd;
    }
}

TEST(CircuitRules, SpeedControllerS04OnlyForSingleActing)
{
    // Row 3 is S04. C03 loses it, so a screen that moves from C01 to C03 can't keep that row.
    EXPECT_EQ(OfferedSpeedControllers("C01"), (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(OfferedSpeedControllers("C02"), (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(OfferedSpeedControllers("C03"), (QList<int>{0, 1, 2}));
}

TEST(CircuitRules, ValveCodeAndReverse)
{
    // The code is family * 5 + type row + 1, in two digits: family 2, row 3 gives 14. With four
    // families and five rows the last is V20, and an index outside either range gives an empty
    // code.
    EXPECT_EQ(ValveCode(0, 0), "V01");
    EXPECT_EQ(ValveCode(2, 3), "V14");
    EXPECT_EQ(ValveCode(3, 4), "V20");
    EXPECT_EQ(ValveCode(-1, 0), "");
    EXPECT_EQ(ValveCode(4, 0), "");
    EXPECT_EQ(ValveCode(0, 5), "");
    // Reverse toggles the symbol of the row; a stale symbol of another row
    // comes back to the plain one first.
    EXPECT_EQ(ReversedValveSymbol("1", 0), "10");
    EXPECT_EQ(ReversedValveSymbol("10", 0), "1");
    EXPECT_EQ(ReversedValveSymbol("2", 1), "20");
    // An empty symbol counts as the plain one, so it reverses at once, unlike the stale "3" below.
    EXPECT_EQ(ReversedValveSymbol("", 0), "10");
    EXPECT_EQ(ReversedValveSymbol("3", 0), "1");
    EXPECT_TRUE(ValveReversible("V01"));
    EXPECT_TRUE(ValveReversible("V02"));
    EXPECT_FALSE(ValveReversible("V03"));
}

TEST(CircuitRules, SpeedPositions)
{
    // True needs C01 or C02, S02 and a quick-exhaust code other than K01; each false case below
    // breaks one of these conditions.
    EXPECT_TRUE(SpeedPositionsLackCylinder("C01", "S02", "K02"));
    EXPECT_TRUE(SpeedPositionsLackCylinder("C01", "S02", "K04"));
    EXPECT_TRUE(SpeedPositionsLackCylinder("C02", "S02", "K05"));
    EXPECT_TRUE(SpeedPositionsLackCylinder("C02", "S02", "K03"));
    EXPECT_FALSE(SpeedPositionsLackCylinder("C01", "S02", "K01"));
    EXPECT_FALSE(SpeedPositionsLackCylinder("C03", "S02", "K02"));
    EXPECT_FALSE(SpeedPositionsLackCylinder("C01", "S03", "K02"));
    // With two items the first is "Intermediate".
    EXPECT_EQ(StoredSpeedPosition(0, 3), 0);
    EXPECT_EQ(StoredSpeedPosition(2, 3), 2);
    // Stored positions are 0 cylinder, 1 intermediate and 2 valve. A two-item list lacks the
    // cylinder, so its index moves up by one, and -1 for no choice must stay -1.
    EXPECT_EQ(StoredSpeedPosition(0, 2), 1);
    EXPECT_EQ(StoredSpeedPosition(1, 2), 2);
    EXPECT_EQ(StoredSpeedPosition(-1, 2), -1);
}

TEST(CircuitRules, InputsForCircuit)
{
    struct Case
    {
        const char *C, *S, *K;
        bool PipR, PipL, Quick, QuickOpen, SpdR, SpdL;
    };
    // On C03 with S03, K02 and K04 leave only the left speed controller and K05 only the right.
    // The opening input appears with K04 and K05, not with K02 or K03.
    const Case cases[] = {
        {"C03", "S03", "K01", true, true, false, false, true, true},
        {"C03", "S01", "K01", true, true, false, false, false, false},
        {"C01", "S02", "K02", true, false, true, false, true, false},
        {"C02", "S02", "K03", false, true, true, false, false, true},
        {"C03", "S03", "K02", true, true, true, false, false, true},
        {"C03", "S03", "K05", true, true, true, true, true, false},
        {"C03", "S03", "K04", true, true, true, true, false, true},
    };
    for (const Case &c : cases) {
        const TCircuitInputs in = InputsForCircuit(c.C, c.S, c.K);
        EXPECT_EQ(in.PipingRight, c.PipR) << c.C << c.S << c.K;
        EXPECT_EQ(in.PipingLeft, c.PipL) << c.C << c.S << c.K;
        EXPECT_EQ(in.Quick, c.Quick) << c.C << c.S << c.K;
        EXPECT_EQ(in.QuickOpening, c.QuickOpen) << c.C << c.S << c.K;
        EXPECT_EQ(in.SpeedConRight, c.SpdR) << c.C << c.S << c.K;
        EXPECT_EQ(in.SpeedConLeft, c.SpdL) << c.C << c.S << c.K;
    }
}

TEST(CircuitDrawing, TheFortyCircuitsAndTheSymbolsExist)
{
    int circuits = 0;
    // All 210 index combinations are tried, and a null pixmap marks one with no circuit.
    for (int c = 0; c < 7; ++c)
        for (int s = 0; s < 5; ++s)
            for (int q = 0; q < 6; ++q) {
                const QPixmap p = CircuitDrawing::CircuitResource(CircuitPictureName(c, s, q));
                if (p.isNull())
                    continue;
                ++circuits;
                EXPECT_EQ(p.size(), QSize(326, 235));
            }
    EXPECT_EQ(circuits, 40);
    for (const char *n : {"SOL1", "SOL2", "SOL3", "SOL4", "SOL5", "SOL10", "SOL20"})
        EXPECT_EQ(CircuitDrawing::CircuitResource(n).size(), QSize(326, 80)) << n;
    // SOL10 and SOL20 are the reversed forms of symbols 1 and 2; the third valve can't be
    // reversed, so it has none.
    EXPECT_TRUE(CircuitDrawing::CircuitResource("SOL30").isNull());
    EXPECT_EQ(CircuitDrawing::CircuitResource("T0").size(), QSize(170, 14));
    // The composed picture is 20 pixels taller than the bare 235-pixel circuit.
    EXPECT_EQ(CircuitDrawing::CircuitPicture(2, 2, 0, true).size(), QSize(326, 255));
    // Speed controller index 3 isn't offered for cylinder index 2, so the result is null.
    EXPECT_TRUE(CircuitDrawing::CircuitPicture(2, 3, 0, true).isNull());
    // The two arrows differ.
    EXPECT_NE(CircuitDrawing::CircuitResource("T0").toImage(), CircuitDrawing::CircuitResource("T1").toImage());
}
