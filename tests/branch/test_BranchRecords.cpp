/*
 * Exercises the branch case records and the pictures drawn from them by calling the functions
 * directly, with no screen open. The record tests build a case with NewCase, change a few fields,
 * and compare the bytes, codes, text lines or records that come back. The drawing tests pass the
 * same kind of case to the picture functions and check pixels, sizes, click positions and the text
 * notes carried by the image. No test shares state with another, but calls inside one test build
 * on each other, as with the successive common segments. Text is measured with QFontMetrics, which
 * needs a QGuiApplication to exist.
 */
#include "UBranchComm.h"
#include "UBranchDraw.h"
#include "UIniFile.h"
#include "UPictureText.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Count and type are written after the reset, so they hold whatever the defaults contain. Type 1
// is the one-point circuit and 2 the multi-point one; n is a count, while indexes into Wiz start
// at 0.
TBranchCase NewCase(int n, int type)
{
    TBranchCase c;
    ResetBranchCase(c, TBranchDefaults{});
    c.CylinderNum = n;
    c.BranchType = type;
    return c;
}

}  // namespace

TEST(BranchRecords, NewCaseAndRunInput)
{
    TBranchCase c = NewCase(2, 1);
    // Set before a second reset, to show that the reset leaves this one field alone.
    c.Index.Manifold_IND = 7;
    ResetBranchCase(c, TBranchDefaults{});
    for (const TWizRec &w : c.Wiz) {
        EXPECT_EQ(w.CYLINDER_CTG.Get(), "C03");
        EXPECT_EQ(w.SPDCONT_CTG.Get(), "S03");
        EXPECT_EQ(w.QUICK_CTG.Get(), "K01");
        EXPECT_EQ(w.VALVE_CTG.Get(), "V11");
        EXPECT_EQ(w.PUSH_PULL, 1);
        // The unary plus yields a temporary, so EXPECT_EQ does not bind a reference to a member of
        // the packed record, whose size of 2,769 bytes is odd.
        EXPECT_EQ(+w.SelectCylinderID, 0);
    }
    EXPECT_EQ(double(c.Pub.KAIDO_SILENSER), 100.0);
    EXPECT_EQ(c.Index.Manifold_IND, 7) << "kept";
    // Indexes 9 here and 10 below lie far past the two cylinders in use, so a reset that stopped
    // at the cylinder count would show up.
    EXPECT_EQ(c.Index.SpeedL_IND[9], -1);
    EXPECT_TRUE(c.FirstClick[10].FirstClickPip && c.FirstClick[10].FirstClickSpeed);
    const QByteArray block = BranchBlockBytes(c);
    // Eight bytes of header plus ten records of 2,769 bytes: 8 + 27,690 = 27,698. The count stands
    // at byte 0 and the type at byte 4.
    ASSERT_EQ(block.size(), 27698) << "a 2-cylinder circuit still sends ten records";
    EXPECT_EQ(block.at(0), 2);
    EXPECT_EQ(block.at(4), 1);
    c.Wiz[1].STROKE = 123.5;
    TWizRec second;
    // The temporary byte array lives until the end of this statement, so its pointer is valid for
    // the copy. Record 1 starts at 8 + 2,769 = 2,777.
    std::memcpy(&second, BranchBlockBytes(c).constData() + 8 + sizeof(TWizRec), sizeof(TWizRec));
    EXPECT_EQ(double(second.STROKE), 123.5) << "the records lie at 8 + 2,769 k";
    EXPECT_EQ(BranchPubBytes(c).size(), 213);
}

