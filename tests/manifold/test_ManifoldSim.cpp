/*
 * Checks how a manifold case of up to 20 stations is turned into the simulation library's input
 * record, run, and read back. MakeCase builds a case from a fixed table of stations,
 * FillManifoldSimInput writes it into the view, and the fixture compares the raw bytes at fixed
 * offsets with values worked out again from the catalogue rows. Later tests run the simulation and
 * look at results, trend file, messages and refused input, then compare one station with the
 * single-cylinder calculation. The fill and run tests share the fixture's database connection and
 * its one open view, so each fill must wipe what the previous one left.
 */
#include "ManifoldFixture.h"

#include "UCommonFunUnit.h"
#include "UPackedRecord.h"

#include <QCoreApplication>
#include <QVariant>

#include <cmath>
#include <functional>
#include <iostream>

namespace {

// The record is viewed as bytes because the checks go by offset, not by member name. Offsets such
// as 24044 are no multiple of 8, so a double there should not be read through a plain double
// pointer.
const unsigned char *Raw(const SiRQView &v) { return reinterpret_cast<const unsigned char *>(&v.Data); }
double D(const SiRQView &v, std::size_t at) { return ReadLE<double>(Raw(v), at); }
int I(const SiRQView &v, std::size_t at) { return ReadLE<int32_t>(Raw(v), at); }
// An unknown column name or a NULL gives 0 here, so a misspelt name turns into an expected zero
// instead of an error.
double F(const QSqlRecord &r, const char *field) { return r.value(QLatin1String(field)).toDouble(); }
int N(const QSqlRecord &r, const char *field) { return r.value(QLatin1String(field)).toInt(); }

// Byte offsets of the blocks from the start of Data. Each block follows from the one before: 44 +
// 20 * 1116 = 22364 for the valves, 22364 + 20 * 84 = 24044 for the manifold, and 24340 + 40 * 40
// = 25940 for the quick exhausts, as there are two 40-byte entries per station. A change of the
// record layout must be carried through here and in the absolute offsets used below.
constexpr std::size_t kCyl = 44, kCylSize = 1116, kValve = 22364, kMan = 24044, kSpc = 24340, kQev = 25940,
                      kSil = 27540, kTube = 28068, kRun = 578068;

// One row of the station table. The rows are written as plain brace lists, so the order of the
// members decides which number lands where; a new member has to go into every row at the same
// position.
struct TStationSetup
{
    const char *cyl, *quick, *speed;
    int cylinderId, valveId, tubeR, tubeL, spdR, spdL, quickId, silencer, solCtg;
    bool push, checked;
};

// Takes the models and categories from the table row and derives the numeric inputs from n, so
// that neighbouring stations differ and a value written to the wrong station shows up. Two
// stations set with the same row and the same n get identical inputs.
void SetStation(TManifoldRecord &st, const TStationSetup &s, int n)
{
    TWizRec &w = st.Wiz;
    w.CYLINDER_CTG.Set(QLatin1String(s.cyl));
    w.QUICK_CTG.Set(QLatin1String(s.quick));
    w.SPDCONT_CTG.Set(QLatin1String(s.speed));
    w.SelectCylinderID = s.cylinderId;
    w.SelectValveID = s.valveId;
    w.SelectTubeID = s.tubeR;
    w.SelectTubeID2 = s.tubeL;
    w.SelectSPD_RID = s.spdR;
    w.SelectSPD_LID = s.spdL;
    w.SelectQuickID = s.quickId;
    w.SelectSilenserID = s.silencer;
    w.PUSH_PULL = s.push ? 1 : 0;
    // Follows the direction: 0 for push, 1 for pull. The filled valve entry holds this plus one,
    // so a pulling station reads 2.0 there.
    w.ValveImageNo = s.push ? 0 : 1;
    // Gives 100 for n = 0 and 140 for n = 4; the filled record holds a thousandth of it, 0.1 and
    // 0.14.
    w.STROKE = 100 + 10 * n;
    w.PRESSUE = 0.5;
    w.WEIGHT = 1 + n;
    w.POWER = 2.5 * n;
    w.ANGLE = 15.0 * n;
    w.CFT_STA = 0.2;
    w.USE = n % 3;
    // The right and left lengths differ for small n (1 and 2 at n = 0), so swapped tubes are
    // noticed. They would meet at n = 4, where both are 3.
    w.LENGTH_R = 1 + n * 0.5;
    w.LENGTH_L = 2 + n * 0.25;
    w.SPDCONT_R = 40 + n;
    w.SPDCONT_L = 60 - n;
    w.KAIDO_QUICK = 80;
    w.KAIDO_SILENSER = 70;
    st.SelectSOL_CTG = s.solCtg;
    st.Checked = s.checked ? 1 : 0;
}

// Cylinder C01/C02/C03 with S01..S03 and quick exhausts in every side arrangement.
const TStationSetup kStations[] = {
    {"C03", "K01", "S03", 3, 1, 2, 2, 2, 1, 0, 0, 0, true, true},
    {"C01", "K04", "S02", 132, 2, 1, 1, 61, 0, 102, 0, 1, false, false},
    {"C02", "K03", "S02", 28, 1, 2, 2, 62, 62, 103, 2, 2, true, true},
    {"C03", "K02", "S03", 27, 2, 2, 1, 1, 2, 102, 0, 0, false, true},
    {"C03", "K01", "S01", 2, 1, 2, 2, 0, 0, 0, 3, 2, true, true},
};

// Builds a case whose stations repeat the five table rows. A silencerOpening of 0 stands for an
// opening that was not given, and the fill is expected to take it as fully open.
TManifoldCase MakeCase(int count, bool bothSupply, bool bothExhaust, double silencerOpening)
{
    TManifoldCase c;
    c.StationCount = count;
    c.Pub.PubManihold_ID = 4;
    c.Pub.PubSilencer_ID = 3;
    c.Pub.PubVMANI_KYUKI = bothSupply;
    c.Pub.PubVMANI_HAIKI = bothExhaust;
    c.Pub.PubVSILENCER_KAIDO = silencerOpening;
    c.Pub.PubVPRESSURE = 0.6;
    c.Pub.PubVTEMPERTURE = 25;
    // Only the first count stations are set; the others keep what a new TManifoldCase holds.
    // Station 1 gets the unchecked row, so a test that needs its result must tick it first.
    for (int n = 0; n < count; ++n)
        SetStation(c.Stations[std::size_t(n)], kStations[n % 5], n);
    return c;
}

}  // namespace

