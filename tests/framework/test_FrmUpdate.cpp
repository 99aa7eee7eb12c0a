/*
 * Drives the update wizard by its own buttons against an HTTP server inside the test process and
 * then checks the page it ends on, the messages it raised and the files on disk. The fixture
 * supplies a temporary program folder, one outdated file of each kind and an environment whose
 * callbacks read the fixture's state when they are called. A test therefore prepares its files,
 * version list and settings first, then builds the wizard and runs it. The run blocks inside the
 * last click, so a test that must act during the copy starts a timer beforehand.
 */
#include "UCommUnit.h"
#include "UFrmUpdate.h"
#include "UIniFile.h"
#include "UMessageText.h"
#include "UXMLLan.h"
#include "TestHttpServer.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSslCertificate>
#include <QSslSocket>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Fills n bytes with a repeatable pattern, so a test can rebuild the expected content instead of
// keeping it. Seed 3 gives 3, 14, 25 and so on; after 23 bytes the sequence starts again, since 23
// * 11 = 253. Different seeds below 253 start with different bytes, which tells old and new
// content apart.
QByteArray bytes(int n, int seed)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 11 + seed) % 253);
    return b;
}

// An unreadable file yields a marker instead of empty bytes, so a missing file cannot pass for an
// empty one in a comparison.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The default date is older than the 2024 dates the version lists carry, so a file put here counts
// as outdated. A failed assertion leaves this helper but not the calling test.
void put(const QString &path, const QByteArray &data, const char *date = "2020-01-01 00:00")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    f.close();
    // The date is set after closing, because writing the content would move the modification time
    // to now.
    ASSERT_TRUE(SetFileDate(path, ParseListDate(date)));
}

// A program folder, an update server and the wizard's surroundings.
struct WizardRig : ::testing::Test {
    QTemporaryDir dir;
    TTestHttpServer server;
    std::unique_ptr<TXMLLan> lan;
    TUpdateSettings settings;
    // Collects the text of each message dialog in order. Tests that run two wizards clear it in
    // between, otherwise the counts would add up.
    QStringList messages;
    // Looked up anew for each dialog, so a test can change the reply between or during runs. The
    // default agrees to everything.
    std::function<int(const QString &)> answer = [](const QString &) { return int(mrYes); };
    bool pending = false;
    int connects = 0;

    QString F(const QString &rel = QString()) const { return rel.isEmpty() ? dir.path() : dir.filePath(rel); }

    // The server has to be listening before its base URL is copied into the settings. The folder
    // then gets an outdated data file and an outdated program file; the application name CrvApp
    // matches the first part of the paths the tests serve.
    void SetUp() override
    {
        ASSERT_TRUE(server.Start());
        lan = std::make_unique<TXMLLan>(QString(CRV_SOURCE_DIR) + "/data/Language/English.xml");
        SetMessageTextProvider([this](const QString &key) { return lan->GetMessageText(key); });
        SetMessageDlgHook([this](const QString &msg, const QString &, TMsgDlgType, TMsgDlgButtons) {
            messages << msg;
            return answer(msg);
        });
        SetInternetCheckHook([] { return true; });
        settings.VersionInfo = 3;
        settings.WSDLLocation = server.BaseUrl();
        settings.Language = "English";
        put(F("System.ini"), "[System]\nIniFileVersion=5\n[VEKApplicationInfo]\nApplicationName=CrvApp\n");
        put(F("Language/English.xml"), "old texts");
        put(F("Crv"), "old program");
    }

    void TearDown() override
    {
        // The hooks are global and capture this fixture, so they must be gone before it is
        // destroyed; a later dialog would otherwise call into a dead object.
        SetMessageDlgHook({});
        SetMessageTextProvider({});
        SetInternetCheckHook({});
    }

