/*
 * Checks how queries for the cylinder calculation are built, bound and counted, which flow pattern
 * and area columns a choice of parts leads to, and how chosen models and the calculation workspace
 * are saved and renewed. Conditions carry their values inside the text through SqlParam until
 * BuildQuerySql or BindSqlParams turns them into ? marks and a parameter list in the same order.
 * CountRows then runs such a query through the global controller, against the local catalogue or
 * the web service. The decimal separator, CalcResultRec and the service timeout outlive a test, so
 * the test that changes one sets it back at its end.
 */
#include "SelectionTestSupport.h"
#include "UCalcQuery.h"
#include "UClientDataSet.h"
#include "UDataPacket.h"
#include "UNumberText.h"

#include <QBuffer>

#include <cmath>
#include <limits>

TEST(CalcQuery, BuildQuerySql)
{
    TQryOutRec q;
    q.SelectText = "SELECT * FROM M_TUBE";
    q.OrderText = "ORDER BY ID";
    EXPECT_EQ(BuildQuerySql(q).Sql, "SELECT * FROM M_TUBE ORDER BY ID");
    q.OrderText.clear();
    // The blank before the order text is written even when that text is empty, so these expected
    // strings end in a space.
    EXPECT_EQ(BuildQuerySql(q).Sql, "SELECT * FROM M_TUBE ");
    q.Conditions << "ASIA=1";
    EXPECT_EQ(BuildQuerySql(q).Sql, "SELECT * FROM M_TUBE WHERE ASIA=1 ");
    // With false the partial form leaves out the last condition. Here it was the only one, so
    // WHERE goes too.
    EXPECT_EQ(BuildQuerySqlPartial(q, false).Sql, "SELECT * FROM M_TUBE ");
    // SqlParam becomes a bound parameter, while SqlNumber writes its digits straight into the
    // text. Three conditions therefore give just one entry in Params.
    q.Conditions << "SeriesID = " + SqlParam("P1-000003") << "MAX_PRESS >= " + SqlNumber(0.7);
    const TSqlText all = BuildQuerySql(q);
    EXPECT_EQ(all.Sql, "SELECT * FROM M_TUBE WHERE ASIA=1 AND SeriesID = ? AND MAX_PRESS >= 0.7 ");
    EXPECT_EQ(all.Params, QVariantList{"P1-000003"});
    // Dropping MAX_PRESS leaves two conditions, and the parameter list still matches the single ?
    // that remains.
    const TSqlText partial = BuildQuerySqlPartial(q, false);
    EXPECT_EQ(partial.Sql, "SELECT * FROM M_TUBE WHERE ASIA=1 AND SeriesID = ? ");
    EXPECT_EQ(partial.Params, QVariantList{"P1-000003"});
    EXPECT_EQ(all.Literal(), "SELECT * FROM M_TUBE WHERE ASIA=1 AND SeriesID = 'P1-000003' AND MAX_PRESS >= 0.7 ");
}

TEST(CalcQuery, ValuesStayValues)
{
    // Values that would break text pasted together: quotes, a comment sign, a ? that must not
    // count as a placeholder, private-use and control characters, and non-ASCII text.
    const QString hostile[] = {
        "O'Neil", "C03\" OR \"1\"=\"1", "'; DROP TABLE M_TUBE; --", "a?b", QString(QChar(0xE000)) + "x" + QChar(0xE001) + QChar(1),
        QString::fromUtf8("\xE5\x9E\x8B\xE5\xBC\x8F"), QString(),
    };
    for (const QString &v : hostile) {
        // The second parameter shows that each value ends where it should: whatever v holds, "y"
        // stays the second entry and the text between the two marks is unchanged.
        const TSqlText t = BindSqlParams("ID_CIRCUIT = " + SqlParam(v) + " AND X = " + SqlParam("y"));
        EXPECT_EQ(t.Sql, "ID_CIRCUIT = ? AND X = ?");
        EXPECT_EQ(t.Params, (QVariantList{v, QStringLiteral("y")}));
    }
    // Literal puts the values back as quoted text and doubles a quote inside them.
    EXPECT_EQ(BindSqlParams("NAME = " + SqlParam("O'Neil")).Literal(), "NAME = 'O''Neil'");
    // Numbers in the C locale whatever the user's separator.
    SetDecimalSeparator(',');
    EXPECT_EQ(SqlNumber(0.5), "0.5");
    EXPECT_EQ(SqlNumber(1200), "1200");
    // No "nan" or "inf" in SQL: NaN compares as NULL, an infinity as the
    // largest number of its sign.
    EXPECT_EQ(SqlNumber(std::nan("")), "NULL");
    // All seventeen digits are needed here. Rounded to fifteen, the number would be
    // 1.79769313486232e+308, which is above the largest double and would overflow when read back.
    EXPECT_EQ(SqlNumber(std::numeric_limits<double>::infinity()), "1.7976931348623157e+308");
    EXPECT_EQ(SqlNumber(-std::numeric_limits<double>::infinity()), "-1.7976931348623157e+308");
    EXPECT_EQ(SqlNumber(1.0 / 3), "0.333333333333333");
    ResetDecimalSeparator();
}

