/*
 * Runs a catalogue refresh between two SQLite files, one playing the local catalogue and one the
 * service, and checks what is replaced, what survives and what a failure or a cancel leaves
 * behind. The fixture fills both databases from one schema and hands the refresh its queries as
 * hooks, which also log the service SQL, count releases and can throw. Each test first lets the
 * refresh object list the outdated tables, then mostly passes that list on, inside the same
 * object, to the table update. Results are read back from the local file as joined text rows.
 */
#include "UCatalogueRefresh.h"
#include "TestSupport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Both databases get this schema. AUTOINCREMENT matters for MomentMst: SQLite remembers the
// highest number it gave out, so numbers of deleted rows are not used again.
const char *kSchema[] = {
    "CREATE TABLE Version (ModelName TEXT PRIMARY KEY, VersionID INTEGER)",
    "CREATE TABLE M_VALVE (ID INTEGER PRIMARY KEY, Model TEXT, \"SIZE\" REAL)",
    "CREATE TABLE M_TUBE (ID INTEGER PRIMARY KEY, Model TEXT)",
    "CREATE TABLE UnitSchemeMaster (SchemeID INTEGER PRIMARY KEY AUTOINCREMENT, SchemeName TEXT, Memol TEXT)",
    "CREATE TABLE UnitSchemeDetail (SchemeID INTEGER, ModelID INTEGER, ItemID INTEGER, UnitCategoryID INTEGER,"
    " SubUnitCategoryID INTEGER, PRIMARY KEY (SchemeID, ModelID, ItemID))",
    "CREATE TABLE MomentMst (MomentMst INTEGER PRIMARY KEY AUTOINCREMENT, Title TEXT)",
};

// A catalogue database in a file of its own.
struct Db {
    QString name;
    QSqlDatabase db;
    // The connection name must differ between two live objects, because Qt keeps connections by
    // name. Failures use EXPECT_, since the ASSERT_ macros return from the function and cannot be
    // used in a constructor.
    Db(const QString &connection, const QString &file, const QStringList &rows) : name(connection)
    {
        db = QSqlDatabase::addDatabase("QSQLITE", connection);
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        for (const char *s : kSchema)
            EXPECT_TRUE(q.exec(s)) << s;
        for (const QString &s : rows)
            EXPECT_TRUE(q.exec(s)) << s.toStdString() << q.lastError().text().toStdString();
    }
    ~Db()
    {
        db.close();
        // The member handle has to be emptied before removeDatabase, or Qt would still count the
        // connection as in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    // Answers a packet in the form the refresh hooks need. The columns are taken before the first
    // row is fetched, so an empty table still reports its fields. Bad SQL throws, which is how a
    // failed query reaches the refresh.
    TDataPacket Query(const QString &sql) const
    {
        QSqlQuery q(db);
        if (!q.exec(sql))
            throw std::runtime_error(q.lastError().text().toStdString());
        TDataPacket p;
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            p.Fields.append({rec.fieldName(i), 'S'});
        while (q.next()) {
            QList<QVariant> row;
            for (int i = 0; i < rec.count(); ++i)
                row << q.value(i);
            p.Rows << row;
        }
        return p;
    }
    // Turns each row into one string for easy comparison: the values 1, V-new and 2.5 become
    // "1|V-new|2.5". A null cell gives empty text, the same as an empty string.
    QStringList Rows(const QString &sql) const
    {
        QStringList out;
        const TDataPacket p = Query(sql);
        for (const auto &r : p.Rows) {
            QStringList cells;
            for (const auto &v : r)
                cells << v.toString();
            out << cells.join('|');
        }
        return out;
    }
};

struct RefreshRig : ::testing::Test {
    // Declared before the databases so that it is destroyed after them: the files are closed
    // before their directory is deleted.
    QTemporaryDir dir;
    std::unique_ptr<Db> local, service;
    QStringList serviceSql;
    QString failOn;  // a service query containing this text throws
    bool cancel = false;
    int released = 0;
    TCatalogueRefreshHooks hooks;

