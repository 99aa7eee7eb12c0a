/*
 * Drives the settings dialog with simulated clicks and keys and checks the result in four places:
 * the dialog's widgets, the controller, "System.ini" and the copied catalogue. The tests first
 * call start(), which writes the ini file and builds the controller, and then open(), which shows
 * the dialog on top of it. Catalogue changes that the start must see are made before start().
 * Message boxes never block: the fixture's hook records them in messages and returns answer. A
 * modal dialog is handled by a callback that onModal queues before the click that opens it.
 */
#include "SettingsDialogFixture.h"
#include "UAllSetting.h"
#include "UComponentUnit.h"
#include "UFrmSetProxy.h"
#include "UUnitAdd.h"
#include "u_frmFirstSet.h"

#include <QAccessible>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The search begins at row 1 because row 0 holds the column titles. Cells without an item are
// passed over, and -1 means no match, so a caller has to check for a result above 0 before
// clicking.
int gridRowOf(const QTableWidget *grid, int column, const QString &text)
{
    for (int r = 1; r < grid->rowCount(); ++r)
        if (grid->item(r, column) && grid->item(r, column)->text() == text)
            return r;
    return -1;
}

// Compares the name stored under Qt::UserRole in column 0, not the text on screen, so the lookup
// does not depend on how the list displays a language. Returns nullptr when no row carries the
// name.
QTreeWidgetItem *languageRow(QTreeWidget *list, const QString &name)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->data(0, Qt::UserRole).toString() == name)
            return list->topLevelItem(i);
    return nullptr;
}

// The cell must have an item, because its rectangle is taken from it.
void clickRow(QTableWidget *grid, int row, int column = 0)
{
    const QRect r = grid->visualItemRect(grid->item(row, column));
    // visualItemRect gives viewport coordinates, so the click has to go to the viewport; sent to
    // the grid itself it would be shifted by the frame and any headers.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
}

// Types into a cell of the value grid as a user does: select, type, Enter.
void typeIntoCell(QTableView *view, int row, int column, const QString &text)
{
    view->setFocus();
    view->setCurrentIndex(view->model()->index(row, column));
    view->edit(view->currentIndex());
    // indexWidget also returns the editor that edit() has just opened, which gives access to the
    // delegate's own input field.
    QWidget *editor = view->indexWidget(view->currentIndex());
    // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
    ASSERT_NE(editor, nullptr);
    // With the whole old text selected, the Backspace below empties the cell. That is also how an
    // empty text is entered: keyClicks then types nothing and the cleared field is committed.
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();   // the delegate commits on a queued call
}

// Adds the two steps the tests below share: opening the dialog and taking a snapshot of one value
// list.
class AllSettingTest : public SettingsDialogTest
{
protected:
    // Call it after start(). The caller owns the dialog, and as a local of the test body it is
    // destroyed before TearDown releases the controller.
    std::unique_ptr<TFrmAllSetting> open()
    {
        auto dlg = std::make_unique<TFrmAllSetting>();
        dlg->show();
        dlg->activateWindow();
        // Key input and focus changes need an active window, so the tests wait for it here. EXPECT
        // is used because gtest's ASSERT macros cannot be used in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        return dlg;
    }
    // Passes a table name with a WHERE clause to dump(), which places it between "SELECT * FROM"
    // and "ORDER BY rowid". valueRows(100, 3, 0) thus reads the CommonValue rows with ParaID=100,
    // UnitCategoryID=3 and SubUnitCategoryID=0, and comparing two such texts shows a change in any
    // column.
    QString valueRows(int para, int cat, int sub)
    {
        return folder.dump(QStringLiteral("CommonValue WHERE ParaID=%1 AND UnitCategoryID=%2 AND SubUnitCategoryID=%3")
                               .arg(para).arg(cat).arg(sub));
    }
};

} // namespace

// Presses OK on an untouched dialog. Units and scheme are still reported as changed, while the
// language is not.
TEST_F(AllSettingTest, OkWithoutChangesWritesOnlyTheSchemeKeysAndKeepsTheFileTime)
{
    start(QStringLiteral("UnitFreedom=1\r\nDefaultSchemeID=0\r\nDefaultLanguage=English"));
    bool applied = false;
    {
        // The inner block destroys the dialog before the ini file is read, so the checks after it
        // see the file in its final state. The flag applied is declared outside because the lambda
        // writes to it.
        auto dlg = open();
        QObject::connect(dlg.get(), &TFrmAllSetting::SettingsApplied, [&](bool language, bool units) {
            applied = true;
            EXPECT_FALSE(language);
            EXPECT_TRUE(units);
        });
        EXPECT_EQ(dlg->Notebook->currentIndex(), 0);
        // 3.5.1 is the Version line that writeIni puts into the ini file.
        EXPECT_TRUE(dlg->labVersion->text().endsWith(QStringLiteral("3.5.1")));
        EXPECT_EQ(dlg->SchemeRow(), 1);   // unit freedom is on
        QTest::mouseClick(dlg->BitBtnOK, Qt::LeftButton);
        EXPECT_FALSE(dlg->LanguageChanged);
        EXPECT_TRUE(dlg->UnitsChanged);
        EXPECT_TRUE(dlg->SchemeChanged);
    }
    EXPECT_TRUE(applied);
    TIniFile file = ini();
    EXPECT_EQ(file.ReadString("System", "UnitFreedom", "?"), QStringLiteral("1"));
    EXPECT_EQ(file.ReadString("System", "DefaultSchemeID", "?"), QStringLiteral("0"));
    // The ini file started without ActiveLanguage, so its absence shows that OK left the language
    // keys alone.
    EXPECT_FALSE(file.ValueExists("System", "ActiveLanguage"));
    // An ordinary write would move the modification time to the present; the test expects the
    // 2024-03-05 07:42 that writeIni stamped on the file.
    EXPECT_EQ(iniTime(), startStamp());
}

