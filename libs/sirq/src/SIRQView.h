// Circuit simulation object: the binary layout that the program writes its
// inputs into and reads its results from, the object class with its one
// operation Simulation, the result codes and the two library exports.
//
// This header is shared by the library and the program. It declares no
// library internals and depends on nothing but the C++ standard library.
//
// Layout rules: every record is a packed plain struct whose offsets are fixed
// (checked below). Byte 0 of the object data is a 4-byte reserved slot, where
// the 32-bit layout has its dispatch-table pointer, so that every other offset
// is the one the program writes to. Fields of a packed record are read and
// written by value; never bind a reference or pointer to a member that is not
// a record.
#pragma once

#include <cstddef>
#include <cstdint>

// Result codes of Simulation.
inline constexpr int kSirqResultOk = 0;
// 1 to 20: the 1-based number of the cylinder that cannot start.
inline constexpr int kSirqResultFirstCylinder = 1;
inline constexpr int kSirqResultLastCylinder = 20;
// A cylinder did not reach its stroke end (also: the run did not end).
inline constexpr int kSirqResultNotAtEnd = 30;
// A division by zero in the tube model, or inputs the run cannot use.
inline constexpr int kSirqResultInvalid = -1;

// Limits of the fixed record arrays.
inline constexpr int kSirqMaxCylinders = 20;
inline constexpr int kSirqMaxBranchCylinders = 10;
inline constexpr int kSirqMaxValves = 20;
inline constexpr int kSirqMaxTubes = 50;
inline constexpr int kSirqMaxNodes = 50;
inline constexpr int kSirqSidePairs = 40;   // speed-controller and quick-exhaust records
inline constexpr int kSirqSilencers = 22;
inline constexpr int kSirqStemLength = 32;  // trend-file stem, no terminating zero needed
inline constexpr int kSirqTrendRecordSize = 960;

// Tube link codes (TSirqSegment::next below 0).
inline constexpr int kSirqLinkSupplyPort = -1;
inline constexpr int kSirqLinkExhaustPort = -2;
inline constexpr int kSirqLinkManiSupply = -3;
inline constexpr int kSirqLinkManiExhaust1 = -4;
inline constexpr int kSirqLinkManiExhaust2 = -5;

#pragma pack(push, 1)

// Time block.
struct TSirqTime {
    double tEnd;          // end time of the current pass [s]
    double t;             // current time [s]
    double reserved[3];
};

