// Exports, the object as created, the trend file and its records.
#include "UVeklibTolm1.h"   // first: the shared header stands on its own

#include "Tolm1Cases.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace tolm1test;

namespace {

// Trend files that this test process left in the program folder go at its end.
class TrendFileCleanup : public testing::Environment {
public:
    void TearDown() override
    {
        const std::string tail = "_" + std::to_string(::getpid()) + ".dat";
        std::error_code ec;
        for (const auto &e : std::filesystem::directory_iterator(tolm1::ProgramFolder(), ec)) {
            const std::string name = e.path().filename().string();
            if (name.size() > tail.size()
                && name.compare(name.size() - tail.size(), tail.size(), tail) == 0)
                std::filesystem::remove(e.path(), ec);
        }
    }
};
[[maybe_unused]] testing::Environment *const kCleanup =
    testing::AddGlobalTestEnvironment(new TrendFileCleanup);

std::vector<TTolmTrendRecord> ReadTrend(const std::string &stem)
{
    std::vector<TTolmTrendRecord> out;
    std::FILE *f = std::fopen(TrendPath(stem).c_str(), "rb");
    if (!f)
        return out;
    TTolmTrendRecord r;
    while (std::fread(&r, sizeof r, 1, f) == 1)
        out.push_back(r);
    std::fclose(f);
    return out;
}

bool FileExists(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace

TEST(Tolm1Interface, CreatedObjectIsZeroedAndFreed)
{
    CTOLMView1 *obj = CreateTolm();
    ASSERT_NE(obj, nullptr);
    const TTolm1Data &d = obj->Data();
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(&d);
    for (size_t i = 0; i < sizeof(TTolm1Data); ++i)
        ASSERT_EQ(bytes[i], 0) << "byte " << i;
    FreeTolm(obj);
    FreeTolm(nullptr);
}

// The program's library exports the creation and the release of the
// object and nothing for measuring; the measuring build adds the step totals.
TEST(Tolm1Interface, ProgramLibraryExportsCreateAndFreeOnly)
{
    const std::string lib = std::string(CRV_BIN_DIR) + "/libTolm1.so";
    if (!FileExists(lib))
        GTEST_SKIP() << "library not built: " << lib;
    void *h = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(h, nullptr) << dlerror();
    EXPECT_NE(dlsym(h, kCreateTolmExport), nullptr);
    EXPECT_NE(dlsym(h, kFreeTolmExport), nullptr);
    EXPECT_EQ(dlsym(h, kStepTotalsExport), nullptr);
    EXPECT_EQ(dlsym(h, "_ZN5tolm19CTOLMView10SimulationEv"), nullptr);
    dlclose(h);
}

TEST(Tolm1Interface, MeasuringLibraryExportsCreateFreeAndStepTotals)
{
    const std::string lib = std::string(CRV_BIN_DIR) + "/../measure/libTolm1.so";
    if (!FileExists(lib))
        GTEST_SKIP() << "library not built: " << lib;
    void *h = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(h, nullptr) << dlerror();
    auto create = reinterpret_cast<TCreateTolmProc>(dlsym(h, kCreateTolmExport));
    auto release = reinterpret_cast<TFreeTolmProc>(dlsym(h, kFreeTolmExport));
    ASSERT_NE(create, nullptr);
    ASSERT_NE(release, nullptr);
    // The model's methods stay inside the library.
    EXPECT_EQ(dlsym(h, "_ZN5tolm19CTOLMView10SimulationEv"), nullptr);

    auto totals = reinterpret_cast<TStepTotalsProc>(dlsym(h, kStepTotalsExport));
    ASSERT_NE(totals, nullptr);
    TTolm1StepTotals before{}, after{};
    totals(&before);

    CTOLMView1 *obj = create();
    ASSERT_NE(obj, nullptr);
    Circuit c;
    FillCircuit(obj->Data(), c, 0);
    SetStem(obj->Data(), Stem("tolm1_dlopen"));
    EXPECT_EQ(obj->Simulation(), tmDone);
    EXPECT_EQ(Val(obj->Data().N_ERR), tmDone);
    EXPECT_GT(Val(obj->Data().sts), 0.0);
    const int64_t counted = Val(obj->Data().NoutA);
    release(obj);
    // The counting run's steps, counted in the library that ran it.
    totals(&after);
    EXPECT_EQ(after.runs[0] - before.runs[0], 1);
    EXPECT_EQ(after.runs[1], before.runs[1]);
    EXPECT_GE(after.steps[0] - before.steps[0], counted);
    dlclose(h);
    std::remove(TrendPath(Stem("tolm1_dlopen")).c_str());
}

TEST(Tolm1Interface, GetMsgNumAlwaysGives1999)
{
    tolm1::CTOLMView o;
    int32_t m = 0;
    o.GetMsgNum(m);
    EXPECT_EQ(m, 1999);
}

TEST(Tolm1TrendFile, StemTakesBytesUpToZeroOrAll32)
{
    char field[32] = {};
    std::memcpy(field, "ABC", 3);
    EXPECT_EQ(tolm1::TrendFileStem(field), "ABC");
    std::memcpy(field, "0123456789ABCDEF0123456789ABCDEF", 32);
    EXPECT_EQ(tolm1::TrendFileStem(field), "0123456789ABCDEF0123456789ABCDEF");
}

TEST(Tolm1TrendFile, PathStaysInTheProgramFolder)
{
    EXPECT_EQ(tolm1::TrendFilePath("/opt/crv", "0A1B"), "/opt/crv/0A1B.dat");
    EXPECT_EQ(tolm1::TrendFilePath("/opt/crv", "../x"), "");
    EXPECT_EQ(tolm1::TrendFilePath("/opt/crv", "/tmp/x"), "");
    EXPECT_EQ(tolm1::TrendFilePath("", "x"), "");
    EXPECT_EQ(tolm1::TrendFilePath("/opt/crv", ""), "") << "no name, no file";
    // The program folder is the folder of this test program.
    const std::string folder = tolm1::ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(FileExists(folder + "/tolm1_tests"));
}

TEST(Tolm1TrendFile, Full32CharacterStemNamesTheFile)
{
    char stem32[33];
    std::snprintf(stem32, sizeof stem32, "%032d", int(::getpid()));
    const std::string stem = stem32;
    auto o = NewObject();
    Circuit c;
    FillCircuit(o->Data(), c, 1);
    std::memcpy(o->Data().sys_p.WriteFileName, stem.data(), 32);
    ASSERT_EQ(o->Simulation(), tmDone);
    const auto recs = ReadTrend(stem);
    EXPECT_EQ(int(recs.size()), Val(o->Data().GraphCtr));
    EXPECT_GT(recs.size(), 10u);
    std::remove(TrendPath(stem).c_str());
}

// A stem that names another folder, or none, writes no file; the run goes on.
TEST(Tolm1TrendFile, StemWithSeparatorOrEmptyWritesNoFileButRuns)
{
    for (const std::string &stem : {Stem("../tolm1_escape"), std::string()}) {
        SCOPED_TRACE(stem);
        const std::string path = tolm1::ProgramFolder() + "/" + stem + ".dat";
        std::remove(path.c_str());
        auto o = NewObject();
        Circuit c;
        FillCircuit(o->Data(), c, 1);
        SetStem(o->Data(), stem);
        EXPECT_EQ(o->Simulation(), tmDone);
        EXPECT_GT(Val(o->Data().GraphCtr), 0);
        EXPECT_FALSE(FileExists(path));
    }
}

TEST(Tolm1TrendFile, CountingRunLeavesAnEmptyFile)
{
    auto o = NewObject();
    Circuit c;
    FillCircuit(o->Data(), c, 0);
    SetStem(o->Data(), Stem("tolm1_counting"));
    ASSERT_EQ(o->Simulation(), tmDone);
    EXPECT_EQ(Val(o->Data().GraphCtr), 0);
    ASSERT_TRUE(FileExists(TrendPath(Stem("tolm1_counting"))));
    EXPECT_TRUE(ReadTrend(Stem("tolm1_counting")).empty());
    std::remove(TrendPath(Stem("tolm1_counting")).c_str());
}

// Records: the initial state, then the first step and every jout-th step
// after it while the time is below the output end.
TEST(Tolm1TrendFile, RecordIntervals)
{
    struct Case {
        int ncal;
        int noutA;   // left by a counting run
        int n800;
        int jout;    // expected interval
    };
    const Case cases[] = {{1, 0, 1000, 1}, {2, 2000, 1000, 3}, {2, 999, 1000, 1}, {2, 5000, 1000, 6}};
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "N_CAL " << k.ncal << " NoutA " << k.noutA);
        tolm1::CTOLMView o;
        TTolm1Data &d = o.Data();
        Circuit c;
        FillCircuit(d, c, k.ncal);
        SetStem(d, Stem("tolm1_jout"));
        d.simu_p.ISddtt = 0;   // fixed step
        d.simu_p.dt0 = 1e-4;
        d.simu_p.N800 = k.n800;
        d.simu_p.jout = 77;    // the caller's value has no effect
        d.NoutA = k.noutA;
        ASSERT_EQ(o.Simulation(), tmDone);
        EXPECT_EQ(Val(d.simu_p.jout), k.jout);
        const auto recs = ReadTrend(Stem("tolm1_jout"));
        ASSERT_EQ(int(recs.size()), Val(d.GraphCtr));
        ASSERT_GT(recs.size(), 20u);
        EXPECT_EQ(recs[0].Data1, 0.0);   // initial state
        EXPECT_EQ(recs[1].Data1, 0.0);   // first step
        for (size_t i = 2; i < recs.size(); ++i)
            ASSERT_NEAR(recs[i].Data1 - recs[i - 1].Data1, k.jout * 1e-4, 1e-9) << i;
        // Records stop once the time reaches K_time x stroke time.
        EXPECT_LT(recs.back().Data1, Val(d.simu_p.K_time * d.sts + 1e-12));
        EXPECT_GE(recs.back().Data1 + k.jout * 1e-4, Val(d.simu_p.K_time * d.sts - 1e-9));
        EXPECT_EQ(Val(d.Nout), Val(d.GraphCtr));   // records of the steps plus one
    }
    std::remove(TrendPath(Stem("tolm1_jout")).c_str());
}

