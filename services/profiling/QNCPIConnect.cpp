#include "services/profiling/QNCPIConnect.h"
#include "Runtime/Utilities/Console.h"
#include "Platform/Host/CellularProvider.h"
#include "services/quellonCircle/PublisherCodecs.h"
#include "services/quellonCircle/PublisherStore.h"
#include "services/quellonCircle/ServiceHttp.h"
#include "services/quellonCircle/quellonCircle.h"
#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <net/if.h>
#include <nlohmann/json.hpp>

namespace
{
    std::unique_ptr<QNCPIConnect>& SharedConnect()
    {
        static std::unique_ptr<QNCPIConnect> instance;
        return instance;
    }

    std::string Number(double value)
    {
        char text[64];
        std::snprintf(text, sizeof(text), "%f", value);
        return text;
    }

    // The scheme and host of an address, without the long query a person's log has no use for.
    std::string ServerOf(const std::string& address)
    {
        const size_t host = address.find("://");
        const size_t path = address.find_first_of("/?", host == std::string::npos ? 0 : host + 3);
        return address.substr(0, path);
    }
}

QNCPIConnect& QNCPIConnect::shared()
{
    if (!SharedConnect())
    {
        SharedConnect() = std::make_unique<QNCPIConnect>();
        // A suspension before this launch's request adds to what earlier launches kept.
        SharedConnect()->play_time = quellon::LoadDouble("Qncpi_Item1");
    }
    return *SharedConnect();
}

void QNCPIConnect::destroy() { SharedConnect().reset(); }

void QNCPIConnect::ConnectWithAppKey(const std::string& appKey, const std::string& gameId, const std::string& saleCode,
                                     const std::string& marketCode, const std::string& packageName)
{
    shared().CPIConnetWithAppKey(appKey, gameId, saleCode, marketCode, packageName);
}

