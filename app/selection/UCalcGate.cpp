/*
 * Compares the numbers a calculation is about to read with the limits of the input boxes that show
 * them. BoxGateItems turns a screen's ties into one TGateItem per value, with value and limits
 * both in the box's base unit. PassGate then takes the first item that InsideBox rejects and shows
 * one warning about it. Captions and display units serve that warning and have no part in the
 * verdict. The items keep raw widget pointers, so they must be used while the form still exists.
 */
#include "UCalcGate.h"

#include "UCalcWizRec.h"
#include "UComponentUnit.h"
#include "UDesignFile.h"
#include "UMessageText.h"
#include "UNumberText.h"
#include "UUnitManager.h"

#include <QLabel>
#include <QStackedWidget>
#include <QWidget>

#include <cmath>
#include <cstring>
#include <limits>

bool InsideBox(const TGateItem &item)
{
    const double v = item.Value;
    // Needed before the widened comparison below: for a box without limits, the widened upper
    // limit overflows to infinity, and an infinite value would then pass.
    if (!std::isfinite(v))
        return false;
    // With limits 5 to 100, a 0 is accepted while the box is off and refused while it is on.
    if (item.Off && v == 0.0)
        return true;
    if (item.Lo <= v && v <= item.Hi)
        return true;
    // A value that was not scaled has no scaling error to forgive, so its limits hold exactly.
    if (item.Scale == 1)
        return false;
    // The margin is relative to the limit: about 8.9e-13 at a limit of 1000, and none at a limit
    // of 0.
    const double ulps = 4 * std::numeric_limits<double>::epsilon();
    return item.Lo - std::fabs(item.Lo) * ulps <= v && v <= item.Hi + std::fabs(item.Hi) * ulps;
}

const TGateItem *FirstOutsideBox(const std::vector<TGateItem> &items)
{
    // The result points into the caller's vector, which must outlive its use.
    for (const TGateItem &i : items)
        if (!InsideBox(i))
            return &i;
    return nullptr;
}

namespace {

QString Shown(const TGateItem &item, double base)
{
    if (!std::isfinite(base))
        return FloatToStr(base);
    // Reverses the box's unit conversion: with UnitOffset -10 and UnitScale 2, a base value of 20
    // shows as 5.
    QString text = FloatToStr((base + item.UnitOffset) / item.UnitScale);
    if (!item.UnitName.isEmpty())
        text += QLatin1Char(' ') + item.UnitName;
    return text;
}

QString CaptionOf(const QWidget *input, const QString &fallback);

}  // namespace

QString GateCaption(const TGateItem &item)
{
    return item.Caption.isEmpty() ? CaptionOf(item.Box, item.BoxName) : item.Caption;
}

QString GateRefusalText(const TGateItem &item)
{
    // The four texts go into one arg call, so a percent sign with a digit inside a caption is not
    // taken for a placeholder.
    return MessageText(QStringLiteral("MSGCALCGATE"))
        .arg(GateCaption(item), Shown(item, item.Value), Shown(item, item.Lo), Shown(item, item.Hi));
}

bool PassGate(const std::vector<TGateItem> &items)
{
    const TGateItem *outside = FirstOutsideBox(items);
    if (!outside)
        return true;
    ShowMessageText(GateRefusalText(*outside), mtWarning);
    return false;
}

bool PassCaseGate(const TCaseGate &gate, const TWizRec *wiz)
{
    // The vector the gate returns is a temporary that lives until PassGate is done, which covers
    // the pointer PassGate takes into it.
    return !gate || PassGate(gate(wiz));
}

// ------------------------------------------------------------ boxes

namespace {

// The caption of an input: the label it is the buddy of, else the nearest
// label left of it on its row (among its parent's children, then its
// grandparent's), else the text above it; the box's own name when there is
// none.
QString NearestLabel(const QWidget *input, const QWidget *area, Qt::FindChildOptions how)
{
    // Box and labels are both mapped to the area's coordinates, since a recursive search can meet
    // labels on other panels.
    const QRect box(input->mapTo(area, QPoint(0, 0)), input->size());
    const bool shown = input->isVisibleTo(area);
    const QLabel *best = nullptr;
    int bestGap = std::numeric_limits<int>::max();
    for (const QLabel *l : area->findChildren<const QLabel *>(how)) {
        if (l->text().trimmed().isEmpty() || !l->parentWidget())
            continue;
        if (l->buddy() == input)
            return l->text().trimmed();
        // On the same panel as the box: shown with it, its middle on the
        // box's row, not farther left than a caption stands.
        if (l->isVisibleTo(area) != shown || l->text().contains(QLatin1Char('\n')))
            continue;
        const QRect g(l->mapTo(area, QPoint(0, 0)), l->size());
        const bool sameRow = box.top() <= g.center().y() && g.center().y() <= box.bottom();
        // The label must start left of the box and end at most 400 pixels before it. For a box at
        // 300, labels ending at 180 and 290 have gaps of 120 and 10, so the second wins.
        if (!sameRow || g.left() >= box.left() || box.left() - g.right() > 400)
            continue;
        const int gap = box.left() - g.right();
        if (gap < bestGap) {
            bestGap = gap;
            best = l;
        }
    }
    return best ? best->text().trimmed().remove(QLatin1Char('&')) : QString();
}

QString CaptionOf(const QWidget *input, const QString &fallback)
{
    if (!input || !input->parentWidget())
        return fallback;
    QString caption = NearestLabel(input, input->parentWidget(), Qt::FindDirectChildrenOnly);
    if (caption.isEmpty() && input->parentWidget()->parentWidget())
        caption = NearestLabel(input, input->parentWidget()->parentWidget(), Qt::FindChildrenRecursively);
    return caption.isEmpty() ? fallback : caption;
}

// Hidden by the screen: a page of a notebook that is not shown does not
// count.
bool IsHidden(const QWidget *input, const QWidget *form)
{
    // The form's own hidden state is left out, so boxes do not count as off merely because the
    // form is not on screen.
    for (const QWidget *w = input; w && w != form; w = w->parentWidget())
        if (w->isHidden() && !qobject_cast<const QStackedWidget *>(w->parentWidget()))
            return true;
    return false;
}

}  // namespace

