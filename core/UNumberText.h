#pragma once
#include <QChar>
#include <QString>

// Number texts as the program writes them: the general form with up to 15
// significant digits ("0.1", "1E-5", "1.5E20"), the fixed-point form and
// format masks, all in the user's decimal separator.

// The user's decimal separator ("." or ","): the one of the program's
// language once it is set (a German program writes "0,8" whatever the
// system's locale), else the system locale's; tests may override it.
QChar DecimalSeparator();
void SetDecimalSeparator(QChar sep);
void ResetDecimalSeparator();
// The separator a language of the program writes: "," for German, French,
// Italian, Spanish, Portuguese and Russian, "." for the others.
QChar LanguageDecimalSeparator(const QString &language);
// Numbers follow that language from now on; an empty name gives them back
// to the system's locale.
void SetNumberLanguage(const QString &language);
// The digit-group separator of masks with ",": the other one of "." and ",".
QChar ThousandSeparator();

// General float-to-text form (15 significant digits, no trailing zeros).
QString FloatToStr(double value);
// The same with a 16th and 17th digit where the value needs them to read
// back exactly (parameter sets that are calculated again from the text).
QString FloatToStrExact(double value);

enum TFloatFormat { ffGeneral, ffFixed };

// ffGeneral: rounded to `precision` significant digits, trailing zeros
// dropped; scientific ("1.5E-5", exponent padded to `digits` digits) below
// 0.0001 or with more than `precision` integer digits.
// ffFixed: rounded to `precision` significant digits and to `digits`
// decimals (halves away from zero), written with exactly `digits` decimals;
// with more than `precision` integer digits the general form is used.
// Precision is at most 15.
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits);

// A number by format mask: "0" a digit always written, "#" a digit written
// when significant, "." the decimal separator, "," digit groups in the
// integer part, "E+"/"E-" (or "e+"/"e-") followed by "0"s the scientific
// form with at least that many exponent digits. Text before and after the
// placeholders is copied. Halves are rounded away from zero, from the value's
// 15 significant digits ("0.#" of 0.25 is "0.3").
QString FormatFloat(const QString &mask, double value);

// Rounding to an integer with halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double value);

// The program's one number reader: decimal digits with the user's decimal
// separator (or a point), an optional exponent; answers false for anything
// else: digit groups, hexadecimal, "inf", "nan", numbers beyond a double.
bool TryStrToFloat(const QString &text, double &value);
// Reads a number a user typed into a box. The separator the screen shows is
// the decimal one; the other one is taken as decimal too where the text
// cannot be read another way ("0,8", "12.5"). A text that can ("1,500" where
// "," groups digits, "1.500" where "." does), or that holds more than one
// separator, is no number: never read a thousand times larger or smaller.
bool TryStrToFloatTyped(const QString &text, double &value);
// The same telling why a text is refused: no number at all, or digit groups
// that read as two different numbers ("1,500" is 1500 or 1.5).
enum class TTypedNumber { Number, NotANumber, Grouped };
TTypedNumber ReadTypedNumber(const QString &text, double &value);
double StrToFloatDef(const QString &text, double def);
// Integers in decimal digits; anything else (hexadecimal too) answers false.
bool TryStrToInt(const QString &text, int &value);
int StrToIntDef(const QString &text, int def);
// A whole number of a file's integer field through the one number reader:
// decimal digits, or a number with separator or exponent whose value is
// whole ("2e0", "1.0E+01"). Number answers the value; Fractional a number
// that is not whole or lies outside the integers; NotANumber anything else.
enum class TWholeNumber { Number, Fractional, NotANumber };
TWholeNumber ReadWholeNumber(const QString &text, int &value);
bool TryStrToWhole(const QString &text, int &value);
