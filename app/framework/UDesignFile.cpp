/*
 * Saves screen cases as scrambled INI text and opens them again through a readable work copy.
 * Saving asks for the name, collects the lines, adds the version section and any extra lines,
 * scrambles the bytes and replaces the target in one step. Opening unscrambles the chosen file
 * into the work copy, fits its decimal separators to the current setting, checks version and type
 * and only then lets the screen read it. The work copy has one fixed name, so each opening
 * replaces the one before and two must not overlap.
 */
#include "UDesignFile.h"
#include "FileEncrypt.h"
#include "UAppPaths.h"
#include "UIniFile.h"
#include "UMessageText.h"
#include "UNumberText.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Larger files are not design files; they are refused unread.
constexpr qint64 MaxDesignFileSize = 64 * 1024 * 1024;

// Turns "*.Mods|*.Mods" into Qt's form "*.Mods (*.Mods)". A filter without a bar is passed on as
// it is.
QString QtFilter(const QString &filter)
{
    const QString pattern = filter.section('|', 1, 1);
    return pattern.isEmpty() ? filter : pattern + QStringLiteral(" (") + pattern + ')';
}

QStringList TextLines(const QByteArray &bytes)
{
    QStringList lines = QString::fromUtf8(bytes).split('\n');
    // The line end after the last line leaves one empty piece, which is no line: "a", CR LF, "b",
    // CR LF gives two lines. Blank lines further up are kept.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

bool ReadAll(const QString &fileName, QByteArray &bytes)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    bytes = f.readAll();
    // readAll returns whatever it got before an error, so the state is asked afterwards to keep a
    // partial read from passing as the file.
    return f.error() == QFileDevice::NoError;
}

