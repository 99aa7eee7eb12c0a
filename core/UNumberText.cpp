#include "UNumberText.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace {
std::optional<QChar> g_separatorOverride;
std::optional<QChar> g_languageSeparator;
}

QChar DecimalSeparator()
{
    if (g_separatorOverride)
        return *g_separatorOverride;
    if (g_languageSeparator)
        return *g_languageSeparator;
    const QString dp = QLocale::system().decimalPoint();
    return dp.isEmpty() ? QChar('.') : dp.at(0);
}

void SetDecimalSeparator(QChar sep) { g_separatorOverride = sep; }
void ResetDecimalSeparator() { g_separatorOverride.reset(); }

QChar LanguageDecimalSeparator(const QString &language)
{
    // The language files' names; the others write a point.
    static const char *const comma[] = {"German", "French", "Italian", "Spanish", "Portuguese", "Russia"};
    for (const char *name : comma)
        if (language.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return QChar(',');
    return QChar('.');
}

void SetNumberLanguage(const QString &language)
{
    if (language.isEmpty())
        g_languageSeparator.reset();
    else
        g_languageSeparator = LanguageDecimalSeparator(language);
}

QChar ThousandSeparator()
{
    return DecimalSeparator() == ',' ? QChar('.') : QChar(',');
}

namespace {

// A value as significant decimal digits: |value| = 0.<digits> x 10^exponent,
// no trailing zeros; zero has no digits.
struct TDecimal
{
    bool negative = false;
    QString digits;
    int exponent = 0;
};

// Rounds the value's `source` (15 to 17) significant digits to at most
// `precision` significant digits and at most `decimals` decimals, halves away
// from zero.
TDecimal ToDecimal(double value, int precision, int decimals, int source = 15)
{
    TDecimal d;
    if (value == 0 || !std::isfinite(value))
        return d;
    source = std::clamp(source, 15, 17);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*e", source - 1, std::fabs(value));
    const QString s = QString::fromLatin1(buf);
    const int ePos = s.indexOf('e');
    QString digits = s.left(1) + s.mid(2, ePos - 2);
    int exponent = s.mid(ePos + 1).toInt() + 1;
    precision = std::clamp(precision, 1, source);
    const int keep = std::min<long long>(precision, static_cast<long long>(exponent) + decimals);
    if (keep < 0)
        return d;
    const bool roundUp = keep < digits.size() && digits.at(keep) >= '5';
    digits.truncate(keep);
    if (roundUp) {
        int i = keep - 1;
        while (i >= 0 && digits.at(i) == '9') {
            digits[i] = '0';
            --i;
        }
        if (i < 0) {
            digits.prepend('1');
            ++exponent;
        } else {
            digits[i] = QChar(digits.at(i).unicode() + 1);
        }
    }
    while (!digits.isEmpty() && digits.endsWith('0'))
        digits.chop(1);
    if (digits.isEmpty())
        return d;
    d.negative = value < 0;
    d.digits = digits;
    d.exponent = exponent;
    return d;
}

// Integer and fraction digits of a decimal in fixed notation: at least
// minInt integer digits, fraction padded to maxDec and cut back to reqDec
// where only zeros follow.
QString FixedLayout(const TDecimal &d, int minInt, int reqDec, int maxDec, bool groups)
{
    QString intPart;
    QString frac;
    if (d.exponent > 0) {
        intPart = d.digits.left(d.exponent);
        if (intPart.size() < d.exponent)
            intPart += QString(d.exponent - intPart.size(), '0');
        frac = d.digits.mid(d.exponent);
    } else {
        frac = QString(-d.exponent, '0') + d.digits;
    }
    if (d.digits.isEmpty())
        frac.clear();
    if (intPart.size() < minInt)
        intPart.prepend(QString(minInt - intPart.size(), '0'));
    if (groups) {
        for (int i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, ThousandSeparator());
    }
    if (frac.size() < maxDec)
        frac += QString(maxDec - frac.size(), '0');
    while (frac.size() > reqDec && frac.endsWith('0'))
        frac.chop(1);
    QString out = intPart;
    if (!frac.isEmpty())
        out += DecimalSeparator() + frac;
    if (d.negative)
        out.prepend('-');
    return out;
}

QString ExponentText(int exponent, bool plusSign, int minDigits)
{
    QString n = QString::number(std::abs(exponent));
    if (n.size() < minDigits)
        n.prepend(QString(minDigits - n.size(), '0'));
    if (exponent < 0)
        return '-' + n;
    return plusSign ? '+' + n : n;
}

QString SpecialText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
}

QString GeneralText(double value, int precision, int expDigits, int source = 15)
{
    if (!std::isfinite(value))
        return SpecialText(value);
    precision = std::clamp(precision, 1, 15);
    const TDecimal d = ToDecimal(value, source > 15 ? source : precision, 9999, source);
    if (d.digits.isEmpty())
        return QStringLiteral("0");
    if (d.exponent > precision || d.exponent < -3) {
        QString out = d.digits.left(1);
        if (d.digits.size() > 1)
            out += DecimalSeparator() + d.digits.mid(1);
        out += 'E' + ExponentText(d.exponent - 1, false, expDigits);
        return d.negative ? '-' + out : out;
    }
    return FixedLayout(d, 1, 0, 0, false);
}

} // namespace