// Covers the code each cylinder side gets from the three categories. C01 has its variable side at
// the head and C02 at the rod, the other side staying 1, while C03 with K02 and K03 gives mirrored
// pairs, 5/3 and 3/5. The unlisted speed category S09 gives 0 at the head.
TEST(ManifoldCircuit, SideCodes)
{
    struct Case { const char *c, *q, *s; int head, rod; };
    const Case cases[] = {
        {"C01", "K04", "S02", 6, 1}, {"C01", "K01", "S02", 2, 1}, {"C01", "K01", "S01", 1, 1},
        {"C01", "K01", "S04", 4, 1}, {"C01", "K01", "S09", 0, 1}, {"C02", "K03", "S02", 1, 6},
        {"C02", "K05", "S03", 1, 3}, {"C03", "K03", "S03", 3, 5}, {"C03", "K02", "S03", 5, 3},
        {"C03", "K04", "S01", 5, 1}, {"C04", "K01", "S02", 2, 2},
    };
    for (const Case &k : cases) {
        EXPECT_EQ(TMainControl::HeadSideCircuit(k.c, k.q, k.s), k.head) << k.c << k.q << k.s;
        EXPECT_EQ(TMainControl::RodSideCircuit(k.c, k.q, k.s), k.rod) << k.c << k.q << k.s;
    }
}

// Adds to the fixture a view opened on demand and the field-by-field comparison, which the fill
// tests call after each fill.
class ManifoldFill : public ManifoldFixture
{
protected:
    // Opens the view at the first call and returns the same object afterwards, so a test can fill,
    // refill and clear one and the same record through repeated calls.
    SiRQView &View()
    {
        if (!main.SimView)
            main.OpenSimView(ctrl);
        return *main.SimView;
    }

