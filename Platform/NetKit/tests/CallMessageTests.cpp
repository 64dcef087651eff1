/*
 * Checks that WriteCall lays a call out as an exact byte sequence, that ParseCall reads it back as
 * a view of the same buffer, and that names outside 1 to 255 bytes are refused.
 */
#include "Platform/NetKit/CallMessage.h"
#include <gtest/gtest.h>

using namespace netkit;

TEST(CallMessageTests, WritesItsByteLayoutAndReadsItBack)
{
    const uint8_t payload[] = { 0xAB, 0xE0 };
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteCall(bytes, "Hit", 0x0102030405060708ull, payload, 11));
    // The second byte is 1 when a timestamp follows and 0 without one. The payload takes (11 + 7)
    // / 8 = 2 bytes.
    EXPECT_EQ(bytes,
              (std::vector<uint8_t> { 11, 1, 1, 2, 3, 4, 5, 6, 7, 8, 3, 'H', 'i', 't', 0, 0, 0, 11, 0xAB, 0xE0 }));
    std::optional<CallView> call = ParseCall(bytes.data(), bytes.size());
    ASSERT_TRUE(call);
    EXPECT_EQ(call->name, "Hit");
    EXPECT_EQ(call->timestamp, 0x0102030405060708ull);
    EXPECT_EQ(call->payloadBits, 11u);
    // The header takes 1 + 1 + 8 + 1 + 3 + 4 = 18 bytes; the view points into the vector, so it
    // must not outlive it.
    EXPECT_EQ(call->payload, bytes.data() + 18);

    ASSERT_TRUE(WriteCall(bytes, "a", std::nullopt, nullptr, 0));
    EXPECT_EQ(bytes, (std::vector<uint8_t> { 11, 0, 1, 'a', 0, 0, 0, 0 }));
    call = ParseCall(bytes.data(), bytes.size());
    ASSERT_TRUE(call);
    EXPECT_FALSE(call->timestamp);
    EXPECT_EQ(call->payloadBits, 0u);

    EXPECT_FALSE(WriteCall(bytes, "", std::nullopt, nullptr, 0));
    EXPECT_FALSE(WriteCall(bytes, std::string(256, 'n'), std::nullopt, nullptr, 0));
    EXPECT_TRUE(WriteCall(bytes, std::string(255, 'n'), std::nullopt, nullptr, 0));
}
