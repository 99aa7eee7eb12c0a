/*
 * Runs the simulation on thousands of random, partly damaged circuits and accepts only result
 * codes from the known set. A seeded generator first builds a plausible circuit, then overwrites
 * single values or whole records, and finally sets the time inputs again so that each run stays
 * short. The test also counts the outcomes, so that a change to the generator cannot quietly stop
 * reaching one of them.
 */
#include "SirqTestCircuit.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>

using namespace sirq;
using namespace sirqtest;

namespace {

// Every random choice comes from the one engine, so the order of the calls decides the circuits:
// one added or removed draw changes everything after it. The distributions are left to the
// standard library, so another library may produce other circuits from the same seed.
class TFuzzer {
public:
    explicit TFuzzer(unsigned seed) : m_rng(seed) {}

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(m_rng); }

    // One draw in four is an ordinary number of up to 2e6 in size, of either sign; the others come
    // from the table of extremes, with NaN, the infinities and the smallest denormal.
    double OddReal()
    {
        static const double values[] = {0.0, -1.0, 1.0, 0.5, 1e-12, -1e-12, 1e12, -1e12, 1e300,
                                        std::numeric_limits<double>::quiet_NaN(),
                                        std::numeric_limits<double>::infinity(),
                                        -std::numeric_limits<double>::infinity(),
                                        std::numeric_limits<double>::denorm_min()};
        return Int(0, 3) == 0 ? Real(-2.0, 2.0) * std::pow(10.0, Int(-8, 6))
                              : values[Int(0, std::size(values) - 1)];
    }

    int32_t OddInt()
    {
        static const int32_t values[] = {0, 1, 2, 3, 4, 5, 6, 7, -1, -2, -3, -4, -5, -6, 19, 20, 21,
                                         27, 28, 29, 30, 37, 38, 49, 50, 51, 100, INT_MIN, INT_MAX};
        return values[Int(0, std::size(values) - 1)];
    }

    // Overwrites a value at a random aligned place of a record.
    void Poke(void *record, size_t size)
    {
        auto *bytes = static_cast<unsigned char *>(record);
        // Offsets are multiples of 4, so a double may start halfway into a field and damage two
        // neighbours at once. memcpy allows such misaligned writes.
        if (Int(0, 1) == 0) {
            const size_t at = 4 * static_cast<size_t>(Int(0, static_cast<int>(size / 4) - 1));
            const int32_t v = OddInt();
            std::memcpy(bytes + at, &v, 4);
        } else {
            // Stops one place earlier than the integer case so that 8 bytes still fit: in a record
            // of 40 bytes the last start is 32 instead of 36. The record must hold at least 8
            // bytes.
            const size_t at = 4 * static_cast<size_t>(Int(0, static_cast<int>(size / 4) - 2));
            const double v = OddReal();
            std::memcpy(bytes + at, &v, 8);
        }
    }

    void Scramble(void *record, size_t size)
    {
        // Unlike the table values, random bytes also give bit patterns that no field would
        // normally hold.
        auto *bytes = static_cast<unsigned char *>(record);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<unsigned char>(Int(0, 255));
    }

private:
    std::mt19937 m_rng;
};

