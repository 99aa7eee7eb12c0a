#pragma once
// The circuit page's rules without widgets: which speed-controller and
// quick-exhaust entries a circuit offers, the valve code and symbol, the
// speed-controller positions and which condition inputs a circuit uses.
#include <QList>
#include <QString>

namespace CircuitRules {

// Indexes (0 to 3) of the speed-controller entries offered for a cylinder
// code: S01 to S03, and S04 only for C01 and C02.
QList<int> OfferedSpeedControllers(const QString &cylinder);

// Indexes (0 to 4, K01 to K05) of the quick-exhaust entries offered for a
// cylinder and speed-controller code; characteristic mode offers more.
QList<int> OfferedQuickExhausts(const QString &cylinder, const QString &speedCon, bool characteristic);

// "V" + two digits: 5 * family + row + 1; empty outside family 0..3, row 0..4.
QString ValveCode(int family, int row);

// The valve symbol after Reverse: (row + 1) when the symbol is set and not
// (row + 1) yet, else (row + 1) followed by "0".
QString ReversedValveSymbol(const QString &symbol, int row);
// Reverse is offered for the types V01 and V02 only.
bool ValveReversible(const QString &typeCode);

// The four circuits whose position lists lack "on the cylinder".
bool SpeedPositionsLackCylinder(const QString &c, const QString &s, const QString &k);
// The stored position (0 cylinder, 1 intermediate, 2 valve) of a list
// index; -1 for no item.
int StoredSpeedPosition(int itemIndex, int itemCount);

// Which condition inputs a circuit uses.
struct TCircuitInputs
{
    bool PipingRight = true;     // right tube and its length
    bool PipingLeft = true;      // left tube and its length
    bool Quick = false;          // quick-exhaust model
    bool QuickOpening = false;   // quick-exhaust opening
    bool SpeedConRight = false;  // right speed controller, its position and distance
    bool SpeedConLeft = false;
};
// A side's speed controller is used unless the circuit has none on it.
TCircuitInputs InputsForCircuit(const QString &c, const QString &s, const QString &k);

// The names of the circuit pictures: "CSQ" + the three grid rows, "T0"
// (push to the left) or "T1", "SOL" + the valve symbol.
QString CircuitPictureName(int cylinderRow, int speedConRow, int quickRow);

} // namespace CircuitRules
