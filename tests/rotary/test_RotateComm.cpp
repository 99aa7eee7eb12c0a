/*
 * Checks how rotary models are chosen: the candidate query, the judgement of torque, speed, energy
 * and load, the suggested times and the texts of the result grid. The fixture's tests build a
 * record, run Judge and read RotaryJudgeRows and RotaryCalcValues, which a successful judgement
 * replaces. Entry i of RotaryJudgeRows belongs to record i of the candidate query, so a row is
 * found through the position of its model name in Names() or through RecNo() - 1. The expected
 * numbers rest on the catalogue's data as well as on the code, and a change in either can move
 * them.
 */
#include "RotaryFixture.h"

#include "UClientDataSet.h"
#include "UDataPacket.h"
#include "UNumberText.h"

#include <set>

namespace {
// The candidate rows whose model name starts with prefix.
std::set<int> RowsOf(const QStringList &names, const QString &prefix)
{
    std::set<int> rows;
    for (int i = 0; i < names.size(); ++i)
        if (names[i].startsWith(prefix))
            rows.insert(i);
    return rows;
}
} // namespace

TEST_F(RotaryCatalogue, QueryTextNamesTheRegionAndBindsTheSeries)
{
    // The text is compared in full because the order of the rows matters: some of the totals
    // depend on which row is judged last.
    EXPECT_EQ(RotaryCandidateSql(2, QString()),
              "SELECT  A.*, B.SeriesMst FROM M_ROTATECYL A  INNER JOIN SeriesMst B ON B.UniID = A.SERIES_ID  "
              "WHERE (A.D_MODEL=1) AND B.SOUTHAMERICA>0 ORDER BY  A.STD_ID_DISP,  A.SERIES_N_DISP,  "
              "A.TYPE_ID_DISP, A.CUSHON_T_DISP, A.D_GR");
    // The series condition is added behind the region with its question mark intact; the value
    // travels separately in RotarySeriesParams.
    EXPECT_TRUE(RotaryCandidateSql(0, "A.SERIES_ID=?").contains("B.ASIA>0  AND A.SERIES_ID=? ORDER BY"));

    ASSERT_TRUE(Judge(StaticLoad(10, 60, 0.5)));
    EXPECT_EQ(RotaryJudgeRows.size(), 38u);
    // Region 2 drops exactly the two XRH models from the 38 of region 0.
    ctrl.AreaProduct = 2;
    ASSERT_TRUE(Judge(StaticLoad(10, 60, 0.5)));
    EXPECT_EQ(RotaryJudgeRows.size(), 36u);
    EXPECT_TRUE(RowsOf(Names(), "XRH").empty());

    // A series value from outside goes in bound: a quote is just a name.
    ctrl.AreaProduct = 0;
    // Filter and parameters belong together: one value for each question mark, in the same order.
    RotarySeriesFilter = "A.SERIES_ID=?";
    RotarySeriesParams = {QStringLiteral("L0-000004")};
    ASSERT_TRUE(Judge(StaticLoad(10, 60, 0.5)));
    EXPECT_EQ(RowsOf(Names(), "XRT").size(), 8u);
    EXPECT_EQ(RotaryJudgeRows.size(), 8u);
    RotarySeriesParams = {QStringLiteral("x' OR '1'='1")};
    // No candidate is not an error: Judge still succeeds and leaves an empty list.
    ASSERT_TRUE(Judge(StaticLoad(10, 60, 0.5)));
    EXPECT_TRUE(RotaryJudgeRows.empty());
}