// Cylinder record, one per cylinder slot. Head-side members end in h/H,
// rod-side members in r/R.
struct TSirqCylinder {
    int32_t kind;         // 1 double-acting, 2 through rod, 3 head port only, 4 rod port only
    int32_t active;       // 1 = simulate this slot
    int32_t cushion;      // cushion model 0, 1 or 2
    int32_t choke;        // 1 = choke model
    int32_t classDB;
    double D;             // bore [m]
    double d;             // rod diameter [m]
    double L;             // stroke [m]
    double FRIC1_STA;     // friction force [N]
    double FRIC2_STA;     // friction force [N]
    double CFT_STA;       // damping coefficient
    double massPiston;    // [kg]
    double massRodPerMm;  // [kg per mm of stroke]
    double angleDeg;      // mounting angle [degree]
    double loadMass;      // [kg]
    double extForce;      // [N]
    double loadCFT;       // friction coefficient of the load
    int32_t dir;          // +1 extend, -1 retract
    int32_t useCode;      // use code + 1
    double LOAD_INST;     // spring force at the start of compression [N]
    double CONST_SPRING;  // spring force at full stroke [N]
    double springSign;
    // head port
    int32_t patternH;     // piping pattern 1 to 6
    int32_t reservedH1;
    int32_t reservedH2;
    int32_t cplState_h;
    double A_inH;
    double b_inH;
    double A_outH;
    double b_outH;
    double A_endH;
    double deadH;
    double ringDH;
    double lv_ch;
    double A_cushH;
    double b_cushH;
    double A_cush2H;
    double b_cush2H;
    double Se_cho_h;
    double b_chokeH;
    int32_t tubeH;
    // rod port
    int32_t patternR;
    int32_t reservedR1;
    int32_t reservedR2;
    int32_t cplState_r;
    double A_inR;
    double b_inR;
    double A_outR;
    double b_outR;
    double A_endR;
    double deadR;
    double ringDR;
    double lv_cr;
    double A_cushR;
    double b_cushR;
    double A_cush2R;
    double b_cush2R;
    double Se_cho_r;
    double b_chokeR;
    int32_t tubeR;
    // constants and motion
    double springRate;
    double x0;
    double M;
    double F_ext;
    double angle;
    double P_supply;
    double tubeLengthSum;
    double cplMode_h;
    double x_old;
    double x_new;
    double cplMode_r;
    double v_old;
    double v_new;
    double a_new;
    // head chamber
    int32_t calORnocal_h;
    int32_t Nquk_h;
    int32_t sgn_h;
    double P_h_ini;
    double P_h_lim;
    double Se_h;
    double Se_h0;
    double b_h;
    double b_h0;
    double A_h;
    double V0_h;
    double V_h;
    double G_h;
    double cushIn_h;
    double P_h_old;
    double P_h_new;
    double Se_hc;
    double b_hc;
    double A_hc;
    double V0_hc;
    double V_hc;
    double G_hc;
    double cushOut_h;
    double P_hc_old;
    double P_hc_new;
    double reservedHC;
    // rod chamber
    int32_t calORnocal_r;
    int32_t Nquk_r;
    int32_t sgn_r;
    double P_r_ini;
    double P_r_lim;
    double Se_r;
    double Se_r0;
    double b_r;
    double b_r0;
    double A_r;
    double V0_r;
    double V_r;
    double G_r;
    double cushOut_r;
    double P_r_old;
    double P_r_new;
    double Se_rc;
    double b_rc;
    double A_rc;
    double V0_rc;
    double V_rc;
    double G_rc;
    double cushIn_r;
    double P_rc_old;
    double P_rc_new;
    double reservedRC;
    // results
    double RES_STROKETIME;
    double RES_PISTONSTIME;
    double RES_90OUTTIME;
    double RES_AVESPEED;
    double RES_MAXSPEED;
    double RES_ENDSPEED;
    double RES_ENDPRESS;
    double RES_MAXACCEL;
    double RES_MAXPRESS;
    double RES_OUFUKUAIR;
    double airHead;
    double airRod;
    double reservedAir[2];
    double RES_SYOYOUAIR;
    double PubVRES_DOUFUKUAIR;  // run total, in the first record only
    double PubVRES_DSYOYOUAIR;  // run total, in the first record only
    double reservedRes;
    // trend sample
    double trTime;
    double trDisp;
    double trSpeed;
    double trAccel;
    double trP1;
    double trP2;
    double tStop;
};

// Valve record, one per cylinder slot.
struct TSirqValve {
    double P_supply;        // absolute [Pa]
    int32_t kind;           // 1 branch valve; 2, 3, 4 manifold station valve types
    double responseTime;    // [s]
    double A_PA;
    double b_PA;
    double A_AEA;
    double b_AEA;
    double Se_exh;
    double b_exh;
    double silencerBuiltIn; // 1.0 when no separate silencer is composed
    double portCode;        // 1.0 or 2.0
};

// One manifold passage (supply, exhaust 1, exhaust 2).
struct TSirqPassage {
    double Vp;
    double Se_p;
    double b_p;
    double reserved;
    double P_old;
    double P_new;
    double G_in;
    double G_out;
};

struct TSirqManifold {
    double supplyFactor;
    double exhaustFactor;
    double MANI_AREA;
    double MANI_RATIO;
    double MANI_EXH_AREA;
    double MANI_EXH_RATIO;
    double MANI_EXH_SIL_AREA;
    double MANI_EXH_SIL_RATIO;
    double MANI_BASEVOL;
    double MANI_ADDVOL;
    double MANI_EXH_BASEVOL;
    double MANI_EXH_ADDVOL;
    TSirqPassage passage[3];
    double reserved;
};

struct TSirqSpeedController {
    double opening;   // 0 to 1
    double A_free;
    double b_free;
    double A_ctl;
    double b_ctl;
};

struct TSirqQuickExhaust {
    double opening;   // 0 to 1
    double A_in;
    double b_in;
    double A_exh;
    double b_exh;
};

struct TSirqSilencer {
    double opening;   // 0 to 1
    double A;
    double b;
};

// Tube segment record; the tube-level members live in node 0.
struct TSirqSegment {
    double length;      // tube length [m]
    int32_t classFlag;
    int32_t used;
    int32_t portSide;   // +1 head port, -1 rod port
    int32_t next;       // tube fed by the far end, or a link code
    int32_t station;
    double d;           // inner diameter [m]
    int32_t flowSense;
    int32_t n;          // node count
    double A;
    double dx;
    double Vc;
    double reserved1;
    double G_old;
    double G_new;
    double reserved2;
    double u_old;
    double u_new;
    double P;
    double P_old;
    double P_new;
    double reserved3;
    double dudt;
    double Re;
    double lambda;
    double Se_v;
    double b_v;
    double P_port;
    double reserved4;
    double lc;
    double reserved5;
};

