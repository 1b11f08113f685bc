// SplashScreenSetting: the main menu's wiring, first frame and handlers.
#include "frontend/SplashScreenSetting.h"

#include "frontend/MenuCommon.h"
#include "frontend/MiniGameHook.h"
#include "frontend/SimpleSpin.h"
#include "frontend/UpdateCash.h"

#include "audio/SoundManager.h"
#include "core/GlobalManager.h"
#include "core/SaturatingAdd.h"
#include "core/SaveData.h"
#include "services/RewardScreens.h"
#include "services/adsManager.h"

#include "dailyrewards/DailyRewards.h"
#include "engine/Application.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/ProcessState.h"
#include "engine/QualitySettings.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "vehicle/VehicleSettings.h"

namespace {
// The bool exists so that its initializer runs during static initialization and registers the
// callback; nothing reads it. The callback empties the static ins, which would otherwise keep its
// value when the process state is reset.
[[maybe_unused]] const bool kSplashScreenSettingRegistered =
    engine::RegisterProcessStateReset([] { SplashScreenSetting::ins.Reset(); });

// Passed to the save-data and ads lookups and put in front of this file's warnings, so a log line
// shows which screen asked.
constexpr const char* kSplashWho = "SplashScreenSetting";
constexpr int kStoreCoins = 1000;
constexpr int kSpinRewardDay = 8; // the daily reward of this day is a spin, not coins
} // namespace

// The latest menu to wake takes over ins. Registering under each hook interface lets callers reach
// this menu without including its header, the way the exit button here finds the quiz through
// MiniGameHook.
void SplashScreenSetting::Awake() {
    ins = this;
    RewardScreens::Register<SpinWheelRewardHook>(this);
    RewardScreens::Register<GetCoinsPanelHook>(this);
    RewardScreens::Register<MainMenuLoadingHook>(this);
}

// The callback captures a Ref instead of the raw this pointer and tests it on each call, so an
// event that arrives when the Ref is empty does nothing. The returned id is kept because OnDisable
// needs it to unsubscribe.
void SplashScreenSetting::OnEnable() {
    engine::Ref<SplashScreenSetting> self = this;
    noVideoListener_ = adsManager::AdNotAvailable.AddListener([self] {
        if (SplashScreenSetting* menu = self.Get()) menu->NoVideoAvailable();
    });
}

// Unsubscribes with the ids stored by OnEnable and Start, then zeroes them so that no old id stays
// behind.
void SplashScreenSetting::OnDisable() {
    adsManager::AdNotAvailable.RemoveListener(noVideoListener_);
    dailyrewards::DailyRewards::onClaimPrize.RemoveListener(dailyPrizeListener_);
    noVideoListener_ = 0;
    dailyPrizeListener_ = 0;
}

void SplashScreenSetting::Start() {
    // The time scale is global to the engine, so a value set before this menu started is
    // overwritten here.
    engine::Time::SetTimeScale(1);
    AddListenerToBtns();
    // Matches isSettingPanel, which starts false; a panel left active in the scene would otherwise
    // be open while the exit button treats it as closed.
    MenuCommon::SetActive(settingPanel, false);
    MenuCommon::SetActive(dailyRewardTime, true);
    engine::Ref<SplashScreenSetting> self = this;
    // The event's second value is ignored: OnClaimDailyPrize looks the amount up again from the
    // day.
    dailyPrizeListener_ = dailyrewards::DailyRewards::onClaimPrize.AddListener([self](int day, int) {
        if (SplashScreenSetting* menu = self.Get()) menu->OnClaimDailyPrize(day);
    });
    // Stops the clicks and effects, reshuffles the menu list unless the player is back from level
    // selection, and starts the menu track unless it still plays (so coming back does not restart it).
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->MainMenuStartMusic();
    MenuCommon::SetInteractable(addCashBtn, true);
    SaveData* record = SaveData::Live(kSplashWho, engine::LogLevel::Error);
    if (record) MenuCommon::SetText(availableSpin, MenuCommon::AvailableSpacedText(record->spinAvailable));
    if (adsManager* ads = MenuCommon::Ads(kSplashWho)) ads->ShowBannerAd();
    ShowToggle(musicOn, SoundManager::IsMusicOn());
    ShowToggle(soundBtn, SoundManager::IsSoundEffectOn());
}

