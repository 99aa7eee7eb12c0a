/*
 * Tests the editing of a model's characteristic values, first the loading and saving on the
 * database and then the dialog on top of it. The dialog works on a copy of the model's row, which
 * has DelFlag 0 while it is temporary. Cancel deletes the copy, OK and Add save it and decide
 * whether DelFlag becomes 1, and Delete removes the copy and its model. The tests put the answers
 * to the questions into messages.Answers before the click that asks them, then look at the message
 * keys, the grid and the rows themselves.
 */
#include "PickerFixture.h"
#include "UCharacterValues.h"
#include "UFrmCharacterChange.h"
#include "UFrmCommFittings.h"
#include "UNumberText.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {
// Grid rows (from 1) whose mark allows editing.
QList<int> EditableRows(const TCharacterValue &v)
{
    // Counts from 1 because row 0 of the dialog's grid is the heading: Rows[27] is grid row 28.
    QList<int> rows;
    for (int i = 0; i < v.Rows.size(); ++i)
        if (TCharacterValues::IsEditableMark(v.Rows[i].Mark))
            rows << i + 1;
    return rows;
}
QList<int> Range(int from, int to)
{
    // Both ends belong to the range: Range(27, 30) gives 27, 28, 29 and 30.
    QList<int> r;
    for (int i = from; i <= to; ++i)
        r << i;
    return r;
}
} // namespace

class CharacterValues : public PickerFixture
{
protected:
    // The connection is the program's own, so the tests see the very rows that the dialog writes.
    QSqlDatabase Db() const { return ctrl.Gateway->DataModule()->ADOConnection(); }
};

TEST_F(CharacterValues, EditableRowsFollowTheModel)
{
    struct Case { const char *table; int id; QList<int> editable; const char *why; };
    // The lists must be ascending, as EditableRows gives them in that order and QList compares
    // place by place.
    const QList<int> base = Range(1, 8);
    const Case cases[] = {
        // double acting, single rod, rubber bumper: head and rod side, cushion values
        {"M_Cylinder", 20, base + QList<int>{11, 12, 13, 19, 20, 21} + Range(27, 30), "double acting"},
        // single acting, head port: spring rows, head side only
        {"M_Cylinder", 51, base + QList<int>{9, 10, 11, 12, 13} + Range(27, 30), "single acting, head"},
        {"M_Cylinder", 65, base + QList<int>{9, 10, 19, 20, 21} + Range(27, 30), "single acting, rod"},
        {"M_Cylinder", 99, base + QList<int>{11, 12, 13, 18, 19, 20, 21, 26} + Range(27, 30), "tandem"},
        {"M_Cylinder", 27, base + QList<int>{11, 12, 13, 14, 15, 16, 19, 20, 21, 22, 23, 24} + Range(27, 30),
         "air cushion"},
        // guided (C05) and rodless (C06): the cushion rows are fixed
        {"M_Cylinder", 131, base + QList<int>{11, 12, 13, 19, 20, 21}, "guided"},
        {"M_Specon", 1, Range(1, 5), "speed controller"},
        {"M_Specon", 102, QList<int>{1} + Range(6, 9), "quick exhaust"},
        {"M_Valve", 1, Range(1, 6), "valve"},
        {"M_Sil", 1, Range(1, 3), "silencer"},
        {"M_Tube", 1, Range(1, 2), "tube"},
    };
    for (const Case &c : cases) {
        TCharacterValue v;
        // The 1 is the debug level. With another one a valve comes without values, as
        // SaveRefusesBlankValuesAndTakenNames shows.
        ASSERT_TRUE(TCharacterValues::Load(Db(), c.table, c.id, 1, v)) << c.why;
        EXPECT_EQ(v.Rows.size(), TCharacterValues::RowCount(c.table)) << c.why;
        EXPECT_EQ(EditableRows(v), c.editable) << c.why;
        // Load puts a star after the name, so XSN-01 comes as XSN-01*. A copy can then be saved
        // without clashing with its source.
        EXPECT_EQ(v.Rows.first().Value,
                  Value(QStringLiteral("select M_Name from %1 where ID=?").arg(c.table), {c.id}).toString() + "*")
            << c.why;
    }
}

