/*
 * Converts between the wizard's parameter lines and the simple screen's [Tolm] section, with one
 * list of omitted keys steering both directions. Writing drops those keys; reading puts them back
 * from the target record's own dump and hands the joined set to the wizard's ReadCalcDump, so one
 * parser serves both forms. The case check looks at the operate type first, then runs the same
 * reader on a record it throws away.
 */
#include "USimpleFile.h"

#include "UCalcObject.h"
#include "UCalcWizRec.h"
#include "UDesignFile.h"
#include "UIniFile.h"
#include "UModelSelectDump.h"
#include "UModelSelectFile.h"

#include <memory>

const QStringList &SimpleDumpOmittedKeys()
{
    static const QStringList keys = {
        QStringLiteral("spd_p[1].C_left"),  QStringLiteral("spd_p[1].b_left"),
        QStringLiteral("spd_p[1].C_right"), QStringLiteral("spd_p[1].b_right"),
        QStringLiteral("spd_p[1].CompositionPosition"),
        QStringLiteral("spd_p[2].C_left"),  QStringLiteral("spd_p[2].b_left"),
        QStringLiteral("spd_p[2].C_right"), QStringLiteral("spd_p[2].b_right"),
        QStringLiteral("spd_p[2].CompositionPosition"),
        QStringLiteral("sys_p.pr"),         QStringLiteral("sys_p.RegulatorPosition"),
        QStringLiteral("sys_p.flag_DorC")};
    return keys;
}

// The text before the first '=': "sys_p.pr=0.5" gives "sys_p.pr". A line without '=' gives an
// empty key, so writing keeps it and reading skips it.
static QString keyOf(const QString &line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.left(eq);
}

QStringList SimpleCalcDump(const QStringList &wizardDump)
{
    QStringList out;
    if (wizardDump.isEmpty())
        return out;
    out << QStringLiteral("[%1]").arg(QLatin1String(SimpleDumpSection));
    for (qsizetype i = 1; i < wizardDump.size(); ++i)
        if (!SimpleDumpOmittedKeys().contains(keyOf(wizardDump[i])))
            out << wizardDump[i];
    return out;
}

bool ReadSimpleCalcDump(const TIniFile &ini, TTolm1Data &d, QString *badKey)
{
    const QString section = QLatin1String(SimpleDumpSection);
    if (!ini.SectionExists(section))
        return false;
    // The wizard's reader on a scratch copy: the simple members from the
    // file, the omitted ones as d holds them.
    // (Never saved; named beside the file so that nothing is read.)
    TIniFile scratch(ini.FileName() + QStringLiteral(".set"), false);
    const QString wizard = QLatin1String(CalcDumpSection);
    for (const QString &line : BuildCalcDump(d, QString()).mid(1)) {
        const QString key = keyOf(line);
        if (key.isEmpty())
            continue;
        // WriteFileName is not demanded of the file, and a value there is ignored.
        if (SimpleDumpOmittedKeys().contains(key) || key == QLatin1String("sys_p.WriteFileName")) {
            scratch.WriteString(wizard, key, line.mid(key.size() + 1));
            continue;
        }
        // Stops at the first missing member, before ReadCalcDump has touched d.
        if (!ini.ValueExists(section, key)) {
            if (badKey)
                *badKey = key;
            return false;
        }
        scratch.WriteString(wizard, key, ini.ReadString(section, key, QString()));
    }
    return ReadCalcDump(scratch, d, badKey);
}

bool IsUsableSimpleCase(const TIniFile &ini)
{
    if (ini.ReadString(QLatin1String(InputValueSection), QStringLiteral("OperateType"), QString()) !=
        ModelSelectOperateType(0))
        return false;
    auto probe = std::make_unique<TTolm1Data>();
    QString bad;
    if (ReadSimpleCalcDump(ini, *probe, &bad))
        return true;
    // An empty key means the section is missing, which is a plain refusal.
    if (!bad.isEmpty())
        throw EDesignFileRefusal(QStringLiteral("MSGFILEVALUE"), {bad});
    return false;
}
