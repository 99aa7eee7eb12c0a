/*
 * Runs the selection check on records that start as a base case and differ in a few fields, then
 * compares the messages shown and the query texts left behind. The check leaves its results in
 * globals: the series queries, the query descriptors, the speed-controller and quick-exhaust texts
 * and the calculated bore. Every check is therefore preceded by a clearing of the condition lists,
 * and a test reads the globals before its next run. The same base case runs against the demo
 * catalogue, a small fixture catalogue whose rows are altered, and a web service; the last tests
 * call two condition helpers without a catalogue.
 */
#include "SelectionTestSupport.h"
#include "UCalcDiagnosis.h"
#include "UClientDataSet.h"
#include "UNumberText.h"

#include <cmath>
#include <functional>

namespace {

QString Msg(const char *key) { return MessageText(QLatin1String(key)); }

// One altered record and the message it must lead to. Expected is a function and not a string, so
// its text is built when the case is compared, after the check has run.
struct TCase
{
    const char *Name;
    // Gets a fresh copy of the base case, but may also set globals such as CurAreaProduct; those
    // stay set for the cases after it.
    std::function<void(TWizRec &)> Change;
    std::function<QString()> Expected;  // the one message shown
};

// Shorthand for messages without arguments. The lambda keeps just the pointer to key, so the text
// behind it has to outlive the case; the callers pass string literals.
TCase Key(const char *name, std::function<void(TWizRec &)> change, const char *key)
{
    return {name, std::move(change), [key] { return Msg(key); }};
}

// Runs the diagnosis on the base case changed by the case; the message list
// must hold exactly the expected text.
void ExpectCases(SelectionProgram &program, const std::vector<TCase> &cases)
{
    Q_UNUSED(program);
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // A new list per case, so the count below covers this case alone.
        MessageList box;
        ClearConditionLists();
        TWizRec rec = BaseCase();
        c.Change(rec);
        EXPECT_FALSE(CheckSelectionConditions(rec));
        // Stops before first() is called on an empty list. The return leaves only this helper: the
        // remaining cases are skipped while the calling test goes on.
        ASSERT_EQ(box.Messages.size(), 1);
        EXPECT_EQ(box.Messages.first(), c.Expected());
        EXPECT_EQ(box.Captions.first(), Msg("MSG001"));
    }
}

// Opens the query through the program's own path and collects UniID in the order delivered.
// QueryDataSet is shared through the controller, hence the copy into a list.
QStringList SeriesIds(const TSqlText &sql)
{
    QStringList ids;
    // A failed query gives a marker entry instead of an empty list, so a comparison with the
    // expected series fails and shows the cause.
    if (!OpenQuerySql(sql))
        return {QStringLiteral("<query failed>")};
    TClientDataSet &ds = *GolbalCtrl->QueryDataSet;
    for (ds.First(); !ds.Eof(); ds.Next())
        ids << ds.FieldByName(QStringLiteral("UniID")).AsString();
    return ids;
}

// Runs hand-written SQL straight on the local database, past the code under test, which gives an
// independent expected result. The values are sorted as text, so callers sort the other side too
// before comparing.
QStringList Column(SelectionProgram &program, const QString &sql)
{
    QSqlQuery q(program.Ctrl.Gateway->DataModule()->ADOConnection());
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    QStringList values;
    while (q.next())
        values << q.value(0).toString();
    values.sort();
    return values;
}

// The smallest catalogue on which the base case passes, one row of each
// kind in Asia; the cases below take single rows away or change them.
const char *const FixtureSql = R"SQL(
CREATE TABLE M_Calcbasepara (ID INTEGER PRIMARY KEY, CylD_k REAL, Vdefort1 REAL, Vdefort2 REAL);
INSERT INTO M_Calcbasepara VALUES (1, 0.05, 1500, 10);
CREATE TABLE SeriesMst (UniID TEXT PRIMARY KEY, ParentID TEXT, SeriesNo INTEGER, SeriesMst INTEGER,
  SeriesDir INTEGER, ASIA INTEGER, EUROPE INTEGER, SOUTHAMERICA INTEGER, NORTHAMERICA INTEGER);
