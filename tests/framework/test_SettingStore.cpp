/*
 * Checks the rules for typed value rows and record numbers, then runs the value list store and the
 * unit scheme store against the database SettingsTestFolder opens. The rule tests call free
 * functions and need no database; the store tests share a fixture that gives them an open one. A
 * store test writes through the store and reads the result back, either through the store or by
 * SQL of its own, so a wrong row shows even when the call reports success. The decimal separator
 * is state outside the tests, so the test that sets it also resets it.
 */
#include "USettingStore.h"
#include "UNumberText.h"
#include "SettingsTestFolder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// One typed row and the refusal it should bring. Both inputs stay text because the check has to
// cope with blanks, letters and SQL as well as numbers.
struct ValueCase
{
    const char *sort;
    const char *value;
    const char *key;     // expected refusal, "" when accepted
    const char *suffix;
};

class SettingStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps googletest from running the test body, so no store is
        // built on a closed database.
        ASSERT_TRUE(folder.Ok());
        ASSERT_TRUE(folder.db().isOpen());
    }
    SettingsTestFolder folder;
};

} // namespace

TEST(SettingStoreRules, ValueRowChecks)
{
    // The table writes its numbers with a point, so the separator is fixed first instead of taken
    // from whatever was in force.
    SetDecimalSeparator(QLatin1Char('.'));
    // The rows cover three refusals: a blank field gives MSG0020, a bad sort number MSG0021 and a
    // bad value MSG0017 with the range text passed in. The limits belong to the range: 1 and 100
    // pass, 0.999 and 100.5 do not.
    const ValueCase cases[] = {
        {"", "5", "MSG0020", ""},
        {"10", " ", "MSG0020", ""},
        {"10000", "5", "", ""},
        {"0", "5", "", ""},
        {"10001", "5", "MSG0021", "1-10000"},
        {"-1", "5", "MSG0021", "1-10000"},
        {"1.5", "5", "MSG0021", "1-10000"},
        {"abc", "5", "MSG0021", "1-10000"},
        {"10", "1", "", ""},            // equal to InputMin
        {"10", "100", "", ""},          // equal to InputMax
        {"10", "0.999", "MSG0017", "1 - 100"},
        {"10", "100.5", "MSG0017", "1 - 100"},
        {"10", "1e", "MSG0017", "1 - 100"},
        {"10", "5;DROP TABLE CommonValue", "MSG0017", "1 - 100"},
    };
    for (const ValueCase &c : cases) {
        // No accepted row yields -7, so an output the check forgot to fill fails the comparison
        // below.
        int sort = -7;
        double value = -7;
        const TValueCheck r = CheckValueRow(QString::fromUtf8(c.sort), QString::fromUtf8(c.value), 1, 100,
                                            QStringLiteral("1 - 100"), sort, value);
        EXPECT_EQ(r.MessageKey, QString::fromUtf8(c.key)) << c.sort << " / " << c.value;
        EXPECT_EQ(r.Suffix, QString::fromUtf8(c.suffix)) << c.sort << " / " << c.value;
        if (r.Ok()) {
            EXPECT_EQ(sort, QString::fromUtf8(c.sort).toInt());
            EXPECT_DOUBLE_EQ(value, QString::fromUtf8(c.value).toDouble());
        }
    }
    // With a comma as separator the same check must read "2,5" as 2.5, inside 1 to 100.
    SetDecimalSeparator(QLatin1Char(','));
    int sort = 0;
    double value = 0;
    EXPECT_TRUE(CheckValueRow(QStringLiteral("20"), QStringLiteral("2,5"), 1, 100, QString(), sort, value).Ok());
    EXPECT_DOUBLE_EQ(value, 2.5);
    // Without the reset, later tests in the same process would inherit the comma.
    ResetDecimalSeparator();
}

TEST(SettingStoreRules, ProtectedRecordNumbers)
{
    // The numbers are the edges of five ranges: 99-104, 350-352, 436-438, 522-524 and 608-613. The
    // next list holds the neighbours just outside, such as 98 and 105, so a bound that is off by
    // one fails.
    for (qint64 n : {99, 100, 104, 350, 352, 436, 438, 522, 524, 608, 613})
        EXPECT_TRUE(IsProtectedRecNumber(n)) << n;
    for (qint64 n : {98, 105, 349, 353, 435, 439, 521, 525, 607, 614, 1000})
        EXPECT_FALSE(IsProtectedRecNumber(n)) << n;
}

TEST(SettingStoreRules, ModelFiveListsItsOwnParametersFirst)
{
    QList<TParaRow> rows;
    // The ids go in rising order, so for model 5 the 600s have to move ahead of 112. Within both
    // groups the order stays as given.
    for (int id : {112, 113, 114, 131, 132, 600, 601, 602, 608})
        rows.append({id, 0});
    QList<int> ids;
    for (const TParaRow &r : OrderParameterRows(5, rows))
        ids.append(r.ParaID);
    EXPECT_EQ(ids, (QList<int>{600, 601, 602, 608, 112, 113, 114, 131, 132}));
    // For another model the test asks just that no row is lost; it does not check the order.
    EXPECT_EQ(OrderParameterRows(2, rows).size(), rows.size());
    EXPECT_TRUE(ValueListParameterSql(1).isEmpty());
    EXPECT_FALSE(ValueListParameterSql(12).isEmpty());
}

