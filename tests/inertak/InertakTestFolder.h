#pragma once
// A program folder of its own for the library's tests: the built language
// files and catalogue linked in, System.ini and work files its own.
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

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