INSERT INTO SeriesMst VALUES ('CYL-1', 'A3', 1, 101, 0, 1, 0, 0, 0);
INSERT INTO SeriesMst VALUES ('VAL-1', 'A4', 2, 201, 0, 1, 0, 0, 0);
INSERT INTO SeriesMst VALUES ('TUB-1', 'A5', 3, 301, 0, 1, 0, 0, 0);
CREATE TABLE M_CYLINDER (ID INTEGER PRIMARY KEY, SeriesID TEXT, ID_CIRCUIT TEXT, SIZE_TUBE REAL,
  MAX_STROKE REAL, MIN_PSTN_SPD REAL, MAX_PSTN_SPD REAL, MIN_PRESS REAL, MAX_PRESS REAL, MIN_TEMP REAL,
  MAX_TEMP REAL, TYPE_HEADPORT TEXT, TYPE_RODPORT TEXT, ASIA INTEGER, EUROPE INTEGER, SOUTHAMERICA INTEGER,
  NORTHAMERICA INTEGER);
INSERT INTO M_CYLINDER VALUES (1, 'CYL-1', 'C03', 40, 500, 50, 1000, 0.1, 1.0, -10, 60, 'RC', 'RC', 1, 0, 0, 0);
CREATE TABLE M_VALVE (ID INTEGER PRIMARY KEY, SeriesID TEXT, ID_CIRCUIT TEXT, MIN_PRESS_IN REAL,
  MAX_PRESS_IN REAL, MIN_TEMP REAL, MAX_TEMP REAL, TYPE_DIAMETER_A TEXT, ASIA INTEGER, EUROPE INTEGER,
  SOUTHAMERICA INTEGER, NORTHAMERICA INTEGER);
INSERT INTO M_VALVE VALUES (1, 'VAL-1', 'V01', 0.1, 1.0, -10, 60, 'RC', 1, 0, 0, 0);
CREATE TABLE M_SPECON (ID INTEGER PRIMARY KEY, SeriesID TEXT, ID_CIRCUIT TEXT, TYPE_CONTROL INTEGER,
  POSITION_NUM INTEGER, ATTACH_RESTVALVE INTEGER, TYPE_DIAMETER_IN TEXT, TYPE_DIAMETER_OUT TEXT,
  MIN_PRESS REAL, MAX_PRESS REAL, MIN_TEMP REAL, MAX_TEMP REAL, ASIA INTEGER, EUROPE INTEGER,
  SOUTHAMERICA INTEGER, NORTHAMERICA INTEGER);
INSERT INTO M_SPECON VALUES (1, 'SPC-1', 'S02', 1, 2, 0, 'F', 'F', 0.1, 1.0, -10, 60, 1, 0, 0, 0);
INSERT INTO M_SPECON VALUES (2, 'QEV-1', 'K02', 0, 3, 0, 'RC', 'RC', 0.1, 1.0, -10, 60, 1, 0, 0, 0);
CREATE TABLE M_TUBE (ID INTEGER PRIMARY KEY, SeriesID TEXT, MAX_PRESS REAL, MIN_TEMP REAL, MAX_TEMP REAL,
  ASIA INTEGER, EUROPE INTEGER, SOUTHAMERICA INTEGER, NORTHAMERICA INTEGER);
INSERT INTO M_TUBE VALUES (1, 'TUB-1', 1.0, -10, 60, 1, 0, 0, 0)
)SQL";

} // namespace

// ------------------------------------------------------- demo catalogue

class DemoDiagnosis : public ::testing::Test
{
protected:
    SelectionProgram program;
};

