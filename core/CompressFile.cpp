/*
 * Unpacks the trend file "<name>.dat" into the plain file "<name>" in the same folder. The packed
 * bytes are read whole, the .dat file is removed, and the bytes are inflated in memory before
 * anything is written. A missing, short or damaged input ends in an ECompressFileError thrown by
 * Fail, and then no plain file is written.
 */
#include "CompressFile.h"

#include "UIniFile.h"
#include "UPackedRecord.h"

#include <QFile>

#include <zlib.h>

namespace {

[[noreturn]] void Fail(const QString &text) { throw ECompressFileError(text.toStdString()); }

// A compressed trend file may not claim more than this.
constexpr quint32 kMaxInflatedSize = 512u * 1024u * 1024u;
// Deflate packs at most 1032 bytes into one, so a claim beyond that of the
// bytes at hand is false, and is refused before its buffer is taken.
constexpr quint64 kMaxDeflateRatio = 1032;

// The first four bytes give the inflated size and the zlib stream starts at byte 4. The claimed
// size fixes the output buffer, so it is checked before the allocation.
QByteArray Inflate(const QByteArray &packed, const QString &fileName)
{
    if (packed.size() < 4)
        Fail(QStringLiteral("The result file %1 is too short.").arg(fileName));
    const quint32 size = ReadLE<quint32>(packed.constData(), 0);
    // A 10-byte file holds 6 packed bytes and may claim at most 6 * 1032 + 64 = 6256 bytes. The
    // 64-bit product cannot wrap.
    if (size > kMaxInflatedSize || size > quint64(packed.size() - 4) * kMaxDeflateRatio + 64)
        Fail(QStringLiteral("The result file %1 claims %2 bytes.").arg(fileName).arg(size));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        Fail(QStringLiteral("The result file %1 cannot be inflated.").arg(fileName));
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData() + 4));
    z.avail_in = uInt(packed.size() - 4);
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(size);
    int rc = Z_OK;
    // Stops when the buffer is full, at the stream's end or on an error; input that runs out early
    // gives Z_BUF_ERROR. A full buffer can leave rc at Z_OK, so the check below accepts that too.
    // A claimed size of 0 skips the loop and yields an empty file.
    while (z.avail_out > 0 && rc == Z_OK)
        rc = inflate(&z, Z_NO_FLUSH);
    const uLong produced = z.total_out;
    inflateEnd(&z);
    if (produced != size || (rc != Z_OK && rc != Z_STREAM_END))
        Fail(QStringLiteral("The result file %1 is damaged: %2 of %3 bytes inflated.")
                 .arg(fileName).arg(produced).arg(size));
    return out;
}

bool PlainName(const QString &name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && name != QStringLiteral(".") &&
           name != QStringLiteral("..");
}

}  // namespace

void InflateDatFile(const QString &name, const QString &folder)
{
    if (!PlainName(name))
        Fail(QStringLiteral("\"%1\" is not a plain file name.").arg(name));
    // The parts are joined as they are, so folder must end with its separator.
    const QString packedName = folder + name + QStringLiteral(".dat");
    QByteArray packed;
    {
        // The scope closes the file before the removal, since Windows does not delete a file that
        // is still open here.
        QFile in(packedName);
        if (!in.open(QIODevice::ReadOnly))
            Fail(QStringLiteral("The result file %1 cannot be read.").arg(packedName));
        packed = in.readAll();
    }
    QFile::remove(packedName);
    const QByteArray plain = Inflate(packed, packedName);
    if (!SaveBytesFileAtomic(folder + name, plain))
        Fail(QStringLiteral("The trend file %1 cannot be written.").arg(folder + name));
}
