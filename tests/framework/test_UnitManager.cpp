#include "UAppPaths.h"
#include "UComponentUnit.h"
#include "UIniFile.h"
#include "UCommUnit.h"
#include "UNumberText.h"
#include "UUnitManager.h"
#include "UXMLLan.h"
#include "FrameworkTestSupport.h"
#include "TestSupport.h"
#include "test_UnitManagerFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <cmath>

namespace {

class UnitManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetExeDir(dir.path());
        db = MakeUnitFixture(dir.filePath("units.db"), "unit_tests");
        units = std::make_unique<TUnitManager>(1041, db);
        ASSERT_TRUE(units->IsLoaded()) << units->LastError().toStdString();
        SetDecimalSeparator('.');
    }
    void TearDown() override
    {
        units.reset();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("unit_tests");
        ResetDecimalSeparator();
    }
    const TSinglePop &pop(int paraId, int index)
    {
        return units->FindPara(paraId)->Units.at(size_t(index));
    }

    QTemporaryDir dir;
    QSqlDatabase db;
    std::unique_ptr<TUnitManager> units;
};

// A form with one input and one result, each with its unit button.
struct UnitForm
{
    QWidget form;
    QComboBox *input;
    TSpeedButtonEx *inputButton;
    QLabel *result;
    TSpeedButtonEx *resultButton;

    UnitForm()
    {
        form.setObjectName("FrmUnitTest");
        auto *layout = new QVBoxLayout(&form);
        input = new QComboBox(&form);
        input->setObjectName("cboStroke");
        input->setEditable(true);
        inputButton = new TSpeedButtonEx(&form);
        inputButton->setObjectName("sbStroke");
        result = new QLabel(&form);
        result->setObjectName("ediTemp");
        resultButton = new TSpeedButtonEx(&form);
        resultButton->setObjectName("sbTemp");
        for (QWidget *w : {static_cast<QWidget *>(input), static_cast<QWidget *>(inputButton),
                           static_cast<QWidget *>(result), static_cast<QWidget *>(resultButton)})
            layout->addWidget(w);
    }
};

} // namespace

TEST_F(UnitManagerTest, LoadsCategoriesAndParametersOfLanguage1033)
{
    ASSERT_EQ(units->Categories().size(), 3u);
    const TSingleUnit *length = units->FindCategory(1);
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length->SubUnitCount, 2);
    EXPECT_EQ(length->SubUnits[0].UnitName, "mm");
    EXPECT_EQ(length->SubUnits[1].UnitName, "inch");
    EXPECT_EQ(units->FindUnit(6, 3)->AddNum, 273.15);
    EXPECT_EQ(units->FindUnit(6, 9), nullptr);
    EXPECT_EQ(units->FindCategory(99), nullptr);

    const TSinglePara *stroke = units->FindPara(100);
    ASSERT_NE(stroke, nullptr);
    EXPECT_EQ(stroke->LanId, 1033);
    EXPECT_EQ(stroke->Category, length);
    ASSERT_EQ(stroke->Units.size(), 2u);
    EXPECT_EQ(stroke->Units[0].NumPopData, (std::vector<double>{100, 100, 200}));
    EXPECT_EQ(stroke->Units[0].NumPopCount, 3);
    EXPECT_EQ(stroke->Units[1].SubUnit, &length->SubUnits[1]);
    EXPECT_EQ(stroke->Units[1].Avail_DecPoint, 2);

    const TSinglePara *pressure = units->FindPara(110);
    ASSERT_NE(pressure, nullptr);
    EXPECT_EQ(pressure->Units.size(), 3u);
    EXPECT_TRUE(pressure->Units[1].NumPopData.empty());
    EXPECT_EQ(pressure->Units[1].IsDefaultUnit, 1);
    EXPECT_EQ(units->FindPara(999), nullptr);

    // Reloading the parameters gives the same records anew.
    ASSERT_TRUE(units->ReloadParaInfo());
    EXPECT_EQ(units->FindPara(120)->Units.size(), 3u);
}

