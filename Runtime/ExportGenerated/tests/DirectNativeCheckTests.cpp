#include "Runtime/ExportGenerated/DirectNativeCheck.h"
#include <cstdint>
#include <gtest/gtest.h>

namespace
{
    struct Value
    {
        float x, y;
    };

    bool Reads(const Value*, Value*, float) { return true; }
    MonoBoolean Answers(int32_t) { return 1; }
    void Takes(bool) {}
}

// A hand-written native passes when it takes what its line says, the way the runtime passes it,
// and fails on any other type, count or result.
TEST(DirectNativeCheckTests, AcceptsTheRuntimesConventionAndRefusesEveryOtherSignature)
{
    EXPECT_TRUE((IsDirectNative<bool(Value*, Value*, float)>(&Reads)));
    EXPECT_TRUE((IsDirectNative<bool(int32_t)>(&Answers)));
    EXPECT_TRUE((IsDirectNative<void(bool)>(&Takes)));

    EXPECT_FALSE((IsDirectNative<bool(Value*, Value*, int32_t)>(&Reads)));
    EXPECT_FALSE((IsDirectNative<bool(Value*, Value*)>(&Reads)));
    EXPECT_FALSE((IsDirectNative<bool(Value*, Value*, float, float)>(&Reads)));
    EXPECT_FALSE((IsDirectNative<int32_t(Value*, Value*, float)>(&Reads)));
    EXPECT_FALSE((IsDirectNative<bool(Value, Value*, float)>(&Reads)));
    // What the managed side writes through must not arrive as a pointer to const.
    EXPECT_FALSE((IsDirectNative<bool(Value*, const Value*, float)>(&Reads)));
    EXPECT_FALSE((IsDirectNative<bool(int64_t)>(&Answers)));
    EXPECT_FALSE((IsDirectNative<void(int32_t)>(&Takes)));
}
