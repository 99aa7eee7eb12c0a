/*
 * Pins the byte format of the file scrambling and the life of the language files built on it.
 * Buffers and files are scrambled and restored, in memory and through temporary folders, and
 * compared byte for byte with their plain copies. The same format is then followed through the
 * delivered ".lng" files: rebuilt as ".xml" in a folder of the running process, deleted again, and
 * written by the separate build tool. The rebuilding tests first point the program folder at a
 * temporary one, because the language paths are looked up below it.
 */
#include "FileEncrypt.h"
#include "UAppPaths.h"
#include "UIniFile.h"
#include "FrameworkTestSupport.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
QByteArray RandomBytes(int size, quint32 seed)
{
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator gen(seed);
    QByteArray bytes(size, '\0');
    for (char &c : bytes)
        c = char(gen.bounded(256));
    return bytes;
}

} // namespace

TEST(FileEncrypt, KnownBytesPinTheFileFormat)
{
    // Files already delivered must stay readable: the constants may not change.
    QByteArray bytes("[Version]\r\nVer=Ver35\r\n");
    // The buffer is scrambled in place, so the plain bytes must be copied first.
    const QByteArray plain = bytes;
    ASSERT_TRUE(EncryptBuffer(bytes));
    // 22 bytes in, 22 bytes out: the format adds no header, length or padding.
    EXPECT_EQ(bytes.toHex(), QByteArray("0195bbe5378211e65ff8665eecffcdedfdd5a3dedbbe"));
    ASSERT_TRUE(DecryptBuffer(bytes));
    EXPECT_EQ(bytes, plain);
}

TEST(FileEncrypt, FileRoundTripsAcrossTheBlockLength)
{
    QTemporaryDir dir;
    // The sizes stand on both sides of the 65536 block. With size % 65536 bytes scrambled, they
    // give 0, 1, 65535, 0 and 4464 changed bytes.
    for (int size : {0, 1, 65535, 65536, 70000}) {
        const QByteArray plain = RandomBytes(size, 7u + size);
        const QString src = dir.filePath("plain"), enc = dir.filePath("enc"), dec = dir.filePath("dec");
        ASSERT_TRUE(SaveBytesFileAtomic(src, plain));
        ASSERT_TRUE(EncryptFile(src, enc)) << size;
        ASSERT_TRUE(DecryptFile(enc, dec)) << size;
        const QByteArray scrambled = ReadFile(enc);
        EXPECT_EQ(scrambled.size(), size);
        EXPECT_EQ(ReadFile(dec), plain) << size;
        const int processed = size % 65536;
        // What follows the scrambled head is stored as it was; for 65536 that is the whole file.
        EXPECT_EQ(scrambled.mid(processed), plain.mid(processed)) << size;
        int changed = 0;
        for (int i = 0; i < processed; ++i)
            changed += scrambled.at(i) != plain.at(i);
        // A scrambled byte may by chance equal its plain one, so nine tenths are enough: 4017 of
        // 4464. For size 1 the integer division gives 0, so that single byte may stay the same.
        EXPECT_GE(changed, processed * 9 / 10) << size;
    }
}

TEST(FileEncrypt, SeventyThousandBytesChangeOnlyTheirHead)
{
    QByteArray bytes(70000, 'x');
    const QByteArray plain = bytes;
    EncryptBuffer(bytes.data(), bytes.size());
    EXPECT_NE(bytes.left(4464), plain.left(4464));
    // 70000 - 65536 = 4464, so index 4463 is the last byte changed and 4464 the first one kept.
    EXPECT_NE(bytes.at(4463), 'x');
    EXPECT_EQ(bytes.mid(4464), plain.mid(4464));
    QByteArray block(65536, 'y');
    EncryptBuffer(block);
    EXPECT_EQ(block, QByteArray(65536, 'y'));
}

TEST(FileEncrypt, MissingSourceWritesNothingAndTargetIsReplaced)
{
    QTemporaryDir dir;
    EXPECT_FALSE(EncryptFile(dir.filePath("none"), dir.filePath("t")));
    EXPECT_FALSE(DecryptFile(dir.filePath("none"), dir.filePath("t")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("t")));
    EXPECT_FALSE(EncryptFile(dir.path(), dir.filePath("t")));  // a folder is no file

    ASSERT_TRUE(SaveBytesFileAtomic(dir.filePath("s"), "abc"));
    // The old target is longer than the new content; 3 bytes afterwards show that it was replaced
    // and no tail of it was left.
    ASSERT_TRUE(SaveBytesFileAtomic(dir.filePath("t"), QByteArray(5000, 'z')));
    ASSERT_TRUE(EncryptFile(dir.filePath("s"), dir.filePath("t")));
    EXPECT_EQ(ReadFile(dir.filePath("t")).size(), 3);
    // Source and target are one file, which works only if the source is read completely before the
    // target is replaced.
    ASSERT_TRUE(DecryptFile(dir.filePath("t"), dir.filePath("t")));  // in place
    EXPECT_EQ(ReadFile(dir.filePath("t")), "abc");
    // A missing target folder is not created; the call reports failure.
    EXPECT_FALSE(EncryptFile(dir.filePath("s"), dir.filePath("missing/t")));
    EXPECT_TRUE(DeleteFileIfExists(dir.filePath("t")));
    // Deleting a file that is already gone counts as success.
    EXPECT_TRUE(DeleteFileIfExists(dir.filePath("t")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("t")));
}

