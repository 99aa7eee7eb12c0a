// The result charts: trend records to points in the units in use.
#include "SelDialogsFixture.h"
#include "UResultCharts.h"
#include "HostileFiles.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QTest>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

struct TrendRecord
{
    double Time, Displacement, Velocity, Acceleration, Pressure1, Pressure2;
};

QByteArray trendOf(const QList<TrendRecord> &records, int extraBytes = 0)
{
    QByteArray bytes;
    for (const TrendRecord &r : records)
        for (double v : {r.Time, r.Displacement, r.Velocity, r.Acceleration, r.Pressure1, r.Pressure2}) {
            char le[8];
            qToLittleEndian(v, le);
            bytes.append(le, 8);
        }
    bytes.append(QByteArray(extraBytes, '\x7f'));
    return bytes;
}

// n records, 1 ms apart, of a steady stroke.
QList<TrendRecord> steady(int n, double step = 0.001)
{
    QList<TrendRecord> records;
    for (int i = 0; i < n; ++i)
        records.append({i * step, i * 0.0001, 0.5, 10, 500000, 100000});
    return records;
}

QLineSeries *series(QChartView *view, int index)
{
    return qobject_cast<QLineSeries *>(view->chart()->series().at(index));
}

QValueAxis *axis(QChartView *view, Qt::Alignment a)
{
    for (QAbstractAxis *ax : view->chart()->axes())
        if (ax->alignment() == a)
            return qobject_cast<QValueAxis *>(ax);
    return nullptr;
}

} // namespace

class ResultChartsTest : public SelDialogsTest
{
protected:
    void makeCharts()
    {
        host.setObjectName(QStringLiteral("ChartHost"));
        host.resize(720, 520);
        auto *layout = new QVBoxLayout(&host);
        chartTop = new QChartView(&host);
        chartTop->setObjectName(QStringLiteral("ChartTop"));
        chartDown = new QChartView(&host);
        chartDown->setObjectName(QStringLiteral("ChartDown"));
        layout->addWidget(chartTop);
        layout->addWidget(chartDown);
        SetUpResultChart(chartTop, true);
        SetUpResultChart(chartDown, false);
    }

    QPointF point(TDownSeries s, int i) const { return series(chartDown, s)->at(i); }
    QPointF point(TTopSeries s, int i) const { return series(chartTop, s)->at(i); }

    QWidget host;
    QChartView *chartTop = nullptr;
    QChartView *chartDown = nullptr;
};

TEST_F(ResultChartsTest, WholeRecordsInTheDefaultUnits)
{
    start();
    makeCharts();
    ASSERT_EQ(chartTop->chart()->series().size(), 2);
    ASSERT_EQ(chartDown->chart()->series().size(), 3);
    EXPECT_EQ(series(chartTop, tsSpeed)->objectName(), QStringLiteral("SPEED"));
    EXPECT_EQ(series(chartDown, dsDisplace)->objectName(), QStringLiteral("DISPLACE"));
    EXPECT_EQ(series(chartTop, tsSpeed)->color(), QColor(Qt::red));
    EXPECT_EQ(series(chartDown, dsDisplace)->color(), QColor(Qt::black));
    EXPECT_EQ(series(chartDown, dsPressure1)->color(), QColor(Qt::blue));
    EXPECT_EQ(axis(chartTop, Qt::AlignLeft)->titleText(), QStringLiteral("Velocity(mm/s)"));
    EXPECT_EQ(axis(chartDown, Qt::AlignBottom)->titleText(), QStringLiteral("Time(s)"));

    // Five whole records and the start of a sixth.
    FillResultCharts(chartTop, chartDown, trendOf(steady(5), 20));
    for (QChartView *v : {chartTop, chartDown})
        for (QAbstractSeries *s : v->chart()->series())
            EXPECT_EQ(qobject_cast<QLineSeries *>(s)->count(), 5) << s->objectName().toStdString();
    EXPECT_DOUBLE_EQ(point(dsDisplace, 3).x(), 0.003);
    EXPECT_DOUBLE_EQ(point(dsDisplace, 3).y(), 0.3);     // mm
    EXPECT_DOUBLE_EQ(point(tsSpeed, 3).y(), 500);        // mm/s
    EXPECT_DOUBLE_EQ(point(tsAcceleration, 3).y(), 10);  // m/s2
    EXPECT_DOUBLE_EQ(point(dsPressure1, 3).y(), 0.5);    // MPa
    EXPECT_DOUBLE_EQ(point(dsPressure2, 3).y(), 0.1);
    // The axes take the points, the titles stay in the default units.
    EXPECT_DOUBLE_EQ(axis(chartDown, Qt::AlignBottom)->max(), 0.004);
    EXPECT_DOUBLE_EQ(axis(chartDown, Qt::AlignRight)->max(), 0.4);
    EXPECT_EQ(axis(chartDown, Qt::AlignRight)->titleText(), QStringLiteral("Displacement(mm)"));

    // Less than one record draws nothing.
    FillResultCharts(chartTop, chartDown, trendOf({}, 47));
    EXPECT_EQ(series(chartTop, tsSpeed)->count(), 0);
}