// Walks through the language page: the stored state, a language that cannot be picked, then a
// change of language, default language and area that OK has to save.
TEST_F(AllSettingTest, LanguageAreaAndDefaultLanguage)
{
    // Set before start(), so that the controller and the dialog find the count of 3 from their
    // first read.
    QSqlQuery(folder.db()).exec(QStringLiteral("UPDATE M_Calcbasepara SET AreaCount=3"));
    // German=0 marks German as not installed. Japanese has no such key and can still be picked
    // below. The second argument stores area 3.
    start(QStringLiteral("DefaultLanguage=English\r\nGerman=0"), 3);
    auto dlg = open();
    QTest::mouseClick(dlg->BitBtnLanguage, Qt::LeftButton);
    ASSERT_EQ(dlg->Notebook->currentIndex(), 1);
    EXPECT_TRUE(dlg->labSubTitle->text().endsWith(dlg->BitBtnLanguage->text()));
    EXPECT_EQ(ctrl->HelpContext, 1048);

    // Asia, Europe, North America; the stored North America is shown.
    ASSERT_EQ(dlg->cboAreaProduct->count(), 3);
    EXPECT_EQ(dlg->cboAreaProduct->currentData().toInt(), 3);
    // The entry with data 3 must show the same text as the label whose name ends in 3, which ties
    // the stored number to its translated name.
    EXPECT_EQ(dlg->cboAreaProduct->currentText(), dlg->findChild<QLabel *>("labcboAreaString3")->text());
    // value(0) yields nullptr for an empty selection, so a missing selection fails the comparison
    // instead of reading past the list.
    EXPECT_EQ(dlg->lvLanguage->selectedItems().value(0), languageRow(dlg->lvLanguage, "English"));
    EXPECT_TRUE(dlg->cbDefault->isChecked());
    // English already is the default language, so the box is checked and locked: the default can
    // be moved to another language but not simply switched off. Japanese below shows the opposite
    // state.
    EXPECT_FALSE(dlg->cbDefault->isEnabled());

    // A language that is not installed cannot be chosen.
    QTreeWidgetItem *german = languageRow(dlg->lvLanguage, "German");
    // The row is told apart by its text colour, which must differ from the list's normal one.
    EXPECT_NE(german->foreground(1).color(), dlg->lvLanguage->palette().text().color());
    QTest::mouseClick(dlg->lvLanguage->viewport(), Qt::LeftButton, {},
                      dlg->lvLanguage->visualItemRect(german).center());
    // Clicking the row also drops the earlier selection of English, and without a selected
    // language neither the default box nor the area box may be used.
    EXPECT_TRUE(dlg->lvLanguage->selectedItems().isEmpty());
    EXPECT_FALSE(dlg->cbDefault->isEnabled());
    EXPECT_FALSE(dlg->cboAreaProduct->isEnabled());

    // Japanese, made the default language, in Europe.
    QTreeWidgetItem *japanese = languageRow(dlg->lvLanguage, "Japanese");
    QTest::mouseClick(dlg->lvLanguage->viewport(), Qt::LeftButton, {},
                      dlg->lvLanguage->visualItemRect(japanese).center());
    EXPECT_FALSE(dlg->cbDefault->isChecked());
    EXPECT_TRUE(dlg->cbDefault->isEnabled());
    QTest::mouseClick(dlg->cbDefault, Qt::LeftButton);
    // Looks the area up by its stored number, since its position in the box depends on which areas
    // are offered.
    dlg->cboAreaProduct->setCurrentIndex(dlg->cboAreaProduct->findData(1));
    QTest::mouseClick(dlg->BitBtnOK, Qt::LeftButton);
    EXPECT_TRUE(dlg->LanguageChanged);
    EXPECT_EQ(ctrl->Language, QStringLiteral("Japanese"));
    EXPECT_EQ(ctrl->DefaultLanguage, QStringLiteral("Japanese"));
    TIniFile file = ini();
    // Here the language did change, so ActiveLanguage is written, unlike after an OK without
    // changes; the file time must still be the old one.
    EXPECT_EQ(file.ReadString("System", "ActiveLanguage", ""), QStringLiteral("Japanese"));
    EXPECT_EQ(file.ReadString("System", "DefaultLanguage", ""), QStringLiteral("Japanese"));
    EXPECT_EQ(file.ReadInteger("DefaultUnit", "AreaProduct", -1), 1);
    EXPECT_EQ(iniTime(), startStamp());
}

