/*
 * Cuts one cylinder's column out of a circuit run's trend, converts it to SI units and passes it
 * on to the shared result charts.
 */
#include "UStationTrend.h"

#include "SIRQView.h"
#include "UPackedRecord.h"
#include "UResultCharts.h"


QByteArray StationTrend(const QByteArray &stream, int station)
{
    // A station outside the run gives an empty stream.
    if (station < 0 || station >= kSirqMaxCylinders)
        return {};
    const qsizetype n = stream.size() / kSirqTrendRecordSize;
    QByteArray out(n * 6 * qsizetype(sizeof(double)), '\0');
    // Block factors into the SI units of the result charts.
    constexpr double kToSi[6] = {1.0, 0.001, 0.001, 1.0, 1000000.0, 1000000.0};
    for (qsizetype r = 0; r < n; ++r) {
        const char *rec = stream.constData() + r * kSirqTrendRecordSize;
        for (int block = 0; block < 6; ++block) {
            // With twenty cylinders to a block, block 2 of station 3 is double 2 * 20 + 3 = 43, at
            // byte 344.
            const std::size_t from = std::size_t(block * kSirqMaxCylinders + station) * sizeof(double);
            WriteLE<double>(out.data(), std::size_t(r * 6 + block) * sizeof(double),
                            ReadLE<double>(rec, from) * kToSi[block]);
        }
    }
    return out;
}

void FillTrendCharts(QChartView *chartTop, QChartView *chartDown, int station, const QByteArray &stream)
{
    FillResultCharts(chartTop, chartDown, StationTrend(stream, station));
}
