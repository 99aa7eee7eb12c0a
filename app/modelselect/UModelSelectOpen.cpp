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

#include <cmath>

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
        RefuseCase();
    return symbol;
}

void CheckSameCircuit(const TCircuitStructure &c, const TWizRec &w)
{
    if (c.CylinderCode != w.CYLINDER_CTG.Get() || c.ValveCode != w.VALVE_CTG.Get() ||
        c.QuickCode != w.QUICK_CTG.Get() || c.SpeedConCode != w.SPDCONT_CTG.Get())
        RefuseCase();
}

} // namespace ModelSelectUi
