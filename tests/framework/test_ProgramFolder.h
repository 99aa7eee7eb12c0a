#pragma once
// A program folder of its own for a test: the catalogue, the language files
// (readable and scrambled) and "System.ini" of the built program, with
// settings of the test's choosing.
#include "UAppPaths.h"
#include "UIniFile.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

class TProgramFolder
{
public:
    explicit TProgramFolder(const QMap<QString, QString> &system = {})
    {
        const QString bin = QStringLiteral(CRV_BIN_DIR);
        QDir().mkpath(Path("Data"));
        QDir().mkpath(Path("Language"));
        QFile::copy(bin + "/Data/VEKData.db", Path("Data/VEKData.db"));
        const QStringList files = QDir(bin + "/Language").entryList({"*.xml", "*.lng"}, QDir::Files);
        for (const QString &f : files)
            QFile::copy(bin + "/Language/" + f, Path("Language/" + f));
        QFile::copy(bin + "/System.ini", Path("System.ini"));
        QFile::setPermissions(Path("System.ini"), QFile::ReadOwner | QFile::WriteOwner);
        // A started program unless the test asks otherwise: no agreement,
        // no first-run dialog.
        QMap<QString, QString> values{{"DisplayAgree", "0"}, {"StartNum", "1"}};
        for (auto it = system.begin(); it != system.end(); ++it)
            values[it.key()] = it.value();
        TIniFile ini(Path("System.ini"));
        for (auto it = values.begin(); it != values.end(); ++it)
            ini.WriteString("System", it.key(), it.value());
        SetExeDir(m_dir.path());
    }

    QString Path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }
    QString Root() const { return m_dir.path(); }

    QByteArray Read(const QString &name) const
    {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void Write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(Path(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }

private:
    QTemporaryDir m_dir;
};
