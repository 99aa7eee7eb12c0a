// Sanity of the demo catalogue: figures in range, references resolved, and rows enough for the
// screens' main roads in every market region.

#include "test_CatalogDb.h"

#include <QSet>

#include <map>

namespace {

const QStringList ComponentTables{"M_CYLINDER", "M_VALVE", "M_MANIHOLD", "M_SPECON", "M_SIL",
                                  "M_TUBE", "M_JOINT", "M_SHK_AVS", "M_ROTATECYL"};

class CatalogData : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(db.isOpen()) << "the build did not make " << CatalogDb::Path().toStdString(); }
    int count(const QString &sql) const { return db.count(sql); }
    CatalogDb db;
};

} // namespace

TEST_F(CatalogData, CylindersHaveConsistentFigures)
{
    // every column of every cylinder is filled
    QStringList conditions;
    for (const QString &c : db.columnsOf("M_CYLINDER"))
        conditions << c + " IS NULL";
    EXPECT_EQ(count("SELECT COUNT(*) FROM M_CYLINDER WHERE " + conditions.join(" OR ")), 0);

    EXPECT_EQ(count("SELECT COUNT(*) FROM M_CYLINDER WHERE SIZE_TUBE <= SIZE_ROD OR SIZE_ROD < 0"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM M_CYLINDER WHERE AREA_HEAD_IN <= 0 OR AREA_ROD_IN <= 0 "
                    "OR AREA_HEAD <= 0 OR AREA_ROD <= 0 OR AREA_ENDHEAD <= 0 OR AREA_ENDROD <= 0"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM M_CYLINDER WHERE MIN_PRESS >= MAX_PRESS OR MIN_TEMP >= MAX_TEMP "
                    "OR MIN_PSTN_SPD >= MAX_PSTN_SPD OR MAX_STROKE <= 0 OR FRIC2_STA > FRIC1_STA"), 0);
    // springs only in single acting cylinders, and they push harder when compressed
    EXPECT_EQ(count("SELECT COUNT(*) FROM M_CYLINDER WHERE SINGLE_DOUBLE IN (1,2) AND (LOAD_INST<>0 OR CONST_SPRING<>0)"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM M_CYLINDER WHERE SINGLE_DOUBLE IN (3,4) AND NOT (0 < LOAD_INST AND LOAD_INST < CONST_SPRING)"), 0);
    // an air cushion has its rings inside the bore and around the rod
    EXPECT_EQ(count("SELECT COUNT(*) FROM M_CYLINDER WHERE AIRCUSHION <> 0 AND NOT (0 < DIAMETER_RING_H AND "
                    "DIAMETER_RING_H < SIZE_TUBE AND SIZE_ROD < DIAMETER_RING_R AND DIAMETER_RING_R < SIZE_TUBE AND "
                    "LENGTH_CUSHION_H > 0 AND LENGTH_CUSHION_R > 0 AND AREA_CUSHION > 0 AND CUSHION_TYPE > 0)"), 0);
    // the calculation tells a second chamber by AREA_CHO_ROD read as a whole number
    EXPECT_EQ(count("SELECT COUNT(*) FROM M_CYLINDER WHERE (IS_DUAL = 1) <> (CAST(AREA_CHO_ROD AS INTEGER) <> 0)"), 0);
    // moving-table cylinders (C05) take their masses from the moving-part columns
    EXPECT_EQ(count("SELECT COUNT(*) FROM M_CYLINDER WHERE (CLASS_DB = 2) <> (ID_CIRCUIT = 'C05')"), 0);
    // cushion kinds: 0 not offered, 1 energy, 2 energy with speed and mass limits
    for (const QString &k : QStringList{"STANDARD", "RUBBER", "METAL", "CUSHION", "SHOCK_LOW", "SHOCK_HIGH"})
        EXPECT_EQ(count(QString("SELECT COUNT(*) FROM M_CYLINDER WHERE %1_TYPE NOT IN (0,1,2) OR "
                                "(%1_TYPE <> 0 AND (%1_ENERGY <= 0 OR %1_SPEED <= 0 OR %1_MASS <= 0))").arg(k)), 0)
            << k.toStdString();
}

// Within a series, a cylinder type, a cushion and a port type, the bores come in ascending order.
TEST_F(CatalogData, CylinderSeriesHaveAscendingBores)
{
    std::map<QString, double> last;
    for (const auto &r : db.rows("SELECT SeriesID, ID_CIRCUIT, AIRCUSHION, TYPE_HEADPORT, SIZE_TUBE FROM M_CYLINDER ORDER BY ID")) {
        const QString group = QStringList{r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString()}.join('/');
        const double bore = r[4].toDouble();
        if (last.count(group)) {
            EXPECT_GT(bore, last[group]) << group.toStdString();
        }
        last[group] = bore;
    }
    EXPECT_GE(count("SELECT COUNT(DISTINCT SeriesID) FROM M_CYLINDER"), 4);
    for (const QString &code : QStringList{"C01", "C02", "C03", "C04", "C05", "C06"})
        EXPECT_GT(count(QString("SELECT COUNT(*) FROM M_CYLINDER WHERE ID_CIRCUIT='%1'").arg(code)), 0) << code.toStdString();
    EXPECT_EQ(count("SELECT MIN(SIZE_TUBE) FROM M_CYLINDER"), 10);
    EXPECT_EQ(count("SELECT MAX(SIZE_TUBE) FROM M_CYLINDER"), 100);
    EXPECT_GT(count("SELECT COUNT(*) FROM M_CYLINDER WHERE AIRCUSHION = 0 AND SINGLE_DOUBLE = 1"), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM M_CYLINDER WHERE AIRCUSHION <> 0 AND SINGLE_DOUBLE = 1"), 0);
}

// Every critical pressure ratio lies strictly between 0 and 1, every flow path of a part conducts.
TEST_F(CatalogData, RatiosAndConductancesAreInRange)
{
    for (const QString &table : ComponentTables)
        for (const QString &c : db.columnsOf(table))
            if (c.contains("RATIO", Qt::CaseInsensitive) || c.compare("RATION", Qt::CaseInsensitive) == 0) {
                EXPECT_EQ(count(QString("SELECT COUNT(*) FROM %1 WHERE NOT (%2 > 0 AND %2 < 1)").arg(table, c)), 0)
                    << (table + "." + c).toStdString();
            }
    EXPECT_EQ(count("SELECT COUNT(*) FROM M_VALVE WHERE AREA_PA <= 0 OR AREA_AEA <= 0 OR REPLYTIME <= 0 "
                    "OR AREA_SIL_AEA < 0 OR MIN_PRESS_IN >= MAX_PRESS_IN"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM M_SPECON WHERE CLASS_DB = 1 AND (AREA_FREE <= 0 OR AREA_CONTROL <= 0)"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM M_SPECON WHERE CLASS_DB = 2 AND (AREA_IN_OUT <= 0 OR AREA_OUT_EXH <= 0)"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM M_SPECON WHERE CLASS_DB NOT IN (1,2) OR POSITION_NUM NOT IN (1,2,3) "
                    "OR TYPE_CONTROL NOT IN (0,1,2,3) OR (CLASS_DB = 1) <> (ID_CIRCUIT LIKE 'S%')"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM M_SIL WHERE AREA <= 0"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM M_MANIHOLD WHERE MANI_AREA <= 0 OR MANI_EXH_AREA <= 0 OR MANI_BASEVOL <= 0"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM M_JOINT WHERE AREA_NYLON <= 0 AND AREA_URETHANE <= 0"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM M_TUBE WHERE NOT (0 < DIAMETER_IN AND DIAMETER_IN < DIAMETER_OUT)"), 0);
}

TEST_F(CatalogData, ReferencesResolve)
{
    for (const QString &table : ComponentTables) {
        const QString key = table == "M_ROTATECYL" ? "SERIES_ID" : "SeriesID";
        EXPECT_EQ(count(QString("SELECT COUNT(*) FROM %1 WHERE %2 NOT IN (SELECT UniID FROM SeriesMst)").arg(table, key)), 0)
            << table.toStdString();
    }
    for (const QString &table : QStringList{"M_CYLINDER", "M_VALVE", "M_SPECON"})
        EXPECT_EQ(count(QString("SELECT COUNT(*) FROM %1 WHERE ID_CIRCUIT NOT IN (SELECT CodeNumber FROM CircMast)").arg(table)), 0)
            << table.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM M_VALVE A WHERE A.ID_MANIFOLD <> 0 AND NOT EXISTS "
                    "(SELECT 1 FROM M_MANIHOLD B WHERE B.ID = A.ID_MANIFOLD AND B.M_Name1 = A.LOD_MANIFOLD)"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM M_VALVE WHERE ID_MANIFOLD = 0 AND LOD_MANIFOLD <> ''"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM M_SHK_AVS WHERE ID NOT IN (SELECT Avs_Id FROM M_SHK_AVSDRW)"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM M_SHK_AVSDRW WHERE Avs_Id NOT IN (SELECT ID FROM M_SHK_AVS)"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SeriesMst WHERE SeriesMst IN "
                    "(SELECT SeriesMst FROM SeriesMst GROUP BY SeriesMst HAVING COUNT(*) > 1)"), 0);
    const QStringList tables = db.tables();
    for (const QString &t : db.column("SELECT ModelName FROM Version"))
        EXPECT_TRUE(tables.contains(t, Qt::CaseInsensitive)) << t.toStdString();
    // circuit codes of the screens; in CodeNumber order the first cylinder entry is C01
    const QStringList codes = db.column("SELECT CodeNumber FROM CircMast ORDER BY CodeNumber");
    for (const QString &c : QStringList{"C01", "C07", "S01", "S08", "K01", "K05", "R01", "R04", "V01", "V24", "B01", "J02"})
        EXPECT_TRUE(codes.contains(c)) << c.toStdString();
    EXPECT_EQ(db.column("SELECT CodeNumber FROM CircMast WHERE CodeNumber LIKE 'C%' ORDER BY CodeNumber").first(), "C01");
    for (int n = 1; n <= 20; ++n)
        EXPECT_GT(count(QString("SELECT COUNT(*) FROM M_VALVE WHERE ID_CIRCUIT='V%1'").arg(n, 2, 10, QChar('0'))), 0) << n;
}

TEST_F(CatalogData, RegionFlagsAndSeriesOrder)
{
    for (const QString &table : ComponentTables) {
        if (!db.columnsOf(table).contains("ASIA", Qt::CaseInsensitive))
            continue;
        for (const QString &r : CatalogRegions()) {
            EXPECT_EQ(count(QString("SELECT COUNT(*) FROM %1 WHERE %2 NOT IN (0,1)").arg(table, r)), 0)
                << (table + "." + r).toStdString();
            // a part sold in a region belongs to a series listed there
            const QString key = table == "M_ROTATECYL" ? "SERIES_ID" : "SeriesID";
            EXPECT_EQ(count(QString("SELECT COUNT(*) FROM %1 A JOIN SeriesMst B ON B.UniID = A.%3 "
                                    "WHERE A.%2 = 1 AND B.%2 <= 0").arg(table, r, key)), 0)
                << (table + "." + r).toStdString();
        }
    }
    for (const QString &r : CatalogRegions())
        EXPECT_EQ(count(QString("SELECT COUNT(*) FROM SeriesMst WHERE %1 < 0").arg(r)), 0);
}

// Rows that the main road of each screen needs, in every market region: the circuit the wizard
// opens with (C03, S03 at the cylinder, K01, V01), a silencer for every valve exhaust port, a
// fitting for every threaded port, the shock absorber and rotary screens.
TEST_F(CatalogData, EveryRegionServesTheMainRoads)
{
    for (const QString &r : CatalogRegions()) {
        const std::string region = r.toStdString();
        EXPECT_GT(count("SELECT COUNT(*) FROM M_CYLINDER WHERE " + r + "=1 AND ID_CIRCUIT=\"C03\" AND MAX_STROKE>=100 "
                        "AND MIN_PSTN_SPD<=200 AND MAX_PSTN_SPD>=200 AND MIN_PRESS<=0.5 AND MAX_PRESS>=0.5 "
                        "AND MIN_TEMP<=20 AND MAX_TEMP>=20 AND SIZE_TUBE>=32"), 0) << region;
        EXPECT_GT(count("SELECT COUNT(*) FROM M_VALVE WHERE " + r + "=1 AND ID_CIRCUIT=\"V01\" AND MIN_PRESS_IN<=0.5 "
                        "AND MAX_PRESS_IN>=0.5 AND MIN_TEMP<=20 AND MAX_TEMP>=20"), 0) << region;
        EXPECT_GT(count("SELECT COUNT(*) FROM M_SPECON WHERE ATTACH_RESTVALVE = 0 AND " + r + "=1 AND "
                        "(TYPE_CONTROL = 0 OR TYPE_CONTROL = 2) AND (POSITION_NUM = 2 OR POSITION_NUM = 3) AND "
                        "(ID_CIRCUIT = 'S03' OR ID_CIRCUIT='S05') AND MIN_PRESS<=0.5 AND MAX_PRESS>=0.5"), 0) << region;
        EXPECT_GT(count("SELECT COUNT(*) FROM M_SPECON WHERE " + r + "=1 AND (ID_CIRCUIT = 'K02' OR ID_CIRCUIT = 'K03') "
                        "AND TYPE_DIAMETER_IN <> 'F' AND TYPE_DIAMETER_OUT <> 'F'"), 0) << region;
        EXPECT_GT(count("SELECT COUNT(*) FROM M_TUBE WHERE " + r + "=1 AND MAX_PRESS>=0.5 AND CLASS_ID<=1"), 0) << region;
        EXPECT_GT(count("SELECT COUNT(*) FROM M_JOINT WHERE AREA_NYLON > 0 AND " + r + "=1 AND MAX_PRESS>=0.5"), 0) << region;
        EXPECT_GT(count("SELECT COUNT(*) FROM M_SHK_AVS WHERE SERIESID='S1-000001' AND " + r + "=1 AND MAX_USE_FREQ>=10 "
                        "AND MIN_AVS_SPD<=1 AND MAX_AVS_SPD>=1"), 0) << region;
        EXPECT_GT(count("SELECT COUNT(*) FROM M_ROTATECYL A INNER JOIN SeriesMst B ON B.UniID = A.SERIES_ID "
                        "WHERE A.D_MODEL=1 AND B." + r + ">0"), 0) << region;

        // a silencer for every exhaust port of a valve that the selection can take
        const auto ports = db.rows("SELECT DISTINCT TYPE_DIAMETER_EA, DIAMETER_EA FROM M_VALVE WHERE " + r +
                                   "=1 AND CAST(AREA_SIL_AEA AS INTEGER) = 0 AND TYPE_DIAMETER_EA <> ''");
        for (const auto &p : ports) {
            QString type = p[0].toString();
            type = type == "C" ? "F" : type == "RC" ? "R" : type;
            EXPECT_GT(count(QString("SELECT COUNT(*) FROM M_SIL WHERE TYPE_DIAMETER='%1' AND DIAMETER=%2 AND %3=1")
                                .arg(type, p[1].toString(), r)), 0)
                << region << " " << type.toStdString() << " " << p[1].toString().toStdString();
        }
        // optimal size priority: speed controllers threaded on both sides in the region's port type
        const QString portType = QStringList{"RC", "G", "RC", "NPT"}.at(CatalogRegions().indexOf(r));
        EXPECT_GT(count(QString("SELECT COUNT(*) FROM M_SPECON WHERE %1=1 AND CLASS_DB=1 AND ATTACH_RESTVALVE=0 AND "
                                "(TYPE_DIAMETER_IN='%2' OR TYPE_DIAMETER_IN=\"M\") AND "
                                "(TYPE_DIAMETER_OUT='%2' OR TYPE_DIAMETER_OUT=\"M\") AND TYPE_CONTROL=2").arg(r, portType)), 0)
            << region;
        // a fitting (or a universal one) for every threaded port of the cylinders and valves and for
        // the threaded tube side of the speed controllers and quick-exhaust valves
        const auto threaded = db.rows("SELECT TYPE_HEADPORT, SIZE_HEADPORT FROM M_CYLINDER WHERE " + r + "=1 UNION "
                                      "SELECT TYPE_DIAMETER_A, DIAMETER_A FROM M_VALVE WHERE " + r + "=1 UNION "
                                      "SELECT TYPE_DIAMETER_IN, DIAMETER_IN FROM M_SPECON WHERE " + r + "=1");
        for (const auto &p : threaded) {
            QString type = p[0].toString();
            if (type == "C" || type == "F")
                continue;
            type = type == "RC" ? "R" : type;
            EXPECT_GT(count(QString("SELECT COUNT(*) FROM M_JOINT WHERE JOINT_TYPE=0 AND DIAMETER=%1 AND %2=1 AND "
                                    "(DIAMETER_TYPE='%3' OR DIAMETER_TYPE='U')").arg(p[1].toString(), r, type)), 0)
                << region << " " << type.toStdString() << " " << p[1].toString().toStdString();
        }
    }
    // nylon and urethane tubes from 4 to 12 mm
    for (int od : {4, 6, 8, 10, 12})
        EXPECT_EQ(count(QString("SELECT COUNT(DISTINCT CLASS_ID) FROM M_TUBE WHERE DIAMETER_OUT=%1 AND CLASS_ID<=1").arg(od)), 2) << od;
}

TEST_F(CatalogData, AbsorbersAndRotaryActuatorsAreComplete)
{
    EXPECT_GE(count("SELECT COUNT(*) FROM M_SHK_AVS"), 10);
    EXPECT_GE(count("SELECT COUNT(DISTINCT SeriesID) FROM M_SHK_AVS"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SeriesMst WHERE UniID LIKE 'S%' AND SeriesDir=1 AND ParentID<>'ABSORBER'"), 0);
    // the first speed range starts at the slowest speed, and each used range carries an energy law
    EXPECT_EQ(count("SELECT COUNT(*) FROM M_SHK_AVS WHERE MIN_SPD1 <> MIN_AVS_SPD OR MAX_SPD1 <= MIN_SPD1 "
                    "OR AVS_PWR1 <= 0 OR COE_K1 <= 0 OR COE_A1 <= 0 OR Max_Avs_Pwr <= 0 OR AVS_STROKE <= 0"), 0);
    for (int n = 2; n <= 5; ++n)
        EXPECT_EQ(count(QString("SELECT COUNT(*) FROM M_SHK_AVS WHERE MAX_SPD%1 > 0 AND (MIN_SPD%1 <> MAX_SPD%2 OR "
                                "AVS_PWR%1 <= 0 OR COE_K%1 <= 0)").arg(n).arg(n - 1)), 0) << n;

    EXPECT_GE(count("SELECT COUNT(DISTINCT SERIES_ID) FROM M_ROTATECYL"), 3);
    const QStringList cols = db.columnsOf("M_ROTATECYL");
    for (const auto &row : db.rows("SELECT * FROM M_ROTATECYL")) {
        auto at = [&](const QString &c) { return row.value(cols.indexOf(c)).toDouble(); };
        const int n = static_cast<int>(at("TR_N"));
        ASSERT_TRUE(n >= 2 && n <= 10);
        EXPECT_DOUBLE_EQ(at("TR_P1"), at("MIN_PRESS"));
        for (int k = 2; k <= n; ++k) {
            EXPECT_GT(at(QString("TR_P%1").arg(k)), at(QString("TR_P%1").arg(k - 1)));
            EXPECT_GE(at(QString("TR_T%1").arg(k)), at(QString("TR_T%1").arg(k - 1)));
        }
        EXPECT_LT(at("MIN_V"), at("MAX_V"));
        EXPECT_LT(at("MIN_ANGLE"), at("MAX_ANGLE"));
    }
}

TEST_F(CatalogData, ConstantsAndNavigationRows)
{
    ASSERT_EQ(count("SELECT COUNT(*) FROM M_Calcbasepara"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM M_Calcbasepara WHERE time_max > 0 AND dt0 > 0 AND dt_min > 0 AND "
                    "dt_min <= dt0 AND dt0 <= dt_max AND K_time >= 1 AND T_C0 > 0 AND T_C1 > 0 AND CORSE = 1 AND "
                    "TA0 > 0 AND RO0 > 0 AND Vdefort2 < Vdefort1 AND Asspi > 0 AND Aspip > 0 AND Aqspi > 0 AND "
                    "Aqpip > 0 AND Tupip > 0 AND Sizemax_c >= 0 AND nn0 >= 1"), 1);
    // navigation texts that the screens ask for by key, and condensation bands without gaps
    for (int code : {100, 110, 201, 202, 203, 204, 205, 206, 210, 211})
        EXPECT_EQ(count(QString("SELECT COUNT(*) FROM NAVITEXT WHERE Code=%1").arg(code)), 1) << code;
    for (double p : {0.0, 1e-6, 12.5, 30.0, 30.5, 69.99, 70.0, 85.0, 100.0})
        EXPECT_EQ(count(QString("SELECT COUNT(*) FROM NAVITEXT WHERE CONDITION1<=%1 AND CONDITION2>=%1").arg(p, 0, 'g', 15)), 1) << p;
    for (int id : {4, 5, 6, 10, 14, 18, 19, 21, 23, 25, 26, 35})
        EXPECT_EQ(count(QString("SELECT COUNT(*) FROM NaviPict WHERE Use_Id=%1").arg(id)), 1) << id;
    // the load shapes of the moment dialog
    const QStringList cases = db.column("SELECT Moment_Id FROM MomentMst ORDER BY Moment_Id");
    EXPECT_EQ(cases.join(','), "100,101,200,201,202,300,301,302,303,400,401,500,501,600,601,700,800,801,900,901,1000,1001,1100,1200");
    EXPECT_EQ(count("SELECT COUNT(DISTINCT UserSort_No) FROM MomentMst"), 24);
    // impact cases: five impacts, the rotating one without a given thrust
    EXPECT_EQ(count("SELECT COUNT(DISTINCT COLLISION_ID) FROM CollisionChd"), 5);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CollisionChd WHERE COLLISION_ID=5 AND Thrust_Id=2500003"), 0);
}
