// The numbers a user types into the screens' boxes, in the program's
// languages: read with the separator the screen shows, whatever the system's
// locale (the same table runs once more on a system with decimal commas, see
// tests/CMakeLists.txt); a text that could be read two ways, no number or an
// empty box is refused with the box's message and the box keeps its value.
#include "UComponentUnit.h"
#include "UFrmMainShell.h"
#include "UFrmModelSelect.h"
#include "UFrmShockSelect.h"
#include "UGolbalCtrl.h"
#include "UMessageText.h"
#include "UNumberText.h"
#include "UUnitManager.h"
#include "TestSupport.h"
#include "test_ProgramFolder.h"
#include "test_ShellSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A text as typed (or, for letters, pasted) and what the box takes from it:
// in a language writing "." and in one writing ","; kRefused when the box
// refuses it.
constexpr double kRefused = -1;
struct TTyped
{
    const char *text;
    double point, comma;
    bool pasted = false;
};
const TTyped kTexts[] = {
    {"0.8", 0.8, 0.8},          {"0,8", 0.8, 0.8},          {"12,5", 12.5, 12.5},
    {"12.5", 12.5, 12.5},       {"1,5", 1.5, 1.5},          {"1,500", kRefused, 1.5},
    {"1.500", 1.5, kRefused},   {"1.000,5", kRefused, kRefused}, {"", kRefused, kRefused},
    {"abc", kRefused, kRefused, true},
};

class ScreenNumbers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterModelSelectScreen();
        RegisterShockScreen();
    }
    void TearDown() override { stop(); }

    void start(const QString &language)
    {
        folder = std::make_unique<TProgramFolder>(QMap<QString, QString>{{"DefaultLanguage", language},
                                                                         {"UnitFreedom", "1"}});
        shell = std::make_unique<TFrmMainShell>();
        ASSERT_FALSE(shell->StartFailed());
        shell->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shell.get()));
        shell->activateWindow();
    }
    void stop()
    {
        if (shell) {
            shell->CloseConfirmed = true;
            shell->close();
            shell.reset();
        }
        folder.reset();
    }
    void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); }

    // Types (or pastes) the text into the box and leaves it for the other.
    static void enter(QComboBox *box, QWidget *other, const TTyped &t)
    {
        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
        if (t.pasted) {
            QApplication::clipboard()->setText(QString::fromLatin1(t.text));
            QTest::keyClick(box->lineEdit(), Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(box->lineEdit(), QString::fromLatin1(t.text));
        }
        other->setFocus();
        QApplication::processEvents();
    }

    // The table through one box: its value in its base unit (kg for both
    // boxes here) and its text after leaving.
    // sep: the separator the language writes. pause: the screen takes a
    // leave soon after a refusal for the same click (shock screen), which a
    // user's next leave never is.
    void table(QChar sep, QComboBox *box, TSpeedButtonEx *unit, QWidget *other, bool pause)
    {
        ASSERT_EQ(DecimalSeparator(), sep) << "the language decides, the system's locale says "
                                           << QLocale::system().decimalPoint().toStdString();
        const TSinglePop *pop = GolbalCtrl->UnitManager->CurrentUnit(unit);
        ASSERT_NE(pop, nullptr);
        ASSERT_EQ(pop->SubUnit->MultiPlier, 1.0) << "kg shown";
        auto shown = [&](const char *pointText) { return QString::fromLatin1(pointText).replace('.', sep); };
        for (const TTyped &t : kTexts) {
            SCOPED_TRACE(std::string("\"") + t.text + "\" in " + box->objectName().toStdString());
            enter(box, other, {"5", 5, 5});
            ASSERT_DOUBLE_EQ(unit->CurNum, 5);
            ASSERT_EQ(box->currentText(), shown("5.00"));
            messages.Texts.clear();
            enter(box, other, t);
            double expected = sep == '.' ? t.point : t.comma;
            // An emptied box reads 0, and the box's limits decide.
            if (!*t.text && pop->InputMin <= 0)
                expected = 0;
            if (expected == kRefused) {
                ASSERT_EQ(messages.Texts.size(), 1);
                // The reason: an empty box reads 0, below the least mass;
                // letters are no number; the others are digit groups.
                if (!*t.text)
                    EXPECT_TRUE(messages.Texts[0].startsWith(MessageText(QStringLiteral("MSG0017"))))
                        << messages.Texts[0].toStdString();
                else
                    EXPECT_EQ(messages.Texts[0],
                              QString::fromLatin1(t.text) +
                                  MessageText(QLatin1String(t.pasted ? "MSGConvertError" : "MSGNumberGroups")));
                EXPECT_DOUBLE_EQ(unit->CurNum, 5) << "the box keeps its value";
                EXPECT_EQ(box->currentText(), shown("5.00"));
                if (pause)
                    QTest::qWait(260);
            } else {
                EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join('|').toStdString();
                EXPECT_DOUBLE_EQ(unit->CurNum, expected);
                EXPECT_EQ(box->currentText(), shown(QByteArray::number(expected, 'f', 2).constData()));
            }
        }
    }

    std::unique_ptr<TProgramFolder> folder;
    std::unique_ptr<TFrmMainShell> shell;
    TMessageCatcher messages;
};

} // namespace

TEST_F(ScreenNumbers, LoadMassOfTheWizardAndTheShockScreenInFourLanguages)
{
    const std::pair<const char *, QChar> languages[] = {
        {"English", '.'}, {"German", ','}, {"French", ','}, {"Russia", ','}};
    for (const auto &[language, sep] : languages) {
        SCOPED_TRACE(language);
        start(QLatin1String(language));

        click(shell->skbModel);
        click(shell->skbNew);
        TFrmModelSelect *wizard = FrmModelSelect;
        ASSERT_NE(wizard, nullptr);
        QTest::mouseClick(wizard->sbCirNext, Qt::LeftButton);
        ASSERT_EQ(wizard->nbMainSecondTop->currentIndex(), TFrmModelSelect::pgConditions);
        table(sep, wizard->cboLoadmass, wizard->sbLoadmass, wizard->cboStorke, false);

        click(shell->skbShock);
        click(shell->skbNew);
        TFrmShockSelect *shock = FrmShockSelect.data();
        ASSERT_NE(shock, nullptr);
        table(sep, shock->LoadMass.Combo, shock->LoadMass.Unit, shock->Quantity.Combo, true);
        stop();
    }
}
