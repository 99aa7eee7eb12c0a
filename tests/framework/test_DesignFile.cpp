/*
 * Checks how a design is saved as a scrambled text file and read back, plus the decimal and text
 * conversions that go with it. The fixture points the program folder at a temporary directory and
 * answers the dialogs from its fields: a test sets them, calls Save or Open, then looks at the
 * files and the collected message keys. A save adds a version section to the built lines and
 * scrambles the whole; an open unscrambles, checks, and hands the reader a work copy in the
 * current decimal separator. Program folder and separator are global state, so TearDown puts both
 * back.
 */
#include "FileEncrypt.h"
#include "UAppPaths.h"
#include "UDesignFile.h"
#include "UIniFile.h"
#include "UNumberText.h"
#include "FrameworkTestSupport.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A program folder of its own and a user interface that answers from the
// test: the chosen file, the answer to the overwrite question, the messages.
struct DesignFileTest : ::testing::Test
{
    QTemporaryDir exeDir, userDir;
    // Read while the fixture is constructed, before SetUp redirects the program folder, so it
    // holds the folder that TearDown has to put back.
    QString savedExe = ExeDir();
    // The answer of both file dialogs; an empty string stands for a cancelled dialog.
    QString chosen;
    bool overwrite = true;
    int questions = 0;
    QStringList messages;
    TDesignFileUi ui;

    void SetUp() override
    {
        SetExeDir(exeDir.path());
        // The callbacks capture the fixture and read its fields when called, so a test may change
        // the answers between two saves.
        ui.AskSaveName = [this](const QString &filter) {
            EXPECT_EQ(filter, "*.Mods|*.Mods");
            return chosen;
        };
        ui.AskOpenName = [this](const QString &) { return chosen; };
        ui.ConfirmOverwrite = [this](const QString &) {
            ++questions;
            return overwrite;
        };
        // Keeps the message keys, not shown texts, so the tests compare against names such as
        // ERRMSG999.
        ui.ShowMessage = [this](const QString &key) { messages << key; };
    }
    void TearDown() override
    {
        SetExeDir(savedExe);
        // Done here as well, because a failed ASSERT can leave a test while the comma is still
        // set.
        ResetDecimalSeparator();
    }
    QString User(const QString &name) const { return userDir.filePath(name); }

    bool Save(const QStringList &lines, bool dump = false)
    {
        return SaveDesignFile(".Mods", [lines] { return lines; }, dump, ui);
    }
    // Adds no version section and leaves line ends alone, so a test can build files that Save
    // would not produce. ASSERT_TRUE needs a void function; a failed write ends this helper, not
    // the calling test.
    void WriteScrambled(const QString &name, const QByteArray &plain)
    {
        QByteArray bytes = plain;
        EncryptBuffer(bytes);
        ASSERT_TRUE(SaveBytesFileAtomic(name, bytes));
    }
    // Opens the chosen file; answers the result and what the reader saw.
    QByteArray work;  // the work copy as the reader saw it
    bool Open(QString *stroke = nullptr, bool typeOk = true)
    {
        return OpenDesignFile(
            ".Mods", ui, [typeOk](const TIniFile &ini) {
                return typeOk && ini.ReadString("InputValue", "OperateType", "") == "otSelect";
            },
            [this, stroke](TIniFile &ini) {
                // Has to be read inside the callback: the work copy no longer exists once
                // OpenDesignFile has returned.
                work = ReadFile(DesignWorkCopyName());
                if (stroke)
                    *stroke = ini.ReadString("MyWizRec", "STROKE", "?");
                return true;
            });
    }
};

// One numeric value that follows the decimal separator, and two texts with points that must
// survive a comma setting unchanged.
const QStringList kCaseLines = {"[InputValue]", "OperateType=otSelect", "[MyWizRec]", "STROKE=12.5",
                               "OLD_LOD_CYLINDER=CY1.B[SHIJI]-[STROKE]", "JOINTL_CYLINDER=M5.0"};
} // namespace