std::vector<TGateItem> BoxGateItems(const QWidget *form, const TDesignNumberRules &rules,
                                    const TGateFieldValues &values)
{
    std::vector<TGateItem> items;
    if (!form || !values)
        return items;
    for (const TDesignNumberRules::TTie &tie : rules.Ties) {
        // The part of NumKey before the first dot is the object name of the unit button.
        const QString button = tie.NumKey.section(QLatin1Char('.'), 0, 0);
        const auto *b = form->findChild<const TSpeedButtonEx *>(button);
        if (!b || !b->Para || b->Para->Units.empty())
            continue;
        // The index is clamped, so with three units -1 picks the first and 7 the last. The test
        // for an empty list above keeps the clamp range valid.
        const TSinglePop &pop =
            b->Para->Units[std::size_t(std::clamp<int>(b->ItemIndex, 0, int(b->Para->Units.size()) - 1))];
        TGateItem item;
        // The caption is looked for only when a message needs it.
        item.Box = b->InputControl;
        item.BoxName = button;
        // Converting 0 and 1 gives the offset and factor of a linear unit: if 0 becomes 10 and 1
        // becomes 12, the offset is -10 and the factor 2.
        const double zero = TUnitManager::ToBaseValue(pop, 0);
        item.UnitOffset = -zero;
        item.UnitScale = TUnitManager::ToBaseValue(pop, 1) - zero;
        // Shown divides by this factor, so a zero or non-finite one is replaced by the plain base
        // value.
        if (!(item.UnitScale != 0) || !std::isfinite(item.UnitScale))
            item.UnitScale = 1, item.UnitOffset = 0;
        if (pop.SubUnit && pop.SubUnit->UnitName != QLatin1String("-"))
            item.UnitName = pop.SubUnit->UnitName;
        if (pop.InputMin == 0 && pop.InputMax == 0) {
            item.Lo = -std::numeric_limits<double>::max();
            item.Hi = std::numeric_limits<double>::max();
        } else {
            // A conversion with a negative factor swaps the two ends, so they are sorted again
            // after converting.
            item.Lo = std::min(TUnitManager::ToBaseValue(pop, pop.InputMin), TUnitManager::ToBaseValue(pop, pop.InputMax));
            item.Hi = std::max(TUnitManager::ToBaseValue(pop, pop.InputMin), TUnitManager::ToBaseValue(pop, pop.InputMax));
        }
        const bool stations = tie.Key.startsWith(QLatin1String("*."));
        // One box shows one station at a time: any station's box may be off.
        // A box the screen hides is not used; a disabled one may only be
        // locked, and is off only where the screen writes 0 for it.
        const QWidget *input = b->InputControl;
        item.Off = !input || IsHidden(input, form) ||
                   (tie.ZeroWhenOff && (stations || !input->isEnabled()));
        // A station key yields several values; each gets its own copy of the box's limits. A field
        // of 0.5 with scale 1000 is checked as 500.
        for (const auto &[where, value] : values(tie.Key)) {
            TGateItem one = item;
            one.Key = where;
            one.Value = value * tie.Scale;
            one.Scale = tie.Scale;
            items.push_back(one);
        }
    }
    return items;
}

// ------------------------------------------------------------ records

bool WizRecNumber(const TWizRec &rec, const QString &name, double &value)
{
    const TWizRecField *f = FindWizRecField(name);
    if (!f)
        return false;
    // The field is found by its byte offset in the record; memcpy reads it without relying on the
    // alignment of that address.
    const char *at = reinterpret_cast<const char *>(&rec) + f->Offset;
    switch (f->Type) {
    case TWizFieldType::Double: {
        double d;
        std::memcpy(&d, at, sizeof d);
        value = d;
        return true;
    }
    case TWizFieldType::Integer: {
        int32_t i;
        std::memcpy(&i, at, sizeof i);
        value = i;
        return true;
    }
    case TWizFieldType::Boolean:
        value = *reinterpret_cast<const uint8_t *>(at);
        return true;
    default:
        return false;
    }
}

TGateFieldValues WizRecValues(const TWizRec &rec)
{
    // The reader holds a reference, so the record must outlive it, and later changes to the record
    // are seen.
    return [&rec](const QString &key) {
        std::vector<std::pair<QString, double>> out;
        double v = 0;
        if (WizRecNumber(rec, key, v))
            out.emplace_back(key, v);
        return out;
    };
}
