// ParkingManager: the parking level controller (valet and ease modes). It loads the mode's environment,
// spawns the level layout and the player car, times the drive and reacts to the car's two outcomes:
// the final spot (celebration, reward, success panel, unlocks) or an obstacle (failure panel, skip).
//
// The handlers are spread over three sources, one per concern:
//   ParkingManager.cpp          set-up, timer, finish, fail, unlocks and every way out of the level
//   ParkingManagerReward.cpp    the reward multiplier's side (RewardMultipler ... CloseCongoPanelReference)
//   ParkingManagerControls.cpp  in-level controls, camera presets, pause panel, sound check
#pragma once

#include "career/ParkingSceneLink.h"
#include "services/ParkingRewardHook.h"

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Entity.h"
#include "engine/Event.h"
#include "engine/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class Image;
class Rigidbody;
} // namespace engine

namespace vehicle {
class CarController;
class VehicleCamera;
} // namespace vehicle

class CameraControlScript;
class CarBehavior;
class ParkingLevelInfo;
class ParkingUI;
class SpawnerObjects;
class ValetEnv;
class rewardSlider;

class ParkingManager : public engine::Component, public ParkingSceneLink, public ParkingRewardHook {
public:
    static constexpr const char* kParkingScene = "ParkingMode";
    static constexpr const char* kLevelMenuScene = "LevelMenu";
    static constexpr const char* kValetEnvPath = "ParkingEnv/valetParking";
    static constexpr const char* kEaseEnvPath = "ParkingEnv/easeParking";
    static constexpr int kValetMode = 2;
    static constexpr int kEaseMode = 3;
    // Winning the valet level with this index opens the ease mode.
    static constexpr int kEaseGiftLevel = 5;
    // Devices with this much memory (MB) or less play without the optional decoration.
    static constexpr int kLowMemoryMB = 1000;

    // The live controller, set on creation; reads null once the parking scene is gone.
    static inline engine::Ref<ParkingManager> ins;

    std::shared_ptr<SpawnerObjects> scriptableObjects; // authoring value
    engine::Ref<vehicle::VehicleCamera> vehicleCam;    // authoring value
    engine::Ref<ParkingUI> parkingUi;                  // authoring value
    engine::Ref<CameraControlScript> cc;               // authoring value
    engine::Ref<CarBehavior> currentCar;
    engine::Ref<rewardSlider> rewardMultipler; // authoring value
    engine::Ref<ValetEnv> valetEnv;            // found at set-up, valet mode only
    engine::Ref<engine::Entity> loadingScreen; // authoring value
    // Child i of the mode's parent is the start of level i. Authoring values.
    engine::Ref<engine::Entity> parentSpawnPoints_valetParking;
    engine::Ref<engine::Entity> parentSpawnPoints_easeParking;
    engine::Ref<engine::Entity> completionCanvas;  // authoring value
    engine::Ref<engine::Entity> starsOnCompletion; // authoring value
    engine::Ref<engine::Entity> peopleForMode2;    // authoring value
    engine::Ref<engine::Image> gearHandle;         // authoring value; nothing reads it
    engine::Ref<engine::AudioSource> gameMusic;    // authoring value; nothing reads it
    std::vector<std::string> planeTxtures;         // texture paths; authoring value, nothing reads it
    int currentLevelNumber = 0;
    bool isGameOver = false;
    int cashEarned = 0;
    engine::Ref<engine::Entity> currentLevelOn;
    std::vector<engine::Ref<engine::Entity>> spawnPoints; // start placements, from the chosen parent
    std::vector<std::string> remarksTxt;                  // authoring value
    engine::Ref<engine::Entity> currentPos;
    engine::Ref<vehicle::CarController> currentCarController;
    engine::Ref<engine::Entity> parentSelected;
    int modenumber = 0;
    float timer = 0; // level time, scaled seconds
    int switchCamIndex = 1;
    bool isCamChange = false;
    bool wiperBtnPressed = false;
    bool parentSelection = false; // true: valet parking
    bool timerStart = false;
    bool skipLevel = false;
    bool isMusicOn = false; // nothing reads it

    // --- hooks ---
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    std::string TypeName() const override { return "ParkingManager"; }
    void Inspect(engine::Inspector& in) const override;

    // --- set-up steps ---
    void PopulatePoints();
    void SelectCarAndPosition();
    void CarSettings();
    void ExtraObjectsOnOff(bool on);

    // --- the result ---
    void LevelFinish() override;
    engine::Coroutine CongratsPanel();
    void LevelInc();
    void SuccessPanel();
    void GiftModeUnlock();
    void LevelFail() override;
    engine::Coroutine levelFail_Routine();

    // --- leaving the level ---
    void NextLevel();
    engine::Coroutine NextLevel_routine();
    void LoadNextLevel();
    void HomeButtonReference();
    engine::Coroutine HomeRoutine();
    void ReplyButtonReference();
    engine::Coroutine ReplayRoutine();
    void SkipButtonReference();
    void SkipLevelReward() override;
    void VideoNotAvailable();
    engine::Coroutine VideoNotAvailableRef();

    // --- reward multiplier (ParkingManagerReward.cpp) ---
    engine::Coroutine RewardMultipler();
    void ContinueButtonReference();
    void WatchVideoToMultiplyReference();
    void DelayInAdd();
    void ClaimWatchVideoReward() override;
    void CloseCongoPanelReference();

    // --- in-level controls and pause panel (ParkingManagerControls.cpp) ---
    void SetDefaultCam();
    void SoundChecks();
    // Applies the pending camera preset (isCamChange) on the frame after it was chosen.
    void ApplyCameraPreset();
    void StartEngineButtonReference();
    void SeatBeltBtn();
    void WiperButtonReference();
    void CamChanger();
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

    // --- what the player car needs from the scene ---
    engine::Button* LeftIndicatorButton() override;
    engine::Button* RightIndicatorButton() override;
    engine::Button* HeadLightButton() override;
    engine::Button* EmergencyButton() override;
    void ShowPopUp() override;
    int CountParkingPoint() override;
    int ParkingPointsReached() override;
    std::vector<engine::Ref<engine::Entity>> ParkingPaths() override;
    std::vector<engine::Ref<engine::Entity>> ParkingSpots() override;
    engine::Entity* EaseElevator() override;

    engine::Rigidbody* CarBody() const;
    // A remark drawn uniformly from remarksTxt; "" when there are none.
    std::string RandomRemark() const;
    // What the level pays the player: its reward, and the multiplied reward once its video paid it.
    int LevelCoinsPaid() const;

private:
    // The mode's saved level number and unlocked list.
    int& SavedLevelNumber() const;
    std::vector<int>& UnlockedLevels() const;
    int LevelCountOfMode() const;
    // The level to play: the saved number, or the last valid one (warning) when the catalogue or
    // the spawn points do not have it.
    int PlayableLevel(int saved, int count, const char* what) const;
    // The valet layout's info, or nullptr in ease mode or without a layout.
    ParkingLevelInfo* ValetInfo() const;

    bool successPaid_ = false; // the success panel paid the level's coins and logged its event
    engine::Event<>::Id videoListener_ = 0;
    bool videoListening_ = false;
    bool easeGifted_ = false; // this win opened ease parking; its panel follows
    int multipliedPaid_ = 0;  // what the multiplier's video paid on top of cashEarned
};
