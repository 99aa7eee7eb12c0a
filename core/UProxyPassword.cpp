/*
 * Turns the proxy password into a text fit for the ini file and back again. Writing goes from
 * WriteProxyPassword through ProtectProxyPassword, reading from ReadProxyPassword through
 * UnprotectProxyPassword, and both rest on the same key, key stream and tag helpers, so a change
 * to one of those makes values already stored unreadable. Protecting may create the key file,
 * while unprotecting only reads it. The key folder is shared by the whole process, so
 * SetProxyKeyDir has to run before the first call that needs the key.
 */
#include "UProxyPassword.h"
#include "UIniFile.h"

#include <QDir>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStandardPaths>

// Encryption: HMAC-SHA256 as a keyed stream (counter mode) and an
// HMAC-SHA256 tag over the nonce and the cipher text (encrypt then MAC),
// with separate keys derived from the user's key.

namespace {
QString g_keyDir;

constexpr int kKeySize = 32;
constexpr int kNonceSize = 16;
constexpr int kTagSize = 32;
const QLatin1String kPrefix("ENC1:");

QByteArray Hmac(const QByteArray &key, const QByteArray &data)
{
    return QMessageAuthenticationCode::hash(data, key, QCryptographicHash::Sha256);
}

QByteArray RandomBytes(int n)
{
    QByteArray b(n, Qt::Uninitialized);
    // fillRange counts 32-bit words, not bytes. n must therefore be a multiple of 4, as 32 and 16
    // are here, or the last bytes stay uninitialized.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(b.data()), n / 4);
    return b;
}

QByteArray ReadKey(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    // Asking for one byte more than a key exposes a file that is too long: it yields 33 bytes and
    // is refused, not cut to its first 32.
    const QByteArray key = f.read(kKeySize + 1);
    if (key.size() != kKeySize)
        return QByteArray();
    // keep it the user's alone
    const auto own = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (f.permissions() != own)
        f.setPermissions(own);
    return key;
}

// The user's key, made on first use. Empty when it can be neither read nor
// made.
QByteArray UserKey(bool create)
{
    const QString file = ProxyKeyFile();
    QByteArray key = ReadKey(file);
    if (!key.isEmpty() || !create)
        return key;
    const QString dir = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(dir))
        return QByteArray();
    QFile f(file);
    // NewOnly fails when the file exists, so a key made by another run is not overwritten. The
    // code below then reads that key instead.
    if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly,
               QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        key = RandomBytes(kKeySize);
        const bool ok = f.write(key) == kKeySize && f.flush();
        f.close();
        if (ok)
            return key;
        QFile::remove(file);
        return QByteArray();
    }
    // made meanwhile by another run of the program, or a broken file
    key = ReadKey(file);
    // The call repeats only after the file was really removed, so a file that cannot be removed
    // ends in an empty key and not in endless recursion.
    if (key.isEmpty() && QFile::exists(file) && QFile::remove(file))
        return UserKey(true);
    return key;
}

QByteArray KeyStream(const QByteArray &key, const QByteArray &nonce, int size)
{
    const QByteArray encKey = Hmac(key, "proxy-password-encryption");
    QByteArray stream;
    // Each block adds 32 bytes. A text of 40 bytes takes blocks 0 and 1, and the 64 bytes are cut
    // to 40 at the end.
    for (quint32 block = 0; stream.size() < size; ++block) {
        QByteArray counter(4, 0);
        // The counter is laid out lowest byte first whatever the machine's byte order: block 1
        // gives 01 00 00 00, block 256 gives 00 01 00 00.
        for (int i = 0; i < 4; ++i)
            counter[i] = char((block >> (8 * i)) & 0xFF);
        stream += Hmac(encKey, nonce + counter);
    }
    return stream.left(size);
}

