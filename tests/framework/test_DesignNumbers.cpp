// Numbers in design files from outside: every number is finite and inside its
// key's limits, a box's text tells its number, or the file is refused before
// the screen reads a value; the work copy never stays behind.
#include "FileEncrypt.h"
#include "UAppPaths.h"
#include "UDesignFile.h"
#include "UIniFile.h"
#include "UNumberText.h"
#include "FrameworkTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A box "cboPress"/"sbPress" in MPa (base) or kPa (index 1, 1 decimal),
// input limits 0.1..1 MPa.
TDesignNumberRules PressRules()
{
    TDesignNumberRules rules;
    rules.Ranges.insert(QStringLiteral("sbpress.curnum"), {0.1, 1.0, {0.0}});
    TDesignNumberRules::TBox box;
    box.TextKey = "cboPress.Text";
    box.NumKey = "sbPress.CurNum";
    box.IndexKey = "sbPress.ItemIndex";
    box.Units = {{1, 0, 3}, {0.001, 0, 1}};
    rules.Boxes.push_back(box);
    return rules;
}

// "!" and the key the check refuses, empty when the text passes.
QString Refused(const QString &text, const TDesignNumberRules &rules = PressRules())
{
    TIniFile ini(QString(), false);
    ini.SetText(text);
    try {
        CheckDesignNumbers(ini, rules);
    } catch (const EDesignFileRefusal &r) {
        EXPECT_EQ(r.Key, "MSGFILEVALUE");
        return '!' + r.Values.value(0);
    }
    return QString();
}

} // namespace