// Exactly one of the first two children ends up active. An empty reference is skipped silently,
// while a button with fewer than two children is logged and left as it was, since GetChild(1)
// would have nothing to return.
void SplashScreenSetting::ShowToggle(const engine::Ref<engine::Button>& toggle, bool on) {
    engine::Button* b = toggle.Get();
    if (!b) return;
    engine::Entity* e = b->entity();
    if (e->ChildCount() < 2) {
        engine::Log::Warning(std::string(kSplashWho) + ": toggle '" + e->name +
                             "' needs an on and an off look");
        return;
    }
    e->GetChild(0)->SetActive(on);
    e->GetChild(1)->SetActive(!on);
}

// Start calls this before the menu is used. Handlers are bound as member functions of this object,
// so a new button needs both a reference in the header and a line here.
void SplashScreenSetting::AddListenerToBtns() {
    using S = SplashScreenSetting;
    MenuCommon::Wire(startBtn, this, &S::LoadNextScene);
    MenuCommon::Wire(settingBtn, this, &S::SettingButtonReference);
    MenuCommon::Wire(settingbackBtn, this, &S::BackButtonReference);
    MenuCommon::Wire(gyroBtn, this, &S::GyroButtonReference);
    MenuCommon::Wire(steerBtn, this, &S::SteerButtonReference);
    MenuCommon::Wire(l_r_Btn, this, &S::ArrowButtonReference);
    MenuCommon::Wire(musicOn, this, &S::MusicOn);
    MenuCommon::Wire(soundBtn, this, &S::SoundOn);
    MenuCommon::Wire(lowQuality, this, &S::QualityLow);
    MenuCommon::Wire(mediumQuality, this, &S::QualityMedium);
    MenuCommon::Wire(highQuality, this, &S::QualityHigh);
    MenuCommon::Wire(moreGames, this, &S::MoreGamesReference);
    MenuCommon::Wire(privacyBtn, this, &S::PrivacyReference);
    MenuCommon::Wire(rateUsBtn, this, &S::RateUsReference);
    // Shares its handler with the rate-us panel's own button. Pressed from the quit panel, it also
    // hides rateUsPanel and clears its flag, which changes nothing if that panel was closed, and
    // it leaves quitPanel open.
    MenuCommon::Wire(rateUsBtnQuitBtn, this, &S::RateOkBtnReference);
    MenuCommon::Wire(rateUsokBtn, this, &S::RateOkBtnReference);
    MenuCommon::Wire(addCashBtn, this, &S::AddCashReference);
    MenuCommon::Wire(get1000Coins, this, &S::GetCoinsReferences);
    MenuCommon::Wire(exitAndBackBtn, this, &S::ExitAndBackBtnRefernce);
    MenuCommon::Wire(noQuitBtn, this, &S::NoQuitBtnReference);
    MenuCommon::Wire(yesQuitBtn, this, &S::YesQuitBtnReference);
    MenuCommon::Wire(laterBtn, this, &S::CloseRateUsPanel);
    MenuCommon::Wire(contBtnCoin, this, &S::GetCoinPanelCloseReference);
    MenuCommon::Wire(spinWheelBtn, this, &S::SpinWheelBtnReference);
    MenuCommon::Wire(closeSpinWatchVideoPanel, this, &S::CloseSpinWheelTimerReference);
    MenuCommon::Wire(spinRewardVideoBtn, this, &S::SpinWatchRewardedVideoReference);
    MenuCommon::Wire(dailyRewardBtn, this, &S::DailyRewardReference);
    MenuCommon::Wire(backBtnStore, this, &S::CloseStorePanel);
}

