#pragma once
// Shared helpers of the unit-table tests: the database under test and the test data files.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTextStream>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace unitsdb {

// Statements of an SQL script: split at semicolons outside quotes and comments.
inline QStringList SplitStatements(const QString &text)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            cur += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
            while (i < text.size() && text[i] != '\n')
                ++i;
            continue;
        }
        if (c == '\'' || c == '"')
            quote = c;
        if (c == ';') {
            if (!cur.trimmed().isEmpty())
                out << cur.trimmed();
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (!cur.trimmed().isEmpty())
        out << cur.trimmed();
    return out;
}

// Why the database could not be made; empty when it is ready.
inline QString &OpenError()
{
    static QString error;
    return error;
}

// The catalogue database of the program folder when the build made it; otherwise an
// in-memory database built from the unit-table scripts.
inline QSqlDatabase Db()
{
    const QString name = QStringLiteral("units_tests");
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    const QString built = QStringLiteral(CRV_BIN_DIR "/Data/VEKData.db");
    if (QFile::exists(built)) {
        db.setDatabaseName(built);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            OpenError() = built + ": " + db.lastError().text();
        return db;
    }
    db.setDatabaseName(QStringLiteral(":memory:"));
    if (!db.open()) {
        OpenError() = db.lastError().text();
        return db;
    }
    const QDir dir(QStringLiteral(CRV_SOURCE_DIR "/data/sql"));
    const QStringList files = dir.entryList({QStringLiteral("3*.sql")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        OpenError() = "no unit-table scripts in " + dir.path();
    db.transaction();
    for (const QString &f : files) {
        QFile file(dir.filePath(f));
        if (!file.open(QIODevice::ReadOnly)) {
            OpenError() = "cannot read " + f;
            break;
        }
        for (const QString &stmt : SplitStatements(QString::fromUtf8(file.readAll()))) {
            QSqlQuery q(db);
            if (!q.exec(stmt)) {
                OpenError() = f + ": " + q.lastError().text() + "\n" + stmt.left(300);
                break;
            }
        }
        if (!OpenError().isEmpty())
            break;
    }
    db.commit();
    return db;
}

// All rows of a query; an empty list when it fails (the error goes to *error).
inline std::vector<QSqlRecord> Rows(const QString &sql, QString *error = nullptr)
{
    std::vector<QSqlRecord> rows;
    QSqlQuery q(Db());
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        if (error)
            *error = q.lastError().text();
        return rows;
    }
    while (q.next())
        rows.push_back(q.record());
    return rows;
}

// Lines of a test data file without comments and blank lines.
inline QStringList DataLines(const QString &file)
{
    QStringList out;
    QFile f(QStringLiteral(CRV_TEST_DATA_DIR "/") + file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty() && !line.startsWith('#'))
            out << line;
    }
    return out;
}

// Parameter ids of one section of para_ids.txt ("ParaInfo" or "ParaInfo_Moment").
inline QList<int> ParaIds(const QString &section)
{
    QList<int> ids;
    bool in = false;
    for (const QString &line : DataLines(QStringLiteral("para_ids.txt"))) {
        if (line.startsWith('[')) {
            in = line == '[' + section + ']';
            continue;
        }
        if (in)
            ids << line.section(' ', 0, 0).toInt();
    }
    return ids;
}

struct Unit {
    QString name;
    double mul = 0;
    double add = 0;
};

// category -> sub unit -> unit, of UnitCategory or UnitCategory_Moment.
inline QMap<int, QMap<int, Unit>> Categories(const QString &table = QStringLiteral("UnitCategory"))
{
    QMap<int, QMap<int, Unit>> cats;
    for (const QSqlRecord &r : Rows("select UnitCategoryId,SubUnitCategoryId,UnitName,MultiPlier,AddNum from " + table))
        cats[r.value(0).toInt()][r.value(1).toInt()] =
            Unit{r.value(2).toString(), r.value(3).toDouble(), r.value(4).toDouble()};
    return cats;
}

// The conversion rules of the unit manager: shown value <-> base value.
inline bool IsFahrenheit(int category, const Unit &u)
{
    return category == 6 && (u.name == "F" || u.name == "degF");
}
inline double ToBase(int category, const Unit &u, double x)
{
    return IsFahrenheit(category, u) ? (x - 32) * 5 / 9 : x * u.mul - u.add;
}
inline double FromBase(int category, const Unit &u, double b)
{
    return IsFahrenheit(category, u) ? b * 1.8 + 32 : (b + u.add) / u.mul;
}

// Fixture of the unit-table tests: fails each test at once when the database is not there.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Db();
        ASSERT_TRUE(OpenError().isEmpty()) << OpenError().toStdString();
    }
};

} // namespace unitsdb
