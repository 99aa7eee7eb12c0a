/*
 * Turns a design record, its inertia elements and the library's moment text into the lines of an
 * INI file, and reads them back from a TIniFile. Saving goes through one function that emits the
 * sections in a fixed order; loading is split into separate readers for the record, the elements
 * and the text, which can run independently. Both directions take the common record keys from one
 * shared list, while the rotary keys and the element keys are spelled out once in the writer and
 * once in the reader, so a change to one needs the same change in the other. The count check
 * should run before the elements are read, because it throws where the element reader returns
 * false or fills gaps with zeros.
 */
#include "URotateFile.h"

#include "UDesignFile.h"
#include "UCalcWizRec.h"
#include "UIniFile.h"
#include "UNumberText.h"

#include <limits>

// The functions below never touch this list themselves; they work on the vector the caller passes.
std::vector<TInertiaElement> InertiaElements;

namespace {
// BuildRotaryFileLines writes these section names as literals, so a name changed here alone would
// no longer match what a save produces.
const QString Section = QStringLiteral("MyWizRec");
const QString ElementSection = QStringLiteral("InertiaMoment");

// The record keys of the file, in file order (the rotary ones after them).
const QStringList &RecordKeys()
{
    // Built on the first call and shared by every later one; callers that need a different set
    // must change a copy, as ReadRotaryRecord does.
    static const QStringList keys = [] {
        QStringList k = {"USER_RECNUM", "SIM_WIZ", "OLD_LOD_CYLINDER", "JOINTYPE", "CYLINDER_CTG", "QUICK_CTG",
                         "SPDCONT_CTG", "VALVE_CTG"};
        k << WizRecFieldRange("STROKE_TIME", "PUSH_PULL");
        k << QStringList{"LOD_CYLINDER", "LOD_VALVE", "LOD_MANIHOLD", "LOD_SILENCER", "LOD_TUBE", "LOD_TUBE2",
                         "LOD_QUICK", "LOD_SPDCONT_R", "LOD_SPDCONT_L"};
        k << WizRecFieldRange("SelectCylinderID", "SelectShockAbs");
        k << WizRecFieldRange("JOINTL_CYLINDER", "JOINT_CTG");
        k << QStringList{"ValveImageNo", "PrintMemo", "SelectCylSeries", "SelectValSeries", "SelectTubSeries",
                         "SelectTubeDout", "SelectTubeDoutT", "LastFitTarget", "ABS_SELECT_LOD", "ABS_OTHER_MASATU",
                         "ABS_USE_HINDO", "ABS_USENUM", "ABS_PRINT_MEMO", "REPLACE_SHIJT", "LOD_SHOCKABS",
                         "SHOCKABS_NUM", "CaclSelectSilenserID", "CaclSelectSPD_RID", "CaclSelectSPD_LID",
                         "WriteFileName", "LoadType", "RotateAngle", "InertiaMoment", "HaveFriction",
                         "ISConsistent"};
        return k;
    }();
    return keys;
}

QString Num(double v) { return FloatToStr(v); }
// The readers take exactly 1 as true, so any other number in the file loads as false.
QString Flag(bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); }

// Nothing is escaped here: a value holding a line break would split into two file lines, which is
// why the moment text is encoded first.
QString Line(const QString &key, const QString &value) { return key + '=' + value; }
} // namespace

QString EncodeMomentText(const QString &xml)
{
    QString s = xml;
    // "$" must be doubled up before any marker is inserted, or the "$" of each "$1" would itself
    // be escaped. For example, "a$", CR LF, "b" becomes "a$0$1b".
    s.replace('$', QLatin1String("$0"));
    // The pair goes before the single characters; otherwise one CR LF would turn into two markers
    // and come back as two breaks.
    s.replace(QLatin1String("\r\n"), QLatin1String("$1"));
    // The library ends its lines with LF alone: every line break goes, or the
    // list would spill over the file's lines and not come back.
    s.replace(QLatin1Char('\n'), QLatin1String("$1"));
    s.replace(QLatin1Char('\r'), QLatin1String("$1"));
    return s;
}