TEST_F(RotaryCatalogue, StaticLoadFailsOnlyTheSmallVaneSizes)
{
    // 10 N x 60 mm = 0.6 N.m; XRV10 gives 0.54 N.m at 0.5 MPa.
    ASSERT_TRUE(Judge(StaticLoad(10, 60, 0.5)));
    const QStringList names = Names();
    // Stops on a wrong count, since the loop uses the same index for the judged rows.
    ASSERT_EQ(names.size(), 38);
    for (int i = 0; i < names.size(); ++i) {
        const TRotaryJudgeRow &r = RotaryJudgeRows[size_t(i)];
        const bool small = names[i] == "XRV10-3" || names[i] == "XRV10-4" || names[i] == "XRV10-5";
        SCOPED_TRACE(names[i].toStdString());
        EXPECT_EQ(r.TorqueNG, small ? 1 : 0);
        EXPECT_EQ(r.TorqueMark, small ? MarkFailed : MarkPassed);
        // Comment 5 goes with the failed torque here, 13 with a row that passes.
        EXPECT_EQ(r.CommentCode, small ? 5 : 13);
        // A static load has no speed, energy or thrust to judge, so these marks stay out of the
        // result.
        EXPECT_EQ(r.SpeedMark + r.EnergyMark + r.LoadMark, 0);
        EXPECT_DOUBLE_EQ(r.RequiredTorque, 0.6);
    }
    EXPECT_DOUBLE_EQ(RotaryJudgeRows[size_t(names.indexOf("XRV10-3"))].OutputTorque, 0.54);
    EXPECT_DOUBLE_EQ(RotaryCalcValues.RequiredTorque[KindGeneral], 0.6);
    EXPECT_DOUBLE_EQ(RotaryCalcValues.RequiredTorque[KindStd], 0.6);
}

TEST_F(RotaryCatalogue, RotatingLoadJudgesSpeedAndEnergy)
{
    // t90 = 1 s; E = 0.5 J (pi / t90)^2 = 0.02467 J for the plain kinds.
    ASSERT_TRUE(Judge(RotatingLoad(0.005, 90, 1, 0.5)));
    const QStringList names = Names();
    // At 0.02467 J only the smallest sizes fall short. The XRA rows are judged on slightly more,
    // because they add their own inertia to the load's.
    const std::set<QString> energyFails = {"XRA10-1", "XRA10-2", "XRT10-6", "XRV10-3", "XRV10-4", "XRV10-5"};
    for (int i = 0; i < names.size(); ++i) {
        const TRotaryJudgeRow &r = RotaryJudgeRows[size_t(i)];
        SCOPED_TRACE(names[i].toStdString());
        // One second per 90 deg lies outside the speed range of the XRV rows and inside that of
        // the others.
        EXPECT_EQ(r.SpeedNG, names[i].startsWith("XRV") ? 1 : 0);
        EXPECT_EQ(r.EnergyState, energyFails.count(names[i]) ? 1 : 0);
        EXPECT_EQ(r.EnergyMark, energyFails.count(names[i]) ? MarkFailed : MarkPassed);
    }
    // The stroke time is scaled to 90 deg; at an angle of 90 deg it stays 1 s.
    EXPECT_DOUBLE_EQ(RotaryCalcValues.TimePer90, 1);
    // The last row of kind 1 (XRA70-1A) adds its own inertia 0.0013 kg.m2.
    EXPECT_NEAR(RotaryCalcValues.Energy[1], 0.5 * 0.0063 * 3.14159 * 3.14159, 1e-12);
    EXPECT_NEAR(RotaryCalcValues.Energy[KindGeneral], 0.024674, 1e-6);
    EXPECT_NEAR(RotaryCalcValues.Energy[KindHydro], 0.024674, 1e-6);
    // Acceleration torque 10 x J x 2 theta pi / (180 t^2) = 0.157 N.m.
    EXPECT_NEAR(RotaryCalcValues.RequiredTorque[KindGeneral], 0.1570795, 1e-9);
    const TRotaryJudgeRow &xra20 = RotaryJudgeRows[size_t(names.indexOf("XRA20-1"))];
    EXPECT_EQ(xra20.CommentCode, 13);
    EXPECT_EQ(xra20.TorqueMark, MarkPassed);
    EXPECT_EQ(xra20.SpeedMark, MarkPassed);
    // This row is not among the energy failures; its comment 5 comes with the failed speed check.
    EXPECT_EQ(RotaryJudgeRows[size_t(names.indexOf("XRV20-3"))].CommentCode, 5);
    // Suggested time per 90 deg: the energy check's end speed pi / t solved
    // for t, pi sqrt(J / (2 E allowed)) = 0.95547 s, rounded up to the ms and
    // held to the row's speed range.
    EXPECT_EQ(xra20.SuggestOK, 1);
    // J is 0.00518 here, the load's 0.005 plus the row's own inertia, and 0.028 J is allowed: pi
    // sqrt(0.00518 / 0.056) = 0.9555, rounded up to 0.956.
    EXPECT_DOUBLE_EQ(xra20.SuggestTime, 0.956);
    const TRotaryJudgeRow &xrh = RotaryJudgeRows[size_t(names.indexOf("XRH20-1"))];
    // The hydraulic rows get no suggestion, and the time then stays 0.
    EXPECT_EQ(xrh.SuggestOK, 0);
    EXPECT_EQ(xrh.SuggestTime, 0);
}