TEST(DesignFileConversion, NumericValuesOnly)
{
    QTemporaryDir dir;
    const QString src = dir.filePath("src"), dst = dir.filePath("dst");
    // Line ends are mixed on purpose; the result has CRLF throughout. JOINTL_CYLINDER=12.5 looks
    // like a number yet keeps its point, so the key counts as well as the value, while 1.2.3 stays
    // because it is no number.
    const QByteArray text = "[MyWizRec]\n"
                            "STROKE=12.5\r\n"
                            "ANGLE=-1.5E-5\n"
                            "USE=3\n"
                            "JOINTL_CYLINDER=12.5\n"
                            "OLD_LOD_CYLINDER=CY1.B-20\n"
                            "PrintMemo=Rev. 1.5 draft\n"
                            "SpconLBaseSql=select * from M_Specon where X>0.5\n"
                            "DriveBaseSql=select * from M_Specon where X>0.5\n"
                            "Version=1.2.3\n"
                            "Empty=\n"
                            "no equals 1.5\n"
                            "Mixed=1,5\n";
    ASSERT_TRUE(SaveBytesFileAtomic(src, text));
    // Mode 0 turns points into commas: 12.5 becomes 12,5, and the exponent form -1.5E-5 becomes
    // -1,5E-5.
    ASSERT_TRUE(ConvertDecimalSeparator(src, dst, 0));
    EXPECT_EQ(ReadFile(dst), QByteArray("[MyWizRec]\r\n"
                                        "STROKE=12,5\r\n"
                                        "ANGLE=-1,5E-5\r\n"
                                        "USE=3\r\n"
                                        "JOINTL_CYLINDER=12.5\r\n"
                                        "OLD_LOD_CYLINDER=CY1.B-20\r\n"
                                        "PrintMemo=Rev. 1.5 draft\r\n"
                                        "SpconLBaseSql=select * from M_Specon where X>0.5\r\n"
                                        "DriveBaseSql=select * from M_Specon where X>0.5\r\n"
                                        "Version=1.2.3\r\n"
                                        "Empty=\r\n"
                                        "no equals 1.5\r\n"
                                        "Mixed=1,5\r\n"));

    // Mode 1 goes from comma to point. A number needs no leading digit (,5 becomes .5), A,B is
    // left as text, and 2.5 already has its point.
    ASSERT_TRUE(SaveBytesFileAtomic(src, "STROKE=12,5\nCylName=A,B\nX=,5\nJOINT=1,5\nY=2.5\n"));
    ASSERT_TRUE(ConvertDecimalSeparator(src, dst, 1));
    EXPECT_EQ(ReadFile(dst), QByteArray("STROKE=12.5\r\nCylName=A,B\r\nX=.5\r\nJOINT=1,5\r\nY=2.5\r\n"));
    // With mode 2 both 12,5 and 2.5 come out as they went in; just the line ends change.
    ASSERT_TRUE(ConvertDecimalSeparator(src, dst, 2));
    EXPECT_EQ(ReadFile(dst), QByteArray("STROKE=12,5\r\nCylName=A,B\r\nX=,5\r\nJOINT=1,5\r\nY=2.5\r\n"));

    // A missing source and a target in a folder that does not exist are both answered with false.
    EXPECT_FALSE(ConvertDecimalSeparator(dir.filePath("none"), dst, 0));
    EXPECT_FALSE(ConvertDecimalSeparator(src, dir.filePath("missing/dst"), 0));
}

TEST_F(DesignFileTest, SaveThenOpenWithDecimalComma)
{
    chosen = User("case");
    ASSERT_TRUE(Save(kCaseLines));
    const QString file = User("case.Mods");
    const QByteArray stored = ReadFile(file);
    // The version mark must not be legible in the stored bytes; it appears after DecryptBuffer.
    EXPECT_FALSE(stored.contains("Ver35"));
    QByteArray plain = stored;
    DecryptBuffer(plain);
    EXPECT_TRUE(plain.startsWith("[InputValue]\r\nOperateType=otSelect\r\n"));
    EXPECT_TRUE(plain.endsWith("JOINTL_CYLINDER=M5.0\r\n[Version]\r\nVer=Ver35\r\n"));
    // Also shows that the save leaves no temporary file beside the target.
    EXPECT_EQ(QDir(userDir.path()).entryList(QDir::Files), QStringList({"case.Mods"}));
    EXPECT_FALSE(QFileInfo::exists(exeDir.filePath("Temp.tmp")));

    // Switched after the save, so the file holds 12.5 with a point and the open has to turn it
    // into 12,5 for the reader.
    SetDecimalSeparator(',');
    chosen = file;
    QString stroke;
    ASSERT_TRUE(Open(&stroke));
    EXPECT_EQ(stroke, "12,5");
    // The work copy is gone after the open, and never was in the program folder.
    EXPECT_FALSE(QFileInfo::exists(DesignWorkCopyName()));
    EXPECT_FALSE(QFileInfo::exists(exeDir.filePath("Temp.ini")));
    EXPECT_TRUE(work.contains("STROKE=12,5\r\n"));
    EXPECT_TRUE(work.contains("OLD_LOD_CYLINDER=CY1.B[SHIJI]-[STROKE]\r\n"));
    EXPECT_TRUE(work.contains("JOINTL_CYLINDER=M5.0\r\n"));
    EXPECT_TRUE(messages.isEmpty());

    // A name typed with its extension gets it once; the open dialog can be cancelled.
    chosen = User("other.mods");
    ASSERT_TRUE(Save(kCaseLines));
    EXPECT_TRUE(QFileInfo::exists(User("other.Mods")));
    chosen.clear();
    EXPECT_FALSE(Save(kCaseLines));
    // Cancelling returns false like a failure, but without a message.
    EXPECT_FALSE(Open());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DesignFileTest, ExistingFileIsReplacedOnlyAfterYes)
{
    chosen = User("case");
    ASSERT_TRUE(Save(kCaseLines));
    const QByteArray before = ReadFile(User("case.Mods"));
    overwrite = false;
    EXPECT_FALSE(Save({"[InputValue]", "OperateType=otCharac"}));
    // One question after two saves: the first found no file to replace and did not ask.
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(ReadFile(User("case.Mods")), before);
    overwrite = true;
    EXPECT_TRUE(Save({"[InputValue]", "OperateType=otCharac"}));
    EXPECT_EQ(questions, 2);
    EXPECT_NE(ReadFile(User("case.Mods")), before);
}

