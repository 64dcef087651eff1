#include "Runtime/Utilities/HashFunctions.h"
#include <gtest/gtest.h>
#include <cstring>

TEST(HashFunctions, SHA1MatchesTheFipsVectors)
{
    struct Case
    {
        std::string message;
        const char* digest;
    };
    const Case cases[] = {
        { "abc", "a9993e364706816aba3e25717850c26c9cd0d89d" },
        { "", "da39a3ee5e6b4b0d3255bfef95601890afd80709" },
        { "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1" },
        { std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f" },
        { std::string("\0\xff", 2), "aa3e5dcdd77b153f2e59bd0d8794fde33cb4e486" }, // bytes, not text
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.digest, SHA1ToHexString(c.message.data(), c.message.size())) << c.message.substr(0, 20);
}
