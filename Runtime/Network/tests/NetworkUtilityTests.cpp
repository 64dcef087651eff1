#include "Runtime/Network/NetworkUtility.h"
#include "NetworkWireOracle.h"
#include <arpa/inet.h>
#include <cstring>
#include <gtest/gtest.h>

TEST(NetworkUtilityTests, ChecksumOfRFC1071sWorkedExample)
{
    // RFC 1071, section 3: the words 0001 f203 f4f5 f6f7 sum to ddf2, whose complement is 220d.
    const uint8_t bytes[] = { 0x00, 0x01, 0xf2, 0x03, 0xf4, 0xf5, 0xf6, 0xf7 };
    uint16_t checksum = InternetChecksum(bytes, sizeof(bytes));
    uint8_t stored[2];
    std::memcpy(stored, &checksum, 2);
    EXPECT_EQ(stored[0], 0x22);
    EXPECT_EQ(stored[1], 0x0d);

    // A message with its checksum in place sums to zero; an odd length counts a zero byte after it.
    uint8_t message[9] = { 8, 0, 0, 0, 0, 0, 0, 0, 'X' };
    checksum = InternetChecksum(message, sizeof(message));
    std::memcpy(message + 2, &checksum, 2);
    EXPECT_EQ(InternetChecksum(message, sizeof(message)), 0);
}

TEST(NetworkUtilityTests, PublicAddressesFollowTheBlocks)
{
    for (const OracleAddress& address : kOracleAddresses)
    {
        in_addr binary {};
        ASSERT_EQ(inet_pton(AF_INET, address.text, &binary), 1);
        EXPECT_EQ(IsPublicAddress(binary.s_addr), address.isPublic) << address.text;
    }
}

TEST(NetworkUtilityTests, LocalAddressesLeaveOutLoopback)
{
    char addresses[kMaxLocalAddresses][kLocalAddressLength];
    const int count = GetLocalAddresses(addresses);
    ASSERT_GE(count, 0);
    ASSERT_LE(count, kMaxLocalAddresses);
    bool anyPublic = false;
    for (int i = 0; i < count; ++i)
    {
        in_addr binary {};
        ASSERT_EQ(inet_pton(AF_INET, addresses[i], &binary), 1) << addresses[i];
        EXPECT_STRNE(addresses[i], "127.0.0.1");
        anyPublic |= IsPublicAddress(binary.s_addr);
    }
    EXPECT_EQ(HasPublicAddress(), anyPublic);
}