    // Writes a version list in which the keys count from 1 and each entry reads
    // path;date;description, with backslashes in the path. One entry gives FileCount=1 and
    // FileName[1]=Language\English.xml;2024-06-01 08:00;Language texts. The section must suit the
    // edition under test: WEBEnglish serves edition 3 here, FileInfo edition 0.
    void ServeList(const QStringList &entries, const char *section = "WEBEnglish")
    {
        QString t = QString("[FileVersion]\nIniFileVersion=5\n[%1]\nFileCount=%2\n").arg(section).arg(entries.size());
        // The entry is inserted last, so a percent sign inside it is not taken for a placeholder.
        for (int i = 0; i < entries.size(); ++i)
            t += QString("FileName[%1]=%2\n").arg(i + 1).arg(entries[i]);
        server.SetFile("/CrvApp/VEK_VERSION.ini", t.toUtf8());
    }

    // The callbacks hold a pointer to the fixture, so the environment must not outlive it. It is
    // returned by value, which lets a test add further callbacks to its own copy.
    TUpdateEnvironment Env()
    {
        TUpdateEnvironment env;
        env.ProgramFolder = F();
        env.Lan = lan.get();
        // Settings are handed out at the time of the call, so changes made after SetUp still reach
        // the wizard.
        env.Settings = [this] { return settings; };
        env.ConnectService = [this](TUpdateSettings &) { ++connects; return true; };
        env.SetUpdatePending = [this] { pending = true; };
        return env;
    }

    // Welcome -> destination -> ready -> copying; the run happens in the last click.
    void RunThrough(TFrmUpdate &w)
    {
        EXPECT_EQ(w.nbMain->currentWidget()->objectName(), "Welcome");
        EXPECT_FALSE(w.btnBack->isEnabled());
        QTest::mouseClick(w.btnNext, Qt::LeftButton);
        EXPECT_EQ(w.nbMain->currentWidget()->objectName(), "SelectPath");
        EXPECT_EQ(w.lbl4InstallFolder->text(), F());
        QTest::mouseClick(w.btnNext, Qt::LeftButton);
        EXPECT_EQ(w.nbMain->currentWidget()->objectName(), "BeforeCopyFile");
        EXPECT_EQ(w.btnNext->text(), "Start");
        QTest::mouseClick(w.btnNext, Qt::LeftButton);
    }

    QString Page(const TFrmUpdate &w) const { return w.nbMain->currentWidget()->objectName(); }
};

} // namespace

