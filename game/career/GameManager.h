// GameManager: the career level controller. It builds one driving lesson (route, road pieces, player
// car, traffic), runs its guided start sequence, times the drive, fines speeding, switches camera
// views, and at the finish shows the result panels, pays the coins and unlocks what was earned.
// The pause panel's handlers live here too.
#pragma once

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Entity.h"
#include "engine/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class Material;
class Rigidbody;
} // namespace engine

namespace vehicle {
class CarController;
class VehicleCamera;
} // namespace vehicle

namespace traffic {
class RoadTraffic;
}

class CarBehavior;
class LevelInfo;
class SpawnerObjects;
class UIManager;

class GameManager : public engine::Component {
public:
    // Career level indices with lessons of their own (0-based).
    static constexpr int kFirstLesson = 0;
    static constexpr int kIndicatorLesson = 1;
    static constexpr int kNightLesson = 8;
    static constexpr int kRainLesson = 9;
    static constexpr int kNoTrafficLevel = 25;
    static constexpr int kValetGiftLevel = 5;
    // Speeding is fined above this level index.
    static constexpr int kLastLevelWithoutSpeedLimit = 3;
    // Slowing to this speed or below re-arms the speeding fine, whatever the level's limit.
    static constexpr float kSpeedRearm = 46.0f;
    // Devices with this much memory (MB) or less drive without traffic and population.
    static constexpr int kLowMemoryMB = 1000;

    // The live controller, set on creation; reads null once the career scene is gone.
    static inline engine::Ref<GameManager> ins;

    engine::Ref<UIManager> uiManager;                    // authoring value
    std::shared_ptr<SpawnerObjects> scriptableObjects;   // authoring value
    engine::Ref<traffic::RoadTraffic> trafficComponenet; // authoring value
    engine::Ref<engine::Entity> patchParent;             // authoring value
    // Start placement of the car per career level index. Authoring value.
    std::vector<engine::Ref<engine::Entity>> startingPoints;
    // Ambient entities of each career level, by level index. Authoring value.
    std::vector<engine::Ref<engine::Entity>> populations;
    engine::Ref<CarBehavior> currentCar;
    engine::Ref<vehicle::VehicleCamera> vehicleCam; // authoring value
    engine::Ref<LevelInfo> currentLevelOn;
    engine::Ref<engine::Entity> currentPopulationOn;
    engine::Ref<engine::Entity> completionCanvas; // authoring value
    engine::Ref<engine::Entity> rainDrops;        // authoring value
    bool isGameOver = false;
    bool timerStart = false;

private:
    bool IsCutDown = false; // a speeding fine was charged and not yet re-armed

public:
    // The level being played, set on the first frame; before that its authored value.
    int currentLevel = 0;
    std::shared_ptr<engine::Material> Nightskybox; // authoring value
    engine::Ref<engine::Entity> starsOnCompletion; // authoring value
    engine::Ref<engine::AudioSource> warningAudio; // authoring value

private:
    bool speedLimit = false;
    float timer = 0; // level time, scaled seconds
    bool wiperBtnPressed = false;
    int switchCamIndex = 1;
    bool isCamChange = false;

public:
    engine::Ref<engine::Entity> rearViewCam;   // authoring value
    engine::Ref<engine::Entity> loadingScreen; // authoring value

private:
    bool isAmountAdded = false; // the wiper reward of the rain lesson was paid
    bool valetGifted = false;   // this completion opened valet parking; its panel follows

public:
    // --- hooks ---
    void Awake() override;
    void Start() override;
    void Update() override;
    void Inspect(engine::Inspector& in) const override;

    // --- set-up ---
    void setDefaultCam();
    void LevelInitializier();
    void SelectedCarAndPosition();
    void ControlSelections();
    void SoundChecks();

    // --- start sequence buttons ---
    void EngineStartButton();
    void SeatBeltMethod();
    void WiperButtonReference();
    void CamChanger();
    void OkInstructionRefernce();
    // Targets of delayed calls by name.
    void ShowPopupSeatBelt();
    void ShowPopupCameraChange();
    void HideUIRef();
    // Shows the rule pop-up picture for 1.2 s; every rule check runs it.
    engine::Coroutine ShowHideUIRef();

    // --- the result ---
    // The player car reached the finish spot.
    void LevelFinish();
    engine::Coroutine CongratsPanel();
    void SuccessPanel();
    void GiftModeUnlock();

    // --- leaving the level ---
    void NextLevel();
    engine::Coroutine NextLevel_routine();
    void LoadNextLevel();
    void DriveNowCarReference();
    void HomeButtonReference();
    engine::Coroutine HomeRoutine();
    void ReplyButtonReference();
    engine::Coroutine ReplayRoutine();

    void RainDropReference(bool isActive);

    // --- pause and settings panel ---
    void PauseButtonReference();
    void ResumeButtonReference();
    void GyroButtonReference();
    void SteerButtonReference();
    void ArrowButtonReference();
    void QualityHigh();
    void QualityMedium();
    void QualityLow();
    void MusicOn();
    void SoundOn();

    // Read-only views of the private state, for the display and tests.
    float LevelTimer() const { return timer; }
    int SwitchCamIndex() const { return switchCamIndex; }

private:
    vehicle::CarController* CarController() const;
    engine::Rigidbody* CarBody() const;
    // The car is held still (kinematic) or let go (drag 0.01, not kinematic).
    void HoldCar();
    void ReleaseCar();
    // Plays the followed-rule feedback: sound, pop-up text, +500 coins and one rule, follow colours.
    void RuleFollowedFeedback(const std::string& text);
    void ApplyCameraView();
    void ChooseControl(int control);
    void ChooseQuality(int engineLevel, int setting);
    // Loads the scene just before the career scene in the build order (objectives and cutscene).
    void LoadSceneBeforeCareer();
    // A new attempt's record starts, with the route's plan for its map.
    void BeginAttemptRecord();
};
