// The queries that read the unit tables, as the unit managers and settings pages write them.
#include "TestSupport.h"
#include "test_UnitsDb.h"

#include <gtest/gtest.h>

using namespace unitsdb;

namespace {

// Runs the loading and settings queries on the database and checks that they succeed and find the
// rows they need. Units reduces a result to a set of parameter unit keys, so results of different
// queries can be compared whatever their order or repetition. The two loading tests join the keys
// of the parameters with and without value lists and compare them with the whole table. The
// settings test feeds the result of one query into the next, from models to parameters to units.
class UnitQueries : public DbTest {};

// (ParaId, category, sub unit) of every row of a result.
QSet<QString> Units(const std::vector<QSqlRecord> &rows, int first = 0)
{
    // The three key columns must stand side by side, starting at the given index: 0 for most
    // selects here, 1 where SeriesID comes first. The join repeats a unit once per suggested
    // value, and the set folds these repeats into one key such as "101/3/0".
    QSet<QString> out;
    for (const QSqlRecord &r : rows)
        out << QString("%1/%2/%3").arg(r.value(first).toInt()).arg(r.value(first + 1).toInt()).arg(r.value(first + 2).toInt());
    return out;
}

} // namespace

TEST_F(UnitQueries, UnitManagerLoadsEveryParameterUnit)
{
    // Rows writes this only on failure and does not clear it, so after one failed query the later
    // checks in this test fail as well. The first message reported is the one to look at.
    QString err;
    const auto cats = Rows("select UnitCategoryId,SubUnitCategoryId,UnitName,MultiPlier,AddNum from UnitCategory "
                           "order by UnitCategoryId,SubUnitCategoryId", &err);
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    EXPECT_GT(cats.size(), 50u);

    // An inner join: a parameter unit of ParaType 0 without a CommonValue row in the same language
    // drops out of the result. That loss shows up in the set comparison below.
    const auto withValues = Rows(
        "select A.ParaId,A.UnitCategoryID,A.SubUnitCategoryID,A.IsDefaultUnit,A.Avail_DecPoint,A.InputMin,A.InputMax,"
        "A.LanId,A.DefNum,B.NumPopData from ParaInfo as A,CommonValue as B where ParaType=0 and A.ParaId=B.ParaId and "
        "A.UnitCategoryID=B.UnitCategoryID and A.SubUnitCategoryID=B.SubUnitCategoryID and A.LanId=B.LanId and "
        "A.LanId=1033 order by A.ParaId,A.UnitCategoryID,A.SubUnitCategoryID,B.NumPopData", &err);
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    // Parameters of ParaType 1 are read without the join, so they need no suggested values to be
    // loaded.
    const auto without = Rows("select ParaId,UnitCategoryID,SubUnitCategoryID,IsDefaultUnit,Avail_DecPoint,InputMin,"
                              "InputMax,LanId,DefNum from ParaInfo where ParaType=1 and LanId=1033 "
                              "order by ParaId,UnitCategoryID,SubUnitCategoryID", &err);
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    QSet<QString> loaded = Units(withValues) + Units(without);
    // The right side filters neither language nor ParaType. A unit that exists only in another
    // language, or has a ParaType other than 0 and 1, therefore fails here too.
    EXPECT_EQ(loaded, Units(Rows("select ParaId,UnitCategoryID,SubUnitCategoryID from ParaInfo")));

    // Chart scaling and tick spacing read the first row of their parameter.
    const auto mul = Rows("select U.MultiPlier from ParaInfo P,UnitCategory U where ParaID=320 and ParaType=1 and "
                          "U.UnitCategoryID=P.UnitCategoryID  and U.SubUnitCategoryID=P.SubUnitCategoryID");
    // Exactly one row makes "the first row" unambiguous and guards the index below.
    ASSERT_EQ(mul.size(), 1u);
    EXPECT_EQ(mul[0].value(0).toDouble(), 1.0);
    EXPECT_EQ(Rows("select Avail_DecPoint from ParaInfo where ParaID=310 and ParaType=1").size(), 1u);
}

TEST_F(UnitQueries, LibraryLoadsEveryParameterUnit)
{
    QString err;
    const auto general = Rows("select ParaId,UnitCategoryID,SubUnitCategoryID,IsDefaultUnit,Avail_DecPoint,InputMin,"
                              "InputMax,LanId,DefNum, Confine from ParaInfo_Moment where ParaType=1 and LanId=1033 "
                              "order by ParaId,UnitCategoryID,SubUnitCategoryID", &err);
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    // The series number is part of the join as well, so values of another series cannot stand in
    // for missing ones.
    const auto series = Rows(
        "select A.SeriesID,A.ParaId,A.UnitCategoryID,A.SubUnitCategoryID,A.IsDefaultUnit,A.Avail_DecPoint,A.InputMin,"
        "A.InputMax,A.Confine,A.LanId,A.DefNum,B.NumPopData from ParaInfo_Moment as A,CommonValue_Moment as B where "
        "ParaType=0 and A.ParaId=B.ParaId and A.UnitCategoryID=B.UnitCategoryID and "
        "A.SubUnitCategoryID=B.SubUnitCategoryID and A.LanId=B.LanId and A.SeriesID=B.SeriesID and A.LanId=1033 and "
        "A.SeriesID=3 order by A.ParaId,A.UnitCategoryID,A.SubUnitCategoryID,B.NumPopData", &err);
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    // The series select begins with SeriesID, which moves ParaId to column 1.
    EXPECT_EQ(Units(general) + Units(series, 1),
              Units(Rows("select ParaId,UnitCategoryID,SubUnitCategoryID from ParaInfo_Moment")));
    EXPECT_FALSE(Rows("Select * from UnitSchemeDetail_Moment").empty());
}

