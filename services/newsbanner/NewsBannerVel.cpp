#include "services/newsbanner/NewsBannerVel.h"
#include "Runtime/Utilities/Console.h"
#include "Platform/Host/CellularProvider.h"
#include "Platform/Host/DeviceInfo.h"
#include "Platform/Host/MainScreen.h"
#include "Platform/Host/NotificationCenter.h"
#include "services/quellonCircle/InterfaceOrientation.h"
#include "services/newsbanner/NewsBannerStore.h"
#include "services/newsbanner/NewsBannerUrlConnection.h"
#include "services/quellonCircle/PublisherStore.h"
#include "services/quellonCircle/quellonCircle.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace
{
    std::unique_ptr<NewsBannerVel>& SharedManager()
    {
        // Never destroyed as the process ends: the manager's destructor reaches the connections' and
        // the notification centre's statics, which may be gone by then.
        static std::unique_ptr<NewsBannerVel>& instance = *new std::unique_ptr<NewsBannerVel>;
        return instance;
    }

    std::vector<std::string> Split(const std::string& text, char separator)
    {
        std::vector<std::string> parts;
        size_t start = 0;
        for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
            parts.push_back(text.substr(start, at - start));
        if (start < text.size())
            parts.push_back(text.substr(start));
        return parts;
    }
}

bool NewsBannerVel::connectedToNetwork() { return host::GetInternetReachability() != host::kNotReachable; }

NewsBannerVel* NewsBannerVel::shared()
{
    if (!SharedManager() && connectedToNetwork())
        SharedManager().reset(new NewsBannerVel());
    return SharedManager().get();
}

void NewsBannerVel::destroy() { SharedManager().reset(); }

NewsBannerVel* NewsBannerVel::existing() { return SharedManager().get(); }

NewsBannerVel::NewsBannerVel()
    : m_RotateObserver(host::GetNotificationCenter().AddObserver(quellon::kViewDidRotate, [this] { DidRotate(); }))
{
}

void NewsBannerVel::DidRotate()
{
    const host::MainScreen& screen = host::GetMainScreen();
    for (auto& [id, slot] : NewsAdressIdList)
        slot->Orient(screen.width, screen.height, quellon::IsInterfaceLandscape());
}

NewsBannerVel::~NewsBannerVel()
{
    host::GetNotificationCenter().RemoveObserver(m_RotateObserver);
    NewsBannerUrlConnection::destroyBannerUrlConnection();
    NewsImageURLConnection::destroy();
}

void NewsBannerVel::CreateNewsBannerWithGameID(const std::string& gameId, const std::string& version, int direction)
{
    if (NewsBannerVel* manager = shared())
        manager->CreateNewsBannerControllerWithGameID(gameId, version, direction);
}

void NewsBannerVel::CreateNewsBannerControllerWithGameID(const std::string& gameId, const std::string& version,
                                                         int direction)
{
    // The player's frame serves as the key window.
    IsSuperViewFlag = true;
    ImageLoadedFlag = JsonLoadedFlag = m_ReadyPosted = false;
    pushResponseCode = "0";
    appID = gameId;
    appVersion = version;
    uuid = quellonCircle::getUUID();
    udid = "0";
    const std::optional<host::CellularProvider>& carrier = host::GetCellularProvider();
    mcc = carrier && !carrier->mobileCountryCode.empty() ? carrier->mobileCountryCode : "0";
    mnc = carrier && !carrier->mobileNetworkCode.empty() ? carrier->mobileNetworkCode : "0";
    model = quellonCircle::getPhoneModel();
    platform = "2";
    DeviceType = quellonCircle::IsIPad() ? "2" : "1";
    impression = quellon::LoadString("totalImpressions").value_or("0");
    const std::optional<std::string> preferred = quellonCircle::getCurrentLanguage();
    language = preferred ? *preferred + "-" + quellonCircle::getCountryCode() : quellonCircle::getLanguageCode();
    DrawDirection = direction;
    // The application is declared landscape (code 1); the screen's pixels, larger side first.
    const host::MainScreen& screen = host::GetMainScreen();
    const int larger = int(std::max(screen.width, screen.height) * screen.scale);
    const int smaller = int(std::min(screen.width, screen.height) * screen.scale);
    resolution = "1|" + std::to_string(larger) + "|" + std::to_string(smaller);
}

