/*
 * Checks the SHA-1 and SHA-256 helpers against known digests in lower-case hex, from the empty
 * message up to one of a million bytes. The SHA-256 table goes through both the memory and the
 * file variant, so the two must agree on each message.
 */
#include "Runtime/Utilities/HashFunctions.h"
#include <gtest/gtest.h>
#include "Runtime/TestSupport/TemporaryFolder.h"
#include <cstring>

TEST(HashFunctions, SHA1MatchesTheFipsVectors)
{
    struct Case
    {
        // A std::string and not a char pointer, because one message holds a zero byte and its
        // length has to come from size().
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

TEST(HashFunctions, SHA256OfBytesAndOfFilesMatchesTheFipsVectors)
{
    struct Case
    {
        std::string message;
        const char* digest;
    };
    const Case cases[] = {
        { "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
        { "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
        { "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
          "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1" },
        // Longer than one read of the file variant, so its pieces join up.
        { std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0" },
    };
    TemporaryFolder folder;
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.digest, SHA256ToHexString(c.message.data(), c.message.size())) << c.message.substr(0, 20);
        EXPECT_EQ(c.digest, SHA256FileToHexString(folder.WriteFile("message", c.message))) << c.message.substr(0, 20);
    }
    // A missing file gives an empty string, which differs from the result for an empty file, the
    // digest starting e3b0c442.
    EXPECT_EQ("", SHA256FileToHexString(folder / "missing"));
}
