// Compressed result files from the web service, inflated into the folder.
#include "CompressFile.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::WriteScratch(QStringLiteral("result.dat"), fuzz::Bytes(data, size));
    try {
        InflateDatFile(QStringLiteral("result"), fuzz::Scratch());
    } catch (const ECompressFileError &) {
    }
    return 0;
}
