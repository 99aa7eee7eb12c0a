#pragma once
// A controller started in local mode on a copy of the built catalogue, in a
// program folder of its own that also holds the given calculation libraries
// of the build; it is the program's controller while the test runs. Message
// boxes are captured.
#include "OwnTrendFiles.h"
#include "TestSupport.h"
#include "UAppPaths.h"
#include "UCommUnit.h"
#include "UDMComm.h"
#include "UGolbalCtrl.h"
#include "UProxyPassword.h"
#include "UWrapCOMDM_ICOM.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <utility>

class ProgramFolderFixture : public ::testing::Test
{
protected:
    // libraries: file names in the build's program folder, linked in.
    explicit ProgramFolderFixture(QStringList libraries) : m_libraries(std::move(libraries)) {}

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir root(dir.path());
        root.mkpath(QStringLiteral("Data"));
        root.mkpath(QStringLiteral("Language"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(CRV_BIN_DIR "/Data/VEKData.db"), Path("Data/VEKData.db")));
        QFile::copy(QStringLiteral(CRV_BIN_DIR "/Language/English.xml"), Path("Language/English.xml"));
        for (const QString &library : m_libraries)
            QFile::link(QStringLiteral(CRV_BIN_DIR "/") + library, dir.path() + QLatin1Char('/') + library);
        QFile ini(Path("System.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[System]\nUnitFreedom=0\n");
        ini.close();
        savedExeDir = ExeDir();
        SetExeDir(dir.path());
        SetProxyKeyDir(Path("keys"));
        SetMessageDlgHook([this](const QString &msg, const QString &, TMsgDlgType, TMsgDlgButtons) {
            Messages << msg;
            return int(mrOk);
        });
        ASSERT_TRUE(ctrl.Initialize());
        GolbalCtrl = &ctrl;
    }
    void TearDown() override
    {
        RemoveOwnTrendFiles();
        GolbalCtrl = nullptr;
        SetMessageDlgHook(nullptr);
        SetExeDir(savedExeDir);
        SetProxyKeyDir(QString());
    }

    QString Path(const char *relative) const { return dir.path() + QLatin1Char('/') + QLatin1String(relative); }

    // Runs SQL on the catalogue copy (for tests that change or damage it).
    bool Exec(const QString &sql)
    {
        QSqlQuery q(ctrl.Gateway->DataModule()->ADOConnection());
        return q.exec(sql);
    }

private:
    QStringList m_libraries;

protected:
    QTemporaryDir dir;
    QString savedExeDir;
    TGolbalCtrl ctrl;
    QStringList Messages;
};
