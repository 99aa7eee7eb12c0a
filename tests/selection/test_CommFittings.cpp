/*
 * Exercises two model picker dialogs from their SQL text up to the clicked row. The headless tests
 * check display names, sorting, bound query parameters and the in-memory list. The dialog tests
 * fill in component codes, show the form and read its grids, because showing is what fills them.
 * One picker loads its lists when shown; the other needs LoadModelList first, and again after a
 * field changes. The region is a global, so a test that needs another region sets it before
 * opening or loading. The last fixture repeats two of the checks against a test web service.
 */
#include "PickerFixture.h"
#include "UFrmCommFittings.h"
#include "UFrmCommFittings_Ver2.h"
#include "UPickerCatalogue.h"
#include "TestVEKService.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

// ------------------------------------------------------------ headless

TEST(PickerCatalogue, ModelNumberAsShown)
{
    // One catalogue row and the text expected for it. The bracketed suffix comes from the
    // connection type and the numeric size: RC 0.25 gives -02, M 5 gives M5 and C 6 gives C6.
    struct Case { int kind; const char *code; const char *name; const char *type; double size; const char *sizeC;
                  const char *shown; };
    // The first two rows differ only in the number. 0.3 gives no suffix although the size text is
    // still 1/4, so the text is not what decides. V15 and the silencer keep their plain names, and
    // the cylinder loses the words inside its square brackets but not the brackets.
    const Case cases[] = {
        {pkValve, "V17", "XB5220-02", "RC", 0.25, "1/4", "XB5220-02 (-02)"},
        {pkValve, "V17", "XB5220-02", "RC", 0.3, "1/4", "XB5220-02"},
        {pkValve, "V20", "XB", "NPTF", 2, "2", "XB (-20)"},
        {pkValve, "V16", "XB5110-M5", "M", 5, "5", "XB5110-M5 (M5)"},
        {pkValve, "V18", "XB-C6", "C", 6, "6", "XB-C6 (C6)"},
        {pkValve, "V15", "XM5120-C6", "C", 6, "6", "XM5120-C6"},
        {pkCylinder, "V17", "XD2[SHIJI]25-[STROKE]", "", 0, "", "XD2[]25-[]"},
        {pkSilencer, "V17", "XSN-01", "R", 0.125, "1/8", "XSN-01"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PickerModelNumber(c.kind, c.code, c.name, c.type, c.size, c.sizeC), QString(c.shown)) << c.shown;
}

TEST(PickerCatalogue, OutsideValuesAreBoundParameters)
{
    // Codes, series and connection types never enter the SQL text.
    const QString hostile = QStringLiteral("X' OR '1'='1");
    TPickerInput in;
    in.Region = QStringLiteral("ASIA");
    in.Circuit = {hostile, hostile, hostile, hostile};
    TPickerNarrowing n;
    n.ConnectionType = hostile;
    n.ExhaustFilter = true;
    n.ExhaustType = hostile;
    // Nine kinds times four purposes make 36 picker queries, and each kind adds one model list
    // query.
    for (int kind = 0; kind <= 8; ++kind) {
        in.ComponentKind = kind;
        for (int purpose = 0; purpose <= 3; ++purpose) {
            const TPickerQuery q = BuildPickerSql(in, purpose, hostile, n, 7);
            // This has to stop the test: an empty query holds no hostile text and has zero marks
            // for zero parameters, so it would pass both checks below.
            ASSERT_FALSE(q.IsEmpty()) << kind << ' ' << purpose;
            EXPECT_FALSE(q.Sql.contains(hostile)) << q.Sql.toStdString();
            // Placeholders are positional, so one value too many or too few would shift or break
            // the binding.
            EXPECT_EQ(q.Sql.count('?'), q.Params.size()) << q.Sql.toStdString();
        }
        TModelListInput m;
        m.ComponentKind = kind;
        m.Region = QStringLiteral("ASIA");
        m.CylinderCode = m.QuickExhaustCode = m.SpeedControllerCode = m.ValveCode = hostile;
        m.ManifoldId = 3;
        const TPickerQuery q = BuildModelListSql(m);
        EXPECT_FALSE(q.Sql.contains(hostile)) << q.Sql.toStdString();
        EXPECT_EQ(q.Sql.count('?'), q.Params.size()) << q.Sql.toStdString();
    }
    // The first kind past the loop's range gives an empty query instead of SQL without a table.
    in.ComponentKind = 9;
    EXPECT_TRUE(BuildPickerSql(in, ppSeries, QString()).IsEmpty());
}

// ------------------------------------------------- cylinder screens' picker

class CommFittingsVer2 : public PickerFixture
{
protected:
    // Builds a new picker, which replaces the one from an earlier call, so a test can open several
    // in turn. The inputs are set before show() because the lists are filled from them at that
    // point. A current model of "0" stands for no model. The assertion at the end leaves only this
    // helper, not the calling test.
    void Open(int kind, const char *cylinder, const char *valve, const char *quick, const char *speed,
              const char *current = "0")
    {
        picker = std::make_unique<TFrmCommFittings_Ver2>();
        picker->ComponentKind = kind;
        // The order is cylinder, valve, quick exhaust, speed controller. All four are plain
        // strings, so a swapped pair would compile.
        picker->Circuit = {cylinder, valve, quick, speed};
        picker->CurrentModelId = QLatin1String(current);
        picker->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(picker.get()));
    }
    // Finds the grid text of a model through ModelIds, whose index is the grid row. An id that is
    // not listed gives an empty string, so the comparison fails without touching a missing cell.
    QString ShownOf(int id)
    {
        const int row = int(picker->ModelIds.indexOf(QString::number(id)));
        return row < 0 ? QString() : picker->sgModelNo->item(row, 0)->text();
    }
    std::unique_ptr<TFrmCommFittings_Ver2> picker;
};

