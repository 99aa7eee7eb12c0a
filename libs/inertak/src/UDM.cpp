/*
 * Keeps one read-only SQLite connection and copies query results into memory. The connection lives
 * in Qt's registry under ConnectionName; the object holds just the m_connected flag and looks the
 * connection up by name when it needs it.
 */
#include "UDM.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

const char *TDM::ConnectionName = "InertakMoment";

TDM::TDM() = default;

TDM::~TDM() { close(); }

void TDM::close()
{
    if (!QSqlDatabase::contains(QLatin1String(ConnectionName)))
        return;
    {
        // The handle has a block of its own, because removeDatabase needs every QSqlDatabase copy
        // gone before it runs.
        QSqlDatabase db = QSqlDatabase::database(QLatin1String(ConnectionName), false);
        db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(ConnectionName));
    m_connected = false;
}

bool TDM::OpenDatabase(const QString &folder)
{
    close();
    const QString file = folder + QStringLiteral("Data/VEKData.db");
    // SQLite would make an empty file for a missing one.
    if (!QFileInfo(file).isFile())
        return false;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(ConnectionName));
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    m_connected = db.open();
    return m_connected;
}

bool TDM::GetQueryRows(const QString &sql, QList<QSqlRecord> &rows, QStringList *columns) const
{
    rows.clear();
    if (!m_connected)
        return false;
    // False stops the lookup from opening a closed connection by itself.
    QSqlQuery q(QSqlDatabase::database(QLatin1String(ConnectionName), false));
    q.setForwardOnly(true);
    if (!q.exec(sql))
        return false;
    if (columns) {
        columns->clear();
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            columns->append(rec.fieldName(i));
    }
    // Each record is copied, so the rows outlive the query.
    while (q.next())
        rows.append(q.record());
    return true;
}
