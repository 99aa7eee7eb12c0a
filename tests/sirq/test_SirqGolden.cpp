// Exactness: every circuit of the fixed set leaves the same object bytes and
// the same trend file as the fingerprints in sirq_golden.txt. Regenerate them
// (only when results are meant to change) with CRV_GOLDEN_WRITE=1; with
// CRV_GOLDEN_DUMP=<folder> the raw object and trend file of every case are
// written there for a byte comparison.
#include "SirqGoldenCases.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

using namespace sirqtest;

namespace {

const std::string kGoldenPath = std::string(CRV_SOURCE_DIR) + "/tests/sirq/sirq_golden.txt";

std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const std::string &path, const void *data, size_t size)
{
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char *>(data), static_cast<std::streamsize>(size));
}

struct TPrint {
    int code = 0;
    uint64_t object = 0, trend = 0;
    size_t records = 0;
};

std::map<std::string, TPrint> ReadGolden()
{
    std::map<std::string, TPrint> golden;
    std::istringstream in(ReadAll(kGoldenPath));
    std::string name;
    TPrint p;
    while (in >> name >> p.code >> std::hex >> p.object >> p.trend >> std::dec >> p.records)
        golden[name] = p;
    return golden;
}

// Every case runs three times: the second pass replayed from the first one's
// log, run again (no room for the log), and either (a small log).
class SirqGolden : public testing::TestWithParam<size_t> {
protected:
    void TearDown() override { sirq::g_sirqPassLogCapBytes = sirq::kSirqPassLogCapBytes; }
};

// Fingerprints a run: its trend file, which it takes away, and the object
// under the one stem the goldens were made with.
std::string TakeTrendAndPrint(TSirqData &d, const std::string &path, TPrint &p)
{
    std::string trend = ReadAll(path);
    std::remove(path.c_str());
    SetStem(d, "sirq_golden");
    p.object = Fingerprint(&d, sizeof(TSirqData));
    p.trend = Fingerprint(trend.data(), trend.size());
    p.records = trend.size() / sizeof(TSirqTrendRecord);
    return trend;
}

TEST_P(SirqGolden, ObjectAndTrendFileAsBefore)
{
    sirq::g_sirqPassLogCapBytes = GetParam();
    const bool write = std::getenv("CRV_GOLDEN_WRITE") != nullptr;
    const char *dump = std::getenv("CRV_GOLDEN_DUMP");
    const auto golden = ReadGolden();
    std::ostringstream out;
    // A trend file of its own for each variant (CTest may run them at once);
    // the object is fingerprinted with the one stem the goldens were made with.
    const std::string stem = GetParam() == 0                            ? "sirq_golden_two"
                             : GetParam() == sirq::kSirqPassLogCapBytes ? "sirq_golden_replay"
                                                                        : "sirq_golden_small";
    for (const TGoldenCase &c : GoldenCases()) {
        auto d = c.make();
        SetStem(*d, stem);
        const std::string path = TrendPath(stem);
        std::remove(path.c_str());
        TPrint p;
        p.code = sirq::RunSimulation(*d);
        // Under the cap every case is replayed: the log of one pass holds.
        if (GetParam() == sirq::kSirqPassLogCapBytes && p.code == 0) {
            EXPECT_TRUE(sirq::g_sirqLastPassLog.replayed) << c.name << ": log of " << sirq::g_sirqLastPassLog.bytes
                                                          << " bytes";
        }
        const std::string trend = TakeTrendAndPrint(*d, path, p);
        if (dump) {
            WriteAll(std::string(dump) + "/" + c.name + ".obj", d.get(), sizeof(TSirqData));
            WriteAll(std::string(dump) + "/" + c.name + ".dat", trend.data(), trend.size());
        }
        out << c.name << ' ' << p.code << ' ' << std::hex << p.object << ' ' << p.trend << std::dec << ' '
            << p.records << '\n';
        if (write)
            continue;
        const auto it = golden.find(c.name);
        ASSERT_NE(it, golden.end()) << c.name << " has no fingerprint";
        EXPECT_EQ(p.code, it->second.code) << c.name;
        EXPECT_EQ(p.records, it->second.records) << c.name;
        EXPECT_EQ(p.object, it->second.object) << c.name << ": the object after the run differs";
        EXPECT_EQ(p.trend, it->second.trend) << c.name << ": the trend file differs";
    }
    if (write && GetParam() == sirq::kSirqPassLogCapBytes) {
        const std::string text = out.str();
        WriteAll(kGoldenPath, text.data(), text.size());
    }
}