TEST(Tolm1TrendFile, RecordsDescribeTheStrokeFromItsStartEnd)
{
    for (int push : {1, -1}) {
        SCOPED_TRACE(push);
        auto o = NewObject();
        TTolm1Data &d = o->Data();
        Circuit c;
        c.push = push;
        FillCircuit(d, c, 1);
        SetStem(d, Stem("tolm1_records"));
        ASSERT_EQ(o->Simulation(), tmDone);
        const auto recs = ReadTrend(Stem("tolm1_records"));
        ASSERT_FALSE(recs.empty());
        // Displacement from the start end, positive speed in the stroke direction.
        EXPECT_EQ(recs.front().Data2, 0.0);
        EXPECT_NEAR(recs.back().Data2, c.stroke, 1e-12);
        double vmax = 0;
        for (const auto &r : recs) {
            EXPECT_GE(r.Data2, 0.0);
            EXPECT_LE(r.Data2, c.stroke);
            vmax = std::max(vmax, r.Data3);
        }
        EXPECT_NEAR(vmax, d.v_max, 1e-12);
        // Gauge pressures: the driving side starts at 0, the other at supply.
        const double ps = d.sys_p.ps - 1e5;
        EXPECT_EQ(push == 1 ? recs.front().Data5 : recs.front().Data6, 0.0);
        EXPECT_EQ(push == 1 ? recs.front().Data6 : recs.front().Data5, ps);
    }
    std::remove(TrendPath(Stem("tolm1_records")).c_str());
}
