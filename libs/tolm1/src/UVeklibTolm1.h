// Interface of the cylinder calculation library Tolm1, shared by the library
// and the program that loads it.
//
// The program obtains the object from CreateTolm, writes the inputs into the
// packed data, calls Simulation, reads the results and the trend file, and
// hands the object back to FreeTolm. Every offset of TTolm1Data is fixed:
// the program, the library and the web-service result blocks all use it.
//
// Packed members may sit on odd addresses: read and write them by value,
// never bind a reference or a pointer to one of them.
//
// Arrays are 0-based in C++: spd_p[0] is the first speed controller and
// simu_p.tubLL[n - 1][i - 1] is table entry (n, i).
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__GNUC__)
#define TOLM1_EXPORT __attribute__((visibility("default")))
#else
#define TOLM1_EXPORT
#endif

// Message numbers returned by Simulation and stored in N_ERR.
enum TTolmMessage : int32_t {
    tmDone = 0,          // calculation done
    tmCannotStart = 1,   // the cylinder cannot start (force at rest below friction)
    tmStall = 2,         // the piston stalls inside the stroke
    tmNoStrokeEnd = 3,   // the stroke end was never reached
    tmNotPossible = 4,   // calculation not possible (memory, zero paths, unusable numbers)
    tmInvalidData = 5,   // invalid circuit data
};

#pragma pack(push, 1)

struct TTolmSimuP {
    double time_max1;
    double K_time;
    double E_time;
    double dt0;
    int32_t jout;
    int32_t CYL_N;
    double t_req;
    int32_t DDTT;
    int32_t M1;
    int32_t Ig;
    int32_t Ip;
    int32_t ISddtt;
    double k05;
    double dt_C;
    double k20;
    double dt_min;
    double dt_max;
    double K_A0h;
    double K_A0r;
    double K_A0c;
    double K_Vmh;
    double K_Vmr;
    double K_Vmc;
    double K_Secc;
    double qukpa;
    double Stik;
    int32_t N800;
    double la01;
    double la02;
    double tubLC;
    double tubLL[6][6];
    int32_t nn0;
    double nn1;
    double t_err;
    int32_t N_CAL;
    int32_t N_CUS;
    int32_t quk0;
    double l0;
    int32_t spd0;
    double l1;
    int32_t quk1;
    double l2;
    int32_t spd1;
    double l3;
    int32_t IS_ExternalCall;
};

struct TTolmCylP {
    int32_t IStype;
    int32_t IScusion;
    int32_t ISdual;
    double D1;
    double D2;
    double Lst;
    double M1;
    double alpha;
    double M2;
    double F;
    double Fs;
    double Fq;
    double c;
    double niu;
    double K1;
    double K2;
    double Fk;
    double Se_in_h;
    double Se_out_h;
    double b_in_h;
    double b_out_h;
    double A0_h;
    double Vm_h;
    double h_h;
    double SeC_h;
    int32_t ele_h;
    int32_t eleN_h;
    double Se_in_r;
    double Se_out_r;
    double b_in_r;
    double b_out_r;
    double A0_r;
    double Vm_r;
    double h_r;
    double SeC_r;
    int32_t ele_r;
    int32_t eleN_r;
    double d_ch;
    double d_cr;
    double l_c;
    double lv_ch;
    double lv_cr;
    double Se_ch;
    double Se_cr;
    double b_ch;
    double b_cr;
    double Se_ch3;
    double Se_cr3;
    double b_ch3;
    double b_cr3;
    double Se_cch;
    double Se_ccr;
    double Se_dh;
    double Se_dr;
    double b_dh;
    double b_dr;
};

struct TTolmSolP {
    double dePtoA1;
    double dePtoB1;
    double Se_in;
    double b_in;
    double Se_out;
    double b_out;
    double SeC_A;
    double SeC_B;
    int32_t HaveQSN;
};

struct TTolmSpdP {
    int32_t inORout;
    int32_t hedORrod;
    double Se_che;
    double b_che;
    double Se_ori;
    double b_ori;
    double SeC_c;
    double SeC_v;
    int32_t ele_val;
    int32_t eleN_v;
    double k;
    double C_left;
    double b_left;
    double C_right;
    double b_right;
    int32_t CompositionPosition;
};

