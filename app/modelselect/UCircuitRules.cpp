/*
 * Answers the circuit page's questions from the codes and grid rows alone: what is offered, what a
 * choice is called and which inputs it needs. The functions keep no state. An unknown cylinder or
 * an unmatched pair of codes gets an empty quick-exhaust offer.
 */
#include "UCircuitRules.h"

namespace CircuitRules {

namespace {
bool in(const QString &v, std::initializer_list<const char *> set)
{
    for (const char *s : set)
        if (v == QLatin1String(s))
            return true;
    return false;
}
} // namespace

QList<int> OfferedSpeedControllers(const QString &cylinder)
{
    QList<int> r{0, 1, 2};
    if (in(cylinder, {"C01", "C02"}))
        r << 3;
    return r;
}

QList<int> OfferedQuickExhausts(const QString &cylinder, const QString &speedCon, bool characteristic)
{
    // S04 stands here although the S03 of the cylinders C03 to C06 has quick exhausts: the meaning
    // of a speed-controller code depends on the cylinder.
    const bool s013 = in(speedCon, {"S01", "S03", "S04"});
    if (cylinder == QLatin1String("C01")) {
        if (s013)
            return {0};
        if (speedCon == QLatin1String("S02"))
            return characteristic ? QList<int>{0, 1, 3} : QList<int>{0, 1};
        return {};
    }
    if (cylinder == QLatin1String("C02")) {
        if (s013)
            return {0};
        if (speedCon == QLatin1String("S02"))
            return characteristic ? QList<int>{0, 2, 4} : QList<int>{0, 2};
        return {};
    }
    if (in(cylinder, {"C03", "C04", "C05", "C06"})) {
        if (in(speedCon, {"S01", "S02"}))
            return {0};
        if (speedCon == QLatin1String("S03"))
            return characteristic ? QList<int>{0, 1, 2, 3, 4} : QList<int>{0, 1, 2};
    }
    return {};
}

QString ValveCode(int family, int row)
{
    if (family < 0 || family > 3 || row < 0 || row > 4)
        return {};
    // Family 1, row 2 gives 5 + 2 + 1 = 8, so "V08"; the last code is "V20".
    return QStringLiteral("V%1").arg(5 * family + row + 1, 2, 10, QLatin1Char('0'));
}

QString ReversedValveSymbol(const QString &symbol, int row)
{
    const QString plain = QString::number(row + 1);
    // On row 0 the symbol goes from "1" to "10" and back to "1"; an empty symbol becomes "10".
    if (!symbol.isEmpty() && symbol != plain)
        return plain;
    return plain + QLatin1Char('0');
}

bool ValveReversible(const QString &typeCode) { return in(typeCode, {"V01", "V02"}); }

bool SpeedPositionsLackCylinder(const QString &c, const QString &s, const QString &k)
{
    if (s != QLatin1String("S02"))
        return false;
    return (c == QLatin1String("C01") && in(k, {"K02", "K04"})) ||
           (c == QLatin1String("C02") && in(k, {"K05", "K03"}));
}

int StoredSpeedPosition(int itemIndex, int itemCount)
{
    if (itemIndex < 0)
        return -1;
    // A list of two lacks the cylinder entry, so its index 0 is position 1.
    return itemCount == 2 ? itemIndex + 1 : itemIndex;
}

TCircuitInputs InputsForCircuit(const QString &c, const QString &s, const QString &k)
{
    TCircuitInputs r;
    r.PipingRight = c != QLatin1String("C02");
    r.PipingLeft = c != QLatin1String("C01");
    r.Quick = k != QLatin1String("K01");
    const bool noSpeedCon = s == QLatin1String("S01") && k == QLatin1String("K01");
    // C03 with S03 and K02 has no speed controller on the right but keeps the left one.
    r.SpeedConRight = !(noSpeedCon || c == QLatin1String("C02") ||
                        (s == QLatin1String("S03") && in(k, {"K02", "K04"})));
    r.SpeedConLeft = !(noSpeedCon || c == QLatin1String("C01") ||
                       (s == QLatin1String("S03") && in(k, {"K03", "K05"})));
    r.QuickOpening = in(k, {"K04", "K05"});
    return r;
}

QString CircuitPictureName(int cylinderRow, int speedConRow, int quickRow)
{
    return QStringLiteral("CSQ%1%2%3").arg(cylinderRow).arg(speedConRow).arg(quickRow);
}

} // namespace CircuitRules
