/*
 * Checks quellonCircle's helpers from outside: stored addresses, sealed buffers, the device
 * identifier, local pushes, the carrier test and the review page. Each test gets its own
 * ServiceTestEnvironment, so settings, keychain and scheduled pushes start afresh and no test
 * relies on another having run. Expected values are written out as literals or worked out from the
 * input size, not taken from the code under test.
 */
#include "services/tests/ServiceTestEnvironment.h"
#include <gtest/gtest.h>
#include <regex>

namespace
{
    // The environment is a member, so it is set up before each test body and torn down after it.
    class QuellonCircleTest : public testing::Test
    {
    protected:
        ServiceTestEnvironment environment;
    };

    TEST_F(QuellonCircleTest, StoredAddressesResolveToTheirHosts)
    {
        // Round trips: what MakeStoredAddress writes, calcUrl must read back unchanged, with or
        // without a port, with a query, and down to a single character.
        for (const char* host :
             { "127.0.0.1", "127.0.0.1:26380", "http://127.0.0.1:8080/banner/init?x=1&y=2", "profile-qa.example", "a" })
            EXPECT_EQ(quellonCircle::calcUrl(quellonCircle::MakeStoredAddress(host)), host) << host;
        EXPECT_EQ(quellonCircle::calcUrl(""), "");
        // The built-in texts name the loopback servers.
        EXPECT_EQ(quellonCircle::ServerAddress(quellonCircle::kAwcProfileLive), "127.0.0.1");
        EXPECT_EQ(quellonCircle::ServerAddress(quellonCircle::kBannerInit), "http://127.0.0.1:26390/banner/init");
        EXPECT_EQ(quellonCircle::ServerAddress(quellonCircle::kTracking), "http://127.0.0.1:26391/cpi/connect?param=");
        // A setting replaces the built-in text.
        ServiceTestEnvironment::UseServer(quellonCircle::kPushLive, "127.0.0.1:4000");
        EXPECT_EQ(quellonCircle::ServerAddress(quellonCircle::kPushLive), "127.0.0.1:4000");
    }

    TEST_F(QuellonCircleTest, AddressResolutionRefusesWhatIsNoStoredText)
    {
        // The limit lies between these two: 2047 bytes are taken, 2048 are refused.
        EXPECT_FALSE(quellonCircle::setConfig(quellon::Bytes(2048, 1)).has_value());
        EXPECT_TRUE(quellonCircle::setConfig(quellon::Bytes(2047, 1)).has_value());
        // "z" is no hexadecimal digit, so the text resolves to an empty address.
        EXPECT_EQ(quellonCircle::calcUrl("zz12"), "");
        // Both letter cases count, and an odd digit at the end is dropped: 0A, fF, and the lone 1
        // is left out.
        EXPECT_EQ(quellonCircle::strToHex("0AfF1"), (quellon::Bytes { 0x0A, 0xFF }));
        // Three characters do not make a whole group of four; the next case has its padding in the
        // middle.
        EXPECT_FALSE(quellon::Base64Decode("QQ=").has_value());
        EXPECT_FALSE(quellon::Base64Decode("Q=Q=").has_value());
        EXPECT_EQ(quellon::Base64Decode("QUI=").value_or(""), "AB");
        // The port in the text wins over the default, which fills in only when the text has none.
        EXPECT_EQ(quellonCircle::HostAndPort("127.0.0.1:4000", 26380), std::make_pair(std::string("127.0.0.1"), 4000));
        EXPECT_EQ(quellonCircle::HostAndPort("127.0.0.1", 26380), std::make_pair(std::string("127.0.0.1"), 26380));
    }

    // A key source that ignores the parameter it is given and returns a key of the wanted length,
    // so the tests can ask for lengths that are refused.
    quellonCircle::CryptKey KeyOf(size_t length)
    {
        return [length](const uint8_t*, size_t) { return std::optional(quellon::Bytes(length, 0x5A)); };
    }

    TEST_F(QuellonCircleTest, SealedBuffersOpenToWhatWasSealed)
    {
        const uint8_t parameter[3] = { 1, 2, 3 };
        // Sizes on both sides of the 16-byte block, where the padding changes the number of
        // blocks.
        for (size_t n : { 0, 1, 15, 16, 17, 100 })
        {
            std::vector<uint8_t> plain(n);
            for (size_t i = 0; i < n; ++i)
                plain[i] = uint8_t(i * 7);
            uint8_t sealed[256], opened[256];
            const size_t length =
                quellonCircle::encrypt(plain.data(), n, sealed, sizeof(sealed), KeyOf(16), parameter, 3);
            // The padding adds at least one byte, and one more block comes on top: 0 and 15 bytes
            // seal to 32, 16 bytes to 48, and 100 bytes to 128.
            EXPECT_EQ(length, 16 * ((n + 16) / 16 + 1)) << n;
            ASSERT_EQ(quellonCircle::decrypt(sealed, length, opened, sizeof(opened), KeyOf(16), parameter, 3), n);
            EXPECT_EQ(std::vector<uint8_t>(opened, opened + n), plain);
        }
    }

