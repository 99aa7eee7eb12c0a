#pragma once
// The local catalogue database "Data/VEKData.db" of the program folder and
// the one routine through which SQL text reaches it.
#include "UDataPacket.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// The catalogue SQL of the screens is written for the Jet engine. The text
// with double-quoted literals as single-quoted ones, "DELETE * FROM" as
// "DELETE FROM" and "SELECT [DISTINCT] TOP n" as a LIMIT clause; literals
// and "?" placeholders are left alone.
QString AdaptJetSql(const QString &sql);

// Runs Jet SQL text on the query's connection: adapted, prepared, the
// parameters bound to its "?" placeholders in order, executed. False (and
// the reason in error) when any step fails.
bool RunJetSql(QSqlQuery &query, const QString &sql, const QVariantList &params = {},
               QString *error = nullptr);

class TDMComm
{
public:
    TDMComm();
    ~TDMComm();
    TDMComm(const TDMComm &) = delete;
    TDMComm &operator=(const TDMComm &) = delete;

    // The database file: program folder + "Data/VEKData.db".
    static QString DatabaseFile();
    // The deployment's database password ([Data] DatabasePassword of
    // "System.ini", empty when not set). SQLite does not use it; it is
    // kept for the database compaction of the update step.
    static QString DatabasePassword();

    // Closes and opens the connection; false when the file is missing or is
    // no database.
    bool OpenDatabase();
    bool IsOpen() const;
    QSqlDatabase ADOConnection() const;

    // The result rows of one query; an empty packet when it fails
    // (LastError() then says why). The SQL's decimal commas are repaired
    // first.
    TDataPacket QueryDataPacket(const QString &sql, const QVariantList &params = {});
    QString LastError() const { return m_lastError; }

    // Working queries on the connection (valid while it is open): ADOQuery1
    // runs text as given, TemQuery repairs decimal commas first.
    QSqlQuery ADOQuery1;
    QSqlQuery TemQuery;
    bool Exec(QSqlQuery &query, const QString &sql, const QVariantList &params = {});

private:
    void close();

    QString m_connectionName;
    QString m_lastError;
};

// The data module while the gateway runs in local mode; nullptr otherwise.
extern TDMComm *DMComm;
