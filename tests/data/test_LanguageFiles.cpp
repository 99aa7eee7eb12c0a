// The delivered language files: they parse, they all carry the keys of English.xml,
// their message values match, and every message key that the program uses exists.
#include "TestSupport.h"
#include "test_CatalogDb.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

QString LanguageDir() { return QStringLiteral(CRV_SOURCE_DIR "/data/Language/"); }

struct LanguageFile
{
    QString error;                       // empty when the file was read whole
    QString fontName, charSet;           // attributes of the forms section
    QMap<QString, QString> formItems;    // "Form|ItemName" or "ComponentN|ParaId|ItemName" -> value
    QMap<QString, QStringList> messages; // key -> lines
    QMap<QString, QString> catalog;      // "Table|FieldKey" -> text (list entries joined by "\n")
    QSet<QString> catalogLists;          // the catalogue entries written as a list of lines
};

// Children of the current element, each read by the callback; text other than
// white space between the children is an error.
template <typename F> bool ReadChildren(QXmlStreamReader &xml, QString &error, F onElement)
{
    while (xml.readNext() != QXmlStreamReader::Invalid) {
        if (xml.isEndElement())
            return true;
        if (xml.isStartElement()) {
            if (!onElement())
                return false;
        } else if (xml.isCharacters() && !xml.isWhitespace()) {
            error = QString("stray text at line %1").arg(xml.lineNumber());
            return false;
        }
    }
    return false;
}

// Text of an element whose children are Line elements only (the message and list form).
bool ReadLines(QXmlStreamReader &xml, QString &error, QStringList &lines)
{
    return ReadChildren(xml, error, [&] {
        if (xml.name() != QLatin1String("Line")) {
            error = QString("element %1 inside a line list").arg(xml.name().toString());
            return false;
        }
        lines << xml.readElementText();
        return true;
    });
}

LanguageFile ReadLanguageFile(const QString &path)
{
    LanguageFile f;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        f.error = "cannot open " + path;
        return f;
    }
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement()) {
        f.error = "no document element";
        return f;
    }
    int section = 0;
    bool ok = ReadChildren(xml, f.error, [&] {
        const int index = section++;
        if (index == 0) {
            f.fontName = xml.attributes().value("FontName").toString();
            f.charSet = xml.attributes().value("CharSet").toString();
            return ReadChildren(xml, f.error, [&] {
                const QString form = xml.name().toString();
                return ReadChildren(xml, f.error, [&] {
                    const QXmlStreamAttributes a = xml.attributes();
                    // A grid's label list: an element of Line children, kept as
                    // "Form|Name.Grid" with its lines joined by "\n".
                    if (!form.startsWith("Component") && !a.hasAttribute("ItemName")) {
                        const QString key = form + "|" + xml.name().toString() + ".Grid";
                        QStringList lines;
                        if (!ReadLines(xml, f.error, lines))
                            return false;
                        if (lines.isEmpty() || f.formItems.contains(key)) {
                            f.error = "empty or duplicate list " + key;
                            return false;
                        }
                        f.formItems.insert(key, lines.join("\n"));
                        return true;
                    }
                    if (!a.hasAttribute("ItemName") || !a.hasAttribute("value")) {
                        f.error = "item without ItemName or value in " + form;
                        return false;
                    }
                    QString key = form + "|";
                    if (form.startsWith("Component"))
                        key += a.value("ParaId").toString() + "|";
                    key += a.value("ItemName").toString();
                    if (f.formItems.contains(key)) {
                        f.error = "duplicate item " + key;
                        return false;
                    }
                    f.formItems.insert(key, a.value("value").toString());
                    xml.skipCurrentElement();
                    return true;
                });
            });
        }
        if (index == 1) {
            return ReadChildren(xml, f.error, [&] {
                const QString key = xml.name().toString();
                if (f.messages.contains(key)) {
                    f.error = "duplicate message " + key;
                    return false;
                }
                QStringList lines;
                if (!ReadLines(xml, f.error, lines))
                    return false;
                f.messages.insert(key, lines);
                return true;
            });
        }
        if (index == 2) {
            return ReadChildren(xml, f.error, [&] {
                const QString table = xml.name().toString();
                return ReadChildren(xml, f.error, [&] {
                    const QString key = table + "|" + xml.name().toString();
                    QString text;
                    QStringList lines;
                    // A plain text, or a list of Line children.
                    while (xml.readNext() != QXmlStreamReader::Invalid && !xml.isEndElement()) {
                        if (xml.isCharacters())
                            text += xml.text();
                        else if (xml.isStartElement() && xml.name() == QLatin1String("Line"))
                            lines << xml.readElementText();
                        else if (xml.isStartElement())
                            return (f.error = "unexpected element in " + key, false);
                    }
                    if (f.catalog.contains(key))
                        return (f.error = "duplicate catalogue entry " + key, false);
                    f.catalog.insert(key, lines.isEmpty() ? text : lines.join('\n'));
                    if (!lines.isEmpty())
                        f.catalogLists.insert(key);
                    return true;
                });
            });
        }
        f.error = "more than three sections";
        return false;
    });
    if (ok && section != 3)
        f.error = QString("%1 sections instead of three").arg(section);
    else if (!ok && f.error.isEmpty())
        f.error = xml.hasError() ? xml.errorString() : QString("document ends early");
    if (f.error.isEmpty() && xml.hasError())
        f.error = xml.errorString();
    if (!f.error.isEmpty())
        f.error = QString("%1 (line %2)").arg(f.error).arg(xml.lineNumber());
    return f;
}

