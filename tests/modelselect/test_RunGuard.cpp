// The wizard in the main window: clicks on New, History and Close queued
// while its calculation runs are refused, and the result arrives whole.
#include "../framework/test_ProgramFolder.h"
#include "../ctrl/CtrlFixture.h"
#include "QueuedClicks.h"
#include "UComponentUnit.h"
#include "UFrmMainShell.h"
#include "UFrmModelSelect.h"
#include "UGolbalCtrl.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Selecting the old text first makes the typed keys replace it. Sending real key events to the
// line edit, rather than setting the text, takes the same path as a user's typing.
void Type(QComboBox *c, const QString &text)
{
    c->setFocus();
    c->lineEdit()->selectAll();
    QTest::keyClicks(c->lineEdit(), text);
}

void Click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); }

} // namespace

TEST(WizardRunInMainWindow, QueuedNewHistoryAndCloseAreRefusedAndTheResultArrives)
{
    TProgramFolder folder({{"UnitFreedom", "1"}});
    // The link has to be in the program folder before the wizard is made: without the library it
    // opens with its calculation buttons disabled.
    QFile::link(QStringLiteral(CRV_BIN_DIR "/libTolm1.so"), folder.Path("libTolm1.so"));
    MessageCapture messages;
    RegisterModelSelectScreen();
    auto shell = std::make_unique<TFrmMainShell>();
    ASSERT_FALSE(shell->StartFailed());
    shell->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shell.get()));
    Click(shell->skbModel);
    Click(shell->skbNew);
    // A QPointer turns null when its widget is destroyed, so the check after the run can tell
    // whether a queued click freed the wizard.
    QPointer<TFrmModelSelect> w = qobject_cast<TFrmModelSelect *>(shell->HostedScreen.data());
    ASSERT_NE(w, nullptr);

    QTest::mouseClick(w->sbCirNext, Qt::LeftButton);
    Type(w->cboStorke, "100");
    Type(w->cboStrokeTime, "1");
    Type(w->cboSupply, "0.5");
    QTest::mouseClick(w->sbConSelectNext, Qt::LeftButton);
    QTest::mouseClick(w->sbCylNext, Qt::LeftButton);
    QTest::mouseClick(w->sbValNext, Qt::LeftButton);
    ASSERT_EQ(w->nbMainSecondTop->currentIndex(), TFrmModelSelect::pgPipSeries)
        << messages.Messages.join('\n').toStdString();
    {
        // This must be set up before the click on Next, because the calculation runs inside that
        // mouseClick call.
        TQueuedClicks queued(w, {shell->skbNew, shell->skbHistory, shell->TitleButtons[0]},
                             [&] { shell->close(); });
        QTest::mouseClick(w->sbPipNext, Qt::LeftButton);
        // Without these two checks the test could pass with nothing having been tried during the
        // run.
        EXPECT_GE(queued.Runs, 1);
        EXPECT_TRUE(queued.ScreenRunning);
    }
    // Events still waiting get their turn here, so a click that was merely postponed shows its
    // effect before the checks below.
    QCoreApplication::processEvents();
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(shell->HostedScreen.data(), w.data());
    EXPECT_TRUE(shell->isVisible());
    EXPECT_EQ(w->nbMainSecondTop->currentIndex(), TFrmModelSelect::pgResult);
    EXPECT_FALSE(w->ediResSelCyl->text().isEmpty());
    EXPECT_FALSE(w->ediResSelPip->text().isEmpty());
    EXPECT_GT(w->sbFullStrokeRes->CurNum, 0.0);
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join('\n').toStdString();

    shell->CloseConfirmed = true;
    shell->close();
    shell.reset();
    // This global outlives the window, so it is put back for the tests that follow in the same
    // process.
    OperateMode = 0;
}