TEST_F(DemoDiagnosis, BaseCasePassesAndListsTheSeries)
{
    // Both connection rules must pass the base case: 1 puts the connection first, 2 the optimal
    // size. In the expected queries the rule changes just the valve's port condition.
    for (int jointType : {1, 2}) {
        SCOPED_TRACE(jointType);
        MessageList box;
        ClearConditionLists();
        TWizRec rec = BaseCase();
        rec.JOINTYPE = jointType;
        ASSERT_TRUE(CheckSelectionConditions(rec));
        EXPECT_TRUE(box.Messages.isEmpty()) << box.Messages.join('|').toStdString();

        // Cylinder series: every Asian C03 series that holds a bore for the load
        // and the conditions.
        // Speed controllers at the cylinder ports want a rod port other than C too.
        const QString port = " and TYPE_RODPORT<>'C'";
        const QStringList cylinders = SeriesIds(CylinderSeriesSql);
        EXPECT_FALSE(cylinders.isEmpty());
        QStringList sorted = cylinders;
        sorted.sort();
        // The numbers are the base case written out: a 100 mm stroke at 200 mm/s, 0.5 MPa and 20
        // C. The load needs 0.2 x 9.81 x 10 = 19.62 N, so the bore is 2 x sqrt(19.62 / (3.14159 x
        // 0.25)), about 9.996 mm; the limit 9.99 lies just under it and keeps a 10 mm bore.
        EXPECT_EQ(sorted, Column(program, "select distinct SeriesID from M_CYLINDER where ASIA=1 and "
                                          "ID_CIRCUIT='C03' and MAX_STROKE>=100 and MIN_PSTN_SPD<=200 and "
                                          "MAX_PSTN_SPD>=200 and MIN_PRESS<=0.5 and MAX_PRESS>=0.5 and "
                                          "MIN_TEMP<=20 and MAX_TEMP>=20 and SIZE_TUBE>=9.99" + port));
        const QString valvePort = jointType == 2 ? " and TYPE_DIAMETER_A<>'C'" : "";
        QStringList valves = SeriesIds(ValveSeriesSql);
        valves.sort();
        EXPECT_FALSE(valves.isEmpty());
        EXPECT_EQ(valves, Column(program, "select distinct SeriesID from M_VALVE where ASIA=1 and ID_CIRCUIT='V01' "
                                          "and MIN_PRESS_IN<=0.5 and MAX_PRESS_IN>=0.5 and MIN_TEMP<=20 and "
                                          "MAX_TEMP>=20" + valvePort));
        QStringList tubes = SeriesIds(TubeSeriesSql);
        tubes.sort();
        EXPECT_FALSE(tubes.isEmpty());
        EXPECT_EQ(tubes, Column(program, "select distinct SeriesID from M_TUBE where ASIA=1 and MAX_PRESS>=0.5 "
                                         "and MIN_TEMP<=20 and MAX_TEMP>=20"));
        // The required bore of 10 kg at a friction of 0.2, 0.5 MPa and load factor 0.5.
        EXPECT_NEAR(CalcResultRec.Values[TCalcResultRec::RequiredBore], 2 * std::sqrt(0.2 * 9.81 * 10 / (3.14159 * 0.25)),
                    1e-9);
        // The descriptors are left as row queries with every condition.
        EXPECT_EQ(CylinderQuery.SelectText, "SELECT * FROM M_CYLINDER");
        // Pins the number of conditions, so one that is lost or added twice shows up even when the
        // series found stay the same.
        EXPECT_EQ(CylinderQuery.Conditions.size(), 10);
        EXPECT_EQ(ValveQuery.SelectText, "SELECT * FROM M_VALVE");
        EXPECT_EQ(TubeQuery.SelectText, "SELECT * FROM M_TUBE");
        EXPECT_EQ(SpeedControllerLQuery.SelectText, "SELECT * FROM M_SPECON");
    }
}

TEST_F(DemoDiagnosis, EachVariantGivesItsMessage)
{
    // Straight up, the full weight counts and friction drops out: 19620 N over 3.14159 x 0.25
    // gives about 24981, so the bore is about 316.1 mm.
    const double requiredFor2000kg = 2 * std::sqrt(9.81 * 2000 / (3.14159 * 0.5 * 0.5));
    // The one message shown is that of the check that stops the run. The stroke time sets the
    // speed: 100 mm in 0.05 s is 2000 mm/s (ERRMSG001), in 20 s it is 5 mm/s (ERRMSG002), and a
    // time of 0 is reported as too slow. The 1200 mm case takes 2 s, thus 600 mm/s, so that the
    // stroke is refused and not the speed.
    std::vector<TCase> cases{
        Key("C07", [](TWizRec &r) { r.CYLINDER_CTG.Set("C07"); }, "ERRMSG003"),
        {"1200 mm in 2 s", [](TWizRec &r) { r.STROKE = 1200; r.STROKE_TIME = 2; },
         [] { return Msg("ERRMSG004").arg("1200"); }},
        Key("0.05 s", [](TWizRec &r) { r.STROKE_TIME = 0.05; }, "ERRMSG001"),
        Key("20 s", [](TWizRec &r) { r.STROKE_TIME = 20; }, "ERRMSG002"),
        Key("stroke time 0", [](TWizRec &r) { r.STROKE_TIME = 0; }, "ERRMSG002"),
        Key("1.2 MPa", [](TWizRec &r) { r.PRESSUE = 1.2; }, "ERRMSG006"),
        Key("0.07 MPa", [](TWizRec &r) { r.PRESSUE = 0.07; }, "ERRMSG102"),
        Key("60 C", [](TWizRec &r) { r.TEMPERRURE = 60; }, "ERRMSG103"),
        Key("-8 C", [](TWizRec &r) { r.TEMPERRURE = -8; }, "ERRMSG205"),
        {"2000 kg at 90 degrees", [](TWizRec &r) { r.WEIGHT = 2000; r.ANGLE = 90; },
         [] {
             // Expected gets no record, so the heavy case is rebuilt here. The bore in the text
             // comes from RequiredBoreFor itself; its value is checked separately below. The two
             // texts are joined by a newline into one message, which is why the list still holds a
             // single entry.
             TWizRec r = BaseCase();
             r.WEIGHT = 2000;
             r.ANGLE = 90;
             return Msg("ERRMSG007").arg(FloatToStr(RequiredBoreFor(r, 0.05))) + "\n" + Msg("ERRMSG010");
         }},
        // Further messages the demo catalogue gives.
        Key("100 mm in 2.5 s (40 mm/s)", [](TWizRec &r) { r.STROKE_TIME = 2.5; }, "ERRMSG005"),
        Key("75 C", [](TWizRec &r) { r.TEMPERRURE = 75; }, "ERRMSG008"),
        Key("V21", [](TWizRec &r) { r.VALVE_CTG.Set("V21"); }, "ERRMSG101"),
        Key("-8 C, quick-exhaust valve, no speed controller",
            [](TWizRec &r) { r.TEMPERRURE = -8; r.SPDCONT_CTG.Set("S01"); r.QUICK_CTG.Set("K02"); }, "ERRMSG206"),
        Key("Europe, optimal size, -8 C",
            [](TWizRec &r) { CurAreaProduct = 1; r.JOINTYPE = 2; r.TEMPERRURE = -8; }, "ERRMSG205"),
    };
    ExpectCases(program, cases);
    // The last case sets the global area to 1 and ExpectCases does not set it back. That case has
    // to stay last, or the ones after it would run in the other area; the reset keeps the change
    // from the tests that follow.
    CurAreaProduct = 0;

    TWizRec heavy = BaseCase();
    heavy.WEIGHT = 2000;
    heavy.ANGLE = 90;
    // Ties the bore quoted in the ERRMSG007 text to the hand calculation. The 0.05 makes no
    // difference for this cylinder: the expected value uses the whole 0.25 MPa.
    EXPECT_NEAR(RequiredBoreFor(heavy, 0.05), requiredFor2000kg, 0.01);
}

