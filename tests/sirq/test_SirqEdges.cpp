#include "SirqTestCircuit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>

using namespace sirq;
using namespace sirqtest;

TEST(SirqEdges, NoCylinders)
{
    auto d = BranchCircuit(0);
    d->VEN.K_time = 1.0;
    const TRunResult o = RunWithTrend(*d, "sirqtest_none");
    EXPECT_EQ(o.code, 0);
    // The pass ends at its first computed step, which is the one record.
    EXPECT_EQ(o.trend.size(), 1u);
    EXPECT_EQ(V(d->RUN.allEnded), 1.0);
    EXPECT_EQ(V(d->RUN.out90Product), 1.0);
    d->VEN.K_time = 2.0;
    const TRunResult longer = RunWithTrend(*d, "sirqtest_none");
    EXPECT_EQ(longer.code, 0);
    EXPECT_GT(longer.trend.size(), 50u);
}

TEST(SirqEdges, LateValveSwitch)
{
    auto d = BranchCircuit(1);
    d->VLV[0].responseTime = 0.5;
    const TRunResult o = RunWithTrend(*d, "sirqtest_late");
    ASSERT_EQ(o.code, 0);
    EXPECT_GT(V(d->C[0].RES_PISTONSTIME), 0.5);
    EXPECT_GT(V(d->C[0].RES_STROKETIME), 0.8);
}

TEST(SirqEdges, CylinderThatCannotStart)
{
    auto d = BranchCircuit(5);
    d->C[1].FRIC1_STA = 5000.0;
    d->C[4].FRIC2_STA = 5000.0;
    const TRunResult o = RunWithTrend(*d, "sirqtest_nostart");
    EXPECT_EQ(o.code, 5);
    EXPECT_TRUE(o.fileExists);
    EXPECT_EQ(o.trend.size(), 0u);
}

TEST(SirqEdges, StrokeNotEnded)
{
    auto d = BranchCircuit(2);
    d->VEN.time_max = 0.1;
    const TRunResult o = RunWithTrend(*d, "sirqtest_short");
    EXPECT_EQ(o.code, kSirqResultNotAtEnd);
    EXPECT_EQ(o.trend.size(), 0u);
}

TEST(SirqEdges, DivisionByZeroInATube)
{
    auto d = BranchCircuit(2);
    d->T[3][0].d = 0.0;  // a used tube without bore
    const TRunResult o = RunWithTrend(*d, "sirqtest_zero");
    EXPECT_EQ(o.code, kSirqResultInvalid);
    EXPECT_TRUE(o.fileExists);
    EXPECT_EQ(o.trend.size(), 0u);
}

TEST(SirqEdges, InputsOutsideTheArrays)
{
    static constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    static constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case { const char *what; void (*apply)(TSirqData &); };
    const Case cases[] = {
        {"cylinder count 100", [](TSirqData &d) { d.RUN.cylCount = 100; }},
        {"negative count", [](TSirqData &d) { d.RUN.cylCount = -3; }},
        {"valve count 100", [](TSirqData &d) { d.RUN.valveCount = 100; }},
        {"branch of 11", [](TSirqData &d) { d.RUN.cylCount = 11; }},
        {"chain of one", [](TSirqData &d) { d.RUN.cylCount = 1; d.RUN.branchType = 2; }},
        {"branch type 7", [](TSirqData &d) { d.RUN.branchType = 7; }},
        {"no time step", [](TSirqData &d) { d.VEN.dt0 = 0.0; }},
        {"negative time step", [](TSirqData &d) { d.VEN.dt0 = -1e-4; }},
        {"time step NaN", [](TSirqData &d) { d.VEN.dt0 = nan; }},
        {"end time NaN", [](TSirqData &d) { d.VEN.time_max = nan; }},
        {"stop factor infinite", [](TSirqData &d) { d.VEN.K_time = inf; }},
        {"switching time NaN", [](TSirqData &d) { d.VLV[0].responseTime = nan; }},
        // Outside the physical ranges: a damaged block would run for minutes.
        {"end time 1e16", [](TSirqData &d) { d.VEN.time_max = 1e16; }},
        {"end time beyond 100 s", [](TSirqData &d) { d.VEN.time_max = 100.5; }},
        {"negative end time", [](TSirqData &d) { d.VEN.time_max = -1.0; }},
        {"stop factor 1e9", [](TSirqData &d) { d.VEN.K_time = 1e9; }},
        {"negative stop factor", [](TSirqData &d) { d.VEN.K_time = -1.0; }},
        {"time step 1e-12", [](TSirqData &d) { d.VEN.dt0 = 1e-12; }},
        {"more steps than a pass may take", [](TSirqData &d) { d.VEN.time_max = 50.0; d.VEN.dt0 = 1e-6; }},
    };
    for (const Case &c : cases) {
        auto d = BranchCircuit(2);
        c.apply(*d);
        EXPECT_EQ(RunWithTrend(*d, "sirqtest_bad").code, kSirqResultInvalid) << c.what;
    }
    // Twenty manifold stations fill every record.
    auto full = ManifoldCircuit(20);
    full->VEN.time_max = 0.05;
    EXPECT_EQ(RunWithTrend(*full, "sirqtest_full").code, kSirqResultNotAtEnd);
}