TEST_F(RotaryCatalogue, PressureBelowEveryTableGivesNoTorque)
{
    ASSERT_TRUE(Judge(StaticLoad(10, 60, 0.05)));
    ASSERT_EQ(RotaryJudgeRows.size(), 38u);
    for (const TRotaryJudgeRow &r : RotaryJudgeRows) {
        // -1 stands for no torque at this pressure. Both the torque and the pressure count as
        // failed, and the pressure's comment 7 takes precedence over the torque's 5.
        EXPECT_EQ(r.OutputTorque, -1);
        EXPECT_EQ(r.TorqueNG, 1);
        EXPECT_EQ(r.PressNG, 1);
        EXPECT_EQ(r.CommentCode, 7);
    }
}

TEST_F(RotaryCatalogue, OffCentreLoadKeepsTheStandardRowsThatCarryIt)
{
    // Gravity 5 x 1 kg x 50 mm x g = 2.452 N.m plus 10 x Ta = 0.0314 N.m.
    TWizRec rec = RotatingLoad(0.001, 90, 1, 0.5);
    rec.WEIGHT = 1;
    rec.DisLa = 50;
    // Going by the results, 1 makes the load count as off-centre and adds the gravity torque,
    // while 0 leaves only the acceleration torque, as the second half of this test shows.
    rec.ISConsistent = 1;
    ASSERT_TRUE(Judge(rec));
    const QStringList names = Names();
    for (int i = 0; i < names.size(); ++i) {
        const TRotaryJudgeRow &r = RotaryJudgeRows[size_t(i)];
        SCOPED_TRACE(names[i].toStdString());
        if (!names[i].startsWith("XRA")) {   // XRA adds its own inertia
            EXPECT_NEAR(r.RequiredTorque, 2.4832, 1e-4);
        }
        // These two carry the load: 2.483 N.m is needed against 2.7 and 4.5 N.m.
        if (names[i] == "XRT30-6" || names[i] == "XRT50-6") {
            EXPECT_DOUBLE_EQ(r.OutputTorque, names[i] == "XRT30-6" ? 2.7 : 4.5);
            EXPECT_EQ(r.TorqueNG, 0);
            EXPECT_EQ(r.TorqueMark, MarkPassed);
        }
        if (names[i] == "XRT10-6" || names[i] == "XRT20-6") {
            EXPECT_EQ(r.TorqueMark, MarkFailed);
        }
    }
    // The last row (XRV, no standard type) leaves only the general torques
    // standing; a centred load keeps the standard one.
    EXPECT_NEAR(RotaryCalcValues.RequiredTorque[KindGeneral], 2.4832, 1e-4);
    EXPECT_EQ(RotaryCalcValues.RequiredTorque[KindStd], 0);
    EXPECT_EQ(RotaryCalcValues.RequiredTorque[KindHydro], 0);
    rec.ISConsistent = 0;
    ASSERT_TRUE(Judge(rec));
    // Without the gravity part, 10 x 0.001 x 2 x 90 pi / 180 = 0.0314 N.m remains.
    EXPECT_NEAR(RotaryCalcValues.RequiredTorque[KindStd], 0.0314, 1e-4);
    EXPECT_NEAR(RotaryCalcValues.RequiredTorque[KindHydro], 0.0314, 1e-4);
}

