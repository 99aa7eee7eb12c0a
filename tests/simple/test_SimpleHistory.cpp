// The simple screen through the main window: New of the standard-circuit
// category, the calculation, Save, Cancel, then History with the same case
// back on the detail page; a refused file leaves the main page.
#include "../selection/ShockScreenFixture.h"
#include "UCalcWizRec.h"
#include "UFrmModelSelect.h"
#include "UFrmStandardCharaSimple.h"
#include "UDesignFileUi.h"

#include <QProgressBar>
#include <QStackedWidget>

// Drives the simple screen from the main window and checks that a case survives the way out to a
// file and back. SetUp registers the screen and replaces the file dialogs with callbacks that
// answer from one shared fileName, so a save and the next History meet at the same file. SaveCase
// walks the pages to a result, saves, cancels and hands back the values that the History tests
// compare with the reopened case. The other tests queue clicks during a calculation, and take an
// absorber from the shock screen. The screens are reached through globals, which are read again
// after each New or History.
class SimpleHistory : public ShockScreen
{
protected:
    void SetUp() override
    {
        start();
        QFile::link(QStringLiteral(CRV_BIN_DIR "/libTolm1.so"), folder->Path("libTolm1.so"));
        RegisterStandardCharaSimpleScreen();
        // Kept without an extension: the save callback returns it as it is, while the open
        // callback and the checks add ".Sim". For "case", Save is therefore expected to produce
        // "case.Sim".
        fileName = folder->Path("case");
        SimpleFileUi = [this](QWidget *) {
            TDesignFileUi ui;
            ui.AskSaveName = [this](const QString &) { return fileName; };
            ui.AskOpenName = [this](const QString &) { return fileName + ".Sim"; };
            ui.ConfirmOverwrite = [](const QString &) { return true; };
            // Records the key itself, not its translated text, so a test can compare with
            // "MSG0032" directly.
            ui.ShowMessage = [this](const QString &key) { messages.Messages << key; };
            return ui;
        };
    }
    void TearDown() override
    {
        // The installed callbacks capture this fixture, so they are replaced before it is
        // destroyed; otherwise a later screen could call into a dead object.
        SimpleFileUi = [](QWidget *parent) { return StandardDesignFileUi(parent); };
        ShockScreen::TearDown();
        SetScreenMaker(8, {});
        OperateMode = 0;
    }

    // A case calculated, saved and closed: its cylinder and stroke time.
    std::pair<QString, double> SaveCase()
    {
        click(shell->skbModelSimple);
        click(shell->skbNew);
        TFrmStandardCharaSimple *s = FrmStandardCharaSimple;
        // EXPECT with a plain return, because ASSERT cannot be used in a function that returns a
        // value. The empty pair makes the caller stop at its check of the cylinder name.
        EXPECT_NE(s, nullptr);
        if (!s)
            return {};
        EXPECT_EQ(shell->nbMainShell->currentIndex(), 1);
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(s->nbStandardCharaSimple->currentIndex(), TFrmStandardCharaSimple::pgSecond);
        TModelSelectEngine &w = *s->Engine;
        typeInto(w.cboStorke, "100");
        typeInto(w.cboStrokeTime, "1");
        QTest::mouseClick(s->sbStarts, Qt::LeftButton);
        QTest::mouseClick(s->sbSolNext, Qt::LeftButton);
        QTest::mouseClick(s->sbPipNext, Qt::LeftButton);
        QTest::mouseClick(s->sbCalConReturn, Qt::LeftButton);
        EXPECT_TRUE(s->sbCalSave->isEnabled()) << messages.Messages.join('|').toStdString();
        // Both results are copied before Cancel, so nothing is read from the screen once it has
        // been closed. The second value is the calculated full stroke result, not the 100 typed
        // above.
        const QString cylinder = s->ediResSelCyl_Dis->text();
        const double stroke = s->sbFullStrokeRes_Dis->CurNum;
        QTest::mouseClick(s->sbCalSave, Qt::LeftButton);
        EXPECT_TRUE(QFileInfo::exists(fileName + ".Sim"));
        QTest::mouseClick(s->sbCancel, Qt::LeftButton);
        EXPECT_EQ(shell->nbMainShell->currentIndex(), 0);
        return {cylinder, stroke};
    }
};

