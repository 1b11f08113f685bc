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

constexpr const char* kWho = "ParkingManager";

// The base reward is drawn from [kMinReward, kMaxRewardExclusive).
constexpr int kMinReward = 500;
constexpr int kMaxRewardExclusive = 1000;
constexpr float kRewardDelay = 5.0f; // scaled seconds after the congratulations panel
constexpr float kVideoDelay = 1.0f;  // lets the button's click finish before the ad takes over
constexpr int kMultipliedRewardType = 6;

void Click() {
    if (SoundManager* sound = SoundManager::Instance.Get())
        sound->PlayButtonSFX(SoundManager::SfxOf(&SfxSound::buttonClick));
}

void SetActive(const engine::Ref<engine::Entity>& e, bool on) {
    if (engine::Entity* entity = e.Get()) entity->SetActive(on);
}

void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (engine::Text* text = t.Get()) text->text = s;
}

} // namespace

engine::Coroutine ParkingManager::RewardMultipler() {
    co_await engine::WaitForSeconds(kRewardDelay);
    if (CarBehavior* car = currentCar.Get()) car->isFinalCamOn = false;

    cashEarned += engine::Random::Range(kMinReward, kMaxRewardExclusive);
    ParkingUI* ui = parkingUi.Get();
    if (ui) SetText(ui->levelCashEarned, std::to_string(cashEarned));

    rewardSlider* needle = rewardMultipler.Get();
    if (needle) needle->tempRewardAmount = cashEarned;

    if (ui) {
        SetActive(ui->carAllButtons, false);
        SetActive(ui->congratsPanel, false);
    }
    SetActive(completionCanvas, true);
    SetActive(starsOnCompletion, true);
    if (ui) SetActive(ui->rewardMultiplerPanel, true);

    if (needle) SetText(needle->levelCash, TextFormats::Coins(needle->tempRewardAmount));
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->RewardMultiplierMusic();
}

void ParkingManager::ContinueButtonReference() {
    Click();
    if (ParkingUI* ui = parkingUi.Get()) SetActive(ui->rewardMultiplerPanel, false);
    SuccessPanel();
}

void ParkingManager::WatchVideoToMultiplyReference() {
    Click();
    if (ParkingUI* ui = parkingUi.Get())
        if (engine::Button* watch = ui->watchVideoToMultiply.Get()) watch->interactable = false;
    if (rewardSlider* needle = rewardMultipler.Get()) {
        // Freezes the needle where it is: its current zone's amount is the one offered.
        needle->startMoving = false;
        SetText(needle->rewardAfterTxt, std::to_string(needle->afterMultiplyReward));
    }
    GlobalManager::Instance().rewardType = kMultipliedRewardType;
    Invoke("DelayInAdd", kVideoDelay, [this] { DelayInAdd(); });
}

void ParkingManager::DelayInAdd() {
    if (adsManager* ads = adsManager::Instance.Get()) ads->ShowRewardedVideoAd();
}

void ParkingManager::ClaimWatchVideoReward() {
    const int reward = rewardMultipler ? rewardMultipler->afterMultiplyReward : 0;
    if (SoundManager* sound = SoundManager::Instance.Get())
        sound->PlaySFX(SoundManager::SfxOf(&SfxSound::bonusSound));
    SaveData& save = SaveData::LiveOrNew(kWho);
    save.TotalCash = SaturatingAdd(save.TotalCash, reward);
    multipliedPaid_ = SaturatingAdd(multipliedPaid_, reward);
    if (ParkingUI* ui = parkingUi.Get()) {
        SetText(ui->totalCash, std::to_string(save.TotalCash));
        SetText(ui->levelCashEarned, TextFormats::Coins(LevelCoinsPaid()));
        SetActive(ui->congratsPopup, true);
        SetText(ui->detailTxtCongo, "You got a reward of " + std::to_string(reward) + " coins.");
    }
    QX_SaveLoad::SaveProgress();
}

void ParkingManager::CloseCongoPanelReference() {
    Click();
    if (ParkingUI* ui = parkingUi.Get()) {
        SetActive(ui->congratsPopup, false);
        SetActive(ui->rewardMultiplerPanel, false);
    }
    SuccessPanel();
}
