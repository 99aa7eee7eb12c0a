#pragma once
// The flow-control devices of a circuit after its valve: the speed
// controller of each side that has one and the quick-exhaust valve. One
// device is sized from the area the path still needs after cylinder port and
// valve (by path), the other relative to the valve's area (by valve).
struct TQryOutRec;
struct TWizRec;

// Sides of a sizing step: the quick-exhaust valve, the L or the R speed
// controller, or both speed controllers with one model.
enum TFlowControlSide { fcQuickExhaust = 0, fcLeft = 1, fcRight = 2, fcBoth = 3 };

// Optimal size priority (JOINTYPE 2: one descriptor for both sides, the same
// model on both) and connection priority (a descriptor per side). 0 done
// (also without speed controllers), 2 no device passes a size condition, -1
// the catalogue could not be queried. With skipPathSizing the device sized
// by path keeps its earlier choice.
int SelectSpeedControllersOptimal(TWizRec &rec, bool skipPathSizing);
int SelectSpeedControllersByConnection(TWizRec &rec, bool skipPathSizing);

// One sizing step on a copy of the descriptor: the smallest device whose
// area on the path reaches the required area (by path) or Kkval times the
// valve's area (by valve). 0 chosen, 2 no row, -1 the query failed.
int SizeFlowControlByPath(const TQryOutRec &query, TWizRec &rec, int side);
int SizeFlowControlByValve(const TQryOutRec &query, TWizRec &rec, int side);
int SizeFlowControlByPathPerSide(const TQryOutRec &query, TWizRec &rec, int side);
int SizeFlowControlByValvePerSide(const TQryOutRec &query, TWizRec &rec, int side);

// The device area that takes its share of the reciprocal-square budget left
// after port m and valve e for the path area t, shared with the tube in the
// ratio 1/spi² : 1/pip². False when no budget is left (or a value is not a
// finite number); 0 when the path needs no area.
bool RequiredControlArea(double m, double e, double t, double spi, double pip, double &area);
