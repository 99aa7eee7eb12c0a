// Model rows that a calculation cannot use are taken out of every catalogue
// answer and named once per opening; a missing model table is named once.
#include "CtrlFixture.h"
#include "UDMComm.h"
#include "UMessageText.h"
#include "UWrapCOMDM_ICOM.h"
#include "UXMLLan.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <memory>

namespace {

// A catalogue of two model tables (no tube table) and one constants table,
// with one row for each way a number can be unusable.
const char *const kCatalogueRowsSql[] = {
    "CREATE TABLE M_CYLINDER (ID INTEGER PRIMARY KEY, M_Name TEXT, SIZE_TUBE REAL, WEIGHT_PSTN REAL,"
    " CUSHION_ENERGY REAL, MIN_TEMP REAL)",
    "INSERT INTO M_CYLINDER VALUES (1, 'CY-OK', 40, 0.2, 1.5, -10)",
    "INSERT INTO M_CYLINDER VALUES (2, 'CY-EMPTY', NULL, 0.2, 1.5, 0)",
    "INSERT INTO M_CYLINDER VALUES (3, 'CY-TEXT', 40, 0.2, 'plenty', 0)",
    "INSERT INTO M_CYLINDER VALUES (4, 'CY-NEGATIVE', 40, -0.1, 1.5, 0)",
    "INSERT INTO M_CYLINDER VALUES (5, 'CY-INFINITE', 40, 0.2, 9e999, 0)",
    "INSERT INTO M_CYLINDER VALUES (6, 'CY-COLD', 40, 0.2, 1.5, 'cold')",
    "CREATE TABLE M_SHK_AVS (ID INTEGER PRIMARY KEY, M_Name TEXT, AVS_STROKE REAL, COE_A1 REAL)",
    "INSERT INTO M_SHK_AVS VALUES (1, 'AB-OK', 10, -0.5)",
    "INSERT INTO M_SHK_AVS VALUES (2, 'AB-NEGATIVE', -10, 0.5)",
    "CREATE TABLE M_Calcbasepara (ID INTEGER PRIMARY KEY, SIZE_TUBE REAL)",
    "INSERT INTO M_Calcbasepara VALUES (1, -1)",
};

class CatalogueRows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("catalogue-rows"));
            db.setDatabaseName(folder.Path("Data/VEKData.db"));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            for (const char *sql : kCatalogueRowsSql)
                ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << sql;
        }
        QSqlDatabase::removeDatabase(QStringLiteral("catalogue-rows"));
        lan = std::make_unique<TXMLLan>(folder.Path("Language/English.xml"));
        lan->InstallMessageTexts();
        Open();
    }
    void TearDown() override { SetMessageTextProvider(nullptr); }

    void Open()
    {
        int login = 0, proxy = 0;
        QString language, password, user, port, address;
        ASSERT_TRUE(gateway.Connect(false, QString(), login, proxy, language, password, user, port, address));
    }
    QStringList Column(const TDataPacket &p, int column) const
    {
        QStringList values;
        for (const auto &row : p.Rows)
            values << row.value(column).toString();
        return values;
    }
    static QString Row(const char *table, const char *model, const char *column)
    {
        return MessageText(QStringLiteral("MSGCATALOGUEROW"))
            .arg(QLatin1String(table), QLatin1String(model), QLatin1String(column));
    }

    ProgramFolder folder{false};
    MessageCapture messages;
    std::unique_ptr<TXMLLan> lan;
    TWrapVEKCOM_DML gateway;
};

} // namespace

