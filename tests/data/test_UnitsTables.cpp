// Unit tables of the catalogue database: categories, parameters and value lists.
#include "TestSupport.h"
#include "test_UnitsDb.h"

#include <gtest/gtest.h>

using namespace unitsdb;

namespace {

// One row of ParaInfo.
struct Pop {
    // ParaRows fills these by position, so their order must follow the columns of its select:
    // first the whole numbers, then the limits and the default.
    int para, cat, sub, isDefault, dec, type;
    double min, max, def;
};

// Unlike a query for one language, this returns every language unless the caller adds LanId to the
// condition. Rows of one parameter come in sub unit order, so the first one has the lowest sub
// unit.
std::vector<Pop> ParaRows(const QString &where)
{
    std::vector<Pop> out;
    for (const QSqlRecord &r : Rows("select ParaId,UnitCategoryID,SubUnitCategoryID,IsDefaultUnit,Avail_DecPoint,"
                                    "ParaType,InputMin,InputMax,DefNum from ParaInfo where " + where +
                                    " order by ParaId,SubUnitCategoryID"))
        out.push_back({r.value(0).toInt(), r.value(1).toInt(), r.value(2).toInt(), r.value(3).toInt(),
                       r.value(4).toInt(), r.value(5).toInt(), r.value(6).toDouble(), r.value(7).toDouble(),
                       r.value(8).toDouble()});
    return out;
}

class UnitTables : public DbTest {};

} // namespace

TEST_F(UnitTables, EveryTableHasItsColumns)
{
    const QStringList lines = DataLines("unit_columns.txt");
    // DataLines gives an empty list for an unreadable file; the lower bound keeps the test from
    // passing on nothing.
    ASSERT_GE(lines.size(), 13);
    for (const QString &line : lines) {
        const QString table = line.section(':', 0, 0).trimmed();
        QSet<QString> have;
        for (const QSqlRecord &r : Rows("pragma table_info(" + table + ")"))
            have << r.value("name").toString().toLower();
        EXPECT_FALSE(have.isEmpty()) << "missing table " << table.toStdString();
        // Only the listed columns are demanded; a table may have more.
        for (const QString &col : line.section(':', 1).split(' ', Qt::SkipEmptyParts))
            EXPECT_TRUE(have.contains(col.toLower())) << table.toStdString() << "." << col.toStdString();
    }
}

