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
    // A value written reads back as written (line breaks become spaces),
    // and so after the text went through a file (values trimmed there).
    // Names that would read back as other lines are not written at all.
    const QStringList sections = ini.ReadSections();
    if (!sections.isEmpty()) {
        const QString section = sections.first();
        const QString key = QStringLiteral("FuzzKey");
        const QString value = text.left(64);
        again.WriteString(section, key, value);
        if (again.ValueExists(section, key)) {
            QString expected = value;
            expected.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            if (again.ReadString(section, key, QString()) != expected)
                std::abort();
            TIniFile reread(QString(), false);
            reread.SetText(again.Text());
            if (reread.ReadString(section, key, QString()) != expected.trimmed())
                std::abort();
        }
    }
    return 0;
}
