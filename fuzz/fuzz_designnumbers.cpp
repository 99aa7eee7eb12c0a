// Design files of every kind (the first byte picks the extension) through the
// one open routine with a box's limits: a file that opens holds only finite
// numbers inside their limits and a box text that tells its number; whatever
// happens, the readable work copy is gone afterwards.
#include "FuzzSupport.h"
#include "FileEncrypt.h"
#include "UDesignFile.h"
#include "UIniFile.h"
#include "UNumberText.h"

#include <QFileInfo>

#include <cmath>
#include <cstdlib>

namespace {

const char *const kExtensions[] = {".Mods", ".Charc", ".Sim", ".Rotd", ".Man", ".Bra", ".IntStop", ".Abss"};

TDesignNumberRules Rules()
{
    TDesignNumberRules rules;
    rules.Ranges.insert(QStringLiteral("sbsupply.curnum"), {0.1, 1.0, {0.0}});
    TDesignNumberRules::TBox box;
    box.TextKey = QStringLiteral("cboSupply.Text");
    box.NumKey = QStringLiteral("sbSupply.CurNum");
    box.IndexKey = QStringLiteral("sbSupply.ItemIndex");
    box.Units = {{1, 0, 3}, {0.001, 0, 1}};
    rules.Boxes.push_back(box);
    return rules;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QString ext = QLatin1String(kExtensions[data[0] % 8]);
    QByteArray bytes = fuzz::Bytes(data + 1, size - 1);
    EncryptBuffer(bytes);
    const QString file = fuzz::WriteScratch(QStringLiteral("case") + ext, bytes);
    TDesignFileUi ui;
    ui.AskOpenName = [&](const QString &) { return file; };
    ui.ShowMessage = [](const QString &) {};
    static const TDesignNumberRules rules = Rules();
    bool readerRan = false;
    auto read = [&](TIniFile &ini) {
        readerRan = true;
        for (const QString &section : ini.ReadSections())
            for (const QString &key : ini.ReadSection(section)) {
                const double v = ini.ReadFloat(section, key, 0.0);
                if (!std::isfinite(v) || std::fabs(v) > DesignNumberLimit)
                    std::abort();
                const QString k = key.toCaseFolded();
                // The empty box's 0 is taken within 1e-9, like the limits.
                if (k == QLatin1String("sbsupply.curnum") && !(std::fabs(v) <= 1e-9 || (v >= 0.1 - 1e-9 && v <= 1 + 1e-9)))
                    std::abort();
            }
        return true;
    };
    const bool opened = OpenDesignFile(ext, ui, nullptr, read, nullptr, rules);
    if (opened && !readerRan)
        std::abort();
    if (QFileInfo::exists(DesignWorkCopyName()))
        std::abort();
    return 0;
}