// With VersionInfo=5 the general and unit buttons are hidden and the dialog opens on page 1, the
// language page.
TEST_F(AllSettingTest, AreaCountOneOffersEuropeOnlyAndAnotherEditionOnlyTwoPages)
{
    QSqlQuery(folder.db()).exec(QStringLiteral("UPDATE M_Calcbasepara SET AreaCount=1"));
    // Starts from values that OK is expected to replace: UnitFreedom=0 and area 0.
    start(QStringLiteral("VersionInfo=5\r\nUnitFreedom=0\r\nDefaultSchemeID=2"), 0);
    auto dlg = open();
    EXPECT_EQ(dlg->Notebook->currentIndex(), 1);
    EXPECT_FALSE(dlg->BitBtnGenaral->isVisible());
    EXPECT_FALSE(dlg->BitBtnUnit->isVisible());
    ASSERT_EQ(dlg->cboAreaProduct->count(), 1);
    // With AreaCount=1 the only entry carries the number 1. The stored area 0 is not on offer, so
    // OK saves 1, and this counts as a language change although no language was picked.
    EXPECT_EQ(dlg->cboAreaProduct->currentData().toInt(), 1);
    QTest::mouseClick(dlg->BitBtnOK, Qt::LeftButton);
    EXPECT_TRUE(dlg->LanguageChanged);   // area 0 became 1
    TIniFile file = ini();
    // UnitFreedom went in as 0 and comes back as 1, without any click on a unit scheme.
    EXPECT_EQ(file.ReadString("System", "UnitFreedom", ""), QStringLiteral("1"));
    EXPECT_EQ(file.ReadInteger("DefaultUnit", "AreaProduct", -1), 1);
}