// A single-acting cylinder whose spring takes all that pressure times load
// factor leaves: no bore moves the load, and the bore step fails instead of
// passing with the absolute value of a negative term.
TEST_F(DemoDiagnosis, SingleActingCylinderWithoutPressureToSpareFails)
{
    const QString noBore = Msg("ERRMSG011") + "\n" + Msg("ERRMSG010");
    // At 0.5 MPa a load factor of 0.1 leaves 0.05 MPa, just what the spring takes, and a factor of
    // 0.05 leaves 0.025 MPa, less than that. The two cases cover the zero and the negative
    // remainder.
    std::vector<TCase> cases{
        {"C01, p x load factor = spring", [](TWizRec &r) { r.CYLINDER_CTG.Set("C01"); r.USE_NUMBER = 0.1; },
         [=] { return noBore; }},
        {"C02, p x load factor below spring", [](TWizRec &r) { r.CYLINDER_CTG.Set("C02"); r.USE_NUMBER = 0.05; },
         [=] { return noBore; }},
    };
    ExpectCases(program, cases);

    TWizRec rec = BaseCase();
    rec.CYLINDER_CTG.Set("C01");
    rec.USE_NUMBER = 0.05;
    // Infinity stands for no bore being enough; no finite cylinder size can reach it.
    EXPECT_TRUE(std::isinf(RequiredBoreFor(rec, 0.05)));
    rec.USE_NUMBER = 0.5;  // 0.25 - 0.05 MPa left over
    // With 0.2 MPa left the same 19.62 N need 2 x sqrt(19.62 / 0.628318), about 11.18 mm against
    // 9.996 mm without a spring, and the full check below passes.
    EXPECT_NEAR(RequiredBoreFor(rec, 0.05), 2 * std::sqrt(0.2 * 9.81 * 10 / (3.14159 * 0.2)), 1e-9);
    MessageList box;
    ClearConditionLists();
    EXPECT_TRUE(CheckSelectionConditions(rec)) << box.Messages.join('|').toStdString();
}