QString DecodeMomentText(const QString &value)
{
    QString out;
    // Each marker of two characters yields at most two, so the result never outgrows this
    // reservation.
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A single pass keeps an unescaped "$" from being read again: "$01" gives "$" and then a
        // plain "1", not a line break. A "$" at the end or before any other character is kept as
        // it stands.
        if (value[i] == '$' && i + 1 < value.size() && (value[i + 1] == '1' || value[i + 1] == '0')) {
            out += value[i + 1] == '1' ? QStringLiteral("\r\n") : QStringLiteral("$");
            ++i;
        } else {
            out += value[i];
        }
    }
    return out;
}

QStringList BuildRotaryFileLines(const TWizRec &rec, const TRotaryControlKeys &controls,
                                 const QStringList &inputValueLines, const std::vector<TInertiaElement> &elements,
                                 const QString &momentXml)
{
    QStringList lines{QStringLiteral("[MyWizRec]")};
    // A key without a matching record field is left out of the file silently.
    for (const QString &name : RecordKeys())
        if (const TWizRecField *f = FindWizRecField(name))
            lines << Line(name, WizRecValueText(rec, *f));
    // The two control states are written in inverted sense, 1 meaning the button is not checked,
    // and ReadRotaryRecord does not load them.
    lines << Line("rbConsistent", Flag(controls.Inconsistent)) << Line("StopAgency", QString::number(rec.StopAgency))
          << Line("TorType", Flag(controls.ResistTorque)) << Line("DisLa", Num(rec.DisLa))
          << Line("DisLb", Num(rec.DisLb)) << Line("BeginAngle", Num(rec.BeginAngle))
          << Line("DistanceL", Num(rec.DistanceL)) << Line("MotionMass", Num(rec.MotionMass))
          << Line("SecurityRate", Num(rec.SecurityRate)) << Line("OutInement", Flag(rec.OutInement))
          << Line("OutGuideway", Flag(rec.OutGuideway));
    lines << QStringLiteral("[InputValue]") << inputValueLines;
    lines << QStringLiteral("[InertiaMoment]") << Line("InertiaMomentCount", QString::number(elements.size()));
    // Entries are numbered from 0 without gaps, which the count check and the element reader rely
    // on.
    for (size_t i = 0; i < elements.size(); ++i) {
        const TInertiaElement &e = elements[i];
        const QString p = QStringLiteral("InertiaMomentConArray[%1].").arg(i);
        lines << Line(p + "Check", Flag(e.Check)) << Line(p + "Add_Del", Flag(e.Add_Del))
              << Line(p + "FigreID", QString::number(e.FigreID)) << Line(p + "Distance", Num(e.Distance))
              << Line(p + "Diameter", Num(e.Diameter)) << Line(p + "Diameter1", Num(e.Diameter1))
              << Line(p + "Length", Num(e.Length)) << Line(p + "Length1", Num(e.Length1))
              << Line(p + "Thickness", Num(e.Thickness)) << Line(p + "USEMass", Flag(e.USEMass))
              << Line(p + "Mass", Num(e.Mass)) << Line(p + "Stuff", QString::number(e.Stuff))
              << Line(p + "Mass1", Num(e.Mass1)) << Line(p + "Density", Num(e.Density))
              << Line(p + "Amount", QString::number(e.Amount)) << Line(p + "Amount1", QString::number(e.Amount1))
              << Line(p + "Moment1", Num(e.Moment1)) << Line(p + "RES_M", Num(e.RES_M))
              << Line(p + "RES_Moment", Num(e.RES_Moment));
    }
    lines << QStringLiteral("[XML]") << Line("ADOQUERY1", EncodeMomentText(momentXml));
    return lines;
}

