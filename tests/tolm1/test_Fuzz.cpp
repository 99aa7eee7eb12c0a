// Random field values: every run ends with a message number, never a crash,
// a hang or NaN results.
#include "Tolm1Cases.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using namespace tolm1test;

namespace {

// One place in TTolm1Data that the fuzz loop overwrites through raw bytes. The flag alone decides
// how much is written: true means the eight bytes of a double, false the four of an int32_t.
struct Field {
    size_t offset;
    bool real;
};

// Nothing compares the flag with the member's declared type. An int32_t listed as TOLM1_REAL would
// have its neighbour overwritten too, and a double listed as TOLM1_INT would get only half of its
// bytes replaced.
#define TOLM1_FIELD(m, real) Field{offsetof(TTolm1Data, m), real}
#define TOLM1_REAL(m) TOLM1_FIELD(m, true)
#define TOLM1_INT(m) TOLM1_FIELD(m, false)

// Every input the library reads, and a few fields it leaves for the next run.
const std::vector<Field> &InputFields()
{
    // Built on the first call and then shared. Fields are drawn by index, so adding, removing or
    // reordering entries changes which inputs every later run gets, even with the same seed.
    static const std::vector<Field> fields = {
        TOLM1_REAL(simu_p.time_max1), TOLM1_REAL(simu_p.K_time), TOLM1_REAL(simu_p.E_time),
        TOLM1_REAL(simu_p.dt0), TOLM1_INT(simu_p.jout), TOLM1_INT(simu_p.CYL_N),
        TOLM1_REAL(simu_p.t_req), TOLM1_INT(simu_p.DDTT), TOLM1_INT(simu_p.M1),
        TOLM1_INT(simu_p.Ig), TOLM1_INT(simu_p.Ip), TOLM1_INT(simu_p.ISddtt),
        TOLM1_REAL(simu_p.k05), TOLM1_REAL(simu_p.dt_C), TOLM1_REAL(simu_p.k20),
        TOLM1_REAL(simu_p.dt_min), TOLM1_REAL(simu_p.dt_max), TOLM1_REAL(simu_p.K_A0h),
        TOLM1_REAL(simu_p.K_A0r), TOLM1_REAL(simu_p.K_A0c), TOLM1_REAL(simu_p.K_Vmh),
        TOLM1_REAL(simu_p.K_Vmr), TOLM1_REAL(simu_p.K_Vmc), TOLM1_REAL(simu_p.K_Secc),
        TOLM1_REAL(simu_p.qukpa), TOLM1_REAL(simu_p.Stik), TOLM1_INT(simu_p.N800),
        TOLM1_REAL(simu_p.tubLC), TOLM1_REAL(simu_p.tubLL[0][1]), TOLM1_REAL(simu_p.tubLL[0][3]),
        TOLM1_REAL(simu_p.tubLL[1][0]), TOLM1_REAL(simu_p.tubLL[1][1]),
        TOLM1_REAL(simu_p.tubLL[2][2]), TOLM1_REAL(simu_p.tubLL[5][0]),
        TOLM1_REAL(simu_p.tubLL[5][1]), TOLM1_REAL(simu_p.tubLL[5][2]),
        TOLM1_REAL(simu_p.tubLL[5][3]), TOLM1_REAL(simu_p.tubLL[5][4]),
        TOLM1_REAL(simu_p.tubLL[5][5]), TOLM1_INT(simu_p.nn0), TOLM1_REAL(simu_p.nn1),
        TOLM1_REAL(simu_p.t_err), TOLM1_INT(simu_p.N_CAL), TOLM1_INT(simu_p.N_CUS),
        TOLM1_INT(cyl_p.IStype), TOLM1_INT(cyl_p.IScusion), TOLM1_INT(cyl_p.ISdual),
        TOLM1_REAL(cyl_p.D1), TOLM1_REAL(cyl_p.D2), TOLM1_REAL(cyl_p.Lst), TOLM1_REAL(cyl_p.M1),
        TOLM1_REAL(cyl_p.alpha), TOLM1_REAL(cyl_p.M2), TOLM1_REAL(cyl_p.F), TOLM1_REAL(cyl_p.Fs),
        TOLM1_REAL(cyl_p.Fq), TOLM1_REAL(cyl_p.c), TOLM1_REAL(cyl_p.niu), TOLM1_REAL(cyl_p.K2),
        TOLM1_REAL(cyl_p.Fk), TOLM1_REAL(cyl_p.Se_in_h), TOLM1_REAL(cyl_p.Se_out_h),
        TOLM1_REAL(cyl_p.Vm_h), TOLM1_INT(cyl_p.ele_h), TOLM1_INT(cyl_p.eleN_h),
        TOLM1_REAL(cyl_p.Se_in_r), TOLM1_REAL(cyl_p.Se_out_r), TOLM1_REAL(cyl_p.Vm_r),
        TOLM1_INT(cyl_p.ele_r), TOLM1_INT(cyl_p.eleN_r), TOLM1_REAL(cyl_p.d_ch),
        TOLM1_REAL(cyl_p.d_cr), TOLM1_REAL(cyl_p.lv_ch), TOLM1_REAL(cyl_p.lv_cr),
        TOLM1_REAL(cyl_p.Se_ch), TOLM1_REAL(cyl_p.Se_cr), TOLM1_REAL(cyl_p.b_ch),
        TOLM1_REAL(cyl_p.b_cr), TOLM1_REAL(cyl_p.Se_ch3), TOLM1_REAL(cyl_p.Se_cr3),
        TOLM1_REAL(cyl_p.b_ch3), TOLM1_REAL(cyl_p.b_cr3), TOLM1_REAL(cyl_p.Se_dh),
        TOLM1_REAL(cyl_p.Se_dr), TOLM1_REAL(cyl_p.b_dh), TOLM1_REAL(cyl_p.b_dr),
        TOLM1_REAL(sol_p.dePtoA1), TOLM1_REAL(sol_p.dePtoB1), TOLM1_REAL(sol_p.Se_in),
        TOLM1_REAL(sol_p.b_in), TOLM1_REAL(sol_p.Se_out), TOLM1_REAL(sol_p.b_out),
        TOLM1_INT(sol_p.HaveQSN), TOLM1_INT(spd_p[0].inORout), TOLM1_INT(spd_p[0].hedORrod),
        TOLM1_REAL(spd_p[0].Se_che), TOLM1_REAL(spd_p[0].b_che), TOLM1_REAL(spd_p[0].Se_ori),
        TOLM1_REAL(spd_p[0].b_ori), TOLM1_INT(spd_p[0].ele_val), TOLM1_INT(spd_p[0].eleN_v),
        TOLM1_REAL(spd_p[0].k), TOLM1_REAL(spd_p[0].C_left), TOLM1_REAL(spd_p[0].b_left),
        TOLM1_REAL(spd_p[0].C_right), TOLM1_REAL(spd_p[0].b_right),
        TOLM1_INT(spd_p[0].CompositionPosition), TOLM1_INT(spd_p[1].inORout),
        TOLM1_INT(spd_p[1].hedORrod), TOLM1_INT(spd_p[1].ele_val), TOLM1_INT(spd_p[1].eleN_v),
        TOLM1_REAL(spd_p[1].k), TOLM1_INT(quk_p[0].hedORrod), TOLM1_REAL(quk_p[0].Se_in),
        TOLM1_REAL(quk_p[0].Se_out), TOLM1_INT(quk_p[0].ele_val), TOLM1_INT(quk_p[0].eleN_v),
        TOLM1_INT(asv_p[0].hedORrod), TOLM1_REAL(asv_p[0].Se_out), TOLM1_INT(asv_p[0].ele_val),
        TOLM1_INT(asv_p[0].eleN_v), TOLM1_REAL(asv_p[0].k), TOLM1_REAL(qsn_p.Se_ori),
        TOLM1_REAL(qsn_p.b_ori), TOLM1_REAL(qsn_p.k), TOLM1_INT(tub_p[0].hedORrod),
        TOLM1_REAL(tub_p[0].d), TOLM1_REAL(tub_p[0].L), TOLM1_INT(tub_p[0].ele_val),
        TOLM1_INT(tub_p[0].eleN_v), TOLM1_INT(tub_p[1].hedORrod), TOLM1_REAL(tub_p[1].d),
        TOLM1_REAL(tub_p[1].L), TOLM1_INT(tub_p[1].ele_val), TOLM1_INT(tub_p[1].eleN_v),
        TOLM1_REAL(tub_p[2].d), TOLM1_REAL(tub_p[2].L), TOLM1_INT(tub_p[2].ele_val),
        TOLM1_INT(sys_p.N_spd), TOLM1_INT(sys_p.N_quk), TOLM1_INT(sys_p.N_asv),
        TOLM1_INT(sys_p.N_tub), TOLM1_REAL(sys_p.ps), TOLM1_REAL(sys_p.Ta),
        TOLM1_INT(sys_p.deruORmodoru), TOLM1_INT(sys_p.WokeType), TOLM1_REAL(sys_p.pr),
        TOLM1_INT(sys_p.RegulatorPosition), TOLM1_INT(sys_p.flag_DorC), TOLM1_INT(NoutA),
        TOLM1_INT(CorSe), TOLM1_REAL(Ta0), TOLM1_REAL(ro0),
    };
    return fields;
}

// Picks a replacement for a field that now holds current. Nine of the twelve equally likely picks
// give an extreme or a distorted value; the other three stay near current, so that some runs get
// past the first input checks.
double RandomReal(std::mt19937_64 &rng, double current)
{
    std::uniform_int_distribution<int> pick(0, 11);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    switch (pick(rng)) {
    case 0: return 0.0;
    case 1: return -1.0;
    case 2: return std::numeric_limits<double>::quiet_NaN();
    case 3: return std::numeric_limits<double>::infinity();
    case 4: return -std::numeric_limits<double>::infinity();
    case 5: return 1e300;
    case 6: return 1e-300;
    case 7: return -current;
    case 8: return current * 1e6;
    // The exponent lies between -1 and 1, so the factor runs from 0.1 to 10 and the sign is kept.
    // With current 0.5 and a draw of 0.75 the result is 0.5 * 10^0.5, about 1.58.
    default: return current * std::pow(10.0, 2.0 * u(rng) - 1.0);   // within 10x
    }
}

int32_t RandomInt(std::mt19937_64 &rng)
{
    // Small numbers around the usual selector and count values, a large count, and both ends of
    // the int32_t range, where a negation or an increment inside the model would overflow.
    const int32_t values[] = {-3, -2, -1, 0, 1, 2, 3, 4, 5, 9, 10, 1000, INT_MIN, INT_MAX};
    // Both bounds are inclusive, hence the size less one: 14 values give indexes 0 to 13.
    std::uniform_int_distribution<size_t> pick(0, std::size(values) - 1);
    return values[pick(rng)];
}

// One of the circuits of the other tests, in one of the run modes.
void FillBase(TTolm1Data &d, std::mt19937_64 &rng)
{
    std::uniform_int_distribution<int> variant(0, 9), ncal(0, 2), push(0, 1);
    Circuit c;
    c.push = push(rng) ? 1 : -1;
    c.tubeL = 0.5;
    // The circuit has to be filled before the switch, because the variants only adjust what is
    // already there. Variant 0 falls to the default and leaves the plain circuit.
    FillCircuit(d, c, ncal(rng));
    d.simu_p.time_max1 = 0.5;
    switch (variant(rng)) {
    case 1: d.cyl_p.IScusion = 1; break;
    case 2: d.cyl_p.IScusion = 2; break;
    case 3: d.cyl_p.Se_dh = d.cyl_p.Se_dr = kC; break;
    case 4: AddSpeedControllers(d, 0.5); break;
    case 5: AddQuickExhaustOnRod(d); break;
    case 6: MakeSingleActing(d, 40, 80); break;
    // Here push serves as a plain 0 or 1 draw, so CYL_N becomes 1 or 2, independent of the stroke
    // direction chosen above. The regulator position in the next variant is drawn the same way.
    case 7: d.simu_p.CYL_N = 1 + push(rng); d.simu_p.t_req = 0.1; break;
    case 8: d.sys_p.flag_DorC = 1; d.sys_p.RegulatorPosition = 1 + push(rng); d.sys_p.pr = 3e5; break;
    case 9: d.sys_p.flag_DorC = 2; d.spd_p[0].CompositionPosition = 3;
            d.spd_p[0].C_left = d.spd_p[0].C_right = kC; d.spd_p[0].b_left = d.spd_p[0].b_right = 0.3;
            break;
    default: break;
    }
}

} // namespace

