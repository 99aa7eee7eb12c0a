#include "UQuantityBinder.h"

#include "UComponentUnit.h"
#include "UNumberText.h"
#include "UUnitManager.h"

#include <QSignalBlocker>
#include <QVariant>
#include <QWidget>

namespace {
// The dynamic property of a box that holds its value from before the typing.
constexpr char kEditStart[] = "crvEditStart";
}

std::optional<TQuantity> TQuantityBinder::FromText(const QString &text, const TSinglePop *unit,
                                                   TUnitCategory cat) const
{
    double x = 0;
    if (!text.isEmpty() && !TryStrToFloatTyped(text, x))
        return std::nullopt;
    return TQuantity{unit ? TUnitManager::ToBaseValue(*unit, x) : x, cat};
}

QString TQuantityBinder::ToText(const TQuantity &q, const TSinglePop *unit) const
{
    return unit && m_units ? m_units->FormatValue(*unit, q.UnitBase()) : FloatToStr(q.UnitBase());
}

TUnitCategory TQuantityBinder::CategoryOf(const TSpeedButtonEx *button)
{
    return button && button->Para && button->Para->Category
               ? UnitCategoryOfId(button->Para->Category->UnitCategoryId)
               : TUnitCategory::Unknown;
}

TQuantity TQuantityBinder::Read(const TSpeedButtonEx *button, TUnitCategory cat)
{
    return {button ? button->CurNum : 0.0, cat};
}

bool TQuantityBinder::ReadText(QWidget *box, TSpeedButtonEx *button) const
{
    const TSinglePop *unit = m_units ? m_units->CurrentUnit(button) : nullptr;
    if (!box || !unit)
        return false;
    const QString text = ControlText(box);
    // While the user types, the value follows the text through its steps
    // ("1,5" on the way to "1,500"): a text that reads gives its value, one
    // that does not (no number, two readings) the value from before the
    // typing, never a step's. An empty box reads 0, typed or turned off.
    const bool typing = box->isEnabled() && HasInputFocus(box);
    if (typing && !box->property(kEditStart).isValid())
        box->setProperty(kEditStart, button->CurNum);
    // An emptied box reads 0 (its limits decide when it is left).
    const QString trimmed = text.trimmed();
    const std::optional<TQuantity> q =
        FromText(trimmed == QLatin1String("-") ? QString() : trimmed, unit, CategoryOf(button));
    if (!q) {
        if (typing)
            button->CurNum = box->property(kEditStart).toDouble();
        return false;
    }
    button->CurNum = q->Value;
    return true;
}

bool TQuantityBinder::TakeEditStart(QWidget *box, double &value)
{
    const QVariant start = box ? box->property(kEditStart) : QVariant();
    EndEdit(box);
    if (!start.isValid())
        return false;
    value = start.toDouble();
    return true;
}

void TQuantityBinder::EndEdit(QWidget *box)
{
    if (box && box->property(kEditStart).isValid())
        box->setProperty(kEditStart, QVariant());
}

void TQuantityBinder::Show(const TQuantity &q, TSpeedButtonEx *button, QWidget *box) const
{
    if (!button)
        return;
    button->CurNum = q.UnitBase();
    if (!box)
        return;
    EndEdit(box);
    const QSignalBlocker block(box);
    SetControlText(box, ToText(q, m_units ? m_units->CurrentUnit(button) : nullptr));
}
