#pragma once
// Working variables of the simple standard-circuit screen.
#include <QString>

// The valve picture's code ("1", "2", "10", "20"): the symbol the circuit
// page draws and the design file keeps as ReversedValue.
extern QString SimpleValveSymbol;
// The bracket list of the series page.
extern QString MountingList;
