/*
 * Opens the built SQLite catalogue read-only and turns query results into plain Qt values for
 * tests. Each object holds its own named connection from construction to destruction, so tests
 * check isOpen() first and then query. value(), count(), column(), tables() and columnsOf() all
 * end in rows(), so a failing SQL statement is reported in one place. The two lists at the end
 * supply the name parts from which tests build column names.
 */
#pragma once
// Read-only access to the built catalogue for the catalogue tests.

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

class CatalogDb {
public:
    // The counter gives each object a fresh connection name, catalogue-test-1, then
    // catalogue-test-2, because addDatabase() replaces an existing connection of the same name.
    CatalogDb() : name_(QStringLiteral("catalogue-test-%1").arg(++Counter()))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(Path());
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        open_ = QFile::exists(Path()) && db.open();
    }
    ~CatalogDb() { QSqlDatabase::removeDatabase(name_); }
    CatalogDb(const CatalogDb &) = delete;
    CatalogDb &operator=(const CatalogDb &) = delete;

    static QString Path() { return QStringLiteral(CRV_BIN_DIR "/Data/VEKData.db"); }
    bool isOpen() const { return open_; }

    // All rows of a query; a failing query fails the test.
    QList<QVariantList> rows(const QString &sql) const
    {
        QList<QVariantList> out;
        // Passing false stops database() from opening the connection itself, so the constructor
        // alone decides whether it is open.
        QSqlQuery q(QSqlDatabase::database(name_, false));
        if (!q.exec(sql)) {
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
            return out;
        }
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i);
            out << row;
        }
        return out;
    }

    QVariant value(const QString &sql) const
    {
        const auto r = rows(sql);
        // No rows gives an invalid QVariant, which count() turns into 0; a failed query also reads
        // as 0, but rows() has already recorded the failure.
        return r.isEmpty() || r.first().isEmpty() ? QVariant() : r.first().first();
    }

    int count(const QString &sql) const { return value(sql).toInt(); }

    QStringList column(const QString &sql) const
    {
        QStringList out;
        for (const auto &r : rows(sql))
            out << r.value(0).toString();
        return out;
    }

    QStringList tables() const
    {
        return column(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"));
    }

    QStringList columnsOf(const QString &table) const
    {
        return column(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table));
    }

private:
    static int &Counter()
    {
        static int n = 0;
        return n;
    }
    QString name_;
    bool open_ = false;
};

// The market-region columns and the language names of the catalogue.
inline const QStringList &CatalogRegions()
{
    static const QStringList r{"ASIA", "EUROPE", "SOUTHAMERICA", "NORTHAMERICA"};
    return r;
}

inline const QStringList &CatalogLanguages()
{
    static const QStringList l{"English", "Japanese", "Chinese", "German", "Italian", "Korean",
                               "French", "Spanish", "Portuguese", "Russia", "ChineseTraditional"};
    return l;
}
