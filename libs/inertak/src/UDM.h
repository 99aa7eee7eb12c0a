#pragma once
// The library's connection to the catalogue database: a connection of its
// own name, opened read-only, so the host's connection is never touched.
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

class TDM
{
public:
    static const char *ConnectionName;

    TDM();
    ~TDM();   // closes and removes the connection
    TDM(const TDM &) = delete;
    TDM &operator=(const TDM &) = delete;

    // Opens "Data/VEKData.db" of the folder; false when it is missing or
    // does not open.
    bool OpenDatabase(const QString &folder);
    bool IsConnected() const { return m_connected; }
    // The rows of a query; false (rows empty) when it fails.
    bool GetQueryRows(const QString &sql, QList<QSqlRecord> &rows, QStringList *columns = nullptr) const;

private:
    void close();
    bool m_connected = false;
};