QByteArray Tag(const QByteArray &key, const QByteArray &nonce, const QByteArray &cipher)
{
    return Hmac(Hmac(key, "proxy-password-authentication"), QByteArray("ENC1") + nonce + cipher);
}
} // namespace

void SetProxyKeyDir(const QString &dir)
{
    g_keyDir = dir;
}

QString ProxyKeyFile()
{
    QString dir = g_keyDir;
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(dir).filePath(QStringLiteral("proxy.key"));
}

QString ProtectProxyPassword(const QString &plain)
{
    if (plain.isEmpty())
        return QString();
    const QByteArray key = UserKey(true);
    if (key.isEmpty())
        return QString();
    const QByteArray text = plain.toUtf8();
    // A fresh nonce gives each call its own key stream. With a repeated stream, XOR of two cipher
    // texts would give the XOR of the two passwords.
    const QByteArray nonce = RandomBytes(kNonceSize);
    const QByteArray stream = KeyStream(key, nonce, int(text.size()));
    QByteArray cipher(text.size(), 0);
    for (int i = 0; i < text.size(); ++i)
        cipher[i] = char(text.at(i) ^ stream.at(i));
    // The layout is nonce, cipher text, tag. A password of 10 bytes makes 16 + 10 + 32 = 58 bytes,
    // or 80 base64 characters after the prefix.
    return kPrefix + QString::fromLatin1((nonce + cipher + Tag(key, nonce, cipher)).toBase64());
}

bool UnprotectProxyPassword(const QString &stored, QString &plain, bool *wasClear)
{
    plain.clear();
    if (wasClear)
        *wasClear = false;
    if (!stored.startsWith(kPrefix)) {
        plain = stored;
        // An empty value does not count as clear, so ReadProxyPassword has nothing to write back
        // for it.
        if (wasClear)
            *wasClear = !stored.isEmpty();
        return true;
    }
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(kPrefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() < kNonceSize + kTagSize)
        return false;
    const QByteArray &bytes = decoded.decoded;
    // No key is created here, as a new one could not open a value protected with the old one.
    const QByteArray key = UserKey(false);
    if (key.isEmpty())
        return false;
    const QByteArray nonce = bytes.left(kNonceSize);
    const QByteArray cipher = bytes.mid(kNonceSize, bytes.size() - kNonceSize - kTagSize);
    const QByteArray tag = bytes.right(kTagSize);
    // The tag is checked before anything is decrypted, so a wrong key or damaged text ends in
    // false and not in a garbled password.
    const QByteArray expected = Tag(key, nonce, cipher);
    // compare in constant time
    unsigned char diff = 0;
    for (int i = 0; i < kTagSize; ++i)
        diff |= static_cast<unsigned char>(tag.at(i) ^ expected.at(i));
    if (diff != 0)
        return false;
    const QByteArray stream = KeyStream(key, nonce, int(cipher.size()));
    QByteArray text(cipher.size(), 0);
    for (int i = 0; i < cipher.size(); ++i)
        text[i] = char(cipher.at(i) ^ stream.at(i));
    plain = QString::fromUtf8(text);
    return true;
}

QString ReadProxyPassword(TIniFile &ini)
{
    const QString stored =
        ini.ReadString(QStringLiteral("System"), QStringLiteral("UserPassword"), QString());
    QString plain;
    bool wasClear = false;
    if (!UnprotectProxyPassword(stored, plain, &wasClear))
        return QString();
    if (wasClear)
        WriteProxyPassword(ini, plain);   // without a key the old value stays
    return plain;
}

bool WriteProxyPassword(TIniFile &ini, const QString &plain)
{
    const QString stored = ProtectProxyPassword(plain);
    // An empty result means failure only for a password that is not empty. An empty password is
    // written as it is and so clears the saved one.
    if (stored.isEmpty() && !plain.isEmpty())
        return false;   // never the clear text
    ini.WriteString(QStringLiteral("System"), QStringLiteral("UserPassword"), stored);
    return true;
}
