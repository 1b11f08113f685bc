// adsManager: ads, rewarded-video payouts, analytics events and remote switches for every screen.
//
// Index of this file:
// - Set-up and the every-frame step
// - Banners
// - Interstitials
// - Rewarded video
// - Analytics and remote configuration
#include "services/adsManager.h"

#include "services/CashDisplayHook.h"
#include "services/GetCoinsPanelHook.h"
#include "services/GiftedSpinRewardHook.h"
#include "services/MainMenuLoadingHook.h"
#include "services/ParkingRewardHook.h"
#include "services/QuizRewardHook.h"
#include "services/RewardScreens.h"
#include "services/SpinWheelRewardHook.h"

#include "audio/SoundManager.h"
#include "core/GlobalManager.h"
#include "core/QX_SaveLoad.h"
#include "core/SaturatingAdd.h"
#include "core/SaveData.h"

#include "ads/AdNetwork.h"
#include "engine/Device.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/World.h"
#include "gameservices/ServiceWorker.h"
#include "remoteconfig/RemoteConfig.h"

#include <cassert>
#include <chrono>
#include <exception>

namespace {

// Turns callbacks from the ad, analytics and remote-configuration services into main-thread work.
// A callback only pushes a notice into the inbox; Update drains it once a frame, then acts on the
// flags that the handlers and Show methods set, loading ads and paying the earned reward. Each ad
// slot has a serial, so notices from a replaced ad are dropped. Start-up is a chain in which each
// step begins from the notice of the one before: dependency check, second check, defaults, fetch,
// activation.
[[maybe_unused]] const bool kAdsManagerRegistered = engine::RegisterProcessStateReset([] {
    // Static state outlives the component, so a reset lets the next Awake start the services again
    // and drops listeners left by earlier screens.
    adsManager::init_once = true;
    adsManager::AdNotAvailable.RemoveAllListeners();
});

constexpr int kWatchVideoCash = 500;
constexpr ads::AdSize kRectBannerSize{240, 200};
constexpr std::chrono::minutes kVisitTimeout{30};

bool IsOnline() {
    return engine::Device::internetReachability() != engine::NetworkReachability::NotReachable;
}

void DependencyError(analytics::DependencyStatus status) {
    engine::Log::Error(std::string("Could not resolve all analytics dependencies: ") +
                       analytics::DependencyStatusName(status));
}

// A reward that needs a screen the active scene should have, but does not.
void NoScreenFor(int rewardType, const std::string& scene) {
    engine::Log::Warning("adsManager: no screen takes reward type " + std::to_string(rewardType) +
                         " in scene \"" + scene + "\"");
}

} // namespace

// ==== Set-up and the every-frame step ====

bool adsManager::LoadAdUnitSettings(const nlohmann::json& settings) {
    if (!settings.is_object()) {
        engine::Log::Error("adsManager: ad-unit settings must be a JSON object");
        return false;
    }
    // Overwrites a field only for a string value, so an id that is missing or of another type
    // keeps its current value.
    auto text = [&](const char* key, std::string& field) {
        if (auto it = settings.find(key); it != settings.end() && it->is_string())
            field = it->get<std::string>();
    };
    text("BannerAdID", BannerAdID);
    text("InterstitialAdID", InterstitialAdID);
    text("InterstitialAdID2", InterstitialAdID2);
    text("RewardedVideoAdID", RewardedVideoAdID);
    text("RectBannerAdID", RectBannerAdID);
    // An unknown adsType is logged and the current mode kept, and the call still returns true.
    // Awake acts on the mode, so the settings have to be in place before it runs.
    if (auto it = settings.find("adsType"); it != settings.end()) {
        if (*it == "TestAds")
            adsType = AdsType::TestAds;
        else if (*it == "LiveAds")
            adsType = AdsType::LiveAds;
        else
            engine::Log::Error("adsManager: adsType must be \"TestAds\" or \"LiveAds\"");
    }
    return true;
}

