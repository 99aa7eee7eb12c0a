#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

// INI text as the program's settings, design files and dumps use it:
// sections and keys match without regard to letter case, the order of
// sections and keys is kept, values are taken as they stand (no quotes, no
// escapes) and cut at 2,047 characters, and a number that does not read
// gives the caller's default.
class TIniFile
{
public:
    static constexpr int MaxValueLength = 2047;

    // Loads the file when it exists (an empty name: text in memory only).
    // With autoSave every write goes to disk
    // at once (whole file, written aside and renamed over the old one).
    explicit TIniFile(const QString &fileName, bool autoSave = true);

    const QString &FileName() const { return m_fileName; }

    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    // The value read up to maxLength characters, for a key whose value is
    // longer than an ordinary one may be (a rotary case's moment list).
    QString ReadLongString(const QString &section, const QString &key, const QString &def, int maxLength) const;
    // A whole number in any form the number reader takes ("2", "2e0");
    // a number that is not whole goes to the refusal (when set), else def.
    int ReadInteger(const QString &section, const QString &key, int def) const;
    double ReadFloat(const QString &section, const QString &key, double def) const;
    bool ReadBool(const QString &section, const QString &key, bool def) const;

    // Line breaks in the value are stored as spaces; a section or key that
    // would read back as another line (line break, "]" in a section, "=" in
    // a key, a key starting "[" or ";", an empty key) is not written.
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteFloat(const QString &section, const QString &key, double value);
    void WriteBool(const QString &section, const QString &key, bool value);

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    QStringList ReadSections() const;
    QStringList ReadSection(const QString &section) const;        // keys
    QStringList ReadSectionValues(const QString &section) const;  // "key=value"
    void EraseSection(const QString &section);
    void DeleteKey(const QString &section, const QString &key);

    // Parses INI text (replacing what is held) and renders it back.
    void SetText(const QString &text);
    QString Text() const;

    // Called with the key of an integer read (ReadInteger, ReadBool) whose
    // value is a number but no whole one; a design file's reader throws
    // there to refuse the file by that key.
    void SetFractionRefusal(std::function<void(const QString &key)> refuse) { m_refuseFraction = std::move(refuse); }

    // Writes the file; false (and the old file untouched) when that fails.
    bool UpdateFile();
    // The last write of an autoSave file failed.
    bool WriteFailed() const { return m_writeFailed; }

private:
    struct Entry {
        QString key;
        QString value;
        bool isComment = false;
        QString whole;  // the read value uncut, kept only when it is longer than MaxValueLength
    };
    // Names are looked up through case-folded indexes, so that reading a
    // large file stays linear in its lines.
    struct Section {
        QString name;
        std::vector<Entry> entries;
        QHash<QString, size_t> keys;  // folded key -> index in entries
        Entry *find(const QString &key);
        const Entry *find(const QString &key) const;
        void add(const QString &key, const QString &value);
        void reindex();
    };

    const Section *findSection(const QString &name) const;
    Section *findSection(const QString &name);
    Section &addSection(const QString &name);
    const Entry *findEntry(const QString &section, const QString &key) const;
    int readWhole(const Entry &e, const QString &key, int def) const;
    std::function<void(const QString &key)> m_refuseFraction;
    void changed();

    QString m_fileName;
    bool m_autoSave;
    bool m_writeFailed = false;
    std::vector<Section> m_sections;
    QHash<QString, size_t> m_sectionIndex;  // folded name -> index in m_sections
};

// Writes text whole or not at all: into a temporary file beside the target,
// then renamed over it. A target that is a symbolic link is not written
// through (false). Temporary files that killed saves of the same target
// left behind are removed first.
bool SaveTextFileAtomic(const QString &fileName, const QString &text);
bool SaveBytesFileAtomic(const QString &fileName, const QByteArray &bytes);
// Several files all or nothing: every one is written aside first, and the
// old ones come back when one cannot be put in place.
bool SaveBytesFilesAtomic(const std::vector<std::pair<QString, QByteArray>> &files);
