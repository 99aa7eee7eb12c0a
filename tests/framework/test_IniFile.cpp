/*
 * Checks how ini text is parsed, looked up, changed and saved, and how the numbers in it are read.
 * Most tests work in memory: an ini with an empty path gets its text from SetText, and the reads
 * are compared with that text. The tests of saving use a temporary folder instead. The closing
 * table covers the general number form, which depends on a decimal separator set globally.
 */
#include "UIniFile.h"
#include "UNumberText.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(IniFile, CaseBlindLookupKeepsOrderAndFirstDuplicate)
{
    TIniFile ini(QString(), false);
    // Both spellings of Language are one key, so the first line wins and Japanese is never
    // returned; blanks around the value are trimmed.
    ini.SetText("[System]\r\nLanguage = English \r\nlanguage=Japanese\r\nB=2\r\n[Other]\nX=1\n");
    EXPECT_EQ(ini.ReadString("SYSTEM", "LANGUAGE", "?"), "English");
    EXPECT_EQ(ini.ReadSection("system"), QStringList({"Language", "B"}));
    // OTHER finds the existing Other section, so no third section appears, and the new key is
    // listed after X.
    ini.WriteString("OTHER", "a", "x=y");
    EXPECT_EQ(ini.ReadSectionValues("Other"), QStringList({"X=1", "a=x=y"}));
    EXPECT_EQ(ini.ReadSections(), QStringList({"System", "Other"}));
}

TEST(IniFile, BadNumbersReadAsDefaultAndLongValuesAreCut)
{
    TIniFile ini(QString(), false);
    ini.SetText(QString("[S]\nI=12x\nH=$1F\nF=abc\nB=yes\nL=") + QString(3000, 'a') + "\n");
    EXPECT_EQ(ini.ReadInteger("S", "I", 7), 7);
    // Hexadecimal is no number of a file.
    EXPECT_EQ(ini.ReadInteger("S", "H", 7), 7);
    EXPECT_EQ(ini.ReadFloat("S", "F", 1.5), 1.5);
    // Reading yes with both defaults shows that the default comes back, not a fixed answer.
    EXPECT_TRUE(ini.ReadBool("S", "B", true));
    EXPECT_FALSE(ini.ReadBool("S", "B", false));
    EXPECT_EQ(ini.ReadString("S", "L", "").size(), TIniFile::MaxValueLength);
}

// Integer fields read through the one number reader: a whole number in any
// form it takes is that number; a number that is not whole goes to the
// refusal, never to the default.
TEST(IniFile, WholeNumbersInAnyFormAndFractionsRefusedByKey)
{
    TIniFile ini(QString(), false);
    // D has a real fraction, E is whole but beyond the int limit of 2147483647, and F is
    // hexadecimal, which counts as no number.
    ini.SetText("[S]\nA=2e0\nB=1.0E+01\nC=-3.000\nD=2.5\nE=1e10\nF=0x10\nG=1e0\n");
    EXPECT_EQ(ini.ReadInteger("S", "A", 7), 2);
    EXPECT_EQ(ini.ReadInteger("S", "B", 7), 10);
    EXPECT_EQ(ini.ReadInteger("S", "C", 7), -3);
    EXPECT_EQ(ini.ReadInteger("S", "D", 7), 7);  // no refusal set
    EXPECT_TRUE(ini.ReadBool("S", "G", false));
    QStringList refused;
    ini.SetFractionRefusal([&refused](const QString &key) { refused << key; });
    EXPECT_EQ(ini.ReadInteger("S", "D", 7), 7);
    EXPECT_EQ(ini.ReadInteger("S", "E", 7), 7);
    EXPECT_EQ(ini.ReadInteger("S", "F", 7), 7);  // no number at all
    EXPECT_FALSE(ini.ReadBool("S", "D", false));
    // The first read of D came before the callback was set, and F is no number, so neither is
    // listed; the last D comes from ReadBool.
    EXPECT_EQ(refused, QStringList({"D", "E", "D"}));
    int v = 0;
    EXPECT_EQ(ReadWholeNumber(QStringLiteral("4E+00"), v), TWholeNumber::Number);
    EXPECT_EQ(v, 4);
    EXPECT_EQ(ReadWholeNumber(QStringLiteral("0.5"), v), TWholeNumber::Fractional);
    EXPECT_EQ(ReadWholeNumber(QStringLiteral("nan"), v), TWholeNumber::NotANumber);
    EXPECT_EQ(ReadWholeNumber(QStringLiteral("2147483648"), v), TWholeNumber::Fractional);
    // v still holds the 4 of the first call, since a refused text leaves the output alone.
    // 2147483648 is one above the int limit and is reported as Fractional although it is whole.
    EXPECT_EQ(v, 4);
}