QString FloatToStr(double value)
{
    return GeneralText(value, 15, 0);
}

QString FloatToStrExact(double value)
{
    QString text = FloatToStr(value);
    for (int source = 16; source <= 17; ++source) {
        double back = 0;
        if (!std::isfinite(value) || (TryStrToFloat(text, back) && back == value))
            break;
        text = GeneralText(value, 15, 0, source);
    }
    return text;
}

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits)
{
    if (!std::isfinite(value))
        return SpecialText(value);
    precision = std::clamp(precision, 1, 15);
    digits = std::clamp(digits, 0, 18);
    if (format == ffGeneral)
        return GeneralText(value, precision, std::min(digits, 4));
    const TDecimal d = ToDecimal(value, precision, digits);
    if (d.exponent > precision)
        return GeneralText(value, precision, 0);
    return FixedLayout(d, 1, digits, digits, false);
}

QString FormatFloat(const QString &mask, double value)
{
    if (mask.isEmpty())
        return FloatToStr(value);
    if (!std::isfinite(value))
        return SpecialText(value);
    const QString section = mask.section(';', 0, 0);
    int start = -1;
    for (int i = 0; i < section.size(); ++i) {
        if (QStringLiteral("0#.,").contains(section.at(i))) {
            start = i;
            break;
        }
    }
    if (start < 0)
        return section;

    int intCount = 0, firstZero = -1, reqDec = 0, maxDec = 0, expDigits = 0;
    bool groups = false, inFrac = false, scientific = false, plusSign = false;
    QChar expLetter = 'E';
    int i = start;
    for (; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == '0' || c == '#') {
            if (inFrac) {
                ++maxDec;
                if (c == '0')
                    reqDec = maxDec;
            } else {
                if (c == '0' && firstZero < 0)
                    firstZero = intCount;
                ++intCount;
            }
        } else if (c == '.') {
            if (inFrac)
                break;
            inFrac = true;
        } else if (c == ',') {
            if (!inFrac)
                groups = true;
        } else if ((c == 'E' || c == 'e') && i + 1 < section.size() &&
                   (section.at(i + 1) == '+' || section.at(i + 1) == '-')) {
            scientific = true;
            expLetter = c;
            plusSign = section.at(i + 1) == '+';
            i += 2;
            while (i < section.size() && section.at(i) == '0') {
                ++expDigits;
                ++i;
            }
            break;
        } else {
            break;
        }
    }
    const QString prefix = section.left(start);
    const QString suffix = section.mid(i);
    const int minInt = firstZero < 0 ? 0 : intCount - firstZero;

    QString number;
    if (scientific) {
        const int mantInt = std::max(intCount, 1);
        TDecimal d = ToDecimal(value, std::min(mantInt + maxDec, 15), 9999);
        const int exponent = d.digits.isEmpty() ? 0 : d.exponent - mantInt;
        d.exponent = mantInt;
        number = FixedLayout(d, std::max(minInt, 1), reqDec, maxDec, false) + expLetter +
                 ExponentText(exponent, plusSign, std::min(expDigits, 4));
    } else {
        number = FixedLayout(ToDecimal(value, 15, maxDec), minInt, reqDec, maxDec, groups);
    }
    if (number.startsWith('-'))
        return '-' + prefix + number.mid(1) + suffix;
    return prefix + number + suffix;
}