TEST_F(CommFittingsVer2, PreselectsTheModelAndOkHandsItBack)
{
    Open(pkValve, "C03", "V17", "K01", "S03", "166");
    EXPECT_EQ(picker->sgSeries->item(picker->sgSeries->currentRow(), 0)->text(), "XB5 manifold valve, base piping");
    EXPECT_EQ(picker->ChosenSeriesId, "B1-000006");
    EXPECT_EQ(picker->ChosenModelNumber(), "XB5220-02 (-02)");
    EXPECT_EQ(ShownOf(165), "XB521E-M5 (M5)");
    EXPECT_EQ(picker->width(), 641);
    EXPECT_TRUE(picker->gbSolJoinStyle1->isVisible());

    // Another row, then OK.
    const int row = int(picker->ModelIds.indexOf("165"));
    // visualItemRect answers in viewport coordinates, so the click goes to the viewport and not to
    // the table widget, whose headers would shift it.
    QTest::mouseClick(picker->sgModelNo->viewport(), Qt::LeftButton, {},
                      picker->sgModelNo->visualItemRect(picker->sgModelNo->item(row, 0)).center());
    QTest::mouseClick(picker->btnOk, Qt::LeftButton);
    // OK hides the form but leaves the object alive, so the choice is read from it afterwards.
    EXPECT_TRUE(picker->Accepted);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(picker->CurrentModelId, "165");
    EXPECT_EQ(picker->ChosenModelNumber(), "XB521E-M5 (M5)");
}

// The models of a series are listed by size: bores as numbers, so 20
// comes before 100 (not "10, 100, 100A, 16, 20").
namespace {

// Compares neighbours only, which is enough for a sorted list. Equal neighbours pass, and so does
// a list with fewer than two names.
bool InNumericOrder(const QStringList &names)
{
    for (int i = 1; i < names.size(); ++i)
        if (ModelNumberLess(names[i], names[i - 1]))
            return false;
    return true;
}

// First row of a bore, or -1. The brackets before and the dash after enclose the number, so "10"
// does not match "XD2[]100-[]", while "100" matches both "[]100-" and "[]100A-".
int BoreRow(const QStringList &names, const QString &bore)
{
    for (int i = 0; i < names.size(); ++i)
        if (names[i].contains("[]" + bore + "-") || names[i].contains("[]" + bore + "A-"))
            return i;
    return -1;
}

} // namespace

