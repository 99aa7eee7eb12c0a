#include "UVeklibTolm1.h"

#include <gtest/gtest.h>

#include <cstring>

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
