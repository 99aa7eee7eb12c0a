#pragma once
// A controller in local mode on a copy of the built catalogue, in a program
// folder of its own with the circuit simulation library; it is the program's
// controller while the test runs. Message boxes are captured.
#include "SIRQView.h"
#include "TestSupport.h"
#include "UAppPaths.h"
#include "UCommUnit.h"
#include "UGolbalCtrl.h"
#include "UManifoldComm.h"
#include "UProxyPassword.h"
#include "UWrapCOMDM_ICOM.h"
#include "UDMComm.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class ManifoldFixture : public ::testing::Test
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
        QFile::link(QStringLiteral(CRV_BIN_DIR "/libSirq.so"), Path("libSirq.so"));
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
        main.CloseSimView();
        GolbalCtrl = nullptr;
        SetMessageDlgHook(nullptr);
        SetExeDir(savedExeDir);
        SetProxyKeyDir(QString());
    }

    QString Path(const char *relative) const { return dir.path() + QLatin1Char('/') + QLatin1String(relative); }

    bool Exec(const QString &sql)
    {
        QSqlQuery q(ctrl.Gateway->DataModule()->ADOConnection());
        return q.exec(sql);
    }
    // A catalogue row read straight from the database, for the expectations.
    QSqlRecord Row(const QString &table, int id)
    {
        QSqlQuery q(ctrl.Gateway->DataModule()->ADOConnection());
        q.exec(QStringLiteral("SELECT * FROM %1 WHERE ID=%2").arg(table).arg(id));
        return q.next() ? q.record() : QSqlRecord();
    }
    QSqlRecord FirstRow(const QString &table)
    {
        QSqlQuery q(ctrl.Gateway->DataModule()->ADOConnection());
        q.exec(QStringLiteral("SELECT * FROM %1").arg(table));
        return q.next() ? q.record() : QSqlRecord();
    }

    QTemporaryDir dir;
    QString savedExeDir;
    TGolbalCtrl ctrl;
    TMainControl main;
    QStringList Messages;
};