    void SetUp() override
    {
        // Scheme 3 exists only here and plays the user's own scheme. M_TUBE has the same version
        // as on the service but a different row, so a needless copy would show up as T-new.
        local = std::make_unique<Db>("refresh-local", dir.filePath("local.db"), QStringList{
            "INSERT INTO Version VALUES ('M_VALVE',3),('M_TUBE',2),('UnitSchemeMaster',1),('UnitSchemeDetail',1),"
            "('MomentMst',1)",
            "INSERT INTO M_VALVE VALUES (1,'V-old',1.5)",
            "INSERT INTO M_TUBE VALUES (1,'T-old')",
            "INSERT INTO UnitSchemeMaster VALUES (1,'Standard','std'),(2,'Inch','in'),(3,'Mine','user')",
            "INSERT INTO UnitSchemeDetail VALUES (1,1,1,1,0),(2,1,1,1,2),(3,1,1,1,5),(3,1,2,2,7)",
            "INSERT INTO MomentMst VALUES (1,'old moment')",
        });
        // MomentMst uses the numbers 7 and 8 here so that a test can tell copied numbers from
        // newly assigned ones. OnlyService has a version entry but no local counterpart.
        service = std::make_unique<Db>("refresh-service", dir.filePath("service.db"), QStringList{
            "INSERT INTO Version VALUES ('M_VALVE',4),('M_TUBE',2),('UnitSchemeMaster',2),('UnitSchemeDetail',2),"
            "('MomentMst',2),('OnlyService',9)",
            "INSERT INTO M_VALVE VALUES (1,'V-new',2.5),(2,'V-new2',3.5)",
            "INSERT INTO M_TUBE VALUES (1,'T-new')",
            "INSERT INTO UnitSchemeMaster VALUES (1,'Standard','std2'),(2,'Inch','in2')",
            "INSERT INTO UnitSchemeDetail VALUES (1,1,1,1,1),(2,1,1,1,3)",
            "INSERT INTO MomentMst VALUES (7,'m1'),(8,'m2')",
        });
        hooks.QueryLocal = [this](const QString &sql) { return local->Query(sql); };
        hooks.QueryService = [this](const QString &sql) {
            serviceSql << sql;
            // The empty check is needed because every string contains the empty string; without it
            // each service query would throw.
            if (!failOn.isEmpty() && sql.contains(failOn))
                throw std::runtime_error("service gone");
            return service->Query(sql);
        };
        hooks.ReleaseService = [this] { ++released; };
        // The refresh gets the address of the flag, so a test can set it while the update is
        // running.
        hooks.Cancel = &cancel;
    }

    // Includes the Version table, so a comparison also catches version numbers that were raised
    // without their data.
    QStringList Snapshot() const
    {
        QStringList all;
        for (const char *t : {"Version", "M_VALVE", "M_TUBE", "UnitSchemeMaster", "UnitSchemeDetail", "MomentMst"})
            all << local->Rows(QString("SELECT * FROM %1 ORDER BY 1, 2").arg(t));
        return all;
    }
};

} // namespace

TEST_F(RefreshRig, HigherServiceVersionsAreListedInServiceOrder)
{
    TCatalogueRefresh r;
    // M_VALVE goes from 3 to 4 and the two scheme tables and MomentMst from 1 to 2, which makes
    // four.
    EXPECT_EQ(r.FindOutdatedTables(hooks), 4);
    QStringList names;
    for (const auto &t : r.Outdated)
        names << QString("%1=%2").arg(t.ModelName).arg(t.VersionID);
    // Equal versions and tables only on the service are left alone.
    EXPECT_EQ(names, QStringList({"M_VALVE=4", "UnitSchemeMaster=2", "UnitSchemeDetail=2", "MomentMst=2"}));
    EXPECT_EQ(released, 0);

    // Makes the listing itself fail. The four entries found before must not survive, since an
    // update would act on them, and the service is released although no update follows.
    failOn = "Count(*)";
    EXPECT_EQ(r.FindOutdatedTables(hooks), 0);
    EXPECT_TRUE(r.Outdated.isEmpty());
    EXPECT_EQ(released, 1);
}

