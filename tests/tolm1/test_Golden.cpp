// Exactness: a counting run and an output run of every circuit of a fixed
// set leave the same object bytes and trend file as the fingerprints in
// tolm1_golden.txt. Regenerate them (only when results are meant to change)
// with CRV_GOLDEN_WRITE=1.
#include "Tolm1GoldenCases.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

using namespace tolm1test;

namespace {

const std::string kGoldenPath = std::string(CRV_SOURCE_DIR) + "/tests/tolm1/tolm1_golden.txt";

uint64_t Fingerprint(const void *data, size_t size)
{
    uint64_t h = 1469598103934665603ull;
    const auto *p = static_cast<const unsigned char *>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Tolm1Golden, ObjectAndTrendFileAsBefore)
{
    const bool write = std::getenv("CRV_GOLDEN_WRITE") != nullptr;
    std::map<std::string, std::string> golden;
    {
        std::istringstream in(ReadAll(kGoldenPath));
        std::string name, rest;
        while (in >> name && std::getline(in, rest))
            golden[name] = rest;
    }
    std::ostringstream out;
    // A fixed stem: the stem is part of the object.
    const std::string stem = "tolm1_golden";
    for (const TGoldenCase &c : GoldenCases()) {
        auto o = NewObject();
        TTolm1Data &d = o->Data();
        std::ostringstream line;
        for (int ncal : {0, 2}) {
            FillGoldenCase(d, c, ncal);
            SetStem(d, stem);
            std::remove(TrendPath(stem).c_str());
            const int msg = o->Simulation();
            const std::string trend = ReadAll(TrendPath(stem));
            // The run's CPU times are no result.
            TTolm1Data copy = d;
            copy.cal_ts = 0.0;
            copy.cal_tt = 0.0;
            line << ' ' << msg << ' ' << std::hex << Fingerprint(&copy, sizeof(TTolm1Data)) << ' '
                 << Fingerprint(trend.data(), trend.size()) << std::dec << ' ' << trend.size();
        }
        std::remove(TrendPath(stem).c_str());
        out << c.name << line.str() << '\n';
        if (!write) {
            EXPECT_EQ(line.str(), golden[c.name])
                << c.name << ": result code, object, trend file and its size of the counting and the output run";
        }
    }
    if (write) {
        std::ofstream f(kGoldenPath, std::ios::binary);
        f << out.str();
    }
}

} // namespace
