/*
 * Keeps INI text in memory as ordered sections and entries, and saves files by renaming finished
 * temporary files over their targets. Loading parses the text into sections with case-folded
 * indexes; reads look a key up there and fall back to the caller's default, while writes change
 * the entry and, with auto-save on, save the whole text again. A save first notes its temporary
 * names in a per-process journal, then writes temporary files beside the targets and renames them.
 * Leftovers of ended processes are cleared before a save, or by sweeping a folder or the journals.
 */
#include "UIniFile.h"
#include "USaveLeftovers.h"
#include "UNumberText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

// A file that cannot be opened leaves the object empty. Loading does not pass through changed(),
// so opening with auto-save on writes nothing back.
TIniFile::TIniFile(const QString &fileName, bool autoSave)
    : m_fileName(fileName), m_autoSave(autoSave)
{
    // An empty name holds text in memory only.
    if (fileName.isEmpty())
        return;
    QFile f(fileName);
    if (f.open(QIODevice::ReadOnly))
        SetText(QString::fromUtf8(f.readAll()));
}

namespace {
QString folded(const QString &name) { return name.toCaseFolded(); }

bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// A section or key that would read back as something else (another
// section, a comment, a different key) cannot be written.
bool storableNames(const QString &section, const QString &key)
{
    // These tests mirror SetText. A key "a=b" with the value "c" would be written as "a=b=c" and
    // read back as key "a" with the value "b=c".
    const QString k = key.trimmed();
    return !hasLineBreak(section) && !section.contains(QLatin1Char(']')) && !hasLineBreak(key) && !k.isEmpty()
           && !k.contains(QLatin1Char('=')) && !k.startsWith(QLatin1Char('[')) && !k.startsWith(QLatin1Char(';'));
}
} // namespace

// The result points into entries, so it holds only until an entry is added to or removed from this
// section.
TIniFile::Entry *TIniFile::Section::find(const QString &key)
{
    const auto it = keys.constFind(folded(key));
    return it == keys.constEnd() ? nullptr : &entries[*it];
}

const TIniFile::Entry *TIniFile::Section::find(const QString &key) const
{
    const auto it = keys.constFind(folded(key));
    return it == keys.constEnd() ? nullptr : &entries[*it];
}

// The key must not be in the section yet: the index would move to the new entry while the old one
// stayed in the text, and on the next load the old one would win.
void TIniFile::Section::add(const QString &key, const QString &value)
{
    keys.insert(folded(key), entries.size());
    entries.push_back({key, value, false, QString()});
}

// Comments take up positions in entries but get no index, so a key's stored position counts the
// comments before it.
void TIniFile::Section::reindex()
{
    keys.clear();
    for (size_t i = 0; i < entries.size(); ++i)
        if (!entries[i].isComment)
            keys.insert(folded(entries[i].key), i);
}

// The position is taken before the push, when the size is still the index of the new section. Do
// not keep the reference across another addSection, which may move the sections.
TIniFile::Section &TIniFile::addSection(const QString &name)
{
    m_sectionIndex.insert(folded(name), m_sections.size());
    m_sections.push_back({name, {}, {}});
    return m_sections.back();
}

// Replaces the whole content. Blank lines, lines without "=" and lines before the first section
// are not kept, so Text() does not give them back.
void TIniFile::SetText(const QString &text)
{
    m_sections.clear();
    m_sectionIndex.clear();
    Section *current = nullptr;
    // Views into the text: only the names and values kept are copied.
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringView t = line.trimmed();
        if (t.isEmpty())
            continue;
        if (t.startsWith(u'[')) {
            const qsizetype close = t.indexOf(u']');
            // Both "[Version] x" and an unclosed "[Version" give the name "Version".
            const QString name = (close > 0 ? t.mid(1, close - 1) : t.mid(1)).trimmed().toString();
            // A header that comes a second time continues the first section of that name, so
            // duplicate keys are found across both parts.
            current = findSection(name);
            if (!current)
                current = &addSection(name);
            continue;
        }
        if (!current)
            continue; // lines before the first section are not reachable
        if (t.startsWith(u';')) {
            current->entries.push_back({t.toString(), QString(), true, QString()});
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed().toString();
        // The first of duplicate keys wins.
        const qsizetype known = current->keys.size();
        // The lookup inserts a slot when the key is new, so a grown size tells a new key from a
        // duplicate without a second search. The slot is then set before the push, while the size
        // is still the position of the coming entry.
        size_t &slot = current->keys[folded(key)];
        if (current->keys.size() == known)
            continue;
        slot = current->entries.size();
        const QStringView value = line.mid(eq + 1).trimmed();
        // The last field stays empty unless the value is longer than MaxValueLength;
        // ReadLongString relies on that to know that the short value is complete.
        current->entries.push_back({key, value.left(MaxValueLength).toString(), false,
                                    value.size() > MaxValueLength ? value.toString() : QString()});
    }
}

