// The shock absorber selection on the demo catalogue. Expected energies are
// worked by hand from the catalogue rows (see the comments), not taken from
// the code.
#include "ShockFixture.h"
#include "UClientDataSet.h"
#include "UIniFile.h"

#include <QSqlQuery>
#include <cmath>

namespace {

const QString XAB = QStringLiteral("S1-000001");
const QString XAD = QStringLiteral("S1-000003");

// XAB, no cap, one absorber, 10 cycles/min, 20 deg C; horizontal impact of
// 10 kg at 1 m/s with a given thrust of 0.
TShockAbsorber horizontal()
{
    TShockAbsorber r;
    r.AbsSeriesID = XAB;
    r.CollisionType = 3;
    r.AbsThrustID = ThrustGiven;
    r.CYL_CIRCUIT_ID = QStringLiteral("C03");
    r.FUKA = 10;
    r.COLL_SPEED = 1000;
    r.ABS_USENUM = 1;
    r.USE_HINDO = 10;
    r.USE_TEMP = 20;
    return r;
}

TShockAbsorber pendulum()
{
    TShockAbsorber r = horizontal();
    r.CollisionType = RotatingImpact;
    r.AbsThrustID = ThrustFallOrPendulum;
    r.FUKA = 2;
    r.FUKA_R = 200;
    r.FUKA_ANGLE = 90;
    r.ABS_ANGLE = 0;
    r.ABS_DISTANCE = 150;
    r.SET_ANGLE = 90;
    r.COLL_SPEED = 0;
    return r;
}

// 5 kg falling 100 mm onto a vertical absorber.
TShockAbsorber freeFall()
{
    TShockAbsorber r = horizontal();
    r.CollisionType = 4;
    r.AbsThrustID = ThrustFallOrPendulum;
    r.FUKA = 5;
    r.FALL_HEIGHT = 100;
    r.SET_ANGLE = 90;
    return r;
}

QStringList listed()
{
    QStringList names;
    TClientDataSet &ds = ShockDataSet();
    for (ds.First(); !ds.Eof(); ds.Next())
        names << ds.FieldByName("M_NAME").AsString();
    return names;
}

double round2(double v) { return std::round(v * 100) / 100; }

} // namespace

class ShockSelection : public ShockCatalogue
{
protected:
    bool Select(TShockAbsorber &r)
    {
        ctrl.ShockStandalone = true;
        TProcCalcShkAbs calc;
        return calc.SelectShockAbsorbers(r);
    }
    void Sql(const QString &sql)
    {
        QSqlQuery q(ctrl.Gateway->DataModule()->ADOConnection());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
    }
};

struct FitCase
{
    const char *Name;
    std::function<TShockAbsorber()> Make;
    QStringList Models;      // the listed models (the first ones, when Partial)
    bool Partial;
    double E0, ME, SpeedMs;  // of the first listed row
};

