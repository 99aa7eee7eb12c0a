#pragma once
// The ".Rotd" design file of the rotary screen without its controls: the
// record keys, the inertia element list and the moment list text of the
// inertia library. The screen adds its [InputValue] lines and restores its
// controls itself.
#include "UWizRec.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class TIniFile;

inline constexpr const char *RotaryFileExtension = ".Rotd";

struct TInertiaElement
{
    bool Check = false;
    bool Add_Del = false;
    int32_t FigreID = 0;
    double Distance = 0, Diameter = 0, Diameter1 = 0, Length = 0, Length1 = 0, Thickness = 0;
    bool USEMass = false;
    double Mass = 0;
    int32_t Stuff = 0;
    double Mass1 = 0, Density = 0;
    int32_t Amount = 0, Amount1 = 0;
    double Moment1 = 0, RES_M = 0, RES_Moment = 0;
};

// Entries read from a file, written back unchanged by the next save.
extern std::vector<TInertiaElement> InertiaElements;
// The most entries a file may declare; more is a damaged file.
inline constexpr int MaxInertiaElements = 1000;

// The moment list text on one INI line: every line break (CR LF, LF or CR)
// as "$1", "$" as "$0"; "$1" reads back as CR LF. Old files carry "$1" only
// and read the same.
QString EncodeMomentText(const QString &xml);
// The moment list text is read whole, however long the save wrote it.
QString DecodeMomentText(const QString &value);

// The screen's control states as they go into the file.
struct TRotaryControlKeys
{
    bool Inconsistent = false;   // rbConsistent not checked
    bool ResistTorque = false;   // RadioButton7 not checked
};

// [MyWizRec] of the record (rotary keys included), the [InputValue] lines
// the screen gives, [InertiaMoment] and [XML] with the library's list text.
QStringList BuildRotaryFileLines(const TWizRec &rec, const TRotaryControlKeys &controls,
                                 const QStringList &inputValueLines, const std::vector<TInertiaElement> &elements,
                                 const QString &momentXml);

// The record from [MyWizRec] (the fields of a run; LoadType defaults to 1).
void ReadRotaryRecord(const TIniFile &ini, TWizRec &rec);
// Throws EDesignFileRefusal naming InertiaMomentCount when the count is
// no whole number of 0 to MaxInertiaElements or names an entry the file
// lacks: an open would drop the list or make up entries.
bool RotaryFileCountsValid(const TIniFile &ini);
// [InertiaMoment]; false (and the list empty) when the count is out of range.
bool ReadInertiaElements(const TIniFile &ini, std::vector<TInertiaElement> &elements);
// The [XML] moment list text, decoded.
QString ReadMomentText(const TIniFile &ini);