TEST_F(RotaryCatalogue, OffCentreTypeSelectionComparesOnlyTheLastTypesTorques)
{
    // Rack and pinion (XRA, XRT, XRH; XRH last), 3 s per 90 deg, 0.05 kg.m2,
    // 1 kg at 30 mm off the axis: 5 Tg = 1.471 N.m. XRH20-1 needs
    // 1.471 + 10 J pi / 9 = 1.646 N.m of its 1.8; the standard rows' torque,
    // accelerated over 2 s, is 1.864 and no longer counts after the XRH rows.
    RotarySeriesFilter = RotaryTypeCondition(0, -1);
    TWizRec rec = RotatingLoad(0.05, 90, 3, 0.5);
    rec.WEIGHT = 1;
    rec.DisLa = 30;
    rec.DisLb = 50;
    rec.ISConsistent = 1;
    ASSERT_TRUE(Judge(rec));
    const QStringList names = Names();
    // The zeros below depend on an XRH row being judged last, so this is checked first; another
    // sort order would change which kinds keep a torque.
    ASSERT_EQ(names.last(), "XRH30-1");
    EXPECT_EQ(RotaryCalcValues.RequiredTorque[KindStd], 0);
    EXPECT_EQ(RotaryCalcValues.RequiredTorque[KindGeneral], 0);
    EXPECT_NEAR(RotaryCalcValues.RequiredTorque[KindHydro], 1.6456, 1e-4);
    TClientDataSet *d = RotaryCandidates();
    ASSERT_TRUE(d->Locate("M_Name", "XRH20-1"));
    // RecNo counts from 1 and the judged rows from 0.
    TRotaryJudgeRow row = RotaryJudgeRows[size_t(d->RecNo() - 1)];
    EXPECT_NEAR(row.RequiredTorque, 1.6456, 1e-4);
    EXPECT_DOUBLE_EQ(row.OutputTorque, 1.8);
    const TRotaryResultRow shown = RotaryResultRow(*d, row, rec, true);
    // Code 1 is the torque mark and code 4 the comment.
    EXPECT_EQ(shown.Codes[1], MarkPassed);
    EXPECT_EQ(shown.Codes[4], 13);
}

