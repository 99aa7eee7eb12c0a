/*
 * Checks the common dialog frame with its hint line, title dragging and help, and then the small
 * window that shows the steps of a calculation, all without the main window. Most help tests point
 * the program at a temporary folder with SetExeDir, write the pages they need there and catch the
 * page that would open; one lets the real help window show. The last two tests ask TGolbalCtrl for
 * its topics and look for their pages in the delivered English book. Where a test puts a local
 * object into the global GolbalCtrl, it sets the pointer back to null before that object dies.
 */
#include "UAppPaths.h"
#include "UComponentUnit.h"
#include "UFrmCalState.h"
#include "UFrmShell.h"
#include "UGolbalCtrl.h"
#include "UMessageText.h"
#include "UXMLLan.h"
#include "TestSupport.h"
#include "test_ShellSupport.h"

#include <QApplication>
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QMenu>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTest>
#include <gtest/gtest.h>

TEST(FrmShell, FrameFollowsTheDialogsSize)
{
    TFrmShell dlg;
    EXPECT_EQ(dlg.size(), QSize(564, 423));
    dlg.resize(300, 200);
    dlg.show();
    // The button keeps 28 pixels from the right edge: 300 - 28 = 272.
    EXPECT_EQ(dlg.CloseButton->geometry().topLeft(), QPoint(272, 15));
    EXPECT_EQ(dlg.CloseButton->parentWidget(), dlg.panTop);
    EXPECT_EQ(dlg.CloseButton->SkinButtonStyle(), sbsClose);
    EXPECT_EQ(dlg.panTop->geometry(), QRect(0, 0, 300, 35));
    EXPECT_EQ(dlg.imaTopL->width(), 9);
    EXPECT_EQ(dlg.imaTopR->geometry(), QRect(248, 0, 52, 35));
    EXPECT_EQ(dlg.panDown->geometry(), QRect(0, 178, 300, 22));
    // The client area is what the frame leaves: 300 - 2 * 6 = 288 wide and 200 - 35 - 22 = 143
    // high, starting right below the title.
    EXPECT_EQ(dlg.panClient->geometry(), QRect(6, 35, 288, 143));
    EXPECT_EQ(dlg.labHint->pos(), QPoint(13, 4));
    EXPECT_EQ(dlg.panClient->palette().color(QPalette::Window), QColor(212, 208, 200));
    // Rounded corners: the corner pixels are cut away, the edges stay.
    const QRegion mask = dlg.mask();
    EXPECT_FALSE(mask.contains(QPoint(0, 0)));
    // Coordinates start at 0, so (299, 199) is the last pixel of a 300 x 200 dialog.
    EXPECT_FALSE(mask.contains(QPoint(299, 199)));
    EXPECT_TRUE(mask.contains(QPoint(150, 0)));
    EXPECT_TRUE(mask.contains(QPoint(0, 100)));
    for (const char *piece : {"TopL", "TopC", "TopR", "DownL", "DownC", "DownR", "Left", "Right"})
        EXPECT_FALSE(ShellSkinBitmap(piece).isNull()) << piece;
    // The same size as the top right corner laid out above, so the picture is neither stretched
    // nor cut.
    EXPECT_EQ(ShellSkinBitmap("TopR").size(), QSize(52, 35));
}

