/*
 * Holds the current selection record with its two streams and the last selected items, and moves
 * both to and from ini sections as text. A table gives the name, byte offset, type and text
 * capacity of the record's fields, so reading, writing and key lists work by name through
 * FindWizRecField. The key lists are partly cut out of that table as ranges, so the order of its
 * entries decides what is saved. The last-selection item has no such table and finds its members
 * by comparing names. At the end the file sets the lowest and highest values for the numeric
 * fields of a design file.
 */
#include "UCalcWizRec.h"
#include "UDesignFile.h"
#include "UIniFile.h"
#include "UNumberText.h"
#include "UPackedRecord.h"

#include <QBuffer>

#include <cstring>
#include <type_traits>

TWizRec MyWizRec;
TLastSelectItem LastSelectItem;
// Both streams are null until RenewWizRecStreams is called, and again after FreeWizRecStreams.
std::unique_ptr<QBuffer> TrendStream;
std::unique_ptr<QBuffer> SummaryStream;

namespace {

// Gives an empty buffer that is already open, so it can be written to at once.
std::unique_ptr<QBuffer> NewStream()
{
    auto stream = std::make_unique<QBuffer>();
    stream->open(QIODevice::ReadWrite);
    return stream;
}

// Declared without a body on purpose: a record field of a type not listed below then fails to
// compile instead of getting a wrong table entry.
template <class T>
struct TFieldTraits;
template <>
struct TFieldTraits<int32_t>
{
    static constexpr TWizFieldType Type = TWizFieldType::Integer;
    static constexpr std::size_t Capacity = 0;
};
// Unsigned 32-bit fields count as references: they have no text form, so they are left out of
// ranges and neither written to nor read from an ini section.
template <>
struct TFieldTraits<uint32_t>
{
    static constexpr TWizFieldType Type = TWizFieldType::Reference;
    static constexpr std::size_t Capacity = 0;
};
template <>
struct TFieldTraits<double>
{
    static constexpr TWizFieldType Type = TWizFieldType::Double;
    static constexpr std::size_t Capacity = 0;
};
// One byte per flag. Stored as 0 or 1 when read from text, while WizRecValueText takes a byte
// other than 0 as 1.
template <>
struct TFieldTraits<uint8_t>
{
    static constexpr TWizFieldType Type = TWizFieldType::Boolean;
    static constexpr std::size_t Capacity = 0;
};
// The capacity N comes from the field's own type, so reading and writing a text keep to the room
// the record has for it.
template <std::size_t N>
struct TFieldTraits<TShortString<N>>
{
    static constexpr TWizFieldType Type = TWizFieldType::Text;
    static constexpr std::size_t Capacity = N;
};

// Takes name, offset, type and capacity from the member itself, so the table follows when a member
// moves or changes its type. The name is also the ini key: renaming a member changes the key under
// which it is saved.
#define WIZ_FIELD(name)                                                                              \
    TWizRecField                                                                                     \
    {                                                                                                \
        #name, offsetof(TWizRec, name), TFieldTraits<std::remove_cv_t<decltype(TWizRec::name)>>::Type, \
            TFieldTraits<std::remove_cv_t<decltype(TWizRec::name)>>::Capacity                         \
    }

// Built on the first call and not changed afterwards, so pointers to its entries, as
// FindWizRecField returns them, stay valid while the program runs.
const std::vector<TWizRecField> &FieldTable()
{
    // The order matters, because WizRecFieldRange takes the entries between two names. An entry
    // put between LOD_CYLINDER and LOD_SPDCONT_L, for example, would be saved by MyWizRecKeys
    // without being named there.
    static const std::vector<TWizRecField> fields{
        WIZ_FIELD(USER_RECNUM), WIZ_FIELD(SIM_WIZ), WIZ_FIELD(JOINTYPE), WIZ_FIELD(CYLINDER_CTG),
        WIZ_FIELD(QUICK_CTG), WIZ_FIELD(SPDCONT_CTG), WIZ_FIELD(VALVE_CTG), WIZ_FIELD(STROKE_TIME),
        WIZ_FIELD(STROKE), WIZ_FIELD(TEMPERRURE), WIZ_FIELD(PRESSUE), WIZ_FIELD(WEIGHT), WIZ_FIELD(POWER),
        WIZ_FIELD(ANGLE), WIZ_FIELD(USE), WIZ_FIELD(CFT_STA), WIZ_FIELD(CFT_STA_CTG), WIZ_FIELD(LENGTH_R),
        WIZ_FIELD(LENGTH_L), WIZ_FIELD(SPDCONT_R), WIZ_FIELD(SPDCONT_L), WIZ_FIELD(SPLOC_R),
        WIZ_FIELD(SPLOC_L), WIZ_FIELD(USE_NUMBER), WIZ_FIELD(KAIDO_SPDR), WIZ_FIELD(KAIDO_SPDL),
        WIZ_FIELD(KAIDO_QUICK), WIZ_FIELD(KAIDO_SILENSER), WIZ_FIELD(PUSH_PULL), WIZ_FIELD(OLD_LOD_CYLINDER),
        WIZ_FIELD(REPLACE_SHIJT), WIZ_FIELD(LOD_CYLINDER), WIZ_FIELD(LOD_VALVE), WIZ_FIELD(LOD_MANIHOLD),
        WIZ_FIELD(LOD_SILENCER), WIZ_FIELD(LOD_TUBE), WIZ_FIELD(LOD_TUBE2), WIZ_FIELD(LOD_QUICK),
        WIZ_FIELD(LOD_SPDCONT_R), WIZ_FIELD(LOD_SPDCONT_L), WIZ_FIELD(LOD_SHOCKABS),
        WIZ_FIELD(SelectCylinderID), WIZ_FIELD(SelectValveID), WIZ_FIELD(SelectSilenserID),
        WIZ_FIELD(SelectTubeID), WIZ_FIELD(SelectTubeID2), WIZ_FIELD(SelectSPD_RID), WIZ_FIELD(SelectSPD_LID),
        WIZ_FIELD(SelectQuickID), WIZ_FIELD(SelectShockAbs), WIZ_FIELD(CaclSelectSilenserID),
        WIZ_FIELD(CaclSelectSPD_RID), WIZ_FIELD(CaclSelectSPD_LID), WIZ_FIELD(JOINTL_CYLINDER),
        WIZ_FIELD(JOINTR_CYLINDER), WIZ_FIELD(JOINTL_VALVE), WIZ_FIELD(JOINTR_VALVE), WIZ_FIELD(JOINTL_SPECON),
        WIZ_FIELD(JOINTR_SPECON), WIZ_FIELD(JOINTL_QUICK), WIZ_FIELD(JOINTR_QUICK),
        WIZ_FIELD(JOINTL_CYLINDERID), WIZ_FIELD(JOINTR_CYLINDERID), WIZ_FIELD(JOINTL_VALVEID),
        WIZ_FIELD(JOINTR_VALVEID), WIZ_FIELD(JOINTL_SPECONID), WIZ_FIELD(JOINTR_SPECONID),
        WIZ_FIELD(JOINTL_QUICKID), WIZ_FIELD(JOINTR_QUICKID), WIZ_FIELD(SUPPORT_CTG), WIZ_FIELD(JOINT_CTG),
        WIZ_FIELD(ValveImageNo), WIZ_FIELD(PrintMemo), WIZ_FIELD(SelectCylSeries), WIZ_FIELD(SelectValSeries),
        WIZ_FIELD(SelectTubSeries), WIZ_FIELD(SelectTubeDout), WIZ_FIELD(SelectTubeDoutT),
        WIZ_FIELD(TrendStream), WIZ_FIELD(SummaryStream), WIZ_FIELD(LastFitTarget), WIZ_FIELD(ABS_SELECT_LOD),
        WIZ_FIELD(ABS_OTHER_MASATU), WIZ_FIELD(ABS_USE_HINDO), WIZ_FIELD(ABS_USENUM),
        WIZ_FIELD(ABS_PRINT_MEMO), WIZ_FIELD(SHOCKABS_NUM), WIZ_FIELD(UseSSC), WIZ_FIELD(REDUCEDPRE_CTG),
        WIZ_FIELD(ActionType), WIZ_FIELD(InterPosition), WIZ_FIELD(SensorDelayTime), WIZ_FIELD(CylName),
        WIZ_FIELD(SelectPubSPD_RID), WIZ_FIELD(SelectPubSPD_LID), WIZ_FIELD(PubLOD_SPDCONT_R),
        WIZ_FIELD(PubLOD_SPDCONT_L), WIZ_FIELD(PubKAIDO_SPDR), WIZ_FIELD(PubKAIDO_SPDL),
        WIZ_FIELD(SelectPubTubeID), WIZ_FIELD(SelectPubTubeID2), WIZ_FIELD(PubLOD_TUBE), WIZ_FIELD(PubLOD_TUBE2),
        WIZ_FIELD(PubLENGTH_R), WIZ_FIELD(PubLENGTH_L), WIZ_FIELD(pr), WIZ_FIELD(RegulatorPosition),
        WIZ_FIELD(C_left), WIZ_FIELD(b_left), WIZ_FIELD(C_right), WIZ_FIELD(b_right),
        WIZ_FIELD(CompositionPosition), WIZ_FIELD(flag_DorC), WIZ_FIELD(WriteFileName), WIZ_FIELD(LoadType),
        WIZ_FIELD(RotateAngle), WIZ_FIELD(InertiaMoment), WIZ_FIELD(StopAgency), WIZ_FIELD(HaveFriction),
        WIZ_FIELD(ISConsistent), WIZ_FIELD(DisLa), WIZ_FIELD(DisLb), WIZ_FIELD(BeginAngle),
        WIZ_FIELD(DistanceL), WIZ_FIELD(MotionMass), WIZ_FIELD(SecurityRate), WIZ_FIELD(OutInement),
        WIZ_FIELD(OutGuideway), WIZ_FIELD(TorType), WIZ_FIELD(TorUnitNum), WIZ_FIELD(TorUnitIndex),
        WIZ_FIELD(SafeAreaValue),
    };
    return fields;
}

#undef WIZ_FIELD

// The record is read and written as bytes at the table's offsets, which lets one piece of code
// serve fields of different types.
const unsigned char *Bytes(const TWizRec &rec) { return reinterpret_cast<const unsigned char *>(&rec); }
unsigned char *Bytes(TWizRec &rec) { return reinterpret_cast<unsigned char *>(&rec); }

// A key that is not in the section still writes the field, with 0, an empty text or, for
// PUSH_PULL, 1. What the record held before is not kept.
void SetFromText(TWizRec &rec, const TWizRecField &f, const TIniFile &ini, const QString &section,
                 const QString &key)
{
    switch (f.Type) {
    case TWizFieldType::Integer:
        WriteLE<int32_t>(Bytes(rec), f.Offset, ini.ReadInteger(section, key, 0));
        break;
    case TWizFieldType::Double:
        WriteLE<double>(Bytes(rec), f.Offset, ini.ReadFloat(section, key, 0.0));
        break;
    case TWizFieldType::Boolean: {
        // A missing direction means push; any flag is set only by the value 1.
        const int def = std::strcmp(f.Name, "PUSH_PULL") == 0 ? 1 : 0;
        // Compares with 1 instead of testing for a value other than 0, so a 2 in the file reads as
        // false.
        WriteLE<uint8_t>(Bytes(rec), f.Offset, ini.ReadInteger(section, key, def) == 1 ? 1 : 0);
        break;
    }
    case TWizFieldType::Text:
        WriteShortString(Bytes(rec) + f.Offset, f.Capacity, ini.ReadString(section, key, QString()));
        break;
    // Left as it stands in the record, since a reference has no value in the file.
    case TWizFieldType::Reference:
        break;
    }
}

// Returns the address of the text member with this name, or null when it is not one of the texts.
// Callers then try IntMember, so a name belongs in one of the two.
QString *TextMember(TLastSelectItem &item, const QString &field)
{
    if (field == QLatin1String("SelectCylS"))
        return &item.SelectCylS;
    if (field == QLatin1String("SelectVavle"))
        return &item.SelectVavle;
    if (field == QLatin1String("SelectPipe"))
        return &item.SelectPipe;
    if (field == QLatin1String("CylJoinStyle"))
        return &item.CylJoinStyle;
    if (field == QLatin1String("SolJoinStyle"))
        return &item.SolJoinStyle;
    if (field == QLatin1String("SolJoinStyle1"))
        return &item.SolJoinStyle1;
    return nullptr;
}

// Counterpart of TextMember for the whole numbers. A name neither function knows is passed over by
// the reading and writing loops.
std::int32_t *IntMember(TLastSelectItem &item, const QString &field)
{
    if (field == QLatin1String("SelectCylModelId"))
        return &item.SelectCylModelId;
    if (field == QLatin1String("cboMountIndex"))
        return &item.cboMountIndex;
    if (field == QLatin1String("cboLoadIndex"))
        return &item.cboLoadIndex;
    if (field == QLatin1String("CusionStyle"))
        return &item.CusionStyle;
    return nullptr;
}

// Put before the member's name to form the key, so SelectCylS is stored as
// LastSelectItem.SelectCylS. Changing it would make values saved earlier unreadable.
const QString LastSelectPrefix = QStringLiteral("LastSelectItem.");

} // namespace

