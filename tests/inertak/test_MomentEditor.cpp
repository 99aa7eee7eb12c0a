// The editor as a user meets it, through the library's own code (linked in).
#include "ProgramParts.h"
#include "TestSupport.h"
#include "UAppPaths.h"
#include "UComponentUnit.h"
#include "UCommUnit.h"
#include "UInertak.h"
#include "UMessageText.h"
#include "UFrmInfo.h"
#include "UMoment.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// One message the editor wanted to show, as caught by the hook in SetUp.
struct Shown
{
    QString text;
    QString caption;
};

// Runs one visible editor in a temporary program folder. Tests drive it by widget name, and
// messages land in a vector instead of on the screen.
class MomentEditor : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        LinkProgramParts(dir.path());
        // A derived fixture may have written its own System.ini already; that one is kept.
        if (!QFile::exists(dir.filePath("System.ini")))
            WriteSystemIni(dir.path(), "[System]\nDefaultLanguage=English\n");
        // The folder must be set before the editor is made, because the editor takes its language
        // files, catalogue and settings from there.
        SetExeDir(dir.path());
        // Answers OK at once, so no message box blocks the test. It is installed before the editor
        // is made, as making it can already raise a message, for instance when the catalogue is
        // missing.
        SetMessageDlgHook([this](const QString &text, const QString &caption, TMsgDlgType, TMsgDlgButtons) {
            messages.push_back({text, caption});
            return int(mrOk);
        });
        // The fresh folder holds no exchange file, so the list starts empty and the totals have no
        // text yet.
        ReadMomentData(nullptr, "English");   // makes the editor without showing it
        form = InertakEditor();
        ASSERT_NE(form, nullptr);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    void TearDown() override
    {
        // Closefrm comes first, while the hook and the folder still exist. The hook holds a
        // pointer to this fixture and must be gone before the fixture is.
        Closefrm();
        SetMessageDlgHook(nullptr);
    }

    QWidget *w(const char *name) { return form->findChild<QWidget *>(QLatin1String(name)); }
    void click(const char *name)
    {
        QWidget *b = w(name);
        ASSERT_NE(b, nullptr) << name;
        // A click on a disabled button would do nothing and the test would fail later at some
        // unrelated check, so the state is asserted first.
        ASSERT_TRUE(b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void type(const char *name, const QString &text)
    {
        auto *c = form->findChild<QComboBox *>(QLatin1String(name));
        ASSERT_NE(c, nullptr) << name;
        ASSERT_TRUE(c->isEnabled()) << name;
        c->lineEdit()->selectAll();
        QTest::keyClicks(c->lineEdit(), text);
    }
    QString text(const char *name) { return ControlText(w(name)); }
    // Text that is not a number, an empty field included, reads as 0; tests that care about the
    // difference look at text instead.
    double number(const char *name) { return text(name).toDouble(); }
    // New, the disc page, material steel, d1 x h at l; calculate and register.
    void registerSteelDisc(const QString &d1, const QString &h, const QString &l, bool hole)
    {
        // The order matters: BtnNew opens the input panel, the material has to be chosen by its
        // radio button before the combo box counts, and Btndenglu is of use only after a
        // successful calculation.
        click("BtnNew");
        QTest::mouseClick(w("Img4"), Qt::LeftButton);
        if (hole)
            QTest::mouseClick(w("Rb_Jian"), Qt::LeftButton);
        else
            QTest::mouseClick(w("Rb_Jia"), Qt::LeftButton);
        QTest::mouseClick(w("Rb_5_Cz"), Qt::LeftButton);
        // Entry 3 is steel, density 7.85.
        form->findChild<QComboBox *>("Cb_5_Cz")->setCurrentIndex(3);
        type("Cb_5_d1", d1);
        type("Cb_5_h", h);
        type("Cb_5_I", l);
        click("BtnCacl");
        // The chosen sign must survive the calculation, since it decides whether the row is added
        // or subtracted.
        EXPECT_EQ(form->findChild<QRadioButton *>("Rb_Jia")->isChecked(), !hole);
        click("Btndenglu");
    }

    QTemporaryDir dir;
    TFrmMoment *form = nullptr;
    std::vector<Shown> messages;
};

TEST_F(MomentEditor, DiscMinusHoleGivesSignedTotals)
{
    EXPECT_TRUE(text("EdtHeji_m").isEmpty());   // no totals before any row
    registerSteelDisc("100", "10", "0", false);
    EXPECT_EQ(form->List.RowCount(), 1);
    // The totals carry more digits than the result field, which rounds the same mass to 0.617.
    EXPECT_NEAR(number("EdtHeji_m"), 0.616538, 5e-7);
    EXPECT_NEAR(number("EdtHeji_I"), 7.7067e-4, 5e-9);
    EXPECT_EQ(text("Edt_m"), "0.617");   // result field in its unit's decimals

    registerSteelDisc("20", "10", "30", true);
    ASSERT_EQ(form->List.RowCount(), 2);
    // The hole is subtracted: 0.616538 - 0.024662 = 0.591876 kg, and 7.7067e-4 - 2.343e-5 =
    // 7.4724e-4 kg m2.
    EXPECT_NEAR(number("EdtHeji_m"), 0.591876, 5e-7);
    EXPECT_NEAR(number("EdtHeji_I"), 7.4724e-4, 5e-9);
    // Row 1 is the hole; column 3 holds its sign and column 5 its distance.
    EXPECT_EQ(form->Model->data(form->Model->index(1, 3), Qt::DisplayRole).toString(), "-");
    EXPECT_EQ(form->Model->data(form->Model->index(1, 5), Qt::DisplayRole).toString(), "30.0");
    EXPECT_TRUE(w("BtnOk")->isEnabled());
    EXPECT_TRUE(w("BtnNew")->isEnabled());
    // Registering closes the input panel, so the next part needs BtnNew again.
    EXPECT_FALSE(w("Plinput")->isEnabled());
}

TEST_F(MomentEditor, LengthUnitSwitchChangesOnlyTheDisplay)
{
    registerSteelDisc("100", "10", "50", false);
    auto *model = form->Model;
    // Looked up by name so that the test follows a change in the grid's order; it still relies on
    // d1 standing right after I.
    const int colI = int(TMomentModel::GridColumns.indexOf("I"));
    const int colD1 = colI + 1;
    EXPECT_EQ(model->data(model->index(0, colI), Qt::DisplayRole).toString(), "50.0");
    // The unit buttons are on the input panel, which registering the disc has closed.
    click("BtnNew");
    QTest::mouseClick(w("Img4"), Qt::LeftButton);
    click("Btn_5_I");   // mm -> cm
    EXPECT_EQ(w("Btn_5_I")->property("text").toString(), "cm");
    EXPECT_EQ(w("Btn_1_I")->property("text").toString(), "cm");   // every page shows one unit
    // The stored 50 mm is only shown as 5.00 cm. The d1 header below stays in mm, because a switch
    // affects just the one quantity.
    EXPECT_EQ(model->data(model->index(0, colI), Qt::DisplayRole).toString(), "5.00");
    EXPECT_TRUE(model->headerData(colI, Qt::Horizontal, Qt::DisplayRole).toString().endsWith("\ncm"));
    EXPECT_TRUE(model->headerData(colD1, Qt::Horizontal, Qt::DisplayRole).toString().endsWith("\nmm"));
    // The list keeps millimetres: saved and read back it is still 50 mm.
    EXPECT_EQ(form->List.Number(0, "I"), 50);
    WriteMomentData(nullptr, "English");
    ReadMomentData(nullptr, "English");
    EXPECT_EQ(form->List.Number(0, "I"), 50);
    EXPECT_FALSE(QFile::exists(dir.filePath("Momenttemp.XML")));
    // Typing 5 cm gives the calculation 50 mm.
    type("Cb_5_I", "5");
    click("BtnCacl");
    // The typed 5 is multiplied by 10 on its way into Input.
    EXPECT_NEAR(form->Input.l, 50, 1e-12);
}

TEST_F(MomentEditor, DensityUnitIsTheDensityCategory)
{
    click("BtnNew");
    QTest::mouseClick(w("Img4"), Qt::LeftButton);
    QTest::mouseClick(w("Rb_5_Cz"), Qt::LeftButton);
    form->findChild<QComboBox *>("Cb_5_Cz")->setCurrentIndex(3);
    // A listed material fills in its density and locks the field; entry 0 unlocks it for a density
    // of one's own.
    EXPECT_EQ(text("Cb_5_p"), "7.850");
    EXPECT_FALSE(w("Cb_5_p")->isEnabled());
    form->findChild<QComboBox *>("Cb_5_Cz")->setCurrentIndex(0);
    EXPECT_TRUE(w("Cb_5_p")->isEnabled());
    click("Btn_5_p");   // g/cm3 -> kg/m3 (multiplier 0.001 in the density category)
    EXPECT_EQ(w("Btn_5_p")->property("text").toString(), "kg/m3");
    // 7.850 / 0.001 = 7850: the field is converted at the switch, and a material chosen afterwards
    // is shown in the new unit too.
    EXPECT_EQ(text("Cb_5_p"), "7850");
    form->findChild<QComboBox *>("Cb_5_Cz")->setCurrentIndex(1);   // cast iron
    EXPECT_EQ(text("Cb_5_p"), "7100");
    EXPECT_TRUE(w("Cb_5_d1")->isEnabled());
    EXPECT_TRUE(w("Cb_5_h")->isEnabled());
    QTest::mouseClick(w("Rb_5_m1"), Qt::LeftButton);
    EXPECT_FALSE(w("Cb_5_h")->isEnabled());   // the entered mass needs no thickness
    EXPECT_TRUE(w("Cb_5_m1")->isEnabled());
}

TEST_F(MomentEditor, HollowCylinderChecksDiametersAndKeepsD2)
{
    click("BtnNew");
    // The widget names of a page count from 1 and the pictures from 0, so Img7 opens the page of
    // the Cb_8 fields, just as Img4 opens that of Cb_5.
    QTest::mouseClick(w("Img7"), Qt::LeftButton);
    EXPECT_TRUE(w("Cb_8_d2")->isEnabled());   // also with the entered mass
    type("Cb_8_d1", "40");
    type("Cb_8_d2", "50");
    // The inner diameter 50 exceeds the outer 40: one message, no result, and nothing that could
    // be registered.
    click("BtnCacl");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, MessageText("Rotary_MSG13"));
    EXPECT_TRUE(text("Edt_m").isEmpty());
    EXPECT_FALSE(w("Btndenglu")->isEnabled());

    // Equal diameters are the limit that is still accepted. With the mass entered, the part has a
    // weight even without a wall.
    type("Cb_8_d2", "40");
    type("Cb_8_m1", "1");
    click("BtnCacl");
    click("Btndenglu");
    EXPECT_EQ(form->List.Number(0, "d2"), 40);
    click("BtnEdit");
    // BtnEdit fills the page from the stored row, so d2 has to be kept there although the mass was
    // given.
    EXPECT_EQ(text("Cb_8_d2"), "40.0");
}