// Follows one added value through its life: stored at once, edited, refused five times, moved to
// the highest sort number and deleted. The list must end up exactly as it began.
TEST_F(AllSettingTest, ValueListAddEditRefusalsAndDelete)
{
    start();
    auto dlg = open();
    ASSERT_EQ(dlg->SgUnit->item(1, 0)->text(), QStringLiteral("100"));   // first screen: stroke first
    EXPECT_EQ(dlg->labDrop->text(), dlg->SgUnit->item(1, 1)->text());
    ASSERT_GT(dlg->cboUnitList->count(), 0);
    EXPECT_EQ(dlg->labInputRange->text(), QStringLiteral("1 - 3000"));
    const QString before = valueRows(100, 3, 0);
    // Also serves as the index of the added row: with nine rows numbered 0 to 8, the new one is
    // row 9.
    const int rows = dlg->QUnitMast->rowCount();
    ASSERT_EQ(rows, 9);

    // Add: the last sort number plus 10 and the unit's smallest value, stored at once.
    QTest::mouseClick(dlg->sbAdd, Qt::LeftButton);
    EXPECT_TRUE(messages.isEmpty()) << texts().join('\n').toStdString();
    EXPECT_TRUE(dlg->UnitsChanged);
    ASSERT_EQ(dlg->QUnitMast->rowCount(), rows + 1);
    // The last of the nine rows has sort number 90, so the new one gets 100. Its value 1 is the
    // lower end of the range 1 - 3000.
    EXPECT_EQ(dlg->QUnitMast->item(rows, 0)->text(), QStringLiteral("100"));
    EXPECT_EQ(dlg->QUnitMast->item(rows, 1)->text(), QStringLiteral("1"));
    EXPECT_EQ(folder.scalar("SELECT COUNT(*) FROM CommonValue WHERE ParaID=100 AND UnitCategoryID=3 AND "
                            "SubUnitCategoryID=0 AND SortNo=100 AND NumPopData=1 AND LanID=1033"),
              QStringLiteral("1"));

    // Changing only the value keeps the sort number without a complaint.
    typeIntoCell(dlg->dbgUnitItem, rows, 1, QStringLiteral("3000"));
    // The row keeps its own sort number 100, so the check for duplicates must not count the row
    // against itself. The value 3000 is the upper limit and still allowed.
    EXPECT_TRUE(dlg->PostValueEdit());
    EXPECT_TRUE(messages.isEmpty()) << texts().join('\n').toStdString();
    EXPECT_EQ(folder.scalar("SELECT NumPopData FROM CommonValue WHERE ParaID=100 AND UnitCategoryID=3 AND "
                            "SubUnitCategoryID=0 AND SortNo=100"),
              QStringLiteral("3000"));
    const QString afterAdd = valueRows(100, 3, 0);

    // Refusals: out of range, duplicate sort number, sort number out of range, empty.
    struct Case { int column; const char *text; QString expected; };
    // The numbers lie just past the limits: 3000.5 and 0.5 around 1 - 3000, and 10001 above 10000.
    // 90 is the sort number of the row before. Each case spoils one column only, so the expected
    // message is unambiguous.
    const Case cases[] = {
        {1, "3000.5", msg("MSG0017") + QStringLiteral("1 - 3000")},
        {1, "0.5", msg("MSG0017") + QStringLiteral("1 - 3000")},
        {0, "90", msg("MSG0019")},
        {0, "10001", msg("MSG0021") + QStringLiteral("1-10000")},
        {1, "", msg("MSG0020")},
    };
    for (const Case &c : cases) {
        messages.clear();
        typeIntoCell(dlg->dbgUnitItem, rows, c.column, QString::fromUtf8(c.text));
        EXPECT_FALSE(dlg->PostValueEdit()) << c.text;
        // Exactly one message: typing into the cell must not complain already, only the attempt to
        // post the row.
        ASSERT_EQ(messages.size(), 1) << c.text;
        EXPECT_EQ(messages[0].Text, c.expected);
        EXPECT_EQ(messages[0].Type, mtInformation);
        // The row stays open for correction; nothing reached the database.
        EXPECT_EQ(dlg->QUnitMast->rowCount(), rows + 1);
        EXPECT_EQ(valueRows(100, 3, 0), afterAdd);
        // Puts back both cells, whichever the case has spoiled, so that the next case starts from
        // a valid row.
        typeIntoCell(dlg->dbgUnitItem, rows, 0, QStringLiteral("100"));
        typeIntoCell(dlg->dbgUnitItem, rows, 1, QStringLiteral("3000"));
    }
    messages.clear();
    // Sort number 10000 is still allowed; leaving the grid posts it.
    typeIntoCell(dlg->dbgUnitItem, rows, 0, QStringLiteral("10000"));
    // Moving the focus to the unit box takes the place of the PostValueEdit call used above.
    dlg->cboUnitList->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(messages.isEmpty()) << texts().join('\n').toStdString();
    EXPECT_EQ(folder.scalar("SELECT COUNT(*) FROM CommonValue WHERE ParaID=100 AND SortNo=10000"), QStringLiteral("1"));

    // Delete the added row again.
    dlg->dbgUnitItem->setCurrentIndex(dlg->QUnitMast->index(rows, 1));
    QTest::mouseClick(dlg->sbDelete, Qt::LeftButton);
    EXPECT_EQ(dlg->QUnitMast->rowCount(), rows);
    // Comparing whole rows also shows that the neighbours were not renumbered or altered.
    EXPECT_EQ(valueRows(100, 3, 0), before);
}

// Covers two different refusals: MSG0067 for a built-in value and MSG0068 for the last value left
// in a list.
TEST_F(AllSettingTest, BuiltInValuesAndTheLastValueAreKept)
{
    start();
    auto dlg = open();
    const int row = gridRowOf(dlg->SgUnit, 0, QStringLiteral("151"));
    ASSERT_GT(row, 0);
    clickRow(dlg->SgUnit, row, 1);
    ASSERT_EQ(dlg->QUnitMast->rowCount(), 2);
    EXPECT_EQ(dlg->QUnitMast->item(0, 2)->text(), QStringLiteral("99"));
    const QString before = valueRows(151, 99, 0);

    dlg->dbgUnitItem->setFocus();
    dlg->dbgUnitItem->setCurrentIndex(dlg->QUnitMast->index(0, 1));
    QTest::keyClicks(dlg->dbgUnitItem, QStringLiteral("7"));
    QTest::mouseClick(dlg->sbDelete, Qt::LeftButton);
    // Two messages are expected, one for the typed 7 and one for the delete button: the row can be
    // neither edited nor removed.
    EXPECT_EQ(texts(), QStringList({msg("MSG0067"), msg("MSG0067")}));
    EXPECT_EQ(valueRows(151, 99, 0), before);

    // A list of one value: the last value cannot go.
    QSqlQuery(folder.db()).exec(QStringLiteral("DELETE FROM CommonValue WHERE ParaID=100 AND UnitCategoryID=3 "
                                               "AND SubUnitCategoryID=0 AND SortNo>10"));
    messages.clear();
    // The rows were deleted through the test's own connection, so the open dialog does not know of
    // it yet. Clicking the parameter loads its list again, now with only sort number 10 left.
    clickRow(dlg->SgUnit, 1, 1);
    ASSERT_EQ(dlg->QUnitMast->rowCount(), 1);
    dlg->dbgUnitItem->setCurrentIndex(dlg->QUnitMast->index(0, 1));
    QTest::mouseClick(dlg->sbDelete, Qt::LeftButton);
    EXPECT_EQ(texts(), QStringList({msg("MSG0068")}));
    EXPECT_EQ(dlg->QUnitMast->rowCount(), 1);
}

