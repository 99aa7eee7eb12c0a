// Writes the seed inputs of the fuzz targets from the real files: packets of
// the built catalogue, excerpts of the language files, replies in the web
// service's form, a compressed result file, a catalogue-size picture.
//   fuzz_seedgen <catalogue.db> <source dir> <seed dir>
#include "FileEncrypt.h"
#include "UDataPacket.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QXmlStreamWriter>

#include <zlib.h>

#include <cstdio>

namespace {

// Ends in a slash, which Put relies on when it appends the target's name; main sets it before the
// first Put.
QString g_out;

// Makes the target's folder when needed and replaces a seed of the same name, so a second run over
// the same folder renews it.
void Put(const QString &target, const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(g_out + target);
    QFile f(g_out + target + '/' + name);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// A file that can't be opened reads as empty, the same as an empty file; callers can't tell the
// two apart.
QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds the envelope around one response element, with each pair as a child in the order given.
// The writer escapes the texts, so a packet that is itself XML travels as character data and not
// as nested elements.
QByteArray Reply(const QString &op, const QList<QPair<QString, QString>> &parts)
{
    const QString env = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    w.writeNamespace(env, QStringLiteral("SOAP-ENV"));
    w.writeStartElement(env, QStringLiteral("Envelope"));
    w.writeStartElement(env, QStringLiteral("Body"));
    w.writeStartElement(QStringLiteral("urn:VEKWebService_qpwIntf-IVEKWebService_qpw"), op + QStringLiteral("Response"));
    for (const auto &p : parts)
        w.writeTextElement(p.first, p.second);
    // Closes the response, Body and Envelope elements still open, so they need no end calls of
    // their own.
    w.writeEndDocument();
    return out;
}

// The first few children of each section: the shape of the real file at a
// size that fuzzes quickly.
QByteArray LanguageExcerpt(const QString &file, int keep)
{
    QDomDocument doc;
    if (!doc.setContent(ReadFile(file)))
        return {};
    for (QDomElement section = doc.documentElement().firstChildElement(); !section.isNull();
         section = section.nextSiblingElement()) {
        int n = 0;
        // The next sibling is fetched before the removal, because a removed element no longer has
        // one and the loop would stop early. With keep 3 and five children, the fourth and fifth
        // go. Kept children keep all they contain.
        for (QDomElement e = section.firstChildElement(); !e.isNull();) {
            const QDomElement next = e.nextSiblingElement();
            if (++n > keep)
                section.removeChild(e);
            e = next;
        }
    }
    return doc.toByteArray(1);
}

}  // namespace

int main(int argc, char **argv)
{
    // Qt needs the application object to find its plugins, here the SQLite driver and the image
    // formats, so it comes before the database is opened.
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: fuzz_seedgen <catalogue.db> <source dir> <seed dir>\n");
        return 2;
    }
    const QString src = QString::fromLocal8Bit(argv[2]) + '/';
    g_out = QString::fromLocal8Bit(argv[3]) + '/';

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
    if (!db.open())
        return 1;
    const QStringList queries = {
        QStringLiteral("SELECT * FROM M_CYLINDER LIMIT 4"),
        QStringLiteral("SELECT * FROM UnitSchemeMaster"),
        QStringLiteral("SELECT * FROM CirPicture LIMIT 2"),
        QStringLiteral("SELECT * FROM M_Calcbasepara LIMIT 5"),
    };
    // Counts only the queries that ran, so the seed numbers have no gaps: if the second query
    // fails, the third one's files get number 2.
    int i = 0;
    for (const QString &sql : queries) {
        QSqlQuery q(db);
        if (!q.exec(sql))
            continue;
        const QByteArray packet = TDataPacket::FromQuery(q).Encode();
        ++i;
        Put(QStringLiteral("datapacket"), QStringLiteral("catalogue-%1.xml").arg(i), packet);
        // This seed is a filter expression on the first line and the packet after the line break.
        Put(QStringLiteral("clientdataset"), QStringLiteral("catalogue-%1").arg(i),
            "ID > 2 AND (M_Name <> 'x' OR NOT ID = 7)\n" + packet);
        Put(QStringLiteral("soapreply"), QStringLiteral("dataset-%1.xml").arg(i),
            Reply(QStringLiteral("GetDataSetBySql"),
                  {{QStringLiteral("return"), QStringLiteral("0")}, {QStringLiteral("DataSet"), QString::fromUtf8(packet)}}));
        Put(QStringLiteral("jetsql"), QStringLiteral("query-%1.sql").arg(i), sql.toUtf8());
    }
    Put(QStringLiteral("soapreply"), QStringLiteral("calc.xml"),
        Reply(QStringLiteral("ExecChrstCalc"), {{QStringLiteral("return"), QStringLiteral("0")},
                                                {QStringLiteral("ResultRecordByteArray"), QStringLiteral("AAECAwQFBgc=")}}));

    for (const QString &lan : {QStringLiteral("English"), QStringLiteral("Japanese"), QStringLiteral("Russia")})
        Put(QStringLiteral("language"), lan + QStringLiteral("-excerpt.xml"),
            LanguageExcerpt(src + QStringLiteral("data/Language/") + lan + QStringLiteral(".xml"), 3));
    for (const QString &lan : {QStringLiteral("English"), QStringLiteral("Japanese")})
        Put(QStringLiteral("language"), lan + QStringLiteral("-tests.xml"),
            ReadFile(src + QStringLiteral("tests/framework/data/") + lan + QStringLiteral(".xml")));
    QByteArray lng = ReadFile(src + QStringLiteral("tests/framework/data/hostile-lng-items-count-2147483647.lng"));
    // Works on the buffer in place, so the seed written next holds the decrypted text, not the
    // file's own bytes.
    DecryptBuffer(lng);
    Put(QStringLiteral("language"), QStringLiteral("hostile-items-count.xml"), lng);

    // A trend-file-like buffer, compressed as the service sends it.
    QByteArray plain;
    // Each line is a time and a value: k = 3 gives "0.003 9". The 200 lines come to 2254 bytes.
    for (int k = 0; k < 200; ++k)
        plain += QByteArray::number(k * 0.001, 'f', 3) + ' ' + QByteArray::number(k * k) + '\n';
    // The bound is the largest size the packed data can need. compress then puts the true size
    // into the same variable, and the truncation below cuts off the unused zero bytes.
    uLongf packedSize = compressBound(uLong(plain.size()));
    QByteArray packed(qsizetype(packedSize), '\0');
    compress(reinterpret_cast<Bytef *>(packed.data()), &packedSize, reinterpret_cast<const Bytef *>(plain.constData()),
             uLong(plain.size()));
    packed.truncate(qsizetype(packedSize));
    // The unpacked size goes in front as four bytes in the machine's own order: 2254 becomes CE 08
    // 00 00 on a little-endian one.
    const quint32 n = quint32(plain.size());
    QByteArray dat(reinterpret_cast<const char *>(&n), 4);
    Put(QStringLiteral("inflate"), QStringLiteral("trend.dat"), dat + packed);

    QImage image(48, 32, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(8, 8, 30, 14, Qt::darkBlue);
    // Ends the painting before the image is saved, so that no painter is still active on it.
    p.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 70);
    // Without a JPEG writer among Qt's plugins the buffer stays empty, and no seed is written.
    if (!jpeg.isEmpty())
        Put(QStringLiteral("jpeg"), QStringLiteral("picture.jpg"), jpeg);
    return 0;
}
