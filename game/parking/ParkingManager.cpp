// ParkingManager: set-up, timer, finish, fail, unlocks and the ways out of a parking level.
//
// Index of this file:
// - Hooks
// - Set-up steps
// - The result
// - Leaving the level
// - What the player car needs from the scene
// - Helpers
#include "parking/ParkingManager.h"

#include "parking/EaseParkingInfo.h"
#include "parking/ParkingLevelInfo.h"
#include "parking/ParkingUI.h"
#include "parking/ValetEnv.h"

#include "audio/SoundManager.h"
#include "career/CarBehavior.h"
#include "career/TextFormats.h"
#include "core/GlobalManager.h"
#include "core/QX_SaveLoad.h"
#include "core/SaturatingAdd.h"
#include "core/SaveData.h"
#include "core/SpawnerObjects.h"
#include "debrief/Replay.h"
#include "effects/BlackAndWhite.h"
#include "services/RewardScreens.h"
#include "services/adsManager.h"

#include "engine/Device.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleCamera.h"

#include <algorithm>

namespace {
// Runs one attempt at a valet or ease parking level, from set-up to the scene change that ends it.
// Awake picks the mode, builds its environment and collects the spawn points; Start relies on
// these when it resolves the saved level number, creates the layout and places the car.
// LevelFinish sets isGameOver, which stops the timer in Update, and a coroutine then leads to the
// unlock, the congratulation panel and a save. Leaving loads a scene after a short wait, and the
// saved level number decides what the next attempt plays.
[[maybe_unused]] const bool kParkingManagerRegistered =
    engine::RegisterProcessStateReset([] { ParkingManager::ins.Reset(); });

constexpr const char* kWho = "ParkingManager";
constexpr float kCongratsDelay = 3.5f;
constexpr float kGiftDelay = 1.0f;
constexpr float kLeaveDelay = 2.0f;
constexpr float kFailEffectDelay = 0.25f;
constexpr float kFailPanelDelay = 1.5f;
constexpr float kNoVideoTime = 1.5f;
// Drag put on the car's body by LevelFinish, high enough to hold the car where it finished.
constexpr float kFinishDrag = 2000.0f;

void SetActive(const engine::Ref<engine::Entity>& e, bool value) {
    if (engine::Entity* entity = e.Get()) entity->SetActive(value);
}

void SetText(const engine::Ref<engine::Text>& t, const std::string& value) {
    if (engine::Text* text = t.Get()) text->text = value;
}

void HideIfShown(const engine::Ref<engine::Entity>& e) {
    if (engine::Entity* entity = e.Get(); entity && entity->activeSelf()) entity->SetActive(false);
}

SoundManager* Sound() {
    return SoundManager::Instance.Get();
}

void ShowInterstitial() {
    if (adsManager* ads = adsManager::Instance.Get()) ads->ShowInterstitialAd();
}

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

void StopFinishMusic(CarBehavior* car) {
    if (car)
        if (engine::AudioSource* music = car->gameFinishMusic.Get()) music->Stop();
}

} // namespace

// ==== Hooks ====

void ParkingManager::Awake() {
    // This manager answers the scene's links and reward screens, for the mode chosen in the menu.
    ins = this;
    ParkingSceneLink::Register(this);
    RewardScreens::Register<ParkingRewardHook>(this);
    // This choice must come first: the spawn-point parent, the environment path and, later, each
    // valet or ease branch of this class depend on it.
    parentSelection = GlobalManager::Instance().isValetParking;

    // The mode's environment and its spawn points.
    spawnPoints.clear();
    parentSelected = parentSelection ? parentSpawnPoints_valetParking : parentSpawnPoints_easeParking;
    const std::string envPath = parentSelection ? kValetEnvPath : kEaseEnvPath;
    // The environment is created here rather than in Start because Start searches the world for
    // its ValetEnv. A missing template is logged and set-up goes on without it.
    if (!world().Instantiate(envPath)) engine::Log::Error("ParkingManager: no environment '" + envPath + "'");
    PopulatePoints();

    // Nothing earned yet.
    cashEarned = 0;
}

// The videoListening_ flag keeps one registration per enabled period. The listener holds a Ref and
// resolves it when the event comes, so a manager that is gone by then is skipped instead of being
// called.
void ParkingManager::OnEnable() {
    if (videoListening_) return;
    videoListener_ = adsManager::AdNotAvailable.AddListener([self = engine::Ref<ParkingManager>(this)] {
        if (ParkingManager* manager = self.Get()) manager->VideoNotAvailable();
    });
    videoListening_ = true;
}

