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
#include "TestSupport.h"
#include "test_ProgramFolder.h"
#include "test_ShellSupport.h"
#include "TestHttpServer.h"

#include <QApplication>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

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
            EnglishAtMain = m_folder.Read("Language/English.xml");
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
    // The end removes the rebuilt files and leaves the delivered ones.
    EXPECT_FALSE(QFileInfo::exists(folder.Path("Language/English.xml")));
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
