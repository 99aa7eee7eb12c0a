#pragma once
// Interface of the intermediate-stop calculation library Tolm (libTolm.so),
// which is not part of the program and is loaded only when present. The
// program touches only the fields below; the rest of the 2,620 bytes is the
// library's. Offset 0 is where the 32-bit object kept its table pointer.
// No Qt here: a library may include this header.
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

struct TTolmData
{
    uint32_t Reserved0;
    uint8_t Reserved4[1696];
    char WriteFileName[32];  // trend-file stem, no terminating zero needed
    uint8_t Reserved1732[352];
    double Lstx;      // 2084
    double Rstx;      // 2092
    uint8_t Reserved2100[8];
    double Lsts;      // 2108
    double Rsts;      // 2116
    double stf;       // 2124
    uint8_t Reserved2132[16];
    double Lv_m;      // 2148
    double Rv_m;      // 2156
    uint8_t Reserved2164[8];
    double Lv_max;    // 2172
    double Rv_max;    // 2180
    uint8_t Reserved2188[8];
    double Lv_end;    // 2196
    double Rv_end;    // 2204
    double Result2212;
    uint8_t Reserved2220[24];
    double La_max;    // 2244
    double Ra_max;    // 2252
    uint8_t Reserved2260[8];
    double Lp_max;    // 2268
    double Rp_max;    // 2276
    uint8_t Reserved2284[24];
    double LQ_c;      // 2308
    double RQ_c;      // 2316
    uint8_t Reserved2324[16];
    double LQ_rv;     // 2340
    double RQ_rv;     // 2348
    uint8_t Reserved2356[24];
    uint8_t ResultBlock2380[48];  // copied unchanged from the service's result
    uint8_t Reserved2428[188];
    int32_t GraphCtr;  // number of trend records
};

#pragma pack(pop)

#define TOLM_AT(member, offset) static_assert(offsetof(TTolmData, member) == (offset), #member)
TOLM_AT(WriteFileName, 1700);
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
TOLM_AT(Result2212, 2212);
TOLM_AT(La_max, 2244);
TOLM_AT(Ra_max, 2252);
TOLM_AT(Lp_max, 2268);
TOLM_AT(Rp_max, 2276);
TOLM_AT(LQ_c, 2308);
TOLM_AT(RQ_c, 2316);
TOLM_AT(LQ_rv, 2340);
TOLM_AT(RQ_rv, 2348);
TOLM_AT(ResultBlock2380, 2380);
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