TEST_F(DesignFileTest, ParameterDumpFollowsTheVersion)
{
    // The dump is taken from this file in the program folder. Its last line ends in a bare LF,
    // which the saved file shows as CRLF.
    ASSERT_TRUE(SaveBytesFileAtomic(exeDir.filePath("Tem.Tolm"), "[sys_p]\r\nD_CYL=0.032\n"));
    chosen = User("dump");
    ASSERT_TRUE(Save(kCaseLines, true));
    QByteArray plain = ReadFile(User("dump.Mods"));
    DecryptBuffer(plain);
    EXPECT_TRUE(plain.endsWith("[Version]\r\nVer=Ver35\r\n[sys_p]\r\nD_CYL=0.032\r\n"));
}

TEST_F(DesignFileTest, FailedSaveLeavesTheOldFileByteForByte)
{
    chosen = User("case");
    ASSERT_TRUE(Save(kCaseLines));
    const QByteArray before = ReadFile(User("case.Mods"));

    // The exception from the line builder does not reach the caller; it becomes a false result and
    // a message key.
    EXPECT_FALSE(SaveDesignFile(".Mods", []() -> QStringList { throw std::runtime_error("grid row"); }, false, ui));
    EXPECT_EQ(messages, QStringList({"ERRMSG999"}));
    EXPECT_EQ(ReadFile(User("case.Mods")), before);

    // The parameter dump cannot be read after the lines were built.
    ASSERT_TRUE(QDir(exeDir.path()).mkdir("Tem.Tolm"));
    // A folder now has the dump file's name, so reading it fails although the lines are good.
    EXPECT_FALSE(Save({"[InputValue]", "OperateType=otCharac"}, true));
    EXPECT_EQ(messages, QStringList({"ERRMSG999", "ERRMSG999"}));
    EXPECT_EQ(ReadFile(User("case.Mods")), before);
    // Hidden files are listed too, so a leftover temporary file with a leading dot would be
    // noticed.
    EXPECT_EQ(QDir(userDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"case.Mods"}));

    // The target cannot be written at all.
    ASSERT_TRUE(QDir(userDir.path()).mkdir("folder.Mods"));
    chosen = User("folder");
    EXPECT_FALSE(Save(kCaseLines));
    EXPECT_EQ(messages.size(), 3);
}