TEST_F(ShockSelection, ListsTheFittingAbsorbersWithHandWorkedEnergies)
{
    const FitCase cases[] = {
        // E = 1/2 * 10 * 1^2 = 5 J, no thrust; Me = 2E/v^2 = 10 kg. XAB0806 and
        // XAB1007 hold 1 and 3 J in range 2; XAB1210 6 J and (6/1/0.55) = 10.9 kg.
        {"horizontal", horizontal, {"XAB1210", "XAB1412", "XAB2016", "XAB2525"}, false, 5.00, 10.00, 1.0},
        // Two absorbers: Me = 2 * 5 / 1 / 2 / 0.6 = 8.33 kg.
        {"two absorbers",
         [] {
             auto r = horizontal();
             r.ABS_USENUM = 2;
             return r;
         },
         {"XAB1210", "XAB1412", "XAB2016", "XAB2525"}, false, 5.00, 8.33, 1.0},
        // F = 804e-6 m2 * 0.5e6 Pa = 402 N; E1 = 1/2 * 10 * 0.25 = 1.25 J,
        // E2 = 402 * 0.010 = 4.02 J on XAB1210: 5.27 J, Me = 2 * 5.27 / 0.25 = 42.16 kg.
        // XAB1007: 1.25 + 402 * 0.007 = 4.06 J > 3 J.
        {"cylinder thrust",
         [] {
             auto r = horizontal();
             r.AbsThrustID = ThrustCylinder;
             r.CYLINDER_J_AREA = 804;
             r.PRESSURE = 0.5;
             r.COLL_SPEED = 500;
             return r;
         },
         {"XAB1210"}, true, 5.27, 42.16, 0.5},
        // v = sqrt(2 * 9.81 * 0.1) = 1.4007 m/s; E1 = 4.905 J, E2 = 49.05 N * S.
        // XAB1210: 5.3955 J, Me 5.50 kg > 5.7 / 1.4007^2.05 / 0.65 = 4.40 kg.
        // XAB1412: 4.905 + 0.5886 = 5.4936 J, Me 5.60 kg <= 8.79 kg.
        {"free fall",
         [] {
             auto r = freeFall();
             r.COLL_SPEED = 0;
             return r;
         },
         {"XAB1412"}, true, 5.49, 5.60, 1.4007},
        // vt = sqrt(19.62 * 0.2 * (cos 0 - cos 90)) = 1.9809 m/s, w = 9.9045 rad/s,
        // va = w * 0.15 = 1.4857 m/s; J = 2 * 0.2^2 = 0.08, E = 1/2 * 0.08 * w^2 = 3.924 J
        // (no driving torque: sin 0 = 0). XAB1210: 5.7 J, 5.7/1.4857^2.05/0.65 = 3.90 kg
        // >= Me = 2 * 3.924 / 1.4857^2 = 3.56 kg.
        {"pendulum", pendulum, {"XAB1210"}, true, 3.92, 3.56, 1.4857},
        // E = 1/2 * 100 * 1.5^2 = 112.5 J, Me = 100 kg, range 3 (K 0.65, B 2.05).
        // XAD2725-D holds 77 J; XAD3340-D 154 J and 154/1.5^2.05/0.65 = 103.2 kg.
        {"XAD with damper",
         [] {
             auto r = horizontal();
             r.AbsSeriesID = XAD;
             r.OPT_BUMP = true;
             r.FUKA = 100;
             r.COLL_SPEED = 1500;
             return r;
         },
         {"XAD3340-D", "XAD4250-D"}, false, 112.5, 100.00, 1.5},
    };
    for (const FitCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TShockAbsorber r = c.Make();
        ASSERT_TRUE(Select(r)) << messages.Messages.join('|').toStdString();
        EXPECT_TRUE(messages.Messages.isEmpty());
        const QStringList names = listed();
        if (c.Partial)
            EXPECT_EQ(names.mid(0, c.Models.size()), c.Models);
        else
            EXPECT_EQ(names, c.Models);
        ASSERT_EQ(ShockResultRows.size(), std::size_t(names.size()));
        EXPECT_DOUBLE_EQ(round2(ShockResultRows[0].E0), c.E0);
        EXPECT_DOUBLE_EQ(round2(ShockResultRows[0].ME), c.ME);
        const double va = r.CollisionType == RotatingImpact ? r.COLL_SPEED / 1000 * r.ABS_DISTANCE / 1000
                                                            : r.COLL_SPEED / 1000;
        EXPECT_NEAR(va, c.SpeedMs, 5e-5);
    }
}

TEST_F(ShockSelection, OneMetrePerSecondFallsInSpeedRangeTwo)
{
    TShockAbsorber r = horizontal();
    ASSERT_TRUE(Select(r));
    ASSERT_TRUE(ShockDataSet().Locate("M_NAME", "XAB1210"));
    TProcCalcShkAbs calc;
    EXPECT_TRUE(calc.CheckAbsorberCapacity(5, 1.0, 10));
    EXPECT_EQ(RangeEnergy, 6.0);   // AVS_PWR2 of XAB1210
    EXPECT_NEAR(AllowableMass, 6 / 0.55, 1e-9);
}

struct RefusalCase
{
    const char *Name;
    std::function<TShockAbsorber()> Make;
    const char *Key;
};