TEST(PickerCatalogue, ModelNumbersCompareByTheirNumbers)
{
    // Mixed on purpose: 032 has to count as 32 and land between 20A and 100, and a letter after
    // the number has to follow the plain number.
    QStringList names = {"XD2[]100A-[]", "XD2[]20-[]", "XD2[]10-[]", "XD2[]100-[]", "XD2[]16-[]", "XD2[]20A-[]",
                         "XD2[]032-[]"};
    std::sort(names.begin(), names.end(), ModelNumberLess);
    EXPECT_EQ(names, QStringList({"XD2[]10-[]", "XD2[]16-[]", "XD2[]20-[]", "XD2[]20A-[]", "XD2[]032-[]",
                                  "XD2[]100-[]", "XD2[]100A-[]"}));
    // std::sort needs a strict order, so a name must never be less than itself.
    EXPECT_FALSE(ModelNumberLess("A1", "A1"));
    // When one name is the start of the other, the shorter one comes first.
    EXPECT_TRUE(ModelNumberLess("A1", "A1B"));
}

TEST_F(CommFittingsVer2, ModelsAreListedByBore)
{
    Open(pkCylinder, "C03", "V01", "K01", "S03");
    const QStringList names = Column0(picker->sgModelNo);
    ASSERT_GT(names.size(), 4);
    EXPECT_TRUE(InNumericOrder(names)) << names.join(", ").toStdString();
    // Row 100 is used as an index further down, so -1 must end the test here.
    ASSERT_GE(BoreRow(names, "100"), 0);
    EXPECT_LT(BoreRow(names, "20"), BoreRow(names, "100"));
    EXPECT_LT(BoreRow(names, "16"), BoreRow(names, "20"));
    // The ids follow the rows.
    const int row = BoreRow(names, "100");
    QTest::mouseClick(picker->sgModelNo->viewport(), Qt::LeftButton, {},
                      picker->sgModelNo->visualItemRect(picker->sgModelNo->item(row, 0)).center());
    // The click alone already changes the current model; OK only accepts it. If the names were
    // sorted without their ids, this would give another model.
    EXPECT_EQ(picker->CurrentModelId, picker->ModelIds[row]);
    QTest::mouseClick(picker->btnOk, Qt::LeftButton);
    EXPECT_EQ(picker->ChosenModelNumber(), names[row]);
}

TEST_F(CommFittingsVer2, CancelChoosesNothing)
{
    Open(pkCylinder, "C03", "V01", "K01", "S03", "20");
    QTest::mouseClick(picker->btnCancel, Qt::LeftButton);
    EXPECT_FALSE(picker->Accepted);
    EXPECT_FALSE(picker->isVisible());
}

