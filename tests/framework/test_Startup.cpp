#include "Crv.h"
#include "FileEncrypt.h"
#include "UComponentUnit.h"
#include "UFrmAgreement.h"
#include "UFrmCalState.h"
#include "UXMLLan.h"
#include "UFrmMainShell.h"
#include "u_frmFirstSet.h"
#include "UFrmSplash.h"
#include "UGolbalCtrl.h"
#include "UIniFile.h"
#include "SIRQView.h"
#include "SirqTestCircuit.h"
#include "TestSupport.h"
#include "test_ProgramFolder.h"
#include "test_ShellSupport.h"
#include "TestHttpServer.h"

#include <QApplication>
#include <functional>
#include <QDir>
#include <QScopeGuard>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QProcess>
#include <QTextStream>
#include <csignal>
#include <cstring>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

namespace {

QByteArray ReadAll(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Watches a start of the program: what showed in which order, what the
// language files held at those moments, how the splash gauge moved. Closes
// the main window as soon as it shows.
class TStartWatch : public QObject
{
public:
    explicit TStartWatch(const TProgramFolder &folder) : m_folder(folder)
    {
        qApp->installEventFilter(this);
    }
    ~TStartWatch() override { qApp->removeEventFilter(this); }

    QStringList Shown;
    // What the agreement is answered: its Agree or Disagree button.
    bool Agree = true;
    QByteArray EnglishAtSplash;
    QByteArray EnglishAtMain;
    QString LanguageDirAtMain;
    QByteArray IniAtMain;
    QString TitleAtMain;
    // Runs while the main window is up, just before it is closed.
    std::function<void()> BeforeClose;
    bool SplashGoneAtMain = false;
    QList<int> Gauge;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::Show)
            return false;
        if (auto *agreement = qobject_cast<TFrmAgreement *>(o)) {
            Shown << "agreement";
            QTimer::singleShot(0, agreement, [this, agreement] {
                TSkinButton *b = Agree ? agreement->skbAgree : agreement->skbUnAgree;
                QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
            });
        } else if (auto *first = qobject_cast<TfrmFirstSet *>(o)) {
            Shown << "first run";
            // Closed by its title bar the first time, confirmed the second.
            const bool ok = Shown.count("first run") > 1;
            QTimer::singleShot(0, first, [first, ok] {
                if (ok) {
                    first->btnOk->click();
                    return;
                }
                first->close();
                // The user comes back to the main window.
                QTimer::singleShot(20, [] {
                    if (FrmMainShell)
                        FrmMainShell->activateWindow();
                });
            });
        } else if (auto *splash = qobject_cast<TFrmSplash *>(o)) {
            Shown << "splash";
            EnglishAtSplash = m_folder.Read("Language/English.xml");
            connect(splash->gueLogin, &QProgressBar::valueChanged, this, [this](int v) { Gauge << v; });
        } else if (auto *main = qobject_cast<TFrmMainShell *>(o); main && !Shown.contains("main")) {
            Shown << "main";
            LanguageDirAtMain = LanguageFileDir();
            IniAtMain = ReadAll(ExeDir() + "System.ini");
            TitleAtMain = main->windowTitle();
            EnglishAtMain = ReadAll(LanguageFile("English"));
            SplashGoneAtMain = FrmSplash == nullptr;
            // Closed from the program's own loop, once the work of the
            // first showing (which may wait in a loop of its own) is done.
            auto *poll = new QTimer(main);
            connect(poll, &QTimer::timeout, main, [this, main, poll] {
                // The first-run dialog, too, has to be done with.
                const bool firstRunDone = GolbalCtrl && GolbalCtrl->StartNum == 1;
                if (QThread::currentThread()->loopLevel() > 1 || (!firstRunDone && ++m_waits < 400))
                    return;
                poll->stop();
                if (BeforeClose)
                    BeforeClose();
                main->CloseConfirmed = true;
                main->close();
            });
            poll->start(5);
        }
        return false;
    }

private:
    const TProgramFolder &m_folder;
    int m_waits = 0;
};

QByteArray unscrambled(const TProgramFolder &folder, const QString &lng)
{
    QByteArray bytes = folder.Read(lng);
    DecryptBuffer(bytes);
    return bytes;
}

} // namespace

