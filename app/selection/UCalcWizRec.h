#pragma once
// The selection services' per-cylinder record and the last choices of the
// wizard pages: their new-case state and their design-file keys. The
// record's layout and its byte form for the web service (WizRecToBytes)
// are in UWizRec.h, where the framework's runners send it.
#include "UWizRec.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class QBuffer;
class TIniFile;
struct TDesignNumberRules;

// The last choices made on the wizard pages.
struct TLastSelectItem
{
    QString SelectCylS;              // SeriesID of the cylinder series
    std::int32_t SelectCylModelId = 0;
    QString SelectVavle;             // SeriesID of the valve series
    QString SelectPipe;              // SeriesID of the tube series
    std::int32_t cboMountIndex = 0;
    std::int32_t cboLoadIndex = 0;
    std::int32_t CusionStyle = 0;    // 1 air cushion, 0 none
    QString CylJoinStyle;            // port-thread codes
    QString SolJoinStyle;
    QString SolJoinStyle1;
};

// The record of the wizard and the simple screen, and its last choices.
extern TWizRec MyWizRec;
extern TLastSelectItem LastSelectItem;

// The two memory streams MyWizRec refers to: the trend records and the
// summary of the last calculation. They live here; the record's two slots
// stay 0. Null outside a screen's workspace.
extern std::unique_ptr<QBuffer> TrendStream;
extern std::unique_ptr<QBuffer> SummaryStream;
// Two new empty streams (open for reading and writing) in place of the old.
void RenewWizRecStreams();
void FreeWizRecStreams();

// A new case: every field zero or empty, PUSH_PULL 1 (push), the four
// openings KAIDO_SPDR, KAIDO_SPDL, KAIDO_QUICK and KAIDO_SILENSER 100.
void ResetWizRec(TWizRec &rec);
// The same for MyWizRec, with two fresh empty streams.
void ResetMyWizRec();

// ------------------------------------------------------- design-file keys
// The field names are the keys. Integers are written in decimal, doubles in
// the general form with the user's decimal separator, booleans as 1 or 0,
// texts as they are. Reading: a missing integer or double is 0, a missing
// text empty, a missing boolean 0 (PUSH_PULL: 1); a boolean is set only by
// the value 1; a text is cut to its field (UTF-8 bytes, whole characters).

enum class TWizFieldType { Integer, Double, Boolean, Text, Reference };

struct TWizRecField
{
    const char *Name;
    std::size_t Offset;
    TWizFieldType Type;
    std::size_t Capacity;  // texts: the most bytes the field holds
};

// Every field in record order (the two stream slots as Reference, which are
// never written to or read from a file).
const std::vector<TWizRecField> &WizRecFields();
const TWizRecField *FindWizRecField(const QString &name);
// The names from first to last in record order, both included; the stream
// slots are left out. Empty when either name is unknown or last lies before
// first.
QStringList WizRecFieldRange(const QString &first, const QString &last);

// One field as its design-file value, and back.
QString WizRecValueText(const TWizRec &rec, const TWizRecField &field);

// The named fields as keys (prefix + name) of a section, in the order given;
// unknown names and the stream slots are skipped.
void WriteWizRecKeys(TIniFile &ini, const QString &section, const TWizRec &rec, const QStringList &names,
                     const QString &prefix = QString());
void ReadWizRecKeys(const TIniFile &ini, const QString &section, TWizRec &rec, const QStringList &names,
                    const QString &prefix = QString());

// The wizard's and simple screen's design files: the section [MyWizRec] in
// the order of MyWizRecKeys; CaclSelectSilenserID, CaclSelectSPD_RID,
// CaclSelectSPD_LID and WriteFileName live in [InputValue], among the
// screen's own keys.
inline constexpr const char *MyWizRecSection = "MyWizRec";
inline constexpr const char *InputValueSection = "InputValue";
const QStringList &MyWizRecKeys();
const QStringList &WizRecInputValueKeys();
// Writes the [MyWizRec] section.
void WriteMyWizRec(TIniFile &ini, const TWizRec &rec);
// Reads the [MyWizRec] keys and the record's four [InputValue] keys; every
// other field keeps its value.
void ReadMyWizRec(const TIniFile &ini, TWizRec &rec);

// LastSelectItem as keys "LastSelectItem." + field name.
const QStringList &LastSelectItemFields();
void WriteLastSelectItemKeys(TIniFile &ini, const QString &section, const TLastSelectItem &item,
                             const QStringList &fields = LastSelectItemFields());
void ReadLastSelectItemKeys(const TIniFile &ini, const QString &section, TLastSelectItem &item);

// ------------------------------------------------------- limits in files
// The limits of every number field of the record that the calculation
// takes, for the fields no box edits: lengths 0..1e7 mm, masses 0..1e9 kg,
// pressures 0..1e3 MPa, times 0..1e4 s, temperatures -273.15..1e4 degC,
// angles +-3600 deg, openings 0..100 %, ids and counts 0..2^31-1, codes
// within their choices, flags 0 or 1. The two stream slots have none.
struct TWizRecLimit
{
    const char *Name;
    double Min;
    double Max;
};
const std::vector<TWizRecLimit> &WizRecLimits();
// The limits as rules of a design file's keys: prefix and field name ("*."
// for the fields of every station). A screen ties its boxes' fields
// afterwards, which replaces their limits.
void SetWizRecLimits(TDesignNumberRules &rules, const QString &prefix = QString());
