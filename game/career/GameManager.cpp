// GameManager: the career level controller and the career pause panel's handlers.
//
// Index of this file:
// - Hooks
// - Set-up
// - Start sequence
// - The result
// - Leaving the level
// - Pause and settings panel
// - Helpers
#include "career/GameManager.h"

#include "career/CarBehavior.h"
#include "career/LevelInfo.h"
#include "career/RuleFeedback.h"
#include "career/TextFormats.h"
#include "career/UIManager.h"

#include "audio/CarSounds.h"
#include "audio/SoundManager.h"
#include "core/GlobalManager.h"
#include "core/QX_SaveLoad.h"
#include "core/SaturatingAdd.h"
#include "core/SaveData.h"
#include "core/SpawnerObjects.h"
#include "debrief/AttemptRecord.h"
#include "debrief/DebriefPanel.h"
#include "debrief/Replay.h"
#include "services/adsManager.h"

#include "engine/Device.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/QualitySettings.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "traffic/RoadTraffic.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleCamera.h"
#include "vehicle/VehicleSceneRegistry.h"
#include "vehicle/VehicleSettings.h"

#include <algorithm>

namespace {
// Runs one career lesson from scene start through the results to the next scene. Start settles the
// level number, builds the route and then the car placed on it, and the other methods reach the
// car's controller and rigid body through currentCar. Update keeps the clock, fines speeding and
// carries out camera requests, while button handlers pay for followed rules and, in the teaching
// lessons, hold or release the car. LevelFinish closes the attempt once and sets off a timed
// chain: CongratsPanel, SuccessPanel, GiftModeUnlock. Progress changes in SaveData stay in memory
// until QX_SaveLoad::SaveProgress is called.
[[maybe_unused]] const bool kGameManagerRegistered =
    engine::RegisterProcessStateReset([] { GameManager::ins.Reset(); });

constexpr const char* kWho = "GameManager";
constexpr float kHintDelay = 1.5f;
// Seconds until HideUIRef takes away the coin and the effect picture. It is shorter than
// kPopupTime, so the popup with the text outlasts them by 0.2 s.
constexpr float kManagerFeedbackTime = 1.0f;
constexpr float kPopupTime = 1.2f;
// Used twice in a row: the congratulations come 5 s after the finish, and the results 5 s after
// those.
constexpr float kPanelDelay = 5.0f;
constexpr float kGiftDelay = 3.5f;
constexpr float kLeaveDelay = 2.0f;
constexpr float kDelayedSound = 0.2f;
constexpr float kReleasedDrag = 0.01f;
// Drag high enough to bring the car to a stop at the finish while its body stays under physics,
// unlike HoldCar, which makes it kinematic.
constexpr float kFinishDrag = 2000.0f;
constexpr float kLevelMusicVolume = 0.5f;

// A reward car: the level that grants it, the CarReward count it needs, its picture and car number.
struct RewardCar {
    int level;
    int carReward;
    int image;
    int carNumber;
};
// Both the level and the count must match. The row {4, 5, 0, 3} means: finishing level 4 when
// CarReward has just risen to 5 shows picture 0 and grants car 3. Each count is its level plus
// one, which is what a count reaches when it starts at 0 and rises once for each of levels 0 to 4.
constexpr RewardCar kRewardCars[] = {{4, 5, 0, 3}, {10, 11, 2, 9}, {14, 15, 3, 7}, {18, 19, 1, 1}};

// One camera view of the driving camera.
struct CameraView {
    vehicle::CameraMode mode;
    float distance;
    float height;
    float nearClip;
    bool firstPerson; // hands shown, full body hidden
};
// Indexed by switchCamIndex, so the order of the rows is the order in which CamChanger steps
// through the views. The zero distance and height of the first-person row are never copied to the
// camera.
constexpr CameraView kCameraViews[] = {
    {vehicle::CameraMode::TPS, 7.17f, 3.37f, 0.1f, false},
    {vehicle::CameraMode::FPS, 0.0f, 0.0f, 0.01f, true},
    {vehicle::CameraMode::TPS, 6.69f, 2.92f, 0.1f, false},
};

// An empty reference is skipped here and in the helpers below, so a scene with an unset panel or
// button still runs. For entity references this overload wins over the template that follows.
void SetActive(const engine::Ref<engine::Entity>& e, bool value) {
    if (engine::Entity* entity = e.Get()) entity->SetActive(value);
}

// Switches the component's whole entity, not just the component, so its children disappear and
// return with it.
template <class T>
void SetActive(const engine::Ref<T>& c, bool value) {
    if (T* component = c.Get()) component->entity()->SetActive(value);
}

// A missing parent or an index past the last child is ignored. Only the upper end is tested, so
// callers must pass an index of 0 or more.
void SetChildActive(engine::Entity* parent, int index, bool value) {
    if (parent && index < parent->ChildCount()) parent->GetChild(index)->SetActive(value);
}

template <class T>
void SetChildActive(const engine::Ref<T>& c, int index, bool value) {
    if (T* component = c.Get()) SetChildActive(component->entity(), index, value);
}

void SetText(const engine::Ref<engine::Text>& t, const std::string& value) {
    if (engine::Text* text = t.Get()) text->text = value;
}

void SetInteractable(const engine::Ref<engine::Button>& b, bool value) {
    if (engine::Button* button = b.Get()) button->interactable = value;
}

void SetColor(const engine::Ref<engine::Image>& i, const engine::Color& c) {
    if (engine::Image* image = i.Get()) image->color = c;
}

void SetVolume(const engine::Ref<engine::AudioSource>& s, float volume) {
    if (engine::AudioSource* source = s.Get()) source->volume = volume;
}

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

SoundManager* ManagerSound() {
    return SoundManager::Instance.Get();
}

void ShowInterstitial() {
    if (adsManager* ads = adsManager::Instance.Get()) ads->ShowInterstitialAd();
}

// Entry `index` of an authored per-level list; entry 0 (with a warning) when the list has no such
// entry, and nothing when it is empty.
engine::Entity* PerLevel(const std::vector<engine::Ref<engine::Entity>>& list, int index, const char* what) {
    // Only the list's size is tested: an entry that exists but was left unset comes back as null
    // without a warning, so callers must accept null.
    if (index >= 0 && index < static_cast<int>(list.size())) return list[static_cast<size_t>(index)].Get();
    engine::Log::Warning(std::string("GameManager: no ") + what + " for career level " +
                         std::to_string(index) + (list.empty() ? ", none used" : ", using level 0's"));
    return list.empty() ? nullptr : list.front().Get();
}

} // namespace

