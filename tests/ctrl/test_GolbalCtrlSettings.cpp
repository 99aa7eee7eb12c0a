/*
 * Checks how System.ini turns into controller settings and what a complete start does with them.
 * The settings tests go through ReadFrom, which calls ReadSettings alone; the start-up tests run
 * Initialize, which also opens the database, loads texts and circuit names, and reports trouble
 * through messages that MessageCapture collects. Reading has side effects: the start language may
 * be written back to the file, and the installer's language file is deleted. The table cases
 * therefore get a new ProgramFolder and controller per row.
 */
#include "CtrlFixture.h"
#include "UGolbalCtrl.h"
#include "UIniFile.h"
#include "UXMLLan.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>

namespace {
// Initialize sets ExeDir itself; as it is not run here, the folder has to be given before
// ReadSettings looks for the file.
void ReadFrom(TGolbalCtrl &ctrl, const ProgramFolder &folder, const QString &ini)
{
    folder.WriteIni(ini);
    ctrl.ExeDir = ExeDir();
    ctrl.ReadSettings();
}
} // namespace

TEST(GolbalCtrlSettings, TableOfSettings)
{
    const struct
    {
        const char *name;
        const char *ini;
        std::function<void(const TGolbalCtrl &)> check;
    } cases[] = {
        {"no keys", "[System]\n",
         [](const TGolbalCtrl &c) {
             EXPECT_EQ(c.Language, "English");
             EXPECT_EQ(c.DefaultLanguage, "English");
             EXPECT_FALSE(c.WebMode);
             // LocalMode is the opposite of WebMode in both rows that check it.
             EXPECT_TRUE(c.LocalMode);
             EXPECT_TRUE(c.UnitFreedom);
             EXPECT_EQ(c.VersionInfo, 0);
             EXPECT_EQ(c.Version, "0");
             EXPECT_EQ(c.AreaProduct, 0);
             EXPECT_EQ(c.AreaConnectionType, "RC");
             // With no location given, just the fixed service path remains.
             EXPECT_EQ(c.WSDLUrl, "VEKWebService_qpw.dll/wsdl/IVEKWebService_qpw");
             EXPECT_EQ(c.UseProxy, 0);
             EXPECT_TRUE(c.UserPassword.isEmpty());
             for (bool installed : c.LanguageInstalled)
                 EXPECT_TRUE(installed);
             // Missing keys take their defaults quietly; this flag is meant for a file that is
             // absent or damaged, as the start-up test below shows.
             EXPECT_FALSE(c.SettingsDefaulted);
         }},
        {"every key",
         "[System]\nVersionInfo=4\nVersion=3.5\nCaclSil=1\nDefaultLanguage=Japanese\nStartNum=1\n"
         "WSDLLocation_qpw=http://127.0.0.1:8080/\nVEKType=2\nUnitFreedom=0\nDefaultSchemeID=7\n"
         "UseProxy=1\nProxyAddress=proxy.local\nProxyPort=3128\nUserLogin=1\nUserName=kim\nGerman=0\n"
         "[DefaultUnit]\nAreaProduct=1\nAreaProductEurope=G\n",
         [](const TGolbalCtrl &c) {
             EXPECT_EQ(c.VersionInfo, 4);
             EXPECT_EQ(c.Version, "3.5");
             EXPECT_EQ(c.CaclSil, 1);
             EXPECT_EQ(c.Language, "Japanese");
             EXPECT_EQ(c.StartNum, 1);
             EXPECT_EQ(c.WSDLUrl, "http://127.0.0.1:8080/VEKWebService_qpw.dll/wsdl/IVEKWebService_qpw");
             // VEKType 2 selects web mode just as 1 does, while an absent or empty value means
             // local.
             EXPECT_TRUE(c.WebMode);
             EXPECT_FALSE(c.LocalMode);
             EXPECT_FALSE(c.UnitFreedom);
             EXPECT_EQ(c.DefaultSchemeID, 7);
             EXPECT_EQ(c.UseProxy, 1);
             EXPECT_EQ(c.ProxyAddress, "proxy.local");
             EXPECT_EQ(c.ProxyPort, "3128");
             EXPECT_EQ(c.UserLogin, 1);
             EXPECT_EQ(c.UserName, "kim");
             EXPECT_FALSE(c.LanguageInstalled[2]);   // German
             // AreaProduct=1 selects the AreaProductEurope key, hence G. In the rows below, an
             // area whose key is absent falls back to RC, but 5 lies outside the range and leaves
             // the type empty, whatever the other area keys say.
             EXPECT_EQ(c.AreaConnectionType, "G");
         }},
        {"area without its key", "[DefaultUnit]\nAreaProduct=2\n",
         [](const TGolbalCtrl &c) { EXPECT_EQ(c.AreaConnectionType, "RC"); }},
        {"area out of range", "[DefaultUnit]\nAreaProduct=5\nAreaProductAsia=G\n",
         [](const TGolbalCtrl &c) { EXPECT_TRUE(c.AreaConnectionType.isEmpty()); }},
        {"bad numbers read as defaults", "[System]\nVersionInfo=abc\nUnitFreedom=yes\nVEKType=\n",
         [](const TGolbalCtrl &c) {
             EXPECT_EQ(c.VersionInfo, 0);
             // The default of this setting is on, so unreadable text must give true and not the 0
             // of a failed conversion.
             EXPECT_TRUE(c.UnitFreedom);
             EXPECT_FALSE(c.WebMode);
         }},
        {"unknown language", "[System]\nDefaultLanguage=Klingon\n",
         [](const TGolbalCtrl &c) { EXPECT_EQ(c.Language, "English"); }},
        {"installed flag other than 1", "[System]\nDefaultLanguage=Korean\nKorean=2\n",
         [](const TGolbalCtrl &c) { EXPECT_EQ(c.Language, "English"); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        TGolbalCtrl ctrl;
        ReadFrom(ctrl, folder, c.ini);
        c.check(ctrl);
    }
}

TEST(GolbalCtrlSettings, StartLanguageWrittenBackOnlyWhenItChanges)
{
    ProgramFolder folder;
    TGolbalCtrl ctrl;
    ReadFrom(ctrl, folder, "[System]\nDefaultLanguage=Japanese\nJapanese=0\n");
    // Japanese=0 marks the language as not installed, so the start falls back to English and the
    // file is corrected to match.
    EXPECT_EQ(ctrl.Language, "English");
    EXPECT_EQ(TIniFile(folder.Path("System.ini")).ReadString("System", "DefaultLanguage", ""), "English");

    ReadFrom(ctrl, folder, "[System]\nDefaultLanguage=Japanese\nJapanese=1\n");
    EXPECT_EQ(ctrl.Language, "Japanese");
    // Comparing the whole text shows that the file was not touched when the language is usable.
    EXPECT_EQ(folder.ReadIni(), "[System]\nDefaultLanguage=Japanese\nJapanese=1\n");
}

TEST(GolbalCtrlSettings, InstallerLanguageFile)
{
    // The first line holds a Windows locale id, and 1041 selects Japanese. It counts while
    // StartNum is 0 or absent. An unknown id such as 1055 gives English even over
    // DefaultLanguage=Japanese, whereas 10x41, which is no number, leaves the language from the
    // settings.
    const struct
    {
        const char *name;
        const char *ini;
        const char *firstLine;
        const char *language;
    } cases[] = {
        {"locale chosen", "StartNum=0\n", "1041", "Japanese"},
        {"not installed", "StartNum=0\nJapanese=0\n", "1041", "English"},
        {"unknown locale", "StartNum=0\nDefaultLanguage=Japanese\n", "1055", "English"},
        {"after the first run", "StartNum=1\nDefaultLanguage=German\n", "1041", "German"},
        {"not a number", "StartNum=0\nDefaultLanguage=German\n", "10x41", "German"},
        {"traditional Chinese", "", "1028", "ChineseTraditional"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        const QString installer = folder.Path("lan.txt");
        // The carriage return and the second line must not get into the number.
        folder.WriteFile("lan.txt", QByteArray(c.firstLine) + "\r\nsecond line\r\n");
        TGolbalCtrl ctrl;
        ReadFrom(ctrl, folder, QString("[System]\nInstallLanPath=%1\n%2").arg(installer, c.ini));
        EXPECT_EQ(ctrl.Language, c.language);
        EXPECT_EQ(ctrl.DefaultLanguage, c.language);
        // The file is removed in the rows where its content was not used as well, so it cannot
        // affect a later start.
        EXPECT_FALSE(QFileInfo::exists(installer));
        // The fallback is English because a row that ends in English need not have written the
        // key.
        EXPECT_EQ(TIniFile(folder.Path("System.ini")).ReadString("System", "DefaultLanguage", "English"),
                  c.language);
    }

    // A settings file may come from a download: a path outside the program
    // folder, or a link inside it, is neither followed nor deleted.
    ProgramFolder folder;
    QTemporaryDir outside;
    const QString victim = outside.filePath("notes.txt");
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1041\r\n");
    }
    ASSERT_TRUE(QFile::link(victim, folder.Path("link.txt")));
    // Both paths lead to a file with 1041 in it. Had it been read, the language would be Japanese,
    // so English proves that it was not.
    for (const QString &path : {victim, folder.Path("link.txt")}) {
        TGolbalCtrl ctrl;
        ReadFrom(ctrl, folder, QString("[System]\nInstallLanPath=%1\nStartNum=0\n").arg(path));
        EXPECT_EQ(ctrl.Language, "English") << path.toStdString();
        EXPECT_TRUE(QFileInfo::exists(victim)) << path.toStdString();
        EXPECT_TRUE(QFileInfo(folder.Path("link.txt")).isSymLink());
    }
}

TEST(GolbalCtrlSettings, LanguageFieldNames)
{
    TGolbalCtrl ctrl;
    ctrl.Language = "Korean";
    // The names are built from Language at the time of the call, so it has to be set first.
    ctrl.BuildLanguageFieldNames();
    EXPECT_EQ(ctrl.LanFieldNames.Name1Field, "Name1_Korean");
    EXPECT_EQ(ctrl.LanFieldNames.CollisionNameField, "COLLISION_NAME_Korean");
    EXPECT_EQ(ctrl.LanFieldNames.UserNoteField, "UserNote_Korean");
}

TEST(GolbalCtrlStartUp, LocalStartKeepsTheSettingsFileTime)
{
    ProgramFolder folder;
    // Japanese is not installed, which forces the start to rewrite the file and so change its
    // time. Without that, the test would pass even if nothing restored the time.
    folder.WriteIni("[System]\nDefaultLanguage=Japanese\nJapanese=0\nUnitFreedom=0\n");
    // Both the date and the time of day differ from now.
    const QDateTime old = QDateTime::currentDateTime().addDays(-3).addSecs(-1234);
    {
        QFile f(folder.Path("System.ini"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Qt can set the time only on an open file.
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    MessageCapture messages;
    int steps = 0;
    SetSplashStepHook([&] { ++steps; });
    TGolbalCtrl ctrl;
    ASSERT_TRUE(ctrl.Initialize());
    // The hook refers to the local counter and has to go before the counter does.
    SetSplashStepHook(nullptr);

    EXPECT_EQ(steps, 6);
    EXPECT_TRUE(messages.Messages.isEmpty());
    EXPECT_EQ(ctrl.Language, "English");
    EXPECT_TRUE(folder.ReadIni().contains("DefaultLanguage=English"));
    const QDateTime now = QFileInfo(folder.Path("System.ini")).lastModified();
    // The time stamp is kept as text to the minute, so seconds are lost and cannot be compared.
    EXPECT_EQ(now.toString("yyyy-MM-dd hh:mm"), old.toString("yyyy-MM-dd hh:mm"));
    EXPECT_EQ(ctrl.IniTimeStamp, old.toString("yyyy-MM-dd hh:mm"));

    EXPECT_EQ(ctrl.ExeDir, ExeDir());
    // Three separators mean four captions.
    EXPECT_EQ(ctrl.MsgButtonCaptions.count(';'), 3);
    EXPECT_EQ(ctrl.XMLLan->LanguageName, "English");
    EXPECT_TRUE(ctrl.CalcBaseParaDataSet->Active());
    EXPECT_EQ(ctrl.CalcBaseParaDataSet->RecordCount(), 1);
    EXPECT_TRUE(ctrl.UnitSchemeDataSet->Active());
    EXPECT_GT(ctrl.UnitSchemeDataSet->RecordCount(), 0);
    EXPECT_TRUE(ctrl.UnitManager->IsLoaded());
    EXPECT_TRUE(ctrl.CircuitPara.Cylinders[0].Loaded);
    // The name shown comes from the language texts, looked up by table, code and field, not from
    // the database row.
    EXPECT_EQ(ctrl.CircuitPara.Cylinders[0].Name1, ctrl.XMLLan->GetCatalogText("CircMast", "C01", "Name1"));
    EXPECT_FALSE(ctrl.CircuitPara.Cylinders[0].Name1.isEmpty());

    ctrl.ReadDebugLevel();
    QSqlQuery q(ctrl.Gateway->DataModule()->ADOConnection());
    ASSERT_TRUE(q.exec("select Debug from M_Calcbasepara") && q.next());
    EXPECT_EQ(ctrl.DebugLevel, q.value(0).toInt());
}

TEST(GolbalCtrlStartUp, MissingOrDamagedSettingsFileStartsWithDefaults)
{
    // VEKType=1 is still readable ahead of the damage, so WebMode being false below shows that a
    // damaged file is dropped as a whole. The zero byte is added separately because it would end
    // the string literal.
    const QByteArray damaged = QByteArray("[System]\nVEKType=1\n\xff\xfe") + QByteArray(1, '\0') + "garbage";
    for (const QByteArray &content : {QByteArray(), damaged}) {
        SCOPED_TRACE(content.isEmpty() ? "missing" : "damaged");
        ProgramFolder folder;
        if (!content.isEmpty())
            folder.WriteFile("System.ini", content);
        MessageCapture messages;
        TGolbalCtrl ctrl;
        ASSERT_TRUE(ctrl.Initialize());
        EXPECT_TRUE(ctrl.SettingsDefaulted);
        EXPECT_FALSE(ctrl.WebMode);
        EXPECT_EQ(ctrl.Language, "English");
        ASSERT_EQ(messages.Messages.size(), 1);
        EXPECT_EQ(messages.Messages[0], ctrl.XMLLan->GetMessageText("SYSTEMINIDEFAULTS"));
        // Rules out that the key itself is shown in place of a text.
        EXPECT_NE(messages.Messages[0], "SYSTEMINIDEFAULTS");
        // what is left of a damaged file stays as it was
        QFile f(folder.Path("System.ini"));
        if (content.isEmpty()) {
            EXPECT_FALSE(f.exists());
        } else {
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), content);
        }
    }
}

TEST(GolbalCtrlStartUp, MissingDatabaseEndsTheStart)
{
    ProgramFolder folder(false);
    folder.WriteIni("[System]\n");
    MessageCapture messages;
    TGolbalCtrl ctrl;
    EXPECT_FALSE(ctrl.Initialize());
    // The end is said, naming the catalogue.
    ASSERT_EQ(messages.Messages.size(), 1);
    EXPECT_TRUE(messages.Messages[0].contains("VEKData.db"));
}

TEST(GolbalCtrlStartUp, CircuitNamesTable)
{
    ProgramFolder folder;
    folder.WriteIni("[System]\n");
    {
        // twelve cylinder codes, a valve number out of range, another letter
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "circuit-fixture");
        // Uses a connection of its own, because the rows have to be there before the controller
        // loads the circuit names on start.
        db.setDatabaseName(folder.Path("Data/VEKData.db"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const char *code : {"C08", "C09", "C10", "C11", "C12", "V25", "X01"})
            ASSERT_TRUE(q.exec(QString("insert into CircMast (CodeNumber) values ('%1')").arg(code)));
        db.close();
    }
    // The block has ended, so no database or query object still uses the connection; Qt warns if
    // one does.
    QSqlDatabase::removeDatabase("circuit-fixture");
    TGolbalCtrl ctrl;
    ASSERT_TRUE(ctrl.Initialize());
    const TCircuitPara &p = ctrl.CircuitPara;
    // The index is the code number minus one, so C11 takes the last cylinder place checked here.
    // C12 has no place and is skipped without failing the start.
    EXPECT_EQ(p.Cylinders[10].CodeNumber, "C11");
    for (const auto &c : p.Cylinders)
        EXPECT_NE(c.CodeNumber, "C12");
    // In the codes checked here the first index is (number - 1) % 4: V23 gives 22 % 4 = 2, V24
    // gives 3 and V10 gives 1. The second does not rise with the number: V05 and V10 are both at
    // 5, V23 and V24 at 3.
    EXPECT_EQ(p.Valves[2][3].CodeNumber, "V23");
    EXPECT_EQ(p.Valves[0][5].CodeNumber, "V05");
    EXPECT_EQ(p.Valves[1][5].CodeNumber, "V10");
    EXPECT_EQ(p.Valves[0][0].CodeNumber, "V01");
    EXPECT_EQ(p.Valves[3][3].CodeNumber, "V24");
    EXPECT_EQ(p.SpeedControllers[7].CodeNumber, "S08");
    EXPECT_EQ(p.QuickExhausts[4].CodeNumber, "K05");
    EXPECT_EQ(p.Regulators[3].CodeNumber, "R04");
    EXPECT_EQ(p.Regulators[0].Name2, ctrl.XMLLan->GetCatalogText("CircMast", "R01", "Name2"));

    // a valve code without a number fails the load
    {
        QSqlQuery q(ctrl.Gateway->DataModule()->ADOConnection());
        // This differs from V25 and X01 above, which were ignored: V is a known letter, but AB
        // cannot be turned into a number.
        ASSERT_TRUE(q.exec("insert into CircMast (CodeNumber) values ('VAB')"));
    }
    // Loaded into a separate object, so the failed attempt does not disturb the names the
    // controller holds.
    TCircuitPara again;
    EXPECT_THROW(ctrl.LoadCircuitNames(again), std::exception);
}

TEST(GolbalCtrlStartUp, TimeStampRoundTrip)
{
    ProgramFolder folder;
    folder.WriteIni("[System]\n");
    TGolbalCtrl ctrl;
    ctrl.RestoreIniTimeStamp(folder.Path("System.ini"), "2021-03-04 05:06");
    ctrl.ReadIniTimeStamp(folder.Path("System.ini"));
    EXPECT_EQ(ctrl.IniTimeStamp, "2021-03-04 05:06");
    // Restoring throws if there is no time to set or no file to set it on.
    EXPECT_THROW(ctrl.RestoreIniTimeStamp(folder.Path("System.ini"), ""), std::exception);
    EXPECT_THROW(ctrl.RestoreIniTimeStamp(folder.Path("none.ini"), "2021-03-04 05:06"), std::exception);
    // Reading a missing file does not throw, but clears the stamp read before.
    ctrl.ReadIniTimeStamp(folder.Path("none.ini"));
    EXPECT_TRUE(ctrl.IniTimeStamp.isEmpty());
}
