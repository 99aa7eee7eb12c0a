#pragma once
// The fittings (M_JOINT) that join the chosen tube to each port of a
// cylinder circuit: one fitting where one joins the port to the tube, else a
// port fitting plus a one-touch reducer to the tube, written into the
// record's eight fitting lines as "name" or "name,name" and "id" or "id,id".
#include <QString>

struct TWizRec;

// The fittings of every port the circuit needs. False when no fitting at all
// meets the tube material, region, pressure and temperature (nothing is
// written then); true otherwise, also when a port got none (its message was
// shown) or a query failed. A tube of class 2 gets no fittings (true).
bool SelectFittings(TWizRec &rec);

// The catalogue's port type as a fitting's port side: "RC" is "R" (a male
// fitting), "C" is "F" (a one-touch socket), any other type as it is.
QString FittingPortType(const QString &portType);

// The port routines: each needs the common conditions of SelectFittings in
// FittingQuery. The skip flags keep the L or R line of the port untouched;
// every other line is cleared before its search. True when the port needs
// no fitting or got one.
bool SelectCylinderPortFittings(TWizRec &rec, bool skipL, bool skipR);
bool SelectValvePortFittings(TWizRec &rec, bool skipL, bool skipR);
// One speed controller's tube side: the left one writes the L line, the
// right one the R line (unless skipped). No message of its own.
bool SelectSpeedControllerTubeFittings(TWizRec &rec, bool left, bool skipL, bool skipR);
// The controllers of the sides the circuit has.
bool SelectSpeedControllerFittings(TWizRec &rec, bool skipL, bool skipR);
bool SelectQuickExhaustFittings(TWizRec &rec, bool skipL, bool skipR);