void adsManager::Awake() {
    // Keeping the screen awake needs nothing here: the desktop engine has no screen-sleep timer.
    // A later scene's copy: the first instance keeps serving, and this one asks for nothing.
    if (!KeepFirst()) return;

    // Test mode overrides ids from the settings too, and has to do so before the banner request at
    // the end of this method.
    if (adsType == AdsType::TestAds) {
        BannerAdID = ads::AdNetwork::kTestBannerUnitId;
        RectBannerAdID = ads::AdNetwork::kTestBannerUnitId;
        InterstitialAdID = ads::AdNetwork::kTestInterstitialUnitId;
        InterstitialAdID2 = ads::AdNetwork::kTestInterstitialUnitId;
        RewardedVideoAdID = ads::AdNetwork::kTestRewardedUnitId;
    }

    // Service start-up happens once per process, not once per manager: a later instance finds
    // init_once false and goes straight to its banner request.
    if (init_once) {
        init_once = false;
        ads::AdNetwork::Initialize(); // its completion is of no interest
        // The callback captures the shared inbox and not this, so a reply that comes after the
        // manager is destroyed still has a valid queue to land in.
        ServiceInboxPtr inbox = inbox_;
        analytics::AnalyticsService::CheckAndFixDependenciesAsync(
            [inbox](analytics::DependencyStatus status) {
                inbox->Push([status](adsManager& m) { m.OnDependencyCheck(status); });
            });
    }

    RequestRectBanner();
}

void adsManager::Update() {
    // Whatever the services reported since the last frame becomes work here, on the main thread.
    gameservices::ServiceWorker::Instance().FrameSync();
    // Draining comes before the flags are tested, so an ad closed in this drain is replaced in the
    // same frame and an earned reward is paid in it.
    DrainInbox();

    if (isRequestInterstitial) {
        initInterstitial();
        isRequestInterstitial = false;
    }
    if (isRequestInterstitial2) {
        initInterstitial2();
        isRequestInterstitial2 = false;
    }
    if (isRequestRewarded) {
        RequestRewardBasedVideo();
        isRequestRewarded = false;
    }
    if (isRewarded) {
        // Cleared before paying, so a reward that finds the wrong scene is not tried again next
        // frame. The flag is separate from the ad object, which may just have been replaced above.
        isRewarded = false;
        videoRewardDone();
    }
}

void adsManager::DrainInbox() {
    // TakeAll hands over the list and releases the lock before any notice runs, so a handler may
    // cause further pushes without deadlock; those wait for the next drain.
    for (auto& notice : inbox_->TakeAll())
        notice(*this);
}

void adsManager::Inspect(engine::Inspector& in) const {
    in.Field("adsType", adsType == AdsType::TestAds ? "TestAds" : "LiveAds");
    in.Field("dependencyStatus", analytics::DependencyStatusName(dependencyStatus));
    in.Field("isBannerShown", isBannerShown);
    in.Field("isBannerLoaded", isBannerLoaded);
    in.Field("isRectBannerLoaded", isRectBannerLoaded);
    in.Field("isInterstitialLoaded", myInterstitialAd && myInterstitialAd->IsLoaded());
    in.Field("isInterstitial2Loaded", isInterstitial2Loaded());
    in.Field("isRewardVideoAvailable", isRewardVideoAvailable());
    in.Field("isRewarded", isRewarded);
}

// Numbers come from one counter shared by the slots, so a slot's old number does not come up
// again. Call this when a slot's ad is replaced and before Notice, which captures the current
// number.
uint64_t adsManager::NewSerial(Slot slot) {
    return serials_[slot] = nextSerial_++;
}

std::function<void()> adsManager::Notice(Slot slot, void (adsManager::*handler)()) {
    ServiceInboxPtr inbox = inbox_;
    uint64_t serial = serials_[slot];
    // Runs on the service worker: it only queues.
    return [inbox, slot, serial, handler] {
        inbox->Push([slot, serial, handler](adsManager& m) {
            // Drops notices from an ad that has been replaced: if the callback was made with
            // serial 4 and a new banner has since taken 7, the queued call compares 7 with 4 and
            // does nothing.
            if (m.serials_[slot] == serial) (m.*handler)();
        });
    };
}

void adsManager::Debug(const std::string& line) const {
    if (isDebugLog) engine::Log::Info(line);
}

// ==== Banners ====