TEST_F(UnitManagerTest, ConvertsBetweenShownAndBaseValues)
{
    struct Case { int para; int unit; double shown; double base; const char *text; };
    const Case cases[] = {
        {100, 0, 50, 50, "50"},            // mm is the base
        {100, 1, 2, 50.8, "2.00"},         // inch
        {120, 1, 212, 100, "212"},         // degF by formula, not by the table
        {120, 1, -40, -40, "-40"},
        {120, 0, 20, 20, "20.0"},          // degC by its table values
        {120, 2, 300, 26.85, "300.0"},     // K: x * 1 - 273.15
        {110, 1, 5, 0.5, "5.0"},           // bar
        {110, 2, 72, 0.49642272, "72"},    // psi
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "para " << c.para << " unit " << c.unit);
        const TSinglePop &p = pop(c.para, c.unit);
        EXPECT_NEAR(units->ToBaseValue(p, c.shown), c.base, 1e-6);
        EXPECT_EQ(units->FormatValue(p, c.base), c.text);
    }
    SetDecimalSeparator(',');
    EXPECT_EQ(units->FormatValue(pop(100, 1), 50.8), "2,00");
}

TEST_F(UnitManagerTest, ConvertUnitValueGoesThroughTheBaseUnit)
{
    EXPECT_NEAR(units->ConvertUnitValue(1, 1, 2, 0), 50.8, 1e-12);
    EXPECT_NEAR(units->ConvertUnitValue(1, 0, 50.8, 1), 2, 1e-12);
    EXPECT_NEAR(units->ConvertUnitValue(2, 1, 10, 0), 1, 1e-12);   // 10 bar = 1 MPa
    EXPECT_NEAR(units->ConvertUnitValue(6, 2, 373.15, 0), 100, 1e-9); // K to degC
    EXPECT_EQ(units->ConvertUnitValue(42, 0, 5, 1), 0);              // unknown category
    EXPECT_EQ(units->ConvertUnitValue(1, 0, 5, 7), 0);               // no such unit
}

TEST_F(UnitManagerTest, UnitButtonCyclesItsUnitsAndKeepsTheBaseValue)
{
    TXMLLan lan(LanTestDataDir() + "English.xml");
    UnitForm f;
    QObject::connect(f.inputButton, &QToolButton::clicked,
                     [&] { units->NextUnit(f.inputButton, &lan); });
    QObject::connect(f.input, &QComboBox::editTextChanged,
                     [&] { units->ReadInputValue(f.input, &f.form); });
    f.form.show();

    units->BindInputButton(100, f.input, f.inputButton);
    EXPECT_EQ(f.inputButton->ItemIndex, 0);
    EXPECT_EQ(GetTag(f.input), ComponentIndex(&f.form, f.inputButton));
    units->ResetButton(f.inputButton, &lan);
    EXPECT_EQ(f.inputButton->text(), "mm");
    EXPECT_EQ(f.input->currentText(), "100");
    EXPECT_EQ(f.inputButton->CurNum, 100);
    EXPECT_EQ(items(f.input), QStringList({"100", "200"}));   // duplicates by text dropped

    QTest::mouseClick(f.inputButton, Qt::LeftButton);
    EXPECT_EQ(f.inputButton->ItemIndex, 1);
    EXPECT_EQ(f.inputButton->text(), "inch");
    EXPECT_EQ(f.input->currentText(), "3.94");
    EXPECT_EQ(f.inputButton->CurNum, 100);                     // shown anew, not re-read
    EXPECT_EQ(items(f.input), QStringList({"2", "4"}));

    // The user types 2 inch.
    f.input->lineEdit()->selectAll();
    QTest::keyClicks(f.input->lineEdit(), "2");
    EXPECT_NEAR(f.inputButton->CurNum, 50.8, 1e-12);

    QTest::mouseClick(f.inputButton, Qt::LeftButton);          // wraps to mm
    EXPECT_EQ(f.inputButton->ItemIndex, 0);
    EXPECT_EQ(f.inputButton->text(), "mm");
    EXPECT_EQ(f.input->currentText(), "51");
    EXPECT_NEAR(f.inputButton->CurNum, 50.8, 1e-12);

    // 212 degF typed into a temperature input is stored as 100 and shown back.
    units->BindInputButtonTo(120, 6, f.inputButton, f.input, 2);
    EXPECT_EQ(f.inputButton->ItemIndex, 1);
    units->ShowUnitCaption(f.inputButton, &lan);
    EXPECT_EQ(f.inputButton->text(), "°F");
    f.input->lineEdit()->selectAll();
    QTest::keyClicks(f.input->lineEdit(), "212");
    EXPECT_NEAR(f.inputButton->CurNum, 100, 1e-12);
    QTest::mouseClick(f.inputButton, Qt::LeftButton);          // to K
    EXPECT_EQ(f.input->currentText(), units->FormatValue(pop(120, 2), 100));
    QTest::mouseClick(f.inputButton, Qt::LeftButton);          // to degC
    EXPECT_EQ(f.input->currentText(), "100.0");
    QTest::mouseClick(f.inputButton, Qt::LeftButton);          // back to degF
    EXPECT_EQ(f.input->currentText(), "212");
    EXPECT_NEAR(f.inputButton->CurNum, 100, 1e-12);
}

