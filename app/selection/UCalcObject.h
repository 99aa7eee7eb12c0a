#pragma once
// Filling and running the cylinder calculation object: the inputs come from
// the per-cylinder record, the calculation constants (M_Calcbasepara) and the
// catalogue rows of the chosen models; the connection members follow from
// the circuit codes.
//
// Screens, services and tests run the calculation through the calculation
// service (UCalcService), which fills with FillCalcObjectIn.
#include "UVeklibTolm1.h"

#include <array>

class TGolbalCtrl;
struct TWizRec;

// The calculation object runs use: the newest calculation workspace's
// (TCylinderCalcWorkspace), or one a test puts in its place.
extern CTOLMView1 *CalcObject;

// Switches for the groups a fill writes: [0] the constants, [1] the cylinder
// row, [2] to [4] (any of them) the valve path.
using TFillFlags = std::array<int, 5>;

// What the service answers when it did not run because a fill failed: the
// library's "calculation not possible".
inline constexpr int kCalcNotFilled = tmNotPossible;

// Writes the inputs of the object d. Mode goes to simu_p.CYL_N (0 lets the
// valve path be filled, a negative value also skips the connections), NCal
// to simu_p.N_CAL. False when a catalogue query failed, the constants are
// missing or the circuit cannot be connected (ERRMSG500 was shown); the
// service then does not run. Without Connect the connection members
// are left for the caller (the special-circuit screen has its own rules).
bool FillCalcObjectIn(TGolbalCtrl &ctrl, TTolm1Data &d, int Mode, int NCal, const TWizRec &Wiz,
                      const TFillFlags &FillFlags, bool Connect = true);
// Writes the connection members from the circuit codes; false after
// ERRMSG500 (a speed controller at the cylinder port of a one-line circuit
// with a quick-exhaust valve).
bool BuildCalcTopology(TTolm1Data &d, const TWizRec &Wiz);
// 3 for "K01" (no quick-exhaust valve), 2 for "K04"/"K05", else 1.
int QuickExhaustClass(const TWizRec &Wiz);

