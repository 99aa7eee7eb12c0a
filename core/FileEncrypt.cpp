/*
 * Scrambles and unscrambles byte buffers and whole files, and keeps the readable copies of the
 * language files. The buffer and file functions end in Scramble, where a flag picks the direction.
 * ExtractLanguageFiles decrypts the delivered files into a temporary folder named after user and
 * process, and remembers that folder in g_rebuiltDir. LanguageFileDir and LanguageFile read this
 * state, so they point at the program folder until an extraction has made its folder and again
 * after DeleteLanguageFiles.
 */
#include "FileEncrypt.h"
#include "UAppPaths.h"
#include "UIniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <signal.h>
#include <unistd.h>

namespace {

// The file format's constants: the starting keys of the even and the odd
// positions, and the key step key := (key + stored byte) * Multiplier + Addend
// (mod 256). Files scrambled with other values cannot be read back.
constexpr std::uint8_t EvenSeed = 0x5A;
constexpr std::uint8_t OddSeed = 0xC3;
constexpr std::uint8_t Multiplier = 0x6D;
constexpr std::uint8_t Addend = 0x1F;

constexpr std::int64_t BlockLength = 65536;

// The cast keeps the low eight bits. From key 0x5A and stored byte 0x1B: 0x75 * 0x6D + 0x1F =
// 12784, which leaves 0xF0.
std::uint8_t NextKey(std::uint8_t key, std::uint8_t stored)
{
    return static_cast<std::uint8_t>((key + stored) * Multiplier + Addend);
}

// XOR undoes itself, so both directions share the loop as long as they walk through the same keys.
// A null buffer or a length of 0 or less is left alone.
void Scramble(void *buffer, std::int64_t length, bool encrypt)
{
    if (!buffer || length <= 0)
        return;
    auto *p = static_cast<std::uint8_t *>(buffer);
    // The remainder, not the minimum: 70,000 bytes give n = 4,464, and exactly 65,536 give 0.
    // Files already written depend on this count.
    const std::int64_t n = length % BlockLength;
    std::uint8_t keys[2] = {EvenSeed, OddSeed};
    for (std::int64_t i = 0; i < n; ++i) {
        std::uint8_t &k = keys[i & 1];
        const std::uint8_t in = p[i];
        const std::uint8_t out = in ^ k;
        p[i] = out;
        // The key always advances on the scrambled byte, which is the output when encrypting and
        // the input when decrypting. Feeding it the plain byte in one direction would make the
        // keys diverge after the first pair.
        k = NextKey(k, encrypt ? out : in);
    }
}

bool TransformFile(const QString &source, const QString &target, bool encrypt)
{
    QFile in(source);
    if (!in.exists() || !in.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    // The source is closed before the target is written, and its content is already in memory, so
    // both may name the same file.
    in.close();
    Scramble(bytes.data(), bytes.size(), encrypt);
    return SaveBytesFileAtomic(target, bytes);
}

QString LanguageFolder()
{
    return ExeDir() + QStringLiteral("Language/");
}

// The folder this process rebuilt its language files into; empty when none.
QString g_rebuiltDir;

QString rebuiltDirPrefix()
{
    return QStringLiteral("crv-language-%1-").arg(getuid());
}

// Signal 0 only asks whether the process exists. EPERM means that it does but may not be
// signalled, so it counts as alive.
bool processAlive(qint64 pid)
{
    return pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// A killed instance cannot remove its folder; the next start does.
void removeLeftFolders()
{
    QDir temp(QDir::tempPath());
    const QString prefix = rebuiltDirPrefix();
    for (const QString &name : temp.entryList({prefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        // What follows the prefix must be a number as a whole; otherwise ok stays false and the
        // folder is kept. The prefix holds the user id, so folders named for other users do not
        // match.
        const qint64 pid = name.mid(prefix.size()).toLongLong(&ok);
        if (ok && pid != QCoreApplication::applicationPid() && !processAlive(pid))
            QDir(temp.filePath(name)).removeRecursively();
    }
}

} // namespace

bool EncryptBuffer(void *buffer, std::int64_t length)
{
    Scramble(buffer, length, true);
    return true;
}

bool DecryptBuffer(void *buffer, std::int64_t length)
{
    Scramble(buffer, length, false);
    return true;
}

bool EncryptBuffer(QByteArray &bytes)
{
    return EncryptBuffer(bytes.data(), bytes.size());
}

bool DecryptBuffer(QByteArray &bytes)
{
    return DecryptBuffer(bytes.data(), bytes.size());
}

bool EncryptFile(const QString &source, const QString &target)
{
    return TransformFile(source, target, true);
}

bool DecryptFile(const QString &source, const QString &target)
{
    return TransformFile(source, target, false);
}

bool DeleteFileIfExists(const QString &fileName)
{
    if (fileName.isEmpty() || !QFile::exists(fileName))
        return true;
    return QFile::remove(fileName);
}

const QStringList &LanguageFileNames()
{
    static const QStringList names = {
        QStringLiteral("English"), QStringLiteral("Japanese"), QStringLiteral("Chinese"),
        QStringLiteral("German"),  QStringLiteral("Italian"),  QStringLiteral("Korean"),
        QStringLiteral("French"),  QStringLiteral("Spanish"),  QStringLiteral("Portuguese"),
        QStringLiteral("Russia"),  QStringLiteral("ChineseTraditional"),
    };
    return names;
}

QString LanguageFileDir()
{
    return g_rebuiltDir.isEmpty() ? LanguageFolder() : g_rebuiltDir;
}

QString LanguageFile(const QString &language)
{
    return LanguageFileDir() + language + QStringLiteral(".xml");
}

void DeleteLanguageFiles()
{
    if (g_rebuiltDir.isEmpty())
        return;
    QDir(g_rebuiltDir).removeRecursively();
    g_rebuiltDir.clear();
}

bool ExtractLanguageFiles()
{
    DeleteLanguageFiles();
    removeLeftFolders();
    const QString dir = QDir::tempPath() + QLatin1Char('/') + rebuiltDirPrefix()
                        + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('/');
    // An ended process may have had the same id, and removeLeftFolders skips the own id, so its
    // leftovers are cleared here.
    QDir(dir).removeRecursively();
    if (!QDir().mkpath(dir))
        return false;
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Set before any file is written, so that DeleteLanguageFiles also finds a partly filled
    // folder.
    g_rebuiltDir = dir;
    bool english = false;
    for (const QString &name : LanguageFileNames()) {
        // A language that fails is passed over; only the result for English decides the answer.
        const bool ok = DecryptFile(LanguageFolder() + name + QStringLiteral(".lng"),
                                    dir + name + QStringLiteral(".xml"));
        if (name == QLatin1String("English"))
            english = ok;
    }
    return english;
}
