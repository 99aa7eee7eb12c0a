/*
 * Keeps the DisplayAgree flag in System.ini, maps area numbers to region field names, and offers
 * speed controller functions that take three separate codes. Two of those pack the codes into a
 * TCircuitStructure and hand over to the overloads that take it.
 */
#include "UCommonFunUnit.h"
#include "UAppPaths.h"
#include "UIniFile.h"

namespace {
QString SystemIni()
{
    return ExeDir() + QStringLiteral("System.ini");
}

TCircuitStructure Circuit(const QString &cylinder, const QString &quick, const QString &speedCon)
{
    TCircuitStructure c;
    c.CylinderCode = cylinder;
    c.QuickCode = quick;
    c.SpeedConCode = speedCon;
    return c;
}
} // namespace

bool ReadDisplayAgree()
{
    // A missing entry counts as true, so the answer stays true until ClearDisplayAgree has stored
    // false.
    return TIniFile(SystemIni(), false).ReadBool(QStringLiteral("System"), QStringLiteral("DisplayAgree"), true);
}

void ClearDisplayAgree()
{
    TIniFile(SystemIni()).WriteBool(QStringLiteral("System"), QStringLiteral("DisplayAgree"), false);
}

void GetRegionField(int areaProduct, QString &field)
{
    switch (areaProduct) {
    case 0: field = QStringLiteral("ASIA"); break;
    case 1: field = QStringLiteral("EUROPE"); break;
    case 2: field = QStringLiteral("SOUTHAMERICA"); break;
    case 3: field = QStringLiteral("NORTHAMERICA"); break;
    // Any other number leaves the field as the caller set it, so it needs a sensible value
    // beforehand.
    default: break;
    }
}

void GetAreaRegionField(int areaProduct, QString &field)
{
    GetRegionField(areaProduct, field);
}

// The unnamed last argument has no influence on the result.
int SpeedControllerSides(const QString &cylinder, const QString &quick, const QString &speedCon, bool)
{
    return GetSpeedControlSides(cylinder, quick, speedCon);
}

QString TypeControlFilter(const QString &cylinder, const QString &quick, const QString &speedCon, int mode)
{
    // The structure argument selects the other overload, so this does not call itself.
    return TypeControlFilter(Circuit(cylinder, quick, speedCon), mode);
}

void SpeedControllerFilters(const QString &cylinder, const QString &quick, const QString &speedCon,
                            int rightMode, int leftMode, bool push, QString &rightFilter,
                            QString &leftFilter)
{
    SpeedControllerFilters(Circuit(cylinder, quick, speedCon), rightMode, leftMode, push, rightFilter,
                           leftFilter);
}
