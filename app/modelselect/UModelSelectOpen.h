#pragma once
// Opening a saved case on a screen: the pieces the wizard and the simple
// screen read and check alike. A refusal throws EDesignFileRefusal.
#include <QString>

class QObject;
class QWidget;
class TIniFile;
class TSpeedButtonEx;
struct TCircuitStructure;
struct TDesignNumberRules;
struct TWizRec;

namespace ModelSelectUi {

// Ends the open with the message key (MSG0032: not a usable case).
[[noreturn]] void RefuseCase(const char *key = "MSG0032");

// What a click on the control runs, also while the form is disabled for the
// open (a radio button is selected first).
void ReplayClick(QObject *control);

// "<name>.ItemIndex" and "<name>.CurNum" of [InputValue] into the button;
// refuses an index outside the button's units or a value that is not a
// finite number.
void ReadUnitState(const TIniFile &ini, const QString &name, TSpeedButtonEx *button);

// The stored valve symbol of the first two solenoid rows ("1" or "10" for
// row 0, "2" or "20" for row 1); refuses any other by its key.
QString ReadValveSymbol(const TIniFile &ini, int solenoidRow);

// Refuses a case whose circuit is not the one the grids name.
void CheckSameCircuit(const TCircuitStructure &grids, const TWizRec &rec);

// The numbers of a wizard or simple case, from the unit buttons the form has
// bound: the boxes' limits, the record fields tied to the boxes that edit
// them, the other record fields held to what the calculation takes. Mode 1
// (characteristic) writes 0 for the load factor, whose box is off there.
TDesignNumberRules CaseNumberRules(const QWidget *form, int mode = 0);

} // namespace ModelSelectUi
