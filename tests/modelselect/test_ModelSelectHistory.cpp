// The wizard's design file through the main window: New, the calculation,
// Save, Cancel, then History with the same case back on the result page.
#include "../selection/ShockScreenFixture.h"
#include "UCalcWizRec.h"
#include "UFrmModelSelect.h"
#include "UPickerCatalogue.h"
#include "UDesignFileUi.h"

#include <QProgressBar>

// Fixture that drives the wizard with its file dialogs replaced by fixed answers. Messages the
// file code would show are collected in messages.Messages, so a test can demand none or an exact
// list. SaveCase leaves a case on disk and returns the values that the reopened case is compared
// with.
class WizardHistory : public ShockScreen
{
protected:
    void SetUp() override
    {
        start();
        QFile::link(QStringLiteral(CRV_BIN_DIR "/libTolm1.so"), folder->Path("libTolm1.so"));
        RegisterModelSelectScreen();
        fileName = folder->Path("case");
        // The callbacks capture this, so they may be used only while the fixture lives; TearDown
        // replaces the factory for that reason. The save name has no extension while the open name
        // ends in ".Charc", because saving "case" is expected to produce "case.Charc".
        ModelSelectFileUi = [this](QWidget *) {
            TDesignFileUi ui;
            ui.AskSaveName = [this](const QString &) { return fileName; };
            ui.AskOpenName = [this](const QString &) { return fileName + ".Charc"; };
            ui.ConfirmOverwrite = [](const QString &) { return true; };
            ui.ShowMessage = [this](const QString &key) { messages.Messages << key; };
            return ui;
        };
    }
    void TearDown() override
    {
        ModelSelectFileUi = [](QWidget *parent) { return StandardDesignFileUi(parent); };
        ShockScreen::TearDown();
        // Slots 0 and 2 get an empty maker and the mode returns to 0, so that what a test left
        // there does not carry into the next one.
        SetScreenMaker(0, {});
        SetScreenMaker(2, {});
        OperateMode = 0;
    }

    // A characteristic case calculated, saved and closed: its cylinder and
    // stroke time.
    std::pair<QString, double> SaveCase()
    {
        click(shell->skbCharaCal);
        click(shell->skbNew);
        TFrmModelSelect *w = FrmModelSelect;
        EXPECT_NE(w, nullptr);
        // EXPECT_NE does not stop the function, so this return prevents a null dereference. The
        // empty cylinder it hands back makes the caller's ASSERT_FALSE end the test.
        if (!w)
            return {};
        EXPECT_TRUE(w->IsCharacteristicMode());
        QTest::mouseClick(w->sbCirNext, Qt::LeftButton);
        typeInto(w->cboStorke, "300");
        typeInto(w->cboSupply, "0.5");
        // The picks are applied directly, without going through a picker window. The silencer is
        // set only when its edit box is enabled for the current choices.
        w->ApplyPickedModel(pkCylinder, 6, "", "", -1, -1);
        w->ApplyPickedModel(pkValve, 5, "", "", -1, -1);
        if (w->ediSilencer->isEnabled())
            w->ApplyPickedModel(pkSilencer, 3, "XSN-02", "", -1, -1);
        w->ApplyPickedModel(pkTubeR, 4, "TUBE-4", "", -1, -1);
        w->ApplyPickedModel(pkSpeedConR, 8, "XSE0310", "", -1, -1);
        QTest::mouseClick(w->sbCalConNext, Qt::LeftButton);
        EXPECT_EQ(w->nbMainSecondTop->currentIndex(), TFrmModelSelect::pgResult)
            << messages.Messages.join('|').toStdString();
        // Both results are copied into locals before Cancel, since the screen should not be relied
        // on after it closes.
        const double stroke = w->sbFullStrokeRes->CurNum;
        const QString cylinder = w->ediResSelCyl->text();
        QTest::mouseClick(w->sbCalSave1, Qt::LeftButton);
        EXPECT_TRUE(QFileInfo::exists(fileName + ".Charc"));
        QTest::mouseClick(w->sbCalCancel1, Qt::LeftButton);
        EXPECT_EQ(shell->nbMainShell->currentIndex(), 0);
        return {cylinder, stroke};
    }
};

