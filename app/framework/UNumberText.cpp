/*
 * Converts numbers to and from text with a decimal separator taken from the system locale or from
 * an override shared by the whole process. FloatToStr and TryStrToFloat both ask DecimalSeparator
 * on each call, so a new separator takes effect at once in both directions. The Try functions
 * leave the caller's variable untouched on failure, and the Def functions wrap them to return a
 * fallback.
 */
#include "UNumberText.h"

#include <QLocale>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {
std::optional<QChar> g_separatorOverride;
}

QChar DecimalSeparator()
{
    if (g_separatorOverride)
        return *g_separatorOverride;
    const QString dp = QLocale::system().decimalPoint();
    return dp.isEmpty() ? QChar('.') : dp.at(0);
}

void SetDecimalSeparator(QChar sep) { g_separatorOverride = sep; }
void ResetDecimalSeparator() { g_separatorOverride.reset(); }

QString FloatToStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Negative zero also compares equal to 0, so it loses its sign here.
    if (value == 0)
        return QStringLiteral("0");
    char digits[32];
    // 15 significant digits, then the exponent decides the layout.
    std::snprintf(digits, sizeof digits, "%.14e", value);
    QString s = QString::fromLatin1(digits);
    const int ePos = s.indexOf('e');
    int exponent = s.mid(ePos + 1).toInt();
    QString mantissa = s.left(ePos);
    const bool negative = mantissa.startsWith('-');
    if (negative)
        mantissa.remove(0, 1);
    // Skipping the second character by position works whichever decimal point snprintf used. For
    // 1234.5 the digits end up as "12345" with exponent 3.
    QString ds = mantissa.left(1) + mantissa.mid(2); // digits without the point
    while (ds.size() > 1 && ds.endsWith('0'))
        ds.chop(1);
    const QChar sep = DecimalSeparator();
    QString out;
    // Very large and very small values use E notation without a plus sign or padding: 1e15 gives
    // "1E15", and 0.000015 gives "1.5E-5" with a point as separator.
    if (exponent >= 15 || exponent < -4) {
        out = ds.left(1);
        if (ds.size() > 1)
            out += sep + ds.mid(1);
        out += QStringLiteral("E") + (exponent < 0 ? QStringLiteral("-") : QString()) +
               QString::number(std::abs(exponent));
    } else if (exponent < 0) {
        // For 0.05 the exponent is -2, so one zero goes between the separator and the digit 5.
        out = QStringLiteral("0") + sep + QString(-exponent - 1, '0') + ds;
    } else {
        // Digits that end before the units place are filled with zeros: 1500 has digits "15" and
        // exponent 3, so two are added.
        if (ds.size() <= exponent + 1) {
            out = ds + QString(exponent + 1 - ds.size(), '0');
        } else {
            out = ds.left(exponent + 1) + sep + ds.mid(exponent + 1);
        }
    }
    return negative ? QStringLiteral("-") + out : out;
}

bool TryStrToFloat(const QString &text, double &value)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    const QChar sep = DecimalSeparator();
    // With a comma as separator, "1,5" and "1.5" both read as 1.5, but "1.234,5" is rejected
    // because it mixes the two.
    if (sep != '.') {
        if (t.contains('.') && t.contains(sep))
            return false;
        t.replace(sep, '.');
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return false;
    value = v;
    return true;
}

double StrToFloatDef(const QString &text, double def)
{
    double v;
    return TryStrToFloat(text, v) ? v : def;
}

// Hexadecimal is accepted after "$" or "0x", so "$1F" gives 31. The prefix must come first:
// "-0x10" is tried as decimal and fails, as does a number outside the range of int.
bool TryStrToInt(const QString &text, int &value)
{
    const QString t = text.trimmed();
    bool ok = false;
    int v = 0;
    if (t.startsWith('$'))
        v = t.mid(1).toInt(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toInt(&ok, 16);
    else
        v = t.toInt(&ok, 10);
    if (!ok)
        return false;
    value = v;
    return true;
}

int StrToIntDef(const QString &text, int def)
{
    int v;
    return TryStrToInt(text, v) ? v : def;
}
