/*
 * Checks the manifold rules, records, file text and pictures directly, without opening the
 * manifold screen. Most record tests start from the three-station design of ThreeStations and
 * change single fields. The file test follows the whole path: the design becomes lines of text,
 * the text goes into a TIniFile, the counts are checked, and the sections are read into a second
 * design for comparison. The picture tests go from a station's list entry to layer names, then to
 * the drawn image and the text notes that travel with it.
 */
#include "UIniFile.h"
#include "UDesignFile.h"
#include "UManifoldFile.h"
#include "UManifoldPicture.h"
#include "UPictureText.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Gives a design as a new case with three stations has it. Each caller gets its own, so one test's
// changes don't reach another.
TManifoldDesign ThreeStations()
{
    TManifoldDesign d;
    InitStationRecords(d, 3, TStationDefaults{});
    return d;
}

}  // namespace

TEST(ManifoldRules, ValveCodesAndInputGroups)
{
    // The results fit rows of five counted from 0: 1 * 5 + 3 + 1 = 9 and 3 * 5 + 4 + 1 = 20. V21
    // would be past the last place and gives an empty text. The way back writes the two indices as
    // digits, "13".
    EXPECT_EQ(ValveCodeOfGrid(1, 3), "V09");
    EXPECT_EQ(ValveCodeOfGrid(3, 4), "V20");
    EXPECT_EQ(GridPosOfValveCode("V09"), "13");
    EXPECT_EQ(GridPosOfValveCode("V21"), "");
    EXPECT_EQ(QuickExhaustCodes("C02", "S02"), QStringList({"K01", "K03", "K05"}));
    EXPECT_TRUE(QuickExhaustCodes("C04", "S04").isEmpty());
    EXPECT_FALSE(SpeedControllerOffered("C03", "S04"));

    struct Case { const char *c, *s, *q; int mode; bool tubeR, tubeL, speedR, speedL, quick, quickOpening, silencer, supply; };
    // In these rows C01 opens only the right tube, C02 only the left, and the others both. S03
    // offers the right speed controller with C01 and C03 but the left with C04. K01 asks for no
    // quick exhaust model, K03 for a model without an opening, K04 and K05 for both. Mode 1 opens
    // the supply pressure and mode 2 the silencer.
    const Case cases[] = {
        {"C01", "S03", "K01", 0, true, false, true, false, false, false, false, false},
        {"C01", "S01", "K01", 0, true, false, false, false, false, false, false, false},
        {"C02", "S02", "K05", 1, false, true, false, true, true, true, false, true},
        {"C03", "S03", "K03", 2, true, true, true, false, true, false, true, false},
        {"C04", "S03", "K04", 0, true, true, false, true, true, true, false, false},
        {"C05", "S01", "K01", 0, true, true, false, false, false, false, false, false},
    };
    for (const Case &t : cases) {
        const TStationInputRules r = StationInputRules(t.c, t.s, t.q, t.mode);
        SCOPED_TRACE(std::string(t.c) + t.s + t.q);
        EXPECT_EQ(r.TubeR, t.tubeR);
        EXPECT_EQ(r.TubeL, t.tubeL);
        EXPECT_EQ(r.SpeedR, t.speedR);
        EXPECT_EQ(r.SpeedL, t.speedL);
        EXPECT_EQ(r.QuickModel, t.quick);
        EXPECT_EQ(r.QuickOpening, t.quickOpening);
        EXPECT_EQ(r.Silencer, t.silencer);
        EXPECT_EQ(r.SupplyPressure, t.supply);
    }
}

// A station's data lies in parallel arrays: its record, its list entry and its result. Deletion
// must move all of them down together, or a station would show another one's name or figures.
TEST(ManifoldStations, NewCaseAndDeletionKeepEachStationWithItsTick)
{
    TManifoldDesign d = ThreeStations();
    EXPECT_EQ(d.Case.Stations[2].Wiz.CYLINDER_CTG.Get(), "C03");
    EXPECT_EQ(d.Case.Stations[3].Wiz.CYLINDER_CTG.Get(), "") << "stations from the count on keep empty codes";
    EXPECT_EQ(double(d.Case.Stations[0].Wiz.KAIDO_SILENSER), 100);
    // Marks each station with its own index in all three arrays, so a wrong shift shows up in the
    // checks below.
    for (int i = 0; i < 3; ++i) {
        d.Case.Stations[std::size_t(i)].Wiz.CylName.Set(QStringLiteral("S%1").arg(i));
        d.List[std::size_t(i)].CylName = QStringLiteral("S%1").arg(i);
        d.Case.Res[std::size_t(i)].RES_STROKETIME = i;
    }
    d.Case.Stations[1].Checked = 1;
    d.Case.Stations[2].Checked = 0;
    // S1, ticked, moves from place 1 to 0 and S2, not ticked, from 2 to 1. The result at place 1
    // must therefore be 2, the mark of the old third station.
    DeleteStation(d, 0);
    EXPECT_EQ(d.Case.StationCount, 2);
    EXPECT_EQ(+d.Case.Pub.CylCount, 2);
    EXPECT_EQ(d.List[0].CylName, "S1");
    EXPECT_EQ(d.Case.Stations[1].Wiz.CylName.Get(), "S2");
    EXPECT_EQ(d.Case.Stations[1].Checked, 0) << "the tick moves with its station";
    EXPECT_EQ(d.Case.Stations[0].Checked, 1);
    EXPECT_EQ(double(d.Case.Res[1].RES_STROKETIME), 2);
    DeleteStation(d, 1);
    EXPECT_EQ(d.Case.StationCount, 2) << "two stations stay";
}

