// Inputs found by fuzzing that once hung a reader, made it reserve memory or
// slipped past a check; the files are in tests/framework/data.
#include "FileEncrypt.h"
#include "TestSupport.h"
#include "UDMComm.h"
#include "UIniFile.h"
#include "UJpegImage.h"
#include "UUpdateFiles.h"
#include "UXMLLan.h"
#include "test_UnitManagerFixture.h"

#include <QBuffer>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each hostile input once ran for minutes or ran out of memory; a loaded
// sanitizer build takes well under this.
constexpr qint64 kHangBoundMs = 30000;

QByteArray dataFile(const char *name)
{
    QFile f(LanTestDataDir() + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

} // namespace

// U+0001 is the mark the adapter hides literals behind; in the text itself
// it made the adapter loop for ever. Such text goes on as it stands.
TEST(HostileInputs, JetSqlWithTheMarkCharacterReturns)
{
    for (const char *name : {"hostile-jetsql-control-char-hang-min.bin", "hostile-jetsql-control-char-hang.bin"}) {
        const QByteArray bytes = dataFile(name);
        for (const QString &sql : {QString::fromLatin1(bytes), QString::fromLatin1(bytes.mid(1))})
            EXPECT_EQ(AdaptJetSql(sql), sql) << name;
    }
    // Marks and literals together: the literals still come back whole.
    const QString mixed = QString("SELECT TOP 1 Id FROM T WHERE A = 'it''s' AND B = x") + QChar(1) + "0" + QChar(1);
    EXPECT_EQ(AdaptJetSql(mixed), mixed);
    EXPECT_EQ(AdaptJetSql("SELECT TOP 2 Id FROM T WHERE A = 'x\1y'"), "SELECT Id FROM T WHERE A = 'x\1y' LIMIT 2");
}

// A language file claiming 2,147,483,647 list items: the lists get the items
// the file holds, at once.
TEST(HostileInputs, LanguageFileClaimingHugeItemCounts)
{
    QTemporaryDir dir;
    const QString lng = dir.filePath("Fuzz.lng");
    const QString xml = dir.filePath("Fuzz.xml");
    ASSERT_TRUE(QFile::copy(LanTestDataDir() + "hostile-lng-items-count-2147483647.lng", lng));
    ASSERT_TRUE(DecryptFile(lng, xml));
    TXMLLan lan(xml);
    ASSERT_TRUE(lan.IsLoaded());

    QWidget form;
    form.setObjectName("FrmFuzz");
    auto *combo = new QComboBox(&form);
    combo->setObjectName("cboList");
    auto *memo = new QPlainTextEdit(&form);
    memo->setObjectName("mem2Welcome");
    QElapsedTimer clock;
    clock.start();
    lan.ApplyFormTexts(&form, nullptr, nullptr);
    EXPECT_LT(clock.elapsed(), kHangBoundMs);
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "one");
    EXPECT_EQ(combo->itemText(1), "three");
    EXPECT_EQ(memo->toPlainText(), "first\nsecond");
}

// 521 bytes declaring 16384 x 16384 pixels (progressive): refused before
// decoding; pictures of ordinary size still decode.
TEST(HostileInputs, JpegDeclaringAHugePictureIsNotDecoded)
{
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(DecodeJpeg(dataFile("hostile-jpeg-progressive-16384x16384.jpg")).isNull());
    EXPECT_LT(clock.elapsed(), kHangBoundMs);

    for (const QSize size : {QSize(64, 48), QSize(int(MaxJpegSide), 2)}) {
        QImage picture(size, QImage::Format_RGB888);
        picture.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        ASSERT_TRUE(picture.save(&buffer, "JPG"));
        EXPECT_EQ(DecodeJpeg(bytes).size(), size);
    }
    QImage wide(int(MaxJpegSide) + 1, 2, QImage::Format_RGB888);
    wide.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    ASSERT_TRUE(wide.save(&buffer, "JPG"));
    EXPECT_TRUE(DecodeJpeg(bytes).isNull());
}

// An entry without a file name fails the check made before any download;
// a count of 2,147,483,647 is not believed.
TEST(HostileInputs, VersionListsWithANamelessEntryOrAHugeCount)
{
    // The first byte of each file chose the fuzzed reader; the list follows.
    QTemporaryDir dir;
    auto list = [&](const char *name) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(SaveBytesFileAtomic(path, dataFile(name).mid(1)));
        return path;
    };
    TUpdateFiles files;
    files.ReadVersionList(list("hostile-versionlist-nameless-entry.ini"), 0);
    ASSERT_EQ(files.WebFiles.size(), 3);  // two listed, one claimed and missing
    EXPECT_EQ(files.WebFiles[0].FileName, "Crv");
    EXPECT_EQ(files.FindUnsafeEntry(), "FileName[2]");

    QElapsedTimer clock;
    clock.start();
    files.ReadVersionList(list("hostile-versionlist-filecount-2147483647.ini"), 0);
    EXPECT_LT(clock.elapsed(), kHangBoundMs);
    EXPECT_LE(files.WebFiles.size(), 1);
    EXPECT_EQ(files.FindUnsafeEntry(), "FileName[1]");

    // The kept settings of a list claiming as many are bounded the same way.
    ASSERT_TRUE(SaveTextFileAtomic(dir.filePath(LocalVersionListName),
                                   "[FileVersion]\nIniFileVersion=2\n[VersionInfo]\nInfoCount=2147483647\n"
                                   "InfoString[1]=System;UseProxy\n[FileInfo]\nFileCount=1\n"
                                   "FileName[1]=System.ini;2024-01-01 00:00;\n"));
    ASSERT_TRUE(SaveTextFileAtomic(dir.filePath(SystemIniName), "[System]\nIniFileVersion=1\nUseProxy=1\n"));
    files.ReadVersionList(dir.filePath(LocalVersionListName), 0);
    EXPECT_EQ(files.FindUnsafeEntry(), "");
    clock.restart();
    EXPECT_EQ(files.CompareInstalledFiles(dir.path()), 1);
    EXPECT_LT(clock.elapsed(), kHangBoundMs);
    EXPECT_LE(files.KeptSettings.size(), 2);
    ASSERT_FALSE(files.KeptSettings.isEmpty());
    EXPECT_EQ(files.KeptSettings[0].Key, "UseProxy");
    EXPECT_EQ(files.KeptSettings[0].Value, "1");
}
