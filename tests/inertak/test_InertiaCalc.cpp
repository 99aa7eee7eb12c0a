/*
 * Checks the mass and moment of inertia of single shapes against numbers worked out by hand. Small
 * builder functions fill a TInput for one shape, the table pairs each with its expected result,
 * and one parameterized test runs CalcInertiaMoment over the table. Lengths go in as millimetres
 * and densities as g/cm3, while results come out in kg and kg m2, hence the factors 1e-6 in the
 * formulas. Separate tests cover a hole taken from a disc, an unknown shape, overflow and the
 * density table.
 */
#include "UInertiaCalc.h"

#include <gtest/gtest.h>

namespace {

struct CalcCase
{
    const char *name;
    TInput in;
    double mass;
    double inertia;
};

TInput steelDisc(double d1, double h, double l)
{
    TInput in;
    in.XingZhuang = 4;
    in.d1 = d1;
    in.h = h;
    in.l = l;
    in.p = MaterialDensity(3);
    return in;
}

// m1 counts only when massGiven is set; otherwise the mass follows from the wall, so equal
// diameters give 0.
TInput hollow(double d1, double d2, double a, bool massGiven, double m1)
{
    TInput in;
    in.XingZhuang = 7;
    in.d1 = d1;
    in.d2 = d2;
    in.a = a;
    in.p = 7.85;
    in.MassGiven = massGiven;
    in.m1 = m1;
    return in;
}

// Ib as well as m2 and d2 are filled in either way, so ibGiven alone decides which path is taken:
// 0.00125 + 4 * 0.001 with Ib, 0.00125 + 0.0004 without.
TInput gear(bool ibGiven, double l)
{
    TInput in;
    in.XingZhuang = 8;
    in.d1 = 100;
    in.m1 = 1;
    in.AB = 2;
    in.Ib = 0.001;
    in.m2 = 0.5;
    in.d2 = 40;
    in.IbGiven = ibGiven;
    in.l = l;
    return in;
}

TInput point(double l, double m1, bool massGiven)
{
    TInput in;
    in.XingZhuang = 0;
    in.l = l;
    in.m1 = m1;
    in.MassGiven = massGiven;
    return in;
}

// Has the mass of the 100 x 10 disc, since 10^2 * 1000 equals 100^2 * 10.
TInput rod()
{
    TInput in;
    in.XingZhuang = 1;
    in.d1 = 10;
    in.a = 1000;
    in.p = 7.85;
    return in;
}

// Values worked out by hand from the shapes' formulas (pi/4 = 0.785398175).
const CalcCase kCases[] = {
    // m = 0.785398175 * 100^2 * 10 * 7.85e-6; I = 100^2/8 * m * 1e-6
    {"SteelDisc", steelDisc(100, 10, 0), 0.616537567375, 7.70671967e-4},
    // + 50^2 * m * 1e-6
    {"SteelDiscOffAxis", steelDisc(100, 10, 50), 0.616537567375, 2.31201588e-3},
    // a steel hole 20 x 10 at l = 30: m = 0.0246615, I = (50 + 900) * m * 1e-6
    {"SteelHole", steelDisc(20, 10, 30), 0.0246615027, 2.34284276e-5},
    {"HollowCylinderWithoutWall", hollow(50, 50, 200, false, 0), 0, 0},
    // (3 * 10000 + 3 * 6400 + 4 * 40000) / 48 * 1 kg * 1e-6
    {"HollowCylinderGivenMass", hollow(100, 80, 200, true, 1), 1, 4.35833333e-3},
    // m1 * d1^2/8 * 1e-6 + AB^2 * Ib, l ignored
    {"GearIbGiven", gear(true, 500), 1, 0.00525},
    // (d1^2 * m1 / 8 + AB^2 * m2 * d2^2 / 8) * 1e-6 = 1250 + 400 (e-6)
    {"GearByMassAndDiameter", gear(false, 0), 1, 0.00165},
    {"PointMass", point(100, 2, false), 2, 0.02},
    {"PointMassGivenFlagNoMatter", point(100, 2, true), 2, 0.02},
    // a^2/12 * m * 1e-6
    {"ThinRod", rod(), 0.616537567375, 0.0513781306},
};

class InertiaCalcTable : public testing::TestWithParam<CalcCase> {};

TEST_P(InertiaCalcTable, MassAndInertia)
{
    const CalcCase &c = GetParam();
    TMomentResult r;
    ASSERT_TRUE(CalcInertiaMoment(c.in, r));
    // The absolute part keeps the check usable where the expected value is 0; the relative part
    // allows for the rounding of the hand-worked digits.
    EXPECT_NEAR(r.Result_m, c.mass, 1e-9 + std::abs(c.mass) * 1e-8);
    EXPECT_NEAR(r.Result_I, c.inertia, 1e-12 + std::abs(c.inertia) * 1e-7);
}

INSTANTIATE_TEST_SUITE_P(Shapes, InertiaCalcTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CalcCase> &i) { return std::string(i.param.name); });

TEST(InertiaCalc, DiscMinusHoleGivesTheNetLoad)
{
    TMomentResult disc, hole;
    ASSERT_TRUE(CalcInertiaMoment(steelDisc(100, 10, 0), disc));
    ASSERT_TRUE(CalcInertiaMoment(steelDisc(20, 10, 30), hole));
    EXPECT_NEAR(disc.Result_m - hole.Result_m, 0.591876, 5e-7);
    EXPECT_NEAR(disc.Result_I - hole.Result_I, 7.4724e-4, 5e-8);
}

TEST(InertiaCalc, ShapeOutsideTheTableLeavesTheResult)
{
    TInput in;
    in.XingZhuang = 9;
    // Starts from values no calculation would give here, to show that an unknown shape reports
    // success and writes nothing.
    TMomentResult r{1.5, 2.5};
    EXPECT_TRUE(CalcInertiaMoment(in, r));
    EXPECT_EQ(r.Result_m, 1.5);
    EXPECT_EQ(r.Result_I, 2.5);
}

TEST(InertiaCalc, OverflowIsAFailure)
{
    // Squaring 1e300 exceeds the range of a double, so the result is infinite and must be reported
    // as false.
    TInput in = steelDisc(1e300, 1e300, 0);
    TMomentResult r;
    EXPECT_FALSE(CalcInertiaMoment(in, r));
}

TEST(InertiaCalc, MaterialDensities)
{
    // Index 0 and the first index past the table both give 0.
    EXPECT_EQ(MaterialDensity(0), 0);
    EXPECT_EQ(MaterialDensity(3), 7.85);
    EXPECT_EQ(MaterialDensity(5), 2.8);
    EXPECT_EQ(MaterialDensity(6), 0);
}

} // namespace
