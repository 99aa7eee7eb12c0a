#pragma once
// Interface of the intermediate-stop calculation library Tolm (libTolm.so),
// which is not part of the program and is loaded only when present. The
// object has the groups of the Tolm1 object (UVeklibTolm1.h) less the
// regulator and composition members, and in addition the valve's switching
// type, the intermediate-stop settings, two sensor-switch and two
// regulator-valve elements and six intermediate-stop results. Offset 0 is
// where the 32-bit object kept its table pointer.
// No Qt here: a library may include this header.
#include "UVeklibTolm1.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

struct TTolmStopSolP {
    double dePtoA1;
    double dePtoB1;
    double Se_in;
    double b_in;
    double Se_out;
    double b_out;
    double SeC_A;
    double SeC_B;
    int32_t HaveQSN;
    int32_t SwithcType;
};

// A speed controller: the Tolm1 record without the composition members.
struct TTolmStopSpdP {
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
};

struct TTolmStopSysP {
    int32_t N_spd;
    int32_t N_quk;
    int32_t N_asv;
    int32_t N_tub;
    double ps;
    double Ta;
    int32_t deruORmodoru;
    int32_t WokeType;
    int32_t ActionType;       // 1 intermediate stop, 2 backward move, 3 total stroke
    double InterPosition;     // m
    double SensorDelayTime;   // s
    char WriteFileName[32];   // trend-file stem, NUL-terminated
};

// Sensor switch on a cylinder side.
struct TTolmSscP {
    int32_t hedORrod;
    int32_t ele_val;
    int32_t eleN_v;
    double k;
    double SetPressure;
};

// Regulator valve on a cylinder side.
struct TTolmRglP {
    int32_t hedORrod;
    int32_t ele_val;
    int32_t eleN_v;
};

struct TTolmData {
    uint32_t Reserved0;
    TTolmSimuP simu_p;
    TTolmCylP cyl_p;
    TTolmStopSolP sol_p;
    TTolmStopSpdP spd_p[2];
    TTolmQukP quk_p[2];
    TTolmAsvP asv_p[2];
    TTolmQsnP qsn_p;
    TTolmConP con_p;
    TTolmTubP tub_p[4];
    TTolmStopSysP sys_p;
    TTolmSscP ssc_p[2];
    TTolmRglP rgl_p[2];
    TTolmTrendRecord ExGrp;
    int32_t tando;
    int32_t hukudo;
    int32_t tanh;
    int32_t tanr;
    double time_max;
    double time_max0;
    double tt;
    double dt;
    double tub_dtt;
    double pst_dtt;
    double sol_dtt_c;
    double sol_dtt_d;
    double cyl_dtt_h;
    double cyl_dtt_r;
    double total_dtt;
    double cal_ts;
    double cal_tt;
    int32_t tubNC;
    double tubLC;
    double tubL;
    double tubLmin;
    int32_t NoutA;
    int32_t Nout;
    int32_t Nout0;
    double sts_sin;
    double Se_IN;
    double Se_OUT;
    double valid_area;
    double stp;
    double Lstp;
    double Rstp;
    double stx;
    double Lstx;
    double Rstx;
    double sts;
    double Lsts;
    double Rsts;
    double stf;
    double Lstf;
    double Rstf;
    double Lv_m;
    double Rv_m;
    double v_max;
    double Lv_max;
    double Rv_max;
    double v_end;
    double Lv_end;
    double Rv_end;
    double p_end;
    double Lp_end;
    double Rp_end;
    double a_max;
    double La_max;
    double Ra_max;
    double p_max;
    double Lp_max;
    double Rp_max;
    double G_max;
    double LG_max;
    double RG_max;
    double LQ_c;
    double RQ_c;
    double LQ_rq;
    double RQ_rq;
    double LQ_rv;
    double RQ_rv;
    double v_max0;
    double a_max0;
    double p_max0;
    // The intermediate-stop results (the service's block carries them as one
    // piece of 48 bytes).
    double OverRun;
    double Rebounding;
    double Position;
    double PressureOfRight;
    double PressureOfLeft;
    double PressrueOfRegulator;
    int32_t N_ERR;
    int32_t M2h;
    int32_t M2r;
    int32_t N2h;
    int32_t N2r;
    int32_t Nh;
    int32_t Nr;
    double ni;
    double Ta;
    double n;
    double RT;
    int32_t CuCa1;
    int32_t CuCa2;
    int32_t CuCa3;
    int32_t CuCa4;
    int32_t size;
    int32_t N_sol_tub;
    double dp;
    double g0;
    double dp1;
    double dp2;
    double g1;
    double g2;
    int32_t x1;
    int32_t x2;
    int32_t x3;
    double y1;
    double y2;
    double y3;
    int32_t CorSe;
    double Ta0;
    double ro0;
    int32_t GraphCtr;  // number of trend records
};