TEST_F(UnitTables, CategoriesConvertTrueToTheirBaseUnit)
{
    const auto cats = Categories();
    ASSERT_FALSE(cats.isEmpty());
    for (auto c = cats.begin(); c != cats.end(); ++c) {
        // The first unit is the base: category buttons start there without converting.
        const Unit &first = c.value().first();
        EXPECT_DOUBLE_EQ(first.mul, 1) << "category " << c.key();
        EXPECT_DOUBLE_EQ(first.add, 0) << "category " << c.key();
        QSet<QString> names;
        for (const Unit &u : c.value()) {
            // FromBase divides by the factor, so zero must not occur, and a negative one would
            // turn ranges around.
            EXPECT_GT(u.mul, 0) << u.name.toStdString();
            // Units are looked up by name further down, which needs each name to be unique within
            // its category.
            EXPECT_FALSE(names.contains(u.name)) << "twice in category " << c.key() << ": " << u.name.toStdString();
            names << u.name;
        }
    }

    // Known values, category numbers as the screens use them.
    struct Case {
        int cat;
        const char *unit;
        // The same quantity in the named unit and in the base unit of the category: 2 inch is 50.8
        // because that base is mm.
        double shown, base;
    };
    // Offsets are covered as well as factors. For 212 degF, ToBase computes (212 - 32) * 5 / 9 =
    // 100; for 273.15 K the table's factor and offset have to give 0.
    const Case cases[] = {
        {3, "mm", 1, 1},           {3, "inch", 2, 50.8},          {3, "m", 4, 4000},       {3, "ft", 1, 304.8},
        {1, "MPa", 0.5, 0.5},      {1, "bar", 5, 0.5},            {1, "psi", 100, 0.689475729}, {1, "kgf/cm2", 1, 0.0980665},
        {2, "N", 1, 1},            {2, "lbf", 1, 4.448221615},    {2, "kgf", 1, 9.80665},  {4, "kg", 1, 1},
        {4, "lb", 1, 0.45359237},  {6, "degC", 20, 20},           {6, "degF", 212, 100},   {6, "degF", 32, 0},
        {6, "K", 273.15, 0},       {15, "kg.m2", 1, 1},           {15, "lb.in2", 1, 2.926396534e-4},
        {17, "N.m", 1, 1},         {17, "lbf.in", 1, 0.112984829}, {18, "J", 1, 1},        {18, "ft.lbf", 1, 1.355817948},
        {7, "m/s", 1, 1000},       {7, "in/s", 1, 25.4},          {8, "G", 1, 9.80665},    {11, "cfm", 1, 28.316846592},
        {10, "ft3(ANR)", 1, 28.316846592}, {13, "rpm", 1, 6},     {20, "lb/in3", 1, 27.67990471},
        {5, "min", 1, 60},         {14, "HP", 1, 745.69987},      {16, "in2", 1, 645.16},
    };
    for (const Case &k : cases) {
        // Points into the category map, which stays unchanged while the pointer is in use.
        const Unit *u = nullptr;
        const auto cat = cats.constFind(k.cat);
        if (cat != cats.cend())
            for (auto it = cat->cbegin(); it != cat->cend(); ++it)
                if (it->name == k.unit)
                    u = &*it;
        // Stops before the null pointer is used when no unit of the category has this name.
        ASSERT_NE(u, nullptr) << "category " << k.cat << " lacks " << k.unit;
        // The tolerance is relative plus a small absolute part. For a base of 645.16 it is about
        // 6.5e-6; for a base of 0, as with 32 degF, only the 1e-9 remains.
        EXPECT_NEAR(ToBase(k.cat, *u, k.shown), k.base, std::abs(k.base) * 1e-8 + 1e-9) << k.unit;
        // The generic factor rule (used by ConvertUnitValue and chart scaling) agrees with the named rule.
        EXPECT_NEAR(k.shown * u->mul - u->add, k.base, std::abs(k.base) * 1e-8 + 1e-9) << k.unit;
        // The way back divides by the factor, so the tolerance is scaled to the shown value here.
        EXPECT_NEAR(FromBase(k.cat, *u, k.base), k.shown, std::abs(k.shown) * 1e-8 + 1e-9) << k.unit;
    }
    // 100 degC shown in degF by the table's rule and by its factors.
    const Unit f = cats[6][1];
    // Sub unit 1 is taken by number, and the name check ensures that the two lines below really
    // test Fahrenheit.
    ASSERT_EQ(f.name, "degF");
    // The named rule ignores the stored factors: 100 * 1.8 + 32 = 212.
    EXPECT_NEAR(FromBase(6, f, 100), 212, 1e-9);
    // This one uses them, and gives 212 only with a factor of 5/9 and an offset of 160/9, about
    // 17.78. Factors rounded to a few digits would miss the narrow tolerance.
    EXPECT_NEAR((100 + f.add) / f.mul, 212, 1e-9);
}

TEST_F(UnitTables, EveryLanguageHasItsNames)
{
    // The columns are built from the shared language list, so a language added there is demanded
    // here at once. A missing column makes the whole query fail, and the assertion on empty rows
    // reports it.
    QStringList cols;
    for (const QString &l : kLanguages)
        cols << "CategoryName_" + l << "UnitName_" + l;
    for (const QString &table : {QStringLiteral("UnitCategory"), QStringLiteral("UnitCategory_Moment")}) {
        const auto rows = Rows("select UnitCategoryId,SubUnitCategoryId," + cols.join(',') + " from " + table);
        ASSERT_FALSE(rows.empty()) << table.toStdString();
        // Columns 0 and 1 are the ids used in the message, so the names start at index 2. A null
        // name reads as an empty string and fails too.
        for (const QSqlRecord &r : rows)
            for (int i = 2; i < r.count(); ++i)
                EXPECT_FALSE(r.value(i).toString().trimmed().isEmpty())
                    << table.toStdString() << " " << r.value(0).toInt() << "/" << r.value(1).toInt() << " "
                    << r.fieldName(i).toStdString();
    }
}

