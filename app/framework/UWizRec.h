/*
 * Defines the selection record as a fixed byte image and turns it into the block sent to the web
 * service. TManifoldRecord embeds one such record and adds two station fields behind it, so both
 * share a single layout. The checks after the structs stop the build when a member moves, which
 * makes the declaration order part of the data format. WizRecToBytes works on a copy, clears the
 * two stream slots there and puts a marker byte in front. A layout change therefore has to be made
 * in the struct, its checks and the receiving side together.
 */
#pragma once
// The per-cylinder selection record: circuit codes, working conditions, the
// chosen models and fittings, the trend-file stem and the rotary fields.
// Packed, 2,769 bytes, every offset fixed: the record travels byte for byte
// to the web service, and the field names are the design-file keys.
//
// Members may sit at odd addresses: read and write them by value, never
// bind a reference or pointer to one. Texts are short strings (length byte
// plus UTF-8 bytes, cut at a character boundary).
#include "UPackedRecord.h"

#include <cstdint>

#pragma pack(push, 1)

// The declaration order is the byte order. A member inserted in the middle shifts everything
// behind it, so the offsets of all later members change with it. The braces make the numeric
// members start at zero in a newly created record.
struct TWizRec
{
    int32_t USER_RECNUM{};
    int32_t SIM_WIZ{};
    int32_t JOINTYPE{};
    // A TShortString<10> takes 11 bytes, the length byte and ten for text. Four of them starting
    // at 12 therefore lie at 12, 23, 34 and 45, and STROKE_TIME follows at 56.
    TShortString<10> CYLINDER_CTG;
    TShortString<10> QUICK_CTG;
    TShortString<10> SPDCONT_CTG;
    TShortString<10> VALVE_CTG;
    double STROKE_TIME{};
    double STROKE{};
    double TEMPERRURE{};
    double PRESSUE{};
    double WEIGHT{};
    double POWER{};
    double ANGLE{};
    int32_t USE{};
    // Packing first shows here: USE is four bytes at 112, so this double starts at 116. Natural
    // alignment would move it to 120 and shift the rest of the record.
    double CFT_STA{};
    int32_t CFT_STA_CTG{};
    double LENGTH_R{};
    double LENGTH_L{};
    double SPDCONT_R{};
    double SPDCONT_L{};
    int32_t SPLOC_R{};
    int32_t SPLOC_L{};
    double USE_NUMBER{};
    double KAIDO_SPDR{};
    double KAIDO_SPDL{};
    double KAIDO_QUICK{};
    double KAIDO_SILENSER{};
    // A single byte at 208, so the texts behind it begin at the odd address 209. As a uint8_t it
    // has a fixed size and can hold whatever byte is copied in, which a bool could not do with
    // defined behaviour.
    uint8_t PUSH_PULL{};  // 0 or 1
    // Each TShortString<50> takes 51 bytes. The limit counts UTF-8 bytes, so text outside ASCII
    // fits fewer than 50 characters. Twelve texts from here take 612 bytes, which puts
    // SelectCylinderID at 209 + 612 = 821.
    TShortString<50> OLD_LOD_CYLINDER;
    TShortString<50> REPLACE_SHIJT;
    TShortString<50> LOD_CYLINDER;
    TShortString<50> LOD_VALVE;
    TShortString<50> LOD_MANIHOLD;
    TShortString<50> LOD_SILENCER;
    TShortString<50> LOD_TUBE;
    TShortString<50> LOD_TUBE2;
    TShortString<50> LOD_QUICK;
    TShortString<50> LOD_SPDCONT_R;
    TShortString<50> LOD_SPDCONT_L;
    TShortString<50> LOD_SHOCKABS;
    // Twelve four-byte numbers, 48 bytes from 821 to 869, none of them on a four-byte boundary.
    // This is where a pointer or reference to a member would be misaligned.
    int32_t SelectCylinderID{};
    int32_t SelectValveID{};
    int32_t SelectSilenserID{};
    int32_t SelectTubeID{};
    int32_t SelectTubeID2{};
    int32_t SelectSPD_RID{};
    int32_t SelectSPD_LID{};
    int32_t SelectQuickID{};
    int32_t SelectShockAbs{};
    int32_t CaclSelectSilenserID{};
    int32_t CaclSelectSPD_RID{};
    int32_t CaclSelectSPD_LID{};
    TShortString<50> JOINTL_CYLINDER;
    TShortString<50> JOINTR_CYLINDER;
    TShortString<50> JOINTL_VALVE;
    TShortString<50> JOINTR_VALVE;
    TShortString<50> JOINTL_SPECON;
    TShortString<50> JOINTR_SPECON;
    TShortString<50> JOINTL_QUICK;
    TShortString<50> JOINTR_QUICK;
    // Unlike the Select...ID numbers above, these ID members are texts of 51 bytes. They repeat
    // the order of the eight JOINT texts before them, so a text and its ID lie 408 bytes apart:
    // JOINTL_CYLINDER at 869, JOINTL_CYLINDERID at 1277.
    TShortString<50> JOINTL_CYLINDERID;
    TShortString<50> JOINTR_CYLINDERID;
    TShortString<50> JOINTL_VALVEID;
    TShortString<50> JOINTR_VALVEID;
    TShortString<50> JOINTL_SPECONID;
    TShortString<50> JOINTR_SPECONID;
    TShortString<50> JOINTL_QUICKID;
    TShortString<50> JOINTR_QUICKID;
    TShortString<50> SUPPORT_CTG;
    TShortString<50> JOINT_CTG;
    int32_t ValveImageNo{};
    TShortString<50> PrintMemo;
    TShortString<50> SelectCylSeries;
    TShortString<50> SelectValSeries;
    TShortString<50> SelectTubSeries;
    double SelectTubeDout{};
    TShortString<50> SelectTubeDoutT;
    // The two slots hold eight bytes in place. Without them LastFitTarget would move from 2062 to
    // 2054, and everything after it would be read from the wrong position.
    uint32_t TrendStream{};  // kept 0; the stream itself lives beside the record
    uint32_t SummaryStream{};  // kept 0; the stream itself lives beside the record
    int32_t LastFitTarget{};
    TShortString<50> ABS_SELECT_LOD;
    double ABS_OTHER_MASATU{};
    double ABS_USE_HINDO{};
    int32_t ABS_USENUM{};
    TShortString<50> ABS_PRINT_MEMO;
    int32_t SHOCKABS_NUM{};
    int32_t UseSSC{};
    TShortString<50> REDUCEDPRE_CTG;
    // This member and the next two have the same names, types and order as in TTolmStopSysP, but
    // lie at different offsets, so they have to be carried over by member and not by position.
    int32_t ActionType{};
    double InterPosition{};
    double SensorDelayTime{};
    TShortString<50> CylName;
    int32_t SelectPubSPD_RID{};
    int32_t SelectPubSPD_LID{};
    TShortString<50> PubLOD_SPDCONT_R;
    TShortString<50> PubLOD_SPDCONT_L;
    double PubKAIDO_SPDR{};
    double PubKAIDO_SPDL{};
    int32_t SelectPubTubeID{};
    int32_t SelectPubTubeID2{};
    TShortString<50> PubLOD_TUBE;
    TShortString<50> PubLOD_TUBE2;
    double PubLENGTH_R{};
    double PubLENGTH_L{};
    double pr{};
    int32_t RegulatorPosition{};
    double C_left{};
    double b_left{};
    double C_right{};
    double b_right{};
    int32_t CompositionPosition{};
    int32_t flag_DorC{};
    // Holds up to 50 bytes behind a length byte, while the field of the same name in TTolmStopSysP
    // has room for 31 bytes and a NUL. A longer stem does not fit there.
    TShortString<50> WriteFileName;
    int32_t LoadType{};
    double RotateAngle{};
    double InertiaMoment{};
    int32_t StopAgency{};
    // Two adjacent flags take 2697 and 2698, and DisLa follows directly at 2699 without padding.
    uint8_t HaveFriction{};  // 0 or 1
    uint8_t ISConsistent{};  // 0 or 1
    double DisLa{};
    double DisLb{};
    double BeginAngle{};
    double DistanceL{};
    double MotionMass{};
    double SecurityRate{};
    uint8_t OutInement{};  // 0 or 1
    uint8_t OutGuideway{};  // 0 or 1
    int32_t TorType{};
    int32_t TorUnitNum{};
    int32_t TorUnitIndex{};
    double SafeAreaValue{};
};

