#include "UResultCharts.h"

#include <memory>

#include "UGolbalCtrl.h"
#include "UXMLLan.h"

#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QList>
#include <QPointF>
#include <QValueAxis>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>

namespace {

constexpr int kRecordSize = 48;
constexpr int kMaxTicks = 12;

QValueAxis *axisAt(QChart *chart, Qt::Orientation o, Qt::Alignment a)
{
    if (!chart)
        return nullptr;
    for (QAbstractAxis *axis : chart->axes(o))
        if (axis->alignment() == a)
            return qobject_cast<QValueAxis *>(axis);
    return nullptr;
}

QLineSeries *seriesAt(QChart *chart, int index)
{
    if (!chart || index < 0 || index >= chart->series().size())
        return nullptr;
    return qobject_cast<QLineSeries *>(chart->series().at(index));
}

QString chartText(const QString &item)
{
    return GolbalCtrl && GolbalCtrl->XMLLan
               ? GolbalCtrl->XMLLan->GetFormText(QStringLiteral("ResultCharts"), item)
               : QString();
}

QVariant paraTypeValue(const QString &paraType)
{
    bool isNumber = false;
    const int n = paraType.trimmed().toInt(&isNumber);
    return isNumber ? QVariant(n) : QVariant(paraType);
}

// The unit in use of a chart parameter.
struct TChartUnit
{
    double MultiPlier = 1;
    QString Caption;   // empty when unknown
};

TChartUnit chartUnit(int paraId, const QString &paraType = QStringLiteral("1"))
{
    TChartUnit unit;
    if (!GolbalCtrl)
        return unit;
    try {
        if (!GolbalCtrl->OpenQuery(
                QStringLiteral("select U.MultiPlier,U.UnitCategoryID,U.SubUnitCategoryID,U.UnitName "
                               "from ParaInfo P,UnitCategory U where P.ParaID=? and P.ParaType=? "
                               "and U.UnitCategoryID=P.UnitCategoryID "
                               "and U.SubUnitCategoryID=P.SubUnitCategoryID "
                               "order by P.IsDefaultUnit desc,P.SubUnitCategoryID"),
                {paraId, paraTypeValue(paraType)}))
            return unit;
        TClientDataSet &ds = *GolbalCtrl->QueryDataSet;
        ds.First();
        if (ds.IsEmpty())
            return unit;
        const double m = ds.FieldByName(QStringLiteral("MultiPlier")).AsFloat();
        if (std::isfinite(m) && m != 0)
            unit.MultiPlier = m;
        unit.Caption = GolbalCtrl->XMLLan
                           ? GolbalCtrl->XMLLan->GetCatalogText(
                                 QStringLiteral("UnitCategory"),
                                 ds.FieldByName(QStringLiteral("UnitCategoryID")).AsString() +
                                     ds.FieldByName(QStringLiteral("SubUnitCategoryID")).AsString(),
                                 QStringLiteral("UnitName"))
                           : QString();
        if (unit.Caption.isEmpty())
            unit.Caption = ds.FieldByName(QStringLiteral("UnitName")).AsString();
    } catch (const std::exception &) {
        unit = TChartUnit();
    }
    return unit;
}

// "Velocity(mm/s)" shows the unit in use between its last parentheses.
void showUnitInTitle(QAbstractAxis *axis, const QString &caption)
{
    if (!axis || caption.isEmpty())
        return;
    const QString title = axis->titleText();
    const int open = title.lastIndexOf(QLatin1Char('('));
    if (open < 0 || !title.endsWith(QLatin1Char(')')))
        return;
    axis->setTitleText(title.left(open + 1) + caption + QLatin1Char(')'));
}

double readDouble(const char *p)
{
    return qFromLittleEndian<double>(p);
}

void fitAxis(QValueAxis *axis, double lo, double hi)
{
    if (!axis || !std::isfinite(lo) || !std::isfinite(hi))
        return;
    // The axis's width must stay a finite number (values near +-1e308).
    constexpr double limit = std::numeric_limits<double>::max() / 4;
    lo = std::clamp(lo, -limit, limit);
    hi = std::clamp(hi, -limit, limit);
    if (hi <= lo) {
        const double pad = lo == 0 ? 1 : std::fabs(lo) * 0.1;
        lo -= pad;
        hi += pad;
    }
    // The step of the last case's ticks on a range many times as wide would
    // lay out a tick mark for every step before the increments are set
    // again: the step grows first.
    if (axis->tickType() == QValueAxis::TicksDynamic && axis->tickInterval() > 0 &&
        (hi - lo) / axis->tickInterval() > kMaxTicks) {
        const double raw = (hi - lo) / kMaxTicks;
        axis->setTickInterval(std::isfinite(raw) ? std::pow(10.0, std::ceil(std::log10(raw))) : limit);
    }
    axis->setRange(lo, hi);
}

// The series whose points change: a series that already shows exactly these
// points keeps them, as replacing lays the chart out again for nothing.
// Those that change are emptied before the axes get their new ranges (so no
// old points are laid out on them) and filled after.
struct TSeriesFill
{
    QLineSeries *Series;
    const QList<QPointF> *Points;
};

QList<TSeriesFill> emptyChanged(const QList<TSeriesFill> &fills)
{
    QList<TSeriesFill> changed;
    for (const TSeriesFill &f : fills) {
        if (!f.Series)
            continue;
        const QList<QPointF> shown = f.Series->points();
        const bool same =
            std::equal(shown.begin(), shown.end(), f.Points->begin(), f.Points->end(),
                       [](const QPointF &a, const QPointF &b) { return a.x() == b.x() && a.y() == b.y(); });
        if (!same) {
            f.Series->clear();
            changed << f;
        }
    }
    return changed;
}

void fill(const QList<TSeriesFill> &changed)
{
    for (const TSeriesFill &f : changed)
        f.Series->replace(*f.Points);
}

struct TRange
{
    double Lo = std::numeric_limits<double>::infinity();
    double Hi = -std::numeric_limits<double>::infinity();
    void Add(double v)
    {
        if (!std::isfinite(v))
            return;
        Lo = std::min(Lo, v);
        Hi = std::max(Hi, v);
    }
};

// A long trend is drawn with the points a chart can tell apart: a point
// that lies within a 4,096th of its axis's range of the line between the
// points kept either side of it is left out (the settled tail after the
// stroke end is nearly all such points). A series' highest and lowest points
// are always kept, so the drawn peak is the trend's. The trend itself keeps
// every record.
constexpr qsizetype kThinFrom = 512;
constexpr double kThinShare = 1.0 / 4096;

void thin(QList<QPointF> &points, double range)
{
    const qsizetype n = points.size();
    if (n < kThinFrom || !(range > 0) || !std::isfinite(range))
        return;
    const double tol = range * kThinShare;
    qsizetype lo = 0, hi = 0;
    for (qsizetype i = 1; i < n; ++i) {
        if (points[i].y() < points[lo].y())
            lo = i;
        if (points[i].y() > points[hi].y())
            hi = i;
    }
    // From each kept point the line goes as far as a point whose slope lies
    // within the slopes that pass every point between within tol (a cone
    // narrowed point by point, so each point is looked at once or twice).
    QList<QPointF> kept;
    kept.reserve(n / 4);
    kept << points[0];
    qsizetype a = 0;
    while (a < n - 1) {
        const QPointF p = points[a];
        double lowest = -std::numeric_limits<double>::infinity();
        double highest = std::numeric_limits<double>::infinity();
        qsizetype b = a + 1;
        for (; b < n - 1 && b != lo && b != hi; ++b) {
            const double dx = points[b].x() - p.x();
            if (!(dx > 0))
                break;
            lowest = std::max(lowest, (points[b].y() - tol - p.y()) / dx);
            highest = std::min(highest, (points[b].y() + tol - p.y()) / dx);
            const double nx = points[b + 1].x() - p.x();
            const double slope = nx > 0 ? (points[b + 1].y() - p.y()) / nx : lowest - 1;
            if (!(slope >= lowest && slope <= highest))
                break;
        }
        kept << points[b];
        a = b;
    }
    points = std::move(kept);
}

// Side titles: a title longer than the plot is high breaks before its unit;
// a chart narrower than kNarrowChart shows them above the plot instead, the
// left one at the left, the right one at the right, on two lines when they
// do not fit side by side.
constexpr int kNarrowChart = 320;
constexpr int kChartMargin = 4;
const QString kBreak = QStringLiteral("<br>");

QString unbroken(QString title)
{
    const qsizetype at = title.indexOf(kBreak);
    if (at < 0)
        return title;
    return title.left(at) + QLatin1Char(' ') + title.mid(at + kBreak.size());
}

// The title on two lines, the unit's parentheses on the second.
QString brokenBeforeUnit(const QString &title)
{
    const qsizetype open = title.lastIndexOf(QLatin1Char('('));
    if (open <= 0 || !title.endsWith(QLatin1Char(')')))
        return title;
    return title.left(open).trimmed() + kBreak + title.mid(open);
}

QGraphicsSimpleTextItem *aboveTitle(QChart *chart, Qt::Alignment side)
{
    const QString name = side == Qt::AlignLeft ? QStringLiteral("LeftTitleAbove") : QStringLiteral("RightTitleAbove");
    for (QGraphicsItem *i : chart->childItems())
        if (auto *t = dynamic_cast<QGraphicsSimpleTextItem *>(i); t && t->data(0).toString() == name)
            return t;
    auto *t = new QGraphicsSimpleTextItem(chart);
    t->setData(0, name);
    t->setZValue(10);
    return t;
}

void fitSideTitles(QChart *chart)
{
    const bool above = chart->size().width() < kNarrowChart;
    const QRectF plot = chart->plotArea();
    QValueAxis *left = axisAt(chart, Qt::Vertical, Qt::AlignLeft);
    QValueAxis *right = axisAt(chart, Qt::Vertical, Qt::AlignRight);
    QList<QGraphicsSimpleTextItem *> items;
    for (QValueAxis *axis : {left, right}) {
        if (!axis)
            continue;
        const QString title = unbroken(axis->titleText());
        QGraphicsSimpleTextItem *item = aboveTitle(chart, axis->alignment());
        item->setVisible(above && !title.isEmpty());
        if (above) {
            axis->setTitleVisible(false);
            item->setFont(axis->titleFont());
            item->setBrush(axis->titleBrush());
            item->setText(title);
            if (!title.isEmpty())
                items << item;
            continue;
        }
        axis->setTitleVisible(true);
        const int width = QFontMetrics(axis->titleFont()).horizontalAdvance(title);
        const QString shown = plot.height() > 0 && width > plot.height() ? brokenBeforeUnit(title) : title;
        if (axis->titleText() != shown)
            axis->setTitleText(shown);
    }
    // Above the plot: side by side when both fit the width, else one line
    // each.
    const qreal room = chart->size().width() - 2 * kChartMargin;
    qreal together = 0, line = 0;
    for (QGraphicsSimpleTextItem *i : items) {
        together += i->boundingRect().width() + (together > 0 ? 2 * kChartMargin : 0);
        line = std::max(line, i->boundingRect().height());
    }
    const int lines = items.isEmpty() ? 0 : together <= room ? 1 : int(items.size());
    for (int k = 0; k < items.size(); ++k) {
        QGraphicsSimpleTextItem *i = items[k];
        const bool atLeft = i->data(0).toString() == QStringLiteral("LeftTitleAbove");
        const qreal x = atLeft ? kChartMargin : chart->size().width() - kChartMargin - i->boundingRect().width();
        i->setPos(std::max<qreal>(kChartMargin, x), kChartMargin / 2 + (lines > 1 ? k : 0) * line);
    }
    const QMargins margins(kChartMargin, kChartMargin + int(std::ceil(lines * line)), kChartMargin, kChartMargin);
    if (chart->margins() != margins)
        chart->setMargins(margins);
}

} // namespace

