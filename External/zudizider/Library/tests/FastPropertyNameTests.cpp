/*
 * Checks how shader property names become integer handles and back. The tests share the
 * process-wide name table, and the numbers they expect hold only because the fixture empties it
 * around each test, so a new test needs the fixture too. The first test goes from name to index,
 * the second from handle to name, and the third fills the table.
 */
#include "External/zudizider/Library/FastPropertyName.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <gtest/gtest.h>
#include <string>

using namespace ZudiziDer;

namespace
{
    class FastPropertyNames : public ::testing::Test
    {
    protected:
        void SetUp() override { CleanupFastPropertyNames(); }
        void TearDown() override { CleanupFastPropertyNames(); }
    };

    TEST_F(FastPropertyNames, OrdinaryNamesAreNumberedInOrderAndBuiltinsCarryTheirClass)
    {
        // The top two bits give the class and the rest the position within it: 0x40000000 | 48 is
        // built-in vector 48, while ordinary names have both bits clear. Built-ins use up no
        // ordinary number, so _Color gets 1 although _Time was asked for before it. _maintex gets
        // its own number because case counts.
        struct
        {
            const char* name;
            int index;
        } cases[] = {
            { "_MainTex", 0 },
            { "_Time", 0x40000000 | 48 },
            { "_Color", 1 },
            { "glstate_light2_position", 0x40000000 | 6 },
            { "_World2Shadow1", static_cast<int>(0x80000000u | 3) },
            { "ziruz_World2Shadow0", static_cast<int>(0x80000000u | 2) },
            { "white", static_cast<int>(0xC0000000u) },
            { "ziruz_RandomRotation16", static_cast<int>(0xC0000000u | 13) },
            { "_MainTex", 0 },
            { "_maintex", 2 },
        };
        for (const auto& c : cases)
            EXPECT_EQ(c.index, GetPropertyNameIndex(c.name)) << c.name;
    }

    TEST_F(FastPropertyNames, NamesOfHandles)
    {
        FastPropertyName handle;
        EXPECT_STREQ("<noninit>", handle.GetName());
        handle.Init("_Cutoff");
        EXPECT_STREQ("_Cutoff", handle.GetName());
        EXPECT_FALSE(handle.IsBuiltin());
        handle.Init("glstate_light0_diffuse");
        EXPECT_TRUE(handle.IsBuiltinVector());
        EXPECT_STREQ("ziruz_LightColor0", handle.GetName()); // an alias reads as its entry's name
        handle.Init("grey");
        EXPECT_TRUE(handle.IsBuiltinTexture());
        EXPECT_EQ(4, handle.BuiltinIndex());
        EXPECT_STREQ("grey", handle.GetName());
        handle.Init("_Projector");
        EXPECT_TRUE(handle.IsBuiltinMatrix());
        EXPECT_STREQ("_Projector", handle.GetName());
        // Only _Cutoff was added to the emptied table, so ordinary numbers from 1 up are free
        // here.
        handle.index = 1234; // no name has it
        EXPECT_STREQ("<noninit>", handle.GetName());
        handle.index = 0x40000000 | 500; // outside the device's vectors
        EXPECT_STREQ("<noninit>", handle.GetName());
    }

    TEST_F(FastPropertyNames, FullRegistryRefusesNewNames)
    {
        for (int i = 0; i < FastPropertyName::kMaxOrdinaryNames; ++i)
            ASSERT_EQ(i, GetPropertyNameIndex(("_P" + std::to_string(i)).c_str()));
        // Capture starts after the fill, so the single expected message is the refusal; the two
        // look-ups after it must log nothing.
        LogCapture log;
        EXPECT_EQ(-1, GetPropertyNameIndex("_OneTooMany"));
        EXPECT_EQ(0x40000000 | 48, GetPropertyNameIndex("_Time")); // built-ins still resolve
        EXPECT_EQ(5, GetPropertyNameIndex("_P5"));
        ASSERT_EQ(1u, log.Count());
        EXPECT_EQ("Too many shader property names (65536), '_OneTooMany' is not registered", log.Entries()[0].message);
        EXPECT_EQ("External/zudizider/Library/properties", log.Entries()[0].file);
    }
}