// The keys one side has and the other lacks, as readable text ("" when the sets agree).
QString KeyDifference(const QStringList &mine, const QStringList &english)
{
    const QSet<QString> a(mine.begin(), mine.end()), b(english.begin(), english.end());
    QStringList missing = QSet<QString>(b).subtract(a).values(), extra = QSet<QString>(a).subtract(b).values();
    missing.sort();
    extra.sort();
    QString text;
    if (!missing.isEmpty())
        text += "missing: " + missing.join(", ") + " ";
    if (!extra.isEmpty())
        text += "extra: " + extra.join(", ");
    return text.trimmed();
}

QSet<QString> Placeholders(const QString &text)
{
    static const QRegularExpression re("%[1-9]");
    QSet<QString> found;
    for (auto it = re.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured());
    return found;
}

// The group element of a component Tag, as the language-text reader finds it.
int TagGroup(int tag)
{
    if (tag <= 29) return 30;
    if (tag <= 59) return 60;
    if (tag <= 89) return 90;
    if (tag <= 119) return 120;
    if (tag <= 199) return 150;
    if ((tag >= 200 && tag <= 699) || (tag >= 800 && tag <= 1499)) return tag / 100 * 100;
    if (tag >= 10000 && tag <= 10499) return 1000;
    if (tag >= 11000 && tag <= 11499) return 1100;
    return -1;
}

class LanguageFiles : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        files = new QMap<QString, LanguageFile>;
        for (const QString &name : kLanguages)
            files->insert(name, ReadLanguageFile(LanguageDir() + name + ".xml"));
    }
    static void TearDownTestSuite()
    {
        delete files;
        files = nullptr;
    }
    static const LanguageFile &English() { return (*files)["English"]; }
    static QMap<QString, LanguageFile> *files;
};

QMap<QString, LanguageFile> *LanguageFiles::files = nullptr;

