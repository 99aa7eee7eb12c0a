// The model-changing dialog as the wizard uses it: three lists of
// candidates, each positioned on the current model.
#include "SelDialogsFixture.h"
#include "UOtherModel_Ver2.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

namespace {

// Drives the modal model-changing dialog with simulated clicks and checks what it leaves in its
// Slots. The expected candidates are read with the same SQL that the dialog is given, so an index
// into the fixture's lists is also a row number in the grid. Each test fills Slots, works on the
// dialog from inside its modal loop through run(), and compares Slots once Execute() has returned.
// Slots 0, 1 and 2 belong to dbSelectCyl, DBGrid1 and DBGrid2. A second fixture only saves
// pictures, one per language.
const QString kSilencers = QStringLiteral(
    "select ID,M_Name,TYPE_DIAMETER from M_SIL where TYPE_DIAMETER='R' and ASIA = 1 order by Area");
const QString kSpeedControllers =
    QStringLiteral("select ID,M_NAME from M_SPECON where ID <= 6 order by ID");

struct Row
{
    int Id;
    QString Name;
};

// Copies the rows out of the shared QueryDataSet, so the result stays valid when another query is
// opened. A query that fails gives an empty list, which the size checks in SetUp() turn into a
// test failure.
QList<Row> rowsOf(const QString &sql)
{
    QList<Row> rows;
    if (!GolbalCtrl->OpenQuery(sql))
        return rows;
    TClientDataSet &ds = *GolbalCtrl->QueryDataSet;
    // The silencer query spells its column M_Name, so this lookup relies on field names matching
    // without regard to case.
    for (ds.First(); !ds.Eof(); ds.Next())
        rows.append({ds.FieldByName("ID").AsInteger(), ds.FieldByName("M_NAME").AsString()});
    return rows;
}

QStringList gridTexts(const QTableView *view)
{
    QStringList texts;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        texts << view->model()->index(r, 0).data().toString();
    return texts;
}

// Gives -1 when nothing is selected. selectedRows() counts a row only if all its columns are
// selected, so a lone current cell does not pass for a picked row.
int selectedRow(const QTableView *view)
{
    const QModelIndexList rows = view->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// visualRect() is in viewport coordinates, so the click goes to the viewport and not to the view
// itself. The row has to be scrolled into sight for the click to land on it.
void clickRow(QTableView *view, int row)
{
    const QRect r = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
}

} // namespace

class OtherModelTest : public SelDialogsTest
{
protected:
    void SetUp() override
    {
        start();
        silencers = rowsOf(kSilencers);
        controllers = rowsOf(kSpeedControllers);
        // The tests index rows 0 to 2, so three candidates are needed in each list. A failed
        // assertion here keeps the test body from running.
        ASSERT_GE(silencers.size(), 3);
        ASSERT_GE(controllers.size(), 3);
    }

    // Shows the dialog modally, lets act work on it and answers Accepted.
    bool run(TFrmOtherModel_Ver2 &dlg, std::function<void()> act)
    {
        // Has to be registered before Execute(), which blocks until the dialog closes. For the
        // same reason act must end by closing the dialog, here with OK, Cancel or reject().
        onModal([act](QWidget *) { act(); });
        return dlg.Execute();
    }