// ==== Hooks ====

void GameManager::Awake() {
    // Set on creation, before Start runs, so that other components can find the controller as
    // early as possible.
    ins = this;
    setDefaultCam();
    engine::Time::SetTimeScale(1);
}

// The steps build on one another: the catalogue settles currentLevel, the route created for it
// receives the start point, and only then is the car created and placed there. The camera target,
// the traffic's player and the attempt record need the car or the route, so they come later still.
void GameManager::Start() {
    SaveData& save = SaveData::LiveOrNew(kWho);
    UIManager* ui = uiManager.Get();
    if (!ui) engine::Log::Error("GameManager: the heads-up display (uiManager) is not set");

    // The car starts out of reverse, with the results canvas and the extra buttons hidden.
    if (SoundManager* sound = ManagerSound()) sound->isReverseGear = false;
    SetActive(completionCanvas, false);
    if (ui) ui->HideUI(ui->extraButtons.Get());

    // Earnings and followed rules start at zero; the seat-belt and camera buttons stay locked.
    RuleFeedback::StartLevelCoins();
    // EngineStartButton unlocks both buttons at once, except in the first lesson, where the hints
    // unlock them one after the other.
    if (ui) {
        SetInteractable(ui->seatBeltBtn, false);
        SetInteractable(ui->camChanger, false);
    }

    // The level's route, population and starting point. A level index from the save file that the
    // catalogue does not know plays level 0.
    int level = save.Level;
    if (!scriptableObjects) {
        engine::Log::Error("GameManager: the level catalogue (scriptableObjects) is not set");
    } else if (!scriptableObjects->LevelInfoReference(level)) {
        engine::Log::Warning("GameManager: career level " + std::to_string(level) +
                             " is not in the catalogue, playing level 0");
        level = 0;
        save.Level = 0; // the next-level counter goes on from the level actually played
    }
    // Without a catalogue the saved number arrives here unchecked, and PerLevel then has to cope
    // with whatever value it holds.
    currentLevel = level;
    if (scriptableObjects) {
        if (auto path = scriptableObjects->LevelInfoReference(currentLevel)) {
            if (engine::Entity* route = world().Instantiate(*path)) {
                currentLevelOn = route->GetComponentInChildren<LevelInfo>(true);
                if (!currentLevelOn)
                    engine::Log::Error("GameManager: route template '" + *path + "' has no LevelInfo");
            } else {
                engine::Log::Error("GameManager: no route template '" + *path + "'");
            }
        }
    }
    // The population is only looked up here; whether it is shown is decided at the end, by level
    // and device memory.
    currentPopulationOn = PerLevel(populations, currentLevel, "population");
    if (LevelInfo* route = currentLevelOn.Get())
        route->startPoint = PerLevel(startingPoints, currentLevel, "starting point");

    // The driving camera becomes the player's camera.
    if (vehicleCam)
        vehicle::VehicleSceneRegistry::SetActivePlayerCamera(vehicleCam.Get());
    else
        engine::Log::Error("GameManager: the driving camera (vehicleCam) is not set");

    // The level's patch and weather, the chosen car at its start, the clock, the controls and sound.
    LevelInitializier();
    SelectedCarAndPosition();
    // The clock runs from the first Update, not from the press of the engine button, so time spent
    // on the start button and the hints counts towards the level time.
    timerStart = true;
    ControlSelections();
    SoundChecks();

    // AI traffic and the level's population; small devices get neither, except level 25.
    traffic::RoadTraffic* traffic = trafficComponenet.Get();
    // This test must come before the memory test: the level without AI traffic shows its
    // population even on a device with kLowMemoryMB or less, which the next branch would hide.
    if (currentLevel == kNoTrafficLevel) {
        if (traffic) traffic->entity()->SetActive(false);
        SetActive(currentPopulationOn, true);
    } else if (engine::Device::systemMemorySize() <= kLowMemoryMB) {
        if (traffic) traffic->entity()->SetActive(false);
        SetActive(currentPopulationOn, false);
    } else {
        if (traffic) {
            traffic->entity()->SetActive(true);
            // Needs the car made by SelectedCarAndPosition. If no car could be created, the
            // traffic is told so with a null player.
            traffic->SetPlayer(currentCar ? currentCar->entity() : nullptr);
        }
        SetActive(currentPopulationOn, true);
    }
    BeginAttemptRecord();
}

// Reads the start point that Start has written into the route, so it must run after that. Points
// are ground positions with the height dropped: an entity at (3, 1, 8) becomes {3, 8}. Unset
// entities are left out, which can make the plan shorter than the route. Without a route the plan
// is empty, but the attempt still begins.
void GameManager::BeginAttemptRecord() {
    // The map under the debrief: the start, the checkpoints in order, the finish.
    std::vector<debrief::GroundPoint> plan;
    auto add = [&plan](const engine::Entity* e) {
        if (!e) return;
        const engine::Vector3 p = e->transform.position();
        plan.push_back({p.x, p.z});
    };
    if (const LevelInfo* route = currentLevelOn.Get()) {
        add(route->startPoint.Get());
        for (const auto& checkPoint : route->checkPoints)
            add(checkPoint.Get());
        add(route->finishLine.Get());
    }
    debrief::AttemptRecord::Begin(currentLevel, std::move(plan));
    debrief::Replay::AttemptStarts("lesson", currentLevel);
}