TEST(BranchRecords, CodeRules)
{
    struct TRow
    {
        const char *cyl, *speed, *quick;
        bool push;
        // Empty when the codes yield no pair at all, as in the last row with S04; that differs
        // from a pair of two closed inputs.
        std::optional<std::pair<bool, bool>> open;
    };
    // Turning the direction swaps the sides: C01 with S02 gives (true, false) for a push and
    // (false, true) for a pull.
    const TRow rows[] = {
        {"C01", "S01", "K01", true, std::pair{false, false}}, {"C01", "S02", "K01", true, std::pair{true, false}},
        {"C01", "S02", "K01", false, std::pair{false, true}}, {"C02", "S03", "K01", true, std::pair{false, true}},
        {"C03", "S02", "K01", false, std::pair{true, true}},  {"C03", "S03", "K03", true, std::pair{true, false}},
        {"C04", "S03", "K02", true, std::pair{false, true}},  {"C05", "S03", "K05", false, std::pair{false, true}},
        {"C03", "S04", "K01", true, std::nullopt},
    };
    for (const TRow &r : rows) {
        TBranchCase c = NewCase(3, 1);
        c.Wiz[1].CYLINDER_CTG.Set(QLatin1String(r.cyl));
        c.Wiz[1].SPDCONT_CTG.Set(QLatin1String(r.speed));
        c.Wiz[1].QUICK_CTG.Set(QLatin1String(r.quick));
        c.Wiz[1].PUSH_PULL = r.push;
        // Only record 1 carries the row's codes; the other two keep their defaults, so reading the
        // wrong record gives a wrong answer.
        EXPECT_EQ(SpeedInputsOpen(c, 1), r.open) << r.cyl << r.speed << r.quick << r.push;
    }
    EXPECT_EQ(TubeInputsOpen("C01", true), std::pair(true, false));
    EXPECT_EQ(TubeInputsOpen("C02", true), std::pair(false, true));
    EXPECT_EQ(QuickInputsOpen("K02"), std::pair(true, false)) << "K02 and K03 have no opening";
    EXPECT_EQ(QuickInputsOpen("K04"), std::pair(true, true));
    EXPECT_FALSE(SpeedModeOffered("C03", 4));
    EXPECT_TRUE(SpeedModeOffered("C01", 4));
    EXPECT_EQ(QuickExhaustOffered("C01", "S01"), QStringList{"K01"});
    EXPECT_EQ(QuickExhaustOffered("C02", "S02"), (QStringList{"K01", "K03", "K05"}));
    // The row is the position in the offered list, not the digit of the code: K01 is 0, K03 is 1,
    // K05 is 2.
    EXPECT_EQ(QuickExhaustRow("C02", "K05"), 2);

    // With the common set from cylinder 2 of a multi-point circuit, the
    // carrier's inputs are open and the later ones closed.
    TBranchCase c = NewCase(4, 2);
    // These two fields are set directly, without ApplyCommonSegment, so both cylinders still hold
    // their default codes and the different answers come from the index alone.
    c.UseCommonSet = true;
    c.UseCommonSetIndex = 1;
    EXPECT_EQ(SpeedInputsOpen(c, 1), std::make_optional(std::pair{true, true}));
    EXPECT_EQ(SpeedInputsOpen(c, 2), std::make_optional(std::pair{false, false}));
}