// Codes from a record or a design file are values, never SQL.
TEST_F(DemoDiagnosis, CodesCannotChangeTheQuery)
{
    // Unescaped, either quote could close a literal and add a condition that holds for every row.
    // As values the codes match no circuit, so the usual message for an unknown code appears.
    std::vector<TCase> cases{
        Key("cylinder code with quotes", [](TWizRec &r) { r.CYLINDER_CTG.Set("C\" OR 1=1"); }, "ERRMSG003"),
        Key("valve code with quotes", [](TWizRec &r) { r.VALVE_CTG.Set("V' OR 1=1"); }, "ERRMSG101"),
    };
    ExpectCases(program, cases);
    // The speed-controller texts keep the code as an escaped literal (an
    // unknown code still finds the S05 models that suit every circuit).
    MessageList box;
    ClearConditionLists();
    TWizRec rec = BaseCase();
    rec.SPDCONT_CTG.Set("S0'2");
    ASSERT_TRUE(CheckSelectionConditions(rec));
    // The quote inside the code is doubled, SQL's way of writing one within a literal, so S0'2
    // stays a single value.
    EXPECT_TRUE(SpconLBaseSql.contains("(ID_CIRCUIT = 'S0''2' OR ID_CIRCUIT='S05')")) << SpconLBaseSql.toStdString();
    ClearConditionLists();
    rec = BaseCase();
    ASSERT_TRUE(CheckSelectionConditions(rec));
    // The series query goes the other way: the code is a bound parameter, so it must be absent
    // from the text and be the one entry in Params.
    EXPECT_FALSE(CylinderSeriesSql.Sql.contains("C03"));
    EXPECT_EQ(CylinderSeriesSql.Params, QVariantList{QStringLiteral("C03")});
}

TEST_F(DemoDiagnosis, SpeedControllerTextsByConnectionRule)
{
    MessageList box;
    // Connection priority, both sides at the cylinder ports.
    ClearConditionLists();
    TWizRec rec = BaseCase();
    ASSERT_TRUE(CheckSelectionConditions(rec));
    const QString head = "SELECT * FROM M_SPECON WHERE ATTACH_RESTVALVE = 0 AND ASIA=1 AND ";
    // The whole string is compared, so the order of the conditions and the trailing blank count
    // too. The type-control part is what TypeControlCondition gives for S02 in mode 0.
    EXPECT_EQ(SpconLBaseSql, head + "(TYPE_CONTROL = 1 OR TYPE_CONTROL = 2) AND (POSITION_NUM = 2 OR POSITION_NUM = 3)"
                                    " AND (ID_CIRCUIT = 'S02' OR ID_CIRCUIT='S05') AND MIN_PRESS <= 0.5 AND "
                                    "MAX_PRESS >= 0.5 AND MIN_TEMP <= 20 AND MAX_TEMP >= 20 ");
    EXPECT_EQ(SpconRBaseSql, SpconLBaseSql);

    // R side only (a single-acting C01) with the L location at the valve:
    // the L list ends empty.
    ClearConditionLists();
    rec = BaseCase();
    rec.CYLINDER_CTG.Set("C01");
    rec.STROKE = 50;
    rec.SPLOC_L = 2;
    ASSERT_TRUE(CheckSelectionConditions(rec)) << box.Messages.join('|').toStdString();
    // An empty list gives the bare select with its trailing blank and no WHERE.
    EXPECT_EQ(SpconLBaseSql, "SELECT * FROM M_SPECON ");
    EXPECT_TRUE(SpconRBaseSql.startsWith(head)) << SpconRBaseSql.toStdString();
    // A speed controller at the cylinder and one at the valve: C01 is served
    // through its head port, and neither port may be of kind C.
    EXPECT_TRUE(CylinderSeriesSql.Sql.endsWith(" and TYPE_HEADPORT<>'C') ORDER BY ASIA"))
        << CylinderSeriesSql.Sql.toStdString();
    EXPECT_TRUE(ValveSeriesSql.Sql.endsWith(" and TYPE_DIAMETER_A<>'C') ORDER BY ASIA"));
    // Tubes get no port condition; the temperature is the last one.
    EXPECT_TRUE(TubeSeriesSql.Sql.endsWith("MAX_TEMP >= 20) ORDER BY ASIA"));

    // Without speed controllers the texts are built from the emptied lists.
    ClearConditionLists();
    rec = BaseCase();
    // S01 is the code for a circuit without speed controllers. The R text still had conditions
    // from the run above, so the bare select below shows that it was written anew.
    rec.SPDCONT_CTG.Set("S01");
    ASSERT_TRUE(CheckSelectionConditions(rec));
    EXPECT_EQ(SpconLBaseSql, "SELECT * FROM M_SPECON ");
    EXPECT_EQ(SpconRBaseSql, "SELECT * FROM M_SPECON ");

    // Optimal size priority does not write them.
    SpconLBaseSql = SpconRBaseSql = "untouched";
    ClearConditionLists();
    // rec still carries S01 from the part above, and both settings go on into the quick-exhaust
    // part below. If this run wrote the two texts, the marker would be gone.
    rec.JOINTYPE = 2;
    ASSERT_TRUE(CheckSelectionConditions(rec));
    EXPECT_EQ(SpconLBaseSql, "untouched");
    EXPECT_EQ(SpconRBaseSql, "untouched");

    // A quick-exhaust valve: its text, the optimal size rule without flange ports.
    ClearConditionLists();
    rec.QUICK_CTG.Set("K03");
    ASSERT_TRUE(CheckSelectionConditions(rec));
    // K03 admits K02 models as well. Unlike the speed-controller text this one has no condition on
    // ATTACH_RESTVALVE, type of control or position.
    EXPECT_EQ(DriveBaseSql, "SELECT * FROM M_SPECON WHERE ASIA=1 AND (ID_CIRCUIT = 'K02' OR ID_CIRCUIT = 'K03') AND "
                            "TYPE_DIAMETER_IN <> 'F' AND TYPE_DIAMETER_OUT <> 'F' AND MIN_PRESS <= 0.5 AND "
                            "MAX_PRESS >= 0.5 AND MIN_TEMP <= 20 AND MAX_TEMP >= 20 ");
    // box has lived since the start of the test, so this covers all the runs above.
    EXPECT_TRUE(box.Messages.isEmpty()) << box.Messages.join('|').toStdString();
}