// Over plain HTTP the data files are installed; the program file is left out
// and named, as anyone on the way could have replaced it.
TEST_F(WizardRig, NormalUpdateEndsOnTheFinishPageWithTheLog)
{
    const QByteArray texts = bytes(5000, 3);
    server.SetFile("/CrvApp/Language/English.xml", texts);
    server.SetFile("/CrvApp/Crv", bytes(2100, 4));
    server.SetFile("/CrvApp/libSirq.so", bytes(300, 5));
    // The library has to exist with an old date as well, so that its staying unchanged shows it
    // was left out and not merely absent.
    put(F("libSirq.so"), "old library");
    ServeList({"Language\\English.xml;2024-06-01 08:00;Language texts", "Crv;2024-06-01 08:05;Program",
               "libSirq.so;2024-06-01 08:06;Simulation"});
    TFrmUpdate w(nullptr, Env());
    w.show();
    EXPECT_EQ(w.labTitle->text(), "Online update");
    const QString shots = qEnvironmentVariable("CRV_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        w.grab().save(shots + "/FrmUpdate_Welcome.png");
    RunThrough(w);
    EXPECT_EQ(Page(w), "Finish");
    EXPECT_EQ(messages, QStringList({lan->GetMessageText("UPDMSG005").arg("Crv, libSirq.so")}));
    EXPECT_TRUE(messages.value(0).contains("HTTP")) << messages.value(0).toStdString();
    EXPECT_EQ(w.btnNext->text(), "Finish");
    EXPECT_FALSE(w.btnCancel->isEnabled());
    EXPECT_EQ(readAll(F("Language/English.xml")), texts);
    EXPECT_EQ(readAll(F("Crv")), "old program");
    EXPECT_FALSE(QFileInfo::exists(F("Crv.bak")));
    EXPECT_EQ(readAll(F("libSirq.so")), "old library");
    // The program file is not even requested: it is dropped from the run before the download, not
    // discarded afterwards.
    EXPECT_TRUE(server.RequestsFor("/CrvApp/Crv").isEmpty());
    // No program code was installed, so no pending update may be announced; the HTTPS run below
    // expects the opposite.
    EXPECT_FALSE(pending);
    EXPECT_EQ(connects, 0);  // editions other than 0 and 1 do not bind the service
    EXPECT_TRUE(QFileInfo::exists(F("TmpCrvVersion.ini")));
    // Asserted rather than expected, because the cell lookups below return null pointers when the
    // row is missing.
    ASSERT_EQ(w.sgLog->rowCount(), 1);
    EXPECT_EQ(w.sgLog->item(0, 1)->text(), "English.xml");
    EXPECT_EQ(w.sgLog->item(0, 2)->text(), "Language texts");
    EXPECT_EQ(w.sgLog->item(0, 4)->text(), "2024-06-01 08:00");
    EXPECT_EQ(w.lblLog->text(), "Files updated:    1");
    // The main bar counts list entries, not installed files: one installed plus two left out makes
    // 3.
    EXPECT_EQ(w.pbarMain->value(), 3);

    if (!shots.isEmpty())
        w.grab().save(shots + "/FrmUpdate_Finish.png");

    QTest::mouseClick(w.btnNext, Qt::LeftButton);
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
}

// Over HTTPS program code is installed only with a certificate the TLS
// layer verified: an untrusted one refuses the server before anything is
// installed and is named; with its authority trusted, the program arrives.
TEST_F(WizardRig, HttpsInstallsProgramCodeOnlyWithATrustedCertificate)
{
    // Without a TLS backend neither server nor client can speak HTTPS, so there is nothing to
    // test.
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "Qt has no TLS backend here";
    const QString tls = QString(CRV_SOURCE_DIR) + "/tests/framework/data/tls/";
    TTestHttpServer secure;
    ASSERT_TRUE(secure.SetTls(tls + "server.pem", tls + "server.key"));
    ASSERT_TRUE(secure.Start());
    ASSERT_TRUE(secure.BaseUrl().startsWith("https://"));
    settings.WSDLLocation = secure.BaseUrl();
    const QByteArray texts = bytes(3000, 6);
    secure.SetFile("/CrvApp/Language/English.xml", texts);
    secure.SetFile("/CrvApp/Crv", bytes(2100, 4));
    // Written out by hand because ServeList fills the fixture's plain HTTP server, not this one.
    const QString list = "[FileVersion]\nIniFileVersion=5\n[WEBEnglish]\nFileCount=2\n"
                         "FileName[1]=Language\\English.xml;2024-06-01 08:00;Language texts\n"
                         "FileName[2]=Crv;2024-06-01 08:05;Program\n";
    secure.SetFile("/CrvApp/VEK_VERSION.ini", list.toUtf8());

    {
        TFrmUpdate w(nullptr, Env());
        RunThrough(w);
        EXPECT_EQ(Page(w), "Cancel");
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith("The certificate of the update server is not trusted"))
            << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains("\"127.0.0.1\", SHA-256 ")) << messages[0].toStdString();
        // The data file stays old too, although plain HTTP would have delivered it: the refusal
        // concerns the whole server and not just the program code.
        EXPECT_EQ(readAll(F("Language/English.xml")), "old texts");
        EXPECT_FALSE(QFileInfo::exists(F("Crv.bak")));
        EXPECT_FALSE(QFileInfo::exists(F("TmpCrvVersion.ini")));
        EXPECT_FALSE(pending);
    }

    messages.clear();
    TFrmUpdate w(nullptr, Env());
    // The authority is added to this wizard's own client, before the run starts. The server and
    // its certificate are the same as in the first run, so trust is the one thing that differs.
    w.HttpClient.AddCaCertificates(QSslCertificate::fromPath(tls + "ca.pem"));
    RunThrough(w);
    EXPECT_EQ(Page(w), "Finish");
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(readAll(F("Language/English.xml")), texts);
    // The installed program keeps its content, and the downloaded one is placed beside it as
    // Crv.bak. The pending flag is what tells the surroundings about it.
    EXPECT_EQ(readAll(F("Crv")), "old program");
    EXPECT_EQ(readAll(F("Crv.bak")), bytes(2100, 4));
    EXPECT_TRUE(pending);
    EXPECT_EQ(w.sgLog->rowCount(), 2);
}