// Run input block.
struct TSirqRunInput {
    char WriteFileName[kSirqStemLength];
    double supplyPressure;  // absolute [Pa]
    double temperature;     // [K]
    int32_t cylCount;
    int32_t valveCount;
    int32_t tubeCount;
    int32_t reserved1;
    int32_t tubeFlag;
    int32_t manifoldFlag;
    int32_t branchType;     // 0 none, 1 common branch point, 2 chain of branch points
    int32_t reserved2[6];
    double reserved3[2];
    double allEnded;
    double timeMaxCopy;
    double tAllEnd;
    double out90Product;
};

// Calculation parameters.
struct TSirqCalcPara {
    int32_t isDDTT;
    int32_t MI;
    double time_max;
    double K_time;
    double E_time;
    double dt0;
    double k05;
    double k20;
    double dt_C;
    double dt_min;
    double dt_max;
    double K_Vmh;
    double K_Vmr;
    double K_Vmc;
    double k_Secc;
    double qukpa;
    double La01;
    double La02;
    double nn0;
    double nn1;
    double t_err;
    double volCoefExt;
    double volCoefRet;
    double reservedCoef[4];
    double tubLC;
    double CORSE;
};

// One record of the trend file: six blocks of twenty values, one column per
// cylinder slot.
struct TSirqTrendRecord {
    double Time[kSirqMaxCylinders];   // simulated s times E_time
    double Disp[kSirqMaxCylinders];   // distance from the start end [mm]
    double Speed[kSirqMaxCylinders];  // [mm/s]
    double Accel[kSirqMaxCylinders];  // [m/s2]
    double P1[kSirqMaxCylinders];     // head side [MPa gauge]
    double P2[kSirqMaxCylinders];     // rod side [MPa gauge]
};

// Result and control block.
struct TSirqResult {
    int32_t resultCode;
    int32_t reservedOnes[4];
    int32_t reservedZeros[4];
    double segLenMax;
    double segLenMin;
    double dt;
    // 0 when every step took the sub-steps its error estimate asked for;
    // else the largest ratio of dt0 to a sub-step asked for that a limit
    // (kSirqMaxDivisions) cut. Written at the end of a run.
    double stepCut;
    double reserved1[2];
    double volFactor;
    double T0;
    double rho0;
    uint8_t reserved2[160];
};

// The whole object data.
struct TSirqData {
    uint32_t reservedTable;  // the 32-bit dispatch-table slot
    TSirqTime TIM;
    TSirqCylinder C[kSirqMaxCylinders];
    TSirqValve VLV[kSirqMaxValves];
    TSirqManifold MAN;
    TSirqSpeedController SPC[kSirqSidePairs];
    TSirqQuickExhaust QEV[kSirqSidePairs];
    TSirqSilencer SIL[kSirqSilencers];
    TSirqSegment T[kSirqMaxTubes][kSirqMaxNodes];
    TSirqRunInput RUN;
    TSirqCalcPara VEN;
    TSirqTrendRecord TRD;
    TSirqResult OUT;
};

#pragma pack(pop)

// The simulation object. The library hands out an object of a class derived
// from this one; the program holds it through this class. Data is the whole
// input and result layout; the program writes every input before a run.
class SiRQView {
public:
    virtual int Simulation() = 0;

    TSirqData Data{};

protected:
    SiRQView() = default;
    ~SiRQView() = default;
    SiRQView(const SiRQView &) = delete;
    SiRQView &operator=(const SiRQView &) = delete;
};

// The zero-filled stand-in that holds results copied from another source
// (no library loaded); its Simulation only reports the code it holds.
class SiRQLocalView final : public SiRQView {
public:
    int Simulation() override { return Data.OUT.resultCode; }
};

// Library exports (C linkage), resolved by name at run time.
#define SIRQ_EXPORT __attribute__((visibility("default")))
extern "C" {
// A new, zero-filled simulation object; null when the allocation fails.
SIRQ_EXPORT SiRQView *CreateSirq(void);
// Releases an object from CreateSirq; null is accepted.
SIRQ_EXPORT void FreeSirq(SiRQView *view);
}
using TCreateSirqFunc = SiRQView *(*)();
using TFreeSirqFunc = void (*)(SiRQView *);
inline constexpr const char *kCreateSirqName = "CreateSirq";
inline constexpr const char *kFreeSirqName = "FreeSirq";