TEST(BranchRecords, CommonSegmentMovesCodesAndModels)
{
    TBranchCase c = NewCase(5, 2);
    // Distinct non-zero ids in all records make a cleared id, which reads 0, easy to tell from one
    // left alone.
    for (TWizRec &w : c.Wiz) {
        w.SelectSPD_RID = 9;
        w.SelectQuickID = 8;
        w.SelectPubSPD_RID = 7;
    }
    c.Wiz[1].PubKAIDO_SPDR = 0;
    c.Wiz[1].PubKAIDO_SPDL = 40;
    // Carries the previous segment from call to call: the function reads and updates it, and -1
    // means that no segment was set before.
    int last = -1;
    // Five cylinders have four stretches, numbered 0 to 3. The third argument, 4, is the number
    // just past them, and passing it as the segment switches the common set off.
    ApplyCommonSegment(c, 1, 4, last);
    EXPECT_TRUE(c.UseCommonSet);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(c.Wiz[1].PubKAIDO_SPDR, 100) << "an opening not given opens fully";
    EXPECT_EQ(c.Wiz[1].PubKAIDO_SPDL, 40);
    EXPECT_EQ(c.Wiz[0].SPDCONT_CTG.Get(), "S03");
    EXPECT_EQ(c.Wiz[1].SPDCONT_CTG.Get(), "S01");
    EXPECT_EQ(+c.Wiz[1].SelectSPD_RID, 0) << "the carrier loses its own";
    EXPECT_EQ(+c.Wiz[1].SelectPubSPD_RID, 7) << "and keeps the common pair";
    EXPECT_EQ(+c.Wiz[3].SelectPubSPD_RID, 0);
    EXPECT_EQ(+c.Wiz[0].SelectSPD_RID, 9);
    // Moving on to segment 3: cylinders 1 and 2 get S03 back.
    ApplyCommonSegment(c, 3, 4, last);
    EXPECT_EQ(c.Wiz[1].SPDCONT_CTG.Get(), "S03");
    EXPECT_EQ(c.Wiz[2].SPDCONT_CTG.Get(), "S03");
    EXPECT_EQ(c.Wiz[3].SPDCONT_CTG.Get(), "S01");
    // "Not use Common" after segment 3.
    ApplyCommonSegment(c, 4, 4, last);
    EXPECT_FALSE(c.UseCommonSet);
    EXPECT_EQ(last, -1);
    EXPECT_EQ(c.Wiz[4].SPDCONT_CTG.Get(), "S03");
    // The codes return to S03, but an id cleared on the way stays 0; switching the common set off
    // does not restore the earlier choice.
    EXPECT_EQ(+c.Wiz[3].SelectQuickID, 0);
    for (int i = 0; i < c.CylinderNum; ++i)
        EXPECT_EQ(+c.Wiz[std::size_t(i)].SelectPubSPD_RID, 0) << i;
}

TEST(BranchRecords, CopyAddDeleteAndSwap)
{
    TBranchCase c = NewCase(4, 1);
    // Strokes 100 to 103 and separate names let each record be recognised after it is copied or
    // moved.
    for (int i = 0; i < 4; ++i) {
        c.Wiz[std::size_t(i)].STROKE = 100 + i;
        c.Wiz[std::size_t(i)].CylName.Set(QStringLiteral("cyl %1").arg(i));
    }
    // The second argument is how many to add, not the new total: 4 + 3 = 7. Each new record equals
    // the last old one byte for byte, its name included.
    AddCylinders(c, 3);
    ASSERT_EQ(c.CylinderNum, 7);
    for (int i = 4; i < 7; ++i)
        EXPECT_EQ(WizRecToBytes(c.Wiz[std::size_t(i)]), WizRecToBytes(c.Wiz[3])) << i;
    // 7 + 9 would be 16; the count stops at the ten records a case can hold.
    AddCylinders(c, 9);
    EXPECT_EQ(c.CylinderNum, 10) << "never beyond ten";
    ASSERT_TRUE(DeleteCylinderRecord(c, 1));
    EXPECT_EQ(c.CylinderNum, 9);
    // Record 2, with stroke 102, moved down into the deleted place.
    EXPECT_EQ(double(c.Wiz[1].STROKE), 102.0);
    TBranchCase two = NewCase(2, 1);
    // A circuit keeps at least two cylinders, so the deletion is refused and reports false.
    EXPECT_FALSE(DeleteCylinderRecord(two, 0));

    // Copy onto the last cylinder of a multi-point circuit empties its stretch.
    TBranchCase m = NewCase(3, 2);
    m.Wiz[0].SelectPubTubeID = 5;
    m.Wiz[0].PubLOD_TUBE.Set(QStringLiteral("T"));
    // The target comes first, then the source: record 0 goes onto record 2. The last cylinder
    // feeds no further one, so the tube id 5 and its text must not arrive there.
    CopyCylinderSettings(m, 2, 0);
    EXPECT_EQ(+m.Wiz[2].SelectPubTubeID, 0);
    EXPECT_TRUE(m.Wiz[2].PubLOD_TUBE.Get().isEmpty());

    // The two sides are named in two ways: LENGTH_R and LENGTH_L, but SelectTubeID and
    // SelectTubeID2. The swap has to exchange both kinds together, or a tube would end up with the
    // other side's length.
    TWizRec w{};
    w.SelectTubeID = 1;
    w.SelectTubeID2 = 2;
    w.LENGTH_R = 1.5;
    w.KAIDO_SPDR = 40;
    w.LOD_TUBE.Set(QStringLiteral("R"));
    SwapCylinderSides(w);
    EXPECT_EQ(+w.SelectTubeID, 2);
    EXPECT_EQ(double(w.LENGTH_L), 1.5);
    EXPECT_EQ(double(w.KAIDO_SPDL), 40.0);
    EXPECT_EQ(w.LOD_TUBE2.Get(), "R");
}