// The ads manager is optional here: without it the event and the interstitial are skipped and the
// scene still loads.
void SplashScreenSetting::LoadNextScene() {
    adsManager* ads = MenuCommon::Ads(kSplashWho);
    if (ads) ads->LogEvent("main_menu");
    MenuCommon::PlayButtonClick();
    if (ads && ads->isInterstitial2Loaded()) ads->ShowInterstitialAd2();
    // Cleared on the way out, so a true value from an earlier return does not carry over into the
    // next scene.
    GlobalManager::Instance().isComingFromLevelSel = false;
    // Relies on the build order: the scene to open must directly follow the menu. A menu at index
    // 0 loads scene 1.
    world().LoadScene(world().ActiveScene().buildIndex + 1);
}

// --- settings panel ---

void SplashScreenSetting::SettingButtonReference() {
    // Opening changes four things together: the panel, its flag, the store button and the other
    // menu buttons. BackButtonReference undoes the same four, so a change to one method needs its
    // match in the other.
    MenuCommon::PlayButtonClick();
    MenuCommon::SetActive(settingPanel, true);
    isSettingPanel = true;
    MenuCommon::SetInteractable(addCashBtn, false);
    MenuCommon::SetActive(otherBtns, false);
}

// Also called by ExitAndBackBtnRefernce, which has already played the click, so none is played
// here.
void SplashScreenSetting::BackButtonReference() {
    isSettingPanel = false;
    MenuCommon::SetActive(settingPanel, false);
    MenuCommon::SetActive(otherBtns, true);
    MenuCommon::SetInteractable(addCashBtn, true);
}

// The number is stored as given and then mapped to an input mode: 1 is touch buttons, 2 is the
// steering wheel, and any other value is tilt. The gyro button passes 3 and so reaches the default
// case.
void SplashScreenSetting::SetControl(int controlSelected) {
    GlobalManager::Instance().controlSelected = controlSelected;
    switch (controlSelected) {
    case 1:
        vehicle::VehicleSettings::SetMobileInputMode(vehicle::MobileInputMode::TouchButtons);
        break;
    case 2:
        vehicle::VehicleSettings::SetMobileInputMode(vehicle::MobileInputMode::SteeringWheel);
        break;
    default:
        vehicle::VehicleSettings::SetMobileInputMode(vehicle::MobileInputMode::Tilt);
        break;
    }
    MenuCommon::PlayButtonClick();
    MenuCommon::Save();
}

void SplashScreenSetting::ArrowButtonReference() {
    SetControl(1);
}
void SplashScreenSetting::SteerButtonReference() {
    SetControl(2);
}
void SplashScreenSetting::GyroButtonReference() {
    SetControl(3);
}

// The engine level changes even when there is no live record; in that case only the stored copy is
// skipped. The three callers pass 0, 1 and 2.
void SplashScreenSetting::SetQuality(int level) {
    engine::QualitySettings::SetQualityLevel(level);
    if (SaveData* record = SaveData::Live(kSplashWho, engine::LogLevel::Error))
        record->QualitySetting = level;
    MenuCommon::PlayButtonClick();
    MenuCommon::Save();
}

void SplashScreenSetting::QualityLow() {
    SetQuality(0);
}
void SplashScreenSetting::QualityMedium() {
    SetQuality(1);
}
void SplashScreenSetting::QualityHigh() {
    SetQuality(2);
}

// Flips the stored setting and keeps GameVolume in step with it: from on, isMusicOn becomes false
// and the volume 0; the next press gives true and 1. Without a record it returns before touching
// the sound or the button.
void SplashScreenSetting::MusicOn() {
    SaveData* record = SaveData::Live(kSplashWho, engine::LogLevel::Error);
    if (!record) return;
    record->isMusicOn = !record->isMusicOn;
    record->GameVolume = record->isMusicOn ? 1.0f : 0.0f;
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->MainMenuMusicToggle(record->isMusicOn);
    // The volume was set from isMusicOn just above, so this test gives the same answer as the
    // flag.
    ShowToggle(musicOn, record->GameVolume != 0.0f);
    MenuCommon::Save();
}