// Runs on three threads at once (the program runs each on a worker thread;
// the replay log's memory is handed from run to run) leave the same objects
// and trend files as the fingerprints.
TEST(SirqGoldenThreads, RunsAtOnceAsAlone)
{
    const auto golden = ReadGolden();
    const std::vector<TGoldenCase> cases = GoldenCases();
    constexpr int kThreads = 3;
    std::vector<std::vector<TPrint>> prints(kThreads, std::vector<TPrint>(cases.size()));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            const std::string stem = "sirq_golden_thread" + std::to_string(t);
            // Each thread takes the cases in another order, so that logs of
            // different sizes pass between the runs.
            for (size_t n = 0; n < cases.size(); ++n) {
                const size_t count = cases.size();
                const size_t i = t == 1 ? count - 1 - n : (n + size_t(t) * count / kThreads) % count;
                auto d = cases[i].make();
                SetStem(*d, stem);
                const std::string path = TrendPath(stem);
                std::remove(path.c_str());
                TPrint &p = prints[t][i];
                p.code = sirq::RunSimulation(*d);
                TakeTrendAndPrint(*d, path, p);
            }
        });
    for (std::thread &th : threads)
        th.join();
    for (int t = 0; t < kThreads; ++t)
        for (size_t i = 0; i < cases.size(); ++i) {
            const auto it = golden.find(cases[i].name);
            ASSERT_NE(it, golden.end()) << cases[i].name;
            const TPrint &p = prints[t][i];
            EXPECT_EQ(p.code, it->second.code) << cases[i].name << " on thread " << t;
            EXPECT_EQ(p.object, it->second.object) << cases[i].name << " on thread " << t;
            EXPECT_EQ(p.trend, it->second.trend) << cases[i].name << " on thread " << t;
        }
}

// A run leaves the same object and trend file whether it may take one thread
// (its probes' halves one after the other) or eight (the halves at once; the
// other golden tests take the default, two on a machine of two cores or
// more): every other case, on one and on eight threads in turn.
TEST(SirqGoldenThreads, SameOnOneTwoOrEightThreads)
{
    const auto golden = ReadGolden();
    const std::vector<TGoldenCase> cases = GoldenCases();
    const std::string stem = "sirq_golden_more";
    for (size_t i = 0; i < cases.size(); i += 2) {
        const int threads = i % 4 == 0 ? 1 : 8;
        auto d = cases[i].make();
        SetStem(*d, stem);
        const std::string path = TrendPath(stem);
        std::remove(path.c_str());
        sirq::g_sirqThreads = threads;
        TPrint p;
        p.code = sirq::RunSimulation(*d);
        sirq::g_sirqThreads = 0;
        TakeTrendAndPrint(*d, path, p);
        const auto it = golden.find(cases[i].name);
        ASSERT_NE(it, golden.end()) << cases[i].name;
        EXPECT_EQ(p.code, it->second.code) << cases[i].name << " on " << threads << " threads";
        EXPECT_EQ(p.object, it->second.object) << cases[i].name << " on " << threads << " threads";
        EXPECT_EQ(p.trend, it->second.trend) << cases[i].name << " on " << threads << " threads";
    }
}

// A log of 1 MB fills up in the middle of the longer runs' first passes.
INSTANTIATE_TEST_SUITE_P(, SirqGolden, testing::Values(sirq::kSirqPassLogCapBytes, size_t(0), size_t(1) << 20),
                         [](const auto &info) {
                             return info.param == 0 ? "TwoPasses" : info.param == sirq::kSirqPassLogCapBytes ? "Replayed"
                                                                                                            : "SmallLog";
                         });

} // namespace
