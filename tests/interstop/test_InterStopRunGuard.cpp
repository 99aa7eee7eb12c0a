// Clicks queued while the special-function screen calculates reach no
// window; the run's results arrive whole.
#include "InterStopFixture.h"
#include "QueuedClicks.h"

#include <QStackedWidget>
#include <gtest/gtest.h>

namespace {

// Starts a calculation with clicks queued for a second window, then checks that none of them
// arrived and that the result page is filled.
class InterStopRunGuard : public InterStopFixture
{
};

} // namespace

TEST_F(InterStopRunGuard, InputQueuedDuringTheRunIsRefused)
{
    TFrmInterStop &s = StandardCase();
    TStandInShell shell;
    {
        TQueuedClicks queued(&s, shell.Targets());
        QTest::mouseClick(s.BtnCalc_Page2, Qt::LeftButton);
        // Without a run seen here, the zero clicks below would prove nothing.
        EXPECT_GE(queued.Runs, 1);
        EXPECT_TRUE(queued.ScreenRunning);
    }
    // Delivers what still waits, so a click merely postponed is counted too.
    QCoreApplication::processEvents();
    EXPECT_EQ(shell.Clicks, 0);
    ASSERT_EQ(s.nbInterStop->currentIndex(), TFrmInterStop::pgResult) << Messages.join(',').toStdString();
    EXPECT_GT(s.BtnFullStrokeRes->CurNum, 0.0);
    EXPECT_FALSE(s.EdtFullStrokeRes->text().isEmpty());
}