TEST_F(UnitTables, EveryNamedParameterHasItsUnits)
{
    const QList<int> ids = ParaIds("ParaInfo");
    ASSERT_GT(ids.size(), 100);
    const auto cats = Categories();
    for (int id : ids) {
        const auto rows = ParaRows(QString("LanId=1033 and ParaId=%1").arg(id));
        ASSERT_FALSE(rows.empty()) << "no ParaInfo rows for " << id;
        int defaults = 0;
        for (const Pop &p : rows) {
            // The comparison adds 1 or 0, so the sum is the number of default units, and exactly
            // one is required. Both none and two would leave the start unit unclear.
            defaults += p.isDefault == 1;
            EXPECT_EQ(p.cat, rows[0].cat) << "one category per parameter: " << id;
            EXPECT_EQ(p.type, rows[0].type) << "one ParaType per parameter: " << id;
            // An unknown category gives an empty map here, so it fails in the same way as an
            // unknown sub unit.
            EXPECT_TRUE(cats.value(p.cat).contains(p.sub)) << id << " unit " << p.cat << "/" << p.sub;
        }
        EXPECT_EQ(defaults, 1) << "default units of " << id;
    }
    // Chart axes read the first row of their parameter: one unit each.
    for (int id : {310, 320, 330, 340, 350}) {
        // No language is given, so a row in a second language would also break the count of one.
        const auto rows = ParaRows(QString("ParaId=%1 and ParaType=1").arg(id));
        EXPECT_EQ(rows.size(), 1u) << id;
    }
}

TEST_F(UnitTables, LimitsDefaultsAndDecimalsAreSound)
{
    const auto cats = Categories();
    // All parameters in all languages are checked, not only those named in the data file.
    const auto rows = ParaRows("1=1");
    ASSERT_FALSE(rows.empty());
    QMap<int, std::pair<double, double>> baseLimits; // of the default unit
    for (const Pop &p : rows)
        if (p.isDefault == 1) {
            const Unit u = cats[p.cat][p.sub];
            // Limits are stored in base units so that they can be compared across units. This pass
            // has to finish first, because a default row may come after other units of its
            // parameter.
            baseLimits[p.para] = {ToBase(p.cat, u, p.min), ToBase(p.cat, u, p.max)};
        }
    for (const Pop &p : rows) {
        const std::string at = std::to_string(p.para) + " unit " + std::to_string(p.sub);
        EXPECT_GE(p.dec, 0) << at;
        EXPECT_LE(p.dec, 6) << at;
        EXPECT_LT(p.min, p.max) << at;
        EXPECT_GE(p.def, p.min) << at;
        EXPECT_LE(p.def, p.max) << at;
        // Every unit of a parameter accepts the same range, up to one shown step.
        const Unit u = cats[p.cat][p.sub];
        // One shown step in base units: with 2 decimals in inch it is 0.01 * 25.4 = 0.254 mm. A
        // limit of 1000 mm rounded to 39.37 inch is 999.998 mm and so passes.
        const double step = std::pow(10.0, -p.dec) * u.mul;
        // A parameter without a default unit gets 0 and 0 as limits, so its real limits normally
        // fail the comparison below.
        const auto [lo, hi] = baseLimits.value(p.para);
        // The relative part allows for floating-point error where the limits are large and the
        // step is small.
        EXPECT_NEAR(ToBase(p.cat, u, p.min), lo, step + std::abs(lo) * 1e-9) << at;
        EXPECT_NEAR(ToBase(p.cat, u, p.max), hi, step + std::abs(hi) * 1e-9) << at;
    }
}

