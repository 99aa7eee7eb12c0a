// The wizard on a started controller: the catalogue refresh through the
// gateway against an in-memory service that answers from its own copy of the
// catalogue.
#include "UAppPaths.h"
#include "UCommUnit.h"
#include "UDMComm.h"
#include "UFrmUpdate.h"
#include "UGolbalCtrl.h"
#include "UProxyPassword.h"
#include "UWrapCOMDM_ICOM.h"
#include "TestHttpServer.h"
#include "TestQueryOnlyService.h"
#include "TestVEKService.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Answers catalogue queries from a SQLite file; every other call fails.
struct CatalogueService final : TTestQueryOnlyService {
    QString connection;
    // Belongs to the caller and must outlive the service, which writes to it on each query.
    QStringList *log;
    CatalogueService(const QString &file, QStringList *log)
        : TTestQueryOnlyService("not served"), connection("update-service"), log(log)
    {
        // The service may be created more than once in a run, so an existing connection is reused;
        // adding the same name again would replace the one in use.
        QSqlDatabase db = QSqlDatabase::contains(connection) ? QSqlDatabase::database(connection)
                                                              : QSqlDatabase::addDatabase("QSQLITE", connection);
        db.setDatabaseName(file);
        db.open();
    }
    // Runs the received SQL unchanged on the service's own database, so the refresh is tested with
    // its real statements and not with prepared answers.
    int GetDataSetBySql(const QString &sql, TDataPacket &packet) override
    {
        *log << sql;
        QSqlQuery q(QSqlDatabase::database(connection));
        if (!q.exec(sql))
            Fail();
        packet = TDataPacket::FromQuery(q);
        return 0;
    }
};

// Changes a database before the controller opens it. The inner block ends the query and the handle
// first, since Qt wants no user left when a connection is removed.
void exec(const QString &file, const QStringList &sql)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "update-setup");
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString &s : sql)
            ASSERT_TRUE(q.exec(s)) << s.toStdString() << " " << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase("update-setup");
}

// Turns each row into one text with its cells joined by a bar, such as 1|new memo, so a whole
// result can be compared with a string list. NULL becomes an empty cell.
QStringList rows(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    QStringList out;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << q.value(i).toString();
        out << cells.join('|');
    }
    return out;
}

} // namespace

