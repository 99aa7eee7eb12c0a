// The circuit simulation's input blocks. A sound circuit (branch or
// manifold, 1 to 4 cylinders, picked by the first input byte) is set up as
// the program sets it up; the rest of the input is a list of pokes, each a
// 3-byte offset into the input blocks and 8 bytes written there. The run
// ends with a result code, never a crash or an endless run.
#include "SirqTestCircuit.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace sirqtest;

namespace {
struct TSirqFree {
    void operator()(SiRQView *v) const { FreeSirq(v); }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static std::unique_ptr<SiRQView, TSirqFree> view(CreateSirq());
    const uint8_t pick = size > 0 ? data[0] : 0;
    const int n = 1 + (pick & 3);
    std::unique_ptr<TSirqData> d = (pick & 4) ? ManifoldCircuit(n) : BranchCircuit(n, (pick & 8) ? 2 : 1);
    // Short strokes and a coarse start step keep a sound run at milliseconds.
    for (int i = 0; i < n; ++i)
        d->C[i].L = 0.01;
    d->VEN.time_max = 0.5;
    d->VEN.dt0 = 1e-3;
    auto *block = reinterpret_cast<unsigned char *>(d.get());
    // Everything the program writes: the blocks up to the trend record.
    constexpr size_t first = offsetof(TSirqData, TIM);
    constexpr size_t end = offsetof(TSirqData, TRD);
    for (size_t at = 1; at + 11 <= size; at += 11) {
        const size_t offset = data[at] | size_t(data[at + 1]) << 8 | size_t(data[at + 2]) << 16;
        const size_t to = first + offset % (end - first - 8);
        std::memcpy(block + to, data + at + 3, 8);
    }
    SetStem(*d, "fuzz_sirq");
    view->Data = *d;
    view->Simulation();
    return 0;
}