// A long trend (a smooth stroke, then a settled tail with a ripple far below
// a pixel and one pressure spike) is drawn with fewer points: every record
// lies within a 4,096th of its axis's range of the drawn line, and each
// series keeps its first, last, highest and lowest record.
TEST_F(ResultChartsTest, LongTrendIsDrawnWithThePointsThatShow)
{
    start();
    makeCharts();
    const double pi = std::numbers::pi;
    QList<TrendRecord> records;
    const int n = 2000, stroke = 600;
    for (int i = 0; i < n; ++i) {
        const double t = i * 0.001;
        const double ph = pi * std::min(i, stroke) / stroke;
        const double ripple = (i % 2 ? 1 : -1) * 1e-3;
        const double p1 = i == 1500 ? 650000 : 500000 * (1 - std::exp(-t / 0.05)) + ripple;
        records.append({t, 0.1 * (1 - std::cos(ph)) / 2, i < stroke ? 0.1 * pi / 1.2 * std::sin(ph) : 0.0,
                        i < stroke ? std::cos(ph) : ripple * 1e-3, p1, 500000 * std::exp(-t / 0.08) + ripple});
    }
    FillResultCharts(chartTop, chartDown, trendOf(records));
    struct TCase
    {
        QChartView *View;
        int Series;
        double (*Value)(const TrendRecord &);
    };
    const TCase cases[] = {
        {chartTop, tsSpeed, [](const TrendRecord &r) { return r.Velocity * 1000; }},
        {chartTop, tsAcceleration, [](const TrendRecord &r) { return r.Acceleration; }},
        {chartDown, dsPressure1, [](const TrendRecord &r) { return r.Pressure1 / 1e6; }},
        {chartDown, dsPressure2, [](const TrendRecord &r) { return r.Pressure2 / 1e6; }},
        {chartDown, dsDisplace, [](const TrendRecord &r) { return r.Displacement * 1000; }},
    };
    for (const TCase &c : cases) {
        const QList<QPointF> drawn = series(c.View, c.Series)->points();
        const std::string name = series(c.View, c.Series)->objectName().toStdString();
        ASSERT_GE(drawn.size(), 2) << name;
        EXPECT_LT(drawn.size(), n / 4) << name;
        double lo = c.Value(records[0]), hi = lo;
        for (const TrendRecord &r : records) {
            lo = std::min(lo, c.Value(r));
            hi = std::max(hi, c.Value(r));
        }
        // The pressures share their axis.
        const double range = c.View == chartDown && c.Series != dsDisplace ? 0.65 : hi - lo;
        const double tol = range / 4096 * (1 + 1e-9);
        qsizetype k = 0;
        for (const TrendRecord &r : records) {
            while (k + 2 < drawn.size() && drawn[k + 1].x() < r.Time)
                ++k;
            const QPointF &a = drawn[k], &b = drawn[k + 1];
            const double y = a.y() + (r.Time - a.x()) / (b.x() - a.x()) * (b.y() - a.y());
            EXPECT_NEAR(y, c.Value(r), tol) << name << " at " << r.Time;
        }
        EXPECT_DOUBLE_EQ(drawn.first().x(), 0.0) << name;
        EXPECT_DOUBLE_EQ(drawn.last().x(), (n - 1) * 0.001) << name;
        double dlo = drawn[0].y(), dhi = dlo;
        for (const QPointF &p : drawn) {
            dlo = std::min(dlo, p.y());
            dhi = std::max(dhi, p.y());
        }
        EXPECT_DOUBLE_EQ(dlo, lo) << name;
        EXPECT_DOUBLE_EQ(dhi, hi) << name;
    }
    // A short trend keeps every record.
    FillResultCharts(chartTop, chartDown, trendOf(steady(300)));
    EXPECT_EQ(series(chartDown, dsDisplace)->count(), 300);
}

