#include "services/profiling/QnProfile.h"
#include "services/profiling/Socket.h"
#include "services/tests/ServiceTestEnvironment.h"
#include <arpa/inet.h>
#include <filesystem>
#include <optional>
#include "Platform/Host/NotificationCenter.h"
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <gtest/gtest.h>

namespace
{
    int UnusedPort()
    {
        const int probe = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        bind(probe, reinterpret_cast<sockaddr*>(&address), size);
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
        close(probe);
        return ntohs(address.sin_port);
    }

    const std::string kBundle = quellon::ApplicationInfo::kBundleIdentifier;

    class ProfilePacketTest : public testing::Test
    {
    protected:
        ServiceTestEnvironment environment;

        std::vector<uint8_t> Packet(int gameId, int appType)
        {
            uint8_t packet[Socket::kPacketLength];
            Socket::BuildProfilePacket(packet, gameId, appType);
            return std::vector<uint8_t>(packet, packet + sizeof(packet));
        }
        static std::string Field(const std::vector<uint8_t>& packet, size_t offset, size_t width)
        {
            return std::string(reinterpret_cast<const char*>(packet.data() + offset),
                               strnlen(reinterpret_cast<const char*>(packet.data() + offset), width));
        }
    };

    TEST_F(ProfilePacketTest, LayoutOfTheReport)
    {
        host::SetCellularProvider(host::CellularProvider { "450", "05" });
        const std::vector<uint8_t> packet = Packet(21119, 19);
        const std::vector<uint8_t> head = { 0x4E, 0x01, 0x14, 0x01, 0x7F, 0x52, 0x00, 0x00 };
        EXPECT_EQ(std::vector<uint8_t>(packet.begin(), packet.begin() + 8), head);
        EXPECT_EQ(packet[8], '0');
        EXPECT_EQ(Field(packet, 72, 64), quellonCircle::getDeviceUUID());
        EXPECT_EQ(packet[136], '0');
        EXPECT_EQ(packet[200], 4);
        EXPECT_EQ(packet[201], 19);
        EXPECT_EQ(Field(packet, 202, 10), "1.0.0");
        EXPECT_EQ(Field(packet, 212, 30), quellonCircle::getPhoneModel().substr(0, 29));
        EXPECT_EQ(packet[252], 0);
        EXPECT_EQ(Field(packet, 253, 10), "en-US");
        EXPECT_EQ(packet[263], 0);
        EXPECT_EQ(Field(packet, 264, 10), "en_US");
        EXPECT_EQ(Field(packet, 274, 20), "45005");
        EXPECT_EQ(Field(packet, 294, 20), quellonCircle::getTimeZoneName());
        for (size_t i = 314; i < 334; ++i)
            EXPECT_EQ(packet[i], 0) << i;
        // Every text ends with a zero inside its field.
        for (const auto& [offset, width] : { std::pair { 8, 64 }, { 72, 64 }, { 202, 10 }, { 212, 30 }, { 274, 20 } })
            EXPECT_EQ(packet[size_t(offset + width - 1)], 0) << offset;
    }

    TEST_F(ProfilePacketTest, LinePlatformWithoutSimAndConsent)
    {
        quellonCircle::SetLinePlatform(true);
        quellon::SaveInt(kBundle + "_TermsAccept", 1);
        const std::vector<uint8_t> packet = Packet(7, 19);
        EXPECT_EQ(packet[201], 36);
        EXPECT_EQ(packet[252], 0);
        EXPECT_EQ(packet[263], 1);
        for (size_t i = 274; i < 294; ++i)
            EXPECT_EQ(packet[i], 0) << i;
    }