std::unique_ptr<TSirqData> RandomCircuit(TFuzzer &f)
{
    std::unique_ptr<TSirqData> d;
    // The counts stay within what the simulation accepts: it refuses a branch of 11 and a chain of
    // one cylinder, so the second form starts at 2.
    switch (f.Int(0, 2)) {
    case 0: d = BranchCircuit(f.Int(0, 10), 1, f.Real(0.1, 0.9)); break;
    case 1: d = BranchCircuit(f.Int(2, 10), 2, f.Real(0.1, 0.9)); break;
    default: d = ManifoldCircuit(f.Int(1, 20), f.Real(0.1, 0.9)); break;
    }
    // Read before any damage is done, so the loop below indexes only records of the circuit just
    // built.
    const int n = d->RUN.cylCount;
    for (int i = 0; i < n; ++i) {
        TSirqCylinder &c = d->C[i];
        c.dir = f.Int(0, 1) ? 1 : -1;
        c.kind = f.Int(1, 4);
        c.cushion = f.Int(0, 2);
        c.choke = f.Int(0, 4) == 0 ? 1 : 0;
        c.patternH = f.Int(0, 6);
        c.patternR = f.Int(0, 6);
        c.loadMass = f.Real(0.0, 50.0);
        c.angleDeg = f.Real(-90.0, 90.0);
        c.LOAD_INST = f.Real(0.0, 200.0);
        c.CONST_SPRING = f.Real(0.0, 300.0);
        c.Se_cho_h = f.Real(0.0, 2e-6);
        c.Se_cho_r = f.Real(0.0, 2e-6);
        // Cylinder i has the tubes 2i and 2i + 1, so cylinder 3 has 6 and 7; length and bore are
        // set in segment 0.
        d->T[2 * i][0].length = f.Real(0.0, 35.0);
        d->T[2 * i + 1][0].length = f.Real(0.0, 35.0);
        d->T[2 * i][0].d = f.Real(0.001, 0.012);
        d->T[2 * i + 1][0].d = f.Real(0.001, 0.012);
    }
    for (int k = 0; k < kSirqSidePairs; ++k) {
        // A braced list is evaluated from left to right, so the five draws reach the fields in a
        // fixed order.
        d->SPC[k] = {f.Real(0, 1), f.Real(0, 4e-6), f.Real(0, 0.6), f.Real(0, 4e-6), f.Real(0, 0.6)};
        d->QEV[k] = {f.Real(0, 1), f.Real(0, 4e-6), f.Real(0, 0.6), f.Real(0, 4e-6), f.Real(0, 0.6)};
    }
    d->VEN.MI = f.Int(0, 5) == 0;
    d->VEN.tubLC = f.Int(0, 1) ? 0.0 : f.Real(0.0, 2.0);
    d->VEN.CORSE = f.Int(0, 1);
    for (int i = 0; i < kSirqMaxValves; ++i) {
        d->VLV[i].kind = f.Int(1, 4);
        d->VLV[i].portCode = f.Int(1, 2);
        d->VLV[i].silencerBuiltIn = f.Int(0, 1);
    }

    // Damage: single values anywhere, or whole records.
    const int pokes = f.Int(0, 12);
    // With 0 pokes, one circuit in 13 on average, the input stays undamaged. Damage falls on any
    // record of an array, also on those that the circuit does not use.
    for (int p = 0; p < pokes; ++p) {
        switch (f.Int(0, 8)) {
        case 0: f.Poke(&d->C[f.Int(0, kSirqMaxCylinders - 1)], sizeof(TSirqCylinder)); break;
        case 1: f.Poke(&d->VLV[f.Int(0, kSirqMaxValves - 1)], sizeof(TSirqValve)); break;
        case 2: f.Poke(&d->T[f.Int(0, kSirqMaxTubes - 1)][0], sizeof(TSirqSegment)); break;
        case 3: f.Poke(&d->SPC[f.Int(0, kSirqSidePairs - 1)], sizeof(TSirqSpeedController)); break;
        case 4: f.Poke(&d->MAN, sizeof(TSirqManifold)); break;
        // Damage starts at supplyPressure and the size is cut to match, so fields of RUN before it
        // keep their values and no write passes its end.
        case 5: f.Poke(&d->RUN.supplyPressure, sizeof(TSirqRunInput) - offsetof(TSirqRunInput, supplyPressure)); break;
        case 6: f.Poke(&d->VEN, sizeof(TSirqCalcPara)); break;
        case 7: f.Scramble(&d->C[f.Int(0, kSirqMaxCylinders - 1)], sizeof(TSirqCylinder)); break;
        default: f.Scramble(&d->T[f.Int(0, kSirqMaxTubes - 1)][0], sizeof(TSirqSegment)); break;
        }
    }
    // The duration stays short so that a run takes few steps; the explicit
    // tests cover time inputs that are out of range.
    d->VEN.dt0 = f.Real(2e-4, 2e-3);
    d->VEN.time_max = f.Real(0.0, 0.2);
    d->VEN.K_time = f.Real(0.0, 2.0);
    d->VLV[0].responseTime = f.Real(-0.01, 0.05);
    return d;
}

} // namespace

TEST(SirqFuzz, DamagedInputsEndWithAKnownCode)
{
    TFuzzer f(20240611u);
    int counts[4] = {};  // ok, cannot start, not at end, invalid
    for (int run = 0; run < 3000; ++run) {
        auto d = RandomCircuit(f);
        // Set after the damage, and the same for every run, so a single trend file is left to
        // remove at the end.
        SetStem(*d, "sirqtest_fuzz");
        const int code = RunSimulation(*d);
        const bool known = code == kSirqResultInvalid || code == kSirqResultOk || code == kSirqResultNotAtEnd
                           || (code >= kSirqResultFirstCylinder && code <= kSirqResultLastCylinder);
        ASSERT_TRUE(known) << "run " << run << " code " << code;
        // The check above has already limited the code to the known ones, so what is neither 0, 30
        // nor negative is the number of a cylinder that cannot start.
        ++counts[code == 0 ? 0 : code == 30 ? 2 : code < 0 ? 3 : 1];
    }
    std::filesystem::remove(TrendPath("sirqtest_fuzz"));
    // The inputs reach every outcome.
    for (int c : counts)
        EXPECT_GT(c, 0);
}