namespace {

// Runs one complete refresh, with the service either inside the process or behind a SOAP client,
// and expects the same result from both. Folders, hooks and the service factory are global, so
// they are set before the controller starts and put back at the end.
void refreshThroughTheGateway(bool overSoap)
{
    QTemporaryDir dir;
    const QString saved = ExeDir();
    QDir(dir.path()).mkpath("Data");
    QDir(dir.path()).mkpath("Language");
    // Local catalogue and service start as copies of the same file, so the differences between
    // them are just those made by the statements below.
    ASSERT_TRUE(QFile::copy(CRV_BIN_DIR "/Data/VEKData.db", dir.filePath("Data/VEKData.db")));
    ASSERT_TRUE(QFile::copy(CRV_BIN_DIR "/Data/VEKData.db", dir.filePath("service.db")));
    ASSERT_TRUE(QFile::copy(CRV_BIN_DIR "/Language/English.xml", dir.filePath("Language/English.xml")));
    SetExeDir(dir.path());
    SetProxyKeyDir(dir.filePath("keys"));

    // The user's own scheme locally; newer valves and schemes on the service.
    exec(dir.filePath("Data/VEKData.db"),
         {"INSERT INTO UnitSchemeMaster (SchemeName, Memol) VALUES ('Mine', 'user')",
          "INSERT INTO UnitSchemeDetail SELECT 3, ModelID, ItemID, UnitCategoryID, SubUnitCategoryID "
          "FROM UnitSchemeDetail WHERE SchemeID = 1"});
    // Three models are raised to version 2, which is why three are expected as outdated. Renaming
    // the valves and deleting one shows that the local table is replaced: merging would leave the
    // deleted valve behind.
    exec(dir.filePath("service.db"),
         {"UPDATE Version SET VersionID = 2 WHERE ModelName IN ('M_VALVE', 'UnitSchemeMaster', 'UnitSchemeDetail')",
          "UPDATE M_VALVE SET M_Name = M_Name || '-2'", "DELETE FROM M_VALVE WHERE ID = (SELECT MAX(ID) FROM M_VALVE)",
          "UPDATE UnitSchemeMaster SET Memol = 'new memo' WHERE SchemeID = 1"});

    TTestHttpServer server;
    ASSERT_TRUE(server.Start());
    // The date from 2000 is older than the local database, so the catalogue is refreshed row by
    // row and not overwritten by a file download.
    server.SetFile("/CrvApp/VEK_VERSION.ini",
                   "[FileVersion]\nIniFileVersion=1\n[FileInfo]\nFileCount=1\nFileName[1]=Data\\VEKData.db;2000-01-01 "
                   "00:00;Catalogue\n");
    QFile ini(dir.filePath("System.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(("[System]\nVersionInfo=0\nVEKType=0\nIniFileVersion=1\nWSDLLocation_qpw=" + server.BaseUrl()
               + "\n[VEKApplicationInfo]\nApplicationName=CrvApp\n")
                  .toUtf8());
    ini.close();

    QStringList serviceSql;
    TTestVEKService soap;
    soap.CatalogueFile = dir.filePath("service.db");
    SetVEKServiceFactory([&](const QString &, const TVEKProxySettings &proxy) -> std::unique_ptr<IVEKWebService_qpw> {
        if (overSoap)
            return CreateVEKSoapClient(soap.WsdlUrl(), proxy);
        return std::make_unique<CatalogueService>(dir.filePath("service.db"), &serviceSql);
    });
    QStringList messages;
    SetMessageDlgHook([&](const QString &m, const QString &, TMsgDlgType, TMsgDlgButtons) {
        messages << m;
        return int(mrYes);
    });
    SetInternetCheckHook([] { return true; });
    {
        // The block makes the controller end before its connections, hooks and folders are taken
        // away.
        TGolbalCtrl ctrl;
        ASSERT_TRUE(ctrl.Initialize());
        GolbalCtrl = &ctrl;
        QSqlDatabase local = ctrl.Gateway->DataModule()->ADOConnection();
        // Counted before the refresh, as the later check expects one valve fewer than this.
        const int valves = rows(local, "SELECT COUNT(*) FROM M_VALVE").value(0).toInt();
        {
            // No environment is passed, so the wizard works with the started controller through
            // GolbalCtrl, which must be set by now.
            TFrmUpdate w(nullptr);
            QTest::mouseClick(w.btnNext, Qt::LeftButton);
            QTest::mouseClick(w.btnNext, Qt::LeftButton);
            QTest::mouseClick(w.btnNext, Qt::LeftButton);
            EXPECT_EQ(w.nbMain->currentWidget()->objectName(), "Finish") << messages.join('\n').toStdString();
            EXPECT_EQ(w.Refresh.Outdated.size(), 3);
        }
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        EXPECT_EQ(ctrl.Gateway->Service(), nullptr);  // released after the refresh
        EXPECT_EQ(rows(local, "SELECT COUNT(*) FROM M_VALVE").value(0).toInt(), valves - 1);
        EXPECT_TRUE(rows(local, "SELECT M_Name FROM M_VALVE WHERE M_Name NOT LIKE '%-2'").isEmpty());
        EXPECT_EQ(rows(local, "SELECT VersionID FROM Version WHERE ModelName = 'M_VALVE'"), QStringList({"2"}));
        // Scheme 1 takes the service's memo, 2 stays as it was, and 3, unknown to the service,
        // survives although its table was refreshed.
        EXPECT_EQ(rows(local, "SELECT SchemeID, Memol FROM UnitSchemeMaster ORDER BY SchemeID"),
                  QStringList({"1|new memo", "2|Inch, pound, psi and degrees Fahrenheit", "3|user"}));
        // The user's details were copied from scheme 1, whose rows the service left alone, so
        // equal counts mean none were lost.
        EXPECT_EQ(rows(local, "SELECT COUNT(*) FROM UnitSchemeDetail WHERE SchemeID = 3"),
                  rows(local, "SELECT COUNT(*) FROM UnitSchemeDetail WHERE SchemeID = 1"));
        // Cleared while the controller still exists, so the global pointer never refers to a
        // destroyed one.
        GolbalCtrl = nullptr;
    }
    // In the SOAP run this connection was not opened here, and removing an unknown name does
    // nothing.
    QSqlDatabase::removeDatabase("update-service");
    SetVEKServiceFactory(nullptr);
    SetMessageDlgHook({});
    SetInternetCheckHook({});
    SetProxyKeyDir(QString());
    SetExeDir(saved);
    if (overSoap) {
        // Shows that the refresh really went through the SOAP service and not past it.
        EXPECT_GT(soap.Calls.size(), 5);
    }
}

} // namespace

TEST(FrmUpdateCatalogue, RefreshThroughTheGatewayKeepsUserSchemes)
{
    refreshThroughTheGateway(false);
}

TEST(FrmUpdateCatalogue, RefreshOverSoapFromTheTestService)
{
    refreshThroughTheGateway(true);
}
