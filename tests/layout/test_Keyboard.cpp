// The keyboard alone: every screen of the main window (made by New through
// keys), every page of its notebooks, and every dialog, tabbed round twice
// and back: each reachable control once a round in reading order, no trap,
// nothing changed; the arrows move inside tables and lists. Escape closes
// each dialog, Enter and Space press its buttons. And a case taken from New to its result and
// saved with keys alone, its case record untouched by moving about.
#include "Crv.h"
#include "KeyboardDrive.h"
#include "ProgramFolderFixture.h"
#include "ProgramParts.h"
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
#include "UFrmExplain.h"
#include "UFrmInterStop.h"
#include "UFrmMainShell.h"
#include "UFrmModelSelect.h"
#include "UMessageText.h"
#include "UFrmMomentCal_Ver2.h"
#include "UFrmPrintSave_Ver2.h"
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
#include <QLabel>
#include <QLockFile>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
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

void Press(QWidget *shell, const char *name);

// A dialog as the program opens it: open() shows it modal and waits in it.
// Close names a button that closes it (pressed by Enter and by Space), or
// none.
struct TDialogCase
{
    const char *Name;
    std::function<void()> Open;
    const char *Close = nullptr;
};

// Makes a dialog and waits in it.
template <class TMake> std::function<void()> Modal(TMake make)
{
    return [make] {
        std::unique_ptr<QWidget> w(make());
        if (auto *d = qobject_cast<QDialog *>(w.get()))
            d->exec();
        else
            ADD_FAILURE() << ControlName(w.get()).toStdString() << " is no dialog";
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
                if (!stations.isEmpty())
                    TypeByKeys(dialog, "speNum", stations);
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
    // The manifold's station count typed at New; its own when empty.
    QString stations;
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
// Each page is tabbed round in reading order; then the arrows move in its
// tables and lists, which may choose there (a later page is then tabbed in
// the state that choice made).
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
    const auto work = [&](const QString &where) {
        ExpectTabRounds(shell.get(), where);
        ExpectReadingOrder(shell.get(), where);
        ExpectArrowsMoveInside(shell.get(), where);
    };
    work(QLatin1String(c.Form));
    ForEachNotebookPage(screen, QString(), [&](const QString &page) { work(QLatin1String(c.Form) + QLatin1Char(' ') + page); });
}

INSTANTIATE_TEST_SUITE_P(Screens, KeyboardScreen, ::testing::ValuesIn(kCategories),
                         [](const ::testing::TestParamInfo<TCategory> &info) {
                             return std::string(info.param.Button);
                         });

// Every dialog and window a user reaches, opened as the program opens it
// and worked by keys alone: each page tabbed round twice and back in
// reading order without change, the arrows moving inside its tables and
// lists and Tab leaving them, Escape closing it, and its closing button
// pressed by Enter and by Space.
TEST_F(Keyboard, EveryDialogIsWorkedByKeysAlone)
{
    StartShell();
    QWidget host;
    host.resize(1012, 685);
    TFrmShockSelect printSource(&host);
    const auto saveName = [] { StandardDesignFileUi(nullptr).AskSaveName(QStringLiteral("*.Mods|*.Mods")); };
    const auto openName = [] { StandardDesignFileUi(nullptr).AskOpenName(QStringLiteral("*.Mods|*.Mods")); };
    const auto print = [&] { TFrmPrintSave_Ver2::Execute(printSource, &host); };
    const std::vector<TDialogCase> dialogs = {
        {"FrmSetProxy", Modal([] { return new TFrmSetProxy; }), "btnCancel"},
        {"FrmAgreement", Modal([] { return new TFrmAgreement; }), "skbUnAgree"},
        {"FrmAgreement_Japen", Modal([] { return new TFrmAgreement_Japen; }), "skbClose"},
        {"frmFirstSet", Modal([] { return new TfrmFirstSet; }), "btnOk"},
        {"FrmUnitAdd", Modal([] { return new TFrmUnitAdd; }), "btnCancel"},
        {"FrmAllSetting", Modal([] { return new TFrmAllSetting; }), "BitBtnOK"},
        {"FrmCalState", Modal([] { return new TFrmCalState; })},
        {"FrmInputNum", Modal([] { return NewInputNum(); }), "BtnCancel"},
        {"FrmManifoldCopy", Modal([] { return NewManifoldCopy(); }), "BitBtn2"},
        {"FrmSelectDir", Modal([] { return new TFrmSelectDir; }), "btnCancel"},
        {"FrmCommFittings_Ver2", Modal([] { return new TFrmCommFittings_Ver2; }), "btnCancel"},
        {"FrmCommFittings", Modal([] { return new TFrmCommFittings; }), "btnCancel"},
        {"FrmCylSelect_Ver2", Modal([] { return new TFrmCylSelect_Ver2; }), "btnCancel"},
        {"FrmCharacterChange", Modal([] { return new TFrmCharacterChange; }), "BtnCancel"},
        {"FrmAbsConInput_Ver2", Modal([] { return new TFrmAbsConInput_Ver2; }), "btnCancel"},
        {"FrmOtherModel_Ver2", Modal([] { return new TFrmOtherModel_Ver2; }), "btnCancel"},
        {"FrmMomentCal_Ver2", Modal([] { return new TFrmMomentCal_Ver2; }), "btnCancel"},
        {"FrmExplain", Modal([&] {
             auto *d = new TFrmExplain;
             TFrmRotateSelect rotary(&host);
             d->Prepare(1, rotary);
             return d;
         }),
         "BitBtnOK"},
        {"FrmPrintSave_Ver2", print, "btnClose"},
        // The preview the print dialog opens, and the print dialog after it.
        {"ReportPreview", [&] {
             AnswerModalByKeys(WindowNamed("FrmPrintSave_Ver2"), print, [](QWidget *dialog) {
                 Press(dialog, "btnPreview");
                 PressKey(dialog, Qt::Key_Escape);
             });
         }},
        // The box itself, not the tests' stand-in for it.
        {"MessageBox",
         [this] {
             SetMessageDlgHook(nullptr);
             ShowMessageKey(QStringLiteral("MSG0034"), mtWarning, mbYesNo);
             SetMessageDlgHook([this](const QString &msg, const QString &, TMsgDlgType, TMsgDlgButtons) {
                 Messages << msg;
                 return int(mrOk);
             });
         },
         "No"},
        {"SaveDialog", saveName},
        {"OpenDialog", openName},
        {"History", [&] { Press(shell.get(), "skbHistory"); }},
    };
    for (const TDialogCase &d : dialogs) {
        SCOPED_TRACE(d.Name);
        const QString name = QLatin1String(d.Name);
        // A window of the case's own name where one opens another first.
        const auto is = [&d](QWidget *w) {
            return QLatin1String(d.Name) != QLatin1String("ReportPreview") || w->objectName() == QLatin1String(d.Name);
        };
        AnswerModalByKeys(is, d.Open, [&](QWidget *w) {
            const auto work = [&](const QString &where) {
                ExpectTabRounds(w, where);
                ExpectReadingOrder(w, where);
                ExpectArrowsMoveInside(w, where);
            };
            work(name);
            ForEachNotebookPage(w, QString(), [&](const QString &page) { work(name + QLatin1Char(' ') + page); });
            PressKey(w, Qt::Key_Escape);
        });
        if (d.Close)
            for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space})
                AnswerModalByKeys(is, d.Open, [&](QWidget *w) { PressByKeys(w, d.Close, key); });
        Messages.clear();
        GolbalCtrl = &ctrl;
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

namespace {

// What a box shows: its text, a drop-down's choice, a table's rows.
QString ShownText(const QWidget *w)
{
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentText();
    if (auto *n = qobject_cast<const QAbstractSpinBox *>(w))
        return n->text();
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (auto *t = qobject_cast<const QTableWidget *>(w)) {
        QStringList rows;
        for (int r = 0; r < t->rowCount(); ++r) {
            QStringList cells;
            for (int k = 0; k < t->columnCount(); ++k)
                cells << (t->item(r, k) ? t->item(r, k)->text().trimmed() : QString());
            while (!cells.isEmpty() && cells.last().isEmpty())
                cells.removeLast();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char(','));
    }
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    return QString();
}

struct TKeyCase
{
    const char *Name;
    const char *Button;      // the main page's category button
    const char *Form;
    const char *Extension;   // of its design files
    // Keys from the new screen to its result page; each page met is
    // tabbed round on the way.
    std::function<void(QWidget *shell)> ToResult;
    const char *Save;        // the result page's Save
    const char *Close;       // back to the main page
    // Boxes of the screen ("grid@row,column" a cell) with what the
    // mouse-driven run of the same case shows (or nothing to compare);
    // the reopened file shows the same.
    std::vector<std::pair<const char *, const char *>> Shown;
};
void PrintTo(const TKeyCase &c, std::ostream *os) { *os << c.Name; }

// The page reached keeps the focus on one of its controls (a key pressed
// now goes somewhere to be seen), and is tabbed round: every control
// reached, nothing changed.
void Page(QWidget *shell, const QString &where)
{
    QWidget *focus = shell->window()->focusWidget();
    EXPECT_NE(FocusedControl(shell, ReachableControls(shell)), nullptr)
        << where.toStdString() << ": the focus is on " << (focus ? ControlName(focus).toStdString() : "nothing");
    ExpectTabRounds(shell, where);
}
void Press(QWidget *shell, const char *name) { PressByKeys(shell, name, Qt::Key_Return); }

// The window a button opens is closed by Escape.
void EscapeCloses(QWidget *shell, const char *button, const std::function<bool(QWidget *)> &is)
{
    AnswerModalByKeys(is, [&] { Press(shell, button); }, [](QWidget *w) { PressKey(w, Qt::Key_Escape); });
}

// The special-function screen's standard case: C03, S03, K01 with the
// regulator R02 for the different pressure (the composition's own
// cylinder row otherwise), its conditions and models.
void InterStopToResult(QWidget *shell, bool composition)
{
    Page(shell, QStringLiteral("type"));
    if (composition)
        Press(shell, "ImgComponent");
    Press(shell, "BtnNext_SelectType");
    Page(shell, QStringLiteral("circuit"));
    ChooseRowNumberByKeys(shell, "sgCylinder", composition ? 2 : 0);
    ChooseRowNumberByKeys(shell, "sgSpeedCon", 2);
    ChooseRowNumberByKeys(shell, "sgReducedPre", 0);
    Page(shell, QStringLiteral("circuit chosen"));
    Press(shell, "BtnNext_Page1");
    Page(shell, QStringLiteral("conditions"));
    TypeByKeys(shell, "CmbStorke_Input", QStringLiteral("100"));
    TypeByKeys(shell, "CmbSupplyPressure_Input", QStringLiteral("0.5"));
    TypeByKeys(shell, "CmbAmbientTemp_Input", QStringLiteral("20"));
    TypeByKeys(shell, "CmbLoadMass_Input", QStringLiteral("5"));
    TypeByKeys(shell, "CmbPipingRLength", QStringLiteral("1"));
    TypeByKeys(shell, "CmbPipingLLength", QStringLiteral("1"));
    if (composition) {
        TypeByKeys(shell, "CmbCondLeft_Input", QStringLiteral("2"));
        TypeByKeys(shell, "CmbCriticalLeft_Input", QStringLiteral("0.3"));
    } else {
        TypeByKeys(shell, "CmbPressure_Input", QStringLiteral("0.3"));
    }
    const std::pair<const char *, const char *> models[] = {{"BtnCylinder", "XD2[]40-"},
                                                            {"BtnSolenoid", "XV1120-01"},
                                                            {"BtnSilencer", "XSN-02"},
                                                            {"BtnPipingR", "XTN1072"},
                                                            {"BtnSpeedConR", "XSE0310"}};
    for (const auto &[button, model] : models)
        AnswerModalByKeys(WindowNamed("FrmCommFittings"), [&] { Press(shell, button); },
                          [&](QWidget *picker) { PickModelByKeys(picker, QLatin1String(model)); });
    Page(shell, QStringLiteral("conditions and models"));
    Press(shell, "BtnCalc_Page2");
    Page(shell, QStringLiteral("result"));
}

// The manifold's common models with an opening of 50 % of its silencer,
// and each station's models with 1 m tubes.
void ManifoldToResult(QWidget *shell)
{
    const auto pick = [shell](const char *button, const char *model) {
        AnswerModalByKeys(WindowNamed("FrmCommFittings"), [&] { Press(shell, button); },
                          [&](QWidget *picker) { PickModelByKeys(picker, QLatin1String(model)); });
    };
    Page(shell, QStringLiteral("common 1"));
    Press(shell, "BtnNext_Input");
    Page(shell, QStringLiteral("common 2"));
    pick("SbManifoldnum", "XM5-M2");
    pick("SbSilencerNum", "XSA-02");
    TypeByKeys(shell, "CmbOpeningSilencer", QStringLiteral("50"));
    for (int station = 1; station <= 3; ++station) {
        ChooseRadioByKeys(shell, QByteArray("Btn" + QByteArray::number(station)).constData());
        Page(shell, QStringLiteral("station %1").arg(station));
        pick("SbCyinder", "32-");
        pick("SbSolenoidValue", "");
        pick("SbSpeedR", "");
        pick("SbPipingR", "XTN0640");
        TypeByKeys(shell, "CmbLengthR", QStringLiteral("1"));
        TypeByKeys(shell, "CmbLengthL", QStringLiteral("1"));
    }
    Page(shell, QStringLiteral("stations"));
    Press(shell, "BtnCalNext_Input");
    Page(shell, QStringLiteral("result"));
}

// The branch screen's one-point circuit of three equal cylinders: the
// common valve, silencer and tube, and each cylinder's models.
void BranchToResult(QWidget *shell)
{
    const auto pick = [shell](const char *button, const char *model) {
        AnswerModalByKeys(WindowNamed("FrmCommFittings"), [&] { Press(shell, button); },
                          [&](QWidget *picker) { PickModelByKeys(picker, QLatin1String(model)); });
    };
    Page(shell, QStringLiteral("count"));
    TypeByKeys(shell, "speCylNum", QStringLiteral("3"));
    ChooseRadioByKeys(shell, "RbOnePoint");
    Press(shell, "sbCylNumNext");
    Page(shell, QStringLiteral("common 1"));
    Press(shell, "BtnNext_Input");
    Page(shell, QStringLiteral("common 2"));
    EscapeCloses(shell, "SbSolenoidValue", WindowNamed("FrmCommFittings"));
    // The picker with its lists filled is tabbed round first.
    AnswerModalByKeys(WindowNamed("FrmCommFittings"), [&] { Press(shell, "SbSolenoidValue"); },
                      [](QWidget *picker) {
                          ExpectTabRounds(picker, QStringLiteral("valve picker"));
                          PickModelByKeys(picker, QStringLiteral("XV1120-01"));
                      });
    pick("SbSilencer", "XSN-01");
    pick("SbConfR", "XTN0857");
    for (int cylinder = 1; cylinder <= 3; ++cylinder) {
        ChooseRadioByKeys(shell, QByteArray("Btn" + QByteArray::number(cylinder)).constData());
        Page(shell, QStringLiteral("cylinder %1").arg(cylinder));
        pick("SbCylinder", "XD2[]20-");
        pick("SbConPipingR", "XTN0640");
        pick("SbSpeedConR", "XSE0106");
    }
    Page(shell, QStringLiteral("cylinders"));
    Press(shell, "BtnCalNext_Input");
    Page(shell, QStringLiteral("result"));
}

const TKeyCase kKeyCases[] = {
    {"Simple", "skbModelSimple", "FrmStandardCharaSimple", ".Sim",
     [](QWidget *shell) {
         Page(shell, QStringLiteral("conditions"));
         TypeByKeys(shell, "cboStorke", QStringLiteral("100"));
         TypeByKeys(shell, "cboStrokeTime", QStringLiteral("1"));
         Press(shell, "sbStarts");
         Page(shell, QStringLiteral("cylinder series"));
         Press(shell, "sbSolNext");
         Page(shell, QStringLiteral("valve series"));
         Press(shell, "sbPipNext");
         Page(shell, QStringLiteral("tube series"));
         Press(shell, "sbCalConReturn");
         Page(shell, QStringLiteral("result"));
     },
     "sbCalSave", "sbCancel",
     {{"cboStorke", "100.0"},
      {"cboStrokeTime", "1.00"},
      {"ediResSelCyl_Dis", "XD2B[]40A-100"}, {"ediFullStrokeRes_Dis", "0.815"}, {"ediMaxRes_Dis", "411.4"}}},
    {"Shock", "skbShock", "FrmShockSelect", ".Abss",
     [](QWidget *shell) {
         Page(shell, QStringLiteral("conditions"));
         ChooseByKeys(shell, "cboImpact", QStringLiteral("Horizontal impact"));
         ChooseByKeys(shell, "cboThrust", QStringLiteral("Given thrust"));
         TypeByKeys(shell, "cboAbsLoadMass", QStringLiteral("10"));
         TypeByKeys(shell, "cboAbsImpact", QStringLiteral("1"));
         TypeByKeys(shell, "cboAbsThrust", QStringLiteral("0"));
         TypeByKeys(shell, "cboAbsFriction", QStringLiteral("0"));
         TypeByKeys(shell, "cboOperateCycle", QStringLiteral("10"));
         TypeByKeys(shell, "cboAbsAmbient", QStringLiteral("20"));
         Press(shell, "sbAbsSelectStart");
         ChooseRowByKeys(shell, "sgAbsResult", QStringLiteral("XAB1412"));
         Page(shell, QStringLiteral("result"));
     },
     "sbABSSave", "sbAbsCancel",
     {{"cboImpact", "Horizontal impact"},
      {"cboThrust", "Given thrust"},
      {"sgAbsResult", "XAB1210|6,XAB1412|12,XAB2016|25,XAB2525|55"},
      {"ediAbsEnergy", "5.00"},
      {"ediAbsMass", "10.00"},
      {"ediAbsStroke", "12.00"}}},
    {"Rotary", "skbRotate", "FrmRotateSelect", ".Rotd",
     [](QWidget *shell) {
         Page(shell, QStringLiteral("drive"));
         ChooseRadioByKeys(shell, "rb4");
         ChooseRowNumberByKeys(shell, "sgCylinder", 0);
         PressByKeys(shell, "chk3");
         ChooseRowNumberByKeys(shell, "sgQuick", 0);
         Page(shell, QStringLiteral("drive chosen"));
         Press(shell, "sbCirNext");
         Page(shell, QStringLiteral("load"));
         EscapeCloses(shell, "sbCharInertiaMoment", WindowNamed("FrmMoment"));
         // The moment list editor: a cylinder of 100 mm by 10 mm and 50 g.
         AnswerModalByKeys(WindowNamed("FrmMoment"), [&] { Press(shell, "sbCharInertiaMoment"); },
                           [](QWidget *editor) {
                               ExpectTabRounds(editor, QStringLiteral("moment editor"));
                               Press(editor, "BtnNew");
                               Press(editor, "Img4");
                               ChooseRadioByKeys(editor, "Rb_5_Cz");
                               ChooseIndexByKeys(editor, "Cb_5_Cz", 3);
                               TypeByKeys(editor, "Cb_5_d1", QStringLiteral("100"));
                               TypeByKeys(editor, "Cb_5_h", QStringLiteral("10"));
                               TypeByKeys(editor, "Cb_5_I", QStringLiteral("50"));
                               ExpectTabRounds(editor, QStringLiteral("moment editor with its part"));
                               Press(editor, "BtnCacl");
                               Press(editor, "Btndenglu");
                               Press(editor, "BtnOk");
                           });
         Page(shell, QStringLiteral("load with its moment"));
         Press(shell, "sbConSelectNext");
         Page(shell, QStringLiteral("result"));
     },
     "sbSaveSecond", "SbCylinderCancel",
     {{"cboInertiaMoment", "0.002312"},
      {"cboTitleLoadmass", "0.62"},
      {"redtSpeed", "1.00"},
      {"sgCylSelect@0,1", "Rack and pinion"},
      {"sgCylSelect@0,5", "10"},
      {"sgCylSelect", ""}}},
    {"DifferentPressure", "skbInterStop", "FrmInterStop", ".IntStop",
     [](QWidget *shell) { InterStopToResult(shell, false); },
     "BtnSave_Page3", "BtnCancel_Page3",
     {{"CmbStorke_Input", "100.0"},
      {"CmbPressure_Input", "0.30"},
      {"EdtCylinder", "XD2[]40-100"},
      {"ediResSelCyl", "XD2[]40-100"},
      {"ediResSelSol", "XV1120-01"},
      {"ediSelSilNum", "2"},
      {"EdtFullStrokeRes", "0.114"},
      {"EdtMaxRes", "1731.6"},
      {"EdtPressureRes", "0.500"}}},
    {"Composition", "skbInterStop", "FrmInterStop", ".IntStop", [](QWidget *shell) { InterStopToResult(shell, true); },
     nullptr, nullptr,
     {{"EdtCylinder", "XD2[]40-100"}, {"ediResSelSol", "XV1120-01"}, {"EdtFullStrokeRes", "0.150"}, {"EdtMaxRes", "1232.7"}}},
    {"Selection", "skbModel", "FrmModelSelect", ".Mods",
     [](QWidget *shell) {
         Page(shell, QStringLiteral("circuit"));
         Press(shell, "sbCirNext");
         Page(shell, QStringLiteral("conditions"));
         TypeByKeys(shell, "cboStorke", QStringLiteral("100"));
         TypeByKeys(shell, "cboStrokeTime", QStringLiteral("1"));
         TypeByKeys(shell, "cboSupply", QStringLiteral("0.5"));
         Press(shell, "sbConSelectNext");
         Page(shell, QStringLiteral("cylinder series"));
         Press(shell, "sbCylNext");
         Page(shell, QStringLiteral("valve series"));
         Press(shell, "sbValNext");
         Page(shell, QStringLiteral("tube series"));
         Press(shell, "sbPipNext");
         Page(shell, QStringLiteral("result"));
     },
     "sbCalSave", "sbCalCancel",
     {{"cboStorke", "100.0"},
      {"ediResSelCyl", "XD2B[]40A-100"},
      {"ediResSelSol", "XV1110-M5"},
      {"ediResSelPip", "XTN0425"},
      {"ediFullStrokeRes", "0.815"},
      {"ediMaxRes", "411.4"}}},
    {"Characteristic", "skbCharaCal", "FrmModelSelect", ".Charc",
     [](QWidget *shell) {
         Page(shell, QStringLiteral("circuit"));
         Press(shell, "sbCirNext");
         Page(shell, QStringLiteral("conditions"));
         TypeByKeys(shell, "cboStorke", QStringLiteral("300"));
         TypeByKeys(shell, "cboSupply", QStringLiteral("0.5"));
         ChooseIndexByKeys(shell, "cboFriction", 1);
         TypeByKeys(shell, "cboOpeningSpeedConR", QStringLiteral("20"));
         TypeByKeys(shell, "cboOpeningSpeedConL", QStringLiteral("20"));
         const std::pair<const char *, const char *> models[] = {{"sbCylinder", "XD2[]40-"},
                                                                 {"sbSolenoid", "XV1130-02"},
                                                                 {"sbSilencer", "XSN-02"},
                                                                 {"sbPipingR", "XTN1072"},
                                                                 {"sbSpeedConR", "XSE0310"}};
         for (const auto &[button, model] : models)
             AnswerModalByKeys(WindowNamed("FrmCommFittings_Ver2"), [&] { Press(shell, button); },
                               [&](QWidget *picker) {
                                   if (button == models[0].first)
                                       ExpectTabRounds(picker, QStringLiteral("cylinder picker"));
                                   PickModelByKeys(picker, QLatin1String(model));
                               });
         Page(shell, QStringLiteral("conditions and models"));
         Press(shell, "sbCalConNext");
         Page(shell, QStringLiteral("result"));
     },
     "sbCalSave1", "sbCalCancel1",
     {{"cboStorke", "300.0"},
      {"ediResSelCyl", "XD2[]40-300"},
      {"ediResSelSol", "XV1130-02"},
      {"ediResSelFlow1", "XSE0310"},
      {"ediFullStrokeRes", "0.671"},
      {"ediMaxRes", "707.9"}}},
    {"Manifold", "skbManifold", "FrmManifold", ".Man", ManifoldToResult, "BtnSave_Result", "BtnCancle_Result",
     {{"CmbOpeningSilencer", "50"},
      {"EdtManifoldnum", "XM5-M2"}, {"Edt0_1", "0.327"}, {"Edt1_1", "0.327"}, {"Edt2_1", "0.327"}, {"EdtAirCycle", "3.069"}}},
    {"Branch", "skbBranch", "FrmBranch", ".Bra", BranchToResult, "BtnSave_Result", "BtnCancle_Result",
     {{"speCylNum", "3"},
      {"EdtSolenoidValue", "XV1120-01"}, {"Edt1_1", "0.176"}, {"Edt2_1", "0.176"}, {"Edt3_1", "0.176"}, {"EdtAirCycle", "1.673"}}},
};

// The inertia library reads its language and catalogue from the running
// program's folder and writes its list there: lent for the test, under the
// folder's lock.
class TInertiaFolder
{
public:
    TInertiaFolder()
        : m_exe(QCoreApplication::applicationDirPath()), m_lock(m_exe + QStringLiteral("/InertakHost.lock"))
    {
        EXPECT_TRUE(m_lock.lock());
        m_parts = std::make_unique<TLentProgramParts>(m_exe, QStringLiteral("[System]\nDefaultLanguage=English\n"));
    }
    ~TInertiaFolder()
    {
        QFile::remove(m_exe + QStringLiteral("/Momenttemp.XML"));
        m_parts.reset();
        m_lock.unlock();
    }

private:
    QString m_exe;
    QLockFile m_lock;
    std::unique_ptr<TLentProgramParts> m_parts;
};

class KeyboardCase : public Keyboard, public ::testing::WithParamInterface<TKeyCase>
{
};

} // namespace

// A case from New to its result and Save by keys alone, every page tabbed
// round on the way without change; the result shows what the mouse-driven
// run of the same case shows, and History by keys opens the saved file to
// the same case.
TEST_P(KeyboardCase, FromNewToSavedResultAndBackThroughHistory)
{
    const TKeyCase &c = GetParam();
    std::unique_ptr<TInertiaFolder> inertia;
    if (QLatin1String(c.Button) == QLatin1String("skbRotate"))
        inertia = std::make_unique<TInertiaFolder>();
    StartShell();
    // Three stations, as the mouse-driven run has.
    stations = QStringLiteral("3");
    QWidget *screen = NewByKeys(c.Button);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->objectName(), QLatin1String(c.Form));
    c.ToResult(shell.get());
    ASSERT_FALSE(HasFailure()) << Messages.join('\n').toStdString();
    const auto shown = [&](QWidget *on) {
        QStringList texts;
        for (const auto &[name, expected] : c.Shown) {
            // "grid@row,column" names a cell.
            const QStringList at = QString::fromLatin1(name).split(QLatin1Char('@'));
            auto *box = on->findChild<QWidget *>(at[0]);
            EXPECT_NE(box, nullptr) << name;
            QString text = box ? ShownText(box) : QString();
            if (auto *grid = qobject_cast<QTableWidget *>(box); grid && at.size() == 2) {
                const QStringList rc = at[1].split(QLatin1Char(','));
                const QTableWidgetItem *item = grid->item(rc[0].toInt(), rc[1].toInt());
                text = item ? item->text().trimmed() : QString();
            }
            texts << QLatin1String(name) + QLatin1Char('=') + text;
        }
        return texts;
    };
    const QStringList result = shown(screen);
    for (std::size_t i = 0; i < c.Shown.size(); ++i)
        if (*c.Shown[i].second)
            EXPECT_EQ(result[qsizetype(i)], QLatin1String(c.Shown[i].first) + QLatin1Char('=') + QLatin1String(c.Shown[i].second));

    if (!c.Save)
        return;
    const QString file = Path("keys");
    // Escape leaves the save dialog and saves nothing.
    AnswerModalByKeys(IsFileDialog, [&] { Press(shell.get(), c.Save); },
                      [](QWidget *dialog) { PressKey(dialog, Qt::Key_Escape); });
    EXPECT_FALSE(QFile::exists(file + QLatin1String(c.Extension)));
    AnswerModalByKeys(IsFileDialog, [&] { Press(shell.get(), c.Save); },
                      [&](QWidget *dialog) { AnswerFileDialogByKeys(dialog, file); });
    ASSERT_TRUE(QFile::exists(file + QLatin1String(c.Extension))) << Messages.join('\n').toStdString();

    Press(shell.get(), c.Close);
    ASSERT_EQ(shell->nbMainShell->currentIndex(), 0) << Messages.join('\n').toStdString();
    Press(shell.get(), c.Button);
    AnswerModalByKeys(IsFileDialog, [&] { Press(shell.get(), "skbHistory"); },
                      [&](QWidget *dialog) { AnswerFileDialogByKeys(dialog, file + QLatin1String(c.Extension)); });
    QWidget *again = shell->HostedScreen;
    ASSERT_NE(again, nullptr) << Messages.join('\n').toStdString();
    EXPECT_EQ(shown(again), result);
}

INSTANTIATE_TEST_SUITE_P(Screens, KeyboardCase, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<TKeyCase> &info) {
                             return std::string(info.param.Name);
                         });