    // Every input field of a filled object against the catalogue rows.
    void ExpectFilled(const TManifoldCase &c)
    {
        const SiRQView &v = View();
        const QSqlRecord man = Row("M_MANIHOLD", c.Pub.PubManihold_ID);
        // The supply and exhaust flags are stored as a number of sides in a double: 2.0 for both
        // sides, 1.0 for one.
        EXPECT_EQ(D(v, kMan + 0), c.Pub.PubVMANI_KYUKI ? 2.0 : 1.0);
        EXPECT_EQ(D(v, kMan + 8), c.Pub.PubVMANI_HAIKI ? 2.0 : 1.0);
        const char *manCols[] = {"MANI_AREA", "MANI_RATIO", "MANI_EXH_AREA", "MANI_EXH_RATIO", "MANI_EXH_SIL_AREA",
                                 "MANI_EXH_SIL_RATIO", "MANI_BASEVOL", "MANI_ADDVOL", "MANI_EXH_BASEVOL",
                                 "MANI_EXH_ADDVOL"};
        // The ten columns lie in this order, 8 bytes apart, from offset 16 of the block. Areas and
        // volumes are scaled by 1e-6, ratios are taken as they are, and the column name decides
        // which applies.
        for (int k = 0; k < 10; ++k) {
            const bool ratio = QByteArray(manCols[k]).contains("RATIO");
            EXPECT_DOUBLE_EQ(D(v, kMan + 16 + 8 * k), F(man, manCols[k]) / (ratio ? 1.0 : 1e6)) << manCols[k];
        }
        const QSqlRecord sil = Row("M_SIL", c.Pub.PubSilencer_ID);
        // The opening is entered in percent: 50 becomes 0.5, and 0 becomes 1.0, not a closed
        // silencer.
        const double opening = c.Pub.PubVSILENCER_KAIDO == 0 ? 1.0 : c.Pub.PubVSILENCER_KAIDO / 100;
        // Silencer entries 0 to 19 belong to the stations, and 20 and 21 to the manifold. Entry 21
        // is filled only when the exhaust leaves on both sides and must be all zero otherwise.
        for (int k : {20, 21}) {
            const bool used = k == 20 || c.Pub.PubVMANI_HAIKI;
            EXPECT_EQ(D(v, kSil + 24 * k), used ? opening : 0.0) << k;
            EXPECT_DOUBLE_EQ(D(v, kSil + 24 * k + 8), used ? F(sil, "AREA") / 1e6 : 0.0);
            EXPECT_DOUBLE_EQ(D(v, kSil + 24 * k + 16), used ? F(sil, "RATION") : 0.0);
        }

        // Gauge pressure in MPa becomes absolute pressure in Pa: 0.6 gives (0.6 + 0.1) * 1e6 =
        // 700000. The temperature goes from Celsius to kelvin, 25 to 298.15.
        EXPECT_DOUBLE_EQ(D(v, kRun + 32), (c.Pub.PubVPRESSURE + 0.1) * 1e6);
        EXPECT_DOUBLE_EQ(D(v, kRun + 40), c.Pub.PubVTEMPERTURE + 273.15);
        // Both counts include the unchecked stations; which of them take part is told by the flags
        // from 578552 on.
        EXPECT_EQ(I(v, 578116), c.StationCount);
        EXPECT_EQ(I(v, 578120), c.StationCount);
        const int runInts[][2] = {{578124, 0}, {578128, 0}, {578132, 1}, {578136, 1}};
        for (const auto &ri : runInts)
            EXPECT_EQ(I(v, std::size_t(ri[0])), ri[1]) << ri[0];
        for (std::size_t at = 578140; at < 578168; at += 4)
            EXPECT_EQ(I(v, at), 0) << at;
        const QSqlRecord para = FirstRow("M_Calcbasepara");
        EXPECT_EQ(I(v, 578216), N(para, "isDDTT"));
        EXPECT_EQ(I(v, 578220), N(para, "MI"));
        const char *consts[] = {"time_max", "K_time", "E_time", "dt0", "k05", "k20", "dt_C", "dt_min", "dt_max", "K_Vmh",
                                "K_Vmr", "K_Vmc", "k_Secc", "qukpa", "La01", "La02", "nn0", "nn1", "t_err"};
        // The names stand in the order of the record: 19 doubles from 578224 end at 578376, where
        // the six zero doubles begin. Inserting a name would shift each one after it.
        for (int k = 0; k < 19; ++k)
            EXPECT_DOUBLE_EQ(D(v, 578224 + 8 * k), F(para, consts[k])) << consts[k];
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(D(v, 578376 + 8 * k), 0.0);
        EXPECT_DOUBLE_EQ(D(v, 578424), F(para, "tubLC"));
        EXPECT_DOUBLE_EQ(D(v, 578432), F(para, "CORSE"));
        // The assertion leaves this function at the first byte that is not zero, so one stray
        // value does not print a failure for each of the 108 bytes.
        for (std::size_t at = 578444; at < 578552; ++at)
            ASSERT_EQ(Raw(v)[at], 0) << at;
        // One double per possible station, 1.0 only for a station that is within the count and
        // checked.
        for (int n = 0; n < 20; ++n)
            EXPECT_EQ(D(v, 578552 + 8 * n), n < c.StationCount && c.Stations[n].Checked ? 1.0 : 0.0) << n;

        for (int n = 0; n < 20; ++n) {
            SCOPED_TRACE(testing::Message() << "station " << n);
            if (n >= c.StationCount) {
                // A station beyond the count must have its whole cylinder block zero, not just its
                // identifiers, as values of an earlier, longer case could otherwise survive a
                // refill.
                const QByteArray zero(kCylSize, '\0');
                EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(Raw(v) + kCyl + kCylSize * n), kCylSize), zero);
                EXPECT_EQ(D(v, kValve + 84 * n), 0.0);
                EXPECT_EQ(D(v, kTube + 11000 * (2 * n) + 0), 0.0);
                continue;
            }
            ExpectStation(v, c, n);
        }
    }

    // Compares the cylinder, valve, speed controller, quick exhaust, tube and silencer entries of
    // one station. Blocks with one entry per station are indexed by n, those with two by 2n and 2n
    // + 1.
    void ExpectStation(const SiRQView &v, const TManifoldCase &c, int n)
    {
        const TManifoldRecord &st = c.Stations[std::size_t(n)];
        const TWizRec &w = st.Wiz;
        const QSqlRecord cyl = Row("M_CYLINDER", w.SelectCylinderID);
        const std::size_t at = kCyl + kCylSize * std::size_t(n);
        const QString cc = w.CYLINDER_CTG.Get(), q = w.QUICK_CTG.Get(), s = w.SPDCONT_CTG.Get();
        EXPECT_EQ(I(v, at + 0), N(cyl, "SINGLE_DOUBLE"));
        EXPECT_EQ(I(v, at + 4), st.Checked ? 1 : 0);
        EXPECT_EQ(I(v, at + 8), N(cyl, "AIRCUSHION"));
        EXPECT_EQ(I(v, at + 12), F(cyl, "AREA_CHO_HEAD") != 0 ? 1 : 0);
        EXPECT_EQ(I(v, at + 16), N(cyl, "CLASS_DB"));
        // CLASS_DB 1 takes the two moving weights from the piston and rod columns, other values
        // from WEIGHT_MOVE and UNIT_WEIGHT_MOVE.
        const bool one = N(cyl, "CLASS_DB") == 1;
        // Offsets are relative to the station's cylinder block. In and out flow of a side share
        // one area column and differ only in the ratio, so 164 and 180 expect the same value.
        // Entries with 0 are fields that the fill must leave empty.
        const struct { std::size_t off; double value; } doubles[] = {
            {20, F(cyl, "SIZE_TUBE") / 1000}, {28, F(cyl, "SIZE_ROD") / 1000}, {36, w.STROKE / 1000},
            {44, F(cyl, "FRIC1_STA")}, {52, F(cyl, "FRIC2_STA")}, {60, F(cyl, "CFT_STA")},
            {68, F(cyl, one ? "WEIGHT_PSTN" : "WEIGHT_MOVE")}, {76, F(cyl, one ? "WEIGHT_ROD" : "UNIT_WEIGHT_MOVE")},
            {84, w.ANGLE}, {92, w.WEIGHT}, {100, w.POWER}, {108, w.CFT_STA}, {124, F(cyl, "LOAD_INST")},
            {132, F(cyl, "CONST_SPRING")}, {140, 0}, {164, F(cyl, "AREA_HEAD_IN") / 1e6},
            {172, F(cyl, "RATIO_HEAD_IN")}, {180, F(cyl, "AREA_HEAD_IN") / 1e6}, {188, F(cyl, "RATIO_HEAD_OUT")},
            {196, F(cyl, "AREA_ENDHEAD") / 1e6}, {204, F(cyl, "AREA_HEAD") / 1e6},
            {212, F(cyl, "DIAMETER_RING_H") / 1000}, {220, F(cyl, "LENGTH_CUSHION_H") / 1000},
            {228, F(cyl, "AREA_CUSHION") / 1e6}, {236, 0}, {244, F(cyl, "HEAD_CUSHION_AREA") / 1e6}, {252, 0},
            {260, F(cyl, "AREA_CHO_HEAD") / 1e6}, {268, 0}, {296, F(cyl, "AREA_ROD_IN") / 1e6},
            {304, F(cyl, "RATIO_ROD_IN")}, {312, F(cyl, "AREA_ROD_IN") / 1e6}, {320, F(cyl, "RATIO_ROD_OUT")},
            {328, F(cyl, "AREA_ENDROD") / 1e6}, {336, F(cyl, "AREA_ROD") / 1e6},
            {344, F(cyl, "DIAMETER_RING_R") / 1000}, {352, F(cyl, "LENGTH_CUSHION_R") / 1000},
            {360, F(cyl, "AREA_CUSHION") / 1e6}, {368, 0}, {376, F(cyl, "ROD_CUSHION_AREA") / 1e6}, {384, 0},
            {392, F(cyl, "AREA_CHO_ROD") / 1e6}, {400, 0},
        };
        for (const auto &d : doubles)
            EXPECT_DOUBLE_EQ(D(v, at + d.off), d.value) << "cylinder offset " << d.off;
        // The direction is signed here, 1 for push and -1 for pull, unlike the 1 and 0 of the
        // station's own record.
        EXPECT_EQ(I(v, at + 116), w.PUSH_PULL ? 1 : -1);
        EXPECT_EQ(I(v, at + 120), w.USE + 1);
        EXPECT_EQ(I(v, at + 148), TMainControl::HeadSideCircuit(cc, q, s));
        EXPECT_EQ(I(v, at + 280), TMainControl::RodSideCircuit(cc, q, s));
        for (std::size_t off : {152u, 156u, 160u, 276u, 284u, 288u, 292u, 408u})
            EXPECT_EQ(I(v, at + off), 0) << off;

        const QSqlRecord val = Row("M_VALVE", w.SelectValveID);
        const std::size_t va = kValve + 84 * std::size_t(n);
        EXPECT_DOUBLE_EQ(D(v, va + 0), (w.PRESSUE + 0.1) * 1e6);
        // Maps SelectSOL_CTG 0, 1, 2 to the codes 2, 4, 3. The order is not ascending, and a
        // fourth category would need an entry here before it could be used as an index.
        const int supExh[] = {2, 4, 3};
        EXPECT_EQ(I(v, va + 8), supExh[st.SelectSOL_CTG]);
        EXPECT_DOUBLE_EQ(D(v, va + 12), F(val, "REPLYTIME") / 1000);
        EXPECT_DOUBLE_EQ(D(v, va + 20), F(val, "AREA_PA") / 1e6);
        EXPECT_DOUBLE_EQ(D(v, va + 28), F(val, "RATIO_PA"));
        EXPECT_DOUBLE_EQ(D(v, va + 36), F(val, "AREA_AEA") / 1e6);
        EXPECT_DOUBLE_EQ(D(v, va + 44), F(val, "RATIO_AEA"));
        EXPECT_EQ(D(v, va + 52), 0.0);
        EXPECT_EQ(D(v, va + 60), 0.0);
        // The silencer flag of a valve is also set when the manifold itself has a silencer area,
        // whatever the valve's own column says.
        const bool maniSil = F(Row("M_MANIHOLD", c.Pub.PubManihold_ID), "MANI_EXH_SIL_AREA") != 0;
        EXPECT_EQ(D(v, va + 68), maniSil || F(val, "AREA_SIL_AEA") > 0 ? 1.0 : 0.0);
        EXPECT_EQ(D(v, va + 76), w.ValveImageNo + 1.0);

        // Speed controllers: the sides the circuit has, each with its opening.
        const std::size_t s1 = kSpc + 40 * std::size_t(2 * n), s2 = s1 + 40;
        if (s == "S01") {
            EXPECT_EQ(D(v, s1), 0.0);
            EXPECT_EQ(D(v, s2 + 8), 0.0);
        } else {
            // With 1 both entries come from the L controller, with 2 both from the R controller,
            // and with 3 the first entry is L and the second R. For openings L 60 and R 40 that
            // gives 0.6/0.6, 0.4/0.4 and 0.6/0.4.
            const int sides = SpeedControllerSides(cc, q, s);
            const QSqlRecord first = Row("M_SPECON", sides == 2 ? w.SelectSPD_RID : w.SelectSPD_LID);
            const QSqlRecord second = sides == 3 ? Row("M_SPECON", w.SelectSPD_RID) : first;
            EXPECT_DOUBLE_EQ(D(v, s1), (sides == 2 ? w.SPDCONT_R : w.SPDCONT_L) / 100);
            EXPECT_DOUBLE_EQ(D(v, s2), (sides == 1 ? w.SPDCONT_L : w.SPDCONT_R) / 100);
            for (const auto &[base, rec] : {std::pair{s1, first}, std::pair{s2, second}}) {
                EXPECT_DOUBLE_EQ(D(v, base + 8), F(rec, "AREA_FREE") / 1e6);
                EXPECT_DOUBLE_EQ(D(v, base + 16), F(rec, "RATIO_FREE"));
                EXPECT_DOUBLE_EQ(D(v, base + 24), F(rec, "AREA_CONTROL") / 1e6);
                EXPECT_DOUBLE_EQ(D(v, base + 32), F(rec, "RATIO_CONTROL"));
            }
        }
        const QSqlRecord qe = Row("M_SPECON", w.SelectQuickID);
        // The one chosen quick exhaust is written to both entries of the station, whichever side
        // uses it; the circuit codes tell the sides apart. Without a model both entries are zero,
        // even though KAIDO_QUICK is 80.
        for (std::size_t base : {kQev + 40 * std::size_t(2 * n), kQev + 40 * std::size_t(2 * n + 1)}) {
            const bool has = w.SelectQuickID != 0;
            EXPECT_DOUBLE_EQ(D(v, base), has ? w.KAIDO_QUICK / 100 : 0.0);
            EXPECT_DOUBLE_EQ(D(v, base + 8), has ? F(qe, "AREA_IN_OUT") / 1e6 : 0.0);
            EXPECT_DOUBLE_EQ(D(v, base + 16), has ? F(qe, "RATIO_IN_OUT") : 0.0);
            EXPECT_DOUBLE_EQ(D(v, base + 24), has ? F(qe, "AREA_OUT_EXH") / 1e6 : 0.0);
            EXPECT_DOUBLE_EQ(D(v, base + 32), has ? F(qe, "RATIO_OUT_EXH") : 0.0);
        }
        // The L tube takes the even entry with side 1, the R tube the odd one with side -1.
        // Station 1 therefore owns tubes 2 and 3, which start 22000 and 33000 bytes into the tube
        // block.
        const struct { int id; double length; int side; std::size_t tube; } tubes[] = {
            {w.SelectTubeID2, w.LENGTH_L, 1, std::size_t(2 * n)}, {w.SelectTubeID, w.LENGTH_R, -1, std::size_t(2 * n + 1)}};
        for (const auto &t : tubes) {
            const std::size_t ta = kTube + 11000 * t.tube;
            const QSqlRecord tr = Row("M_TUBE", t.id);
            // A tube that is not chosen has length 0 even when the station still carries a length.
            EXPECT_DOUBLE_EQ(D(v, ta), t.id ? t.length : 0.0);
            EXPECT_EQ(I(v, ta + 8), t.id && N(tr, "CLASS_ID") == 2 ? 1 : 0);
            EXPECT_EQ(I(v, ta + 12), 0);
            EXPECT_EQ(I(v, ta + 16), t.id ? t.side : 0);
            EXPECT_EQ(I(v, ta + 20), 0);
            EXPECT_EQ(I(v, ta + 24), 0);
            EXPECT_DOUBLE_EQ(D(v, ta + 28), t.id ? F(tr, "DIAMETER_IN") / 1000 : 0.0);
        }
        const std::size_t sa = kSil + 24 * std::size_t(n);
        const QSqlRecord sil = Row("M_SIL", w.SelectSilenserID);
        EXPECT_DOUBLE_EQ(D(v, sa), w.SelectSilenserID ? w.KAIDO_SILENSER / 100 : 0.0);
        EXPECT_DOUBLE_EQ(D(v, sa + 8), w.SelectSilenserID ? F(sil, "AREA") / 1e6 : 0.0);
        EXPECT_DOUBLE_EQ(D(v, sa + 16), w.SelectSilenserID ? F(sil, "RATION") : 0.0);
    }
};

