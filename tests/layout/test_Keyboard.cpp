// The keyboard alone: every screen of the main window (made by New through
// keys), every page of its notebooks, and every dialog, tabbed round twice
// and back: each reachable control once a round, no trap, nothing changed.
// Escape closes each dialog. And a case taken from New to its result and
// saved with keys alone, its case record untouched by moving about.
#include "Crv.h"
#include "KeyboardDrive.h"
#include "ProgramFolderFixture.h"
#include "UAbsConInput_Ver2.h"
#include "UAllSetting.h"
#include "UCalcWizRec.h"
#include "UCylSelect_Ver2.h"
#include "UDesignFileUi.h"
#include "UFrmAgreement.h"
#include "UFrmBranch.h"
#include "UFrmAgreement_Japen.h"
#include "UFrmCalState.h"
#include "UFrmCharacterChange.h"
#include "UFrmCommFittings.h"
#include "UFrmCommFittings_Ver2.h"
#include "UFrmInterStop.h"
#include "UFrmMainShell.h"
#include "UFrmModelSelect.h"
#include "UFrmMomentCal_Ver2.h"
#include "UFrmRotateSelect.h"
#include "UFrmSelectDir.h"
#include "UFrmSetProxy.h"
#include "UFrmShockSelect.h"
#include "UFrmStandardCharaSimple.h"
#include "UOtherModel_Ver2.h"
#include "UUnitAdd.h"
#include "u_frmFirstSet.h"

#include <QDialog>
#include <QFile>
#include <QStackedWidget>
#include <QTabWidget>
#include <QPointer>
#include <QTimer>

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>

// Made in LayoutManifold.cpp.
QWidget *NewManifoldCopy();
QWidget *NewInputNum();
// The manifold screen's header does not go with the settings dialog's.
void RegisterManifoldScreen();

namespace {

// Shows each page of each notebook in window in turn, nested ones on every
// page of theirs included, and calls look(page) on each; every notebook is
// put back on its page afterwards.
void ForEachNotebookPage(QWidget *scope, const QString &path, const std::function<void(const QString &)> &look)
{
    for (QStackedWidget *stack : scope->findChildren<QStackedWidget *>()) {
        bool nested = false;
        for (QWidget *p = stack->parentWidget(); p && p != scope; p = p->parentWidget())
            if (qobject_cast<QStackedWidget *>(p))
                nested = true;
        if (nested)
            continue;
        const int was = stack->currentIndex();
        for (int i = 0; i < stack->count(); ++i) {
            if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
                tabs->setCurrentIndex(i);
            else
                stack->setCurrentIndex(i);
            QApplication::processEvents();
            const QString page = path + stack->objectName() + QString::number(i);
            look(page);
            ForEachNotebookPage(stack->widget(i), page + QLatin1Char('-'), look);
        }
        stack->setCurrentIndex(was);
        QApplication::processEvents();
    }
}

struct TCategory
{
    const char *Button;   // the main page's category button
    const char *Form;
};
// Names the case in the test's listing by its button.
void PrintTo(const TCategory &c, std::ostream *os) { *os << c.Button; }

const TCategory kCategories[] = {
    {"skbModel", "FrmModelSelect"},       {"skbCharaCal", "FrmModelSelect"}, {"skbModelSimple", "FrmStandardCharaSimple"},
    {"skbShock", "FrmShockSelect"},       {"skbBranch", "FrmBranch"},        {"skbInterStop", "FrmInterStop"},
    {"skbManifold", "FrmManifold"},       {"skbRotate", "FrmRotateSelect"},
};

struct TDialogCase
{
    const char *Name;
    std::function<QWidget *()> Make;
};

std::vector<TDialogCase> Dialogs()
{
    return {
        {"FrmSetProxy", [] { return new TFrmSetProxy; }},
        {"FrmAgreement", [] { return new TFrmAgreement; }},
        {"FrmAgreement_Japen", [] { return new TFrmAgreement_Japen; }},
        {"frmFirstSet", [] { return new TfrmFirstSet; }},
        {"FrmUnitAdd", [] { return new TFrmUnitAdd; }},
        {"FrmAllSetting", [] { return new TFrmAllSetting; }},
        {"FrmInputNum", [] { return NewInputNum(); }},
        {"FrmManifoldCopy", [] { return NewManifoldCopy(); }},
        {"FrmSelectDir", [] { return new TFrmSelectDir; }},
        {"FrmCommFittings_Ver2", [] { return new TFrmCommFittings_Ver2; }},
        {"FrmCommFittings", [] { return new TFrmCommFittings; }},
        {"FrmCylSelect_Ver2", [] { return new TFrmCylSelect_Ver2; }},
        {"FrmCharacterChange", [] { return new TFrmCharacterChange; }},
        {"FrmAbsConInput_Ver2", [] { return new TFrmAbsConInput_Ver2; }},
        {"FrmOtherModel_Ver2", [] { return new TFrmOtherModel_Ver2; }},
        {"FrmMomentCal_Ver2", [] { return new TFrmMomentCal_Ver2; }},
    };
}

class Keyboard : public ProgramFolderFixture
{
protected:
    Keyboard()
        : ProgramFolderFixture({QStringLiteral("libSirq.so"), QStringLiteral("libTolm1.so"),
                                QStringLiteral("libInertak.so")})
    {
    }
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        // Not a first run: the main window asks nothing.
        QFile ini(Path("System.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[System]\nUnitFreedom=0\nStartNum=1\n");
        ini.close();
        // The screens the main window makes by category, as the program
        // registers them.
        RegisterProgramScreens();
        // A dialog that keys opened and no key closes would leave the test
        // waiting in it: one still open after a bounded count of looks
        // fails the test and is closed.
        guard.setInterval(50);
        QObject::connect(&guard, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            looks = modal && modal == lastModal ? looks + 1 : 0;
            lastModal = modal;
            if (looks < 200)
                return;
            ADD_FAILURE() << ControlName(modal).toStdString() << " stays open and waits";
            looks = 0;
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        });
        guard.start();
    }
    void TearDown() override
    {
        guard.stop();
        if (shell) {
            shell->CloseConfirmed = true;
            shell->close();
            shell.reset();
        }
        GolbalCtrl = &ctrl;
        ProgramFolderFixture::TearDown();
    }