TEST(FrmShell, CloseButtonClosesButNoOtherSkinStyle)
{
    TFrmShell dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // A help-style button routed to the close handler does nothing.
    auto *other = new TSkinButton(dlg.panTop);
    other->SetSkinButtonStyle(sbsHelp);
    // The handler gets its sender as an argument and goes by that button's style, so the same call
    // can close the dialog or do nothing.
    QObject::connect(other, &TSkinButton::clicked, &dlg, [&] { dlg.CloseButtonClick(other); });
    other->move(10, 10);
    // A child added to a window already on the screen stays hidden until it is shown itself.
    other->show();
    QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(dlg.isVisible());
    QTest::mouseClick(dlg.CloseButton, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(dlg.isVisible());
}

TEST(FrmShell, HintLineShowsTheHintOfTheControlUnderTheMouse)
{
    TXMLLan lan(QStringLiteral(CRV_SOURCE_DIR "/data/Language/English.xml"));
    TFrmShell dlg;
    auto *a = new QLabel(QStringLiteral("a"), dlg.panClient);
    a->setGeometry(10, 10, 60, 20);
    SetControlHint(a, QStringLiteral("first hint"));
    auto *b = new QLabel(QStringLiteral("b"), dlg.panClient);
    b->setGeometry(10, 50, 60, 20);
    SetControlHint(b, QStringLiteral("second hint"));
    // Called when both labels exist and have their hints. It is given the popup menu and the hint
    // handler along with the dialog.
    lan.ApplyFormTexts(&dlg, dlg.PopupMenu1, dlg.HintHandler());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    SendMouseMove(a);
    EXPECT_EQ(dlg.labHint->text(), QStringLiteral("first hint"));
    SendMouseMove(b);
    EXPECT_EQ(dlg.labHint->text(), QStringLiteral("second hint"));
    // The help menu takes the language's caption.
    EXPECT_EQ(dlg.PopHelp->text(), lan.GetFormText("FrmMainShell", "sbkHelp.Caption"));
}

TEST(FrmShell, TitleDragsTheWindowWithTheLeftButtonOnly)
{
    TFrmShell dlg;
    dlg.move(100, 100);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    const QPoint start = dlg.pos();
    // The grabbed point in screen coordinates, taken before anything moves; all offsets below
    // count from it.
    const QPoint grab = dlg.imaTopC->mapToGlobal(QPoint(3, 3));
    // Sends the event straight to the title picture. The local position is worked out anew each
    // time, since the window moves under the mouse: after a drag by (40, 25) the mouse is at (3,
    // 3) of the picture again.
    auto send = [&](QEvent::Type type, Qt::MouseButton button, QPoint offset) {
        const QPoint global = grab + offset;
        // On release, Qt reports the buttons still held, so the list is empty there, while press
        // and move carry the button.
        QMouseEvent e(type, dlg.imaTopC->mapFromGlobal(global), global, button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
        QApplication::sendEvent(dlg.imaTopC, &e);
    };
    send(QEvent::MouseButtonPress, Qt::RightButton, {});
    send(QEvent::MouseMove, Qt::RightButton, {40, 25});
    EXPECT_EQ(dlg.pos(), start);
    send(QEvent::MouseButtonRelease, Qt::RightButton, {40, 25});

    send(QEvent::MouseButtonPress, Qt::LeftButton, {});
    send(QEvent::MouseMove, Qt::LeftButton, {40, 25});
    EXPECT_EQ(dlg.pos(), start + QPoint(40, 25));
    send(QEvent::MouseButtonRelease, Qt::LeftButton, {40, 25});
    // The drag has ended with the release. If it had not, the window would now be at start + (90,
    // 90).
    send(QEvent::MouseMove, Qt::NoButton, {90, 90});
    EXPECT_EQ(dlg.pos(), start + QPoint(40, 25));
}

TEST(FrmShell, HelpKeyOpensTheLanguagesHelpOrTheEnglishOne)
{
    QTemporaryDir dir;
    // The folder is empty at first, so the test decides which books exist and adds them step by
    // step.
    SetExeDir(dir.path());
    TUrlCatcher urls;
    TMessageCatcher messages;
    TFrmShell dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));

    // No help at all: the message, nothing opened.
    QTest::keyClick(&dlg, Qt::Key_F1);
    EXPECT_TRUE(urls.Opened.isEmpty());
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_EQ(messages.Texts.first(), MessageText("MSG0037"));
    EXPECT_EQ(messages.Types.first(), mtWarning);

    // Only the English book: any language falls back to it.
    WriteHelpPage(dir.path(), "English", "index.html");
    EXPECT_EQ(HelpBookFolder("German"), dir.path() + "/Help/English/");
    QTest::keyClick(&dlg, Qt::Key_F1);
    ASSERT_EQ(urls.Opened.size(), 1);
    EXPECT_EQ(urls.Opened.last(), dir.path() + "/Help/English/index.html");
    // The dialog remembers the folder of the book it used, not the page.
    EXPECT_EQ(dlg.HelpFile, dir.path() + "/Help/English/");

    // A language with its own book, a topic with and without its page.
    WriteHelpPage(dir.path(), "German", "index.html");
    WriteHelpPage(dir.path(), "German", "1007.html");
    // German has a page for 1007. No book here has one for 1008, so the next call opens the
    // contents of the German book and still reports success.
    EXPECT_TRUE(OpenHelpBook("German", 1007));
    EXPECT_EQ(urls.Opened.last(), dir.path() + "/Help/German/1007.html");
    EXPECT_TRUE(OpenHelpBook("German", 1008));
    EXPECT_EQ(urls.Opened.last(), dir.path() + "/Help/German/index.html");
    // The only message is still the one from the first key press.
    EXPECT_EQ(messages.Texts.size(), 1);
}

