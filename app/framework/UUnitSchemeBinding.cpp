/*
 * Walks a span of value boxes and binds them to their unit buttons, either by parameter alone or
 * with the category and unit that ctrl gives for the default scheme. The input pass returns
 * whether that scheme held, and the output pass takes the answer as complete, so inputs go first.
 */
#include "UUnitSchemeBinding.h"

#include "UGolbalCtrl.h"
#include "UUnitManager.h"

bool BindSchemeInputs(TUnitManager &u, TGolbalCtrl &ctrl, bool free, std::span<const TSchemeBinding> inputs)
{
    bool complete = true;
    for (const TSchemeBinding &b : inputs) {
        if (free || b.Item == 0) {
            u.BindInputButton(b.ParaId, b.Control, b.Button);
            continue;
        }
        // Reset for every item, so a lookup that is skipped or finds nothing leaves category
        // negative.
        int category = -1, unit = -1;
        if (complete)
            ctrl.GetUnitCategory(ctrl.DefaultSchemeID, b.Model, b.Item, category, unit);
        if (category < 0) {
            complete = false;
            continue;
        }
        u.BindInputButtonTo(b.ParaId, category, b.Button, b.Control, unit);
    }
    return complete;
}

bool BindSchemeOutputs(TUnitManager &u, TGolbalCtrl &ctrl, const TXMLLan *lan, bool free, bool complete,
                       std::span<const TSchemeBinding> outputs)
{
    for (const TSchemeBinding &b : outputs) {
        if (free || b.Item == 0 || !complete) {
            u.BindOutputButton(b.ParaId, b.Control, lan, b.Button);
            continue;
        }
        int category = -1, unit = -1;
        ctrl.GetUnitCategory(ctrl.DefaultSchemeID, b.Model, b.Item, category, unit);
        if (category < 0) {
            // This result stays unbound, but later ones take the default branch above.
            complete = false;
            continue;
        }
        u.BindOutputButtonTo(b.ParaId, category, lan, b.Button, b.Control, unit);
    }
    return complete;
}