// Assigning frees the old buffers, so a raw pointer taken from either stream before this call must
// not be used afterwards.
void RenewWizRecStreams()
{
    TrendStream = NewStream();
    SummaryStream = NewStream();
}

// Leaves both pointers null; a later use needs RenewWizRecStreams first.
void FreeWizRecStreams()
{
    TrendStream.reset();
    SummaryStream.reset();
}

// Starts from a default record and then sets what must not be 0: the direction to push, as for a
// missing key in SetFromText, and the four KAIDO values to 100, the top of their range in
// WizRecLimits.
void ResetWizRec(TWizRec &rec)
{
    rec = TWizRec{};
    rec.PUSH_PULL = 1;
    rec.KAIDO_SPDR = 100;
    rec.KAIDO_SPDL = 100;
    rec.KAIDO_QUICK = 100;
    rec.KAIDO_SILENSER = 100;
}

// Renews the streams together with the record, so curves of the previous selection do not stay
// beside an empty record. LastSelectItem is not touched.
void ResetMyWizRec()
{
    ResetWizRec(MyWizRec);
    RenewWizRecStreams();
}

const std::vector<TWizRecField> &WizRecFields()
{
    return FieldTable();
}

// Compares the names exactly, upper and lower case included, and returns null for an unknown one.
// It searches the table from the start, which is done once for each key read or written.
const TWizRecField *FindWizRecField(const QString &name)
{
    for (const TWizRecField &f : FieldTable())
        if (name == QLatin1String(f.Name))
            return &f;
    return nullptr;
}

