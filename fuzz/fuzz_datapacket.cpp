// Data packets as the web service sends them: decoded, encoded again, and
// the encoding decodes to the same packet.
#include "FuzzSupport.h"
#include "UDataPacket.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Scratch();
    TDataPacket packet;
    if (!TDataPacket::Decode(fuzz::Bytes(data, size), packet))
        return 0;
    const QByteArray encoded = packet.Encode();
    TDataPacket again;
    if (!TDataPacket::Decode(encoded, again) || again.Encode() != encoded)
        std::abort();
    return 0;
}
