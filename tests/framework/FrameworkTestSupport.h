#pragma once
// Small helpers the framework's tests share.
#include "UAppPaths.h"
#include "UNumberText.h"

#include <QByteArray>
#include <QComboBox>
#include <QFile>
#include <QString>
#include <QStringList>

inline QByteArray ReadFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Sets the decimal separator for one test.
struct SeparatorGuard
{
    explicit SeparatorGuard(QChar sep) { SetDecimalSeparator(sep); }
    ~SeparatorGuard() { ResetDecimalSeparator(); }
};

// Points the program folder elsewhere for one test.
struct ExeDirGuard
{
    explicit ExeDirGuard(const QString &dir) : saved(ExeDir()) { SetExeDir(dir); }
    ~ExeDirGuard() { SetExeDir(saved); }
    QString saved;
};

inline QStringList items(const QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}