TEST_F(CommFittingsVer2, NoCurrentModelTakesTheFirstSeriesAndAllTypes)
{
    Open(pkCylinder, "C03", "V01", "K01", "S03");
    EXPECT_EQ(picker->sgSeries->currentRow(), 0);
    // "All types" is the last entry, so its index depends on how many types the series has.
    EXPECT_EQ(picker->cboSolJoinStyle->currentIndex(), picker->cboSolJoinStyle->count() - 1);
    EXPECT_EQ(picker->cboSolJoinStyle->currentText(), "All types");
    ASSERT_FALSE(picker->ModelIds.isEmpty());
    // Without a current model the first row is taken, so OK has something to hand back at once.
    EXPECT_EQ(picker->CurrentModelId, picker->ModelIds.first());
    // The connection list narrows the models.
    const int all = picker->sgModelNo->rowCount();
    QStringList entries;
    for (int i = 0; i < picker->cboSolJoinStyle->count(); ++i)
        entries << picker->cboSolJoinStyle->itemText(i);
    // In Asia the series is sold with M and RC ports.
    EXPECT_EQ(entries, QStringList({"M", "RC", "All types"}));
    // Index 1 is RC, as the entries checked above show. The M models drop out, so the row count
    // must fall.
    picker->cboSolJoinStyle->setCurrentIndex(1);
    EXPECT_LT(picker->sgModelNo->rowCount(), all);
    for (int r = 0; r < picker->sgModelNo->rowCount(); ++r)
        EXPECT_EQ(picker->sgModelNo->item(r, 1)->text(), "RC");
}

TEST_F(CommFittingsVer2, ExhaustPortList)
{
    Open(pkValve, "C03", "V17", "K01", "S03");
    QComboBox *exhaust = picker->cboSolJoinStyle1;
    ASSERT_GE(exhaust->count(), 3);
    EXPECT_EQ(exhaust->itemText(0), "No exhaust port");
    exhaust->setCurrentText("RC");
    // With an empty grid the loop below would check nothing and still pass.
    ASSERT_GT(picker->sgModelNo->rowCount(), 0);
    for (int r = 0; r < picker->sgModelNo->rowCount(); ++r)
        EXPECT_EQ(picker->sgModelNo->item(r, 2)->text(), "RC");
    // The first entry is a filter of its own: it keeps the models whose exhaust cell is empty and
    // does not mean "any exhaust".
    exhaust->setCurrentIndex(0);
    ASSERT_GT(picker->sgModelNo->rowCount(), 0);
    for (int r = 0; r < picker->sgModelNo->rowCount(); ++r)
        EXPECT_EQ(picker->sgModelNo->item(r, 2)->text(), "");
}

TEST_F(CommFittingsVer2, NothingSoldInTheRegionGivesAnEmptyListAndNoOk)
{
    // North America sells the sub-plate valves (V06 to V10) and the
    // throttled quick-exhaust valves (K04, K05) as series, but no model.
    CurAreaProduct = 3;
    struct Case { int kind; const char *valve; const char *quick; };
    for (const Case c : {Case{pkValve, "V06", "K01"}, Case{pkValve, "V10", "K01"}, Case{pkQuickExhaust, "V01", "K04"},
                         Case{pkQuickExhaust, "V01", "K05"}}) {
        // 31 is passed as the current model to see that it does not survive a list in which
        // nothing can be chosen.
        Open(c.kind, "C03", c.valve, c.quick, "S03", "31");
        EXPECT_EQ(picker->sgSeries->rowCount(), 0) << c.valve << c.quick;
        EXPECT_EQ(picker->sgModelNo->rowCount(), 0);
        // The id passed in is replaced by "0", so a caller cannot take it for a valid choice.
        EXPECT_EQ(picker->CurrentModelId, "0");
        EXPECT_FALSE(picker->btnOk->isEnabled());
        QTest::mouseClick(picker->btnOk, Qt::LeftButton);
        EXPECT_FALSE(picker->Accepted);
        // Return in the grid is another way to accept, and a disabled button does not block it by
        // itself.
        QTest::keyClick(picker->sgModelNo, Qt::Key_Return);
        EXPECT_FALSE(picker->Accepted);
    }
    // Elsewhere the same circuit lists models.
    CurAreaProduct = 1;
    Open(pkValve, "C03", "V06", "K01", "S03");
    EXPECT_GT(picker->sgModelNo->rowCount(), 0);
    EXPECT_TRUE(picker->btnOk->isEnabled());
}

