// The catalogue builder: scripts in file-name order, statements split as SQLite reads them,
// and a failed build leaves the previous database whole.

#include "test_CatalogDb.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

const QString Builder = QStringLiteral(CRV_BIN_DIR "/../tools/mkcatalog/mkcatalog");

struct BuildResult {
    int exitCode;
    QString errors;
};

BuildResult Build(const QString &sqlDir, const QString &target)
{
    QProcess p;
    p.start(Builder, {sqlDir, target});
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
}

void Write(const QString &path, const QByteArray &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

QStringList Values(const QString &dbPath)
{
    QStringList out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "builder-test");
        db.setDatabaseName(dbPath);
        if (db.open()) {
            QSqlQuery q("SELECT v FROM t ORDER BY n", db);
            while (q.next())
                out << q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase("builder-test");
    return out;
}

} // namespace

TEST(CatalogBuilder, AppliesScriptsInOrderAndKeepsTheOldDatabaseOnError)
{
    ASSERT_TRUE(QFile::exists(Builder)) << "mkcatalog is not built";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sql = dir.filePath("sql"), target = dir.filePath("out/VEK.db");
    QDir().mkpath(sql);
    // the later file depends on the earlier one; quoted semicolons and a trigger stay whole
    Write(sql + "/20_rows.sql", "INSERT INTO t VALUES (1, 'a;b'); -- comment; with semicolons\n"
                                "INSERT INTO t VALUES (2, \"c;\"\"d\");\n");
    Write(sql + "/10_schema.sql", "\xEF\xBB\xBF" "CREATE TABLE t (n INTEGER, v TEXT);\n"
                                  "CREATE TRIGGER tr AFTER INSERT ON t BEGIN UPDATE t SET v = v WHERE n = NEW.n; END;\n");
    Write(sql + "/readme.txt", "not a script");
    BuildResult run = Build(sql, target);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(Values(target), (QStringList{"a;b", "c;\"d"}));

    // a failing statement names its file and line, and the database built before stays as it was
    Write(sql + "/30_bad.sql", "INSERT INTO t VALUES (3, 'e');\n\nINSERT INTO missing VALUES (1);\n");
    run = Build(sql, target);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains("30_bad.sql:3:")) << run.errors.toStdString();
    EXPECT_EQ(Values(target), (QStringList{"a;b", "c;\"d"}));
    EXPECT_EQ(QDir(dir.filePath("out")).entryList(QDir::Files), QStringList{"VEK.db"});
}