    TEST(ProfileTextFields, OnlyAsciiThatFitsWithItsZero)
    {
        uint8_t field[6];
        const std::pair<const char*, const char*> cases[] = {
            { "abcde", "abcde" }, { "abcdef", "" }, { "", "" }, { "\xED\x95\x9C", "" }
        };
        for (const auto& [text, expected] : cases)
        {
            std::memset(field, 0xAA, sizeof(field));
            quellon::PutTextField(field, sizeof(field), text);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(field),
                                  strnlen(reinterpret_cast<const char*>(field), 6)),
                      expected);
            EXPECT_EQ(field[5], 0);
        }
    }

    class ProfileExchangeTest : public ProfilePacketTest
    {
    protected:
        // The profile server, which answers the 334-byte packet with 6 bytes in two pieces.
        LocalHttpServer server { PublisherServerScript(), { "tcp", environment.Folder().Path(), "334", "6", "2" } };

        std::string PacketFile(int n) const { return environment.Folder() / ("packet-" + std::to_string(n) + ".bin"); }
        bool WaitForReport()
        {
            return quellon::GetServiceRunLoop().RunUntil([] { return quellon::LoadInt(kBundle + "_FirstRun") == 1; },
                                                         10);
        }
    };

    TEST_F(ProfileExchangeTest, FirstRunReportsAndAnUnchangedDeviceDoesNot)
    {
        ASSERT_EQ(Socket::sendProfileDataWithHost("127.0.0.1", server.Port(), 21119, 19), 0);
        ASSERT_TRUE(WaitForReport());
        const std::string sent = ServiceTestEnvironment::ReadFile(PacketFile(0));
        const std::vector<uint8_t> expected = Packet(21119, 19);
        EXPECT_EQ(std::vector<uint8_t>(sent.begin(), sent.end()), expected);
        EXPECT_EQ(quellon::LoadString(kBundle + "_AppVersion").value_or(""), "1.0.0");
        EXPECT_EQ(quellon::LoadString(kBundle + "_DeviceStatus").value_or(""), "STATUS");

        EXPECT_EQ(Socket::sendProfileDataWithHost("127.0.0.1", server.Port(), 21119, 19), 0);
        quellon::GetServiceRunLoop().RunUntil([] { return false; }, 0.2);
        EXPECT_FALSE(std::filesystem::exists(PacketFile(1)));

        // A stored version of another build reports again.
        quellon::SaveString(kBundle + "_AppVersion", "0.9.0");
        quellon::SaveInt(kBundle + "_FirstRun", 0);
        quellon::SaveString(kBundle + "_DeviceStatus", "STATUS");
        ASSERT_EQ(Socket::sendProfileDataWithHost("127.0.0.1", server.Port(), 21119, 19), 0);
        ASSERT_TRUE(WaitForReport());
        EXPECT_TRUE(std::filesystem::exists(PacketFile(1)));
    }

    TEST_F(ProfileExchangeTest, RefusedConnectionStoresNothing)
    {
        // A port nothing listens on: the report stays due.
        Socket::sendProfileDataWithHost("127.0.0.1", UnusedPort(), 21119, 19);
        quellon::GetServiceRunLoop().RunUntil([] { return false; }, 0.3);
        EXPECT_EQ(quellon::LoadInt(kBundle + "_FirstRun"), 0);
    }

    // An exchange that fails is discarded, whether it learns of the failure (a reply cut short) or
    // only its time limit ends it (a server that never answers; a refusal the stream alone may hear).
    TEST_F(ProfileExchangeTest, AFailedExchangeIsDiscardedAndTheReportStaysDue)
    {
        enum Ending
        {
            kAtOnce,
            kAtItsTimeLimit,
            kEitherWay
        };
        struct Case
        {
            const char* what;
            std::vector<std::string> server; // none: a port nothing listens on
            Ending ending;
        };
        const Case cases[] = {
            { "a reply cut short", { "tcp", environment.Folder().Path(), "334", "3" }, kAtOnce },
            { "no reply", { "tcp", environment.Folder().Path(), "400", "6" }, kAtItsTimeLimit },
            { "refused", {}, kEitherWay },
        };
        quellon::ServiceRunLoop& loop = quellon::GetServiceRunLoop();
        const auto ended = [] { return Socket::GetExchangeCount() == 0; };
        // The exchanges other tests left reach their time limit first.
        loop.AdvanceClock(Socket::kTimeLimitSeconds);
        ASSERT_TRUE(loop.RunUntil(ended, 1));
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            std::optional<LocalHttpServer> peer;
            if (!c.server.empty())
                peer.emplace(PublisherServerScript(), c.server);
            Socket::sendProfileDataWithHost("127.0.0.1", peer ? peer->Port() : UnusedPort(), 21119, 19);
            if (c.ending == kAtOnce)
            {
                EXPECT_TRUE(loop.RunUntil(ended, 10));
            }
            else if (c.ending == kAtItsTimeLimit)
            {
                EXPECT_FALSE(loop.RunUntil(ended, 0.5));
            }
            loop.AdvanceClock(Socket::kTimeLimitSeconds);
            EXPECT_TRUE(loop.RunUntil(ended, 1));
            EXPECT_EQ(quellon::LoadInt(kBundle + "_FirstRun"), 0);
        }
        // An exchange that does not fail still reports, and goes too.
        ASSERT_EQ(Socket::sendProfileDataWithHost("127.0.0.1", server.Port(), 21119, 19), 0);
        ASSERT_TRUE(WaitForReport());
        EXPECT_TRUE(loop.RunUntil(ended, 1));
    }

    TEST_F(ProfileExchangeTest, ConsentAreaWaitsForBothTicksThenReportsTheConsent)
    {
        ServiceTestEnvironment::UseServer(quellonCircle::kAwcProfileLive, "127.0.0.1:" + std::to_string(server.Port()));
        host::SetCellularProvider(host::CellularProvider { "450", "05" });
        std::vector<std::string> posted;
        for (const char* name : { "QNTERMS_TERMS_SHOW", "QNTERMS_TERMS_PASS", "QNTERMS_ACCEPT_CLICK" })
            host::GetNotificationCenter().AddObserver(name, [&posted, name] { posted.push_back(name); });
        EXPECT_EQ(quellonCircle::SendProfileDataWithHostType(0, 21119, 19, true), -1);
        QnProfile& profile = QnProfile::shared();
        EXPECT_TRUE(profile.IsViewShown());
        profile.Terms_BTClick();
        profile.ACCPET_BTClick();
        EXPECT_EQ(quellon::GetShownAlerts().size(), 1u);
        EXPECT_TRUE(profile.IsViewShown());
        profile.Info_BTClick();
        EXPECT_TRUE(profile.IsAcceptEnabled());
        profile.Terms_BTClick();
        EXPECT_FALSE(profile.IsAcceptEnabled());
        profile.Terms_BTClick();
        profile.ACCPET_BTClick();
        EXPECT_FALSE(profile.IsViewShown());
        ASSERT_TRUE(WaitForReport());
        const std::string sent = ServiceTestEnvironment::ReadFile(PacketFile(0));
        ASSERT_EQ(sent.size(), 334u);
        EXPECT_EQ(sent[263], 1);
        EXPECT_EQ(posted, (std::vector<std::string> { "QNTERMS_TERMS_SHOW", "QNTERMS_ACCEPT_CLICK" }));
        // Consent given: the next report passes straight on.
        EXPECT_EQ(quellonCircle::SendProfileDataWithHostType(0, 21119, 19, true), 0);
        EXPECT_EQ(posted.back(), "QNTERMS_TERMS_PASS");
        for (const char* name : { "QNTERMS_TERMS_SHOW", "QNTERMS_TERMS_PASS", "QNTERMS_ACCEPT_CLICK" })
            host::GetNotificationCenter().RemoveObservers(name);
    }

    TEST_F(ProfileExchangeTest, LinePlatformUsesTheAwcServerWhateverTheHostType)
    {
        ServiceTestEnvironment::UseServer(quellonCircle::kAwcProfileLive, "127.0.0.1:" + std::to_string(server.Port()));
        ServiceTestEnvironment::UseServer(quellonCircle::kIdcProfileLive, "127.0.0.1:1");
        quellonCircle::SetLinePlatform(true);
        EXPECT_EQ(quellonCircle::SendProfileDataWithHostType(1, 21119, 19, false), 0);
        ASSERT_TRUE(WaitForReport());
        EXPECT_EQ(uint8_t(ServiceTestEnvironment::ReadFile(PacketFile(0))[201]), 36);
    }

    TEST(ConsentArea, ByCarrierCountryElseByLanguage)
    {
        ServiceTestEnvironment environment;
        EXPECT_FALSE(QnProfile::CheckKoreaArea());
        {
            ScopedEnvironment korean("LANGUAGE", "ko");
            EXPECT_TRUE(QnProfile::CheckKoreaArea());
            host::SetCellularProvider(host::CellularProvider { "440", "10" });
            EXPECT_FALSE(QnProfile::CheckKoreaArea());
        }
        host::SetCellularProvider(host::CellularProvider { "450", "05" });
        EXPECT_TRUE(QnProfile::CheckKoreaArea());
    }
}

