// The case model and its binder, headless: texts to quantities and back in
// every unit the demo catalogue offers the wizard's inputs, under both unit
// schemes; the record filled from a case.
#include "UComponentUnit.h"
#include "UCylinderCase.h"
#include "UNumberText.h"
#include "UQuantityBinder.h"
#include "UUnitManager.h"

#include <QComboBox>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// The unit tables of the built demo catalogue (a copy, opened read-only).
class CaseBinder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("units.db"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(CRV_BIN_DIR "/Data/VEKData.db"), file));
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("casebinder"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        units = std::make_unique<TUnitManager>(1033, db);
        ASSERT_TRUE(units->IsLoaded()) << units->LastError().toStdString();
    }
    void TearDown() override
    {
        units.reset();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("casebinder"));
        ResetDecimalSeparator();
    }
    const TSinglePop *unitOf(int para, int category, int subUnit) const
    {
        const TSinglePara *p = units->FindPara(para);
        if (!p)
            return nullptr;
        for (const TSinglePop &u : p->Units)
            if (u.Category && u.Category->UnitCategoryId == category && u.SubUnit &&
                u.SubUnit->SubUnitCategoryId == subUnit)
                return &u;
        return nullptr;
    }

    QTemporaryDir dir;
    QSqlDatabase db;
    std::unique_ptr<TUnitManager> units;
};

// The wizard's inputs in the order of the scheme's items 1..13.
struct TSchemeInput
{
    int Para;
    TUnitCategory Cat;
};
const TSchemeInput kSchemeInputs[] = {
    {100, TUnitCategory::Length}, {110, TUnitCategory::Pressure}, {120, TUnitCategory::Temperature},
    {130, TUnitCategory::Mass},   {140, TUnitCategory::Force},    {150, TUnitCategory::Angle},
    {151, TUnitCategory::Plain},  {152, TUnitCategory::Plain},    {160, TUnitCategory::Time},
    {170, TUnitCategory::Length}, {180, TUnitCategory::Length},   {190, TUnitCategory::Length},
    {200, TUnitCategory::Length}};

} // namespace

TEST(CylinderCase, QuantitiesGiveTheirSiValues)
{
    struct TCase
    {
        TQuantity Q;
        double Si;
        const char *Unit;
    };
    const TCase cases[] = {
        {{300, TUnitCategory::Length}, 0.3, "m"},
        {{0.5, TUnitCategory::Pressure}, 5e5, "Pa"},
        {{20, TUnitCategory::Temperature}, 293.15, "K"},
        {{90, TUnitCategory::Angle}, M_PI / 2, "rad"},
        {{1000, TUnitCategory::Velocity}, 1, "m/s"},
        {{60, TUnitCategory::Frequency}, 1, "Hz"},
        {{120, TUnitCategory::AirFlow}, 2e-3, "m3/s"},
        {{2, TUnitCategory::Density}, 2000, "kg/m3"},
        {{1e6, TUnitCategory::Area}, 1, "m2"},
        {{5, TUnitCategory::Mass}, 5, "kg"},
        {{70, TUnitCategory::Plain}, 70, ""},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Unit);
        EXPECT_NEAR(c.Q.Si(), c.Si, 1e-12 * std::max(1.0, std::abs(c.Si)));
        EXPECT_EQ(SiUnitName(c.Q.Cat), c.Unit);
        const TQuantity back = TQuantity::FromSi(c.Q.Si(), c.Q.Cat);
        EXPECT_EQ(back.Cat, c.Q.Cat);
        EXPECT_NEAR(back.Value, c.Q.Value, 1e-12 * std::max(1.0, std::abs(c.Q.Value)));
    }
    EXPECT_EQ(UnitCategoryOfId(3), TUnitCategory::Length);
    EXPECT_EQ(UnitCategoryOfId(21), TUnitCategory::Unknown);
    EXPECT_EQ((TQuantity{7, TUnitCategory::Unknown}).Si(), 7);
}