void ParkingManager::OnDisable() {
    if (!videoListening_) return;
    // Removal needs the handle that OnEnable stored, which is why the flag is checked before it is
    // used.
    adsManager::AdNotAvailable.RemoveListener(videoListener_);
    videoListening_ = false;
}

void ParkingManager::Start() {
    SaveData& save = SaveData::LiveOrNew(kWho);
    ParkingUI* ui = parkingUi.Get();
    if (!ui) engine::Log::Error("ParkingManager: the heads-up display (parkingUi) is not set");
    if (!scriptableObjects)
        engine::Log::Error("ParkingManager: the level catalogue (scriptableObjects) is not set");

    // Time runs, the clock starts, the car starts out of reverse and the parking music plays.
    engine::Time::SetTimeScale(1);
    timerStart = true;
    if (SoundManager* sound = Sound()) {
        sound->isReverseGear = false;
        sound->ParkingStartMusic();
    }

    // The level's layout and the mode's extras. A saved level number the catalogue does not know
    // plays the last level it does know.
    std::string layout;
    if (parentSelection) {
        const int count =
            scriptableObjects ? static_cast<int>(scriptableObjects->valetParkingLevel.size()) : 0;
        currentLevelNumber = PlayableLevel(save.ValetLevelNumber, count, "valet");
        // Writing the corrected number back matters because NextLevel adds 1 to the saved value.
        // With 10 levels and a saved 12, level 9 is played and 9 is stored, so the counter does
        // not go on from 12.
        save.ValetLevelNumber = currentLevelNumber; // the next-level counter goes on from here
        if (auto path =
                scriptableObjects ? scriptableObjects->ParkingLevelInfoRef(currentLevelNumber) : std::nullopt)
            layout = *path;
        modenumber = kValetMode;
    } else {
        const int count =
            scriptableObjects ? static_cast<int>(scriptableObjects->easeParkingLevels.size()) : 0;
        currentLevelNumber = PlayableLevel(save.easeParkingLevelNumber, count, "ease");
        save.easeParkingLevelNumber = currentLevelNumber;
        // The check is still needed after PlayableLevel, which returns 0 for an empty catalogue.
        // It also keeps a missing catalogue from being dereferenced, as count is then 0.
        if (currentLevelNumber < count)
            layout = scriptableObjects->easeParkingLevels[static_cast<size_t>(currentLevelNumber)];
        modenumber = kEaseMode;
    }
    // An empty path means the level could not be resolved. The scene then goes on with
    // currentLevelOn unset, and the layout queries further down answer with null, -1 or an empty
    // list.
    if (!layout.empty()) {
        currentLevelOn = world().Instantiate(layout);
        if (!currentLevelOn) engine::Log::Error("ParkingManager: no level layout '" + layout + "'");
    }
    // Level numbers count from 0 inside the code and from 1 on the display, so level 0 reads
    // "Level : 1".
    if (ui) SetText(ui->levelNumberTxt, "Level : " + std::to_string(currentLevelNumber + 1));
    if (parentSelection) {
        // valetEnv has to be found before ExtraObjectsOnOff, which does nothing while it is empty.
        valetEnv = world().FindObjectOfType<ValetEnv>(true);
        if (engine::Device::systemMemorySize() > kLowMemoryMB) {
            SetActive(peopleForMode2, true);
            ExtraObjectsOnOff(true);
        } else {
            ExtraObjectsOnOff(false); // the pedestrians keep their authored state
        }
    } else {
        SetActive(peopleForMode2, false);
    }

    // The car's start point. A spawn-point list shorter than the catalogue starts the car at its
    // last point.
    const int points = static_cast<int>(spawnPoints.size());
    // The spawn point shares its index with the level. With 5 points, level 3 takes point 3, while
    // level 7 falls back to point 4, the last one.
    if (currentLevelNumber < points) {
        currentPos = spawnPoints[static_cast<size_t>(currentLevelNumber)];
    } else if (points > 0) {
        engine::Log::Warning("ParkingManager: no spawn point for level " +
                             std::to_string(currentLevelNumber) + ", using the last of " +
                             std::to_string(points));
        currentPos = spawnPoints.back();
    } else {
        engine::Log::Error("ParkingManager: the mode has no spawn points");
    }

    // The chosen car at its start, the camera preset, the parking handling and the sound settings.
    SelectCarAndPosition();
    SetDefaultCam();
    CarSettings();
    SoundChecks();
    debrief::Replay::AttemptStarts(parentSelection ? "valet" : "ease", currentLevelNumber);
}