void adsManager::ShowBannerAd() {
    // Without a connection the view is thrown away and both flags are cleared, so that the next
    // call made online starts a fresh load.
    if (!IsOnline()) {
        if (myBannerView) {
            myBannerView.reset();
            if (auto* bg = BannerBg.Get()) bg->SetActive(false);
        }
        isBannerShown = false;
        isBannerLoaded = false;
        return;
    }
    if (isBannerShown) return;
    // A banner that was loaded and then hidden is shown again without a new request; HideBannerAd
    // keeps the view and isBannerLoaded for this.
    if (isBannerLoaded && myBannerView) {
        myBannerView->Show();
        isBannerShown = true;
        return;
    }
    ShowBannerView(ads::AdPosition::TopRight);
    if (auto* bg = BannerBg.Get()) bg->SetActive(true);
}

void adsManager::ShowBannerView(ads::AdPosition corner) {
    isBannerShown = false;
    isBannerLoaded = false;
    BannerPosition = corner;
    myBannerView.reset();
    // The new serial must be taken before the listeners are built, because Notice copies the
    // slot's number at that moment; the other way round, the new banner's own notices would be
    // rejected as stale.
    NewSerial(kBanner);
    ads::AdListener l;
    l.loaded = Notice(kBanner, &adsManager::HandleOnAdLoaded);
    l.failedToLoad = [n = Notice(kBanner, &adsManager::HandleOnAdFailedToLoad)](const ads::AdError&) { n(); };
    l.opened = Notice(kBanner, &adsManager::HandleOnAdOpened);
    l.closed = Notice(kBanner, &adsManager::HandleOnAdClosed);
    myBannerView = std::make_unique<ads::BannerView>(BannerAdID, ads::AdSize::Banner(), corner, std::move(l));
    myBannerView->LoadAd(ads::AdRequest{});
}

void adsManager::HideBannerAd() {
    if (!myBannerView) return;
    if (auto* bg = BannerBg.Get()) bg->SetActive(false);
    myBannerView->Hide();
    isBannerShown = false;
}

// A new banner is on screen as soon as it has loaded.
void adsManager::HandleOnAdLoaded() {
    isBannerShown = true;
    isBannerLoaded = true;
}
void adsManager::HandleOnAdFailedToLoad() {}
void adsManager::HandleOnAdOpened() {}
void adsManager::HandleOnAdClosed() {}

void adsManager::RequestRectBanner() {
    RectBannerView.reset();
    NewSerial(kRectBanner);
    ads::AdListener l;
    l.loaded = Notice(kRectBanner, &adsManager::HandleAdLoaded);
    l.failedToLoad = [n = Notice(kRectBanner, &adsManager::HandleAdFailedToLoad)](const ads::AdError&) {
        n();
    };
    l.opened = Notice(kRectBanner, &adsManager::HandleAdOpened);
    l.closed = Notice(kRectBanner, &adsManager::HandleAdClosed);
    RectBannerView = std::make_unique<ads::BannerView>(RectBannerAdID, kRectBannerSize,
                                                       ads::AdPosition::BottomLeft, std::move(l));
    RectBannerView->LoadAd(ads::AdRequest{});
    // Hidden straight after the request, so the load goes on without the banner appearing;
    // ShowRectBannerAd reveals it later.
    RectBannerView->Hide();
}

void adsManager::ShowRectBannerAd() {
    // Until the loaded notice has been handled, a call only issues a new hidden request and shows
    // nothing; a call after it shows the banner.
    if (isRectBannerLoaded && RectBannerView)
        RectBannerView->Show();
    else
        RequestRectBanner();
}

void adsManager::HideRectBannerAd() {
    if (RectBannerView) RectBannerView->Hide();
}

void adsManager::HandleAdLoaded() {
    isRectBannerLoaded = true;
}
void adsManager::HandleAdFailedToLoad() {
    isRectBannerLoaded = false;
}
void adsManager::HandleAdOpened() {}
void adsManager::HandleAdClosed() {}

// ==== Interstitials ====

void adsManager::initInterstitial() {
    myInterstitialAd.reset();
    NewSerial(kInterstitial);
    ads::AdListener l;
    l.closed = Notice(kInterstitial, &adsManager::interstitialClosed);
    myInterstitialAd = std::make_unique<ads::InterstitialAd>(InterstitialAdID, std::move(l));
    myInterstitialAd->LoadAd(ads::AdRequest{});
}