// Saves a changed design, reads it into a fresh one and compares, then edits the counts one at a
// time to see which are refused. The text holds three stations throughout.
TEST(ManifoldFile, RoundTripAndRefusedCounts)
{
    TManifoldDesign d = ThreeStations();
    TManifoldRecord &s = d.Case.Stations[1];
    s.SelectSOL_CTG = 2;
    s.Wiz.PUSH_PULL = 0;
    // A new station starts at 100 here, so the 50 found after reading can only have come from the
    // text.
    s.Wiz.KAIDO_SILENSER = 50;
    s.Wiz.SelectSilenserID = 25;
    s.Wiz.LOD_SILENCER.Set("XSA-02");
    d.List[1].SupIndex = 2;
    d.List[1].MovingIndex = 1;
    d.Units[1][suSupplyPressure] = {"kPa", 1};
    d.Case.Res[2].RES_STROKETIME = 0.123456789;
    d.Case.Pub.PubVSILENCER_KAIDO = 50;
    d.Case.Pub.PubManihold_ID = 2;
    d.CurStation = 1;
    d.Inputs.OpeningSilencerVisible = true;
    const QStringList lines = BuildManifoldSaveText(d);
    EXPECT_TRUE(lines.contains("ButtonName[1].SupplyPressure.Caption=kPa"));
    // indexOf compares whole lines, so this relies on both captions of station 0 being empty.
    EXPECT_LT(lines.indexOf("ButtonName[0].SupplyPressure.Caption="), lines.indexOf("ButtonName[0].Stroke.Caption=")) << "supply pressure before stroke";
    // Stations are numbered from 0, so three of them end at index 2 and nothing beyond the count
    // is written.
    EXPECT_FALSE(lines.join('\n').contains("ManifoldRecord[3]"));

    TIniFile ini(QString(), false);
    ini.SetText(lines.join("\r\n"));
    // The counts are checked before the sections are read, since they say how many stations the
    // text must hold.
    ASSERT_TRUE(ManifoldFileCountsValid(ini));
    TManifoldDesign back = ThreeStations();
    ReadManifoldSections(ini, back);
    EXPECT_EQ(+back.Case.Stations[1].SelectSOL_CTG, 2);
    EXPECT_EQ(back.Case.Stations[1].Wiz.PUSH_PULL, 0);
    EXPECT_EQ(double(back.Case.Stations[1].Wiz.KAIDO_SILENSER), 50);
    EXPECT_EQ(back.Case.Stations[1].Wiz.LOD_SILENCER.Get(), "XSA-02");
    EXPECT_EQ(back.List[1].SupIndex, 2);
    EXPECT_EQ(back.Units[1][suSupplyPressure].Caption, "kPa");
    EXPECT_EQ(back.Units[1][suSupplyPressure].ItemIndex, 1);
    EXPECT_DOUBLE_EQ(double(back.Case.Res[2].RES_STROKETIME), 0.123456789);
    EXPECT_EQ(double(back.Case.Pub.PubVSILENCER_KAIDO), 50);
    EXPECT_TRUE(back.Inputs.OpeningSilencerVisible);
    EXPECT_EQ(back.CurStation, 1);

    // Counts the stations do not bear out are refused by their key.
    auto refusedBy = [&ini](const char *key, const char *value) {
        TIniFile edited(QString(), false);
        edited.SetText(ini.Text());
        edited.WriteString("InputValue", key, value);
        try {
            ManifoldFileCountsValid(edited);
        } catch (const EDesignFileRefusal &r) {
            return r.Key + ':' + r.Values.join(',');
        }
        return QString();
    };
    // The text bears out three stations, so 4 and 21 ask for too many, and 1 is under the minimum
    // of two. Hexadecimal, fractions and an empty value are refused too; 2.9999 is not rounded up
    // to 3.
    for (const char *count : {"4", "21", "0", "-1", "1", "0x3", "3.5", "2.9999", ""})
        EXPECT_EQ(refusedBy("TotalCount", count), "MSGFILEVALUE:TotalCount") << count;
    // The whole number 3 in any form the number reader takes.
    for (const char *count : {"3", "3.0", "3E+00"})
        EXPECT_EQ(refusedBy("TotalCount", count), QString()) << count;
    EXPECT_EQ(refusedBy("TotalCount", "2"), QString()) << "a third station beyond the count is not read";
    // The selection counts from 0, so with three stations 2 is the last and 3 is already outside.
    // -1 is accepted, but nothing lower.
    for (const char *cur : {"3", "-2", "0x1"})
        EXPECT_EQ(refusedBy("CurSelectNum", cur), "MSGFILEVALUE:CurSelectNum") << cur;
    EXPECT_EQ(refusedBy("CurSelectNum", "-1"), QString());
    ini.DeleteKey("ManifoldRecord", "ManifoldRecord[0].WizRecArray.PUSH_PULL");
    ini.WriteString("InputValue", "TotalCount", "3");
    ReadManifoldSections(ini, back);
    EXPECT_EQ(back.Case.Stations[0].Wiz.PUSH_PULL, 1) << "a missing direction reads as push";
}

