#pragma once
// The one way between a value box's text and a quantity: the text is read in
// the unit its unit button shows and kept as the button's base value
// (CurNum); a quantity is shown as the unit's fixed-point text. The unit
// manager's conversion and formatter do the work (no copies here).
#include "UCylinderCase.h"

#include <QString>

#include <optional>

class QWidget;
class TSpeedButtonEx;
class TUnitManager;
struct TSinglePop;

class TQuantityBinder
{
public:
    // Without a unit manager texts are read and written in the base unit.
    explicit TQuantityBinder(const TUnitManager *units) : m_units(units) {}

    // Headless: a text in the unit (the base unit when unit is null) as a
    // quantity; an empty text is 0 as the boxes read it; nothing for a text
    // that is no number or could be read two ways ("1,500" in English).
    std::optional<TQuantity> FromText(const QString &text, const TSinglePop *unit, TUnitCategory cat) const;
    // The quantity in the unit, fixed-point with the unit's decimals (the
    // general form without a unit).
    QString ToText(const TQuantity &q, const TSinglePop *unit) const;

    // The category of a bound button's parameter; Unknown when unbound.
    static TUnitCategory CategoryOf(const TSpeedButtonEx *button);

    // Widgets: the button's base value as a quantity of the category.
    static TQuantity Read(const TSpeedButtonEx *button, TUnitCategory cat);
    // The box's text into its button's base value, in the button's unit
    // (typed texts as TryStrToFloatTyped reads them; empty or "-" as 0).
    // False for a text that is no number or a button without a unit: the
    // value is then the one from before the user's typing (or kept).
    bool ReadText(QWidget *box, TSpeedButtonEx *button) const;
    // The quantity into the button's base value and, in the button's unit,
    // into the box (signals of the box held back).
    void Show(const TQuantity &q, TSpeedButtonEx *button, QWidget *box) const;

    // The value a box held when the user began to type in it: the typing
    // passes through other values ("1,5" on the way to "1,500"), and a text
    // refused at the end goes back to this one. TakeEditStart answers it
    // (false when the user has not typed since) and forgets it, as does
    // EndEdit once the box's text is accepted.
    static bool TakeEditStart(QWidget *box, double &value);
    static void EndEdit(QWidget *box);

private:
    const TUnitManager *m_units;
};