TEST_F(CommFittingsVer2, SpeedControllersOfTheCircuitAndInLine)
{
    // Without the position filters: the circuit's code and the in-line S05.
    Open(pkSpeedConR, "C03", "V01", "K01", "S03");
    // A sorted copy, so that the test depends on which series are listed and not on their order.
    QStringList series = picker->SeriesIds;
    series.sort();
    EXPECT_EQ(series, QStringList({"D1-000001", "D1-000002", "D1-000003", "D1-000004", "D1-000006"}));
    // With them, only controllers that sit where the right side needs them.
    picker->UseSpeedControllerFilters = true;
    picker->RightSpeedControlMode = 1;   // in the tube line
    // The picker is already open, so it is hidden and shown again to build its lists with the new
    // filter fields.
    picker->hide();
    picker->show();
    EXPECT_TRUE(picker->RightSpeedControllerFilter.contains("POSITION_NUM"));
    // The position is read from the database for each listed model, because the grid is not asked
    // for it.
    for (const QString &id : picker->ModelIds)
        EXPECT_NE(Value("select POSITION_NUM from M_SPECON where ID=?", {id.toInt()}).toInt(), 2) << id.toStdString();
}

TEST_F(CommFittingsVer2, EditorButtonByDebugLevel)
{
    struct Case { int level; int kind; bool visible; const char *caption; };
    // The caption follows the kind and the visibility follows level and kind together: a cylinder
    // has the button at levels 1 and 4 but not at 2, where a valve has it. The empty captions
    // belong to hidden buttons and are not compared.
    const Case cases[] = {
        {0, pkValve, false, ""}, {1, pkCylinder, true, "Characteristics"}, {2, pkCylinder, false, ""},
        {2, pkValve, true, "Copy model"}, {3, pkSilencer, true, "Copy model"}, {4, pkCylinder, true, "Characteristics"},
    };
    for (const Case &c : cases) {
        ctrl.DebugLevel = c.level;
        Open(c.kind, "C03", "V01", "K01", "S03");
        EXPECT_EQ(picker->Button1->isVisible(), c.visible) << c.level << ' ' << c.kind;
        if (c.visible) {
            EXPECT_EQ(picker->Button1->text(), c.caption);
        }
    }
    ctrl.DebugLevel = 1;
    ctrl.WebMode = true;   // the web service's catalogue cannot be edited
    Open(pkValve, "C03", "V01", "K01", "S03");
    EXPECT_FALSE(picker->Button1->isVisible());
    ctrl.WebMode = false;
}

// ------------------------------------- branch, special, manifold picker

class CommFittings : public PickerFixture
{
protected:
    // Returns a picker that is neither loaded nor shown, so a test can still change codes,
    // manifold or region before LoadModelList reads them. The caller owns it.
    std::unique_ptr<TFrmCommFittings> Make(int kind)
    {
        auto p = std::make_unique<TFrmCommFittings>();
        p->ComponentKind = kind;
        p->CylinderCode = "C03";
        p->ValveCode = "V01";
        p->QuickExhaustCode = "K02";
        p->SpeedControllerCode = "S03";
        return p;
    }
    // Reads the loaded list and not the grid, so it works before show(). List order and repeated
    // ids are kept.
    static QList<int> Ids(const TFrmCommFittings &p)
    {
        QList<int> ids;
        for (const TModelListRow &r : p.ModelList.Rows())
            ids << r.Id;
        return ids;
    }
};

TEST_F(CommFittings, ManifoldValvesOnly)
{
    auto p = Make(pkValve);
    p->ValveCode = "V11";
    // Manifold 1 leaves two of the five V11 models; -1 below lifts the restriction. The list
    // changes only with the next LoadModelList.
    p->ManifoldId = 1;
    ASSERT_TRUE(p->LoadModelList());
    EXPECT_EQ(Ids(*p), QList<int>({125, 126}));
    p->show();
    EXPECT_EQ(Column0(p->sgModelNo), QStringList({"XM5110-C4", "XM5110-C6"}));
    p->ManifoldId = -1;
    ASSERT_TRUE(p->LoadModelList());
    EXPECT_EQ(Ids(*p).size(), 5);
}