void SetUpResultChart(QChartView *view, bool top)
{
    if (!view)
        return;
    auto *chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));
    // The view lets its previous chart go without deleting it.
    std::unique_ptr<QChart> previous(view->chart());
    view->setChart(chart);
    view->setRenderHint(QPainter::Antialiasing);

    const QString name = top ? QStringLiteral("ChartTop") : QStringLiteral("ChartDown");
    auto *time = new QValueAxis(chart);
    auto *left = new QValueAxis(chart);
    auto *right = new QValueAxis(chart);
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(left, Qt::AlignLeft);
    chart->addAxis(right, Qt::AlignRight);
    // Numbers are never cut to "...".
    for (QValueAxis *a : {time, left, right})
        a->setTruncateLabels(false);
    left->setTitleText(chartText(name + QStringLiteral(".LeftAxis.Title.Caption")));
    right->setTitleText(chartText(name + QStringLiteral(".RightAxis.Title.Caption")));
    if (!top)
        time->setTitleText(chartText(name + QStringLiteral(".BottomAxis.Title.Caption")));
    // Each layout checks that the side titles still fit.
    QObject::connect(chart, &QChart::plotAreaChanged, chart, [chart] { fitSideTitles(chart); });

    struct TSeriesDef
    {
        const char *Name;
        Qt::GlobalColor Colour;
        QValueAxis *Axis;
    };
    const QList<TSeriesDef> defs =
        top ? QList<TSeriesDef>{{"SPEED", Qt::red, left}, {"ACCELERATION", Qt::darkGreen, right}}
            : QList<TSeriesDef>{{"PRESSUE1", Qt::blue, left},
                                {"PRESSUE2", Qt::blue, left},
                                {"DISPLACE", Qt::black, right}};
    for (const TSeriesDef &d : defs) {
        auto *s = new QLineSeries(chart);
        s->setObjectName(QLatin1String(d.Name));
        s->setPen(QPen(QColor(d.Colour), 1.5));
        chart->addSeries(s);
        s->attachAxis(time);
        s->attachAxis(d.Axis);
    }
    // The second pressure is told apart by its dashes.
    if (!top)
        if (QLineSeries *p2 = seriesAt(chart, dsPressure2)) {
            QPen pen = p2->pen();
            pen.setStyle(Qt::DashLine);
            p2->setPen(pen);
        }
}

