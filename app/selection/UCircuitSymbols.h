#pragma once
// The pneumatic circuit symbols, painted in code with the painter's pen:
// one painter for every circuit picture (branch, manifold and
// special-function screens). Coordinates are those of the caller's painter.
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;

// What a cylinder code stands for in a picture (the kinds of the circuit-code
// table; the mirrored codes C001 to C003 are those of C01, C02 and C03).
struct TCylinderKind
{
    bool Known = false;         // C01 to C07, C001 to C003
    bool SingleActing = false;  // C01 spring return, C02 spring extend
    bool SpringReturn = false;  // C01: air drives the head side, the spring sits on the rod side
    bool ThroughRod = false;    // C04: a rod on both sides
    bool Guided = false;        // C05
    bool Rodless = false;       // C06: a carriage on the barrel instead of a rod
    bool EndLock = false;       // C07
};
TCylinderKind CylinderKindOf(const QString &code);

// Where a picture puts its cylinder: the barrel, the two port lines (the
// stubs run from the barrel down to PortEnd) and how far a rod reaches out
// on the left and on the right.
struct TCylinderFrame
{
    QRectF Barrel;
    qreal PortLeft = 0, PortRight = 0, PortEnd = 0;
    qreal RodLeftEnd = 0, RodRightEnd = 0;
};

// The parts a painted cylinder symbol shows.
struct TCylinderDrawn
{
    QString Code;
    bool Spring = false;
    bool SpringLeft = false;  // the spring's chamber: left of the piston
    bool RodLeft = false, RodRight = false;  // a rod leaves the barrel there
    bool PortLeft = false, PortRight = false;
    bool Guide = false, Carriage = false, Lock = false;
};

// The cylinder of a circuit code with its rod (rods) towards the left when
// rodLeft, in the painter's pen. A single-acting cylinder has the port of
// its driven chamber only (C01 the head side, C02 the rod side) and its
// spring in the other chamber. An unknown code paints nothing.
TCylinderDrawn PaintCylinder(QPainter &p, const TCylinderFrame &f, const QString &code, bool rodLeft);

// A probe a test may set: every cylinder a circuit picture shows is reported
// with its parts when it is placed into the picture.
void SetCylinderProbe(std::function<void(const TCylinderDrawn &)> probe);
void ReportCylinderPlaced(const TCylinderDrawn &drawn);

// Lines and arrows.
void PaintOpenArrow(QPainter &p, QPoint from, QPoint tip);
void PaintArrowHead(QPainter &p, QPointF tip, QPointF from);

// Symbols that fill a box of the given size from (0, 0).
// The cylinder of a code in a 150 x 60 box, ports at x 33 and 117; its rod
// points left (the push to the left), mirrored to the right.
TCylinderDrawn PaintCylinderSymbol(QPainter &p, QSize s, const QString &code, bool mirrored);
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
