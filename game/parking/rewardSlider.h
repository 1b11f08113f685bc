// rewardSlider: the needle of the reward-multiplier panel that sweeps over the 2x, 3x and 5x zones.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>

namespace engine {
class Button;
class Slider;
class Text;
} // namespace engine

class rewardSlider : public engine::Component {
public:
    bool startMoving = false;                  // authoring value
    float slidingSpeed = 2.5f;                 // slider units per second
    engine::Ref<engine::Slider> slider;        // authoring value; the zones assume 0 to 2.5
    engine::Ref<engine::Text> rewardWillBe;    // authoring value
    engine::Ref<engine::Text> rewardAfterTxt;  // authoring value
    engine::Ref<engine::Text> levelCash;       // authoring value
    engine::Ref<engine::Button> stopSliderBtn; // authoring value
    int tempRewardAmount = 100;
    int afterMultiplyReward = 0;
    bool hideOnCollect = false; // authoring value

    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "rewardSlider"; }
    void Inspect(engine::Inspector& in) const override;

    // True when value lies between the smaller and the larger bound, both inclusive.
    static bool IsBetween(float testValue, float bound1, float bound2);
    // The multiplier of the zone holding v; 0 when v is outside every zone.
    static int MultiplierAt(float v);
    void StopBtnReference();
    void hideThis();
    void onclick();
    // Recomputes afterMultiplyReward for the needle's current value (kept when outside every zone).
    void RefreshReward();

private:
    float counter = 0;
};