double GetParaMultiplier(int paraId, const QString &paraType)
{
    return chartUnit(paraId, paraType).MultiPlier;
}

int GetParaDecimals(int paraId, const QString &paraType)
{
    if (!GolbalCtrl)
        return 1;
    try {
        if (!GolbalCtrl->OpenQuery(QStringLiteral("select Avail_DecPoint from ParaInfo where ParaID=? "
                                                  "and ParaType=? order by IsDefaultUnit desc,SubUnitCategoryID"),
                                   {paraId, paraTypeValue(paraType)}))
            return 1;
        TClientDataSet &ds = *GolbalCtrl->QueryDataSet;
        ds.First();
        return ds.IsEmpty() ? 1 : ds.FieldByName(QStringLiteral("Avail_DecPoint")).AsInteger();
    } catch (const std::exception &) {
        return 1;
    }
}

void FillResultCharts(QChartView *chartTop, QChartView *chartDown, const QByteArray &trend)
{
    QChart *top = chartTop ? chartTop->chart() : nullptr;
    QChart *down = chartDown ? chartDown->chart() : nullptr;
    // A note belongs to the curves it was made for.
    if (down)
        down->setTitle(QString());
    const qsizetype n = trend.size() / kRecordSize;
    if (n == 0) {
        for (QChart *chart : {top, down})
            if (chart)
                for (QAbstractSeries *s : chart->series())
                    if (auto *line = qobject_cast<QXYSeries *>(s))
                        line->clear();
        return;
    }

    const TChartUnit time = chartUnit(cpTime);
    const TChartUnit displace = chartUnit(cpDisplace);
    const TChartUnit velocity = chartUnit(cpVelocity);
    const TChartUnit acceleration = chartUnit(cpAcceleration);
    const TChartUnit pressure = chartUnit(cpPressure);

    QList<QPointF> speed, accel, p1, p2, disp;
    for (QList<QPointF> *l : {&speed, &accel, &p1, &p2, &disp})
        l->reserve(n);
    TRange tr, topLeft, topRight, downLeft, downRight;
    const char *rec = trend.constData();
    for (qsizetype i = 0; i < n; ++i, rec += kRecordSize) {
        const double x = readDouble(rec) / time.MultiPlier;
        const QPointF d(x, readDouble(rec + 8) * 1000 / displace.MultiPlier);
        const QPointF v(x, readDouble(rec + 16) * 1000 / velocity.MultiPlier);
        const QPointF a(x, readDouble(rec + 24) / acceleration.MultiPlier);
        const QPointF q1(x, readDouble(rec + 32) / 1000000 / pressure.MultiPlier);
        const QPointF q2(x, readDouble(rec + 40) / 1000000 / pressure.MultiPlier);
        // A point that is no finite number cannot be drawn.
        auto add = [](QList<QPointF> &l, const QPointF &p) {
            if (std::isfinite(p.x()) && std::isfinite(p.y()))
                l << p;
        };
        add(disp, d);
        add(speed, v);
        add(accel, a);
        add(p1, q1);
        add(p2, q2);
        tr.Add(x);
        downRight.Add(d.y());
        topLeft.Add(v.y());
        topRight.Add(a.y());
        downLeft.Add(q1.y());
        downLeft.Add(q2.y());
    }
    thin(speed, topLeft.Hi - topLeft.Lo);
    thin(accel, topRight.Hi - topRight.Lo);
    thin(p1, downLeft.Hi - downLeft.Lo);
    thin(p2, downLeft.Hi - downLeft.Lo);
    thin(disp, downRight.Hi - downRight.Lo);
    if (top) {
        const QList<TSeriesFill> changed =
            emptyChanged({{seriesAt(top, tsSpeed), &speed}, {seriesAt(top, tsAcceleration), &accel}});
        fitAxis(axisAt(top, Qt::Horizontal, Qt::AlignBottom), tr.Lo, tr.Hi);
        fitAxis(axisAt(top, Qt::Vertical, Qt::AlignLeft), topLeft.Lo, topLeft.Hi);
        fitAxis(axisAt(top, Qt::Vertical, Qt::AlignRight), topRight.Lo, topRight.Hi);
        fill(changed);
        showUnitInTitle(axisAt(top, Qt::Vertical, Qt::AlignLeft), velocity.Caption);
        showUnitInTitle(axisAt(top, Qt::Vertical, Qt::AlignRight), acceleration.Caption);
    }
    if (down) {
        const QList<TSeriesFill> changed = emptyChanged(
            {{seriesAt(down, dsPressure1), &p1}, {seriesAt(down, dsPressure2), &p2}, {seriesAt(down, dsDisplace), &disp}});
        fitAxis(axisAt(down, Qt::Horizontal, Qt::AlignBottom), tr.Lo, tr.Hi);
        fitAxis(axisAt(down, Qt::Vertical, Qt::AlignLeft), downLeft.Lo, downLeft.Hi);
        fitAxis(axisAt(down, Qt::Vertical, Qt::AlignRight), downRight.Lo, downRight.Hi);
        fill(changed);
        showUnitInTitle(axisAt(down, Qt::Horizontal, Qt::AlignBottom), time.Caption);
        showUnitInTitle(axisAt(down, Qt::Vertical, Qt::AlignLeft), pressure.Caption);
        showUnitInTitle(axisAt(down, Qt::Vertical, Qt::AlignRight), displace.Caption);
    }
}

