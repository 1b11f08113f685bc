// adsManager: the one front end through which every screen shows ads, is paid its rewarded-video
// rewards, logs analytics events and reads remote switches. The first instance survives every
// scene load and starts the ad, analytics and remote-configuration services once per process.
//
// Threads: the services call back on their worker thread. Their notices only go into `inbox`,
// which the every-frame hook drains on the main thread; every handler below runs there.
#pragma once

#include "services/AdsType.h"
#include "services/RemoteConfigKeys.h"
#include "services/ServiceInbox.h"

#include "core/Singleton.h"

#include "ads/BannerView.h"
#include "ads/InterstitialAd.h"
#include "ads/RewardedAd.h"
#include "analytics/AnalyticsService.h"
#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "gameservices/ServiceTask.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class adsManager : public Singleton<adsManager> {
public:
    // --- fields ---
    analytics::DependencyStatus dependencyStatus = analytics::DependencyStatus::UnavailableOther;
    ads::AdPosition BannerPosition = ads::AdPosition::Top;
    // Authoring values: the live unit ids (from the ad-unit settings data, see LoadAdUnitSettings).
    std::string BannerAdID;
    std::string InterstitialAdID;
    std::string InterstitialAdID2;
    std::string RewardedVideoAdID;
    std::string RectBannerAdID;
    // True when the process starts: the one-time service start-up is still to be done.
    static inline bool init_once = true;
    AdsType adsType = AdsType::TestAds;
    bool isDebugLog = false;
    std::unique_ptr<ads::InterstitialAd> myInterstitialAd;
    std::unique_ptr<ads::InterstitialAd> myInterstitialAd2;
    std::unique_ptr<ads::RewardedAd> rewardBasedVideo;
    std::unique_ptr<ads::BannerView> RectBannerView;
    std::unique_ptr<ads::BannerView> myBannerView;
    // Requests for a new full-screen ad on the next frame; all three start set.
    bool isRequestInterstitial = true;
    bool isRequestInterstitial2 = true;
    bool isRequestRewarded = true;
    bool isRewarded = false; // a reward was earned and is still to be paid
    bool isBannerShown = false;
    bool isBannerLoaded = false;
    std::vector<RemoteConfigKeys> remoteConfigKeys;
    engine::Ref<engine::Entity> BannerBg; // backdrop behind the top banner
    // Raised when a rewarded video is asked for and none is loaded.
    static inline engine::Event<> AdNotAvailable;
    bool isRectBannerLoaded = false;

    // Reads the unit ids and adsType from the ad-unit settings data:
    //   {"adsType": "TestAds"|"LiveAds", "BannerAdID": ..., "InterstitialAdID": ...,
    //    "InterstitialAdID2": ..., "RewardedVideoAdID": ..., "RectBannerAdID": ...}
    // Missing keys keep their values; false (logged) when the data is not such an object.
    bool LoadAdUnitSettings(const nlohmann::json& settings);

    void Awake() override;
    void Update() override;
    void Inspect(engine::Inspector& in) const override;

    // --- called by the screens ---
    void ShowBannerAd();
    void HideBannerAd();
    void ShowRectBannerAd();
    void HideRectBannerAd();
    void ShowInterstitialAd();
    void ShowInterstitialAd2();
    void ShowRewardedVideoAd();
    bool isRewardVideoAvailable() const;
    // Whether the second interstitial is loaded (the main-menu play button asks before showing it).
    bool isInterstitial2Loaded() const;
    // Logs an analytics event; never fails towards the caller.
    void LogEvent(const std::string& name);
    // Entry `index` of remoteConfigKeys read as a boolean from the remote configuration (its
    // default until fetched values are active); false, with a warning, when there is no such entry.
    bool RemoteSwitch(int index) const;

    // --- analytics and remote configuration ---
    void GetData();
    gameservices::ServiceTaskPtr FetchDataAsync();
    void FetchComplete(const gameservices::ServiceTaskPtr& task);
    void AnalyticsInitilization();

    // --- internal operations and the service notices' handlers (main thread) ---
    void RequestRectBanner();
    void ShowBannerView(ads::AdPosition corner);
    void initInterstitial();
    void initInterstitial2();
    void RequestRewardBasedVideo();
    void videoRewardDone();
    void HandleAdLoaded();
    void HandleAdFailedToLoad();
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad();
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void interstitialClosed();
    void interstitialClosed2();
    void HandleRewardBasedVideoLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoRewarded();
    void HandleRewardBasedVideoClosed();

    // The queue the services' notices wait in until the next frame.
    const ServiceInboxPtr& inbox() const { return inbox_; }

private:
    // Each ad object gets a serial; a notice of an object since replaced is dropped.
    enum Slot { kInterstitial, kInterstitial2, kRewarded, kBanner, kRectBanner, kSlotCount };
    // Queues `handler` for the main thread when a notice of the object now in `slot` arrives.
    std::function<void()> Notice(Slot slot, void (adsManager::*handler)());
    uint64_t NewSerial(Slot slot);
    void DrainInbox();
    void OnDependencyCheck(analytics::DependencyStatus status);
    void OnSecondDependencyCheck(analytics::DependencyStatus status);
    void Debug(const std::string& line) const;

    ServiceInboxPtr inbox_ = std::make_shared<ServiceInbox>();
    uint64_t serials_[kSlotCount] = {};
    uint64_t nextSerial_ = 1;
};
