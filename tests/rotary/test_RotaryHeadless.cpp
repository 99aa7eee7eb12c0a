// The rotary demo case's design file run without any widget: the record read
// from the file, the catalogue judged, and the values and grid rows the
// screen showed for that file.
#include "DesignFixture.h"
#include "RotaryFixture.h"
#include "UClientDataSet.h"
#include "UIniFile.h"
#include "URotateFile.h"

#include <map>

TEST_F(RotaryCatalogue, DemoDesignFileGivesTheShownValuesWithoutWidgets)
{
    const TFixtureDecimalPoint point;
    const QString name = QStringLiteral("rotary.Rotd.txt");
    TIniFile ini(QString(), false);
    ini.SetText(QString::fromUtf8(ReadFixtureBytes(name)));
    TWizRec rec{};
    ClearRotaryInput(rec);
    ReadRotaryRecord(ini, rec);
    ASSERT_EQ(+rec.LoadType, 2);
    // The series the case chose on the first page (its first series row).
    SetRotarySeriesCondition(QStringLiteral("L0-000001"));
    ASSERT_TRUE(Judge(rec));

    const QMap<QString, QString> shown = ShownFixture(name);
    const TRotaryCalcTexts t = RotaryCalcTexts(RotaryCalcValues, rec.LoadType == 1);
    EXPECT_EQ(t.RequiredTorque, ShownValue(shown, "redtRTR_CTR"));
    EXPECT_EQ(t.TimePer90, ShownValue(shown, "redtSpeed"));
    EXPECT_EQ(t.Energy, ShownValue(shown, "redtEV1"));
    EXPECT_EQ(t.Fsa, ShownValue(shown, "redtFsa"));
    EXPECT_EQ(t.Fsb, ShownValue(shown, "redtFsb"));
    EXPECT_EQ(t.Fr, ShownValue(shown, "redtFr"));
    EXPECT_EQ(t.M, ShownValue(shown, "redtM"));

    // The grid: the value columns as shown, the marks by their codes.
    const bool typeSelection = ini.ReadInteger(QStringLiteral("InputValue"), QStringLiteral("rb3.Checked"), 0) == 0;
    TClientDataSet &d = *RotaryCandidates();
    std::map<int, QString> markOfCode;
    int r = 0;
    for (d.First(); !d.Eof(); d.Next(), ++r) {
        SCOPED_TRACE(r);
        ASSERT_LT(size_t(r), RotaryJudgeRows.size());
        const QStringList cells = ShownValue(shown, QStringLiteral("sgCylSelect[%1]").arg(r)).split(QLatin1Char('|'));
        ASSERT_GE(cells.size(), 22);
        const TRotaryResultRow row = RotaryResultRow(d, RotaryJudgeRows[size_t(r)], rec, typeSelection);
        for (int c = 5; c <= 15; ++c)
            EXPECT_EQ(row.Cells[c], cells[c]) << "column " << c;
        EXPECT_EQ(row.Cells[21], cells[21]);
        for (int k = 0; k < 5; ++k) {
            const QString mark = cells[16 + k];
            EXPECT_EQ(row.Codes[k] < 0, mark == QLatin1String("-")) << "column " << 16 + k;
            auto [it, fresh] = markOfCode.emplace(row.Codes[k], mark);
            EXPECT_EQ(it->second, mark) << "code " << row.Codes[k] << " shown two ways";
        }
    }
    EXPECT_EQ(r, 16);
    EXPECT_FALSE(shown.contains(QStringLiteral("NbRotateSelect/SelectionCyl/sgCylSelect[16]")));
}
