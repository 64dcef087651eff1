#include "services/profiling/QNCPIConnect.h"
#include "services/tests/ServiceTestEnvironment.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>

namespace
{
    TEST(CpiTracking, CipherOfWholeBlocksPaddedWithSpaces)
    {
        const std::string key = quellon::Md5Text("com.quellon.vekra.free"), iv = quellon::Md5Text("1700000000000");
        const std::string text(32, 'x');
        const std::optional<std::string> cipher = QNCPIConnect::strToAse128withKey(key, iv, text);
        ASSERT_TRUE(cipher);
        EXPECT_EQ(cipher->size(), 48u);
        EXPECT_EQ(QNCPIConnect::ase128ToStrwithKey(key, iv, *cipher).value_or(""), text + std::string(16, ' '));
        EXPECT_EQ(QNCPIConnect::strToAse128withKey(key, iv, "abc")->size(), 16u);
        EXPECT_EQ(quellon::Md5Text(""), "d41d8cd98f00b204e9800998ecf8427e");
        EXPECT_EQ(quellon::HexText(quellon::Bytes { 0x0A, 0xFF }), "0aff");
        EXPECT_EQ(quellon::HexBytes("0AfF"), (quellon::Bytes { 0x0A, 0xFF }));
        EXPECT_FALSE(QNCPIConnect::strToAse128withKey("00", iv, text).has_value());
    }

    TEST(CpiTracking, PlayTimeAddsUpAcrossLaunches)
    {
        ServiceTestEnvironment environment;
        QNCPIConnect::destroy();
        QNCPIConnect::resume();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        QNCPIConnect::suspend();
        const double first = quellon::LoadDouble("Qncpi_Item1");
        EXPECT_GE(first, 30.0);
        // A second suspension without a resume adds nothing.
        QNCPIConnect::suspend();
        EXPECT_EQ(quellon::LoadDouble("Qncpi_Item1"), first);
        // The next launch goes on from the stored time.
        host::ResetStandardUserDefaults();
        QNCPIConnect::destroy();
        QNCPIConnect::resume();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        QNCPIConnect::suspend();
        EXPECT_GE(quellon::LoadDouble("Qncpi_Item1"), first + 30.0);
        QNCPIConnect::destroy();
    }

    TEST(CpiTracking, RequestCarriesTheEncryptedParametersAndTheirKeyMaterial)
    {
        ServiceTestEnvironment environment;
        LocalHttpServer server { PublisherServerScript(), { "http", environment.Folder().Path() } };
        ServiceTestEnvironment::UseServer(quellonCircle::kTracking,
                                          "http://127.0.0.1:" + std::to_string(server.Port()) + "/cpi?param=");
        QNCPIConnect::destroy();
        QNCPIConnect::ConnectWithAppKey("738543935", "19", "21119", "4", "com.quellon.vekra.free");
        const double installed = quellon::LoadDouble("Qncpi_Item0");
        EXPECT_GT(installed, 1.6e12);
        const std::string log = environment.Folder() / "requests.log";
        ASSERT_TRUE(quellon::GetServiceRunLoop().RunUntil(
            [&] { return !ServiceTestEnvironment::ReadFile(log).empty() && quellon::GetPendingHttpRequests() == 0; },
            10));
        const nlohmann::json request = nlohmann::json::parse(ServiceTestEnvironment::ReadFile(log));
        const std::string path = request["path"];
        ASSERT_EQ(path.rfind("/cpi?param=", 0), 0u);
        const size_t k = path.find("&k=");
        ASSERT_NE(k, std::string::npos);
        const std::string material = path.substr(k + 3);
        const size_t bar = material.find("%7C") != std::string::npos ? material.find("%7C") : material.find('|');
        const std::string iv = material.substr(0, bar), key = material.substr(material.find_first_of("C|", bar) + 1);
        EXPECT_EQ(key, quellon::Md5Text("com.quellon.vekra.free"));
        const quellon::Bytes cipher = quellon::HexBytes(path.substr(11, k - 11));
        const std::optional<std::string> plain =
            QNCPIConnect::ase128ToStrwithKey(key, iv, std::string(cipher.begin(), cipher.end()));
        ASSERT_TRUE(plain);
        const nlohmann::json parameters = nlohmann::json::parse(*plain);
        EXPECT_EQ(parameters["command"], "CPI_CONNECT");
        EXPECT_EQ(parameters["connect"][0]["app_key"], "738543935");
        EXPECT_EQ(parameters["connect"][0]["carrier"], "00");
        EXPECT_EQ(parameters["connect"][0]["uuid"], quellonCircle::getUUID());
        // The installation's first request time stays.
        QNCPIConnect::ConnectWithAppKey("738543935", "19", "21119", "4", "com.quellon.vekra.free");
        EXPECT_EQ(quellon::LoadDouble("Qncpi_Item0"), installed);
        quellon::GetServiceRunLoop().RunUntil([] { return quellon::GetPendingHttpRequests() == 0; }, 10);
        QNCPIConnect::destroy();
    }
}