void adsManager::initInterstitial2() {
    myInterstitialAd2.reset();
    NewSerial(kInterstitial2);
    ads::AdListener l;
    l.closed = Notice(kInterstitial2, &adsManager::interstitialClosed2);
    myInterstitialAd2 = std::make_unique<ads::InterstitialAd>(InterstitialAdID2, std::move(l));
    myInterstitialAd2->LoadAd(ads::AdRequest{});
}

void adsManager::ShowInterstitialAd() {
    // An ad that isn't ready is not shown later on its own: the flag makes Update load one, and
    // the caller has to ask again.
    if (myInterstitialAd && myInterstitialAd->IsLoaded())
        myInterstitialAd->Show();
    else
        isRequestInterstitial = true;
}

void adsManager::ShowInterstitialAd2() {
    if (isInterstitial2Loaded())
        myInterstitialAd2->Show();
    else
        isRequestInterstitial2 = true;
}

bool adsManager::isInterstitial2Loaded() const {
    return myInterstitialAd2 && myInterstitialAd2->IsLoaded();
}

void adsManager::interstitialClosed() {
    // This runs from the inbox rather than inside the ad's own callback, so the ad is not
    // destroyed while it is still calling. The new serial rejects notices still queued from it,
    // and the flag has Update load the next one.
    myInterstitialAd.reset();
    NewSerial(kInterstitial);
    isRequestInterstitial = true;
}

void adsManager::interstitialClosed2() {
    if (world().ActiveScene().name == "MainMenu") {
        if (auto* menu = RewardScreens::Find<MainMenuLoadingHook>()) menu->HideLoadingScreen();
    }
    myInterstitialAd2.reset();
    NewSerial(kInterstitial2);
    isRequestInterstitial2 = true;
}

// ==== Rewarded video ====

void adsManager::RequestRewardBasedVideo() {
    rewardBasedVideo.reset();
    NewSerial(kRewarded);
    ServiceInboxPtr inbox = inbox_;
    uint64_t serial = serials_[kRewarded];
    ads::AdListener l;
    l.loaded = Notice(kRewarded, &adsManager::HandleRewardBasedVideoLoaded);
    // Built by hand because Notice only binds handlers without arguments. The message is copied
    // into the queued notice, since the error is just a reference passed to the callback; the
    // serial test is the same as in Notice.
    l.failedToLoad = [inbox, serial](const ads::AdError& error) {
        inbox->Push([serial, message = error.message](adsManager& m) {
            if (m.serials_[kRewarded] == serial) m.HandleRewardedAdFailedToLoad(message);
        });
    };
    l.opened = Notice(kRewarded, &adsManager::HandleRewardBasedVideoOpened);
    l.earnedReward =
        [n = Notice(kRewarded, &adsManager::HandleRewardBasedVideoRewarded)](const ads::Reward&) { n(); };
    l.closed = Notice(kRewarded, &adsManager::HandleRewardBasedVideoClosed);
    rewardBasedVideo = std::make_unique<ads::RewardedAd>(RewardedVideoAdID, std::move(l));
    rewardBasedVideo->LoadAd(ads::AdRequest{});
}

bool adsManager::isRewardVideoAvailable() const {
    return rewardBasedVideo && rewardBasedVideo->IsLoaded();
}

void adsManager::ShowRewardedVideoAd() {
    if (isRewardVideoAvailable()) {
        LogEvent("rewarded_showed");
        rewardBasedVideo->Show();
        return;
    }
    // With no video ready, listeners are told at once and Update is asked to load one; that video
    // is not shown by itself when the load ends.
    AdNotAvailable.Invoke();
    isRequestRewarded = true;
}

void adsManager::HandleRewardBasedVideoLoaded() {
    Debug("HandleRewardBasedVideoLoaded event received");
}

// The network's message is not part of the line.
void adsManager::HandleRewardedAdFailedToLoad(const std::string&) {
    Debug("HandleRewardedAdFailedToLoad event received with message: ");
}

void adsManager::HandleRewardBasedVideoOpened() {}

void adsManager::HandleRewardBasedVideoRewarded() {
    Debug("HandleRewardBased Reward Recieved***************");
    // Only marks the reward as earned; Update pays it after the drain, so the order of the earned
    // and closed notices within one drain doesn't matter.
    isRewarded = true;
}

void adsManager::HandleRewardBasedVideoClosed() {
    Debug("HandleRewardBasedVideoClosed event received");
    isRequestRewarded = true;
}