void NewsBannerVel::addNewsBannerAddressWithId(int id, int type, int direction)
{
    const host::MainScreen& screen = host::GetMainScreen();
    const std::string key = std::to_string(id);
    if (NewsAdressIdList.count(key) != 0 && currentNewsBanner == NewsAdressIdList[key].get())
    {
        currentNewsBanner = nullptr;
        currentBannerId.reset();
    }
    NewsAdressIdList[key] = std::make_unique<NewsBannerVelController>(id, type, direction, screen.width, screen.height,
                                                                      quellon::IsInterfaceLandscape());
    newsAdressIds.push_back(key);
}

void NewsBannerVel::InitializeConnectBannerServer() { NewsBannerUrlConnection::shared().initalizeConnection(); }

void NewsBannerVel::SetNewsData(const std::string& document)
{
    const std::optional<std::string> previous = quellon::LoadString("imageBannerIds");
    const nlohmann::json data = nlohmann::json::parse(document, nullptr, false);
    if (!data.is_object())
        return;
    if (previous)
        savedImageBannerIds = Split(*previous, '|');
    auto slots = data.find("BANNER_ADDR_ID");
    if (slots == data.end() || !slots->is_array())
        return;
    // The records of the last document stay until the slots have the new ones.
    std::vector<std::unique_ptr<newsBannerAddress>> records;
    std::string imageIds;
    for (const nlohmann::json& slotId : *slots)
    {
        if (!slotId.is_string())
            continue;
        const std::string id = slotId.get<std::string>();
        auto member = data.find(id);
        records.push_back(std::make_unique<newsBannerAddress>(id, member != data.end() ? *member : nlohmann::json()));
        if (member != data.end() && member->is_object())
        {
            auto type = member->find("BANNER_TYPE");
            auto banners = member->find("BANNERS");
            if (type != member->end() && type->is_string() && *type == "2" && banners != member->end() &&
                banners->is_array())
                for (const nlohmann::json& banner : *banners)
                    if (banner.is_object() && banner.contains("BANNER_ID") && banner["BANNER_ID"].is_string())
                        imageIds += banner["BANNER_ID"].get<std::string>() + "|";
        }
    }
    NewsImageURLConnection::setDelegate(this);
    NewsImageURLConnection::start();
    if (NewsImageURLConnection::shared().getTotalFiles() == 0)
        ImageLoadedFlag = true;
    quellon::SaveString("imageBannerIds", imageIds);
    const std::vector<std::string> kept = Split(imageIds, '|');
    for (const std::string& old : savedImageBannerIds)
        if (std::find(kept.begin(), kept.end(), old) == kept.end())
            news::RemoveImage(old);
    // Every slot lets go of the last document's records before they are freed: a slot the new
    // document leaves out has none.
    for (auto& [id, slot] : NewsAdressIdList)
        slot->setBannerAddressData(nullptr);
    for (const std::unique_ptr<newsBannerAddress>& record : records)
        if (auto slot = NewsAdressIdList.find(record->bannerAddressId); slot != NewsAdressIdList.end())
            slot->second->setBannerAddressData(record.get());
    m_Records = std::move(records);
    JsonLoadedFlag = true;
    if (ImageLoadedFlag)
        StoreStampWhenComplete();
    PostWhenReady();
}

void NewsBannerVel::PostWhenReady()
{
    if (!IsReady() || m_ReadyPosted)
        return;
    m_ReadyPosted = true;
    host::GetNotificationCenter().Post(kReadyNotification);
}

void NewsBannerVel::StoreStampWhenComplete()
{
    quellon::SaveString("QnNewsLastUpdate", SavedLastUpdate);
    quellon::SaveString("SavedVersion", quellonCircle::getOsVersion());
}

void NewsBannerVel::NewsImageURLDidFinishDownLoading()
{
    ImageLoadedFlag = true;
    if (JsonLoadedFlag)
        StoreStampWhenComplete();
    PostWhenReady();
}

void NewsBannerVel::NewsImageURLdidFailWithError(const std::string& error)
{
    std::printf("A news banner image was not fetched: %s\n", error.c_str());
    ImageLoadedFlag = true;
    PostWhenReady();
}

NewsBannerVelController* NewsBannerVel::GetSlot(const std::string& id)
{
    auto found = NewsAdressIdList.find(id);
    return found != NewsAdressIdList.end() ? found->second.get() : nullptr;
}

