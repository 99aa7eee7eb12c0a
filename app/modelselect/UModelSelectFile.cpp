/*
 * Turns a wizard case into design-file lines and reads such lines back. Writing gathers finished
 * lines in TKeyLines, where texts are encoded and numbers are written plainly; reading fills a
 * TWizRec and the shared LastSelectItem, taking texts a second time through DecodeDesignText.
 * IsUsableCase tests the file alone and stores nothing, whereas ReadLastSelectKeys overwrites the
 * shared state at once, so the test belongs before the reading.
 */
#include "UModelSelectFile.h"

#include "UCalcWizRec.h"
#include "UDesignFile.h"
#include "UGolbalCtrl.h"
#include "UIniFile.h"
#include "UModelSelectDump.h"
#include "UNumberText.h"

#include <memory>

namespace {
const QString kInputSection = QLatin1String(InputValueSection);
const QString kRecord = QLatin1String(MyWizRecSection);
} // namespace

// Any mode other than 1 gets the selection extension, while ModelSelectOperateType knows only 0
// and 1; a mode such as 2 thus has an extension but no usable case.
QString ModelSelectFileExtension(int mode)
{
    return mode == 1 ? QStringLiteral(".Charc") : QStringLiteral(".Mods");
}

QString ModelSelectOperateType(int mode)
{
    switch (mode) {
    case 0: return QStringLiteral("otSelect");
    case 1: return QStringLiteral("otCharac");
    default: return {};
    }
}

void TKeyLines::Section(const char *name)
{
    Lines << QLatin1Char('[') + QLatin1String(name) + QLatin1Char(']');
}

void TKeyLines::Int(const QString &key, int value)
{
    Lines << key + QLatin1Char('=') + QString::number(value);
}

void TKeyLines::Real(const QString &key, double value)
{
    Lines << key + QLatin1Char('=') + FloatToStr(value);
}

void TKeyLines::Text(const QString &key, const QString &value)
{
    Lines << key + QLatin1Char('=') + EncodeDesignText(value);
}

// A key for which FindWizRecField finds no field is left out without notice, so the section can be
// shorter than the key list.
void AddWizRecSection(TKeyLines &out, const TWizRec &rec)
{
    out.Section(MyWizRecSection);
    for (const QString &name : MyWizRecKeys()) {
        const TWizRecField *f = FindWizRecField(name);
        if (!f)
            continue;
        const QString value = WizRecValueText(rec, *f);
        if (f->Type == TWizFieldType::Text)
            out.Text(name, value);
        else
            out.Lines << name + QLatin1Char('=') + value;
    }
}

// The names are matched by hand, so a new field needs a branch here; a name without one adds no
// line.
void AddLastSelectKeys(TKeyLines &out, const QStringList &fields)
{
    const TLastSelectItem &l = LastSelectItem;
    for (const QString &f : fields) {
        const QString key = QStringLiteral("LastSelectItem.") + f;
        if (f == QLatin1String("SelectCylS")) out.Text(key, l.SelectCylS);
        else if (f == QLatin1String("SelectCylModelId")) out.Int(key, l.SelectCylModelId);
        else if (f == QLatin1String("SelectVavle")) out.Text(key, l.SelectVavle);
        else if (f == QLatin1String("SelectPipe")) out.Text(key, l.SelectPipe);
        else if (f == QLatin1String("cboMountIndex")) out.Int(key, l.cboMountIndex);
        else if (f == QLatin1String("cboLoadIndex")) out.Int(key, l.cboLoadIndex);
        else if (f == QLatin1String("CusionStyle")) out.Int(key, l.CusionStyle);
        else if (f == QLatin1String("CylJoinStyle")) out.Text(key, l.CylJoinStyle);
        else if (f == QLatin1String("SolJoinStyle")) out.Text(key, l.SolJoinStyle);
        else if (f == QLatin1String("SolJoinStyle1")) out.Text(key, l.SolJoinStyle1);
    }
}

QString ReadInputText(const TIniFile &ini, const QString &key)
{
    return DecodeDesignText(ini.ReadString(kInputSection, key, QString()));
}

void ReadWizRecSection(const TIniFile &ini, TWizRec &rec, const QString &ownStem)
{
    ReadWizRecKeys(ini, kRecord, rec, MyWizRecKeys());
    ReadWizRecKeys(ini, kInputSection, rec, {"CaclSelectSilenserID", "CaclSelectSPD_RID", "CaclSelectSPD_LID"});
    // Texts again, decoded; each is cut to its field as any text is.
    for (const QString &name : MyWizRecKeys()) {
        const TWizRecField *f = FindWizRecField(name);
        // The field is written through its byte offset in rec, with Capacity as the limit, so the
        // field table must match the layout of TWizRec. A missing key blanks the text.
        if (f && f->Type == TWizFieldType::Text)
            WriteShortString(reinterpret_cast<unsigned char *>(&rec) + f->Offset, f->Capacity,
                             DecodeDesignText(ini.ReadString(kRecord, name, QString())));
    }
    // Set last, so that a stem read from the file by the steps above cannot survive.
    rec.WriteFileName.Set(ownStem);
}

void ReadLastSelectKeys(const TIniFile &ini)
{
    ReadLastSelectItemKeys(ini, kInputSection, LastSelectItem);
    // The texts again, decoded: a stored blank stays a blank.
    const std::pair<const char *, QString *> texts[] = {
        {"SelectCylS", &LastSelectItem.SelectCylS},     {"SelectVavle", &LastSelectItem.SelectVavle},
        {"SelectPipe", &LastSelectItem.SelectPipe},     {"CylJoinStyle", &LastSelectItem.CylJoinStyle},
        {"SolJoinStyle", &LastSelectItem.SolJoinStyle}, {"SolJoinStyle1", &LastSelectItem.SolJoinStyle1}};
    for (auto [key, field] : texts)
        *field = ReadInputText(ini, QStringLiteral("LastSelectItem.") + QLatin1String(key));
}

bool IsUsableCase(const TIniFile &ini, int mode)
{
    const QString type = ModelSelectOperateType(mode);
    // The empty type is ruled out first: a file without OperateType also reads as empty and would
    // otherwise match an unknown mode.
    if (type.isEmpty() || ini.ReadString(kInputSection, QStringLiteral("OperateType"), QString()) != type)
        return false;
    // Opening recalculates from the stored set: without all of it there is
    // no case to calculate.
    auto probe = std::make_unique<TTolm1Data>();
    QString bad;
    if (ReadCalcDump(ini, *probe, &bad))
        return true;
    // A value there that is no number of its kind is named.
    if (!bad.isEmpty() && ini.ValueExists(QLatin1String(CalcDumpSection), bad))
        throw EDesignFileRefusal(QStringLiteral("MSGFILEVALUE"), {bad});
    // Reached when the bad key is absent from the section: that is an incomplete case, not a wrong
    // value.
    return false;
}

QStringList MirrorCalcDump(const TWizRec &wiz, int mode, int nCal, const TFillFlags &flags)
{
    if (!GolbalCtrl)
        return {};
    auto mirror = std::make_unique<TTolm1Data>();
    // The order matters: mode -1 lays down the constants in the zeroed object and the second fill
    // works on top of them. The || stops at the first failure, so no half-filled set is written
    // out.
    if (!FillCalcObjectIn(*GolbalCtrl, *mirror, -1, 0, wiz, {1, 0, 0, 0, 0}) ||
        !FillCalcObjectIn(*GolbalCtrl, *mirror, mode, nCal, wiz, flags))
        return {};
    return BuildCalcDump(*mirror, wiz.WriteFileName.Get());
}