TEST_F(CharacterValues, CushionValuesComeFromAndGoBackToTheirOwnColumns)
{
    TCharacterValue v;
    ASSERT_TRUE(TCharacterValues::Load(Db(), "M_Cylinder", 27, 1, v));   // air cushion
    // The same row stands for a different column depending on the cushion: CUSHION_ENERGY for this
    // cylinder, RUBBER_ENERGY for the one below. Save has to write back to the column that was
    // loaded.
    EXPECT_EQ(v.Rows[27].Column, "CUSHION_ENERGY");
    EXPECT_EQ(v.Rows[27].Value, FloatToStr(0.6));
    // Read before saving, to show that the standard value is left alone.
    const double standard = Value("select STANDARD_ENERGY from M_CYLINDER where ID=27").toDouble();
    v.Rows[0].Value = "XD2-EDITED";
    // The rows hold text with the program's decimal separator, so numbers go in through
    // FloatToStr.
    v.Rows[27].Value = FloatToStr(0.75);
    ASSERT_EQ(TCharacterValues::Save(Db(), v), csSaved);
    EXPECT_DOUBLE_EQ(Value("select CUSHION_ENERGY from M_CYLINDER where ID=27").toDouble(), 0.75);
    EXPECT_DOUBLE_EQ(Value("select STANDARD_ENERGY from M_CYLINDER where ID=27").toDouble(), standard);

    TCharacterValue r;
    ASSERT_TRUE(TCharacterValues::Load(Db(), "M_Cylinder", 20, 1, r));   // rubber bumper
    EXPECT_EQ(r.Rows[27].Column, "RUBBER_ENERGY");
    r.Rows[27].Value = FloatToStr(0.5);
    ASSERT_EQ(TCharacterValues::Save(Db(), r), csSaved);
    EXPECT_DOUBLE_EQ(Value("select RUBBER_ENERGY from M_CYLINDER where ID=20").toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(Value("select STANDARD_ENERGY from M_CYLINDER where ID=20").toDouble(), 0.16);
}

TEST_F(CharacterValues, SaveRefusesBlankValuesAndTakenNames)
{
    for (const char *table : {"M_Cylinder", "M_Valve", "M_Sil", "M_Specon", "M_Tube"}) {
        TCharacterValue v;
        ASSERT_TRUE(TCharacterValues::Load(Db(), table, 1, 1, v));
        const QString name = v.Rows[0].Value;
        // A value of spaces alone counts as blank.
        v.Rows[1].Value = " ";
        EXPECT_EQ(TCharacterValues::Save(Db(), v), csBlankValue) << table;
        // The row's own name does not count as taken; another row's does.
        ASSERT_TRUE(TCharacterValues::Load(Db(), table, 1, 1, v));
        // Without the star this is the name the row already has in the table.
        v.Rows[0].Value = Value(QStringLiteral("select M_Name from %1 where ID=1").arg(table)).toString();
        EXPECT_EQ(TCharacterValues::Save(Db(), v), csSaved) << table;
        v.Rows[0].Value = Value(QStringLiteral("select M_Name from %1 where ID=2").arg(table)).toString();
        EXPECT_EQ(TCharacterValues::Save(Db(), v), csDuplicateName) << table;
        // The refused save has written nothing: row 1 does not carry the name of row 2.
        EXPECT_NE(Value(QStringLiteral("select M_Name from %1 where ID=1").arg(table)).toString(), v.Rows[0].Value);
        Q_UNUSED(name);
    }
    // Not a number: 0. Other debug levels bring no values of valves.
    TCharacterValue v;
    ASSERT_TRUE(TCharacterValues::Load(Db(), "M_Tube", 1, 1, v));
    // A text that is no number is saved as 0 and not refused; only a blank one is.
    v.Rows[1].Value = "abc";
    ASSERT_EQ(TCharacterValues::Save(Db(), v), csSaved);
    EXPECT_EQ(Value("select DIAMETER_IN from M_TUBE where ID=1").toDouble(), 0.0);
    ASSERT_TRUE(TCharacterValues::Load(Db(), "M_Valve", 1, 2, v));
    EXPECT_TRUE(v.Rows[0].Value.isEmpty());
    // At level 2 the values are empty, so saving them is stopped as blank instead of wiping the
    // row.
    EXPECT_EQ(TCharacterValues::Save(Db(), v), csBlankValue);
    // Load answers false for a text that is not one of its table names, and below for an ID that
    // has no row.
    EXPECT_FALSE(TCharacterValues::Load(Db(), "M_Valve; drop table M_VALVE", 1, 1, v));
    EXPECT_FALSE(TCharacterValues::Load(Db(), "M_Valve", 99999, 1, v));
}

// ------------------------------------------------------------ the dialog

class CharacterChange : public CharacterValues
{
protected:
    void SetUp() override
    {
        // The base comes first, since the lines below need its program and database. The rows are
        // counted before a dialog opens, because its copy adds one.
        CharacterValues::SetUp();
        ctrl.DebugLevel = 1;
        rows = Value("select count(*) from M_SIL").toInt();
    }
    void Open(const char *table, int id)
    {
        dialog = std::make_unique<TFrmCharacterChange>();
        ASSERT_TRUE(dialog->Open(id, table));
        dialog->show();
        // The clicks in Type aim at places on the screen, so the window must be shown first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    // Types a value into a grid row through the floating edit.
    void Type(int row, const QString &text)
    {
        QTableWidget *grid = dialog->SgPropertiesDetail;
        // A click on the row brings the floating edit to it. The row counts from 1, below the
        // heading.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, 0)).center());
        ASSERT_EQ(grid->currentRow(), row);
        ASSERT_TRUE(dialog->EtValueInput->isVisible());
        dialog->EtValueInput->selectAll();
        // The old text is removed by a key of its own, so that an empty text leaves the field
        // blank; keyClicks would then send nothing.
        QTest::keyClick(dialog->EtValueInput, Qt::Key_Backspace);
        // Typed key by key, so that the edit's key filter sees each character.
        QTest::keyClicks(dialog->EtValueInput, text);
        QTest::keyClick(dialog->EtValueInput, Qt::Key_Return);
    }
    // 0 is a temporary row and 1 a kept one; an invalid value means there is no such row.
    QVariant Flag(int id) { return Value("select DelFlag from M_SIL where ID=?", {id}); }
    std::unique_ptr<TFrmCharacterChange> dialog;
    int rows = 0;
};

TEST_F(CharacterChange, ShowsTheCopy)
{
    Open("M_Sil", 2);
    QTableWidget *grid = dialog->SgPropertiesDetail;
    // The heading and the three rows of a silencer. Column 0 holds the label, 2 the value and 3
    // the mark.
    EXPECT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->item(1, 2)->text(), "XSN-01*");
    EXPECT_EQ(grid->item(2, 0)->text(), "Conductance");
    EXPECT_EQ(grid->item(0, 2)->text(), "Value");
    EXPECT_EQ(dialog->edtSil->text(), "R1/8");
    EXPECT_EQ(Flag(dialog->NewId()).toInt(), 0);   // a temporary row
    EXPECT_TRUE(dialog->Button2->isVisible());
}

// The cylinder's port box reads like the other port boxes: thread type and
// size text ("M" "5" gives "M5").
TEST_F(CharacterChange, TheCylinderPortShowsTypeAndSize)
{
    Open("M_Cylinder", 20);
    const QString want = Value("select TYPE_HEADPORT || SIZE_HEADPORT_C from M_CYLINDER where ID=20").toString();
    // In SQL, joining with a null gives null. Without this check an empty box would match a
    // missing port.
    ASSERT_FALSE(want.isEmpty());
    EXPECT_EQ(dialog->Edt_SIZE->text(), want);
}

TEST_F(CharacterChange, CancelDropsTheCopy)
{
    Open("M_Sil", 2);
    // The ID is noted while the dialog is open, to look for the row afterwards.
    const int copy = dialog->NewId();
    Type(2, "9");
    QTest::mouseClick(dialog->BtnCancel, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->Done());
    // The row is deleted, not just left at DelFlag 0, so the count below is back at its start.
    EXPECT_FALSE(Flag(copy).isValid());
    EXPECT_EQ(Value("select count(*) from M_SIL").toInt(), rows);
}

TEST_F(CharacterChange, OkKeepsTheCopyTemporaryOrForGood)
{
    // Both answers save the values and close the dialog. They differ only in the flag: No leaves
    // the copy temporary, Yes keeps it for good.
    for (int answer : {int(mrNo), int(mrYes)}) {
        Open("M_Sil", 2);
        const int copy = dialog->NewId();
        Type(2, "1" + QString(DecimalSeparator()) + "5");
        messages.Answers = {answer};
        QTest::mouseClick(dialog->BtnOK, Qt::LeftButton);
        EXPECT_EQ(messages.Keys().last(), "ERRMSG714");
        EXPECT_TRUE(dialog->Done());
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(Flag(copy).toInt(), answer == mrYes ? 1 : 0);
        EXPECT_DOUBLE_EQ(Value("select AREA from M_SIL where ID=?", {copy}).toDouble(), 1.5);
        EXPECT_EQ(Value("select M_Name from M_SIL where ID=?", {copy}).toString(), "XSN-01*");
        // The source row is as it was.
        EXPECT_NE(Value("select AREA from M_SIL where ID=2").toDouble(), 1.5);
        // The next copy of the same model would take the same name.
        Value("delete from M_SIL where ID=?", {copy});
    }
}

TEST_F(CharacterChange, AddAsksFirst)
{
    Open("M_Sil", 2);
    const int copy = dialog->NewId();
    // Cancel on the question stops the adding: the dialog stays and the copy is still temporary.
    messages.Answers = {int(mrCancel)};
    QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    EXPECT_EQ(messages.Keys(), QStringList({"ERRMSG711"}));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Flag(copy).toInt(), 0);
    messages.Answers = {int(mrOk)};
    QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Flag(copy).toInt(), 1);
    // The copy is the only row more, as the model it came from stays.
    EXPECT_EQ(Value("select count(*) from M_SIL").toInt(), rows + 1);
}

