/*
 * Tests the list of parts by itself, without the editor. Rows are filled by column name, and the
 * tests look at the signed totals, at copying and deleting ticked rows, and at the XML exchange
 * file in both directions. Reading must replace the list as a whole or, on failure, leave it as it
 * was. That second rule is tried with broken markup, a missing file and numbers that are not
 * finite.
 */
#include "UMomentList.h"

#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Appends one row the way the editor would, with sign text and flags in agreement, and returns its
// index so that a test can change single columns afterwards.
int addPart(TMomentList &list, bool plus, double m, double I, bool ticked = false)
{
    const int r = list.AppendRow();
    list.SetValue(r, "NO", r + 1);
    list.SetValue(r, "Check", ticked);
    list.SetValue(r, "JiaJian", plus ? "+" : "-");
    list.SetValue(r, "Rb_Jia_Checked", plus);
    list.SetValue(r, "Rb_Jian_Checked", !plus);
    list.SetValue(r, "Result_m", m);
    list.SetValue(r, "Result_I", I);
    return r;
}

TEST(MomentList, TotalsFollowTheSignFlag)
{
    TMomentList list;
    // Starting from -1 shows that Totals writes 0 for an empty list and does not leave its
    // arguments alone.
    double m = -1, I = -1;
    list.Totals(m, I);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(I, 0);
    addPart(list, true, 2, 0.5);
    const int hole = addPart(list, false, 0.5, 0.1);
    // The text sign does not count, the flag does.
    list.SetValue(hole, "JiaJian", "+");
    // Even with "+" as its text the second row is subtracted: 2 - 0.5 = 1.5 and 0.5 - 0.1 = 0.4.
    list.Totals(m, I);
    EXPECT_DOUBLE_EQ(m, 1.5);
    EXPECT_DOUBLE_EQ(I, 0.4);
}

TEST(MomentList, CopyAndDeleteWorkOnTickedRowsAndRenumber)
{
    TMomentList list;
    addPart(list, true, 1, 0.1, true);
    addPart(list, true, 2, 0.2, false);
    addPart(list, true, 3, 0.3, true);
    // Gives a source row an ID so that the check below can tell a copied ID from an empty one.
    list.SetValue(0, "ID", 17);
    list.CopyTickedRows();
    // Three rows plus copies of the two ticked ones; the copies follow at rows 3 and 4 in the
    // order of their sources.
    ASSERT_EQ(list.RowCount(), 5);
    EXPECT_EQ(list.Number(3, "Result_m"), 1);
    EXPECT_EQ(list.Number(4, "Result_m"), 3);
    EXPECT_FALSE(list.Flag(3, "Check"));
    EXPECT_TRUE(list.Value(3, "ID").isNull());   // the first column is not copied
    EXPECT_EQ(list.Number(4, "NO"), 5);
    EXPECT_EQ(list.TickedCount(), 2);             // the sources stay ticked

    // Takes out rows 0 and 2, which are still ticked. What remains has the masses 2, 1 and 3,
    // numbered anew from 1.
    list.DeleteTickedRows();
    ASSERT_EQ(list.RowCount(), 3);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(list.Number(r, "NO"), r + 1);
    EXPECT_EQ(list.Number(0, "Result_m"), 2);
}

TEST(MomentList, ExchangeFileRoundTripKeepsNumbersAndTexts)
{
    TMomentList list;
    const int r = addPart(list, false, 0.024661502695, 2.342842756025e-05);
    // Angle brackets, ampersand and quotes would break the XML if they were written without
    // escaping.
    list.SetValue(r, "bName", "Bore <20> & \"key\"");
    list.SetValue(r, "XingZhuangIndex", 4);
    list.SetValue(r, "I", 30.0);
    list.SetValue(r, "d1", 20.0);
    list.SetValue(r, "CaiZhi", "Steel");
    QTemporaryDir dir;
    const QString file = dir.filePath("Momenttemp.XML");
    ASSERT_TRUE(list.SaveXml(file));

    TMomentList back;
    ASSERT_TRUE(back.LoadXml(file));
    ASSERT_EQ(back.RowCount(), 1);
    EXPECT_EQ(back.Value(0, "bName").toString(), "Bore <20> & \"key\"");
    // Compared exactly, not nearly: the file has to carry enough digits to give back the same
    // double.
    EXPECT_EQ(back.Number(0, "Result_m"), 0.024661502695);
    EXPECT_EQ(back.Number(0, "Result_I"), 2.342842756025e-05);
    EXPECT_EQ(back.Number(0, "I"), 30.0);
    EXPECT_FALSE(back.Flag(0, "Rb_Jia_Checked"));
    EXPECT_TRUE(back.Flag(0, "Rb_Jian_Checked"));
    EXPECT_TRUE(back.Value(0, "d2").isNull());   // unused columns stay empty
    EXPECT_EQ(back.Value(0, "XingZhuangIndex").toInt(), 4);
}