TEST_F(ResultChartsTest, EmptyTrendClearsTheSeriesAndKeepsTheAxes)
{
    start();
    makeCharts();
    FillResultCharts(chartTop, chartDown, trendOf(steady(50)));
    QValueAxis *time = axis(chartDown, Qt::AlignBottom);
    QValueAxis *pressure = axis(chartDown, Qt::AlignLeft);
    const double timeMax = time->max(), pMin = pressure->min(), pMax = pressure->max();
    FillResultCharts(chartTop, chartDown, QByteArray());
    for (QChartView *v : {chartTop, chartDown})
        for (QAbstractSeries *s : v->chart()->series())
            EXPECT_EQ(qobject_cast<QLineSeries *>(s)->count(), 0);
    EXPECT_EQ(time->max(), timeMax);
    EXPECT_EQ(pressure->min(), pMin);
    EXPECT_EQ(pressure->max(), pMax);
    EXPECT_EQ(chartDown->chart()->axes().size(), 3);
}

TEST_F(ResultChartsTest, ImperialUnitsInUse)
{
    makeFolder();
    // The units in use become ms, inch, in/s, ft/s2 and psi; the metric rows
    // stay in the table.
    changeCatalogue({
        "UPDATE ParaInfo SET IsDefaultUnit=0 WHERE ParaId IN (310,320,330,340,350)",
        "INSERT INTO ParaInfo (ParaId, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, Avail_DecPoint, "
        "InputMin, InputMax, LanId, DefNum, ParaType) VALUES "
        "(310, 5, 1, 1, 0, 0, 1e8, 1033, 0, 1), (320, 3, 3, 1, 2, 0, 1e5, 1033, 0, 1), "
        "(330, 7, 2, 1, 1, 0, 1e6, 1033, 0, 1), (340, 8, 2, 1, 1, 0, 1e6, 1033, 0, 1), "
        "(350, 1, 4, 1, 1, 0, 1500, 1033, 0, 1)",
    });
    start();
    makeCharts();
    EXPECT_DOUBLE_EQ(GetParaMultiplier(cpDisplace, QStringLiteral("1")), 25.4);
    FillResultCharts(chartTop, chartDown,
                     trendOf({{0, 0, 0, 0, 0, 0}, {0.5, 0.0254, 0.254, 3.048, 689475.7293168361, 0}}));
    EXPECT_DOUBLE_EQ(point(dsDisplace, 1).x(), 500);            // ms
    EXPECT_NEAR(point(dsDisplace, 1).y(), 1, 1e-12);            // a 25.4 mm stroke is 1 inch
    EXPECT_NEAR(point(tsSpeed, 1).y(), 10, 1e-12);              // in/s
    EXPECT_NEAR(point(tsAcceleration, 1).y(), 10, 1e-12);       // ft/s2
    EXPECT_NEAR(point(dsPressure1, 1).y(), 100, 1e-9);          // psi
    // The titles name the units the values are in.
    EXPECT_EQ(axis(chartDown, Qt::AlignRight)->titleText(), QStringLiteral("Displacement(inch)"));
    EXPECT_EQ(axis(chartDown, Qt::AlignLeft)->titleText(), QStringLiteral("Pressure(psi)"));
    EXPECT_EQ(axis(chartTop, Qt::AlignLeft)->titleText(), QStringLiteral("Velocity(in/s)"));
}

TEST_F(ResultChartsTest, ParameterWithoutRowCountsAsOne)
{
    makeFolder();
    changeCatalogue({"DELETE FROM ParaInfo WHERE ParaId=340"});
    start();
    makeCharts();
    EXPECT_EQ(GetParaMultiplier(cpAcceleration, QStringLiteral("1")), 1);
    EXPECT_EQ(GetParaDecimals(cpAcceleration, QStringLiteral("1")), 1);
    EXPECT_EQ(GetParaMultiplier(cpVelocity, QStringLiteral("1")), 1);   // mm/s
    FillResultCharts(chartTop, chartDown, trendOf(steady(3)));
    EXPECT_DOUBLE_EQ(point(tsAcceleration, 2).y(), 10);
    EXPECT_DOUBLE_EQ(axis(chartTop, Qt::AlignRight)->max(), 11);
}