// Gives the names from first to last in table order, both ends included. LOD_CYLINDER to
// LOD_SPDCONT_L gives nine names; LOD_SHOCKABS comes right after and is not among them.
QStringList WizRecFieldRange(const QString &first, const QString &last)
{
    const TWizRecField *a = FindWizRecField(first);
    const TWizRecField *b = FindWizRecField(last);
    QStringList names;
    // An unknown name or a reversed pair gives an empty list and no error, so a misspelt end
    // silently drops the whole range from the saved keys. The pointers can be compared because
    // both lead into the same vector.
    if (!a || !b || b < a)
        return names;
    for (const TWizRecField *f = a; f <= b; ++f)
        if (f->Type != TWizFieldType::Reference)
            names << QLatin1String(f->Name);
    return names;
}

// The text form that SetFromText reads back. References give an empty string, though
// WriteWizRecKeys does not ask for them.
QString WizRecValueText(const TWizRec &rec, const TWizRecField &f)
{
    switch (f.Type) {
    case TWizFieldType::Integer:
        return QString::number(ReadLE<int32_t>(Bytes(rec), f.Offset));
    case TWizFieldType::Double:
        return FloatToStr(ReadLE<double>(Bytes(rec), f.Offset));
    case TWizFieldType::Boolean:
        return ReadLE<uint8_t>(Bytes(rec), f.Offset) != 0 ? QStringLiteral("1") : QStringLiteral("0");
    case TWizFieldType::Text:
        return ReadShortString(Bytes(rec) + f.Offset, f.Capacity);
    case TWizFieldType::Reference:
        break;
    }
    return QString();
}