// A manifold station: the station's record, the supply and exhaust
// arrangement of its valve (0 common, 1 individual supply, 2 individual
// exhaust) and whether it takes part in the simulation.
struct TManifoldRecord
{
    // Placed first so that the offsets within TWizRec hold unchanged from the start of a station.
    // In an array the stations lie 2,774 bytes apart, with the access rule for TWizRec applying to
    // them too.
    TWizRec Wiz;
    int32_t SelectSOL_CTG{};
    uint8_t Checked{};  // 0 or 1
};

#pragma pack(pop)

// Members are checked one by one because the size alone misses a swap. Exchanging SPDCONT_R and
// SPDCONT_L would still give 2,769 bytes, but their offsets 144 and 152 would no longer match.
CRV_ASSERT_OFFSET(TWizRec, USER_RECNUM, 0);
CRV_ASSERT_OFFSET(TWizRec, SIM_WIZ, 4);
CRV_ASSERT_OFFSET(TWizRec, JOINTYPE, 8);
CRV_ASSERT_OFFSET(TWizRec, CYLINDER_CTG, 12);
CRV_ASSERT_OFFSET(TWizRec, QUICK_CTG, 23);
CRV_ASSERT_OFFSET(TWizRec, SPDCONT_CTG, 34);
CRV_ASSERT_OFFSET(TWizRec, VALVE_CTG, 45);
CRV_ASSERT_OFFSET(TWizRec, STROKE_TIME, 56);
CRV_ASSERT_OFFSET(TWizRec, STROKE, 64);
CRV_ASSERT_OFFSET(TWizRec, TEMPERRURE, 72);
CRV_ASSERT_OFFSET(TWizRec, PRESSUE, 80);
CRV_ASSERT_OFFSET(TWizRec, WEIGHT, 88);
CRV_ASSERT_OFFSET(TWizRec, POWER, 96);
CRV_ASSERT_OFFSET(TWizRec, ANGLE, 104);
CRV_ASSERT_OFFSET(TWizRec, USE, 112);
CRV_ASSERT_OFFSET(TWizRec, CFT_STA, 116);
CRV_ASSERT_OFFSET(TWizRec, CFT_STA_CTG, 124);
CRV_ASSERT_OFFSET(TWizRec, LENGTH_R, 128);
CRV_ASSERT_OFFSET(TWizRec, LENGTH_L, 136);
CRV_ASSERT_OFFSET(TWizRec, SPDCONT_R, 144);
CRV_ASSERT_OFFSET(TWizRec, SPDCONT_L, 152);
CRV_ASSERT_OFFSET(TWizRec, SPLOC_R, 160);
CRV_ASSERT_OFFSET(TWizRec, SPLOC_L, 164);
CRV_ASSERT_OFFSET(TWizRec, USE_NUMBER, 168);
CRV_ASSERT_OFFSET(TWizRec, KAIDO_SPDR, 176);
CRV_ASSERT_OFFSET(TWizRec, KAIDO_SPDL, 184);
CRV_ASSERT_OFFSET(TWizRec, KAIDO_QUICK, 192);
CRV_ASSERT_OFFSET(TWizRec, KAIDO_SILENSER, 200);
CRV_ASSERT_OFFSET(TWizRec, PUSH_PULL, 208);
CRV_ASSERT_OFFSET(TWizRec, OLD_LOD_CYLINDER, 209);
CRV_ASSERT_OFFSET(TWizRec, REPLACE_SHIJT, 260);
CRV_ASSERT_OFFSET(TWizRec, LOD_CYLINDER, 311);
CRV_ASSERT_OFFSET(TWizRec, LOD_VALVE, 362);
CRV_ASSERT_OFFSET(TWizRec, LOD_MANIHOLD, 413);
CRV_ASSERT_OFFSET(TWizRec, LOD_SILENCER, 464);
CRV_ASSERT_OFFSET(TWizRec, LOD_TUBE, 515);
CRV_ASSERT_OFFSET(TWizRec, LOD_TUBE2, 566);
CRV_ASSERT_OFFSET(TWizRec, LOD_QUICK, 617);
CRV_ASSERT_OFFSET(TWizRec, LOD_SPDCONT_R, 668);
CRV_ASSERT_OFFSET(TWizRec, LOD_SPDCONT_L, 719);
CRV_ASSERT_OFFSET(TWizRec, LOD_SHOCKABS, 770);
CRV_ASSERT_OFFSET(TWizRec, SelectCylinderID, 821);
CRV_ASSERT_OFFSET(TWizRec, SelectValveID, 825);
CRV_ASSERT_OFFSET(TWizRec, SelectSilenserID, 829);
CRV_ASSERT_OFFSET(TWizRec, SelectTubeID, 833);
CRV_ASSERT_OFFSET(TWizRec, SelectTubeID2, 837);
CRV_ASSERT_OFFSET(TWizRec, SelectSPD_RID, 841);
CRV_ASSERT_OFFSET(TWizRec, SelectSPD_LID, 845);
CRV_ASSERT_OFFSET(TWizRec, SelectQuickID, 849);
CRV_ASSERT_OFFSET(TWizRec, SelectShockAbs, 853);
CRV_ASSERT_OFFSET(TWizRec, CaclSelectSilenserID, 857);
CRV_ASSERT_OFFSET(TWizRec, CaclSelectSPD_RID, 861);
CRV_ASSERT_OFFSET(TWizRec, CaclSelectSPD_LID, 865);
CRV_ASSERT_OFFSET(TWizRec, JOINTL_CYLINDER, 869);
CRV_ASSERT_OFFSET(TWizRec, JOINTR_CYLINDER, 920);
CRV_ASSERT_OFFSET(TWizRec, JOINTL_VALVE, 971);
CRV_ASSERT_OFFSET(TWizRec, JOINTR_VALVE, 1022);
CRV_ASSERT_OFFSET(TWizRec, JOINTL_SPECON, 1073);
CRV_ASSERT_OFFSET(TWizRec, JOINTR_SPECON, 1124);
CRV_ASSERT_OFFSET(TWizRec, JOINTL_QUICK, 1175);
CRV_ASSERT_OFFSET(TWizRec, JOINTR_QUICK, 1226);
CRV_ASSERT_OFFSET(TWizRec, JOINTL_CYLINDERID, 1277);
CRV_ASSERT_OFFSET(TWizRec, JOINTR_CYLINDERID, 1328);
CRV_ASSERT_OFFSET(TWizRec, JOINTL_VALVEID, 1379);
CRV_ASSERT_OFFSET(TWizRec, JOINTR_VALVEID, 1430);
CRV_ASSERT_OFFSET(TWizRec, JOINTL_SPECONID, 1481);
CRV_ASSERT_OFFSET(TWizRec, JOINTR_SPECONID, 1532);
CRV_ASSERT_OFFSET(TWizRec, JOINTL_QUICKID, 1583);
CRV_ASSERT_OFFSET(TWizRec, JOINTR_QUICKID, 1634);
CRV_ASSERT_OFFSET(TWizRec, SUPPORT_CTG, 1685);
CRV_ASSERT_OFFSET(TWizRec, JOINT_CTG, 1736);
// A text of the wrong length shows up at the member behind it: JOINT_CTG at 1736 plus 51 gives
// 1787.
CRV_ASSERT_OFFSET(TWizRec, ValveImageNo, 1787);
CRV_ASSERT_OFFSET(TWizRec, PrintMemo, 1791);
CRV_ASSERT_OFFSET(TWizRec, SelectCylSeries, 1842);
CRV_ASSERT_OFFSET(TWizRec, SelectValSeries, 1893);
CRV_ASSERT_OFFSET(TWizRec, SelectTubSeries, 1944);
CRV_ASSERT_OFFSET(TWizRec, SelectTubeDout, 1995);
CRV_ASSERT_OFFSET(TWizRec, SelectTubeDoutT, 2003);
CRV_ASSERT_OFFSET(TWizRec, TrendStream, 2054);
CRV_ASSERT_OFFSET(TWizRec, SummaryStream, 2058);
CRV_ASSERT_OFFSET(TWizRec, LastFitTarget, 2062);
CRV_ASSERT_OFFSET(TWizRec, ABS_SELECT_LOD, 2066);
CRV_ASSERT_OFFSET(TWizRec, ABS_OTHER_MASATU, 2117);
CRV_ASSERT_OFFSET(TWizRec, ABS_USE_HINDO, 2125);
CRV_ASSERT_OFFSET(TWizRec, ABS_USENUM, 2133);
CRV_ASSERT_OFFSET(TWizRec, ABS_PRINT_MEMO, 2137);
CRV_ASSERT_OFFSET(TWizRec, SHOCKABS_NUM, 2188);
CRV_ASSERT_OFFSET(TWizRec, UseSSC, 2192);
CRV_ASSERT_OFFSET(TWizRec, REDUCEDPRE_CTG, 2196);
CRV_ASSERT_OFFSET(TWizRec, ActionType, 2247);
CRV_ASSERT_OFFSET(TWizRec, InterPosition, 2251);
CRV_ASSERT_OFFSET(TWizRec, SensorDelayTime, 2259);
CRV_ASSERT_OFFSET(TWizRec, CylName, 2267);
CRV_ASSERT_OFFSET(TWizRec, SelectPubSPD_RID, 2318);
CRV_ASSERT_OFFSET(TWizRec, SelectPubSPD_LID, 2322);
CRV_ASSERT_OFFSET(TWizRec, PubLOD_SPDCONT_R, 2326);
CRV_ASSERT_OFFSET(TWizRec, PubLOD_SPDCONT_L, 2377);
CRV_ASSERT_OFFSET(TWizRec, PubKAIDO_SPDR, 2428);
CRV_ASSERT_OFFSET(TWizRec, PubKAIDO_SPDL, 2436);
CRV_ASSERT_OFFSET(TWizRec, SelectPubTubeID, 2444);
CRV_ASSERT_OFFSET(TWizRec, SelectPubTubeID2, 2448);
CRV_ASSERT_OFFSET(TWizRec, PubLOD_TUBE, 2452);
CRV_ASSERT_OFFSET(TWizRec, PubLOD_TUBE2, 2503);
CRV_ASSERT_OFFSET(TWizRec, PubLENGTH_R, 2554);
CRV_ASSERT_OFFSET(TWizRec, PubLENGTH_L, 2562);
CRV_ASSERT_OFFSET(TWizRec, pr, 2570);
CRV_ASSERT_OFFSET(TWizRec, RegulatorPosition, 2578);
CRV_ASSERT_OFFSET(TWizRec, C_left, 2582);
CRV_ASSERT_OFFSET(TWizRec, b_left, 2590);
CRV_ASSERT_OFFSET(TWizRec, C_right, 2598);
CRV_ASSERT_OFFSET(TWizRec, b_right, 2606);
CRV_ASSERT_OFFSET(TWizRec, CompositionPosition, 2614);
CRV_ASSERT_OFFSET(TWizRec, flag_DorC, 2618);
CRV_ASSERT_OFFSET(TWizRec, WriteFileName, 2622);
CRV_ASSERT_OFFSET(TWizRec, LoadType, 2673);
CRV_ASSERT_OFFSET(TWizRec, RotateAngle, 2677);
CRV_ASSERT_OFFSET(TWizRec, InertiaMoment, 2685);
CRV_ASSERT_OFFSET(TWizRec, StopAgency, 2693);
CRV_ASSERT_OFFSET(TWizRec, HaveFriction, 2697);
CRV_ASSERT_OFFSET(TWizRec, ISConsistent, 2698);
CRV_ASSERT_OFFSET(TWizRec, DisLa, 2699);
CRV_ASSERT_OFFSET(TWizRec, DisLb, 2707);
CRV_ASSERT_OFFSET(TWizRec, BeginAngle, 2715);
CRV_ASSERT_OFFSET(TWizRec, DistanceL, 2723);
CRV_ASSERT_OFFSET(TWizRec, MotionMass, 2731);
CRV_ASSERT_OFFSET(TWizRec, SecurityRate, 2739);
CRV_ASSERT_OFFSET(TWizRec, OutInement, 2747);
CRV_ASSERT_OFFSET(TWizRec, OutGuideway, 2748);
CRV_ASSERT_OFFSET(TWizRec, TorType, 2749);
CRV_ASSERT_OFFSET(TWizRec, TorUnitNum, 2753);
CRV_ASSERT_OFFSET(TWizRec, TorUnitIndex, 2757);
CRV_ASSERT_OFFSET(TWizRec, SafeAreaValue, 2761);
// Covers what the offsets can't, the end of the record: SafeAreaValue starts at 2761 and its eight
// bytes finish at 2769, leaving no padding at the tail.
CRV_ASSERT_SIZE(TWizRec, 2769);

