// AdNetwork: the simulated advertising service behind BannerView, InterstitialAd and RewardedAd.
// Loads fill, or fail with "no fill" when fill is off, or fail offline when the device has no
// network; a shown full-screen ad stays on screen until Watch (rewarded: plays to its end and earns
// its reward) or Close.
#pragma once

#include "ads/AdTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ads {

// One ad object as the network sees it, for tests and the headless runner.
struct AdInfo {
    uint64_t id = 0;
    AdFormat format = AdFormat::Banner;
    std::string adUnitId;
    bool loaded = false;
    bool showing = false; // full-screen: on screen now; banner: loaded and not hidden
    AdSize size;
    AdPosition position = AdPosition::Top;
};

class AdNetwork {
public:
    // The stand-in's own published test identifiers.
    static constexpr const char* kTestBannerUnitId = "test/banner";
    static constexpr const char* kTestInterstitialUnitId = "test/interstitial";
    static constexpr const char* kTestRewardedUnitId = "test/rewarded";

    // The one-time start-up; `done` runs on the service worker.
    static void Initialize(std::function<void()> done = nullptr);
    static bool IsInitialized();
    static int InitializeCount();

    // Whether loads succeed while the device is online (on by default).
    static void SetFill(bool fill);
    static bool Fill();

    // The full-screen ad on screen now, if any.
    static std::optional<AdInfo> Showing();
    // The rewarded video on screen plays to its end: reward earned, then closed. False (with the
    // reason) when no rewarded video is showing.
    static bool Watch(std::string* error = nullptr);
    // The full-screen ad on screen is closed (a rewarded video earns nothing). False when none is.
    static bool Close(std::string* error = nullptr);

    // Every ad object not yet destroyed, in creation order.
    static std::vector<AdInfo> LiveAds();
    static int LoadRequestCount(AdFormat format);

    struct AdObject;

private:
    friend class BannerView;
    friend class InterstitialAd;
    friend class RewardedAd;

    static std::shared_ptr<AdObject> Create(AdFormat format, std::string adUnitId, AdSize size,
                                            AdPosition position, AdListener listener);
    static void Load(const std::shared_ptr<AdObject>& ad);
    static bool IsLoaded(const std::shared_ptr<AdObject>& ad);
    static bool ShowFullScreen(const std::shared_ptr<AdObject>& ad);
    static void SetBannerVisible(const std::shared_ptr<AdObject>& ad, bool visible);
    static bool BannerOnScreen(const std::shared_ptr<AdObject>& ad);
    static void Destroy(const std::shared_ptr<AdObject>& ad);
};

} // namespace ads