TEST_F(SimpleHistory, SavedCaseComesBackThroughHistory)
{
    const auto [cylinder, stroke] = SaveCase();
    ASSERT_FALSE(cylinder.isEmpty());

    click(shell->skbHistory);
    TFrmStandardCharaSimple *again = FrmStandardCharaSimple;
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(shell->nbMainShell->currentIndex(), 1);
    // Has to hold before the refused file is tried: the list is not cleared in between, and the
    // last check expects exactly one key in it.
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join('|').toStdString();
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again->nbStandardCharaSimple->currentIndex(), TFrmStandardCharaSimple::pgFourth);
    EXPECT_EQ(again->ediResSelCyl_Dis->text(), cylinder);
    // The tolerance is relative, because the value is calculated again and not just read back: a
    // result of 0.5 may differ by 5e-13.
    EXPECT_NEAR(again->sbFullStrokeRes_Dis->CurNum, stroke, 1e-12 * stroke);
    EXPECT_TRUE(again->sbCalSave->isEnabled());
    EXPECT_FALSE(shell->pbHis->isVisible());

    // A refused file: back on the main page, no screen shown.
    QFile::resize(fileName + ".Sim", 100);
    // The open callback still names the same file, now 100 bytes long, so this click meets the
    // damaged case.
    click(shell->skbHistory);
    EXPECT_EQ(shell->nbMainShell->currentIndex(), 0);
    EXPECT_EQ(messages.Messages, QStringList{"MSG0032"});
}

// New, History and Close clicked while History reads the case and
// calculates it again are refused; the case arrives whole.
TEST_F(SimpleHistory, ClicksQueuedWhileHistoryOpensAreRefused)
{
    const auto [cylinder, stroke] = SaveCase();
    ASSERT_FALSE(cylinder.isEmpty());
    // A function is passed instead of the pointer, because History replaces the screen and the
    // global must be read at the time of the call.
    QWidget *opened = historyUnderQueuedClicks([] { return FrmStandardCharaSimple; });
    TFrmStandardCharaSimple *again = FrmStandardCharaSimple;
    ASSERT_TRUE(opened && again == opened);
    EXPECT_EQ(again->nbStandardCharaSimple->currentIndex(), TFrmStandardCharaSimple::pgFourth);
    EXPECT_EQ(again->ediResSelCyl_Dis->text(), cylinder);
    EXPECT_NEAR(again->sbFullStrokeRes_Dis->CurNum, stroke, 1e-12 * stroke);
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join('|').toStdString();
}

