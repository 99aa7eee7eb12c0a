// Design files: the input is the readable text; it is scrambled into a file
// as the program saves it and opened through the one open routine, which
// makes the work copy (descrambled, decimal separators turned) and reads it.
#include "FuzzSupport.h"
#include "FileEncrypt.h"
#include "UDesignFile.h"
#include "UIniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = fuzz::Bytes(data, size);
    EncryptBuffer(bytes);
    const QString file = fuzz::WriteScratch(QStringLiteral("case.Mods"), bytes);
    TDesignFileUi ui;
    ui.AskOpenName = [&](const QString &) { return file; };
    ui.ShowMessage = [](const QString &) {};
    auto read = [](TIniFile &ini) {
        for (const QString &section : ini.ReadSections())
            for (const QString &key : ini.ReadSection(section)) {
                ini.ReadFloat(section, key, 0.0);
                ini.ReadInteger(section, key, 0);
            }
        return true;
    };
    OpenDesignFile(QStringLiteral(".Mods"), ui, nullptr, read);
    return 0;
}