TEST_F(WizardHistory, SavedCaseComesBackThroughHistory)
{
    const auto [cylinder, stroke] = SaveCase();
    ASSERT_FALSE(cylinder.isEmpty());

    click(shell->skbHistory);
    // The pointer is read afresh because SaveCase cancelled the earlier screen.
    TFrmModelSelect *again = FrmModelSelect;
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(shell->nbMainShell->currentIndex(), 1);
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join('|').toStdString();
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again->nbMainSecondTop->currentIndex(), TFrmModelSelect::pgResult);
    EXPECT_EQ(again->ediResSelCyl->text(), cylinder);
    // The tolerance is relative: a stroke time of 0.5 may differ by 5e-13, which allows rounding
    // but no real change in the result.
    EXPECT_NEAR(again->sbFullStrokeRes->CurNum, stroke, 1e-12 * stroke);
    EXPECT_FALSE(shell->pbHis->isVisible());

    // A refused file: back on the main page, no screen shown.
    QFile::resize(fileName + ".Charc", 100);
    // The file has just been cut to 100 bytes. The message list was empty until here, so comparing
    // the whole list below demands exactly one message.
    click(shell->skbHistory);
    EXPECT_EQ(shell->nbMainShell->currentIndex(), 0);
    EXPECT_EQ(messages.Messages, QStringList{"MSG0032"});
}

// New, History and Close clicked while History reads the case and
// calculates it again are refused; the case arrives whole.
TEST_F(WizardHistory, ClicksQueuedWhileHistoryOpensAreRefused)
{
    const auto [cylinder, stroke] = SaveCase();
    ASSERT_FALSE(cylinder.isEmpty());
    // The screen is passed as a function because FrmModelSelect has to be read after History has
    // opened the new one, not when the call is made.
    QWidget *opened = historyUnderQueuedClicks([] { return FrmModelSelect; });
    TFrmModelSelect *again = FrmModelSelect;
    // Two null pointers would compare equal, so opened is tested as well.
    ASSERT_TRUE(opened && again == opened);
    EXPECT_EQ(again->nbMainSecondTop->currentIndex(), TFrmModelSelect::pgResult);
    EXPECT_EQ(again->ediResSelCyl->text(), cylinder);
    EXPECT_NEAR(again->sbFullStrokeRes->CurNum, stroke, 1e-12 * stroke);
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join('|').toStdString();
}

// New, History and Close clicked and queued while the wizard calculates are
// refused; the result arrives whole.
TEST_F(WizardHistory, ClicksQueuedWhileItCalculatesAreRefused)
{
    click(shell->skbModel);
    click(shell->skbNew);
    // QPointer becomes null when its widget is destroyed, which lets the check after the
    // calculation detect a lost screen instead of using a dangling pointer.
    QPointer<TFrmModelSelect> w = FrmModelSelect;
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->sbCirNext, Qt::LeftButton);
    typeInto(w->cboStorke, "100");
    typeInto(w->cboStrokeTime, "1");
    typeInto(w->cboSupply, "0.5");
    QTest::mouseClick(w->sbConSelectNext, Qt::LeftButton);
    QTest::mouseClick(w->sbCylNext, Qt::LeftButton);
    QTest::mouseClick(w->sbValNext, Qt::LeftButton);
    ASSERT_EQ(w->nbMainSecondTop->currentIndex(), TFrmModelSelect::pgPipSeries)
        << messages.Messages.join('\n').toStdString();
    {
        // The block limits the queued clicks and the close request to the one click that starts
        // the calculation.
        TQueuedClicks queued(w, {shell->skbNew, shell->skbHistory, shell->TitleButtons[0]},
                             [&] { shell->close(); });
        QTest::mouseClick(w->sbPipNext, Qt::LeftButton);
        // Without these two checks the test could pass even if no queued click had run during the
        // calculation.
        EXPECT_GE(queued.Runs, 1);
        EXPECT_TRUE(queued.ScreenRunning);
    }
    // Events still pending are handled first, so a late close or screen change would show in the
    // checks below.
    QCoreApplication::processEvents();
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(shell->HostedScreen.data(), w.data());
    EXPECT_TRUE(shell->isVisible());
    EXPECT_EQ(w->nbMainSecondTop->currentIndex(), TFrmModelSelect::pgResult);
    EXPECT_FALSE(w->ediResSelCyl->text().isEmpty());
    EXPECT_FALSE(w->ediResSelPip->text().isEmpty());
    EXPECT_GT(w->sbFullStrokeRes->CurNum, 0.0);
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join('\n').toStdString();
}
