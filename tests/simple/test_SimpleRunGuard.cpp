// The simple screen in the main window: clicks on New, History and Close
// queued while it calculates are refused (New used to free the running
// screen), and the result arrives whole.
#include "../framework/test_ProgramFolder.h"
#include "../ctrl/CtrlFixture.h"
#include "QueuedClicks.h"
#include "UComponentUnit.h"
#include "UFrmMainShell.h"
#include "UFrmModelSelect.h"
#include "UFrmStandardCharaSimple.h"
#include "UGolbalCtrl.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Selecting the whole text first makes the typed keys replace what the box holds; the focus stays
// in the box afterwards.
void Type(QComboBox *c, const QString &text)
{
    c->setFocus();
    c->lineEdit()->selectAll();
    QTest::keyClicks(c->lineEdit(), text);
}

void Click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); }

} // namespace

TEST(SimpleRunInMainWindow, QueuedNewHistoryAndCloseAreRefusedAndTheResultArrives)
{
    // Declared before the shell, so the folder and the message capture outlive it even when an
    // ASSERT leaves the test early.
    TProgramFolder folder({{"UnitFreedom", "1"}});
    QFile::link(QStringLiteral(CRV_BIN_DIR "/libTolm1.so"), folder.Path("libTolm1.so"));
    MessageCapture messages;
    RegisterStandardCharaSimpleScreen();
    auto shell = std::make_unique<TFrmMainShell>();
    ASSERT_FALSE(shell->StartFailed());
    shell->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shell.get()));
    Click(shell->skbModelSimple);
    Click(shell->skbNew);
    // The QPointer turns null if the screen is deleted, so the check after the run can detect that
    // without touching freed memory.
    QPointer<TFrmStandardCharaSimple> s = qobject_cast<TFrmStandardCharaSimple *>(shell->HostedScreen.data());
    ASSERT_NE(s, nullptr);
    TFrmModelSelect &w = *s->Engine;

    Type(w.cboStorke, "100");
    Type(w.cboStrokeTime, "1");
    // The supply pressure sits in the locked condition block, so Change has to open it before the
    // value is typed.
    QTest::mouseClick(s->sbChange, Qt::LeftButton);
    Type(w.cboSupply, "0.5");
    QTest::mouseClick(s->sbStarts, Qt::LeftButton);
    QTest::mouseClick(s->sbSolNext, Qt::LeftButton);
    QTest::mouseClick(s->sbPipNext, Qt::LeftButton);
    ASSERT_EQ(s->SeriesStep(), 3) << messages.Messages.join('\n').toStdString();
    {
        // The braces end the life of queued before the remaining events are processed.
        TQueuedClicks queued(s, {shell->skbNew, shell->skbHistory, shell->TitleButtons[0]},
                             [&] { shell->close(); });
        QTest::mouseClick(s->sbCalConReturn, Qt::LeftButton);
        // Without these two checks the test could pass with no click having arrived during the
        // calculation.
        EXPECT_GE(queued.Runs, 1);
        EXPECT_TRUE(queued.ScreenRunning);
    }
    // Events still posted are handled here, so a late close would show in the checks below.
    QCoreApplication::processEvents();
    ASSERT_FALSE(s.isNull());
    EXPECT_EQ(shell->HostedScreen.data(), s.data());
    EXPECT_TRUE(shell->isVisible());
    EXPECT_EQ(s->nbStandardCharaSimple->currentIndex(), TFrmStandardCharaSimple::pgSecond);
    EXPECT_FALSE(s->ediResSelCyl_Dis->text().isEmpty());
    EXPECT_EQ(s->ediResSelCyl_Dis->text(), w.ediResSelCyl->text());
    EXPECT_GT(s->sbFullStrokeRes_Dis->CurNum, 0.0);
    EXPECT_TRUE(s->sbDetail->isEnabled());
    // No message may appear at all, so the refusals have to be silent too.
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join('\n').toStdString();

    shell->CloseConfirmed = true;
    shell->close();
    shell.reset();
    // OperateMode is global and would otherwise carry over into later tests of the same process.
    OperateMode = 0;
}