TEST_F(SettingStoreTest, ValueListsReadInsertUpdateDelete)
{
    TValueListStore store(folder.db());
    QList<TModelRow> models;
    ASSERT_TRUE(store.Models(models));
    ASSERT_FALSE(models.isEmpty());
    EXPECT_EQ(models.first().ModelID, 1);   // OrderID 1

    QList<TParaRow> paras;
    ASSERT_TRUE(store.Parameters(5, paras));
    ASSERT_FALSE(paras.isEmpty());
    EXPECT_GE(paras.first().ParaID, 600);

    // The unit pair comes from the first row the store returns for parameter 100, so the test does
    // not depend on particular category numbers.
    QList<TParaUnitRow> units;
    ASSERT_TRUE(store.Units(100, units));
    ASSERT_FALSE(units.isEmpty());
    const TParaUnitRow u = units.first();

    QList<TValueRow> before;
    ASSERT_TRUE(store.Values(100, u.UnitCategoryID, u.SubUnitCategoryID, before));
    ASSERT_FALSE(before.isEmpty());
    // This relies on Values returning rows by rising SortNo. The last row then has the highest
    // number, lastSort + 10 is free, and the new row lands at the end, where after.last() finds
    // it.
    const int lastSort = before.last().SortNo;
    EXPECT_TRUE(store.SortNoTaken(100, u.UnitCategoryID, u.SubUnitCategoryID, lastSort));
    EXPECT_FALSE(store.SortNoTaken(100, u.UnitCategoryID, u.SubUnitCategoryID, lastSort + 10));

    // Read before the insert and over the whole table: a new record number is one above the
    // highest of all parameters, not just of this list.
    const qint64 maxRec = folder.scalar(QStringLiteral("SELECT MAX(RecNumber) FROM CommonValue")).toLongLong();
    qint64 rec = 0;
    ASSERT_TRUE(store.InsertValue(100, u.UnitCategoryID, u.SubUnitCategoryID, lastSort + 10, 12.5, &rec));
    EXPECT_EQ(rec, maxRec + 1);
    QList<TValueRow> after;
    ASSERT_TRUE(store.Values(100, u.UnitCategoryID, u.SubUnitCategoryID, after));
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after.last().RecNumber, rec);
    // InsertValue is given no LanID, so the store has to supply this value itself.
    EXPECT_EQ(after.last().LanID, 1033);
    EXPECT_DOUBLE_EQ(after.last().NumPopData, 12.5);

    // The record number alone picks the row. Moving it to lastSort + 20 keeps it last, so
    // after.last() is still the same record.
    ASSERT_TRUE(store.UpdateValue(rec, lastSort + 20, 13));
    ASSERT_TRUE(store.Values(100, u.UnitCategoryID, u.SubUnitCategoryID, after));
    EXPECT_EQ(after.last().SortNo, lastSort + 20);
    ASSERT_TRUE(store.DeleteValue(rec));
    ASSERT_TRUE(store.Values(100, u.UnitCategoryID, u.SubUnitCategoryID, after));
    EXPECT_EQ(after.size(), before.size());
}

