#pragma once
// The trend files that this test process's calculations may leave: a run
// that ends with a library message keeps its file for the next run, as in
// the program. They lie where the libraries write (the test program's
// folder) or, in web mode, in ExeDir. Fixtures that calculate remove them
// when a test ends, so that a test run leaves nothing behind.
#include "UAppPaths.h"
#include "UGolbalCtrl.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <unistd.h>

// The stem of the calculation tests' standard cases.
inline QString CalcTestStem()
{
    return QStringLiteral("CALC%1").arg(::getpid());
}

inline void RemoveOwnTrendFiles()
{
    const QString stems[] = {TGolbalCtrl::WorkFileNameOf(QCoreApplication::applicationPid()), CalcTestStem()};
    for (const QString &folder : {QCoreApplication::applicationDirPath() + QLatin1Char('/'), ExeDir()})
        for (const QString &stem : stems)
            QFile::remove(folder + stem + QStringLiteral(".dat"));
}