TEST_F(ResultChartsTest, DesiredIncrementIsAMinimum)
{
    makeFolder();
    changeCatalogue({"UPDATE ParaInfo SET Avail_DecPoint=2 WHERE ParaId=310"});
    start();
    makeCharts();
    EXPECT_EQ(GetParaDecimals(cpTime, QStringLiteral("1")), 2);

    // 2,047 records over about 2 s: 0.0001 s would be 20,000 ticks.
    FillResultCharts(chartTop, chartDown, trendOf(steady(2047)));
    SetResultChartIncrements(chartTop, chartDown);
    for (QChartView *v : {chartTop, chartDown})
        for (QAbstractAxis *a : v->chart()->axes()) {
            auto *ax = qobject_cast<QValueAxis *>(a);
            EXPECT_EQ(ax->tickType(), QValueAxis::TicksDynamic);
            EXPECT_LE((ax->max() - ax->min()) / ax->tickInterval(), 12.0) << ax->titleText().toStdString();
        }
    EXPECT_DOUBLE_EQ(axis(chartDown, Qt::AlignBottom)->tickInterval(), 0.2);

    // A short run keeps the desired increment.
    FillResultCharts(chartTop, chartDown, trendOf(steady(9, 0.0001)));
    SetResultChartIncrements(chartTop, chartDown);
    EXPECT_DOUBLE_EQ(axis(chartDown, Qt::AlignBottom)->tickInterval(), 0.0001);
}

// A case whose curves span a range many times as wide as the last case's
// (a damaged or far-off file) never lays out a tick mark per old step: the
// axes' steps grow before their ranges do.
TEST_F(ResultChartsTest, AWideCaseAfterANarrowOneKeepsTheTicksFew)
{
    makeFolder();
    start();
    makeCharts();
    FillResultCharts(chartTop, chartDown, trendOf(steady(9, 0.0001)));
    SetResultChartIncrements(chartTop, chartDown);
    ASSERT_LE(axis(chartDown, Qt::AlignBottom)->tickInterval(), 0.01);
    QList<TrendRecord> wide = steady(9, 1000.0);
    for (TrendRecord &r : wide)
        r.Velocity = r.Time * 1e6;
    FillResultCharts(chartTop, chartDown, trendOf(wide));
    for (QChartView *v : {chartTop, chartDown})
        for (QAbstractAxis *a : v->chart()->axes()) {
            auto *ax = qobject_cast<QValueAxis *>(a);
            EXPECT_LE((ax->max() - ax->min()) / ax->tickInterval(), 12.0) << ax->titleText().toStdString();
        }
}

// The simple screen's increments: 1/10 per decimal on every axis, time too
// (0.01 s for two decimals where the wizard takes 0.0001 s).
TEST_F(ResultChartsTest, DecadesOnEveryAxisForTheSimpleScreen)
{
    makeFolder();
    changeCatalogue({"UPDATE ParaInfo SET Avail_DecPoint=2 WHERE ParaId=310"});
    start();
    makeCharts();
    FillResultCharts(chartTop, chartDown, trendOf(steady(9, 0.0001)));
    SetResultChartIncrements(chartTop, chartDown, true);
    EXPECT_DOUBLE_EQ(axis(chartDown, Qt::AlignBottom)->tickInterval(), 0.01);
    EXPECT_DOUBLE_EQ(axis(chartTop, Qt::AlignBottom)->tickInterval(), 0.01);
    const int n = GetParaDecimals(cpAcceleration, QStringLiteral("1"));
    SetResultChartIncrements(chartTop, chartDown, false);
    const double wizard = axis(chartTop, Qt::AlignRight)->tickInterval();
    SetResultChartIncrements(chartTop, chartDown, true);
    const double simple = axis(chartTop, Qt::AlignRight)->tickInterval();
    // 1/10^n against the wizard's 0.1/10^n, unless both were widened.
    EXPECT_TRUE(simple == std::pow(0.1, n) || simple == wizard) << simple << " " << wizard;
    EXPECT_GE(simple, wizard);
}

