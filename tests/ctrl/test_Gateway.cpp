/*
 * Checks how the gateway starts in web mode, with an in-memory service in place of the network.
 * ServiceGuard installs a factory that receives the proxy settings and returns a FakeService,
 * which writes the SQL it gets to a shared log. The status of the first catalogue query, or its
 * failure, decides whether the start succeeds, shows a message or passes the settings to the proxy
 * dialog hook. Factory and hook are set through free functions and outlive a controller, so they
 * have to be reset after a test.
 */
#include "CtrlFixture.h"
#include "TestQueryOnlyService.h"
#include "UGolbalCtrl.h"
#include "UWrapCOMDM_ICOM.h"

#include <QLabel>

namespace {
// An in-memory service: answers the catalogue query with a fixed status or
// fails like a service that does not answer.
struct FakeService final : TTestQueryOnlyService
{
    // Held through a shared pointer because the services are handed over to their user as unique
    // pointers, while the tests read the log afterwards. There is one clients entry per service
    // made and one sql entry per query.
    struct Log
    {
        QStringList sql;
        QList<TVEKProxySettings> clients;
    };
    FakeService(std::shared_ptr<Log> log, int status, bool answers)
        : TTestQueryOnlyService("no answer"), log(log), status(status), answers(answers)
    {
    }
    std::shared_ptr<Log> log;
    int status;
    bool answers;

    int GetDataSetBySql(const QString &sql, TDataPacket &packet) override
    {
        // Logged before the failure, so a query without an answer is counted too.
        log->sql << sql;
        if (!answers)
            Fail();
        // The packet is filled the same way for a non-zero status, so in such a test the status
        // alone refuses the start.
        packet.Fields = {{"ModelID", 'I'}, {"CodeNumber", 'S'}};
        packet.Rows = {{1, QString("C01")}};
        return status;
    }
};

// Has to exist before Connect or Initialize runs. The destructor also drops the dialog hook,
// because hooks in these tests capture local variables by reference.
struct ServiceGuard
{
    ServiceGuard(int status, bool answers) : log(std::make_shared<FakeService::Log>())
    {
        SetVEKServiceFactory([log = log, status, answers](const QString &, const TVEKProxySettings &proxy) {
            log->clients << proxy;
            // the proxy the dialog hands back reaches the service
            return std::make_unique<FakeService>(log, status, answers || proxy.ProxyAddress == "other.proxy");
        });
    }
    ~ServiceGuard()
    {
        SetVEKServiceFactory(nullptr);
        SetProxyDialogHook(nullptr);
    }
    std::shared_ptr<FakeService::Log> log;
};

// UserLogin=0 beside a UserName lets the tests see that the name is offered in the dialog but not
// sent to the service.
const char *kWebIni = "[System]\nVEKType=1\nWSDLLocation_qpw=http://127.0.0.1:1/\nUseProxy=1\n"
                      "ProxyAddress=proxy.local\nProxyPort=8080\nUserLogin=0\nUserName=kim\n";
} // namespace

TEST(Gateway, ServiceStatusNotZeroShowsTheStatus)
{
    ProgramFolder folder;
    folder.WriteIni(kWebIni);
    ServiceGuard service(3, true);
    bool dialogShown = false;
    // The assignment yields true, so the hook would record the call and accept the dialog in one
    // step.
    SetProxyDialogHook([&](TProxyDialogFields &) { return dialogShown = true; });
    MessageCapture messages;
    TGolbalCtrl ctrl;
    EXPECT_FALSE(ctrl.Initialize());
    EXPECT_FALSE(dialogShown);
    ASSERT_EQ(messages.Messages.size(), 1);
    EXPECT_EQ(messages.Messages[0], ctrl.XMLLan->GetMessageText("MSG0074").arg(3));
    EXPECT_TRUE(messages.Messages[0].contains('3'));
    EXPECT_EQ(service.log->sql, QStringList{"SELECT ModelID FROM ModelMaster WHERE ModelID = 1"});
    ASSERT_EQ(service.log->clients.size(), 1);
    EXPECT_EQ(service.log->clients[0].ProxyAddress, "proxy.local");
    EXPECT_TRUE(service.log->clients[0].UserName.isEmpty());   // no login asked
}

