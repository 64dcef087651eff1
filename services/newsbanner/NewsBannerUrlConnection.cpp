#include "services/newsbanner/NewsBannerUrlConnection.h"
#include "Runtime/Utilities/Console.h"
#include "services/newsbanner/NewsBannerStore.h"
#include "services/newsbanner/NewsBannerVel.h"
#include "services/quellonCircle/PublisherStore.h"
#include "services/quellonCircle/ServiceHttp.h"
#include "services/quellonCircle/quellonCircle.h"
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

namespace
{
    std::unique_ptr<NewsBannerUrlConnection>& SharedConnection()
    {
        static std::unique_ptr<NewsBannerUrlConnection> instance;
        return instance;
    }
    unsigned s_ConnectionGeneration = 0;

    std::string TextOf(const nlohmann::json& object, const char* key)
    {
        auto found = object.find(key);
        return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
    }
}

NewsBannerUrlConnection& NewsBannerUrlConnection::shared()
{
    if (!SharedConnection())
    {
        SharedConnection() = std::make_unique<NewsBannerUrlConnection>();
        SharedConnection()->m_Generation = ++s_ConnectionGeneration;
    }
    return *SharedConnection();
}

void NewsBannerUrlConnection::destroyBannerUrlConnection() { SharedConnection().reset(); }

std::string NewsBannerUrlConnection::makeInitalizeParam() const
{
    const NewsBannerVel* manager = NewsBannerVel::shared();
    if (manager == nullptr)
        return std::string();
    const NewsBannerVel& m = *manager;
    const std::string text = "APP_ID=" + m.appID + "&APP_VER=" + m.appVersion + "&UUID=" + m.uuid + "&MCC=" + m.mcc +
                             "&MNC=" + m.mnc + "&PLATFORM_TYPE=" + m.platform + "&PHONE_MODEL=" + m.model +
                             "&IMPRESSION=" + m.impression + "&P_NUMBER=0&UDID=" + m.udid +
                             "&TYPE=1&DEVICE_TYPE=" + m.DeviceType + "&RESOLUTION=" + m.resolution +
                             "&LANGUAGE=" + m.language + "&LIB_VERSION=" + quellonCircle::getVersion();
    PrintVerboseConsole("initParam : %s\n", text.c_str());
    return text;
}

std::string NewsBannerUrlConnection::makeRequestDataParam() const
{
    const NewsBannerVel* manager = NewsBannerVel::shared();
    if (manager == nullptr)
        return std::string();
    const NewsBannerVel& m = *manager;
    return "APP_ID=" + m.appID + "&APP_VER=" + m.appVersion + "&UUID=" + m.uuid + "&MCC=" + m.mcc + "&MNC=" + m.mnc +
           "&PLATFORM_TYPE=" + m.platform + "&PHONE_MODEL=" + m.model + "&LANGUAGE=" + m.language +
           "&RESOLUTION=" + m.resolution + "&P_NEMBER=0&UDID=" + m.udid + "&DEVICE_TYPE=" + m.DeviceType +
           "&LIB_VERSION=" + quellonCircle::getVersion();
}

std::string NewsBannerUrlConnection::makeClickLogParam() const
{
    const NewsBannerVel* manager = NewsBannerVel::shared();
    if (manager == nullptr)
        return std::string();
    const NewsBannerVel& m = *manager;
    return "APP_ID=" + m.appID + "&UUID=" + m.uuid + "&MCC=" + m.mcc + "&MNC=" + m.mnc +
           "&PLATFORM_TYPE=" + m.platform + "&PHONE_MODEL=" + m.model + "&LANGUAGE=" + m.language +
           "&RESOLUTION=" + m.resolution + "&P_NEMBER=0&UDID=" + m.udid + "&TYPE=2&DEVICE_TYPE=" + m.DeviceType +
           "&LIB_VERSION=" + quellonCircle::getVersion();
}

void NewsBannerUrlConnection::initalizeConnection()
{
    Send(quellonCircle::ServerAddress(quellonCircle::kBannerInit), makeInitalizeParam());
}

void NewsBannerUrlConnection::requestDataConnection()
{
    Send(quellonCircle::ServerAddress(quellonCircle::kBannerData), makeRequestDataParam());
}

void NewsBannerUrlConnection::Send(const std::string& url, const std::string& parameters)
{
    const unsigned generation = m_Generation;
    quellon::SendHttpRequest(url, &parameters, news::kDocumentLimit, [generation](const quellon::HttpReply& reply) {
        // A failed connection does nothing: the pending report goes out at the next start.
        if (reply.failed || !SharedConnection() || SharedConnection()->m_Generation != generation)
            return;
        SharedConnection()->connectionDidFinishLoading(reply.body);
    });
}

void NewsBannerUrlConnection::connectionDidFinishLoading(const std::string& body)
{
    const nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
    quellon::Remove("totalImpressions");
    NewsBannerVel* manager = NewsBannerVel::shared();
    if (!reply.is_object() || manager == nullptr)
        return;
    auto update = reply.find("IS_UPDATE");
    if (update == reply.end())
    {
        PrintVerboseConsole("SetNewsData!!\n");
        quellon::SaveString("QnNewsData", body);
        manager->SetNewsData(body);
        return;
    }
    PrintVerboseConsole("Recive Update : %s\n", update->dump().c_str());
    const int value = NewsIntegerValue(*update);
    if (value == 1 || value == 2)
    {
        const std::string title = TextOf(reply, "NAME"), description = TextOf(reply, "DESCRIPTION"),
                          target = TextOf(reply, "TARGET_URL");
        if (value == 1)
            manager->makeCloseViewWithTitle(title, description, target);
        else
            manager->makeUpdateViewWithTitle(title, description, target);
        return;
    }
    if (value != 0)
        return;
    std::optional<std::string> stored = quellon::LoadString("QnNewsLastUpdate");
    auto stampValue = reply.find("LAST_UPDATE");
    const std::string stamp = std::to_string(stampValue != reply.end() ? NewsIntegerValue(*stampValue) : 0);
    const std::optional<std::string> savedVersion = quellon::LoadString("SavedVersion");
    if (savedVersion && *savedVersion != quellonCircle::getOsVersion())
        stored = "0";
    if (!stored || *stored != stamp)
    {
        manager->SavedLastUpdate = stamp;
        requestDataConnection();
        return;
    }
    manager->SavedLastUpdate = *stored;
    if (const std::optional<std::string> document = quellon::LoadString("QnNewsData"))
        manager->SetNewsData(*document);
}