TEST(CalcQuery, CountRowsOnTheCatalogue)
{
    SelectionProgram program;
    // The expected count comes from the same catalogue by plain SQL, so new catalogue rows don't
    // break the test.
    QSqlQuery direct(program.Ctrl.Gateway->DataModule()->ADOConnection());
    ASSERT_TRUE(direct.exec("select count(*) from M_CYLINDER where ASIA=1 and ID_CIRCUIT='C03'") && direct.next());
    TQryOutRec q;
    q.SelectText = "SELECT Count(*) As RecordCount FROM M_CYLINDER";
    q.Conditions << "ASIA=1" << "ID_CIRCUIT = " + SqlParam("C03");
    EXPECT_EQ(CountRows(q), direct.value(0).toInt());
    // Bound as one value this matches no circuit. Pasted in as text, the OR would make the whole
    // WHERE true and count every row.
    q.Conditions << "ID_CIRCUIT = " + SqlParam("C03' OR '1'='1");
    EXPECT_EQ(CountRows(q), 0);
    // A value holding the character the SQL adapter marks literals with
    // never reaches the adapter.
    q.Conditions.last() = "M_Name = " + SqlParam(QString("x") + QChar(1) + "y");
    EXPECT_EQ(CountRows(q), 0);
    q.Conditions.last() = "NO_SUCH_COLUMN = 1";
    EXPECT_EQ(CountRows(q), CountRowsFailed);
    // CountRows takes no controller argument and uses this global. The bad condition is removed as
    // well, so the failure can only come from the missing controller.
    GolbalCtrl = nullptr;
    q.Conditions.removeLast();
    EXPECT_EQ(CountRows(q), CountRowsFailed) << "no controller";
}

TEST(CalcQuery, TextAfterDash)
{
    EXPECT_EQ(TextAfterDash("A3-000001"), "000001");
    // The text is cut at the first dash and later dashes stay. Without a dash the whole text comes
    // back, and a dash at the end gives an empty text.
    EXPECT_EQ(TextAfterDash("A-B-C"), "B-C");
    EXPECT_EQ(TextAfterDash("NODASH"), "NODASH");
    EXPECT_EQ(TextAfterDash("X-"), "");
}

