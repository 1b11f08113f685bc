// Ads_Settings: an authoring data asset with the ad network's application id and unit ids. Nothing
// reads it; adsManager carries its own unit ids.
#pragma once

#include <string>

struct Ads_Settings {
    bool isTestAds = true;
    std::string appId;
    std::string bannerAdId;
    std::string videoInterstitialAdId;
    std::string nonVideoInterstitialAdId;
    std::string rewardedAdId;
};