TEST(Startup, SplashThenRebuiltLanguageFilesThenMainWindowAndCleanEnd)
{
    TProgramFolder folder({{"VersionInfo", "0"}});
    folder.Write("Language/English.xml", "left over");
    TStartWatch watch(folder);
    const int code = RunProgram(*qApp);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(watch.Shown, QStringList({"splash", "main"}));
    EXPECT_EQ(watch.EnglishAtSplash, QByteArray("left over"));
    EXPECT_EQ(watch.EnglishAtMain, unscrambled(folder, "Language/English.lng"));
    EXPECT_TRUE(watch.SplashGoneAtMain);
    // Six steps of the controller, four of the main window.
    ASSERT_FALSE(watch.Gauge.isEmpty());
    EXPECT_EQ(watch.Gauge.size(), 10);
    EXPECT_EQ(watch.Gauge.last(), 100);
    // The end removes the rebuilt files (a folder of this process) and
    // leaves the program folder's as they were.
    EXPECT_NE(watch.LanguageDirAtMain, folder.Path("Language/"));
    EXPECT_FALSE(QFileInfo::exists(watch.LanguageDirAtMain));
    EXPECT_EQ(folder.Read("Language/English.xml"), QByteArray("left over"));
    EXPECT_TRUE(QFileInfo::exists(folder.Path("Language/English.lng")));
    EXPECT_EQ(FrmMainShell, nullptr);
    EXPECT_EQ(FrmSplash, nullptr);
}

TEST(Startup, EditionOneNeitherRebuildsNorDeletesLanguageFiles)
{
    TProgramFolder folder({{"VersionInfo", "1"}});
    folder.Write("Language/German.xml", "readable as delivered");
    TStartWatch watch(folder);
    EXPECT_EQ(RunProgram(*qApp), 0);
    EXPECT_EQ(watch.Shown, QStringList({"splash", "main"}));
    EXPECT_EQ(folder.Read("Language/German.xml"), QByteArray("readable as delivered"));
    EXPECT_TRUE(QFileInfo::exists(folder.Path("Language/English.xml")));
}

TEST(Startup, AFailingCatalogueEndsAfterTheSplashWithNoWindowLeft)
{
    TProgramFolder folder;
    QFile::remove(folder.Path("Data/VEKData.db"));
    TStartWatch watch(folder);
    TMessageCatcher messages;
    EXPECT_EQ(RunProgram(*qApp), 1);
    EXPECT_EQ(watch.Shown, QStringList({"splash"}));
    EXPECT_EQ(FrmSplash, nullptr);
    EXPECT_EQ(FrmMainShell, nullptr);
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
}

TEST(Startup, SplashReadsTheEditionAndFillsItsGauge)
{
    TProgramFolder folder;
    TFrmSplash splash;
    EXPECT_EQ(splash.size(), QSize(496, 320));
    EXPECT_FALSE(splash.gueLogin->isTextVisible());
    EXPECT_EQ(splash.gueLogin->maximum(), 100);
    TIniFile ini(folder.Path("System.ini"));
    ini.DeleteKey("System", "VersionInfo");
    splash.ReadEditionSetting();
    EXPECT_EQ(splash.VersionInfo, 0);
    ini.WriteInteger("System", "VersionInfo", 7);
    splash.ReadEditionSetting();
    EXPECT_EQ(splash.VersionInfo, 7);

    SplashProgressStep(10);   // no splash registered: nothing happens
    EXPECT_EQ(splash.gueLogin->value(), 0);
    FrmSplash = &splash;
    for (int i = 0; i < 12; ++i)
        SplashProgressStep(10);
    EXPECT_EQ(splash.gueLogin->value(), 100);
    FrmSplash = nullptr;
}

TEST(Startup, TheAgreementComesFirstAndDecliningEndsTheProgram)
{
    TProgramFolder folder;
    TIniFile(folder.Path("System.ini")).DeleteKey("System", "DisplayAgree");
    {
        TStartWatch watch(folder);
        watch.Agree = false;
        EXPECT_EQ(RunProgram(*qApp), 0);
        EXPECT_EQ(watch.Shown, QStringList({"agreement"}));
        EXPECT_FALSE(TIniFile(folder.Path("System.ini")).ValueExists("System", "DisplayAgree"));
    }
    // Agreeing, and asking not to see it again: the start goes on.
    TMessageCatcher dontShowAgain(mrNo);
    TStartWatch watch(folder);
    EXPECT_EQ(RunProgram(*qApp), 0);
    EXPECT_EQ(watch.Shown, QStringList({"agreement", "splash", "main"}));
    EXPECT_FALSE(TIniFile(folder.Path("System.ini")).ReadBool("System", "DisplayAgree", true));
}

