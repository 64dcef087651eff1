#include "services/newsbanner/NewsBannerRecords.h"
#include "services/newsbanner/NewsBannerStore.h"
#include "services/newsbanner/NewsImageURLConnection.h"
#include "services/quellonCircle/PublisherStore.h"
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace
{
    struct Unfilled : std::runtime_error
    {
        using std::runtime_error::runtime_error;
    };

    const std::string& Text(const nlohmann::json& object, const char* key)
    {
        auto found = object.find(key);
        if (found == object.end() || !found->is_string())
            throw Unfilled(key);
        return found->get_ref<const std::string&>();
    }

    int Integer(const nlohmann::json& object, const char* key)
    {
        auto found = object.find(key);
        return found == object.end() ? 0 : NewsIntegerValue(*found);
    }
}

int NewsIntegerValue(const nlohmann::json& value)
{
    // The server's numbers may lie outside an int: they stop at its ends rather than wrap.
    if (value.is_number_unsigned())
        return value.get<uint64_t>() > uint64_t(INT_MAX) ? INT_MAX : int(value.get<uint64_t>());
    if (value.is_number_integer())
        return int(std::clamp<int64_t>(value.get<int64_t>(), INT_MIN, INT_MAX));
    if (value.is_number())
    {
        const double number = value.get<double>();
        return std::isnan(number) ? 0 : int(std::clamp<double>(std::trunc(number), INT_MIN, INT_MAX));
    }
    if (value.is_string())
        return NewsIntegerOfText(value.get_ref<const std::string&>());
    return 0;
}

int NewsIntegerOfText(const std::string& text)
{
    // strtoll stops at its own ends, which lie beyond an int's.
    return int(std::clamp<long long>(std::strtoll(text.c_str(), nullptr, 10), INT_MIN, INT_MAX));
}

newsBannerId::newsBannerId(int bannerType, const nlohmann::json& banner) : type(bannerType)
{
    try
    {
        if (!banner.is_object())
            throw Unfilled("banner");
        Fill(banner);
    }
    catch (const Unfilled&)
    {
        priority = displayVolume = 0;
    }
}

void newsBannerId::Fill(const nlohmann::json& banner)
{
    bannerId = Text(banner, "BANNER_ID");
    pushResponseCode = Text(banner, "PUSH_RESPONSE_CD");
    logUrl = Text(banner, "LOG_URL");
    url = Text(banner, "URL");
    priority = savedPriority = NewsIntegerOfText(Text(banner, "PRIORITY"));
    displayVolume = NewsIntegerOfText(Text(banner, "DISPLAY_VOLUME"));

    const int target = quellon::LoadInt(bannerId + "TargetVolume");
    volumeCount = quellon::LoadInt(bannerId + "VolumeCount");
    impressionCount = quellon::LoadInt(bannerId + "ImpressionCount");
    if (displayVolume != target)
    {
        quellon::SaveInt(bannerId + "TargetVolume", displayVolume);
        volumeCount = displayVolume;
        quellon::SaveInt(bannerId + "VolumeCount", volumeCount);
    }
    if (type != 2)
        return;
    const std::optional<std::string> cachedUrl = quellon::LoadString(bannerId);
    if (cachedUrl && *cachedUrl == url && news::IsImageStored(bannerId))
        return;
    volumeCount = displayVolume;
    quellon::SaveInt(bannerId + "VolumeCount", volumeCount);
    quellon::SaveString(bannerId, url);
    NewsImageURLConnection::getNewsImageFromHttp(url, bannerId);
}

void newsBannerId::setBannerClick()
{
    if (volumeCount > 0)
        --volumeCount;
    quellon::SetInt(bannerId + "VolumeCount", volumeCount);
}

void newsBannerId::increaseImpression()
{
    ++impressionCount;
    quellon::SetInt(bannerId + "ImpressionCount", impressionCount);
}

newsBannerAddress::newsBannerAddress(const std::string& id, const nlohmann::json& slot) : bannerAddressId(id)
{
    try
    {
        if (!slot.is_object())
            throw Unfilled("slot");
        Fill(slot);
    }
    catch (const Unfilled&)
    {
        numberOfBanner = 0;
    }
}

void newsBannerAddress::Fill(const nlohmann::json& slot)
{
    autoRollingPeriod = Integer(slot, "AUTO_ROLLING");
    redisplayPeriod = Integer(slot, "REDISPLAY_RATE");
    bannerType = Integer(slot, "BANNER_TYPE");
    const int stamp = Integer(slot, "LAST_UPDATE");
    if (stamp != quellon::LoadInt(bannerAddressId + "LAST_UPDATE"))
    {
        quellon::SaveInt(bannerAddressId + "isNewNews", 1);
        quellon::SaveInt(bannerAddressId + "LAST_UPDATE", stamp);
    }
    auto banners = slot.find("BANNERS");
    if (banners == slot.end() || !banners->is_array())
        return;
    numberOfBanner = int(banners->size());
    for (const nlohmann::json& banner : *banners)
    {
        if (!banner.is_object())
            throw Unfilled("banner");
        const std::string id = Text(banner, "BANNER_ID");
        bannerIdStrings.push_back(id);
        bannerIdArray.insert_or_assign(id, newsBannerId(bannerType, banner));
    }
}