// Results held in SI as the library gives them: Si() is the value itself,
// and UnitBase() does the arithmetic the result boxes always did (m/s times
// 1000, Pa divided by 1e6), so shown texts and saved values keep every bit.
TEST(CylinderCase, ResultsHeldInSiGiveTheirBaseValuesBitForBit)
{
    std::uint64_t seed = 0x9e3779b97f4a7c15u;
    for (int i = 0; i < 10000; ++i) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        const double x = double(seed >> 11) / double(1u << 20) * (i % 2 ? 1 : -1) * std::pow(10.0, i % 13 - 8);
        const TQuantity v{x, TUnitCategory::Velocity, TQuantityUnit::Si};
        const TQuantity p{x, TUnitCategory::Pressure, TQuantityUnit::Si};
        ASSERT_EQ(v.UnitBase(), x * 1000) << x;
        ASSERT_EQ(p.UnitBase(), x / 1000000) << x;
        ASSERT_EQ(v.Si(), x);
        ASSERT_EQ(p.Si(), x);
        // Held in the base unit: UnitBase() is the value itself.
        ASSERT_EQ((TQuantity{x, TUnitCategory::Velocity}).UnitBase(), x);
    }
    EXPECT_EQ((TQuantity{2.5, TUnitCategory::Acceleration, TQuantityUnit::Si}).UnitBase(), 2.5);
    EXPECT_EQ((TQuantity{7, TUnitCategory::Unknown, TQuantityUnit::Si}).UnitBase(), 7);
}

// Every unit of every wizard input: a text in the unit reads as the unit
// tables' base value and shows again as the unit's fixed-point text.
TEST_F(CaseBinder, EveryUnitOfTheWizardInputsRoundTrips)
{
    const TQuantityBinder binder(units.get());
    int checked = 0;
    for (const TSchemeInput &in : kSchemeInputs) {
        const TSinglePara *para = units->FindPara(in.Para);
        ASSERT_NE(para, nullptr) << in.Para;
        EXPECT_EQ(UnitCategoryOfId(para->Category->UnitCategoryId), in.Cat) << in.Para;
        for (const TSinglePop &u : para->Units) {
            SCOPED_TRACE(testing::Message() << "para " << in.Para << " unit " << u.SubUnit->UnitName.toStdString());
            for (double x : {u.InputMin, u.DefNum, (u.InputMin + u.InputMax) / 3, u.InputMax}) {
                const QString text = FloatToStrF(x, ffFixed, 8, u.Avail_DecPoint);
                const std::optional<TQuantity> q = binder.FromText(text, &u, in.Cat);
                ASSERT_TRUE(q.has_value()) << text.toStdString();
                EXPECT_EQ(q->Cat, in.Cat);
                EXPECT_EQ(q->Value, TUnitManager::ToBaseValue(u, StrToFloatDef(text, 0)));
                EXPECT_EQ(binder.ToText(*q, &u), text);
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 100);
}

// The two unit schemes of the catalogue: the unit each scheme gives an input,
// a value typed in it, its base value and its SI value.
TEST_F(CaseBinder, SchemesReadTheirUnitsIntoBaseAndSiValues)
{
    struct TCase
    {
        int Scheme, Item;
        const char *Text;
        double Base, Si;
        const char *Shown;   // the same quantity in the scheme's unit
    };
    const TCase cases[] = {
        {1, 1, "300", 300, 0.3, "300.0"},           // stroke, mm
        {2, 1, "12", 304.8, 0.3048, "12.00"},       // stroke, inch
        {1, 2, "0.5", 0.5, 5e5, "0.50"},            // supply, MPa
        {2, 2, "72.5", 0.4998699038, 499869.9038, "72.5"},  // supply, psi
        {1, 3, "20", 20, 293.15, "20.0"},           // ambient, degC
        {2, 3, "68", 20, 293.15, "68.0"},             // ambient, degF
        {1, 4, "5", 5, 5, "5.00"},                  // load mass, kg
        {2, 4, "11", 4.98951607, 4.98951607, "11.00"},  // load mass, lb
        {1, 6, "90", 90, M_PI / 2, "90"},           // mounting angle, deg
        {1, 9, "1", 1, 1, "1.00"},                  // stroke time, s
        {1, 10, "1", 1000, 1, "1.00"},              // tube length, m
        {2, 10, "3", 914.4, 0.9144, "3.00"},        // tube length, ft
    };
    const TQuantityBinder binder(units.get());
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "scheme " << c.Scheme << " item " << c.Item);
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT UnitCategoryID, SubUnitCategoryID FROM UnitSchemeDetail WHERE "
                                          "SchemeID=%1 AND ModelID=1 AND ItemID=%2")
                               .arg(c.Scheme)
                               .arg(c.Item)));
        ASSERT_TRUE(q.next());
        const TSchemeInput &in = kSchemeInputs[c.Item - 1];
        const TSinglePop *u = unitOf(in.Para, q.value(0).toInt(), q.value(1).toInt());
        ASSERT_NE(u, nullptr);
        const std::optional<TQuantity> v = binder.FromText(c.Text, u, in.Cat);
        ASSERT_TRUE(v.has_value());
        EXPECT_NEAR(v->Value, c.Base, 1e-7 * std::max(1.0, c.Base));
        EXPECT_NEAR(v->Si(), c.Si, 1e-7 * std::max(1.0, std::abs(c.Si)));
        EXPECT_EQ(binder.ToText(*v, u), c.Shown);
    }
}