// ---- layout checks ----
#define SIRQ_AT(type, field, off) static_assert(offsetof(type, field) == (off), #type "." #field)

static_assert(sizeof(TSirqTime) == 40);
SIRQ_AT(TSirqTime, tEnd, 0);
SIRQ_AT(TSirqTime, t, 8);
SIRQ_AT(TSirqTime, reserved, 16);

static_assert(sizeof(TSirqCylinder) == 1116);
SIRQ_AT(TSirqCylinder, kind, 0);
SIRQ_AT(TSirqCylinder, active, 4);
SIRQ_AT(TSirqCylinder, cushion, 8);
SIRQ_AT(TSirqCylinder, choke, 12);
SIRQ_AT(TSirqCylinder, classDB, 16);
SIRQ_AT(TSirqCylinder, D, 20);
SIRQ_AT(TSirqCylinder, d, 28);
SIRQ_AT(TSirqCylinder, L, 36);
SIRQ_AT(TSirqCylinder, FRIC1_STA, 44);
SIRQ_AT(TSirqCylinder, FRIC2_STA, 52);
SIRQ_AT(TSirqCylinder, CFT_STA, 60);
SIRQ_AT(TSirqCylinder, massPiston, 68);
SIRQ_AT(TSirqCylinder, massRodPerMm, 76);
SIRQ_AT(TSirqCylinder, angleDeg, 84);
SIRQ_AT(TSirqCylinder, loadMass, 92);
SIRQ_AT(TSirqCylinder, extForce, 100);
SIRQ_AT(TSirqCylinder, loadCFT, 108);
SIRQ_AT(TSirqCylinder, dir, 116);
SIRQ_AT(TSirqCylinder, useCode, 120);
SIRQ_AT(TSirqCylinder, LOAD_INST, 124);
SIRQ_AT(TSirqCylinder, CONST_SPRING, 132);
SIRQ_AT(TSirqCylinder, springSign, 140);
SIRQ_AT(TSirqCylinder, patternH, 148);
SIRQ_AT(TSirqCylinder, reservedH1, 152);
SIRQ_AT(TSirqCylinder, reservedH2, 156);
SIRQ_AT(TSirqCylinder, cplState_h, 160);
SIRQ_AT(TSirqCylinder, A_inH, 164);
SIRQ_AT(TSirqCylinder, b_inH, 172);
SIRQ_AT(TSirqCylinder, A_outH, 180);
SIRQ_AT(TSirqCylinder, b_outH, 188);
SIRQ_AT(TSirqCylinder, A_endH, 196);
SIRQ_AT(TSirqCylinder, deadH, 204);
SIRQ_AT(TSirqCylinder, ringDH, 212);
SIRQ_AT(TSirqCylinder, lv_ch, 220);
SIRQ_AT(TSirqCylinder, A_cushH, 228);
SIRQ_AT(TSirqCylinder, b_cushH, 236);
SIRQ_AT(TSirqCylinder, A_cush2H, 244);
SIRQ_AT(TSirqCylinder, b_cush2H, 252);
SIRQ_AT(TSirqCylinder, Se_cho_h, 260);
SIRQ_AT(TSirqCylinder, b_chokeH, 268);
SIRQ_AT(TSirqCylinder, tubeH, 276);
SIRQ_AT(TSirqCylinder, patternR, 280);
SIRQ_AT(TSirqCylinder, reservedR1, 284);
SIRQ_AT(TSirqCylinder, reservedR2, 288);
SIRQ_AT(TSirqCylinder, cplState_r, 292);
SIRQ_AT(TSirqCylinder, A_inR, 296);
SIRQ_AT(TSirqCylinder, b_inR, 304);
SIRQ_AT(TSirqCylinder, A_outR, 312);
SIRQ_AT(TSirqCylinder, b_outR, 320);
SIRQ_AT(TSirqCylinder, A_endR, 328);
SIRQ_AT(TSirqCylinder, deadR, 336);
SIRQ_AT(TSirqCylinder, ringDR, 344);
SIRQ_AT(TSirqCylinder, lv_cr, 352);
SIRQ_AT(TSirqCylinder, A_cushR, 360);
SIRQ_AT(TSirqCylinder, b_cushR, 368);
SIRQ_AT(TSirqCylinder, A_cush2R, 376);
SIRQ_AT(TSirqCylinder, b_cush2R, 384);
SIRQ_AT(TSirqCylinder, Se_cho_r, 392);
SIRQ_AT(TSirqCylinder, b_chokeR, 400);
SIRQ_AT(TSirqCylinder, tubeR, 408);
SIRQ_AT(TSirqCylinder, springRate, 412);
SIRQ_AT(TSirqCylinder, x0, 420);
SIRQ_AT(TSirqCylinder, M, 428);
SIRQ_AT(TSirqCylinder, F_ext, 436);
SIRQ_AT(TSirqCylinder, angle, 444);
SIRQ_AT(TSirqCylinder, P_supply, 452);
SIRQ_AT(TSirqCylinder, tubeLengthSum, 460);
SIRQ_AT(TSirqCylinder, cplMode_h, 468);
SIRQ_AT(TSirqCylinder, x_old, 476);
SIRQ_AT(TSirqCylinder, x_new, 484);
SIRQ_AT(TSirqCylinder, cplMode_r, 492);
SIRQ_AT(TSirqCylinder, v_old, 500);
SIRQ_AT(TSirqCylinder, v_new, 508);
SIRQ_AT(TSirqCylinder, a_new, 516);
SIRQ_AT(TSirqCylinder, calORnocal_h, 524);
SIRQ_AT(TSirqCylinder, Nquk_h, 528);
SIRQ_AT(TSirqCylinder, sgn_h, 532);
SIRQ_AT(TSirqCylinder, P_h_ini, 536);
SIRQ_AT(TSirqCylinder, P_h_lim, 544);
SIRQ_AT(TSirqCylinder, Se_h, 552);
SIRQ_AT(TSirqCylinder, Se_h0, 560);
SIRQ_AT(TSirqCylinder, b_h, 568);
SIRQ_AT(TSirqCylinder, b_h0, 576);
SIRQ_AT(TSirqCylinder, A_h, 584);
SIRQ_AT(TSirqCylinder, V0_h, 592);
SIRQ_AT(TSirqCylinder, V_h, 600);
SIRQ_AT(TSirqCylinder, G_h, 608);
SIRQ_AT(TSirqCylinder, cushIn_h, 616);
SIRQ_AT(TSirqCylinder, P_h_old, 624);
SIRQ_AT(TSirqCylinder, P_h_new, 632);
SIRQ_AT(TSirqCylinder, Se_hc, 640);
SIRQ_AT(TSirqCylinder, b_hc, 648);
SIRQ_AT(TSirqCylinder, A_hc, 656);
SIRQ_AT(TSirqCylinder, V0_hc, 664);
SIRQ_AT(TSirqCylinder, V_hc, 672);
SIRQ_AT(TSirqCylinder, G_hc, 680);
SIRQ_AT(TSirqCylinder, cushOut_h, 688);
SIRQ_AT(TSirqCylinder, P_hc_old, 696);
SIRQ_AT(TSirqCylinder, P_hc_new, 704);
SIRQ_AT(TSirqCylinder, reservedHC, 712);
SIRQ_AT(TSirqCylinder, calORnocal_r, 720);
SIRQ_AT(TSirqCylinder, Nquk_r, 724);
SIRQ_AT(TSirqCylinder, sgn_r, 728);
SIRQ_AT(TSirqCylinder, P_r_ini, 732);
SIRQ_AT(TSirqCylinder, P_r_lim, 740);
SIRQ_AT(TSirqCylinder, Se_r, 748);
SIRQ_AT(TSirqCylinder, Se_r0, 756);
SIRQ_AT(TSirqCylinder, b_r, 764);
SIRQ_AT(TSirqCylinder, b_r0, 772);
SIRQ_AT(TSirqCylinder, A_r, 780);
SIRQ_AT(TSirqCylinder, V0_r, 788);
SIRQ_AT(TSirqCylinder, V_r, 796);
SIRQ_AT(TSirqCylinder, G_r, 804);
SIRQ_AT(TSirqCylinder, cushOut_r, 812);
SIRQ_AT(TSirqCylinder, P_r_old, 820);
SIRQ_AT(TSirqCylinder, P_r_new, 828);
SIRQ_AT(TSirqCylinder, Se_rc, 836);
SIRQ_AT(TSirqCylinder, b_rc, 844);
SIRQ_AT(TSirqCylinder, A_rc, 852);
SIRQ_AT(TSirqCylinder, V0_rc, 860);
SIRQ_AT(TSirqCylinder, V_rc, 868);
SIRQ_AT(TSirqCylinder, G_rc, 876);
SIRQ_AT(TSirqCylinder, cushIn_r, 884);
SIRQ_AT(TSirqCylinder, P_rc_old, 892);
SIRQ_AT(TSirqCylinder, P_rc_new, 900);
SIRQ_AT(TSirqCylinder, reservedRC, 908);
SIRQ_AT(TSirqCylinder, RES_STROKETIME, 916);
SIRQ_AT(TSirqCylinder, RES_PISTONSTIME, 924);
SIRQ_AT(TSirqCylinder, RES_90OUTTIME, 932);
SIRQ_AT(TSirqCylinder, RES_AVESPEED, 940);
SIRQ_AT(TSirqCylinder, RES_MAXSPEED, 948);
SIRQ_AT(TSirqCylinder, RES_ENDSPEED, 956);
SIRQ_AT(TSirqCylinder, RES_ENDPRESS, 964);
SIRQ_AT(TSirqCylinder, RES_MAXACCEL, 972);
SIRQ_AT(TSirqCylinder, RES_MAXPRESS, 980);
SIRQ_AT(TSirqCylinder, RES_OUFUKUAIR, 988);
SIRQ_AT(TSirqCylinder, airHead, 996);
SIRQ_AT(TSirqCylinder, airRod, 1004);
SIRQ_AT(TSirqCylinder, reservedAir, 1012);
SIRQ_AT(TSirqCylinder, RES_SYOYOUAIR, 1028);
SIRQ_AT(TSirqCylinder, PubVRES_DOUFUKUAIR, 1036);
SIRQ_AT(TSirqCylinder, PubVRES_DSYOYOUAIR, 1044);
SIRQ_AT(TSirqCylinder, reservedRes, 1052);
SIRQ_AT(TSirqCylinder, trTime, 1060);
SIRQ_AT(TSirqCylinder, trDisp, 1068);
SIRQ_AT(TSirqCylinder, trSpeed, 1076);
SIRQ_AT(TSirqCylinder, trAccel, 1084);
SIRQ_AT(TSirqCylinder, trP1, 1092);
SIRQ_AT(TSirqCylinder, trP2, 1100);
SIRQ_AT(TSirqCylinder, tStop, 1108);