struct TTolmQukP {
    int32_t hedORrod;
    double Se_in;
    double b_in;
    double Se_out;
    double b_out;
    double SeC_c;
    double SeC_v;
    int32_t ele_val;
    int32_t eleN_v;
};

struct TTolmAsvP {
    int32_t hedORrod;
    double Se_in;
    double b_in;
    double Se_out;
    double b_out;
    double SeC_c;
    double SeC_v;
    int32_t ele_val;
    int32_t eleN_v;
    double k;
};

struct TTolmQsnP {
    double Se_ori;
    double b_ori;
    double k;
};

struct TTolmConP {
    double Se_ori;
    double b_ori;
};

struct TTolmTubP {
    int32_t hedORrod;
    int32_t ISsteeltub;
    double d;
    double L;
    int32_t ele_val;
    int32_t eleN_v;
};

struct TTolmSysP {
    int32_t N_spd;
    int32_t N_quk;
    int32_t N_asv;
    int32_t N_tub;
    double ps;
    double Ta;
    int32_t deruORmodoru;
    int32_t WokeType;
    double pr;
    int32_t RegulatorPosition;
    int32_t flag_DorC;
    char WriteFileName[32];
};

// One record of the trend file (and the object's current record ExGrp).
struct TTolmTrendRecord {
    double Data1;   // time x E_time
    double Data2;   // displacement from the start end [m]
    double Data3;   // velocity in the stroke direction / E_time
    double Data4;   // acceleration in the stroke direction / E_time^2
    double Data5;   // head-chamber gauge pressure [Pa]
    double Data6;   // rod-chamber gauge pressure [Pa]
};

// The simulation state and results, and the closing counters and constants,
// are the same in the Tolm1 and the Tolm object; both records spell them
// from these lists so the two layouts cannot drift apart (the offsets below
// and in UVeklibTolm.h check them).
#define TOLM_RUN_MEMBERS \
    TTolmTrendRecord ExGrp; \
    int32_t tando;          \
    int32_t hukudo;         \
    int32_t tanh;           \
    int32_t tanr;           \
    double time_max;        \
    double time_max0;       \
    double tt;              \
    double dt;              \
    double tub_dtt;         \
    double pst_dtt;         \
    double sol_dtt_c;       \
    double sol_dtt_d;       \
    double cyl_dtt_h;       \
    double cyl_dtt_r;       \
    double total_dtt;       \
    double cal_ts;          \
    double cal_tt;          \
    int32_t tubNC;          \
    double tubLC;           \
    double tubL;            \
    double tubLmin;         \
    int32_t NoutA;          \
    int32_t Nout;           \
    int32_t Nout0;          \
    double sts_sin;         \
    double Se_IN;           \
    double Se_OUT;          \
    double valid_area;      \
    double stp;             \
    double Lstp;            \
    double Rstp;            \
    double stx;             \
    double Lstx;            \
    double Rstx;            \
    double sts;             \
    double Lsts;            \
    double Rsts;            \
    double stf;             \
    double Lstf;            \
    double Rstf;            \
    double Lv_m;            \
    double Rv_m;            \
    double v_max;           \
    double Lv_max;          \
    double Rv_max;          \
    double v_end;           \
    double Lv_end;          \
    double Rv_end;          \
    double p_end;           \
    double Lp_end;          \
    double Rp_end;          \
    double a_max;           \
    double La_max;          \
    double Ra_max;          \
    double p_max;           \
    double Lp_max;          \
    double Rp_max;          \
    double G_max;           \
    double LG_max;          \
    double RG_max;          \
    double LQ_c;            \
    double RQ_c;            \
    double LQ_rq;           \
    double RQ_rq;           \
    double LQ_rv;           \
    double RQ_rv;           \
    double v_max0;          \
    double a_max0;          \
    double p_max0;