void NoteUnchartedPeak(QChartView *chartDown, double maxPressure)
{
    QChart *down = chartDown ? chartDown->chart() : nullptr;
    if (!down)
        return;
    // The highest chamber pressure drawn, back in MPa.
    double drawn = -std::numeric_limits<double>::infinity();
    for (int s : {dsPressure1, dsPressure2})
        if (QLineSeries *l = seriesAt(down, s))
            for (const QPointF &p : l->points())
                drawn = std::max(drawn, p.y());
    const double multiplier = chartUnit(cpPressure).MultiPlier;
    drawn *= multiplier;
    // The library keeps the largest of the head and rod chambers and of the
    // cushion chambers; the trend holds the first two only.
    const bool above = std::isfinite(drawn) && std::isfinite(maxPressure) &&
                       maxPressure > drawn + std::max(1e-6, std::fabs(drawn) * 1e-3);
    QString note;
    if (above)
        note = chartText(QStringLiteral("ChartDown.CushionPeak.Caption"));
    if (down->title() == note)
        return;
    QFont f = down->titleFont();
    f.setPointSize(8);
    f.setBold(false);
    down->setTitleFont(f);
    down->setTitle(note);
}

void SetAxisIncrement(QValueAxis *axis, double desired)
{
    if (!axis || !(desired > 0) || !std::isfinite(desired))
        return;
    const double range = axis->max() - axis->min();
    if (!std::isfinite(range))
        return;
    double step = desired;
    if (range > 0 && range / step > kMaxTicks) {
        // The smallest round step (1, 2 or 5 times a power of ten) that keeps
        // the ticks few.
        const double raw = range / kMaxTicks;
        const double decade = std::pow(10.0, std::floor(std::log10(raw)));
        for (double f : {1.0, 2.0, 5.0, 10.0})
            if (f * decade >= raw) {
                step = f * decade;
                break;
            }
    }
    // Each setting only when it changes: a setting made again lays the chart
    // out again.
    if (axis->tickType() != QValueAxis::TicksDynamic)
        axis->setTickType(QValueAxis::TicksDynamic);
    if (axis->tickAnchor() != 0)
        axis->setTickAnchor(0);
    if (axis->tickInterval() != step)
        axis->setTickInterval(step);
    // As many decimals as the step needs.
    if (!std::isfinite(step))
        return;
    const int decimals = int(std::clamp(-std::floor(std::log10(step) + 1e-9), 0.0, 6.0));
    const QString format = QStringLiteral("%.") + QString::number(decimals) + QLatin1Char('f');
    if (axis->labelFormat() != format)
        axis->setLabelFormat(format);
}

