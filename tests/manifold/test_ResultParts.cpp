/*
 * Checks the path from a raw trend buffer to the result screen. A hand-made buffer holding all
 * stations is reduced to one station's trend in SI units, then the same kind of buffer is drawn on
 * two charts and read back through the series. The remaining tests build result columns and check
 * their object names, shown values, right-hand shape and the tags that tie each box to its unit
 * button.
 */
#include "ManifoldFixture.h"

#include "UComponentUnit.h"
#include "UListPanel.h"
#include "UResultCharts.h"
#include "UStationTrend.h"

#include <QChartView>
#include <QLineEdit>
#include <QLineSeries>
#include <QTest>

namespace {

// Two trend records; station s gets time 0.1 r, 10 r mm, 200 r mm/s, 3 r m/s2,
// 0.4 / 0.2 MPa; every other station garbage.
QByteArray TwoRecords(int s)
{
    QByteArray out(2 * kSirqTrendRecordSize, '\0');
    for (int r = 0; r < 2; ++r) {
        char *rec = out.data() + r * kSirqTrendRecordSize;
        // Every slot of the six blocks starts as 999, so reading a wrong station or block gives a
        // value that cannot pass for the right one.
        for (int i = 0; i < 6 * kSirqMaxCylinders; ++i)
            WriteLE<double>(rec, std::size_t(i) * 8, 999.0);
        const double values[6] = {0.1 * (r + 1), 10.0 * (r + 1), 200.0 * (r + 1), 3.0 * (r + 1), 0.4, 0.2};
        // Values lie block by block, one double per station in each block, so quantity b of
        // station s is double number b * kSirqMaxCylinders + s.
        for (int b = 0; b < 6; ++b)
            WriteLE<double>(rec, std::size_t(b * kSirqMaxCylinders + s) * 8, values[b]);
    }
    return out;
}

}  // namespace

TEST(StationTrend, TakesTheStationsColumnInSiUnits)
{
    const QByteArray t = StationTrend(TwoRecords(7), 7);
    ASSERT_EQ(t.size(), 2 * 48);
    // The second record has r = 1: 20 mm becomes 0.02 m, 400 mm/s becomes 0.4 m/s and 0.4 MPa
    // becomes 400000 Pa. Output records are six doubles, so this one starts at byte 48.
    const double second[6] = {0.2, 0.02, 0.4, 6.0, 400000.0, 200000.0};
    for (int b = 0; b < 6; ++b)
        EXPECT_DOUBLE_EQ(ReadLE<double>(t.constData(), std::size_t(48 + 8 * b)), second[b]) << b;
    EXPECT_TRUE(StationTrend(TwoRecords(7), 20).isEmpty());
    // 1500 bytes end inside the second record, which is dropped, leaving 48 bytes for the first.
    EXPECT_EQ(StationTrend(TwoRecords(7).left(1500), 7).size(), 48) << "whole records only";
}

using ManifoldResultParts = ManifoldFixture;

TEST_F(ManifoldResultParts, ChartsShowTheChosenStation)
{
    QChartView top, down;
    SetUpResultChart(&top, true);
    SetUpResultChart(&down, false);
    FillTrendCharts(&top, &down, 3, TwoRecords(3));
    auto *speed = qobject_cast<QXYSeries *>(top.chart()->series().value(tsSpeed));
    auto *displace = qobject_cast<QXYSeries *>(down.chart()->series().value(dsDisplace));
    ASSERT_TRUE(speed && displace);
    ASSERT_EQ(speed->count(), 2);
    // The chart holds values in the displayed unit; the multiplier takes them back to mm/s, where
    // the second record is 200 * 2 = 400.
    EXPECT_NEAR(speed->at(1).y() * GetParaMultiplier(cpVelocity, "1"), 400.0, 1e-9);
    EXPECT_NEAR(displace->at(0).y() * GetParaMultiplier(cpDisplace, "1"), 10.0, 1e-9);
    // An empty trend must empty the series already on the chart, not leave the last curve
    // standing.
    FillTrendCharts(&top, &down, 3, QByteArray());
    EXPECT_EQ(speed->count(), 0);
}

TEST_F(ManifoldResultParts, ResultColumnShowsValuesInItsUnits)
{
    QWidget owner;
    TListPanel column(&owner, false, 4, 0, 0);
    EXPECT_EQ(column.Panel->objectName(), "PLResult_4");
    EXPECT_EQ(column.Edits[0]->objectName(), "Edt4_1");
    EXPECT_EQ(column.Buttons[9]->objectName(), "Btn4_10");
    // The owner is never shown, so plain isVisible would be false for everything; isVisibleTo asks
    // only about the shape's own state.
    EXPECT_FALSE(column.ShapeRight->isVisibleTo(column.Panel));
    column.SetValue(0, 0.123456);
    // The button keeps the unrounded number, while the box shows formatted text.
    EXPECT_EQ(column.Buttons[0]->CurNum, 0.123456);
    EXPECT_FALSE(column.Edits[0]->text().isEmpty());
    EXPECT_TRUE(column.Edits[0]->text().startsWith("0.12")) << column.Edits[0]->text().toStdString();
    EXPECT_FALSE(column.Buttons[0]->text().isEmpty()) << "unit caption";
    column.SetRightShape(true);
    EXPECT_TRUE(column.ShapeRight->isVisibleTo(column.Panel));
}

// Each box finds its unit button by the button's place among the form's
// components; the column works those places out from its own.
TEST_F(ManifoldResultParts, ResultColumnBoxesNameTheirButtonsPlaceInTheForm)
{
    // Boxes ahead of the columns, beside them on the page and after them shift the places, so a
    // tag counted only within the column would fail.
    QWidget form;
    auto *before = new QFrame(&form);
    new QLineEdit(before);
    new QLineEdit(before);
    auto *page = new QFrame(&form);
    new QLineEdit(page);
    TListPanel first(page, false, 1, 0, 0);
    TListPanel second(page, true, 2, 0, 100);
    new QLineEdit(&form);
    for (const TListPanel *column : {&first, &second})
        for (int k = 0; k < TListPanel::kRows; ++k)
            EXPECT_EQ(GetTag(column->Edits[std::size_t(k)]), ComponentIndex(&form, column->Buttons[std::size_t(k)]))
                << column->Panel->objectName().toStdString() << " row " << k;
    // Made without a form, the column is its own.
    TListPanel alone(nullptr, false, 3, 0, 0);
    EXPECT_EQ(GetTag(alone.Edits[4]), ComponentIndex(alone.Panel, alone.Buttons[4]));
}