// The station number follows the record at 2769, the flag at 2773, and the total of 2,774 shows
// that the packing also covers this struct.
CRV_ASSERT_OFFSET(TManifoldRecord, Wiz, 0);
CRV_ASSERT_OFFSET(TManifoldRecord, SelectSOL_CTG, 2769);
CRV_ASSERT_OFFSET(TManifoldRecord, Checked, 2773);
CRV_ASSERT_SIZE(TManifoldRecord, 2774);

// Copying a record as raw bytes is defined only for trivially copyable types. A QString member or
// a virtual function would break that, even if the offsets were adjusted to suit.
static_assert(std::is_trivially_copyable_v<TWizRec> && std::is_trivially_copyable_v<TManifoldRecord>);

// The record as the web service takes it: the byte 1, then the 2,769 bytes
// of the record as laid out above. The two stream slots travel as 0.
inline constexpr qsizetype WizRecWireSize = 1 + qsizetype(sizeof(TWizRec));

// The leading byte shifts the fields by one in the result: USER_RECNUM starts at index 1, SIM_WIZ
// at 5, and the block is 2,770 bytes long.
inline QByteArray WizRecToBytes(const TWizRec &record)
{
    // The slots are cleared in a copy, so the caller's record is left as it was and nothing but
    // zeros goes out in them, whatever they held.
    TWizRec copy = record;
    copy.TrendStream = 0;
    copy.SummaryStream = 0;
    // The first argument is the count and the second the character, giving one byte of value 1 and
    // not the digit "1".
    return QByteArray(1, '\1') + RecordToBytes(copy);
}
