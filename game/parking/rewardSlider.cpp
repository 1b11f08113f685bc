// rewardSlider: the needle of the reward-multiplier panel that sweeps over the 2x, 3x and 5x zones.
#include "parking/rewardSlider.h"

#include "parking/ParkingManager.h"
#include "parking/ParkingUI.h"

#include "audio/SoundManager.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace {

// Sweeps a needle back and forth over a slider and turns its position into a multiplied coin
// amount. While startMoving is set, Update advances counter, folds it into a back-and-forth
// position and calls RefreshReward, which looks up the zone and stores afterMultiplyReward.
// Stopping the needle freezes that amount for whoever reads it next, so tempRewardAmount has to be
// set before the stop.
void SetSliderText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (engine::Text* text = t.Get()) text->text = s;
}

// Rises from 0 to length and falls back, period 2 * length.
float PingPong(float t, float length) {
    // A zero length would make the period zero, and fmod by zero gives NaN.
    if (length <= 0) return 0;
    const float period = 2 * length;
    float m = std::fmod(t, period);
    // fmod keeps the sign of its first argument, so a negative time is moved up into the period.
    if (m < 0) m += period;
    // With length 2.5 and t 3, m is 3 and the result is 2.5 - 0.5 = 2.0, already on the way back.
    return length - std::fabs(m - length);
}

} // namespace

bool rewardSlider::IsBetween(float testValue, float bound1, float bound2) {
    return testValue >= std::min(bound1, bound2) && testValue <= std::max(bound1, bound2);
}

int rewardSlider::MultiplierAt(float v) {
    // Tested in this order: the shared boundaries belong to the first zone that names them.
    if (IsBetween(v, 0.0f, 0.5f) || IsBetween(v, 2.0f, 2.5f)) return 2;
    // The ranges overlap from 2.0 to 2.02, where the earlier 2x test wins: 2.01 pays 2x and 1.9
    // pays 3x. Likewise 0.97 pays 3x, not 5x.
    if (IsBetween(v, 0.5f, 0.97f) || IsBetween(v, 1.53f, 2.02f)) return 3;
    if (IsBetween(v, 0.97f, 1.53f)) return 5;
    return 0;
}

void rewardSlider::Start() {
    if (engine::Slider* s = slider.Get()) counter = s->minValue;
}

void rewardSlider::Update() {
    if (!startMoving) return;
    engine::Slider* s = slider.Get();
    if (!s) return;
    counter += engine::Time::deltaTime() * slidingSpeed;
    const float target = PingPong(counter, s->maxValue);
    // The blend factor is the counter itself, so the needle eases in at first: at counter 0.4 with
    // the needle at 0.1 it moves to 0.1 + 0.3 * 0.4 = 0.22. From counter 1 on it follows the
    // target exactly.
    const float t = std::clamp(counter, 0.0f, 1.0f);
    const float current = s->value();
    s->SetValue(current + (target - current) * t);
    RefreshReward();
}

void rewardSlider::RefreshReward() {
    engine::Slider* s = slider.Get();
    if (!s) return;
    const int multiplier = MultiplierAt(s->value());
    if (multiplier == 0) return; // outside every zone: the last amount stands
    // Worked from the base amount, not from the last result, so repeated calls do not compound:
    // 900 at value 1.2 gives 4500 every time.
    afterMultiplyReward = tempRewardAmount * multiplier;
    SetSliderText(rewardWillBe, std::to_string(afterMultiplyReward));
}

// Ends the sweep and swaps the stop button for the watch-video button. No coins are credited here.
void rewardSlider::StopBtnReference() {
    // Stopped before the needle's first move, the amount is still the one its zone pays.
    RefreshReward();
    startMoving = false;
    if (engine::Button* stop = stopSliderBtn.Get()) stop->entity()->SetActive(false);
    if (SoundManager* sound = SoundManager::Instance.Get())
        sound->PlayButtonSFX(sound->soundHolder ? sound->soundHolder->sfxSounds.buttonClick : nullptr);
    if (ParkingManager* manager = ParkingManager::ins.Get())
        if (ParkingUI* ui = manager->parkingUi.Get())
            if (engine::Button* watch = ui->watchVideoToMultiply.Get()) watch->entity()->SetActive(true);
    SetSliderText(rewardAfterTxt, "Reward is: " + std::to_string(afterMultiplyReward));
}

// Has two outcomes: with hideOnCollect the needle's entity is hidden, otherwise the needle starts
// sweeping again.
void rewardSlider::hideThis() {
    if (hideOnCollect)
        entity()->SetActive(false);
    else
        startMoving = true;
}

// Only logs the current zone's multiplier; it changes no amount.
void rewardSlider::onclick() {
    engine::Slider* s = slider.Get();
    const int multiplier = s ? MultiplierAt(s->value()) : 0;
    if (multiplier != 0) engine::Log::Error("Reward " + std::to_string(multiplier) + "x");
}

void rewardSlider::Inspect(engine::Inspector& in) const {
    in.Field("startMoving", startMoving);
    in.Field("slidingSpeed", slidingSpeed);
    in.Field("tempRewardAmount", tempRewardAmount);
    in.Field("afterMultiplyReward", afterMultiplyReward);
    in.Field("hideOnCollect", hideOnCollect);
    in.Field("value", slider ? slider->value() : 0.0f);
}