// Two stations are enough to cover push and pull, checked and unchecked, and two of the three
// supply and exhaust codes. Besides the comparison, a few values are written out as plain numbers,
// so that an error shared by the fill and the derived expectation still shows.
TEST_F(ManifoldFill, TwoStationsFieldByField)
{
    const TManifoldCase c = MakeCase(2, true, false, 0);
    ASSERT_TRUE(FillManifoldSimInput(ctrl, View(), c));
    ExpectFilled(c);
    // Supply from both sides, exhaust to one: 2.0, 1.0; the common silencer
    // fully open when its opening was not given; no second exhaust silencer.
    EXPECT_EQ(D(View(), kMan), 2.0);
    EXPECT_EQ(D(View(), kMan + 8), 1.0);
    EXPECT_EQ(D(View(), kSil + 24 * 20), 1.0);
    EXPECT_EQ(D(View(), kSil + 24 * 21 + 8), 0.0);
    // Station 1 pulls: -1 in the cylinder, 2 in the valve; individual supply: 4.
    EXPECT_EQ(I(View(), kCyl + kCylSize + 116), -1);
    EXPECT_EQ(D(View(), kValve + 84 + 76), 2.0);
    EXPECT_EQ(I(View(), kValve + 84 + 8), 4);
}

TEST_F(ManifoldFill, FiveStationsFieldByFieldAndRefillClearsTheRest)
{
    const TManifoldCase five = MakeCase(5, false, true, 50);
    ASSERT_TRUE(FillManifoldSimInput(ctrl, View(), five));
    ExpectFilled(five);
    // Both exhaust sides are in use here, so the second common silencer carries the given 50
    // percent too.
    EXPECT_EQ(D(View(), kSil + 24 * 21), 0.5);
    // Fewer stations afterwards: the old ones are gone.
    const TManifoldCase two = MakeCase(2, false, false, 30);
    // The second fill goes into the same object. ExpectFilled then demands zeros for stations 2 to
    // 4 and for silencer entry 21, which the first fill had set.
    ASSERT_TRUE(FillManifoldSimInput(ctrl, View(), two));
    ExpectFilled(two);
    ClearManifoldSimInput(View());
    EXPECT_EQ(View().Data.RUN.cylCount, 0) << "a cleared object holds no cylinder to run";
    EXPECT_EQ(View().Data.RUN.valveCount, 0);
}