TEST(ManifoldPicture, LayersPlatesAndHighlight)
{
    TStationListEntry e;
    e.CylIndex = 1;
    e.SpeedIndex = 1;
    e.QuickIndex = 1;
    e.SolenoidIndex = 2;
    e.SupIndex = 1;
    e.MovingIndex = 1;
    EXPECT_EQ(StationLayerNames(e), QStringList({"T1", "U1", "M111", "D21"}));
    // Clears all indices first, so nothing of the first entry carries over. The pictures below are
    // drawn from this entry.
    e = {};
    e.CylIndex = 4;
    e.SpeedIndex = 2;
    e.QuickIndex = 4;
    // CylIndex 4, SpeedIndex 2 and QuickIndex 4 give M224 and not M424: the leading digit is not
    // simply CylIndex.
    EXPECT_EQ(StationLayerNames(e)[2], "M224");
    EXPECT_EQ(CircuitPartNames().size(), 47);
    EXPECT_EQ(CircuitPartNames().first(), "L");
    // Loads each part by name, so a name in the list without a picture behind it fails here.
    for (const QString &n : CircuitPartNames())
        EXPECT_FALSE(CircuitPart(n).isNull()) << n.toStdString();
    EXPECT_EQ(RightPlateName(true, false), "R10");

    QImage img = DrawStationPicture(e, 0, false);
    EXPECT_EQ(img.size(), QSize(kStationPictureWidth, kStationPictureHeight));
    DarkenRows(img, 0, 10);
    // The mask drops the alpha byte, so only red, green and blue are compared.
    EXPECT_EQ(img.pixel(1, 200) & 0xFFFFFF, 0xFFFFFFu) << "outside the band";
    EXPECT_EQ(img.pixel(0, kStationPictureHeight - 1) & 0xFFFFFF, 0xFFFFFFu);
    QImage band(4, 4, QImage::Format_RGB32);
    band.fill(Qt::white);
    // A white image shows the colour change plainly: row 0 takes the highlight colour and row 3,
    // outside the band, stays white. WhitenHighlight then has to turn the highlight back to white.
    DarkenRows(band, 0, 2);
    EXPECT_EQ(band.pixel(0, 0) & 0xFFFFFF, kHighlightColour);
    EXPECT_EQ(band.pixel(0, 3) & 0xFFFFFF, 0xFFFFFFu);
    WhitenHighlight(band);
    EXPECT_EQ(band.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
}

// The station picture notes where its name and number stand, whole: a name
// wider than the picture is drawn shortened and noted as needing more room;
// the notes stay with the image through the highlight and reach the label
// that shows it.
TEST(ManifoldPicture, StationTextsNotedWithTheRoomTheyNeed)
{
    TStationListEntry e;
    e.CylName = QStringLiteral("XD2-40-100");
    TPictureTexts texts = PictureTextsOf(DrawStationPicture(e, 2, false));
    // Stops here if a note is missing, since both are read by index next: the name first, then the
    // number. The station index 2 is shown as "No.3".
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0].Text, "XD2-40-100");
    EXPECT_LE(texts[0].Needed, texts[0].Room.width());
    EXPECT_TRUE(QRect(0, 0, kStationPictureWidth, kStationPictureHeight).contains(texts[0].Room));
    EXPECT_EQ(texts[1].Text, "No.3");

    // Forty wide letters can't fit the picture. The note must still hold the full name, with
    // Needed larger than the room's width.
    e.CylName = QString(40, QLatin1Char('W'));
    QImage img = DrawStationPicture(e, 0, false);
    DarkenRows(img, 0, kStationPictureHeight - 65);
    QLabel shown;
    ShowPicture(&shown, img);
    texts = PictureTextsOf(&shown);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0].Text, e.CylName);
    EXPECT_GT(texts[0].Needed, texts[0].Room.width());
    // The printed picture draws no texts.
    EXPECT_TRUE(PictureTextsOf(DrawStationPicture(e, 0, true)).isEmpty());
}