#define TOLM_TAIL_MEMBERS \
    int32_t N_ERR;     \
    int32_t M2h;       \
    int32_t M2r;       \
    int32_t N2h;       \
    int32_t N2r;       \
    int32_t Nh;        \
    int32_t Nr;        \
    double ni;         \
    double Ta;         \
    double n;          \
    double RT;         \
    int32_t CuCa1;     \
    int32_t CuCa2;     \
    int32_t CuCa3;     \
    int32_t CuCa4;     \
    int32_t size;      \
    int32_t N_sol_tub; \
    double dp;         \
    double g0;         \
    double dp1;        \
    double dp2;        \
    double g1;         \
    double g2;         \
    int32_t x1;        \
    int32_t x2;        \
    int32_t x3;        \
    double y1;         \
    double y2;         \
    double y3;         \
    int32_t CorSe;     \
    double Ta0;        \
    double ro0;        \
    int32_t GraphCtr;

// The interface part of the object (2,556 bytes). Offset 0 is where the
// 32-bit object kept its table pointer; it is reserved here so that every
// other offset stays as the layout gives it.
struct TTolm1Data {
    uint32_t Reserved0;
    TTolmSimuP simu_p;
    TTolmCylP cyl_p;
    TTolmSolP sol_p;
    TTolmSpdP spd_p[2];
    TTolmQukP quk_p[2];
    TTolmAsvP asv_p[2];
    TTolmQsnP qsn_p;
    TTolmConP con_p;
    TTolmTubP tub_p[4];
    TTolmSysP sys_p;
    TOLM_RUN_MEMBERS
    TOLM_TAIL_MEMBERS
};

#pragma pack(pop)

// Record sizes.
static_assert(sizeof(TTolmSimuP) == 576);
static_assert(sizeof(TTolmCylP) == 420);
static_assert(sizeof(TTolmSolP) == 68);
static_assert(sizeof(TTolmSpdP) == 108);
static_assert(sizeof(TTolmQukP) == 60);
static_assert(sizeof(TTolmAsvP) == 68);
static_assert(sizeof(TTolmQsnP) == 24);
static_assert(sizeof(TTolmConP) == 16);
static_assert(sizeof(TTolmTubP) == 32);
static_assert(sizeof(TTolmSysP) == 88);
static_assert(sizeof(TTolmTrendRecord) == 48);
static_assert(sizeof(TTolm1Data) == 2556);