void ReadRotaryRecord(const TIniFile &ini, TWizRec &rec)
{
    QStringList names = RecordKeys();
    // These two are taken out of the copied list because they are read below as 0/1 flags that
    // default to false.
    names.removeAll(QStringLiteral("HaveFriction"));
    names.removeAll(QStringLiteral("ISConsistent"));
    ReadWizRecKeys(ini, Section, rec, names);
    // LoadType is also in the list above; this later read decides its value and supplies 1 when
    // the key is missing.
    rec.LoadType = ini.ReadInteger(Section, "LoadType", 1);
    rec.HaveFriction = ini.ReadInteger(Section, "HaveFriction", 0) == 1;
    rec.ISConsistent = ini.ReadInteger(Section, "ISConsistent", 0) == 1;
    rec.StopAgency = ini.ReadInteger(Section, "StopAgency", 0);
    rec.DisLa = ini.ReadFloat(Section, "DisLa", 0);
    rec.DisLb = ini.ReadFloat(Section, "DisLb", 0);
    rec.BeginAngle = ini.ReadFloat(Section, "BeginAngle", 0);
    rec.DistanceL = ini.ReadFloat(Section, "DistanceL", 0);
    rec.MotionMass = ini.ReadFloat(Section, "MotionMass", 0);
    rec.SecurityRate = ini.ReadFloat(Section, "SecurityRate", 0);
    rec.OutInement = ini.ReadInteger(Section, "OutInement", 0) == 1;
    rec.OutGuideway = ini.ReadInteger(Section, "OutGuideway", 0) == 1;
}

bool RotaryFileCountsValid(const TIniFile &ini)
{
    int count = 0;
    // Read as text so that a count that is no number can be told from a real 0; a missing key
    // counts as 0 entries and passes.
    const QString stored = ini.ReadString(ElementSection, "InertiaMomentCount", QStringLiteral("0"));
    bool ok = TryStrToWhole(stored, count) && count >= 0 && count <= MaxInertiaElements;
    // The range is settled first, so a negative or huge count never starts the loop. Only the
    // Check key stands for an entry: with a count of 3 and entries 0 and 1 present, i = 2 fails
    // and the file is refused.
    for (int i = 0; ok && i < count; ++i)
        ok = ini.ValueExists(ElementSection, QStringLiteral("InertiaMomentConArray[%1].Check").arg(i));
    if (!ok)
        throw EDesignFileRefusal(QStringLiteral("MSGFILEVALUE"), {QStringLiteral("InertiaMomentCount")});
    return true;
}

bool ReadInertiaElements(const TIniFile &ini, std::vector<TInertiaElement> &elements)
{
    elements.clear();
    const int count = ini.ReadInteger(ElementSection, "InertiaMomentCount", 0);
    // Tested before the resize, since a negative count cast to size_t would ask for an enormous
    // vector.
    if (count < 0 || count > MaxInertiaElements)
        return false;
    elements.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        TInertiaElement &e = elements[size_t(i)];
        const QString p = QStringLiteral("InertiaMomentConArray[%1].").arg(i);
        // Keys missing from an entry read as 0, or false for the flags, without failing the load.
        auto f = [&](const char *k) { return ini.ReadFloat(ElementSection, p + k, 0); };
        auto n = [&](const char *k) { return ini.ReadInteger(ElementSection, p + k, 0); };
        e.Check = n("Check") == 1;
        e.Add_Del = n("Add_Del") == 1;
        e.FigreID = n("FigreID");
        e.Distance = f("Distance");
        e.Diameter = f("Diameter");
        e.Diameter1 = f("Diameter1");
        e.Length = f("Length");
        e.Length1 = f("Length1");
        e.Thickness = f("Thickness");
        e.USEMass = n("USEMass") == 1;
        e.Mass = f("Mass");
        e.Stuff = n("Stuff");
        e.Mass1 = f("Mass1");
        e.Density = f("Density");
        e.Amount = n("Amount");
        e.Amount1 = n("Amount1");
        e.Moment1 = f("Moment1");
        e.RES_M = f("RES_M");
        e.RES_Moment = f("RES_Moment");
    }
    return true;
}

QString ReadMomentText(const TIniFile &ini)
{
    // The list is far longer than an ordinary value: read whole, as the
    // save wrote it (the file's size is bounded before it is read).
    return DecodeMomentText(ini.ReadLongString(QStringLiteral("XML"), QStringLiteral("ADOQUERY1"), QString(),
                                               std::numeric_limits<int>::max()));
}