TEST_F(CommFittings, ModelsAreListedByBore)
{
    auto p = Make(pkCylinder);
    ASSERT_TRUE(p->LoadModelList());
    p->show();
    const QStringList names = Column0(p->sgModelNo);
    ASSERT_GT(names.size(), 4);
    EXPECT_TRUE(InNumericOrder(names)) << names.join(", ").toStdString();
    ASSERT_GE(BoreRow(names, "100"), 0);
    EXPECT_LT(BoreRow(names, "20"), BoreRow(names, "100"));
    // Each row's id must lead back to the model whose text the row shows, which fails if ids and
    // names are ordered separately.
    for (int r = 0; r < names.size(); ++r)
        EXPECT_EQ(p->ModelList.Find(p->ModelIds[r].toInt())->Shown, names[r]);
}

TEST_F(CommFittings, RestrictedSeries)
{
    auto p = Make(pkValve);
    ASSERT_TRUE(p->LoadModelList());
    EXPECT_TRUE(p->ModelList.Series().contains("125"));   // XE1, sold in Asia
    // The same -1 acts differently by kind: here it removes series 125, while for the cylinders
    // below it removes bores under 20, such as models 51 and 52.
    p->RestrictSeries = -1;
    ASSERT_TRUE(p->LoadModelList());
    EXPECT_FALSE(p->ModelList.Series().contains("125"));
    // An empty list would also lack series 125, so this shows that only part of it was removed.
    EXPECT_FALSE(p->ModelList.IsEmpty());

    auto c = Make(pkCylinder);
    c->CylinderCode = "C01";
    ASSERT_TRUE(c->LoadModelList());
    EXPECT_TRUE(Ids(*c).contains(51));   // bore 10
    c->RestrictSeries = -1;
    ASSERT_TRUE(c->LoadModelList());
    for (int id : Ids(*c))
        EXPECT_GE(Value("select SIZE_TUBE from M_CYLINDER where ID=?", {id}).toDouble(), 20.0) << id;
    EXPECT_FALSE(Ids(*c).contains(51));
    EXPECT_FALSE(Ids(*c).contains(52));
}

TEST_F(CommFittings, OkReadsTheChosenRow)
{
    auto p = Make(pkValve);
    p->ValveCode = "V11";
    // This picker keeps the current model as a number, the other one as a string.
    p->CurrentModelId = 128;
    ASSERT_TRUE(p->LoadModelList());
    p->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get()));
    EXPECT_EQ(p->ChosenModelId(), 128);
    EXPECT_EQ(p->ChosenModelName, "XM5120-C8");
    // Row 0 holds model 125. The name, manifold and silencer area have to follow the click before
    // OK is pressed, not only when the form closes.
    QTest::mouseClick(p->sgModelNo->viewport(), Qt::LeftButton, {},
                      p->sgModelNo->visualItemRect(p->sgModelNo->item(0, 0)).center());
    EXPECT_EQ(p->ChosenModelName, "XM5110-C4");
    QString manifold;
    ctrl.GetValveManifoldName(125, manifold);
    EXPECT_EQ(p->ManifoldName, manifold);
    EXPECT_DOUBLE_EQ(p->SilencerArea, Value("select AREA_SIL_AEA from M_VALVE where ID=125").toDouble());
    QTest::mouseClick(p->btnOk, Qt::LeftButton);
    EXPECT_TRUE(p->Accepted);
    EXPECT_EQ(p->ChosenModelId(), 125);
    EXPECT_EQ(p->ModelIds.at(p->sgModelNo->currentRow()), "125");

    auto s = Make(pkSilencer);
    s->CurrentModelId = 24;   // adjustable
    ASSERT_TRUE(s->LoadModelList());
    s->show();
    EXPECT_EQ(s->OpenSwitch, 1);
    QTest::mouseClick(s->btnCancel, Qt::LeftButton);
    EXPECT_FALSE(s->Accepted);
    EXPECT_FALSE(s->isVisible());
}

