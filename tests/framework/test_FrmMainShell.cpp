/*
 * Drives the main window with simulated mouse and key events and compares what it shows with texts
 * read straight from the delivered language files. The fixture first empties the registered screen
 * makers; start() then sets up a program folder and builds the window on it, and TearDown closes
 * the window without a question. Tests that need a hosted screen register a maker under a
 * category's tag, click the category and then New or History, and look at HostedScreen and the
 * notebook's page. Window and tests share the global GolbalCtrl, so it is used only after start().
 * Catchers for messages and opened pages have to exist before the click that sets them off.
 */
#include "FileEncrypt.h"
#include "QueuedClicks.h"
#include "UAllSetting.h"
#include "UComponentUnit.h"
#include "UFrmMainShell.h"
#include "UGolbalCtrl.h"
#include "UMessageText.h"
#include "UXMLLan.h"
#include "TestSupport.h"
#include "test_ProgramFolder.h"
#include "test_ShellSupport.h"

#include <QGuiApplication>
#include <QScreen>
#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

// The texts of a delivered language file, read on their own.
QString formText(const QString &language, const char *item)
{
    // Opens the file in the source tree, not the copy in the test's program folder, so the
    // expected text does not depend on what the window has loaded.
    TXMLLan lan(QStringLiteral(CRV_SOURCE_DIR "/data/Language/") + language + ".xml");
    return lan.GetFormText("FrmMainShell", item);
}
QString messageText(const QString &language, const char *key)
{
    // Same source as formText, but looked up by message key alone, as messages belong to no form.
    TXMLLan lan(QStringLiteral(CRV_SOURCE_DIR "/data/Language/") + language + ".xml");
    return lan.GetMessageText(key);
}

// A stand-in screen with the cancel buttons the main window points at.
struct TStubScreens
{
    // The makers capture this, so they may be called only while the object lives. A test creates
    // it after start() as a local variable, and it is gone again before TearDown closes the
    // window.
    TStubScreens()
    {
        // These are the tags that the rotary, special circuits and branch buttons hand to New and
        // History; the other categories stay without a screen.
        for (int tag : {1, 4, 5})
            SetScreenMaker(tag, {[this, tag](QWidget *panel) {
                                     // The panel owns the screen as its parent, and the shell
                                     // decides when to free it. The stub only watches it through
                                     // Made.
                                     auto *screen = new QWidget(panel);
                                     screen->setObjectName(QStringLiteral("Screen%1").arg(tag));
                                     // Every stub carries all three names, so one maker serves
                                     // each tag whichever cancel button is looked for. The buttons
                                     // lie on top of each other, which does no harm because the
                                     // tests send a click to the button itself.
                                     for (const char *name : {"BtnCancle_Input", "sbCirCancel",
                                                              "BtnCancel_Page2"}) {
                                         auto *b = new TSkinButton(screen);
                                         b->setObjectName(name);
                                         b->SetSkinButtonStyle(sbsBtn);
                                         b->setGeometry(10, 10, 100, 30);
                                     }
                                     Made.append(screen);
                                     return screen;
                                 },
                                 [this](QWidget *) { return OpenAnswer; }});
    }
    // Puts empty makers back, since the registered ones point into this object.
    ~TStubScreens()
    {
        for (int tag : {1, 4, 5})
            SetScreenMaker(tag, {});
    }
    // Read when a screen is opened, not when the maker is registered, so a test can change the
    // answer between two clicks. False plays the user's No at History.
    bool OpenAnswer = true;
    // A QPointer turns null when its widget is deleted; this tells a freed screen from one that is
    // only hidden.
    QList<QPointer<QWidget>> Made;
};