TEST(BranchRecords, DesignTextLayoutAndRoundTrip)
{
    // The smallest and the largest circuit. With 150 lines per cylinder the saved file has 398
    // lines for two and 1,598 for ten.
    for (int n : {2, 10}) {
        TBranchCase c = NewCase(n, 1);
        c.CurSelectNum = n - 1;
        c.Wiz[0].WriteFileName.Set(QStringLiteral("STEM"));
        // 0.125 is exact in binary, so the value can be compared for equality after its trip
        // through text.
        c.Res[1].RES_STROKETIME = 0.125;
        c.BranchNum = 3;
        c.MoveSegmet = 4;
        const QStringList lines = BuildBranchSaveText(c, TBranchControls{});
        // The save appends [Version] and Ver=Ver35.
        EXPECT_EQ(lines.size() + 2, 98 + 150 * n);
        EXPECT_TRUE(lines.contains(QStringLiteral("WizRecArray[0].PUSH_PULL=1")));
        // Records past the count are not written; for n = 2 the last index in the file is 1.
        EXPECT_FALSE(lines.contains(QStringLiteral("WizRecArray[%1].PUSH_PULL=1").arg(n)));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("case.ini"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        // Closing flushes the text to disk before TIniFile reads the same path.
        f.close();
        TIniFile ini(path, false);
        // Starts with another type and, for ten cylinders, another count, so the values compared
        // below have to come from the file.
        TBranchCase back = NewCase(2, 2);
        TBranchControls k;
        ASSERT_TRUE(ReadBranchRecords(ini, back, k));
        EXPECT_EQ(back.CylinderNum, n);
        EXPECT_EQ(back.BranchNum, 3);
        EXPECT_EQ(back.MoveSegmet, 4);
        EXPECT_EQ(double(back.Res[1].RES_STROKETIME), 0.125);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(WizRecToBytes(back.Wiz[std::size_t(i)]), WizRecToBytes(c.Wiz[std::size_t(i)])) << i;
    }
}

TEST(BranchRecords, FileCountsAndSelectionChecked)
{
    QTemporaryDir dir;
    // Limits covered in turn: at most ten cylinders, type 1 or 2, a selection below the count (0
    // to 2 for three cylinders), and a valid index once the common set is on. The last entry shows
    // that -1 is accepted for both when the common set is off.
    const struct
    {
        const char *text;
        bool fits;
    } cases[] = {
        {"[BranchChara]\nCylinderNum=11\nBranchType=1\n", false},
        {"[BranchChara]\nCylinderNum=3\nBranchType=3\n", false},
        {"[BranchChara]\nCylinderNum=3\nBranchType=2\n[InputValue]\nCurSelectNum=3\n", false},
        {"[BranchChara]\nCylinderNum=3\nBranchType=2\n[InputValue]\nUseCommonSet=1\nUseCommonSetIndex=-1\n", false},
        {"[BranchChara]\nCylinderNum=3\nBranchType=2\n[InputValue]\nCurSelectNum=-1\nUseCommonSetIndex=-1\n", true},
    };
    int k = 0;
    for (const auto &c : cases) {
        const QString path = dir.filePath(QStringLiteral("c%1.ini").arg(k++));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.text);
        f.close();
        EXPECT_EQ(BranchFileFits(TIniFile(path, false)), c.fits) << c.text;
    }
}

