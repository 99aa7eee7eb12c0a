#pragma once
// Helpers for packed byte records: records that cross a boundary (files, the
// calculation libraries, web-service byte arrays) are plain structs inside
// #pragma pack(push, 1) with every offset and the size checked:
//
//   #pragma pack(push, 1)
//   struct TExample {
//       int32_t Count;            // 0
//       TShortString<10> Code;    // 4: length byte + 10 bytes
//       double Stroke;            // 15
//   };
//   #pragma pack(pop)
//   CRV_ASSERT_OFFSET(TExample, Code, 4);
//   CRV_ASSERT_OFFSET(TExample, Stroke, 15);
//   CRV_ASSERT_SIZE(TExample, 23);
//
// Members of a packed struct may sit at odd addresses: read and write them by
// value (rec.Stroke = 1.5; double s = rec.Stroke;), never bind a reference or
// pointer to one. Texts are UTF-8, cut at a character boundary.
#include <QByteArray>
#include <QString>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#define CRV_ASSERT_OFFSET(Type, Field, Offset) \
    static_assert(offsetof(Type, Field) == (Offset), #Type "." #Field " is not at " #Offset)
#define CRV_ASSERT_SIZE(Type, Size) \
    static_assert(sizeof(Type) == (Size), #Type " is not " #Size " bytes")

// UTF-8 bytes of a text, cut to at most maxBytes without splitting a character.
inline QByteArray Utf8Cut(const QString &text, qsizetype maxBytes)
{
    QByteArray bytes = text.toUtf8();
    if (maxBytes < 0)
        maxBytes = 0;
    if (bytes.size() <= maxBytes)
        return bytes;
    qsizetype n = maxBytes;
    // Step back over continuation bytes (10xxxxxx) to the start of the cut character.
    while (n > 0 && (static_cast<unsigned char>(bytes.at(n)) & 0xC0) == 0x80)
        --n;
    bytes.truncate(n);
    return bytes;
}

// Text of UTF-8 bytes; an invalid or cut sequence is dropped at the end.
inline QString Utf8Text(const char *data, qsizetype size)
{
    return QString::fromUtf8(data, size);
}

// A fixed-width text field: UTF-8 bytes, zero-padded, no length byte.
inline void WriteFixedString(void *field, std::size_t width, const QString &text)
{
    const QByteArray bytes = Utf8Cut(text, static_cast<qsizetype>(width));
    std::memset(field, 0, width);
    std::memcpy(field, bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The text of a fixed-width field, up to its first zero byte.
inline QString ReadFixedString(const void *field, std::size_t width)
{
    const char *p = static_cast<const char *>(field);
    const std::size_t n = static_cast<std::size_t>(std::find(p, p + width, '\0') - p);
    return Utf8Text(p, static_cast<qsizetype>(n));
}

// A short string: one length byte, then room for N bytes (N at most 255).
// N + 1 bytes in a record; the bytes after the length are kept zero.
template <std::size_t N>
struct TShortString
{
    static_assert(N >= 1 && N <= 255, "a short string holds 1 to 255 bytes");
    std::uint8_t Length = 0;
    char Data[N] = {};

    void Set(const QString &text)
    {
        const QByteArray bytes = Utf8Cut(text, static_cast<qsizetype>(N));
        std::memset(Data, 0, N);
        std::memcpy(Data, bytes.constData(), static_cast<std::size_t>(bytes.size()));
        Length = static_cast<std::uint8_t>(bytes.size());
    }
    QString Get() const
    {
        return Utf8Text(Data, static_cast<qsizetype>(std::min<std::size_t>(Length, N)));
    }
    void Clear() { Set(QString()); }
};
static_assert(sizeof(TShortString<10>) == 11 && alignof(TShortString<10>) == 1);

// The same for a short-string field addressed by position in a byte buffer.
inline void WriteShortString(void *field, std::size_t capacity, const QString &text)
{
    capacity = std::min<std::size_t>(capacity, 255);
    const QByteArray bytes = Utf8Cut(text, static_cast<qsizetype>(capacity));
    auto *p = static_cast<unsigned char *>(field);
    std::memset(p, 0, capacity + 1);
    p[0] = static_cast<unsigned char>(bytes.size());
    std::memcpy(p + 1, bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

inline QString ReadShortString(const void *field, std::size_t capacity)
{
    const auto *p = static_cast<const unsigned char *>(field);
    const std::size_t n = std::min<std::size_t>({p[0], capacity, 255});
    return Utf8Text(reinterpret_cast<const char *>(p + 1), static_cast<qsizetype>(n));
}

// A member of a packed record in native byte order, copied byte-wise: no
// reference to an unaligned member is formed.
template <class T>
T PackedField(const void *record, std::size_t offset)
{
    static_assert(std::is_trivially_copyable_v<T>);
    T value;
    std::memcpy(&value, static_cast<const unsigned char *>(record) + offset, sizeof(T));
    return value;
}

template <class T>
void SetPackedField(void *record, std::size_t offset, T value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    std::memcpy(static_cast<unsigned char *>(record) + offset, &value, sizeof(T));
}

// Little-endian scalars at a byte offset of a buffer.
template <class T>
T ReadLE(const void *base, std::size_t offset)
{
    static_assert(std::is_trivially_copyable_v<T> && std::is_arithmetic_v<T>);
    T value;
    std::memcpy(&value, static_cast<const unsigned char *>(base) + offset, sizeof(T));
    if constexpr (std::endian::native == std::endian::big && sizeof(T) > 1) {
        auto *b = reinterpret_cast<unsigned char *>(&value);
        std::reverse(b, b + sizeof(T));
    }
    return value;
}

template <class T>
void WriteLE(void *base, std::size_t offset, T value)
{
    static_assert(std::is_trivially_copyable_v<T> && std::is_arithmetic_v<T>);
    if constexpr (std::endian::native == std::endian::big && sizeof(T) > 1) {
        auto *b = reinterpret_cast<unsigned char *>(&value);
        std::reverse(b, b + sizeof(T));
    }
    std::memcpy(static_cast<unsigned char *>(base) + offset, &value, sizeof(T));
}

// Bounds-checked forms on a byte array: reading past the end gives 0 and
// writing past the end does nothing (answers false).
template <class T>
T ReadLE(const QByteArray &bytes, qsizetype offset)
{
    if (offset < 0 || offset + static_cast<qsizetype>(sizeof(T)) > bytes.size())
        return T{};
    return ReadLE<T>(bytes.constData(), static_cast<std::size_t>(offset));
}

template <class T>
bool WriteLE(QByteArray &bytes, qsizetype offset, T value)
{
    if (offset < 0 || offset + static_cast<qsizetype>(sizeof(T)) > bytes.size())
        return false;
    WriteLE<T>(bytes.data(), static_cast<std::size_t>(offset), value);
    return true;
}

// A whole packed record to and from its bytes.
template <class T>
QByteArray RecordToBytes(const T &record)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return QByteArray(reinterpret_cast<const char *>(&record), static_cast<qsizetype>(sizeof(T)));
}

// False (record unchanged) when the bytes are fewer than the record.
template <class T>
bool RecordFromBytes(const QByteArray &bytes, T &record, qsizetype offset = 0)
{
    static_assert(std::is_trivially_copyable_v<T>);
    if (offset < 0 || offset + static_cast<qsizetype>(sizeof(T)) > bytes.size())
        return false;
    std::memcpy(static_cast<void *>(&record), bytes.constData() + offset, sizeof(T));
    return true;
}
