// The built catalogue has every table and column the program uses, and its pictures.

#include "test_CatalogDb.h"

#include <QImage>
#include <QRegularExpression>
#include <QTextStream>

#include <map>

namespace {

// table -> columns, read from tests/data/catalogue_columns.txt with its placeholders expanded
std::map<QString, QStringList> ListedColumns()
{
    // Lines that repeat a table add to its columns, since names are appended to the entry; a line
    // without any items creates no entry.
    std::map<QString, QStringList> out;
    QFile file(QStringLiteral(CRV_TEST_DATA_DIR "/catalogue_columns.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ADD_FAILURE() << "cannot read " << file.fileName().toStdString();
        return out;
    }
    // Matches a numeric range in braces: an item such as COL{1-3} captures 1 and 3 and becomes
    // COL1, COL2 and COL3, both ends included.
    const QRegularExpression range(QStringLiteral("\\{(\\d+)-(\\d+)\\}"));
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QString table = line.section(':', 0, 0).trimmed();
        for (QString item : line.section(':', 1).split(',', Qt::SkipEmptyParts)) {
            item = item.trimmed();
            // An item without a placeholder stays as its own single name. The branches below
            // exclude each other, so one item gets one kind of expansion.
            QStringList names{item};
            if (item == "{REGIONS}")
                names = CatalogRegions();
            else if (item.contains("{LANG}")) {
                names.clear();
                for (const QString &l : CatalogLanguages())
                    names << QString(item).replace("{LANG}", l);
            } else if (const auto m = range.match(item); m.hasMatch()) {
                names.clear();
                for (int i = m.captured(1).toInt(); i <= m.captured(2).toInt(); ++i)
                    names << QString(item).replace(m.captured(0), QString::number(i));
            }
            out[table] << names;
        }
    }
    return out;
}

// SQLite ignores case in table and column names, so a difference in case alone must not count as
// missing.
bool ContainsNoCase(const QStringList &list, const QString &name)
{
    return list.contains(name, Qt::CaseInsensitive);
}

} // namespace

TEST(CatalogSchema, EveryListedTableAndColumnExists)
{
    CatalogDb db;
    ASSERT_TRUE(db.isOpen()) << "the build did not make " << CatalogDb::Path().toStdString();
    const auto listed = ListedColumns();
    // Without this lower bound, a truncated list file would leave the loop little to check and the
    // test would still pass.
    ASSERT_GE(listed.size(), 19u);
    const QStringList tables = db.tables();
    QStringList missing;
    for (const auto &[table, columns] : listed) {
        if (!ContainsNoCase(tables, table)) {
            missing << table;
            // A missing table is reported once by its name, not again for each of its columns.
            continue;
        }
        const QStringList present = db.columnsOf(table);
        for (const QString &c : columns)
            if (!ContainsNoCase(present, c))
                missing << table + "." + c;
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
}

// A mounting's Name1 is "<designation>-<suffix>" in every language, and the cylinder table has the
// extra-length column of that suffix; cylinder rows name their mountings by Name1.
TEST(CatalogSchema, MountingNamesMatchTheirLengthColumnsAndTheCylinders)
{
    CatalogDb db;
    ASSERT_TRUE(db.isOpen());
    const QStringList cylinderColumns = db.columnsOf("M_CYLINDER");
    QStringList mountNames;
    for (const auto &row : db.rows("SELECT * FROM CircMast WHERE CodeNumber LIKE 'B%' ORDER BY CodeNumber")) {
        // SELECT * makes this depend on the column order of CircMast: position 0 is used as the
        // CodeNumber below and position 1 as Name1.
        const QString name1 = row.value(1).toString();
        ASSERT_TRUE(name1.contains('-')) << name1.toStdString();
        // The suffix is everything after the first hyphen, so a Name1 of AB-CD needs the column
        // LENGTH_TYPEINST_CD.
        EXPECT_TRUE(ContainsNoCase(cylinderColumns, "LENGTH_TYPEINST_" + name1.section('-', 1)))
            << name1.toStdString();
        for (const QString &l : CatalogLanguages())
            EXPECT_EQ(db.value(QString("SELECT Name1_%1 FROM CircMast WHERE CodeNumber='%2'")
                                   .arg(l, row.value(0).toString()))
                          .toString(),
                      name1);
        mountNames << name1.toUpper();
    }
    // Guards the membership checks below against a catalogue that yields too few mountings.
    ASSERT_GE(mountNames.size(), 8);
    // TYPE_INST holds a comma-separated list, and each item is trimmed and upper-cased to match
    // the stored names. An empty value still splits into one empty item, which fails because every
    // stored name contains a hyphen.
    for (const auto &row : db.rows("SELECT DISTINCT TYPE_INST FROM M_CYLINDER"))
        for (const QString &item : row.value(0).toString().split(','))
            EXPECT_TRUE(mountNames.contains(item.trimmed().toUpper())) << item.toStdString();
}

TEST(CatalogSchema, EveryPictureIsAJpegImage)
{
    CatalogDb db;
    ASSERT_TRUE(db.isOpen());
    const QStringList pictures{"SeriesMst.SeriesPict", "CirPicture.JISPicture", "NaviPict.Use_Pict",
                               "MomentMst.Moment_Image", "CollisionChd.IMAGEPIC_1", "CollisionChd.IMAGEPIC_2",
                               "CollisionChd.IMAGEPIC_3", "M_SHK_AVSDRW.Model_Draw"};
    for (const QString &p : pictures) {
        const QString table = p.section('.', 0, 0), column = p.section('.', 1);
        const auto rows = db.rows(QString("SELECT %1 FROM %2").arg(column, table));
        // An empty table would skip the loop below and pass unnoticed, so at least one row is
        // required.
        ASSERT_FALSE(rows.isEmpty()) << p.toStdString();
        for (const auto &row : rows) {
            const QByteArray bytes = row.value(0).toByteArray();
            // FF D8 is the marker that starts a JPEG stream. A NULL picture converts to an empty
            // byte array and fails here too.
            ASSERT_TRUE(bytes.startsWith("\xFF\xD8")) << p.toStdString() << " holds no JPEG";
            // Decoding goes beyond the two-byte marker: data that starts correctly but cannot be
            // decoded gives a null image.
            const QImage image = QImage::fromData(bytes, "JPG");
            EXPECT_FALSE(image.isNull()) << p.toStdString();
        }
    }
    // every circuit code has its picture, and so have the mirrored cylinder symbols of the drawings
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM CircMast WHERE CodeNumber NOT IN (SELECT CodeNumber FROM CirPicture)"), 0);
    // This counts rows, not distinct codes, so a second picture row for one of the three codes
    // would also fail.
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM CirPicture WHERE CodeNumber IN ('C001','C002','C003')"), 3);
}