void GameManager::Update() {
    // Looked up each frame; with no car the speed counts as 0.
    vehicle::CarController* controller = CarController();
    const float speed = controller ? controller->speed : 0.0f;
    UIManager* ui = uiManager.Get();

    // The level clock; the frame that ends it still counts. The debrief's map follows the car.
    if (timerStart) {
        if (ui) SetText(ui->speedTxt, TextFormats::Speed(speed));
        timer += engine::Time::deltaTime();
        // Clearing the flag here also skips the speeding check below in this same frame, so the
        // finish frame adds its time but can bring no speeding fine.
        if (isGameOver) timerStart = false;
        if (const CarBehavior* car = currentCar.Get()) {
            const engine::Vector3 p = car->transform().position();
            debrief::AttemptRecord::Trace({p.x, p.z});
        }
    }

    // Speeding, fined once per time over the limit from level index 4 on.
    if (timerStart && currentLevel > kLastLevelWithoutSpeedLimit && currentLevelOn) {
        // The limit itself already counts as speeding. The two latches then block further fines
        // until the car has slowed to kSpeedRearm: with a limit of 60, reaching 60 is fined once,
        // and dropping to 59 and returning to 60 is not fined again as long as 59 is above
        // kSpeedRearm.
        if (speed >= static_cast<float>(currentLevelOn->levelSpeed) && !speedLimit) {
            speedLimit = true;
            if (ui) SetActive(ui->effectImg, true);
            if (!IsCutDown) {
                // The fine, the popup, its text and its colours are all set within one frame, so
                // the popup does not appear with the text of an earlier message.
                RuleFeedback::ChargeFine(FineRule::TakenOnly, "Speed Limit Increase");
                StartCoroutine(ShowHideUIRef(), "ShowHideUIRef");
                if (ui) {
                    SetText(ui->popUpText, "Speed Limit Increase");
                    SetColor(ui->effectImg, ui->ruleViolateColor);
                    SetColor(ui->popupImage, ui->ruleViolateColor);
                }
                IsCutDown = true;
                Invoke("HideUIRef", kManagerFeedbackTime, [this] { HideUIRef(); });
            }
        }
        // A level's limit must lie above kSpeedRearm. At or below it, both latches would be
        // cleared in the very frame that set them, and a car at that speed would be fined on every
        // frame.
        if (speed <= kSpeedRearm) {
            IsCutDown = false;
            speedLimit = false;
        }
    }

    // A camera view asked for since the last frame.
    if (isCamChange) {
        // Requests are carried out here rather than where they are made because the first one
        // comes from Awake, when the car and its driver models do not exist yet.
        ApplyCameraView();
        isCamChange = false;
    }
}

void GameManager::Inspect(engine::Inspector& in) const {
    in.Field("currentLevel", currentLevel);
    in.Field("isGameOver", isGameOver);
    in.Field("timerStart", timerStart);
    in.Field("timer", timer);
    in.Field("switchCamIndex", switchCamIndex);
    in.Field("speedLimit", speedLimit);
    in.Field("IsCutDown", IsCutDown);
    in.Field("wiperBtnPressed", wiperBtnPressed);
}

// ==== Set-up ====

void GameManager::setDefaultCam() {
    // Runs on creation, before the first frame sets currentLevel: it sees the authored value.
    switchCamIndex = currentLevel == kFirstLesson ? 2 : SaveData::LiveOrNew(kWho).currentCamera;
    // Only leaves the request. The first Update after Start applies it, when there is a car whose
    // driver models can be switched.
    isCamChange = true;
}

// Sets the scene for the level in play. The night and rain lessons also lock the very control they
// teach, and OkInstructionRefernce unlocks it once the instruction has been read.
void GameManager::LevelInitializier() {
    if (scriptableObjects) scriptableObjects->InitializePatch(currentLevel, patchParent.Get());
    UIManager* ui = uiManager.Get();
    if (currentLevel == kNightLesson) {
        if (ui) SetInteractable(ui->headLight, false);
        engine::RenderSettings::skybox = Nightskybox;
    } else if (currentLevel == kRainLesson) {
        SetActive(rainDrops, true);
        if (ui) SetInteractable(ui->wiperBtn, false);
    }
}