void NewsBannerVel::loadBannerWithId(const std::string& id)
{
    if (!IsReady())
        return;
    NewsBannerVelController* slot = GetSlot(id);
    if (currentNewsBanner != nullptr)
    {
        currentNewsBanner->RollingStop();
        if (currentNewsBanner == slot)
            return;
        currentNewsBanner->RedisplayStop();
    }
    currentBannerId = id;
    currentNewsBanner = slot;
    if (slot == nullptr || !slot->initBanner())
    {
        currentNewsBanner = nullptr;
        return;
    }
    // The key window stays upright; the slot turns to the interface.
    if (IsSuperViewFlag && quellon::GetInterfaceOrientation() == 4)
        slot->RotationView(3);
    else if (IsSuperViewFlag && quellon::GetInterfaceOrientation() == 3)
        slot->RotationView(1);
}

void NewsBannerVel::showBannerWithId(const std::string& id)
{
    if (IsReady() && currentNewsBanner != nullptr && currentBannerId == id)
        currentNewsBanner->showBanner();
}

void NewsBannerVel::hideBannerWithId(const std::string& id)
{
    if (IsReady() && currentNewsBanner != nullptr && currentBannerId == id)
        currentNewsBanner->hideBanner();
}

void NewsBannerVel::freeBannerWithId(const std::string& id)
{
    if (!IsReady())
        return;
    if (currentNewsBanner != nullptr)
        currentNewsBanner->RedisplayStop();
    currentNewsBanner = nullptr;
}

bool NewsBannerVel::existBannerWithId(const std::string& id) const
{
    auto found = NewsAdressIdList.find(id);
    return found != NewsAdressIdList.end() && found->second->existBanner();
}

void NewsBannerVel::makeImpression()
{
    if (quellon::Exists("totalImpressions") || newsAdressIds.empty())
        return;
    std::string report;
    for (const std::string& id : newsAdressIds)
    {
        NewsBannerVelController* slot = GetSlot(id);
        for (const std::unique_ptr<newsBannerAddress>& record : m_Records)
        {
            if (record->bannerAddressId != id || slot == nullptr || !slot->existBanner())
                continue;
            for (const std::string& bannerId : record->bannerIdStrings)
            {
                report += bannerId + ":" + std::to_string(quellon::LoadInt(bannerId + "ImpressionCount")) + "|";
                quellon::SaveInt(bannerId + "ImpressionCount", 0);
                if (auto banner = record->bannerIdArray.find(bannerId); banner != record->bannerIdArray.end())
                    banner->second.impressionCount = 0;
            }
        }
    }
    quellon::SaveString("totalImpressions", report);
}

void NewsBannerVel::removeImpressionData() { quellon::Remove("totalImpressions"); }

void NewsBannerVel::makeCloseViewWithTitle(const std::string& title, const std::string& description,
                                           const std::string& target)
{
    PrintConsole("No AlertView rotation\n");
    m_PopUp = PopUp { false, title, description, target };
    upDateUrl = target;
}

void NewsBannerVel::makeUpdateViewWithTitle(const std::string& title, const std::string& description,
                                            const std::string& target)
{
    PrintConsole("No AlertView rotation\n");
    m_PopUp = PopUp { true, title, description, target };
    upDateUrl = target;
}

void NewsBannerVel::showActivity()
{
    if (m_Activity)
        return;
    m_Activity = true;
    // The overlay spans the interface, its longer side across in landscape.
    const host::MainScreen& screen = host::GetMainScreen();
    const float larger = std::max(screen.width, screen.height), smaller = std::min(screen.width, screen.height);
    const bool landscape = quellon::IsInterfaceLandscape();
    std::printf("centersize : (%f ,%f)\n", (landscape ? larger : smaller) / 2, (landscape ? smaller : larger) / 2);
}

void NewsBannerVel::hideActivity() { m_Activity = false; }

void NewsBannerVel::GoExit()
{
    if (quellonCircle::GetUnit3dFlag())
    {
        host::GetNotificationCenter().Post("QNZiruz3d_GoExit");
        return;
    }
    std::exit(0);
}

void NewsBannerVel::goUpdateUrl()
{
    if (!upDateUrl.empty())
        host::OpenURL(upDateUrl);
}