TEST_F(DemoDiagnosis, CylindersAfterC04HaveNoBoreStep)
{
    MessageList box;
    ClearConditionLists();
    // A marker set before the run: if it is still there afterwards, the bore step was left out and
    // did not merely pass.
    CalcResultRec.Values[TCalcResultRec::RequiredBore] = 123;
    TWizRec rec = BaseCase();
    rec.CYLINDER_CTG.Set("C05");
    // Since the bore grows with the root of the load, ten thousand times the base load would ask
    // for 100 times the bore, about 1 m. Passing with it points to a load that was not looked at.
    rec.WEIGHT = 100000;
    ASSERT_TRUE(CheckSelectionConditions(rec)) << box.Messages.join('|').toStdString();
    EXPECT_EQ(CalcResultRec.Values[TCalcResultRec::RequiredBore], 123);
    for (const QString &c : CylinderQuery.Conditions)
        EXPECT_FALSE(c.contains("SIZE_TUBE"));
}

// ------------------------------------------------------ fixture catalogue

class FixtureDiagnosis : public ::testing::Test
{
protected:
    SelectionProgram program{QString::fromUtf8(FixtureSql)};
};

TEST_F(FixtureDiagnosis, MessagesTheDemoCatalogueCannotGive)
{
    MessageList box;
    ClearConditionLists();
    // The unaltered catalogue has to pass first; otherwise a case below could fail for a reason
    // other than its own change.
    ASSERT_TRUE(CheckSelectionConditions(BaseCase())) << box.Messages.join('|').toStdString();
    EXPECT_EQ(SeriesIds(CylinderSeriesSql), QStringList{"CYL-1"});
    EXPECT_EQ(SeriesIds(ValveSeriesSql), QStringList{"VAL-1"});
    EXPECT_EQ(SeriesIds(TubeSeriesSql), QStringList{"TUB-1"});

    // Sql alters the catalogue and Change the record, each starting from a fresh one. With
    // MissingTable set two messages are expected, otherwise one.
    struct TAltered
    {
        const char *Name;
        const char *Sql;
        std::function<void(TWizRec &)> Change;
        const char *Key;
        const char *MissingTable = nullptr;  // named before the key's message
    };
    auto none = [](TWizRec &) {};
    auto quick = [](TWizRec &r) { r.QUICK_CTG.Set("K02"); };
    // The limits are chosen around the base case of 0.5 MPa and 20 C: 0.4 MPa is too low a
    // maximum, 25 C too high a minimum, and position 1 lies outside the 2 or 3 the query asks for.
    // The MSG0043 case sets S01 because speed controllers missing from the region have a message
    // of their own, MSG0042.
    const TAltered cases[] = {
        {"no cylinder in Asia", "UPDATE M_CYLINDER SET ASIA=0", none, "MSG0040"},
        {"no valve in Asia", "UPDATE M_VALVE SET ASIA=0", none, "MSG0041"},
        // Speed controllers and quick-exhaust valves share M_SPECON: the region
        // check counts both kinds.
        {"no speed controller in Asia", "UPDATE M_SPECON SET ASIA=0", none, "MSG0042"},
        {"no speed controller in Asia, optimal size", "UPDATE M_SPECON SET ASIA=0",
         [](TWizRec &r) { r.JOINTYPE = 2; }, "MSG0042"},
        {"no quick-exhaust valve in Asia", "UPDATE M_SPECON SET ASIA=0",
         [](TWizRec &r) { r.QUICK_CTG.Set("K02"); r.SPDCONT_CTG.Set("S01"); }, "MSG0043"},
        {"no tube in Asia", "UPDATE M_TUBE SET ASIA=0", none, "MSG0044"},
        {"speed controller only in the tube line", "UPDATE M_SPECON SET POSITION_NUM=1 WHERE ID_CIRCUIT='S02'",
         none, "ERRMSG201"},
        {"speed controller only in the tube line, optimal size",
         "UPDATE M_SPECON SET POSITION_NUM=1 WHERE ID_CIRCUIT='S02'", [](TWizRec &r) { r.JOINTYPE = 2; },
         "ERRMSG201"},
        {"speed controller up to 0.4 MPa", "UPDATE M_SPECON SET MAX_PRESS=0.4 WHERE ID_CIRCUIT='S02'", none,
         "ERRMSG203"},
        {"speed controller from 25 C", "UPDATE M_SPECON SET MIN_TEMP=25 WHERE ID_CIRCUIT='S02'", none,
         "ERRMSG205"},
        {"quick-exhaust valve with flange ports, optimal size",
         "UPDATE M_SPECON SET TYPE_DIAMETER_IN='F' WHERE ID_CIRCUIT='K02'",
         [](TWizRec &r) { r.QUICK_CTG.Set("K02"); r.JOINTYPE = 2; }, "ERRMSG202"},
        {"quick-exhaust valve up to 0.4 MPa", "UPDATE M_SPECON SET MAX_PRESS=0.4 WHERE ID_CIRCUIT='K02'", quick,
         "ERRMSG204"},
        {"quick-exhaust valve from 25 C", "UPDATE M_SPECON SET MIN_TEMP=25 WHERE ID_CIRCUIT='K02'", quick,
         "ERRMSG206"},
        {"tube up to 0.4 MPa", "UPDATE M_TUBE SET MAX_PRESS=0.4", none, "ERRMSG301"},
        {"tube from 25 C", "UPDATE M_TUBE SET MIN_TEMP=25", none, "ERRMSG302"},
        // A failing catalogue query is an error, never "no match".
        {"no tube table", "ALTER TABLE M_TUBE RENAME TO M_TUBE_GONE", none, "ERRMSG999", "M_TUBE"},
        {"no cylinder table", "ALTER TABLE M_CYLINDER RENAME TO M_CYLINDER_GONE", none, "ERRMSG999", "M_CYLINDER"},
    };
    for (const TAltered &c : cases) {
        SCOPED_TRACE(c.Name);
        // A new catalogue per case, since the statements change or rename whole tables and would
        // spoil them for the next case.
        SelectionProgram altered{QString::fromUtf8(FixtureSql)};
        altered.Alter(QString::fromUtf8(c.Sql));
        MessageList messages;
        ClearConditionLists();
        TWizRec rec = BaseCase();
        c.Change(rec);
        EXPECT_FALSE(CheckSelectionConditions(rec));
        QStringList expected{Msg(c.Key)};
        // The message naming the table comes first and the general one after it; the list
        // comparison checks this order and that nothing else was shown.
        if (c.MissingTable)
            expected.prepend(Msg("MSGCATALOGUETABLE").arg(QLatin1String(c.MissingTable)));
        EXPECT_EQ(messages.Messages, expected);
    }
}