void GameManager::SelectedCarAndPosition() {
    SaveData& save = SaveData::LiveOrNew(kWho);
    UIManager* ui = uiManager.Get();
    const int carCount = scriptableObjects ? static_cast<int>(scriptableObjects->cars.size()) : 0;
    // An unknown car number from the save file drives car 0 (SelectedCarIndex warns).
    const int carIndex = save.SelectedCarIndex(carCount);
    engine::Entity* car = nullptr;
    if (carIndex < 0) {
        engine::Log::Error("GameManager: the catalogue has no cars");
    } else {
        const std::string& path = scriptableObjects->cars[static_cast<size_t>(carIndex)];
        car = world().Instantiate(path);
        if (!car) engine::Log::Error("GameManager: no car template '" + path + "'");
    }
    if (car) {
        if (LevelInfo* route = currentLevelOn.Get())
            if (engine::Entity* start = route->startPoint.Get()) {
                // Without a route or a start point the car stays where its template put it.
                car->transform.SetPosition(start->transform.position());
                car->transform.SetRotation(start->transform.rotation());
            }
        // From here on CarController and CarBody can find the car. If the template has no
        // CarBehavior they return null, and the rest of the class behaves as if there were no car,
        // although the entity is in the world.
        currentCar = car->GetComponentInChildren<CarBehavior>(true);
        if (!currentCar)
            engine::Log::Error("GameManager: car template '" + car->name + "' has no CarBehavior");
    }
    // Must follow the assignment of currentCar, since CarController looks the controller up
    // through it.
    if (vehicle::VehicleCamera* cam = vehicleCam.Get())
        if (vehicle::CarController* controller = CarController()) cam->SetTarget(controller);
    if (ui) {
        ui->ShowUI(ui->popupPanel.Get());
        ui->ShowUI(ui->extraButtons.Get());
    }

    if (CarBehavior* behavior = currentCar.Get()) {
        // An authored body renderer is kept; the search by child position is only the fallback.
        if (!behavior->carBody) behavior->carBodyMat();
        engine::Color paint{};
        bool painted = true;
        const GlobalManager& global = GlobalManager::Instance();
        // A colour picked by the player wins over the default colour of the car, whichever car is
        // driven.
        if (global.isColorBtnPressed) {
            paint = global.newColorSelected;
        } else {
            SoundManager* sound = ManagerSound();
            const int count = sound ? static_cast<int>(sound->carColors.size()) : 0;
            // The default colours are indexed by car number. With 3 colours filled in, car 2 takes
            // the last one, while car 3 keeps its own paint and logs a warning.
            if (carIndex >= 0 && carIndex < count) {
                paint = sound->carColors[static_cast<size_t>(carIndex)];
            } else {
                // The garage fills the default colours; without them the car keeps its own paint.
                engine::Log::Warning("GameManager: no default colour for car " + std::to_string(carIndex) +
                                     ", keeping the car's own paint");
                painted = false;
            }
        }
        if (painted)
            if (engine::MeshRenderer* body = behavior->carBody.Get())
                body->material()->SetColor("_Color", paint);
    }
    if (ui) {
        // The display gets the same reference, so its buttons act on this car. The limit written
        // below it is the number Update fines at.
        ui->currentCarBehavior = currentCar;
        if (LevelInfo* route = currentLevelOn.Get())
            SetText(ui->levelSpeedTxt, std::to_string(route->levelSpeed));
    }
}

// Applies the choice held in GlobalManager. It runs at level start and again after each press in
// the pause panel; the numbers match those passed by GyroButtonReference, SteerButtonReference and
// ArrowButtonReference.
void GameManager::ControlSelections() {
    switch (GlobalManager::Instance().controlSelected) {
    case 3:
        vehicle::VehicleSettings::SetMobileInputMode(vehicle::MobileInputMode::Tilt);
        break;
    case 2:
        vehicle::VehicleSettings::SetMobileInputMode(vehicle::MobileInputMode::SteeringWheel);
        break;
    case 1:
        vehicle::VehicleSettings::SetMobileInputMode(vehicle::MobileInputMode::TouchButtons);
        break;
    default:
        break; // nothing chosen yet: the package keeps its mode
    }
}

// Brings sources and switches in line with the save. Each switch has two pictures, child 0 for on
// and child 1 for off, and exactly one of them is made visible.
void GameManager::SoundChecks() {
    const SaveData& save = SaveData::LiveOrNew(kWho);
    UIManager* ui = uiManager.Get();
    SoundManager* sound = ManagerSound();
    // The saved volume is used only as on or off here: any value other than 0, such as 0.3, plays
    // the music at kLevelMusicVolume.
    const bool musicOn = save.GameVolume != 0.0f;
    if (ui) {
        SetChildActive(ui->p_musicOn, 0, musicOn);
        SetChildActive(ui->p_musicOn, 1, !musicOn);
    }
    if (sound) {
        if (!musicOn) sound->StopMusic();
        SetVolume(sound->MusicSource, musicOn ? kLevelMusicVolume : 0.0f);
    }
    const bool effectsOn = save.isSoundEffectOn;
    if (ui) {
        SetChildActive(ui->p_soundOn, 0, effectsOn);
        SetChildActive(ui->p_soundOn, 1, !effectsOn);
    }
    // Button clicks, effects and the warning sound share one setting, so all three sources must be
    // changed together, here as in SoundOn.
    const float volume = effectsOn ? 1.0f : 0.0f;
    if (sound) {
        SetVolume(sound->buttonSource, volume);
        SetVolume(sound->effects_Source, volume);
    }
    SetVolume(warningAudio, volume);
}

// ==== Start sequence ====

void GameManager::RuleFollowedFeedback(const std::string& text) {
    UIManager* ui = uiManager.Get();
    if (SoundManager* sound = ManagerSound()) sound->PlaySFX(SoundManager::SfxOf(&SfxSound::ruleFollowSound));
    StartCoroutine(ShowHideUIRef(), "ShowHideUIRef");
    RuleFeedback::PayReward(text);
    if (ui) {
        SetText(ui->popUpText, text);
        SetActive(ui->effectImg, true);
        SetColor(ui->effectImg, ui->ruleFollowColor);
        SetColor(ui->popupImage, ui->ruleFollowColor);
        ui->ShowUI(ui->flyingCoin.Get());
    }
    Invoke("HideUIRef", kManagerFeedbackTime, [this] { HideUIRef(); });
}

void GameManager::EngineStartButton() {
    UIManager* ui = uiManager.Get();
    RuleFollowedFeedback("You started the Engine.");
    if (SoundManager* sound = ManagerSound())
        sound->PlaySoundSFXWithDelay(SoundManager::SfxOf(&SfxSound::engineStart), kDelayedSound);

    if (ui)
        if (engine::Button* start = ui->startButton.Get()) {
            engine::Entity* e = start->entity();
            SetChildActive(e, 1, true);
            SetChildActive(e, 0, false);
            e->transform.localScale = engine::Vector3(1, 1, 1);
            // Blocks a second press, which would pay the reward again and call KillOrStartEngine
            // on an engine already dealt with.
            start->interactable = false;
            if (auto* anim = e->GetComponent<engine::Animator>()) anim->SetEnabled(false);
            e->SetActive(false);
        }

    if (vehicle::CarController* controller = CarController()) controller->KillOrStartEngine();

    // The first lesson teaches the controls one by one while the car is held: the engine, 1.5 s
    // later the seat belt hint, and 1.5 s after the belt the camera hint. CamChanger finally lets
    // the car go. In other levels both buttons open at once.
    if (currentLevel != kFirstLesson) {
        if (ui) {
            SetInteractable(ui->seatBeltBtn, true);
            SetInteractable(ui->camChanger, true);
        }
    } else {
        Invoke("ShowPopupSeatBelt", kHintDelay, [this] { ShowPopupSeatBelt(); });
        HoldCar();
    }
}