TEST(Startup, EditionsThreeToElevenCheckForUpdatesAtTheFirstShowing)
{
    TTestHttpServer server;
    ASSERT_TRUE(server.Start());
    for (const char *edition : {"12", "3"}) {
        server.ClearRequests();
        TProgramFolder folder({{"VersionInfo", edition}, {"WSDLLocation_qpw", server.BaseUrl()}});
        TStartWatch watch(folder);
        EXPECT_EQ(RunProgram(*qApp), 0);
        int asked = 0;
        for (const TTestHttpServer::TRequest &r : server.Requests())
            asked += r.Path.endsWith("VEK_VERSION.ini");
        // The list is missing on the server: the check ends without a word.
        EXPECT_EQ(asked, QByteArray(edition) == "3" ? 1 : 0) << edition;
    }
}

TEST(Startup, TheFirstRunDialogComesBackUntilItIsConfirmed)
{
    TProgramFolder folder({{"StartNum", "0"}});
    TStartWatch watch(folder);
    EXPECT_EQ(RunProgram(*qApp), 0);
    EXPECT_EQ(watch.Shown, QStringList({"splash", "main", "first run", "first run"}));
    EXPECT_EQ(TIniFile(folder.Path("System.ini")).ReadInteger("System", "StartNum", 0), 1);
}

// Pictures of the splash and the progress window for a look by eye. Runs
// only with CRV_SHELL_SHOTS set to a folder for the PNG files.
TEST(Startup, PicturesOfSplashAndProgressWindow)
{
    const QString out = qEnvironmentVariable("CRV_SHELL_SHOTS");
    if (out.isEmpty())
        GTEST_SKIP() << "set CRV_SHELL_SHOTS to a folder to take the pictures";
    TFrmSplash splash;
    splash.show();
    for (int i = 0; i < 6; ++i)
        splash.StepProgress(10);
    QTest::qWait(100);
    splash.grab().save(out + "/Splash.png");

    TGolbalCtrl ctrl;
    GolbalCtrl = &ctrl;
    ctrl.XMLLan = std::make_unique<TXMLLan>(QStringLiteral(CRV_SOURCE_DIR "/data/Language/Japanese.xml"));
    {
        TFrmCalState w;
        w.show();
        w.SetStepState(0, 0, 1);
        w.SetStepState(1, 1, 0);
        QTest::qWait(100);
        w.grab().save(out + "/CalState_Japanese.png");
    }
    GolbalCtrl = nullptr;
}

// A catalogue that is missing or no database ends the start with a message
// in the user's language naming the file; the file and the settings stay.
TEST(Startup, AMissingOrDamagedCatalogueEndsWithAMessage)
{
    struct Case { QByteArray catalogue; const char *language; const char *start; };
    const Case cases[] = {{QByteArray(), "English", "The catalogue "},
                          {"no database, only text", "English", "The catalogue "},
                          {QByteArray(), "German", "Der Katalog "}};
    for (const Case &c : cases) {
        TProgramFolder folder({{"DefaultLanguage", c.language}});
        QFile::remove(folder.Path("Data/VEKData.db"));
        if (!c.catalogue.isEmpty())
            folder.Write("Data/VEKData.db", c.catalogue);
        const QByteArray ini = folder.Read("System.ini");
        TStartWatch watch(folder);
        TMessageCatcher messages;
        EXPECT_EQ(RunProgram(*qApp), 1);
        ASSERT_EQ(messages.Texts.size(), 1) << c.language;
        EXPECT_TRUE(messages.Texts[0].startsWith(c.start)) << messages.Texts[0].toStdString();
        EXPECT_TRUE(messages.Texts[0].contains("VEKData.db"));
        EXPECT_EQ(messages.Types[0], mtError);
        EXPECT_EQ(watch.Shown, QStringList({"splash"}));
        EXPECT_EQ(folder.Read("Data/VEKData.db"), c.catalogue);
        EXPECT_EQ(folder.Read("System.ini"), ini);
    }
}

