#pragma once
// The hostile inputs in tests/hostile-files. A design file or trend there
// starts with one byte that picked the reader it was made for; the readable
// text (or the bytes) follow. Design files are scrambled as the program
// saves them before they are opened.
#include "FileEncrypt.h"

#include <QByteArray>
#include <QFile>
#include <QString>

inline QByteArray HostileFileBytes(const char *name)
{
    QFile f(QStringLiteral(CRV_SOURCE_DIR "/tests/hostile-files/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The input after its selector byte.
inline QByteArray HostileInput(const char *name)
{
    return HostileFileBytes(name).mid(1);
}

// The design file's text scrambled into target; answers target.
inline QString WriteHostileCase(const char *name, const QString &target, const QByteArray &text = {})
{
    QByteArray bytes = text.isEmpty() ? HostileInput(name) : text;
    EncryptBuffer(bytes);
    QFile f(target);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return target;
}
