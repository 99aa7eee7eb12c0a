/*
 * Checks TClientDataSet on a small packet built in memory, without a database: the cursor, typed
 * field reads, filters and Locate. Each test loads its own data set from the same four rows, and
 * the expected names follow from those rows. A filter is set as text with SetFilter and takes
 * effect while filtering is on.
 */
#include "UClientDataSet.h"
#include "UNumberText.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {
// The rows share key values so that one condition alone often matches several: SchemeID=1 and
// ItemID=2 fits both "a" and "d". The third row carries a quote in its name and a null Area for
// the special cases.
TDataPacket Scheme()
{
    TDataPacket p;
    p.Fields = {{"SchemeID", 'I'}, {"ModelID", 'I'}, {"ItemID", 'I'}, {"Name", 'S'}, {"Area", 'F'}};
    p.Rows = {
        {1, 3, 2, QString("a"), 1.5},
        {1, 3, 5, QString("b"), 2.0},
        {2, 3, 2, QString("it's"), QVariant()},
        {1, 4, 2, QString("d"), 0.25},
    };
    return p;
}

// Leaves the cursor at the end, so a caller that reads fields afterwards has to call First again.
QStringList Names(TClientDataSet &ds)
{
    QStringList out;
    for (ds.First(); !ds.Eof(); ds.Next())
        out << ds.FieldByName("name").AsString();
    return out;
}
} // namespace

TEST(ClientDataSet, CursorAndFieldsByNameIgnoringCase)
{
    TClientDataSet ds;
    EXPECT_TRUE(ds.Eof());
    ds.SetData(Scheme());
    ASSERT_TRUE(ds.Active());
    EXPECT_EQ(ds.RecordCount(), 4);
    EXPECT_EQ(Names(ds), QStringList({"a", "b", "it's", "d"}));
    ds.First();
    EXPECT_EQ(ds.FieldByName("SCHEMEID").AsInteger(), 1);
    EXPECT_DOUBLE_EQ(ds.FieldByName("area").AsFloat(), 1.5);
    EXPECT_EQ(ds.FieldByName("Area").AsString(), "1.5");
    SetDecimalSeparator(',');
    EXPECT_EQ(ds.FieldByName("Area").AsString(), "1,5");
    ResetDecimalSeparator();
    ds.Next();
    ds.Next();
    // A null reads as 0 through AsFloat, so IsNull is what tells it from a stored zero.
    EXPECT_TRUE(ds.FieldByName("Area").IsNull());
    EXPECT_DOUBLE_EQ(ds.FieldByName("Area").AsFloat(), 0);
    EXPECT_THROW(ds.FieldByName("Missing"), EDataSetError);
    EXPECT_THROW(ds.FieldByName("Name").AsInteger(), EDataSetError);
    EXPECT_EQ(ds.FieldNames(), QStringList({"SchemeID", "ModelID", "ItemID", "Name", "Area"}));
    ds.Close();
    EXPECT_EQ(ds.RecordCount(), 0);
    EXPECT_THROW(ds.FieldByName("Name"), EDataSetError);
}

TEST(ClientDataSet, EmptyPacketIsNoData)
{
    TClientDataSet ds;
    ds.SetData(Scheme());
    // A packet without fields throws and also closes the set that was open; one with fields but no
    // rows, below, opens normally and its fields read as null.
    EXPECT_THROW(ds.SetData(TDataPacket()), EDataSetError);
    EXPECT_FALSE(ds.Active());
    EXPECT_THROW(ds.Open(), EDataSetError);

    TDataPacket noRows = Scheme();
    noRows.Rows.clear();
    ds.SetData(noRows);
    EXPECT_TRUE(ds.Active());
    EXPECT_TRUE(ds.Eof());
    EXPECT_TRUE(ds.FieldByName("Name").IsNull());
}