TEST_F(DesignFileTest, DamagedOrForeignFilesAreRefused)
{
    const QString file = User("x.Mods");
    chosen = file;
    bool readerCalled = false;
    // Passes no type check, so the refusals in the table come from the file's content alone.
    auto open = [&] {
        return OpenDesignFile(".Mods", ui, nullptr, [&](TIniFile &) {
            readerCalled = true;
            return true;
        });
    };
    QByteArray junk(5000, '\0');
    // The fixed seed gives the same junk bytes on each run.
    QRandomGenerator gen(11);
    for (char &c : junk)
        c = char(gen.bounded(256));

    // The last field tells whether the bytes are scrambled before writing. Unscrambled rows test a
    // file that was never a design; scrambled ones get past that step and must fail on the
    // version.
    const struct { const char *what; QByteArray bytes; bool scramble; } refused[] = {
        {"plain text", "[InputValue]\r\nOperateType=otSelect\r\n[Version]\r\nVer=Ver35\r\n", false},
        {"empty", QByteArray(), false},
        {"binary junk", junk, false},
        {"no version", "[InputValue]\r\nOperateType=otSelect\r\n", true},
        {"other version", "[Version]\r\nVer=Ver34\r\n", true},
        {"scrambled junk", junk, true},
    };
    for (const auto &c : refused) {
        messages.clear();
        if (c.scramble)
            WriteScrambled(file, c.bytes);
        else
            ASSERT_TRUE(SaveBytesFileAtomic(file, c.bytes));
        EXPECT_FALSE(open()) << c.what;
        EXPECT_EQ(messages, QStringList({"MSG0032"})) << c.what;
    }
    EXPECT_FALSE(readerCalled);

    WriteScrambled(file, "[InputValue]\r\nOperateType=otCharac\r\n[Version]\r\nVer=Ver35\r\n");
    messages.clear();
    EXPECT_FALSE(Open());
    EXPECT_EQ(messages, QStringList({"MSG0032"}));  // wrong type for ".Mods"

    WriteScrambled(file, "[InputValue]\r\nOperateType=otSelect\r\n[Version]\r\nVer=Ver35\r\n");
    messages.clear();
    // Content that cannot be accepted gives MSG0032; a reader that throws or returns false, a
    // missing file and a folder in place of a file each give ERRMSG999, hence four keys below.
    EXPECT_FALSE(OpenDesignFile(".Mods", ui, nullptr, [](TIniFile &) -> bool { throw std::out_of_range("row"); }));
    EXPECT_FALSE(OpenDesignFile(".Mods", ui, nullptr, [](TIniFile &) { return false; }));
    chosen = User("missing.Mods");
    EXPECT_FALSE(open());
    chosen = userDir.path();
    EXPECT_FALSE(open());
    EXPECT_EQ(messages, QStringList({"ERRMSG999", "ERRMSG999", "ERRMSG999", "ERRMSG999"}));
    EXPECT_FALSE(readerCalled);
}

// A screen that keeps its case's own parameter set gives it as the lines
// after [Version]; a reader refuses a case with its own message.
TEST_F(DesignFileTest, TrailerAfterVersionAndRefusalsWithTheirKey)
{
    chosen = User("own");
    // Lines and trailer come from separate callbacks; the version section is written between them.
    ASSERT_TRUE(SaveDesignFileWithTrailer(".Mods", [] { return QStringList{"[MyWizRec]", "STROKE=1"}; },
                               [] { return QStringList{"[Tolm1]", "simu_p.nn0=3"}; }, ui));
    QByteArray plain = ReadFile(User("own.Mods"));
    DecryptBuffer(plain);
    EXPECT_EQ(plain, "[MyWizRec]\r\nSTROKE=1\r\n[Version]\r\nVer=Ver35\r\n[Tolm1]\r\nsimu_p.nn0=3\r\n");
    // A trailer that cannot be given leaves the old file.
    EXPECT_FALSE(SaveDesignFileWithTrailer(".Mods", [] { return QStringList{"x=1"}; },
                                []() -> QStringList { throw std::runtime_error("no set"); }, ui));
    // value(0) yields an empty string when no message came, so the test fails here instead of
    // reading past the list.
    EXPECT_EQ(messages.value(0), "ERRMSG999");
    QByteArray again = ReadFile(User("own.Mods"));
    DecryptBuffer(again);
    EXPECT_EQ(again, plain);

    chosen = User("own.Mods");
    messages.clear();
    // Unlike the std::out_of_range thrown by a reader above, this exception type carries the key
    // to show, which replaces ERRMSG999.
    EXPECT_FALSE(OpenDesignFile(".Mods", ui, nullptr,
                                [](TIniFile &) -> bool { throw EDesignFileRefusal{"ERRMSG904"}; }));
    EXPECT_EQ(messages, QStringList{"ERRMSG904"});
}

// A stored text must fit on one line of the file and survive trimming of its value, so blanks at
// the edges, line breaks and quotes need encoding, and decoding must give back the exact text.
TEST(DesignText, LineBreaksEdgeBlanksAndQuotesReadBack)
{
    const QString texts[] = {"plain", " ", "a\r\nb", "\"q\"", "back\\slash\n", " edge ", ""};
    for (const QString &t : texts) {
        const QString stored = EncodeDesignText(t);
        EXPECT_FALSE(stored.contains('\n') || stored.contains('\r')) << t.toStdString();
        EXPECT_EQ(stored, stored.trimmed());
        EXPECT_EQ(DecodeDesignText(stored), t);
    }
    EXPECT_EQ(EncodeDesignText("plain"), "plain");
    // Escapes are resolved just in quoted text; without quotes the backslash and the n remain two
    // characters.
    EXPECT_EQ(DecodeDesignText("unquoted \\n stays"), "unquoted \\n stays");
}