// Plays no click of its own, because EffectsToggle does that when effects are switched on; a
// second call would double it.
void SplashScreenSetting::SoundOn() {
    SaveData* record = SaveData::Live(kSplashWho, engine::LogLevel::Error);
    if (!record) return;
    record->isSoundEffectOn = !record->isSoundEffectOn;
    ShowToggle(soundBtn, record->isSoundEffectOn);
    // Switching on sets both volumes to 1 and plays the click; off mutes and stops both sources.
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->EffectsToggle(record->isSoundEffectOn);
    MenuCommon::Save();
}

// --- rate us, links, quit ---

void SplashScreenSetting::RateUsReference() {
    // The flag must change together with the panel, here and in both closing handlers, because the
    // exit button looks at the flag and not at the panel.
    MenuCommon::PlayButtonClick();
    MenuCommon::SetActive(rateUsPanel, true);
    isRateUspanel = true;
}

void SplashScreenSetting::RateOkBtnReference() {
    MenuCommon::PlayButtonClick();
    engine::Application::OpenURL(rateUsUrlPath);
    MenuCommon::SetActive(rateUsPanel, false);
    isRateUspanel = false;
}

void SplashScreenSetting::CloseRateUsPanel() {
    MenuCommon::PlayButtonClick();
    MenuCommon::SetActive(rateUsPanel, false);
    isRateUspanel = false;
}

void SplashScreenSetting::MoreGamesReference() {
    MenuCommon::PlayButtonClick();
    engine::Application::OpenURL(moreGamesUrlPath);
}

void SplashScreenSetting::PrivacyReference() {
    MenuCommon::PlayButtonClick();
    engine::Application::OpenURL(privacyUrlPath);
}

// The order of the tests is the closing order: settings, store, rate-us, quiz, and then the quit
// question. With settings and store both marked open, the first press closes settings, the second
// the store, and a third, with nothing else open, asks about quitting.
void SplashScreenSetting::ExitAndBackBtnRefernce() {
    MenuCommon::PlayButtonClick();
    // The innermost open thing closes first; one press closes one thing.
    if (isSettingPanel) {
        BackButtonReference();
    } else if (isStorePanel) {
        MenuCommon::SetActive(storePanel, false);
        isStorePanel = false;
    } else if (isRateUspanel) {
        MenuCommon::SetActive(rateUsPanel, false);
        isRateUspanel = false;
    } else if (isMiniGame) {
        // Cleared before the lookup, so if no quiz screen is found the press only logs a warning
        // and the next one moves on instead of stopping here again.
        isMiniGame = false;
        if (MiniGameHook* quiz = RewardScreens::Find<MiniGameHook>())
            quiz->CloseMiniGame();
        else
            engine::Log::Warning(std::string(kSplashWho) +
                                 ": the quiz is marked open but no quiz screen is here");
    } else if (quitPanel) {
        // Reached only when no flag is set. The store button stays disabled until
        // NoQuitBtnReference enables it again.
        MenuCommon::SetActive(quitPanel, true);
        MenuCommon::SetInteractable(addCashBtn, false);
    }
}

void SplashScreenSetting::NoQuitBtnReference() {
    MenuCommon::PlayButtonClick();
    MenuCommon::SetActive(quitPanel, false);
    MenuCommon::SetInteractable(addCashBtn, true);
}

void SplashScreenSetting::YesQuitBtnReference() {
    MenuCommon::PlayButtonClick();
    engine::Application::Quit();
}

// --- store and coins for a video ---

void SplashScreenSetting::AddCashReference() {
    MenuCommon::PlayButtonClick();
    MenuCommon::SetActive(storePanel, true);
    isStorePanel = true;
}

// Clears the flag as the exit button's store branch does; left set, it would cost the player an
// exit press on a panel that is already closed.
void SplashScreenSetting::CloseStorePanel() {
    MenuCommon::PlayButtonClick();
    MenuCommon::SetActive(storePanel, false);
    isStorePanel = false;
}

void SplashScreenSetting::GetCoinsReferences() {
    MenuCommon::PlayButtonClick();
    if (adsManager* ads = MenuCommon::Ads(kSplashWho)) ads->ShowRewardedVideoAd();
    // Set after asking: the reward is paid on a later frame, so the order does not matter.
    GlobalManager::Instance().rewardType = 2;
}