TEST(ClientDataSet, FilterForms)
{
    // In the fourth case "it's" drops out for its null Area, while "d" stays because 0.25 meets
    // the inclusive bound. In the fifth, "b" passes by ItemID 5 and "d" by ModelID 4.
    const struct
    {
        const char *filter;
        QStringList names;
    } cases[] = {
        {"SchemeID= 1 and ItemID= 2 and ModelID=3", {"a"}},
        {"SCHEMEID=1 AND ITEMID=2", {"a", "d"}},
        {"Name='it''s'", {"it's"}},
        {"Name<>'a' and Area>=0.25", {"b", "d"}},
        {"(ItemID = 5 OR ModelID = 4) and not SchemeID = 2", {"b", "d"}},
        {"Area<2", {"a", "d"}},          // null matches nothing
        {"ItemID=SchemeID+1", {}},       // not a form we read: see below
    };
    TClientDataSet ds;
    ds.SetData(Scheme());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.filter);
        if (QString(c.filter).contains('+')) {
            // Filtering is still on from the case before; it is turned off so that the refusal
            // comes from SetFiltered(true).
            ds.SetFiltered(false);
            ds.SetFilter(c.filter);
            EXPECT_THROW(ds.SetFiltered(true), EDataSetError);
            EXPECT_FALSE(ds.Filtered());
            continue;
        }
        ds.SetFilter(c.filter);
        ds.SetFiltered(true);
        EXPECT_EQ(Names(ds), c.names);
        EXPECT_EQ(ds.RecordCount(), c.names.size());
    }
    ds.SetFilter(QString());
    EXPECT_EQ(ds.RecordCount(), 4);
    EXPECT_TRUE(ds.Locate("name", QString("d")));
    EXPECT_EQ(ds.RecNo(), 4);
    EXPECT_FALSE(ds.Locate("Name", QString("zz")));
    EXPECT_EQ(ds.RecNo(), 4);
    // The cursor stands on row 4 and the match is row 2, so Locate also finds rows behind the
    // cursor.
    EXPECT_TRUE(ds.Locate("ItemID", 5));
    EXPECT_EQ(ds.FieldByName("Name").AsString(), "b");
    ds.SetFilter("Missing=1");
    EXPECT_THROW(ds.SetFiltered(true), EDataSetError);
}

// Filters nested beyond a sane depth are refused, not parsed into a stack
// overflow; ordinary nesting and long chains of conditions still work.
TEST(ClientDataSet, DeepFiltersAreRefused)
{
    TClientDataSet ds;
    ds.SetData(Scheme());
    // nested(2) gives "((ItemID=5))".
    auto nested = [](int n) { return QString(n, '(') + "ItemID=5" + QString(n, ')'); };
    const QString deep[] = {nested(100000), QString("not ").repeated(100000) + "ItemID=5"};
    for (const QString &filter : deep) {
        ds.SetFiltered(false);
        ds.SetFilter(filter);
        try {
            ds.SetFiltered(true);
            ADD_FAILURE() << "accepted: " << filter.left(40).toStdString();
        } catch (const EDataSetError &e) {
            // The message shows that the depth was refused, not some other error in the text.
            EXPECT_NE(std::string(e.what()).find("deeper than"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(ds.Filtered());
        EXPECT_EQ(ds.RecordCount(), 4);
    }
    ds.SetFilter(nested(100) + " and not not ItemID=5 or " + nested(50));
    ds.SetFiltered(true);
    EXPECT_EQ(Names(ds), QStringList({"b"}));
    QString chain = "ItemID=5";
    // The conditions alternate without nesting: "b" matches by ItemID 5, "d" by ModelID 4 together
    // with SchemeID 1.
    for (int i = 0; i < 100000; ++i)
        chain += i % 2 ? " and SchemeID=1" : " or ModelID=4";
    // Filtering stays on from the step above, so the new text applies without another
    // SetFiltered(true).
    ds.SetFilter(chain);
    EXPECT_EQ(Names(ds), QStringList({"b", "d"}));
}
