#pragma once
// The parts of a program folder that the inertia library reads (the built
// language files and catalogue, System.ini), for a folder of a test's own or
// lent for a while in a folder that tests share.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

inline void LinkProgramParts(const QString &folder)
{
    const QString bin = QStringLiteral(CRV_BIN_DIR);
    for (const char *part : {"Language", "Data"}) {
        const QString link = folder + QLatin1Char('/') + QLatin1String(part);
        if (!QFileInfo::exists(link))
            QFile::link(bin + QLatin1Char('/') + QLatin1String(part), link);
    }
}

inline void WriteSystemIni(const QString &folder, const QString &text)
{
    QFile f(folder + QStringLiteral("/System.ini"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(text.toUtf8());
}

// The program parts and a System.ini of the given text in a shared folder
// (the test program's own, where the library looks), put back as they were
// found when the test ends: links and a System.ini it added go, a System.ini
// it replaced comes back. Hold the folder's lock for the lifetime.
class TLentProgramParts
{
public:
    TLentProgramParts(const QString &folder, const QString &systemIni) : m_folder(folder)
    {
        for (const char *part : {"Language", "Data"}) {
            const QFileInfo link(Path(QLatin1String(part)));
            if (!link.exists() && !link.isSymLink())
                m_links << link.filePath();
        }
        QFile ini(Path(QStringLiteral("System.ini")));
        m_hadIni = ini.open(QIODevice::ReadOnly);
        if (m_hadIni)
            m_ini = ini.readAll();
        LinkProgramParts(folder);
        WriteSystemIni(folder, systemIni);
    }
    ~TLentProgramParts()
    {
        for (const QString &link : m_links)
            QFile::remove(link);
        if (!m_hadIni) {
            QFile::remove(Path(QStringLiteral("System.ini")));
            return;
        }
        QFile ini(Path(QStringLiteral("System.ini")));
        if (ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
            ini.write(m_ini);
    }
    TLentProgramParts(const TLentProgramParts &) = delete;
    TLentProgramParts &operator=(const TLentProgramParts &) = delete;

private:
    QString Path(const QString &name) const { return m_folder + QLatin1Char('/') + name; }

    QString m_folder;
    QStringList m_links;
    bool m_hadIni = false;
    QByteArray m_ini;
};