void SetResultChartIncrements(QChartView *chartTop, QChartView *chartDown, bool decades)
{
    auto perDecimals = [decades](double start, double factor, int paraId) {
        if (decades) {
            start = 1;
            factor = 0.1;
        }
        return start * std::pow(factor, GetParaDecimals(paraId, QStringLiteral("1")));
    };
    const double time = perDecimals(1, 0.01, cpTime);
    QChart *top = chartTop ? chartTop->chart() : nullptr;
    QChart *down = chartDown ? chartDown->chart() : nullptr;
    if (top) {
        SetAxisIncrement(axisAt(top, Qt::Horizontal, Qt::AlignBottom), time);
        SetAxisIncrement(axisAt(top, Qt::Vertical, Qt::AlignLeft), perDecimals(1, 0.1, cpVelocity));
        SetAxisIncrement(axisAt(top, Qt::Vertical, Qt::AlignRight), perDecimals(0.1, 0.1, cpAcceleration));
    }
    if (down) {
        SetAxisIncrement(axisAt(down, Qt::Horizontal, Qt::AlignBottom), time);
        SetAxisIncrement(axisAt(down, Qt::Vertical, Qt::AlignLeft), perDecimals(1, 0.1, cpPressure));
        SetAxisIncrement(axisAt(down, Qt::Vertical, Qt::AlignRight), perDecimals(1, 0.1, cpDisplace));
    }
}