TEST_F(MomentEditor, OkRefusesAnEmptyList)
{
    click("BtnOk");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, MessageText("Rotary_MSG10"));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(MomentEditor, CopyDeleteAndSelectAll)
{
    registerSteelDisc("100", "10", "0", false);
    registerSteelDisc("50", "10", "0", true);
    auto *model = form->Model;
    // Ticking the rows one by one also sets the select-all box, and New is off while rows are
    // ticked.
    model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    model->setData(model->index(1, 0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_TRUE(form->findChild<QCheckBox *>("ChbSelAll")->isChecked());
    EXPECT_FALSE(w("BtnNew")->isEnabled());
    click("BtnCopy");
    ASSERT_EQ(form->List.RowCount(), 4);
    // The copies go to the end with fresh numbers and unticked, so select-all no longer holds.
    EXPECT_EQ(form->List.Number(3, "NO"), 4);
    EXPECT_FALSE(form->List.Flag(3, "Check"));
    EXPECT_TRUE(w("BtnCopy")->isEnabled());
    EXPECT_FALSE(form->findChild<QCheckBox *>("ChbSelAll")->isChecked());

    // Removes the two ticked originals; the copies move up and are numbered 1 and 2.
    click("Btndel");
    ASSERT_EQ(form->List.RowCount(), 2);
    EXPECT_EQ(form->List.Number(1, "NO"), 2);
    QTest::mouseClick(w("ChbSelAll"), Qt::LeftButton);
    EXPECT_EQ(form->List.TickedCount(), 2);
    click("Btndel");
    EXPECT_EQ(form->List.RowCount(), 0);
    // A list emptied by deletion shows "0", unlike a new editor, whose totals are blank.
    EXPECT_EQ(text("EdtHeji_m"), "0");
    EXPECT_TRUE(w("BtnNew")->isEnabled());
    EXPECT_FALSE(w("BtnEdit")->isEnabled());
}

TEST_F(MomentEditor, UpAndDownDoNotMoveTheGridRow)
{
    registerSteelDisc("100", "10", "0", false);
    registerSteelDisc("50", "10", "0", false);
    auto *grid = form->findChild<QTableView *>("DBGridEh1");
    // Starts on the first of two rows, where Key_Down would move a plain QTableView to row 1; with
    // a single row the check would prove nothing.
    grid->setCurrentIndex(grid->model()->index(0, 1));
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->currentIndex().row(), 0);
}

TEST_F(MomentEditor, OutOfRangeValueIsNotCalculated)
{
    click("BtnNew");
    // The limit for this field is 10000 mm.
    type("Cb_1_I", "20000");
    click("BtnCacl");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(text("Edt_m").isEmpty());
    EXPECT_FALSE(w("Btndenglu")->isEnabled());
}

TEST_F(MomentEditor, RangeMessageNamesTheLimits)
{
    click("BtnNew");
    type("Cb_1_I", "20000");
    // Moving the focus away triggers the range check of the field just left; the short wait lets
    // the event be handled.
    form->findChild<QComboBox *>("Cb_1_m1")->setFocus();
    QTest::qWait(10);
    if (messages.empty()) {   // the platform gave no focus change: leave by hand
        TFrmMoment::TParamInput *in = form->Pages[0].Find("I");
        form->Cb_1_IExit(in);
    }
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages[0].text.contains("0<=")) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains("<=10000mm")) << messages[0].text.toStdString();
}

} // namespace

