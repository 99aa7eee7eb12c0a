// INI text: parse, read every key as each type, render, and parse the
// rendering again, which must give the same text.
#include "FuzzSupport.h"
#include "UIniFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Scratch();
    TIniFile ini(QString(), false);
    ini.SetText(QString::fromUtf8(fuzz::Bytes(data, size)));
    for (const QString &section : ini.ReadSections()) {
        for (const QString &key : ini.ReadSection(section)) {
            ini.ReadString(section, key, QString());
            ini.ReadInteger(section, key, 0);
            ini.ReadFloat(section, key, 0.0);
            ini.ReadBool(section, key, false);
        }
        ini.ReadSectionValues(section);
    }
    const QString text = ini.Text();
    TIniFile again(QString(), false);
    again.SetText(text);
    if (again.Text() != text)
        std::abort();
    // A value written back reads back as written (line breaks become spaces).
    const QStringList sections = ini.ReadSections();
    if (!sections.isEmpty()) {
        const QString value = text.left(64);
        again.WriteString(sections.first(), QStringLiteral("FuzzKey"), value);
        QString expected = value;
        expected.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (again.SectionExists(sections.first()) &&
            again.ReadString(sections.first(), QStringLiteral("FuzzKey"), QString()) != expected)
            std::abort();
    }
    return 0;
}