TEST_F(CatalogueRows, UnusableModelRowsAreTakenOutAndNamedOnce)
{
    ASSERT_TRUE(MessageText(QStringLiteral("MSGCATALOGUEROW")).contains(QLatin1String("%3")));
    const QStringList named{
        Row("M_CYLINDER", "CY-EMPTY", "SIZE_TUBE"),
        Row("M_CYLINDER", "CY-TEXT", "CUSHION_ENERGY"),
        Row("M_CYLINDER", "CY-NEGATIVE", "WEIGHT_PSTN"),
        Row("M_CYLINDER", "CY-INFINITE", "CUSHION_ENERGY"),
        Row("M_CYLINDER", "CY-COLD", "MIN_TEMP"),
    };
    const QString all = QStringLiteral("SELECT * FROM M_CYLINDER ORDER BY ID");
    // A temperature below zero is a number a calculation uses.
    EXPECT_EQ(Column(gateway.QueryData(all), 1), QStringList{"CY-OK"});
    EXPECT_EQ(messages.Messages, named);

    // Asked again, in part, or by ID only: the rows stay out, nobody is
    // named twice.
    EXPECT_EQ(Column(gateway.QueryData(all), 1), QStringList{"CY-OK"});
    EXPECT_TRUE(gateway.QueryData(QStringLiteral("SELECT ID, SIZE_TUBE FROM M_CYLINDER WHERE ID=?"), {2}).Rows.isEmpty());
    EXPECT_EQ(Column(gateway.QueryData(QStringLiteral("select a.id, a.weight_pstn from m_cylinder a order by a.id")), 0),
              (QStringList{"1", "2", "3", "5", "6"}));
    EXPECT_EQ(messages.Messages, named);

    // A row that the first answer did not hold whole is named by the name
    // the catalogue gives for its ID; a fitted coefficient may be negative.
    EXPECT_EQ(Column(gateway.QueryData(QStringLiteral("SELECT ID, AVS_STROKE, COE_A1 FROM M_SHK_AVS")), 0),
              QStringList{"1"});
    EXPECT_EQ(messages.Messages.mid(named.size()), QStringList{Row("M_SHK_AVS", "AB-NEGATIVE", "AVS_STROKE")});

    // Other tables, and model table names inside literals, are left alone.
    messages.Messages.clear();
    EXPECT_EQ(Column(gateway.QueryData(QStringLiteral("SELECT * FROM M_Calcbasepara")), 1), QStringList{"-1"});
    EXPECT_EQ(Column(gateway.QueryData(QStringLiteral("SELECT SIZE_TUBE FROM M_Calcbasepara WHERE 'M_CYLINDER' <> ''")), 0),
              QStringList{"-1"});
    EXPECT_TRUE(messages.Messages.isEmpty());

    // The next opening of the catalogue names them again.
    Open();
    EXPECT_EQ(Column(gateway.QueryData(all), 1), QStringList{"CY-OK"});
    EXPECT_EQ(messages.Messages, named);
}

// The service sends its numbers as the packet's types say; a text column
// is read in the C locale.
TEST_F(CatalogueRows, ServiceTextsAreReadAsNumbers)
{
    TDataPacket p;
    p.Fields = {{"M_Name", 'S'}, {"AVS_STROKE", 'S'}};
    p.Rows = {{QString("AB-1"), QString("12.5")}, {QString("AB-2"), QString("12,5")}, {QString("AB-3"), QVariant()}};
    const QList<TUnusableRow> refused = RefuseUnusableRows(QStringLiteral("SELECT M_Name, AVS_STROKE FROM M_SHK_AVS"), p);
    EXPECT_EQ(Column(p, 0), QStringList{"AB-1"});
    ASSERT_EQ(refused.size(), 2);
    EXPECT_EQ(refused[0].Model, "AB-2");
    EXPECT_EQ(refused[1].Model, "AB-3");
    EXPECT_EQ(refused[1].Column, "AVS_STROKE");
    EXPECT_EQ(refused[1].Table, "M_SHK_AVS");
}

// SQLite keeps a text that it cannot read as a number in a number column:
// the packet holds no value there, never 0.
TEST_F(CatalogueRows, TextInANumberColumnIsNoValue)
{
    const TDataPacket p = gateway.DataModule()->QueryDataPacket(
        QStringLiteral("SELECT CUSHION_ENERGY, MIN_TEMP FROM M_CYLINDER WHERE ID IN (3, 6) ORDER BY ID"));
    ASSERT_EQ(p.Rows.size(), 2);
    EXPECT_EQ(p.Fields[0].Type, 'F');
    EXPECT_TRUE(p.Rows[0][0].isNull());
    EXPECT_DOUBLE_EQ(p.Rows[0][1].toDouble(), 0.0);
    EXPECT_FALSE(p.Rows[1][0].isNull());
    EXPECT_TRUE(p.Rows[1][1].isNull());
}

TEST_F(CatalogueRows, MissingModelTableIsNamedOnce)
{
    const QStringList named{MessageText(QStringLiteral("MSGCATALOGUETABLE")).arg(QStringLiteral("M_TUBE"))};
    ASSERT_NE(named[0], QStringLiteral("MSGCATALOGUETABLE"));
    EXPECT_TRUE(gateway.QueryData(QStringLiteral("SELECT * FROM M_TUBE WHERE ID=?"), {1}).IsEmpty());
    EXPECT_TRUE(gateway.QueryData(QStringLiteral("SELECT DIAMETER_IN FROM M_TUBE")).IsEmpty());
    EXPECT_EQ(messages.Messages, named);

    // A failing query on a table that is there, or on a table of another
    // kind, names no table.
    EXPECT_TRUE(gateway.QueryData(QStringLiteral("SELECT NO_SUCH_COLUMN FROM M_CYLINDER")).IsEmpty());
    EXPECT_TRUE(gateway.QueryData(QStringLiteral("SELECT * FROM SeriesMst")).IsEmpty());
    EXPECT_EQ(messages.Messages, named);

    Open();
    EXPECT_TRUE(gateway.QueryData(QStringLiteral("SELECT * FROM M_CYLINDER A, M_TUBE B WHERE A.ID = B.ID")).IsEmpty());
    EXPECT_EQ(messages.Messages, named + named);
}
