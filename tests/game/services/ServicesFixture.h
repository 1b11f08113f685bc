// A fixture for the ads front end: a "Boot" scene with adsManager and SoundManager, scenes with
// probe screens that record the reward hooks they receive, and the services on hand-pumped delivery.
#pragma once

#include "services/CashDisplayHook.h"
#include "services/GetCoinsPanelHook.h"
#include "services/GiftedSpinRewardHook.h"
#include "services/MainMenuLoadingHook.h"
#include "services/ParkingRewardHook.h"
#include "services/QuizRewardHook.h"
#include "services/RewardScreens.h"
#include "services/SpinWheelRewardHook.h"
#include "services/adsManager.h"

#include "core/GlobalManager.h"
#include "core/SaveData.h"
#include "game/support/FrontEnds.h"

#include "ads/AdNetwork.h"
#include "engine/Application.h"
#include "engine/PlatformTestSupport.h"
#include "gameservices/ServiceWorker.h"
#include "support/SceneFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace servicestest {

// Every hook a screen can offer; each call is recorded as "<hook>@<scene>".
class ProbeScreen : public engine::Component,
                    public CashDisplayHook,
                    public GetCoinsPanelHook,
                    public SpinWheelRewardHook,
                    public GiftedSpinRewardHook,
                    public ParkingRewardHook,
                    public QuizRewardHook,
                    public MainMenuLoadingHook {
public:
    // Shared by the probes of all scenes, so the record outlives a scene change. Start clears it,
    // since it would otherwise carry over from one test to the next.
    static inline std::vector<std::string> calls;

    // One object serves all the hooks, so it is registered once under each interface; a lookup by
    // hook type then finds it whichever reward is being paid.
    void Awake() override {
        RewardScreens::Register<CashDisplayHook>(this);
        RewardScreens::Register<GetCoinsPanelHook>(this);
        RewardScreens::Register<SpinWheelRewardHook>(this);
        RewardScreens::Register<GiftedSpinRewardHook>(this);
        RewardScreens::Register<ParkingRewardHook>(this);
        RewardScreens::Register<QuizRewardHook>(this);
        RewardScreens::Register<MainMenuLoadingHook>(this);
    }
    void CheckCashTxt() override { Note("CheckCashTxt"); }
    void ShowGetCoinsPanel() override { Note("ShowGetCoinsPanel"); }
    void ClaimSpinWheelReward() override { Note("ClaimSpinWheelReward"); }
    void GiftedReward() override { Note("GiftedReward"); }
    void SkipLevelReward() override { Note("SkipLevelReward"); }
    void ClaimWatchVideoReward() override { Note("ClaimWatchVideoReward"); }
    void ClaimRewardedVideo() override { Note("ClaimRewardedVideo"); }
    void HideLoadingScreen() override { Note("HideLoadingScreen"); }

private:
    // The scene is read at the time of the call, so a cash refresh in the garage is recorded as
    // "CheckCashTxt@Garage".
    void Note(const std::string& what) { calls.push_back(what + "@" + world().ActiveScene().name); }
};

class ServicesFixture : public testsupport::SceneFixture {
protected:
    void SetUp() override { Start(); }

    void Start(std::vector<RemoteConfigKeys> keys = gametest::SwitchesOff(),
               AdsType type = AdsType::TestAds) {
        gameservices::ServiceWorker::Instance().SetDelivery(gameservices::Delivery::Manual);
        engine::Application::SetPersistentDataPath(dir.path());
        SaveData::Instance = std::make_unique<SaveData>();
        ProbeScreen::calls.clear();
        world().RegisterScene("Boot", [this, keys, type](engine::World& w) {
            ads = gametest::AddAdsManager(w, type, keys);
            auto holder = std::make_shared<SoundHolder>();
            holder->sfxSounds.bonusSound = gametest::Clip("bonus", 1.0f);
            sound = gametest::AddSoundManager(w, holder);
        });
        for (const char* name : {"MainMenu", "LevelMenu", "Garage", "ParkingMode"})
            world().RegisterScene(name, [this, name](engine::World& w) {
                if (std::find(withoutProbe.begin(), withoutProbe.end(), name) == withoutProbe.end())
                    w.CreateEntity("Screen")->AddComponent<ProbeScreen>();
            });
        world().LoadSceneImmediate(0);
    }

    static void Pump() { gameservices::ServiceWorker::Instance().Pump(); }

    // Loads a scene by name and lets the frame after it run.
    void Enter(const std::string& scene) {
        // The change of scene is only requested here and takes effect in the frame that follows,
        // which is why the name is checked after it.
        world().LoadScene(scene);
        Frames(1);
        ASSERT_EQ(world().ActiveScene().name, scene);
    }

    // Frames and deliveries until the rewarded video is loaded.
    void UntilVideoLoaded() {
        // Loading needs both frames and deliveries, so the two alternate. Four rounds are the
        // limit, after which the assertion fails instead of the test hanging.
        for (int i = 0; i < 4 && !ads->isRewardVideoAvailable(); ++i) {
            Frames(1);
            Pump();
        }
        ASSERT_TRUE(ads->isRewardVideoAvailable());
    }

    // Asks for a video, watches it to its end and delivers the network's notices (no frame yet).
    void WatchVideo(int rewardType) {
        UntilVideoLoaded();
        // Set before the video is shown, because the reward is chosen by this value once the video
        // has been watched.
        GlobalManager::Instance().rewardType = rewardType;
        ads->ShowRewardedVideoAd();
        ASSERT_TRUE(ads::AdNetwork::Watch());
        // Delivers the notices without running a frame, so a caller can check the state in between
        // and must run Frames itself for anything that waits for one.
        Pump();
    }

    platformtest::TempFolder dir;
    // Scenes other than "Boot" carry a probe screen unless listed here.
    std::vector<std::string> withoutProbe;
    // Filled in by the "Boot" builder, so both pointers are null until Start has loaded that
    // scene.
    adsManager* ads = nullptr;
    SoundManager* sound = nullptr;
};

} // namespace servicestest