// Child 0 of the belt button is the hint. Child 2, which SeatBeltMethod switches on, marks the
// belt as fastened.
void GameManager::ShowPopupSeatBelt() {
    if (UIManager* ui = uiManager.Get()) {
        SetChildActive(ui->seatBeltBtn, 0, true);
        SetInteractable(ui->seatBeltBtn, true);
    }
}

void GameManager::SeatBeltMethod() {
    UIManager* ui = uiManager.Get();
    if (ui) SetChildActive(ui->seatBeltBtn, 2, true);
    RuleFollowedFeedback("You put the seat belt.");
    if (CarSounds* car = CarSounds::Player()) car->BeltClick();
    // Locked after use, so the belt is paid for once per level.
    if (ui) SetInteractable(ui->seatBeltBtn, false);
    if (currentLevel == kFirstLesson) {
        // The car is already held since the engine start; setting it again changes nothing and
        // keeps the hold in place until the camera step.
        HoldCar();
        if (ui) SetChildActive(ui->seatBeltBtn, 0, false);
        Invoke("ShowPopupCameraChange", kHintDelay, [this] { ShowPopupCameraChange(); });
    }
}

void GameManager::ShowPopupCameraChange() {
    UIManager* ui = uiManager.Get();
    if (!ui) return;
    // The camera hint is child 0 of the button's parent, not of the button itself as with the seat
    // belt.
    if (engine::Button* cam = ui->camChanger.Get()) SetChildActive(cam->entity()->Parent(), 0, true);
    SetInteractable(ui->camChanger, true);
}

void GameManager::CamChanger() {
    if (currentLevel == kFirstLesson) {
        if (UIManager* ui = uiManager.Get())
            if (engine::Button* cam = ui->camChanger.Get()) SetChildActive(cam->entity()->Parent(), 0, false);
        // Ends the hold begun in EngineStartButton. Only the kinematic flag is reset, because
        // HoldCar changes nothing else; the drag is left alone.
        if (engine::Rigidbody* rb = CarBody()) rb->isKinematic = false;
    }
    // Steps 0, 1, 2 and back to 0. The first lesson starts on view 2, so its first press leads to
    // view 0.
    switchCamIndex = switchCamIndex == 2 ? 0 : switchCamIndex + 1;
    SaveData::LiveOrNew(kWho).currentCamera = switchCamIndex; // written with the next save
    isCamChange = true;
}

void GameManager::ApplyCameraView() {
    // An index outside the table, which could come from the save file, leaves the camera and the
    // driver models as they are.
    if (switchCamIndex < 0 || switchCamIndex >= static_cast<int>(std::size(kCameraViews))) return;
    const CameraView& view = kCameraViews[switchCamIndex];
    if (vehicle::VehicleCamera* cam = vehicleCam.Get()) {
        cam->cameraMode = view.mode;
        // In first person the distance and height keep their last third-person values; the next
        // third-person view overwrites them.
        if (view.mode == vehicle::CameraMode::TPS) {
            cam->tpsDistance = view.distance;
            cam->tpsHeight = view.height;
        }
        cam->nearClip = view.nearClip;
    }
    if (CarBehavior* car = currentCar.Get()) {
        // Exactly one driver model is shown: the full body from outside, the hands from the
        // driver's seat.
        SetActive(car->driverFullBody, !view.firstPerson);
        SetActive(car->driverHand, view.firstPerson);
    }
}

void GameManager::WiperButtonReference() {
    UIManager* ui = uiManager.Get();
    CarBehavior* car = currentCar.Get();
    engine::Animator* wipers = car ? car->wiperAnimator.Get() : nullptr;
    // Flipped first, so the code below acts on the new state. The animator's flag has the opposite
    // sense: Move_Stop true halts the wipers, false lets them run.
    wiperBtnPressed = !wiperBtnPressed;
    if (!wiperBtnPressed) {
        if (wipers) wipers->SetBool("Move_Stop", true);
        if (ui) SetChildActive(ui->wiperBtn, 2, false);
        return;
    }
    if (ui) SetChildActive(ui->wiperBtn, 2, true);
    if (wipers) wipers->SetBool("Move_Stop", false);
    // Only the first switch-on in the rain lesson releases the car and pays. isAmountAdded keeps
    // later presses from collecting the reward again.
    if (currentLevel == kRainLesson && !isAmountAdded) {
        ReleaseCar();
        if (ui) SetChildActive(ui->wiperBtn, 0, false);
        isAmountAdded = true;
        RuleFollowedFeedback("Wipers in Rain.");
    }
}

// Called when the player has read an instruction. Three lessons keep the car held until the taught
// control is used and only point to it here; every other level lets the car go at once.
void GameManager::OkInstructionRefernce() {
    UIManager* ui = uiManager.Get();
    if (ui) ui->HideUI(ui->instructionPanel.Get());
    if (CarBehavior* car = currentCar.Get()) car->BothIndicators(false);
    if (ui) SetText(ui->instructTxt, " ");
    if (currentLevel == kIndicatorLesson) {
        // The car stays held until the right indicator goes on.
        if (ui) SetChildActive(ui->rightIndic, 0, true);
    } else if (currentLevel == kNightLesson) {
        // The headlights let the car go.
        if (ui) {
            // Shows the hint and takes back the lock that LevelInitializier put on the headlight
            // button; without this the lesson could not go on.
            SetChildActive(ui->headLight, 0, true);
            SetInteractable(ui->headLight, true);
        }
    } else if (currentLevel == kRainLesson) {
        // The wipers let the car go.
        if (ui) {
            SetChildActive(ui->wiperBtn, 0, true);
            SetInteractable(ui->wiperBtn, true);
        }
    } else {
        ReleaseCar();
    }
}

