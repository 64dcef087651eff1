/*
 * Checks how a short description of house ads becomes the full form the device loads. One test
 * goes through files, from the written description over PackHouseAdsFile to host::AdServices, so
 * the packer and the reader must agree on the format. The other hands parsed JSON straight to
 * ExpandHouseAdsDescription and expects a refusal that says what is wrong.
 */
#include "tools/packer/HouseAdsDescription.h"
#include "Platform/Host/AdServices.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

TEST(HouseAdsDescription, EveryFieldIsFilledInAndTheDeviceReadsTheResult)
{
    TemporaryFolder folder;
    const std::string description = folder / "HouseAds.json", packed = folder / "Data.json";
    // The stream is a temporary, destroyed at the end of this statement, which flushes and closes
    // the file before the packer opens it.
    std::ofstream(description) << R"({ "banners": [ { "headline": "Harbour tours" },
                                                    { "headline": "Forge", "body": "Steel", "color": [1, 0, 0.5],
                                                      "link": "https://example.invalid/forge" } ] })";
    std::string error;
    ASSERT_TRUE(PackHouseAdsFile(description, packed, error)) << error;

    std::ifstream written(packed);
    const nlohmann::json ads = nlohmann::json::parse(written);
    // The description leaves this list out, yet the packed file must hold it as an empty array.
    EXPECT_EQ(nlohmann::json::array(), ads["interstitials"]);
    EXPECT_EQ(nlohmann::json(
                  { { "headline", "Harbour tours" }, { "body", "" }, { "link", "" }, { "color", { 0.2, 0.4, 0.8 } } }),
              ads["banners"][0]);

    host::AdServices services;
    ASSERT_TRUE(services.Load(packed, error)) << error;
    ASSERT_EQ(2u, services.GetBannerAds().size());
    EXPECT_EQ("Steel", services.GetBannerAds()[1].body);
    EXPECT_EQ("https://example.invalid/forge", services.GetBannerAds()[1].link);
    // 0.5 has an exact binary form, so the comparison needs no tolerance.
    EXPECT_EQ(0.5F, services.GetBannerAds()[1].color[2]);
    EXPECT_TRUE(services.GetInterstitialAds().empty());
}

TEST(HouseAdsDescription, WhatIsNotAnAdIsRefusedNamingIt)
{
    struct Case
    {
        const char* description;
        const char* message;
    };
    // Ads are counted from zero within their own list, so "interstitials 1" is the second one. A
    // colour with a component of 2 gets the same message as one with only two components, and a
    // link needs something after its scheme.
    const Case cases[] = {
        { R"([])", "not an object" },
        { R"({ "popups": [] })", "unknown key \"popups\"" },
        { R"({ "banners": {} })", "banners are not a list" },
        { R"({ "banners": [ { "body": "no headline" } ] })", "banners 0 needs a headline" },
        { R"({ "interstitials": [ { "headline": "a" }, { "headline": "b", "size": 2 } ] })",
          "interstitials 1 has the unknown key \"size\"" },
        { R"({ "banners": [ { "headline": "a", "color": [1, 2, 0] } ] })", "color is not three components" },
        { R"({ "banners": [ { "headline": "a", "color": [1, 0] } ] })", "color is not three components" },
        { R"({ "banners": [ { "headline": "a", "body": 7 } ] })", "body is not a text" },
        // A link leads out of the application: only to the web.
        { R"({ "banners": [ { "headline": "a", "link": "file:///etc/passwd" } ] })", "not an http or https address" },
        { R"({ "banners": [ { "headline": "a", "link": "https://" } ] })", "not an http or https address" },
    };
    for (const Case& c : cases)
    {
        nlohmann::json ads;
        std::string error;
        EXPECT_FALSE(ExpandHouseAdsDescription(nlohmann::json::parse(c.description), ads, error)) << c.description;
        EXPECT_NE(std::string::npos, error.find(c.message)) << c.description << ": " << error;
    }
}
