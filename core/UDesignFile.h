#pragma once
// Design files: INI text (UTF-8) that ends with the section [Version]
// Ver=Ver35, stored scrambled. Every screen saves and opens its cases
// through these services; the file dialogs and questions come in through
// TDesignFileUi so that the rules run headless in tests (the program's
// dialogs: StandardDesignFileUi in UDesignFileUi.h).
#include <QString>
#include <QStringList>
#include <QHash>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class TIniFile;

inline constexpr const char *DesignFileVersion = "Ver35";

struct TDesignFileUi
{
    // Run before the save dialog (the screens set the help topic there).
    std::function<void()> BeforeSaveDialog;
    // The chosen file name for the filter ("*.Mods|*.Mods"); empty: cancelled.
    std::function<QString(const QString &filter)> AskSaveName;
    std::function<QString(const QString &filter)> AskOpenName;
    // MSG0033 for an existing target; false keeps the file.
    std::function<bool(const QString &fileName)> ConfirmOverwrite;
    // A refusal or failure by message key (MSG0032, ERRMSG999).
    std::function<void(const QString &key)> ShowMessage;
    // A refusal whose message takes values (MSGFILEVALUE and the key);
    // without it ShowMessage gets the key alone.
    std::function<void(const QString &key, const QStringList &values)> ShowMessageValues;
};

// "*.Mods|*.Mods" for ".Mods".
QString DesignFileFilter(const QString &extension);

// The readable copy of the file being opened ("Temp.ini" in a temporary
// folder of this process, readable by its user alone; empty when that folder
// cannot be made safely) and the parameter dump of the last calculation in
// the program folder.
QString DesignWorkCopyName();
QString ParameterDumpName();

// Copies source to target line by line (CR LF) and turns the decimal
// separator of numeric values: mode 0 "." to ",", mode 1 "," to ".", other
// modes copy unchanged. A value is turned only when it is a number written
// with the separator being replaced; lines holding "SpconRBaseSql",
// "SpconLBaseSql" or "JOINT", and lines without "=", are copied unchanged.
// The target is written whole or not at all; false when source cannot be
// read or target cannot be written.
bool ConvertDecimalSeparator(const QString &source, const QString &target, int mode);

// Saves a case: save dialog, extension added, MSG0033 before replacing a
// file, the lines from buildLines followed by [Version] Ver=Ver35 (and the
// lines of the parameter dump when asked), scrambled and written over the
// target in one step: a failed save leaves an old file as it was and shows
// ERRMSG999. True when the file was written.
bool SaveDesignFile(const QString &extension, const std::function<QStringList()> &buildLines,
                    bool withParameterDump, const TDesignFileUi &ui, QString *savedName = nullptr);
// The same with the lines after [Version] given by buildTrailer (a screen
// that keeps its own case's parameter set instead of the shared work file).
bool SaveDesignFileWithTrailer(const QString &extension, const std::function<QStringList()> &buildLines,
                    const std::function<QStringList()> &buildTrailer, const TDesignFileUi &ui,
                    QString *savedName = nullptr);

// A text value as a design file keeps it: a value with a line break, a
// blank at either end or a leading double quote is written in double
// quotes with "\\", "\r" and "\n" escapes, so that it reads back unchanged;
// any other value is written as it is.
QString EncodeDesignText(const QString &value);
QString DecodeDesignText(const QString &stored);

// Makes the readable, decimal-converted work copy of a design file
// (DesignWorkCopyName); false when the file cannot be read.
bool MakeDesignWorkCopy(const QString &fileName);

// Thrown by a reader to refuse the file with its own message (MSG0032 for
// a file that is not a usable case, ERRMSG904 for a case that does not
// calculate) instead of ERRMSG999.
struct EDesignFileRefusal
{
    EDesignFileRefusal(QString key, QStringList values = {}) : Key(std::move(key)), Values(std::move(values)) {}
    QString Key;
    QStringList Values;  // the message's %1, %2 ...
};

