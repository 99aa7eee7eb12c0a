#include "UDesignFile.h"
#include "FileEncrypt.h"
#include "UAppPaths.h"
#include "UIniFile.h"
#include "UMessageText.h"
#include "UNumberText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unistd.h>

namespace {

// Larger files are not design files; they are refused unread.
constexpr qint64 MaxDesignFileSize = 64 * 1024 * 1024;

QStringList TextLines(const QByteArray &bytes)
{
    QStringList lines = QString::fromUtf8(bytes).split('\n');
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
    return f.error() == QFileDevice::NoError;
}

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

void ShowRefusal(const TDesignFileUi &ui, const EDesignFileRefusal &refusal)
{
    if (ui.ShowMessageValues && !refusal.Values.isEmpty())
        ui.ShowMessageValues(refusal.Key, refusal.Values);
    else if (ui.ShowMessage)
        ui.ShowMessage(refusal.Key);
}

[[noreturn]] void RefuseValue(const QString &key)
{
    throw EDesignFileRefusal{QStringLiteral("MSGFILEVALUE"), {key}};
}

// The numbers a value can be read as: what the program's number reader
// makes of it, and the value written as a number with either decimal
// separator. Text written as a number the reader does not take (hexadecimal,
// the words the C library reads as non-finite numbers, a number beyond a
// double) counts as non-finite: a reader would see 0 where the file holds
// something else. Answers false for text that is no number.
bool NumbersOfValue(const QString &value, double numbers[2], int &count, bool &finite)
{
    static const QRegularExpression numeric(
        QStringLiteral("^\\s*[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?\\s*$"));
    static const QRegularExpression foreign(
        QStringLiteral("^\\s*[+-]?((nan|inf|infinity)|(0x|\\$)[0-9a-f]*([.,][0-9a-f]*)?(p[+-]?\\d+)?)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    count = 0;
    finite = true;
    if (foreign.match(value).hasMatch() && value.trimmed().size() > 1) {
        finite = false;
        return true;
    }
    if (TryStrToFloat(value, numbers[count]))
        ++count;
    if (numeric.match(value).hasMatch()) {
        QString t = value.trimmed();
        t.replace(',', '.');
        bool ok = false;
        numbers[count] = QLocale::c().toDouble(t, &ok);
        if (!ok || !std::isfinite(numbers[count]))  // "1e999" overflows
            finite = false;
        else
            ++count;
    }
    return count > 0 || !finite;
}

bool Near(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance;
}

bool InRange(const TDesignNumberRules::TRange &r, double v)
{
    // Each bound gives way only by the round-off of a unit conversion
    // written with 15 digits, measured against that bound alone: 1e-10
    // below a least value of 0.05 (or of 0) is below it.
    const double below = 1e-12 * std::fabs(r.Min);
    const double above = 1e-12 * std::fabs(r.Max);
    if (v >= r.Min - below && v <= r.Max + above)
        return true;
    return std::any_of(r.Also.begin(), r.Also.end(), [v](double a) { return Near(a, v, 1e-12 * std::fabs(a)); });
}

// The limits of a folded key: its own, else, when it names a field of a
// station ("manifoldrecord[2].wizrecarray.weight"), those set for that field
// of every station ("*.weight"). Not those of the bare field name: a
// parameter set's "spd_p[1].C_left" is no record field.
const TDesignNumberRules::TRange *FindRange(const TDesignNumberRules &rules, const QString &folded)
{
    auto rule = rules.Ranges.constFind(folded);
    if (rule != rules.Ranges.cend())
        return &*rule;
    const qsizetype dot = folded.lastIndexOf('.');
    if (!folded.contains('[') || dot < 0)
        return nullptr;
    rule = rules.Ranges.constFind(QLatin1Char('*') + folded.mid(dot));
    return rule != rules.Ranges.cend() ? &*rule : nullptr;
}

using TSectionValues = QHash<QString, QString>;

// The first section that holds the folded key.
const QString *FindValue(const std::vector<TSectionValues> &sections, const QString &folded,
                         const TSectionValues **section = nullptr)
{
    for (const TSectionValues &values : sections) {
        const auto v = values.constFind(folded);
        if (v != values.cend()) {
            if (section)
                *section = &values;
            return &*v;
        }
    }
    return nullptr;
}

// What a box tells in a section: the text's number in the base unit (Shown,
// false when the text is empty or 0), its CurNum (HasNum) and how far a
// number may lie from the text, to the unit's decimals.
struct TBoxNumber
{
    bool Shown = false;
    double Base = 0;
    bool HasNum = false;
    double Num = 0;
    double Tolerance = 0;
};

TBoxNumber ReadBoxNumber(const TSectionValues &values, const TDesignNumberRules::TBox &box)
{
    TBoxNumber n;
    const auto num = values.constFind(box.NumKey.toCaseFolded());
    if (num != values.cend())
        n.HasNum = TryStrToFloat(*num, n.Num);
    const auto text = values.constFind(box.TextKey.toCaseFolded());
    if (text == values.cend())
        return n;
    const QString shown = text->trimmed();
    if (shown.isEmpty() || shown == QLatin1String("-"))
        return n;
    double x = 0;
    if (!TryStrToFloat(shown, x))
        RefuseValue(box.TextKey);
    // A distance box at the cylinder shows 0 and keeps the number it had:
    // the program's own files hold such boxes.
    if (x == 0)
        return n;
    const int count = int(box.Units.size());
    int index = box.DefaultIndex;
    const auto stored = values.constFind(box.IndexKey.toCaseFolded());
    int i = 0;
    if (stored != values.cend() && TryStrToWhole(*stored, i) && i >= 0 && i < count)
        index = i;
    if (index < 0 || index >= count)
        return n;
    const TDesignNumberRules::TUnit &u = box.Units[size_t(index)];
    n.Shown = true;
    n.Base = x * u.Scale + u.Offset;
    // The text is the number rounded to the unit's decimals (at most
    // eight significant digits).
    const double step = 0.5 * std::pow(10.0, -std::clamp(u.Decimals, 0, 15)) * std::fabs(u.Scale);
    n.Tolerance = step * 1.001 + 1e-6 * std::fabs(n.Base) + 1e-9;
    return n;
}

const TDesignNumberRules::TBox *FindBox(const TDesignNumberRules &rules, const QString &numKey)
{
    for (const TDesignNumberRules::TBox &box : rules.Boxes)
        if (box.NumKey.compare(numKey, Qt::CaseInsensitive) == 0)
            return &box;
    return nullptr;
}

} // namespace

QString DesignFileFilter(const QString &extension)
{
    return '*' + extension + QStringLiteral("|*") + extension;
}

QString DesignWorkCopyName()
{
    // The readable copy of the user's case lies in a folder of this process
    // that only its user can enter: two instances never share it.
    const QString prefix = QStringLiteral("crv-work-%1-").arg(getuid());
    const QString dir = QDir::tempPath() + QLatin1Char('/') + prefix +
                        QString::number(QCoreApplication::applicationPid());
    static bool cleared = false;
    if (!cleared) {
        cleared = true;
        // Folders of ended instances of this user.
        TProcessFileName folders;
        folders.Prefix = prefix;
        folders.Folders = true;
        RemoveEndedProcessFiles(QDir::tempPath(), folders);
    }
    QDir().mkpath(dir);
    // A folder of that name made by someone else (or a link) is not used.
    const QFileInfo info(dir);
    if (info.isSymLink() || !info.isDir() || info.ownerId() != getuid() ||
        !QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return QString();
    return dir + QStringLiteral("/Temp.ini");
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
    for (const QString &line : TextLines(bytes))
        out += ConvertLine(line, mode) + QStringLiteral("\r\n");
    return SaveTextFileAtomic(target, out);
}

bool SaveDesignFile(const QString &extension, const std::function<QStringList()> &buildLines,
                    bool withParameterDump, const TDesignFileUi &ui, QString *savedName)
{
    auto dump = [withParameterDump]() -> QStringList {
        if (!withParameterDump || !QFileInfo::exists(ParameterDumpName()))
            return {};
        QByteArray bytes;
        if (!ReadAll(ParameterDumpName(), bytes))
            throw std::runtime_error("parameter dump");
        return TextLines(bytes);
    };
    return SaveDesignFileWithTrailer(extension, buildLines, dump, ui, savedName);
}

bool SaveDesignFileWithTrailer(const QString &extension, const std::function<QStringList()> &buildLines,
                    const std::function<QStringList()> &buildTrailer, const TDesignFileUi &ui,
                    QString *savedName)
{
    if (ui.BeforeSaveDialog)
        ui.BeforeSaveDialog();
    QString name = ui.AskSaveName ? ui.AskSaveName(DesignFileFilter(extension)) : QString();
    if (name.isEmpty())
        return false;
    if (name.endsWith(extension, Qt::CaseInsensitive))
        name.chop(extension.size());
    const QString target = name + extension;
    if (QFileInfo::exists(target) && !(ui.ConfirmOverwrite && ui.ConfirmOverwrite(target)))
        return false;

    QStringList lines;
    try {
        if (buildLines)
            lines = buildLines();
        lines << QStringLiteral("[Version]") << QStringLiteral("Ver=") + DesignFileVersion;
        if (buildTrailer)
            lines += buildTrailer();
    } catch (...) {
        Show(ui, "ERRMSG999");
        return false;
    }
    QByteArray bytes = (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    EncryptBuffer(bytes);
    if (!SaveBytesFileAtomic(target, bytes)) {
        Show(ui, "ERRMSG999");
        return false;
    }
    if (savedName)
        *savedName = target;
    return true;
}

QString EncodeDesignText(const QString &value)
{
    const bool plain = !value.contains('\r') && !value.contains('\n') && !value.startsWith('"') &&
                       value == value.trimmed();
    if (plain)
        return value;
    QString v = value;
    v.replace('\\', QStringLiteral("\\\\")).replace('\r', QStringLiteral("\\r")).replace('\n', QStringLiteral("\\n"));
    return '"' + v + '"';
}

QString DecodeDesignText(const QString &stored)
{
    if (stored.size() < 2 || !stored.startsWith('"') || !stored.endsWith('"'))
        return stored;
    QString out;
    const QString inner = stored.mid(1, stored.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        const QChar c = inner[i];
        if (c != '\\' || i + 1 == inner.size()) {
            out += c;
            continue;
        }
        const QChar n = inner[++i];
        out += n == 'n' ? QChar('\n') : n == 'r' ? QChar('\r') : n;
    }
    return out;
}

bool MakeDesignWorkCopy(const QString &fileName)
{
    const QString work = DesignWorkCopyName();
    if (work.isEmpty())
        return false;
    DeleteFileIfExists(work);
    // The conversion reads the whole copy before it replaces it.
    const int mode = DecimalSeparator() == ',' ? 0 : 1;
    return DecryptFile(fileName, work) && ConvertDecimalSeparator(work, work, mode);
}

void SetFieldLimits(TDesignNumberRules &rules, const QString &key, double min, double max, std::vector<double> also)
{
    rules.Ranges.insert(key.toCaseFolded(), {std::min(min, max), std::max(min, max), std::move(also)});
}

bool TieRecordField(TDesignNumberRules &rules, const QString &key, const QString &button, double scale,
                    TTieOptions options)
{
    const QString numKey = button + QStringLiteral(".CurNum");
    if (!FindBox(rules, numKey) || !(scale > 0))
        return false;
    const auto boxRange = rules.Ranges.constFind(numKey.toCaseFolded());
    if (boxRange != rules.Ranges.cend()) {
        TDesignNumberRules::TRange r{boxRange->Min / scale, boxRange->Max / scale, {}};
        for (double a : boxRange->Also)
            r.Also.push_back(a / scale);
        if (options.ZeroWhenOff)
            r.Also.push_back(0);
        rules.Ranges.insert(key.toCaseFolded(), r);
    } else if (options.ZeroWhenOff) {
        const auto own = rules.Ranges.find(key.toCaseFolded());
        if (own != rules.Ranges.end())
            own->Also.push_back(0);
    }
    rules.Ties.push_back({key, numKey, scale, options.Compare, options.ZeroWhenOff});
    return true;
}

const TDesignNumberRules::TRange *FindDesignNumberRange(const TDesignNumberRules &rules, const QString &key)
{
    return FindRange(rules, key.toCaseFolded());
}

void TieRecordFields(TDesignNumberRules &rules, std::initializer_list<TRecordTie> ties)
{
    for (const TRecordTie &t : ties)
        TieRecordField(rules, QLatin1String(t.Key), QLatin1String(t.Button), t.Scale, {t.Compare, t.ZeroWhenOff});
}

void CheckDesignNumbers(const TIniFile &ini, const TDesignNumberRules &rules)
{
    // Keys a screen reads as numbers of its boxes and record: their values
    // must be numbers, and one key tells one number wherever it stands.
    QSet<QString> numeric;
    for (const TDesignNumberRules::TBox &box : rules.Boxes)
        numeric << box.NumKey.toCaseFolded();
    for (const TDesignNumberRules::TTie &tie : rules.Ties)
        numeric << tie.Key.toCaseFolded();
    // Values by section and folded key, for the boxes and the ties.
    std::vector<TSectionValues> sections;
    // The first number of each ruled key.
    QHash<QString, double> first;
    for (const QString &section : ini.ReadSections()) {
        TSectionValues values;
        for (const QString &line : ini.ReadSectionValues(section)) {
            const qsizetype eq = line.indexOf('=');
            if (eq < 0)
                continue;  // a line "=1e308" has the empty key, and readers can ask for it
            const QString key = line.left(eq);
            const QString value = line.mid(eq + 1);
            const QString folded = key.toCaseFolded();
            values.insert(folded, value);
            // The work file's name is hexadecimal text: "...1E50..." is no number.
            if (key.endsWith(QLatin1String("WriteFileName"), Qt::CaseInsensitive))
                continue;
            const TDesignNumberRules::TRange *rule = FindRange(rules, folded);
            const bool ruled = rule || numeric.contains(folded);
            double numbers[2];
            int count = 0;
            bool finite = true;
            if (!NumbersOfValue(value, numbers, count, finite)) {
                // A box's number or a limited field that is no number would
                // be read as 0; an empty one is read as 0.
                if (!ruled)
                    continue;
                if (!value.trimmed().isEmpty())
                    RefuseValue(key);
                numbers[0] = 0;
                count = 1;
            }
            if (!finite)
                RefuseValue(key);
            for (int n = 0; n < count; ++n)
                if (rule ? !InRange(*rule, numbers[n]) : std::fabs(numbers[n]) > DesignNumberLimit)
                    RefuseValue(key);
            if (!ruled)
                continue;
            // The check and the screen's reader may read different copies of
            // a key that stands twice: every copy must tell one number.
            const auto seen = first.constFind(folded);
            if (seen == first.cend())
                first.insert(folded, numbers[0]);
            else if (!Near(*seen, numbers[0], 1e-12 * std::max(std::fabs(*seen), std::fabs(numbers[0]))))
                RefuseValue(key);
        }
        sections.push_back(std::move(values));
    }
    for (const TDesignNumberRules::TBox &box : rules.Boxes) {
        for (const TSectionValues &values : sections) {
            if (!values.contains(box.NumKey.toCaseFolded()) || !values.contains(box.TextKey.toCaseFolded()))
                continue;
            const TBoxNumber n = ReadBoxNumber(values, box);
            if (n.Shown && n.HasNum && !Near(n.Base, n.Num, n.Tolerance))
                RefuseValue(box.TextKey);
        }
    }
    for (const TDesignNumberRules::TTie &tie : rules.Ties) {
        const TDesignNumberRules::TBox *box = FindBox(rules, tie.NumKey);
        const TSectionValues *boxSection = nullptr;
        const QString *stored = FindValue(sections, tie.Key.toCaseFolded());
        if (!tie.Compare || !box || !stored || !FindValue(sections, box->NumKey.toCaseFolded(), &boxSection))
            continue;
        // A record number that cannot be read is read as 0.
        double record = 0;
        if (!TryStrToFloat(*stored, record))
            record = 0;
        if (tie.ZeroWhenOff && record == 0)
            continue;
        const double base = record * tie.Scale;
        const TBoxNumber n = ReadBoxNumber(*boxSection, *box);
        const double tolerance = n.Shown ? n.Tolerance : 1e-6 * std::fabs(n.Num) + 1e-9;
        // A box that shows nothing (or 0) stands for 0 or keeps its number.
        const bool agrees = n.Shown ? Near(base, n.Base, tolerance)
                                    : Near(base, 0, 1e-9) || (n.HasNum && Near(base, n.Num, tolerance));
        if (!agrees)
            RefuseValue(tie.Key);
    }
}

void CheckForeignNumbers(const TIniFile &ini)
{
    for (const QString &section : ini.ReadSections())
        for (const QString &line : ini.ReadSectionValues(section)) {
            const qsizetype eq = line.indexOf('=');
            if (eq < 0 || line.left(eq).endsWith(QLatin1String("WriteFileName"), Qt::CaseInsensitive))
                continue;
            double numbers[2];
            int count = 0;
            bool finite = true;
            if (NumbersOfValue(line.mid(eq + 1), numbers, count, finite) && !finite)
                RefuseValue(line.left(eq));
        }
}

bool OpenDesignFile(const QString &extension, const TDesignFileUi &ui,
                    const std::function<bool(const TIniFile &ini)> &typeCheck,
                    const std::function<bool(TIniFile &ini)> &read, QString *openedName,
                    const TDesignNumberRules &rules)
{
    const QString name = ui.AskOpenName ? ui.AskOpenName(DesignFileFilter(extension)) : QString();
    if (name.isEmpty())
        return false;
    const QFileInfo info(name);
    if (info.isFile() && info.size() > MaxDesignFileSize) {
        Show(ui, "MSG0032");
        return false;
    }
    // The readable work copy goes on every way out of here.
    struct TWorkCopy
    {
        ~TWorkCopy() { DeleteFileIfExists(DesignWorkCopyName()); }
    } workCopy;
    if (!info.isFile() || !MakeDesignWorkCopy(name)) {
        Show(ui, "ERRMSG999");
        return false;
    }
    TIniFile ini(DesignWorkCopyName(), false);
    // An integer field holding a number that is not whole is named, never
    // read as its default.
    ini.SetFractionRefusal([](const QString &key) { RefuseValue(key); });
    bool ok = false;
    try {
        // A number the readers do not take (hexadecimal, "nan") is named
        // before a type check reads it as no value.
        CheckForeignNumbers(ini);
        // A type check may refuse by the key at fault (a count).
        if (ini.ReadString(QStringLiteral("Version"), QStringLiteral("Ver"), QString()) !=
                QLatin1String(DesignFileVersion) ||
            (typeCheck && !typeCheck(ini))) {
            Show(ui, "MSG0032");
            return false;
        }
        CheckDesignNumbers(ini, rules);
        ok = !read || read(ini);
    } catch (const EDesignFileRefusal &refusal) {
        ShowRefusal(ui, refusal);
        return false;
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