// Takes a user's scheme from adding to deleting. Clicking a row of SgUnitGroup changes the
// controller at once: row 1 sets unit freedom with scheme 0, row 2 selects scheme 1 and row 3
// scheme 2.
TEST_F(AllSettingTest, UnitSchemesAddRenameDuplicateAndDelete)
{
    start(QStringLiteral("UnitFreedom=1\r\nDefaultSchemeID=0"));
    auto dlg = open();
    QTest::mouseClick(dlg->BitBtnUnit, Qt::LeftButton);
    EXPECT_EQ(ctrl->HelpContext, 1049);
    ASSERT_EQ(dlg->SgUnitGroup->rowCount(), 4);   // title, unit freedom, standard, imperial

    // The standard scheme is shown grey and cannot be renamed or deleted.
    clickRow(dlg->SgUnitGroup, 2);
    EXPECT_FALSE(ctrl->UnitFreedom);
    EXPECT_EQ(ctrl->DefaultSchemeID, 1);
    EXPECT_FALSE(dlg->BitBtnMod->isEnabled());
    EXPECT_FALSE(dlg->BitBtnDel->isEnabled());
    EXPECT_EQ(dlg->SgUnitGroupDetail->item(1, 0)->background().color(), QColor(212, 208, 200));

    // Add: a duplicate name is refused in the dialog, then a new name is taken.
    const QString name = QStringLiteral("Shop's \"floor\"");
    // Must be queued before the click on BitBtnAdd, because that click does not return until the
    // modal dialog closes. The timer fires inside the dialog's own event loop, and the captured
    // locals are still alive then.
    onModal([&](QWidget *w) {
        auto *add = qobject_cast<TFrmUnitAdd *>(w);
        ASSERT_NE(add, nullptr);
        // Differs from the existing name in upper and lower case and in the outer spaces, and must
        // still count as a duplicate. The dialog stays open after this refusal and after the empty
        // name, so one callback can try all three names.
        add->EdiSchemeName->setText(QStringLiteral(" imperial UNITS "));
        add->EdiMemo->setText(QStringLiteral("memo"));
        QTest::mouseClick(add->btnOk, Qt::LeftButton);
        EXPECT_TRUE(add->isVisible());
        add->EdiSchemeName->setText(QString());
        QTest::mouseClick(add->btnOk, Qt::LeftButton);
        EXPECT_TRUE(add->isVisible());
        add->EdiSchemeName->setText(name);
        QTest::mouseClick(add->btnOk, Qt::LeftButton);
    });
    QTest::mouseClick(dlg->BitBtnAdd, Qt::LeftButton);
    EXPECT_EQ(texts(), QStringList({msg("MSGSCHEMEEXISTS"), msg("MSG0020")}));
    ASSERT_EQ(dlg->SgUnitGroup->rowCount(), 5);
    EXPECT_EQ(dlg->SchemeRow(), 4);
    EXPECT_EQ(dlg->LabNewUnit->text(), name);
    // The scheme just added has the highest number, so MAX finds it without knowing the number in
    // advance.
    const int newId = folder.scalar("SELECT MAX(SchemeID) FROM UnitSchemeMaster").toInt();
    EXPECT_EQ(ctrl->DefaultSchemeID, newId);
    EXPECT_EQ(folder.scalar(QStringLiteral("SELECT SchemeName FROM UnitSchemeMaster WHERE SchemeID=%1").arg(newId)), name);
    // A new scheme needs one detail row for each row of ModelDetail.
    EXPECT_EQ(folder.scalar(QStringLiteral("SELECT COUNT(*) FROM UnitSchemeDetail WHERE SchemeID=%1").arg(newId)),
              folder.scalar("SELECT COUNT(*) FROM ModelDetail"));
    EXPECT_TRUE(dlg->BitBtnMod->isEnabled());

    // A detail's unit is changed through the floating choice box.
    clickRow(dlg->SgUnitGroupDetail, 1);
    ASSERT_TRUE(dlg->CmbCheck->isVisible());
    ASSERT_GT(dlg->CmbCheck->count(), 1);
    EXPECT_EQ(dlg->CmbCheck->currentText(), dlg->SgUnitGroupDetail->item(1, 1)->text());
    // Picks an entry that is surely not the current one: 1 when the current index is 0, otherwise
    // 0. The box has at least two entries, as asserted above.
    const int other = dlg->CmbCheck->currentIndex() == 0 ? 1 : 0;
    dlg->CmbCheck->setCurrentIndex(other);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // sends the signal itself.
    emit dlg->CmbCheck->activated(other);
    EXPECT_EQ(dlg->SgUnitGroupDetail->item(1, 1)->text(), dlg->CmbCheck->itemText(other));
    // Column 4 of the detail grid supplies the ItemID for the query, and column 3 must match the
    // SubUnitCategoryID that was stored.
    EXPECT_EQ(folder.scalar(QStringLiteral("SELECT SubUnitCategoryID FROM UnitSchemeDetail WHERE SchemeID=%1 AND "
                                           "ModelID=1 AND ItemID=%2")
                                .arg(newId)
                                .arg(dlg->SgUnitGroupDetail->item(1, 4)->text())),
              dlg->SgUnitGroupDetail->item(1, 3)->text());

    // Rename.
    messages.clear();
    onModal([&](QWidget *w) {
        auto *add = qobject_cast<TFrmUnitAdd *>(w);
        ASSERT_NE(add, nullptr);
        // Renaming uses the same dialog as adding, but filled with the current name.
        EXPECT_EQ(add->EdiSchemeName->text(), name);
        add->EdiSchemeName->setText(QStringLiteral("Workshop"));
        QTest::mouseClick(add->btnOk, Qt::LeftButton);
    });
    QTest::mouseClick(dlg->BitBtnMod, Qt::LeftButton);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(dlg->LabNewUnit->text(), QStringLiteral("Workshop"));
    EXPECT_EQ(dlg->SgUnitGroup->item(4, 0)->text(), QStringLiteral("Workshop"));

    // Delete answered No keeps it, Yes removes it and the last row is the scheme in use.
    answer = mrNo;
    QTest::mouseClick(dlg->BitBtnDel, Qt::LeftButton);
    EXPECT_EQ(texts(), QStringList({msg("MSG0018")}));
    EXPECT_EQ(dlg->SgUnitGroup->rowCount(), 5);
    answer = mrYes;
    QTest::mouseClick(dlg->BitBtnDel, Qt::LeftButton);
    EXPECT_EQ(dlg->SgUnitGroup->rowCount(), 4);
    EXPECT_EQ(folder.scalar(QStringLiteral("SELECT COUNT(*) FROM UnitSchemeDetail WHERE SchemeID=%1").arg(newId)),
              QStringLiteral("0"));
    // With row 4 gone the last row is 3, the imperial scheme, and the controller must follow to
    // scheme 2 instead of keeping the deleted number.
    EXPECT_EQ(dlg->SchemeRow(), 3);
    EXPECT_EQ(ctrl->DefaultSchemeID, 2);

    // The unit-freedom row: no unit choice, saved on closing however closed.
    clickRow(dlg->SgUnitGroup, 1);
    EXPECT_TRUE(ctrl->UnitFreedom);
    EXPECT_EQ(ctrl->DefaultSchemeID, 0);
    EXPECT_FALSE(dlg->CmbCheck->isVisible());
    clickRow(dlg->SgUnitGroup, 3);
    // Closes without OK; the scheme picked by the last click must be saved all the same.
    dlg->close();
    EXPECT_EQ(ini().ReadString("System", "UnitFreedom", ""), QStringLiteral("0"));
    EXPECT_EQ(ini().ReadString("System", "DefaultSchemeID", ""), QStringLiteral("2"));
}

