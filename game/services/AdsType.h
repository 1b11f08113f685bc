// AdsType: whether adsManager asks for the ad network's test units or its own live ones.
#pragma once

enum class AdsType { TestAds = 0, LiveAds = 1 };
