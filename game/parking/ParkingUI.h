// ParkingUI: the parking scene's heads-up display. It holds every panel, button and text of the level,
// wires the buttons to the level controller and the player car, and runs the valet pop-up.
#pragma once

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Entity.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class ParkingManager;

class ParkingUI : public engine::Component {
public:
    // Scaled seconds of the valet pop-up's two stages: the remark, then the panel.
    static constexpr float kRemarkTime = 2.0f;
    static constexpr float kPopupTime = 3.0f;

    // The live display, set on creation; reads null once the parking scene is gone.
    static inline engine::Ref<ParkingUI> ins;

    // --- authoring values (every field but ins) ---
    engine::Ref<ParkingManager> parkingManager;
    engine::Ref<engine::Entity> carAllButtons; // hidden when the level ends or fails
    engine::Ref<engine::Entity> rearViewCam;
    engine::Ref<engine::Entity> levelFailPanel;
    engine::Ref<engine::Entity> noVideoAvailableTxt;             // nothing reads it
    engine::Ref<engine::Entity> congratsPopup;                   // after the multiplied reward
    engine::Ref<engine::Entity> noVideoAvailableRewardMultipler; // nothing reads it
    engine::Ref<engine::Entity> congratsModeUnlockPanel;         // the ease mode opened
    engine::Ref<engine::Entity> popupPanel;                      // the valet intermediate spot
    engine::Ref<engine::Entity> noVideoAvailable;                // shown 1.5 s when no video loads
    engine::Ref<engine::Button> startEngineBtn;
    engine::Ref<engine::Button> camChangerBtn;
    engine::Ref<engine::Button> wiperBtn;
    // The indicator buttons carry an Indicator telling the car which side to blink.
    engine::Ref<engine::Button> leftIndicatorBtn;
    engine::Ref<engine::Button> rightIndicatorBtn;
    engine::Ref<engine::Button> headLightBtn;
    engine::Ref<engine::Button> seatBeltBtn;
    engine::Ref<engine::Button> emergencyBtn;
    engine::Ref<engine::Button> lvlFailskipBtn;
    engine::Ref<engine::Button> lvlFailRestartbtn;
    engine::Ref<engine::Button> lvlFailHomeBtn;
    engine::Ref<engine::Button> closePopupCongo;
    engine::Ref<engine::Button> closeModeUnlockBtn;
    engine::Ref<engine::Text> camNumberText;
    engine::Ref<engine::Text> speedTxt;
    engine::Ref<engine::Text> levelNumberTxt;
    engine::Ref<engine::Text> levelFailTotalCoin;
    engine::Ref<engine::Text> levelFailTimeSpend;
    engine::Ref<engine::Text> detailTxtCongo;
    engine::Ref<engine::Text> successTxtForPath1;
    engine::Ref<engine::Entity> pausePanel;
    engine::Ref<engine::Button> pauseBtn;
    engine::Ref<engine::Button> p_homeBtn;
    engine::Ref<engine::Button> p_replyBtn;
    engine::Ref<engine::Button> p_resumeBtn;
    engine::Ref<engine::Button> p_steering;
    engine::Ref<engine::Button> p_arrow;
    engine::Ref<engine::Button> p_gyro;
    engine::Ref<engine::Button> p_lowQualtiy;
    engine::Ref<engine::Button> p_MediumQualtiy;
    engine::Ref<engine::Button> p_HighQualtiy;
    // Child 0: the on icon, child 1: the off icon.
    engine::Ref<engine::Button> p_musicOn;
    engine::Ref<engine::Button> p_soundOn;
    engine::Ref<engine::Entity> successPanel;
    engine::Ref<engine::Entity> congratsPanel;
    engine::Ref<engine::Button> homeBtn;
    engine::Ref<engine::Button> replyBtn;
    engine::Ref<engine::Button> nextBtn;
    engine::Ref<engine::Text> totalTimeSpend;
    engine::Ref<engine::Text> levelCashEarned;
    engine::Ref<engine::Text> totalCash;
    engine::Ref<engine::Text> remarkTxt;
    engine::Ref<engine::Entity> rewardMultiplerPanel;
    engine::Ref<engine::Button> contBtn;
    engine::Ref<engine::Button> watchVideoToMultiply;

    // --- hooks ---
    void Awake() override;
    std::string TypeName() const override { return "ParkingUI"; }

    void ShowUI(engine::Entity* e);
    void HideUI(engine::Entity* e);
    void IndicatorMethodCalling(int side);
    // The valet pop-up at the intermediate spot: a remark for 2 s, then the panel for 3 s.
    void ShowPopUp();
    engine::Coroutine PopUpDelay();
    void AddListenerToBtns();
};