// Writes the named fields in the order of the list. Names that are not in the table are passed
// over without a message.
void WriteWizRecKeys(TIniFile &ini, const QString &section, const TWizRec &rec, const QStringList &names,
                     const QString &prefix)
{
    for (const QString &name : names) {
        const TWizRecField *f = FindWizRecField(name);
        if (f && f->Type != TWizFieldType::Reference)
            ini.WriteString(section, prefix + name, WizRecValueText(rec, *f));
    }
}

// Sets just the named fields and leaves the others as they are, so the caller resets the record
// first if it must not keep old values. References need no check here, because SetFromText ignores
// them.
void ReadWizRecKeys(const TIniFile &ini, const QString &section, TWizRec &rec, const QStringList &names,
                    const QString &prefix)
{
    for (const QString &name : names) {
        const TWizRecField *f = FindWizRecField(name);
        if (f)
            SetFromText(rec, *f, ini, section, prefix + name);
    }
}

// The keys of the record's own section, used for both writing and reading so that the two stay in
// step. A field missing here, such as UseSSC, is neither saved by WriteMyWizRec nor set by
// ReadMyWizRec.
const QStringList &MyWizRecKeys()
{
    static const QStringList keys = [] {
        QStringList k{"USER_RECNUM", "SIM_WIZ", "OLD_LOD_CYLINDER", "JOINTYPE", "CYLINDER_CTG", "QUICK_CTG",
                      "SPDCONT_CTG", "VALVE_CTG"};
        // The range from SelectCylinderID ends at SelectShockAbs, just before the three CaclSelect
        // fields, which are read from another section. LOD_SHOCKABS and REPLACE_SHIJT lie outside
        // the ranges and are therefore named in the list at the end.
        k << WizRecFieldRange("STROKE_TIME", "KAIDO_SILENSER") << "PUSH_PULL"
          << WizRecFieldRange("LOD_CYLINDER", "LOD_SPDCONT_L") << WizRecFieldRange("SelectCylinderID", "SelectShockAbs")
          << WizRecFieldRange("JOINTL_CYLINDER", "JOINTR_QUICKID")
          << QStringList{"SUPPORT_CTG", "JOINT_CTG", "ValveImageNo", "PrintMemo", "SelectCylSeries",
                         "SelectValSeries", "SelectTubSeries", "SelectTubeDout", "SelectTubeDoutT",
                         "LastFitTarget", "ABS_SELECT_LOD", "ABS_OTHER_MASATU", "ABS_USE_HINDO", "ABS_USENUM",
                         "ABS_PRINT_MEMO", "REPLACE_SHIJT", "LOD_SHOCKABS", "SHOCKABS_NUM"};
        return k;
    }();
    return keys;
}

