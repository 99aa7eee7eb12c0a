#pragma once
// The last check before a case goes to a calculation: every number the
// calculation reads from the case's record must lie inside the limits of the
// box that shows it, however it came into the record (typed, opened, copied
// between stations, carried over). A screen says which record field each box
// shows (its table of ties); the services ask the screen's gate right before
// they fill a calculation and calculate nothing when it refuses.
#include "UWizRec.h"

#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QWidget;
struct TDesignNumberRules;

// One number the calculation reads, with the limits of its box (base unit).
struct TGateItem
{
    QString Key;      // the record field (with the station for station records)
    // The box's caption as the screen shows it; empty: found when needed
    // from the box's input (Box) on the screen, else the box's name.
    QString Caption;
    const QWidget *Box = nullptr;
    QString BoxName;
    double Value = 0;
    double Lo = 0;
    double Hi = 0;
    bool Off = false;  // the box is off (or can be): a 0 in the field means none
    // The field times Scale is the box's base number (a record may keep
    // metres where the box shows millimetres).
    double Scale = 1;
    // The unit the box shows, for the message: shown = (base + Offset) / Scale.
    double UnitScale = 1;
    double UnitOffset = 0;
    QString UnitName;
};

// Lo <= Value <= Hi, or 0 while the box is off; never NaN or infinity. A
// field kept in another scale than its box may miss a limit by the rounding
// of the scaling (a few units in the last place), no more.
bool InsideBox(const TGateItem &item);
// The first item outside its box; nullptr when all are inside.
const TGateItem *FirstOutsideBox(const std::vector<TGateItem> &items);
// The item's caption (see TGateItem::Caption).
QString GateCaption(const TGateItem &item);
// The message naming the box, the value and the range (MSGCALCGATE).
QString GateRefusalText(const TGateItem &item);
// True when every item is inside its box; otherwise shows the message of the
// first one outside and answers false.
bool PassGate(const std::vector<TGateItem> &items);

// What a screen's gate answers: the items of the record the calculation is
// about to read. A cylinder run hands over the record it fills from; the
// circuit, shock and rotary gates read their screen's own records (nullptr).
using TCaseGate = std::function<std::vector<TGateItem>(const TWizRec *wiz)>;
// PassGate over the gate's items; true without a gate.
bool PassCaseGate(const TCaseGate &gate, const TWizRec *wiz = nullptr);

// The values of one record field: one entry for a plain key, one per station
// for a station key ("*.STROKE"), each with the name it is reported by; empty
// when the record has no such number.
using TGateFieldValues = std::function<std::vector<std::pair<QString, double>>(const QString &key)>;
// The items of a screen's boxes: each record field the rules tie to a box,
// with the limits of the unit the box shows, its value times the tie's scale
// (the box's base number), and Off where the screen hides the box (other
// than by a notebook page that is not shown) or, for a field the screen
// writes 0 for while its box is off, where the box is disabled or shows one
// station of many.
// A box without limits of its own holds its field to finite numbers.
std::vector<TGateItem> BoxGateItems(const QWidget *form, const TDesignNumberRules &rules,
                                    const TGateFieldValues &values);

// A number field of the record by its design-file name; false for a text
// field or an unknown name.
bool WizRecNumber(const TWizRec &rec, const QString &name, double &value);
// The reader of a single record: every plain key a number field of rec.
TGateFieldValues WizRecValues(const TWizRec &rec);