TEST_F(UnitManagerTest, ResultButtonsAndBindingVariants)
{
    TXMLLan lan(LanTestDataDir() + "English.xml");
    UnitForm f;
    units->BindOutputButton(120, f.result, &lan, f.resultButton);
    EXPECT_EQ(f.resultButton->text(), "°C");
    EXPECT_EQ(f.resultButton->ResultControl, f.result);
    units->ResetButton(f.resultButton, &lan);
    EXPECT_EQ(f.result->text(), "0");
    f.resultButton->CurNum = 100;
    units->NextUnit(f.resultButton, &lan);
    EXPECT_EQ(f.resultButton->text(), "°F");
    EXPECT_EQ(f.result->text(), "212");

    // A unit the parameter lacks: the button keeps its unit, the control
    // stays unlinked.
    SetTag(f.input, -7);
    f.inputButton->ItemIndex = 1;
    units->BindInputButtonTo(100, 6, f.inputButton, f.input, 1);
    EXPECT_EQ(f.inputButton->ItemIndex, 1);
    EXPECT_EQ(GetTag(f.input), -7);
    units->BindOutputButtonTo(110, 2, &lan, f.resultButton, f.result, 3);
    EXPECT_EQ(f.resultButton->ItemIndex, 2);
    EXPECT_EQ(f.resultButton->text(), "psi");  // no language text: the table's name

    // Without a default unit the index stays; an unknown parameter binds nothing.
    f.inputButton->ItemIndex = 0;
    units->BindInputButton(130, f.input, f.inputButton);
    EXPECT_EQ(f.inputButton->ItemIndex, 0);
    units->BindInputButton(999, f.input, f.inputButton);
    EXPECT_EQ(f.inputButton->Para, nullptr);
    units->NextUnit(f.inputButton, &lan);      // harmless without a parameter
    units->ResetButton(f.inputButton, &lan);

    units->BindCategoryButton(f.resultButton, 2);
    EXPECT_EQ(f.resultButton->text(), "MPa");
    EXPECT_EQ(GetTag(f.resultButton), 2);
    EXPECT_EQ(f.resultButton->ItemIndex, 0);
    ASSERT_NE(f.resultButton->Para, nullptr);
    EXPECT_EQ(f.resultButton->Para->Category, units->FindCategory(2));
    EXPECT_TRUE(f.resultButton->Para->Units.empty());
}

TEST_F(UnitManagerTest, ReadInputValueFindsItsButtonAfterTheFormChanged)
{
    UnitForm f;
    units->BindInputButton(100, f.input, f.inputButton);
    // Moving the input behind the buttons moves the button's place.
    QWidget holder;
    f.input->setParent(&holder);
    f.input->setParent(&f.form);
    ASSERT_NE(ComponentAt(&f.form, GetTag(f.input)), f.inputButton);
    SetControlText(f.input, "12.5");
    EXPECT_TRUE(units->ReadInputValue(f.input, &f.form));
    EXPECT_EQ(f.inputButton->CurNum, 12.5);
    SetControlText(f.input, "abc");
    EXPECT_FALSE(units->ReadInputValue(f.input, &f.form));
    EXPECT_EQ(f.inputButton->CurNum, 12.5);
    SetControlText(f.input, "");
    EXPECT_TRUE(units->ReadInputValue(f.input, &f.form));
    EXPECT_EQ(f.inputButton->CurNum, 0);
}

