/*
 * Checks a JSON description of house ads and writes it back in a complete form, where each ad
 * carries all four keys and both lists exist. PackHouseAdsFile reads and parses the text,
 * ExpandHouseAdsDescription walks the two lists, and ExpandAd checks one ad and fills in its
 * defaults. The first fault stops the work, and each level adds to the message where it was found.
 */
#include "tools/packer/HouseAdsDescription.h"
#include "tools/packer/JsonChecks.h"
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace
{
    bool IsWebAddress(const std::string& link)
    {
        for (const char* scheme : { "http://", "https://" })
            if (link.rfind(scheme, 0) == 0 && link.size() > std::string(scheme).size())
                return true;
        return false;
    }

    // Assigns out only after every check has passed; where is the prefix of the messages, such as
    // "banners 0".
    bool ExpandAd(const nlohmann::json& ad, const std::string& where, nlohmann::json& out, std::string& error)
    {
        std::string unknown;
        if (!ad.is_object())
        {
            error = where + " is not an object";
            return false;
        }
        if (FindUnknownKey(ad, { "headline", "body", "link", "color" }, unknown))
        {
            error = where + " has the unknown key \"" + unknown + "\"";
            return false;
        }
        if (!ad.contains("headline") || !ad["headline"].is_string())
        {
            error = where + " needs a headline text";
            return false;
        }
        // Both are optional, but must be texts when given: value() below throws on another type
        // instead of returning its default.
        for (const char* text : { "body", "link" })
            if (ad.contains(text) && !ad[text].is_string())
            {
                error = where + "'s " + text + " is not a text";
                return false;
            }
        const std::string link = ad.value("link", "");
        // An empty link counts as no link and is accepted.
        if (!link.empty() && !IsWebAddress(link))
        {
            error = where + "'s link is not an http or https address";
            return false;
        }
        nlohmann::json color = nlohmann::json::array({ 0.2, 0.4, 0.8 });
        if (ad.contains("color"))
        {
            color = ad["color"];
            bool valid = color.is_array() && color.size() == 3;
            // valid is tested before each access, so a list of the wrong size is never indexed and
            // the first bad component ends the loop.
            for (size_t i = 0; valid && i < 3; ++i)
                valid = color[i].is_number() && color[i].get<double>() >= 0 && color[i].get<double>() <= 1;
            if (!valid)
            {
                error = where + "'s color is not three components from 0 to 1";
                return false;
            }
        }
        out = {
            { "headline", ad["headline"] }, { "body", ad.value("body", "") }, { "link", link }, { "color", color }
        };
        return true;
    }
}

bool ExpandHouseAdsDescription(const nlohmann::json& description, nlohmann::json& ads, std::string& error)
{
    std::string unknown;
    if (!description.is_object())
    {
        error = "the house ads are not an object";
        return false;
    }
    if (FindUnknownKey(description, { "banners", "interstitials" }, unknown))
    {
        error = "the house ads have the unknown key \"" + unknown + "\"";
        return false;
    }
    ads = nlohmann::json::object();
    for (const char* kind : { "banners", "interstitials" })
    {
        // Created before the presence test, so a kind left out of the description still appears as
        // an empty list.
        nlohmann::json& list = ads[kind] = nlohmann::json::array();
        if (!description.contains(kind))
            continue;
        const nlohmann::json& given = description[kind];
        if (!given.is_array())
        {
            error = std::string("the house ads' ") + kind + " are not a list";
            return false;
        }
        // Ads are counted from 0 in messages: a fault in the third banner is reported as "banners
        // 2".
        for (size_t i = 0; i < given.size(); ++i)
        {
            nlohmann::json ad;
            if (!ExpandAd(given[i], std::string(kind) + " " + std::to_string(i), ad, error))
                return false;
            list.push_back(ad);
        }
    }
    return true;
}

bool PackHouseAdsFile(const std::string& descriptionPath, const std::string& output, std::string& error)
{
    std::ifstream file(descriptionPath, std::ios::binary);
    if (!file)
    {
        error = "cannot open " + descriptionPath;
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    // The false turns exceptions off; broken text yields a discarded value instead, tested next.
    const nlohmann::json description = nlohmann::json::parse(text.str(), nullptr, false);
    if (description.is_discarded())
    {
        error = descriptionPath + " is not JSON";
        return false;
    }
    nlohmann::json ads;
    if (!ExpandHouseAdsDescription(description, ads, error))
    {
        error = descriptionPath + ": " + error;
        return false;
    }
    // Opened only once the description has proved valid, since opening empties the file: a faulty
    // description leaves an earlier output as it was.
    std::ofstream written(output, std::ios::binary | std::ios::trunc);
    written << ads.dump(2) << '\n';
    // Flushing brings out errors still hidden in the buffer. A failed open is caught here too,
    // because the stream then stays in its failed state through the write.
    if (!written.flush())
    {
        error = "cannot write " + output;
        return false;
    }
    return true;
}