#pragma pack(pop)

static_assert(sizeof(TTolmStopSolP) == 72);
static_assert(sizeof(TTolmStopSpdP) == 72);
static_assert(sizeof(TTolmStopSysP) == 92);
static_assert(sizeof(TTolmSscP) == 28);
static_assert(sizeof(TTolmRglP) == 12);

#define TOLM_AT(member, offset) static_assert(offsetof(TTolmData, member) == (offset), #member)
TOLM_AT(simu_p.time_max1, 4);
TOLM_AT(simu_p.tubLL, 212);
TOLM_AT(simu_p.IS_ExternalCall, 576);
TOLM_AT(cyl_p.IStype, 580);
TOLM_AT(cyl_p.b_dr, 992);
TOLM_AT(sol_p.dePtoA1, 1000);
TOLM_AT(sol_p.HaveQSN, 1064);
TOLM_AT(sol_p.SwithcType, 1068);
TOLM_AT(spd_p, 1072);
TOLM_AT(quk_p, 1216);
TOLM_AT(asv_p, 1336);
TOLM_AT(qsn_p, 1472);
TOLM_AT(con_p, 1496);
TOLM_AT(tub_p, 1512);
TOLM_AT(sys_p.N_spd, 1640);
TOLM_AT(sys_p.ps, 1656);
TOLM_AT(sys_p.ActionType, 1680);
TOLM_AT(sys_p.InterPosition, 1684);
TOLM_AT(sys_p.SensorDelayTime, 1692);
TOLM_AT(sys_p.WriteFileName, 1700);
TOLM_AT(ssc_p, 1732);
TOLM_AT(rgl_p, 1788);
TOLM_AT(ExGrp, 1812);
TOLM_AT(Lstx, 2084);
TOLM_AT(Rstx, 2092);
TOLM_AT(Lsts, 2108);
TOLM_AT(Rsts, 2116);
TOLM_AT(stf, 2124);
TOLM_AT(Lv_m, 2148);
TOLM_AT(Rv_m, 2156);
TOLM_AT(Lv_max, 2172);
TOLM_AT(Rv_max, 2180);
TOLM_AT(Lv_end, 2196);
TOLM_AT(Rv_end, 2204);
TOLM_AT(p_end, 2212);
TOLM_AT(La_max, 2244);
TOLM_AT(Ra_max, 2252);
TOLM_AT(Lp_max, 2268);
TOLM_AT(Rp_max, 2276);
TOLM_AT(LQ_c, 2308);
TOLM_AT(RQ_c, 2316);
TOLM_AT(LQ_rv, 2340);
TOLM_AT(RQ_rv, 2348);
TOLM_AT(OverRun, 2380);
TOLM_AT(PressrueOfRegulator, 2420);
TOLM_AT(N_ERR, 2428);
TOLM_AT(CorSe, 2596);
TOLM_AT(Ta0, 2600);
TOLM_AT(ro0, 2608);
TOLM_AT(GraphCtr, 2616);
#undef TOLM_AT
static_assert(sizeof(TTolmData) == 2620);

// The calculation object as the program sees it: the one virtual operation
// and the interface data.
class CTOLMView : public TTolmData
{
public:
    virtual int32_t Simulation() = 0;

    TTolmData &Data() { return *this; }
    const TTolmData &Data() const { return *this; }

    CTOLMView(const CTOLMView &) = delete;
    CTOLMView &operator=(const CTOLMView &) = delete;

protected:
    CTOLMView() : TTolmData() {}
    ~CTOLMView() = default;
};

// Exports of the library, resolved by name.
inline constexpr const char *kCreateTolmViewExport = "CreateTolm";
inline constexpr const char *kFreeTolmViewExport = "FreeTolm";
using TCreateTolmViewProc = CTOLMView *(*)();
using TFreeTolmViewProc = void (*)(CTOLMView *);
