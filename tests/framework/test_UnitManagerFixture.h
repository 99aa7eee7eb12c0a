#pragma once
// A small unit-table database for the tests: lengths, pressures and
// temperatures with a few parameters.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

inline QString LanTestDataDir()
{
    return QStringLiteral(CRV_SOURCE_DIR "/tests/framework/data/");
}

// Creates the tables in a SQLite file and returns the open connection.
inline QSqlDatabase MakeUnitFixture(const QString &fileName, const QString &connection)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(fileName);
    EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    const QStringList sql = {
        "create table UnitCategory (UnitCategoryId integer, SubUnitCategoryId integer, "
        "UnitName text, MultiPlier real, AddNum real)",
        "create table ParaInfo (ParaId integer, UnitCategoryID integer, SubUnitCategoryID integer, "
        "IsDefaultUnit integer, Avail_DecPoint integer, InputMin real, InputMax real, "
        "LanId integer, DefNum real, ParaType integer)",
        "create table CommonValue (ParaId integer, UnitCategoryID integer, "
        "SubUnitCategoryID integer, LanId integer, NumPopData real)",
        // 1 length, 2 pressure, 6 temperature (rows out of order on purpose)
        "insert into UnitCategory values (1, 2, 'inch', 25.4, 0)",
        "insert into UnitCategory values (1, 1, 'mm', 1, 0)",
        "insert into UnitCategory values (2, 1, 'MPa', 1, 0)",
        "insert into UnitCategory values (2, 2, 'bar', 0.1, 0)",
        "insert into UnitCategory values (2, 3, 'psi', 0.00689476, 0)",
        "insert into UnitCategory values (6, 1, 'degC', 1, 0)",
        "insert into UnitCategory values (6, 2, 'degF', 0.5555555556, 17.7777777778)",
        "insert into UnitCategory values (6, 3, 'K', 1, 273.15)",
        // 100 stroke: mm (default) and inch, with suggested values
        "insert into ParaInfo values (100, 1, 1, 1, 0, 1, 2000, 1033, 100, 0)",
        "insert into ParaInfo values (100, 1, 2, 0, 2, 0.04, 78.74, 1033, 4, 0)",
        "insert into CommonValue values (100, 1, 1, 1033, 200)",
        "insert into CommonValue values (100, 1, 1, 1033, 100)",
        "insert into CommonValue values (100, 1, 1, 1033, 100)",
        "insert into CommonValue values (100, 1, 2, 1033, 2)",
        "insert into CommonValue values (100, 1, 2, 1033, 4)",
        // the same parameter for another language id is not read
        "insert into ParaInfo values (100, 1, 1, 1, 3, 1, 9, 1041, 5, 0)",
        "insert into CommonValue values (100, 1, 1, 1041, 7)",
        // 110 supply pressure: bar is the default, no suggested values
        "insert into ParaInfo values (110, 2, 1, 0, 2, 0.05, 1, 1033, 0.5, 1)",
        "insert into ParaInfo values (110, 2, 2, 1, 1, 0.5, 10, 1033, 5, 1)",
        "insert into ParaInfo values (110, 2, 3, 0, 0, 7, 145, 1033, 72, 1)",
        // 120 ambient temperature
        "insert into ParaInfo values (120, 6, 1, 1, 1, -5, 60, 1033, 20, 1)",
        "insert into ParaInfo values (120, 6, 2, 0, 0, 23, 140, 1033, 68, 1)",
        "insert into ParaInfo values (120, 6, 3, 0, 1, 268.15, 333.15, 1033, 293.15, 1)",
        // 130 without a default unit
        "insert into ParaInfo values (130, 1, 1, 0, 1, 0, 10, 1033, 1, 1)",
    };
    QSqlQuery q(db);
    db.transaction();
    for (const QString &s : sql)
        EXPECT_TRUE(q.exec(s)) << s.toStdString() << ": " << q.lastError().text().toStdString();
    db.commit();
    return db;
}