// Once the game is over nothing below the first check runs, so the timer keeps the finishing time
// for the success panel, and the speed text and camera preset are no longer refreshed.
void ParkingManager::Update() {
    if (isGameOver) {
        timerStart = false;
        return;
    }
    if (timerStart) {
        timer += engine::Time::deltaTime();
        if (ParkingUI* ui = parkingUi.Get()) {
            vehicle::CarController* controller = currentCarController.Get();
            SetText(ui->speedTxt, TextFormats::Speed(controller ? controller->speed : 0.0f));
        }
    }
    // The preset is applied again each frame for as long as isCamChange stays set.
    if (isCamChange) ApplyCameraPreset();
}

void ParkingManager::Inspect(engine::Inspector& in) const {
    in.Field("currentLevelNumber", currentLevelNumber);
    in.Field("modenumber", modenumber);
    in.Field("isGameOver", isGameOver);
    in.Field("timerStart", timerStart);
    in.Field("timer", timer);
    in.Field("cashEarned", cashEarned);
    in.Field("skipLevel", skipLevel);
    in.Field("switchCamIndex", switchCamIndex);
    in.Field("spawnPoints", static_cast<int>(spawnPoints.size()));
}

// ==== Set-up steps ====

void ParkingManager::PopulatePoints() {
    engine::Entity* parent = parentSelected.Get();
    if (!parent) {
        engine::Log::Error(std::string("ParkingManager: no spawn-point parent for ") +
                           (parentSelection ? "valet" : "ease") + " parking");
        return;
    }
    for (engine::Entity* child : parent->Children()) {
        const bool listed =
            std::any_of(spawnPoints.begin(), spawnPoints.end(),
                        [child](const engine::Ref<engine::Entity>& p) { return p.Get() == child; });
        // A child already in the list is not added twice, since a duplicate would shift the start
        // points of all later levels by one.
        if (!listed) spawnPoints.emplace_back(child);
    }
}

void ParkingManager::SelectCarAndPosition() {
    SaveData& save = SaveData::LiveOrNew(kWho);
    const int carCount = scriptableObjects ? static_cast<int>(scriptableObjects->cars.size()) : 0;
    // A negative index stands for a catalogue without cars. A missing catalogue is passed on as a
    // count of 0, so the path lookup below is meant for a valid index only.
    const int carIndex = save.SelectedCarIndex(carCount);
    engine::Entity* car = nullptr;
    if (carIndex < 0) {
        engine::Log::Error("ParkingManager: the catalogue has no cars");
    } else {
        const std::string& path = scriptableObjects->cars[static_cast<size_t>(carIndex)];
        car = world().Instantiate(path);
        if (!car) engine::Log::Error("ParkingManager: no car template '" + path + "'");
    }
    // Without a car both references stay empty. The methods that use them test for that, so the
    // level still runs, showing a speed of 0.
    if (!car) return;
    // Without a start point the car stays where its template puts it.
    if (engine::Entity* start = currentPos.Get()) {
        car->transform.SetPosition(start->transform.position());
        car->transform.SetRotation(start->transform.rotation());
    }
    currentCar = car->GetComponentInChildren<CarBehavior>(true);
    currentCarController = car->GetComponentInChildren<vehicle::CarController>(true);
    if (!currentCar)
        engine::Log::Error("ParkingManager: car template '" + car->name + "' has no CarBehavior");
    if (vehicle::VehicleCamera* cam = vehicleCam.Get())
        cam->SetTarget(currentCarController.Get());
    else
        engine::Log::Error("ParkingManager: the follow camera (vehicleCam) is not set");

    const GlobalManager& global = GlobalManager::Instance();
    // The menu's colour is applied only when one was picked there. carBodyMat() is called first if
    // carBody is still empty, and the renderer is checked again afterwards in case there is none.
    if (CarBehavior* behavior = currentCar.Get(); behavior && global.isColorBtnPressed) {
        if (!behavior->carBody) behavior->carBodyMat();
        if (engine::MeshRenderer* body = behavior->carBody.Get())
            body->material()->SetColor("_Color", global.newColorSelected);
    }
}