// Random bytes read as a missing file, and the file is not written over
// before the user was told; a file cut short says the settings were reset.
TEST(Startup, ARandomOrCutSettingsFileIsReportedAndKept)
{
    TProgramFolder model;
    const QByteArray whole = model.Read("System.ini");
    QByteArray random(700, '\0');
    for (int i = 0; i < random.size(); ++i)
        random[i] = char((i * 73 + 11) % 256);
    struct Case { QByteArray ini; const char *start; };
    const Case cases[] = {{random, "System.ini is missing or cannot be read."},
                          {whole.left(whole.size() / 2), "System.ini was cut short."}};
    for (const Case &c : cases) {
        TProgramFolder folder;
        folder.Write("System.ini", c.ini);
        TStartWatch watch(folder);
        // The agreement shows (its flag is gone) and is asked not to come back.
        TMessageCatcher messages(mrNo);
        EXPECT_EQ(RunProgram(*qApp), 0) << c.start;
        EXPECT_TRUE(watch.Shown.contains("main"));
        EXPECT_EQ(messages.Texts.filter(c.start).size(), 1) << messages.Texts.join('|').toStdString();
        if (c.ini == random) {
            EXPECT_EQ(watch.IniAtMain, random);
        }
    }
}

// Language files that cannot be rebuilt: English from the program itself,
// and a word about it, instead of raw keys.
TEST(Startup, LanguageFilesThatCannotBeRebuiltFallBackToEnglish)
{
    TProgramFolder folder({{"VersionInfo", "0"}, {"DefaultLanguage", "German"}});
    for (const QString &f : QDir(folder.Path("Language")).entryList({"*.lng", "*.xml"}, QDir::Files))
        QFile::remove(folder.Path("Language/" + f));
    TStartWatch watch(folder);
    TMessageCatcher messages;
    EXPECT_EQ(RunProgram(*qApp), 0);
    EXPECT_TRUE(watch.Shown.contains("main"));
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_EQ(messages.Texts[0], "The language files could not be rebuilt. Crv shows its texts in English.");
    EXPECT_EQ(messages.Captions[0], "Crv");
    EXPECT_FALSE(watch.TitleAtMain.isEmpty());
    EXPECT_FALSE(watch.TitleAtMain.contains("Caption")) << watch.TitleAtMain.toStdString();
}

namespace {

// What a start as another user showed: its exit code and messages.
struct TOtherUserStart
{
    int Code = -1;
    QStringList Messages;
    QString Shown;
};

// Starts this test program on the folder, running only StartupAsOtherUser:
// as the user "nobody" when asked (the tests run as root), else as this user.
TOtherUserStart StartAsOtherUser(const QString &folder, bool otherUser = true, qint64 *pid = nullptr)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("CRV_START_FOLDER", folder);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", QDir::tempPath());
    env.remove("XDG_RUNTIME_DIR");
    p.setProcessEnvironment(env);
    QStringList args{"--gtest_filter=StartupAsOtherUser.*"};
    if (otherUser && geteuid() == 0) {
        args.prepend(QCoreApplication::applicationFilePath());
        args = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups"} + args;
        p.start("setpriv", args);
    } else {
        p.start(QCoreApplication::applicationFilePath(), args);
    }
    if (pid)
        *pid = p.processId();
    p.waitForFinished(120000);
    TOtherUserStart r;
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        if (line.startsWith("start code "))
            r.Code = line.mid(11).toInt();
        else if (line.startsWith("start message "))
            r.Messages << line.mid(14);
        else if (line.startsWith("start shown "))
            r.Shown = line.mid(12);
    }
    return r;
}

void setMode(const QString &path, QFile::Permissions p)
{
    QFile::setPermissions(path, p);
}

constexpr QFile::Permissions ReadOnlyDir = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                           | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
constexpr QFile::Permissions OpenDir = ReadOnlyDir | QFile::WriteGroup | QFile::WriteOther;
constexpr QFile::Permissions ReadOnlyFile = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
constexpr QFile::Permissions OpenFile = ReadOnlyFile | QFile::WriteGroup | QFile::WriteOther;

} // namespace

