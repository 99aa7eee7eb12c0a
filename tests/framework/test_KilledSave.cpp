// A save killed with SIGKILL at any moment leaves the file whole: a child
// process saves over and over (new content, old content, new ...) and is
// killed after delays spread over its work; the file then holds the one or
// the other, byte for byte.
#include "SettingsTestFolder.h"
#include "UDesignFile.h"
#include "UIniFile.h"
#include "USettingStore.h"

#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray ReadBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Kills a child that runs save(0), save(1), save(0) ... after delays from 0
// to maxDelayUs, rounds times, and runs check after each kill. The first
// kills come before the first save ends, the later ones at every point of
// a save.
void KillWhileSaving(int rounds, int maxDelayUs, const std::function<void(int)> &save,
                     const std::function<void(int round)> &check)
{
    for (int r = 0; r < rounds; ++r) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int k = 0;; k ^= 1)
                save(k);
        }
        ::usleep(useconds_t(maxDelayUs * r / rounds + (r * 7919) % 997));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saving child died by itself";
        check(r);
        if (::testing::Test::HasFatalFailure() || ::testing::Test::HasNonfatalFailure())
            return;
    }
}

// Lines of a case large enough that a save takes a while.
QStringList CaseLines(char tag)
{
    QStringList lines{QStringLiteral("[MyWizRec]")};
    for (int i = 0; i < 40000; ++i)
        lines << QStringLiteral("Key%1=%2%3").arg(i).arg(QLatin1Char(tag)).arg(i * 0.125);
    return lines;
}

}  // namespace

TEST(KilledSave, DesignFileIsOldOrNew)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("case.Mods"));
    const QStringList content[2] = {CaseLines('a'), CaseLines('b')};
    auto saveCase = [&](int k) {
        TDesignFileUi ui;
        ui.AskSaveName = [&](const QString &) { return target; };
        ui.ConfirmOverwrite = [](const QString &) { return true; };
        SaveDesignFile(QStringLiteral(".Mods"), [&] { return content[k]; }, false, ui);
    };
    QByteArray bytes[2];
    for (int k : {1, 0}) {
        saveCase(k);
        bytes[k] = ReadBytes(target);
    }
    ASSERT_NE(bytes[0], bytes[1]);
    QElapsedTimer t;
    t.start();
    saveCase(1);
    saveCase(0);
    const int saveUs = int(t.nsecsElapsed() / 2000) + 1;
    KillWhileSaving(25, 3 * saveUs, saveCase, [&](int round) {
        const QByteArray now = ReadBytes(target);
        EXPECT_TRUE(now == bytes[0] || now == bytes[1]) << "round " << round << ": " << now.size() << " bytes";
    });
}

TEST(KilledSave, SystemIniIsOldOrNew)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("System.ini"));
    QString text[2];
    for (int k = 0; k < 2; ++k) {
        text[k] = QStringLiteral("[System]\r\nDefaultLanguage=%1\r\n").arg(k ? "German" : "English");
        for (int i = 0; i < 3000; ++i)
            text[k] += QStringLiteral("[Section%1]\r\nValue=%2\r\n").arg(i).arg(k * 100000 + i);
    }
    // As the settings are saved: the whole file from the held INI text.
    auto save = [&](int k) {
        TIniFile ini(target, false);
        ini.SetText(text[k]);
        ini.UpdateFile();
    };
    QByteArray bytes[2];
    for (int k : {1, 0}) {
        save(k);
        bytes[k] = ReadBytes(target);
    }
    QElapsedTimer t;
    t.start();
    save(1);
    const int saveUs = int(t.nsecsElapsed() / 1000) + 1;
    save(0);
    KillWhileSaving(25, std::min(3 * saveUs, 150000), save, [&](int round) {
        const QByteArray now = ReadBytes(target);
        EXPECT_TRUE(now == bytes[0] || now == bytes[1]) << "round " << round << ": " << now.size() << " bytes";
        EXPECT_EQ(TIniFile(target, false).ReadString(QStringLiteral("System"), QStringLiteral("DefaultLanguage"), {})
                      .isEmpty(),
                  false);
    });
}

TEST(KilledSave, ValueListIsOldOrNew)
{
    SettingsTestFolder folder;
    ASSERT_TRUE(folder.Ok());
    const QString dbPath = folder.path(QStringLiteral("Data/VEKData.db"));
    // A user's value of its own, changed between two values by the child.
    qint64 rec = 0;
    {
        QSqlDatabase db = folder.db();
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT ParaID, UnitCategoryID, SubUnitCategoryID FROM CommonValue "
                                          "ORDER BY RecNumber DESC LIMIT 1")) && q.next());
        TValueListStore store(db);
        ASSERT_TRUE(store.InsertValue(q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), 9999, 1.5, &rec));
        db.close();
    }
    auto save = [&](int k) {
        static int n = 0;
        const QString name = QStringLiteral("killed_save_child_%1").arg(++n);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(dbPath);
            if (db.open())
                TValueListStore(db).UpdateValue(rec, 9999, k ? 2.5 : 1.5);
        }
        QSqlDatabase::removeDatabase(name);
    };
    KillWhileSaving(25, 50000, save, [&](int round) {
        QSqlDatabase db = folder.db();
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("ok")) << "round " << round;
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT NumPopData FROM CommonValue WHERE RecNumber = %1").arg(rec)) &&
                    q.next());
        const double v = q.value(0).toDouble();
        EXPECT_TRUE(v == 1.5 || v == 2.5) << "round " << round << ": " << v;
        db.close();
    });
}

// Saves killed mid-write leave their temporary files beside the target; the
// next save of that file clears those of ended runs, and leaves alone the
// ones of a live process and the files of other targets.
TEST(KilledSave, NextSaveClearsLeftoversOfKilledSaves)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("case.Abss"));
    const QByteArray bytes[2] = {QByteArray(4 << 20, 'a'), QByteArray(4 << 20, 'b')};
    auto save = [&](int k) { SaveBytesFileAtomic(target, bytes[k]); };
    save(0);
    int leftovers = 0;
    KillWhileSaving(20, 40000, save, [&](int) {
        leftovers = std::max(leftovers, int(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size()) - 1);
    });
    // A leftover of a process that has surely ended goes too.
    const pid_t ended = fork();
    ASSERT_GE(ended, 0);
    if (ended == 0)
        _exit(0);
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    {
        QFile file(target + QStringLiteral(".~crv%1.XyZ123").arg(ended));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Files of a live process (pid 1) and of another target stay.
    const QString live = target + QStringLiteral(".~crv1.AbCdEf");
    const QString other = dir.filePath(QStringLiteral("other.Abss.~crv999999999.AbCdEf"));
    for (const QString &f : {live, other}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(SaveBytesFileAtomic(target, bytes[1]));
    EXPECT_EQ(ReadBytes(target), bytes[1]);
    QStringList expected{QStringLiteral("case.Abss"), QFileInfo(live).fileName(), QFileInfo(other).fileName()};
    expected.sort();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected)
        << "at most " << leftovers << " leftovers after a kill";
}
