// SplashScreenSetting: the main menu's controller. Wires every menu button, starts the menu music and
// the banner, and runs the settings, rate-us, quit, store, daily-reward and spin-wheel entry panels.
#pragma once

#include "services/GetCoinsPanelHook.h"
#include "services/MainMenuLoadingHook.h"
#include "services/SpinWheelRewardHook.h"

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Entity.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

class SimpleSpin;

class SplashScreenSetting : public engine::Component,
                            public SpinWheelRewardHook,
                            public GetCoinsPanelHook,
                            public MainMenuLoadingHook {
public:
    // The menu controller of the current scene; dies with it.
    static inline engine::Ref<SplashScreenSetting> ins;

    // --- authoring references, in declaration order ---
    engine::Ref<engine::Entity> dailyRewardTime; // the daily-rewards countdown display
    engine::Ref<SimpleSpin> spinWheelBtnRef;     // the spin wheel
    engine::Ref<engine::Button> dailyRewardBtn;
    engine::Ref<engine::Button> startBtn;
    engine::Ref<engine::Button> settingBtn;
    engine::Ref<engine::Button> settingbackBtn;
    engine::Ref<engine::Button> spinWheelBtn;
    engine::Ref<engine::Text> timerTxt;      // the free-spin countdown, written by RemainingTime
    engine::Ref<engine::Text> availableSpin; // the count of available spins
    engine::Ref<engine::Button> closeSpinWatchVideoPanel;
    engine::Ref<engine::Button> spinRewardVideoBtn;
    engine::Ref<engine::Button> gyroBtn;
    engine::Ref<engine::Button> steerBtn;
    engine::Ref<engine::Button> l_r_Btn;
    engine::Ref<engine::Button> lowQuality;
    engine::Ref<engine::Button> mediumQuality;
    engine::Ref<engine::Button> highQuality;
    engine::Ref<engine::Button> moreGames;
    engine::Ref<engine::Button> privacyBtn;
    engine::Ref<engine::Button> rateUsBtn;
    engine::Ref<engine::Button> rateUsBtnQuitBtn; // the rate button of the quit panel
    engine::Ref<engine::Button> rateUsokBtn;
    // Toggles: child 0 is the on look, child 1 the off look.
    engine::Ref<engine::Button> musicOn;
    engine::Ref<engine::Button> soundBtn;
    engine::Ref<engine::Button> get1000Coins; // the store's coins-for-a-video button
    engine::Ref<engine::Entity> settingPanel;
    engine::Ref<engine::Entity> rateUsPanel;
    engine::Ref<engine::Entity> otherBtns; // menu buttons hidden while the settings are open
    engine::Ref<engine::Entity> storePanel;
    engine::Ref<engine::Entity> spinWheelPanel;
    engine::Ref<engine::Entity> spinWheelVideoNotAvail; // the no-video notice
    engine::Ref<engine::Entity> dailyRewardPanel;
    engine::Ref<engine::Button> addCashBtn;
    engine::Ref<engine::Button> exitAndBackBtn;
    engine::Ref<engine::Button> noQuitBtn;
    engine::Ref<engine::Button> yesQuitBtn;
    engine::Ref<engine::Entity> quitPanel;
    std::string moreGamesUrlPath = " ";
    std::string privacyUrlPath = " ";
    std::string rateUsUrlPath = " ";
    engine::Ref<engine::Button> laterBtn;    // the rate-us panel's later button
    engine::Ref<engine::Button> contBtnCoin; // the get-coins panel's continue button
    engine::Ref<engine::Entity> loadingScreen;
    engine::Ref<engine::Entity> getCoinsPanel;
    engine::Ref<engine::Entity> watchSpinWheelVideo; // the spin-for-a-video offer
    engine::Ref<engine::Button> backBtnStore;        // the store panel's way out

    // --- state ---
    // The next spin came from a video or a wheel win: using it does not restart the free-spin timer.
    bool spinThroughVideo = false;
    bool isMiniGame = false; // the quiz is open (set by the quiz screen)

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Inspect(engine::Inspector& in) const override;

    void AddListenerToBtns();

    // --- button handlers ---
    void LoadNextScene();
    void SettingButtonReference();
    void BackButtonReference();
    void GyroButtonReference();
    void SteerButtonReference();
    void ArrowButtonReference();
    void MusicOn();
    void SoundOn();
    void QualityLow();
    void QualityMedium();
    void QualityHigh();
    void MoreGamesReference();
    void PrivacyReference();
    void RateUsReference();
    void RateOkBtnReference();
    void CloseRateUsPanel();
    void AddCashReference();
    void GetCoinsReferences();
    void ExitAndBackBtnRefernce();
    void NoQuitBtnReference();
    void YesQuitBtnReference();
    void GetCoinPanelCloseReference();
    void SpinWheelBtnReference();
    void CloseSpinWheelTimerReference();
    void SpinWatchRewardedVideoReference();
    void DailyRewardReference();
    void CloseStorePanel();

    // --- called from elsewhere ---
    void ClaimSpinWheelReward() override; // the spin-wheel video reward
    void NoVideoAvailable();              // the ads front end found no video
    void OnClaimDailyPrize(int day);      // the daily-rewards package paid a day
    void ShowGetCoinsPanel() override;    // the get-coins video reward
    void HideLoadingScreen() override;    // the second interstitial closed
    // The menu's spin count after a spin came from outside the wheel (the timer, a daily reward),
    // and the wheel's own count with it, so no two of them disagree.
    void ShowSpinCount();

    static constexpr const char* kRewardKey = "MY_REWARD_KEY";

private:
    engine::Coroutine NoVideoNotice();
    void SetControl(int controlSelected);
    void SetQuality(int level);
    static void ShowToggle(const engine::Ref<engine::Button>& toggle, bool on);

    // Which panel the exit-and-back button closes first.
    bool isSettingPanel = false;
    bool isRateUspanel = false;
    bool isStorePanel = false;

    engine::Event<>::Id noVideoListener_ = 0;
    engine::Event<int, int>::Id dailyPrizeListener_ = 0;
};
