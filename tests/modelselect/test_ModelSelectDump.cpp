// The calculation object's parameter set as text, and the text forms of the
// wizard's design files, without the screen.
#include "UCalcWizRec.h"
#include "UDesignFile.h"
#include "UIniFile.h"
#include "UModelSelectDump.h"
#include "UModelSelectFile.h"
#include "UNumberText.h"
#include "UVeklibTolm1.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Loads the lines through SetText, so these tests read a case back without a file on disk.
TIniFile Parse(const QStringList &lines)
{
    TIniFile ini(QString(), false);
    ini.SetText(lines.join('\n'));
    return ini;
}

QString Line(const QStringList &lines, int number) { return lines.value(number - 1); }

} // namespace

TEST(ModelSelectDump, LinesKeysAndNumberForms)
{
    auto d = std::make_unique<TTolm1Data>();
    d->simu_p.nn0 = 3;
    d->simu_p.nn1 = 3.5;
    d->simu_p.time_max1 = 1e-5;
    d->simu_p.K_time = 0.0001;
    d->simu_p.tubLL[0][1] = 2.5;
    d->GraphCtr = -7;
    d->sys_p.flag_DorC = 2;
    const QStringList lines = BuildCalcDump(*d, QStringLiteral("ABC"));
    ASSERT_EQ(lines.size(), CalcDumpLineCount);
    EXPECT_EQ(Line(lines, 1), "[Tolm1]");
    EXPECT_EQ(Line(lines, 2), "simu_p.time_max1=1E-5");
    EXPECT_EQ(Line(lines, 3), "simu_p.K_time=0.0001");
    EXPECT_EQ(Line(lines, 32), "simu_p.tubLL[1,1]=0");
    EXPECT_EQ(Line(lines, 33), "simu_p.tubLL[1,2]=2.5");
    EXPECT_EQ(Line(lines, 67), "simu_p.tubLL[6,6]=0");
    EXPECT_EQ(Line(lines, 68), "simu_p.nn0=3");
    EXPECT_EQ(Line(lines, 69), "simu_p.nn1=3.5");
    EXPECT_EQ(Line(lines, 82), "cyl_p.IStype=0");
    EXPECT_EQ(Line(lines, 147), "spd_p[1].inORout=0");
    EXPECT_EQ(Line(lines, 212), "tub_p[1].hedORrod=0");
    EXPECT_EQ(Line(lines, 236), "sys_p.N_spd=0");
    EXPECT_EQ(Line(lines, 244), "ExGrp.Data1=0");
    EXPECT_EQ(Line(lines, 250), "tando=0");
    EXPECT_EQ(Line(lines, 351), "GraphCtr=-7");
    EXPECT_EQ(Line(lines, 352), "spd_p[1].C_left=0");
    EXPECT_EQ(Line(lines, 364), "sys_p.flag_DorC=2");
    EXPECT_EQ(Line(lines, 365), "sys_p.WriteFileName=ABC");
    // The look-alikes are all there, each once.
    for (const char *k : {"simu_p.tubLC", "tubLC", "sys_p.Ta", "Ta", "simu_p.M1", "cyl_p.M1"})
        EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^\\Q%1\\E=").arg(QLatin1String(k)))).size(), 1) << k;
    // The separator is shared state. It turns 3.5 into 3,5 in this dump and is reset below so that
    // later tests write points again.
    SetDecimalSeparator(',');
    EXPECT_EQ(Line(BuildCalcDump(*d, QString()), 69), "simu_p.nn1=3,5");
    EXPECT_EQ(Line(BuildCalcDump(*d, QString()), 365), "sys_p.WriteFileName=");
    ResetDecimalSeparator();
}