// Overwrites the template's driving values on this car instance, so it has to run after
// SelectCarAndPosition has created the car. Without a controller it does nothing.
void ParkingManager::CarSettings() {
    vehicle::CarController* controller = currentCarController.Get();
    if (!controller) return;
    // Parking wants a slow, heavy-braking car whatever the template drives like in a lesson.
    controller->finalRatio = 1.5f;
    controller->maxEngineTorque = 500;
    controller->maxEngineTorqueAtRPM = 500;
    controller->brakeTorque = 80000;
    controller->maxspeed = 25;
    controller->downForce = 30;
    controller->engineInertia = 0.75f;
}

// Switches the optional scenery of the valet environment. The ease branch of Start never looks up
// valetEnv.
void ParkingManager::ExtraObjectsOnOff(bool on) {
    ValetEnv* env = valetEnv.Get();
    if (!env) return;
    for (auto& e : env->objectThatCanbeOff)
        SetActive(e, on);
}

// ==== The result ====

void ParkingManager::LevelFinish() {
    if (isGameOver) return;
    ParkingUI* ui = parkingUi.Get();
    if (ui) HideIfShown(ui->rearViewCam);
    if (CarBehavior* car = currentCar.Get()) car->isFinalCamOn = true;
    if (engine::Rigidbody* rb = CarBody()) rb->drag = kFinishDrag;
    if (vehicle::CarController* controller = currentCarController.Get()) controller->canControl = false;
    isGameOver = true;
    if (SoundManager* sound = Sound()) sound->LevelCompletedMusic(SoundManager::LevelKind::Parking);
    if (ui) ui->HideUI(ui->carAllButtons.Get());
    StartCoroutine(CongratsPanel(), "CongratsPanel");
}

engine::Coroutine ParkingManager::CongratsPanel() {
    co_await engine::WaitForSeconds(kCongratsDelay);
    // When skipLevel is set the unlock is left to NextLevel_routine, which calls LevelInc itself.
    if (!skipLevel) LevelInc();
    if (SoundManager* sound = Sound()) sound->StopAllSFX();
    if (ParkingUI* ui = parkingUi.Get()) ui->ShowUI(ui->congratsPanel.Get());
    if (CarBehavior* car = currentCar.Get())
        if (engine::AudioSource* music = car->gameFinishMusic.Get()) music->Play();
    StartCoroutine(RewardMultipler(), "RewardMultipler");
    // Saving comes last so that the unlock just made by LevelInc is written too.
    QX_SaveLoad::SaveProgress();
}

// Unlocks the level after the current one. In a mode of 10 levels, winning level 3 adds 4, unless
// 4 is already listed after a replay, and winning level 9 adds nothing because 10 equals the level
// count.
void ParkingManager::LevelInc() {
    const int next = currentLevelNumber + 1;
    std::vector<int>& unlocked = UnlockedLevels();
    // The last level of a mode unlocks nothing.
    if (Contains(unlocked, next) || next == LevelCountOfMode()) return;
    unlocked.push_back(next); // the callers save
}