// A component's place and the component at a place agree with the form's
// list in order, inside nested panels, past frames and combo boxes (whose
// insides are no components) and for what the form does not own.
TEST(FormComponentPlaces, IndexAndComponentAgreeWithTheFormsList)
{
    QWidget form;
    auto *panel = new QWidget(&form);
    auto *inner = new QLabel(panel);
    auto *combo = new QComboBox(panel);
    combo->setEditable(true);
    auto *frame = new QWidget(&form);
    frame->setProperty("IsFrame", true);
    auto *framed = new QLineEdit(frame);
    auto *last = new QLabel(&form);
    QWidget other;
    auto *stranger = new QLabel(&other);

    const QList<QWidget *> all = FormComponents(&form);
    ASSERT_EQ(all, (QList<QWidget *>{panel, inner, combo, frame, last}));
    for (int i = 0; i < all.size(); ++i) {
        EXPECT_EQ(ComponentIndex(&form, all[i]), i);
        EXPECT_EQ(ComponentAt(&form, i), all[i]);
    }
    const QList<const QWidget *> outsiders{framed, stranger, combo->lineEdit(), &form, nullptr};
    for (const QWidget *outside : outsiders)
        EXPECT_EQ(ComponentIndex(&form, outside), -1);
    EXPECT_EQ(ComponentAt(&form, -1), nullptr);
    EXPECT_EQ(ComponentAt(&form, int(all.size())), nullptr);
    EXPECT_EQ(ComponentAt(nullptr, 0), nullptr);
    EXPECT_EQ(ComponentIndex(nullptr, panel), -1);
}

// A screen that takes another form's input rows into its own: the input
// still finds its button, a button bound elsewhere since is not its button,
// and a box without a button is never accepted.
TEST_F(UnitManagerTest, AnInputMovedIntoAnotherFormKeepsItsButton)
{
    TXMLLan lan(LanTestDataDir() + "English.xml");
    UnitForm f;
    units->BindInputButtonTo(100, 1, f.inputButton, f.input, 2);   // inch, 2 decimals
    QWidget host;
    host.setObjectName("FrmHost");
    auto *row = new QWidget(&host);
    f.input->setParent(row);
    f.inputButton->setParent(row);
    host.show();
    EXPECT_EQ(units->UnitButtonOf(f.input, &f.form), f.inputButton);
    EXPECT_EQ(units->UnitButtonOf(f.input, &host), f.inputButton);
    SetControlText(f.input, "2");
    EXPECT_TRUE(units->ReadInputValue(f.input, &f.form));
    EXPECT_NEAR(f.inputButton->CurNum, 50.8, 1e-12);
    std::vector<QString> shown;
    SetMessageDlgHook([&](const QString &msg, const QString &, TMsgDlgType, TMsgDlgButtons) {
        shown.push_back(msg);
        return int(mrOk);
    });
    SetControlText(f.input, "1.234");
    ASSERT_TRUE(units->ReadInputValue(f.input, &f.form));
    EXPECT_TRUE(units->CheckInputRange(f.input, &f.form, &lan));
    EXPECT_EQ(f.input->currentText(), "1.23");
    // The calculation uses what the box shows, not the digits typed.
    EXPECT_NEAR(f.inputButton->CurNum, 1.23 * 25.4, 1e-9);
    SetControlText(f.input, "500");
    EXPECT_FALSE(units->CheckInputRange(f.input, &f.form, &lan));
    EXPECT_EQ(shown.size(), 1u);

    // The button now belongs to the result field: the input has none.
    shown.clear();
    units->BindInputButton(100, f.result, f.inputButton);
    EXPECT_EQ(units->UnitButtonOf(f.input, &host), nullptr);
    SetControlText(f.input, "3");
    EXPECT_FALSE(units->ReadInputValue(f.input, &host));
    EXPECT_FALSE(units->CheckInputRange(f.input, &host, &lan));
    EXPECT_EQ(f.input->currentText(), "3");
    QComboBox unbound;
    unbound.setEditable(true);
    SetControlText(&unbound, "5");
    EXPECT_FALSE(units->CheckInputRange(&unbound, &host, &lan));
    EXPECT_TRUE(shown.empty());
    SetMessageDlgHook(nullptr);
}