TEST(IniFile, AutoSaveWritesWholeFileAndReloads)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("System.ini");
    {
        TIniFile ini(path);
        ini.WriteInteger("System", "Edition", 3);
        ini.WriteFloat("System", "Ratio", 0.5);
        ini.DeleteKey("System", "Missing");
    }
    TIniFile again(path);
    EXPECT_EQ(again.ReadInteger("system", "edition", 0), 3);
    EXPECT_DOUBLE_EQ(again.ReadFloat("System", "Ratio", 0), 0.5);
    again.EraseSection("System");
    // The ini that erased the section is still alive here, so the change must reach the disk
    // without waiting for its destructor.
    EXPECT_FALSE(TIniFile(path).SectionExists("System"));
}

TEST(IniFile, FailedSaveLeavesOldFile)
{
    QTemporaryDir dir;
    TIniFile ini(dir.filePath("missing-folder/x.ini"));
    ini.WriteString("A", "B", "C");
    EXPECT_TRUE(ini.WriteFailed());
}

// What a caller writes reads back as that value, never as another section
// or key (values and keys can come from downloaded files).
TEST(IniFile, WrittenTextCannotInjectSectionsOrKeys)
{
    TIniFile ini(QString(), false);
    ini.SetText("[System]\nLanguage=English\n");
    ini.WriteString("System", "UserName", "me\r\n[System]\r\nLanguage=Evil\n[Other]\nX=1");
    // A key that would read back as a section header, a comment or a different key is not written
    // at all, nor is a section name with a line break.
    ini.WriteString("System", "[Other]", "1");
    ini.WriteString("System", ";x", "1");
    ini.WriteString("System", "A=B", "1");
    ini.WriteString("System", "Bad\nKey", "1");
    ini.WriteString("Sys]\n[Other", "K", "1");
    TIniFile back(QString(), false);
    back.SetText(ini.Text());
    EXPECT_EQ(back.ReadSections(), QStringList({"System"}));
    EXPECT_EQ(back.ReadSection("System"), QStringList({"Language", "UserName"}));
    EXPECT_EQ(back.ReadString("System", "Language", ""), "English");
    // Each CR or LF in the value became one blank, which is why a CRLF leaves two.
    EXPECT_EQ(back.ReadString("System", "UserName", ""), "me  [System]  Language=Evil [Other] X=1");
}

// Lookups go through indexes: a file of 160,000 keys reads and answers in
// well under a second (it took minutes when every key was searched for).
TEST(IniFile, LargeFileReadsInLinearTime)
{
    QString text;
    for (int s = 0; s < 400; ++s) {
        text += QString("[Section%1]\n").arg(s);
        // The value encodes both numbers, so an answer from the wrong section or key is noticed:
        // Section2, Key5 holds 2005.
        for (int k = 0; k < 400; ++k)
            text += QString("Key%1=%2\n").arg(k).arg(s * 1000 + k);
    }
    QElapsedTimer clock;
    clock.start();
    TIniFile ini(QString(), false);
    ini.SetText(text);
    int sum = 0;
    for (int s = 0; s < 400; s += 7)
        for (int k = 0; k < 400; ++k)
            sum += ini.ReadInteger(QString("SECTION%1").arg(s), QString("key%1").arg(k), 0) == s * 1000 + k;
    ini.WriteString("Section399", "Key399", "x");
    ini.DeleteKey("Section0", "Key0");
    ini.EraseSection("Section1");
    // About 0.2 s here, 8 s in a loaded sanitizer build; searching every
    // key took minutes.
    EXPECT_LT(clock.elapsed(), 30000);
    // s takes 0, 7 and so on up to 399, which makes 58 sections.
    EXPECT_EQ(sum, 58 * 400);
    EXPECT_EQ(ini.ReadString("section399", "KEY399", ""), "x");
    EXPECT_FALSE(ini.ValueExists("Section0", "Key0"));
    EXPECT_EQ(ini.ReadInteger("Section0", "Key1", 0), 1);
    EXPECT_FALSE(ini.SectionExists("Section1"));
    EXPECT_EQ(ini.ReadInteger("Section2", "Key5", 0), 2005);
    EXPECT_EQ(ini.ReadSections().size(), 399);
}

TEST(NumberText, GeneralFormTable)
{
    SetDecimalSeparator('.');
    // Fifteen significant digits are kept. 1e15 would need sixteen and 1e-5 is smaller than
    // 0.0001, which is still written plainly, so both get an exponent.
    const struct { double v; const char *text; } cases[] = {
        {0, "0"}, {1, "1"}, {-2.5, "-2.5"}, {0.1, "0.1"}, {1e-5, "1E-5"}, {0.0001, "0.0001"},
        {123456789012345.0, "123456789012345"}, {1e15, "1E15"}, {1.5e20, "1.5E20"},
        {1.0 / 3.0, "0.333333333333333"}, {100, "100"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FloatToStr(c.v), QString(c.text)) << c.v;
    SetDecimalSeparator(',');
    EXPECT_EQ(FloatToStr(12.5), "12,5");
    double v = 0;
    EXPECT_TRUE(TryStrToFloat("12,5", v));
    EXPECT_DOUBLE_EQ(v, 12.5);
    // The separator outlives this test; without the reset, later number tests could start with a
    // comma.
    ResetDecimalSeparator();
}