    TEST_F(QuellonCircleTest, SealingFailsWithZeroAndNeverWritesAPartialOpening)
    {
        const uint8_t parameter[1] = { 9 };
        const uint8_t plain[20] = { 1 };
        uint8_t sealed[64], opened[64];
        // One length with no key bytes at all and one just above the 32 that work below.
        for (size_t bad : { 0, 33 })
        {
            EXPECT_EQ(quellonCircle::encrypt(plain, 20, sealed, sizeof(sealed), KeyOf(bad), parameter, 1), 0u) << bad;
            EXPECT_EQ(quellonCircle::decrypt(sealed, 48, opened, sizeof(opened), KeyOf(bad), parameter, 1), 0u) << bad;
        }
        EXPECT_EQ(quellonCircle::encrypt(plain, 20, sealed, sizeof(sealed), nullptr, parameter, 1), 0u);
        // A null parameter of length 0 is refused even with a usable key.
        EXPECT_EQ(quellonCircle::encrypt(plain, 20, sealed, sizeof(sealed), KeyOf(32), nullptr, 0), 0u);
        // 20 bytes need 48 sealed, so room for 47 is one byte short.
        EXPECT_EQ(quellonCircle::encrypt(plain, 20, sealed, 47, KeyOf(32), parameter, 1), 0u);

        const size_t length = quellonCircle::encrypt(plain, 20, sealed, sizeof(sealed), KeyOf(32), parameter, 1);
        ASSERT_EQ(length, 48u);
        // 47 bytes are not a whole number of 16-byte blocks.
        EXPECT_EQ(quellonCircle::decrypt(sealed, 47, opened, sizeof(opened), KeyOf(32), parameter, 1), 0u);
        // A marker that no failed opening may overwrite; the flipped bit below makes this one
        // fail.
        std::fill(std::begin(opened), std::end(opened), 0xEE);
        sealed[5] ^= 1;
        EXPECT_EQ(quellonCircle::decrypt(sealed, length, opened, sizeof(opened), KeyOf(32), parameter, 1), 0u);
        EXPECT_EQ(opened[0], 0xEE);
    }

    TEST_F(QuellonCircleTest, DeviceIdentifierIsMadeOnceAndKeptOwnerOnly)
    {
        const std::string first = quellonCircle::getUUID();
        EXPECT_TRUE(
            std::regex_match(first, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}")));
        // The second call must read the kept identifier instead of making a new one.
        EXPECT_EQ(quellonCircle::getUUID(), first);
        EXPECT_NE(quellonCircle::getAppUUID("another"), first);
        struct stat info
        {
        };
        ASSERT_EQ(stat(quellon::GetKeychainPath().c_str(), &info), 0);
        // Read and write for the owner, nothing for the group or others.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(quellon::ReadKeychainItem("_tagQuellonId", "_tagQuellonGames").value_or(""), first);
    }

    TEST_F(QuellonCircleTest, DeviceIdentifierWithoutAnAccessGroupStops)
    {
        // Clears the access group that the environment's constructor set, which getUUID insists
        // on.
        quellonCircle::ResetSettings();
        EXPECT_DEATH(quellonCircle::getUUID(), "KeychainGroup != nil");
    }

    TEST_F(QuellonCircleTest, LocalPushesAreCancelledByTheirIdentifier)
    {
        // Two pushes share the identifier "daily", so one cancel has to remove both and leave
        // "weekly".
        quellonCircle::registerLocalPushAfter("첫 번째 알림", 0, "daily");
        quellonCircle::registerLocalPushAfter("second", 60, "daily");
        quellonCircle::registerLocalPushAfter("third", 60, "weekly");
        const std::vector<host::LocalNotification>& scheduled = host::GetLocalNotificationCenter().GetScheduled();
        ASSERT_EQ(scheduled.size(), 3u);
        EXPECT_EQ(scheduled[0].alertBody.value_or(""), "첫 번째 알림");
        EXPECT_EQ(scheduled[0].alertAction.value_or(""), "Play");
        EXPECT_EQ(scheduled[0].applicationIconBadgeNumber, 1);
        // A delay of 0 is due at once; the 2 seconds allow for the time the test itself takes.
        EXPECT_NEAR(*scheduled[0].fireDate, host::LocalNotificationCenter::SystemClock(), 2.0);
        // An identifier that nothing was scheduled under removes nothing.
        quellonCircle::deleteLocalPush("monthly");
        EXPECT_EQ(host::GetLocalNotificationCenter().GetScheduled().size(), 3u);
        quellonCircle::deleteLocalPush("daily");
        ASSERT_EQ(host::GetLocalNotificationCenter().GetScheduled().size(), 1u);
        EXPECT_EQ(host::GetLocalNotificationCenter().GetScheduled()[0].alertBody.value_or(""), "third");
        quellonCircle::deleteAllLocalPush();
        EXPECT_TRUE(host::GetLocalNotificationCenter().GetScheduled().empty());
    }

    TEST_F(QuellonCircleTest, AsiaClientsByTheirCarrierCountry)
    {
        // The environment starts with no carrier, which counts as outside Asia.
        EXPECT_FALSE(quellonCircle::isAsiaClient());
        const std::pair<const char*, bool> cases[] = {
            { "450", true }, { "440", true }, { "466", true }, { "262", false }, { "310", false }
        };
        for (const auto& [country, asia] : cases)
        {
            // The network code stays the same throughout, so only the country code can change the
            // answer.
            host::SetCellularProvider(host::CellularProvider { country, "05" });
            EXPECT_EQ(quellonCircle::isAsiaClient(), asia) << country;
        }
    }

    TEST_F(QuellonCircleTest, ReviewPageNamesTheApplication)
    {
        quellonCircle::openReview("123456789");
        // Waits until one address has been written, since the opener runs on its own thread.
        const std::vector<std::string> opened = environment.Opened(1);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], "http://127.0.0.1:26393/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+"
                             "Software&id=123456789");
    }
}