TEST_F(ManifoldFill, FailedQueryLeavesNothingToRun)
{
    // Without the table of calculation constants the fill cannot finish. The count must then be 0,
    // so that a half-filled record offers nothing to calculate.
    ASSERT_TRUE(Exec("DROP TABLE M_Calcbasepara"));
    TManifoldCase c = MakeCase(3, false, false, 0);
    EXPECT_FALSE(FillManifoldSimInput(ctrl, View(), c));
    EXPECT_EQ(View().Data.RUN.cylCount, 0);
    // A recognisable value, so that a failed run which clears or overwrites the results is
    // noticed.
    c.Res[0].RES_STROKETIME = 7;
    EXPECT_EQ(RunManifoldSimulation(ctrl, View(), c), kManifoldFillFailed);
    EXPECT_EQ(double(c.Res[0].RES_STROKETIME), 7) << "results kept";
}

TEST_F(ManifoldFill, RunCopiesResultsAndEqualStationsAgree)
{
    TManifoldCase c = MakeCase(3, false, false, 0);
    // The same row and the same n = 0 for the three stations makes their inputs equal, so their
    // stroke times have to agree up to numerical noise.
    for (int n = 0; n < 3; ++n)
        SetStation(c.Stations[std::size_t(n)], kStations[0], 0);
    // The process id keeps test processes running at the same time from writing to the same trend
    // file.
    c.Stations[0].Wiz.WriteFileName.Set(QStringLiteral("mtest%1").arg(QCoreApplication::applicationPid()));
    ASSERT_EQ(RunManifoldSimulation(ctrl, View(), c), 0);
    EXPECT_GT(double(c.Res[0].RES_STROKETIME), 0.0);
    EXPECT_GT(double(c.PubRes.PubVRES_DOUFUKUAIR), 0.0);
    for (int n = 1; n < 3; ++n)
        EXPECT_NEAR(double(c.Res[n].RES_STROKETIME), double(c.Res[0].RES_STROKETIME),
                    1e-9 + 1e-6 * c.Res[0].RES_STROKETIME);
    // The first station beyond the count has no result.
    EXPECT_EQ(double(c.Res[3].RES_STROKETIME), 0.0);
    const QString trend = ctrl.TrendFilePath(c.Stations[0].Wiz.WriteFileName.Get());
    QByteArray stream;
    EXPECT_EQ(ReadTrendFile(trend, stream), 0);
    EXPECT_GT(stream.size(), 0);
    // ReadTrendFile accepts whole records only, so the size must divide evenly.
    EXPECT_EQ(stream.size() % kSirqTrendRecordSize, 0);
    QFile::remove(trend);

    // A longer tube on one station makes it slower.
    c.Stations[1].Wiz.LENGTH_R = c.Stations[1].Wiz.LENGTH_L = 4;
    // Station 0 keeps its tube lengths of 1 and 2, so it serves as the reference within the same
    // run.
    ASSERT_EQ(RunManifoldSimulation(ctrl, View(), c), 0);
    EXPECT_GT(double(c.Res[1].RES_STROKETIME), double(c.Res[0].RES_STROKETIME));
    QFile::remove(trend);
}