TEST(FrmCalState, StepsChangeCaptionStyleAndPicture)
{
    TFrmCalState w;
    EXPECT_EQ(w.size(), QSize(266, 142));
    ASSERT_EQ(w.ImageList.size(), 2);
    EXPECT_EQ(w.ImageList[0].size(), QSize(32, 32));
    // If the two pictures were alike, the picture checks below would prove nothing.
    EXPECT_NE(w.ImageList[0].toImage(), w.ImageList[1].toImage());
    EXPECT_EQ(w.Panel2->height(), 25);
    w.show();

    auto picture = [](QLabel *l) { return l->pixmap().toImage(); };
    // Step 0 means LabPara with ImgCon, step 1 LabCal with ImgResult. State 1 makes the caption
    // italic, underlined and dark blue, state 0 plain again. The row {0, 0, 1, false, 1} thus
    // makes the first caption plain and shows the second picture beside it.
    struct Case { int step, state, picture; bool italic; int shows; };
    // Input prepared, results read, end: the calls the screens make.
    const Case cases[] = {
        {0, 1, 0, true, 0}, {1, 0, 0, false, 0}, {0, 0, 1, false, 1}, {1, 1, 0, true, 0},
        {1, 0, 1, false, 1},
    };
    // The window is not reset between the rows, so the third row also shows that the first one can
    // be undone.
    for (const Case &c : cases) {
        w.SetStepState(c.step, c.state, c.picture);
        QLabel *label = c.step == 0 ? w.LabPara : w.LabCal;
        QLabel *image = c.step == 0 ? w.ImgCon : w.ImgResult;
        EXPECT_EQ(label->font().italic(), c.italic) << c.step << c.state;
        EXPECT_EQ(label->font().underline(), c.italic) << c.step << c.state;
        // Compares two truth values: the caption is dark blue exactly when it is italic.
        EXPECT_EQ(label->palette().color(QPalette::WindowText) == QColor(0, 0, 128), c.italic);
        EXPECT_EQ(picture(image), w.ImageList[c.shows].toImage()) << c.step << c.state;
    }

    // A state or picture outside the range leaves that part alone.
    w.SetStepState(0, 1, 1);
    w.SetStepState(0, 7, 9);
    // State 7 and picture 9 do not exist, so the italics and the second picture from the call
    // before remain.
    EXPECT_TRUE(w.LabPara->font().italic());
    EXPECT_EQ(picture(w.ImgCon), w.ImageList[1].toImage());

    // Another step changes nothing but still lets pending events run.
    const QFont before = w.LabCal->font();
    bool ran = false;
    // A queued call runs only when events are processed. Nothing else does that before the check,
    // so ran can become true only inside SetStepState.
    QMetaObject::invokeMethod(&w, [&] { ran = true; }, Qt::QueuedConnection);
    w.SetStepState(2, 1, 0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(w.LabCal->font(), before);
    EXPECT_EQ(picture(w.ImgResult), w.ImageList[1].toImage());
}

TEST(FrmCalState, TheProgramsVariableIsClearedWithItsWindow)
{
    FrmCalState = new TFrmCalState;
    // The destructor has to clear the global variable itself, as delete leaves the pointer's value
    // behind.
    delete FrmCalState;
    EXPECT_EQ(FrmCalState, nullptr);
}

TEST(FrmCalState, TakesItsTextsAndMarksTheStepsBeforeAServiceCall)
{
    TGolbalCtrl ctrl;
    // Set before the window is built, because its constructor takes the captions from the language
    // file held here.
    GolbalCtrl = &ctrl;
    ctrl.XMLLan = std::make_unique<TXMLLan>(QStringLiteral(CRV_SOURCE_DIR "/data/Language/German.xml"));
    {
        TFrmCalState w;
        EXPECT_EQ(w.LabPara->text(), ctrl.XMLLan->GetFormText("FrmCalState", "LabPara.Caption"));
        EXPECT_EQ(w.labTitle->text(), ctrl.XMLLan->GetFormText("FrmCalState", "labTitle.Caption"));
        // The window hooks itself in when it is built, so whoever makes the service call needs to
        // know only the control object.
        ASSERT_TRUE(ctrl.MarkServiceSteps);
        // Puts the first step into the opposite state, so that the change made by the hook can be
        // seen.
        w.SetStepState(0, 1, 0);
        ctrl.MarkServiceSteps();
        EXPECT_FALSE(w.LabPara->font().italic());
        EXPECT_EQ(w.ImgCon->pixmap().toImage(), w.ImageList[1].toImage());
        EXPECT_TRUE(w.LabCal->font().italic());
        EXPECT_EQ(w.ImgResult->pixmap().toImage(), w.ImageList[0].toImage());
    }
    // The window takes its hook out when it is destroyed; a call left behind would reach into a
    // dead window.
    EXPECT_FALSE(ctrl.MarkServiceSteps);
    GolbalCtrl = nullptr;
}

TEST(FrmShell, HelpMenuOpensTheTopicOfTheCurrentPage)
{
    QTemporaryDir dir;
    SetExeDir(dir.path());
    WriteHelpPage(dir.path(), "Japanese", "index.html");
    WriteHelpPage(dir.path(), "Japanese", "1045.html");
    TGolbalCtrl ctrl;
    GolbalCtrl = &ctrl;
    ctrl.Language = "Japanese";
    TUrlCatcher urls;
    TMessageCatcher messages;
    TFrmShell dlg;
    // Set after the dialog is built, since the topic is read when the menu entry is chosen.
    ctrl.HelpContext = 1045;
    dlg.PopHelp->trigger();
    ASSERT_EQ(urls.Opened.size(), 1);
    EXPECT_EQ(urls.Opened.last(), dir.path() + "/Help/Japanese/1045.html");
    ctrl.HelpContext = 0;
    dlg.PopHelp->trigger();
    EXPECT_EQ(urls.Opened.last(), dir.path() + "/Help/Japanese/index.html");
    // A one-language English edition running in Japanese: F1 does nothing.
    ctrl.VersionInfo = 3;
    dlg.ActionHotKey->trigger();
    // The count is unchanged and no warning came either: the key is ignored, not answered with a
    // message.
    EXPECT_EQ(urls.Opened.size(), 2);
    EXPECT_TRUE(messages.Texts.isEmpty());
    GolbalCtrl = nullptr;
}

// The help shows in the program's own window, no browser needed; a topic the
// language's book lacks comes from the English book.
TEST(FrmShell, HelpShowsInTheProgramsWindowWithEnglishPagesAsFallback)
{
    QTemporaryDir dir;
    SetExeDir(dir.path());
    const QString english = dir.path() + "/Help/English/";
    // QFile::copy creates no folders, so the path has to exist first.
    QDir().mkpath(english);
    // Delivered pages are copied here because the test checks their title and text.
    for (const char *name : {"index.html", "1000.html"})
        QFile::copy(QStringLiteral(CRV_SOURCE_DIR "/data/Help/English/") + name, english + name);
    WriteHelpPage(dir.path(), "German", "index.html");

    ASSERT_TRUE(OpenHelpBook("German", 1000));
    auto *window = qobject_cast<QTextBrowser *>(HelpWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // The German book exists but lacks this page, so only the page comes from the English one; the
    // next call finds the German contents.
    EXPECT_EQ(window->source().toLocalFile(), english + "1000.html");
    EXPECT_EQ(window->windowTitle(), "Crv help: the main window");
    EXPECT_TRUE(window->toPlainText().contains("The main window"));
    ASSERT_TRUE(OpenHelpBook("German", 0));
    // A second call loads the new page into the window already open.
    EXPECT_EQ(HelpWindow(), window);
    EXPECT_EQ(window->source().toLocalFile(), dir.path() + "/Help/German/index.html");

    if (const QString out = qEnvironmentVariable("CRV_SHELL_SHOTS"); !out.isEmpty()) {
        OpenHelpBook("English", 1000);
        QTest::qWait(100);
        window->grab().save(out + "/HelpWindow.png");
    }
    window->close();
    // The closed window is deleted by a posted event. No event loop runs here, so the event is
    // delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(HelpWindow(), nullptr);
}

// Every help topic the built screens set has an English page.
TEST(FrmShell, EveryHelpTopicInUseHasAnEnglishPage)
{
    // The fields stand in the order of SetHelpContext's arguments.
    struct Use { int screen, mode, page, subPage; };
    const Use uses[] = {{1, 0, 0, 0}, {6, 0, 0, 0}, {6, 0, 0, 1}, {8, 0, 0, 0}, {8, 0, 1, 0},
                        {8, 0, 2, 0}, {9, 0, 0, 0}, {10, 0, 0, 0}};
    TGolbalCtrl ctrl;
    for (const Use &u : uses) {
        // Cleared for each row, so that the topic of the row before cannot pass for this one.
        ctrl.ClearHelpContext();
        ctrl.SetHelpContext(u.screen, u.mode, u.page, u.subPage);
        ASSERT_GT(ctrl.HelpContext, 0) << u.screen;
        EXPECT_TRUE(QFileInfo::exists(QStringLiteral(CRV_SOURCE_DIR "/data/Help/English/%1.html").arg(ctrl.HelpContext)))
            << ctrl.HelpContext;
    }
}

// Every topic any screen page can set has an English page, and the contents link only to pages
// that exist. Topic 0 (no topic) opens the contents.
TEST(FrmShell, EveryHelpTopicOfEveryScreenPageHasAnEnglishPage)
{
    const QString book = QStringLiteral(CRV_SOURCE_DIR "/data/Help/English/");
    TGolbalCtrl ctrl;
    QSet<int> topics;
    // Runs through 13 * 5 * 7 * 5 = 2275 combinations, many of which need not stand for a real
    // page.
    for (int screen = 1; screen <= 13; ++screen)
        for (int mode = 0; mode <= 4; ++mode)
            for (int page = 0; page <= 6; ++page)
                for (int subPage = 0; subPage <= 4; ++subPage) {
                    // -1 marks a combination that sets no topic; it is left out, while 0 counts as
                    // a topic.
                    ctrl.HelpContext = -1;
                    ctrl.SetHelpContext(screen, mode, page, subPage);
                    if (ctrl.HelpContext >= 0)
                        topics.insert(ctrl.HelpContext);
                }
    // A lower limit, so that the loops below cannot pass just because hardly any topic was found.
    EXPECT_GE(topics.size(), 60);
    for (int topic : topics) {
        const QString name = topic == 0 ? QStringLiteral("index.html") : QStringLiteral("%1.html").arg(topic);
        EXPECT_TRUE(QFileInfo::exists(book + name)) << topic;
    }

    QFile index(book + QStringLiteral("index.html"));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QString contents = QString::fromUtf8(index.readAll());
    QSet<QString> linked;
    // Takes the target up to the closing quote or a #: 1000.html#top gives 1000.html, and a link
    // that starts with # is passed over.
    for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral("href=\"([^\"#]+)")).globalMatch(contents)) {
        linked.insert(m.captured(1));
        EXPECT_TRUE(QFileInfo::exists(book + m.captured(1))) << m.captured(1).toStdString();
    }
    // The other direction: each topic with a page of its own must also be reachable from the
    // contents.
    for (int topic : topics) {
        if (topic > 0) {
            EXPECT_TRUE(linked.contains(QStringLiteral("%1.html").arg(topic))) << topic;
        }
    }
}