QString TIniFile::Text() const
{
    QString out;
    for (const auto &s : m_sections) {
        out += '[' + s.name + "]\r\n";
        // A comment holds its full text, with the ";", in key and is written without "=".
        for (const auto &e : s.entries)
            out += e.isComment ? e.key + "\r\n" : e.key + '=' + e.value + "\r\n";
        out += "\r\n";
    }
    return out;
}

const TIniFile::Section *TIniFile::findSection(const QString &name) const
{
    const auto it = m_sectionIndex.constFind(folded(name));
    return it == m_sectionIndex.constEnd() ? nullptr : &m_sections[*it];
}

TIniFile::Section *TIniFile::findSection(const QString &name)
{
    // Casting const away is sound here because this overload is only reached on a non-const
    // object.
    return const_cast<Section *>(std::as_const(*this).findSection(name));
}

const TIniFile::Entry *TIniFile::findEntry(const QString &section, const QString &key) const
{
    const Section *s = findSection(section);
    return s ? s->find(key) : nullptr;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    const Entry *e = findEntry(section, key);
    return e ? e->value : def;
}

QString TIniFile::ReadLongString(const QString &section, const QString &key, const QString &def,
                                 int maxLength) const
{
    const Entry *e = findEntry(section, key);
    if (!e)
        return def;
    // A negative length is raised to 0, since left() with a negative count returns the whole text.
    return (e->whole.isEmpty() ? e->value : e->whole).left(std::max(0, maxLength));
}

int TIniFile::readWhole(const Entry &e, const QString &key, int def) const
{
    int v = def;
    switch (ReadWholeNumber(e.value, v)) {
    case TWholeNumber::Number:
        return v;
    case TWholeNumber::Fractional:
        // A fraction is not rounded: the handler, when set, is told the key, and def is the answer
        // if it returns.
        if (m_refuseFraction)
            m_refuseFraction(key);
        return def;
    case TWholeNumber::NotANumber:
        break;
    }
    return def;
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    const Entry *e = findEntry(section, key);
    return e ? readWhole(*e, key, def) : def;
}