// Opening the panel pays nothing. The coins are added by GetCoinPanelCloseReference when the
// player presses continue.
void SplashScreenSetting::ShowGetCoinsPanel() {
    MenuCommon::SetActive(getCoinsPanel, true);
}

// The panel is hidden before the record is checked, so it closes even when nothing can be paid.
// Otherwise a balance of 2500 becomes 3500.
void SplashScreenSetting::GetCoinPanelCloseReference() {
    MenuCommon::PlayButtonClick();
    MenuCommon::SetActive(getCoinsPanel, false);
    SaveData* record = SaveData::Live(kSplashWho, engine::LogLevel::Error);
    if (!record) return;
    // Saved at once: a player who closes the game right after the video keeps the coins.
    record->TotalCash = SaturatingAdd(record->TotalCash, kStoreCoins);
    // Refreshed after the total changes, since the display would otherwise keep showing the old
    // balance.
    if (UpdateCash* cash = UpdateCash::inst.Get()) cash->CheckCashTxt();
    MenuCommon::Save();
}

void SplashScreenSetting::HideLoadingScreen() {
    MenuCommon::SetActive(loadingScreen, false);
}

// --- spin wheel entry ---

void SplashScreenSetting::SpinWheelBtnReference() {
    // The count decides which panel opens: 0 or less shows the video offer, 1 or more opens the
    // wheel. Nothing is deducted here, and without a record neither panel opens.
    MenuCommon::PlayButtonClick();
    SaveData* record = SaveData::Live(kSplashWho, engine::LogLevel::Error);
    if (!record) return;
    if (record->spinAvailable <= 0) {
        MenuCommon::SetActive(watchSpinWheelVideo, true);
        return;
    }
    MenuCommon::SetActive(spinWheelPanel, true);
    if (SimpleSpin* wheel = spinWheelBtnRef.Get()) {
        // Puts the wheel's buttons into their ready state whatever an earlier visit left: the turn
        // button visible and pressable, the video button hidden.
        MenuCommon::SetActive(wheel->TurnButton, true);
        MenuCommon::SetInteractable(wheel->TurnButton, true);
        MenuCommon::SetActive(wheel->watchVideoToSpin, false);
    }
}

void SplashScreenSetting::CloseSpinWheelTimerReference() {
    MenuCommon::PlayButtonClick();
    MenuCommon::SetActive(watchSpinWheelVideo, false);
}

void SplashScreenSetting::SpinWatchRewardedVideoReference() {
    MenuCommon::PlayButtonClick();
    // Marks the pending video as the spin reward, where GetCoinsReferences uses 2 for coins. The
    // value is written even if no ads manager is found.
    GlobalManager::Instance().rewardType = 3;
    if (adsManager* ads = MenuCommon::Ads(kSplashWho)) ads->ShowRewardedVideoAd();
}

// Adds one spin, then opens the wheel with its confirmation on top. The sound, the flag and the
// closing of the offer come before the record check, so they happen even when no spin can be
// added.
void SplashScreenSetting::ClaimSpinWheelReward() {
    MenuCommon::PlayEffect(&SfxSound::bonusSound);
    spinThroughVideo = true;
    MenuCommon::SetActive(watchSpinWheelVideo, false);
    SaveData* record = SaveData::Live(kSplashWho, engine::LogLevel::Error);
    if (!record) return;
    record->spinAvailable = SaturatingAdd(record->spinAvailable, 1);
    if (SimpleSpin* wheel = spinWheelBtnRef.Get()) {
        // The offer is made from the menu, with the wheel closed: the spin is shown where it is
        // used, on the wheel, ready to turn once its confirmation is closed.
        MenuCommon::SetActive(spinWheelPanel, true);
        MenuCommon::SetActive(wheel->TurnButton, true);
        MenuCommon::SetInteractable(wheel->TurnButton, true);
        MenuCommon::SetActive(wheel->watchVideoToSpin, false);
        MenuCommon::SetActive(wheel->congratulationsPanel, true);
        MenuCommon::SetText(wheel->descriptiveTxt, "You got 1 Spin Wheel.");
        // Entry 1 is the spin picture, drawn at a fifth of its native size.
        wheel->ShowRewardIcon(1, 0.2f);
        if (engine::Button* close = wheel->closeCongoPopUp.Get()) {
            // The wheel shares this button with its own pop-ups, so earlier handlers are dropped
            // and the press now only hides the panel. It also keeps handlers from piling up when
            // several videos are watched.
            close->onClick.RemoveAllListeners();
            engine::Ref<engine::Entity> panel = wheel->congratulationsPanel;
            close->onClick.AddListener([panel] { MenuCommon::SetActive(panel, false); });
        }
    }
    // Outside the wheel block, so the menu's count is updated even when no wheel is assigned.
    MenuCommon::SetText(availableSpin, MenuCommon::AvailableText(record->spinAvailable));
    MenuCommon::Save();
}

