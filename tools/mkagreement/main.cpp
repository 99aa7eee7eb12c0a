// Draws an agreement text file as a picture 560 pixels wide: the first line
// is the title, blank lines separate paragraphs. Written as a BMP.
//   mkagreement <text file> <picture file>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr int kWidth = 560;
constexpr int kMargin = 24;

// One wrapped piece of text. The title flag selects font, alignment and the gap below.
struct Block
{
    QString text;
    bool title;
};

int blockHeight(const QFont &font, const QString &text)
{
    // Measures with the same width and wrap flag as the drawing, 560 - 48 = 512 pixels. The height
    // of 100000 merely leaves room for long text.
    const QFontMetrics fm(font);
    return fm.boundingRect(QRect(0, 0, kWidth - 2 * kMargin, 100000), Qt::TextWordWrap, text).height();
}

} // namespace

int main(int argc, char **argv)
{
    // Qt needs the application object before fonts can be measured or drawn.
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkagreement <text file> <picture file>\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "mkagreement: cannot read %s\n", argv[1]);
        return 1;
    }
    QTextStream stream(&in);
    stream.setEncoding(QStringConverter::Utf8);
    QList<Block> blocks;
    QString paragraph;
    bool first = true;
    // Lines of a paragraph are joined with single spaces, so line breaks in the source do not
    // show. Repeated blank lines add nothing.
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (first) {
            blocks.append({line, true});
            first = false;
            continue;
        }
        if (line.isEmpty()) {
            if (!paragraph.isEmpty())
                blocks.append({paragraph, false});
            paragraph.clear();
        } else {
            paragraph += (paragraph.isEmpty() ? QString() : QStringLiteral(" ")) + line;
        }
    }
    // The last paragraph may have no blank line after it.
    if (!paragraph.isEmpty())
        blocks.append({paragraph, false});

    QFont body(QStringLiteral("DejaVu Sans"));
    body.setPixelSize(13);
    QFont title = body;
    title.setPixelSize(18);
    title.setBold(true);

    // The image needs its height before painting starts. The gaps of 20 and 12 must match those in
    // the drawing loop, or the text is cut off or leaves empty space.
    int height = kMargin;
    for (const Block &b : blocks)
        height += blockHeight(b.title ? title : body, b.text) + (b.title ? 20 : 12);
    height += kMargin;

    QImage picture(kWidth, height, QImage::Format_RGB888);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setPen(Qt::black);
    int y = kMargin;
    for (const Block &b : blocks) {
        const QFont &f = b.title ? title : body;
        p.setFont(f);
        const int h = blockHeight(f, b.text);
        p.drawText(QRect(kMargin, y, kWidth - 2 * kMargin, h), Qt::TextWordWrap | (b.title ? Qt::AlignHCenter : Qt::AlignLeft),
                   b.text);
        y += h + (b.title ? 20 : 12);
    }
    // The painter must release the image before it is saved.
    p.end();
    if (!picture.save(QString::fromLocal8Bit(argv[2]), "BMP")) {
        std::fprintf(stderr, "mkagreement: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