double RoundHalfEven(double value)
{
    if (!std::isfinite(value))
        return value;
    const double lower = std::floor(value);
    const double diff = value - lower;
    if (diff > 0.5)
        return lower + 1;
    if (diff < 0.5)
        return lower;
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

bool TryStrToFloat(const QString &text, double &value)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    const QChar sep = DecimalSeparator();
    if (sep != '.') {
        if (t.contains('.') && t.contains(sep))
            return false;
        t.replace(sep, '.');
    }
    // Decimal digits, one separator, an optional exponent; nothing else is a
    // number of a box, a file or the catalogue ("0x1p-1", "inf", "nan", "1,500").
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!decimal.match(t).hasMatch())
        return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))  // "1e999" overflows
        return false;
    value = v;
    return true;
}

TTypedNumber ReadTypedNumber(const QString &text, double &value)
{
    const QString t = text.trimmed();
    const QChar shown = DecimalSeparator();
    const QChar other = shown == '.' ? QChar(',') : QChar('.');
    // Digits in groups of three after one to three leading digits, with
    // either separator between the groups: "1,500", "1.500", "1,500,000.5".
    static const QRegularExpression grouped(
        QStringLiteral("^[+-]?[1-9][0-9]{0,2}([.,][0-9]{3})+([.,][0-9]*)?([eE][+-]?[0-9]+)?$"));
    const qsizetype separators = t.count(shown) + t.count(other);
    if (separators > 1)
        return grouped.match(t).hasMatch() ? TTypedNumber::Grouped : TTypedNumber::NotANumber;
    if (t.contains(other)) {
        // One to three digits (no leading 0), the separator, three digits:
        // a digit group as much as a decimal.
        if (grouped.match(t).hasMatch() && !t.contains('e', Qt::CaseInsensitive))
            return TTypedNumber::Grouped;
        QString decimal = t;
        decimal.replace(other, shown);
        return TryStrToFloat(decimal, value) ? TTypedNumber::Number : TTypedNumber::NotANumber;
    }
    return TryStrToFloat(t, value) ? TTypedNumber::Number : TTypedNumber::NotANumber;
}

bool TryStrToFloatTyped(const QString &text, double &value)
{
    return ReadTypedNumber(text, value) == TTypedNumber::Number;
}

double StrToFloatDef(const QString &text, double def)
{
    double v;
    return TryStrToFloat(text, v) ? v : def;
}

bool TryStrToInt(const QString &text, int &value)
{
    const QString t = text.trimmed();
    static const QRegularExpression integer(QStringLiteral("^[+-]?\\d+$"));
    if (!integer.match(t).hasMatch())
        return false;
    bool ok = false;
    const int v = t.toInt(&ok, 10);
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

TWholeNumber ReadWholeNumber(const QString &text, int &value)
{
    if (TryStrToInt(text, value))
        return TWholeNumber::Number;
    double x = 0;
    if (!TryStrToFloat(text, x))
        return TWholeNumber::NotANumber;
    if (x != std::trunc(x) || x < double(std::numeric_limits<int>::min()) ||
        x > double(std::numeric_limits<int>::max()))
        return TWholeNumber::Fractional;
    value = int(x);
    return TWholeNumber::Number;
}

bool TryStrToWhole(const QString &text, int &value)
{
    int v = 0;
    if (ReadWholeNumber(text, v) != TWholeNumber::Number)
        return false;
    value = v;
    return true;
}