void SplashScreenSetting::NoVideoAvailable() {
    StartCoroutine(NoVideoNotice(), "NoVideoNotice");
}

// Runs as a coroutine so that the menu keeps running during the 1.5 second wait between showing
// and hiding the notice.
engine::Coroutine SplashScreenSetting::NoVideoNotice() {
    MenuCommon::SetActive(spinWheelVideoNotAvail, true);
    co_await engine::WaitForSeconds(1.5f);
    MenuCommon::SetActive(spinWheelVideoNotAvail, false);
}

// --- daily rewards ---

void SplashScreenSetting::DailyRewardReference() {
    MenuCommon::PlayButtonClick();
    MenuCommon::SetActive(dailyRewardPanel, true);
}

// Both the reward table and the record are needed before anything changes, so a claim is never
// half applied. As an example, a day 3 entry of 200 adds 200 coins, while day 8 adds one spin
// whatever its amount says.
void SplashScreenSetting::OnClaimDailyPrize(int day) {
    dailyrewards::DailyRewards* rewards = dailyrewards::DailyRewards::Instance();
    SaveData* record = SaveData::Live(kSplashWho, engine::LogLevel::Error);
    if (!rewards || !record) {
        engine::Log::Warning(std::string(kSplashWho) +
                             ": a daily reward was claimed with no reward table here");
        return;
    }
    const int amount = rewards->GetReward(day).amount;
    if (day == kSpinRewardDay) {
        record->spinAvailable = SaturatingAdd(record->spinAvailable, 1);
        ShowSpinCount();
    } else {
        record->TotalCash = SaturatingAdd(record->TotalCash, amount);
        if (UpdateCash* cash = UpdateCash::inst.Get()) cash->CheckCashTxt();
    }
    // Keeps a running sum of claimed amounts that starts at 0: a stored 500 and a claim of 200
    // give 700. The day 8 amount is counted too, although that day pays a spin.
    engine::PlayerPrefs::SetInt(kRewardKey, engine::PlayerPrefs::GetInt(kRewardKey, 0) + amount);
    // Preferences and the save record are written by separate calls, and this method changed both.
    engine::PlayerPrefs::Save();
    MenuCommon::Save();
}

// Reads the count from the record and not from a parameter, so callers must change spinAvailable
// first. Without a record both labels keep their old text.
void SplashScreenSetting::ShowSpinCount() {
    SaveData* record = SaveData::Live(kSplashWho, engine::LogLevel::Error);
    if (!record) return;
    MenuCommon::SetText(availableSpin, MenuCommon::AvailableSpacedText(record->spinAvailable));
    if (SimpleSpin* wheel = spinWheelBtnRef.Get())
        MenuCommon::SetText(wheel->availableSpin, MenuCommon::AvailableText(record->spinAvailable));
}

// Exposes the flags that steer the exit button, including the three private ones, plus
// spinThroughVideo.
void SplashScreenSetting::Inspect(engine::Inspector& in) const {
    in.Field("isSettingPanel", isSettingPanel);
    in.Field("isRateUspanel", isRateUspanel);
    in.Field("isStorePanel", isStorePanel);
    in.Field("spinThroughVideo", spinThroughVideo);
    in.Field("isMiniGame", isMiniGame);
}
