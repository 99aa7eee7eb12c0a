// The tables of the inertia-moment library.
#include "TestSupport.h"
#include "test_UnitsDb.h"

#include <gtest/gtest.h>

using namespace unitsdb;

namespace {

// Checks the inertia-moment tables against each other and against the program's own unit table.
// MomentRows turns ParaInfo_Moment into plain records, Values fetches the suggested values of one
// parameter unit, and Accepts decides whether a value lies in its range. The tests combine the
// three to compare parameters, value lists and scheme details. Since a query without rows gives an
// empty list, the tests assert sizes before they index or loop over the main results.
struct MPop {
    int para, series, cat, sub, isDefault, dec, confine, type;
    double min, max, def;
};

// The condition is pasted behind "and" without parentheses, so one that contains "or" must bring
// its own. "1=1" selects all parameters. The select order must match the field order of MPop
// because each record is filled by position.
std::vector<MPop> MomentRows(const QString &where)
{
    std::vector<MPop> out;
    for (const QSqlRecord &r :
         Rows("select ParaId,SeriesID,UnitCategoryID,SubUnitCategoryID,IsDefaultUnit,Avail_DecPoint,Confine,ParaType,"
              "InputMin,InputMax,DefNum from ParaInfo_Moment where LanId=1033 and " + where +
              " order by ParaId,UnitCategoryID,SubUnitCategoryID"))
        out.push_back({r.value(0).toInt(), r.value(1).toInt(), r.value(2).toInt(), r.value(3).toInt(),
                       r.value(4).toInt(), r.value(5).toInt(), r.value(6).toInt(), r.value(7).toInt(),
                       r.value(8).toDouble(), r.value(9).toDouble(), r.value(10).toDouble()});
    return out;
}

// The library's range rule by Confine.
bool Accepts(int confine, double min, double max, double v)
{
    // Bit 0 of Confine closes the lower end, bit 1 the upper end. With limits 0 to 10, Confine 1
    // takes 0 but rejects 10, and Confine 2 does the reverse. Other numbers accept everything,
    // which is why the parameter test also checks that Confine is 0 to 3.
    switch (confine) {
    case 0: return min < v && v < max;
    case 1: return min <= v && v < max;
    case 2: return min < v && v <= max;
    case 3: return min <= v && v <= max;
    default: return true;
    }
}

// Sorted ascending, so an index into the result is the position in the list: [0] is the smallest
// value. A unit without values gives an empty vector.
std::vector<double> Values(int para, int cat, int sub)
{
    std::vector<double> v;
    for (const QSqlRecord &r : Rows(QString("select NumPopData from CommonValue_Moment where ParaId=%1 and "
                                            "UnitCategoryID=%2 and SubUnitCategoryID=%3 and SeriesID=3 and "
                                            "LanId=1033 order by NumPopData").arg(para).arg(cat).arg(sub)))
        v.push_back(r.value(0).toDouble());
    return v;
}

class MomentUnits : public DbTest {};

} // namespace

// The comparison runs one way: the program may have categories that the library lacks, but not the
// reverse.
TEST_F(MomentUnits, SharedCategoriesEqualTheProgramsOnes)
{
    // Captions come from the program's unit names and stored columns are converted with
    // UnitCategory, so the library's categories must be the same rows there.
    const auto mine = Categories("UnitCategory_Moment");
    const auto program = Categories();
    ASSERT_FALSE(mine.isEmpty());
    for (auto c = mine.begin(); c != mine.end(); ++c) {
        ASSERT_TRUE(program.contains(c.key())) << c.key();
        // Sub unit numbers must agree before the inner loop, because indexing the const map with a
        // missing key would quietly give an empty Unit with factor 0.
        ASSERT_EQ(c.value().keys(), program[c.key()].keys()) << c.key();
        for (auto u = c.value().begin(); u != c.value().end(); ++u) {
            const Unit p = program[c.key()][u.key()];
            EXPECT_EQ(u->name, p.name) << c.key() << "/" << u.key();
            EXPECT_DOUBLE_EQ(u->mul, p.mul) << c.key() << "/" << u.key();
            EXPECT_DOUBLE_EQ(u->add, p.add) << c.key() << "/" << u.key();
        }
    }
}