// Pays the reward of GlobalManager.rewardType into the screen of the active scene. The screens are
// reached through handles that read as null once their scene is gone, so a late reward pays nothing.
void adsManager::videoRewardDone() {
    assert(!gameservices::ServiceWorker::Instance().IsWorkerThread());
    // The type is read now, not when the video was opened, so whoever sets rewardType has to leave
    // it unchanged until the payout.
    const int type = GlobalManager::Instance().rewardType;
    const std::string scene = world().ActiveScene().name;
    const bool mainMenu = scene == "MainMenu";
    const bool parking = scene == "ParkingMode";

    // Types 2 to 7 pay only in their own scenes: elsewhere the reward lapses silently, while the
    // right scene without a registered screen logs a warning. Type 5 in "Garage", for instance,
    // returns at the scene test.
    switch (type) {
    // Not bound to a scene, because the coins go into the save record: a total of 1200 becomes
    // 1700. It is raised before the read-out is refreshed, and a missing read-out doesn't stop the
    // save.
    case 1: {
        SaveData* record = SaveData::Live();
        if (!record) {
            engine::Log::Warning("adsManager: no progress record to pay the video's coins into");
            return;
        }
        // Saved at once: closing the game right after the video keeps the coins.
        record->TotalCash = SaturatingAdd(record->TotalCash, kWatchVideoCash);
        if (auto* cash = RewardScreens::Find<CashDisplayHook>()) cash->CheckCashTxt();
        QX_SaveLoad::SaveProgress();
        return;
    }
    case 2:
        if (!mainMenu && scene != "Garage") return;
        if (auto* screen = RewardScreens::Find<GetCoinsPanelHook>()) {
            if (SoundManager* sound = SoundManager::Instance.Get(); sound && sound->soundHolder)
                sound->PlaySFX(sound->soundHolder->sfxSounds.bonusSound);
            screen->ShowGetCoinsPanel();
        } else {
            NoScreenFor(type, scene);
        }
        return;
    case 3:
        if (!mainMenu) return;
        if (auto* menu = RewardScreens::Find<SpinWheelRewardHook>())
            menu->ClaimSpinWheelReward();
        else
            NoScreenFor(type, scene);
        return;
    case 4:
        if (!parking) return;
        if (auto* level = RewardScreens::Find<ParkingRewardHook>())
            level->SkipLevelReward();
        else
            NoScreenFor(type, scene);
        return;
    case 5:
        if (!mainMenu) return;
        if (auto* wheel = RewardScreens::Find<GiftedSpinRewardHook>())
            wheel->GiftedReward();
        else
            NoScreenFor(type, scene);
        return;
    case 6:
        if (!parking) return;
        if (auto* level = RewardScreens::Find<ParkingRewardHook>())
            level->ClaimWatchVideoReward();
        else
            NoScreenFor(type, scene);
        return;
    case 7:
        if (!mainMenu) return;
        if (auto* quiz = RewardScreens::Find<QuizRewardHook>())
            quiz->ClaimRewardedVideo();
        else
            NoScreenFor(type, scene);
        return;
    default:
        return; // no reward asked for
    }
}

// ==== Analytics and remote configuration ====

void adsManager::LogEvent(const std::string& name) {
    // A std::exception from the analytics call ends here as a debug line, so ShowRewardedVideoAd,
    // which logs first, still goes on to show its video.
    try {
        analytics::AnalyticsService::LogEvent(name);
        Debug("Logging an Event: " + name);
    } catch (const std::exception& e) {
        Debug(std::string("Exception Generated") + e.what());
    }
}

bool adsManager::RemoteSwitch(int index) const {
    // A bad index reads as off: with three keys, 0 to 2 are looked up, while -1 and 3 log a
    // warning and return false.
    if (index < 0 || index >= static_cast<int>(remoteConfigKeys.size())) {
        engine::Log::Warning("adsManager: no remote-configuration key " + std::to_string(index));
        return false;
    }
    const RemoteConfigKeys& key = remoteConfigKeys[static_cast<size_t>(index)];
    remoteconfig::ConfigValue value = remoteconfig::RemoteConfig::GetValue(key.name);
    // The service takes our defaults only once analytics is up, and may never answer at all; until
    // it holds a value, the authoring default is the switch.
    if (value.source == remoteconfig::ValueSource::Static) value.stringValue = key.defaultValue;
    return value.BooleanValue();
}

