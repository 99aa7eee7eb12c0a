#include "UModelSelectOpen.h"

#include "UCalcWizRec.h"
#include "UCommUnit.h"
#include "UComponentUnit.h"
#include "UDesignFile.h"
#include "UIniFile.h"
#include "UModelSelectFile.h"
#include "UNumberText.h"
#include "UUnitManager.h"
#include "UWizRec.h"

#include <QMetaObject>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

// A member of the stored parameter set that the fill computes from record
// fields: member = Scale * field + Offset. Several fields: the member takes
// any of their numbers (a speed controller's side depends on the circuit).
struct TSetMember
{
    const char *Key;
    std::initializer_list<const char *> Fields;
    double Scale = 1;
    double Offset = 0;
    bool Pieces = false;   // a tube piece: any part of a length, 0 included
    bool Optional = false; // an element the circuit may leave out keeps 0
};

// The stored set is run as it stands: every member a box fills is held to
// that box's limits (in the library's units), and the time members to the
// limits the library itself runs within.
void SetStoredSetLimits(TDesignNumberRules &rules)
{
    const TSetMember members[] = {
        {"sys_p.ps", {"PRESSUE"}, 1e6, 1e5},
        {"sys_p.Ta", {"TEMPERRURE"}, 1, 273.15},
        {"cyl_p.Lst", {"STROKE"}, 1e-3},
        {"cyl_p.alpha", {"ANGLE"}},
        {"cyl_p.M2", {"WEIGHT"}},
        {"cyl_p.F", {"POWER"}},
        {"cyl_p.niu", {"CFT_STA"}},
        {"qsn_p.k", {"KAIDO_SILENSER"}, 0.01, 0, false, true},
        {"asv_p[1].k", {"KAIDO_QUICK"}, 0.01, 0, false, true},
        {"asv_p[2].k", {"KAIDO_QUICK"}, 0.01, 0, false, true},
        {"spd_p[1].k", {"KAIDO_SPDR", "KAIDO_SPDL"}, 0.01, 0, false, true},
        {"spd_p[2].k", {"KAIDO_SPDR", "KAIDO_SPDL"}, 0.01, 0, false, true},
        {"tub_p[1].L", {"LENGTH_R", "LENGTH_L"}, 1e-3, 0, true},
        {"tub_p[2].L", {"LENGTH_R", "LENGTH_L"}, 1e-3, 0, true},
        {"tub_p[3].L", {"LENGTH_R", "LENGTH_L"}, 1e-3, 0, true},
        {"tub_p[4].L", {"LENGTH_R", "LENGTH_L"}, 1e-3, 0, true},
    };
    for (const TSetMember &m : members) {
        bool any = false;
        double lo = 0, hi = 0;
        std::vector<double> also;
        for (const char *field : m.Fields) {
            const TDesignNumberRules::TRange *r = FindDesignNumberRange(rules, QLatin1String(field));
            if (!r)
                continue;
            const double a = m.Scale * r->Min + m.Offset, b = m.Scale * r->Max + m.Offset;
            lo = any ? std::min(lo, a) : a;
            hi = any ? std::max(hi, b) : b;
            any = true;
            for (double v : r->Also)
                also.push_back(m.Scale * v + m.Offset);
        }
        if (!any)
            continue;
        if (m.Pieces)
            lo = std::min(lo, 0.0);
        if (m.Optional)
            also.push_back(0);
        SetFieldLimits(rules, QLatin1String(m.Key), lo, hi, also);
    }
    // The library refuses a run outside these (a time scale far from
    // seconds, a simulated time of more than 100 s, a run on past 10 times
    // the stroke time).
    SetFieldLimits(rules, QStringLiteral("simu_p.E_time"), 1e-3, 1e3);
    SetFieldLimits(rules, QStringLiteral("simu_p.time_max1"), 0, 100);
    SetFieldLimits(rules, QStringLiteral("simu_p.K_time"), 0, 10);
}

} // namespace

namespace ModelSelectUi {

TDesignNumberRules CaseNumberRules(const QWidget *form, int mode)
{
    TDesignNumberRules rules = DesignNumberRules(form);
    SetWizRecLimits(rules);
    // Record field, the button of the box that edits it, and whether the
    // screen writes 0 while the box is off.
    TieRecordFields(rules, {
        {"STROKE", "sbStorke"},
        {"PRESSUE", "sbSupply"},
        {"TEMPERRURE", "sbAmbient"},
        {"WEIGHT", "sbLoadmass"},
        {"POWER", "sbLoadForce", true},
        {"ANGLE", "sbMonting"},
        // The characteristic calculation has no load factor: 0 there.
        {"USE_NUMBER", "sbApp1", mode == 1},
        {"CFT_STA", "sbFrictionData", true},
        {"STROKE_TIME", "sbStrokeTime"},
        {"LENGTH_R", "sbTotal", true},
        {"LENGTH_L", "sbLeft", true},
        {"SPDCONT_R", "sbSpeedRightD", true},
        {"SPDCONT_L", "sbSpeedLeftD", true},
        {"KAIDO_SILENSER", "sbOpeningSilencer"},
        {"KAIDO_QUICK", "sbOpeningQuick"},
        {"KAIDO_SPDR", "sbOpeningSpeedConR"},
        {"KAIDO_SPDL", "sbOpeningSpeedConL"},
    });
    SetStoredSetLimits(rules);
    return rules;
}

void RefuseCase(const char *key)
{
    throw EDesignFileRefusal{QLatin1String(key)};
}

void ReplayClick(QObject *control)
{
    if (!control)
        return;
    if (auto *rb = qobject_cast<QRadioButton *>(control))
        rb->setChecked(true);
    QMetaObject::invokeMethod(control, "clicked", Qt::DirectConnection);
}

void ReadUnitState(const TIniFile &ini, const QString &name, TSpeedButtonEx *b)
{
    const QString section = QLatin1String(InputValueSection);
    const int n = b->Para ? int(b->Para->Units.size()) : 1;
    const int index = ini.ReadInteger(section, name + QStringLiteral(".ItemIndex"), 0);
    if (index < 0 || index >= n)
        RefuseCase();
    double value = 0;
    if (!TryStrToFloat(ini.ReadString(section, name + QStringLiteral(".CurNum"), QStringLiteral("0")), value) ||
        !std::isfinite(value))
        RefuseCase();
    b->ItemIndex = index;
    b->CurNum = value;
}

QString ReadValveSymbol(const TIniFile &ini, int solenoidRow)
{
    const QString symbol = ReadInputText(ini, QStringLiteral("ReversedValue"));
    const QString plain = QString::number(solenoidRow + 1);
    if (symbol != plain && symbol != plain + QLatin1Char('0'))
        throw EDesignFileRefusal(QStringLiteral("MSGFILEVALUE"), {QStringLiteral("ReversedValue")});
    return symbol;
}

void CheckSameCircuit(const TCircuitStructure &c, const TWizRec &w)
{
    if (c.CylinderCode != w.CYLINDER_CTG.Get() || c.ValveCode != w.VALVE_CTG.Get() ||
        c.QuickCode != w.QUICK_CTG.Get() || c.SpeedConCode != w.SPDCONT_CTG.Get())
        RefuseCase();
}

} // namespace ModelSelectUi