engine::Coroutine GameManager::ShowHideUIRef() {
    UIManager* ui = uiManager.Get();
    if (ui) SetActive(ui->popupImage, true);
    co_await engine::WaitForSeconds(kPopupTime);
    // The display may have gone meanwhile; look it up again.
    if (UIManager* later = uiManager.Get()) SetActive(later->popupImage, false);
}

// Leaves the popup alone, because ShowHideUIRef hides that on its own, slightly longer timer.
void GameManager::HideUIRef() {
    if (UIManager* ui = uiManager.Get()) {
        ui->HideUI(ui->flyingCoin.Get());
        SetActive(ui->effectImg, false);
    }
}

// ==== The result ====

void GameManager::LevelFinish() {
    // Lets the finish count once. A second pass would start another CongratsPanel, and
    // SuccessPanel would then add the level's cash to the total again.
    if (isGameOver) return;
    if (CarBehavior* car = currentCar.Get()) car->isFinalCamOn = true;
    if (engine::Rigidbody* rb = CarBody()) rb->drag = kFinishDrag;
    if (vehicle::CarController* controller = CarController()) controller->canControl = false;
    // Update sees this flag, counts one last frame and stops the clock, so SuccessPanel reads a
    // settled time 10 s later.
    isGameOver = true;
    if (engine::Entity* rear = rearViewCam.Get(); rear && rear->activeSelf()) rear->SetActive(false);

    if (SoundManager* sound = ManagerSound()) sound->LevelCompletedMusic(SoundManager::LevelKind::Career);

    StartCoroutine(CongratsPanel(), "CongratsPanel");
}

engine::Coroutine GameManager::CongratsPanel() {
    if (UIManager* ui = uiManager.Get()) {
        ui->HideUI(ui->extraButtons.Get());
        ui->HideUI(ui->extraPauseBtn.Get());
        ui->HideUI(ui->popupPanel.Get());
        ui->HideUI(ui->warningPopup.Get());
        SetActive(ui->popupImage, false);
    }
    co_await engine::WaitForSeconds(kPanelDelay);
    // Looked up again after the wait, since the display may have gone in those 5 s.
    UIManager* ui = uiManager.Get();
    if (ui) ui->ShowUI(ui->congratsPanel.Get());
    if (SoundManager* sound = ManagerSound()) sound->StopAllSFX();
    if (CarBehavior* car = currentCar.Get())
        if (engine::AudioSource* music = car->gameFinishMusic.Get()) music->Play();
    if (ui) {
        SetText(ui->popUpText, " ");
        SetText(ui->warningTxt, " ");
    }
    // Timed from the finish, the steps fall at 5 s for the congratulations, 10 s for the results
    // and 13.5 s for the gift panel.
    Invoke("SuccessPanel", kPanelDelay, [this] { SuccessPanel(); });
}

// Settles the attempt: cash, stars, gift, unlocked level and reward car, in memory first and then
// in one save at the end. It adds to running totals, so it must run only once per attempt.
void GameManager::SuccessPanel() {
    SaveData& save = SaveData::LiveOrNew(kWho);
    GlobalManager& global = GlobalManager::Instance();
    UIManager* ui = uiManager.Get();

    // The congratulations give way to the results canvas and its stars; the route's traffic car goes.
    if (ui) ui->HideUI(ui->congratsPanel.Get());
    SetActive(completionCanvas, true);
    SetActive(starsOnCompletion, true);
    if (LevelInfo* route = currentLevelOn.Get()) SetActive(route->trafficCar, false);

    // The results: time, rules followed, fines and the new total, which the save keeps.
    global.totalCashEarned = SaturatingAdd(save.TotalCash, global.cashValue);
    if (ui) {
        SetText(ui->levelTime, TextFormats::LevelTime(timer));
        SetText(ui->ruleFollowed, TextFormats::Coins(global.ruleFollowed));
        SetText(ui->totalFine, TextFormats::Coins(global.totalFine));
        SetText(ui->totalCash, TextFormats::Coins(global.totalCashEarned));
    }
    save.TotalCash = global.totalCashEarned;

    // The attempt's stars (kept with the lesson's best) light on the results, which open the debrief.
    const int stars = debrief::AttemptRecord::Finish(timer);
    if (DebriefPanel* debriefPanel = DebriefPanel::ins.Get()) debriefPanel->ShowResult(stars);
    debrief::Replay::AttemptEnds();

    // The finish camera and the level's patch are done with. A gifted mode is written with this
    // save, so leaving before its panel shows a little later cannot lose it.
    if (CarBehavior* car = currentCar.Get()) car->isFinalCamOn = false;
    SetActive(patchParent, false);
    adsManager* remote = adsManager::Instance.Get();
    // Decided before valetModeUnlock is set, because afterwards the test would fail. The result is
    // kept in a member for GiftModeUnlock, which runs 3.5 s later. Remote switch 0 withholds the
    // gift when on; with no adsManager it counts as off.
    valetGifted =
        currentLevel == kValetGiftLevel && !save.valetModeUnlock && !(remote && remote->RemoteSwitch(0));
    if (valetGifted) save.valetModeUnlock = true;
    Invoke("GiftModeUnlock", kGiftDelay, [this] { GiftModeUnlock(); });

    // The first completion of a level that is not the last unlocks the next one, and maybe a car.
    const int next = currentLevel + 1;
    const int levelCount = scriptableObjects ? static_cast<int>(scriptableObjects->levelData.size()) : 0;
    if (!Contains(save.Mode1_UnlockedLevel, next) && next != levelCount) {
        // Raised before the table is searched, because the rows hold the count including this
        // completion. Finishing level 4 for the first time with a count of 4 makes it 5 and so
        // matches the first row.
        save.CarReward = SaturatingAdd(save.CarReward, 1);
        save.Mode1_UnlockedLevel.push_back(next);
        for (const RewardCar& reward : kRewardCars) {
            if (reward.level != currentLevel || reward.carReward != save.CarReward) continue;
            // The display only affects the picture; the car is granted below even when there is no
            // display or no matching picture.
            if (ui) {
                ui->ShowUI(ui->rewardedPanel.Get());
                const int images = static_cast<int>(ui->carImages.size());
                if (reward.image < images)
                    SetActive(ui->carImages[static_cast<size_t>(reward.image)], true);
                else
                    engine::Log::Warning("GameManager: no reward car picture " +
                                         std::to_string(reward.image) + ", the panel shows none");
            }
            // Keeps the list of owned cars free of duplicates if the car was obtained before.
            if (!Contains(save.PlayerUnlockNumber, reward.carNumber))
                save.PlayerUnlockNumber.push_back(reward.carNumber);
        }
    }

    // Cars owned are no longer waiting to be owned. Every owned number goes, not only those
    // below the count of owned cars: a won car 9 must leave the list as well as a car 0.
    for (int n : save.PlayerUnlockNumber)
        std::erase(save.TempPlayerNumbers, n);
    std::sort(save.TempPlayerNumbers.begin(), save.TempPlayerNumbers.end());

    // The completion event for analytics, then the save.
    const std::string event = "Level " + std::to_string(currentLevel) + " Completed";
    if (adsManager* ads = adsManager::Instance.Get())
        ads->LogEvent(event);
    else
        engine::Log::Warning("GameManager: no ads front end, event '" + event + "' not logged");
    // Last on purpose: the save carries the cash, gift, level and cars set above, and also values
    // changed only in memory during the level, such as the chosen camera.
    QX_SaveLoad::SaveProgress();
}