// Four fields that ReadMyWizRec takes from InputValueSection. They are not in MyWizRecKeys, so
// WriteMyWizRec does not write them.
const QStringList &WizRecInputValueKeys()
{
    static const QStringList keys{"CaclSelectSilenserID", "CaclSelectSPD_RID", "CaclSelectSPD_LID",
                                  "WriteFileName"};
    return keys;
}

void WriteMyWizRec(TIniFile &ini, const TWizRec &rec)
{
    WriteWizRecKeys(ini, QLatin1String(MyWizRecSection), rec, MyWizRecKeys());
}

// Reads two sections into one record. The two key lists share no name, so neither call overwrites
// what the other has read.
void ReadMyWizRec(const TIniFile &ini, TWizRec &rec)
{
    ReadWizRecKeys(ini, QLatin1String(MyWizRecSection), rec, MyWizRecKeys());
    ReadWizRecKeys(ini, QLatin1String(InputValueSection), rec, WizRecInputValueKeys());
}

// The six texts and four whole numbers of the item. A new member needs its name here and in
// TextMember or IntMember; with one of them missing it is not read back.
const QStringList &LastSelectItemFields()
{
    static const QStringList names{"SelectCylS", "SelectCylModelId", "SelectVavle", "SelectPipe",
                                   "cboMountIndex", "cboLoadIndex", "CusionStyle", "CylJoinStyle",
                                   "SolJoinStyle", "SolJoinStyle1"};
    return names;
}

