// A stand-in for the intermediate-stop library, built only for the tests:
// its objects carry a mark; its free export counts what it was handed in the
// environment variables TOLM_STUB_FREES and TOLM_STUB_FOREIGN_FREES, which
// outlive the library's unloading.
#include "UVeklibTolm.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr char kMark[8] = {'T', 'O', 'L', 'M', 'S', 'T', 'U', 'B'};
void Count(const char *name)
{
    const char *old = std::getenv(name);
    const int n = old ? std::atoi(old) : 0;
    ::setenv(name, std::to_string(n + 1).c_str(), 1);
}

class TStubView final : public CTOLMView
{
public:
    TStubView() { std::memcpy(Reserved4, kMark, sizeof kMark); }
    int32_t Simulation() override
    {
        GraphCtr = 3;
        stf = 0.5;
        return 0;
    }
};

}  // namespace

STUB_EXPORT CTOLMView *CreateTolm() { return new (std::nothrow) TStubView(); }

STUB_EXPORT void FreeTolm(CTOLMView *view)
{
    if (!view)
        return;
    if (std::memcmp(view->Data().Reserved4, kMark, sizeof kMark) != 0) {
        Count("TOLM_STUB_FOREIGN_FREES");  // not ours: leave it alone
        return;
    }
    Count("TOLM_STUB_FREES");
    delete static_cast<TStubView *>(view);
}
