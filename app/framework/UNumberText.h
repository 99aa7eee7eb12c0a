#pragma once
#include <QChar>
#include <QString>

// Number texts as the program writes them: the general form with up to 15
// significant digits ("0.1", "1E-5", "1.5E20"), in the user's decimal separator.

// The user's decimal separator ("." or ","); tests may override it.
QChar DecimalSeparator();
void SetDecimalSeparator(QChar sep);
void ResetDecimalSeparator();

// General float-to-text form (15 significant digits, no trailing zeros).
QString FloatToStr(double value);
// Reads a number written with the user's decimal separator (or a point);
// answers false for anything else.
bool TryStrToFloat(const QString &text, double &value);
double StrToFloatDef(const QString &text, double def);
// Integers in decimal or "$"/"0x" hexadecimal; anything else answers false.
bool TryStrToInt(const QString &text, int &value);
int StrToIntDef(const QString &text, int def);