TEST_F(ShockSelection, RefusesWithTheReasonOfTheStepThatLeftNothing)
{
    const RefusalCase cases[] = {
        {"cycle above every maximum", [] { auto r = horizontal(); r.USE_HINDO = 100; return r; }, "EABSMSG001"},
        {"too hot", [] { auto r = horizontal(); r.USE_TEMP = 90; return r; }, "EABSMSG002"},
        {"mounted too close to the axis", [] { auto r = pendulum(); r.ABS_DISTANCE = 10; return r; }, "EABSMSG003"},
        {"too fast for every absorber", [] { auto r = horizontal(); r.COLL_SPEED = 4000; return r; }, "EABSMSG004"},
        // 200 kg at 1 m/s is 100 J: above the energy of every XAB (at most 55 J).
        {"energy above every absorber", [] { auto r = horizontal(); r.FUKA = 200; return r; }, "EABSMSG012"},
        // 104 kg at 1 m/s: 52 J fits XAB2525's 55 J, but Me 104 kg > 55/0.55 = 100 kg.
        {"mass above the last absorber", [] { auto r = horizontal(); r.FUKA = 104; return r; }, "EABSMSG005"},
        // 49 N of weight against 100 N of resisting force: no fall.
        {"resisting force stops the fall",
         [] {
             auto r = freeFall();
             r.OTHER_MASATU = 100;
             return r;
         },
         "EABSMSG007"},
        {"pendulum swinging up", [] { auto r = pendulum(); r.FUKA_ANGLE = 0; r.ABS_ANGLE = 30; return r; }, "EABSMSG007"},
        {"specific moment without radius",
         [] {
             auto r = pendulum();
             r.USE_MOMENT = true;
             r.MOMENT_VAL = 0.08;
             r.FUKA_R = 0;
             return r;
         },
         "EABSMSG007"},
        {"no speed", [] { auto r = horizontal(); r.COLL_SPEED = 0; return r; }, "EABSMSG004"},
        {"pendulum at rest", [] { auto r = pendulum(); r.FUKA_ANGLE = 0; return r; }, "EABSMSG004"},
        // A thrust of -500 N against 10 kg at 1 m/s on XAB1210: E0 = 5 - 5 = 0 fits,
        // and the thrust energy of the listed absorbers is negative.
        {"negative thrust", [] { auto r = horizontal(); r.THRUST = -500; return r; }, "EABSMSG011"},
    };
    for (const RefusalCase &c : cases) {
        SCOPED_TRACE(c.Name);
        messages.Messages.clear();
        TShockAbsorber r = c.Make();
        EXPECT_FALSE(Select(r));
        EXPECT_EQ(messages.Messages, QStringList{Text(c.Key)});
        EXPECT_FALSE(ShockDataSet().Active());
        EXPECT_TRUE(ShockResultRows.empty());
        for (double v : {r.COLL_SPEED, r.RES_E0, r.RES_E1, r.RES_E2, r.RES_ME, AllowableMass})
            EXPECT_TRUE(std::isfinite(v));
    }
}

TEST_F(ShockSelection, QuantityBelowOneIsRefusedAsOutOfRange)
{
    TShockAbsorber r = horizontal();
    r.ABS_USENUM = 0;
    EXPECT_FALSE(Select(r));
    ASSERT_EQ(messages.Messages.size(), 1);
    EXPECT_TRUE(messages.Messages[0].startsWith(Text("MSG0017")));
    EXPECT_TRUE(messages.Messages[0].endsWith("(1-100)"));
}

TEST_F(ShockSelection, EveryCandidateIsRatedNotOnlyThoseBeforeTheFirstFit)
{
    // A weak absorber sorted between two that fit, and one without
    // coefficients for range 2.
    Sql("CREATE TEMP TABLE Weak AS SELECT * FROM M_SHK_AVS WHERE M_NAME='XAB1412'");
    Sql("UPDATE Weak SET ID=99, M_NAME='XAB1311', AVS_PWR2=0.5");
    Sql("INSERT INTO M_SHK_AVS SELECT * FROM Weak");
    Sql("UPDATE M_SHK_AVS SET COE_A2=0 WHERE M_NAME='XAB2016'");
    TShockAbsorber r = horizontal();
    ASSERT_TRUE(Select(r));
    EXPECT_EQ(listed(), (QStringList{"XAB1210", "XAB1412", "XAB2525"}));
    for (const TShockResultRow &row : ShockResultRows)
        EXPECT_TRUE(std::isfinite(row.ME));
}

