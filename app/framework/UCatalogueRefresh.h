#pragma once
// Brings the local catalogue tables up to date from the web service: every
// table whose version in the service's `Version` table is higher than the
// local one is replaced by the service's rows, then the database is
// compacted.
//
// All replacements of one refresh run in one transaction: a failure on the
// way (a fetch, a row that does not fit, a write) rolls every table back to
// its old rows. A cancel between two tables keeps the tables finished so far.
// The unit-scheme tables keep the user's own schemes (scheme numbers the
// service does not deliver), and the service's schemes keep their numbers so
// that their details still point at them.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

#include "UDataPacket.h"

struct TDataBaseList {
    QString ModelName;
    int VersionID = 0;
};

struct TCatalogueRefreshHooks {
    // Data packets of the local database and of the service; a failure
    // throws (any exception) or answers an empty packet.
    std::function<TDataPacket(const QString &sql)> QueryLocal;
    std::function<TDataPacket(const QString &sql)> QueryService;
    // Releases the gateway's service binding.
    std::function<void()> ReleaseService;
    const bool *Cancel = nullptr;
    std::function<void(int max)> RowsRange;
    std::function<void(int pos)> RowsPos;
    std::function<void()> TableDone;
};

class TCatalogueRefresh
{
public:
    QList<TDataBaseList> Outdated;

    // Fills Outdated in the service's row order; the number of tables.
    int FindOutdatedTables(const TCatalogueRefreshHooks &hooks);

    // Replaces the outdated tables on the local connection and compacts it.
    // True when every table was replaced. serviceBound: release the service
    // binding at the end.
    bool UpdateCatalogueTables(QSqlDatabase db, const TCatalogueRefreshHooks &hooks, bool serviceBound);

    // The column as the service's SQL writes it ("[SIZE]").
    static QString ServiceColumnName(const QString &column);
    // Tables whose rows belong to unit schemes (SchemeID column).
    static bool IsSchemeTable(const QString &table);

private:
    bool replaceTable(QSqlDatabase &db, const QString &table, int version, const TCatalogueRefreshHooks &hooks);
};

// Compacts the SQLite database of the connection (VACUUM).
bool CompactDatabase(QSqlDatabase db);