double TIniFile::ReadFloat(const QString &section, const QString &key, double def) const
{
    const Entry *e = findEntry(section, key);
    return e ? StrToFloatDef(e->value, def) : def;
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    const Entry *e = findEntry(section, key);
    if (!e)
        return def;
    const QString v = e->value.trimmed();
    if (v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    // Any other whole number counts as true unless it is 0, so "2" is true. Text that is no whole
    // number gives def, carried through as 1 or 0.
    return readWhole(*e, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    // Names that cannot be stored end the call with no change and no save.
    if (!storableNames(section, key))
        return;
    // A line break in a value would start a line of its own (a new section
    // or key): it is stored as a space.
    QString v = value.left(MaxValueLength);
    // Each character is replaced on its own, so "a\r\nb" becomes "a", two spaces and "b".
    if (hasLineBreak(v))
        v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    Section *s = findSection(section);
    if (!s)
        s = &addSection(section);
    if (Entry *e = s->find(key)) {
        e->value = v;
        // Without this, ReadLongString would go on returning the earlier long text.
        e->whole.clear();
    }
    else
        s->add(key, v);
    changed();
}

void TIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteFloat(const QString &section, const QString &key, double value)
{
    WriteString(section, key, FloatToStr(value));
}

void TIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::SectionExists(const QString &section) const { return findSection(section) != nullptr; }

bool TIniFile::ValueExists(const QString &section, const QString &key) const
{
    return findEntry(section, key) != nullptr;
}

QStringList TIniFile::ReadSections() const
{
    QStringList out;
    for (const auto &s : m_sections)
        out << s.name;
    return out;
}

QStringList TIniFile::ReadSection(const QString &section) const
{
    QStringList out;
    if (const Section *s = findSection(section))
        for (const auto &e : s->entries)
            if (!e.isComment)
                out << e.key;
    return out;
}

QStringList TIniFile::ReadSectionValues(const QString &section) const
{
    QStringList out;
    if (const Section *s = findSection(section))
        for (const auto &e : s->entries)
            if (!e.isComment)
                out << e.key + '=' + e.value;
    return out;
}

void TIniFile::EraseSection(const QString &section)
{
    const auto it = m_sectionIndex.constFind(folded(section));
    if (it == m_sectionIndex.constEnd())
        return;
    m_sections.erase(m_sections.begin() + qsizetype(*it));
    // Erasing moves every later section down by one, so the stored positions are rebuilt before
    // the next lookup.
    m_sectionIndex.clear();
    for (size_t i = 0; i < m_sections.size(); ++i)
        m_sectionIndex.insert(folded(m_sections[i].name), i);
    changed();
}

void TIniFile::DeleteKey(const QString &section, const QString &key)
{
    Section *s = findSection(section);
    if (!s)
        return;
    const Entry *e = s->find(key);
    if (!e)
        return;
    // The pointer difference is the entry's position. After the erase, e is no longer valid and
    // later positions are off by one until reindex() has run.
    s->entries.erase(s->entries.begin() + (e - s->entries.data()));
    s->reindex();
    changed();
}

void TIniFile::changed()
{
    // Every change saves the whole file, and the flag tells the outcome of the latest save only: a
    // success clears an earlier failure.
    if (m_autoSave)
        m_writeFailed = !UpdateFile();
}

bool TIniFile::UpdateFile()
{
    // Without a file name this answers false, as the save refuses an empty name.
    return SaveTextFileAtomic(m_fileName, Text());
}

namespace {

// Temporary files of a save are named "<target>.~crv<pid>.XXXXXX", so that
// the next save of the target can tell the leftovers of ended runs.
QString SaveTempPrefix(const QFileInfo &target)
{
    return target.fileName() + QStringLiteral(".~crv");
}

bool ProcessAlive(qint64 pid)
{
    // Signal 0 only asks whether the process exists; EPERM means it does but belongs to another
    // user. Zero and negative numbers would address process groups, so they are ruled out first.
    return pid > 0 && (kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// Removes the temporary files of killed saves among the files of dir whose
// names begin with prefix (a target's, with or without the process id; any
// target's when empty): only regular files of this user whose process has
// ended.
void ClearLeftoverSaves(const QDir &dir, const QString &prefix)
{
    static const QString marker = QStringLiteral(".~crv");
    const QString pattern = prefix.isEmpty() ? QStringLiteral("*") + marker + QLatin1Char('*') : prefix + QLatin1Char('*');
    for (const QFileInfo &f : dir.entryInfoList({pattern}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QString name = f.fileName();
        // The name filter reads "[" and "*" of names as patterns.
        const qsizetype at = prefix.isEmpty() ? name.lastIndexOf(marker) : name.startsWith(prefix) ? prefix.lastIndexOf(marker) : -1;
        if (at <= 0)
            continue;
        // For "Case.Mods.~crv123.Ab12Cd" the marker is at 9, rest is "123.Ab12Cd", the dot is at 3
        // and the process id is 123.
        const QString rest = name.mid(at + marker.size());
        const qsizetype dot = rest.indexOf(QLatin1Char('.'));
        bool ok = false;
        const qint64 pid = rest.left(dot).toLongLong(&ok);
        // isFile() follows links, so links are ruled out by a test of their own.
        if (!ok || dot < 0 || f.isSymLink() || !f.isFile() || f.ownerId() != getuid())
            continue;
        // Files of this process are left alone, as another thread may be in the middle of a save.
        if (pid != QCoreApplication::applicationPid() && !ProcessAlive(pid))
            QFile::remove(f.absoluteFilePath());
    }
}

void ClearLeftoverSaves(const QFileInfo &target)
{
    ClearLeftoverSaves(target.absoluteDir(), SaveTempPrefix(target));
}

// A written, flushed temporary file beside target, with the target's
// permissions (or the ones a new file gets); empty when it cannot be written.
QString WriteSaveTemp(const QFileInfo &target, const QByteArray &bytes)
{
    // The temporary file lies in the target's folder because a rename cannot cross file systems.
    QTemporaryFile tmp(target.absolutePath() + QLatin1Char('/') + SaveTempPrefix(target) +
                       QString::number(QCoreApplication::applicationPid()) + QStringLiteral(".XXXXXX"));
    if (!tmp.open())
        return QString();
    mode_t mode = 0;
    if (target.exists()) {
        struct stat st {};
        mode = ::stat(QFile::encodeName(target.absoluteFilePath()).constData(), &st) == 0 ? st.st_mode & 07777 : 0644;
    } else {
        // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives
        // 0666 & ~022 = 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // flush() must come before fsync: it hands Qt's buffer to the system, and fsync then brings it
    // to the disk. On a failure tmp still removes its file when it goes out of scope.
    if (tmp.write(bytes) != bytes.size() || !tmp.flush() || ::fchmod(tmp.handle(), mode) != 0 ||
        ::fsync(tmp.handle()) != 0)
        return QString();
    // From here the file outlives tmp, and the caller must rename or remove it.
    tmp.setAutoRemove(false);
    return tmp.fileName();
}

// Saves in progress, by the name start of their temporary files, in a
// journal of this process that a later start reads when the process was
// killed: a save into any folder leaves nothing behind for good. The
// journals lie in a folder of this user's own.
QString SaveJournalFolder()
{
    return QDir::tempPath() + QStringLiteral("/crv-saves-%1").arg(getuid());
}

// The journal folder when it is this user's own (made on first use).
bool OwnJournalFolder(bool make)
{
    const QString folder = SaveJournalFolder();
    if (make && !QFileInfo::exists(folder) && ::mkdir(QFile::encodeName(folder).constData(), 0700) != 0)
        return false;
    struct stat st {};
    // lstat does not follow links, so a link in the folder's place fails the directory test. Any
    // permission for group or others also rules the folder out.
    return ::lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
           (st.st_mode & 077) == 0;
}

class TSaveJournal
{
public:
    void Add(const QStringList &prefixes)
    {
        const QMutexLocker lock(&m_lock);
        m_pending += prefixes;
        Write();
    }
    void Remove(const QStringList &prefixes)
    {
        const QMutexLocker lock(&m_lock);
        // Two saves of the same target at once hold two equal entries; removing one keeps the
        // other's record.
        for (const QString &p : prefixes)
            m_pending.removeOne(p);
        Write();
    }

private:
    // Runs with m_lock held by the caller. The file is rewritten with all pending entries, and
    // removed when none is left.
    void Write()
    {
        const QString name = SaveJournalFolder() + QLatin1Char('/') + QString::number(QCoreApplication::applicationPid());
        if (m_pending.isEmpty()) {
            QFile::remove(name);
            return;
        }
        // Without a usable folder there is no journal, but the save itself goes on.
        if (!OwnJournalFolder(true))
            return;
        QFile f(name);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(m_pending.join(QLatin1Char('\n')).toUtf8() + '\n');
    }

    QMutex m_lock;
    QStringList m_pending;
};

TSaveJournal &SaveJournal()
{
    static TSaveJournal journal;
    return journal;
}

// Keeps the saves of one call in the journal while it runs.
class TJournalEntry
{
public:
    explicit TJournalEntry(const std::vector<QFileInfo> &targets)
    {
        // In process 123 the target "/data/Case.Mods" gives "/data/Case.Mods.~crv123.".
        for (const QFileInfo &t : targets)
            m_prefixes << t.absolutePath() + QLatin1Char('/') + SaveTempPrefix(t) +
                              QString::number(QCoreApplication::applicationPid()) + QLatin1Char('.');
        SaveJournal().Add(m_prefixes);
    }
    ~TJournalEntry() { SaveJournal().Remove(m_prefixes); }
    // A copy would take the same entries out of the journal a second time when it ends.
    TJournalEntry(const TJournalEntry &) = delete;
    TJournalEntry &operator=(const TJournalEntry &) = delete;

private:
    QStringList m_prefixes;
};

bool RenameOver(const QString &from, const QString &to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

void ClearEndedSaveLeftovers(const QString &folder)
{
    // Only the folder itself is swept, not its subfolders; the empty prefix takes in the leftovers
    // of any target.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        ClearLeftoverSaves(QDir(folder), QString());
}

void ClearJournaledSaveLeftovers()
{
    if (!OwnJournalFolder(false))
        return;
    const QDir journals(SaveJournalFolder());
    for (const QFileInfo &j : journals.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        bool ok = false;
        const qint64 pid = j.fileName().toLongLong(&ok);
        // A journal is named by its process id. While a process with that number runs, the journal
        // stays for a later sweep.
        if (!ok || pid == QCoreApplication::applicationPid() || ProcessAlive(pid) || j.isSymLink())
            continue;
        QFile f(j.absoluteFilePath());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString marker = QStringLiteral(".~crv%1.").arg(pid);
        for (const QByteArray &line : f.readAll().split('\n')) {
            const QFileInfo entry(QString::fromUtf8(line));
            // Only the name start of a save's temporary files of that process.
            if (line.isEmpty() || !entry.isAbsolute() || !entry.fileName().endsWith(marker))
                continue;
            ClearLeftoverSaves(entry.absoluteDir(), entry.fileName());
        }
        f.close();
        // Removed only after its entries were swept, so a sweep that is cut short is repeated by a
        // later one.
        QFile::remove(j.absoluteFilePath());
    }
}

bool SaveBytesFileAtomic(const QString &fileName, const QByteArray &bytes)
{
    return SaveBytesFilesAtomic({{fileName, bytes}});
}

// Replaces all the files or, on a failure, puts the earlier ones back. Every target is checked
// before anything is written; an empty list succeeds.
bool SaveBytesFilesAtomic(const std::vector<std::pair<QString, QByteArray>> &files)
{
    std::vector<QFileInfo> targets;
    for (const auto &f : files) {
        const QFileInfo info(f.first);
        // A save would write to wherever the link points (out of the program
        // folder, say): refused.
        if (info.fileName().isEmpty() || info.isSymLink() || (info.exists() && !info.isFile()))
            return false;
        targets.push_back(info);
    }
    // Made before the first temporary file exists, and its destructor clears the record on every
    // return.
    const TJournalEntry journal(targets);
    std::vector<QString> temps;
    auto dropTemps = [&temps] {
        for (const QString &t : temps)
            QFile::remove(t);
    };
    // All new contents are on disk before any target is touched, so a full disk fails here with
    // the old files still in place.
    for (size_t i = 0; i < files.size(); ++i) {
        ClearLeftoverSaves(targets[i]);
        const QString t = WriteSaveTemp(targets[i], files[i].second);
        if (t.isEmpty()) {
            dropTemps();
            return false;
        }
        temps.push_back(t);
    }
    // One file: one rename. Several: the old files are kept aside until
    // every new one is in place, and put back when one fails.
    if (files.size() == 1) {
        const bool ok = RenameOver(temps[0], targets[0].absoluteFilePath());
        if (!ok)
            dropTemps();
        return ok;
    }
    std::vector<QString> kept(files.size());
    // Counts the targets fully replaced; when the loop stops early it is the index of the one that
    // failed.
    size_t done = 0;
    bool ok = true;
    for (; done < files.size(); ++done) {
        const QString target = targets[done].absoluteFilePath();
        // Checked again because a link may have taken the target's place since the first check.
        if (QFileInfo(target).isSymLink()) {
            ok = false;
            break;
        }
        if (QFileInfo::exists(target)) {
            kept[done] = temps[done] + QStringLiteral(".old");
            if (!RenameOver(target, kept[done])) {
                // Nothing was moved aside, so there is nothing to put back for this target.
                kept[done].clear();
                ok = false;
                break;
            }
        }
        if (!RenameOver(temps[done], target)) {
            if (!kept[done].isEmpty())
                RenameOver(kept[done], target);
            ok = false;
            break;
        }
    }
    if (!ok) {
        // If the third of three files fails, done is 2: targets 0 and 1 are undone here. An empty
        // kept name means that the target did not exist before, so the new file is removed.
        for (size_t i = 0; i < done; ++i) {
            const QString target = targets[i].absoluteFilePath();
            if (kept[i].isEmpty())
                QFile::remove(target);
            else
                RenameOver(kept[i], target);
        }
        // The temporary files before done were already renamed away; only the rest still lie under
        // their own names.
        for (size_t i = done; i < temps.size(); ++i)
            QFile::remove(temps[i]);
        return false;
    }
    // The old files are dropped only once every new one is in place, since until then they are
    // needed for putting back.
    for (const QString &k : kept)
        if (!k.isEmpty())
            QFile::remove(k);
    return true;
}

bool SaveTextFileAtomic(const QString &fileName, const QString &text)
{
    return SaveBytesFileAtomic(fileName, text.toUtf8());
}