TEST_F(UnitManagerTest, CheckInputRangeFormatsOrShowsTheRangeMessage)
{
    TXMLLan lan(LanTestDataDir() + "English.xml");
    UnitForm f;
    f.form.show();
    units->BindInputButtonTo(100, 1, f.inputButton, f.input, 2);   // inch, 2 decimals

    SetControlText(f.input, "1.234");
    ASSERT_TRUE(units->ReadInputValue(f.input, &f.form));
    EXPECT_TRUE(units->CheckInputRange(f.input, &f.form, &lan));
    EXPECT_EQ(f.input->currentText(), "1.23");
    // The calculation uses what the box shows, not the digits typed.
    EXPECT_NEAR(f.inputButton->CurNum, 1.23 * 25.4, 1e-9);

    struct Shown { QString text, caption; TMsgDlgType type; TMsgDlgButtons buttons; };
    std::vector<Shown> shown;
    SetMessageDlgHook([&](const QString &msg, const QString &caption, TMsgDlgType type,
                          TMsgDlgButtons buttons) {
        shown.push_back({msg, caption, type, buttons});
        return int(mrOk);
    });
    // A refused text puts the box back to its last accepted value at once,
    // and the message tells why: outside the limits (an empty box and a
    // lone "-" read 0), no number, or digit groups that read two ways.
    const QString range = "The value is out of range(0.04-78.74)";
    auto expectMessage = [&](const QString &typed, const QString &message) {
        shown.clear();
        SetControlText(f.input, typed);
        f.form.setFocus();
        EXPECT_FALSE(units->CheckInputRange(f.input, &f.form, &lan));
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, message);
        EXPECT_EQ(shown[0].caption, "Crv");
        EXPECT_EQ(shown[0].type, mtWarning);
        EXPECT_EQ(shown[0].buttons, mbOKOnly);
        EXPECT_EQ(f.input->currentText(), "1.23") << typed.toStdString();
        EXPECT_NEAR(f.inputButton->CurNum, 1.23 * 25.4, 1e-9);
        EXPECT_EQ(f.form.focusWidget(), f.input);
    };
    expectMessage("", range);
    expectMessage("-", range);
    expectMessage("0", range);
    expectMessage("0.03", range);
    expectMessage("100", range);
    expectMessage("1e9", range);
    expectMessage("1..2", "1..2: no number");
    expectMessage("0x1p-1", "0x1p-1: no number");
    expectMessage("inf", "inf: no number");
    expectMessage("1,230", "1,230: two readings");   // "," groups digits here
    expectMessage("1,230.5", "1,230.5: two readings");
    SetMessageDlgHook(nullptr);
}

// A screen keeps a box's number in its case as the text changes. The exit
// check's rounding is such a change: the screen's change handler sees the
// shown text, so its case keeps the number the box shows and the
// calculation uses (a box passed without typing changes nothing).
TEST_F(UnitManagerTest, RoundingOnExitReachesTheScreensChangeHandler)
{
    TXMLLan lan(LanTestDataDir() + "English.xml");
    UnitForm f;
    f.form.show();
    units->BindInputButtonTo(100, 1, f.inputButton, f.input, 2);   // inch, 2 decimals
    double kept = 0;
    int changes = 0;
    QObject::connect(f.input, &QComboBox::editTextChanged, [&] {
        units->ReadInputValue(f.input, &f.form);
        kept = f.inputButton->CurNum;
        ++changes;
    });
    f.input->setEditText("1.23456");
    EXPECT_NEAR(kept, 1.23456 * 25.4, 1e-9);
    EXPECT_TRUE(units->CheckInputRange(f.input, &f.form, &lan));
    EXPECT_EQ(f.input->currentText(), "1.23");
    EXPECT_NEAR(f.inputButton->CurNum, 1.23 * 25.4, 1e-9);
    EXPECT_NEAR(kept, 1.23 * 25.4, 1e-9);
    changes = 0;
    EXPECT_TRUE(units->CheckInputRange(f.input, &f.form, &lan));
    EXPECT_EQ(changes, 0);
}

