#pragma once
// The valve, its silencer and the tubes of a chosen cylinder: the composite
// effective area the circuit needs is split between the cylinder port, the
// valve, the flow-control device and the tube as orifices in series (their
// reciprocal squares add up).
#include <QString>

class TClientDataSet;
struct TWizRec;

// Results: 0 done; -1 the catalogue could not be queried; 99 the
// calculation raised (nothing shown).

// The valve's required area from the chosen cylinder (CylinderCandidates
// positioned on it): replaces the valve descriptor's area condition (kept
// last) and rebuilds ValveSeriesSql. 2 no valve reaches the area;
// message number + 90 for a calculation message of 2 or more. The cylinder
// candidates are closed in every case.
int PrepareValveSeries(TWizRec &rec);
// The first valve of the series, by area, that has a silencer for its
// exhaust port (or any, with the controller's CaclSil 1), and that
// silencer. 1 no valve of the series fits.
int SelectValveAndSilencer(TWizRec &rec, const QString &seriesId);
// Walks the valve candidates from the current row: a row whose AREA_SIL_AEA
// (whole part) is 0 needs a silencer for its exhaust port; the first row
// that has one (any row, with the controller's CaclSil 1) becomes the
// record's valve, and ValveArea its area in column. Rows passed over go into
// ExcludedValves. 0 taken, 1 none (also when a silencer query cannot run:
// silencerQueryFailed then says so), -1 the candidates could not be read.
int TakeFirstValve(TWizRec &rec, TClientDataSet &candidates, const QString &column,
                   bool *silencerQueryFailed = nullptr);
// The silencer of the region for the valve row's exhaust port into the
// record (cleared when there is none); false when none or the query failed.
bool ChooseSilencer(TWizRec &rec, const TClientDataSet &valveRow, bool &queryFailed);
// The smallest sufficient tube bores of both classes as the tube
// descriptor's last condition; rebuilds TubeSeriesSql. 2 no tube is large
// enough (or the tube length is 0).
int PrepareTubeSeries(TWizRec &rec);
// The smallest tube of the series for both lines. 1 the series has none.
int SelectTubeModels(TWizRec &rec, const QString &seriesId);
// A fifth of the effective area (mm²) of the dataset's current tube over the
// record's tube length on the stroke's path; 0 without length or bore.
double TubeEffectiveArea(const TWizRec &rec, const TClientDataSet &rows);
// Whether the tube row has CLASS_ID 2 (a steel pipe); false when the query
// fails.
bool IsTubeClassTwo(int tubeId);

// The cylinder's port-area column on the flow path: AREA_HEAD_IN for C01,
// AREA_ROD_IN for C02, otherwise AREA_ROD_IN on a push, else AREA_HEAD_IN.
QString CylinderPortAreaField(const QString &cylinder, bool push);
// That column in the dataset's current row; 0 without the column.
double CylinderPortAreaValue(const QString &cylinder, bool push, const TClientDataSet &dataSet);

// The valve area that takes the share 1/k of the reciprocal-square budget
// left after the cylinder port: 1/Av² = (1/t² - 1/m²) / k. False when no
// budget is left (or a value is not a finite number); 0 when the path needs
// no area.
bool RequiredValveArea(double m, double t, double k, double &area);
// The tube area that takes all the budget left after port, valve and
// device: 1/At² = 1/t² - 1/m² - 1/e² - 1/a². A device area a of 0 is an
// absent device. False when no budget is left.
bool RequiredTubeArea(double m, double e, double t, double a, double &area);
// The tube length on the stroke's flow path, mm.
double TubePathLength(const TWizRec &rec);
