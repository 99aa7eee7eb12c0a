/*
 * Checks the controller's services on a copy of the catalogue: queries into datasets, lookups by
 * row id, pictures put into labels, temporary catalogue rows and the enabling of input controls.
 * The Started fixture writes the settings and initializes a controller, and its Value helper reads
 * the expected results straight from the database, past the methods under test. QueryDataSet and
 * UnitSchemeDataSet are shared by several methods, so some tests also look at the state a call
 * leaves in them. The GolbalCtrlRoutines tests need no started controller, as they use static
 * methods or plain members.
 */
#include "CtrlFixture.h"
#include "UComponentUnit.h"
#include "UDMComm.h"
#include "UGolbalCtrl.h"
#include "UNumberText.h"
#include "UUnitManager.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
// A controller started on a copy of the catalogue.
class Started : public ::testing::Test
{
protected:
    // The settings file has to be in place before Initialize reads it. After a fatal failure in
    // SetUp, GoogleTest skips the test body, so the tests can use the database without asking
    // again.
    void SetUp() override
    {
        folder.WriteIni("[System]\nUnitFreedom=0\n");
        ASSERT_TRUE(ctrl.Initialize());
    }
    // Gives the first column of the first row. Without a row the QVariant is invalid and reads as
    // 0 or an empty string, so a test that depends on a row has to check for it. EXPECT is used
    // because ASSERT does not compile in a function that returns a value.
    QVariant Value(const QString &sql)
    {
        QSqlQuery q(ctrl.Gateway->DataModule()->ADOConnection());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0) : QVariant();
    }
    // Members are destroyed in reverse order, so the controller goes before the folder whose
    // database it has open.
    ProgramFolder folder;
    MessageCapture messages;
    TGolbalCtrl ctrl;
};
} // namespace

TEST_F(Started, OpenQuery)
{
    ASSERT_TRUE(ctrl.OpenQuery("select top 3 * from M_VALVE order by ID"));
    EXPECT_EQ(ctrl.QueryDataSet->RecordCount(), 3);
    // Field names are matched without regard to case: id finds ID.
    EXPECT_EQ(ctrl.QueryDataSet->FieldByName("id").AsInteger(), Value("select min(ID) from M_VALVE").toInt());

    EXPECT_FALSE(ctrl.OpenQuery("select * from NoSuchTable"));
    // A failed query closes the dataset, so the three rows of the previous query cannot be taken
    // for its result.
    EXPECT_FALSE(ctrl.QueryDataSet->Active());
}

TEST_F(Started, OpenQueryIntoClearsTheFilter)
{
    TClientDataSet ds;
    ctrl.OpenQueryInto("select ID from M_SIL", &ds);
    const int all = ds.RecordCount();
    ASSERT_GT(all, 1);
    // No row has this ID, so a filter still in force after the second query would show up as a
    // count of 0.
    ds.SetFilter("ID=-5");
    ds.SetFiltered(true);
    EXPECT_EQ(ds.RecordCount(), 0);
    ctrl.OpenQueryInto("select ID from M_SIL", &ds);
    EXPECT_FALSE(ds.Filtered());
    EXPECT_EQ(ds.RecordCount(), all);
    // Bad SQL gives a closed dataset here, not an exception.
    ctrl.OpenQueryInto("select nonsense", &ds);
    EXPECT_FALSE(ds.Active());
}

TEST_F(Started, GetUnitCategory)
{
    QSqlQuery q(ctrl.Gateway->DataModule()->ADOConnection());
    // Takes the row with the highest key, so that a lookup which just reads the first row is
    // unlikely to pass by chance.
    ASSERT_TRUE(q.exec("select SchemeID, ModelID, ItemID, UnitCategoryID, SubUnitCategoryID from UnitSchemeDetail "
                       "order by SchemeID desc, ModelID desc, ItemID desc limit 1") && q.next());
    int cat = -1, sub = -1;
    EXPECT_TRUE(ctrl.GetUnitCategory(q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), cat, sub));
    EXPECT_EQ(cat, q.value(3).toInt());
    EXPECT_EQ(sub, q.value(4).toInt());
    cat = sub = -1;
    // An unknown scheme still returns true and leaves both outputs alone, so callers have to
    // preset them to recognise this case.
    EXPECT_TRUE(ctrl.GetUnitCategory(-1, 1, 1, cat, sub));
    EXPECT_EQ(cat, -1);
    EXPECT_EQ(sub, -1);
    // The dataset is shared, and a filter left on would hide rows from its next user.
    EXPECT_FALSE(ctrl.UnitSchemeDataSet->Filtered());
}