// The report picture's captions never run into the first cylinder's values:
// a long caption moves the circuit and its values to the right.
TEST(BranchDrawing, ResultPictureCaptionsKeepClearOfTheValues)
{
    const TBranchSymbols symbols;
    TBranchCase c = NewCase(3, 1);
    for (int i = 0; i < 3; ++i)
        c.Res[std::size_t(i)].RES_STROKETIME = 0.287;
    // Short captions give the base width that the longer ones must exceed.
    const QImage plain = BuildResultPicture(c, symbols, {}, QStringLiteral("Name"), QStringLiteral("Time"), 3);
    for (const QString &caption : {QStringLiteral("Full stroke time(s)"), QStringLiteral("Vollhubzeit des Zylinders")}) {
        SCOPED_TRACE(caption.toStdString());
        const QImage img = BuildResultPicture(c, symbols, {}, QStringLiteral("Circuit name"), caption, 3);
        QFont f;
        f.setPointSize(10);
        const QFontMetrics fm(f);
        // Repeats the picture's own layout: text from x = 12 in the 10 point font, with the unit
        // added to the caption. If the drawing changes its margin or font, this has to follow.
        const int captionEnd = 12 + fm.horizontalAdvance(caption + QStringLiteral("[s]"));
        EXPECT_GT(img.width(), plain.width());
        // The time row: dark pixels of the caption, then a clear gap before the first value.
        const int top = qRound(55 * 0.88), bottom = top + fm.height();
        int firstValue = -1;
        // Scans column by column to the right of the caption. The break leaves only the inner
        // loop; the outer one ends because firstValue is no longer negative.
        for (int x = captionEnd + 1; x < img.width() && firstValue < 0; ++x)
            for (int y = top; y < bottom; ++y)
                if (qGray(img.pixel(x, y)) < 128) {
                    firstValue = x;
                    break;
                }
        // Still -1 if no dark pixel was found, which would make the gap below meaningless.
        ASSERT_GT(firstValue, 0);
        EXPECT_GE(firstValue - captionEnd, 4) << "the first value touches the caption";
    }
}