TEST(CalcQuery, FlowPathColumns)
{
    // One choice of parts and stroke, followed by the four answers expected for it.
    struct TRow
    {
        const char *Cyl, *Quick, *Spd;
        bool Push;
        int Pattern;
        const char *SpeedField, *QuickField;
        bool QuickPath;
    };
    // Patterns run in fours: C03 has 1 to 4, C01 5 to 8 and C02 9 to 12. Within a four, K01 takes
    // the first pair and the other codes the second, and push comes before pull. So C02 with K04
    // on push is 8 + 2 + 1 = 11. K03 and K04 pair AREA_FREE with AREA_OUT_EXH, K02 and K05 pair
    // AREA_CONTROL with AREA_IN_OUT. K09 still gets a pattern and the quick path, but no columns.
    const TRow rows[] = {
        {"C03", "K01", "S02", true, 1, "AREA_FREE", "", false},
        {"C03", "K01", "S03", false, 2, "AREA_CONTROL", "", false},
        {"C03", "K01", "S04", false, 2, "", "", false},  // S04 on pull without quick exhaust: no column
        {"C03", "K03", "S02", true, 3, "AREA_FREE", "AREA_OUT_EXH", true},
        {"C03", "K02", "S02", true, 3, "AREA_CONTROL", "AREA_IN_OUT", false},
        {"C03", "K05", "S03", false, 4, "AREA_CONTROL", "AREA_IN_OUT", false},
        {"C03", "K04", "S03", false, 4, "AREA_FREE", "AREA_OUT_EXH", true},
        {"C01", "K01", "S03", true, 5, "AREA_FREE", "", false},
        {"C01", "K01", "S04", false, 6, "AREA_CONTROL", "", false},
        {"C01", "K02", "S01", true, 7, "AREA_CONTROL", "AREA_IN_OUT", false},
        {"C01", "K03", "S05", false, 8, "AREA_FREE", "AREA_OUT_EXH", true},
        {"C02", "K01", "S02", true, 9, "AREA_FREE", "", false},
        {"C02", "K01", "S04", false, 10, "AREA_CONTROL", "", false},
        {"C02", "K04", "S02", true, 11, "AREA_FREE", "AREA_OUT_EXH", true},
        {"C02", "K05", "S03", false, 12, "AREA_CONTROL", "AREA_IN_OUT", false},
        {"C03", "K01", "", true, 0, "", "", false},  // no speed-controller code
        {"C03", "K09", "S02", true, 3, "", "", true},
    };
    for (const TRow &r : rows) {
        // Names the row in a failure message, since all rows share the same four checks.
        SCOPED_TRACE(std::string(r.Cyl) + r.Quick + r.Spd + (r.Push ? " push" : " pull"));
        EXPECT_EQ(FlowPattern(r.Cyl, r.Quick, r.Spd, r.Push), r.Pattern);
        EXPECT_EQ(SpeedControllerAreaField(r.Cyl, r.Quick, r.Spd, r.Push), r.SpeedField);
        EXPECT_EQ(QuickExhaustAreaField(r.Cyl, r.Quick, r.Spd, r.Push), r.QuickField);
        EXPECT_EQ(UsesQuickExhaustPath(r.Cyl, r.Quick, r.Spd, r.Push), r.QuickPath);
    }
    EXPECT_EQ(ValveAreaColumn("C01", true), "AREA_PA");
    EXPECT_EQ(ValveAreaColumn("C01", false), "AREA_AEA");
    // C02 swaps the two valve columns: push reads AREA_AEA and pull reads AREA_PA.
    EXPECT_EQ(ValveAreaColumn("C02", true), "AREA_AEA");
    EXPECT_EQ(ValveAreaColumn("C02", false), "AREA_PA");
    EXPECT_EQ(ValveAreaColumn("C06", false), "AREA_AEA");

    // Values from the current row; an empty column reads 0.
    SelectionProgram program;
    TClientDataSet ds;
    program.Ctrl.OpenQueryInto("SELECT * FROM M_SPECON WHERE ID_CIRCUIT='K02' ORDER BY ID", &ds);
    // The value functions read the current row of the dataset, so the test stops here if there is
    // none.
    ASSERT_TRUE(ds.Active() && !ds.IsEmpty());
    EXPECT_EQ(QuickExhaustAreaValue("C03", "K02", "S02", true, ds), ds.FieldByName("AREA_IN_OUT").AsFloat());
    EXPECT_EQ(SpeedControllerAreaValue("C03", "K02", "S02", true, ds), ds.FieldByName("AREA_CONTROL").AsFloat());
    EXPECT_EQ(SpeedControllerAreaValue("C03", "K01", "S04", false, ds), 0.0);
    TClientDataSet valves;
    program.Ctrl.OpenQueryInto("SELECT * FROM M_VALVE ORDER BY ID", &valves);
    EXPECT_EQ(ValveAreaValue("C01", true, valves), valves.FieldByName("AREA_PA").AsFloat());
}