TEST(DesignNumbers, NonFiniteAndOutOfRangeNumbersAreRefusedByKey)
{
    const struct
    {
        const char *text, *refused;
    } cases[] = {
        {"[A]\nX=1.5\nName=Cyl 20-100\nSql=select * where X>0.5\nEmpty=\n", ""},
        {"[A]\nX=nan\n", "!X"},
        {"[A]\nX= -INF \n", "!X"},
        {"[A]\nX=Infinity\n", "!X"},
        {"[A]\nX=1e999\n", "!X"},
        {"[A]\nX=1e308\n", "!X"},
        {"[A]\nX=-2e15\n", "!X"},
        {"[A]\nX=999999999999999\n", ""},
        {"[A]\nX=1,5\n", ""},
        // Found by fuzzing: a line without a key holds a number too.
        {"[A]\n=1e308\n", "!"},
        // The work file's name is text, whatever digits it holds.
        {"[MyWizRec]\nWriteFileName=00000000000000001E50000000005964\n", ""},
        {"[A]\nWizRecArray[2].WriteFileName=99999999999999999999999999999999\n", ""},
        {"[InputValue]\nsbPress.CurNum=0.5\ncboPress.Text=0.500\n", ""},
        {"[InputValue]\nsbPress.CurNum=0\ncboPress.Text=\n", ""},
        {"[InputValue]\nsbPress.CurNum=5\ncboPress.Text=5\n", "!sbPress.CurNum"},
        {"[InputValue]\nsbPress.CurNum=-1\n", "!sbPress.CurNum"},
        {"[InputValue]\nsbPress.CurNum=0.5\ncboPress.Text=nan\n", "!cboPress.Text"},
        {"[InputValue]\nsbPress.CurNum=0.5\ncboPress.Text=0.7\n", "!cboPress.Text"},
        // A distance box at the cylinder: 0 shown, its number kept.
        {"[InputValue]\nsbPress.CurNum=0.5\ncboPress.Text=0\n", ""},
        {"[InputValue]\nsbPress.CurNum=0.5\ncboPress.Text=abc\n", "!cboPress.Text"},
        // The text in the unit the file names.
        {"[InputValue]\nsbPress.ItemIndex=1\nsbPress.CurNum=0.5\ncboPress.Text=500.0\n", ""},
        {"[InputValue]\nsbPress.ItemIndex=1\nsbPress.CurNum=0.5\ncboPress.Text=0.5\n", "!cboPress.Text"},
        // A unit index the box lacks reads as the box's own unit.
        {"[InputValue]\nsbPress.ItemIndex=77\nsbPress.CurNum=0.5\ncboPress.Text=0.5\n", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Refused(QString::fromLatin1(c.text)), QString::fromLatin1(c.refused)) << c.text;
}

// Record fields: a field tied to a box takes its limits (scaled where the
// record keeps another unit) and must tell the box's number; a station's
// field takes the limits set for that field of every station.
TEST(DesignNumbers, RecordFieldMustTellItsBoxsNumber)
{
    TDesignNumberRules rules = PressRules();
    ASSERT_TRUE(TieRecordField(rules, "PRESSUE", "sbPress"));
    // The station keeps kPa: base number / 0.001.
    ASSERT_TRUE(TieRecordField(rules, "*.PRESSUE", "sbPress", 0.001, {false, true}));
    EXPECT_FALSE(TieRecordField(rules, "Other", "sbNoSuchBox"));
    SetFieldLimits(rules, "*.WEIGHT", 0, 1e9);
    SetFieldLimits(rules, "ID", 0, 2147483647.0);
    const struct
    {
        const char *text, *refused;
    } cases[] = {
        {"[InputValue]\nsbPress.CurNum=0.5\ncboPress.Text=0.50\n[Rec]\nPRESSUE=0.5\n", ""},
        {"[InputValue]\nsbPress.CurNum=0.5\ncboPress.Text=0.50\n[Rec]\nPRESSUE=0.5004\n", ""},
        {"[InputValue]\nsbPress.CurNum=0.5\ncboPress.Text=0.50\n[Rec]\nPRESSUE=0.7\n", "!PRESSUE"},
        {"[InputValue]\nsbPress.CurNum=0.5\ncboPress.Text=0.50\n[Rec]\nPRESSUE=90\n", "!PRESSUE"},
        {"[InputValue]\nsbPress.CurNum=0.5\ncboPress.Text=0.50\n[Rec]\nPRESSUE=-1\n", "!PRESSUE"},
        {"[InputValue]\nsbPress.CurNum=0.5\ncboPress.Text=0.50\n[Rec]\nPRESSUE=0\n", "!PRESSUE"},
        // Shown in kPa, to one decimal.
        {"[InputValue]\nsbPress.ItemIndex=1\nsbPress.CurNum=0.5\ncboPress.Text=500.0\n[Rec]\nPRESSUE=0.50004\n", ""},
        {"[InputValue]\nsbPress.ItemIndex=1\nsbPress.CurNum=0.5\ncboPress.Text=500.0\n[Rec]\nPRESSUE=0.5002\n",
         "!PRESSUE"},
        // An empty box: the record tells its number or 0.
        {"[InputValue]\nsbPress.CurNum=0.5\ncboPress.Text=\n[Rec]\nPRESSUE=0.5\n", ""},
        {"[InputValue]\nsbPress.CurNum=0.5\ncboPress.Text=\n[Rec]\nPRESSUE=0.6\n", "!PRESSUE"},
        // A station's field: the box's limits in the station's unit, 0 for
        // off, not compared.
        {"[InputValue]\nsbPress.CurNum=0.5\ncboPress.Text=0.50\n[A]\nRec[3].PRESSUE=700\nRec[4].PRESSUE=0\n", ""},
        {"[A]\nRec[3].PRESSUE=1500\n", "!Rec[3].PRESSUE"},
        {"[A]\nRec[2].WEIGHT=5\nWizRecArray[1].WEIGHT=1e9\n", ""},
        {"[A]\nRec[2].WEIGHT=-1\n", "!Rec[2].WEIGHT"},
        {"[A]\nWEIGHTS=-1\nWEIGHT=-1\n", ""},
        {"[A]\nRec[2].WEIGHTS=-1\nRec[2]=-1\n", ""},
        // The slack of a bound is measured against that bound.
        {"[A]\nID=-1\n", "!ID"},
        {"[A]\nID=2147483647\n", ""},
        {"[A]\nID=2147483650\n", "!ID"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Refused(QString::fromLatin1(c.text), rules), QString::fromLatin1(c.refused)) << c.text;
}

TEST(DesignNumbers, NumberTextsAreFiniteNumbersOnly)
{
    double v = 7;
    for (const char *t : {"nan", "NaN", "inf", "-inf", "+Infinity", "1e999", "-1e400"}) {
        EXPECT_FALSE(TryStrToFloat(QString::fromLatin1(t), v)) << t;
        EXPECT_EQ(StrToFloatDef(QString::fromLatin1(t), 3), 3) << t;
    }
    // Decimal digits, one separator, an exponent: nothing else.
    for (const char *t : {"0x1p-1", "0x1.0000000000000p-1", "0X10", "$1F", "1e", "1.2.3", "--1", "1 000", "e5"}) {
        EXPECT_FALSE(TryStrToFloat(QString::fromLatin1(t), v)) << t;
        EXPECT_FALSE(TryStrToFloatTyped(QString::fromLatin1(t), v)) << t;
    }
    EXPECT_EQ(v, 7);
    for (const char *t : {"1", "-1.5", "+.5", "5.", "1E-5", "2e+3"})
        EXPECT_TRUE(TryStrToFloat(QString::fromLatin1(t), v)) << t;
    int i = 3;
    for (const char *t : {"0x10", "$1F", "1.0", "1e3", ""})
        EXPECT_FALSE(TryStrToInt(QString::fromLatin1(t), i)) << t;
    EXPECT_EQ(i, 3);
    ASSERT_TRUE(TryStrToFloat("1e308", v));
    EXPECT_EQ(v, 1e308);
    TIniFile ini(QString(), false);
    ini.SetText("[A]\nX=nan\nY=inf\n");
    EXPECT_EQ(ini.ReadFloat("A", "X", 2), 2);
    EXPECT_EQ(ini.ReadFloat("A", "Y", 2), 2);
}

// The ways a number still came past: hexadecimal, a box's number or a
// limited field that is no number, 1e-10 below a least value, and a key
// that stands twice with different numbers (the check and the screen's
// reader may read different copies).
TEST(DesignNumbers, HiddenAndForeignNumbersAreRefusedByKey)
{
    TDesignNumberRules rules = PressRules();
    ASSERT_TRUE(TieRecordField(rules, "PRESSUE", "sbPress"));
    SetFieldLimits(rules, "LEAST", 0.05, 1);
    SetFieldLimits(rules, "ZERO", 0, 1);
    const QString box = "[InputValue]\nsbPress.CurNum=0.5\ncboPress.Text=0.50\n";
    const struct
    {
        QString text;
        const char *refused;
    } cases[] = {
        {"[A]\nX=0x1.0000000000000p-1\n", "!X"},
        {"[A]\nX=0x10\n", "!X"},
        {"[A]\nX=-0X1P+3\n", "!X"},
        {"[A]\nX=$1F\n", "!X"},
        {"[A]\nName=XD2-0x1\nSql=x=0x1\n", ""},
        {"[InputValue]\nsbPress.CurNum=0x1.0000000000000p-1\ncboPress.Text=0.50\n", "!sbPress.CurNum"},
        {"[InputValue]\nsbPress.CurNum=abc\n", "!sbPress.CurNum"},
        {box + "[Rec]\nPRESSUE=0x1p-1\n", "!PRESSUE"},
        {box + "[Rec]\nPRESSUE=half\n", "!PRESSUE"},
        {"[A]\nLEAST=text\n", "!LEAST"},
        // An empty limited field reads 0, and its limits decide.
        {"[A]\nLEAST=\n", "!LEAST"},
        {"[A]\nZERO=\n", ""},
        // Round-off of a unit conversion written with 15 digits passes;
        // 1e-10 below a least value of 0.05 or of 0 does not.
        {"[A]\nLEAST=0.05\nZERO=0\n", ""},
        {"[A]\nLEAST=0.0499999999999999\n", ""},
        {"[A]\nLEAST=0.0499999999\n", "!LEAST"},
        {"[A]\nZERO=-1e-10\n", "!ZERO"},
        {"[A]\nZERO=1.0000000001\n", "!ZERO"},
        // A copy in another section, before or after the one read.
        {"[AAFirst]\nPRESSUE=0.5\n" + box + "[Rec]\nPRESSUE=0.9\n", "!PRESSUE"},
        {box + "[Rec]\nPRESSUE=0.5\n[ZZ]\nPRESSUE=0.9\n", "!PRESSUE"},
        {box + "[Rec]\nPRESSUE=0.5\n[ZZ]\nPRESSUE=0.50\n", ""},
        {box + "[Other]\nsbPress.CurNum=0.7\n", "!sbPress.CurNum"},
        {"[A]\nX=1\n[B]\nX=2\n", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Refused(c.text, rules), QString::fromLatin1(c.refused)) << c.text.toStdString();
}

namespace {

struct DesignOpenTest : ::testing::Test
{
    QTemporaryDir exeDir, userDir;
    QString savedExe = ExeDir();
    TDesignFileUi ui;
    QStringList messages;
    void SetUp() override
    {
        SetExeDir(exeDir.path());
        ui.AskOpenName = [this](const QString &) { return userDir.filePath("case.Mods"); };
        ui.ShowMessage = [this](const QString &key) { messages << key; };
        ui.ShowMessageValues = [this](const QString &key, const QStringList &v) { messages << key + ':' + v.join(','); };
    }
    void TearDown() override { SetExeDir(savedExe); }
    void Write(const QByteArray &plain)
    {
        QByteArray bytes = plain + "[Version]\r\nVer=Ver35\r\n";
        EncryptBuffer(bytes);
        ASSERT_TRUE(SaveBytesFileAtomic(userDir.filePath("case.Mods"), bytes));
    }
};

} // namespace

// The reader never runs on a refused file, so the screen keeps its state; the
// message names the key.
TEST_F(DesignOpenTest, RefusedBeforeTheReaderWithTheKeyNamed)
{
    Write("[MyWizRec]\r\nSTROKE=inf\r\n");
    bool read = false;
    EXPECT_FALSE(OpenDesignFile(".Mods", ui, nullptr, [&](TIniFile &) { return read = true; }));
    EXPECT_FALSE(read);
    EXPECT_EQ(messages, QStringList{"MSGFILEVALUE:STROKE"});
}

// The work copy lies in a folder of this process only its user may enter,
// and goes on every way out: success, refusal, failed read, exception.
TEST_F(DesignOpenTest, WorkCopyIsPrivateAndGoneOnEveryPath)
{
    const QString work = DesignWorkCopyName();
    ASSERT_FALSE(work.isEmpty());
    EXPECT_FALSE(work.startsWith(exeDir.path()));
    EXPECT_TRUE(work.contains(QString::number(QCoreApplication::applicationPid())));
    EXPECT_EQ(QFileInfo(QFileInfo(work).absolutePath()).permissions() &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    const std::function<bool(TIniFile &)> readers[] = {
        [&](TIniFile &) { return QFileInfo::exists(work); },
        [&](TIniFile &) { return false; },
        [&](TIniFile &) -> bool { throw std::runtime_error("reader"); },
    };
    Write("[MyWizRec]\r\nSTROKE=100\r\n");
    for (const auto &read : readers) {
        OpenDesignFile(".Mods", ui, nullptr, read);
        EXPECT_FALSE(QFileInfo::exists(work));
    }
    EXPECT_EQ(messages, (QStringList{"ERRMSG999", "ERRMSG999"}));
    Write("[MyWizRec]\r\nSTROKE=nan\r\n");
    EXPECT_FALSE(OpenDesignFile(".Mods", ui, nullptr, nullptr));
    EXPECT_FALSE(QFileInfo::exists(work));
    Write("[MyWizRec]\r\nSTROKE=1\r\n");
    EXPECT_FALSE(OpenDesignFile(".Mods", ui, [](const TIniFile &) { return false; }, nullptr));
    EXPECT_FALSE(QFileInfo::exists(work));
    EXPECT_FALSE(QFileInfo::exists(exeDir.filePath("Temp.ini")));
}