TEST_F(CommFittings, UnknownCurrentModelKeepsTheFirstSeries)
{
    auto p = Make(pkCylinder);
    p->CurrentModelId = 99999;
    // Asks for the first connection type in place of the default last entry, and it must hold even
    // though the current model is not found.
    p->ConnectionTypeIndex = 0;
    ASSERT_TRUE(p->LoadModelList());
    p->show();
    EXPECT_EQ(p->sgSeries->currentRow(), 0);
    EXPECT_EQ(p->cboSolJoinStyle->currentIndex(), 0);   // the preselected entry
    // value(0) gives an empty string for an empty list, which converts to 0, the same number the
    // picker answers when nothing is chosen.
    EXPECT_EQ(p->ChosenModelId(), p->ModelIds.value(0).toInt());
}

TEST_F(CommFittings, ConnectionTypesOfTheSeries)
{
    auto p = Make(pkCylinder);
    ASSERT_TRUE(p->LoadModelList());
    p->show();
    QStringList entries;
    for (int i = 0; i < p->cboSolJoinStyle->count(); ++i)
        entries << p->cboSolJoinStyle->itemText(i);
    EXPECT_EQ(entries.last(), "All types");
    EXPECT_EQ(p->cboSolJoinStyle->currentIndex(), entries.size() - 1);
    p->cboSolJoinStyle->setCurrentIndex(0);
    for (int r = 0; r < p->sgModelNo->rowCount(); ++r)
        EXPECT_EQ(p->sgModelNo->item(r, 1)->text(), entries.first());
}

TEST_F(CommFittings, NothingToPick)
{
    // Set before loading, because the region decides which models the query returns.
    CurAreaProduct = 3;
    auto p = Make(pkValve);
    p->ValveCode = "V06";
    // False means there is nothing to choose from, so a caller can tell before showing the form.
    // An unknown kind, 9 below, answers the same way.
    EXPECT_FALSE(p->LoadModelList());
    auto q = Make(pkQuickExhaust);
    q->QuickExhaustCode = "K05";
    EXPECT_FALSE(q->LoadModelList());
    // Shown all the same, it offers no OK.
    q->show();
    EXPECT_EQ(q->sgModelNo->rowCount(), 0);
    EXPECT_FALSE(q->btnOk->isEnabled());
    EXPECT_EQ(q->ChosenModelId(), 0);
    auto k = Make(9);
    EXPECT_FALSE(k->LoadModelList());
}