    void StartShell()
    {
        shell = std::make_unique<TFrmMainShell>();
        shell->show();
        shell->resize(1024, 738);
        shell->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(shell.get()));
    }

    // The category's New on the main page, by keys; the screen made. The
    // manifold's station-count dialog is answered by keys too.
    QWidget *NewByKeys(const char *category)
    {
        if (shell->nbMainShell->currentIndex() != 0)
            shell->BackToMainPage();
        QApplication::processEvents();
        if (!PressByKeys(shell.get(), category))
            return nullptr;
        // The dialog is looked for a bounded number of times; one left
        // open unanswered is closed, so that a fault fails the test
        // instead of leaving it waiting.
        bool answered = false;
        int looks = 0;
        QTimer asker;
        asker.setInterval(20);
        QObject::connect(&asker, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (dialog && !answered) {
                answered = true;
                PressByKeys(dialog, "BtnOk");
                if (dialog->isVisible()) {
                    ADD_FAILURE() << "BtnOk by keys does not close " << ControlName(dialog).toStdString();
                    dialog->reject();
                }
            } else if (dialog) {
                dialog->reject();
            } else if (++looks > 200) {
                asker.stop();
            }
        });
        if (QLatin1String(category) == QLatin1String("skbManifold"))
            asker.start();
        if (!PressByKeys(shell.get(), "skbNew"))
            return nullptr;
        asker.stop();
        if (QLatin1String(category) == QLatin1String("skbManifold")) {
            EXPECT_TRUE(answered) << "the station count is not answered by keys";
        }
        return shell->HostedScreen;
    }

    std::unique_ptr<TFrmMainShell> shell;
    QTimer guard;
    QPointer<QWidget> lastModal;
    int looks = 0;
};

} // namespace

TEST_F(Keyboard, MainPageIsTabbedRoundWithoutChange)
{
    StartShell();
    ExpectTabRounds(shell.get(), QStringLiteral("main page"));
}

// One screen a test, so that a fault in one leaves the others their say.
class KeyboardScreen : public Keyboard, public ::testing::WithParamInterface<TCategory>
{
};

TEST_P(KeyboardScreen, EveryPageIsTabbedRoundWithoutChange)
{
    const TCategory &c = GetParam();
    StartShell();
    QWidget *screen = NewByKeys(c.Button);
    ASSERT_NE(screen, nullptr) << c.Button;
    EXPECT_EQ(screen->objectName(), QLatin1String(c.Form));
    ExpectTabRounds(shell.get(), QLatin1String(c.Form));
    ForEachNotebookPage(screen, QString(), [&](const QString &page) {
        ExpectTabRounds(shell.get(), QLatin1String(c.Form) + QLatin1Char(' ') + page);
    });
}

INSTANTIATE_TEST_SUITE_P(Screens, KeyboardScreen, ::testing::ValuesIn(kCategories),
                         [](const ::testing::TestParamInfo<TCategory> &info) {
                             return std::string(info.param.Button);
                         });

