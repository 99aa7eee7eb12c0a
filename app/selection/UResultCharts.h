#pragma once
// The result charts of the cylinder screens: speed and acceleration in the
// upper chart, the two chamber pressures and the displacement in the lower
// one, over time, in the display units of the parameter table (ParaInfo).
#include <QByteArray>
#include <QString>

class QChartView;
class QValueAxis;

// Series of the upper chart (ChartTop) and of the lower chart (ChartDown).
enum TTopSeries { tsSpeed, tsAcceleration };
enum TDownSeries { dsPressure1, dsPressure2, dsDisplace };

// Chart parameters (ParaInfo, parameter type "1").
enum TChartPara { cpTime = 310, cpDisplace = 320, cpVelocity = 330, cpAcceleration = 340, cpPressure = 350 };

// Gives a screen's chart view its result chart: the line series above, the
// time axis at the bottom and a value axis on each side, with the axis
// titles of the language file's "ResultCharts" element (a screen's own texts
// may replace them).
// On every layout a side title longer than the plot is high breaks before
// its unit; on a chart narrower than 320 pixels the side titles stand above
// the plot instead.
void SetUpResultChart(QChartView *view, bool top);

// The MultiPlier of the unit in use of a parameter (its default unit); 1 when
// the parameter has no row, the value is missing or 0, or the query fails.
double GetParaMultiplier(int paraId, const QString &paraType);
// The decimals (Avail_DecPoint) of the parameter's unit in use; 1 when there
// is no row or the query fails.
int GetParaDecimals(int paraId, const QString &paraType);

// Clears every series of both charts; with records in the trend (48-byte
// records of six doubles: time, displacement, velocity, acceleration,
// pressure 1, pressure 2) draws each whole record, scaled to the units in
// use, and fits the axes to the points. An empty trend leaves the axes.
void FillResultCharts(QChartView *chartTop, QChartView *chartDown, const QByteArray &trend);

// The lower chart's note when a stroke's maximum pressure (MPa, gauge, as
// the result box shows it) lies above every chamber pressure the chart
// draws: the maximum includes the cushion chambers, which the trend does
// not hold. A fill clears the note.
void NoteUnchartedPeak(QChartView *chartDown, double maxPressure);

// Tick spacing of a value axis: the desired increment, or the next round
// step above it when that would put more than about a dozen ticks on the
// axis.
void SetAxisIncrement(QValueAxis *axis, double desired);
// The increments the screens give the axes after a fill with records: 1/100
// per decimal for time, 1/10 per decimal for displacement, velocity and
// pressure, 0.1/10 per decimal for acceleration (GetParaDecimals). With
// decades, every axis takes 1/10 per decimal (the simple screen).
void SetResultChartIncrements(QChartView *chartTop, QChartView *chartDown, bool decades = false);
