// Screens, their scheme items and the unit schemes.
#include "TestSupport.h"
#include "test_UnitsDb.h"

#include <gtest/gtest.h>

using namespace unitsdb;

namespace {

// Checks the scheme tables against a list of screen items kept in a test data file. SchemeItems
// reads that list as model, item and parameter, and AllParaUnits collects the units each parameter
// offers with its default. The first test compares the list with ModelDetail in both directions.
// The second follows each scheme's details to the parameter and checks that the chosen unit is one
// it offers.
struct Item {
    int model, item, para;
};

// Fields are taken by position and further words on a line are ignored. A missing or non-numeric
// field becomes 0 instead of failing here, so it shows up only in the lookups of the tests.
std::vector<Item> SchemeItems()
{
    std::vector<Item> items;
    for (const QString &line : DataLines("scheme_items.txt")) {
        const QStringList f = line.split(' ', Qt::SkipEmptyParts);
        items.push_back({f.value(0).toInt(), f.value(1).toInt(), f.value(2).toInt()});
    }
    return items;
}

// (category, sub unit) pairs a parameter offers, and its default unit.
struct ParaUnits {
    QSet<QPair<int, int>> units;
    // Stays 0/0 when no row has IsDefaultUnit 1; with several such rows the last one read wins.
    QPair<int, int> def;
};

QMap<int, ParaUnits> AllParaUnits()
{
    QMap<int, ParaUnits> out;
    for (const QSqlRecord &r :
         Rows("select ParaId,UnitCategoryID,SubUnitCategoryID,IsDefaultUnit from ParaInfo where LanId=1033")) {
        const QPair<int, int> u{r.value(1).toInt(), r.value(2).toInt()};
        out[r.value(0).toInt()].units << u;
        if (r.value(3).toInt() == 1)
            out[r.value(0).toInt()].def = u;
    }
    return out;
}

class UnitSchemes : public DbTest {};

} // namespace

TEST_F(UnitSchemes, ScreensListTheirItemsWithDefaultUnits)
{
    const auto items = SchemeItems();
    // An unreadable data file gives an empty list, which would let the loops below pass without
    // checking anything.
    ASSERT_GT(items.size(), 150u);
    const auto paras = AllParaUnits();

    // Both settings pages list the models with ItemTag <> 0; the value-list page needs 2..12 but 4.
    QSet<int> listed;
    for (const QSqlRecord &r : Rows("select ModelID from ModelMaster where ItemTag<>0 order by OrderID"))
        listed << r.value(0).toInt();
    for (int m : {1, 3, 5, 6, 7, 8, 9, 10, 11, 12})
        EXPECT_TRUE(listed.contains(m)) << "model " << m;

    QSet<QPair<int, int>> expected;
    for (const Item &it : items) {
        expected << qMakePair(it.model, it.item);
        const auto rows = Rows(QString("select DefUnitCategoryID,DefSubUnitCategoryID from ModelDetail "
                                       "where ModelID=%1 and ItemID=%2").arg(it.model).arg(it.item));
        // Covers both a missing and a doubled item, and guards the row index below.
        ASSERT_EQ(rows.size(), 1u) << "model " << it.model << " item " << it.item;
        // Needed before the lookup, since indexing the const map with an unknown parameter would
        // give an empty entry with default 0/0.
        ASSERT_TRUE(paras.contains(it.para)) << it.para;
        EXPECT_EQ(qMakePair(rows[0].value(0).toInt(), rows[0].value(1).toInt()), paras[it.para].def)
            << "default unit of model " << it.model << " item " << it.item;
    }
    // The reverse direction: the loop above finds items missing from ModelDetail, this one finds
    // rows that the data file does not know.
    for (const QSqlRecord &r : Rows("select ModelID, ItemID from ModelDetail"))
        EXPECT_TRUE(expected.contains(qMakePair(r.value(0).toInt(), r.value(1).toInt())))
            << "unknown item " << r.value(0).toInt() << "/" << r.value(1).toInt();
}

TEST_F(UnitSchemes, EveryDetailResolvesToAUnitOfItsParameter)
{
    const auto items = SchemeItems();
    const auto paras = AllParaUnits();
    const auto schemes = Rows("select SchemeID from UnitSchemeMaster");
    // One standard scheme and at least one other are needed for the comparison at the end.
    ASSERT_GE(schemes.size(), 2u);
    // The standard scheme is the first row returned, not a fixed id.
    const int standard = schemes[0].value(0).toInt();

    for (const QSqlRecord &s : schemes) {
        const int scheme = s.value(0).toInt();
        QMap<QPair<int, int>, QPair<int, int>> detail; // (model, item) -> unit
        for (const QSqlRecord &r : Rows(QString("select ModelID,ItemID,UnitCategoryID,SubUnitCategoryID "
                                                "from UnitSchemeDetail where SchemeID=%1").arg(scheme)))
            detail[{r.value(0).toInt(), r.value(1).toInt()}] = {r.value(2).toInt(), r.value(3).toInt()};
        // Catches details for items outside the list; the loop below catches the missing ones.
        // Repeated rows for one model and item count once, as the later row replaces the earlier.
        EXPECT_EQ(detail.size(), qsizetype(items.size())) << "scheme " << scheme;
        for (const Item &it : items) {
            const auto found = detail.constFind({it.model, it.item});
            // A missing row makes the screen bind the previous item's unit.
            ASSERT_NE(found, detail.cend()) << "scheme " << scheme << " model " << it.model << " item " << it.item;
            EXPECT_TRUE(paras[it.para].units.contains(*found))
                << "scheme " << scheme << " model " << it.model << " item " << it.item << " parameter " << it.para
                << " unit " << found->first << "/" << found->second;
            // Other schemes may choose any offered unit, only the standard one must keep the
            // defaults.
            if (scheme == standard) {
                EXPECT_EQ(*found, paras[it.para].def) << "standard scheme, model " << it.model << " item " << it.item;
            }
        }
    }
    // Another scheme really differs from the standard one.
    const auto differing = Rows(QString("select count(*) from UnitSchemeDetail a join UnitSchemeDetail b on "
                                        "a.ModelID=b.ModelID and a.ItemID=b.ItemID and b.SchemeID=%1 where "
                                        "a.SchemeID<>%1 and a.SubUnitCategoryID<>b.SubUnitCategoryID").arg(standard));
    // A count gives one row even when it is 0, so no row means that the query failed.
    ASSERT_EQ(differing.size(), 1u);
    // The count runs over all other schemes together and looks at the sub unit only, not at the
    // category.
    EXPECT_GT(differing[0].value(0).toInt(), 50);
}