// The separator itself is required and the whole value must be one number: with a point, "1.5e3"
// matches, but "12", "1.2.3" and "1,234.5" do not.
bool IsNumberWith(const QString &value, QChar separator)
{
    static const QRegularExpression point(QStringLiteral("^\\s*[+-]?(\\d+\\.\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    static const QRegularExpression comma(QStringLiteral("^\\s*[+-]?(\\d+,\\d*|,\\d+)([eE][+-]?\\d+)?\\s*$"));
    return (separator == '.' ? point : comma).match(value).hasMatch();
}

QString ConvertLine(const QString &line, int mode)
{
    if (line.contains(QLatin1String("SpconRBaseSql")) || line.contains(QLatin1String("SpconLBaseSql")))
        return line;
    // Only the text after the first equals sign is converted, so a key keeps its points: in mode 0
    // "x.1=2.5" becomes "x.1=2,5".
    const int eq = line.indexOf('=');
    if (eq < 0 || line.contains(QLatin1String("JOINT")))
        return line;
    const QChar from = mode == 0 ? QChar('.') : QChar(',');
    const QChar to = mode == 0 ? QChar(',') : QChar('.');
    QString value = line.mid(eq + 1);
    if ((mode != 0 && mode != 1) || !IsNumberWith(value, from))
        return line;
    value.replace(from, to);
    return line.left(eq + 1) + value;
}

void Show(const TDesignFileUi &ui, const char *key)
{
    if (ui.ShowMessage)
        ui.ShowMessage(QString::fromLatin1(key));
}

} // namespace

TDesignFileUi StandardDesignFileUi(QWidget *parent)
{
    // The dialogs keep the parent pointer, so the parent must outlive the returned object.
    TDesignFileUi ui;
    ui.AskSaveName = [parent](const QString &filter) {
        // The dialog's own question is switched off because it would test the name as typed,
        // before the extension is added. SaveDesignLines asks about the final name instead.
        return QFileDialog::getSaveFileName(parent, QString(), QString(), QtFilter(filter), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };
    ui.AskOpenName = [parent](const QString &filter) {
        return QFileDialog::getOpenFileName(parent, QString(), QString(), QtFilter(filter));
    };
    ui.ConfirmOverwrite = [](const QString &) {
        return ShowMessageKey(QStringLiteral("MSG0033"), mtWarning, mbYesNo) == mrYes;
    };
    ui.ShowMessage = [](const QString &key) { ShowMessageKey(key, mtInformation, mbOKOnly); };
    return ui;
}

QString DesignFileFilter(const QString &extension)
{
    return '*' + extension + QStringLiteral("|*") + extension;
}

QString DesignWorkCopyName()
{
    return ExeDir() + QStringLiteral("Temp.ini");
}

QString ParameterDumpName()
{
    return ExeDir() + QStringLiteral("Tem.Tolm");
}

bool ConvertDecimalSeparator(const QString &source, const QString &target, int mode)
{
    QByteArray bytes;
    if (!ReadAll(source, bytes))
        return false;
    QString out;
    // Every line gets CR LF, the last one too, even if the source ended without a line end.
    for (const QString &line : TextLines(bytes))
        out += ConvertLine(line, mode) + QStringLiteral("\r\n");
    return SaveTextFileAtomic(target, out);
}

namespace {

// The save of both forms: trailing lines, or with readDump the dump file.
bool SaveDesignLines(const QString &extension, const std::function<QStringList()> &buildLines, bool readDump,
                     const QStringList &trailingLines, const TDesignFileUi &ui, QString *savedName)
{
    if (ui.BeforeSaveDialog)
        ui.BeforeSaveDialog();
    QString name = ui.AskSaveName ? ui.AskSaveName(DesignFileFilter(extension)) : QString();
    if (name.isEmpty())
        return false;
    // An extension typed in any case is taken off and put back as given: both "case" and
    // "case.mods" end up as "case.Mods".
    if (name.endsWith(extension, Qt::CaseInsensitive))
        name.chop(extension.size());
    const QString target = name + extension;
    // Without a ConfirmOverwrite callback an existing file is kept and the save ends quietly.
    if (QFileInfo::exists(target) && !(ui.ConfirmOverwrite && ui.ConfirmOverwrite(target)))
        return false;

    QStringList lines;
    // The lines are built before anything is written, so an exception from the screen costs only
    // the message and leaves the target alone.
    try {
        if (buildLines)
            lines = buildLines();
    } catch (...) {
        Show(ui, "ERRMSG999");
        return false;
    }
    lines << QStringLiteral("[Version]") << QStringLiteral("Ver=") + DesignFileVersion;
    // A missing dump is no error and just adds nothing; one that exists but cannot be read stops
    // the save.
    if (readDump && QFileInfo::exists(ParameterDumpName())) {
        QByteArray dump;
        if (!ReadAll(ParameterDumpName(), dump)) {
            Show(ui, "ERRMSG999");
            return false;
        }
        lines += TextLines(dump);
    }
    lines += trailingLines;
    QByteArray bytes = (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    // Works in place on the complete UTF-8 text, so nothing may be added to the bytes after it.
    EncryptBuffer(bytes);
    if (!SaveBytesFileAtomic(target, bytes)) {
        Show(ui, "ERRMSG999");
        return false;
    }
    if (savedName)
        *savedName = target;
    return true;
}

}  // namespace

bool SaveDesignFile(const QString &extension, const std::function<QStringList()> &buildLines,
                    bool withParameterDump, const TDesignFileUi &ui, QString *savedName)
{
    return SaveDesignLines(extension, buildLines, withParameterDump, {}, ui, savedName);
}

bool SaveDesignFile(const QString &extension, const std::function<QStringList()> &buildLines,
                    const QStringList &trailingLines, const TDesignFileUi &ui, QString *savedName)
{
    return SaveDesignLines(extension, buildLines, false, trailingLines, ui, savedName);
}

// Files may carry either separator, so the copy is always turned towards the current one: where
// that is a comma, "Stroke=12.5" is read as "Stroke=12,5".
bool MakeDesignWorkCopy(const QString &fileName)
{
    const QString work = DesignWorkCopyName();
    // Removed first so that a failed unscrambling does not leave the previous case behind to be
    // read.
    DeleteFileIfExists(work);
    // The conversion reads the whole copy before it replaces it.
    const int mode = DecimalSeparator() == ',' ? 0 : 1;
    return DecryptFile(fileName, work) && ConvertDecimalSeparator(work, work, mode);
}

bool OpenDesignFile(const QString &extension, const TDesignFileUi &ui,
                    const std::function<bool(const TIniFile &ini)> &typeCheck,
                    const std::function<bool(TIniFile &ini)> &read, QString *openedName)
{
    const QString name = ui.AskOpenName ? ui.AskOpenName(DesignFileFilter(extension)) : QString();
    if (name.isEmpty())
        return false;
    const QFileInfo info(name);
    // Tested before the file is unscrambled. A missing file or a folder passes this test and is
    // refused by the next one.
    if (info.isFile() && info.size() > MaxDesignFileSize) {
        Show(ui, "MSG0032");
        return false;
    }
    if (!info.isFile() || !MakeDesignWorkCopy(name)) {
        Show(ui, "ERRMSG999");
        return false;
    }
    TIniFile ini(DesignWorkCopyName(), false);
    // The version must match exactly, and typeCheck is asked only when it does, so a type check
    // can rely on the version.
    if (ini.ReadString(QStringLiteral("Version"), QStringLiteral("Ver"), QString()) !=
            QLatin1String(DesignFileVersion) ||
        (typeCheck && !typeCheck(ini))) {
        Show(ui, "MSG0032");
        return false;
    }
    // An exception counts like an answer of false, and a missing reader counts as success.
    // Whatever the reader has already taken over is not undone here.
    bool ok = false;
    try {
        ok = !read || read(ini);
    } catch (...) {
        ok = false;
    }
    if (!ok) {
        Show(ui, "ERRMSG999");
        return false;
    }
    if (openedName)
        *openedName = name;
    return true;
}
