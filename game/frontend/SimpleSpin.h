// SimpleSpin: the main menu's wheel of fortune. A turn uses one available spin, runs 4 s with an
// ease-in-out motion and stops on a random slice, which pays coins, one more spin, or nothing.
#pragma once

#include "frontend/item.h"

#include "services/GiftedSpinRewardHook.h"

#include "dailyrewards/RadialLayout.h"
#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <chrono>
#include <string>
#include <vector>

class SimpleSpin : public engine::Component, public GiftedSpinRewardHook {
public:
    // The pay-out rules below are written for eight slices: these two give one more spin, this one
    // gives nothing, every other one pays its coins.
    static constexpr int kExtraSpinSlice1 = 4;
    static constexpr int kExtraSpinSlice2 = 7;
    static constexpr int kNoRewardSlice = 5;
    static constexpr float kTurnSeconds = 4.0f;

    // --- authoring values, in declaration order ---
    engine::Ref<engine::Entity> spinWheelPanel;
    bool canSpin = true;
    bool rotateItems = true; // turn each slice to its angle on the wheel
    bool antiClockwise = false;
    engine::Ref<engine::Button> TurnButton;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Entity> Circle;        // the part that turns
    engine::Ref<engine::Entity> sliceTemplate; // copied once per slice (kept inactive outside the wheel)
    engine::Ref<dailyrewards::RadialLayout> radialLayout; // holds the slices
    float radius = 173;
    int spinIterations = 5; // whole turns added to every spin
    int sections = 4;
    std::vector<item> spinWheelItems; // one per slice
    engine::Ref<engine::Entity> congratulationsPanel;
    engine::Ref<engine::Button> closeCongoPopUp;
    engine::Ref<engine::Button> watchVideoToSpin;
    engine::Ref<engine::Image> rewardIcon;
    std::vector<std::string> rewardIcons; // Picture names: 0 the coin, 1 the spin
    engine::Ref<engine::Text> descriptiveTxt;
    engine::Ref<engine::Entity> spinWheelNotAvail;
    engine::Ref<engine::Text> availableSpin;
    // Not read by the behaviour.
    engine::Ref<engine::Text> CurrentCoinsText;
    bool isFristTime = false;
    engine::Ref<engine::Entity> noVideoAvailable;
    std::string lastRewardTime;
    float debugTime = 0;
    std::chrono::system_clock::time_point now; // the time of the first frame
    std::string FMT = "O";
    bool canSpinAvailable = false;

    // --- the wheel as built on the first frame ---
    std::vector<int> sectors; // end angle of each slice, whole degrees

    void Start() override;
    void Update() override;
    void Awake() override;
    void Inspect(engine::Inspector& in) const override;
    // Keeps one slice entry per section, as the authoring tools do whenever the values change.
    void OnValidate();

    // --- button handlers and rewards ---
    void TurnWheel();
    void ClaimButtonReference();
    void GiftedReward() override; // the spin-for-a-video reward
    void SpinNowBtnReference();
    void CloseSpinPanelReference();
    void ClosePopupReference();

    // rewardIcon shows entry `index` of rewardIcons at its native size, scaled by `scale`.
    void ShowRewardIcon(int index, float scale);

    // --- read-outs for screens and tests ---
    bool isTurning() const { return _isStarted; }
    float finalAngle() const { return _finalAngle; }
    float startAngle() const { return _startAngle; }
    int winningSlice() const { return rewardNumber; }
    engine::Entity* spinNowButton() const { return spinNowBtn.Get(); }
    // The slice a turn that ends at `endAngle` stops on, by the wheel's rule; -1 when no slice's end
    // angle matches.
    int SliceAt(float endAngle) const;

private:
    void BuildWheel();
    void EndTurn();
    void ShowTurning(bool turning);
    void calculateReward();

    bool _isStarted = false;
    float _finalAngle = 0;
    float _startAngle = 0;
    float _currentLerpRotationTime = 0;
    float temp = 0;
    float anglediff = 0;
    int rewardNumber = 0;
    engine::Ref<engine::Entity> spinNowBtn; // the "Spin Now" copy of closeCongoPopUp
};