namespace {

TEST_F(MomentEditor, CancelThenReturnKeepsTheEditorAndItsList)
{
    registerSteelDisc("100", "10", "0", false);
    // Set before the click because BtnCancel blocks in the confirmation's modal loop, and only a
    // timer can press a button from inside it.
    QTimer::singleShot(50, [] {
        if (QWidget *info = QApplication::activeModalWidget())
            QTest::mouseClick(info->findChild<QWidget *>("BtnReturn"), Qt::LeftButton);
    });
    click("BtnCancel");
    ASSERT_NE(form->InfoBox(), nullptr);
    EXPECT_FALSE(form->InfoBox()->Confirmed);
    EXPECT_TRUE(form->isVisible());
    // Still 0 and visible: declining the confirmation neither ends the dialog nor touches the
    // list.
    EXPECT_EQ(form->result(), 0);
    EXPECT_EQ(form->List.RowCount(), 1);
}

TEST_F(MomentEditor, EditingARowAfterAUnitSwitchGivesMillimetres)
{
    registerSteelDisc("100", "10", "50", false);
    // A part begun in the new unit and then dropped adds no row, yet the unit stays switched for
    // the edit that follows.
    click("BtnNew");
    click("Btn_1_I");   // mm -> cm
    click("BtnCacl");
    click("btnLoginCancel");
    EXPECT_EQ(form->List.RowCount(), 1);
    click("BtnEdit");
    EXPECT_EQ(form->NbMain->currentIndex(), 4);   // the disc page
    EXPECT_EQ(text("Cb_5_I"), "5.00");
    EXPECT_EQ(text("Cb_5_d1"), "100.0");   // d1 has a unit of its own
    click("BtnCacl");
    EXPECT_NEAR(form->Input.l, 50, 1e-12);
    EXPECT_NEAR(form->Input.d1, 100, 1e-12);
    click("Btndenglu");
    EXPECT_EQ(form->List.RowCount(), 1);   // the row was overwritten
    // Unchanged from before the switch. Had the shown 5.00 been taken as millimetres, the moment
    // would be (1250 + 25) * 0.616538e-6 = 7.86e-4.
    EXPECT_NEAR(number("EdtHeji_I"), 2.3120e-3, 5e-8);
}

class MomentEditorFixedUnits : public MomentEditor
{
protected:
    void SetUp() override
    {
        // Done before the base SetUp, which keeps an existing System.ini and then makes the editor
        // from it. The second linking there skips links already present.
        LinkProgramParts(dir.path());
        WriteSystemIni(dir.path(), "[System]\nDefaultLanguage=English\nUnitFreedom=0\nDefaultSchemeID=2\n");
        MomentEditor::SetUp();
    }
};

TEST_F(MomentEditorFixedUnits, SchemeChoosesTheUnitsAndButtonsStay)
{
    // Scheme 2 shows lengths in inches and results in pounds; masses of the
    // inputs have no scheme row and keep their default unit.
    EXPECT_EQ(w("Btn_1_I")->property("text").toString(), "inch");
    EXPECT_EQ(w("Btn_1_m1")->property("text").toString(), "kg");
    EXPECT_EQ(w("BtnMM_in")->property("text").toString(), "lb");
    click("BtnNew");
    // With UnitFreedom=0 the button is still enabled, as the helper asserts, but a click leaves
    // the unit alone.
    click("Btn_1_I");
    EXPECT_EQ(w("Btn_1_I")->property("text").toString(), "inch");
}

} // namespace

