#pragma once
// A controller started in local mode on a copy of the built catalogue, in a
// program folder of its own that also holds the cylinder library; it is the
// program's controller while the test runs. Message boxes are captured.
#include "CalcCases.h"
#include "TestSupport.h"
#include "UAppPaths.h"
#include "UCalcObject.h"
#include "UCommUnit.h"
#include "UGolbalCtrl.h"
#include "UProxyPassword.h"
#include "UWizRec.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

class CalcFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir root(dir.path());
        root.mkpath(QStringLiteral("Data"));
        root.mkpath(QStringLiteral("Language"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(CRV_BIN_DIR "/Data/VEKData.db"), Path("Data/VEKData.db")));
        QFile::copy(QStringLiteral(CRV_BIN_DIR "/Language/English.xml"), Path("Language/English.xml"));
        QFile::link(QStringLiteral(CRV_BIN_DIR "/libTolm1.so"), Path("libTolm1.so"));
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
        if (CalcObject && ownsObject)
            ctrl.FreeTolm1View(CalcObject);
        CalcObject = nullptr;
        RunCalcObject();  // forgets a fill left behind
        GolbalCtrl = nullptr;
        SetMessageDlgHook(nullptr);
        SetExeDir(savedExeDir);
        SetProxyKeyDir(QString());
    }

    QString Path(const char *relative) const { return dir.path() + QLatin1Char('/') + QLatin1String(relative); }

    // Runs SQL on the catalogue copy (for tests that damage it).
    bool Exec(const QString &sql)
    {
        QSqlQuery q(ctrl.Gateway->DataModule()->ADOConnection());
        return q.exec(sql);
    }

    // The library's object as the program's CalcObject.
    void MakeCalcObject()
    {
        CalcObject = ctrl.CreateTolm1View();
        ownsObject = true;
        ASSERT_NE(CalcObject, nullptr);
    }

    static TWizRec StandardCase() { return StandardCalcCase(); }

    QTemporaryDir dir;
    QString savedExeDir;
    TGolbalCtrl ctrl;
    QStringList Messages;
    bool ownsObject = false;
};

// A calculation object without the library: counts its runs.
class TCountingView final : public CTOLMView1
{
public:
    int32_t Simulation() override
    {
        ++Runs;
        return Answer;
    }
    int Runs = 0;
    int32_t Answer = 0;
};

template <class T> T Val(T v) { return v; }