TEST_F(RefreshRig, RefreshReplacesTablesKeepsUserSchemesAndSetsVersions)
{
    TCatalogueRefresh r;
    ASSERT_EQ(r.FindOutdatedTables(hooks), 4);
    int tables = 0;
    hooks.TableDone = [&] { ++tables; };
    EXPECT_TRUE(r.UpdateCatalogueTables(local->db, hooks, true));
    EXPECT_EQ(tables, 4);
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(serviceSql.contains("SELECT ID, Model, [SIZE] FROM M_VALVE"));
    EXPECT_EQ(local->Rows("SELECT * FROM M_VALVE ORDER BY ID"), QStringList({"1|V-new|2.5", "2|V-new2|3.5"}));
    // The service holds T-new, but at equal version 2 the table is not copied.
    EXPECT_EQ(local->Rows("SELECT * FROM M_TUBE"), QStringList({"1|T-old"}));
    EXPECT_EQ(local->Rows("SELECT VersionID FROM Version WHERE ModelName='M_VALVE'"), QStringList({"4"}));
    EXPECT_EQ(local->Rows("SELECT VersionID FROM Version WHERE ModelName='M_TUBE'"), QStringList({"2"}));
    // The service's schemes keep their numbers; the user's own scheme stays whole.
    EXPECT_EQ(local->Rows("SELECT * FROM UnitSchemeMaster ORDER BY SchemeID"),
              QStringList({"1|Standard|std2", "2|Inch|in2", "3|Mine|user"}));
    EXPECT_EQ(local->Rows("SELECT * FROM UnitSchemeDetail ORDER BY 1, 2, 3"),
              QStringList({"1|1|1|1|1", "2|1|1|1|3", "3|1|1|1|5", "3|1|2|2|7"}));
    // MomentMst numbers its rows itself.
    const QStringList moments = local->Rows("SELECT Title FROM MomentMst ORDER BY MomentMst");
    EXPECT_EQ(moments, QStringList({"m1", "m2"}));
    // The service number 7 is dropped. The local table had already given out 1, so the first new
    // row becomes 2.
    EXPECT_EQ(local->Rows("SELECT MomentMst FROM MomentMst WHERE Title='m1'"), QStringList({"2"}));
}

TEST_F(RefreshRig, FailureMidwayLeavesTheCatalogueAsItWas)
{
    const QStringList before = Snapshot();
    TCatalogueRefresh r;
    ASSERT_EQ(r.FindOutdatedTables(hooks), 4);
    failOn = "FROM UnitSchemeDetail";  // after M_VALVE and UnitSchemeMaster were replaced
    EXPECT_FALSE(r.UpdateCatalogueTables(local->db, hooks, true));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(released, 1);

    // A service row that does not fit the local table rolls back as well.
    failOn.clear();
    QSqlQuery q(service->db);
    ASSERT_TRUE(q.exec("DROP TABLE M_TUBE"));
    // Without the primary key the service table can hold ID 1 twice; the local M_TUBE refuses the
    // second row.
    ASSERT_TRUE(q.exec("CREATE TABLE M_TUBE (ID INTEGER, Model TEXT)"));
    ASSERT_TRUE(q.exec("INSERT INTO M_TUBE VALUES (1,'a'),(1,'b')"));
    // The list is set by hand, with M_VALVE first, so that a finished table has to be undone when
    // M_TUBE fails.
    r.Outdated = {{"M_VALVE", 4}, {"M_TUBE", 3}};
    EXPECT_FALSE(r.UpdateCatalogueTables(local->db, hooks, false));
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(RefreshRig, CancelBetweenTablesKeepsTheFirstAndSkipsCompaction)
{
    TCatalogueRefresh r;
    ASSERT_EQ(r.FindOutdatedTables(hooks), 4);
    // Sets the flag as soon as the first table is done. Unlike a failure, a cancel keeps the
    // finished table together with its new version.
    hooks.TableDone = [&] { cancel = true; };
    EXPECT_FALSE(r.UpdateCatalogueTables(local->db, hooks, true));
    EXPECT_EQ(local->Rows("SELECT Model FROM M_VALVE ORDER BY ID"), QStringList({"V-new", "V-new2"}));
    EXPECT_EQ(local->Rows("SELECT VersionID FROM Version WHERE ModelName='M_VALVE'"), QStringList({"4"}));
    EXPECT_EQ(local->Rows("SELECT SchemeName FROM UnitSchemeMaster ORDER BY SchemeID"),
              QStringList({"Standard", "Inch", "Mine"}));
    // The version stays at 1, below the service's 2, so a later listing would find this table
    // again.
    EXPECT_EQ(local->Rows("SELECT VersionID FROM Version WHERE ModelName='UnitSchemeMaster'"), QStringList({"1"}));
    EXPECT_TRUE(CompactDatabase(local->db));
}