TEST(Tolm1Fuzz, RandomInputsEndWithAMessageNumber)
{
    // The fixed seed makes a reported run number repeatable with the same standard library; the
    // distributions may map the engine's output differently in another one.
    std::mt19937_64 rng(0x70177a1);
    const auto &fields = InputFields();
    std::uniform_int_distribution<size_t> pickField(0, fields.size() - 1);
    std::uniform_int_distribution<int> howMany(1, 6);
    // One counter for each message number from 0 to 5. The range assertions on r come before the
    // increment and so also guard this index.
    int counts[6] = {};
    constexpr int kRuns = 2000;
    std::unique_ptr<tolm1::CTOLMView> o;
    for (int run = 0; run < kRuns; ++run) {
        // One object serves several runs, as in the program.
        if (run % 50 == 0) {
            // Run 0 takes this branch too, so the pointer is set before its first use. State may
            // carry over within a group of 50: to repeat run 137 faithfully, replay runs 100 to
            // 136 on the same object first.
            o = std::make_unique<tolm1::CTOLMView>();
            o->maxStepsPerCall = 6000;
        }
        // Fetched anew in each run, since the reference and the byte pointer made from it end with
        // the object they point into.
        TTolm1Data &d = o->Data();
        FillBase(d, rng);
        // The stem is not in the field table, so no random value can redirect the trend file.
        SetStem(d, Stem("tolm1_fuzz"));
        unsigned char *bytes = reinterpret_cast<unsigned char *>(&d);
        const int n = howMany(rng);
        for (int i = 0; i < n; ++i) {
            // The same field can come up twice in a run. The second draw then starts from the
            // first result, for example 1e300 and then 1e306.
            const Field &f = fields[pickField(rng)];
            if (f.real) {
                double cur;
                std::memcpy(&cur, bytes + f.offset, sizeof cur);
                // A zero is passed on as 1.0, because negating or scaling zero would only give
                // zero again. Such a field can become -1, 1e6 or something between 0.1 and 10.
                const double v = RandomReal(rng, cur == 0.0 ? 1.0 : cur);
                std::memcpy(bytes + f.offset, &v, sizeof v);
            } else {
                const int32_t v = RandomInt(rng);
                std::memcpy(bytes + f.offset, &v, sizeof v);
            }
        }
        const int r = o->Simulation();
        ASSERT_GE(r, 0) << "run " << run;
        ASSERT_LE(r, 5) << "run " << run;
        // The return value and the number stored in the object must agree, as callers can read
        // either.
        ASSERT_EQ(r, Val(d.N_ERR)) << "run " << run;
        ++counts[r];
        // The scan below steps through the results as consecutive doubles from sts_sin to p_max0
        // inclusive. A member of another type put between them would be misread as part of a
        // double. Infinity passes; only NaN fails.
        if (r == tmDone && d.sts > 0.0) {
            // No result of a finished run is NaN.
            for (size_t at = offsetof(TTolm1Data, sts_sin); at <= offsetof(TTolm1Data, p_max0);
                 at += sizeof(double)) {
                double v;
                std::memcpy(&v, bytes + at, sizeof v);
                ASSERT_FALSE(std::isnan(v)) << "run " << run << " result at " << at;
            }
        }
    }
    // The mix reaches every kind of ending.
    for (int m = 0; m <= 5; ++m)
        EXPECT_GT(counts[m], 0) << "message " << m;
    // All runs write under the same stem, so one removal at the end is enough.
    std::remove(TrendPath(Stem("tolm1_fuzz")).c_str());
}