TEST_F(CharacterChange, DeleteRemovesCopyAndModel)
{
    Open("M_Sil", 2);
    const int copy = dialog->NewId();
    messages.Answers = {int(mrCancel)};
    QTest::mouseClick(dialog->Button2, Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    messages.Answers = {int(mrOk)};
    QTest::mouseClick(dialog->Button2, Qt::LeftButton);
    EXPECT_EQ(messages.Keys(), QStringList({"ERRMSG712", "ERRMSG712"}));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(Flag(copy).isValid());
    EXPECT_FALSE(Flag(2).isValid());
    // The open dialog had made it rows + 1; the copy and model 2 are both gone, which leaves rows
    // - 1.
    EXPECT_EQ(Value("select count(*) from M_SIL").toInt(), rows - 1);
}

TEST_F(CharacterChange, RefusalsKeepTheDialogOpen)
{
    Open("M_Cylinder", 20);
    const int copy = dialog->NewId();
    Type(2, "");   // bore blank
    QTest::mouseClick(dialog->BtnOK, Qt::LeftButton);
    // The bore must be filled again, so that the second refusal can only come from the name.
    Type(2, "25");
    Type(1, Value("select M_Name from M_CYLINDER where ID=21").toString());
    QTest::mouseClick(dialog->BtnOK, Qt::LeftButton);
    EXPECT_EQ(messages.Keys(), QStringList({"ERRMSG715", "ERRMSG713"}));
    EXPECT_TRUE(dialog->isVisible());
    // The stored copy still has its source's plain name: the star and the typed values reach the
    // table only with a save that succeeds.
    EXPECT_EQ(Value("select M_Name from M_CYLINDER where ID=?", {copy}).toString(),
              Value("select M_Name from M_CYLINDER where ID=20").toString());
}

TEST_F(CharacterChange, KeyFilterAndGreyRows)
{
    Open("M_Cylinder", 20);
    EXPECT_TRUE(dialog->Button2->isEnabled());
    // The filter drops the x and the second separator, so 3x2.5.1 becomes 32.51.
    Type(2, "3x2" + QString(DecimalSeparator()) + "5" + QString(DecimalSeparator()) + "1");
    EXPECT_EQ(dialog->SgPropertiesDetail->item(2, 2)->text(), "32" + QString(DecimalSeparator()) + "51");
    // From the first edit on the model can no longer be deleted from here.
    EXPECT_FALSE(dialog->Button2->isEnabled());   // for the rest of the dialog
    Type(1, "XD2-A b");   // the name takes any text
    EXPECT_EQ(dialog->SgPropertiesDetail->item(1, 2)->text(), "XD2-A b");
    // LOAD_INST of a double-acting cylinder is grey.
    QTableWidget *grid = dialog->SgPropertiesDetail;
    // Row 9 is a spring row, which is not in the editable list of cylinder 20 above. The click
    // reaches it, but the edit stays disabled.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(9, 0)).center());
    EXPECT_FALSE(dialog->EtValueInput->isEnabled());
    EXPECT_EQ(grid->item(9, 3)->text(), "1");
}

TEST_F(CharacterChange, FromThePicker)
{
    // The picker's button edits the selected model; after Add the new model
    // is in the list.
    TFrmCommFittings picker;
    picker.ComponentKind = pkSilencer;
    picker.CurrentModelId = 2;
    ASSERT_TRUE(picker.LoadModelList());
    picker.show();
    ASSERT_TRUE(picker.Button1->isVisible());
    const int before = picker.sgModelNo->rowCount();
    messages.Answers = {int(mrOk)};
    // The picker opens the editor as a modal dialog, so the click below returns only once that is
    // closed. The timer has to be set first; it fires inside the modal loop and presses Add there.
    QTimer::singleShot(0, [this] {
        auto *editor = qobject_cast<TFrmCharacterChange *>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        // The title names the model without the star that the copy gets.
        EXPECT_EQ(editor->labTitle->text(), "Characteristics-XSN-01");
        QTest::mouseClick(editor->Button1, Qt::LeftButton);
    });
    QTest::mouseClick(picker.Button1, Qt::LeftButton);
    EXPECT_EQ(messages.Keys(), QStringList({"ERRMSG711"}));
    // The picker has read its list again after the editor closed, so the kept copy is in it.
    EXPECT_EQ(picker.sgModelNo->rowCount(), before + 1);
    EXPECT_TRUE(Column0(picker.sgModelNo).contains("XSN-01*"));
}