TEST_F(WizardRig, ServerDroppingMidFileLeavesTheOldFileAndSaysSo)
{
    // Old and new content differ in length and pattern, and the connection breaks at byte 3000 of
    // 9000. A file written in place would show up as cut short or mixed.
    const QByteArray old = bytes(6000, 9);
    put(F("Language/English.xml"), old);
    server.SetFile("/CrvApp/Language/English.xml", bytes(9000, 1));
    server.DropAt("/CrvApp/Language/English.xml", 3000);
    ServeList({"Language\\English.xml;2024-06-01 08:00;Language texts"});
    TFrmUpdate w(nullptr, Env());
    RunThrough(w);
    EXPECT_EQ(Page(w), "Cancel");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("English.xml could not be downloaded")) << messages[0].toStdString();
    EXPECT_EQ(readAll(F("Language/English.xml")), old);
    // The old date must survive along with the content; a new date on old content would make the
    // file look up to date.
    EXPECT_EQ(FileDateText(F("Language/English.xml")), "2020-01-01 00:00");
    // Hidden files are listed as well, so a leftover partial download is noticed even under a dot
    // name.
    EXPECT_EQ(QDir(F("Language")).entryList(QDir::Files | QDir::Hidden), QStringList({"English.xml"}));
}

TEST_F(WizardRig, VersionListNamingAPathOutsideTheProgramFolderIsRefused)
{
    server.SetFile("/CrvApp/Language/English.xml", "new");
    server.SetFile("/evil.sh", "rm -rf");
    // The acceptable entry comes first on purpose. That it is not installed either shows the list
    // is checked as a whole before the first file is fetched.
    ServeList({"Language\\English.xml;2024-06-01 08:00;", "..\\..\\evil.sh;2024-06-01 08:00;"});
    TFrmUpdate w(nullptr, Env());
    RunThrough(w);
    EXPECT_EQ(Page(w), "Cancel");
    ASSERT_EQ(messages.size(), 1);
    // The message shows the path with its backslashes already turned into slashes.
    EXPECT_TRUE(messages[0].contains("(../../evil.sh)")) << messages[0].toStdString();
    EXPECT_EQ(readAll(F("Language/English.xml")), "old texts");
    EXPECT_EQ(server.Requests().size(), 1);  // the version list only
}