namespace {

// Without the catalogue the editor says so once and still calculates.
TEST(MomentEditorAlone, WorksWithoutTheCatalogue)
{
    QTemporaryDir dir;
    // Only the language files are linked; the message text itself comes from them.
    QFile::link(QStringLiteral(CRV_BIN_DIR "/Language"), dir.filePath("Language"));
    SetExeDir(dir.path());
    std::vector<QString> texts;
    // Must be in place before ReadMomentData, since the missing catalogue is reported while the
    // editor is being made. It refers to the local texts and is taken out again at the end.
    SetMessageDlgHook([&](const QString &text, const QString &, TMsgDlgType, TMsgDlgButtons) {
        texts.push_back(text);
        return int(mrOk);
    });
    ReadMomentData(nullptr, "English");
    TFrmMoment *form = InertakEditor();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], MessageText("CONNDATABASE"));
    EXPECT_FALSE(QFile::exists(dir.filePath("Data/VEKData.db")));   // no empty database made
    form->show();
    QTest::mouseClick(form->BtnNew, Qt::LeftButton);
    // Pages[0] is the page of the Cb_1 fields, reached here through the form's own members instead
    // of widget names.
    TFrmMoment::TParamInput *m1 = form->Pages[0].Find("m1");
    m1->Input->lineEdit()->selectAll();
    QTest::keyClicks(m1->Input->lineEdit(), "2");
    TFrmMoment::TParamInput *l = form->Pages[0].Find("I");
    l->Input->lineEdit()->selectAll();
    QTest::keyClicks(l->Input->lineEdit(), "100");
    QTest::mouseClick(form->BtnCacl, Qt::LeftButton);
    QTest::mouseClick(form->Btndenglu, Qt::LeftButton);
    double m = 0, I = 0;
    form->ListTotals(m, I);
    EXPECT_DOUBLE_EQ(m, 2);
    // 2 kg at 100 mm gives 2 * 0.1^2 = 0.02 kg m2, so the default units are kg and mm without the
    // catalogue.
    EXPECT_DOUBLE_EQ(I, 0.02);
    Closefrm();
    SetMessageDlgHook(nullptr);
}

} // namespace