TEST(RotarySuggestTime, TheTimeShownPassesTheCheckAndOneStepLessFails)
{
    // The time shown is pi sqrt(J / (2 E allowed)) rounded up: 0.005 kg.m2 with 0.028 J gives
    // 0.9387, so 0.939. For a tiny inertia the result would round to almost nothing, so one
    // millisecond is the least.
    struct Case { int kind; double inertia, allow, shown; } cases[] = {
        {KindGeneral, 0.00056, 0.045, 0.248},   // XRV30-3; the mean speed gave 0.124
        {KindGeneral, 0.005, 0.028, 0.939},
        {1, 0.00518, 0.028, 0.956},
        {KindStd, 0.005, 0.013, 1.378},
        {KindStd, 0.01, 0.0123370, 2.0},        // on the standard rows' bend
        {KindGeneral, 1, 0.01, 22.22},          // four digits above 10 s
        {KindGeneral, 1e-9, 0.5, 0.001},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.inertia);
        const double t = RotarySuggestTime(c.kind, c.inertia, c.allow);
        EXPECT_DOUBLE_EQ(t, c.shown);
        double typed = 0;
        // Sends the time through its displayed text and back. If digits were lost on the way, a
        // user typing the suggestion would have a different time judged from the one that was
        // checked.
        ASSERT_TRUE(TryStrToFloat(FloatToStrF(t, ffFixed, 4, 3), typed));
        EXPECT_EQ(typed, t);
        // Dividing by 90 and multiplying again repeats the scaling of a 90 deg stroke, which in
        // floating point need not give back the same number; the time must pass even so.
        EXPECT_LE(RotaryStopEnergy(c.kind, c.inertia, typed / 90 * 90), c.allow);
        // Four digits are shown, so the last one is worth 0.01 s from 10 s upwards.
        const double step = t < 10 ? 0.001 : 0.01;
        // At the smallest time one step less would be zero, for which there is no stop energy to
        // compute.
        if (t > step) {
            EXPECT_GT(RotaryStopEnergy(c.kind, c.inertia, t - step), c.allow);
        }
    }
    // A standard row whose energy beyond 2 s stays above the allowable: no
    // time passes; the hydraulic kind suggests none.
    EXPECT_EQ(RotarySuggestTime(KindStd, 0.02, 0.013), -1);
    EXPECT_EQ(RotarySuggestTime(KindHydro, 0.001, 0.028), -1);
    // Without inertia there is no energy to absorb, so the answer is 0 and not the -1 that means
    // no time passes.
    EXPECT_EQ(RotarySuggestTime(KindGeneral, 0, 0.028), 0);
}

TEST_F(RotaryCatalogue, SuggestedTimeTypedBackPassesForEveryRow)
{
    // XRV30-3 passes at 0.25 s (0.0442 J of 0.045 J) and suggests 0.248 s.
    TWizRec rec = RotatingLoad(0.00056, 90, 0.25, 0.5);
    ASSERT_TRUE(Judge(rec));
    QStringList names = Names();
    const TRotaryJudgeRow xrv = RotaryJudgeRows[size_t(names.indexOf("XRV30-3"))];
    EXPECT_EQ(xrv.EnergyState, 0);
    EXPECT_EQ(xrv.SuggestOK, 1);
    EXPECT_DOUBLE_EQ(xrv.SuggestTime, 0.248);

    for (int stop : {0, 1, 2}) {
        for (double inertia : {0.00056, 0.004}) {
            rec = RotatingLoad(inertia, 90, 0.5, 0.5);
            rec.StopAgency = stop;
            ASSERT_TRUE(Judge(rec));
            names = Names();
            // A copy is needed because each Judge(again) below replaces RotaryJudgeRows while this
            // loop is still walking through the suggestions.
            const std::vector<TRotaryJudgeRow> rows = RotaryJudgeRows;
            int suggested = 0;
            for (size_t i = 0; i < rows.size(); ++i) {
                if (rows[i].SuggestOK != 1)
                    continue;
                ++suggested;
                SCOPED_TRACE(names[int(i)].toStdString() + " stop " + std::to_string(stop) + " J "
                             + std::to_string(inertia));
                TWizRec again = rec;
                // The angle is 90 deg, so the suggested time per 90 deg can be used as the stroke
                // time directly.
                again.STROKE_TIME = rows[i].SuggestTime;
                ASSERT_TRUE(Judge(again));
                EXPECT_NE(RotaryJudgeRows[i].EnergyState, 1);
                EXPECT_EQ(RotaryJudgeRows[i].SpeedNG, 0);
            }
            // Without this the test would also pass if no row made a suggestion at all.
            EXPECT_GT(suggested, 10);
        }
    }
}