TEST_F(WizardRig, CancelDuringTheDownloadStopsOnTheCancelPage)
{
    server.SetFile("/CrvApp/Language/English.xml", bytes(40000, 2));
    server.SetDelay(40);
    ServeList({"Language\\English.xml;2024-06-01 08:00;"});
    TFrmUpdate w(nullptr, Env());
    QString asked;
    answer = [&](const QString &msg) { asked = msg; return int(mrYes); };
    // Cancel once the first piece has come in, however slowly the machine runs.
    QTimer poll;
    poll.setInterval(10);
    // This runs inside the last click of RunThrough, while the wizard processes events during the
    // copy. It waits for the copy page and for progress above zero, so the cancel falls in the
    // middle of a transfer and not before it.
    QObject::connect(&poll, &QTimer::timeout, &w, [&] {
        if (Page(w) != "CopyFile" || w.pbarSecondary->value() <= 0)
            return;
        // Stopped before the click, so that events handled while cancelling cannot trigger a
        // second one.
        poll.stop();
        EXPECT_TRUE(w.btnCancel->isEnabled());
        EXPECT_FALSE(w.btnNext->isEnabled());
        EXPECT_GT(w.pbarSecondary->value(), 0);
        const QString shots = qEnvironmentVariable("CRV_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            w.grab().save(shots + "/FrmUpdate_CopyFile.png");
        QTest::mouseClick(w.btnCancel, Qt::LeftButton);
    });
    // Has to start before RunThrough, which does not return until the run is over.
    poll.start();
    RunThrough(w);
    EXPECT_EQ(asked, lan->GetMessageText("MSG0061"));
    EXPECT_EQ(Page(w), "Cancel");
    EXPECT_TRUE(w.Cancelled);
    EXPECT_EQ(readAll(F("Language/English.xml")), "old texts");
    EXPECT_LT(server.RequestsFor("/CrvApp/Language/English.xml").size(), 21);
}

TEST_F(WizardRig, ProxyThatRefusesEndsOnTheCancelPage)
{
    ServeList({"Language\\English.xml;2024-06-01 08:00;"});
    TTestHttpServer proxy;
    ASSERT_TRUE(proxy.Start());
    proxy.SetProxyMode(TTestHttpServer::TProxyMode::Refuse);
    settings.Proxy.UseProxy = 1;
    settings.Proxy.ProxyAddress = "127.0.0.1";
    settings.Proxy.ProxyPort = QString::number(proxy.Port());
    TFrmUpdate w(nullptr, Env());
    RunThrough(w);
    EXPECT_EQ(Page(w), "Cancel");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("VEK_VERSION.ini could not be downloaded"));
    // One request at the proxy and none at the server: the wizard neither repeats the refused
    // request nor goes around the proxy.
    ASSERT_EQ(proxy.Requests().size(), 1);
    EXPECT_TRUE(proxy.Requests()[0].ViaProxy);
    EXPECT_TRUE(server.Requests().isEmpty());

    // A port that is no number is reported as such.
    messages.clear();
    settings.Proxy.ProxyPort = "80a";
    TFrmUpdate w2(nullptr, Env());
    RunThrough(w2);
    EXPECT_EQ(Page(w2), "Cancel");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], lan->GetMessageText("UPDMSG004"));
}

TEST_F(WizardRig, MissingMainFileReturnsToTheDestinationPage)
{
    // The listed file exists neither in the program folder nor on the server. Unlike a broken
    // transfer, this leads back to the destination page instead of the cancel page.
    ServeList({"Language\\Missing.xml;2024-06-01 08:00;"});
    TFrmUpdate w(nullptr, Env());
    RunThrough(w);
    EXPECT_EQ(Page(w), "SelectPath");
    EXPECT_EQ(messages, QStringList({lan->GetMessageText("MSG0071")}));
}

