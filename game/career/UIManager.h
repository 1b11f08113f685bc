// UIManager: the career heads-up display. It holds every panel, text, picture and button of the
// driving screen and wires each button to its handler in the career controller or the player car.
#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>
#include <vector>

class CarBehavior;
class CustomBtn;
class GameManager;

class UIManager : public engine::Component {
public:
    // The live display, set on creation; reads null once the career scene is gone.
    static inline engine::Ref<UIManager> ins;

    // --- authoring values (every field but ins and currentCarBehavior) ---
    engine::Ref<GameManager> gameManager;
    engine::Ref<CustomBtn> customBtn; // the latching button the stop-line rule reads
    engine::Color ruleFollowColor = engine::Color::Green();
    engine::Color ruleViolateColor = engine::Color::Red();
    // Child 0: idle look, child 1: started mark; an Animator on it is disabled once started.
    engine::Ref<engine::Button> startButton;
    // Child 0: hint, child 2: fastened mark.
    engine::Ref<engine::Button> seatBeltBtn;
    engine::Ref<engine::Entity> warningPopup;
    engine::Ref<engine::Text> warningTxt;
    engine::Ref<engine::Entity> instructionPanel;
    engine::Ref<engine::Text> instructTxt;
    engine::Ref<engine::Button> okInstructionBtn;
    engine::Ref<engine::Button> homeBtn;
    engine::Ref<engine::Button> replyBtn;
    engine::Ref<engine::Text> levelSpeedTxt;
    // Each carries an Indicator; child 0: hint, child 2: on mark.
    engine::Ref<engine::Button> leftIndic;
    engine::Ref<engine::Button> rightIndic;
    // Child 0: hint, child 2: on mark.
    engine::Ref<engine::Button> headLight;
    engine::Ref<engine::Button> wiperBtn;
    engine::Ref<engine::Button> cruiseBtn;
    // Carries the vehicle package's pedal input, released when cruise control ends.
    engine::Ref<engine::Button> accelrator;
    // Child 0 of its parent is its hint.
    engine::Ref<engine::Button> camChanger;
    // The player car, given by the controller at set-up.
    engine::Ref<CarBehavior> currentCarBehavior;
    engine::Ref<engine::Text> speedTxt;
    engine::Ref<engine::Entity> popupPanel;
    engine::Ref<engine::Image> popupImage;
    engine::Ref<engine::Text> popUpText;
    engine::Ref<engine::Entity> congoPanel; // valet parking unlocked
    engine::Ref<engine::Button> closeCongoPanel;
    engine::Ref<engine::Button> nextBtn;
    engine::Ref<engine::Text> levelTime;
    engine::Ref<engine::Text> ruleFollowed;
    engine::Ref<engine::Text> totalFine;
    engine::Ref<engine::Text> totalCash;
    engine::Ref<engine::Button> pauseBtn;
    engine::Ref<engine::Entity> pausePanel;
    engine::Ref<engine::Button> p_homeBtn;
    engine::Ref<engine::Button> p_replyBtn;
    engine::Ref<engine::Button> p_resumeBtn;
    engine::Ref<engine::Button> p_steering;
    engine::Ref<engine::Button> p_arrow;
    engine::Ref<engine::Button> p_gyro;
    engine::Ref<engine::Button> p_lowQualtiy;
    engine::Ref<engine::Button> p_MediumQualtiy;
    engine::Ref<engine::Button> p_HighQualtiy;
    // Child 0: on look, child 1: off look.
    engine::Ref<engine::Button> p_musicOn;
    engine::Ref<engine::Button> p_soundOn;
    // Carries an Animator with the bool "showSignal".
    engine::Ref<engine::Entity> signalLightPanel;
    engine::Ref<engine::Image> redLight;
    engine::Ref<engine::Image> yellowLight;
    engine::Ref<engine::Image> greenLight;
    engine::Ref<engine::Entity> extraButtons;
    engine::Ref<engine::Entity> flyingCoin;
    engine::Ref<engine::Text> cashAmount;
    engine::Ref<engine::Entity> congratsPanel;
    engine::Ref<engine::Image> effectImg;
    engine::Ref<engine::Entity> extraPauseBtn;
    engine::Ref<engine::Entity> rewardedPanel;
    std::vector<engine::Ref<engine::Image>> carImages; // one per reward car
    engine::Ref<engine::Button> driveNowBtn;

    void Awake() override;
    void Start() override;
    void Inspect(engine::Inspector& in) const override;

    // Showing a widget is activating its entity. Both accept a missing entity and do nothing.
    void ShowUI(engine::Entity* obj);
    void HideUI(engine::Entity* obj);
    // Switches indicator i (0 left, 1 right) of the current car.
    void IndicatorMethodCalling(int i);
    // Registers every button's handler; run once, on the first frame.
    void AddingListeners();

private:
    // Adds a click handler to a button; a button that was not authored is reported and skipped.
    void Wire(const engine::Ref<engine::Button>& button, const char* field, std::function<void()> handler);
    // Runs fn on the controller if one is set (an authoring error otherwise).
    void OnController(const char* handler, const std::function<void(GameManager&)>& fn);
    // The Indicator value of an indicator button, read at click time.
    void IndicatorFromButton(const engine::Ref<engine::Button>& button);
};
