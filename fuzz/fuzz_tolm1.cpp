// The single-cylinder simulation's input block. A sound circuit is filled as
// the program fills it (the first input byte picks the variant); the rest of
// the input is a list of pokes, each a 2-byte offset into the block and 8
// bytes written there. The run ends with a message number, never a crash.
// Budgets of 2·10^4 steps and 10^5 node-steps (a sound run takes about a
// thousand steps over 24 nodes) keep a run that only ends at its limit short
// under the sanitizers.
#include "Tolm1Cases.h"

#include <cstdint>
#include <cstring>

using namespace tolm1test;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static tolm1::CTOLMView *const object = [] {
        auto *o = new tolm1::CTOLMView;
        o->maxStepsPerCall = 20'000;
        o->maxWorkPerCall = 100'000;
        return o;
    }();
    TTolm1Data &d = object->Data();
    d = TTolm1Data{};
    const uint8_t pick = size > 0 ? data[0] : 0;
    Circuit c;
    c.push = (pick & 1) ? -1 : 1;
    // Short strokes keep a sound run at milliseconds.
    c.stroke = (pick & 2) ? 0.005 : 0.01;
    FillCircuit(d, c, 1 + ((pick >> 2) & 3));
    if (pick & 16)
        AddSpeedControllers(d, 0.5);
    const char stem[sizeof d.sys_p.WriteFileName] = "fuzz_tolm1";
    auto *block = reinterpret_cast<unsigned char *>(&d);
    for (size_t at = 1; at + 10 <= size; at += 10) {
        uint16_t offset;
        std::memcpy(&offset, data + at, 2);
        const size_t to = offset % (sizeof(TTolm1Data) - 8);
        std::memcpy(block + to, data + at + 2, 8);
    }
    // The trend file stays in the folder with a name of its own.
    std::memcpy(d.sys_p.WriteFileName, stem, sizeof stem);
    object->Simulation();
    return 0;
}