TEST_F(UnitQueries, SettingsPagesFindTheirRows)
{
    QString err;
    const auto models = Rows("SELECT ModelID, ItemTag FROM ModelMaster WHERE ItemTag<>0  ORDER BY OrderID", &err);
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    // The parameter query of every model of the value-list page lists something.
    const QMap<int, QString> lists = {
        {5, "(ParaID = 131) OR (ParaID = 132) OR (ParaID = 112) OR (ParaID = 113) OR (ParaID = 114) OR "
            "((ParaID >= 600) AND (ParaID <= 608))"},
        {6, "(ParaID >= 620) AND (ParaID <= 628)"},
        {7, "(ParaID >= 630) AND (ParaID <= 638)"},
        {8, "((ParaID > 4000) or (ParaID=135)) and (ParaID <> 4016) AND (ParaID <> 4020) AND (ParaID <> 4021) AND "
            "(ParaID <> 4022) AND (ParaID <> 4041)"},
        {9, "(ParaID>639) AND (ParaID < 660)"},
        {10, "(ParaID<410) AND (ParaID > 350)"},
        {11, "(ParaID<360) AND (ParaID <> 101) AND (ParaID <> 102) AND (ParaID <> 109) AND (ParaID <> 111) AND "
             "(ParaID <> 112) AND  (ParaID <> 113) AND (ParaID <> 114) AND (ParaID <> 135) AND  (ParaID <> 131) AND "
             "(ParaID <> 132)"},
        {12, "(ParaID<450) AND (ParaID>409) AND (ItemTag<>0) "},
    };
    for (const QSqlRecord &m : models) {
        const int id = m.value(0).toInt();
        // These two models have no entry in the map above. Any other listed model without one
        // stops the test at the next line.
        if (id == 1 || id == 3)
            continue;
        ASSERT_TRUE(lists.contains(id)) << "model without a parameter query: " << id;
        // The condition is the whole where clause, so the top-level "OR" of model 5 needs no outer
        // parentheses. Model 10, for example, covers the ids 351 to 409.
        const auto paras = Rows("SELECT ParaID, ItemTag FROM CommonValueDis WHERE " + lists[id], &err);
        EXPECT_TRUE(err.isEmpty()) << err.toStdString();
        EXPECT_GE(paras.size(), 5u) << "model " << id;
        for (const QSqlRecord &p : paras) {
            const auto units = Rows("SELECT A.UnitCategoryID, A.SubUnitCategoryID, A.InputMin, A.InputMax, B.UnitName, "
                                    "B.UnitNameExt FROM ParaInfo A, UnitCategory B WHERE (A.ParaID=" +
                                    p.value(0).toString() + ") AND (A.UnitCategoryID=B.UnitCategoryID) AND "
                                    "(A.SubUnitCategoryID=B.SubUnitCategoryID)");
            // The inner join gives no row when the parameter has no ParaInfo entry or when none of
            // its units exists in UnitCategory.
            EXPECT_FALSE(units.empty()) << "parameter " << p.value(0).toInt();
        }
    }
    // The scheme page's details for the standard scheme and the wizard.
    const auto scheme = Rows("SELECT SchemeID, SchemeName, Memol FROM UnitSchemeMaster", &err);
    // The first scheme returned is taken as the standard one, so there must be one before it is
    // indexed below.
    ASSERT_FALSE(scheme.empty()) << err.toStdString();
    // Model and item together identify a detail, so both are joined; the item number alone could
    // pair rows of different models.
    const auto details = Rows(
        "SELECT a.SchemeID, a.ModelID, a.ItemID, a.UnitCategoryID, a.SubUnitCategoryID, b.ItemName AS ItemName , "
        "b.ItemTag FROM UnitSchemeDetail AS a, ModelDetail AS b WHERE (a.ItemID=b.ItemID) AND (a.SchemeID=" +
        scheme[0].value(0).toString() + ") AND (b.ModelID=a.ModelID) and (b.ModelID=1) ORDER BY a.SchemeID, "
        "a.ModelID, a.ItemID", &err);
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    // An exact count, because the inner join silently drops a detail whose item is not in
    // ModelDetail.
    EXPECT_EQ(details.size(), 23u);
}