TEST_F(MomentUnits, ParametersOfferTheirCategoryInOrder)
{
    const QList<int> ids = ParaIds("ParaInfo_Moment");
    // Pins the list, since an unreadable file or missing section yields no ids and the loop below
    // would then check nothing.
    ASSERT_EQ(ids.size(), 12);
    const auto cats = Categories("UnitCategory_Moment");
    // Parameter 10 would make the library skip the series parameters.
    EXPECT_TRUE(MomentRows("ParaId=10").empty());
    for (int id : ids) {
        const auto rows = MomentRows(QString("ParaId=%1").arg(id));
        ASSERT_FALSE(rows.empty()) << id;
        const bool input = id < 1000;
        // Inputs are series parameters with lists, results hold for every series.
        const auto units = cats.value(rows[0].cat);
        // Together with the check that each row's sub unit equals its index, this demands the
        // numbers 0 to n-1 without gap or duplicate. An unknown category gives an empty map and
        // stops here.
        ASSERT_EQ(qsizetype(rows.size()), units.size()) << "all units of the category: " << id;
        for (size_t i = 0; i < rows.size(); ++i) {
            const MPop &p = rows[i];
            const std::string at = std::to_string(id) + " unit " + std::to_string(p.sub);
            EXPECT_EQ(p.series, input ? 3 : 0) << at;
            EXPECT_EQ(p.type, input ? 0 : 1) << at;
            EXPECT_EQ(p.cat, rows[0].cat) << at;
            // The button's index is the sub unit, the default unit is index 0 and the base.
            EXPECT_EQ(p.sub, int(i)) << at;
            EXPECT_EQ(p.isDefault, i == 0 ? 1 : 0) << at;
            EXPECT_TRUE(p.dec >= 0 && p.dec <= 6) << at;
            EXPECT_TRUE(p.confine >= 0 && p.confine <= 3) << at;
            EXPECT_LT(p.min, p.max) << at;
            // The default has to lie in range for inputs only; for results the second operand
            // makes the check pass.
            EXPECT_TRUE(Accepts(p.confine, p.min, p.max, p.def) || !input) << at;
            // A result parameter must have no suggested values at all, so any value found for one
            // fails.
            for (double v : Values(id, p.cat, p.sub))
                EXPECT_TRUE(input && Accepts(p.confine, p.min, p.max, v)) << at << " value " << v;
        }
    }
}

TEST_F(MomentUnits, ValueListsCoverTheStartChoices)
{
    // The editor starts each input on a value picked by position; the hollow cylinder starts with d1 > d2.
    const QMap<int, int> needed = {{100, 1}, {101, 5}, {102, 2}, {103, 2}, {104, 3},
                                   {105, 5}, {106, 1}, {107, 4}, {108, 1}, {109, 5}};
    // The number is the least list length, so 5 means that index 4 can be read. Each unit is
    // checked because it has its own list.
    for (auto it = needed.begin(); it != needed.end(); ++it)
        for (const MPop &p : MomentRows(QString("ParaId=%1").arg(it.key())))
            EXPECT_GE(int(Values(it.key(), p.cat, p.sub).size()), it.value()) << it.key() << " unit " << p.sub;
    for (const MPop &p : MomentRows("ParaId=101")) {
        const auto d1 = Values(101, p.cat, p.sub), d2 = Values(102, p.cat, p.sub);
        // Guards the two index accesses below: the fifth smallest d1 is compared with the second
        // smallest d2.
        ASSERT_TRUE(d1.size() > 4 && d2.size() > 1);
        EXPECT_GT(d1[4], d2[1]) << "unit " << p.sub;
    }
}

TEST_F(MomentUnits, SchemesNameUnitsOfTheLibrary)
{
    QMap<int, QSet<QPair<int, int>>> units; // scheme item -> units of its parameters
    // Integer division folds the input parameters into one scheme item: 100 to 109 all give item
    // 10. A result parameter, from 1000 up, is its own item.
    for (const MPop &p : MomentRows("1=1"))
        units[p.para < 1000 ? p.para / 10 : p.para] << qMakePair(p.cat, p.sub);
    QSet<int> schemes;
    for (const QSqlRecord &r : Rows("select SchemeID from UnitSchemeMaster"))
        schemes << r.value(0).toInt();
    const auto rows = Rows("select SchemeID,ItemID,SeriesID,UnitCategoryID,SubUnitCategoryID from UnitSchemeDetail_Moment");
    ASSERT_FALSE(rows.empty());
    for (const QSqlRecord &r : rows) {
        const int item = r.value(1).toInt();
        EXPECT_TRUE(schemes.contains(r.value(0).toInt())) << "scheme " << r.value(0).toInt();
        EXPECT_EQ(r.value(2).toInt(), 3) << "item " << item;
        // An item missing from the map gives an empty set here, so an unknown item fails like a
        // wrong unit.
        EXPECT_TRUE(units.value(item).contains({r.value(3).toInt(), r.value(4).toInt()})) << "item " << item;
    }
    EXPECT_TRUE(Rows("select * from Moment").empty()) << "the part list starts empty";
}