TEST_F(FixtureDiagnosis, CountRowsReportsAFailedQuery)
{
    TQryOutRec q;
    q.SelectText = "SELECT Count(*) As RecordCount FROM M_TUBE";
    EXPECT_EQ(CountRows(q), 1);
    // The one tube goes up to 1.0 MPa, so no row matches: a valid answer of 0, which must stay
    // distinct from CountRowsFailed.
    q.Conditions << "MAX_PRESS >= 2";
    EXPECT_EQ(CountRows(q), 0);
    // Conditions add up. The query worked a moment ago, so the unknown column is the one cause of
    // this failure.
    q.Conditions << "NO_SUCH_COLUMN = 1";
    EXPECT_EQ(CountRows(q), CountRowsFailed);
    // Without the clear the bad column would still be there, and the missing table would not be
    // tested on its own.
    q.Conditions.clear();
    q.SelectText = "SELECT Count(*) As RecordCount FROM M_NOTHING";
    EXPECT_EQ(CountRows(q), CountRowsFailed);
}

TEST_F(FixtureDiagnosis, MissingConstantsAreAnError)
{
    // Empties the loaded constants and leaves the tables as they are. The check must stop with an
    // error and not go on to calculate without them.
    program.Ctrl.CalcBaseParaDataSet->Clear();
    MessageList box;
    ClearConditionLists();
    EXPECT_FALSE(CheckSelectionConditions(BaseCase()));
    EXPECT_EQ(box.Messages, QStringList{Msg("ERRMSG999")});
}