// Run by the test below in a process of another user.
TEST(StartupAsOtherUser, StartsOnTheGivenFolder)
{
    const QString dir = qEnvironmentVariable("CRV_START_FOLDER");
    if (dir.isEmpty())
        GTEST_SKIP() << "started by Startup.FoldersAndSettingsOfAnotherUser";
    TProgramFolder own;
    SetExeDir(dir);
    TStartWatch watch(own);
    TMessageCatcher messages;
    const int code = RunProgram(*qApp);
    QTextStream out(stdout);
    out << "start code " << code << '\n';
    for (const QString &t : messages.Texts)
        out << "start message " << t << '\n';
    out << "start shown " << watch.Shown.join(',') << '\n';
}

// A program folder or catalogue folder the user cannot write into ends the
// start with a message naming it; a settings file of another user is read
// as missing (unreadable) or said to be unsaveable (read-only). Nothing of
// the folder changes.
TEST(Startup, FoldersAndSettingsOfAnotherUser)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to start as another user";
    enum What { FolderReadOnly, DataReadOnly, IniUnreadable, IniReadOnly };
    for (What what : {FolderReadOnly, DataReadOnly, IniUnreadable, IniReadOnly}) {
        TProgramFolder folder;
        setMode(folder.Root(), what == FolderReadOnly ? ReadOnlyDir : OpenDir);
        setMode(folder.Path("Data"), what == DataReadOnly ? ReadOnlyDir : OpenDir);
        setMode(folder.Path("Data/VEKData.db"), OpenFile);
        setMode(folder.Path("Language"), ReadOnlyDir);
        for (const QString &f : QDir(folder.Path("Language")).entryList(QDir::Files))
            setMode(folder.Path("Language/" + f), ReadOnlyFile);
        setMode(folder.Path("System.ini"), what == IniUnreadable ? QFile::ReadOwner | QFile::WriteOwner
                                           : what == IniReadOnly ? ReadOnlyFile
                                                                 : OpenFile);
        const QByteArray ini = folder.Read("System.ini");
        const QByteArray db = folder.Read("Data/VEKData.db");

        const TOtherUserStart r = StartAsOtherUser(folder.Root());
        switch (what) {
        case FolderReadOnly:
        case DataReadOnly: {
            EXPECT_EQ(r.Code, 1) << what;
            ASSERT_EQ(r.Messages.size(), 1) << what;
            EXPECT_TRUE(r.Messages[0].startsWith("Crv cannot write into the folder ")) << r.Messages[0].toStdString();
            EXPECT_TRUE(r.Messages[0].contains(folder.Root() + (what == DataReadOnly ? "/Data/." : "/.")))
                << r.Messages[0].toStdString();
            EXPECT_EQ(r.Shown, "splash");
            break;
        }
        case IniUnreadable:
            EXPECT_EQ(r.Code, 0);
            EXPECT_EQ(r.Messages.filter("System.ini is missing or cannot be read.").size(), 1)
                << r.Messages.join('|').toStdString();
            EXPECT_TRUE(r.Shown.contains("main"));
            break;
        case IniReadOnly:
            EXPECT_EQ(r.Code, 0);
            EXPECT_EQ(r.Messages.filter("System.ini cannot be written.").size(), 1)
                << r.Messages.join('|').toStdString();
            EXPECT_TRUE(r.Shown.contains("main"));
            break;
        }
        // A start that ends leaves the catalogue as it was.
        if (r.Code != 0) {
            EXPECT_EQ(folder.Read("Data/VEKData.db"), db) << what;
        }
        if (what != IniUnreadable) {
            EXPECT_EQ(folder.Read("System.ini"), ini) << what;
        }
        setMode(folder.Root(), OpenDir);
        setMode(folder.Path("Language"), OpenDir);
    }
}

