// The special-function screen from the real main window: History, alone and
// after New, opens a case through the screen's one open and refuses a number
// outside its box by its key.
#include "../framework/test_ProgramFolder.h"
#include "RecordLimits.h"
#include "UCommUnit.h"
#include "UDesignFileUi.h"
#include "UFrmInterStop.h"
#include "UFrmMainShell.h"

#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

// Drives the main window with mouse clicks while global hooks answer its dialogs: each request for
// a file name gets the path of the same prepared case, and what is shown lands in two lists.
// History is tried first before New has been used, then again after New has put up a screen and
// Cancel has led back to page 0. Both tries must report the same key and leave the shell on page
// 0, while the plain message hook stays silent throughout.
TEST(InterStopFromMainWindow, HistoryAndTheNewScreenRefuseANumberOutsideItsBox)
{
    TProgramFolder folder;
    QStringList messages;
    SetMessageDlgHook([&messages](const QString &msg, const QString &, TMsgDlgType, TMsgDlgButtons) {
        messages << msg;
        return int(mrOk);
    });
    const QString file = WriteScrambledCase(folder.Path("hostile.IntStop"),
                                            ThirdSetText("fuzz_screens-interstop-pressure-curnum-90.IntStop"));
    QStringList named;
    InterStopDesignFileUi = [&](QWidget *) {
        TDesignFileUi ui;
        ui.AskOpenName = [&file](const QString &) { return file; };
        ui.ShowMessage = [&named](const QString &key) { named << key; };
        // Joins key and values into one string, so key MSGFILEVALUE with one value gives
        // "MSGFILEVALUE:" followed by that value.
        ui.ShowMessageValues = [&named](const QString &key, const QStringList &v) { named << key + ':' + v.join(','); };
        return ui;
    };
    RegisterInterStopScreen();
    auto shell = std::make_unique<TFrmMainShell>();
    ASSERT_FALSE(shell->StartFailed());
    shell->show();
    QTest::mouseClick(shell->skbInterStop, Qt::LeftButton, {}, QPoint(5, 5));

    QTest::mouseClick(shell->skbHistory, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(named, QStringList{"MSGFILEVALUE:BtnSupplyPressure_Input.CurNum"});
    EXPECT_EQ(shell->nbMainShell->currentIndex(), 0);

    named.clear();
    QTest::mouseClick(shell->skbNew, Qt::LeftButton, {}, QPoint(5, 5));
    auto *fresh = qobject_cast<TFrmInterStop *>(shell->HostedScreen.data());
    ASSERT_TRUE(fresh);
    EXPECT_EQ(shell->nbMainShell->currentIndex(), 1);
    QTest::mouseClick(fresh->BtnCancel_SelectType, Qt::LeftButton);
    ASSERT_EQ(shell->nbMainShell->currentIndex(), 0);
    QTest::mouseClick(shell->skbHistory, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(named, QStringList{"MSGFILEVALUE:BtnSupplyPressure_Input.CurNum"});
    EXPECT_EQ(shell->nbMainShell->currentIndex(), 0);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();

    shell->CloseConfirmed = true;
    shell->close();
    // The hooks capture locals by reference, so the shell goes first and the hooks are replaced
    // before those locals end.
    shell.reset();
    SetScreenMaker(4, {});
    InterStopDesignFileUi = [](QWidget *parent) { return StandardDesignFileUi(parent); };
    SetMessageDlgHook(nullptr);
}