// Writes just the fields the caller names, while reading goes through the whole list.
void WriteLastSelectItemKeys(TIniFile &ini, const QString &section, const TLastSelectItem &item,
                             const QStringList &fields)
{
    // A copy, because the two lookup functions take a changeable item and the caller's is const.
    TLastSelectItem copy = item;
    for (const QString &field : fields) {
        if (const QString *text = TextMember(copy, field))
            ini.WriteString(section, LastSelectPrefix + field, *text);
        else if (const std::int32_t *value = IntMember(copy, field))
            ini.WriteInteger(section, LastSelectPrefix + field, *value);
    }
}

// Sets the ten members whether or not the section has them: a missing text becomes empty and a
// missing number 0, so nothing of an earlier selection is left.
void ReadLastSelectItemKeys(const TIniFile &ini, const QString &section, TLastSelectItem &item)
{
    for (const QString &field : LastSelectItemFields()) {
        if (QString *text = TextMember(item, field))
            *text = ini.ReadString(section, LastSelectPrefix + field, QString());
        else if (std::int32_t *value = IntMember(item, field))
            *value = ini.ReadInteger(section, LastSelectPrefix + field, 0);
    }
}

namespace {

// The bounds are shared by quantity, so changing one here moves the limit of each field that uses
// it in the table below.
constexpr double kMostLength = 1e7;        // mm
constexpr double kMostMass = 1e9;          // kg
// Used with both signs, since a force may act in either direction.
constexpr double kMostForce = 1e9;         // N, either way
constexpr double kMostPressure = 1e3;      // MPa
constexpr double kMostTime = 1e4;          // s
constexpr double kMostAngle = 3600;        // degrees, either way
constexpr double kMostRatio = 1e3;         // factors and rates
constexpr double kMostWide = 1e9;          // conductances, moments, areas, frequencies
// The highest signed 32-bit number, which a double holds exactly. The lowest is written as
// -kMostId - 1, which is -2147483648.
constexpr double kMostId = 2147483647.0;   // ids and counts
// Absolute zero in degrees Celsius.
constexpr double kLeastTemperature = -273.15;

} // namespace

