#pragma once
#include <QImage>
#include <QString>

// Schematic pictures of the catalogue, painted from vector primitives.

// Series picture of a component kind ("CYLINDER", "VALVE", ... as in SeriesMst.ParentID).
QImage PaintSeriesPicture(const QString &kind, const QString &seriesName);

// Circuit symbol or drawing of a circuit code (C01, C001, S02, K03, R02, V07, B05, J02 ...).
QImage PaintCircuitPicture(const QString &code);

// Navigation picture by its NaviPict.Use_Id.
QImage PaintNaviPicture(int useId);

// Load shape of the moment-of-inertia dialog by its case code (MomentMst.Moment_Id).
QImage PaintMomentShape(int caseCode);

// Frame 1..3 of a shock absorber impact case.
QImage PaintImpactFrame(int collisionId, int thrustId, int frame);

// Dimensioned drawing of a shock absorber.
QImage PaintAbsorberDrawing(const QString &model, double strokeMm, double energyJ, bool cap, bool damper);

// Guide pictures of the rotary screen ("1" .. "13" by type choice, "Input_1" .. the load guide).
QImage PaintRotaryPicture(const QString &name);