    QList<Row> silencers;
    QList<Row> controllers;
};

TEST_F(OtherModelTest, OkWithoutChangeReturnsTheCurrentModels)
{
    TFrmOtherModel_Ver2 dlg;
    dlg.Slots[0] = {silencers[1].Id, silencers[1].Name, kSilencers};
    dlg.Slots[1] = {controllers[2].Id, controllers[2].Name, kSpeedControllers};
    dlg.Slots[2] = {77, QStringLiteral("unused"), QString()};
    const bool ok = run(dlg, [&] {
        EXPECT_EQ(dlg.labTitle->text(), QStringLiteral("Model Changing"));
        EXPECT_EQ(dlg.dbSelectCyl->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Model"));
        EXPECT_EQ(gridTexts(dlg.dbSelectCyl).size(), silencers.size());
        EXPECT_EQ(gridTexts(dlg.dbSelectCyl).at(1), silencers[1].Name);
        EXPECT_EQ(selectedRow(dlg.dbSelectCyl), 1);
        EXPECT_EQ(selectedRow(dlg.DBGrid1), 2);
        EXPECT_TRUE(gridTexts(dlg.DBGrid2).isEmpty());
        QTest::mouseClick(dlg.btnOk, Qt::LeftButton);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(dlg.Slots[0].ID, silencers[1].Id);
    EXPECT_EQ(dlg.Slots[0].Name, silencers[1].Name);
    EXPECT_EQ(dlg.Slots[1].ID, controllers[2].Id);
    // The list without a query keeps what the caller set.
    EXPECT_EQ(dlg.Slots[2].ID, 77);
    EXPECT_EQ(dlg.Slots[2].Name, QStringLiteral("unused"));
}

TEST_F(OtherModelTest, OkReturnsThePickedRows)
{
    TFrmOtherModel_Ver2 dlg;
    dlg.Slots[0] = {silencers[0].Id, silencers[0].Name, kSilencers};
    // The third grid takes the speed controller query here, so a list's content follows its slot's
    // Sql and not the grid.
    dlg.Slots[2] = {controllers[0].Id, controllers[0].Name, kSpeedControllers};
    EXPECT_TRUE(run(dlg, [&] {
        clickRow(dlg.dbSelectCyl, 2);
        clickRow(dlg.DBGrid2, 1);
        QTest::mouseClick(dlg.btnOk, Qt::LeftButton);
    }));
    EXPECT_EQ(dlg.Slots[0].ID, silencers[2].Id);
    EXPECT_EQ(dlg.Slots[0].Name, silencers[2].Name);
    EXPECT_EQ(dlg.Slots[2].ID, controllers[1].Id);
    EXPECT_EQ(dlg.Slots[2].Name, controllers[1].Name);
}

TEST_F(OtherModelTest, CurrentModelOutsideTheCandidatesIsKeptUnlessARowIsPicked)
{
    TFrmOtherModel_Ver2 dlg;
    // Neither current ID may occur in its list. For the controllers the query itself ensures this,
    // as it stops at ID 6 and the slot holds 8888.
    dlg.Slots[0] = {9999, QStringLiteral("XSN-SPECIAL"), kSilencers};
    dlg.Slots[1] = {8888, QStringLiteral("XSC-SPECIAL"), kSpeedControllers};
    EXPECT_TRUE(run(dlg, [&] {
        EXPECT_EQ(selectedRow(dlg.dbSelectCyl), -1);
        EXPECT_EQ(selectedRow(dlg.DBGrid1), -1);
        // Moving through the dialog picks nothing.
        QTest::keyClick(&dlg, Qt::Key_Tab);
        QTest::keyClick(&dlg, Qt::Key_Tab);
        // Only this grid gets a click, so slot 1 goes from 8888 to the first controller while slot
        // 0 must still hold 9999 after OK.
        clickRow(dlg.DBGrid1, 0);
        QTest::mouseClick(dlg.btnOk, Qt::LeftButton);
    }));
    EXPECT_EQ(dlg.Slots[0].ID, 9999);
    EXPECT_EQ(dlg.Slots[0].Name, QStringLiteral("XSN-SPECIAL"));
    EXPECT_EQ(dlg.Slots[1].ID, controllers[0].Id);
    EXPECT_EQ(dlg.Slots[1].Name, controllers[0].Name);
}

TEST_F(OtherModelTest, CancelLeavesEverySlot)
{
    TFrmOtherModel_Ver2 dlg;
    dlg.Slots[0] = {silencers[0].Id, silencers[0].Name, kSilencers};
    dlg.Slots[1] = {controllers[0].Id, controllers[0].Name, kSpeedControllers};
    EXPECT_FALSE(run(dlg, [&] {
        clickRow(dlg.dbSelectCyl, 2);
        clickRow(dlg.DBGrid1, 2);
        QTest::mouseClick(dlg.btnCancel, Qt::LeftButton);
    }));
    EXPECT_FALSE(dlg.Accepted);
    // Rows were clicked in both grids before Cancel, so unchanged slots show that a pick is not
    // written back by the click alone.
    EXPECT_EQ(dlg.Slots[0].ID, silencers[0].Id);
    EXPECT_EQ(dlg.Slots[0].Name, silencers[0].Name);
    EXPECT_EQ(dlg.Slots[1].ID, controllers[0].Id);
    // The title-bar close button is a Cancel too.
    EXPECT_FALSE(run(dlg, [&] { dlg.reject(); }));
}

TEST_F(OtherModelTest, EmptyListsAndListsThatCannotBeRead)
{
    TFrmOtherModel_Ver2 dlg;
    dlg.Slots[0] = {5, QStringLiteral("A"), QString()};
    dlg.Slots[1] = {6, QStringLiteral("B"), QString()};
    dlg.Slots[2] = {7, QStringLiteral("C"), QString()};
    EXPECT_TRUE(run(dlg, [&] {
        for (QTableView *v : {dlg.dbSelectCyl, dlg.DBGrid1, dlg.DBGrid2})
            EXPECT_EQ(v->model()->rowCount(), 0);
        QTest::mouseClick(dlg.btnOk, Qt::LeftButton);
    }));
    EXPECT_EQ(dlg.Slots[0].ID, 5);
    EXPECT_EQ(dlg.Slots[1].ID, 6);
    EXPECT_EQ(dlg.Slots[2].Name, QStringLiteral("C"));

    // A query with no rows shows an empty list and keeps the slot.
    dlg.Slots[0].Sql = QStringLiteral("select ID,M_Name from M_SIL where ID < 0");
    // A list that cannot be read ends the loading: the third stays empty.
    dlg.Slots[1].Sql = QStringLiteral("select ID,M_NAME from NoSuchTable");
    // This query has rows, as SetUp() checked, so an empty third grid can only come from the
    // failure in slot 1.
    dlg.Slots[2].Sql = kSpeedControllers;
    EXPECT_TRUE(run(dlg, [&] {
        EXPECT_EQ(dlg.dbSelectCyl->model()->rowCount(), 0);
        EXPECT_EQ(dlg.DBGrid1->model()->rowCount(), 0);
        EXPECT_EQ(dlg.DBGrid2->model()->rowCount(), 0);
        QTest::mouseClick(dlg.btnOk, Qt::LeftButton);
    }));
    // The same dialog object was run twice, so these are still the IDs set before the first run.
    EXPECT_EQ(dlg.Slots[0].ID, 5);
    EXPECT_EQ(dlg.Slots[1].ID, 6);
    EXPECT_EQ(dlg.Slots[2].ID, 7);
}

// Pictures of the dialog for a look by eye (CRV_SCREENSHOT_DIR).
class OtherModelShot : public SelDialogsTest
{
protected:
    // Calls start() itself to choose the language, which is why the fixture does not derive from
    // OtherModelTest, whose SetUp() has already started with the defaults.
    void shoot(const char *language)
    {
        if (shotDir().isEmpty())
            GTEST_SKIP() << "CRV_SCREENSHOT_DIR not set";
        start({{"DefaultLanguage", QLatin1String(language)}});
        const QList<Row> silencers = rowsOf(kSilencers);
        const QList<Row> controllers = rowsOf(kSpeedControllers);
        TFrmOtherModel_Ver2 dlg;
        dlg.Slots[0] = {silencers[1].Id, silencers[1].Name, kSilencers};
        dlg.Slots[1] = {controllers[2].Id, controllers[2].Name, kSpeedControllers};
        dlg.Slots[2] = {controllers[0].Id, controllers[0].Name, kSpeedControllers};
        // Shown without Execute(), so control returns at once and the picture can be taken. The
        // short wait lets pending layout and paint events run before the grab.
        dlg.show();
        QTest::qWait(50);
        EXPECT_TRUE(dlg.grab().save(shotDir() + QStringLiteral("/othermodel_%1.png").arg(QLatin1String(language))));
    }
};

TEST_F(OtherModelShot, English) { shoot("English"); }
TEST_F(OtherModelShot, Japanese) { shoot("Japanese"); }