TEST_F(UnitTables, ValueListsFitTheirUnits)
{
    // Suggested values of every unit of a parameter with lists, inside that unit's range.
    QMap<QString, std::vector<std::pair<int, double>>> lists; // "para/cat/sub" -> (SortNo, value)
    for (const QSqlRecord &r : Rows("select ParaID,UnitCategoryID,SubUnitCategoryID,SortNo,NumPopData from CommonValue"
                                    " where LanID=1033 order by SortNo"))
        lists[QString("%1/%2/%3").arg(r.value(0).toInt()).arg(r.value(1).toInt()).arg(r.value(2).toInt())]
            .push_back({r.value(3).toInt(), r.value(4).toDouble()});
    QSet<QString> listed;
    for (const Pop &p : ParaRows("LanId=1033")) {
        const QString key = QString("%1/%2/%3").arg(p.para).arg(p.cat).arg(p.sub);
        // Noted before the branch on ParaType, so the loop over the lists further down reports
        // only values whose unit has no ParaInfo row at all.
        listed << key;
        if (p.type != 0) {
            EXPECT_FALSE(lists.contains(key)) << "values for a parameter without lists: " << key.toStdString();
            continue;
        }
        // Reading with value() does not add an entry for a missing key, whereas indexing would
        // insert an empty list. The const reference keeps the returned copy alive for the loop.
        const auto &vals = lists.value(key);
        EXPECT_FALSE(vals.empty()) << "a unit without values is dropped by the loader: " << key.toStdString();
        QSet<int> sorts;
        QSet<double> seen;
        for (const auto &[sort, v] : vals) {
            EXPECT_GE(v, p.min) << key.toStdString();
            EXPECT_LE(v, p.max) << key.toStdString();
            // Sort numbers need not be consecutive, but each may occur once per list, since two
            // equal ones would leave the order of their values open.
            EXPECT_TRUE(sort >= 1 && sort <= 10000 && !sorts.contains(sort)) << key.toStdString() << " sort " << sort;
            EXPECT_FALSE(seen.contains(v)) << "value twice in " << key.toStdString();
            sorts << sort;
            seen << v;
        }
    }
    // The reverse check: values whose parameter unit does not exist would be seen by no query that
    // joins the two tables.
    for (auto it = lists.begin(); it != lists.end(); ++it)
        EXPECT_TRUE(listed.contains(it.key())) << "values of no parameter unit: " << it.key().toStdString();

    for (const QSqlRecord &r : Rows("select ParaID, ItemTag from CommonValueDis")) {
        const auto rows = ParaRows("ParaId=" + r.value(0).toString());
        ASSERT_FALSE(rows.empty()) << "offered list of unknown parameter " << r.value(0).toInt();
        // Only parameters of ParaType 0 have value lists, so only these may be offered for
        // editing.
        EXPECT_EQ(rows[0].type, 0) << r.value(0).toInt();
        EXPECT_NE(r.value(1).toInt(), 0) << r.value(0).toInt();
    }
}

TEST_F(UnitTables, PositionalListsAreProtectedAndOrdered)
{
    // Screens choose these values by position (friction kind, application), so they are the
    // built-in rows the settings page refuses to change.
    const auto isProtected = [](int rec) {
        // Record numbers, both ends included. They must match the rows of the parameters in the
        // map below, and the end of this test checks that from the other side.
        return (rec >= 99 && rec <= 104) || (rec >= 350 && rec <= 352) || (rec >= 436 && rec <= 438) ||
               (rec >= 522 && rec <= 524) || (rec >= 608 && rec <= 613);
    };
    // Parameter id and the exact length of its list.
    const QMap<int, int> positional = {{151, 2}, {152, 3}, {606, 3}, {626, 3}, {636, 3}, {646, 2}, {647, 3}};
    for (auto it = positional.begin(); it != positional.end(); ++it) {
        const auto rows =
            Rows(QString("select RecNumber, NumPopData from CommonValue where ParaID=%1 order by SortNo").arg(it.key()));
        // The query filters neither unit nor language, so the count covers all rows of the
        // parameter. An added value would shift positions and is refused just like a missing one.
        ASSERT_EQ(int(rows.size()), it.value()) << it.key();
        // Starts below any real value so that the first row passes, and starts anew for each
        // parameter.
        double last = -1e300;
        for (const QSqlRecord &r : rows) {
            EXPECT_TRUE(isProtected(r.value(0).toInt())) << it.key() << " rec " << r.value(0).toInt();
            // The loader orders by value, the settings page by sort number: both give one order.
            EXPECT_GT(r.value(1).toDouble(), last) << it.key();
            last = r.value(1).toDouble();
        }
        // In the lists of three, position 0 must hold exactly 0; the lists of two have no such
        // fixed value.
        if (it.value() == 3) {
            EXPECT_EQ(rows[0].value(1).toDouble(), 0.0) << "guideless friction of " << it.key();
        }
    }
    // The other direction: a protected number used by any other parameter would lock a row that is
    // not chosen by position.
    for (const QSqlRecord &r : Rows("select RecNumber, ParaID from CommonValue"))
        if (isProtected(r.value(0).toInt())) {
            EXPECT_TRUE(positional.contains(r.value(1).toInt())) << "protected record " << r.value(0).toInt();
        }
}
