// The manifold screen from the main window: New through the station-count
// dialog, Cancel back to the main page.
#include "../framework/test_ProgramFolder.h"
#include "UCommUnit.h"
#include "UComponentUnit.h"
#include "UFrmMainShell.h"
#include "UFrmManifold.h"
#include "UInputNum.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// Clicks through the main window as a user would: the manifold category, New, 4 in the
// station-count dialog, then Cancel. The dialog is modal and holds up the click on New, so a timer
// started beforehand answers it from inside the dialog's own event loop. The checks then follow
// the hosted screen, the window's title and the page index, which goes from 1 back to 0.
TEST(ManifoldFromMainWindow, NewMakesTheScreenWithTheChosenCountAndCancelLeavesIt)
{
    TProgramFolder folder;
    SetMessageDlgHook([](const QString &, const QString &, TMsgDlgType, TMsgDlgButtons) { return int(mrOk); });
    RegisterManifoldScreen();
    auto shell = std::make_unique<TFrmMainShell>();
    ASSERT_FALSE(shell->StartFailed());
    shell->show();
    QTest::mouseClick(shell->skbManifold, Qt::LeftButton, {}, QPoint(5, 5));
    // the station-count dialog: 4 stations, OK
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer] {
        if (auto *d = qobject_cast<TFrmInputNum *>(QApplication::activeModalWidget()); d && d->isVisible()) {
            // Stopped before OK is pressed, so no later tick answers the dialog again. deleteLater
            // is used because the timer is still emitting its signal here.
            timer->stop();
            timer->deleteLater();
            d->speNum->setValue(4);
            QTest::mouseClick(d->BtnOk, Qt::LeftButton);
        }
    });
    timer->start();
    QTest::mouseClick(shell->skbNew, Qt::LeftButton, {}, QPoint(5, 5));
    auto *screen = qobject_cast<TFrmManifold *>(shell->HostedScreen.data());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->StationCount(), 4);
    EXPECT_EQ(shell->nbMainShell->currentIndex(), 1);
    EXPECT_TRUE(screen->isVisible());
    // The window's title names the screen, as for every other category.
    EXPECT_EQ(shell->labMainSubTitle->text(), shell->labMainTitle->text() + "-" + shell->labContent1->text() + "-" +
                                                  shell->labContent->text());
    EXPECT_FALSE(shell->labContent->text().isEmpty());
    QTest::mouseClick(screen->BtnCancle_Input, Qt::LeftButton);
    EXPECT_EQ(shell->nbMainShell->currentIndex(), 0);
    EXPECT_FALSE(screen->isVisible());

    shell->CloseConfirmed = true;
    shell->close();
    shell.reset();
    // The screen maker, the dialog factory and the message hook live outside the shell, so they
    // are cleared once it is gone, for the tests that follow.
    SetScreenMaker(6, {});
    TFrmInputNum::ScreenFactory = nullptr;
    SetMessageDlgHook(nullptr);
}
