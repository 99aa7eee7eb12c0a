/*
 * Pins the memory layout of TSirqData: a new object must be zero in every byte, and the result
 * fields and total size must stay at fixed byte positions.
 */
#include "SIRQView.h"

#include "SirqValue.h"

#include <gtest/gtest.h>

using sirqtest::V;

#include <cstring>

TEST(SirqLayout, CreatedObjectIsZeroFilledAndFreed)
{
    SiRQView *view = CreateSirq();
    ASSERT_NE(view, nullptr);
    const auto *bytes = reinterpret_cast<const unsigned char *>(&view->Data);
    size_t nonZero = 0;
    for (size_t i = 0; i < sizeof(TSirqData); ++i)
        nonZero += bytes[i] != 0;
    EXPECT_EQ(nonZero, 0u);
    FreeSirq(view);
    // Null must be accepted; no expectation follows, so only a crash would show a failure.
    FreeSirq(nullptr);
}

TEST(SirqLayout, ResultOffsetsSeenByTheProgram)
{
    // Offsets of the per-cylinder results as the program reads them, slot 3.
    const size_t base = offsetof(TSirqData, C) + 3 * sizeof(TSirqCylinder);
    // Slot 0 offsets from the start of TSirqData, in the same order as actual. With a stride of
    // 1116 bytes, RES_STROKETIME of slot 3 lies at 960 + 3348 = 4308.
    const size_t expected[] = {960, 968, 976, 984, 992, 1000, 1016, 1024, 1008, 1032, 1072};
    const size_t actual[] = {
        offsetof(TSirqCylinder, RES_STROKETIME), offsetof(TSirqCylinder, RES_PISTONSTIME),
        offsetof(TSirqCylinder, RES_90OUTTIME),  offsetof(TSirqCylinder, RES_AVESPEED),
        offsetof(TSirqCylinder, RES_MAXSPEED),   offsetof(TSirqCylinder, RES_ENDSPEED),
        offsetof(TSirqCylinder, RES_MAXACCEL),   offsetof(TSirqCylinder, RES_MAXPRESS),
        offsetof(TSirqCylinder, RES_ENDPRESS),   offsetof(TSirqCylinder, RES_OUFUKUAIR),
        offsetof(TSirqCylinder, RES_SYOYOUAIR)};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(base + actual[i], expected[i] + 3 * 1116) << i;
    // Catches size changes in members behind the checked fields.
    EXPECT_EQ(sizeof(TSirqData), 579668u);
}