TEST_F(ShockSelection, SeriesAndValuesReachTheQueryAsParameters)
{
    TShockAbsorber r = horizontal();
    r.AbsSeriesID = QStringLiteral("S1-000001' OR '1'='1");
    EXPECT_FALSE(Select(r));
    EXPECT_EQ(messages.Messages, QStringList{Text("MSG0045")});
    EXPECT_FALSE(ShockQuerySql.contains("S1-000001"));
}

TEST_F(ShockSelection, EmbeddedCylinderUsesTheHandedOverThrust)
{
    TShockAbsorber r = horizontal();
    r.AbsThrustID = ThrustCylinder;
    r.CYLINDER_J_AREA = 804;
    r.PRESSURE = 0.5;
    r.THRUST = 0;
    ctrl.ShockStandalone = false;
    TProcCalcShkAbs calc;
    ASSERT_TRUE(calc.SelectShockAbsorbers(r));
    EXPECT_DOUBLE_EQ(round2(ShockResultRows[0].E0), 5.00);   // no thrust energy
    EXPECT_EQ(r.THRUST, 0);
}

TEST_F(ShockSelection, ModelCylinderGivesThrustAndMovingMass)
{
    QSqlQuery q(ctrl.Gateway->DataModule()->ADOConnection());
    ASSERT_TRUE(q.exec("SELECT ID, SIZE_TUBE, SIZE_ROD, WEIGHT_ROD, WEIGHT_PSTN, IS_DUAL FROM M_CYLINDER "
                       "WHERE ID_CIRCUIT='C03' AND IS_DUAL=0 ORDER BY ID LIMIT 1"));
    ASSERT_TRUE(q.next());
    TShockAbsorber r = horizontal();
    r.AbsThrustID = ThrustCylinder;
    r.CYLINDER_ID = q.value(0).toInt();
    r.PRESSURE = 0.5;
    r.STROKE = 100;
    r.PUSH_PULL = false;   // pull: the rod's area is lost
    TProcCalcShkAbs calc;
    const double D = q.value(1).toDouble(), d = q.value(2).toDouble();
    EXPECT_NEAR(calc.CalcThrustForce(r), (D * D - d * d) * M_PI / 4 * 0.5, 1e-6);
    EXPECT_NEAR(r.CYLINDER_J_AREA, (D * D - d * d) * M_PI / 4, 1e-6);
    EXPECT_NEAR(calc.CalcMovingMass(r), 10 + q.value(3).toDouble() * 100 + q.value(4).toDouble(), 1e-9);
}

TEST(ShockRecord, LinesReadBackAsTheyWereWritten)
{
    TShockAbsorber r = pendulum();
    r.PUSH_PULL = false;
    r.USE_MOMENT = true;
    r.MOMENT_VAL = 0.125;
    r.PRINT_MEMO = QStringLiteral("memo");
    r.SelectAbsName = QStringLiteral("XAB1210");
    r.RES_E0 = 3.924;
    const QStringList lines = ShockRecordLines(r);
    ASSERT_EQ(lines.size(), 56);
    EXPECT_EQ(lines.front(), "AbsSeriesID=S1-000001");
    EXPECT_EQ(lines.back(), "SelectAbsName=XAB1210");
    TIniFile ini(QString(), false);
    ini.SetText("[ShockAbsorber]\n" + lines.join('\n'));
    TShockAbsorber back;
    ReadShockRecordFields(ini, back);
    EXPECT_EQ(ShockRecordLines(back), lines);

    // A file without the keys: the documented defaults.
    TIniFile empty(QString(), false);
    ReadShockRecordFields(empty, back);
    EXPECT_EQ(back.AbsSeriesID, "0");
    EXPECT_TRUE(back.PUSH_PULL);
    EXPECT_EQ(back.SelectAbsName, "");
    EXPECT_EQ(back.FUKA, 0);
}
