// Catalogue pictures.
#include "FuzzSupport.h"
#include "UJpegImage.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Scratch();
    const QImage image = DecodeJpeg(fuzz::Bytes(data, size));
    // Undecodable bytes may give a null image, which passes; a decoded one must keep both sides
    // within MaxJpegSide.
    if (!image.isNull() && (unsigned(image.width()) > MaxJpegSide || unsigned(image.height()) > MaxJpegSide))
        std::abort();
    return 0;
}
