#pragma once
// A compressed result file as the service hands it over: the plain size as
// 32-bit little-endian, then a zlib stream.
#include <QByteArray>

#include <zlib.h>

#include <cstdint>

inline QByteArray PackedResult(const QByteArray &plain, int level = Z_DEFAULT_COMPRESSION)
{
    uLongf size = compressBound(uLong(plain.size()));
    QByteArray z(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef *>(z.data()), &size, reinterpret_cast<const Bytef *>(plain.constData()),
              uLong(plain.size()), level);
    z.truncate(qsizetype(size));
    const std::uint32_t n = std::uint32_t(plain.size());
    QByteArray out(4, '\0');
    for (int k = 0; k < 4; ++k)
        out[k] = char((n >> (8 * k)) & 0xFF);
    return out + z;
}