// SetUp leaves the window unbuilt, so that each test can choose its system settings in its call of
// start().
class MainShell : public ::testing::Test
{
protected:
    // The shell alone: a program start earlier in this process registered
    // the real screens.
    void SetUp() override
    {
        // Covers the tags 0 to 8, which include all those the category buttons set. With an empty
        // maker, New and History report that the screen is not available.
        for (int tag = 0; tag <= 8; ++tag)
            SetScreenMaker(tag, {});
    }
    void start(const QMap<QString, QString> &system = {})
    {
        // The folder comes before the window because the window's constructor reads from it;
        // without the catalogue file there, StartFailed() is true.
        folder = std::make_unique<TProgramFolder>(system);
        shell = std::make_unique<TFrmMainShell>();
        ASSERT_FALSE(shell->StartFailed());
        ASSERT_NE(GolbalCtrl, nullptr);
        shell->show();
        // The tests click and read visibility and positions, so they wait until the window is
        // really on the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shell.get()));
    }
    void TearDown() override
    {
        // There is no window if the test was skipped before start() or has reset it itself.
        if (shell) {
            // Set before close(), so that no question comes up: the test's message catcher is gone
            // by now and nobody would answer.
            shell->CloseConfirmed = true;
            shell->close();
            shell.reset();
        }
    }
    // A null point would mean the middle of the widget. (5, 5) lies inside the small title buttons
    // too, which stand only 17 pixels apart.
    void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); }
    QString title() const { return shell->labMainTitle->text(); }

    // Declared before shell and therefore destroyed after it, so the window never outlives the
    // folder it works on.
    std::unique_ptr<TProgramFolder> folder;
    std::unique_ptr<TFrmMainShell> shell;
};

} // namespace

TEST_F(MainShell, OpensOnTheCategoryPageInTheUsersLanguage)
{
    start();
    // The program's size, or what a smaller screen has free.
    const QSize free = QGuiApplication::primaryScreen()->availableGeometry().size();
    // With 1280 x 720 free, for example, the window opens at 1024 x 720. With only 600 x 400 free,
    // the minimum of 640 x 480 wins, since expandedTo comes last.
    EXPECT_EQ(shell->size(), QSize(1024, 738).boundedTo(free).expandedTo(shell->minimumSize()));
    EXPECT_EQ(shell->nbMainShell->currentIndex(), 0);
    // That is 1012 x 685, the design size less the frame. It is not worked out from the window's
    // real size because the notebook keeps this size in a smaller window as well.
    EXPECT_EQ(shell->nbMainShell->size(), QSize(1024 - 12, 738 - 31 - 22));
    EXPECT_EQ(title(), formText("English", "labMainTitle.Caption"));
    // The label is hidden but still holds the text: the subtitle is built from it, and title()
    // reads it.
    EXPECT_FALSE(shell->labMainTitle->isVisible());
    EXPECT_EQ(shell->labMainSubTitle->text(), title());
    EXPECT_EQ(shell->labVersion->text(), formText("English", "labVersion.Caption") + " 0.1.0");
    EXPECT_EQ(shell->skbModel->Caption(), formText("English", "skbModel.Caption"));
    EXPECT_EQ(shell->sbExit->Caption(), formText("English", "sbExit.Caption"));
    // The selection category is chosen.
    EXPECT_TRUE(shell->skbModel->DownIn());
    EXPECT_FALSE(shell->skbShock->DownIn());
    EXPECT_EQ(shell->labContent->text(), shell->skbModel->Caption());
    EXPECT_EQ(shell->labContent1->text(), shell->Label2->text());
    EXPECT_EQ(GolbalCtrl->HelpContext, 1000);
    // Title buttons: close, minimise, help, maximise.
    const int w = shell->panTop->width();
    // All positions count from the right edge. In a panel 1024 wide the buttons stand at 1000,
    // 966, 949 and 983, so from left to right the indexes are 2, 1, 3, 0.
    EXPECT_EQ(shell->TitleButtons[0]->pos(), QPoint(w - 24, 9));
    EXPECT_EQ(shell->TitleButtons[1]->pos(), QPoint(w - 58, 9));
    EXPECT_EQ(shell->TitleButtons[2]->pos(), QPoint(w - 75, 9));
    EXPECT_EQ(shell->TitleButtons[3]->pos(), QPoint(w - 41, 9));
    EXPECT_EQ(shell->TitleButtons[3]->SkinButtonStyle(), sbsMax);
    EXPECT_FALSE(shell->skbUpdate->isEnabled());
    // Hints: any control its own, New and History that of the category.
    SendMouseMove(shell->skbRotate);
    EXPECT_EQ(shell->labHint->text(), formText("English", "skbRotate.Hint"));
    SendMouseMove(shell->skbHistory);
    // The digit at the end of the hint's key is the tag of the chosen category, here 0.
    EXPECT_EQ(shell->labHint->text(), formText("English", "skbHistory.Hint0"));
}

