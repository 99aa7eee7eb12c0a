#pragma once
// A temporary program folder for the settings dialogs: a copy of the built
// catalogue, the language files and "System.ini" (a small one when the build
// has none), with the program folder pointed at it.
#include "UAppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

class SettingsTestFolder
{
public:
    SettingsTestFolder()
    {
        const QString bin = QStringLiteral(CRV_BIN_DIR);
        m_ok = m_dir.isValid();
        QDir(m_dir.path()).mkpath(QStringLiteral("Data"));
        QDir(m_dir.path()).mkpath(QStringLiteral("Language"));
        m_ok = m_ok && QFile::copy(bin + QStringLiteral("/Data/VEKData.db"), path("Data/VEKData.db"));
        QFile::setPermissions(path("Data/VEKData.db"), QFile::ReadOwner | QFile::WriteOwner);
        const QDir lan(bin + QStringLiteral("/Language"));
        for (const QString &f : lan.entryList({QStringLiteral("*.xml"), QStringLiteral("*.bmp")}, QDir::Files))
            QFile::copy(lan.filePath(f), path("Language/" + f));
        if (!QFile::copy(bin + QStringLiteral("/System.ini"), path("System.ini")))
            writeFile("System.ini", QStringLiteral("[System]\r\nVersionInfo=0\r\nVersion=1.0\r\n"
                                                   "DefaultLanguage=English\r\nStartNum=0\r\n"
                                                   "UnitFreedom=1\r\nDefaultSchemeID=0\r\n"
                                                   "[DefaultUnit]\r\nAreaProduct=1\r\n"));
        QFile::setPermissions(path("System.ini"), QFile::ReadOwner | QFile::WriteOwner);
        m_oldExeDir = ExeDir();
        SetExeDir(m_dir.path() + QLatin1Char('/'));
    }
    ~SettingsTestFolder()
    {
        if (!m_connection.isEmpty()) {
            QSqlDatabase::database(m_connection, false).close();
            QSqlDatabase::removeDatabase(m_connection);
        }
        SetExeDir(m_oldExeDir);
    }

    bool Ok() const { return m_ok; }
    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    void writeFile(const QString &relative, const QString &text) const
    {
        QFile f(path(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }
    QString readFile(const QString &relative) const
    {
        QFile f(path(relative));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // A connection of the test's own to the copied catalogue.
    QSqlDatabase db()
    {
        if (m_connection.isEmpty()) {
            m_connection = QStringLiteral("settings_test_") + QUuid::createUuid().toString(QUuid::Id128);
            QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
            d.setDatabaseName(path("Data/VEKData.db"));
            d.open();
        }
        return QSqlDatabase::database(m_connection);
    }

    // The first column of the first row of a query, as text.
    QString scalar(const QString &sql)
    {
        QSqlQuery q(db());
        if (!q.exec(sql) || !q.next())
            return QStringLiteral("<error %1>").arg(q.lastError().text());
        return q.value(0).toString();
    }

    // Every row of a table as text, in rowid order: the whole content.
    QString dump(const QString &table)
    {
        QSqlQuery q(db());
        QString out;
        q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
        while (q.next()) {
            for (int i = 0; i < q.record().count(); ++i)
                out += q.value(i).toString() + QLatin1Char('|');
            out += QLatin1Char('\n');
        }
        return out;
    }

private:
    QTemporaryDir m_dir;
    QString m_oldExeDir;
    QString m_connection;
    bool m_ok = false;
};