// Numbers of a design file: every value written as a number (or as "nan",
// "inf") must be finite and inside its key's limits, else the file is
// refused before the screen reads it. Keys without limits of their own keep
// within +-DesignNumberLimit.
inline constexpr double DesignNumberLimit = 1e15;
struct TDesignNumberRules
{
    struct TRange { double Min = 0; double Max = 0; std::vector<double> Also; };
    // Limits by key (case-folded, any section).
    QHash<QString, TRange> Ranges;
    // An input box: its text (in the unit of ItemIndex, or DefaultIndex)
    // and CurNum (base unit: text * Scale + Offset) must tell the same
    // number, to the unit's decimals.
    struct TUnit { double Scale = 1; double Offset = 0; int Decimals = 0; };
    struct TBox { QString TextKey; QString NumKey; QString IndexKey; int DefaultIndex = 0; std::vector<TUnit> Units; };
    std::vector<TBox> Boxes;
    // A record field that a box edits: its value times Scale is the box's
    // base number, and it must tell the box's number to the unit's decimals
    // (unless Compare is off). ZeroWhenOff: the screen writes 0 while the
    // box is off, and a 0 is taken as that.
    struct TTie { QString Key; QString NumKey; double Scale = 1; bool Compare = true; bool ZeroWhenOff = false; };
    std::vector<TTie> Ties;
};

// Limits of a key (any section). A station key such as
// "ManifoldRecord[2].WizRecArray.WEIGHT" with no limits of its own takes
// those set for that field of every station ("*.WEIGHT"). `also` are single values allowed besides the range.
void SetFieldLimits(TDesignNumberRules &rules, const QString &key, double min, double max,
                    std::vector<double> also = {});
// Ties the record field `key` to the box of unit button `button` (a box the
// rules hold, "<button>.CurNum"): the field takes the box's limits, divided
// by scale (the record keeps base number / scale), and is compared with the
// box's number when opened. A box without limits leaves the field's limits
// as they were. Answers false when the rules hold no such box.
struct TTieOptions { bool Compare = true; bool ZeroWhenOff = false; };
bool TieRecordField(TDesignNumberRules &rules, const QString &key, const QString &button, double scale = 1,
                    TTieOptions options = {});
// A screen's table of ties, one row a field.
struct TRecordTie
{
    const char *Key;
    const char *Button;
    bool ZeroWhenOff = false;
    double Scale = 1;
    bool Compare = true;
};
void TieRecordFields(TDesignNumberRules &rules, std::initializer_list<TRecordTie> ties);
// The limits a key keeps to (its own or its station field's); null for a key held to +-DesignNumberLimit alone.
const TDesignNumberRules::TRange *FindDesignNumberRange(const TDesignNumberRules &rules, const QString &key);
// Throws EDesignFileRefusal (MSGFILEVALUE naming the key) for the first
// number that breaks the rules: a number outside its key's limits, a box
// whose text does not tell its number, a record field that does not tell
// its box's number.
void CheckDesignNumbers(const TIniFile &ini, const TDesignNumberRules &rules);

// Throws EDesignFileRefusal (MSGFILEVALUE naming the key) for the first
// value written as a number that the program's number reader does not take:
// hexadecimal, "nan", "inf", a number beyond a double.
void CheckForeignNumbers(const TIniFile &ini);

// Opens a case: open dialog, work copy (deleted again on every way out),
// the foreign numbers' check (CheckForeignNumbers), [Version] check and the screen's
// type check (MSG0032 when either fails; a type check may throw
// EDesignFileRefusal to name the key at fault), the numbers' check
// (CheckDesignNumbers), then read (ERRMSG999 when it answers false or
// throws). True when the file was read.
bool OpenDesignFile(const QString &extension, const TDesignFileUi &ui,
                    const std::function<bool(const TIniFile &ini)> &typeCheck,
                    const std::function<bool(TIniFile &ini)> &read, QString *openedName = nullptr,
                    const TDesignNumberRules &rules = {});