TEST(ManifoldTrend, ReadsWholeRecordsOnly)
{
    QTemporaryDir dir;
    // Starts with old content to show that a missing file returns -1 and also empties the buffer,
    // so a caller cannot take the previous trend for a new one.
    QByteArray stream("old");
    EXPECT_EQ(ReadTrendFile(dir.filePath("none.dat"), stream), -1);
    EXPECT_TRUE(stream.isEmpty());
    QFile f(dir.filePath("t.dat"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(800 * kSirqTrendRecordSize, '\1'));
    f.close();
    EXPECT_EQ(ReadTrendFile(f.fileName(), stream), 0);
    // 800 records of 960 bytes each.
    EXPECT_EQ(stream.size(), 768000);
    ASSERT_TRUE(f.open(QIODevice::Append));
    // Five extra bytes leave an incomplete last record, which is reported by an exception rather
    // than by a return code.
    f.write("short");
    f.close();
    EXPECT_THROW(ReadTrendFile(f.fileName(), stream), std::runtime_error);
}

#include "QueuedClicks.h"
#include "UManifoldRun.h"
#include "UFrmCalState.h"
#include "UMessageText.h"

// Clicks queued while the stations calculate reach no window; the results
// arrive whole.
TEST_F(ManifoldFill, InputQueuedDuringTheRunIsRefused)
{
    TManifoldCase c = MakeCase(2, false, false, 0);
    // The second table row is unchecked; without this tick station 1 would have no stroke time to
    // test below.
    c.Stations[1].Checked = 1;
    QWidget screen;
    TStandInShell shell;
    {
        // The inner block ends the life of the click source before the events are processed.
        // Clicks still waiting in the queue would be delivered by processEvents and counted by the
        // shell.
        TQueuedClicks queued(&screen, shell.Targets());
        ASSERT_EQ(RunManifoldCalculation(ctrl, main, c, &screen), 0);
        EXPECT_GE(queued.Runs, 1);
        EXPECT_TRUE(queued.ScreenRunning);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(shell.Clicks, 0);
    EXPECT_GT(c.Trend.size(), 0);
    EXPECT_GT(double(c.Res[0].RES_STROKETIME), 0.0);
    EXPECT_GT(double(c.Res[1].RES_STROKETIME), 0.0);
}

TEST_F(ManifoldFill, CalculationKeepsTheTrendAndSaysWhyARunFailed)
{
    TManifoldCase c = MakeCase(2, false, false, 0);
    c.Stations[1].Checked = 1;
    QWidget screen;
    ASSERT_EQ(RunManifoldCalculation(ctrl, main, c, &screen), 0);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
    EXPECT_GT(c.Trend.size(), 0);
    EXPECT_FALSE(QFile::exists(ctrl.TrendFilePath(c.Stations[0].Wiz.WriteFileName.Get()))) << "trend file deleted";
    // After the run the calculation window must be gone and the screen usable again, on success as
    // well as after the failures further down.
    EXPECT_EQ(FrmCalState, nullptr);
    EXPECT_TRUE(screen.isEnabled());
    // Kept to prove that the failed run below does not replace the last good results.
    const double before = c.Res[0].RES_STROKETIME;
    EXPECT_GT(before, 0.0);

    // Station 1 cannot lift its load: the message names it, results stay.
    c.Stations[0].Wiz.WEIGHT = 1e5;
    c.Stations[0].Wiz.ANGLE = 90;
    const int code = RunManifoldCalculation(ctrl, main, c, &screen);
    EXPECT_NE(code, 0);
    ASSERT_EQ(Messages.size(), 1);
    // Codes 1 to 20 are station numbers counted from 1, so station index 0 is reported as 1 and
    // the message carries that number.
    if (code >= 1 && code <= 20) {
        EXPECT_EQ(Messages[0], MessageText("MSG0073").arg(code));
    }
    EXPECT_EQ(code, 1);
    EXPECT_EQ(double(c.Res[0].RES_STROKETIME), before);

    // The list is compared as a whole further down, so the message of the previous run has to go
    // first.
    Messages.clear();
    ASSERT_TRUE(Exec("DELETE FROM M_MANIHOLD"));
    ASSERT_TRUE(Exec("DROP TABLE M_MANIHOLD"));
    EXPECT_EQ(RunManifoldCalculation(ctrl, main, c, &screen), kManifoldFillFailed);
    // The order matters: first the message naming the table that could not be read, then the
    // general failure message.
    EXPECT_EQ(Messages, (QStringList{MessageText("MSGCATALOGUETABLE").arg("M_MANIHOLD"), MessageText("ERRMSG999")}));
    EXPECT_TRUE(screen.isEnabled());
}

#include "../selection/CalcCases.h"
#include "UCalcService.h"

// One checked station of a wide manifold against the single-cylinder
// library on the same cylinder, valve, speed controllers and tubes.
TEST_F(ManifoldFill, OneStationAgreesWithTheCylinderLibrary)
{
    TWizRec w = StandardCalcCase();
    w.WriteFileName.Set(QStringLiteral("single%1").arg(QCoreApplication::applicationPid()));

    // The wizard's calculation through the service, on an object of its own.
    ASSERT_EQ(CalcObject, nullptr);
    // Runs the same inputs through the single-cylinder service first; its extend stroke time is
    // the reference for the manifold result.
    TCylinderCalcCase one;
    one.Wiz = w;
    one.Kind = TCylinderCalcKind::Characteristic;
    one.Trend = TTrendPick::Wizard;
    const TCylinderCalcResult r = RunCylinderCalc(one);
    ASSERT_TRUE(r.Filled);
    ASSERT_EQ(r.Code, 0);
    const double single = r.Stroke.FullStrokeTime.Value;  // the extend stroke's (PUSH_PULL 1)
    EXPECT_EQ(CalcObject, nullptr) << "the object is freed with the run";

    TManifoldCase c;
    c.StationCount = 2;
    c.Pub.PubManihold_ID = 2;
    c.Pub.PubSilencer_ID = 3;
    c.Pub.PubVPRESSURE = 0.5;
    c.Pub.PubVTEMPERTURE = 20;
    // A reference into the case, so the changes below apply to station 0 directly. The copy to
    // station 1 has to come after them to give both stations equal inputs.
    TWizRec &m = c.Stations[0].Wiz;
    m = w;
    m.LENGTH_R = m.LENGTH_L = 0.5;  // metres here
    m.SPDCONT_R = m.SPDCONT_L = 20;
    m.SelectSilenserID = 0;
    c.Stations[0].Checked = 1;
    c.Stations[1].Wiz = m;
    // Station 1 has the same inputs as station 0 and counts as a station, but is not ticked, so
    // only the tick can explain its missing result.
    c.Stations[1].Checked = 0;
    ASSERT_EQ(RunManifoldSimulation(ctrl, View(), c), 0);
    QFile::remove(ctrl.TrendFilePath(m.WriteFileName.Get()));
    std::cout << "stroke time: manifold " << c.Res[0].RES_STROKETIME << " s, single cylinder " << single << " s\n";
    // The two calculations model the air supply differently, so agreement within 5 percent is
    // asked for: a single time of 1.0 s allows 0.95 to 1.05 s.
    EXPECT_NEAR(double(c.Res[0].RES_STROKETIME), single, 0.05 * single);
    EXPECT_EQ(double(c.Res[1].RES_STROKETIME), 0.0) << "an unchecked station has no result";
}

// Each case changes one complete station and states whether it still counts as complete.
// FirstIncompleteStation returns an index counted from 0, or -1 when none lacks a model.
TEST(ManifoldChecks, FirstStationThatLacksAModel)
{
    struct Case { const char *name; std::function<void(TManifoldRecord &)> change; bool complete; };
    const Case cases[] = {
        {"complete", [](TManifoldRecord &) {}, true},
        {"no cylinder", [](TManifoldRecord &s) { s.Wiz.SelectCylinderID = 0; }, false},
        {"no valve", [](TManifoldRecord &s) { s.Wiz.SelectValveID = 0; }, false},
        {"C03 one tube", [](TManifoldRecord &s) { s.Wiz.SelectTubeID2 = 0; }, false},
        {"S03 K01 no L controller", [](TManifoldRecord &s) { s.Wiz.SelectSPD_LID = 0; }, false},
        {"S03 K03 needs quick", [](TManifoldRecord &s) { s.Wiz.QUICK_CTG.Set("K03"); }, false},
        {"S03 K03 with quick, no L", [](TManifoldRecord &s) {
             // With K03 a chosen quick exhaust makes the L controller unnecessary; the case before
             // shows that K03 without a quick exhaust is incomplete.
             s.Wiz.QUICK_CTG.Set("K03"); s.Wiz.SelectQuickID = 102; s.Wiz.SelectSPD_LID = 0; }, true},
        {"C01 S01 one tube only", [](TManifoldRecord &s) {
             // C01 with S01 needs just the R tube and no speed controller, so these three zeros
             // are allowed.
             s.Wiz.CYLINDER_CTG.Set("C01"); s.Wiz.SPDCONT_CTG.Set("S01"); s.Wiz.SelectTubeID2 = 0;
             s.Wiz.SelectSPD_RID = s.Wiz.SelectSPD_LID = 0; }, true},
        {"C02 without L controller", [](TManifoldRecord &s) {
             s.Wiz.CYLINDER_CTG.Set("C02"); s.Wiz.SPDCONT_CTG.Set("S02"); s.Wiz.SelectSPD_LID = 0; }, false},
        {"individual exhaust without silencer", [](TManifoldRecord &s) { s.SelectSOL_CTG = 2; }, false},
    };
    for (const Case &k : cases) {
        TManifoldCase c = MakeCase(3, false, false, 0);
        // Replaces the mixed table rows with the complete first one, so that only the change made
        // to station 2 can cause a finding.
        for (int n = 0; n < 3; ++n)
            SetStation(c.Stations[std::size_t(n)], kStations[0], n);
        c.Stations[2].Checked = 0;  // unchecked stations are checked all the same
        k.change(c.Stations[2]);
        EXPECT_EQ(FirstIncompleteStation(c), k.complete ? -1 : 2) << k.name;
        // Shrinking the count to 2 puts the changed station outside the case, and its missing
        // model must no longer matter.
        c.StationCount = 2;
        EXPECT_EQ(FirstIncompleteStation(c), -1) << "beyond the count: " << k.name;
    }
    TManifoldCase c = MakeCase(3, false, false, 0);
    std::array<bool, kManifoldMaxStations> ticks{};
    // Ticks are given for the maximum number of stations, but only those within the count may be
    // taken over: station 3 stays unchecked.
    ticks.fill(true);
    SetCheckedStations(c, ticks);
    EXPECT_EQ(c.Stations[2].Checked, 1);
    EXPECT_EQ(c.Stations[3].Checked, 0);
}
