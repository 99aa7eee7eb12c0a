#include "UQuantityBinder.h"

#include "UComponentUnit.h"
#include "UNumberText.h"
#include "UUnitManager.h"

#include <QSignalBlocker>

std::optional<TQuantity> TQuantityBinder::FromText(const QString &text, const TSinglePop *unit,
                                                   TUnitCategory cat) const
{
    double x = 0;
    if (!text.isEmpty() && !TryStrToFloat(text, x))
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
    const std::optional<TQuantity> q = FromText(ControlText(box), unit, CategoryOf(button));
    if (!q)
        return false;
    button->CurNum = q->Value;
    return true;
}

void TQuantityBinder::Show(const TQuantity &q, TSpeedButtonEx *button, QWidget *box) const
{
    if (!button)
        return;
    button->CurNum = q.UnitBase();
    if (!box)
        return;
    const QSignalBlocker block(box);
    SetControlText(box, ToText(q, m_units ? m_units->CurrentUnit(button) : nullptr));
}