TEST_F(LanguageFiles, EveryLanguageParsesWithFontAndTheKeysOfEnglish)
{
    ASSERT_EQ(English().error, QString());
    EXPECT_GT(English().messages.size(), 100);
    for (const QString &name : kLanguages) {
        SCOPED_TRACE(name.toStdString());
        const LanguageFile &f = (*files)[name];
        ASSERT_EQ(f.error, QString());
        EXPECT_FALSE(f.fontName.isEmpty());
        bool numeric = false;
        f.charSet.toInt(&numeric);
        EXPECT_TRUE(numeric) << "CharSet " << f.charSet.toStdString();
        EXPECT_EQ(KeyDifference(f.messages.keys(), English().messages.keys()), QString());
        EXPECT_EQ(KeyDifference(f.formItems.keys(), English().formItems.keys()), QString());
        EXPECT_EQ(KeyDifference(f.catalog.keys(), English().catalog.keys()), QString());
        for (auto it = f.messages.cbegin(); it != f.messages.cend(); ++it)
            EXPECT_FALSE(it.value().join(QString()).trimmed().isEmpty()) << it.key().toStdString();
        for (auto it = f.formItems.cbegin(); it != f.formItems.cend(); ++it)
            EXPECT_FALSE(it.value().trimmed().isEmpty()) << it.key().toStdString();
        for (auto it = f.catalog.cbegin(); it != f.catalog.cend(); ++it)
            EXPECT_FALSE(it.value().trimmed().isEmpty()) << it.key().toStdString();
    }
}

TEST_F(LanguageFiles, PlaceholdersAreTheSameInEveryLanguage)
{
    // Message values are written %1, %2 ...; a translation must keep every one of them.
    for (const QString &name : kLanguages) {
        const LanguageFile &f = (*files)[name];
        for (auto it = English().messages.cbegin(); it != English().messages.cend(); ++it)
            EXPECT_EQ(Placeholders(f.messages.value(it.key()).join('\n')), Placeholders(it.value().join('\n')))
                << name.toStdString() << " " << it.key().toStdString();
        for (auto it = English().formItems.cbegin(); it != English().formItems.cend(); ++it)
            EXPECT_EQ(Placeholders(f.formItems.value(it.key())), Placeholders(it.value()))
                << name.toStdString() << " " << it.key().toStdString();
    }
    // The messages that take values, and the one that takes two pieces of text.
    for (const char *key : {"MSG0057", "MSG0058", "MSG0073", "MSG0074", "ERRMSG004", "ERRMSG007", "ERRMSG401",
                            "ERRMSG411", "ERRMSG416", "ERRMSG419", "ERRMSG705", "ERRMSG706", "ERRMSG707", "ERRMSG710"})
        EXPECT_EQ(Placeholders(English().messages.value(key).join('\n')), QSet<QString>{"%1"}) << key;
    EXPECT_TRUE(Placeholders(English().messages.value("ERRMSG420").join('\n')).isEmpty());
}

TEST_F(LanguageFiles, FixedTextsAndTaggedGroupsFollowTheReader)
{
    EXPECT_EQ(English().messages.value("MSG001"), QStringList{"Crv"});
    for (const char *key : {"MSGYES", "MSGNO", "MSGOK", "MSGCANCEL", "MSGSAVE", "MSGNOSAVE"})
        EXPECT_TRUE(English().messages.contains(key)) << key;
    // Every tagged item stands in the group that the reader derives from its Tag.
    int tagged = 0;
    for (const QString &key : English().formItems.keys()) {
        const QStringList parts = key.split('|');
        if (!parts[0].startsWith("Component"))
            continue;
        ++tagged;
        EXPECT_EQ(parts[0], QString("Component%1").arg(TagGroup(parts[1].toInt()))) << key.toStdString();
    }
    EXPECT_GT(tagged, 0);
    // Memo texts: a line count and exactly that many lines.
    for (const QString &name : kLanguages) {
        const LanguageFile &f = (*files)[name];
        for (auto it = f.formItems.cbegin(); it != f.formItems.cend(); ++it) {
            if (!it.key().endsWith(".Lines.Count"))
                continue;
            const QString stem = it.key().chopped(int(strlen("Count")));
            const int count = it.value().toInt();
            EXPECT_GT(count, 0) << it.key().toStdString();
            for (int i = 0; i <= count; ++i)
                EXPECT_EQ(f.formItems.contains(stem + QString("Strings[%1]").arg(i)), i < count)
                    << name.toStdString() << " " << it.key().toStdString() << " " << i;
        }
    }
    // Grid label lists: as many cells as in English.
    for (const QString &name : kLanguages) {
        const LanguageFile &f = (*files)[name];
        for (auto it = English().formItems.cbegin(); it != English().formItems.cend(); ++it) {
            if (it.key().endsWith(".Grid")) {
                EXPECT_EQ(f.formItems.value(it.key()).count('\n'), it.value().count('\n'))
                    << name.toStdString() << " " << it.key().toStdString();
            }
        }
    }
}

