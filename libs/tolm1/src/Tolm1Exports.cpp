// Exports of the library: creation and release of the calculation object,
// and, in the measuring build only, the step totals of the process.
#include "CTOLMView.h"

#include <atomic>
#include <new>

#ifdef TOLM1_STEP_TOTALS
namespace tolm1 {

namespace {
// Added once a call; objects may run on several threads at once.
struct TTotals {
    std::atomic<int64_t> runs[2]{}, steps[2]{}, floorSteps[2]{};
    std::atomic<int64_t> afterStrokeEnd{0}, floorAfterStrokeEnd{0};
};
TTotals totals;
} // namespace

void AddStepTotals(bool output, const CTOLMView::TStepCounts &c)
{
    const int k = output ? 1 : 0;
    constexpr auto relaxed = std::memory_order_relaxed;
    totals.runs[k].fetch_add(1, relaxed);
    totals.steps[k].fetch_add(c.steps, relaxed);
    totals.floorSteps[k].fetch_add(c.floor, relaxed);
    totals.afterStrokeEnd.fetch_add(c.afterStrokeEnd, relaxed);
    totals.floorAfterStrokeEnd.fetch_add(c.floorAfterStrokeEnd, relaxed);
}

} // namespace tolm1
#endif

extern "C" TOLM1_EXPORT CTOLMView1 *CreateTolm(void)
{
    return new (std::nothrow) tolm1::CTOLMView();
}

extern "C" TOLM1_EXPORT void FreeTolm(CTOLMView1 *obj)
{
    delete static_cast<tolm1::CTOLMView *>(obj);
}

#ifdef TOLM1_STEP_TOTALS
extern "C" TOLM1_EXPORT void Tolm1StepTotals(TTolm1StepTotals *out)
{
    if (!out)
        return;
    const auto &t = tolm1::totals;
    for (int k = 0; k < 2; ++k) {
        out->runs[k] = t.runs[k].load(std::memory_order_relaxed);
        out->steps[k] = t.steps[k].load(std::memory_order_relaxed);
        out->floorSteps[k] = t.floorSteps[k].load(std::memory_order_relaxed);
    }
    out->afterStrokeEnd = t.afterStrokeEnd.load(std::memory_order_relaxed);
    out->floorAfterStrokeEnd = t.floorAfterStrokeEnd.load(std::memory_order_relaxed);
}
#endif