TEST_F(Started, LookupsByRowId)
{
    // A valve with a manifold is needed, or the join behind the expected manifold name would find
    // no row.
    const int valve = Value("select min(ID) from M_VALVE where ID_MANIFOLD > 0").toInt();
    QString name = "unchanged", series = "unchanged", code = "unchanged", manifold = "unchanged";
    ctrl.GetValveName(valve, name);
    EXPECT_EQ(name, Value(QString("select M_Name from M_VALVE where ID=%1").arg(valve)).toString());
    ctrl.GetValveSeriesId(valve, series);
    EXPECT_EQ(series, Value(QString("select SeriesID from M_VALVE where ID=%1").arg(valve)).toString());
    ctrl.GetValveManifoldCode(valve, code);
    EXPECT_EQ(code, Value(QString("select LOD_MANIFOLD from M_VALVE where ID=%1").arg(valve)).toString());
    ctrl.GetValveManifoldName(valve, manifold);
    EXPECT_EQ(manifold, Value(QString("select B.M_Name1 from M_VALVE A, M_MANIHOLD B where A.ID=%1 and "
                                      "A.ID_MANIFOLD=B.ID").arg(valve)).toString());
    EXPECT_DOUBLE_EQ(ctrl.GetValveSilencerArea(valve),
                     Value(QString("select AREA_SIL_AEA from M_VALVE where ID=%1").arg(valve)).toDouble());
    const int cylinder = Value("select max(ID) from M_CYLINDER").toInt();
    // The series comes before the name in the argument list; both are strings, so the compiler
    // would not notice a swap.
    ctrl.GetCylinderNameAndSeries(cylinder, series, name);
    EXPECT_EQ(name, Value(QString("select M_Name from M_CYLINDER where ID=%1").arg(cylinder)).toString());
    EXPECT_EQ(series, Value(QString("select SeriesID from M_CYLINDER where ID=%1").arg(cylinder)).toString());
    const int adjustable = Value("select ID from M_SIL where OPEN_SWICH=1").toInt();
    // Value reads as 0 when no silencer has this flag, and the check below would then test nothing
    // useful.
    ASSERT_NE(adjustable, 0);
    EXPECT_TRUE(ctrl.IsSilencerOpeningAdjustable(adjustable));

    // missing ids leave the outputs as they were
    name = series = code = manifold = "unchanged";
    ctrl.GetCylinderNameAndSeries(999999, series, name);
    ctrl.GetValveName(-1, name);
    ctrl.GetValveManifoldCode(999999, code);
    ctrl.GetValveManifoldName(999999, manifold);
    EXPECT_EQ(QStringList({name, series, code, manifold}), QStringList(4, "unchanged"));
    // Lookups that return their result give 0 or false for a missing id.
    EXPECT_EQ(ctrl.GetValveSilencerArea(999999), 0);
    EXPECT_FALSE(ctrl.IsSilencerOpeningAdjustable(999999));
}