// Two instances on one program folder: each rebuilds its language files into
// a folder of its own, so the second one's end leaves the first one's texts.
TEST(Startup, ASecondInstanceEndingLeavesTheFirstOnesTexts)
{
    TProgramFolder folder({{"VersionInfo", "0"}});
    const QByteArray delivered = folder.Read("Language/English.xml");
    TStartWatch watch(folder);
    TOtherUserStart second;
    qint64 secondPid = 0;
    QString ownDir;
    bool textsAfter = false;
    watch.BeforeClose = [&] {
        ownDir = LanguageFileDir();
        second = StartAsOtherUser(folder.Root(), false, &secondPid);
        // This instance reads its texts again, as a language change does.
        TXMLLan again(LanguageFile(GolbalCtrl->Language));
        textsAfter = again.IsLoaded()
                     && again.GetFormText("FrmMainShell", "labMainTitle.Caption") == FrmMainShell->windowTitle();
    };
    EXPECT_EQ(RunProgram(*qApp), 0);
    EXPECT_EQ(second.Code, 0);
    EXPECT_EQ(second.Shown, "splash,main");
    EXPECT_TRUE(second.Messages.isEmpty()) << second.Messages.join('|').toStdString();
    EXPECT_TRUE(textsAfter);
    // Each removed its own folder; the program folder's files stay.
    EXPECT_FALSE(QFileInfo::exists(ownDir));
    EXPECT_FALSE(QFileInfo::exists(QDir::tempPath() + QStringLiteral("/crv-language-%1-%2").arg(getuid()).arg(secondPid)));
    EXPECT_EQ(folder.Read("Language/English.xml"), delivered);
}