// The messages by reason in the program's own language files, each in its
// language's numbers: English, German and Russian.
TEST_F(UnitManagerTest, RefusalMessagesByReasonInThreeLanguages)
{
    UnitForm f;
    f.form.show();
    units->BindInputButtonTo(100, 0, f.inputButton, f.input, 1);   // mm, 1 to 2000
    std::vector<QString> shown;
    SetMessageDlgHook([&](const QString &msg, const QString &, TMsgDlgType, TMsgDlgButtons) {
        shown.push_back(msg);
        return int(mrOk);
    });
    for (const char *language : {"English", "German", "Russia"}) {
        SCOPED_TRACE(language);
        TXMLLan lan(QStringLiteral(CRV_SOURCE_DIR "/data/Language/") + QLatin1String(language) + ".xml");
        SetDecimalSeparator(LanguageDecimalSeparator(QLatin1String(language)));
        const QString sep = DecimalSeparator();
        const QString grouped = QStringLiteral("1") + (sep == "," ? "." : ",") + "500";
        const struct
        {
            QString typed, key, tail;
        } cases[] = {
            {"6000", "MSG0017", "(1-2000)"},
            {"0", "MSG0017", "(1-2000)"},
            {"", "MSG0017", "(1-2000)"},
            {"abc", "MSGConvertError", ""},
            {"0x1p-1", "MSGConvertError", ""},
            {grouped, "MSGNumberGroups", ""},
        };
        SetControlText(f.input, "50");
        ASSERT_TRUE(units->CheckInputRange(f.input, &f.form, &lan));
        for (const auto &c : cases) {
            shown.clear();
            SetControlText(f.input, c.typed);
            EXPECT_FALSE(units->CheckInputRange(f.input, &f.form, &lan)) << c.typed.toStdString();
            ASSERT_EQ(shown.size(), 1u);
            const QString text = lan.GetMessageText(c.key);
            ASSERT_FALSE(text.isEmpty()) << c.key.toStdString();
            const QString expected = c.key == "MSG0017" ? text + c.tail : c.typed + text;
            EXPECT_EQ(shown[0], expected) << c.typed.toStdString();
            EXPECT_EQ(f.input->currentText(), "50") << "the last accepted value, at once";
            EXPECT_DOUBLE_EQ(f.inputButton->CurNum, 50);
        }
        // 1500 with the screen's own separator and without groups is taken.
        SetControlText(f.input, "1500");
        EXPECT_TRUE(units->CheckInputRange(f.input, &f.form, &lan));
    }
    ResetDecimalSeparator();
    SetMessageDlgHook(nullptr);
}