TEST_F(CaseBinder, TextsThatAreNoNumbersAndTheDecimalComma)
{
    const TQuantityBinder binder(units.get());
    const TSinglePop *mm = unitOf(100, 3, 0);
    ASSERT_NE(mm, nullptr);
    EXPECT_FALSE(binder.FromText("12a", mm, TUnitCategory::Length).has_value());
    EXPECT_FALSE(binder.FromText("nan", mm, TUnitCategory::Length).has_value());
    EXPECT_FALSE(binder.FromText("1e999", mm, TUnitCategory::Length).has_value());
    // An empty box reads as 0, as the boxes always read it.
    EXPECT_EQ(binder.FromText("", mm, TUnitCategory::Length)->Value, 0);
    SetDecimalSeparator(',');
    EXPECT_EQ(binder.FromText("12,5", mm, TUnitCategory::Length)->Value, 12.5);
    EXPECT_EQ(binder.ToText({12.5, TUnitCategory::Length}, mm), "12,5");
    ResetDecimalSeparator();
    // Without a unit: the base unit and the general form.
    const TQuantityBinder bare(nullptr);
    EXPECT_EQ(bare.FromText("0.25", nullptr, TUnitCategory::Plain)->Value, 0.25);
    EXPECT_EQ(bare.ToText({0.1, TUnitCategory::Plain}, nullptr), "0.1");
}

// Through a bound box and button: the box's text into the button's base
// value, and a quantity back into both; a unit change keeps the base value.
TEST_F(CaseBinder, BoundBoxAndButtonReadAndShowThroughTheButtonsUnit)
{
    QWidget form;
    auto *box = new QComboBox(&form);
    box->setEditable(true);
    auto *button = new TSpeedButtonEx(&form);
    units->BindInputButton(170, box, button);   // tube length, m shown
    ASSERT_NE(units->CurrentUnit(button), nullptr);
    ASSERT_EQ(units->CurrentUnit(button)->SubUnit->UnitName, "m");
    EXPECT_EQ(TQuantityBinder::CategoryOf(button), TUnitCategory::Length);
    const TQuantityBinder binder(units.get());

    box->setEditText(QStringLiteral("2.5"));
    ASSERT_TRUE(binder.ReadText(box, button));
    EXPECT_EQ(button->CurNum, 2500);
    EXPECT_EQ(TQuantityBinder::Read(button, TUnitCategory::Length), (TQuantity{2500, TUnitCategory::Length}));
    box->setEditText(QStringLiteral("x"));
    EXPECT_FALSE(binder.ReadText(box, button));
    EXPECT_EQ(button->CurNum, 2500) << "an unreadable text keeps the value";

    binder.Show({1234, TUnitCategory::Length}, button, box);
    EXPECT_EQ(button->CurNum, 1234);
    EXPECT_EQ(box->currentText(), "1.23");
    // A unit change converts the kept base value, not the shown text.
    units->NextUnit(button, nullptr);
    const TSinglePop *other = units->CurrentUnit(button);
    ASSERT_NE(other->SubUnit->UnitName, "m");
    EXPECT_EQ(button->CurNum, 1234);
    EXPECT_EQ(box->currentText(), binder.ToText({1234, TUnitCategory::Length}, other));
    // The unit manager's own reading of a box goes through the binder.
    box->setEditText(QStringLiteral("1"));
    ASSERT_TRUE(units->ReadInputValue(box, &form));
    EXPECT_EQ(button->CurNum, TUnitManager::ToBaseValue(*other, 1));
    // An unbound button: no unit, nothing read.
    TSpeedButtonEx loose;
    EXPECT_FALSE(binder.ReadText(box, &loose));
    EXPECT_EQ(TQuantityBinder::CategoryOf(&loose), TUnitCategory::Unknown);
}