// A copy of the program killed after its circuit run and before it read the
// trend file leaves that file in the program folder; the next start removes
// it and nothing else.
TEST(EndedProcessStart, TheNextStartClearsAKilledRunsTrendFile)
{
    TGolbalCtrl libraries;
    libraries.ExeDir = QStringLiteral(CRV_BIN_DIR "/");
    SiRQView *view = libraries.CreateSirqView();
    ASSERT_NE(view, nullptr);
    const std::unique_ptr<TSirqData> circuit = sirqtest::ManifoldCircuit(1);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t run = ::fork();
    ASSERT_GE(run, 0);
    if (run == 0) {
        std::memcpy(static_cast<void *>(&view->Data), circuit.get(), sizeof(TSirqData));
        sirqtest::SetStem(view->Data, libraries.GetWorkFileName().toStdString());
        const char code = char(view->Simulation());
        if (::write(ready[1], &code, 1) != 1)
            ::_exit(1);
        ::sleep(60);  // until killed
        ::_exit(0);
    }
    ::close(ready[1]);
    char code = -1;
    const ssize_t got = ::read(ready[0], &code, 1);
    ::close(ready[0]);
    // Looked at while the run lives: once it has ended, any other test
    // program that starts in this folder may clear the file first.
    const QString programFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    const QString killed = programFolder + TGolbalCtrl::WorkFileNameOf(run) + QStringLiteral(".dat");
    const qint64 written = QFileInfo(killed).size();
    ::kill(run, SIGKILL);
    ::waitpid(run, nullptr, 0);
    libraries.FreeSirqView(view);
    ASSERT_EQ(got, 1);
    ASSERT_EQ(code, 0);
    ASSERT_GT(written, 0) << "the killed run's trend file";
    // The trend file of this running copy stays.
    const QString own = programFolder + libraries.GetWorkFileName() + QStringLiteral(".dat");
    {
        QFile f(own);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    TProgramFolder folder;
    TStartWatch watch(folder);
    EXPECT_EQ(RunProgram(*qApp), 0);
    EXPECT_TRUE(watch.Shown.contains("main"));
    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_TRUE(QFileInfo::exists(own));
    QFile::remove(killed);
    QFile::remove(own);
}

// Saves killed part-way leave their temporary files beside the settings and
// the catalogue; the next start removes those of ended processes and keeps
// the ones of a running copy (and of this one).
TEST(EndedProcessStart, TheNextStartClearsAKilledSavesTemporaryFiles)
{
    TProgramFolder folder;
    // A copy killed while it saves: its temporary files as the save names
    // them, written by the copy itself before it dies.
    const auto leftover = [&folder](const QString &target, qint64 pid) {
        return folder.Path(target + QStringLiteral(".~crv%1.Ab12Cd").arg(pid));
    };
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t killed = ::fork();
    ASSERT_GE(killed, 0);
    if (killed == 0) {
        for (const char *target : {"System.ini", "Tem.Tolm", "Data/Units.ini"}) {
            QFile f(leftover(QLatin1String(target), ::getpid()));
            if (!f.open(QIODevice::WriteOnly) || f.write("part of a save") <= 0)
                ::_exit(1);
        }
        if (::write(ready[1], "x", 1) != 1)
            ::_exit(1);
        ::sleep(60);  // until killed
        ::_exit(0);
    }
    ::close(ready[1]);
    char got = 0;
    const ssize_t n = ::read(ready[0], &got, 1);
    ::close(ready[0]);
    ::kill(killed, SIGKILL);
    ::waitpid(killed, nullptr, 0);
    ASSERT_EQ(n, 1);
    // A copy that is still running, saving its settings.
    const pid_t running = ::fork();
    ASSERT_GE(running, 0);
    if (running == 0) {
        ::sleep(60);
        ::_exit(0);
    }
    const QStringList kept{leftover("System.ini", running), leftover("Data/Units.ini", running),
                           leftover("System.ini", QCoreApplication::applicationPid())};
    for (const QString &name : kept) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    for (const char *target : {"System.ini", "Tem.Tolm", "Data/Units.ini"})
        ASSERT_TRUE(QFileInfo::exists(leftover(QLatin1String(target), killed)));

    TStartWatch watch(folder);
    EXPECT_EQ(RunProgram(*qApp), 0);
    EXPECT_TRUE(watch.Shown.contains("main"));
    ::kill(running, SIGKILL);
    ::waitpid(running, nullptr, 0);
    for (const char *target : {"System.ini", "Tem.Tolm", "Data/Units.ini"})
        EXPECT_FALSE(QFileInfo::exists(leftover(QLatin1String(target), killed))) << target;
    for (const QString &name : kept)
        EXPECT_TRUE(QFileInfo::exists(name)) << name.toStdString();
}

// A design file saved into a folder of the user's: a copy killed while it
// saves leaves its temporary file there, the next start removes it; a copy
// stopped in the middle of its save (still running) keeps its own.
TEST(EndedProcessStart, TheNextStartClearsAKilledDesignFileSaveAnywhere)
{
    QTemporaryDir user;
    ASSERT_TRUE(user.isValid());
    // A temporary folder of this test's own, so that the starts of other
    // test programs do not read the journals of its saves first.
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QByteArray savedTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    const auto restore = qScopeGuard([&savedTemp] {
        if (savedTemp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", savedTemp);
    });
    const QByteArray bytes(16 << 20, 'c');
    // A child that saves the file over and over, halted or killed while a
    // temporary file of its save is there.
    const auto saving = [&](const QString &name, int signal) -> pid_t {
        const QString target = user.filePath(name);
        for (int attempt = 0; attempt < 20; ++attempt) {
            const pid_t pid = ::fork();
            if (pid < 0)
                return -1;
            if (pid == 0) {
                for (;;)
                    SaveBytesFileAtomic(target, bytes);
            }
            const QString prefix = name + QStringLiteral(".~crv%1.").arg(pid);
            for (int i = 0; i < 2000; ++i) {
                const QStringList temps = QDir(user.path()).entryList({prefix + '*'}, QDir::Files | QDir::Hidden);
                if (!temps.isEmpty()) {
                    // Looked at once the child has died or stopped: the
                    // save may have ended in between.
                    ::kill(pid, signal);
                    ::waitpid(pid, nullptr, signal == SIGSTOP ? WUNTRACED : 0);
                    if (!QDir(user.path()).entryList({prefix + '*'}, QDir::Files | QDir::Hidden).isEmpty())
                        return pid;
                    break;
                }
                ::usleep(500);
            }
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        return -1;
    };
    const pid_t killed = saving(QStringLiteral("killed.Bra"), SIGKILL);
    ASSERT_GT(killed, 0) << "no save was caught part-way";
    const pid_t halted = saving(QStringLiteral("halted.Mani"), SIGSTOP);
    ASSERT_GT(halted, 0) << "no save was caught part-way";
    const auto temps = [&user](const QString &name, pid_t pid) {
        return QDir(user.path()).entryList({name + QStringLiteral(".~crv%1.*").arg(pid)}, QDir::Files | QDir::Hidden);
    };
    ASSERT_FALSE(temps("killed.Bra", killed).isEmpty());
    ASSERT_FALSE(temps("halted.Mani", halted).isEmpty());

    TProgramFolder folder;
    TStartWatch watch(folder);
    EXPECT_EQ(RunProgram(*qApp), 0);
    EXPECT_TRUE(watch.Shown.contains("main"));
    EXPECT_TRUE(temps("killed.Bra", killed).isEmpty());
    EXPECT_FALSE(temps("halted.Mani", halted).isEmpty());
    ::kill(halted, SIGKILL);
    ::waitpid(halted, nullptr, 0);
}