static_assert(sizeof(TSirqValve) == 84);
SIRQ_AT(TSirqValve, P_supply, 0);
SIRQ_AT(TSirqValve, kind, 8);
SIRQ_AT(TSirqValve, responseTime, 12);
SIRQ_AT(TSirqValve, A_PA, 20);
SIRQ_AT(TSirqValve, b_PA, 28);
SIRQ_AT(TSirqValve, A_AEA, 36);
SIRQ_AT(TSirqValve, b_AEA, 44);
SIRQ_AT(TSirqValve, Se_exh, 52);
SIRQ_AT(TSirqValve, b_exh, 60);
SIRQ_AT(TSirqValve, silencerBuiltIn, 68);
SIRQ_AT(TSirqValve, portCode, 76);

static_assert(sizeof(TSirqPassage) == 64);
SIRQ_AT(TSirqPassage, Vp, 0);
SIRQ_AT(TSirqPassage, Se_p, 8);
SIRQ_AT(TSirqPassage, b_p, 16);
SIRQ_AT(TSirqPassage, reserved, 24);
SIRQ_AT(TSirqPassage, P_old, 32);
SIRQ_AT(TSirqPassage, P_new, 40);
SIRQ_AT(TSirqPassage, G_in, 48);
SIRQ_AT(TSirqPassage, G_out, 56);