// Runs after every completed level, gift or not; only the panel depends on the gift.
void GameManager::GiftModeUnlock() {
    if (valetGifted)
        if (UIManager* ui = uiManager.Get()) ui->ShowUI(ui->congoPanel.Get());
    QX_SaveLoad::SaveProgress();
}

// ==== Leaving the level ====

void GameManager::NextLevel() {
    SoundManager::PlayButtonSfxOf(&SfxSound::buttonClick);
    SetActive(loadingScreen, true);
    ShowInterstitial();
    StartCoroutine(NextLevel_routine(), "NextLevel_routine");
}

engine::Coroutine GameManager::NextLevel_routine() {
    if (CarBehavior* car = currentCar.Get())
        if (engine::AudioSource* music = car->gameFinishMusic.Get()) music->Stop();
    // Finishing the last of 20 levels, index 19, stores 20. Start does not find that in the
    // catalogue, plays level 0 and writes 0 back, so the levels begin again.
    SaveData::LiveOrNew(kWho).Level += 1; // in memory; written with the next save
    co_await engine::WaitForSeconds(kLeaveDelay);
    GlobalManager::Instance().careerlevelNumber = SaveData::LiveOrNew(kWho).Level;
    LoadSceneBeforeCareer();
}

void GameManager::LoadNextLevel() {
    isGameOver = false;
    LoadSceneBeforeCareer();
}

void GameManager::LoadSceneBeforeCareer() {
    // Relies on the build order: next level and replay both go to the scene listed directly before
    // the active one, so moving either scene in that list changes where they lead.
    world().LoadScene(world().ActiveScene().buildIndex - 1);
}

void GameManager::DriveNowCarReference() {
    SoundManager::PlayButtonSfxOf(&SfxSound::buttonClick);
    if (UIManager* ui = uiManager.Get()) ui->HideUI(ui->rewardedPanel.Get());
    NextLevel();
    // currentLevel still names the level just finished, although NextLevel advances the saved
    // number, so the row of the won car is found. After level 10 this selects car 9; a level
    // without a row leaves the selected car unchanged.
    for (const RewardCar& reward : kRewardCars)
        if (reward.level == currentLevel) SaveData::LiveOrNew(kWho).selectedCar = reward.carNumber;
    QX_SaveLoad::SaveProgress();
}

void GameManager::HomeButtonReference() {
    SoundManager::PlayButtonSfxOf(&SfxSound::buttonClick);
    SetActive(loadingScreen, true);
    ShowInterstitial();
    // The button can be pressed while the pause panel holds the time scale at 0, so it goes back
    // to 1 before the timed wait of HomeRoutine begins.
    engine::Time::SetTimeScale(1);
    StartCoroutine(HomeRoutine(), "HomeRoutine");
}

engine::Coroutine GameManager::HomeRoutine() {
    co_await engine::WaitForSeconds(kLeaveDelay);
    world().LoadScene("LevelMenu");
}

void GameManager::ReplyButtonReference() {
    SoundManager::PlayButtonSfxOf(&SfxSound::buttonClick);
    SetActive(loadingScreen, true);
    ShowInterstitial();
    engine::Time::SetTimeScale(1);
    StartCoroutine(ReplayRoutine(), "ReplayRoutine");
}

engine::Coroutine GameManager::ReplayRoutine() {
    co_await engine::WaitForSeconds(kLeaveDelay);
    LoadSceneBeforeCareer(); // the same level again: SaveData.Level is unchanged
}

void GameManager::RainDropReference(bool isActive) {
    SetActive(rainDrops, isActive);
}

// ==== Pause and settings panel ====