// Lowest and highest value by field name. Text fields such as WriteFileName have no entry. The
// names are plain strings here, so unlike in WIZ_FIELD the compiler does not notice a misspelt
// one; a renamed record member has to be changed here by hand.
const std::vector<TWizRecLimit> &WizRecLimits()
{
    // Fields that choose one of a few cases are held to their first and last number, such as 0 to
    // 3 for ActionType, so a new case needs its upper limit raised here.
    static const std::vector<TWizRecLimit> limits{
        {"USER_RECNUM", 0, kMostId}, {"SIM_WIZ", 0, 1}, {"JOINTYPE", 0, 2},
        {"STROKE_TIME", 0, kMostTime}, {"STROKE", 0, kMostLength}, {"TEMPERRURE", kLeastTemperature, 1e4},
        {"PRESSUE", 0, kMostPressure}, {"WEIGHT", 0, kMostMass}, {"POWER", -kMostForce, kMostForce},
        {"ANGLE", -kMostAngle, kMostAngle}, {"USE", 0, 2}, {"CFT_STA", 0, kMostRatio}, {"CFT_STA_CTG", 0, 2},
        {"LENGTH_R", 0, kMostLength}, {"LENGTH_L", 0, kMostLength}, {"SPDCONT_R", 0, kMostLength},
        {"SPDCONT_L", 0, kMostLength}, {"SPLOC_R", 0, 2}, {"SPLOC_L", 0, 2}, {"USE_NUMBER", 0, kMostRatio},
        {"KAIDO_SPDR", 0, 100}, {"KAIDO_SPDL", 0, 100}, {"KAIDO_QUICK", 0, 100}, {"KAIDO_SILENSER", 0, 100},
        {"PUSH_PULL", 0, 1},
        {"SelectCylinderID", 0, kMostId}, {"SelectValveID", 0, kMostId}, {"SelectSilenserID", 0, kMostId},
        {"SelectTubeID", 0, kMostId}, {"SelectTubeID2", 0, kMostId}, {"SelectSPD_RID", 0, kMostId},
        {"SelectSPD_LID", 0, kMostId}, {"SelectQuickID", 0, kMostId}, {"SelectShockAbs", 0, kMostId},
        {"CaclSelectSilenserID", 0, kMostId}, {"CaclSelectSPD_RID", 0, kMostId}, {"CaclSelectSPD_LID", 0, kMostId},
        {"ValveImageNo", 0, 1}, {"SelectTubeDout", 0, kMostLength}, {"LastFitTarget", 0, kMostId},
        {"ABS_OTHER_MASATU", -kMostForce, kMostForce}, {"ABS_USE_HINDO", 0, kMostWide}, {"ABS_USENUM", 0, kMostId},
        {"SHOCKABS_NUM", 0, kMostId}, {"UseSSC", 0, 1}, {"ActionType", 0, 3}, {"InterPosition", 0, kMostLength},
        {"SensorDelayTime", 0, kMostTime}, {"SelectPubSPD_RID", 0, kMostId}, {"SelectPubSPD_LID", 0, kMostId},
        {"PubKAIDO_SPDR", 0, 100}, {"PubKAIDO_SPDL", 0, 100}, {"SelectPubTubeID", 0, kMostId},
        {"SelectPubTubeID2", 0, kMostId}, {"PubLENGTH_R", 0, kMostLength}, {"PubLENGTH_L", 0, kMostLength},
        {"pr", 0, kMostPressure}, {"RegulatorPosition", 0, 2}, {"C_left", 0, kMostWide}, {"b_left", 0, 1},
        {"C_right", 0, kMostWide}, {"b_right", 0, 1}, {"CompositionPosition", 0, 3}, {"flag_DorC", 0, 2},
        {"LoadType", 0, 2}, {"RotateAngle", -kMostAngle, kMostAngle}, {"InertiaMoment", 0, kMostWide},
        {"StopAgency", 0, 2}, {"HaveFriction", 0, 1}, {"ISConsistent", 0, 1}, {"DisLa", 0, kMostLength},
        {"DisLb", 0, kMostLength}, {"BeginAngle", -kMostAngle, kMostAngle}, {"DistanceL", 0, kMostLength},
        {"MotionMass", 0, kMostMass}, {"SecurityRate", 0, kMostRatio}, {"OutInement", 0, 1}, {"OutGuideway", 0, 1},
        {"TorType", 0, 1}, {"TorUnitNum", -kMostId - 1, kMostId}, {"TorUnitIndex", -kMostId - 1, kMostId}, {"SafeAreaValue", 0, kMostWide},
    };
    return limits;
}

// Registers the limits under prefix plus name, so the prefix has to be the one the record's keys
// carry in the file being checked. With the prefix A. the key A.STROKE gets the limits 0 and 1e7.
void SetWizRecLimits(TDesignNumberRules &rules, const QString &prefix)
{
    for (const TWizRecLimit &l : WizRecLimits())
        SetFieldLimits(rules, prefix + QLatin1String(l.Name), l.Min, l.Max);
}