TEST_F(RotaryCatalogue, StopsReadTheirOwnEnergyAndCode)
{
    // Cushion: ENE3 and the code ENE_T2; limiter: ENE2 and ENE_T3.
    TWizRec rec = RotatingLoad(0.0001, 90, 1, 0.5);
    rec.StopAgency = 1;
    ASSERT_TRUE(Judge(rec));
    QStringList names = Names();
    // Captures names by reference, so it follows each new assignment, and returns a copy of the
    // row. The model must be among the candidates, as a name not found would give an index outside
    // the rows.
    auto row = [&](const char *name) { return RotaryJudgeRows[size_t(names.indexOf(name))]; };
    EXPECT_DOUBLE_EQ(row("XRA20-1").AllowEnergy, 0.042);
    EXPECT_EQ(row("XRA20-1").CommentCode, 13);   // code 1, energy and load pass
    EXPECT_EQ(row("XRT20-6").CommentCode, 2);    // code 4
    EXPECT_EQ(row("XRH20-1").CommentCode, 0);    // code 7
    rec.StopAgency = 2;
    ASSERT_TRUE(Judge(rec));
    names = Names();
    EXPECT_DOUBLE_EQ(row("XRA20-1").AllowEnergy, 0.07);
    EXPECT_EQ(row("XRA20-1").CommentCode, 2);    // code 2
    EXPECT_EQ(row("XRH20-1").CommentCode, 13);   // code 1
    // An angle outside both ranges of the row: comment 6.
    rec.RotateAngle = 135;
    // 1.5 s over 135 deg is still 1 s per 90 deg, so the speed stays the same and only the angle
    // changes.
    rec.STROKE_TIME = 1.5;
    ASSERT_TRUE(Judge(rec));
    names = Names();
    EXPECT_EQ(row("XRT20-6").CommentCode, 6);
    EXPECT_EQ(row("XRA20-1").CommentCode, 2);
}

TEST_F(RotaryCatalogue, LoadFailsOnTheInstallAngleForces)
{
    // 5 kg at 90 deg: thrust A 49 N; XRA10 allows 15 N. At 120 deg nothing.
    TWizRec rec = RotatingLoad(0.0001, 90, 1, 0.5);
    rec.WEIGHT = 5;
    rec.ANGLE = 90;
    ASSERT_TRUE(Judge(rec));
    QStringList names = Names();
    // Uses the same rounded constants as the calculation, 9.807 and 3.14159, which is what makes
    // so tight a tolerance possible: 5 x 9.807 = 49.035 N.
    EXPECT_NEAR(RotaryCalcValues.Fsa, 5 * 9.807 * std::sin(90 * 3.14159 / 180), 1e-9);
    EXPECT_EQ(RotaryCalcValues.Fsb, 0);
    EXPECT_EQ(RotaryJudgeRows[size_t(names.indexOf("XRA10-1"))].LoadNG, 1);
    EXPECT_EQ(RotaryJudgeRows[size_t(names.indexOf("XRA10-1"))].CommentCode, 3);
    EXPECT_EQ(RotaryJudgeRows[size_t(names.indexOf("XRA70-1"))].LoadNG, 0);
    rec.OutInement = 1;
    // Marking alone is enough here, since the judged rows still stand; this setting blanks the
    // load mark.
    ASSERT_TRUE(MarkRotaryCandidates(rec));
    EXPECT_EQ(RotaryJudgeRows[size_t(names.indexOf("XRA10-1"))].LoadMark, MarkBlank);
    // A negative angle turns the same force to the other side: Fsa becomes 0 and Fsb takes the
    // 49.035 N.
    rec.ANGLE = -90;
    ASSERT_TRUE(Judge(rec));
    EXPECT_EQ(RotaryCalcValues.Fsa, 0);
    EXPECT_GT(RotaryCalcValues.Fsb, 49);
    rec.ANGLE = 120;
    ASSERT_TRUE(Judge(rec));
    for (const TRotaryJudgeRow &r : RotaryJudgeRows)
        EXPECT_EQ(r.LoadNG, 0);
}

