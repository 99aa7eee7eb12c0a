// The trend readers and the result charts: the first byte picks the reader
// (result charts, a manifold station's column, the manifold trend file, the
// special-function trend file), the rest is the trend. Whatever the bytes,
// the charts keep finite axes of finite width and only finite points.
#include "ScreenFuzzSupport.h"
#include "UInterStopCalc.h"
#include "UManifoldComm.h"
#include "UResultCharts.h"
#include "UStationTrend.h"

#include <QAbstractAxis>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QValueAxis>
#include <QXYSeries>

#include <stdexcept>

namespace {

// Checks the width apart from the ends, since two finite doubles can lie so far apart that their
// difference overflows to infinity: -1e308 and 1e308 do. Axes and series of other classes are
// passed over by the casts.
void CheckCharts(QChartView *top, QChartView *down)
{
    for (QChartView *v : {top, down}) {
        for (QAbstractAxis *a : v->chart()->axes())
            if (auto *ax = qobject_cast<QValueAxis *>(a))
                if (!std::isfinite(ax->min()) || !std::isfinite(ax->max()) || !std::isfinite(ax->max() - ax->min()) ||
                    !std::isfinite(ax->tickInterval()))
                    std::abort();
        for (QAbstractSeries *s : v->chart()->series())
            if (auto *xy = qobject_cast<QXYSeries *>(s))
                for (const QPointF &p : xy->points())
                    if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
                        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString &folder = fuzz::ScreenFolder();
    // Both views are made once and reused, so a fill starts on charts that still hold what the
    // previous input left.
    static QChartView *top = [] {
        auto *v = new QChartView;
        SetUpResultChart(v, true);
        return v;
    }();
    static QChartView *down = [] {
        auto *v = new QChartView;
        SetUpResultChart(v, false);
        return v;
    }();
    // Byte 0 picks the reader and byte 1 is its station or number argument, so the trend starts at
    // byte 2 and may be empty.
    if (size < 2)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    QByteArray trend;
    switch (data[0] % 4) {
    case 0:
        trend = bytes;
        break;
    case 1:
        // The remainder keeps the station within 0 to 23: a byte of 30 asks for station 6. The
        // column must come out in whole blocks of 48 bytes.
        trend = StationTrend(bytes, data[1] % 24);
        if (trend.size() % 48 != 0)
            std::abort();
        break;
    case 2: {
        QFile f(folder + QStringLiteral("trend.dat"));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
        f.close();
        try {
            // Only a return of 0 promises the file's bytes unchanged; other results go on
            // unchecked. The file is closed first so that buffered bytes reach the disk before the
            // reader opens it.
            if (ReadTrendFile(f.fileName(), trend) == 0 && trend != bytes)
                std::abort();
        } catch (const std::runtime_error &) {
            return 0;
        }
        trend = StationTrend(trend, data[1] % 24);
        break;
    }
    default: {
        QFile f(folder + QStringLiteral("trend.res"));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
        f.close();
        QBuffer stream;
        try {
            // The argument runs from 0 to 9435 in steps of 37: a byte of 2 gives 74.
            ReadInterStopTrend(stream, f.fileName(), int(data[1]) * 37);
        } catch (const std::exception &) {
            return 0;
        }
        if (stream.size() > bytes.size())
            std::abort();
        trend = stream.data();
        break;
    }
    }
    FillResultCharts(top, down, trend);
    SetResultChartIncrements(top, down);
    // Runs last because it also reads the tick intervals, which must be finite after the
    // increments are set.
    CheckCharts(top, down);
    return 0;
}
