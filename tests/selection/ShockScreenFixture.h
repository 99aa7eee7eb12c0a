/*
 * Runs the shock absorber screen inside a real main window and drives it with simulated clicks and
 * key presses. A test calls start, which makes the folder, registers the screen and shows the
 * shell; newScreen then opens an empty case, and enterHorizontalCase can fill it. File dialogs are
 * replaced through the global ShockDesignFileUi, so saving and opening both use fileName and
 * messages land in the list. TearDown undoes these global changes.
 */
#pragma once
// The shock absorber screen in the main window on its own program folder,
// with the design-file dialogs answered and message boxes caught.
#include "../framework/test_ProgramFolder.h"
#include "../ctrl/CtrlFixture.h"
#include "QueuedClicks.h"
#include "TestSupport.h"
#include "UAbsConInput_Ver2.h"
#include "UCylSelect_Ver2.h"
#include "UComponentUnit.h"
#include "UDesignFile.h"
#include "UDesignFileUi.h"
#include "UFrmCommFittings_Ver2.h"
#include "UFrmMainShell.h"
#include "UFrmMomentCal_Ver2.h"
#include "UFrmShockSelect.h"
#include "UGolbalCtrl.h"
#include "UMessageText.h"
#include "UNumberText.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QTimer>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>


// Runs the action on the next modal window of type T, once it shows.
template <class T> void WhenModal(std::function<void(T *)> action)
{
    // The timer has no parent and deletes itself once it has found its window; until then it looks
    // again every 5 ms, passing over modal windows of other types.
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto *w = qobject_cast<T *>(QApplication::activeModalWidget()); w && w->isVisible()) {
            // Stopped before the action runs, so an event loop inside the action cannot trigger it
            // a second time.
            timer->stop();
            timer->deleteLater();
            action(w);
        }
    });
    timer->start();
}


// Rows with no item or an empty text are skipped, so positions may differ from grid rows: "A", "",
// "B" gives two names, with "B" at index 1.
inline QStringList gridModels(const QTableWidget *grid)
{
    QStringList names;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (const QTableWidgetItem *item = grid->item(r, 0); item && !item->text().isEmpty())
            names << item->text();
    return names;
}

// The combo has to be editable, since lineEdit is null otherwise. Selecting the old text first
// makes the typed keys replace it, and real key events reach the handlers that setting the text
// would bypass.
inline void typeInto(QComboBox *combo, const QString &text)
{
    combo->setFocus();
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), text);
}

inline void pick(QComboBox *combo, const QString &text)
{
    // findText gives -1 for a missing entry, which fails the test here instead of clearing the
    // selection.
    const int i = combo->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    combo->setCurrentIndex(i);
}

class ShockScreen : public ::testing::Test
{
protected:
    void start(const QMap<QString, QString> &system = {})
    {
        QMap<QString, QString> values{{"UnitFreedom", "1"}};
        for (auto it = system.begin(); it != system.end(); ++it)
            values[it.key()] = it.value();
        folder = std::make_unique<TProgramFolder>(values);
        RegisterShockScreen();
        shell = std::make_unique<TFrmMainShell>();
        ASSERT_FALSE(shell->StartFailed());
        shell->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shell.get()));
        // The lambdas read fileName when a dialog is asked for, so a test can change it between a
        // save and an open.
        ShockDesignFileUi = [this](QWidget *) {
            TDesignFileUi ui;
            ui.AskSaveName = [this](const QString &) { return fileName; };
            ui.AskOpenName = [this](const QString &) { return fileName; };
            ui.ConfirmOverwrite = [](const QString &) { return true; };
            ui.ShowMessage = [this](const QString &key) { messages.Messages << key; };
            ui.ShowMessageValues = [this](const QString &key, const QStringList &values) {
                // Values are joined to the key, so key K with values 1 and 2 is kept as "K:1,2".
                messages.Messages << key + ':' + values.join(',');
            };
            return ui;
        };
        fileName = folder->Path("case.Abss");
    }
    void TearDown() override
    {
        // The replacement captures this fixture and must not outlive it. The shell is checked for
        // null because start may have stopped before making it.
        ShockDesignFileUi = [](QWidget *parent) { return StandardDesignFileUi(parent); };
        if (shell) {
            shell->CloseConfirmed = true;
            shell->close();
            shell.reset();
        }
        SetScreenMaker(7, {});
    }
    // Clicks near the top left corner, not at the centre, so the widget must be larger than 5
    // pixels each way.
    void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); }
    TFrmShockSelect *newScreen()
    {
        click(shell->skbShock);
        click(shell->skbNew);
        return FrmShockSelect.data();
    }
    // History while New, History and Close are clicked and queued as it
    // reads the case: the screen hosted when its run began, still there, or
    // null when the clicks freed it.
    template <class Screen> QWidget *historyUnderQueuedClicks(Screen current)
    {
        // A QPointer turns null when its widget is destroyed, which is how the checks below notice
        // a screen freed by the queued clicks.
        QPointer<QWidget> opened;
        {
            TQueuedClicks queued(nullptr, {shell->skbNew, shell->skbHistory, shell->TitleButtons[0]}, [&] {
                // Runs in the middle of the History click: it notes the screen hosted at that
                // moment and also asks the shell to close, which the final check expects to be
                // refused.
                opened = current();
                shell->close();
            });
            click(shell->skbHistory);
            EXPECT_GE(queued.Runs, 1);
        }
        // Handles events still waiting, so that a late effect of the clicks shows up before the
        // checks.
        QCoreApplication::processEvents();
        EXPECT_FALSE(opened.isNull());
        EXPECT_EQ(shell->HostedScreen.data(), opened.data());
        EXPECT_TRUE(shell->isVisible());
        return opened.data();
    }
    // Horizontal impact of 10 kg at 1 m/s, no thrust or friction, 10 cycles/min.
    void enterHorizontalCase(TFrmShockSelect *s)
    {
        pick(s->cboImpact, "Horizontal impact");
        pick(s->cboThrust, "Given thrust");
        typeInto(s->LoadMass.Combo, "10");
        typeInto(s->Impact.Combo, "1");
        typeInto(s->Thrust.Combo, "0");
        typeInto(s->Friction.Combo, "0");
        typeInto(s->OperateCycle.Combo, "10");
        typeInto(s->Ambient.Combo, "20");
        // Moves the focus off Ambient, so the last field typed into also gets its focus-out
        // handling, as the earlier ones did when the next took over.
        s->Quantity.Combo->setFocus();
    }

    // Declared before shell and therefore destroyed after it, so the folder outlasts the window
    // that works on it.
    std::unique_ptr<TProgramFolder> folder;
    std::unique_ptr<TFrmMainShell> shell;
    MessageCapture messages;
    QString fileName;
};