TEST_F(RotaryCatalogue, ZeroTimeOrAngleIsNotJudged)
{
    ASSERT_TRUE(Judge(StaticLoad(10, 60, 0.5)));
    // Time and angle are divisors in the time per 90 deg and the acceleration, so a zero is
    // refused before any row is touched.
    EXPECT_FALSE(JudgeRotaryCandidates(RotatingLoad(0.001, 90, 0, 0.5)));
    EXPECT_FALSE(JudgeRotaryCandidates(RotatingLoad(0.001, 0, 1, 0.5)));
    EXPECT_EQ(RotaryJudgeRows.size(), 38u);   // the last judgement stays
}

TEST(RotaryTorqueTable, InterpolatesAndNeverTakesThePressureForATorque)
{
    TDataPacket p;
    QList<QVariant> row;
    // Adds the field and its value together, so that columns and row stay in step.
    auto col = [&](const QString &name, const QVariant &v) {
        p.Fields.append({name, 'F'});
        row.append(v);
    };
    col("MIN_PRESS", 0.1);
    col("MAX_PRESS", 1.0);
    col("TR_N", 3);
    col("TR_K_Dot", 2);
    const double pts[][2] = {{0.2, 1.0}, {0.4, 3.0}, {0.6, 4.0}};
    // TR_N says that three points count; the other seven columns have to exist but hold zeros.
    for (int k = 1; k <= 10; ++k) {
        col(QStringLiteral("TR_P%1").arg(k), k <= 3 ? pts[k - 1][0] : 0.0);
        col(QStringLiteral("TR_T%1").arg(k), k <= 3 ? pts[k - 1][1] : 0.0);
    }
    p.Rows.append(row);
    TClientDataSet d;
    d.SetData(p);
    d.First();
    // Between two points the torque is linear: 0.45 lies a quarter of the way from 0.4 to 0.6, so
    // 3 + 0.25 x 1 = 3.25. Above the last point it holds at 4.0 up to MAX_PRESS. 0.123456 is
    // within the allowed range but below the first point, so it gives -1 like the pressures
    // outside the range. 0.2123456 works out as 1.123456 and comes back with two decimals.
    struct Case { double p, torque; } cases[] = {
        {0.2, 1.0}, {0.3, 2.0}, {0.4, 3.0}, {0.45, 3.25}, {0.6, 4.0}, {0.9, 4.0},
        {0.123456, -1}, {0.05, -1}, {1.2, -1}, {0.2123456, 1.12},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(RotaryOutputTorque(d, c.p), c.torque) << c.p;
}

TEST(RotaryFirstPage, TypeConditionsAndGuidePictures)
{
    // -1 means that this choice is open. Both open gives an empty text, so nothing is filtered;
    // one open joins two STD_ID values with "or". The outer brackets keep that pair together when
    // the query adds it after an AND.
    EXPECT_EQ(RotaryTypeCondition(-1, -1), "");
    EXPECT_EQ(RotaryTypeCondition(-1, 0), "((A.STD_ID=2) or (A.STD_ID=3))");
    EXPECT_EQ(RotaryTypeCondition(-1, 1), "((A.STD_ID=0) or (A.STD_ID=1))");
    EXPECT_EQ(RotaryTypeCondition(0, -1), "((A.STD_ID=2) or (A.STD_ID=0))");
    EXPECT_EQ(RotaryTypeCondition(0, 0), "(A.STD_ID=2)");
    EXPECT_EQ(RotaryTypeCondition(0, 1), "(A.STD_ID=0)");
    EXPECT_EQ(RotaryTypeCondition(1, -1), "((A.STD_ID=3) or (A.STD_ID=1))");
    EXPECT_EQ(RotaryTypeCondition(1, 0), "(A.STD_ID=3)");
    EXPECT_EQ(RotaryTypeCondition(1, 1), "(A.STD_ID=1)");
    EXPECT_EQ(RotaryGuidePicture(true, true, true, 1, 1), 1);
    EXPECT_EQ(RotaryGuidePicture(false, true, false, 0, 0), 4);
    EXPECT_EQ(RotaryGuidePicture(false, true, true, 1, 0), 6);
    EXPECT_EQ(RotaryGuidePicture(false, false, true, 0, 1), 12);
    EXPECT_EQ(RotaryGuidePicture(false, false, false, 0, 0), 0);
}

TEST(RotaryGroupText, HashMarksBreakLines)
{
    EXPECT_EQ(SplitHashLines("Rack#pinion"), "Rack\rpinion");
    // A mark at the very start is dropped instead of opening with an empty line, but a text that
    // is nothing except the mark stays as it is.
    EXPECT_EQ(SplitHashLines("#Vane"), "Vane");
    EXPECT_EQ(SplitHashLines("Vane"), "Vane");
    EXPECT_EQ(SplitHashLines("#"), "#");
    EXPECT_EQ(CountHashMarks("a#b#c"), 2);
}

TEST_F(RotaryCatalogue, ChosenSeriesNarrowsTheCandidates)
{
    SetRotarySeriesCondition("L0-000006");
    ASSERT_TRUE(Judge(StaticLoad(10, 60, 0.5)));
    EXPECT_EQ(Names(), QStringList({"XRH20-1", "XRH30-1"}));
    RotarySeriesFilter = RotaryTypeCondition(0, -1);   // rack and pinion, STD_ID 2 or 0
    // The type condition has no question mark, so the series value left by
    // SetRotarySeriesCondition must go, or it would be bound to nothing.
    RotarySeriesParams.clear();
    ASSERT_TRUE(Judge(StaticLoad(10, 60, 0.5)));
    EXPECT_EQ(RotaryJudgeRows.size(), 26u);   // XRA 16, XRT 8, XRH 2
}

TEST_F(RotaryCatalogue, ResultRowShowsWhatTheGridShows)
{
    TWizRec rec = StaticLoad(10, 60, 0.5);
    ASSERT_TRUE(Judge(rec));
    TClientDataSet *d = RotaryCandidates();
    ASSERT_TRUE(d->Locate("M_Name", "XRV10-3"));
    // Taken right after Locate, while the cursor is still on the model; RotaryResultRow reads its
    // catalogue values from the same record.
    TRotaryJudgeRow row = RotaryJudgeRows[size_t(d->RecNo() - 1)];
    TRotaryResultRow r = RotaryResultRow(*d, row, rec, false);
    EXPECT_EQ(r.Cells[5], "10");
    EXPECT_EQ(r.Cells[6], "-");   // no load columns for the static load
    EXPECT_EQ(r.Cells[10], "0.54");
    EXPECT_EQ(r.Cells[11], "0.2");
    EXPECT_EQ(r.Cells[15], "-");
    EXPECT_EQ(r.Codes[1], MarkFailed);
    EXPECT_EQ(r.Codes[4], 5);
    EXPECT_EQ(r.Cells[21], "17");

    rec = RotatingLoad(0.0001, 90, 1, 0.05);   // below every pressure range
    ASSERT_TRUE(Judge(rec));
    // Judging ran a new query, so the model has to be located again before its row is read.
    d = RotaryCandidates();
    ASSERT_TRUE(d->Locate("M_Name", "XRA20-1"));
    row = RotaryJudgeRows[size_t(d->RecNo() - 1)];
    r = RotaryResultRow(*d, row, rec, false);
    // The missing torque, -1 in the judged row, is shown as a dash, while its mark below still
    // says failed. The columns for load and energy are filled now because this is a rotating load.
    EXPECT_EQ(r.Cells[10], "-");
    EXPECT_EQ(r.Cells[6], "30");
    EXPECT_EQ(r.Cells[15], "0.028");
    EXPECT_EQ(r.Codes[1], MarkFailed);
}