namespace {

TCylinderCase SampleCase()
{
    using C = TUnitCategory;
    TCylinderCase c;
    c.CylinderCode = "C03";
    c.ValveCode = "V01";
    c.QuickCode = "K01";
    c.SpeedConCode = "S03";
    c.Manifold = "XM5-M2";
    c.CylinderTemplate = "XD2[]40-[]";
    c.BracketCode = "L";
    c.Cylinder = {true, "XD2[]40-300", 6};
    c.CylinderSeries = "L0-000007";
    c.Valve = {true, "XV1130-02", 5};
    c.Silencer = {true, "XSN-02", 3};
    c.TubeR = {true, "TUBE-4", 4};
    c.TubeL = {true, "TUBE-6", 14};
    c.Quick = {true, "XQE-01", 21};
    c.SpeedConR = {true, "XSE0310", 8};
    c.SpeedConL = {true, "XSE0312", 9};
    c.StrokeTime = {1.25, C::Time};
    c.Stroke = {300, C::Length};
    c.Ambient = {20, C::Temperature};
    c.Supply = {0.45, C::Pressure};
    c.LoadMass = {5.5, C::Mass};
    c.Mounting = {30, C::Angle};
    c.Friction = {0.1, C::Plain};
    c.LoadForce = {12, C::Force};
    c.TubeLengthR = {1000, C::Length};
    c.TubeLengthL = {1500, C::Length};
    c.SpeedConDistanceR = {200, C::Length};
    c.SpeedConDistanceL = {250, C::Length};
    c.SpeedConPositionR = 1;
    c.SpeedConPositionL = 2;
    c.OpeningSilencer = {100, C::Plain};
    c.OpeningQuick = {90, C::Plain};
    c.OpeningSpeedConR = {20, C::Plain};
    c.OpeningSpeedConL = {25, C::Plain};
    c.UseFactor = {0.7, C::Plain};
    c.Application = 2;
    c.FrictionKind = 1;
    c.PushL = true;
    return c;
}

} // namespace

