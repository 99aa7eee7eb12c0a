#include "Crv.h"
#include "FileEncrypt.h"
#include "UFrmMainShell.h"
#include "UFrmSplash.h"
#include "TestSupport.h"
#include "test_ProgramFolder.h"
#include "test_ShellSupport.h"

#include <QApplication>
#include <QFileInfo>
#include <QProgressBar>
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
    QByteArray EnglishAtSplash;
    QByteArray EnglishAtMain;
    bool SplashGoneAtMain = false;
    QList<int> Gauge;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::Show)
            return false;
        if (auto *splash = qobject_cast<TFrmSplash *>(o)) {
            Shown << "splash";
            EnglishAtSplash = m_folder.Read("Language/English.xml");
            connect(splash->gueLogin, &QProgressBar::valueChanged, this, [this](int v) { Gauge << v; });
        } else if (auto *main = qobject_cast<TFrmMainShell *>(o); main && !Shown.contains("main")) {
            Shown << "main";
            EnglishAtMain = m_folder.Read("Language/English.xml");
            SplashGoneAtMain = FrmSplash == nullptr;
            QTimer::singleShot(0, main, [main] {
                main->CloseConfirmed = true;
                main->close();
            });
        }
        return false;
    }

private:
    const TProgramFolder &m_folder;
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