TEST_F(LanguageFiles, EveryMessageKeyInTheProgramSourcesExists)
{
    static const QRegularExpression literal(
        "\"((?:ERR|EABS)?MSG[0-9A-Za-z_]+|Rotary_MSG[0-9]+)\"");
    QStringList missing;
    int used = 0;
    for (const char *dir : {CRV_SOURCE_DIR "/app", CRV_SOURCE_DIR "/libs/inertak"}) {
        QDirIterator it(dir, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            const QString text = QString::fromUtf8(file.readAll());
            for (auto m = literal.globalMatch(text); m.hasNext();) {
                const QString key = m.next().captured(1);
                ++used;
                if (!English().messages.contains(key))
                    missing << QDir(CRV_SOURCE_DIR).relativeFilePath(path) + ": " + key;
            }
        }
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
    RecordProperty("MessageKeysUsed", used);
}

TEST_F(LanguageFiles, EveryUnitTableRowHasItsDisplayText)
{
    // The settings pages and the unit buttons show these rows by their language texts; an
    // ItemTag of 1 or more takes the text from the tagged group instead of the catalogue.
    auto sql = [](const char *file) {
        QFile f(QString(CRV_SOURCE_DIR "/data/sql/") + file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file;
        return QString::fromUtf8(f.readAll());
    };
    struct Table { const char *file, *insert, *row, *table, *field; };
    const Table tables[] = {
        {"310_units_categories.sql", "INSERT INTO UnitCategory ", R"(^\((\d+), (\d+), ')", "UnitCategory", "UnitName"},
        {"310_units_categories.sql", "INSERT INTO UnitCategory ", R"(^\((\d+), (\d+), ')", "UnitCategory", "UnitNameExt"},
        {"340_units_schemes.sql", "INSERT INTO ModelMaster ", R"(^\((\d+)(), '[^']*', (-?\d+), \d+\))", "ModelMaster", "ModelName"},
        {"340_units_schemes.sql", "INSERT INTO ModelDetail ", R"(^\((\d+), (\d+), '[^']*', (-?\d+), \d+, \d+\))", "ModelDetail", "ItemName"},
        {"330_units_values.sql", "INSERT INTO CommonValueDis ", R"(^\((\d+)(), (-?\d+)\))", "CommonValue", "ParaDisName"},
    };
    QStringList missing;
    for (const Table &t : tables) {
        const QString text = sql(t.file);
        int rows = 0;
        for (qsizetype at = text.indexOf(t.insert); at >= 0; at = text.indexOf(t.insert, at + 1)) {
            const qsizetype end = text.indexOf(';', at);
            const QString block = text.mid(at, end - at);
            QRegularExpression re(t.row, QRegularExpression::MultilineOption);
            for (auto m = re.globalMatch(block); m.hasNext(); ++rows) {
                const auto row = m.next();
                const int tag = row.lastCapturedIndex() >= 3 ? row.captured(3).toInt() : 0;
                const QString key = tag >= 1
                    ? QString("Component%1|%2|Caption").arg(TagGroup(tag)).arg(tag)
                    : QString("%1|%2%3%4").arg(t.table, t.field, row.captured(1), row.captured(2));
                if (tag >= 1 ? !English().formItems.contains(key) : !English().catalog.contains(key))
                    missing << key;
            }
        }
        EXPECT_GT(rows, 0) << t.file << " " << t.insert;
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
}

// Every catalogue text that the program looks up through the language file, with the query
// that gives the keys it looks up. A list lookup may find a plain text or a list of lines; a
// text lookup reads the element's text content, so a list there would run its lines together.
struct CatalogLookup
{
    const char *table, *field, *keys;
    bool list;
};

const CatalogLookup kCatalogLookups[] = {
    {"CircMast", "Name1", "SELECT CodeNumber FROM CircMast WHERE Name1 <> ''", false},
    {"CircMast", "Name2", "SELECT CodeNumber FROM CircMast WHERE Name2 <> ''", false},
    {"CircMast", "Name3", "SELECT CodeNumber FROM CircMast WHERE Name3 <> ''", false},
    {"SeriesMst", "SeriesName", "SELECT SeriesMst FROM SeriesMst", false},
    {"SeriesMst", "UserNote", "SELECT SeriesMst FROM SeriesMst", true},
    // Rotary picture n without a series: the note of key n + 269 for the pictures 1 to 7, 12, 13.
    {"SeriesMst", "UserNote", "SELECT 269 + column1 FROM (VALUES (1), (2), (3), (4), (5), (6), (7), (12), (13))", true},
    {"NaviText", "Title_Name", "SELECT Code FROM NAVITEXT", false},
    {"NaviText", "Comment", "SELECT Code FROM NAVITEXT", false},
    {"MomentMst", "CtgName", "SELECT DISTINCT CtgId FROM MomentMst", false},
    {"MomentMst", "Moment_Title", "SELECT UserSort_No FROM MomentMst", false},
    {"MomentMst", "Moment_Memo", "SELECT Moment_Id FROM MomentMst", false},
    {"CollisionChd", "COLLISION_NAME", "SELECT DISTINCT COLLISION_ID FROM CollisionChd", false},
    {"CollisionChd", "THRUST_NAME", "SELECT DISTINCT Thrust_Id FROM CollisionChd", false},
    {"M_ROTATECYL_Disp", "STD_ID", "SELECT DISTINCT CASE WHEN STD_ID IN (0, 2) THEN 2 ELSE 1 END FROM M_ROTATECYL", false},
    {"M_ROTATECYL_Disp", "TYPE_ID", "SELECT DISTINCT TYPE_ID FROM M_ROTATECYL", false},
    {"M_ROTATECYL_Disp", "CUSHON_T", "SELECT DISTINCT CUSHON_T FROM M_ROTATECYL", false},
    {"M_CYLINDER", "ID_CIRCUIT", "SELECT DISTINCT ID_CIRCUIT FROM M_CYLINDER", false},
    {"M_CYLINDER", "SINGLE_DOUBLE", "SELECT DISTINCT SINGLE_DOUBLE FROM M_CYLINDER", false},
    {"M_CYLINDER", "IS_DUAL", "SELECT DISTINCT IS_DUAL FROM M_CYLINDER", false},
    {"M_CYLINDER", "AIRCUSHION", "SELECT DISTINCT AIRCUSHION FROM M_CYLINDER", false},
    {"M_Valve", "CLASS_VALVE", "SELECT DISTINCT CLASS_VALVE FROM M_VALVE", false},
    {"M_Valve", "TYPE_SW", "SELECT DISTINCT TYPE_SW FROM M_VALVE", false},
    {"M_Specon", "CLASS_DB", "SELECT DISTINCT CLASS_DB FROM M_SPECON", false},
    {"M_Specon", "TYPE_CONTROL", "SELECT DISTINCT TYPE_CONTROL FROM M_SPECON WHERE CLASS_DB = 1", false},
    {"M_Tube", "CLASS_ID", "SELECT DISTINCT CLASS_ID FROM M_TUBE", false},
};

TEST_F(LanguageFiles, EveryCatalogueLookupFindsItsTextInEveryLanguage)
{
    CatalogDb db;
    ASSERT_TRUE(db.isOpen()) << "the build did not make " << CatalogDb::Path().toStdString();
    QMap<QString, QSet<QString>> expected; // table -> "Table|FieldKey" the program looks up
    for (const CatalogLookup &l : kCatalogLookups) {
        const QStringList keys = db.column(l.keys);
        EXPECT_FALSE(keys.isEmpty()) << l.keys;
        for (const QString &key : keys) {
            const QString entry = QString("%1|%2%3").arg(l.table, l.field, key);
            expected[l.table].insert(entry);
            for (const QString &name : kLanguages) {
                const LanguageFile &f = (*files)[name];
                EXPECT_FALSE(f.catalog.value(entry).trimmed().isEmpty())
                    << name.toStdString() << " lacks " << entry.toStdString();
                EXPECT_TRUE(l.list || !f.catalogLists.contains(entry))
                    << name.toStdString() << " " << entry.toStdString() << " is read as one text";
            }
        }
    }
    // Texts of these tables that no row looks up are left over from an older catalogue.
    QStringList stale;
    for (const QString &entry : English().catalog.keys())
        if (expected.contains(entry.section('|', 0, 0)) && !expected[entry.section('|', 0, 0)].contains(entry))
            stale << entry;
    EXPECT_TRUE(stale.isEmpty()) << stale.join(", ").toStdString();
}

TEST_F(LanguageFiles, CatalogueTextsAgreeWithTheCatalogue)
{
    CatalogDb db;
    ASSERT_TRUE(db.isOpen());
    // The English texts say what the catalogue's English columns say (a list entry per line).
    struct Column { const char *table, *field, *sql; };
    const Column columns[] = {
        {"CircMast", "Name1", "SELECT CodeNumber, Name1_English FROM CircMast WHERE Name1 <> ''"},
        {"CircMast", "Name2", "SELECT CodeNumber, Name2_English FROM CircMast WHERE Name2 <> ''"},
        {"CircMast", "Name3", "SELECT CodeNumber, Name3_English FROM CircMast WHERE Name3 <> ''"},
        {"SeriesMst", "SeriesName", "SELECT SeriesMst, SeriesName_English FROM SeriesMst"},
        {"SeriesMst", "UserNote", "SELECT SeriesMst, UserNote_English FROM SeriesMst"},
        {"NaviText", "Title_Name", "SELECT Code, TITLE_NAME_English FROM NAVITEXT"},
        {"NaviText", "Comment", "SELECT Code, COMMENT_English FROM NAVITEXT"},
        {"MomentMst", "Moment_Title", "SELECT UserSort_No, MOMENT_TITLE_English FROM MomentMst"},
        {"MomentMst", "Moment_Memo", "SELECT Moment_Id, MOMENT_MEMO_English FROM MomentMst"},
        {"CollisionChd", "COLLISION_NAME", "SELECT DISTINCT COLLISION_ID, COLLISION_NAME_English FROM CollisionChd"},
    };
    for (const Column &c : columns)
        for (const QVariantList &row : db.rows(c.sql)) {
            const QString entry = QString("%1|%2%3").arg(c.table, c.field, row.value(0).toString());
            EXPECT_EQ(English().catalog.value(entry), row.value(1).toString()) << entry.toStdString();
        }
    // A mounting's Name1 is its designation, matched against the models' TYPE_INST and used
    // as a column suffix: the same text in every language.
    const auto mountings = db.rows("SELECT CodeNumber, Name1 FROM CircMast WHERE CodeNumber LIKE 'B%'");
    EXPECT_FALSE(mountings.isEmpty());
    for (const QString &name : kLanguages)
        for (const QVariantList &row : mountings)
            EXPECT_EQ((*files)[name].catalog.value("CircMast|Name1" + row.value(0).toString()), row.value(1).toString())
                << name.toStdString();
    // Temperatures are written with the degree sign and C, which every font has.
    for (const QString &name : kLanguages) {
        const LanguageFile &f = (*files)[name];
        QStringList texts = f.catalog.values() + f.formItems.values();
        for (const QStringList &lines : f.messages)
            texts += lines;
        for (const QString &text : texts)
            EXPECT_FALSE(text.contains(QChar(0x2103))) << name.toStdString() << ": " << text.toStdString();
    }
}

// The choices a screen lists side by side never read the same: the circuit
// elements of one kind (cylinder, speed controller, quick exhaust...) differ in
// their texts, the valve kinds of one mounting differ within the part of the
// text a valve list shows, and no list text repeats an entry.
TEST_F(LanguageFiles, ChoicesOfOneListReadDifferently)
{
    static const QRegularExpression element("^CircMast\\|Name([123])([A-Z])(\\d+)$");
    constexpr int kShownChars = 24;   // what the valve lists show of a text
    for (const QString &name : kLanguages) {
        SCOPED_TRACE(name.toStdString());
        const LanguageFile &f = (*files)[name];
        QMap<QString, QMap<QString, QString>> rows;   // letter+number -> column -> text
        for (auto it = f.catalog.cbegin(); it != f.catalog.cend(); ++it)
            if (const auto m = element.match(it.key()); m.hasMatch())
                rows[m.captured(2) + m.captured(3)][m.captured(1)] = it.value();
        QMap<QString, QStringList> lists;   // a list -> its choices as shown
        for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
            const QMap<QString, QString> &r = it.value();
            if (it.key().startsWith('V'))
                lists["valves of " + r.value("1")] << r.value("2").left(kShownChars);
            else
                lists[it.key().left(1)] << r.value("1") + " | " + r.value("2") + " | " + r.value("3");
        }
        for (const QString &key : f.catalogLists)
            lists[key] = f.catalog.value(key).split('\n');
        EXPECT_GT(lists.size(), 8);
        for (auto it = lists.cbegin(); it != lists.cend(); ++it)
            for (const QString &choice : it.value())
                EXPECT_EQ(it.value().count(choice), 1) << it.key().toStdString() << ": " << choice.toStdString();
    }
    // German names its three-position valves apart, as the wizard's list shows them.
    const LanguageFile &german = (*files)["German"];
    EXPECT_NE(german.catalog.value("CircMast|Name2V03").left(kShownChars),
              german.catalog.value("CircMast|Name2V04").left(kShownChars));
}

// A screen text that reads as in English is translated, except names that are
// the same in German (units, codes, loan words).
TEST_F(LanguageFiles, GermanScreenTextsAreTranslated)
{
    const QSet<QString> same = {"Version", "Version:", "Port:", "Name", "Parameter", "Parameter:", "Standard",
                                "Information", "Crv", "Radius r", "Torus", "s/90deg", "Fsa", "Fsb", "P min",
                                "P max", "t min", "t max", "Min", "Max", "Universal"};
    const LanguageFile &german = (*files)["German"];
    static const QRegularExpression word("[A-Za-z]{3}");
    auto check = [&](const QMap<QString, QString> &englishTexts, const QMap<QString, QString> &germanTexts) {
        for (auto it = englishTexts.cbegin(); it != englishTexts.cend(); ++it) {
            const QString &text = it.value();
            if (it.key().startsWith("UnitCategory|") || !text.contains(word) || same.contains(text) ||
                it.key().startsWith("CircMast|Name1B"))
                continue;
            EXPECT_NE(germanTexts.value(it.key()), text) << it.key().toStdString();
        }
    };
    check(English().formItems, german.formItems);
    check(English().catalog, german.catalog);
    EXPECT_EQ(german.formItems.value("Component1100|1123|Caption"), "Verschraubung 1");
}

} // namespace