static_assert(sizeof(TSirqManifold) == 296);
SIRQ_AT(TSirqManifold, supplyFactor, 0);
SIRQ_AT(TSirqManifold, exhaustFactor, 8);
SIRQ_AT(TSirqManifold, MANI_AREA, 16);
SIRQ_AT(TSirqManifold, MANI_RATIO, 24);
SIRQ_AT(TSirqManifold, MANI_EXH_AREA, 32);
SIRQ_AT(TSirqManifold, MANI_EXH_RATIO, 40);
SIRQ_AT(TSirqManifold, MANI_EXH_SIL_AREA, 48);
SIRQ_AT(TSirqManifold, MANI_EXH_SIL_RATIO, 56);
SIRQ_AT(TSirqManifold, MANI_BASEVOL, 64);
SIRQ_AT(TSirqManifold, MANI_ADDVOL, 72);
SIRQ_AT(TSirqManifold, MANI_EXH_BASEVOL, 80);
SIRQ_AT(TSirqManifold, MANI_EXH_ADDVOL, 88);
SIRQ_AT(TSirqManifold, passage, 96);
SIRQ_AT(TSirqManifold, reserved, 288);

static_assert(sizeof(TSirqSpeedController) == 40);
SIRQ_AT(TSirqSpeedController, opening, 0);
SIRQ_AT(TSirqSpeedController, A_free, 8);
SIRQ_AT(TSirqSpeedController, b_free, 16);
SIRQ_AT(TSirqSpeedController, A_ctl, 24);
SIRQ_AT(TSirqSpeedController, b_ctl, 32);