#define TOLM1_AT(member, offset) static_assert(offsetof(TTolm1Data, member) == (offset), #member)
TOLM1_AT(Reserved0, 0);
TOLM1_AT(simu_p.time_max1, 4);
TOLM1_AT(simu_p.K_time, 12);
TOLM1_AT(simu_p.E_time, 20);
TOLM1_AT(simu_p.dt0, 28);
TOLM1_AT(simu_p.jout, 36);
TOLM1_AT(simu_p.CYL_N, 40);
TOLM1_AT(simu_p.t_req, 44);
TOLM1_AT(simu_p.DDTT, 52);
TOLM1_AT(simu_p.M1, 56);
TOLM1_AT(simu_p.Ig, 60);
TOLM1_AT(simu_p.Ip, 64);
TOLM1_AT(simu_p.ISddtt, 68);
TOLM1_AT(simu_p.k05, 72);
TOLM1_AT(simu_p.dt_C, 80);
TOLM1_AT(simu_p.k20, 88);
TOLM1_AT(simu_p.dt_min, 96);
TOLM1_AT(simu_p.dt_max, 104);
TOLM1_AT(simu_p.K_A0h, 112);
TOLM1_AT(simu_p.K_A0r, 120);
TOLM1_AT(simu_p.K_A0c, 128);
TOLM1_AT(simu_p.K_Vmh, 136);
TOLM1_AT(simu_p.K_Vmr, 144);
TOLM1_AT(simu_p.K_Vmc, 152);
TOLM1_AT(simu_p.K_Secc, 160);
TOLM1_AT(simu_p.qukpa, 168);
TOLM1_AT(simu_p.Stik, 176);
TOLM1_AT(simu_p.N800, 184);
TOLM1_AT(simu_p.la01, 188);
TOLM1_AT(simu_p.la02, 196);
TOLM1_AT(simu_p.tubLC, 204);
TOLM1_AT(simu_p.tubLL, 212);
TOLM1_AT(simu_p.tubLL[0][0], 212);   // (1,1) at 156 + 48 + 8
TOLM1_AT(simu_p.tubLL[0][5], 252);   // (1,6)
TOLM1_AT(simu_p.tubLL[1][0], 260);   // (2,1)
TOLM1_AT(simu_p.tubLL[5][3], 476);   // (6,4)
TOLM1_AT(simu_p.tubLL[5][5], 492);   // (6,6)
TOLM1_AT(simu_p.nn0, 500);
TOLM1_AT(simu_p.nn1, 504);
TOLM1_AT(simu_p.t_err, 512);
TOLM1_AT(simu_p.N_CAL, 520);
TOLM1_AT(simu_p.N_CUS, 524);
TOLM1_AT(simu_p.quk0, 528);
TOLM1_AT(simu_p.l0, 532);
TOLM1_AT(simu_p.spd0, 540);
TOLM1_AT(simu_p.l1, 544);
TOLM1_AT(simu_p.quk1, 552);
TOLM1_AT(simu_p.l2, 556);
TOLM1_AT(simu_p.spd1, 564);
TOLM1_AT(simu_p.l3, 568);
TOLM1_AT(simu_p.IS_ExternalCall, 576);
TOLM1_AT(cyl_p.IStype, 580);
TOLM1_AT(cyl_p.IScusion, 584);
TOLM1_AT(cyl_p.ISdual, 588);
TOLM1_AT(cyl_p.D1, 592);
TOLM1_AT(cyl_p.D2, 600);
TOLM1_AT(cyl_p.Lst, 608);
TOLM1_AT(cyl_p.M1, 616);
TOLM1_AT(cyl_p.alpha, 624);
TOLM1_AT(cyl_p.M2, 632);
TOLM1_AT(cyl_p.F, 640);
TOLM1_AT(cyl_p.Fs, 648);
TOLM1_AT(cyl_p.Fq, 656);
TOLM1_AT(cyl_p.c, 664);
TOLM1_AT(cyl_p.niu, 672);
TOLM1_AT(cyl_p.K1, 680);
TOLM1_AT(cyl_p.K2, 688);
TOLM1_AT(cyl_p.Fk, 696);
TOLM1_AT(cyl_p.Se_in_h, 704);
TOLM1_AT(cyl_p.Se_out_h, 712);
TOLM1_AT(cyl_p.b_in_h, 720);
TOLM1_AT(cyl_p.b_out_h, 728);
TOLM1_AT(cyl_p.A0_h, 736);
TOLM1_AT(cyl_p.Vm_h, 744);
TOLM1_AT(cyl_p.h_h, 752);
TOLM1_AT(cyl_p.SeC_h, 760);
TOLM1_AT(cyl_p.ele_h, 768);
TOLM1_AT(cyl_p.eleN_h, 772);
TOLM1_AT(cyl_p.Se_in_r, 776);
TOLM1_AT(cyl_p.Se_out_r, 784);
TOLM1_AT(cyl_p.b_in_r, 792);
TOLM1_AT(cyl_p.b_out_r, 800);
TOLM1_AT(cyl_p.A0_r, 808);
TOLM1_AT(cyl_p.Vm_r, 816);
TOLM1_AT(cyl_p.h_r, 824);
TOLM1_AT(cyl_p.SeC_r, 832);
TOLM1_AT(cyl_p.ele_r, 840);
TOLM1_AT(cyl_p.eleN_r, 844);
TOLM1_AT(cyl_p.d_ch, 848);
TOLM1_AT(cyl_p.d_cr, 856);
TOLM1_AT(cyl_p.l_c, 864);
TOLM1_AT(cyl_p.lv_ch, 872);
TOLM1_AT(cyl_p.lv_cr, 880);
TOLM1_AT(cyl_p.Se_ch, 888);
TOLM1_AT(cyl_p.Se_cr, 896);
TOLM1_AT(cyl_p.b_ch, 904);
TOLM1_AT(cyl_p.b_cr, 912);
TOLM1_AT(cyl_p.Se_ch3, 920);
TOLM1_AT(cyl_p.Se_cr3, 928);
TOLM1_AT(cyl_p.b_ch3, 936);
TOLM1_AT(cyl_p.b_cr3, 944);
TOLM1_AT(cyl_p.Se_cch, 952);
TOLM1_AT(cyl_p.Se_ccr, 960);
TOLM1_AT(cyl_p.Se_dh, 968);
TOLM1_AT(cyl_p.Se_dr, 976);
TOLM1_AT(cyl_p.b_dh, 984);
TOLM1_AT(cyl_p.b_dr, 992);
TOLM1_AT(sol_p.dePtoA1, 1000);
TOLM1_AT(sol_p.dePtoB1, 1008);
TOLM1_AT(sol_p.Se_in, 1016);
TOLM1_AT(sol_p.b_in, 1024);
TOLM1_AT(sol_p.Se_out, 1032);
TOLM1_AT(sol_p.b_out, 1040);
TOLM1_AT(sol_p.SeC_A, 1048);
TOLM1_AT(sol_p.SeC_B, 1056);
TOLM1_AT(sol_p.HaveQSN, 1064);
TOLM1_AT(spd_p[0], 1068);
TOLM1_AT(spd_p[0].inORout, 1068);
TOLM1_AT(spd_p[0].hedORrod, 1072);
TOLM1_AT(spd_p[0].Se_che, 1076);
TOLM1_AT(spd_p[0].b_che, 1084);
TOLM1_AT(spd_p[0].Se_ori, 1092);
TOLM1_AT(spd_p[0].b_ori, 1100);
TOLM1_AT(spd_p[0].SeC_c, 1108);
TOLM1_AT(spd_p[0].SeC_v, 1116);
TOLM1_AT(spd_p[0].ele_val, 1124);
TOLM1_AT(spd_p[0].eleN_v, 1128);
TOLM1_AT(spd_p[0].k, 1132);
TOLM1_AT(spd_p[0].C_left, 1140);
TOLM1_AT(spd_p[0].b_left, 1148);
TOLM1_AT(spd_p[0].C_right, 1156);
TOLM1_AT(spd_p[0].b_right, 1164);
TOLM1_AT(spd_p[0].CompositionPosition, 1172);
TOLM1_AT(spd_p[1], 1176);
TOLM1_AT(spd_p[1].inORout, 1176);
TOLM1_AT(spd_p[1].hedORrod, 1180);
TOLM1_AT(spd_p[1].Se_che, 1184);
TOLM1_AT(spd_p[1].b_che, 1192);
TOLM1_AT(spd_p[1].Se_ori, 1200);
TOLM1_AT(spd_p[1].b_ori, 1208);
TOLM1_AT(spd_p[1].SeC_c, 1216);
TOLM1_AT(spd_p[1].SeC_v, 1224);
TOLM1_AT(spd_p[1].ele_val, 1232);
TOLM1_AT(spd_p[1].eleN_v, 1236);
TOLM1_AT(spd_p[1].k, 1240);
TOLM1_AT(spd_p[1].C_left, 1248);
TOLM1_AT(spd_p[1].b_left, 1256);
TOLM1_AT(spd_p[1].C_right, 1264);
TOLM1_AT(spd_p[1].b_right, 1272);
TOLM1_AT(spd_p[1].CompositionPosition, 1280);
TOLM1_AT(quk_p[0], 1284);
TOLM1_AT(quk_p[0].hedORrod, 1284);
TOLM1_AT(quk_p[0].Se_in, 1288);
TOLM1_AT(quk_p[0].b_in, 1296);
TOLM1_AT(quk_p[0].Se_out, 1304);
TOLM1_AT(quk_p[0].b_out, 1312);
TOLM1_AT(quk_p[0].SeC_c, 1320);
TOLM1_AT(quk_p[0].SeC_v, 1328);
TOLM1_AT(quk_p[0].ele_val, 1336);
TOLM1_AT(quk_p[0].eleN_v, 1340);
TOLM1_AT(quk_p[1], 1344);
TOLM1_AT(quk_p[1].hedORrod, 1344);
TOLM1_AT(quk_p[1].Se_in, 1348);
TOLM1_AT(quk_p[1].b_in, 1356);
TOLM1_AT(quk_p[1].Se_out, 1364);
TOLM1_AT(quk_p[1].b_out, 1372);
TOLM1_AT(quk_p[1].SeC_c, 1380);
TOLM1_AT(quk_p[1].SeC_v, 1388);
TOLM1_AT(quk_p[1].ele_val, 1396);
TOLM1_AT(quk_p[1].eleN_v, 1400);
TOLM1_AT(asv_p[0], 1404);
TOLM1_AT(asv_p[0].hedORrod, 1404);
TOLM1_AT(asv_p[0].Se_in, 1408);
TOLM1_AT(asv_p[0].b_in, 1416);
TOLM1_AT(asv_p[0].Se_out, 1424);
TOLM1_AT(asv_p[0].b_out, 1432);
TOLM1_AT(asv_p[0].SeC_c, 1440);
TOLM1_AT(asv_p[0].SeC_v, 1448);
TOLM1_AT(asv_p[0].ele_val, 1456);
TOLM1_AT(asv_p[0].eleN_v, 1460);
TOLM1_AT(asv_p[0].k, 1464);
TOLM1_AT(asv_p[1], 1472);
TOLM1_AT(asv_p[1].hedORrod, 1472);
TOLM1_AT(asv_p[1].Se_in, 1476);
TOLM1_AT(asv_p[1].b_in, 1484);
TOLM1_AT(asv_p[1].Se_out, 1492);
TOLM1_AT(asv_p[1].b_out, 1500);
TOLM1_AT(asv_p[1].SeC_c, 1508);
TOLM1_AT(asv_p[1].SeC_v, 1516);
TOLM1_AT(asv_p[1].ele_val, 1524);
TOLM1_AT(asv_p[1].eleN_v, 1528);
TOLM1_AT(asv_p[1].k, 1532);
TOLM1_AT(qsn_p.Se_ori, 1540);
TOLM1_AT(qsn_p.b_ori, 1548);
TOLM1_AT(qsn_p.k, 1556);
TOLM1_AT(con_p.Se_ori, 1564);
TOLM1_AT(con_p.b_ori, 1572);
TOLM1_AT(tub_p[0], 1580);
TOLM1_AT(tub_p[0].hedORrod, 1580);
TOLM1_AT(tub_p[0].ISsteeltub, 1584);
TOLM1_AT(tub_p[0].d, 1588);
TOLM1_AT(tub_p[0].L, 1596);
TOLM1_AT(tub_p[0].ele_val, 1604);
TOLM1_AT(tub_p[0].eleN_v, 1608);
TOLM1_AT(tub_p[1], 1612);
TOLM1_AT(tub_p[1].hedORrod, 1612);
TOLM1_AT(tub_p[1].ISsteeltub, 1616);
TOLM1_AT(tub_p[1].d, 1620);
TOLM1_AT(tub_p[1].L, 1628);
TOLM1_AT(tub_p[1].ele_val, 1636);
TOLM1_AT(tub_p[1].eleN_v, 1640);
TOLM1_AT(tub_p[2], 1644);
TOLM1_AT(tub_p[2].hedORrod, 1644);
TOLM1_AT(tub_p[2].ISsteeltub, 1648);
TOLM1_AT(tub_p[2].d, 1652);
TOLM1_AT(tub_p[2].L, 1660);
TOLM1_AT(tub_p[2].ele_val, 1668);
TOLM1_AT(tub_p[2].eleN_v, 1672);
TOLM1_AT(tub_p[3], 1676);
TOLM1_AT(tub_p[3].hedORrod, 1676);
TOLM1_AT(tub_p[3].ISsteeltub, 1680);
TOLM1_AT(tub_p[3].d, 1684);
TOLM1_AT(tub_p[3].L, 1692);
TOLM1_AT(tub_p[3].ele_val, 1700);
TOLM1_AT(tub_p[3].eleN_v, 1704);
TOLM1_AT(sys_p.N_spd, 1708);
TOLM1_AT(sys_p.N_quk, 1712);
TOLM1_AT(sys_p.N_asv, 1716);
TOLM1_AT(sys_p.N_tub, 1720);
TOLM1_AT(sys_p.ps, 1724);
TOLM1_AT(sys_p.Ta, 1732);
TOLM1_AT(sys_p.deruORmodoru, 1740);
TOLM1_AT(sys_p.WokeType, 1744);
TOLM1_AT(sys_p.pr, 1748);
TOLM1_AT(sys_p.RegulatorPosition, 1756);
TOLM1_AT(sys_p.flag_DorC, 1760);
TOLM1_AT(sys_p.WriteFileName, 1764);
TOLM1_AT(ExGrp.Data1, 1796);
TOLM1_AT(ExGrp.Data2, 1804);
TOLM1_AT(ExGrp.Data3, 1812);
TOLM1_AT(ExGrp.Data4, 1820);
TOLM1_AT(ExGrp.Data5, 1828);
TOLM1_AT(ExGrp.Data6, 1836);
TOLM1_AT(tando, 1844);
TOLM1_AT(hukudo, 1848);
TOLM1_AT(tanh, 1852);
TOLM1_AT(tanr, 1856);
TOLM1_AT(time_max, 1860);
TOLM1_AT(time_max0, 1868);
TOLM1_AT(tt, 1876);
TOLM1_AT(dt, 1884);
TOLM1_AT(tub_dtt, 1892);
TOLM1_AT(pst_dtt, 1900);
TOLM1_AT(sol_dtt_c, 1908);
TOLM1_AT(sol_dtt_d, 1916);
TOLM1_AT(cyl_dtt_h, 1924);
TOLM1_AT(cyl_dtt_r, 1932);
TOLM1_AT(total_dtt, 1940);
TOLM1_AT(cal_ts, 1948);
TOLM1_AT(cal_tt, 1956);
TOLM1_AT(tubNC, 1964);
TOLM1_AT(tubLC, 1968);
TOLM1_AT(tubL, 1976);
TOLM1_AT(tubLmin, 1984);
TOLM1_AT(NoutA, 1992);
TOLM1_AT(Nout, 1996);
TOLM1_AT(Nout0, 2000);
TOLM1_AT(sts_sin, 2004);
TOLM1_AT(Se_IN, 2012);
TOLM1_AT(Se_OUT, 2020);
TOLM1_AT(valid_area, 2028);
TOLM1_AT(stp, 2036);
TOLM1_AT(Lstp, 2044);
TOLM1_AT(Rstp, 2052);
TOLM1_AT(stx, 2060);
TOLM1_AT(Lstx, 2068);
TOLM1_AT(Rstx, 2076);
TOLM1_AT(sts, 2084);
TOLM1_AT(Lsts, 2092);
TOLM1_AT(Rsts, 2100);
TOLM1_AT(stf, 2108);
TOLM1_AT(Lstf, 2116);
TOLM1_AT(Rstf, 2124);
TOLM1_AT(Lv_m, 2132);
TOLM1_AT(Rv_m, 2140);
TOLM1_AT(v_max, 2148);
TOLM1_AT(Lv_max, 2156);
TOLM1_AT(Rv_max, 2164);
TOLM1_AT(v_end, 2172);
TOLM1_AT(Lv_end, 2180);
TOLM1_AT(Rv_end, 2188);
TOLM1_AT(p_end, 2196);
TOLM1_AT(Lp_end, 2204);
TOLM1_AT(Rp_end, 2212);
TOLM1_AT(a_max, 2220);
TOLM1_AT(La_max, 2228);
TOLM1_AT(Ra_max, 2236);
TOLM1_AT(p_max, 2244);
TOLM1_AT(Lp_max, 2252);
TOLM1_AT(Rp_max, 2260);
TOLM1_AT(G_max, 2268);
TOLM1_AT(LG_max, 2276);
TOLM1_AT(RG_max, 2284);
TOLM1_AT(LQ_c, 2292);
TOLM1_AT(RQ_c, 2300);
TOLM1_AT(LQ_rq, 2308);
TOLM1_AT(RQ_rq, 2316);
TOLM1_AT(LQ_rv, 2324);
TOLM1_AT(RQ_rv, 2332);
TOLM1_AT(v_max0, 2340);
TOLM1_AT(a_max0, 2348);
TOLM1_AT(p_max0, 2356);
TOLM1_AT(N_ERR, 2364);
TOLM1_AT(M2h, 2368);
TOLM1_AT(M2r, 2372);
TOLM1_AT(N2h, 2376);
TOLM1_AT(N2r, 2380);
TOLM1_AT(Nh, 2384);
TOLM1_AT(Nr, 2388);
TOLM1_AT(ni, 2392);
TOLM1_AT(Ta, 2400);
TOLM1_AT(n, 2408);
TOLM1_AT(RT, 2416);
TOLM1_AT(CuCa1, 2424);
TOLM1_AT(CuCa2, 2428);
TOLM1_AT(CuCa3, 2432);
TOLM1_AT(CuCa4, 2436);
TOLM1_AT(size, 2440);
TOLM1_AT(N_sol_tub, 2444);
TOLM1_AT(dp, 2448);
TOLM1_AT(g0, 2456);
TOLM1_AT(dp1, 2464);
TOLM1_AT(dp2, 2472);
TOLM1_AT(g1, 2480);
TOLM1_AT(g2, 2488);
TOLM1_AT(x1, 2496);
TOLM1_AT(x2, 2500);
TOLM1_AT(x3, 2504);
TOLM1_AT(y1, 2508);
TOLM1_AT(y2, 2516);
TOLM1_AT(y3, 2524);
TOLM1_AT(CorSe, 2532);
TOLM1_AT(Ta0, 2536);
TOLM1_AT(ro0, 2544);
TOLM1_AT(GraphCtr, 2552);
#undef TOLM1_AT