TEST(BranchDrawing, SizesRegionsAndHitTest)
{
    const TBranchSymbols symbols;
    EXPECT_EQ(symbols.Table().size(), 62u);
    ASSERT_NE(symbols.Find(QStringLiteral("C001_Branch_RED")), nullptr);
    EXPECT_EQ(symbols.Find(QStringLiteral("C07_Branch")), nullptr);
    EXPECT_EQ(symbols.Find(QStringLiteral("QuickAQL_Branch"))->size(), QSize(75, 49));
    for (int type : {1, 2})
        for (int n : {2, 5, 10}) {
            TBranchCase c = NewCase(n, type);
            const QImage img = DrawBranchCircuit(c, symbols, {});
            EXPECT_EQ(img.width(), type == 1 ? 176 * n + 92 : 191 * n + 100) << type << n;
            EXPECT_EQ(img.height(), 450);
        }
    TBranchCase ten = NewCase(10, 1);
    EXPECT_EQ(DrawBranchCircuit(ten, symbols, {}).size(), QSize(1852, 450));

    // Arguments are type, count, x and y. The answer is a cylinder index from 0, -1 for the common
    // part, or 100 where there is nothing to select.
    EXPECT_EQ(HitTestCircuit(1, 3, 255, 200), 1) << "the band of cylinder 1 starts at 254";
    EXPECT_EQ(HitTestCircuit(1, 3, 253, 200), 0);
    EXPECT_EQ(HitTestCircuit(1, 3, 100, 400), -1);
    EXPECT_EQ(HitTestCircuit(2, 3, 80, 420), 100) << "the multi-point common part ends at 75";
    EXPECT_EQ(HitTestCircuit(2, 3, 100, 400), 0) << "multi-point columns reach down to 410";
    // The picture of three one-point cylinders is 176 * 3 + 92 = 620 wide, so x = 800 lies outside
    // it.
    EXPECT_EQ(HitTestCircuit(1, 3, 800, 200), 100);

    // The selected column is tinted grey, black lines stay black.
    TBranchCase c = NewCase(3, 1);
    c.CurSelectNum = 1;
    QImage img = DrawBranchCircuit(c, symbols, {});
    // Tints the column in the image passed in and returns its rectangle, which is why img is not
    // const.
    const QRect r = HighlightRegion(img, c);
    EXPECT_EQ(r, CylinderColumn(1));
    EXPECT_EQ(QColor(img.pixel(r.left() + 2, r.top() + 2)).name().toStdString(), QColor(kSelectionTint).name().toStdString());

    // Part code 0 on the selected cylinder draws its symbol red.
    c.CurSelectComponent = 0;
    const QImage red = DrawBranchCircuit(c, symbols, {});
    int reds = 0;
    // Searches the symbol area of the second cylinder, x from 268 to 417, and counts pure red
    // pixels only; blended edge pixels do not count.
    for (int y = 100; y < 160; ++y)
        for (int x = 176 + 92; x < 176 + 92 + 150; ++x)
            reds += red.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_GT(reds, 50);
}

// Both pictures note where their texts stand: every name, number and mark
// inside the picture and whole, the result picture's captions and values
// clear of each other; a circuit drawn without labels notes only its marks.
TEST(BranchDrawing, PicturesNoteWhereTheirTextsStand)
{
    const TBranchSymbols symbols;
    TBranchCase c = NewCase(3, 1);
    for (int i = 0; i < 3; ++i) {
        c.Wiz[std::size_t(i)].CylName.Set(QStringLiteral("cyl %1").arg(i + 1));
        c.Res[std::size_t(i)].RES_STROKETIME = 0.287;
    }
    const auto textsOf = [](const TPictureTexts &texts) {
        QStringList all;
        for (const TPictureText &t : texts)
            all << t.Text;
        return all;
    };
    const QImage circuit = DrawBranchCircuit(c, symbols, {});
    const TPictureTexts drawn = PictureTextsOf(circuit);
    // The notes follow cylinder order, number then name, with the two marks last.
    EXPECT_EQ(textsOf(drawn), QStringList({"No.1", "cyl 1", "No.2", "cyl 2", "No.3", "cyl 3", "V1", "J1"}));
    for (const TPictureText &t : drawn) {
        EXPECT_TRUE(circuit.rect().contains(t.Room)) << t.Text.toStdString();
        EXPECT_LE(t.Needed, t.Room.width()) << t.Text.toStdString();
    }
    TBranchDrawOptions hidden;
    hidden.HideLabels = true;
    EXPECT_EQ(textsOf(PictureTextsOf(DrawBranchCircuit(c, symbols, hidden))), QStringList({"V1", "J1"}));

    const QImage result =
        BuildResultPicture(c, symbols, {}, QStringLiteral("Circuit name"), QStringLiteral("Vollhubzeit des Zylinders"), 3);
    const TPictureTexts noted = PictureTextsOf(result);
    // Three captions, then three values for each of three cylinders: 12 notes. Index 2 is
    // therefore the time caption and index 5 the time of the first cylinder.
    ASSERT_EQ(noted.size(), 3 + 3 * 3);
    EXPECT_EQ(noted[2].Text, "Vollhubzeit des Zylinders[s]");
    EXPECT_EQ(noted[5].Text, "0.287");
    for (qsizetype i = 0; i < noted.size(); ++i) {
        EXPECT_TRUE(result.rect().contains(noted[i].Room)) << noted[i].Text.toStdString();
        for (qsizetype k = i + 1; k < noted.size(); ++k)
            EXPECT_FALSE(noted[i].Room.intersects(noted[k].Room))
                << noted[i].Text.toStdString() << " and " << noted[k].Text.toStdString();
    }
}

