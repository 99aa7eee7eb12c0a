// A stand-in for the intermediate-stop library, built only for the tests:
// its objects carry a mark, its free export counts what it was handed.
#include "UVeklibTolm.h"

#include <cstring>
#include <new>

#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr char kMark[8] = {'T', 'O', 'L', 'M', 'S', 'T', 'U', 'B'};
int gFrees = 0;
int gForeignFrees = 0;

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
        ++gForeignFrees;  // not ours: leave it alone
        return;
    }
    ++gFrees;
    delete static_cast<TStubView *>(view);
}

STUB_EXPORT int TolmStubFrees() { return gFrees; }
STUB_EXPORT int TolmStubForeignFrees() { return gForeignFrees; }