double QNCPIConnect::NowMilliseconds()
{
    using namespace std::chrono;
    return double(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

std::string QNCPIConnect::getMacAddress()
{
    // The link address of the interface the device calls "en0": here the first that is up and not
    // the loopback.
    if (if_nametoindex("en0") == 0)
    {
        for (const char* name : { "eth0", "enp0s3", "ens3", "wlan0" })
        {
            std::ifstream file(std::string("/sys/class/net/") + name + "/address");
            std::string address;
            if (file >> address && address.size() == 17)
            {
                for (char& c : address)
                    c = char(std::toupper(static_cast<unsigned char>(c)));
                PrintVerboseConsole("Mac Address: %s\n", address.c_str());
                return address;
            }
        }
        PrintVerboseConsole("Error: if_nametoindex failure\n");
        return "if_nametoindex failure";
    }
    std::ifstream file("/sys/class/net/en0/address");
    std::string address;
    if (!(file >> address))
        return "sysctl msgBuffer failure";
    for (char& c : address)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return address;
}

std::string QNCPIConnect::makeConnectParam() const
{
    const std::optional<host::CellularProvider>& carrier = host::GetCellularProvider();
    const std::string mcc = carrier && !carrier->mobileCountryCode.empty() ? carrier->mobileCountryCode : "0";
    const std::string mnc = carrier && !carrier->mobileNetworkCode.empty() ? carrier->mobileNetworkCode : "0";
    nlohmann::json connect = {
        { "uuid", quellonCircle::getUUID() },
        { "mdn", "0" },
        { "udid", "0" },
        { "macadd", getMacAddress() },
        { "carrier", mcc + mnc },
        { "os_version", quellonCircle::getOsVersion() },
        { "start_time", Number(start_time) },
        { "play_time", Number(play_time) },
        { "locale", quellonCircle::getLocaleIdentifier() },
        { "gmt", quellonCircle::getTimeZoneName() },
        { "model", quellonCircle::getPhoneModel().substr(0, 15) },
        { "package", appPackageName },
        { "gid", appGID },
        { "sale_code", saleCode },
        { "market_code", marketCode },
        { "app_key", appKey },
        { "app_version", quellon::ApplicationInfo::kBundleVersion },
    };
    const nlohmann::json parameters = { { "command", "CPI_CONNECT" },
                                        { "connect_version", "1.0.0" },
                                        { "connect", nlohmann::json::array({ connect }) } };
    return parameters.dump();
}

std::optional<std::string> QNCPIConnect::strToAse128withKey(const std::string& keyHex, const std::string& ivHex,
                                                            const std::string& text)
{
    std::string padded = text;
    padded.append(16 - padded.size() % 16, ' ');
    std::optional<quellon::Bytes> cipher =
        quellon::AesCbcEncrypt(quellon::HexBytes(keyHex), quellon::HexBytes(ivHex),
                               reinterpret_cast<const uint8_t*>(padded.data()), padded.size(), false);
    if (!cipher)
        return std::nullopt;
    return std::string(cipher->begin(), cipher->end());
}

std::optional<std::string> QNCPIConnect::ase128ToStrwithKey(const std::string& keyHex, const std::string& ivHex,
                                                            const std::string& cipher)
{
    std::optional<quellon::Bytes> plain =
        quellon::AesCbcDecrypt(quellon::HexBytes(keyHex), quellon::HexBytes(ivHex),
                               reinterpret_cast<const uint8_t*>(cipher.data()), cipher.size(), false);
    if (!plain)
        return std::nullopt;
    return std::string(plain->begin(), plain->end());
}

std::optional<std::string> QNCPIConnect::RequestAddress(const std::string& parameters, const std::string& ivText,
                                                        const std::string& keyText)
{
    const std::optional<std::string> cipher = strToAse128withKey(keyText, ivText, parameters);
    if (!cipher)
        return std::nullopt;
    return quellon::EscapeUrl(quellonCircle::ServerAddress(quellonCircle::kTracking) +
                              quellon::HexText(reinterpret_cast<const uint8_t*>(cipher->data()), cipher->size()) +
                              "&k=" + ivText + "|" + keyText);
}

void QNCPIConnect::CPIConnetWithAppKey(const std::string& key, const std::string& gameId, const std::string& sale,
                                       const std::string& market, const std::string& packageName)
{
    appKey = key;
    appGID = gameId;
    saleCode = sale;
    marketCode = market;
    appPackageName = packageName;
    const std::string parameters = makeConnectParam();
    const double now = NowMilliseconds();
    char timeText[64];
    std::snprintf(timeText, sizeof(timeText), "%.0f", now);
    playing_time = now;
    play_time = quellon::LoadDouble("Qncpi_Item1");
    if (quellon::LoadDouble("Qncpi_Item0") == 0)
        quellon::SaveDouble("Qncpi_Item0", now);
    start_time = quellon::LoadDouble("Qncpi_Item0");
    const std::optional<std::string> address =
        RequestAddress(parameters, quellon::Md5Text(timeText), quellon::Md5Text(appPackageName));
    if (!address)
        return;
    PrintVerboseConsole("url :%s\n", address->c_str());
    const std::string server = ServerOf(*address);
    quellon::SendHttpRequest(*address, nullptr, 64 * 1024, [server](const quellon::HttpReply& reply) {
        // Offline, or the publisher's server away, the game plays on: a player's log need not hear
        // of it at every start.
        if (reply.failed)
            PrintVerboseConsole("The install tracking server %s does not answer: %s\n", server.c_str(),
                                reply.error.c_str());
        else
            PrintVerboseConsole("reciveData: %s\n", reply.body.c_str());
    });
}

void QNCPIConnect::CPI_resume()
{
    playing_time = NowMilliseconds();
    PrintVerboseConsole("playing_time :  %f\n", playing_time);
}

void QNCPIConnect::CPI_suspend()
{
    if (playing_time == 0)
        return;
    const double period = NowMilliseconds() - playing_time;
    playing_time = 0;
    play_time += period;
    quellon::SaveDouble("Qncpi_Item1", play_time);
    PrintVerboseConsole("last_play_time :  %f\nplay_time :  %f\n", period, play_time);
}