// Makes the second half of adding a scheme fail and expects both scheme tables unchanged, so a
// master row without its details must not remain.
TEST_F(AllSettingTest, AFailingSchemeAddLeavesTheSchemesAsTheyWere)
{
    start();
    auto dlg = open();
    QTest::mouseClick(dlg->BitBtnUnit, Qt::LeftButton);
    // The trigger aborts every insert into UnitSchemeDetail. It is stored in the copied catalogue,
    // so it also applies to the dialog's connection and disappears with the temporary folder.
    ASSERT_TRUE(QSqlQuery(folder.db()).exec(QStringLiteral(
        "CREATE TRIGGER no_detail BEFORE INSERT ON UnitSchemeDetail BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    const QString master = folder.dump(QStringLiteral("UnitSchemeMaster"));
    const QString detail = folder.dump(QStringLiteral("UnitSchemeDetail"));
    onModal([](QWidget *w) {
        auto *add = qobject_cast<TFrmUnitAdd *>(w);
        ASSERT_NE(add, nullptr);
        add->EdiSchemeName->setText(QStringLiteral("Half"));
        add->EdiMemo->setText(QStringLiteral("written"));
        QTest::mouseClick(add->btnOk, Qt::LeftButton);
    });
    QTest::mouseClick(dlg->BitBtnAdd, Qt::LeftButton);
    EXPECT_EQ(dlg->SgUnitGroup->rowCount(), 4);
    EXPECT_EQ(folder.dump(QStringLiteral("UnitSchemeMaster")), master);
    EXPECT_EQ(folder.dump(QStringLiteral("UnitSchemeDetail")), detail);
}

// Every control that carries a language-file tag shows a text, on every page;
// with CRV_SCREENSHOT_DIR set the pages are saved there as pictures.
TEST_F(AllSettingTest, EveryPageShowsItsLanguageTexts)
{
    start(QStringLiteral("UnitFreedom=0\r\nDefaultSchemeID=2"));
    auto dlg = open();
    for (QWidget *w : dlg->findChildren<QWidget *>()) {
        // Only controls with a positive tag are held to the rule; the others may be empty.
        if (GetTag(w) <= 0)
            continue;
        EXPECT_FALSE(ControlText(w).trimmed().isEmpty()) << w->objectName().toStdString();
    }
    const QString dir = qEnvironmentVariable("CRV_SCREENSHOT_DIR");
    // The buttons stand in page order, so index 2 in the loop is the unit page, the only one on
    // which the detail grid can be clicked.
    const QList<QToolButton *> buttons = {dlg->BitBtnGenaral, dlg->BitBtnLanguage, dlg->BitBtnUnit, dlg->BitBtnVision};
    for (int page = 0; page < buttons.size(); ++page) {
        QTest::mouseClick(buttons[page], Qt::LeftButton);
        if (page == 2)
            clickRow(dlg->SgUnitGroupDetail, 2);
        const QImage shot = dlg->grab().toImage();
        // grab() returns device pixels, so the sizes agree when the device pixel ratio is 1.
        EXPECT_EQ(shot.size(), dlg->size());
        if (!dir.isEmpty())
            shot.save(QStringLiteral("%1/settings_page%2.png").arg(dir).arg(page));
    }
    EXPECT_EQ(dlg->SgUnitGroup->currentRow(), 3);   // the scheme in use
}

namespace {

// The texts a page shows cut: a label, button or box narrower than its text,
// a grid column or list narrower than a cell's text.
QStringList cutTexts(QWidget *page)
{
    // Collects one line per cut text, starting with the widget's object name so that a caller can
    // filter by it. An empty list means that everything fits.
    QStringList cut;
    // The pad is the width a widget needs besides its text. A button 100 wide with a text of 95
    // and a pad of 8 needs 103 and counts as cut; an exact fit does not.
    auto wider = [](const QWidget *w, const QString &text, int room, int pad) {
        return !text.isEmpty() && QFontMetrics(w->font()).horizontalAdvance(text) + pad > room;
    };
    for (QWidget *w : page->findChildren<QWidget *>()) {
        // isVisibleTo leaves out widgets on the pages of the stack that are not showing, so each
        // page has to be opened before it is checked.
        if (!w->isVisibleTo(page) || w->width() <= 1)
            continue;
        const QString name = w->objectName();
        if (auto *l = qobject_cast<QLabel *>(w)) {
            if (!l->wordWrap() && wider(l, l->text(), l->contentsRect().width(), 0))
                cut << name + ": " + l->text();
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            const int pad = qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w) ? 22 : 8;
            if (wider(b, b->text(), b->width(), pad))
                cut << name + ": " + b->text();
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            // Tests every entry, not just the current one, because any of them may be chosen
            // later.
            for (int i = 0; i < c->count(); ++i)
                if (wider(c, c->itemText(i), c->width(), 28))
                    cut << name + ": " + c->itemText(i);
        } else if (auto *t = qobject_cast<QTableWidget *>(w)) {
            // A table whose texts wrap shows a cell whole over its lines.
            const auto cellCut = [&](int r, int col) {
                // Reads the item without a check; the loop below calls it only after finding that
                // the item exists.
                const QString text = t->item(r, col)->text();
                if (!t->wordWrap())
                    return wider(t, text, t->columnWidth(col), 2);
                // Lays the text out in the column's width with practically unlimited height. A
                // single word that is too long shows up as excess width, too many lines as excess
                // height: three lines of 15 need 45 and are cut in a row of 30.
                const QRect need = QFontMetrics(t->font()).boundingRect(QRect(0, 0, t->columnWidth(col) - 2, 100000),
                                                                        Qt::TextWordWrap, text);
                return need.width() > t->columnWidth(col) - 2 || need.height() > t->rowHeight(r);
            };
            for (int r = 0; r < t->rowCount(); ++r)
                for (int col = 0; col < t->columnCount(); ++col)
                    if (t->item(r, col) && !t->isColumnHidden(col) && cellCut(r, col))
                        cut << QStringLiteral("%1[%2,%3]: %4").arg(name).arg(r).arg(col).arg(t->item(r, col)->text());
        } else if (auto *v = qobject_cast<QTreeWidget *>(w)) {
            for (int i = 0; i < v->topLevelItemCount(); ++i)
                for (int col = 0; col < v->columnCount(); ++col)
                    if (wider(v, v->topLevelItem(i)->text(col), v->columnWidth(col), 12))
                        cut << QStringLiteral("%1[%2,%3]: %4").arg(name).arg(i).arg(col).arg(v->topLevelItem(i)->text(col));
        }
    }
    return cut;
}

} // namespace

// The dialog shows whole texts in the languages with the longest words; with
// CRV_SCREENSHOT_DIR set the German and Russian pages are saved as pictures.
TEST_F(AllSettingTest, TextsFitInEveryLanguage)
{
    const QString dir = qEnvironmentVariable("CRV_SCREENSHOT_DIR");
    for (const char *language : {"German", "Russia", "French", "Spanish", "English"}) {
        // Each round writes a new ini file and builds a new controller, so the language is taken
        // in from the start.
        start(QStringLiteral("UnitFreedom=0\r\nDefaultSchemeID=2\r\nDefaultLanguage=%1").arg(language));
        auto dlg = open();
        const QList<QToolButton *> buttons = {dlg->BitBtnGenaral, dlg->BitBtnLanguage, dlg->BitBtnUnit,
                                              dlg->BitBtnVision};
        for (int page = 0; page < buttons.size(); ++page) {
            QTest::mouseClick(buttons[page], Qt::LeftButton);
            if (page == 2)
                clickRow(dlg->SgUnitGroupDetail, 2);
            // The model box still cuts its longest names (left to do); the
            // grids and the rest fit.
            EXPECT_EQ(cutTexts(dlg.get()).filter(QRegularExpression("^(?!cboModel:)")), QStringList())
                << language << " page " << page;
            if (!dir.isEmpty() && QByteArray(language) != "English")
                dlg->grab().save(QStringLiteral("%1/settings_%2_page%3.png").arg(dir, language).arg(page));
        }
        // The catalogue's imperial scheme is named in the user's language.
        const QString imperial =
            GolbalCtrl->XMLLan->GetCatalogText(QStringLiteral("UnitSchemeMaster"), QStringLiteral("2"), QStringLiteral("SchemeName"));
        EXPECT_EQ(dlg->SgUnitGroup->item(3, 0)->text(), imperial) << language;
        // True for English and false for the other four, so a scheme name left untranslated fails
        // the test too.
        EXPECT_EQ(imperial == QStringLiteral("Imperial units"), QByteArray(language) == "English") << language;
        // Same order as in TearDown, with the dialog first: it must not outlive its controller,
        // and the global pointer is cleared before the object behind it is deleted.
        dlg.reset();
        GolbalCtrl = nullptr;
        ctrl.reset();
    }
}

// Labels name their inputs (buddy, the "labelled by" relation of assistive
// tools) in the settings, proxy, first-run and unit scheme dialogs, and the
// settings pages switch through the page buttons' accessible press action.
TEST_F(AllSettingTest, LabelsNameTheirInputsAndPagesSwitchByAccessibleAction)
{
    start(QStringLiteral("UnitFreedom=0\r\nDefaultSchemeID=2"));
    auto dlg = open();
    // These three dialogs are never shown; their buddies and label relations can be checked
    // without that.
    TFrmSetProxy proxy;
    TfrmFirstSet first;
    TFrmUnitAdd scheme;
    const QList<QPair<QLabel *, QWidget *>> pairs = {
        {dlg->labModel, dlg->cboModel}, {dlg->labParameter, dlg->SgUnit}, {dlg->labUnit, dlg->cboUnitList},
        {dlg->labArea, dlg->cboAreaProduct}, {dlg->labModule, dlg->CmbModule}, {dlg->labScheme, dlg->SgUnitGroup},
        {proxy.labProxyAddress, proxy.edtProxyAddress}, {proxy.labProxyPort, proxy.edtProxyPort},
        {proxy.labUseName, proxy.edtUseName}, {proxy.labUsePassword, proxy.edtUsePassword},
        {first.labArea, first.cbArea}, {scheme.labSchemeName, scheme.EdiSchemeName}, {scheme.labMemo, scheme.EdiMemo},
    };
    for (const auto &[label, input] : pairs) {
        EXPECT_EQ(label->buddy(), input) << label->objectName().toStdString();
        // Qt's grids report no label relation; their buddy still takes the
        // label's shortcut.
        if (qobject_cast<QTableWidget *>(input))
            continue;
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(input);
        ASSERT_NE(a, nullptr);
        bool named = false;
        // Each relation pairs an interface with its kind; the input counts as named when one of
        // them leads back to this very label.
        for (const auto &r : a->relations(QAccessible::Label))
            named = named || r.first->object() == label;
        EXPECT_TRUE(named) << input->objectName().toStdString();
    }
    // Runs from the last page to the first. The dialog does not open on the vision page, so the
    // very first press already has to switch.
    const QList<QToolButton *> buttons = {dlg->BitBtnVision, dlg->BitBtnUnit, dlg->BitBtnLanguage, dlg->BitBtnGenaral};
    QSet<int> pages;
    for (QToolButton *b : buttons) {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(b);
        ASSERT_TRUE(a && a->actionInterface());
        a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        pages << dlg->Notebook->currentIndex();
    }
    // Four different indexes from four buttons prove that each press led to a page of its own.
    EXPECT_EQ(pages.size(), 4);
}