static_assert(sizeof(TSirqQuickExhaust) == 40);
SIRQ_AT(TSirqQuickExhaust, opening, 0);
SIRQ_AT(TSirqQuickExhaust, A_in, 8);
SIRQ_AT(TSirqQuickExhaust, b_in, 16);
SIRQ_AT(TSirqQuickExhaust, A_exh, 24);
SIRQ_AT(TSirqQuickExhaust, b_exh, 32);

static_assert(sizeof(TSirqSilencer) == 24);
SIRQ_AT(TSirqSilencer, opening, 0);
SIRQ_AT(TSirqSilencer, A, 8);
SIRQ_AT(TSirqSilencer, b, 16);

static_assert(sizeof(TSirqSegment) == 220);
SIRQ_AT(TSirqSegment, length, 0);
SIRQ_AT(TSirqSegment, classFlag, 8);
SIRQ_AT(TSirqSegment, used, 12);
SIRQ_AT(TSirqSegment, portSide, 16);
SIRQ_AT(TSirqSegment, next, 20);
SIRQ_AT(TSirqSegment, station, 24);
SIRQ_AT(TSirqSegment, d, 28);
SIRQ_AT(TSirqSegment, flowSense, 36);
SIRQ_AT(TSirqSegment, n, 40);
SIRQ_AT(TSirqSegment, A, 44);
SIRQ_AT(TSirqSegment, dx, 52);
SIRQ_AT(TSirqSegment, Vc, 60);
SIRQ_AT(TSirqSegment, reserved1, 68);
SIRQ_AT(TSirqSegment, G_old, 76);
SIRQ_AT(TSirqSegment, G_new, 84);
SIRQ_AT(TSirqSegment, reserved2, 92);
SIRQ_AT(TSirqSegment, u_old, 100);
SIRQ_AT(TSirqSegment, u_new, 108);
SIRQ_AT(TSirqSegment, P, 116);
SIRQ_AT(TSirqSegment, P_old, 124);
SIRQ_AT(TSirqSegment, P_new, 132);
SIRQ_AT(TSirqSegment, reserved3, 140);
SIRQ_AT(TSirqSegment, dudt, 148);
SIRQ_AT(TSirqSegment, Re, 156);
SIRQ_AT(TSirqSegment, lambda, 164);
SIRQ_AT(TSirqSegment, Se_v, 172);
SIRQ_AT(TSirqSegment, b_v, 180);
SIRQ_AT(TSirqSegment, P_port, 188);
SIRQ_AT(TSirqSegment, reserved4, 196);
SIRQ_AT(TSirqSegment, lc, 204);
SIRQ_AT(TSirqSegment, reserved5, 212);

static_assert(sizeof(TSirqRunInput) == 148);
SIRQ_AT(TSirqRunInput, WriteFileName, 0);
SIRQ_AT(TSirqRunInput, supplyPressure, 32);
SIRQ_AT(TSirqRunInput, temperature, 40);
SIRQ_AT(TSirqRunInput, cylCount, 48);
SIRQ_AT(TSirqRunInput, valveCount, 52);
SIRQ_AT(TSirqRunInput, tubeCount, 56);
SIRQ_AT(TSirqRunInput, reserved1, 60);
SIRQ_AT(TSirqRunInput, tubeFlag, 64);
SIRQ_AT(TSirqRunInput, manifoldFlag, 68);
SIRQ_AT(TSirqRunInput, branchType, 72);
SIRQ_AT(TSirqRunInput, reserved2, 76);
SIRQ_AT(TSirqRunInput, reserved3, 100);
SIRQ_AT(TSirqRunInput, allEnded, 116);
SIRQ_AT(TSirqRunInput, timeMaxCopy, 124);
SIRQ_AT(TSirqRunInput, tAllEnd, 132);
SIRQ_AT(TSirqRunInput, out90Product, 140);

