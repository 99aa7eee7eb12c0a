// Number texts: whatever the text, a number read from it is finite, reads
// the same with either call, and the program's own forms of a finite number
// read back to (about) it.
#include "FuzzSupport.h"
#include "UNumberText.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    const QString text = QString::fromUtf8(bytes);
    for (QChar sep : {QChar('.'), QChar(',')}) {
        SetDecimalSeparator(sep);
        double v = 0;
        if (TryStrToFloat(text, v)) {
            if (!std::isfinite(v))
                std::abort();
            if (StrToFloatDef(text, 1.5) != v)
                std::abort();
            // The general form reads back within its 15 digits (above 1e308
            // its rounding passes the largest double).
            double back = 0;
            if (std::fabs(v) <= 1e308 &&
                (!TryStrToFloat(FloatToStr(v), back) || std::fabs(back - v) > std::fabs(v) * 1e-14))
                std::abort();
            FloatToStrF(v, ffGeneral, 15, 4);
            FloatToStrF(v, ffFixed, 8, 2);
        }
        int i = 0;
        if (TryStrToInt(text, i) && StrToIntDef(text, i + 1) != i)
            std::abort();
    }
    ResetDecimalSeparator();
    // Masks from the input on a value from its first bytes.
    if (size >= 8) {
        double v = 0;
        std::memcpy(&v, data, 8);
        const QString mask = QString::fromUtf8(bytes.mid(8, 64));
        FormatFloat(mask, v);
        FloatToStr(v);
        FloatToStrExact(v);
        RoundHalfEven(v);
    }
    return 0;
}