TEST_F(Keyboard, EveryDialogIsTabbedRoundAndClosedByEscape)
{
    for (const TDialogCase &d : Dialogs()) {
        std::unique_ptr<QWidget> w(d.Make());
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get())) << d.Name;
        ExpectTabRounds(w.get(), QLatin1String(d.Name));
        ForEachNotebookPage(w.get(), QString(), [&](const QString &page) {
            ExpectTabRounds(w.get(), QLatin1String(d.Name) + QLatin1Char(' ') + page);
        });
        if (qobject_cast<QDialog *>(w.get())) {
            PressKey(w.get(), Qt::Key_Escape);
            EXPECT_FALSE(w->isVisible()) << d.Name << " stays open on Escape";
        }
        Messages.clear();
    }
}

namespace {

// The wizard's case record, byte for byte.
QByteArray CaseRecord() { return QByteArray(reinterpret_cast<const char *>(&MyWizRec), sizeof MyWizRec); }

} // namespace

// Selection: New, the default circuit, 100 mm in 1 s at 0.5 MPa, the series
// pages and the piping to the result, then Save: keys alone. Each page is
// first tabbed round, and the case record stays as it was.
TEST_F(Keyboard, WizardFromNewToSavedResult)
{
    const QString saved = Path("keys");
    ModelSelectFileUi = [saved](QWidget *parent) {
        TDesignFileUi ui = StandardDesignFileUi(parent);
        ui.AskSaveName = [saved](const QString &) { return saved; };
        return ui;
    };
    StartShell();
    auto *w = qobject_cast<TFrmModelSelect *>(NewByKeys("skbModel"));
    ASSERT_NE(w, nullptr);
    const auto page = [&](int expected, const char *next) {
        ASSERT_EQ(w->nbMainSecondTop->currentIndex(), expected) << Messages.join('\n').toStdString();
        const QByteArray record = CaseRecord();
        ExpectTabRounds(shell.get(), QStringLiteral("page %1").arg(expected));
        EXPECT_TRUE(CaseRecord() == record) << "tabbing changed the case on page " << expected;
        if (next)
            PressByKeys(shell.get(), next);
    };
    page(TFrmModelSelect::pgCircuit, "sbCirNext");
    page(TFrmModelSelect::pgConditions, nullptr);
    TypeByKeys(shell.get(), "cboStorke", "100");
    TypeByKeys(shell.get(), "cboStrokeTime", "1");
    TypeByKeys(shell.get(), "cboSupply", "0.5");
    page(TFrmModelSelect::pgConditions, "sbConSelectNext");
    page(TFrmModelSelect::pgCylSeries, "sbCylNext");
    page(TFrmModelSelect::pgValSeries, "sbValNext");
    page(TFrmModelSelect::pgPipSeries, "sbPipNext");
    page(TFrmModelSelect::pgResult, "sbCalSave");
    EXPECT_TRUE(QFile::exists(saved + QStringLiteral(".Mods"))) << Messages.join('\n').toStdString();
    ModelSelectFileUi = [](QWidget *parent) { return StandardDesignFileUi(parent); };
}

// The branch result's cylinder buttons choose one cylinder: Tab stops at the
// group once, on the chosen one, and the arrows choose within it.
TEST_F(Keyboard, BranchCylinderButtonsAreOneStopChosenByArrows)
{
    StartShell();
    auto *w = qobject_cast<TFrmBranch *>(NewByKeys("skbBranch"));
    ASSERT_NE(w, nullptr);
    w->Case.CylinderNum = 4;
    w->EnableCylinderButtons();
    w->BtnResultSelect[0]->setChecked(true);
    w->nbBranch->setCurrentIndex(4);
    QApplication::processEvents();
    ASSERT_TRUE(w->BtnResultSelect[0]->isVisible());
    const QList<QWidget *> controls = ReachableControls(shell.get());
    EXPECT_TRUE(controls.contains(w->BtnResultSelect[0]));
    for (int k = 1; k < 4; ++k)
        EXPECT_FALSE(controls.contains(w->BtnResultSelect[std::size_t(k)])) << k + 1;
    ASSERT_TRUE(TabTo(shell.get(), "BtnResultSelect1"));
    PressKey(shell.get(), Qt::Key_Right);
    EXPECT_TRUE(w->BtnResultSelect[1]->hasFocus());
    EXPECT_TRUE(w->BtnResultSelect[1]->isChecked());
    EXPECT_EQ(w->Case.CurSelectNum, 1);
    PressKey(shell.get(), Qt::Key_Tab);
    EXPECT_FALSE(w->BtnResultSelect[2]->hasFocus()) << "Tab goes on within the group";
    EXPECT_TRUE(w->BtnResultSelect[1]->isChecked()) << "Tab changes the chosen cylinder";
}
