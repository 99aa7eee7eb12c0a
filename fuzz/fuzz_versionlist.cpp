// The update's version list as a server sends it: read for an edition,
// checked for unsafe entries, listed.
#include "FuzzSupport.h"
#include "UUpdateFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString file = fuzz::WriteScratch(QString::fromLatin1(VersionListName), fuzz::Bytes(data, size));
    for (int edition : {0, 1}) {
        TUpdateFiles files;
        files.ReadVersionList(file, edition);
        const bool unsafe = !files.FindUnsafeEntry().isEmpty();
        files.LogRows();
        if (!unsafe)
            for (int i = 0; i < files.WebFiles.size(); ++i)
                files.EntryPath(i, fuzz::Scratch());
    }
    return 0;
}
