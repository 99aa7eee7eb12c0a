// The HTML export: names and texts from the input (parts split at NUL: folder,
// page, pictures, then page lines), a folder holding a link named like one of
// the targets. Nothing outside the chosen folder changes, a refused export
// writes nothing, an accepted one writes exactly its files; escaped texts
// hold no markup.
#include "ScreenFuzzSupport.h"
#include "UHtmlExport.h"

#include <QImage>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString root = fuzz::ScreenFolder() + QStringLiteral("export/");
    QDir(root).removeRecursively();
    QDir().mkpath(root + QStringLiteral("parent"));
    QDir().mkpath(root + QStringLiteral("outside"));
    const QString victim = root + QStringLiteral("outside/victim");
    {
        QFile f(victim);
        if (!f.open(QIODevice::WriteOnly) || f.write("keep") != 4)
            std::abort();
    }
    const QList<QByteArray> parts = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).split('\0');
    if (parts.size() < 3)
        return 0;
    const QString dir = QString::fromUtf8(parts[0]);
    const QString pageName = QString::fromUtf8(parts[1]);
    THtmlPage page;
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QStringList pictures = QString::fromUtf8(parts[2]).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString &p : pictures.mid(0, 4))
        page.Pictures.push_back({p, image});
    for (qsizetype i = 3; i < parts.size(); ++i) {
        const QString text = QString::fromUtf8(parts[i]);
        const QString escaped = HtmlText(text);
        if (escaped.contains(QLatin1Char('<')) || escaped.contains(QLatin1Char('>')) || escaped.contains(QLatin1Char('"')))
            std::abort();
        page.Lines << escaped;
    }
    // A link named like a target when the folder name allows one.
    const QString parent = root + QStringLiteral("parent");
    const bool linked = IsPlainExportName(dir) && !page.Pictures.empty() && IsPlainExportName(page.Pictures[0].FileName) &&
                        (data[0] & 1);
    if (linked) {
        QDir().mkpath(parent + '/' + dir);
        QFile::link(victim, parent + '/' + dir + '/' + page.Pictures[0].FileName);
    }
    const bool written = WriteHtmlExport(parent, dir, pageName, page);
    QFile f(victim);
    if (!f.open(QIODevice::ReadOnly) || f.readAll() != "keep")
        std::abort();
    if (QDir(root + QStringLiteral("outside")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System).size() != 1)
        std::abort();
    // Nothing beside the export folder in the parent (a folder named "."
    // is the parent itself).
    const bool intoParent = QFileInfo(parent + '/' + dir).canonicalFilePath() == QFileInfo(parent).canonicalFilePath();
    const QStringList inParent = QDir(parent).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System);
    if (!intoParent && inParent.size() > 1)
        std::abort();
    if (written) {
        if (linked)
            std::abort();
        const QDir out(parent + '/' + dir);
        if (!QFileInfo::exists(out.filePath(pageName + QStringLiteral(".html"))))
            std::abort();
    } else if (!linked && QFileInfo(parent + '/' + dir).isDir()) {
        // A refused export leaves no file in the folder.
        if (!QDir(parent + '/' + dir).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty())
            std::abort();
    }
    return 0;
}