TEST(ModelList, LocalFilters)
{
    // A list as the manifold valve query answers it: an Id twice in a series
    // (two manifold rows), two series, blank and padded connection values.
    TDataPacket packet;
    packet.Fields = {{"ID", 'I'}, {"M_Name", 'S'}, {"SeriesMst", 'I'}, {"TYPE_DIAMETER_A", 'S'},
                     {"DIAMETER_A", 'F'}, {"DIAMETER_A_C", 'S'}, {"Area_Sil_Aea", 'F'}};
    // The values must stand in the order of Fields above. The silencer area is 0.5 in each row.
    auto row = [](int id, const char *name, int series, const char *type, double a, const char *c) {
        return QList<QVariant>{id, name, series, type, a, c, 0.5};
    };
    // Series 106 comes before 105 on purpose, to tell order of appearance from sorted order.
    packet.Rows = {row(7, "A7", 106, "RC ", 0.25, "1/4"), row(7, "A7", 106, "RC", 0.25, "1/4"),
                   row(8, "A8", 106, "M", 5, "5"), row(9, "A9", 105, "", 0, ""), row(10, "A10", 106, "RC", 0.125, "1/8")};
    TClientDataSet ds;
    ds.SetData(packet);
    ds.SetFilter("ID=8");
    ds.SetFiltered(true);   // the list reads every row all the same
    TModelList list;
    list.Load(ds, pkValve, "V17", "C03");
    // Loading keeps the repeated row of model 7; it is merged only when Models is asked.
    EXPECT_EQ(list.Rows().size(), 5);
    EXPECT_EQ(list.Series(), QStringList({"106", "105"}));
    // "RC " and "RC" count as one type once the padding is gone.
    EXPECT_EQ(list.ConnectionTypes("106"), QStringList({"RC", "M"}));
    // A blank type is kept as an entry, so models without a connection type can still be chosen.
    EXPECT_EQ(list.ConnectionTypes("105"), QStringList({""}));
    QStringList shown;
    // True asks for all types, whatever the type argument says. Model 7 appears once, and A10
    // stays behind A8, where plain text order would put it first.
    for (const TModelListRow &r : list.Models("106", true, QString()))
        shown << r.Shown;
    EXPECT_EQ(shown, QStringList({"A7 (-02)", "A8 (M5)", "A10 (-01)"}));
    QList<int> ids;
    for (const TModelListRow &r : list.Models("106", false, "RC"))
        ids << r.Id;
    EXPECT_EQ(ids, QList<int>({7, 10}));
    // An empty type is a real filter value here, which is why "all types" needs its own flag.
    EXPECT_EQ(list.Models("105", false, "").size(), 1);
    // Find answers null for an unknown id, so this must stop the test before the pointer is used.
    ASSERT_NE(list.Find(10), nullptr);
    EXPECT_EQ(list.Find(10)->Name, "A10");
    EXPECT_DOUBLE_EQ(list.Find(10)->SilencerArea, 0.5);
    EXPECT_EQ(list.Find(11), nullptr);
}

// ------------------------------------------------------------ web mode

class PickersWebMode : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ctrl.ExeDir = folder.Path("");
        ctrl.WebMode = true;
        ctrl.Gateway = std::make_unique<TWrapVEKCOM_DML>();
        int login = 0, useProxy = 0;
        QString lang = "English", pw, user, port, address;
        // A fatal failure in SetUp skips the test body, so no picker runs without a connection.
        ASSERT_TRUE(ctrl.Gateway->Connect(true, service.WsdlUrl(), login, useProxy, lang, pw, user, port, address));
        ctrl.XMLLan = std::make_unique<TXMLLan>(folder.Path("Language/English.xml"));
        ctrl.DebugLevel = 1;
        // The global holds a plain pointer to a member of this fixture. TearDown clears it before
        // the member is destroyed, so no later test can reach a dead object.
        GolbalCtrl = &ctrl;
        CurAreaProduct = 0;
    }
    void TearDown() override { GolbalCtrl = nullptr; }
    ProgramFolder folder{false};
    TTestVEKService service;
    // Declared last and therefore destroyed first, so the gateway it owns is gone before the
    // service and the folder are.
    TGolbalCtrl ctrl;
};

TEST_F(PickersWebMode, ListsComeFromTheServiceWithoutTheEditor)
{
    TFrmCommFittings_Ver2 v2;
    v2.ComponentKind = pkValve;
    v2.Circuit = {"C03", "V17", "K01", "S03"};
    v2.CurrentModelId = "166";
    v2.show();
    // The same text as for model 166 in local mode: the list must not depend on where the rows
    // come from.
    EXPECT_EQ(v2.ChosenModelNumber(), "XB5220-02 (-02)");
    EXPECT_FALSE(v2.Button1->isVisible());

    TFrmCommFittings p;
    p.ComponentKind = pkValve;
    p.ValveCode = "V11";
    p.ManifoldId = 1;
    ASSERT_TRUE(p.LoadModelList());
    p.show();
    // The same two ids that manifold 1 gives in local mode.
    EXPECT_EQ(p.ModelIds, QStringList({"125", "126"}));
    EXPECT_FALSE(p.Button1->isVisible());
}