static_assert(sizeof(TSirqCalcPara) == 224);
SIRQ_AT(TSirqCalcPara, isDDTT, 0);
SIRQ_AT(TSirqCalcPara, MI, 4);
SIRQ_AT(TSirqCalcPara, time_max, 8);
SIRQ_AT(TSirqCalcPara, K_time, 16);
SIRQ_AT(TSirqCalcPara, E_time, 24);
SIRQ_AT(TSirqCalcPara, dt0, 32);
SIRQ_AT(TSirqCalcPara, k05, 40);
SIRQ_AT(TSirqCalcPara, k20, 48);
SIRQ_AT(TSirqCalcPara, dt_C, 56);
SIRQ_AT(TSirqCalcPara, dt_min, 64);
SIRQ_AT(TSirqCalcPara, dt_max, 72);
SIRQ_AT(TSirqCalcPara, K_Vmh, 80);
SIRQ_AT(TSirqCalcPara, K_Vmr, 88);
SIRQ_AT(TSirqCalcPara, K_Vmc, 96);
SIRQ_AT(TSirqCalcPara, k_Secc, 104);
SIRQ_AT(TSirqCalcPara, qukpa, 112);
SIRQ_AT(TSirqCalcPara, La01, 120);
SIRQ_AT(TSirqCalcPara, La02, 128);
SIRQ_AT(TSirqCalcPara, nn0, 136);
SIRQ_AT(TSirqCalcPara, nn1, 144);
SIRQ_AT(TSirqCalcPara, t_err, 152);
SIRQ_AT(TSirqCalcPara, volCoefExt, 160);
SIRQ_AT(TSirqCalcPara, volCoefRet, 168);
SIRQ_AT(TSirqCalcPara, reservedCoef, 176);
SIRQ_AT(TSirqCalcPara, tubLC, 208);
SIRQ_AT(TSirqCalcPara, CORSE, 216);

static_assert(sizeof(TSirqTrendRecord) == kSirqTrendRecordSize);
SIRQ_AT(TSirqTrendRecord, Time, 0);
SIRQ_AT(TSirqTrendRecord, Disp, 160);
SIRQ_AT(TSirqTrendRecord, Speed, 320);
SIRQ_AT(TSirqTrendRecord, Accel, 480);
SIRQ_AT(TSirqTrendRecord, P1, 640);
SIRQ_AT(TSirqTrendRecord, P2, 800);

static_assert(sizeof(TSirqResult) == 268);
SIRQ_AT(TSirqResult, resultCode, 0);
SIRQ_AT(TSirqResult, reservedOnes, 4);
SIRQ_AT(TSirqResult, reservedZeros, 20);
SIRQ_AT(TSirqResult, segLenMax, 36);
SIRQ_AT(TSirqResult, segLenMin, 44);
SIRQ_AT(TSirqResult, dt, 52);
SIRQ_AT(TSirqResult, stepCut, 60);
SIRQ_AT(TSirqResult, reserved1, 68);
SIRQ_AT(TSirqResult, volFactor, 84);
SIRQ_AT(TSirqResult, T0, 92);
SIRQ_AT(TSirqResult, rho0, 100);
SIRQ_AT(TSirqResult, reserved2, 108);

static_assert(sizeof(TSirqData) == 579668);
SIRQ_AT(TSirqData, reservedTable, 0);
SIRQ_AT(TSirqData, TIM, 4);
SIRQ_AT(TSirqData, C, 44);
SIRQ_AT(TSirqData, VLV, 22364);
SIRQ_AT(TSirqData, MAN, 24044);
SIRQ_AT(TSirqData, SPC, 24340);
SIRQ_AT(TSirqData, QEV, 25940);
SIRQ_AT(TSirqData, SIL, 27540);
SIRQ_AT(TSirqData, T, 28068);
SIRQ_AT(TSirqData, RUN, 578068);
SIRQ_AT(TSirqData, VEN, 578216);
SIRQ_AT(TSirqData, TRD, 578440);
SIRQ_AT(TSirqData, OUT, 579400);

// Object offsets the program reads results at (cylinder 0; + 1116 per slot).
static_assert(offsetof(TSirqData, C) + offsetof(TSirqCylinder, RES_STROKETIME) == 960);
static_assert(offsetof(TSirqData, C) + offsetof(TSirqCylinder, RES_SYOYOUAIR) == 1072);
static_assert(offsetof(TSirqData, C) + offsetof(TSirqCylinder, PubVRES_DOUFUKUAIR) == 1080);
static_assert(offsetof(TSirqData, C) + offsetof(TSirqCylinder, PubVRES_DSYOYOUAIR) == 1088);
static_assert(offsetof(TSirqData, T) + sizeof(TSirqSegment) * kSirqMaxNodes == 28068 + 11000);

#undef SIRQ_AT
