#pragma once
// The trend of a circuit run (records of six blocks of twenty doubles: time,
// displacement mm, velocity mm/s, acceleration m/s2, pressures MPa gauge; one
// value per cylinder) drawn for one cylinder in the result charts.
#include <QByteArray>

class QChartView;

// One cylinder's column as the result charts' records (six doubles in SI
// units: s, m, m/s, m/s2, Pa, Pa); whole records only.
QByteArray StationTrend(const QByteArray &stream, int station);
// Clears both charts and draws the cylinder's curves in the units in use.
void FillTrendCharts(QChartView *chartTop, QChartView *chartDown, int station, const QByteArray &stream);
