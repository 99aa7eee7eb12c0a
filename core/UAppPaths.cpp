#include "UAppPaths.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString g_exeDir;
}

QString ExeDir()
{
    if (g_exeDir.isEmpty())
        g_exeDir = QDir(QCoreApplication::applicationDirPath()).absolutePath() + '/';
    return g_exeDir;
}

void SetExeDir(const QString &dir)
{
    g_exeDir = QDir(dir).absolutePath() + '/';
}
