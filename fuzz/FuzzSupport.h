#pragma once
// Shared set-up of the fuzz targets: a scratch program folder per process
// (in memory where the system has one), quiet Qt warnings, file helpers.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

#include "UAppPaths.h"

namespace fuzz {

inline void Quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// The scratch folder, with a trailing "/"; made the program folder once.
inline const QString &Scratch()
{
    static const QString dir = [] {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                                        : QDir::tempPath();
        const QString d = base + QStringLiteral("/crv-fuzz-%1/").arg(::getpid());
        QDir().mkpath(d);
        SetExeDir(d);
        qInstallMessageHandler(Quiet);
        return d;
    }();
    return dir;
}

inline QByteArray Bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

inline QString WriteScratch(const QString &name, const QByteArray &bytes)
{
    const QString path = Scratch() + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return path;
}

}  // namespace fuzz