TEST_F(MainShell, CategoryButtonsSetCaptionsTagsAndPictures)
{
    start();
    // Collects the pictures of the categories already visited, so that each new one is compared
    // with all before it.
    QList<QImage> pictures;
    // Pointers to members name the button and the group label without a window; the loop applies
    // them to the one start() built.
    struct Case { TSkinButton *TFrmMainShell::*button; int tag; QLabel *TFrmMainShell::*group; };
    const Case cases[] = {
        {&TFrmMainShell::skbModel, 0, &TFrmMainShell::Label2},
        {&TFrmMainShell::skbRotate, 1, &TFrmMainShell::Label85},
        {&TFrmMainShell::skbCharaCal, 2, &TFrmMainShell::Label1},
        {&TFrmMainShell::skbInterStop, 4, &TFrmMainShell::Label1},
        {&TFrmMainShell::skbBranch, 5, &TFrmMainShell::Label1},
        {&TFrmMainShell::skbManifold, 6, &TFrmMainShell::Label1},
        {&TFrmMainShell::skbShock, 7, &TFrmMainShell::Label85},
        {&TFrmMainShell::skbModelSimple, 8, nullptr},
    };
    for (const Case &c : cases) {
        TSkinButton *b = shell.get()->*c.button;
        click(b);
        // The tag on New and History is what later picks the screen maker, so both must follow the
        // category at once.
        EXPECT_EQ(GetTag(shell->skbNew), c.tag);
        EXPECT_EQ(GetTag(shell->skbHistory), c.tag);
        EXPECT_EQ(shell->labContent->text(), b->Caption());
        // The simple selection belongs to no group, and its second line must be empty rather than
        // keep the text of the category before.
        EXPECT_EQ(shell->labContent1->text(), c.group ? (shell.get()->*c.group)->text() : QString());
        EXPECT_TRUE(b->DownIn());
        // Counts the pressed buttons in the whole window. If the category before stayed down, the
        // sum would be 2.
        int down = 0;
        for (TSkinButton *other : shell->findChildren<TSkinButton *>())
            down += other->DownIn();
        EXPECT_EQ(down, 1) << c.tag;
        // Each category shows its own picture.
        const QImage picture = shell->imaMainShell->pixmap().toImage();
        EXPECT_FALSE(picture.isNull());
        EXPECT_FALSE(pictures.contains(picture)) << c.tag;
        pictures << picture;
        SendMouseMove(shell->skbNew);
        // For tag 6 the key is skbNew.Hint6. The byte array from toLatin1 lives until the end of
        // the statement, long enough for the lookup.
        EXPECT_EQ(shell->labHint->text(),
                  formText("English", QString("skbNew.Hint%1").arg(c.tag).toLatin1()));
    }
}

