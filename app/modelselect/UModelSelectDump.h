#pragma once
// The parameter set of the cylinder calculation object as INI text: the
// section [Tolm1] with one line per member of the object, key = member name.
// The work file "Tem.Tolm" holds the set of the last local calculation; the
// wizard's design files carry the set of their own case, and opening a file
// runs the calculation again from it.
#include <QString>
#include <QStringList>

class TIniFile;
struct TTolm1Data;
struct TWizRec;

inline constexpr const char *CalcDumpSection = "Tolm1";
// The header and 364 member lines, the trend-file stem last.
inline constexpr int CalcDumpLineCount = 365;

// The member keys in file order (the stem key "sys_p.WriteFileName" last).
const QStringList &CalcDumpKeys();

// The whole section: "[Tolm1]", then key=value per member (integers in
// decimal, reals in the general form with the user's decimal separator),
// then "sys_p.WriteFileName=" and stem. Reals carry the digits they need
// to read back exactly, so that a case calculates again to the same result.
QStringList BuildCalcDump(const TTolm1Data &d, const QString &stem);

// Reads every member of the section into d. A key that is missing or whose
// value does not read as its type makes the section incomplete: false, d
// unchanged, and the first such key in badKey. The stem line is not read:
// the program always uses its own work-file name.
bool ReadCalcDump(const TIniFile &ini, TTolm1Data &d, QString *badKey = nullptr);

// The set is run as stored while the screen shows the record: the members
// the fill takes straight from record fields (supply, temperature, stroke,
// angle, load mass and force, friction coefficient) must tell the record's
// numbers. False and the first member that does not in badKey.
bool CalcDumpTellsRecord(const TTolm1Data &d, const TWizRec &rec, QString *badKey = nullptr);

// Writes the lines to the work file "Tem.Tolm" in the program folder
// (whole or not at all); false when it cannot be written.
bool WriteCalcDumpFile(const QStringList &lines);
