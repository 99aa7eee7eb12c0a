/*
 * Checks the query path from Jet-style SQL text to typed packets. AdaptJetSql rewrites the text,
 * TDMComm runs it on the SQLite catalogue and returns a TDataPacket, and InlineSqlParams writes
 * parameter values into the text for queries that go to the service. Tests with a database create
 * a ProgramFolder first, since it provides the Data folder that OpenDatabase looks in. The cache
 * test also changes tables through DataModule(), beneath the gateway, so that a remembered answer
 * and a fresh one differ.
 */
#include "CtrlFixture.h"
#include "UDMComm.h"
#include "UWrapCOMDM_ICOM.h"

#include <QFileInfo>
#include <QSqlRecord>

#include <cmath>
#include <limits>

TEST(JetDialect, AdaptedForSqlite)
{
    // A double-quoted Jet literal becomes single-quoted with inner single quotes doubled, so
    // "it's" turns into 'it''s'. TOP n becomes LIMIT n at the end of its own select, which may be
    // before a semicolon or a closing bracket. Text inside a literal and a quote that is not
    // closed stay as they are.
    const struct
    {
        const char *jet;
        const char *sqlite;
    } cases[] = {
        {"select * from CirPicture where CodeNumber=\"C01\"", "select * from CirPicture where CodeNumber='C01'"},
        {"select 1 where a=\"it's\" and b='say \"x\"'", "select 1 where a='it''s' and b='say \"x\"'"},
        {"DELETE * FROM M_SIL WHERE DelFlag=0", "DELETE FROM M_SIL WHERE DelFlag=0"},
        {"delete *from M_SIL", "DELETE FROM M_SIL"},
        {"select top 1 * from M_SIL;", "SELECT * from M_SIL LIMIT 1;"},
        {"Select Distinct TOP 3 SeriesID from M_Valve order by SeriesID",
         "SELECT Distinct SeriesID from M_Valve order by SeriesID LIMIT 3"},
        {"select * from T where id in (select top 2 id from U order by id) and x=1",
         "select * from T where id in (SELECT id from U order by id LIMIT 2) and x=1"},
        {"select 'top 1 * from' from T where n=?", "select 'top 1 * from' from T where n=?"},
        {"select \"unterminated", "select \"unterminated"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AdaptJetSql(c.jet), QString(c.sqlite)) << c.jet;
}

TEST(DMComm, MissingDatabaseIsNotCreated)
{
    ProgramFolder folder(false);
    TDMComm dm;
    EXPECT_FALSE(dm.OpenDatabase());
    // SQLite by default creates a missing file on opening, which would leave an empty catalogue
    // behind for the next start.
    EXPECT_FALSE(QFileInfo::exists(folder.Path("Data/VEKData.db")));
    EXPECT_TRUE(dm.QueryDataPacket("select 1").IsEmpty());

    // SQLite may notice a foreign file format at the first read and not on opening, so an
    // existence check would not catch this case.
    folder.WriteFile("Data/VEKData.db", "not a database at all, just text");
    EXPECT_FALSE(dm.OpenDatabase());
}

TEST(DMComm, PacketsCarryTheColumnTypes)
{
    ProgramFolder folder;
    TDMComm dm;
    ASSERT_TRUE(dm.OpenDatabase());

    // decimal commas in the condition are repaired, Jet literals adapted
    TDataPacket p = dm.QueryDataPacket(
        "select top 2 Use_Id, Use_Pict, \"x\" as Tag from NaviPict where Use_Id > 10,0 "
        "order by Use_Id");
    ASSERT_FALSE(p.IsEmpty()) << dm.LastError().toStdString();
    ASSERT_EQ(p.Fields.size(), 3);
    EXPECT_EQ(p.Fields[0].Type, 'I');
    EXPECT_EQ(p.Fields[1].Type, 'B');
    // Tag is an expression, for which SQLite has no declared column type, yet it must still arrive
    // as a string field.
    EXPECT_EQ(p.Fields[2].Type, 'S');
    EXPECT_EQ(p.Rows.size(), 2);
    // 10,0 is read as 10.0 and the comparison is strict, so the first row is 11.
    EXPECT_EQ(p.Rows[0][0].toInt(), 11);
    EXPECT_TRUE(p.Rows[0][1].toByteArray().startsWith("\xFF\xD8"));

    p = dm.QueryDataPacket("select max(ID) as maxid, avg(AREA_SIL_AEA) as a, min(M_Name) as n from M_VALVE");
    ASSERT_EQ(p.Fields.size(), 3);
    EXPECT_EQ(p.Fields[0].Type, 'I');
    EXPECT_EQ(p.Fields[1].Type, 'F');
    EXPECT_EQ(p.Fields[2].Type, 'S');

    p = dm.QueryDataPacket("select M_Name from M_VALVE where ID=?", {QString("1 or 1=1")});
    // A result without rows still has its fields and is not empty; IsEmpty tells a query that gave
    // no result.
    ASSERT_FALSE(p.IsEmpty());
    EXPECT_TRUE(p.Rows.isEmpty());

    EXPECT_TRUE(dm.QueryDataPacket("select * from NoSuchTable").IsEmpty());
    EXPECT_FALSE(dm.LastError().isEmpty());
}

TEST(Gateway, ParametersForTheServiceAreLiterals)
{
    // The mark inside '?' is text, so three values fill the three marks outside quotes. Numbers go
    // in bare, strings quoted with inner quotes doubled.
    EXPECT_EQ(InlineSqlParams("a=? and b='?' and c=? and d=?", {QString("x'y"), 2, 0.5}),
              QString("a='x''y' and b='?' and c=2 and d=0.5"));
    // The number of values must match the number of marks, in both directions.
    EXPECT_THROW(InlineSqlParams("a=?", {1, 2}), EVEKServiceError);
    EXPECT_THROW(InlineSqlParams("a=? and b=?", {1}), EVEKServiceError);
    // NaN and infinities are refused, never inlined as nan or inf.
    for (const double v : {std::nan(""), HUGE_VAL, -HUGE_VAL})
        EXPECT_THROW(InlineSqlParams("a=?", {v}), EVEKServiceError) << v;
    // A float is another QVariant type than a double and needs its own case.
    EXPECT_THROW(InlineSqlParams("a=?", {QVariant(std::numeric_limits<float>::infinity())}), EVEKServiceError);
}

// Within one run an identical lookup answers the rows read first (here even
// after the table changed, which shows the database was not asked again); a
// parameter of another type is another lookup; the next run reads afresh.
TEST(Gateway, RunCacheAnswersRepeatedLookupsOnlyWithinTheRun)
{
    ProgramFolder folder;
    TWrapVEKCOM_DML gateway;
    int login = 0, proxy = 0;
    QString lang, password, user, port, address;
    ASSERT_TRUE(gateway.Connect(false, QString(), login, proxy, lang, password, user, port, address));
    TDMComm &dm = *gateway.DataModule();
    const QString sql = QStringLiteral("select M_Name from M_VALVE where ID=?");
    const QString before = gateway.QueryData(sql, {1}).Rows.value(0).value(0).toString();
    ASSERT_FALSE(before.isEmpty());
    // A failed ASSERT_TRUE here leaves the lambda, not the test.
    const auto rename = [&](const QString &name) {
        ASSERT_TRUE(dm.Exec(dm.ADOQuery1, QStringLiteral("update M_VALVE set M_Name=? where ID=1"), {name}));
    };
    {
        // The run lasts as long as this object, so the end of the block ends the caching.
        const TQueryRunCache run;
        EXPECT_TRUE(TQueryRunCache::Active());
        EXPECT_EQ(gateway.QueryData(sql, {1}).Rows.value(0).value(0).toString(), before);
        rename(QStringLiteral("Renamed"));
        EXPECT_EQ(gateway.QueryData(sql, {1}).Rows.value(0).value(0).toString(), before);
        EXPECT_EQ(gateway.QueryData(sql, {QStringLiteral("1")}).Rows.value(0).value(0).toString(),
                  QStringLiteral("Renamed"));
        // A failed lookup is not kept.
        EXPECT_TRUE(gateway.QueryData(QStringLiteral("select * from NoSuchTable")).IsEmpty());
        // The new table has no rows, but its column is enough to make the packet non-empty.
        ASSERT_TRUE(dm.Exec(dm.ADOQuery1, QStringLiteral("create table NoSuchTable (A integer)")));
        EXPECT_FALSE(gateway.QueryData(QStringLiteral("select * from NoSuchTable")).IsEmpty());
    }
    EXPECT_FALSE(TQueryRunCache::Active());
    EXPECT_EQ(gateway.QueryData(sql, {1}).Rows.value(0).value(0).toString(), QStringLiteral("Renamed"));
}