// Pictures of filled charts for a look by eye (CRV_SCREENSHOT_DIR).
class ResultChartsShot : public ResultChartsTest
{
protected:
    void shoot(const char *language)
    {
        if (shotDir().isEmpty())
            GTEST_SKIP() << "CRV_SCREENSHOT_DIR not set";
        start({{"DefaultLanguage", QLatin1String(language)}});
        makeCharts();
        // A 100 mm stroke in 0.5 s with a smooth start and stop.
        QList<TrendRecord> records;
        const double T = 0.5, S = 0.1, pi = std::numbers::pi;
        for (int i = 0; i <= 400; ++i) {
            const double t = i * T / 400;
            const double ph = pi * t / T;
            records.append({t, S * (1 - std::cos(ph)) / 2, S * pi / (2 * T) * std::sin(ph),
                            S * pi * pi / (2 * T * T) * std::cos(ph), 500000 * (1 - std::exp(-t / 0.05)),
                            500000 * std::exp(-t / 0.08)});
        }
        FillResultCharts(chartTop, chartDown, trendOf(records));
        SetResultChartIncrements(chartTop, chartDown);
        host.show();
        QTest::qWait(50);
        EXPECT_TRUE(host.grab().save(shotDir() + QStringLiteral("/charts_%1.png").arg(QLatin1String(language))));
    }
};

TEST_F(ResultChartsShot, English) { shoot("English"); }
TEST_F(ResultChartsShot, Japanese) { shoot("Japanese"); }

// Trend records whose values span +-1e308 (and NaN): the axes keep finite
// ranges and finite widths, the series only finite points, and the tick
// steps are set without converting an infinity to an integer.
TEST_F(ResultChartsTest, TrendInfiniteAxisRangeIsTaken)
{
    start();
    makeCharts();
    const QByteArray whole = HostileFileBytes("trend-infinite-axis-range.dat");
    ASSERT_FALSE(whole.isEmpty());
    QByteArray wide = trendOf({{0, -1e308, -1e308, -1e308, -1e308, -1e308}, {1, 1e308, 1e308, 1e308, 1e308, 1e308}});
    for (const QByteArray &trend : {whole, whole.mid(1), wide}) {
        FillResultCharts(chartTop, chartDown, trend);
        SetResultChartIncrements(chartTop, chartDown);
        for (QChartView *v : {chartTop, chartDown}) {
            for (QAbstractAxis *a : v->chart()->axes()) {
                auto *ax = qobject_cast<QValueAxis *>(a);
                ASSERT_NE(ax, nullptr);
                EXPECT_TRUE(std::isfinite(ax->min()) && std::isfinite(ax->max()));
                EXPECT_TRUE(std::isfinite(ax->max() - ax->min()));
                EXPECT_LT(ax->min(), ax->max());
            }
            for (QAbstractSeries *s : v->chart()->series())
                for (const QPointF &p : qobject_cast<QLineSeries *>(s)->points())
                    EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
        }
        host.show();
        EXPECT_FALSE(host.grab().isNull());
    }
    // An axis whose width is no finite number keeps its ticks.
    QValueAxis axis;
    axis.setRange(-1e308, 1e308);
    const QString format = axis.labelFormat();
    SetAxisIncrement(&axis, 1);
    EXPECT_EQ(axis.labelFormat(), format);
    axis.setRange(-4e307, 4e307);
    SetAxisIncrement(&axis, 1e-300);
    EXPECT_TRUE(std::isfinite(axis.tickInterval()));
}

// A maximum pressure above every drawn chamber pressure is said to include
// the cushion chambers; one the chart reaches is not; a fill clears it.
TEST_F(ResultChartsTest, PeakAboveTheDrawnPressuresNamesTheCushionChambers)
{
    start();
    makeCharts();
    FillResultCharts(chartTop, chartDown, trendOf(steady(50)));
    NoteUnchartedPeak(chartDown, 0.5);
    EXPECT_TRUE(chartDown->chart()->title().isEmpty());
    NoteUnchartedPeak(chartDown, 0.657);
    EXPECT_EQ(chartDown->chart()->title(), QStringLiteral("Max. pressure incl. cushion chambers (not drawn)"));
    FillResultCharts(chartTop, chartDown, trendOf(steady(50)));
    EXPECT_TRUE(chartDown->chart()->title().isEmpty());
}