// Pays the level's coins and shows the result. It can be entered twice in one attempt, so
// successPaid_ is set before the payment and a second entry only refreshes the total.
void ParkingManager::SuccessPanel() {
    debrief::Replay::AttemptEnds();
    SaveData& save = SaveData::LiveOrNew(kWho);
    ParkingUI* ui = parkingUi.Get();
    if (ui) ui->ShowUI(ui->successPanel.Get());
    SetActive(completionCanvas, false);
    SetActive(starsOnCompletion, false);
    if (successPaid_) {
        // "No Thanks" came while the multiplied reward's video was on its way, and the video's pop-up
        // leads here again: the level's coins and its event are in already.
        if (ui) SetText(ui->totalCash, TextFormats::Coins(save.TotalCash));
        return;
    }
    successPaid_ = true;
    save.TotalCash = SaturatingAdd(save.TotalCash, cashEarned);
    if (ui) {
        SetText(ui->totalTimeSpend, TextFormats::LevelTime(timer));
        SetText(ui->levelCashEarned, TextFormats::Coins(LevelCoinsPaid()));
        SetText(ui->totalCash, TextFormats::Coins(save.TotalCash));
        SetText(ui->remarkTxt, RandomRemark());
    }
    // A gifted mode is written with this save, so leaving before its panel shows cannot lose it.
    // ValetLevelNumber still holds the level just won.
    adsManager* remote = adsManager::Instance.Get();
    const bool remoteOpen = remote && remote->RemoteSwitch(0);
    // The gift needs valet mode and a win on the gift level. It is withheld only when the remote
    // switch is on and ease mode is already unlocked; with the switch off, winning that level
    // again shows the panel again. The result is kept in easeGifted_ because the panel opens a
    // second later, when EaseModeUnlocked is already true.
    easeGifted_ =
        parentSelection && !(remoteOpen && save.EaseModeUnlocked) && save.ValetLevelNumber == kEaseGiftLevel;
    if (easeGifted_) save.EaseModeUnlocked = true;
    Invoke("GiftModeUnlock", kGiftDelay, [this] { GiftModeUnlock(); });
    const std::string event =
        "parking mode " + std::to_string(modenumber) + " level " + std::to_string(currentLevelNumber);
    if (adsManager* ads = adsManager::Instance.Get())
        ads->LogEvent(event);
    else
        engine::Log::Warning("ParkingManager: no ads front end, event '" + event + "' not logged");
    QX_SaveLoad::SaveProgress();
}

// Only shows the panel. The unlock itself was made and saved in SuccessPanel.
void ParkingManager::GiftModeUnlock() {
    if (easeGifted_)
        if (ParkingUI* ui = parkingUi.Get()) ui->ShowUI(ui->congratsModeUnlockPanel.Get());
}

void ParkingManager::LevelFail() {
    debrief::Replay::AttemptEnds();
    SoundManager::PlayButtonSfxOf(&SfxSound::buttonClick);
    if (SoundManager* sound = Sound()) sound->PlaySFX(SoundManager::SfxOf(&SfxSound::levelFail));
    StartCoroutine(levelFail_Routine(), "levelFail_Routine");
}

// Turns on the camera effect first, then waits again before opening the fail panel, so the player
// sees the effect on the scene for 1.5 seconds.
engine::Coroutine ParkingManager::levelFail_Routine() {
    co_await engine::WaitForSeconds(kFailEffectDelay);
    if (vehicle::VehicleCamera* cam = vehicleCam.Get()) {
        if (BlackAndWhite* effect = cam->entity()->GetComponentInChildren<BlackAndWhite>(true))
            effect->SetEnabled(true);
        else
            engine::Log::Warning("ParkingManager: the follow camera has no black-and-white effect");
    }
    co_await engine::WaitForSeconds(kFailPanelDelay);
    ParkingUI* ui = parkingUi.Get();
    if (ui) ui->ShowUI(ui->levelFailPanel.Get());
    if (SoundManager* sound = Sound()) {
        sound->StopAllSFX();
        // Clears looping on the shared button source, so that a later button sound played there
        // does not repeat.
        if (engine::AudioSource* button = sound->buttonSource.Get()) button->loop = false;
    }
    if (ui) {
        SetText(ui->levelFailTimeSpend, TextFormats::LevelTime(timer));
        SetText(ui->levelFailTotalCoin, TextFormats::Coins(SaveData::LiveOrNew(kWho).TotalCash));
        ui->HideUI(ui->carAllButtons.Get());
        HideIfShown(ui->rearViewCam);
    }
}

// ==== Leaving the level ====

void ParkingManager::NextLevel() {
    SoundManager::PlayButtonSfxOf(&SfxSound::buttonClick);
    SetActive(loadingScreen, true);
    SavedLevelNumber() += 1;
    ShowInterstitial();
    StopFinishMusic(currentCar.Get());
    StartCoroutine(NextLevel_routine(), "NextLevel_routine");
    QX_SaveLoad::SaveProgress();
}

