/*
 * Reads and clears the agreement flag in "System.ini" and offers the circuit routines to callers
 * that hold separate codes instead of a TCircuitStructure. Those forms pack the codes into a
 * record and forward to the overloads in UCommUnit, so the rules exist once. The region names go
 * the other way: the switch is here, and UCommUnit calls it with the current region.
 */
#include "UCommonFunUnit.h"
#include "UAppPaths.h"
#include "UIniFile.h"

#include <QFile>
#include <QStringDecoder>

namespace {
QString SystemIni()
{
    return ExeDir() + QStringLiteral("System.ini");
}

TCircuitStructure Circuit(const QString &cylinder, const QString &quick, const QString &speedCon)
{
    // ValveCode stays empty; the filter routines that receive this record do not read it.
    TCircuitStructure c;
    c.CylinderCode = cylinder;
    c.QuickCode = quick;
    c.SpeedConCode = speedCon;
    return c;
}
} // namespace

bool ReadDisplayAgree()
{
    return TIniFile(SystemIni(), false).ReadBool(QStringLiteral("System"), QStringLiteral("DisplayAgree"), true);
}

bool SettingsFileUsable(const QString &fileName, QByteArray *bytes)
{
    QFile f(fileName);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray read = f.readAll();
    // Decoding serves only to detect invalid UTF-8; its text is dropped. The caller's bytes are
    // filled once the file has been opened and read, even if the checks below then answer false.
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)utf8.decode(read);
    if (bytes)
        *bytes = read;
    return f.error() == QFileDevice::NoError && !utf8.hasError() && !read.contains('\0');
}

void ClearDisplayAgree()
{
    if (!SettingsFileUsable(SystemIni()))
        return;
    TIniFile(SystemIni()).WriteBool(QStringLiteral("System"), QStringLiteral("DisplayAgree"), false);
}

void GetRegionField(int areaProduct, QString &field)
{
    // The default branch leaves field alone, so callers should set it beforehand.
    switch (areaProduct) {
    case 0: field = QStringLiteral("ASIA"); break;
    case 1: field = QStringLiteral("EUROPE"); break;
    case 2: field = QStringLiteral("SOUTHAMERICA"); break;
    case 3: field = QStringLiteral("NORTHAMERICA"); break;
    default: break;
    }
}

void GetAreaRegionField(int areaProduct, QString &field)
{
    GetRegionField(areaProduct, field);
}

int SpeedControllerSides(const QString &cylinder, const QString &quick, const QString &speedCon, bool)
{
    return GetSpeedControlSides(cylinder, quick, speedCon);
}

QString TypeControlFilter(const QString &cylinder, const QString &quick, const QString &speedCon, int mode)
{
    return TypeControlFilter(Circuit(cylinder, quick, speedCon), mode);
}

void SpeedControllerFilters(const QString &cylinder, const QString &quick, const QString &speedCon,
                            int rightMode, int leftMode, bool push, QString &rightFilter,
                            QString &leftFilter)
{
    SpeedControllerFilters(Circuit(cylinder, quick, speedCon), rightMode, leftMode, push, rightFilter,
                           leftFilter);
}