// The calculation object as the program sees it: the one virtual operation
// and the interface data. The library's objects come from CreateTolm and go
// back to FreeTolm; a program-side mirror (web mode) may derive from it.
class CTOLMView1 : public TTolm1Data {
public:
    // Runs the calculation on the data as it stands; returns the message
    // number (also left in N_ERR). The trend file goes into the program folder.
    virtual int32_t Simulation() = 0;

    TTolm1Data &Data() { return *this; }
    const TTolm1Data &Data() const { return *this; }

    CTOLMView1(const CTOLMView1 &) = delete;
    CTOLMView1 &operator=(const CTOLMView1 &) = delete;

protected:
    CTOLMView1() : TTolm1Data() {}
    ~CTOLMView1() = default;
};

// The intermediate-stop library exports the same names for its own object;
// it includes this header for the shared records only.
#ifndef TOLM1_RECORDS_ONLY
extern "C" {
// A new object with all data zeroed, or null when memory is short.
TOLM1_EXPORT CTOLMView1 *CreateTolm(void);
// Releases an object from CreateTolm and everything it holds; null is ignored.
TOLM1_EXPORT void FreeTolm(CTOLMView1 *obj);
}
#endif

// Time steps of all runs of the library in this process, for measuring where
// a run spends its steps; no result depends on them. Index 0: counting and
// lumped runs, 1: output runs.
struct TTolm1StepTotals {
    int64_t runs[2];
    int64_t steps[2];
    int64_t floorSteps[2];        // steps whose adaptive bound was below dt_min
    int64_t afterStrokeEnd;       // steps of output runs after the stroke end
    int64_t floorAfterStrokeEnd;  // of them, at the floor
};
#ifndef TOLM1_RECORDS_ONLY
extern "C" {
// Copies the totals so far into *out (ignored when null).
TOLM1_EXPORT void Tolm1StepTotals(TTolm1StepTotals *out);
}
#endif

// Export names and their types, for loading the library at run time.
inline constexpr const char *kCreateTolmExport = "CreateTolm";
inline constexpr const char *kFreeTolmExport = "FreeTolm";
using TCreateTolmProc = CTOLMView1 *(*)();
using TFreeTolmProc = void (*)(CTOLMView1 *);
inline constexpr const char *kStepTotalsExport = "Tolm1StepTotals";
using TStepTotalsProc = void (*)(TTolm1StepTotals *);