TEST_F(WizardRig, CatalogueRefreshFailingMidwayLeavesTheCatalogueAsItWas)
{
    settings.VersionInfo = 0;
    // The listed date equals that of the local file, so no file is due and the run comes down to
    // the catalogue refresh.
    ServeList({"Language\\English.xml;2020-01-01 00:00;"}, "FileInfo");
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "wizard-refresh");
    db.setDatabaseName(F("Data/VEKData.db"));
    // SQLite creates the database file but not its folder, so the folder must exist before
    // opening.
    QDir().mkpath(F("Data"));
    ASSERT_TRUE(db.open());
    {
        QSqlQuery q(db);
        for (const char *s : {"CREATE TABLE Version (ModelName TEXT PRIMARY KEY, VersionID INTEGER)",
                              "CREATE TABLE M_TUBE (ID INTEGER PRIMARY KEY, Model TEXT)",
                              "CREATE TABLE M_SIL (ID INTEGER PRIMARY KEY, Model TEXT)",
                              "INSERT INTO Version VALUES ('M_TUBE',1),('M_SIL',1)",
                              "INSERT INTO M_TUBE VALUES (1,'T-old')", "INSERT INTO M_SIL VALUES (1,'S-old')"})
            ASSERT_TRUE(q.exec(s)) << s;
    }
    auto packet = [](QStringList names, QList<QList<QVariant>> rows) {
        TDataPacket p;
        for (const QString &n : names)
            p.Fields.append({n, 'S'});
        p.Rows = rows;
        return p;
    };
    int released = 0;
    TUpdateEnvironment env = Env();
    env.Refresh.QueryLocal = [&](const QString &) {
        return packet({"ModelName", "VersionID"}, {{"M_TUBE", 1}, {"M_SIL", 1}});
    };
    // Both tables are reported as version 2 against the local 1. M_TUBE is then delivered and
    // M_SIL throws, which puts the failure after the first table's new rows have been received.
    // The count is tested first, because such a query may name a table as well.
    env.Refresh.QueryService = [&](const QString &sql) {
        if (sql.contains("Count(*)"))
            return packet({"RecordCount"}, {{2}});
        if (sql.contains("FROM Version"))
            return packet({"ModelName", "VersionID"}, {{"M_TUBE", 2}, {"M_SIL", 2}});
        if (sql.contains("FROM M_TUBE"))
            return packet({"ID", "Model"}, {{1, "T-new"}});
        throw std::runtime_error("service gone");
    };
    env.Refresh.ReleaseService = [&] { ++released; };
    env.LocalDatabase = [&] { return db; };
    {
        TFrmUpdate w(nullptr, env);
        RunThrough(w);
        EXPECT_EQ(connects, 1);
        EXPECT_EQ(Page(w), "Cancel");
        // The service must be released after a failure too, and exactly once.
        EXPECT_EQ(released, 1);
        QSqlQuery q(db);
        // Joins both models and the version numbers into one text. Untouched data gives T-old,
        // S-old and 1,1; a half-finished refresh would show T-new or a 2.
        ASSERT_TRUE(q.exec("SELECT (SELECT Model FROM M_TUBE) || (SELECT Model FROM M_SIL) || "
                           "(SELECT group_concat(VersionID) FROM Version)"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), "T-oldS-old1,1");
    }
    db.close();
    // The handle must be let go before the connection is removed, otherwise Qt reports it as still
    // in use.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("wizard-refresh");
}

TEST_F(WizardRig, StartupCheckAsksAndRunsTheWizardFromTheCopyStep)
{
    server.SetFile("/CrvApp/Language/English.xml", "new texts");
    ServeList({"Language\\English.xml;2024-06-01 08:00;"});
    answer = [](const QString &) { return int(mrNo); };
    // With No as the answer the call returns after the question, so no timer is needed to close a
    // wizard.
    TFrmUpdate::StartupCheck(nullptr, Env());
    EXPECT_EQ(messages, QStringList({lan->GetMessageText("MSG0076")}));
    EXPECT_EQ(readAll(F("Language/English.xml")), "old texts");

    messages.clear();
    answer = [](const QString &) { return int(mrYes); };
    // The wizard is left once it shows its last page (however long the copy
    // takes on a slow or sanitized build); after 20 s it is closed anyway.
    QTimer watch;
    QElapsedTimer waited;
    waited.start();
    // The watch runs until the wizard is gone: on a loaded machine the last
    // page can show before its button is enabled, and a click then is lost.
    bool failed = false;
    // StartupCheck creates the wizard itself and blocks until it closes, so the timer has to find
    // it among the top-level windows and press its button from within.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TFrmUpdate *>(w); f && f->isVisible()) {
                if (f->nbMain->currentWidget()->objectName() == "Finish" && f->btnNext->isEnabled()) {
                    f->btnNext->click();
                } else if (waited.elapsed() > 20000) {
                    // Reported once, although the timer keeps firing every 50 ms and tries to
                    // close the wizard each time.
                    if (!failed)
                        ADD_FAILURE() << "the wizard stays on "
                                      << f->nbMain->currentWidget()->objectName().toStdString();
                    failed = true;
                    f->reject();
                }
            }
    });
    watch.start(50);
    TFrmUpdate::StartupCheck(nullptr, Env());
    watch.stop();
    EXPECT_EQ(readAll(F("Language/English.xml")), "new texts");

    // Nothing outdated: no question.
    messages.clear();
    // The run above brought the file up to date, so the same list now gives no reason to ask.
    TFrmUpdate::StartupCheck(nullptr, Env());
    EXPECT_TRUE(messages.isEmpty());
}