void GameManager::PauseButtonReference() {
    SoundManager* sound = ManagerSound();
    if (sound) {
        sound->StopAllSFX();
        sound->StopMusic();
        // The indicator tick loops on this same source. The loop must end before the click below
        // is played, or the click would repeat.
        if (engine::AudioSource* button = sound->buttonSource.Get()) button->loop = false;
        if (SaveData::LiveOrNew(kWho).GameVolume == 1.0f) sound->PlayMusic(sound->CurrentMenuTrack());
        sound->PlayButtonSFX(SoundManager::SfxOf(&SfxSound::buttonClick));
    }
    engine::Time::SetTimeScale(0);
    if (UIManager* ui = uiManager.Get()) ui->ShowUI(ui->pausePanel.Get());
    if (engine::Entity* rear = rearViewCam.Get(); rear && rear->activeSelf()) rear->SetActive(false);
}

void GameManager::ResumeButtonReference() {
    SoundManager* sound = ManagerSound();
    if (sound) {
        sound->PlayButtonSFX(SoundManager::SfxOf(&SfxSound::buttonClick));
        if (SaveData::LiveOrNew(kWho).GameVolume == 1.0f) sound->PlayMusic(sound->CurrentGamePlayTrack());
        // The tick was cut off by the pause, so it is started again if the indicator is still on,
        // and looped as before.
        if (CarBehavior* car = currentCar.Get(); car && car->isOn) {
            sound->PlayButtonSFX(SoundManager::SfxOf(&SfxSound::indicatorSound));
            if (engine::AudioSource* button = sound->buttonSource.Get()) button->loop = true;
        }
        // The rear view was hidden by the pause without noting it, so the reverse gear flag
        // decides whether it returns.
        if (sound->isReverseGear) SetActive(rearViewCam, true);
    }
    engine::Time::SetTimeScale(1);
    if (UIManager* ui = uiManager.Get()) ui->HideUI(ui->pausePanel.Get());
}

// Takes effect at once through ControlSelections. As the choice sits in GlobalManager, Start finds
// it again in the following levels of the same run.
void GameManager::ChooseControl(int control) {
    SoundManager::PlayButtonSfxOf(&SfxSound::buttonClick);
    GlobalManager::Instance().controlSelected = control; // for this run only, never saved
    ControlSelections();
}

void GameManager::GyroButtonReference() {
    ChooseControl(3);
}
void GameManager::SteerButtonReference() {
    ChooseControl(2);
}
void GameManager::ArrowButtonReference() {
    ChooseControl(1);
}

// Takes two numbers because the engine and the save count differently: high is engine level 3 but
// stored as 2, medium is 2 and 1, low is 0 and 0. Engine level 1 is not offered.
void GameManager::ChooseQuality(int engineLevel, int setting) {
    SoundManager::PlayButtonSfxOf(&SfxSound::buttonClick);
    engine::QualitySettings::SetQualityLevel(engineLevel);
    SaveData::LiveOrNew(kWho).QualitySetting = setting;
    QX_SaveLoad::SaveProgress();
}

void GameManager::QualityHigh() {
    ChooseQuality(3, 2);
}
void GameManager::QualityMedium() {
    ChooseQuality(2, 1);
}
void GameManager::QualityLow() {
    ChooseQuality(0, 0);
}

void GameManager::MusicOn() {
    SaveData& save = SaveData::LiveOrNew(kWho);
    save.isMusicOn = !save.isMusicOn;
    // Keeps the two saved values in step. The on value must be exactly 1, because the pause and
    // resume handlers compare with 1 before they play music.
    save.GameVolume = save.isMusicOn ? 1.0f : 0.0f;
    UIManager* ui = uiManager.Get();
    SoundManager* sound = ManagerSound();
    const bool on = save.GameVolume != 0.0f;
    if (on && sound) sound->PlayMusic(sound->CurrentMenuTrack()); // the panel is open: menu music
    if (ui) {
        SetChildActive(ui->p_musicOn, 0, on);
        SetChildActive(ui->p_musicOn, 1, !on);
    }
    if (sound) {
        SetVolume(sound->MusicSource, on ? kLevelMusicVolume : 0.0f);
        if (!on) sound->StopMusic();
    }
    QX_SaveLoad::SaveProgress();
}

void GameManager::SoundOn() {
    SaveData& save = SaveData::LiveOrNew(kWho);
    save.isSoundEffectOn = !save.isSoundEffectOn; // written with the next save
    const bool on = save.isSoundEffectOn;
    UIManager* ui = uiManager.Get();
    SoundManager* sound = ManagerSound();
    if (ui) {
        SetChildActive(ui->p_soundOn, 0, on);
        SetChildActive(ui->p_soundOn, 1, !on);
    }
    // The volume is set before the click is played, so that switching the sound on can be heard.
    // Switching it off stops the effects already playing instead.
    const float volume = on ? 1.0f : 0.0f;
    if (sound) {
        SetVolume(sound->buttonSource, volume);
        SetVolume(sound->effects_Source, volume);
        if (on)
            sound->PlayButtonSFX(SoundManager::SfxOf(&SfxSound::buttonClick));
        else
            sound->StopAllSFX();
    }
    SetVolume(warningAudio, volume);
}

// ==== Helpers ====

vehicle::CarController* GameManager::CarController() const {
    // Searches the car anew on each call and gives null when there is no car or no controller, so
    // callers test the result before use.
    CarBehavior* car = currentCar.Get();
    return car ? car->entity()->GetComponentInChildren<vehicle::CarController>(true) : nullptr;
}

engine::Rigidbody* GameManager::CarBody() const {
    CarBehavior* car = currentCar.Get();
    return car ? car->entity()->GetComponentInChildren<engine::Rigidbody>(true) : nullptr;
}

// A kinematic body is not moved by forces, so the engine may run while the car stands still. The
// drag stays as it was.
void GameManager::HoldCar() {
    if (engine::Rigidbody* rb = CarBody()) rb->isKinematic = true;
}

// Undoes HoldCar and also lowers the drag, since a car held back by a high drag would hardly move
// even with its body free again.
void GameManager::ReleaseCar() {
    if (engine::Rigidbody* rb = CarBody()) {
        rb->drag = kReleasedDrag;
        rb->isKinematic = false;
    }
}