TEST_F(MainShell, ScreensThatAreNotThereSaySoAndTheMainPageStays)
{
    start();
    TMessageCatcher messages;
    // These three carry the tags 0, 6 and 8.
    for (TSkinButton *category : {shell->skbModel, shell->skbManifold, shell->skbModelSimple}) {
        click(category);
        for (TSkinButton *command : {shell->skbNew, shell->skbHistory}) {
            click(command);
            EXPECT_EQ(shell->nbMainShell->currentIndex(), 0);
            EXPECT_EQ(shell->labMainSubTitle->text(), title());
            EXPECT_EQ(shell->HostedScreen, nullptr);
        }
    }
    // Three categories with two commands each give six messages, so no click is silent and none
    // reports twice.
    ASSERT_EQ(messages.Texts.size(), 6);
    EXPECT_EQ(messages.Texts.first(), messageText("English", "SCREENNOTAVAILABLE"));
    EXPECT_EQ(messages.Captions.first(), messageText("English", "MSG001"));
    // The override cursor holds for the whole application; one left behind would stay after the
    // message.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainShell, HostedScreensAndTheirWayBack)
{
    start();
    TStubScreens screens;
    TMessageCatcher messages;

    // Branch, New: the screen fills the work page; its cancel button returns.
    click(shell->skbBranch);
    click(shell->skbNew);
    ASSERT_EQ(screens.Made.size(), 1);
    QWidget *branch = screens.Made.last();
    EXPECT_EQ(shell->HostedScreen, branch);
    EXPECT_EQ(shell->nbMainShell->currentIndex(), 1);
    EXPECT_TRUE(branch->isVisible());
    EXPECT_EQ(branch->size(), shell->panWorkPage->size());
    // The path has three parts joined by hyphens: the title, the category's group and the
    // category.
    EXPECT_EQ(shell->labMainSubTitle->text(),
              title() + "-" + shell->Label1->text() + "-" + shell->skbBranch->Caption());
    // Any topic other than 1000 will do; it shows that the way back sets the main page's topic
    // again.
    GolbalCtrl->HelpContext = 1040;
    click(branch->findChild<QWidget *>("BtnCancle_Input"));
    EXPECT_EQ(shell->nbMainShell->currentIndex(), 0);
    // The plain pointer can still be used here: going back only hides the screen, and the next New
    // or History frees it.
    EXPECT_FALSE(branch->isVisible());
    EXPECT_EQ(shell->labMainSubTitle->text(), title());
    EXPECT_EQ(GolbalCtrl->HelpContext, 1000);

    // Rotary, History answered No: back on the main page, screen closed.
    screens.OpenAnswer = false;
    click(shell->skbRotate);
    click(shell->skbHistory);
    EXPECT_TRUE(screens.Made.first().isNull());   // New and History free the old screens
    EXPECT_EQ(shell->nbMainShell->currentIndex(), 0);
    // The screen was made before the question was answered, so after a No it still exists but must
    // not be seen.
    EXPECT_FALSE(screens.Made.last()->isVisible());
    EXPECT_EQ(shell->labMainSubTitle->text(), title());
    EXPECT_FALSE(shell->pbHis->isVisible());

    // Special circuits, History answered Yes; a cancel button returns.
    screens.OpenAnswer = true;
    click(shell->skbInterStop);
    click(shell->skbHistory);
    QWidget *special = screens.Made.last();
    EXPECT_EQ(shell->HostedScreen, special);
    // History clears this flag and New sets it, as the check after the next New shows.
    EXPECT_FALSE(GolbalCtrl->NewCase);
    click(special->findChild<QWidget *>("BtnCancel_Page2"));
    EXPECT_EQ(shell->nbMainShell->currentIndex(), 0);
    EXPECT_FALSE(GolbalCtrl->EmbeddedScreen);

    // Resizing fits the hosted screen to the work panel.
    click(shell->skbNew);
    EXPECT_TRUE(GolbalCtrl->NewCase);
    shell->resize(1200, 800);
    EXPECT_EQ(shell->HostedScreen->size(), shell->panWorkPage->size());
    // At 1200 x 800 the window is larger than its design size, so the notebook grows with the
    // scroll box instead of keeping its 1012 pixels.
    EXPECT_EQ(shell->nbMainShell->width(), shell->scbMain->width());
    EXPECT_TRUE(messages.Texts.isEmpty());

    // The manifold's way back only switches the page when it has no screen.
    shell->BackToMainPage();
    EXPECT_EQ(shell->nbMainShell->currentIndex(), 0);
    EXPECT_EQ(GolbalCtrl->HelpContext, 1000);
}

// A screen's run holds the guard and pumps events: New, History, the title
// bar's Close and a close of the window, queued meanwhile, are refused; the
// screen stays and its result arrives whole. Afterwards New works again.
TEST_F(MainShell, NoScreenIsFreedUnderItsOwnRun)
{
    start();
    // Both pointers turn null if the widgets are freed during the run, so the checks below fail
    // cleanly instead of reading freed memory.
    QPointer<QWidget> screen;
    QPointer<QLabel> result;
    SetScreenMaker(5, {[&](QWidget *panel) {
                           screen = new QWidget(panel);
                           result = new QLabel(screen);
                           return screen.data();
                       },
                       {}});
    // Yes is the answer that would let the window close. If it stays open, the guard refused the
    // close, not the user.
    TMessageCatcher messages(mrYes);
    click(shell->skbBranch);
    click(shell->skbNew);
    ASSERT_TRUE(screen);
    // The maker overwrites screen at every call, so the first one is remembered separately.
    QPointer<QWidget> first = screen;
    // Stands for a calculation: it takes the guard, lets events in three times and writes its
    // result after each pass, as 0, then 0,1, then 0,1,2. The guard is released when the lambda
    // ends.
    auto run = [&] {
        const TRunGuard guard(screen);
        QStringList parts;
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            parts << QString::number(i);
            if (result)
                result->setText(parts.join(','));
        }
    };
    {
        TQueuedClicks queued(screen, {shell->skbNew, shell->skbHistory, shell->TitleButtons[0]},
                             [&] { shell->close(); });
        run();
        // Makes sure that the clicks really came in while the guard was held; otherwise the checks
        // below would pass without having tested anything.
        EXPECT_EQ(queued.Runs, 1);
        EXPECT_TRUE(queued.ScreenRunning);
    }
    // One more pass after the guard is gone, so a click that was only put off would show its
    // effect here.
    QCoreApplication::processEvents();
    ASSERT_FALSE(screen.isNull());
    EXPECT_EQ(screen.data(), first.data());
    EXPECT_EQ(shell->HostedScreen, first.data());
    EXPECT_EQ(result->text(), "0,1,2");
    EXPECT_TRUE(shell->isVisible());
    EXPECT_EQ(shell->nbMainShell->currentIndex(), 1);
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join('\n').toStdString();
    EXPECT_FALSE(TRunGuard::Active());

    // The same clicks with no run: New makes a new screen.
    click(shell->skbNew);
    // The counterpart: with no run going on, the same button frees the old screen, so it was the
    // guard that held it before.
    EXPECT_TRUE(first.isNull());
    EXPECT_NE(shell->HostedScreen, nullptr);
    // The maker writes to local variables of this test, so it must be gone before they are.
    SetScreenMaker(5, {});
}