TEST(ModelSelectDump, ReadsBackEveryMemberAndRefusesAnIncompleteSet)
{
    // Each member its own value (integers whole, reals with a fraction).
    auto d = std::make_unique<TTolm1Data>();
    const QStringList keys = CalcDumpKeys();
    QStringList text{QStringLiteral("[Tolm1]")};
    // The last key is left out, and the set must be accepted without it. The others count up from
    // 1, so two swapped members would show.
    for (int i = 0; i + 1 < keys.size(); ++i)
        text << keys[i] + '=' + QString::number(i + 1);
    TIniFile whole = Parse(text);
    ASSERT_TRUE(ReadCalcDump(whole, *d));
    QStringList lines = BuildCalcDump(*d, QString());
    for (int i = 0; i + 1 < keys.size(); ++i)
        ASSERT_EQ(lines[i + 1], keys[i] + '=' + QString::number(i + 1));
    // Reals with 15 digits and the special values come back as they were.
    d->cyl_p.D1 = 0.123456789012345;
    d->Lsts = -1.5e-7;
    d->v_max = std::nan("");
    d->p_max = HUGE_VAL;
    auto back = std::make_unique<TTolm1Data>();
    ASSERT_TRUE(ReadCalcDump(Parse(BuildCalcDump(*d, QString())), *back));
    EXPECT_NEAR(back->cyl_p.D1, 0.123456789012345, 1e-12 * 0.123456789012345);
    EXPECT_DOUBLE_EQ(back->Lsts, -1.5e-7);
    // NaN is unequal even to itself, so it needs isnan instead of a comparison.
    EXPECT_TRUE(std::isnan(back->v_max));
    EXPECT_TRUE(std::isinf(back->p_max));
    EXPECT_EQ(back->GraphCtr, d->GraphCtr);

    // One key missing or unreadable: refused, the object untouched.
    for (const QString &broken : {QStringLiteral("tub_p[4].eleN_v"), QStringLiteral("sys_p.flag_DorC")}) {
        QStringList cut = text;
        // The '=' in the prefix keeps a longer key with the same beginning in the set.
        cut.removeIf([&](const QString &l) { return l.startsWith(broken + '='); });
        auto target = std::make_unique<TTolm1Data>();
        target->GraphCtr = 42;
        QString bad;
        EXPECT_FALSE(ReadCalcDump(Parse(cut), *target, &bad));
        EXPECT_EQ(bad, broken);
        EXPECT_EQ(target->GraphCtr, 42);
    }
    QStringList junk = text;
    // A fraction in a whole-number member is refused, not rounded.
    junk.replaceInStrings(QRegularExpression("^simu_p.jout=.*"), "simu_p.jout=1.5");
    QString bad;
    EXPECT_FALSE(ReadCalcDump(Parse(junk), *d, &bad));
    EXPECT_EQ(bad, "simu_p.jout");
}

TEST(ModelSelectFileText, TextsSurviveTheFile)
{
    // Outer blanks, line breaks, quotes and backslashes are the characters a bare key=value line
    // can lose or misread.
    for (const QString &t : {QStringLiteral("plain"), QStringLiteral(" "), QStringLiteral("two\r\nlines"),
                             QStringLiteral("\"quoted\""), QStringLiteral("back\\slash\nand break"),
                             QStringLiteral(" edge ")}) {
        TIniFile ini(QString(), false);
        ini.SetText(QStringLiteral("[InputValue]\nk=") + EncodeDesignText(t) + '\n');
        EXPECT_EQ(ReadInputText(ini, "k"), t);
    }
    EXPECT_EQ(EncodeDesignText("plain"), "plain");

    // The record's memo and the last choices through the key lines.
    TWizRec rec;
    ResetWizRec(rec);
    rec.PrintMemo.Set(QStringLiteral("line 1\r\nline 2"));
    rec.LOD_CYLINDER.Set(QStringLiteral("XCD-20"));
    // The last choices are global. They are cleared here, again before reading so that the values
    // can come only from the ini text, and at the end for the next test.
    LastSelectItem = TLastSelectItem{};
    LastSelectItem.SolJoinStyle1 = QStringLiteral(" ");
    LastSelectItem.CylJoinStyle = QStringLiteral("Rc");
    TKeyLines k;
    AddWizRecSection(k, rec);
    k.Section(InputValueSection);
    AddLastSelectKeys(k, {"SolJoinStyle1", "CylJoinStyle"});
    // The record's section takes 83 lines with its header; the other 3 are the second header and
    // the two chosen keys.
    ASSERT_EQ(k.Lines.size(), 83 + 3);
    TIniFile ini(QString(), false);
    ini.SetText(k.Lines.join("\r\n"));
    TWizRec back;
    ResetWizRec(back);
    ReadWizRecSection(ini, back, QStringLiteral("OWN"));
    EXPECT_EQ(back.PrintMemo.Get(), "line 1\r\nline 2");
    EXPECT_EQ(back.LOD_CYLINDER.Get(), "XCD-20");
    EXPECT_EQ(back.WriteFileName.Get(), "OWN");
    LastSelectItem = TLastSelectItem{};
    ReadLastSelectKeys(ini);
    EXPECT_EQ(LastSelectItem.SolJoinStyle1, " ");
    EXPECT_EQ(LastSelectItem.CylJoinStyle, "Rc");
    LastSelectItem = TLastSelectItem{};
}

TEST(ModelSelectFileText, OnlyAWholeCaseOfTheModeIsUsable)
{
    auto d = std::make_unique<TTolm1Data>();
    QStringList lines{QStringLiteral("[InputValue]"), QStringLiteral("OperateType=otCharac")};
    lines += BuildCalcDump(*d, QStringLiteral("X"));
    EXPECT_TRUE(IsUsableCase(Parse(lines), 1));
    EXPECT_FALSE(IsUsableCase(Parse(lines), 0));
    // The first 200 lines hold the two head lines and 198 lines of the set, so the set is
    // incomplete.
    EXPECT_FALSE(IsUsableCase(Parse(lines.mid(0, 200)), 1));
    lines[1] = QStringLiteral("OperateType=otShock");
    EXPECT_FALSE(IsUsableCase(Parse(lines), 1));
}
