/*
 * Builds a temporary program folder, starts a controller on it and puts the global state back
 * after each test. A test may call makeFolder and then changeCatalogue to prepare settings and
 * data, and calls start last; start makes the folder itself when none exists yet. The controller
 * finds the folder through the global ExeDir, which makeFolder redirects and TearDown restores.
 * Message texts collect in messages, each box being answered with OK.
 */
#pragma once
// A started program on a copy of the built program folder (catalogue,
// language files, "System.ini" with the test's settings), message boxes
// caught, and a way to act on a modal dialog.
#include "UAppPaths.h"
#include "UCommUnit.h"
#include "UGolbalCtrl.h"
#include "UIniFile.h"
#include "UMessageText.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

class SelDialogsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The global pointer is cleared before its controller is destroyed. The hook goes too,
        // since it captures this fixture, and ExeDir is restored only if makeFolder got far enough
        // to save it.
        GolbalCtrl = nullptr;
        ctrl.reset();
        SetMessageDlgHook({});
        if (folderMade)
            SetExeDir(savedExeDir);
    }

    QString path(const QString &relative) const { return dir.filePath(relative); }

    // The program folder; settings go under [System].
    void makeFolder(const QMap<QString, QString> &system = {})
    {
        ASSERT_TRUE(dir.isValid());
        const QString bin = QStringLiteral(CRV_BIN_DIR);
        QDir(dir.path()).mkpath(QStringLiteral("Data"));
        QDir(dir.path()).mkpath(QStringLiteral("Language"));
        ASSERT_TRUE(QFile::copy(bin + "/Data/VEKData.db", path("Data/VEKData.db")));
        // QFile::copy carries over the permissions of the source, so a read-only build folder
        // would otherwise give a catalogue that changeCatalogue cannot write.
        QFile::setPermissions(path("Data/VEKData.db"), QFile::ReadOwner | QFile::WriteOwner);
        const QDir lan(bin + "/Language");
        for (const QString &f : lan.entryList({QStringLiteral("*.xml")}, QDir::Files))
            QFile::copy(lan.filePath(f), path("Language/" + f));
        ASSERT_TRUE(QFile::copy(bin + "/System.ini", path("System.ini")));
        QFile::setPermissions(path("System.ini"), QFile::ReadOwner | QFile::WriteOwner);
        // Defaults that the caller's settings override key by key: passing StartNum=2 writes
        // DisplayAgree=0 and StartNum=2.
        QMap<QString, QString> values{{"DisplayAgree", "0"}, {"StartNum", "1"}};
        for (auto it = system.begin(); it != system.end(); ++it)
            values[it.key()] = it.value();
        TIniFile ini(path("System.ini"));
        for (auto it = values.begin(); it != values.end(); ++it)
            ini.WriteString(QStringLiteral("System"), it.key(), it.value());
        ini.UpdateFile();
        savedExeDir = ExeDir();
        folderMade = true;
        SetExeDir(dir.path() + QLatin1Char('/'));
    }

    // Runs SQL on the folder's catalogue before the program starts.
    void changeCatalogue(const QStringList &statements)
    {
        // Qt keeps connections in a global list by name, and reusing a name replaces the earlier
        // connection; a fresh UUID avoids touching the controller's.
        const QString name = QUuid::createUuid().toString();
        {
            // The database handle and the queries live in this inner block because removeDatabase
            // needs them gone.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path("Data/VEKData.db"));
            ASSERT_TRUE(db.open());
            for (const QString &s : statements) {
                QSqlQuery q(db);
                ASSERT_TRUE(q.exec(s)) << s.toStdString() << ": " << q.lastError().text().toStdString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    // The settings are used only when the folder is made here; after an earlier makeFolder they
    // have to be passed to that call instead.
    void start(const QMap<QString, QString> &system = {})
    {
        if (!folderMade)
            makeFolder(system);
        ctrl = std::make_unique<TGolbalCtrl>();
        ASSERT_TRUE(ctrl->Initialize());
        GolbalCtrl = ctrl.get();
        // Installed after Initialize, so boxes raised during start-up do not appear in messages.
        SetMessageDlgHook([this](const QString &msg, const QString &, TMsgDlgType, TMsgDlgButtons) {
            messages << msg;
            return int(mrOk);
        });
    }

    // Needs a started controller, as ctrl is null before start.
    QString msg(const char *key) const { return ctrl->XMLLan->GetMessageText(QLatin1String(key)); }

    // Runs f on the modal dialog that is shown next.
    static void onModal(std::function<void(QWidget *)> f)
    {
        // Call this before the dialog's exec: the timer fires once, when an event loop next runs.
        // If no modal widget is active at that moment, f is dropped without a failure.
        QTimer::singleShot(0, [f] {
            if (QWidget *w = QApplication::activeModalWidget())
                f(w);
        });
    }

    // Where screenshots go when the run asks for them.
    static QString shotDir() { return qEnvironmentVariable("CRV_SCREENSHOT_DIR"); }

    QTemporaryDir dir;
    QString savedExeDir;
    bool folderMade = false;
    std::unique_ptr<TGolbalCtrl> ctrl;
    QStringList messages;
};