TEST_F(UnitManagerTest, NumericKeyPressLetsOnlyNumberKeysThrough)
{
    // Digits, signs, separators, the exponent, Backspace, Enter, Escape and
    // the control characters of select all, copy, paste, cut and undo.
    // Both separators pass whichever the screen shows: the reader decides.
    const QString passing = QStringLiteral("0123456789-+.,eE\b\r\x1b\x01\x03\x16\x18\x1a");
    for (QChar sep : {QChar('.'), QChar(',')}) {
        SetDecimalSeparator(sep);
        for (QChar c : QStringLiteral("0123456789-.,\b\r\x1b" "aZ +eE\x01\x02\x03\x16\x18\x1a\x7f")) {
            QChar key = c;
            const bool expected = passing.contains(c);
            EXPECT_EQ(units->NumericKeyPress(nullptr, key), expected) << int(c.unicode());
            EXPECT_EQ(key, expected ? c : QChar(0));
        }
    }
    SetDecimalSeparator('.');
    UnitForm f;
    f.form.show();
    units->InstallNumericKeyPress(f.input);
    units->InstallNumericKeyPress(f.input);    // once is enough
    f.input->setFocus();
    QTest::keyClicks(f.input->lineEdit(), "1a2,5x");
    EXPECT_EQ(f.input->currentText(), "12,5");
    QTest::keyClick(f.input->lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(f.input->lineEdit(), Qt::Key_Left);
    QTest::keyClick(f.input->lineEdit(), Qt::Key_Delete);
    EXPECT_EQ(f.input->currentText(), "12");
}

// The keys a user edits a number with: exponent, sign, the editing shortcuts
// and the moving keys; a typed "1e9" stays "1e9" and gets the range message
// when the box is left.
TEST_F(UnitManagerTest, NumericBoxesTakeTheEditingKeys)
{
    TXMLLan lan(LanTestDataDir() + "English.xml");
    UnitForm f;
    f.form.show();
    units->BindInputButtonTo(100, 1, f.inputButton, f.input, 1);   // mm, 1 to 2000
    units->InstallNumericKeyPress(f.input);
    QLineEdit *edit = f.input->lineEdit();
    f.input->setFocus();
    SetControlText(f.input, QString());
    QTest::keyClicks(edit, "1e9");
    EXPECT_EQ(f.input->currentText(), "1e9");
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClicks(edit, "+");
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClicks(edit, "-");
    EXPECT_EQ(f.input->currentText(), "+1e-9");
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(edit->selectedText(), "+1e-9");
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(f.input->currentText(), "");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.input->currentText(), "+1e-9+1e-9");
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.input->currentText(), "+1e-9");
    QTest::keyClick(edit, Qt::Key_B, Qt::ControlModifier);   // no editing shortcut: nothing typed
    EXPECT_EQ(f.input->currentText(), "+1e-9");

    std::vector<QString> shown;
    SetMessageDlgHook([&](const QString &msg, const QString &, TMsgDlgType, TMsgDlgButtons) {
        shown.push_back(msg);
        return int(mrOk);
    });
    SetControlText(f.input, QString());
    QTest::keyClicks(edit, "1e9");
    EXPECT_FALSE(units->CheckInputRange(f.input, &f.form, &lan));   // what leaving the box runs
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "The value is out of range(1-2000)");
    // Back to the last accepted value at once, never 19.
    EXPECT_EQ(f.input->currentText(),
              units->FormatValue(*units->CurrentUnit(f.inputButton), f.inputButton->CurNum));
    EXPECT_NE(f.inputButton->CurNum, 19);
    shown.clear();
    SetControlText(f.input, QString());
    QTest::keyClicks(edit, "1.5e2");
    EXPECT_TRUE(units->CheckInputRange(f.input, &f.form, &lan));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(f.input->currentText(), "150");
    SetMessageDlgHook(nullptr);
}

TEST_F(UnitManagerTest, UnitChoicesLiveInIndexIni)
{
    const QString indexIni = dir.filePath("Index.ini");
    UnitForm f;
    units->BindInputButton(100, f.input, f.inputButton);
    units->BindOutputButton(110, f.result, nullptr, f.resultButton);
    ASSERT_FALSE(QFile::exists(indexIni));

    units->LoadUnitChoices(&f.form);
    EXPECT_TRUE(QFile::exists(indexIni));
    EXPECT_EQ(f.inputButton->ItemIndex, 0);
    EXPECT_EQ(f.resultButton->ItemIndex, 1);
    EXPECT_EQ(f.resultButton->DefaultItemIndex, 1);

    f.inputButton->ItemIndex = 1;
    f.resultButton->ItemIndex = 2;
    ASSERT_TRUE(units->SaveUnitChoices(&f.form));
    {
        TIniFile ini(indexIni, false);
        EXPECT_EQ(ini.ReadInteger("FrmUnitTest", "sbStroke.DefaultItemIndex", -1), 1);
        EXPECT_EQ(ini.ReadInteger("FrmUnitTest", "sbTemp.DefaultItemIndex", -1), 2);
        ini.WriteInteger("FrmUnitTest", "sbTemp.DefaultItemIndex", 9);   // a unit gone since
        ASSERT_TRUE(ini.UpdateFile());
    }
    UnitForm g;
    units->BindInputButton(100, g.input, g.inputButton);
    units->BindOutputButton(110, g.result, nullptr, g.resultButton);
    units->LoadUnitChoices(&g.form);
    EXPECT_EQ(g.inputButton->ItemIndex, 1);
    EXPECT_EQ(g.inputButton->DefaultItemIndex, 1);
    EXPECT_EQ(g.resultButton->ItemIndex, 1);     // bound default kept

    ASSERT_TRUE(units->ClearUnitChoice("FrmUnitTest", "sbStroke"));
    TIniFile ini(indexIni, false);
    EXPECT_FALSE(ini.ValueExists("FrmUnitTest", "sbStroke.DefaultItemIndex"));
    EXPECT_TRUE(ini.ValueExists("FrmUnitTest", "sbTemp.DefaultItemIndex"));
}

