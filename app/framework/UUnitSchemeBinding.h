#pragma once
// Binding a screen's value boxes to their unit buttons under the program's
// unit scheme.
#include <span>

class QWidget;
class TGolbalCtrl;
class TSpeedButtonEx;
class TUnitManager;
class TXMLLan;

// A value box, its unit button, its parameter and its place in the unit
// scheme (model and item; item 0: always the parameter's default units).
struct TSchemeBinding
{
    int ParaId;
    QWidget *Control;
    TSpeedButtonEx *Button;
    int Model;
    int Item;
};

// Binds the inputs. With `free` units every input takes its parameter's
// default units; otherwise an input with an item takes the unit the default
// scheme names. The first item without one ends the scheme: it and the later
// items with an item stay unbound. Returns whether the scheme stayed whole.
bool BindSchemeInputs(TUnitManager &u, TGolbalCtrl &ctrl, bool free, std::span<const TSchemeBinding> inputs);

// The same for results, continuing a scheme that `complete` says is whole;
// once it is broken, the later results take their default units.
bool BindSchemeOutputs(TUnitManager &u, TGolbalCtrl &ctrl, const TXMLLan *lan, bool free, bool complete,
                       std::span<const TSchemeBinding> outputs);