TEST(Gateway, NoAnswerOffersTheProxyDialog)
{
    ProgramFolder folder;
    folder.WriteIni(kWebIni);
    ServiceGuard service(0, false);
    TProxyDialogFields shown;
    SetProxyDialogHook([&](TProxyDialogFields &f) {
        // Copied before the changes below, so shown holds what the settings file supplied.
        shown = f;
        f.UseProxy = 1;
        f.ProxyAddress = "other.proxy";
        f.ProxyPort = "3128";
        f.UserLogin = 1;
        f.UserName = "lee";
        f.UserPassword = "secret";
        return true;
    });
    MessageCapture messages;
    TGolbalCtrl ctrl;
    ASSERT_TRUE(ctrl.Initialize());   // accepted: not tested again
    // The fixed service path is appended to the location from the settings file.
    EXPECT_EQ(shown.WSDLUrl, "http://127.0.0.1:1/VEKWebService_qpw.dll/wsdl/IVEKWebService_qpw");
    EXPECT_EQ(shown.UseProxy, 1);
    EXPECT_EQ(shown.ProxyAddress, "proxy.local");
    EXPECT_EQ(shown.ProxyPort, "8080");
    EXPECT_EQ(shown.UserLogin, 0);
    EXPECT_EQ(shown.UserName, "kim");
    EXPECT_EQ(shown.Language, "English");
    EXPECT_EQ(ctrl.ProxyAddress, "other.proxy");
    EXPECT_EQ(ctrl.UserPassword, "secret");
    EXPECT_EQ(ctrl.UserLogin, 1);
    // The first service was made with the proxy from the file, the second with the one from the
    // dialog.
    ASSERT_EQ(service.log->clients.size(), 2);
    EXPECT_EQ(service.log->clients[1].ProxyAddress, "other.proxy");
    EXPECT_EQ(service.log->clients[1].UserPassword, "secret");
    EXPECT_EQ(service.log->sql.first(), "SELECT ModelID FROM ModelMaster WHERE ModelID = 1");
    // The second query already loads the circuit names, which shows that the catalogue query was
    // not repeated.
    EXPECT_EQ(service.log->sql.at(1), "Select CodeNumber,Name1,Name2,Name3 from CircMast order by CodeNumber");
    EXPECT_NE(ctrl.Gateway->Service(), nullptr);
    EXPECT_TRUE(messages.Messages.isEmpty());
    // Web mode opens no local database.
    EXPECT_THROW(ctrl.Gateway->QueryLocal("select 1"), std::exception);
}

TEST(Gateway, AcceptedDialogIsNotTestedAgain)
{
    ServiceGuard service(0, false);
    SetProxyDialogHook([](TProxyDialogFields &f) {
        f.ProxyAddress = "still.wrong";
        return true;
    });
    TWrapVEKCOM_DML gateway;
    int login = 0, use = 1;
    QString lan = "English", pass, name, port = "8080", address = "proxy.local";
    EXPECT_TRUE(gateway.Connect(true, "http://127.0.0.1:1/x", login, use, lan, pass, name, port, address));
    // Connect takes the settings by reference and writes back what the dialog accepted, even
    // though this address does not answer either. After a cancelled dialog they keep their old
    // values.
    EXPECT_EQ(address, "still.wrong");
    EXPECT_EQ(service.log->sql.size(), 1);
    // later queries fail one by one
    EXPECT_THROW(gateway.QueryData("select 1"), EVEKServiceError);
    EXPECT_THROW(gateway.QueryService("select 1"), EVEKServiceError);
}

TEST(Gateway, NoAnswerWithoutDialogOrCancelledFails)
{
    ProgramFolder folder;
    folder.WriteIni(kWebIni);
    ServiceGuard service(0, false);
    TGolbalCtrl ctrl;
    // With no hook set, a service that does not answer simply ends the start.
    EXPECT_FALSE(ctrl.Initialize());

    SetProxyDialogHook([](TProxyDialogFields &) { return false; });
    TWrapVEKCOM_DML gateway;
    int login = 0, use = 1;
    QString lan = "English", pass, name, port = "8080", address = "proxy.local";
    EXPECT_FALSE(gateway.Connect(true, "http://127.0.0.1:1/x", login, use, lan, pass, name, port, address));
    EXPECT_EQ(address, "proxy.local");
}

TEST(Gateway, WebQueriesGoToTheServiceWithParametersAsLiterals)
{
    ProgramFolder folder;
    folder.WriteIni(kWebIni);
    ServiceGuard service(0, true);
    TGolbalCtrl ctrl;
    ASSERT_TRUE(ctrl.Initialize());
    EXPECT_TRUE(ctrl.WebMode);
    EXPECT_EQ(ctrl.Gateway->DataModule(), nullptr);
    QLabel label;
    // The fake's packet has no drawing column; what counts is the SQL logged before the exception.
    EXPECT_THROW(ctrl.LoadShockAbsorberDrawing("KS-1' or '1'='1", &label), std::exception);
    // The doubled quotes keep the whole input one literal that is compared with M_Name.
    EXPECT_TRUE(service.log->sql.last().endsWith("A.M_Name='KS-1'' or ''1''=''1'"));
    EXPECT_TRUE(ctrl.OpenQuery("select ModelID from ModelMaster"));
    EXPECT_EQ(ctrl.QueryDataSet->FieldByName("ModelID").AsInteger(), 1);
    EXPECT_THROW(ctrl.EnsureDelFlagColumns(), std::exception);
}