// The damaged block of a fuzzing run (time_max about 1e16, a branch of four
// cylinders) is refused at once instead of running for minutes.
TEST(SirqEdges, DamagedTimeInputsEndAtOnce)
{
    auto d = BranchCircuit(4);
    d->VEN.time_max = 1.6e16;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunWithTrend(*d, "sirqtest_longrun").code, kSirqResultInvalid);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // The catalogue's own constants stay inside: 10 s, 1.5 times, 1e-5 s.
    auto ok = BranchCircuit(1);
    ok->VEN.time_max = 10.0;
    ok->VEN.K_time = 1.5;
    ok->VEN.dt0 = 1e-5;
    EXPECT_NE(RunWithTrend(*ok, "sirqtest_longrun").code, kSirqResultInvalid);
}

TEST(SirqEdges, RunThatNeverEndsIsGivenUp)
{
    auto d = BranchCircuit(1);
    d->VLV[0].responseTime = 1e12;  // more steps than a pass may take
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunWithTrend(*d, "sirqtest_endless").code, kSirqResultNotAtEnd);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(SirqEdges, TrendFileName)
{
    // A stem of 32 characters fills the field; the file takes all of them.
    const std::string stem32 = "sirqtest_ABCDEFGHIJKLMNOPQRSTUVW";
    ASSERT_EQ(stem32.size(), 32u);
    auto d = BranchCircuit(1);
    SetStem(*d, stem32);
    char path[4096];
    ASSERT_TRUE(TrendFilePath(d->RUN, path, sizeof(path)));
    EXPECT_EQ(std::filesystem::path(path).filename().string(), stem32 + ".dat");
    // Beside the executable of the host process.
    EXPECT_EQ(std::filesystem::path(path).parent_path(),
              std::filesystem::read_symlink("/proc/self/exe").parent_path());
    const TRunResult o = RunWithTrend(*d, stem32);
    EXPECT_EQ(o.code, 0);
    EXPECT_GT(o.trend.size(), 100u);

    // A stem that names another folder writes no file; the run goes on.
    EXPECT_FALSE(TrendFilePath([] { TSirqRunInput r{}; std::memcpy(r.WriteFileName, "../x", 4); return r; }(),
                               path, sizeof(path)));
    auto e = BranchCircuit(1);
    SetStem(*e, "../sirqtest_escape");
    EXPECT_EQ(RunSimulation(*e), 0);
    EXPECT_FALSE(std::filesystem::exists(
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "sirqtest_escape.dat"));
    // A path that does not fit is refused.
    EXPECT_FALSE(TrendFilePath(d->RUN, path, 8));

    // No name, no file: a run without a stem writes no ".dat".
    EXPECT_FALSE(TrendFilePath(TSirqRunInput{}, path, sizeof(path)));
    const std::filesystem::path nameless = std::filesystem::read_symlink("/proc/self/exe").parent_path() / ".dat";
    std::filesystem::remove(nameless);
    auto n = BranchCircuit(1);
    SetStem(*n, "");
    EXPECT_EQ(RunSimulation(*n), 0);
    EXPECT_FALSE(std::filesystem::exists(nameless));
}

TEST(SirqEdges, ObjectThroughTheExports)
{
    SiRQView *view = CreateSirq();
    ASSERT_NE(view, nullptr);
    auto d = BranchCircuit(2);
    SetStem(*d, "sirqtest_export");
    std::memcpy(&view->Data, d.get(), sizeof(TSirqData));
    EXPECT_EQ(view->Simulation(), 0);
    const double first = view->Data.C[1].RES_STROKETIME;
    EXPECT_GT(first, 0.0);
    // A second run of the refilled object gives the same results.
    std::memcpy(&view->Data, d.get(), sizeof(TSirqData));
    EXPECT_EQ(view->Simulation(), 0);
    EXPECT_EQ(V(view->Data.C[1].RES_STROKETIME), first);
    EXPECT_EQ(V(view->Data.OUT.resultCode), 0);
    std::filesystem::remove(TrendPath("sirqtest_export"));
    FreeSirq(view);

    // The stand-in without library reports the code it holds.
    SiRQLocalView local;
    EXPECT_EQ(local.Simulation(), 0);
    local.Data.OUT.resultCode = 30;
    EXPECT_EQ(static_cast<SiRQView &>(local).Simulation(), 30);
}

TEST(SirqEdges, TrendBufferStartsClear)
{
    // Whatever the caller left in the trend buffer, inactive columns are 0.
    auto d = ManifoldCircuit(2);
    std::memset(&d->TRD, 0x7f, sizeof(d->TRD));
    d->C[1].active = 0;
    SetStem(*d, "sirqtest_buffer");
    ASSERT_EQ(RunSimulation(*d), 0);
    const auto records = ReadTrend(TrendPath("sirqtest_buffer"));
    std::filesystem::remove(TrendPath("sirqtest_buffer"));
    ASSERT_FALSE(records.empty());
    for (int slot = 1; slot < kSirqMaxCylinders; ++slot)
        EXPECT_EQ(V(records.front().Time[slot]), 0.0) << slot;
}