TEST(FileEncrypt, LanguageFilesAreRebuiltAndDeleted)
{
    QTemporaryDir dir;
    ExeDirGuard exe(dir.path());
    ASSERT_TRUE(QDir(dir.path()).mkdir("Language"));
    const QString lang = dir.filePath("Language/");
    const QByteArray english = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Lan><MSG001>Crv</MSG001></Lan>\n";
    const QByteArray japanese = QString::fromUtf8("<Lan><MSG001>\xe3\x82\xaf</MSG001></Lan>\n").toUtf8();
    ASSERT_TRUE(SaveBytesFileAtomic(lang + "plain", english));
    ASSERT_TRUE(EncryptFile(lang + "plain", lang + "English.lng"));
    ASSERT_TRUE(SaveBytesFileAtomic(lang + "plain", japanese));
    ASSERT_TRUE(EncryptFile(lang + "plain", lang + "Japanese.lng"));
    ASSERT_TRUE(SaveBytesFileAtomic(lang + "Other.xml", "keep"));
    // A plain copy in the program folder must be neither used nor overwritten: the rebuilt text
    // differs from it, and it still reads "stale" afterwards.
    ASSERT_TRUE(SaveBytesFileAtomic(lang + "English.xml", "stale"));

    // Rebuilt into a folder of this process; the program folder's stay.
    ASSERT_TRUE(ExtractLanguageFiles());
    const QString rebuilt = LanguageFileDir();
    EXPECT_NE(rebuilt, lang);
    EXPECT_EQ(LanguageFile("English"), rebuilt + "English.xml");
    EXPECT_EQ(ReadFile(rebuilt + "English.xml"), english);
    EXPECT_EQ(ReadFile(rebuilt + "Japanese.xml"), japanese);
    // A language without its ".lng" file is passed over; two of the eleven are enough for success.
    EXPECT_FALSE(QFileInfo::exists(rebuilt + "Chinese.xml"));
    EXPECT_EQ(ReadFile(lang + "English.xml"), "stale");

    DeleteLanguageFiles();
    EXPECT_FALSE(QFileInfo::exists(rebuilt));
    // Once the rebuilt folder is gone, lookups fall back to the program folder, so the rebuilt
    // path had to be kept from before the deletion.
    EXPECT_EQ(LanguageFileDir(), lang);
    EXPECT_TRUE(QFileInfo::exists(lang + "English.lng"));
    EXPECT_TRUE(QFileInfo::exists(lang + "Other.xml"));

    EXPECT_EQ(LanguageFileNames(), QStringList({"English", "Japanese", "Chinese", "German", "Italian", "Korean",
                                                "French", "Spanish", "Portuguese", "Russia", "ChineseTraditional"}));
}

TEST(FileEncrypt, BuildToolWritesWhatTheProgramRebuilds)
{
    const QString tool = QStringLiteral(CRV_BIN_DIR "/../tools/lngscramble/lngscramble");
    if (!QFileInfo::exists(tool))
        GTEST_SKIP() << "lngscramble not built";
    QTemporaryDir dir;
    // Random bytes, not real XML: the tool must treat its input as plain bytes, and 70000 covers
    // both the scrambled head and the kept rest.
    const QByteArray xml = RandomBytes(70000, 3);
    ASSERT_TRUE(SaveBytesFileAtomic(dir.filePath("German.xml"), xml));
    QProcess p;
    p.start(tool, {dir.filePath("German.xml"), dir.filePath("German.lng")});
    ASSERT_TRUE(p.waitForFinished(10000));
    ASSERT_EQ(p.exitCode(), 0);
    ASSERT_TRUE(DecryptFile(dir.filePath("German.lng"), dir.filePath("back.xml")));
    EXPECT_EQ(ReadFile(dir.filePath("back.xml")), xml);
    p.start(tool, {dir.filePath("none.xml"), dir.filePath("x.lng")});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_NE(p.exitCode(), 0);

    // Every language file of the sources is delivered scrambled beside its copy.
    const QDir sources(QStringLiteral(CRV_SOURCE_DIR "/data/Language"));
    for (const QFileInfo &src : sources.entryInfoList({"*.xml"}, QDir::Files)) {
        const QString lng = QStringLiteral(CRV_BIN_DIR "/Language/") + src.completeBaseName() + ".lng";
        ASSERT_TRUE(DecryptFile(lng, dir.filePath("check.xml"))) << lng.toStdString();
        EXPECT_EQ(ReadFile(dir.filePath("check.xml")), ReadFile(src.filePath())) << lng.toStdString();
    }
}

TEST(FileEncrypt, AKilledInstancesLanguageFilesGoAtTheNextStartALiveOnesStay)
{
    QTemporaryDir dir;
    ExeDirGuard exe(dir.path());
    ASSERT_TRUE(QDir(dir.path()).mkdir("Language"));
    const QString prefix = QDir::tempPath() + QStringLiteral("/crv-language-%1-").arg(getuid());
    // A process id above the kernel's limit belongs to no process.
    const QString dead = prefix + "4194305";
    // The parent process surely runs during the test and is not this process, so its folder counts
    // as another live instance's.
    const QString alive = prefix + QString::number(getppid());
    ASSERT_TRUE(QDir().mkpath(dead));
    ASSERT_TRUE(QDir().mkpath(alive));
    ASSERT_TRUE(SaveBytesFileAtomic(dead + "/English.xml", "left by a killed instance"));
    ASSERT_TRUE(SaveBytesFileAtomic(alive + "/English.xml", "in use"));

    // No ".lng" files: nothing to rebuild, which the caller is told.
    EXPECT_FALSE(ExtractLanguageFiles());
    // The clean-up of dead instances' folders happens even when the call returns false.
    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_EQ(ReadFile(alive + "/English.xml"), "in use");
    DeleteLanguageFiles();
    // The live instance's folder is left alone by the calls above, so the test removes it itself.
    QDir(alive).removeRecursively();
}