// ------------------------------------------------------------- web mode

TEST(WebDiagnosis, RunsThroughTheServiceWithEscapedValues)
{
    // The timeout is set outside the program object and would outlast it, so the end of the test
    // puts the default back.
    SetVEKServiceTimeoutMs(5000);
    SelectionProgram program{QString(), true};
    MessageList box;
    ClearConditionLists();
    ASSERT_TRUE(CheckSelectionConditions(BaseCase())) << box.Messages.join('|').toStdString();
    EXPECT_FALSE(SeriesIds(CylinderSeriesSql).isEmpty());
    // The service received the code as a quoted literal.
    bool sawCode = false;
    // It is enough that one of the recorded queries carries the code. The service gets the SQL as
    // text, so the value that stays a separate parameter in CylinderSeriesSql has to be written
    // into it.
    for (const auto &call : program.Service->Calls)
        sawCode = sawCode || call.Args.value("Sql").contains("ID_CIRCUIT = 'C03'");
    EXPECT_TRUE(sawCode);

    ClearConditionLists();
    TWizRec rec = BaseCase();
    // Unescaped this would read ID_CIRCUIT = 'C03' OR '1'='1' and match cylinders of any circuit.
    // The message for an unknown code shows that it stayed one value.
    rec.CYLINDER_CTG.Set("C03' OR '1'='1");
    EXPECT_FALSE(CheckSelectionConditions(rec));
    EXPECT_EQ(box.Messages, QStringList{Msg("ERRMSG003")});

    // box still holds the ERRMSG003 from above, and the comparison below expects a single message.
    box.Messages.clear();
    ClearConditionLists();
    program.Service->QueryStatus = 1;  // the service fails every query
    EXPECT_FALSE(CheckSelectionConditions(BaseCase()));
    // A failing service counts as an error, not as an empty result. Here ERRMSG999 stands alone,
    // without the table message that comes before it in local mode.
    EXPECT_EQ(box.Messages, QStringList{Msg("ERRMSG999")});
    SetVEKServiceTimeoutMs(kDefaultVEKServiceTimeoutMs);
}

TEST(DiagnosisConditions, TypeControlByCodeAndLocation)
{
    const char *const either12 = "(TYPE_CONTROL = 1 OR TYPE_CONTROL = 2)";
    const char *const either02 = "(TYPE_CONTROL = 0 OR TYPE_CONTROL = 2)";
    const char *const either23 = "(TYPE_CONTROL = 2 OR TYPE_CONTROL = 3)";
    const char *const two = "TYPE_CONTROL = 2";
    // One row per code, one text per mode 0 to 2. S02 and S03 mirror each other in modes 0 and 2,
    // mode 1 asks for type 2 in all rows, and an empty code is treated like S05.
    const struct
    {
        const char *Code;
        const char *Modes[3];
    } rows[] = {
        {"S02", {either12, two, either02}},
        {"S03", {either02, two, either12}},
        {"S04", {either23, two, either23}},
        {"S05", {two, two, two}},
        {"", {two, two, two}},
    };
    for (const auto &row : rows) {
        TWizRec rec = BaseCase();
        rec.SPDCONT_CTG.Set(row.Code);
        for (int mode = 0; mode < 3; ++mode)
            EXPECT_EQ(TypeControlCondition(rec, mode), row.Modes[mode]) << row.Code << " mode " << mode;
    }
}

TEST(DiagnosisConditions, SpeedRange)
{
    MessageList box;
    // The arguments are the slowest and fastest speed in mm/s, the stroke time in s and the stroke
    // in mm. Here 100 / 0.5 = 200 mm/s lies inside; the limits themselves pass too, 100 / 10 = 10
    // and 150 / 0.1 = 1500.
    EXPECT_TRUE(SpeedRangeCheck(10, 1500, 0.5, 100));
    EXPECT_TRUE(SpeedRangeCheck(10, 1500, 10, 100));   // exactly the slowest
    EXPECT_TRUE(SpeedRangeCheck(10, 1500, 0.1, 150));  // exactly the fastest
    EXPECT_TRUE(box.Messages.isEmpty());
    // 150 / 0.09 is about 1667 mm/s, too fast.
    EXPECT_FALSE(SpeedRangeCheck(10, 1500, 0.09, 150));
    EXPECT_FALSE(SpeedRangeCheck(10, 1500, -1, 100));  // no stroke time: speed 0
    // One message per refusal, in the order of the calls; the passing calls added none.
    EXPECT_EQ(box.Messages, (QStringList{MessageText("ERRMSG001"), MessageText("ERRMSG002")}));
}
