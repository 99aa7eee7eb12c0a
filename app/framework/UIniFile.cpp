/*
 * Keeps the sections and entries of an INI text in memory, in file order, and writes them back as
 * a whole. SetText builds the list and Text turns it back into lines; reads go through findSection
 * and findEntry, which ignore case. Edits change the list first and then call changed, which saves
 * the entire text when auto-save is on. The two save helpers at the end replace the target file
 * only after a complete write.
 */
#include "UIniFile.h"
#include "UNumberText.h"

#include <QFile>
#include <QSaveFile>

// A file that can't be opened leaves the object without sections, so reads return their defaults.
// Loading goes through SetText, which doesn't call changed, so construction never writes to disk.
TIniFile::TIniFile(const QString &fileName, bool autoSave)
    : m_fileName(fileName), m_autoSave(autoSave)
{
    QFile f(fileName);
    if (f.open(QIODevice::ReadOnly))
        SetText(QString::fromUtf8(f.readAll()));
}

void TIniFile::SetText(const QString &text)
{
    // Earlier contents are dropped first, so a second call replaces the text and doesn't merge
    // into it.
    m_sections.clear();
    Section *current = nullptr;
    const QStringList lines = text.split('\n');
    for (QString line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QString t = line.trimmed();
        if (t.isEmpty())
            continue;
        if (t.startsWith('[')) {
            const int close = t.indexOf(']');
            // Text after the bracket is ignored, and a missing bracket is tolerated: "[Main] x"
            // and "[Main" both give "Main".
            const QString name = (close > 0 ? t.mid(1, close - 1) : t.mid(1)).trimmed();
            // A repeated header continues the section already there, so names stay unique apart
            // from case. The pointer is taken anew at each header, since push_back may move the
            // sections.
            current = findSection(name);
            if (!current) {
                m_sections.push_back({name, {}});
                current = &m_sections.back();
            }
            continue;
        }
        if (!current)
            continue; // lines before the first section are not reachable
        // A comment is stored as an entry with its text in key, which keeps its place among the
        // keys when Text writes it out. Lookups must therefore test isComment before comparing
        // keys.
        if (t.startsWith(';')) {
            current->entries.push_back({t, QString(), true});
            continue;
        }
        // Only the first equals sign splits the line, so "a = b=c" gives key "a" and value "b=c".
        // A line without one is dropped and won't appear in the next save.
        const int eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed().left(MaxValueLength);
        bool found = false;
        for (auto &e : current->entries)
            if (!e.isComment && e.key.compare(key, Qt::CaseInsensitive) == 0) {
                found = true; // the first of duplicate keys wins
                break;
            }
        if (!found)
            current->entries.push_back({key, value, false});
    }
}

// Section S with a=1 becomes "[S]", "a=1" and an empty line, each ended by CRLF. SetText skips the
// empty lines again on loading.
QString TIniFile::Text() const
{
    QString out;
    for (const auto &s : m_sections) {
        out += '[' + s.name + "]\r\n";
        for (const auto &e : s.entries)
            out += e.isComment ? e.key + "\r\n" : e.key + '=' + e.value + "\r\n";
        out += "\r\n";
    }
    return out;
}

const TIniFile::Section *TIniFile::findSection(const QString &name) const
{
    for (const auto &s : m_sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

TIniFile::Section *TIniFile::findSection(const QString &name)
{
    // as_const picks the const overload; without it this function would call itself forever.
    // Casting the const away is valid because this overload runs only on a non-const object.
    return const_cast<Section *>(std::as_const(*this).findSection(name));
}

const TIniFile::Entry *TIniFile::findEntry(const QString &section, const QString &key) const
{
    const Section *s = findSection(section);
    if (!s)
        return nullptr;
    for (const auto &e : s->entries)
        if (!e.isComment && e.key.compare(key, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    const Entry *e = findEntry(section, key);
    return e ? e->value : def;
}

// The default covers both a missing key and a value that doesn't parse as an integer.
int TIniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    const Entry *e = findEntry(section, key);
    return e ? StrToIntDef(e->value, def) : def;
}

double TIniFile::ReadFloat(const QString &section, const QString &key, double def) const
{
    const Entry *e = findEntry(section, key);
    return e ? StrToFloatDef(e->value, def) : def;
}

// The words true and false are tried first, then a number, where any non-zero value means true.
// Other text gives def: "2" is true, while "maybe" returns whatever the caller passed.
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
    return StrToIntDef(v, def ? 1 : 0) != 0;
}

// Creates the section and the key when they are missing. An existing key keeps its position and
// its original spelling; only the value changes. The value is cut to MaxValueLength, as in
// SetText, and changed runs even if the new value equals the old one.
void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    const QString v = value.left(MaxValueLength);
    Section *s = findSection(section);
    if (!s) {
        m_sections.push_back({section, {}});
        s = &m_sections.back();
    }
    for (auto &e : s->entries)
        if (!e.isComment && e.key.compare(key, Qt::CaseInsensitive) == 0) {
            e.value = v;
            changed();
            return;
        }
    s->entries.push_back({key, v, false});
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

// A missing section gives the same empty list as one that holds only comments.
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

// Comments inside the section go with it. Erasing invalidates the iterator, so the loop must
// return right after it; an unknown name changes nothing and triggers no save.
void TIniFile::EraseSection(const QString &section)
{
    for (auto it = m_sections.begin(); it != m_sections.end(); ++it)
        if (it->name.compare(section, Qt::CaseInsensitive) == 0) {
            m_sections.erase(it);
            changed();
            return;
        }
}

void TIniFile::DeleteKey(const QString &section, const QString &key)
{
    Section *s = findSection(section);
    if (!s)
        return;
    for (auto it = s->entries.begin(); it != s->entries.end(); ++it)
        if (!it->isComment && it->key.compare(key, Qt::CaseInsensitive) == 0) {
            s->entries.erase(it);
            changed();
            return;
        }
}

// m_writeFailed holds the outcome of the latest automatic save only, so a later success clears an
// earlier failure. A direct call to UpdateFile reports through its return value and leaves the
// flag alone.
void TIniFile::changed()
{
    if (m_autoSave)
        m_writeFailed = !UpdateFile();
}

bool TIniFile::UpdateFile()
{
    return SaveTextFileAtomic(m_fileName, Text());
}

// QSaveFile writes to a temporary file and commit renames it over the target. When opening,
// writing or committing fails, the result is false and the previous file stays as it was.
bool SaveBytesFileAtomic(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

bool SaveTextFileAtomic(const QString &fileName, const QString &text)
{
    return SaveBytesFileAtomic(fileName, text.toUtf8());
}