TEST_F(SettingStoreTest, SchemeAddCopiesDefaultsRenameAndDelete)
{
    TUnitSchemeStore store(folder.db());
    // A new scheme must get one detail row per ModelDetail row, so this count is the expected
    // number of copies.
    const QString items = folder.scalar(QStringLiteral("SELECT COUNT(*) FROM ModelDetail"));
    // The quotes, semicolon and SQL comment mark must be stored as plain text; a name pasted into
    // the statement would break it or change its meaning.
    const QString name = QStringLiteral("Shop's \"floor\"; DROP TABLE UnitSchemeMaster --");
    int id = 0;
    ASSERT_EQ(store.AddScheme(name, QStringLiteral("memo 'x'"), &id), TSchemeWrite::Done);
    EXPECT_EQ(QString::number(id), folder.scalar(QStringLiteral("SELECT MAX(SchemeID) FROM UnitSchemeMaster")));
    TSchemeRow row;
    ASSERT_TRUE(store.Scheme(id, row));
    EXPECT_EQ(row.SchemeName, name);
    EXPECT_EQ(row.Memol, QStringLiteral("memo 'x'"));
    EXPECT_EQ(folder.scalar(QStringLiteral("SELECT COUNT(*) FROM UnitSchemeDetail WHERE SchemeID=%1").arg(id)), items);
    // The join counts the copied rows that also carry the default units of their model and item.
    // If it equals the row count, no row has a wrong unit.
    EXPECT_EQ(folder.scalar(QStringLiteral(
                  "SELECT COUNT(*) FROM UnitSchemeDetail a JOIN ModelDetail b ON a.ModelID=b.ModelID AND "
                  "a.ItemID=b.ItemID WHERE a.SchemeID=%1 AND a.UnitCategoryID=b.DefUnitCategoryID AND "
                  "a.SubUnitCategoryID=b.DefSubUnitCategoryID").arg(id)),
              items);

    // Names are unique, trimmed and without regard to letter case.
    EXPECT_EQ(store.AddScheme(QStringLiteral("  si UNITS "), QStringLiteral("m")), TSchemeWrite::DuplicateName);
    // The name belongs to another scheme, so the rename is refused just as an add would be.
    EXPECT_EQ(store.RenameScheme(id, QStringLiteral("Imperial units"), QStringLiteral("m")),
              TSchemeWrite::DuplicateName);
    // The same name and memo are reported as Unchanged, which a caller can tell from a real write.
    EXPECT_EQ(store.RenameScheme(id, name, QStringLiteral("memo 'x'")), TSchemeWrite::Unchanged);
    EXPECT_EQ(store.RenameScheme(id, QStringLiteral("Workshop"), QStringLiteral("memo 'x'")), TSchemeWrite::Done);
    ASSERT_TRUE(store.Scheme(id, row));
    EXPECT_EQ(row.SchemeName, QStringLiteral("Workshop"));
    // A rename that only changes the letter case of its own name is allowed.
    EXPECT_EQ(store.RenameScheme(id, QStringLiteral("WORKSHOP"), QStringLiteral("memo 'x'")), TSchemeWrite::Done);

    QList<TSchemeDetailRow> details;
    ASSERT_TRUE(store.Details(id, 1, details));
    ASSERT_FALSE(details.isEmpty());
    // Read back from the table by scheme, model and item, so the check does not lean on the
    // store's own Details.
    ASSERT_TRUE(store.SetDetailUnit(id, 1, details.first().ItemID, 2));
    EXPECT_EQ(folder.scalar(QStringLiteral("SELECT SubUnitCategoryID FROM UnitSchemeDetail WHERE SchemeID=%1 "
                                           "AND ModelID=1 AND ItemID=%2").arg(id).arg(details.first().ItemID)),
              QStringLiteral("2"));

    // Deleting a scheme must also remove its detail rows, or they would stay behind without a
    // master.
    ASSERT_EQ(store.DeleteScheme(id), TSchemeWrite::Done);
    EXPECT_EQ(folder.scalar(QStringLiteral("SELECT COUNT(*) FROM UnitSchemeDetail WHERE SchemeID=%1").arg(id)),
              QStringLiteral("0"));
    EXPECT_FALSE(store.Scheme(id, row));
}

TEST_F(SettingStoreTest, FailingSchemeWritesLeaveTheDatabaseAsItWas)
{
    TUnitSchemeStore store(folder.db());
    int id = 0;
    ASSERT_EQ(store.AddScheme(QStringLiteral("Kept"), QStringLiteral("m"), &id), TSchemeWrite::Done);
    // Both tables are dumped after "Kept" is stored; every failed write below must leave exactly
    // this content.
    const QString master = folder.dump(QStringLiteral("UnitSchemeMaster"));
    const QString detail = folder.dump(QStringLiteral("UnitSchemeDetail"));

    // The second statement of each transaction fails.
    QSqlQuery q(folder.db());
    // RAISE(ABORT) undoes the refused statement but not earlier ones in the transaction, so the
    // master row already added goes away only if the store rolls back.
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER no_detail_insert BEFORE INSERT ON UnitSchemeDetail "
                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    // Here the detail rows are deleted first and the master row is refused, so the rollback has to
    // bring the details back.
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER no_master_delete BEFORE DELETE ON UnitSchemeMaster "
                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    EXPECT_EQ(store.AddScheme(QStringLiteral("Half"), QStringLiteral("m")), TSchemeWrite::Failed);
    EXPECT_EQ(store.DeleteScheme(id), TSchemeWrite::Failed);
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER no_rename BEFORE UPDATE ON UnitSchemeMaster "
                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    EXPECT_EQ(store.RenameScheme(id, QStringLiteral("Other"), QStringLiteral("m")), TSchemeWrite::Failed);
    EXPECT_FALSE(store.LastError().isEmpty());

    EXPECT_EQ(folder.dump(QStringLiteral("UnitSchemeMaster")), master);
    EXPECT_EQ(folder.dump(QStringLiteral("UnitSchemeDetail")), detail);
    // The connection is usable again afterwards.
    ASSERT_TRUE(q.exec(QStringLiteral("DROP TRIGGER no_detail_insert")));
    ASSERT_TRUE(q.exec(QStringLiteral("DROP TRIGGER no_master_delete")));
    // SQLite starts no transaction inside another, so this delete would fail if a failed write had
    // left one open. The no_rename trigger still exists but fires on updates alone.
    EXPECT_EQ(store.DeleteScheme(id), TSchemeWrite::Done);
}