// Both ways onward end here. NextLevel has already advanced the saved number, whereas
// SkipLevelReward leaves that to the skipLevel branch.
engine::Coroutine ParkingManager::NextLevel_routine() {
    co_await engine::WaitForSeconds(kLeaveDelay);
    if (skipLevel) {
        SavedLevelNumber() += 1;
        // The unlock has to come before the list is read below. Otherwise skipping the furthest
        // level would find nothing beyond it and lead to the menu.
        LevelInc();
    }
    const std::vector<int>& unlocked = UnlockedLevels();
    // The last entry is taken as the furthest level, which relies on the list being in ascending
    // order; an empty list counts as level 0. With 10 levels, finishing level 9 compares 9 < 9 and
    // goes to the menu, while replaying level 3 goes on to level 4.
    const int furthest = unlocked.empty() ? 0 : unlocked.back();
    if (currentLevelNumber < furthest) {
        LoadNextLevel();
    } else {
        // The mode's flag records that there was no further level to go on to. It is set before
        // SaveProgress so that the save includes it.
        SaveData& save = SaveData::LiveOrNew(kWho);
        (parentSelection ? save.isLastLevelPlayed_mode2 : save.isLastLevelPlayed_mode3) = true;
        world().LoadScene(kLevelMenuScene);
    }
    QX_SaveLoad::SaveProgress();
}

void ParkingManager::LoadNextLevel() {
    isGameOver = false;
    world().LoadScene(kParkingScene); // starts the level now held in the saved level number
}

// The saved level number is left alone, so going home does not count as moving on to the next
// level.
void ParkingManager::HomeButtonReference() {
    SoundManager::PlayButtonSfxOf(&SfxSound::buttonClick);
    SetActive(loadingScreen, true);
    ShowInterstitial();
    engine::Time::SetTimeScale(1);
    StartCoroutine(HomeRoutine(), "HomeRoutine");
}

engine::Coroutine ParkingManager::HomeRoutine() {
    co_await engine::WaitForSeconds(kLeaveDelay);
    world().LoadScene(kLevelMenuScene);
}

void ParkingManager::ReplyButtonReference() {
    SoundManager::PlayButtonSfxOf(&SfxSound::buttonClick);
    SetActive(loadingScreen, true);
    ShowInterstitial();
    engine::Time::SetTimeScale(1);
    StartCoroutine(ReplayRoutine(), "ReplayRoutine");
}

engine::Coroutine ParkingManager::ReplayRoutine() {
    co_await engine::WaitForSeconds(kLeaveDelay);
    world().LoadScene(kParkingScene); // the same level: the saved level number is unchanged
}

void ParkingManager::SkipButtonReference() {
    skipLevel = true; // stays set until the scene is left, even when no video comes
    GlobalManager::Instance().rewardType = 4;
    if (adsManager* ads = adsManager::Instance.Get())
        ads->ShowRewardedVideoAd();
    else
        engine::Log::Warning("ParkingManager: no ads front end, no skip video");
}

// Does not touch the saved number itself: the routine advances and unlocks because
// SkipButtonReference has set skipLevel.
void ParkingManager::SkipLevelReward() {
    SetActive(loadingScreen, true);
    StartCoroutine(NextLevel_routine(), "NextLevel_routine");
}

void ParkingManager::VideoNotAvailable() {
    StartCoroutine(VideoNotAvailableRef(), "VideoNotAvailableRef");
}

engine::Coroutine ParkingManager::VideoNotAvailableRef() {
    if (ParkingUI* ui = parkingUi.Get()) ui->ShowUI(ui->noVideoAvailable.Get());
    co_await engine::WaitForSeconds(kNoVideoTime);
    // The display is looked up again after the wait, because a pointer taken before it could have
    // become stale in the meantime.
    if (ParkingUI* ui = parkingUi.Get()) ui->HideUI(ui->noVideoAvailable.Get());
}

// ==== What the player car needs from the scene ====

engine::Button* ParkingManager::LeftIndicatorButton() {
    ParkingUI* ui = parkingUi.Get();
    return ui ? ui->leftIndicatorBtn.Get() : nullptr;
}

engine::Button* ParkingManager::RightIndicatorButton() {
    ParkingUI* ui = parkingUi.Get();
    return ui ? ui->rightIndicatorBtn.Get() : nullptr;
}

engine::Button* ParkingManager::HeadLightButton() {
    ParkingUI* ui = parkingUi.Get();
    return ui ? ui->headLightBtn.Get() : nullptr;
}

engine::Button* ParkingManager::EmergencyButton() {
    ParkingUI* ui = parkingUi.Get();
    return ui ? ui->emergencyBtn.Get() : nullptr;
}

void ParkingManager::ShowPopUp() {
    if (ParkingUI* ui = parkingUi.Get()) ui->ShowPopUp();
}

