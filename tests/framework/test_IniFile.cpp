#include "UIniFile.h"
#include "UNumberText.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(IniFile, CaseBlindLookupKeepsOrderAndFirstDuplicate)
{
    TIniFile ini(QString(), false);
    ini.SetText("[System]\r\nLanguage = English \r\nlanguage=Japanese\r\nB=2\r\n[Other]\nX=1\n");
    EXPECT_EQ(ini.ReadString("SYSTEM", "LANGUAGE", "?"), "English");
    EXPECT_EQ(ini.ReadSection("system"), QStringList({"Language", "B"}));
    ini.WriteString("OTHER", "a", "x=y");
    EXPECT_EQ(ini.ReadSectionValues("Other"), QStringList({"X=1", "a=x=y"}));
    EXPECT_EQ(ini.ReadSections(), QStringList({"System", "Other"}));
}

TEST(IniFile, BadNumbersReadAsDefaultAndLongValuesAreCut)
{
    TIniFile ini(QString(), false);
    ini.SetText(QString("[S]\nI=12x\nH=$1F\nF=abc\nB=yes\nL=") + QString(3000, 'a') + "\n");
    EXPECT_EQ(ini.ReadInteger("S", "I", 7), 7);
    EXPECT_EQ(ini.ReadInteger("S", "H", 7), 31);
    EXPECT_EQ(ini.ReadFloat("S", "F", 1.5), 1.5);
    EXPECT_TRUE(ini.ReadBool("S", "B", true));
    EXPECT_FALSE(ini.ReadBool("S", "B", false));
    EXPECT_EQ(ini.ReadString("S", "L", "").size(), TIniFile::MaxValueLength);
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
    EXPECT_FALSE(TIniFile(path).SectionExists("System"));
}

TEST(IniFile, FailedSaveLeavesOldFile)
{
    QTemporaryDir dir;
    TIniFile ini(dir.filePath("missing-folder/x.ini"));
    ini.WriteString("A", "B", "C");
    EXPECT_TRUE(ini.WriteFailed());
}

TEST(NumberText, GeneralFormTable)
{
    SetDecimalSeparator('.');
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
    ResetDecimalSeparator();
}