// New, History and Close clicked and queued while the screen calculates are
// refused (New used to free the running screen); the result arrives whole.
TEST_F(SimpleHistory, ClicksQueuedWhileItCalculatesAreRefused)
{
    click(shell->skbModelSimple);
    click(shell->skbNew);
    // A QPointer becomes null when its object is deleted, so the check after the calculation can
    // tell a freed screen from a living one without touching it.
    QPointer<TFrmStandardCharaSimple> s = FrmStandardCharaSimple;
    ASSERT_NE(s, nullptr);
    TModelSelectEngine &w = *s->Engine;
    typeInto(w.cboStorke, "100");
    typeInto(w.cboStrokeTime, "1");
    QTest::mouseClick(s->sbChange, Qt::LeftButton);
    typeInto(w.cboSupply, "0.5");
    QTest::mouseClick(s->sbStarts, Qt::LeftButton);
    QTest::mouseClick(s->sbSolNext, Qt::LeftButton);
    QTest::mouseClick(s->sbPipNext, Qt::LeftButton);
    ASSERT_EQ(s->SeriesStep(), 3) << messages.Messages.join('\n').toStdString();
    {
        // Lives only in this block, around the one click that starts the calculation. Besides the
        // three buttons it is given a direct close of the main window.
        TQueuedClicks queued(s, {shell->skbNew, shell->skbHistory, shell->TitleButtons[0]},
                             [&] { shell->close(); });
        QTest::mouseClick(s->sbCalConReturn, Qt::LeftButton);
        // Shows that the queued clicks really ran during the calculation; without this the test
        // would also pass if none had been delivered.
        EXPECT_GE(queued.Runs, 1);
        EXPECT_TRUE(queued.ScreenRunning);
    }
    // Lets events that are still waiting take effect before the screen and the main window are
    // examined.
    QCoreApplication::processEvents();
    ASSERT_FALSE(s.isNull());
    EXPECT_EQ(shell->HostedScreen.data(), s.data());
    EXPECT_TRUE(shell->isVisible());
    // A fresh calculation ends on pgSecond, whereas a case opened through History ends on
    // pgFourth.
    EXPECT_EQ(s->nbStandardCharaSimple->currentIndex(), TFrmStandardCharaSimple::pgSecond);
    EXPECT_FALSE(s->ediResSelCyl_Dis->text().isEmpty());
    EXPECT_EQ(s->ediResSelCyl_Dis->text(), w.ediResSelCyl->text());
    EXPECT_GT(s->sbFullStrokeRes_Dis->CurNum, 0.0);
    EXPECT_TRUE(s->sbDetail->isEnabled());
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join('\n').toStdString();
}

// Taking an absorber back from the embedded shock screen leaves the main
// window's subtitle on the simple screen, not on the wizard.
TEST_F(SimpleHistory, TakingTheAbsorberKeepsTheSimpleScreensSubtitle)
{
    click(shell->skbModelSimple);
    click(shell->skbNew);
    TFrmStandardCharaSimple *s = FrmStandardCharaSimple;
    ASSERT_NE(s, nullptr);
    // The subtitle of New for this category.
    const QString own = shell->labMainSubTitle->text();
    ASSERT_EQ(own, shell->labMainTitle->text() + '-' + shell->labContent->text());
    TModelSelectEngine &w = *s->Engine;
    // 300 mm in 1 s means 0.3 m/s on average, against 0.1 m/s for the 100 mm of the other tests.
    // The rest of the test needs a result that enables sbToShock.
    typeInto(w.cboStorke, "300");
    typeInto(w.cboStrokeTime, "1");
    QTest::mouseClick(s->sbStarts, Qt::LeftButton);
    QTest::mouseClick(s->sbSolNext, Qt::LeftButton);
    QTest::mouseClick(s->sbPipNext, Qt::LeftButton);
    QTest::mouseClick(s->sbCalConReturn, Qt::LeftButton);
    ASSERT_TRUE(s->sbToShock->isEnabled()) << messages.Messages.join('|').toStdString();
    QTest::mouseClick(s->sbToShock, Qt::LeftButton);
    ASSERT_NE(FrmShockSelect, nullptr);
    // item() gives null for an empty cell, so the pointer is tested before its text. Without a
    // first row there would be no absorber to take back.
    const QTableWidgetItem *first = FrmShockSelect->sgAbsResult->item(0, 0);
    ASSERT_TRUE(first && !first->text().isEmpty()) << messages.Messages.join('|').toStdString();
    ASSERT_EQ(s->nbStandardCharaSimple->currentIndex(), TFrmStandardCharaSimple::pgFourth);
    // Despite its name, this button returns with the absorber here: the simple screen goes back to
    // pgSecond and its absorber box is filled.
    QTest::mouseClick(FrmShockSelect->sbAbsCancel, Qt::LeftButton);
    EXPECT_EQ(s->nbStandardCharaSimple->currentIndex(), TFrmStandardCharaSimple::pgSecond);
    EXPECT_FALSE(s->ediShockRes_Dis->text().isEmpty());
    EXPECT_EQ(shell->labMainSubTitle->text(), own);
}
