// ParkingManager, reward side: from the won level's celebration through the multiplier to the
// success panel.
#include "parking/ParkingManager.h"

#include "parking/ParkingUI.h"
#include "parking/rewardSlider.h"

#include "audio/SoundManager.h"
#include "career/CarBehavior.h"
#include "career/TextFormats.h"
#include "core/GlobalManager.h"
#include "core/QX_SaveLoad.h"
#include "core/SaturatingAdd.h"
#include "core/SaveData.h"
#include "services/adsManager.h"

#include "engine/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

namespace {

// Carries a won level from its celebration to the success panel. RewardMultipler waits, adds a
// random base reward to cashEarned and hands the sum to the needle, which turns it into
// afterMultiplyReward while it sweeps. The player then either continues straight to SuccessPanel
// or asks for a video. ClaimWatchVideoReward pays the amount the needle was frozen on, and closing
// its pop-up leads to SuccessPanel as well.
constexpr const char* kRewardWho = "ParkingManager";

// The base reward is drawn from [kMinReward, kMaxRewardExclusive).
constexpr int kMinReward = 500;
constexpr int kMaxRewardExclusive = 1000;
constexpr float kRewardDelay = 5.0f; // scaled seconds after the congratulations panel
constexpr float kVideoDelay = 1.0f;  // lets the button's click finish before the ad takes over
constexpr int kMultipliedRewardType = 6;

void RewardClick() {
    if (SoundManager* sound = SoundManager::Instance.Get())
        sound->PlayButtonSFX(SoundManager::SfxOf(&SfxSound::buttonClick));
}

void SetRewardActive(const engine::Ref<engine::Entity>& e, bool on) {
    if (engine::Entity* entity = e.Get()) entity->SetActive(on);
}

void SetRewardText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (engine::Text* text = t.Get()) text->text = s;
}

} // namespace

// The references are resolved after the wait, not before it, because the car or the display may go
// away while the coroutine is suspended.
engine::Coroutine ParkingManager::RewardMultipler() {
    co_await engine::WaitForSeconds(kRewardDelay);
    if (CarBehavior* car = currentCar.Get()) car->isFinalCamOn = false;

    // Added to what the level has already earned: 200 held and a draw of 700 give 900, which the
    // 3x zone then offers as 2700.
    cashEarned += engine::Random::Range(kMinReward, kMaxRewardExclusive);
    ParkingUI* ui = parkingUi.Get();
    if (ui) SetRewardText(ui->levelCashEarned, std::to_string(cashEarned));

    rewardSlider* needle = rewardMultipler.Get();
    // Set before the panel is shown, so the needle multiplies this level's coins and not an amount
    // left from earlier.
    if (needle) needle->tempRewardAmount = cashEarned;

    if (ui) {
        SetRewardActive(ui->carAllButtons, false);
        SetRewardActive(ui->congratsPanel, false);
    }
    SetRewardActive(completionCanvas, true);
    SetRewardActive(starsOnCompletion, true);
    if (ui) SetRewardActive(ui->rewardMultiplerPanel, true);

    if (needle) SetRewardText(needle->levelCash, TextFormats::Coins(needle->tempRewardAmount));
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->RewardMultiplierMusic();
}

// Declines the multiplier: no multiplied amount is credited on this path.
void ParkingManager::ContinueButtonReference() {
    RewardClick();
    if (ParkingUI* ui = parkingUi.Get()) SetRewardActive(ui->rewardMultiplerPanel, false);
    SuccessPanel();
}

// The button is disabled first so that a second click cannot ask for another video while the
// delayed request is pending.
void ParkingManager::WatchVideoToMultiplyReference() {
    RewardClick();
    if (ParkingUI* ui = parkingUi.Get())
        if (engine::Button* watch = ui->watchVideoToMultiply.Get()) watch->interactable = false;
    if (rewardSlider* needle = rewardMultipler.Get()) {
        // Freezes the needle where it is: its current zone's amount is the one offered.
        needle->startMoving = false;
        SetRewardText(needle->rewardAfterTxt, std::to_string(needle->afterMultiplyReward));
    }
    // Must be set before the ad is requested. The quiz writes its own number into the same field.
    GlobalManager::Instance().rewardType = kMultipliedRewardType;
    Invoke("DelayInAdd", kVideoDelay, [this] { DelayInAdd(); });
}

void ParkingManager::DelayInAdd() {
    if (adsManager* ads = adsManager::Instance.Get()) ads->ShowRewardedVideoAd();
}

void ParkingManager::ClaimWatchVideoReward() {
    // Without a needle the reward is 0, and the pop-up and the save still go ahead.
    const int reward = rewardMultipler ? rewardMultipler->afterMultiplyReward : 0;
    if (SoundManager* sound = SoundManager::Instance.Get())
        sound->PlaySFX(SoundManager::SfxOf(&SfxSound::bonusSound));
    SaveData& save = SaveData::LiveOrNew(kRewardWho);
    save.TotalCash = SaturatingAdd(save.TotalCash, reward);
    // Updated before LevelCoinsPaid is read for the label below.
    multipliedPaid_ = SaturatingAdd(multipliedPaid_, reward);
    if (ParkingUI* ui = parkingUi.Get()) {
        SetRewardText(ui->totalCash, std::to_string(save.TotalCash));
        SetRewardText(ui->levelCashEarned, TextFormats::Coins(LevelCoinsPaid()));
        SetRewardActive(ui->congratsPopup, true);
        SetRewardText(ui->detailTxtCongo, "You got a reward of " + std::to_string(reward) + " coins.");
    }
    // Saved last, so the stored progress already holds the new balance.
    QX_SaveLoad::SaveProgress();
}

// Takes down the pop-up and the multiplier panel beneath it before the success panel follows.
void ParkingManager::CloseCongoPanelReference() {
    RewardClick();
    if (ParkingUI* ui = parkingUi.Get()) {
        SetRewardActive(ui->congratsPopup, false);
        SetRewardActive(ui->rewardMultiplerPanel, false);
    }
    SuccessPanel();
}