namespace {

QGraphicsSimpleTextItem *titleAbove(QChartView *view, const char *name)
{
    for (QGraphicsItem *i : view->chart()->childItems())
        if (auto *t = dynamic_cast<QGraphicsSimpleTextItem *>(i); t && t->data(0).toString() == QLatin1String(name))
            return t;
    return nullptr;
}

} // namespace

// A side title longer than the plot is high goes onto two lines, its unit
// on the second; with room again it is one line.
TEST_F(ResultChartsTest, SideTitleBreaksBeforeItsUnitOnALowPlot)
{
    makeCharts();
    QValueAxis *left = axis(chartTop, Qt::AlignLeft);
    left->setTitleText(QStringLiteral("Geschwindigkeit(mm/s)"));
    host.resize(720, 360);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QApplication::processEvents();
    const qreal high = chartTop->chart()->plotArea().height();
    ASSERT_LT(high, QFontMetrics(left->titleFont()).horizontalAdvance(QStringLiteral("Geschwindigkeit(mm/s)")));
    ASSERT_GE(high, QFontMetrics(left->titleFont()).horizontalAdvance(QStringLiteral("Geschwindigkeit")));
    EXPECT_EQ(left->titleText(), QStringLiteral("Geschwindigkeit<br>(mm/s)"));
    for (const QString &line : left->titleText().split(QStringLiteral("<br>")))
        EXPECT_LE(QFontMetrics(left->titleFont()).horizontalAdvance(line), high);
    EXPECT_TRUE(left->isTitleVisible());
    host.resize(720, 900);
    QApplication::processEvents();
    EXPECT_EQ(left->titleText(), QStringLiteral("Geschwindigkeit (mm/s)"));
}

// Under 320 pixels wide the side titles stand above the plot, each whole,
// the left one at the left and the right one at the right.
TEST_F(ResultChartsTest, NarrowChartShowsItsSideTitlesAbove)
{
    makeCharts();
    for (QChartView *view : {chartTop, chartDown}) {
        axis(view, Qt::AlignLeft)->setTitleText(QStringLiteral("Geschwindigkeit(mm/s)"));
        axis(view, Qt::AlignRight)->setTitleText(QStringLiteral("Beschleunigung(mm/s2)"));
    }
    host.resize(206, 400);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QApplication::processEvents();
    for (QChartView *view : {chartTop, chartDown}) {
        SCOPED_TRACE(view->objectName().toStdString());
        QChart *chart = view->chart();
        QGraphicsSimpleTextItem *left = titleAbove(view, "LeftTitleAbove");
        QGraphicsSimpleTextItem *right = titleAbove(view, "RightTitleAbove");
        ASSERT_TRUE(left && right);
        EXPECT_FALSE(axis(view, Qt::AlignLeft)->isTitleVisible());
        EXPECT_FALSE(axis(view, Qt::AlignRight)->isTitleVisible());
        EXPECT_TRUE(left->isVisible());
        EXPECT_TRUE(right->isVisible());
        EXPECT_EQ(left->text(), axis(view, Qt::AlignLeft)->titleText());
        EXPECT_EQ(right->text(), axis(view, Qt::AlignRight)->titleText());
        const QRectF box(QPointF(), chart->size());
        for (QGraphicsSimpleTextItem *t : {left, right}) {
            const QRectF r = t->mapRectToParent(t->boundingRect());
            EXPECT_TRUE(box.contains(r)) << t->text().toStdString();
            EXPECT_LE(r.bottom(), chart->plotArea().top()) << "above the plot";
        }
        EXPECT_FALSE(left->mapRectToParent(left->boundingRect())
                         .intersects(right->mapRectToParent(right->boundingRect())));
        EXPECT_LT(left->x(), right->x() + right->boundingRect().width() / 2);
    }
    // Wide again: beside the plot.
    host.resize(720, 520);
    QApplication::processEvents();
    EXPECT_TRUE(axis(chartTop, Qt::AlignLeft)->isTitleVisible());
    EXPECT_FALSE(titleAbove(chartTop, "LeftTitleAbove")->isVisible());
}
