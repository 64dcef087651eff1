#include "services/live/quellonLive.h"
#include "services/tests/ServiceTestEnvironment.h"
#include <gtest/gtest.h>

namespace
{
    class LiveLoginTest : public testing::Test
    {
    protected:
        ServiceTestEnvironment environment;
        LocalHttpServer server { PublisherServerScript(), { "http", environment.Folder().Path() } };

        void SetUp() override
        {
            QuellonVel::Destory();
            ServiceTestEnvironment::UseServer(quellonCircle::kPortal,
                                              "http://127.0.0.1:" + std::to_string(server.Port()));
            quellonLive::SetinitWithGID("21119", "19", "4");
            quellonLive::SetVerificationWithUUID("U-1", "6.1.0", "x86_64");
        }
        void Check(const std::string& reply)
        {
            std::ofstream(environment.Folder() / "login.txt") << reply;
            quellonLive::CheckLogin();
            quellon::GetServiceRunLoop().RunUntil([] { return !QuelLonVelUrlConnection::shared().IsChecking(); }, 10);
        }
    };

    TEST_F(LiveLoginTest, ReplyOfFourFieldsLogsInAndAShortOneLogsOut)
    {
        Check("hero|abcdef1234|/main/home|secret|extra");
        EXPECT_TRUE(quellonLive::IsLogined());
        EXPECT_EQ(quellonLive::getID().value_or(""), "hero");
        EXPECT_EQ(quellonLive::getPassWord().value_or(""), "secret");
        EXPECT_EQ(QuellonVel::shared().getLoginStartupUrl().value_or(""), "/main/home");
        // The password is in the keychain, not among the preferences.
        EXPECT_EQ(ServiceTestEnvironment::ReadFile(host::GetStandardUserDefaults().GetPath()).find("secret"),
                  std::string::npos);
        // Four characters or more that are no four fields leave the state.
        Check("oops, no fields");
        EXPECT_TRUE(quellonLive::IsLogined());
        Check("a|b");
        EXPECT_FALSE(quellonLive::IsLogined());
        EXPECT_EQ(quellonLive::getID().value_or("none"), "");

        const std::string request = ServiceTestEnvironment::ReadFile(environment.Folder() / "requests.log");
        EXPECT_NE(request.find("\"path\": \"/phone_login/check.php\""), std::string::npos);
        EXPECT_NE(request.find("\"body\": \"phone_string="), std::string::npos);
    }

    TEST_F(LiveLoginTest, NoServerLeavesTheLoginAsItWas)
    {
        QuellonVel::shared().setLoginString("hero", "pw", "abcdef", "/home");
        ServiceTestEnvironment::UseServer(quellonCircle::kPortal, "http://127.0.0.1:1");
        quellonLive::CheckLogin();
        quellon::GetServiceRunLoop().RunUntil([] { return !QuelLonVelUrlConnection::shared().IsChecking(); }, 10);
        EXPECT_TRUE(quellonLive::IsLogined());
    }

    TEST_F(LiveLoginTest, PhoneStringsAndTheLoginThreshold)
    {
        EXPECT_EQ(QuellonVel::shared().ShortPhoneString(), "||0||U-1||en-US||1.0.3");
        EXPECT_EQ(QuellonVel::shared().LongPhoneString(), "||0||U-1||21119||19||4||x86_64||6.1.0||||en-US||||1.0.3");
        const std::string scrambled = QuellonVel::EncryptString("||0||U-1||en-US||1.0.3");
        EXPECT_EQ(QuellonVel::shared().getConnectHeader(), "phone_string=" + scrambled);
        // Scrambled twice in Base64, the markers standing for their letters in between.
        std::string inner = quellon::Base64Decode(scrambled).value_or("");
        for (const auto& [marker, letter] : { std::pair { '*', 'q' }, { '!', 'Z' }, { '~', 'm' }, { '^', 'E' } })
            for (char& c : inner)
                if (c == marker)
                    c = letter;
        EXPECT_EQ(quellon::Base64Decode(inner).value_or(""), "||0||U-1||en-US||1.0.3");
        QuellonVel::shared().setLoginStringwithStr("12345");
        EXPECT_FALSE(quellonLive::IsLogined());
        QuellonVel::shared().setLoginStringwithStr("123456");
        EXPECT_TRUE(quellonLive::IsLogined());
        // The button exists once the portal is initialised.
        quellonLive::ShowButton(true);
        EXPECT_FALSE(QuellonVel::shared().IsButtonShown());
        quellonLive::InitWithAppType(1, 360, 0);
        quellonLive::ShowButton(false);
        EXPECT_FALSE(QuellonVel::shared().IsButtonShown());
        quellonLive::ShowButton(true);
        EXPECT_TRUE(QuellonVel::shared().IsButtonShown());
    }
}
