#pragma once
// The pneumatic circuit symbols, painted in code with the painter's pen:
// one painter for every circuit picture (branch, manifold and
// special-function screens). Coordinates are those of the caller's painter.
#include <QPoint>
#include <QPointF>
#include <QSize>

class QPainter;

// Lines and arrows.
void PaintOpenArrow(QPainter &p, QPoint from, QPoint tip);
void PaintArrowHead(QPainter &p, QPointF tip, QPointF from);

// Symbols that fill a box of the given size from (0, 0).
// A double-acting cylinder: barrel, piston and rod; ports at x 33 and 117 of
// a 150-wide box. Kinds: 2 rod on both sides, 3 and 4 spring, 5 guided, 6 cushions.
void PaintCylinderSymbol(QPainter &p, QSize s, int kind, bool mirrored);
// A 5-port valve standing upright, ports at the bottom (x 20 and 40).
void PaintUprightValveSymbol(QPainter &p, QSize s, int kind, bool reversed);
void PaintTubeSymbol(QPainter &p, QSize s, bool pull);
// Speed controller on a line at x 33 (left) or 42 (right).
void PaintSpeedSymbol(QPainter &p, QSize s, bool left, bool top);
void PaintCommonSpeedSymbol(QPainter &p, QSize s, bool top);
void PaintQuickSymbol(QPainter &p, QSize s, bool left, bool silencer);
void PaintTallSilencerSymbol(QPainter &p, QSize s);

// Symbols placed on a point of a line.
// A silencer: a small box with hatching, its port at (x, y).
void PaintSilencerSymbol(QPainter &p, int x, int y);
// A plugged port: a short stub with a bar.
void PaintPlugSymbol(QPainter &p, int x, int y, bool down);
// A supply port: a circle with a dot.
void PaintSupplyPortSymbol(QPainter &p, int x, int y);
// A speed controller on a vertical line at x from y to y + 26: a throttle
// with a check valve beside it (right of the line).
void PaintSpeedControllerSymbol(QPainter &p, int x, int y, bool adjustable = true);
// A quick-exhaust valve on a vertical line at x from y to y + 24, its exhaust
// to the right.
void PaintQuickExhaustSymbol(QPainter &p, int x, int y, bool adjustable);
// One position of a valve (24 x 22 at x, y) with the flow of the valve row
// (0 single solenoid, 1 double, 2 to 4 three positions) and position.
void PaintValvePosition(QPainter &p, int x, int y, int row, int pos, int boxes);
// A whole valve lying flat: its positions centred on x, top at y, solenoid
// left, spring or second solenoid right; reversed swaps the two outer positions.
void PaintValveSymbol(QPainter &p, int centreX, int y, int row, bool reversed);
// A pressure regulator on a vertical line at x from y to y + 30.
void PaintRegulatorSymbol(QPainter &p, int x, int y);
// A fixed restrictor (a throttle without adjustment or check valve) on a
// vertical line at x from y to y + 32.
void PaintRestrictorSymbol(QPainter &p, int x, int y);
