#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

// The application's house ads, which the device's advertising framework shows in place of a
// network's (Platform/Host/AdServices.h), described as
//     { "banners": [ { "headline": "Harbour tours", "body": "Sail at dawn", "color": [0.2, 0.4, 0.8],
//                      "link": "https://..." } ],
//       "interstitials": [ ... ] }
// Both lists may be missing or empty; every field of an ad but the headline may be missing. A
// colour is three components from 0 to 1; a link, which leads out of the application, is an http
// or https address. The packer writes the description with every field filled in, as the player
// reads it from its data folder ("Data/HouseAds.json").

// The filled-in form of a description; false, with a message naming the ad, on any error.
bool ExpandHouseAdsDescription(const nlohmann::json& description, nlohmann::json& ads, std::string& error);
// The file's description packed to output; false with the reason.
bool PackHouseAdsFile(const std::string& descriptionPath, const std::string& output, std::string& error);
