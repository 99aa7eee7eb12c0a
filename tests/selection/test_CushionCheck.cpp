#include "CalcFixture.h"
#include "UCushionCheck.h"

#include <cmath>

namespace {

// ------------------------------------------------------------ cushion energy

// A 40/16 cylinder, 300 mm stroke, piston 0.24 kg, rod 0.00158 kg/mm, 5 kg
// load on a level guide with friction 0.2, 800 mm/s at the end, 0.5 MPa
// (500,000 Pa) largest pressure. Hand calculation:
//   moving mass  0.00158 x 300 + 0.24 + 5 = 5.714 kg
//   kinetic      0.5 x 5.714 x 0.8^2 = 1.82848 J
//   push area    40^2 x 0.7853975 = 1256.636 mm2 -> 628.318 N
//   annulus      (40^2 - 16^2) x 0.7853975 = 1055.574 mm2 -> 527.787 N
//   friction     0.2 x 5.714 x 9.81 = 11.211 N
//   absorber stroke 6 mm: push (628.318 - 11.211) x 6 = 3.70264 J,
//                         annulus (527.787 - 11.211) x 6 = 3.09946 J
// The last row pulls a dual-piston cylinder (10 kg, 0.158 + 0.48 kg of its
// own) up a 30 degree slope against 20 N, 0.45 MPa, friction 0.1, 500 mm/s,
// 10 mm absorber stroke:
//   mass 10.638 kg, kinetic 0.5 x 10.638 x 0.25 = 1.32975 J
//   area 1055.574 x 2 = 2111.149 mm2 -> 950.017 N; the slope helps a pull:
//   + sin 30 x 10.638 x 9.81 = 52.179 N; friction cos 30 x 0.1 x 104.359
//   = 9.038 N; (950.017 + 52.179 - 9.038 - 20) x 10 = 9.73158 J
struct CushionCase
{
    const char *what;
    double direction, rodSide, dual, pressurePa, angle, friction, force, absorberStroke, endSpeed;
    double pistonMass, rodMass, stroke, load;
    double mass, kinetic, thrust;
};

TEST(CushionCheck, EnergiesAgainstHandCalculation)
{
    const CushionCase cases[] = {
        {"air cushion: no absorber stroke", 1, 0, 0, 500000, 0, 0.2, 0, 0, 800, 0.24, 0.00158, 300, 5,
         5.714, 1.82848, 0.0},
        {"absorber, push", 1, 0, 0, 500000, 0, 0.2, 0, 6, 800, 0.24, 0.00158, 300, 5, 5.714, 1.82848, 3.702643},
        {"absorber, pull: annulus", -1, 0, 0, 500000, 0, 0.2, 0, 6, 800, 0.24, 0.00158, 300, 5, 5.714, 1.82848,
         3.099458},
        {"absorber, push of a double rod: annulus", 1, 1, 0, 500000, 0, 0.2, 0, 6, 800, 0.24, 0.00158, 300, 5,
         5.714, 1.82848, 3.099458},
        {"dual piston pulled up a slope", -1, 0, 1, 450000, 30, 0.1, 20, 10, 500, 0.48, 0.00158, 100, 10, 10.638,
         1.32975, 9.731584},
    };
    for (const CushionCase &c : cases) {
        TCushionEx e;
        e.SHC_DIRECTION = c.direction;
        e.SHC_ROD_SIDE = c.rodSide;
        e.SHC_DUAL = c.dual;
        e.SHC_MAX_PRESSURE = TCushionPressure::FromPa(c.pressurePa);
        e.SHC_PRESSURE = 99;  // the supply pressure plays no part
        e.SHC_ANGLE = c.angle;
        e.SHC_FRICTION = c.friction;
        e.SHC_LOAD_FORCE = c.force;
        e.SHC_CUSHION_STROKE = c.absorberStroke;
        e.SHC_END_SPEED = c.endSpeed;
        e.SHC_PISTON_MASS = c.pistonMass;
        e.SHC_ROD_MASS = c.rodMass;
        e.SHC_STROKE = c.stroke;
        e.SHC_LOAD_MASS = c.load;
        e.SHC_BORE = 40;
        e.SHC_ROD = 16;
        CalcCushionEnergy(e);
        EXPECT_NEAR(e.SHC_MOVING_MASS, c.mass, 1e-9) << c.what;
        EXPECT_NEAR(e.SHC_KINETIC, c.kinetic, 1e-6) << c.what;
        EXPECT_NEAR(e.SHC_THRUST, c.thrust, 1e-5) << c.what;
        EXPECT_NEAR(e.SHC_TOTAL, c.kinetic + c.thrust, 1e-5) << c.what;
    }
}

// The stroke-end pressure is made from a named unit, so MPa and Pa give the
// same check. A 50/20 cylinder (piston 0.4 kg, rod 0.00247 kg/mm, 300 mm
// stroke) pushes 20 kg level, friction 0.1, 800 mm/s, 0.55 MPa, into a 12 mm
// absorber: moving mass 21.141 kg, kinetic 6.76512 J; p A = 0.55 x 2500 x
// 0.7853975 = 1079.92156 N, friction 20.73932 N; thrust work
// (1079.92156 - 20.73932) x 0.012 = 12.71019 J.
TEST(CushionCheck, PressureInItsNamedUnit)
{
    EXPECT_EQ(TCushionPressure::FromMPa(0.55), TCushionPressure::FromPa(550000));
    EXPECT_DOUBLE_EQ(TCushionPressure::FromPa(550000).MPa(), 0.55);
    for (const TCushionPressure p : {TCushionPressure::FromMPa(0.55), TCushionPressure::FromPa(550000)}) {
        TCushionEx e;
        e.SHC_DIRECTION = 1;
        e.SHC_MAX_PRESSURE = p;
        e.SHC_FRICTION = 0.1;
        e.SHC_CUSHION_STROKE = 12;
        e.SHC_END_SPEED = 800;
        e.SHC_PISTON_MASS = 0.4;
        e.SHC_ROD_MASS = 0.00247;
        e.SHC_STROKE = 300;
        e.SHC_LOAD_MASS = 20;
        e.SHC_BORE = 50;
        e.SHC_ROD = 20;
        CalcCushionEnergy(e);
        EXPECT_NEAR(e.SHC_KINETIC, 6.76512, 1e-9);
        EXPECT_NEAR(e.SHC_THRUST, 12.710186898, 1e-6);
        EXPECT_NEAR(e.SHC_TOTAL, 19.475306898, 1e-6);
    }
}

TEST(CushionCheck, AllowanceByRatingRuleLimitsAndMounting)
{
    struct Case
    {
        const char *what;
        int type;
        double mountRate, speedLimit, massLimit, allowable;
    };
    // Moving mass 5.714 kg (0.714 kg of it the cylinder's), 800 mm/s, 2 J rated.
    const Case cases[] = {
        {"rule 1, end plate", 1, 0.6, 0, 0, 1.2},
        {"rule 1, table", 1, 1.0, 0, 0, 2.0},
        {"rule 2 at the speed limit", 2, 1.0, 800, 5, 2.0},
        {"rule 2, 1 mm/s over", 2, 1.0, 799, 5, 0.0},
        {"rule 3, mass over", 3, 1.0, 800, 4.99, 0.0},
        {"rule 4", 4, 1.0, 800, 5, 0.0},
    };
    for (const Case &c : cases) {
        TCushionEx e;
        e.SHC_END_SPEED = 800;
        e.SHC_PISTON_MASS = 0.24;
        e.SHC_ROD_MASS = 0.00158;
        e.SHC_STROKE = 300;
        e.SHC_LOAD_MASS = 5;
        e.SHC_DIRECTION = 1;
        CalcCushionEnergy(e);
        e.SHC_KIND_TYPE = c.type;
        e.SHC_MOUNT_RATE = c.mountRate;
        e.SHC_SPEED_LIMIT = c.speedLimit;
        e.SHC_MASS_LIMIT = c.massLimit;
        e.SHC_CAT_ENERGY = 2.0;
        CalcAllowableEnergy(e);
        EXPECT_NEAR(e.SHC_ALLOWABLE, c.allowable, 1e-12) << c.what;
    }
}

// ------------------------------------------------------------ condensation

TEST(Condensation, SaturationPressureAndVolumeRatios)
{
    // Water boils at 0.1013 MPa at 100 degC and holds 2.34 kPa at 20 degC;
    // the fitted law is within 2.5 % of both.
    EXPECT_NEAR(SaturationPressure(373.15), 0.101325, 0.101325 * 0.025);
    EXPECT_NEAR(SaturationPressure(293.15), 0.002339, 0.002339 * 0.025);
    // 40 mm bore, 100 mm stroke, 4 mm x 1 m tube at 0.6013 MPa: ten tube
    // volumes of air at 0.6013 / 0.1013 = 5.93583 times the atmosphere.
    EXPECT_NEAR(TubeVolumeRatio(40, 0, 4, 1000, 100, 0.6013, 0), 59.35834, 1e-4);
    EXPECT_EQ(TubeVolumeRatio(40, 0, 4, 0, 100, 0.6013, 0), 0.0);

    // Head tube 4 mm x 1 m, rod tube 6 mm x 0.3 m, 40/16 cylinder, 0.5 MPa:
    // head full 59.358, head annulus 8.4 x 5.93583 = 49.861, rod annulus
    // 134400 / 10800 x 5.93583 = 73.868.
    TCondensationEx c;
    c.SUPPLY_PRESSURE = 0.5;
    c.CYL_BORE = 40;
    c.CYL_ROD = 16;
    c.CYL_STROKE = 100;
    c.TUBE_BORE_R = 4;
    c.PIPE_LENGTH_R = 1000;
    c.TUBE_BORE_L = 6;
    c.PIPE_LENGTH_L = 300;
    const double expected[] = {0, 59.358, 49.861, 59.358, 73.868, 0};
    for (int type = 0; type <= 5; ++type) {
        c.CYL_TYPE = type;
        EXPECT_NEAR(MinTubeVolumeRatio(c), expected[type], 2e-3) << type;
    }
}

// A head-only cylinder (bore 10, stroke 10) on a 4 mm tube as long as makes
// the tube hold three strokes' worth of expanded air: t = 3.
TCondensationEx ThreeToOne(double supplyGauge)
{
    TCondensationEx c;
    c.SUPPLY_PRESSURE = supplyGauge;
    c.CYL_TYPE = 3;
    c.CYL_BORE = 10;
    c.CYL_STROKE = 10;
    c.TUBE_BORE_R = 4;
    // ratio = 100 x 10 / (16 x L) x p / 0.1013 = 1/3
    c.PIPE_LENGTH_R = 3 * 1000.0 / 16.0 * (supplyGauge + 0.1013) / 0.1013;
    return c;
}

// Hand values at t = 3 (ln 3 = 1.098612): the curves give
//   A = -10.2554, B = -24.9531, C = -4.8096, D = -22.7059 degC.
// 0.4 MPa: the band runs from D to C; 0.7 MPa: from B to A.
// Dew points at atmosphere: entered directly; 20 degC at 50 % gives 9.27
// degC; a 10 degC dew point at 0.7 MPa gives -17.51 degC at atmosphere;
// 1e-4 kg/kg gives -41.65 degC.
TEST(Condensation, ProbabilityAgainstHandCalculation)
{
    struct Case
    {
        const char *what;
        double supply;
        int kind;
        double value, measPressure, airTemp;
        double probability;
    };
    const Case cases[] = {
        {"-10 degC at 0.4 MPa: (-10 + 22.7059) / 17.8963", 0.4, 2, 263.15, 0, 0, 0.70997},
        {"-20 degC at 0.7 MPa: (-20 + 24.9531) / 14.6977", 0.7, 2, 253.15, 0, 0, 0.33700},
        {"10 degC under 0.7 MPa at 0.7 MPa: (-17.51 + 24.9531) / 14.6977", 0.7, 3, 283.15, 0.7, 0, 0.50658},
        {"20 degC 50 %: 9.27 degC above C", 0.4, 1, 0.5, 0, 293.15, 1.0},
        {"1e-4 kg/kg: -41.65 degC below D", 0.4, 0, 1e-4, 0, 0, 0.0},
    };
    for (const Case &k : cases) {
        TCondensationEx c = ThreeToOne(k.supply);
        c.CALC_TYPE = k.kind;
        c.ATM_DEW_POINT = k.kind == 2 ? k.value : 0;
        c.PRS_DEW_POINT = k.kind == 3 ? k.value : 0;
        c.REL_HUMIDITY = k.kind == 1 ? k.value : 0;
        c.ABS_HUMIDITY = k.kind == 0 ? k.value : 0;
        c.MEAS_PRESSURE = k.measPressure;
        c.AMBIENT_TEMP = k.airTemp;
        c.PROBABILITY = -1;
        ASSERT_EQ(CalcCondensation(c), kCondensationDone) << k.what;
        // The dew search steps by 0.1 K: 0.05 K is 0.003 of the band.
        EXPECT_NEAR(c.PROBABILITY, k.probability, 0.006) << k.what;
    }
}

TEST(Condensation, OutcomesWithoutAProbability)
{
    // Enough air per stroke (t <= 0.7): dry, without a dew search, however
    // wet the air.
    TCondensationEx c = ThreeToOne(0.4);
    c.PIPE_LENGTH_R /= 5;  // t = 0.6
    c.CALC_TYPE = 0;
    c.ABS_HUMIDITY = 10;
    EXPECT_EQ(CalcCondensation(c), kCondensationDone);
    EXPECT_EQ(c.PROBABILITY, 0.0);

    // More water than air holds at 350 K.
    c = ThreeToOne(0.4);
    c.CALC_TYPE = 0;
    c.ABS_HUMIDITY = 10;
    c.PROBABILITY = 0.25;
    EXPECT_EQ(CalcCondensation(c), kCondensationNoDewPoint);
    EXPECT_EQ(c.PROBABILITY, 0.25);

    // No tube volume, an unknown cylinder type, and pressures where the two
    // threshold lines meet or cross: not computable, the old value stays.
    struct Case
    {
        const char *what;
        void (*change)(TCondensationEx &);
    };
    const Case cases[] = {
        {"tube of no length", [](TCondensationEx &e) { e.PIPE_LENGTH_R = 0; }},
        {"tube of no bore", [](TCondensationEx &e) { e.TUBE_BORE_R = 0; }},
        {"cylinder type 0", [](TCondensationEx &e) { e.CYL_TYPE = 0; }},
        {"3 MPa: band inverted", [](TCondensationEx &e) { e = ThreeToOne(3.0), e.CALC_TYPE = 2, e.ATM_DEW_POINT = 263.15; }},
    };
    for (const Case &k : cases) {
        c = ThreeToOne(0.4);
        c.CALC_TYPE = 2;
        c.ATM_DEW_POINT = 263.15;
        k.change(c);
        c.PROBABILITY = 0.25;
        EXPECT_EQ(CalcCondensation(c), kCondensationNotComputable) << k.what;
        EXPECT_EQ(c.PROBABILITY, 0.25) << k.what;
    }
}

TEST_F(CalcFixture, CondensationParamsFromTheCatalogue)
{
    TCondensationEx c;
    LoadCondensationParams(56, 4, 2, c);  // XS2 40 single acting; tubes 7.2 and 4.0 mm
    EXPECT_EQ(c.CYL_BORE, 40);
    EXPECT_EQ(c.CYL_ROD, 16);
    EXPECT_EQ(c.CYL_TYPE, 3);
    EXPECT_EQ(c.CYL_DUAL, 0);
    EXPECT_EQ(c.TUBE_BORE_R, 7.2);
    EXPECT_EQ(c.TUBE_BORE_L, 4.0);
    // No row and id 0: the fields stay.
    LoadCondensationParams(-1, 0, 0, c);
    EXPECT_EQ(c.CYL_BORE, 40);
    EXPECT_EQ(c.TUBE_BORE_R, 7.2);
    // A failed cylinder query leaves the tubes unread.
    ASSERT_TRUE(Exec("ALTER TABLE M_CYLINDER RENAME TO M_CYL_GONE"));
    LoadCondensationParams(56, 1, 1, c);
    EXPECT_EQ(c.TUBE_BORE_R, 7.2);
}

}  // namespace