TEST_F(Started, AnglePictures)
{
    // Angles fall into bands: 44.999 still gives mounting picture 11, as 30 does, while 45 gives
    // 12. Beyond 90 degrees either way, as with 100 and -90.5, the id is 0. The rotary pictures do
    // not tell 30, 45 and 60 apart, and the second rotary set lies five ids below the first, as
    // with 32 and 27.
    const struct
    {
        double angle;
        int mounting;
        int rotaryConsistent;
        int rotaryOther;
    } cases[] = {
        {0, 10, 31, 26},  {30, 11, 32, 27},   {45, 12, 32, 27},   {60, 13, 32, 27},
        {90, 14, 33, 28}, {-30, 15, 34, 29},  {-45, 16, 34, 29},  {-60, 17, 34, 29},
        {-90, 18, 35, 30}, {100, 0, 0, 0},    {44.999, 11, 32, 27}, {-90.5, 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(TGolbalCtrl::MountingAnglePictureId(c.angle), c.mounting);
        EXPECT_EQ(TGolbalCtrl::RotaryAnglePictureId(true, c.angle), c.rotaryConsistent);
        EXPECT_EQ(TGolbalCtrl::RotaryAnglePictureId(false, c.angle), c.rotaryOther);
    }
    QLabel label;
    ctrl.LoadMountingAnglePicture(&label, 30);
    // An angle of 30 maps to picture 11, so this row holds the image the label should show.
    const QByteArray stored = Value("select Use_Pict from NaviPict where Use_Id=11").toByteArray();
    QImage expected;
    ASSERT_TRUE(expected.loadFromData(stored, "JPG"));
    ASSERT_FALSE(label.pixmap().isNull());
    EXPECT_EQ(label.pixmap().size(), expected.size());
    // The label is cleared, so the picture for 30 does not stay beside an angle it does not fit.
    ctrl.LoadMountingAnglePicture(&label, 100);   // no picture 0
    EXPECT_TRUE(label.pixmap().isNull());

    EXPECT_EQ(ctrl.LoadRotaryAnglePicture(false, &label, 0, -1), 52);
    EXPECT_FALSE(label.pixmap().isNull());
    EXPECT_EQ(ctrl.LoadRotaryAnglePicture(true, &label, 0, -1), 90);
    // The last argument does not affect the returned id here: -1 and 33 both give 52, while true
    // as first argument gives 90.
    EXPECT_EQ(ctrl.LoadRotaryAnglePicture(false, &label, 0, 33), 52);
}

TEST_F(Started, NamedPictureLoaders)
{
    QLabel label;
    ctrl.LoadMountingPicture("C01", &label);
    EXPECT_FALSE(label.pixmap().isNull());
    // The double quote would close a Jet literal and the condition would then match any row. The
    // cleared label shows that the whole text was compared as a name.
    ctrl.LoadLoadTypePicture("\" or 1=1 --", &label);
    EXPECT_TRUE(label.pixmap().isNull());

    const QString series = Value("select SeriesMst from SeriesMst where SeriesPict is not null").toString();
    ctrl.LoadSeriesPicture(series, &label);
    EXPECT_FALSE(label.pixmap().isNull());
    ctrl.LoadSeriesPicture(QString(), &label);
    EXPECT_TRUE(label.pixmap().isNull());

    const QString model = Value("select A.M_Name from M_SHK_AVS A, M_SHK_AVSDRW B where A.ID=B.Avs_Id").toString();
    ctrl.LoadShockAbsorberDrawing(model, &label);
    EXPECT_FALSE(label.pixmap().isNull());
    // The loader leaves its row in QueryDataSet, so it replaces the result of an earlier
    // OpenQuery.
    ASSERT_EQ(ctrl.QueryDataSet->RecordCount(), 1);
    EXPECT_EQ(ctrl.QueryDataSet->FieldByName("M_Name").AsString(), model);
    ctrl.LoadShockAbsorberDrawing(model + "' or '1'='1", &label);
    EXPECT_EQ(ctrl.QueryDataSet->RecordCount(), 0);
    EXPECT_TRUE(label.pixmap().isNull());

    // Here 0 is a picture of its own, unlike the angle pictures, where it stands for none.
    ctrl.LoadFrictionPicture(0, &label);
    EXPECT_FALSE(label.pixmap().isNull());
    ctrl.LoadApplicationPicture(2, &label);
    EXPECT_FALSE(label.pixmap().isNull());

    // SQL that fails throws, whereas a name without a picture just clears the label.
    EXPECT_THROW(ctrl.LoadDbPicture("select * from NoSuchTable", "x", &label), std::exception);
}

TEST_F(Started, TemporaryCatalogueRows)
{
    // Read before the copy is made; it predicts the new id and later shows that the purge removed
    // the copy.
    const int maxId = Value("select max(ID) from M_SIL").toInt();
    const int source = Value("select min(ID) from M_SIL").toInt();
    ctrl.EnsureDelFlagColumns();
    EXPECT_EQ(Value("select min(DelFlag) from ModelMaster").toInt(), 1);
    // min() skips NULL, so the query above would not notice rows without a flag.
    EXPECT_EQ(Value("select count(*) from ModelMaster where DelFlag is null").toInt(), 0);
    const int copy = ctrl.CopyCatalogueRow("M_SIL", source);
    EXPECT_EQ(copy, maxId + 1);
    // Flag 0 marks a temporary row, which PurgeDeletedRows removes; rows of the catalogue itself
    // carry 1 and stay.
    EXPECT_EQ(Value(QString("select DelFlag from M_SIL where ID=%1").arg(copy)).toInt(), 0);
    EXPECT_EQ(Value(QString("select M_Name from M_SIL where ID=%1").arg(copy)),
              Value(QString("select M_Name from M_SIL where ID=%1").arg(source)));
    EXPECT_EQ(Value(QString("select AREA from M_SIL where ID=%1").arg(copy)),
              Value(QString("select AREA from M_SIL where ID=%1").arg(source)));

    ctrl.SetDelFlag("M_SIL", copy, 1);
    EXPECT_EQ(Value(QString("select DelFlag from M_SIL where ID=%1").arg(copy)).toInt(), 1);
    // Back to 0 so that the purge takes the copy. The table name is accepted in lower case too.
    ctrl.SetDelFlag("m_sil", copy, 0);
    ctrl.PurgeDeletedRows();
    EXPECT_EQ(Value(QString("select count(*) from M_SIL where ID=%1").arg(copy)).toInt(), 0);
    EXPECT_EQ(Value("select max(ID) from M_SIL").toInt(), maxId);

    // A table name cannot be bound as a parameter, so names outside the catalogue have to be
    // refused before they reach the SQL.
    EXPECT_THROW(ctrl.CopyCatalogueRow("M_SIL; drop table M_SIL", source), std::exception);
    EXPECT_THROW(ctrl.SetDelFlag("NoSuchTable", 1, 0), std::exception);
}

TEST(GolbalCtrlRoutines, SplitCommaList)
{
    // A comma ends an item rather than separating two: "a,,b," gives a, an empty item and b, with
    // nothing after the last comma, and "," gives one empty item. Spaces are kept.
    const struct
    {
        const char *text;
        QStringList parts;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a,b", {"a", "b"}},
        {"a,,b,", {"a", "", "b"}},
        {",a", {"", "a"}},
        {",", {""}},
        {" a , b", {" a ", " b"}},
    };
    // Starts filled and is reused, which shows that the call replaces the contents instead of
    // appending.
    QStringList list{"old"};
    for (const auto &c : cases) {
        TGolbalCtrl::SplitCommaList(list, c.text);
        EXPECT_EQ(list, c.parts) << c.text;
    }
}

TEST(GolbalCtrlRoutines, CushionCalculationList)
{
    EXPECT_FALSE(TGolbalCtrl::IsCushionCalcSupported("A3-000053"));
    EXPECT_FALSE(TGolbalCtrl::IsCushionCalcSupported("A3-000003"));
    EXPECT_FALSE(TGolbalCtrl::IsCushionCalcSupported("A3-000086"));
    EXPECT_TRUE(TGolbalCtrl::IsCushionCalcSupported("A3-000001"));
    // The comparison is exact: a lower-case a or an additional zero makes another number, which is
    // not on the list.
    EXPECT_TRUE(TGolbalCtrl::IsCushionCalcSupported("a3-000053"));
    EXPECT_TRUE(TGolbalCtrl::IsCushionCalcSupported("A3-0000053"));
    int without = 0;
    for (int n = 0; n < 1000; ++n)
        without += !TGolbalCtrl::IsCushionCalcSupported(QString("A3-%1").arg(n, 6, 10, QChar('0')));
    // Counts the listed numbers from A3-000000 to A3-000999, so an entry lost or added by mistake
    // is noticed even if it is not named above. The number is padded to six digits: 53 becomes
    // A3-000053.
    EXPECT_EQ(without, 43);
}

TEST(GolbalCtrlRoutines, HelpTopics)
{
    const struct
    {
        int screen, mode, page, sub, topic;
    } cases[] = {
        {1, 0, 0, 0, 1000},    {2, 1, 0, 0, 1001},  {2, 1, 2, 1, 1007},  {2, 1, 5, 0, 1005},
        {2, 2, 1, 0, 1010},    {2, 2, 2, 2, 1013},  {3, 2, 0, 0, 1055},  {3, 3, 3, 2, 1023},
        {4, 7, 0, 0, 1057},    {4, 1, 1, 2, 1024},  {4, 1, 1, 3, 1025},  {4, 2, 4, 1, 1033},
        {4, 2, 2, 0, 1053},    {5, 0, 0, 3, 1035},  {5, 0, 1, 0, 1054},  {5, 0, 3, 1, 1038},
        {6, 0, 1, 0, 1040},    {7, 0, 0, 0, 1042},  {7, 0, 3, 2, 1046},  {8, 0, 3, 0, 0},
        {8, 0, 2, 0, 1049},    {9, 0, 0, 0, 1050},  {10, 0, 0, 0, 1051}, {11, 0, 0, 0, 1058},
        {12, 0, 0, 0, 1000},   {13, 2, 0, 0, 1070}, {13, 3, 0, 0, 1071},
    };
    TGolbalCtrl ctrl;
    for (const auto &c : cases) {
        // Not a topic in the table, so the row {8, 0, 3, 0, 0} proves that topic 0 is really
        // written and not just left over.
        ctrl.HelpContext = -7;
        ctrl.SetHelpContext(c.screen, c.mode, c.page, c.sub);
        EXPECT_EQ(ctrl.HelpContext, c.topic) << c.screen << "/" << c.mode << "/" << c.page << "/" << c.sub;
    }
    // combinations outside the table leave the topic alone
    for (auto [screen, mode, page, sub] : {std::array{2, 3, 0, 0}, {2, 1, 2, 3}, {3, 1, 0, 0}, {4, 1, 5, 0},
                                          {8, 0, 4, 0}, {13, 4, 0, 0}, {14, 0, 0, 0}}) {
        ctrl.HelpContext = 1234;
        ctrl.SetHelpContext(screen, mode, page, sub);
        EXPECT_EQ(ctrl.HelpContext, 1234) << screen << "/" << mode << "/" << page << "/" << sub;
    }
    ctrl.ClearHelpContext();
    EXPECT_EQ(ctrl.HelpContext, 0);

    ctrl.Language = "English";
    for (int edition : {0, 1, 2, 3, 13})
        EXPECT_FALSE((ctrl.VersionInfo = edition, ctrl.IsHelpUnavailable())) << edition;
    // The same edition can have help in one language and lack it in another: 4 has none in English
    // but has it in Japanese, where 12 has none.
    ctrl.VersionInfo = 4;
    EXPECT_TRUE(ctrl.IsHelpUnavailable());
    ctrl.Language = "Japanese";
    EXPECT_FALSE(ctrl.IsHelpUnavailable());
    ctrl.VersionInfo = 12;
    EXPECT_TRUE(ctrl.IsHelpUnavailable());
}

TEST(GolbalCtrlRoutines, WriteLinesToFile)
{
    ProgramFolder folder;
    const QString file = folder.Path("page.html");
    ASSERT_TRUE(TGolbalCtrl::WriteLinesToFile(file, {"<html>", "", "</html>"}));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The last line gets a line feed too. The file is opened without text mode, so a carriage
    // return would show here.
    EXPECT_EQ(f.readAll(), "<html>\n\n</html>\n");
    // Missing folders are not created; the call reports failure.
    EXPECT_FALSE(TGolbalCtrl::WriteLinesToFile(folder.Path("no/such/folder/x.html"), {"x"}));
}

TEST_F(Started, ControlsEnabledAndGreyed)
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *combo = new QComboBox(&form);
    combo->setEditable(true);
    auto *button = new TSpeedButtonEx(&form);
    auto *plainCombo = new QComboBox(&form);
    auto *edit = new QLineEdit(&form);
    auto *rich = new QTextEdit(&form);
    for (QWidget *w : std::initializer_list<QWidget *>{combo, button, plainCombo, edit, rich})
        layout->addWidget(w);
    plainCombo->addItems({"first", "second"});
    plainCombo->setCurrentIndex(1);

    // the combo's unit button: stroke in its default unit
    QSqlQuery q(ctrl.Gateway->DataModule()->ADOConnection());
    // Picks a parameter with a positive default, so that the default can be told from an empty or
    // zero input.
    ASSERT_TRUE(q.exec("select ParaId from ParaInfo where LanId=1033 and IsDefaultUnit=1 and DefNum > 0") && q.next());
    ctrl.UnitManager->BindInputButton(q.value(0).toInt(), combo, button);
    ASSERT_NE(GetTag(combo), 0);
    const TSinglePop *pop = ctrl.UnitManager->CurrentUnit(button);
    ASSERT_NE(pop, nullptr);
    combo->setEditText("12");
    int changes = 0;
    // Connected after the text was set, so it counts only what the controller causes. It has to
    // stay 0, or handlers would take the changes made below for user input.
    QObject::connect(combo, &QComboBox::editTextChanged, [&] { ++changes; });

    // The third argument asks for the text to be cleared on disabling. The button is not passed,
    // yet it is switched along with the combo it was bound to.
    ctrl.SetControlEnabled(combo, false, true, &form);
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(combo->currentText().isEmpty());
    EXPECT_EQ(combo->palette().color(QPalette::Base), QColor(0xD4, 0xD0, 0xC8));

    ctrl.SetControlEnabled(combo, true, false, &form);
    EXPECT_TRUE(combo->isEnabled());
    EXPECT_TRUE(button->isEnabled());
    // Enabling brings back the default of the current unit, not the 12 entered before.
    EXPECT_EQ(combo->currentText(), FloatToStr(pop->DefNum));
    // The button keeps the value in the base unit while the combo shows it in the chosen one, so
    // both have to be set together.
    EXPECT_DOUBLE_EQ(button->CurNum, ctrl.UnitManager->ToBaseValue(*pop, pop->DefNum));
    EXPECT_NE(combo->palette().color(QPalette::Base), QColor(0xD4, 0xD0, 0xC8));
    EXPECT_EQ(changes, 0);
    // With a button the value comes from its CurNum; with false as first argument the input counts
    // as 0.
    EXPECT_DOUBLE_EQ(ctrl.GetInputValue(true, combo, button), button->CurNum);
    EXPECT_EQ(ctrl.GetInputValue(false, combo, button), 0);

    ctrl.SetControlEnabled(plainCombo, false, false, &form);
    EXPECT_EQ(plainCombo->currentText(), "second");
    ctrl.SetControlEnabled(plainCombo, true, false, &form);
    // A list that cannot be edited has no default number and goes back to its first entry.
    EXPECT_EQ(plainCombo->currentIndex(), 0);

    edit->setText("2.5");
    // Without a button the text itself is parsed. Text that is no number throws, but an empty
    // field gives 0.
    EXPECT_DOUBLE_EQ(ctrl.GetInputValue(true, edit, nullptr), 2.5);
    edit->setText("abc");
    EXPECT_THROW(ctrl.GetInputValue(true, edit, nullptr), EDataSetError);
    ctrl.SetControlEnabled(edit, false, true, &form);
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(ctrl.GetInputValue(true, edit, nullptr), 0);
    EXPECT_EQ(ctrl.GetInputValue(true, rich, nullptr), 0);

    rich->setPlainText("note");
    ctrl.SetControlEnabled(rich, false, false, &form);
    EXPECT_EQ(rich->toPlainText(), "note");
    ctrl.SetControlEnabled(rich, false, true, &form);
    EXPECT_TRUE(rich->toPlainText().isEmpty());
}