TEST(CalcQuery, ChosenModelsSnapshot)
{
    TWizRec rec;
    rec.SelectValveID = 11;
    rec.LOD_VALVE.Set("VAL-11");
    rec.LOD_MANIHOLD.Set("MAN-1");
    rec.LOD_SILENCER.Set("SIL-2");
    rec.SelectSilenserID = 12;
    rec.SelectTubeID = 13;
    // The second tube differs on purpose: neither 99 nor TUBE-99 may come back from the snapshot.
    rec.SelectTubeID2 = 99;
    rec.LOD_TUBE.Set("TUBE-13");
    rec.LOD_TUBE2.Set("TUBE-99");
    rec.SelectSPD_RID = 14;
    rec.SelectSPD_LID = 15;
    rec.LOD_SPDCONT_R.Set("SPD-14");
    rec.LOD_SPDCONT_L.Set("SPD-15");
    rec.SelectQuickID = 16;
    rec.LOD_QUICK.Set("QEV-16");
    rec.SelectTubeDout = 6;
    rec.SelectTubeDoutT.Set("mm");
    for (int i = 0; i < 12; ++i)
        CalcResultRec.Values[std::size_t(i)] = 100 + i;
    TCalcResultRec snapshot;
    // Saving reads two sources, the record passed in and the global CalcResultRec, and restoring
    // writes to both.
    SaveChosenModels(rec, snapshot);
    EXPECT_EQ(snapshot.Values[3], 103);
    EXPECT_EQ(snapshot.Values[8], 108);
    EXPECT_EQ(snapshot.Values[5], 0) << "elements 4 to 7 are not part of a snapshot";

    TWizRec changed;
    for (int i = 0; i < 12; ++i)
        CalcResultRec.Values[std::size_t(i)] = -1;
    // The global was filled with -1 beforehand, so restored and untouched elements can be told
    // apart: element 0 returns to 100 while element 4 stays -1.
    RestoreChosenModels(snapshot, changed);
    EXPECT_EQ(CalcResultRec.Values[0], 100);
    EXPECT_EQ(CalcResultRec.Values[11], 111);
    EXPECT_EQ(CalcResultRec.Values[4], -1);
    // Unary plus gives a temporary value, so EXPECT_EQ binds its reference to that and not to the
    // record's field.
    EXPECT_EQ(+changed.SelectValveID, 11);
    EXPECT_EQ(changed.LOD_MANIHOLD.Get(), "MAN-1");
    EXPECT_EQ(+changed.SelectSilenserID, 12);
    EXPECT_EQ(+changed.SelectTubeID, 13);
    EXPECT_EQ(+changed.SelectTubeID2, 13) << "the one tube goes to both lines";
    EXPECT_EQ(changed.LOD_TUBE2.Get(), "TUBE-13");
    EXPECT_EQ(changed.LOD_SPDCONT_R.Get(), "SPD-14");
    EXPECT_EQ(+changed.SelectSPD_LID, 15);
    EXPECT_EQ(changed.LOD_QUICK.Get(), "QEV-16");
    EXPECT_EQ(double(changed.SelectTubeDout), 6);
    EXPECT_EQ(changed.SelectTubeDoutT.Get(), "mm");
    CalcResultRec = TCalcResultRec{};
}

TEST(CalcQuery, Workspace)
{
    // Start from nothing, because the workspace is global and an earlier test may have left one.
    FreeCalcWorkspace();
    CylinderQuery.Conditions << "ASIA=1";
    ExcludedValves << "ID <> 4";
    SizingLists[2] << "x";
    // Set-up must also empty the conditions and lists filled above, or filters from one
    // calculation would carry over into the next.
    CreateCalcWorkspace();
    EXPECT_TRUE(CylinderQuery.Conditions.isEmpty());
    EXPECT_TRUE(ExcludedValves.isEmpty() && SizingLists[2].isEmpty());
    ASSERT_TRUE(TrendStream && SummaryStream);
    EXPECT_TRUE(TrendStream->isWritable() && SummaryStream->data().isEmpty());
    for (auto *set : {&CylinderCandidates, &ValveCandidates, &SpeedControllerLCandidates, &QuickExhaustCandidates,
                      &SpareCandidates, &TubeCandidates, &SpeedControllerRCandidates, &FittingCandidates})
        EXPECT_TRUE(*set);
    // A second set-up keeps the datasets that exist and renews the streams.
    TClientDataSet *valves = ValveCandidates.get();
    QBuffer *trend = TrendStream.get();
    CreateCalcWorkspace();
    EXPECT_EQ(ValveCandidates.get(), valves);
    // The old pointer is only compared, never followed, because the second set-up has replaced its
    // buffer.
    EXPECT_NE(TrendStream.get(), trend);
    FreeCalcWorkspace();
    EXPECT_FALSE(CylinderCandidates || FittingCandidates || TrendStream || SummaryStream);
}

TEST(CalcQuery, CountRowsInWebMode)
{
    // The timeout is a global setting, so it is put back to the default at the end of the test.
    SetVEKServiceTimeoutMs(5000);
    SelectionProgram program{QString(), true};
    TQryOutRec q;
    q.SelectText = "SELECT Count(*) As RecordCount FROM M_CYLINDER";
    q.Conditions << "ASIA=1" << "ID_CIRCUIT = " + SqlParam("C03");
    EXPECT_GT(CountRows(q), 0);
    // The service receives one SQL text with the value written in as a quoted literal, not a ?
    // with a separate parameter.
    EXPECT_TRUE(program.Service->Calls.last().Args.value("Sql").contains("ID_CIRCUIT = 'C03'"));
    q.Conditions << "NO_SUCH_COLUMN = 1";
    EXPECT_EQ(CountRows(q), CountRowsFailed);
    SetVEKServiceTimeoutMs(kDefaultVEKServiceTimeoutMs);
}
