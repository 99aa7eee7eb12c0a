/*
 * Exercises the stored proxy password at two levels: the protect and unprotect pair on plain
 * strings, and the settings code that keeps the result in System.ini. Protected text carries an
 * ENC1: prefix and depends on a 32-byte key file kept apart from the ini. A clear value is still
 * read, then replaced by its protected form when the key can be stored. Each test starts with its
 * own ProgramFolder, before any settings are read.
 */
#include "CtrlFixture.h"
#include "UGolbalCtrl.h"
#include "UIniFile.h"

#include <QFileInfo>

TEST(ProxyPassword, RoundTripWithAKeyOnlyTheUserReads)
{
    ProgramFolder folder;
    for (const QString &plain : {QString("secret"), QString("pässwört ü 日本"), QString("x").repeated(300)}) {
        const QString stored = ProtectProxyPassword(plain);
        EXPECT_TRUE(stored.startsWith("ENC1:"));
        EXPECT_FALSE(stored.contains(plain));
        EXPECT_NE(stored, ProtectProxyPassword(plain));   // a fresh nonce each time
        QString back;
        // Starts true so that the check below proves the call reset it.
        bool wasClear = true;
        EXPECT_TRUE(UnprotectProxyPassword(stored, back, &wasClear));
        EXPECT_EQ(back, plain);
        EXPECT_FALSE(wasClear);
    }
    EXPECT_TRUE(ProtectProxyPassword(QString()).isEmpty());
    const QFileInfo key(ProxyKeyFile());
    ASSERT_TRUE(key.exists());
    EXPECT_EQ(key.size(), 32);
    // Qt reports the current user's rights as User flags beside the Owner flags, so they are
    // masked out; group or other access would still fail.
    EXPECT_EQ(key.permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(QFile::permissions(key.filePath()),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

    // damaged text or another user's key: no password, never garbage
    QString stored = ProtectProxyPassword("secret");
    QString back = "x";
    // Index 10 lies past the five-character prefix, in the sixth character of the payload; the
    // swap guarantees a real change.
    stored[10] = stored[10] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(UnprotectProxyPassword(stored, back));
    EXPECT_TRUE(back.isEmpty());
    EXPECT_FALSE(UnprotectProxyPassword("ENC1:@@@", back));
    stored = ProtectProxyPassword("secret");
    QFile::remove(key.filePath());
    EXPECT_FALSE(UnprotectProxyPassword(stored, back));
}

TEST(ProxyPassword, OldClearValueIsReadAndRewrittenProtected)
{
    ProgramFolder folder;
    folder.WriteIni("[System]\nUseProxy=1\nUserLogin=1\nUserName=kim\nUserPassword=old clear\n");
    TGolbalCtrl ctrl;
    ctrl.ExeDir = ExeDir();
    ctrl.ReadSettings();
    EXPECT_EQ(ctrl.UserPassword, "old clear");
    const QString ini = folder.ReadIni();
    EXPECT_FALSE(ini.contains("old clear"));
    EXPECT_TRUE(ini.contains("UserPassword=ENC1:"));

    TGolbalCtrl again;
    again.ExeDir = ExeDir();
    again.ReadSettings();
    EXPECT_EQ(again.UserPassword, "old clear");
    // A second protection would use a new nonce and alter the text, so equality shows the value
    // was not rewritten.
    EXPECT_EQ(folder.ReadIni(), ini);

    TIniFile file(folder.Path("System.ini"));
    EXPECT_TRUE(WriteProxyPassword(file, "new one"));
    EXPECT_EQ(ReadProxyPassword(file), "new one");
    EXPECT_FALSE(folder.ReadIni().contains("new one"));
}

TEST(ProxyPassword, WithoutAPlaceForTheKeyNothingIsWrittenInTheClear)
{
    ProgramFolder folder;
    folder.WriteFile("blocked", "a file where the key folder should be");
    // A regular file stands where the parent folder must be, so the key folder cannot be created.
    SetProxyKeyDir(folder.Path("blocked/keys"));
    folder.WriteIni("[System]\nUserPassword=old clear\n");
    TIniFile file(folder.Path("System.ini"));
    EXPECT_EQ(ReadProxyPassword(file), "old clear");
    EXPECT_TRUE(folder.ReadIni().contains("UserPassword=old clear"));   // kept as it was
    EXPECT_FALSE(WriteProxyPassword(file, "new one"));
    EXPECT_FALSE(folder.ReadIni().contains("new one"));
}
