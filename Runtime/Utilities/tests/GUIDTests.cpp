/*
 * Pins the text form of a GUID and checks that 64 freshly created ones give distinct strings of 32
 * characters.
 */
#include "Runtime/Utilities/GUID.h"
#include <gtest/gtest.h>
#include <set>

TEST(GUID, TextWritesEachWordLeastSignificantDigitFirst)
{
    // Eight digits per word, lowest nibble first: 0xA0B0C0D1 comes out as 1d0c0b0a.
    GUID guid = { { 0x12345678, 0x0, 0xFFFFFFFF, 0xA0B0C0D1 } };
    EXPECT_EQ("87654321"
              "00000000"
              "ffffffff"
              "1d0c0b0a",
              GUIDToString(guid));
}

TEST(GUID, CreatedGUIDsDiffer)
{
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i)
    {
        GUID guid = {};
        CreateGUID(guid);
        std::string text = GUIDToString(guid);
        EXPECT_EQ(32u, text.size());
        EXPECT_TRUE(seen.insert(text).second) << text;
    }
}
