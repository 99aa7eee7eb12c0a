#pragma once
// A controller for the selection services on a program folder of the test's
// own: the built demo catalogue (or a database the test makes), the English
// texts, message boxes caught in a list.
#include "UAppPaths.h"
#include "UCalcQuery.h"
#include "UCalcWizRec.h"
#include "UCommUnit.h"
#include "UGolbalCtrl.h"
#include "UMessageText.h"
#include "UWrapCOMDM_ICOM.h"
#include "UXMLLan.h"
#include "TestSupport.h"
#include "TestVEKService.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include <memory>

// Message boxes go into a list instead of the screen.
class MessageList
{
public:
    MessageList()
    {
        SetMessageDlgHook([this](const QString &msg, const QString &caption, TMsgDlgType, TMsgDlgButtons) {
            Messages << msg;
            Captions << caption;
            return int(mrOk);
        });
    }
    ~MessageList() { SetMessageDlgHook(nullptr); }
    QStringList Messages;
    QStringList Captions;
};

// Runs SQL statements (separated by ";") on a database file.
inline void RunSqlScript(const QString &file, const QString &script)
{
    const QString name = QStringLiteral("script_") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        db.transaction();
        for (const QString &statement : script.split(';')) {
            if (statement.trimmed().isEmpty())
                continue;
            ASSERT_TRUE(q.exec(statement)) << statement.toStdString() << ": " << q.lastError().text().toStdString();
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// The services' controller, started on a catalogue in a folder of its own.
class SelectionProgram
{
public:
    // With an empty script the demo catalogue is copied; otherwise the
    // script makes the database.
    explicit SelectionProgram(const QString &script = QString(), bool webMode = false)
        : m_savedExeDir(ExeDir())
    {
        QDir root(m_dir.path());
        root.mkpath(QStringLiteral("Data"));
        const QString db = Path("Data/VEKData.db");
        if (script.isEmpty())
            EXPECT_TRUE(QFile::copy(QStringLiteral(CRV_BIN_DIR "/Data/VEKData.db"), db));
        else
            RunSqlScript(db, script);
        SetExeDir(m_dir.path());
        m_lan = std::make_unique<TXMLLan>(QStringLiteral(CRV_BIN_DIR "/Language/English.xml"));
        m_lan->InstallMessageTexts();
        Ctrl.ExeDir = m_dir.path() + '/';
        Ctrl.WebMode = webMode;
        Ctrl.Gateway = std::make_unique<TWrapVEKCOM_DML>();
        int login = 0, useProxy = 0;
        QString lang = QStringLiteral("English"), pw, user, port, address;
        if (webMode) {
            Service = std::make_unique<TTestVEKService>();
            Service->CatalogueFile = db;
            EXPECT_TRUE(Ctrl.Gateway->Connect(true, Service->WsdlUrl(), login, useProxy, lang, pw, user, port,
                                              address));
        } else {
            EXPECT_TRUE(Ctrl.Gateway->Connect(false, QString(), login, useProxy, lang, pw, user, port, address));
        }
        Ctrl.OpenQueryInto(QStringLiteral("Select * from M_Calcbasepara"), Ctrl.CalcBaseParaDataSet.get());
        GolbalCtrl = &Ctrl;
        CurAreaProduct = 0;
        CreateCalcWorkspace();
    }
    ~SelectionProgram()
    {
        FreeCalcWorkspace();
        GolbalCtrl = nullptr;
        CurAreaProduct = 0;
        Ctrl.Gateway.reset();
        m_lan.reset();
        SetExeDir(m_savedExeDir);
    }

    QString Path(const QString &relative) const { return m_dir.path() + '/' + relative; }
    QString Path(const char *relative) const { return Path(QString::fromUtf8(relative)); }

    // Changes the catalogue under the running controller.
    void Alter(const QString &script) { RunSqlScript(Path("Data/VEKData.db"), script); }

private:
    QTemporaryDir m_dir;
    QString m_savedExeDir;
    std::unique_ptr<TXMLLan> m_lan;

public:
    std::unique_ptr<TTestVEKService> Service;  // web mode
    TGolbalCtrl Ctrl;
};

// The base case: Asia, C03/V01/S02/K01, 100 mm in 0.5 s, 0.5 MPa, 20 degrees
// C, 10 kg horizontal, load factor 0.5, friction 0.2, speed controllers at
// the cylinder ports, connection priority.
inline TWizRec BaseCase()
{
    TWizRec r;
    ResetWizRec(r);
    r.JOINTYPE = 1;
    r.CYLINDER_CTG.Set(QStringLiteral("C03"));
    r.VALVE_CTG.Set(QStringLiteral("V01"));
    r.SPDCONT_CTG.Set(QStringLiteral("S02"));
    r.QUICK_CTG.Set(QStringLiteral("K01"));
    r.STROKE = 100;
    r.STROKE_TIME = 0.5;
    r.PRESSUE = 0.5;
    r.TEMPERRURE = 20;
    r.WEIGHT = 10;
    r.ANGLE = 0;
    r.CFT_STA = 0.2;
    r.USE_NUMBER = 0.5;
    r.SPLOC_R = 0;
    r.SPLOC_L = 0;
    return r;
}