void adsManager::OnDependencyCheck(analytics::DependencyStatus status) {
    // Stored on failure as well, because GetData tests it; the result of the second check is not
    // stored.
    dependencyStatus = status;
    if (status != analytics::DependencyStatus::Available) {
        DependencyError(status);
        return;
    }
    AnalyticsInitilization();
}

void adsManager::AnalyticsInitilization() {
    ServiceInboxPtr inbox = inbox_;
    analytics::AnalyticsService::CheckAndFixDependenciesAsync([inbox](analytics::DependencyStatus status) {
        inbox->Push([status](adsManager& m) { m.OnSecondDependencyCheck(status); });
    });
}

void adsManager::OnSecondDependencyCheck(analytics::DependencyStatus status) {
    if (status != analytics::DependencyStatus::Available) {
        DependencyError(status);
        return;
    }
    analytics::AnalyticsService::SetAnalyticsCollectionEnabled(true);
    analytics::AnalyticsService::SetUserProperty(analytics::AnalyticsService::kUserPropertySignUpMethod,
                                                 "Google");
    analytics::AnalyticsService::SetSessionTimeoutDuration(kVisitTimeout);
    LogEvent("Game_Started...");

    std::vector<std::pair<std::string, std::string>> defaults;
    for (const auto& key : remoteConfigKeys)
        defaults.emplace_back(key.name, key.defaultValue);
    ServiceInboxPtr inbox = inbox_;
    // The fetch is started by the completion notice and not by the next statement, so it begins
    // only after the service has reported the defaults as set.
    remoteconfig::RemoteConfig::SetDefaultsAsync(
        std::move(defaults), [inbox] { inbox->Push([](adsManager& m) { m.FetchDataAsync(); }); });
    engine::Log::Info("RemoteConfig configured and ready!");
}

gameservices::ServiceTaskPtr adsManager::FetchDataAsync() {
    ServiceInboxPtr inbox = inbox_;
    return remoteconfig::RemoteConfig::FetchAsync(
        std::chrono::seconds(0), [inbox](gameservices::ServiceTaskPtr task) {
            inbox->Push([task](adsManager& m) { m.FetchComplete(task); });
        });
}

void adsManager::FetchComplete(const gameservices::ServiceTaskPtr& task) {
    // This read comes before activation and sees whatever the service holds at that point; after a
    // successful fetch, the activation notice reads the value again.
    if (task && task->IsCompleted()) GetData();
    const remoteconfig::ConfigInfo info = remoteconfig::RemoteConfig::Info();
    switch (info.lastFetchStatus) {
    case remoteconfig::LastFetchStatus::Success: {
        ServiceInboxPtr inbox = inbox_;
        remoteconfig::RemoteConfig::ActivateAsync(
            [inbox](bool) { inbox->Push([](adsManager& m) { m.GetData(); }); });
        return;
    }
    case remoteconfig::LastFetchStatus::Failure:
        // The reason changes nothing: the defaults stay in force. A file that is there but unusable
        // is worth a line; no file, or no network, is the usual case.
        if (info.lastFetchFailureReason == remoteconfig::FetchFailureReason::BadConfig)
            engine::Log::Warning(info.failureMessage);
        return;
    case remoteconfig::LastFetchStatus::Pending:
    case remoteconfig::LastFetchStatus::NoFetchYet:
        return;
    }
}

void adsManager::GetData() {
    // What follows only checks and logs the first key. Nothing is kept from it, since RemoteSwitch
    // asks the service for the value on each call.
    if (dependencyStatus != analytics::DependencyStatus::Available) return;
    if (remoteConfigKeys.empty()) {
        engine::Log::Error("Error    remoteConfigKeys has no entry 0");
        return;
    }
    const std::string& key = remoteConfigKeys[0].name;
    const remoteconfig::ConfigValue value = remoteconfig::RemoteConfig::GetValue(key);
    if (!value.IsBoolean()) {
        engine::Log::Error("Error    the value " + engine::Quoted(value.stringValue) + " of " + key +
                           " is not a boolean");
        return;
    }
    if (value.BooleanValue()) engine::Log::Info("this is my name    " + key);
}