TEST(UnitManagerLoading, FailedQueryLeavesAnEmptyManagerWithAMessage)
{
    QTemporaryDir dir;
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "unit_broken");
    db.setDatabaseName(dir.filePath("empty.db"));
    ASSERT_TRUE(db.open());
    {
        TUnitManager units(1033, db);
        EXPECT_FALSE(units.IsLoaded());
        EXPECT_TRUE(units.LastError().contains("UnitCategory")) << units.LastError().toStdString();
        EXPECT_TRUE(units.Categories().empty());
        EXPECT_EQ(units.FindPara(100), nullptr);
    }
    // A query function may stand in for the database (the web-service mode).
    int calls = 0;
    TUnitManager byQuery(1033, [&](const QString &, QList<QSqlRecord> &, QString &) {
        ++calls;
        return true;
    });
    EXPECT_TRUE(byQuery.IsLoaded());
    EXPECT_EQ(calls, 3);
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("unit_broken");
}

// A unit button knows every unit it can be switched to and is as wide as the
// widest, wherever it stands: in a layout, placed with room to its right, or
// placed at its parent's right edge, where it grows to the left and its box
// gives up the room.
TEST_F(UnitManagerTest, UnitButtonIsAsWideAsItsWidestUnit)
{
    TXMLLan lan(LanTestDataDir() + "English.xml");
    enum TPlace { InLayout, RoomRight, AtRightEdge };
    for (TPlace place : {InLayout, RoomRight, AtRightEdge}) {
        SCOPED_TRACE(int(place));
        QWidget parent;
        parent.resize(300, 60);
        auto *box = new QComboBox(&parent);
        box->setEditable(true);
        box->setObjectName("cboTemp");
        auto *button = new TSpeedButtonEx(&parent);
        button->setObjectName("sbTemp");
        if (place == InLayout) {
            auto *row = new QHBoxLayout(&parent);
            row->addWidget(box, 1);
            row->addWidget(button);
            button->setFixedWidth(12);
        } else {
            box->setGeometry(10, 4, place == RoomRight ? 150 : 270, 22);
            button->setGeometry(box->geometry().right() + 5, 4, 12, 22);
        }
        const QRect boxBefore = box->geometry(), buttonBefore = button->geometry();
        parent.show();
        units->BindInputButton(120, box, button);
        units->ResetButton(button, &lan);
        QApplication::processEvents();

        // Every unit of the parameter, in the language's names.
        QStringList shown;
        for (int k = 0; k < 3; ++k) {
            shown << button->text();
            units->NextUnit(button, &lan);
        }
        EXPECT_EQ(button->UnitTexts(), shown);
        EXPECT_TRUE(shown.contains("°F"));
        QApplication::processEvents();
        const int width = button->width();
        for (int k = 0; k < 3; ++k) {
            EXPECT_FALSE(button->CaptionCut()) << button->text().toStdString();
            EXPECT_EQ(button->width(), width) << "the width does not follow the unit shown";
            units->NextUnit(button, &lan);
            QApplication::processEvents();
        }
        EXPECT_GE(button->width(), button->UnitWidth());
        if (place == RoomRight) {
            EXPECT_EQ(button->x(), buttonBefore.x());
            EXPECT_EQ(box->geometry(), boxBefore);
        }
        if (place == AtRightEdge) {
            EXPECT_EQ(button->geometry().right(), buttonBefore.right()) << "keeps its right edge";
            EXPECT_LT(box->geometry().right(), button->x()) << "its box gave up the room";
            EXPECT_EQ(box->x(), boxBefore.x());
        }
    }
}