TEST(MomentList, EmptyListFileReadsBackEmpty)
{
    TMomentList list;
    QTemporaryDir dir;
    const QString file = dir.filePath("Momenttemp.XML");
    ASSERT_TRUE(list.SaveXml(file));
    TMomentList back;
    // The target holds a row beforehand, to show that loading replaces the list and does not
    // append to it.
    addPart(back, true, 1, 1);
    ASSERT_TRUE(back.LoadXml(file));
    EXPECT_TRUE(back.IsEmpty());
}

// A record set saved with pending changes: inserted rows, an update with its
// original values and a deleted row.
TEST(MomentList, ReadsPendingInsertsAndUpdatesSkipsDeletes)
{
    const QString text = R"(<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'
	xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'
	xmlns:rs='urn:schemas-microsoft-com:rowset'
	xmlns:z='#RowsetSchema'>
<s:Schema id='RowsetSchema'>
	<s:ElementType name='row' content='eltOnly' rs:updatable='true'>
		<s:AttributeType name='ID' rs:number='1'><s:datatype dt:type='int'/></s:AttributeType>
		<s:AttributeType name='NO' rs:number='2'><s:datatype dt:type='int'/></s:AttributeType>
		<s:AttributeType name='Result_m' rs:number='3'><s:datatype dt:type='float'/></s:AttributeType>
		<s:AttributeType name='Rb_Jia_Checked' rs:number='4'><s:datatype dt:type='boolean'/></s:AttributeType>
		<s:extends type='rs:rowbase'/>
	</s:ElementType>
</s:Schema>
<rs:data>
	<z:row ID='1' NO='1' Result_m='1.5' Rb_Jia_Checked='True'/>
	<rs:insert>
		<z:row NO='2' Result_m='2.25' Rb_Jia_Checked='True'/>
	</rs:insert>
	<rs:update>
		<rs:original><z:row ID='3' NO='3' Result_m='9' Rb_Jia_Checked='True'/></rs:original>
		<z:row Result_m='0.5' Rb_Jia_Checked='False'/>
	</rs:update>
	<rs:delete><z:row ID='4' NO='4' Result_m='7' Rb_Jia_Checked='True'/></rs:delete>
</rs:data>
</xml>)";
    TMomentList list;
    ASSERT_TRUE(list.FromXml(text));
    // The plain row, the inserted one and the updated one; the deleted row is left out.
    ASSERT_EQ(list.RowCount(), 3);
    double m = 0, I = 0;
    list.Totals(m, I);
    // The updated row counts with its new values only: mass 0.5 in place of 9, and a False flag
    // that turns it into a subtraction, giving 3.25.
    EXPECT_DOUBLE_EQ(m, 1.5 + 2.25 - 0.5);
    EXPECT_GE(list.ColumnIndex("bName"), 0);   // the editor's columns are added
}

TEST(MomentList, DamagedFileLeavesTheList)
{
    TMomentList list;
    addPart(list, true, 1, 1);
    // Three ways to fail: markup that breaks off, well-formed XML with the wrong root, and a file
    // that does not exist.
    EXPECT_FALSE(list.FromXml("<xml><rs:data"));
    EXPECT_FALSE(list.FromXml("<other/>"));
    EXPECT_FALSE(list.LoadXml("/nonexistent/Momenttemp.XML"));
    EXPECT_EQ(list.RowCount(), 1);
}

// A list whose mass is "nan" and moment "inf" made totals of NaN kg and
// infinite kg m2: it is refused, and the list keeps what it held.
TEST(MomentList, MomentListNanTotalIsRefused)
{
    QFile f(QStringLiteral(CRV_SOURCE_DIR "/tests/hostile-files/moment-list-nan-total.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    TMomentList list;
    addPart(list, true, 1, 1);
    double m0 = 0, I0 = 0;
    // Totals taken before the attempt, to compare with those after it; the row count alone would
    // not show a changed value.
    list.Totals(m0, I0);
    QString error;
    EXPECT_FALSE(list.FromXml(text, &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_EQ(list.RowCount(), 1);
    double m = 0, I = 0;
    list.Totals(m, I);
    EXPECT_EQ(m, m0);
    EXPECT_EQ(I, I0);
    // Found by fuzzing: the mass column missing from the file's schema is
    // added as the editor's own and took the row's "nan" unchecked.
    QFile found(QStringLiteral(CRV_SOURCE_DIR "/tests/hostile-files/moment-list-nan-in-added-column.xml"));
    ASSERT_TRUE(found.open(QIODevice::ReadOnly));
    EXPECT_FALSE(list.FromXml(QString::fromUtf8(found.readAll())));
    EXPECT_EQ(list.RowCount(), 1);
    // The same list with finite numbers reads.
    QString sound = text;
    sound.replace(QStringLiteral("\"nan\""), QStringLiteral("\"2\"")).replace(QStringLiteral("\"inf\""), QStringLiteral("\"0.5\""));
    // Shows that the refusal came from the two values and not from something else in the file.
    ASSERT_TRUE(list.FromXml(sound, &error)) << error.toStdString();
    list.Totals(m, I);
    EXPECT_TRUE(std::isfinite(m) && std::isfinite(I));
}

} // namespace