namespace
{
    TEST(ConsentView, LayoutByOrientationDeviceAndScreenHeight)
    {
        const QnProfile::Layout phone = QnProfile::TermsLayout(true, false, false);
        EXPECT_EQ(phone.text2.x, 250);
        EXPECT_EQ(phone.text2.width, 220);
        EXPECT_EQ(phone.accept.x, 240 - 61.5f);
        EXPECT_EQ(phone.accept.y, 287.5f - 16.25f);
        const QnProfile::Layout tall = QnProfile::TermsLayout(true, false, true);
        EXPECT_EQ(tall.titleBar.width, 568);
        EXPECT_EQ(tall.text2.x, 294);
        const QnProfile::Layout tablet = QnProfile::TermsLayout(false, true, false);
        EXPECT_EQ(tablet.tick2.y, 866);
        EXPECT_EQ(tablet.accept.width, 246);
        EXPECT_EQ(QnProfile::TermsLayout(false, false, false).tick2.y, 393);
        // Each piece of the two documents, side by side on a landscape tablet and one under the other
        // on a tall phone.
        const QnProfile::Layout wide = QnProfile::TermsLayout(true, true, false);
        const QnProfile::Layout portrait = QnProfile::TermsLayout(false, false, true);
        struct Case
        {
            QnProfile::Rect got, expected;
        };
        const Case cases[] = {
            { wide.logo, { 20, 0, 207, 76 } },         { wide.heading1, { 20, 96, 165, 28 } },
            { wide.text1, { 20, 136, 472, 430 } },     { wide.tick1, { 20, 576, 156, 44 } },
            { wide.heading2, { 532, 96, 263, 28 } },   { wide.tick2, { 532, 576, 156, 44 } },
            { portrait.tick1, { 10, 243, 78, 22 } },   { portrait.heading2, { 10, 278, 131.5f, 14 } },
            { portrait.text2, { 10, 298, 300, 170 } }, { portrait.accept, { 98.5f, 515.25f, 123, 32.5f } },
        };
        for (const Case& c : cases)
        {
            EXPECT_EQ(c.got.x, c.expected.x);
            EXPECT_EQ(c.got.y, c.expected.y);
            EXPECT_EQ(c.got.width, c.expected.width);
            EXPECT_EQ(c.got.height, c.expected.height);
        }
    }
}

namespace
{
    TEST(ConsentView, ADocumentShowsItsTextWithoutItsMarkup)
    {
        const std::pair<const char*, const char*> kCases[] = {
            { "<html><head><meta charset=\"utf-8\"><title>Terms</title></head><body><h4>Terms</h4>\n<p>One\n  "
              "two</p></body></html>",
              "Terms\nOne two\n" },
            { "<p>Fish &amp; chips &lt;b&gt; &quot;a&quot; &#39;b&#39;</p>", "Fish & chips <b> \"a\" 'b'\n" },
            { "first<br>second<BR/>third<br />", "first\nsecond\nthird\n" },
            { "<style>p { color: red }</style><script>x < 1</script>  shown  ", "shown\n" },
            { "<div>a</div><div>b</div><hr>c<header>d</header>", "a\nb\ncd\n" },
            { "text <unclosed", "text\n" },
            { "", "" },
        };
        for (const auto& [page, text] : kCases)
            EXPECT_EQ(QnProfile::DocumentText(page), text) << page;
    }
}