TEST_F(MainShell, AScreenThatFailsToOpenIsReportedAndTheMainPageStays)
{
    start();
    // The return type has to be written out, as a body that only throws would be taken to return
    // void.
    SetScreenMaker(8, {[](QWidget *) -> QWidget * { throw std::runtime_error("broken"); }, {}});
    TMessageCatcher messages;
    click(shell->skbModelSimple);
    click(shell->skbNew);
    // Taken out before the first ASSERT, which could leave the test early and the maker
    // registered.
    SetScreenMaker(8, {});
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_EQ(messages.Texts[0], messageText("English", "ERRMSG999"));
    EXPECT_EQ(shell->nbMainShell->currentIndex(), 0);
    EXPECT_EQ(shell->HostedScreen, nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainShell, ClosingAsksOnceAndCleansUp)
{
    start();
    const QString english = folder->Path("Language/English.xml");
    ASSERT_TRUE(QFileInfo::exists(english));
    ASSERT_TRUE(ExtractLanguageFiles());
    // Kept now, because the folder is looked for again after the window has removed it.
    const QString rebuilt = LanguageFileDir();
    {
        // Lives in a block of its own, so that the catcher answering Yes takes over only after
        // both refusals.
        TMessageCatcher no(mrNo);
        shell->close();
        EXPECT_TRUE(shell->isVisible());
        click(shell->TitleButtons[0]);
        EXPECT_TRUE(shell->isVisible());
        // Closing the window and clicking the title button each ask once.
        ASSERT_EQ(no.Texts.size(), 2);
        EXPECT_EQ(no.Texts[0], messageText("English", "MSG0034"));
        EXPECT_EQ(no.Types[0], mtWarning);
        EXPECT_EQ(no.Buttons[0], mbYesNo);
        // After a No, nothing may have been cleaned up yet.
        EXPECT_TRUE(QFileInfo::exists(rebuilt + "English.xml"));
    }
    TMessageCatcher yes(mrYes);
    click(shell->TitleButtons[0]);
    EXPECT_FALSE(shell->isVisible());
    EXPECT_EQ(yes.Texts.size(), 1);   // the close button asked; the close query let it pass
    // This process's rebuilt files go; the program folder's stay.
    EXPECT_FALSE(QFileInfo::exists(rebuilt));
    EXPECT_TRUE(QFileInfo::exists(english));
    EXPECT_TRUE(QFileInfo::exists(folder->Path("Language/English.lng")));
}

TEST_F(MainShell, EditionTwoKeepsTheLanguageFilesAndAnUpdateLeavesItsScript)
{
    start({{"VersionInfo", "2"}});
    TMessageCatcher yes(mrYes);
    shell->close();
    EXPECT_FALSE(shell->isVisible());
    EXPECT_TRUE(QFileInfo::exists(folder->Path("Language/English.xml")));
    // An update left by an earlier run is removed at the next start.
    folder->Write("update.sh", "#!/bin/sh\n");
    folder->Write("Crv.bak", "new");
    // The old window goes first. Assigning the new one directly would build it while the old one
    // still exists.
    shell.reset();
    // Built by hand because start() would set up a new program folder, without the two files just
    // written.
    shell = std::make_unique<TFrmMainShell>();
    EXPECT_FALSE(QFileInfo::exists(folder->Path("update.sh")));
    EXPECT_FALSE(QFileInfo::exists(folder->Path("Crv.bak")));
    // The script was just seen to be gone, so if it is there after the reset, closing down with
    // this flag set has written it.
    GolbalCtrl->UpdatePending = true;
    shell.reset();
    EXPECT_TRUE(QFileInfo::exists(folder->Path("update.sh")));
}

TEST_F(MainShell, HelpOpensThePagesOfTheLanguageOrEnglish)
{
    start();
    TUrlCatcher urls;
    TMessageCatcher messages;
    click(shell->sbkHelp);
    EXPECT_TRUE(urls.Opened.isEmpty());
    ASSERT_EQ(messages.Texts.size(), 1);
    // With no help page in the folder, the button gives a warning and opens nothing.
    EXPECT_EQ(messages.Texts[0], messageText("English", "MSG0037"));

    WriteHelpPage(folder->Root(), "English", "index.html");
    WriteHelpPage(folder->Root(), "English", "1000.html");
    WriteHelpPage(folder->Root(), "English", "1059.html");
    GolbalCtrl->Language = "German";
    click(shell->sbkHelp);
    // Only the English book was written, so German falls back to it. The language is looked up at
    // the click, without ApplySettingsChanges.
    ASSERT_EQ(urls.Opened.size(), 1);
    EXPECT_EQ(urls.Opened.last(), folder->Path("Help/English/index.html"));
    QTest::keyClick(shell.get(), Qt::Key_F1);
    EXPECT_EQ(urls.Opened.size(), 2);
    // The title bar's help opens the page of the current topic.
    click(shell->TitleButtons[2]);
    EXPECT_EQ(urls.Opened.last(), folder->Path("Help/English/1000.html"));
    // The simple screen's own help button opens its topic.
    TSkinButton sbHelp;
    // The handler is given a button that stands in no window and can tell it by its object name:
    // this one leads to topic 1059, while the main window's own help button opens the contents.
    sbHelp.setObjectName("sbHelp");
    shell->sbkHelpClick(&sbHelp);
    EXPECT_EQ(urls.Opened.last(), folder->Path("Help/English/1059.html"));

    // A one-language edition in another language offers no help.
    GolbalCtrl->VersionInfo = 4;   // Japanese
    GolbalCtrl->Language = "English";
    // The first flag reports a language change. The help controls are switched on or off here, not
    // when the two fields are set.
    shell->ApplySettingsChanges(true, false, false);
    EXPECT_FALSE(shell->sbkHelp->isEnabled());
    EXPECT_FALSE(shell->TitleButtons[2]->isEnabled());
    EXPECT_FALSE(shell->PopHelp->isVisible());
    // F1 must then do nothing at all: the number of opened pages stays, and no second message
    // comes.
    const int opened = urls.Opened.size();
    QTest::keyClick(shell.get(), Qt::Key_F1);
    EXPECT_EQ(urls.Opened.size(), opened);
    EXPECT_EQ(messages.Texts.size(), 1);
}

TEST_F(MainShell, ALanguageChangeLocalisesTheWindowAgain)
{
    start();
    // A category other than the first one, to see that the change keeps the choice and only
    // translates its texts.
    click(shell->skbShock);
    GolbalCtrl->Language = "Japanese";
    shell->ApplySettingsChanges(true, false, false);
    EXPECT_EQ(title(), formText("Japanese", "labMainTitle.Caption"));
    EXPECT_EQ(shell->labMainSubTitle->text(), title());
    EXPECT_EQ(shell->skbShock->Caption(), formText("Japanese", "skbShock.Caption"));
    EXPECT_EQ(shell->labContent->text(), shell->skbShock->Caption());
    EXPECT_EQ(shell->labContent1->text(), formText("Japanese", "Label85.Caption"));
    EXPECT_EQ(shell->labVersion->text(), formText("Japanese", "labVersion.Caption") + " 0.1.0");
    // The captions stand in one string separated by semicolons, with Yes first.
    EXPECT_TRUE(GolbalCtrl->MsgButtonCaptions.startsWith(messageText("Japanese", "MSGYES") + ";"));
    TMessageCatcher messages;
    click(shell->skbNew);
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_EQ(messages.Texts[0], messageText("Japanese", "SCREENNOTAVAILABLE"));
    SendMouseMove(shell->skbHistory);
    EXPECT_EQ(shell->labHint->text(), formText("Japanese", "skbHistory.Hint7"));
    // The circuit names follow the language.
    TXMLLan ja(QStringLiteral(CRV_SOURCE_DIR "/data/Language/Japanese.xml"));
    // Compared through the circuit's code number, which is the key of its name in the language
    // file.
    const TCirCyl &first = GolbalCtrl->CircuitPara.Cylinders[0];
    EXPECT_EQ(first.Name1, ja.GetCatalogText("CircMast", first.CodeNumber, "Name1"));
}

TEST_F(MainShell, JapaneseChosenInTheSettingsDialogLocalisesTheWindow)
{
    start();
    bool dialogSeen = false;
    // Queued before the click because the click returns only when the modal dialog has closed. The
    // timer fires inside the dialog's own event loop and works it from there.
    QTimer::singleShot(0, [&] {
        // If something else is active, the cast gives null and dialogSeen stays false, which the
        // ASSERT after the click reports.
        auto *dlg = qobject_cast<TFrmAllSetting *>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        dialogSeen = true;
        QTest::mouseClick(dlg->BitBtnLanguage, Qt::LeftButton);
        for (int i = 0; i < dlg->lvLanguage->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = dlg->lvLanguage->topLevelItem(i);
            // The language is found by the item's stored value, not by the text shown.
            // visualItemRect counts in viewport coordinates, so the click goes to the viewport.
            if (item->data(0, Qt::UserRole).toString() == "Japanese")
                QTest::mouseClick(dlg->lvLanguage->viewport(), Qt::LeftButton, {},
                                  dlg->lvLanguage->visualItemRect(item).center());
        }
        // OK ends the dialog, and with it the waiting click on the settings button.
        QTest::mouseClick(dlg->BitBtnOK, Qt::LeftButton);
    });
    click(shell->skbOtherSet);
    ASSERT_TRUE(dialogSeen);
    EXPECT_EQ(GolbalCtrl->Language, "Japanese");
    EXPECT_EQ(shell->skbModel->Caption(), formText("Japanese", "skbModel.Caption"));
    EXPECT_EQ(shell->labMainSubTitle->text(), formText("Japanese", "labMainTitle.Caption"));
    EXPECT_EQ(shell->labContent->text(), shell->skbModel->Caption());
    EXPECT_EQ(GolbalCtrl->HelpContext, 1000);
}

TEST_F(MainShell, WindowKeepsItsSmallestSize)
{
    start();
    shell->resize(500, 400);
    EXPECT_EQ(shell->size(), QSize(640, 480));
    // Smaller than the design size: the notebook keeps it and the box scrolls.
    EXPECT_EQ(shell->nbMainShell->size(), QSize(1012, 685));
    // The title buttons follow the real width of the window, so Close stands at 616, although the
    // notebook inside is wider.
    EXPECT_EQ(shell->TitleButtons[0]->pos().x(), 640 - 24);
}

TEST(MainShellStart, AFailingCatalogueEndsTheStart)
{
    TProgramFolder folder;
    // Removed before the window is built, as the catalogue is opened in its constructor. The
    // fixture's start() cannot be used, because it demands a start that succeeds.
    QFile::remove(folder.Path("Data/VEKData.db"));
    TMessageCatcher messages;
    TFrmMainShell shell;
    EXPECT_TRUE(shell.StartFailed());
}

// Pictures of the main window in English and Japanese for a look by eye.
// Runs only with CRV_SHELL_SHOTS set to a folder for the PNG files.
TEST_F(MainShell, PicturesInEnglishAndJapanese)
{
    const QString out = qEnvironmentVariable("CRV_SHELL_SHOTS");
    // Skipped before start(), so no window is built; TearDown allows for that.
    if (out.isEmpty())
        GTEST_SKIP() << "set CRV_SHELL_SHOTS to a folder to take the pictures";
    start();
    SendMouseMove(shell->skbModel);
    // Lets the event loop run, so that the hint and the repainting are done before the window is
    // grabbed.
    QTest::qWait(200);
    shell->grab().save(out + "/MainShell_English.png");
    click(shell->skbRotate);
    shell->grab().save(out + "/MainShell_Rotary.png");
    click(shell->skbManifold);
    shell->grab().save(out + "/MainShell_Manifold.png");
    GolbalCtrl->Language = "Japanese";
    shell->ApplySettingsChanges(true, false, false);
    click(shell->skbBranch);
    SendMouseMove(shell->skbNew);
    QTest::qWait(200);
    shell->grab().save(out + "/MainShell_Japanese.png");
}

// Without an update address the Update button is off and its hint says why
// instead of offering downloads.
TEST_F(MainShell, TheUpdateButtonSaysWhyItIsOffWithoutAnAddress)
{
    // The empty value replaces the address in the folder's system settings before the window reads
    // them.
    start({{"WSDLLocation_qpw", ""}});
    EXPECT_FALSE(shell->skbUpdate->isEnabled());
    EXPECT_EQ(shell->skbUpdate->toolTip(), "No update address is set (System.ini, [System] WSDLLocation_qpw), so "
                                           "updates cannot be downloaded");
    // Screen readers take this text, so it must give the same reason as the tool tip.
    EXPECT_EQ(shell->skbUpdate->accessibleDescription(), shell->skbUpdate->toolTip());
}
