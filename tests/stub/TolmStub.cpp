// A stand-in for the intermediate-stop library, built only for the tests.
// Its free export counts what it was handed in the environment variables
// TOLM_STUB_FREES and TOLM_STUB_FOREIGN_FREES, which outlive the library's
// unloading. Simulation keeps a copy of the inputs it was run on (TolmStubLastInput),
// answers the code set by TolmStubSetResult (0 at first) and, with 0, writes a
// trend file of TolmStubSetRecords records (3 at first) into the folder set by
// TolmStubSetFolder (none before), named by the object's stem with ".dat".
#define TOLM1_RECORDS_ONLY
#include "UVeklibTolm.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <set>
#include <string>

#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::set<const CTOLMView *> g_views;
int g_result = 0;
int g_records = 3;
std::string g_folder;
TTolmData g_last{};
int g_runs = 0;

void Count(const char *name)
{
    const char *old = std::getenv(name);
    const int n = old ? std::atoi(old) : 0;
    ::setenv(name, std::to_string(n + 1).c_str(), 1);
}

class TStubView final : public CTOLMView
{
public:
    int32_t Simulation() override
    {
        std::memcpy(static_cast<void *>(&g_last), static_cast<const TTolmData *>(this), sizeof g_last);
        ++g_runs;
        if (g_result != 0)
            return g_result;
        GraphCtr = g_records;
        const double stroke = cyl_p.Lst;
        const double stop = sys_p.InterPosition;
        stf = 0.5;
        Lsts = Rsts = 0.8;
        Lv_end = Rv_end = 0.25;
        Lp_max = Rp_max = 600000.0;
        OverRun = 0.002;
        Rebounding = 0.001;
        Position = stop + 0.002;
        PressureOfRight = 300000.0;
        PressureOfLeft = 200000.0;
        PressrueOfRegulator = 0.35;
        char stem[sizeof sys_p.WriteFileName + 1] = {};
        std::memcpy(stem, sys_p.WriteFileName, sizeof sys_p.WriteFileName);
        const std::string path = g_folder + stem + ".dat";
        if (std::FILE *f = g_folder.empty() ? nullptr : std::fopen(path.c_str(), "wb")) {
            for (int i = 0; i < g_records; ++i) {
                const double t = 0.01 * i;
                const double rec[6] = {t, stroke * i / (g_records > 1 ? g_records - 1 : 1), 0.2, 1.0, 400000.0,
                                       100000.0};
                std::fwrite(rec, sizeof rec, 1, f);
            }
            std::fclose(f);
        }
        return 0;
    }
};

}  // namespace

STUB_EXPORT CTOLMView *CreateTolm()
{
    auto *v = new (std::nothrow) TStubView();
    if (v)
        g_views.insert(v);
    return v;
}

STUB_EXPORT void FreeTolm(CTOLMView *view)
{
    if (!view)
        return;
    if (g_views.erase(view) == 0) {
        Count("TOLM_STUB_FOREIGN_FREES");  // not ours: leave it alone
        return;
    }
    Count("TOLM_STUB_FREES");
    delete static_cast<TStubView *>(view);
}

// Test controls.
STUB_EXPORT void TolmStubSetResult(int code) { g_result = code; }
STUB_EXPORT void TolmStubSetRecords(int records) { g_records = records; }
STUB_EXPORT void TolmStubSetFolder(const char *folder) { g_folder = folder ? folder : ""; }
STUB_EXPORT void TolmStubLastInput(TTolmData *out, int *runs)
{
    if (out)
        std::memcpy(static_cast<void *>(out), &g_last, sizeof g_last);
    if (runs)
        *runs = g_runs;
}