TEST(CylinderCase, TheRecordIsFilledFromTheCase)
{
    const TCylinderCase c = SampleCase();
    TWizRec w{};
    w.WriteFileName.Set("trend");
    w.SelectShockAbs = 77;
    FillWizRec(c, w);
    EXPECT_EQ(w.CYLINDER_CTG.Get(), "C03");
    EXPECT_EQ(w.VALVE_CTG.Get(), "V01");
    EXPECT_EQ(w.QUICK_CTG.Get(), "K01");
    EXPECT_EQ(w.SPDCONT_CTG.Get(), "S03");
    EXPECT_EQ(w.LOD_MANIHOLD.Get(), "XM5-M2");
    EXPECT_EQ(w.OLD_LOD_CYLINDER.Get(), "XD2[]40-[]");
    EXPECT_EQ(w.REPLACE_SHIJT.Get(), "L");
    EXPECT_EQ(w.LOD_CYLINDER.Get(), "XD2[]40-300");
    EXPECT_EQ(+w.SelectCylinderID, 6);
    EXPECT_EQ(w.SelectCylSeries.Get(), "L0-000007");
    EXPECT_EQ(w.LOD_VALVE.Get(), "XV1130-02");
    EXPECT_EQ(+w.SelectValveID, 5);
    EXPECT_EQ(w.LOD_SILENCER.Get(), "XSN-02");
    EXPECT_EQ(+w.SelectSilenserID, 3);
    EXPECT_EQ(w.LOD_TUBE.Get(), "TUBE-4");
    EXPECT_EQ(+w.SelectTubeID, 4);
    EXPECT_EQ(w.LOD_TUBE2.Get(), "TUBE-6");
    EXPECT_EQ(+w.SelectTubeID2, 14);
    EXPECT_EQ(w.LOD_QUICK.Get(), "XQE-01");
    EXPECT_EQ(+w.SelectQuickID, 21);
    EXPECT_EQ(w.LOD_SPDCONT_R.Get(), "XSE0310");
    EXPECT_EQ(+w.SelectSPD_RID, 8);
    EXPECT_EQ(w.LOD_SPDCONT_L.Get(), "XSE0312");
    EXPECT_EQ(+w.SelectSPD_LID, 9);
    // The record holds the unit tables' base values: mm, MPa, degrees C.
    EXPECT_EQ(double(w.STROKE_TIME), 1.25);
    EXPECT_EQ(double(w.STROKE), 300);
    EXPECT_EQ(double(w.TEMPERRURE), 20);
    EXPECT_EQ(double(w.PRESSUE), 0.45);
    EXPECT_EQ(double(w.WEIGHT), 5.5);
    EXPECT_EQ(double(w.ANGLE), 30);
    EXPECT_EQ(double(w.CFT_STA), 0.1);
    EXPECT_EQ(double(w.POWER), 12);
    EXPECT_EQ(double(w.LENGTH_R), 1000);
    EXPECT_EQ(double(w.LENGTH_L), 1500);
    EXPECT_EQ(double(w.SPDCONT_R), 200);
    EXPECT_EQ(double(w.SPDCONT_L), 250);
    EXPECT_EQ(+w.SPLOC_R, 1);
    EXPECT_EQ(+w.SPLOC_L, 2);
    EXPECT_EQ(double(w.KAIDO_SILENSER), 100);
    EXPECT_EQ(double(w.KAIDO_QUICK), 90);
    EXPECT_EQ(double(w.KAIDO_SPDR), 20);
    EXPECT_EQ(double(w.KAIDO_SPDL), 25);
    EXPECT_EQ(double(w.USE_NUMBER), 0.7);
    EXPECT_EQ(+w.USE, 2);
    EXPECT_EQ(+w.CFT_STA_CTG, 1);
    EXPECT_EQ(+w.PUSH_PULL, 1);
    // What is not an input stays.
    EXPECT_EQ(w.WriteFileName.Get(), "trend");
    EXPECT_EQ(+w.SelectShockAbs, 77);
    // The record's case is the case.
    EXPECT_EQ(CylinderCaseOfWizRec(w), c);
}

TEST(CylinderCase, ModelsNotChosenLeaveTheRecordsModels)
{
    TCylinderCase c = SampleCase();
    TWizRec w{};
    FillWizRec(c, w);
    TWizRec before = w;
    c.Cylinder = {};
    c.CylinderSeries.clear();
    c.Quick = {};
    c.SpeedConL = {};
    c.Stroke.Value = 100;
    c.PushL = false;
    FillWizRec(c, w);
    EXPECT_EQ(w.LOD_CYLINDER.Get(), "XD2[]40-300");
    EXPECT_EQ(+w.SelectCylinderID, 6);
    EXPECT_EQ(w.SelectCylSeries.Get(), "L0-000007");
    EXPECT_EQ(w.LOD_QUICK.Get(), "XQE-01");
    EXPECT_EQ(+w.SelectQuickID, 21);
    EXPECT_EQ(+w.SelectSPD_LID, 9);
    EXPECT_EQ(double(w.STROKE), 100);
    EXPECT_EQ(+w.PUSH_PULL, 0);
    // Only the two inputs changed: every other byte is as before.
    before.STROKE = 100;
    before.PUSH_PULL = 0;
    EXPECT_EQ(std::memcmp(&before, &w, sizeof w), 0);
}
