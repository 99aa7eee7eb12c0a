/*
 * Finds the catalogue tables whose local version lags behind the service and swaps their rows for
 * the service's. FindOutdatedTables fills Outdated and UpdateCatalogueTables works through that
 * list, so the search has to run first on the same object. Each listed table passes through
 * replaceTable, which fetches, deletes, inserts and then records the new version inside the
 * transaction its caller opened. The service, the cancel flag and the progress display are reached
 * through the hooks alone.
 */
#include "UCatalogueRefresh.h"
#include "UDMComm.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {

// The name is tried first, ignoring case; the fixed position serves packets whose fields are named
// differently. With one field and fallback 1 the answer is -1, which callers must check before
// indexing a row.
int fieldIndex(const TDataPacket &p, const QString &name, int fallback)
{
    for (int i = 0; i < p.Fields.size(); ++i) {
        if (p.Fields[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return fallback < p.Fields.size() ? fallback : -1;
}

// Column names come from the local table; bracketed as the Jet dialect does.
QString quoted(const QString &identifier)
{
    // A closing bracket inside the identifier would end the quoting early, so replaceTable turns
    // down such column names before they get here.
    return QLatin1Char('[') + identifier + QLatin1Char(']');
}

// A table name from the service is used only when it is a plain identifier
// and names a table of the local database; answers the local spelling.
QString localTableName(const QSqlDatabase &db, const QString &name)
{
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!ident.match(name).hasMatch())
        return QString();
    const QStringList tables = db.tables(QSql::Tables);
    for (const QString &t : tables) {
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    }
    return QString();
}

struct TFailure {};

} // namespace

// These names cannot be left to stand bare in the service's SELECT; any other column name goes
// into it unquoted.
QString TCatalogueRefresh::ServiceColumnName(const QString &column)
{
    if (column.compare(QLatin1String("INDIVIDUAL EXHAUST"), Qt::CaseInsensitive) == 0
        || column.compare(QLatin1String("SIZE"), Qt::CaseInsensitive) == 0)
        return QLatin1Char('[') + column + QLatin1Char(']');
    return column;
}

// Decides how replaceTable deletes: by SchemeID for these tables, all rows for the others.
bool TCatalogueRefresh::IsSchemeTable(const QString &table)
{
    return table.compare(QLatin1String("UnitSchemeMaster"), Qt::CaseInsensitive) == 0
           || table.compare(QLatin1String("UnitSchemeDetail"), Qt::CaseInsensitive) == 0
           || table.compare(QLatin1String("UnitSchemeDetail_Moment"), Qt::CaseInsensitive) == 0;
}

int TCatalogueRefresh::FindOutdatedTables(const TCatalogueRefreshHooks &hooks)
{
    Outdated.clear();
    // Called on cancel and on an exception only. After a normal search the binding stays, and
    // UpdateCatalogueTables gives it up when serviceBound is set.
    auto release = [&] {
        if (hooks.ReleaseService)
            hooks.ReleaseService();
    };
    try {
        const TDataPacket count = hooks.QueryService(QStringLiteral("SELECT Count(*) As RecordCount FROM Version"));
        const int ci = fieldIndex(count, QStringLiteral("RecordCount"), 0);
        // A missing, unreadable or zero count ends the search before the local table is queried.
        if (ci < 0 || count.Rows.isEmpty() || count.Rows[0].value(ci).toInt() == 0)
            return 0;
        const QString sql = QStringLiteral("SELECT ModelName, VersionID FROM Version");
        const TDataPacket local = hooks.QueryLocal(sql);
        const TDataPacket remote = hooks.QueryService(sql);
        if (local.IsEmpty() || remote.IsEmpty())
            return 0;
        const int ln = fieldIndex(local, QStringLiteral("ModelName"), 0);
        const int lv = fieldIndex(local, QStringLiteral("VersionID"), 1);
        const int rn = fieldIndex(remote, QStringLiteral("ModelName"), 0);
        const int rv = fieldIndex(remote, QStringLiteral("VersionID"), 1);
        if (ln < 0 || lv < 0 || rn < 0 || rv < 0)
            return 0;
        for (const auto &r : remote.Rows) {
            if (hooks.Cancel && *hooks.Cancel) {
                release();
                Outdated.clear();
                return 0;
            }
            const QString name = r.value(rn).toString();
            const int version = r.value(rv).toInt();
            for (const auto &l : local.Rows) {
                // Local version 3 against service version 5 lists the table with 5; an equal or
                // higher local version is skipped. A table with no local Version row is never
                // listed.
                if (l.value(ln).toString().compare(name, Qt::CaseInsensitive) == 0 && l.value(lv).toInt() < version)
                    Outdated.append({name, version});
            }
        }
        return int(Outdated.size());
    } catch (...) {
        // Any failure looks to the caller like a catalogue that is up to date: the list is empty
        // and the count 0.
        release();
        Outdated.clear();
        return 0;
    }
}

// Needs an open transaction: a false answer may leave the table half replaced, and the caller's
// rollback restores it.
bool TCatalogueRefresh::replaceTable(QSqlDatabase &db, const QString &name, int version,
                                     const TCatalogueRefreshHooks &hooks)
{
    const QString table = localTableName(db, name);
    if (table.isEmpty())
        return false;
    // The local table dictates the columns and their order, and both the SELECT and the INSERT are
    // built from it.
    const QSqlRecord rec = db.record(table);
    if (rec.isEmpty())
        return false;
    QStringList columns;
    QStringList serviceColumns;
    for (int i = 0; i < rec.count(); ++i) {
        if (rec.fieldName(i).contains(QLatin1Char(']')))
            return false;
        columns << rec.fieldName(i);
        serviceColumns << ServiceColumnName(rec.fieldName(i));
    }

    // Fetched before anything is deleted, so a failed fetch leaves the local rows untouched.
    TDataPacket rows;
    try {
        rows = hooks.QueryService(QStringLiteral("SELECT ") + serviceColumns.join(QLatin1String(", "))
                                  + QStringLiteral(" FROM ") + table);
    } catch (...) {
        return false;
    }
    // Values are matched to columns by position, so the counts must agree. This also catches an
    // empty packet without fields, which is how a fetch may report failure without throwing.
    if (rows.Fields.size() != columns.size())
        return false;

    QSqlQuery q(db);
    if (IsSchemeTable(table)) {
        // Only the schemes the service delivers are replaced.
        const int si = int(columns.indexOf(QStringLiteral("SchemeID")));
        if (si < 0)
            return false;
        // The set yields one DELETE per scheme however many rows share it. Service rows with ids
        // 1, 1, 2 delete schemes 1 and 2, while a local scheme 7 stays.
        QSet<qint64> ids;
        for (const auto &r : rows.Rows)
            ids.insert(r.value(si).toLongLong());
        for (const qint64 id : ids) {
            if (!RunJetSql(q, QStringLiteral("DELETE FROM %1 WHERE SchemeID = ?").arg(quoted(table)), {id}))
                return false;
        }
    } else if (!RunJetSql(q, QStringLiteral("DELETE FROM %1").arg(quoted(table)))) {
        return false;
    }

    // MomentMst numbers its rows itself.
    const int from = table.compare(QLatin1String("MomentMst"), Qt::CaseInsensitive) == 0 ? 1 : 0;
    // Columns, marks and values all start at the same index and so stay in step. Four columns give
    // four marks, or three for MomentMst, whose first column is fetched but not written.
    QStringList cols;
    QStringList marks;
    for (int c = from; c < columns.size(); ++c) {
        cols << quoted(columns[c]);
        marks << QStringLiteral("?");
    }
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(quoted(table), cols.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
    if (hooks.RowsRange)
        hooks.RowsRange(int(rows.Rows.size()));
    int n = 0;
    for (const auto &r : rows.Rows) {
        if (r.size() != columns.size())
            return false;
        QVariantList values;
        for (int c = from; c < columns.size(); ++c)
            values << r[c];
        if (!RunJetSql(q, insert, values))
            return false;
        if (hooks.RowsPos)
            hooks.RowsPos(++n);
        // Lets the progress display repaint and a cancel be clicked. The flag is read between
        // tables, so a cancel waits until the current table is finished.
        QCoreApplication::processEvents();
    }
    if (hooks.TableDone)
        hooks.TableDone();
    QCoreApplication::processEvents();

    // Written last and in the same transaction: if a later table fails, the rollback also restores
    // this version, and the next search lists the table again.
    QSqlQuery v(db);
    return RunJetSql(v, QStringLiteral("UPDATE Version SET VersionID = ? WHERE ModelName = ? COLLATE NOCASE"),
                     {version, name});
}

bool TCatalogueRefresh::UpdateCatalogueTables(QSqlDatabase db, const TCatalogueRefreshHooks &hooks, bool serviceBound)
{
    // A closed connection fails here without a transaction being started, and the service binding
    // is still released below.
    bool ok = db.isOpen() && db.transaction();
    bool cancelled = false;
    if (ok) {
        for (const TDataBaseList &t : std::as_const(Outdated)) {
            if (hooks.Cancel && *hooks.Cancel) {
                // The ok flag stays true, so the commit below still runs. A cancel after two of
                // five tables keeps those two with their new versions, yet the method answers
                // false.
                cancelled = true;
                break;
            }
            if (!replaceTable(db, t.ModelName, t.VersionID, hooks)) {
                ok = false;
                break;
            }
        }
        if (ok) {
            // A cancel keeps the tables replaced so far.
            ok = db.commit();
            if (!ok)
                db.rollback();
        } else {
            db.rollback();
        }
    }
    if (serviceBound && hooks.ReleaseService)
        hooks.ReleaseService();
    if (!ok || cancelled)
        return false;
    // SQLite refuses VACUUM inside a transaction, so this has to follow the commit. Its result is
    // ignored because the tables are already replaced.
    CompactDatabase(db);
    return true;
}

bool CompactDatabase(QSqlDatabase db)
{
    if (!db.isOpen())
        return false;
    QSqlQuery q(db);
    return RunJetSql(q, QStringLiteral("VACUUM"));
}
