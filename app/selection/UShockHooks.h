#pragma once
// What the shock absorber screen opens of other parts of the program. Each
// is set by the program when that part exists; unset, the button that opens
// it is disabled (Print: hidden).
#include <QString>
#include <functional>

class QWidget;
class TFrmShockSelect;

// The moment-of-inertia dialog behind "Cacl". In: the load-mass unit and
// text; out (on OK): the load mass back, the shape and the moment of
// inertia with the dimensions of its calculation [m] and angle.
struct TShockMomentExchange
{
    int MassUnitIndex = 0;
    QString MassUnitCaption;
    double MassValue = 0;        // kg
    QString MassText;
    int MomentId = 0;
    double MomentValue = 0;      // kg.m2
    double L = 0, H = 0, B = 0, SD1 = 0, SD2 = 0, R = 0;   // m
    double Alp = 0;
    double C = 0, LD = 0;        // m
};
// Shows the dialog modally; true when the user pressed OK. The dialog may be
// kept for the screen's lifetime as a child of parent.
using TShockMomentDialog = std::function<bool(QWidget *parent, TShockMomentExchange &io)>;
extern TShockMomentDialog ShockMomentDialog;

// The model picker behind the cylinder's "...": cylinders (kind 0) of the
// circuit code, positioned on the current id.
struct TShockCylinderPick
{
    QString CylinderCode;
    bool PushLeft = true;
    QString CurrentModelId;      // in and out, "0" = none
    QString ModelName;           // out: column 0 of the chosen row
};
using TShockCylinderPicker = std::function<bool(QWidget *parent, TShockCylinderPick &io)>;
extern TShockCylinderPicker ShockCylinderPicker;

// The print dialog with the shock report, owner kind 2.
using TShockPrintDialog = std::function<void(TFrmShockSelect *screen)>;
extern TShockPrintDialog ShockPrintDialog;
