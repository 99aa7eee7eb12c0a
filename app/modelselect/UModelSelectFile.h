#pragma once
// The wizard's design files ".Mods" (selection) and ".Charc" (characteristic
// calculation) without the screen: the key lines of the records, the reading
// of the records back, the checks that decide whether a file is a usable
// case, and the case's own parameter set when the web service calculated it.
#include "UCalcObject.h"

#include <QString>
#include <QStringList>

class TIniFile;
struct TWizRec;

// ".Mods" for mode 0, ".Charc" for mode 1.
QString ModelSelectFileExtension(int mode);
// "otSelect" for mode 0, "otCharac" for mode 1; empty for other modes.
QString ModelSelectOperateType(int mode);

// "key=value" lines of one section, values in the design-file forms.
class TKeyLines
{
public:
    void Section(const char *name);
    void Int(const QString &key, int value);
    void Real(const QString &key, double value);
    // Texts go through EncodeDesignText (line breaks, edge blanks survive).
    void Text(const QString &key, const QString &value);
    QStringList Lines;
};

// The section [MyWizRec]: its header and the 82 record keys in file order.
void AddWizRecSection(TKeyLines &out, const TWizRec &rec);
// LastSelectItem.<field> for the given fields, in that order.
void AddLastSelectKeys(TKeyLines &out, const QStringList &fields);

// A text of [InputValue] as it was saved.
QString ReadInputText(const TIniFile &ini, const QString &key);

// Reads [MyWizRec] and the three CaclSelect ids of [InputValue] into rec;
// texts decoded. The stored trend-file stem is not taken: rec gets ownStem.
void ReadWizRecSection(const TIniFile &ini, TWizRec &rec, const QString &ownStem);
// The last choices of the series pages (selection mode).
void ReadLastSelectKeys(const TIniFile &ini);

// A file is a case of the mode only with its OperateType and its whole
// parameter section; else false and the reason's key (always MSG0032).
bool IsUsableCase(const TIniFile &ini, int mode);

// The parameter set a local run of the record would start from: a zeroed
// copy of the object filled with the constants and then as the run fills
// it (mode, NCal, flags). Used where the web service did the calculation,
// so that the design file still carries the case's own set. Empty when the
// fill fails.
QStringList MirrorCalcDump(const TWizRec &wiz, int mode, int nCal, const TFillFlags &flags);
