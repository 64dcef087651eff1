#include "Platform/Host/FoundationValue.h"
#include "services/profiling/PushHandler.h"
#include "services/tests/ServiceTestEnvironment.h"
#include <filesystem>
#include <gtest/gtest.h>

namespace
{
    quellon::Bytes Token()
    {
        quellon::Bytes token(32);
        for (size_t i = 0; i < token.size(); ++i)
            token[i] = uint8_t(0xA0 + i);
        return token;
    }

    std::vector<uint8_t> Packet(int gameId, int appType)
    {
        uint8_t packet[PushHandler::kPacketLength];
        EXPECT_TRUE(PushHandler::BuildTokenPacket(packet, gameId, appType, Token()));
        return std::vector<uint8_t>(packet, packet + sizeof(packet));
    }

    std::string Field(const std::vector<uint8_t>& packet, size_t offset, size_t width)
    {
        return std::string(reinterpret_cast<const char*>(packet.data() + offset),
                           strnlen(reinterpret_cast<const char*>(packet.data() + offset), width));
    }

    TEST(PushPacket, LayoutOfTheTokenPacket)
    {
        ServiceTestEnvironment environment;
        const std::vector<uint8_t> packet = Packet(21119, 19);
        const std::vector<uint8_t> head = { 0xFF, 0x2D, 0x01, 0x00, 0x5A, 0x1B, 0x03, 0x00, 0x80, 0x00 };
        EXPECT_EQ(std::vector<uint8_t>(packet.begin(), packet.begin() + 10), head);
        EXPECT_EQ(Field(packet, 10, 128), quellonCircle::getDeviceUUID());
        const std::vector<std::pair<size_t, int>> widths = {
            { 138, 100 }, { 240, 16 }, { 258, 10 }, { 270, 10 }, { 290, 10 }
        };
        for (const auto& [offset, width] : widths)
            EXPECT_EQ(packet[offset] | packet[offset + 1] << 8, width) << offset;
        const std::string token = Field(packet, 140, 100);
        EXPECT_EQ(token.size(), 71u);
        EXPECT_EQ(token.substr(0, 18), "a0a1a2a3 a4a5a6a7 ");
        EXPECT_EQ(Field(packet, 242, 16), quellonCircle::getPhoneModel().substr(0, 15));
        EXPECT_EQ(Field(packet, 272, 10), "1.0.0");
        const std::vector<uint8_t> numbers = { 0x7F, 0x52, 0x00, 0x00, 0x13, 0x00, 0x00, 0x00 };
        EXPECT_EQ(std::vector<uint8_t>(packet.begin() + 282, packet.begin() + 290), numbers);
        EXPECT_EQ(Field(packet, 292, 10), "en-US");
        uint8_t none[PushHandler::kPacketLength];
        EXPECT_FALSE(PushHandler::BuildTokenPacket(none, 1, 1, {}));
    }

    TEST(PushPacket, OffsetFromGmtInWholeHours)
    {
        ServiceTestEnvironment environment;
        const std::pair<const char*, std::pair<uint8_t, uint8_t>> zones[] = { { "EST5", { 0xFB, 0xFF } },
                                                                              { "Asia/Seoul", { 0x09, 0x00 } },
                                                                              { "Asia/Kolkata", { 0x05, 0x00 } },
                                                                              { "UTC", { 0x00, 0x00 } } };
        for (const auto& [zone, bytes] : zones)
        {
            ScopedEnvironment tz("TZ", zone);
            tzset();
            const std::vector<uint8_t> packet = Packet(1, 1);
            EXPECT_EQ(packet[302], bytes.first) << zone;
            EXPECT_EQ(packet[303], bytes.second) << zone;
        }
        tzset();
    }

    class PushExchangeTest : public testing::Test
    {
    protected:
        ServiceTestEnvironment environment;
        LocalHttpServer server { PublisherServerScript(), { "tcp", environment.Folder().Path(), "304", "8", "3" } };

        void Deliver()
        {
            PushHandler::destroy();
            ServiceTestEnvironment::UseServer(quellonCircle::kPushLive, "127.0.0.1:" + std::to_string(server.Port()));
            quellonCircle::sendDeviceToken(Token(), 21119, 19);
            quellon::GetServiceRunLoop().RunUntil([] { return !PushHandler::shared().IsDelivering(); }, 10);
        }
        bool Sent(int n) const
        {
            return std::filesystem::exists(environment.Folder() / ("packet-" + std::to_string(n) + ".bin"));
        }
    };

    TEST_F(PushExchangeTest, ATokenGoesOutOnceForEachLanguage)
    {
        Deliver();
        ASSERT_TRUE(Sent(0));
        const std::string sent = ServiceTestEnvironment::ReadFile(environment.Folder() / "packet-0.bin");
        EXPECT_EQ(std::vector<uint8_t>(sent.begin(), sent.end()), Packet(21119, 19));
        EXPECT_EQ(quellon::LoadString("DEVICE_TOKEN").value_or(""), quellon::HexText(Token()));
        EXPECT_EQ(quellon::LoadString("DEVICE_TOKEN_LANGUAGE").value_or(""), "en-US");

        Deliver();
        EXPECT_FALSE(Sent(1));

        ScopedEnvironment korean("LANGUAGE", "ko-KR");
        Deliver();
        EXPECT_TRUE(Sent(1));
        EXPECT_EQ(quellon::LoadString("DEVICE_TOKEN_LANGUAGE").value_or(""), "ko-KR");
    }

    TEST(RemoteNotification, ForegroundShowsTheAlertAndBackgroundOnlyOpensTheTarget)
    {
        ServiceTestEnvironment environment;
        using host::FoundationValue;
        FoundationValue payload = FoundationValue::Dictionary();
        FoundationValue aps = FoundationValue::Dictionary();
        FoundationValue alert = FoundationValue::Dictionary();
        alert.Set("title", FoundationValue::String("ignored"));
        aps.Set("alert", alert);
        payload.Set("aps", aps);
        payload.Set("TARGETURL", FoundationValue::String("https://example.org/event"));
        PushHandler::shared().receiveRemoteNotification(payload, "Morvask", false);
        EXPECT_TRUE(quellon::GetShownAlerts().empty());
        EXPECT_EQ(environment.Opened(1), (std::vector<std::string> { "https://example.org/event" }));
        PushHandler::shared().receiveRemoteNotification(payload, "Morvask", true);
        ASSERT_EQ(quellon::GetShownAlerts().size(), 1u);
        EXPECT_EQ(quellon::GetShownAlerts()[0].title, "Morvask");
        EXPECT_EQ(quellon::GetShownAlerts()[0].message, "");
    }
}
