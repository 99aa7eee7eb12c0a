// SQL text on its way to the catalogue: the Jet adapter and the repair of
// decimal commas in conditions.
#include "FuzzSupport.h"
#include "UCommUnit.h"
#include "UDMComm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Scratch();
    const QString sql = QString::fromUtf8(fuzz::Bytes(data, size));
    AdaptJetSql(sql);
    FixWhereDecimals(sql);
    return 0;
}