// A picture grows across into the room it is given, down no more than
// across and never below its drawn size; scaled, its pixels and its text
// notes land where the scale puts them.
TEST(BranchDrawing, PictureGrowsIntoItsRoomAndScalesItsNotes)
{
    const struct
    {
        QSize Room;
        double Most, Across, Down;
    } cases[] = {
        {{300, 200}, 2.0, 1.0, 1.0},    // less room than drawn
        {{750, 150}, 2.0, 1.5, 1.0},    // room across only
        {{600, 500}, 2.0, 1.2, 1.2},    // down as far as across
        {{600, 260}, 2.0, 1.2, 1.2},
        {{600, 230}, 2.0, 1.2, 1.15},
        {{2000, 900}, 2.0, 2.0, 2.0},   // at most twice
        {{2000, 900}, 1.0, 1.0, 1.0},   // no growth allowed
    };
    for (const auto &k : cases) {
        // Each factor is room over drawn size. For 600 x 230 that is 1.2 across and 1.15 down; for
        // 750 x 150 the 0.75 down is raised to 1; for 600 x 500 the 2.5 down is held to the 1.2
        // across.
        const QSizeF s = GrowthInto(QSize(500, 200), k.Room, k.Most);
        EXPECT_NEAR(s.width(), k.Across, 1e-9) << k.Room.width() << "x" << k.Room.height();
        EXPECT_NEAR(s.height(), k.Down, 1e-9) << k.Room.width() << "x" << k.Room.height();
    }

    const TBranchSymbols symbols;
    TBranchCase c = NewCase(3, 1);
    c.CurSelectNum = 1;
    QImage drawn = DrawBranchCircuit(c, symbols, {});
    HighlightRegion(drawn, c);
    EXPECT_EQ(ScaledPicture(drawn, {1.0, 1.0}), drawn);
    // Different factors for the two directions, so that mixing them up fails the checks below.
    const QSizeF scale(1.8, 1.25);
    const QImage shown = ScaledPicture(drawn, scale);
    // The drawn 620 x 450 becomes 1116 x 563, as 562.5 rounds up.
    ASSERT_EQ(shown.size(), QSize(qRound(drawn.width() * 1.8), qRound(drawn.height() * 1.25)));
    // A blank of the tinted column, mapped through the scale, is tinted.
    const QPointF blank = QPointF(CylinderColumn(1).topLeft() + QPoint(6, 6));
    EXPECT_EQ(shown.pixel(QPointF(blank.x() * 1.8, blank.y() * 1.25).toPoint()), kSelectionTint);
    const QPointF middle = QPointF(CylinderColumn(1).center());
    // A point of the shown picture maps back to the cylinder drawn there.
    const QPoint at(int(middle.x() * 1.8), int(middle.y() * 1.25));
    EXPECT_EQ(HitTestCircuit(1, 3, int(at.x() / 1.8), int(at.y() / 1.25)), 1);
    const TPictureTexts before = PictureTextsOf(drawn), after = PictureTextsOf(shown);
    ASSERT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(after[i].Text.toStdString());
        EXPECT_EQ(after[i].Text, before[i].Text);
        EXPECT_TRUE(shown.rect().contains(after[i].Room));
        // Two pixels of tolerance cover the rounding of the scaled rectangles.
        EXPECT_NEAR(after[i].Room.center().x(), before[i].Room.center().x() * 1.8, 2.0);
        EXPECT_NEAR(after[i].Room.center().y(), before[i].Room.center().y() * 1.25, 2.0);
        EXPECT_LE(after[i].Needed, after[i].Room.width());
    }
}
