#pragma once
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

// One banner of a news data document, with the counters that survive restarts (remaining display
// volume, shows since the last impression report) kept in the user defaults, which write them with
// their next save.
class newsBannerId
{
public:
    // Fills the record from a banner object of a slot of the given type; a missing key or a value
    // that is not a JSON string ends the filling there (priority and volume then 0).
    newsBannerId(int type, const nlohmann::json& banner);

    // Spends one display volume; the remaining volume is stored even when it stays 0.
    void setBannerClick();
    // Counts one show.
    void increaseImpression();

    std::string bannerId, pushResponseCode, logUrl, url;
    int volumeCount = 0;
    int impressionCount = 0;
    int type = 0;
    int priority = 0;
    int savedPriority = 0;
    int displayVolume = 0;

private:
    void Fill(const nlohmann::json& banner);
};

// One slot of a news data document and its banners, in server order.
class newsBannerAddress
{
public:
    newsBannerAddress(const std::string& id, const nlohmann::json& slot);

    std::string bannerAddressId;
    int bannerType = 0;
    int autoRollingPeriod = 0;
    int redisplayPeriod = 0;
    std::map<std::string, newsBannerId> bannerIdArray;
    std::vector<std::string> bannerIdStrings;
    int numberOfBanner = 0;

private:
    void Fill(const nlohmann::json& slot);
};

// An integer given as a JSON string or number (0 for anything else or a text that is no number),
// held to an int's range.
int NewsIntegerValue(const nlohmann::json& value);
// The integer a text begins with, after any blanks and a sign; 0 for none, held to an int's range.
int NewsIntegerOfText(const std::string& text);