// Gives the valet layout's info, or null in ease mode and when no layout was created. The four
// accessors below build on it, so the mode check is made in one place.
ParkingLevelInfo* ParkingManager::ValetInfo() const {
    engine::Entity* layout = currentLevelOn.Get();
    return layout && parentSelection ? layout->GetComponentInChildren<ParkingLevelInfo>(true) : nullptr;
}

// Returns the count after adding this spot, so the first spot gives 1 when the layout starts at 0.
// The -1 tells a missing valet layout apart from a count of 0.
int ParkingManager::CountParkingPoint() {
    ParkingLevelInfo* info = ValetInfo();
    return info ? ++info->parkingPoints : -1;
}

int ParkingManager::ParkingPointsReached() {
    const ParkingLevelInfo* info = ValetInfo();
    return info ? info->parkingPoints : -1;
}

// The caller gets a copy of the list, so changing it leaves the layout's own list as it is. The
// Refs in it still name the layout's entities.
std::vector<engine::Ref<engine::Entity>> ParkingManager::ParkingPaths() {
    const ParkingLevelInfo* info = ValetInfo();
    return info ? info->paths : std::vector<engine::Ref<engine::Entity>>{};
}

std::vector<engine::Ref<engine::Entity>> ParkingManager::ParkingSpots() {
    const ParkingLevelInfo* info = ValetInfo();
    return info ? info->spots : std::vector<engine::Ref<engine::Entity>>{};
}

// The counterpart of ValetInfo for ease mode. Null can mean valet mode, no layout, no
// EaseParkingInfo in it or a level without a lift.
engine::Entity* ParkingManager::EaseElevator() {
    engine::Entity* layout = currentLevelOn.Get();
    EaseParkingInfo* info =
        layout && !parentSelection ? layout->GetComponentInChildren<EaseParkingInfo>(true) : nullptr;
    return info ? info->Elevator.Get() : nullptr;
}

// ==== Helpers ====

engine::Rigidbody* ParkingManager::CarBody() const {
    CarBehavior* car = currentCar.Get();
    return car ? car->entity()->GetComponentInChildren<engine::Rigidbody>(true) : nullptr;
}

int ParkingManager::LevelCoinsPaid() const {
    return SaturatingAdd(cashEarned, multipliedPaid_);
}

// The empty list is answered before an index is drawn, since there would be no element to pick.
std::string ParkingManager::RandomRemark() const {
    if (remarksTxt.empty()) return {};
    return remarksTxt[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(remarksTxt.size())))];
}

// Returns a reference into the save data, so that SavedLevelNumber() += 1 changes the stored value
// of the current mode. It changes memory only; callers write it out with SaveProgress.
int& ParkingManager::SavedLevelNumber() const {
    SaveData& save = SaveData::LiveOrNew(kWho);
    return parentSelection ? save.ValetLevelNumber : save.easeParkingLevelNumber;
}

// Also a reference into the save data: the push_back in LevelInc extends the saved list directly.
std::vector<int>& ParkingManager::UnlockedLevels() const {
    SaveData& save = SaveData::LiveOrNew(kWho);
    return parentSelection ? save.Mode2_UnlockedLevel : save.Mode3_UnlockedLevel;
}

int ParkingManager::LevelCountOfMode() const {
    if (!scriptableObjects) return 0;
    return static_cast<int>(parentSelection ? scriptableObjects->valetParkingLevel.size()
                                            : scriptableObjects->easeParkingLevels.size());
}

// Turns a saved level number into one the catalogue holds. With 10 levels, 12 becomes 9 and -3
// becomes 0, each with a warning.
int ParkingManager::PlayableLevel(int saved, int count, const char* what) const {
    if (saved >= 0 && saved < count) return saved;
    // This case has to be handled before the clamp, because std::clamp requires its lower bound
    // not to exceed the upper one, and count - 1 would be -1 here. The 0 returned is not a valid
    // index then, so callers must still check it.
    if (count <= 0) {
        engine::Log::Error(std::string("ParkingManager: the catalogue has no ") + what + " levels");
        return 0;
    }
    const int level = std::clamp(saved, 0, count - 1);
    engine::Log::Warning(std::string("ParkingManager: ") + what + " level " + std::to_string(saved) +
                         " is not in the catalogue, playing level " + std::to_string(level));
    return level;
}
