// ParkingManager, in-level controls: cabin buttons, camera presets, the pause panel and the sound check.
#include "parking/ParkingManager.h"

#include "parking/ParkingUI.h"

#include "audio/CarSounds.h"
#include "audio/SoundManager.h"
#include "career/CarBehavior.h"
#include "core/GlobalManager.h"
#include "core/QX_SaveLoad.h"
#include "core/SaveData.h"
#include "garage/CameraControlScript.h"

#include "engine/Log.h"
#include "engine/QualitySettings.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleCamera.h"
#include "vehicle/VehicleSettings.h"

#include <iterator>
#include <string>

namespace {

constexpr const char* kControlsWho = "ParkingManager";

// One third-person framing of the follow camera, and the orbit height limit that goes with it.
struct CameraPreset {
    // ApplyCameraPreset copies the first three values into the follow camera and hands the last
    // two to CameraControlScript, so one row has to suit both.
    float sidewaysOffset;
    float offsetX;
    float distance;
    float heightLimit;
    int cameraNumber;
};

// A row's position is the number held in switchCamIndex, shown on the button text and stored as
// currentCamera. Reordering rows would make an existing save select a different view; each
// cameraNumber also matches its row index.
constexpr CameraPreset kCameraPresets[] = {
    {0.0f, 0.0f, 6.31f, 3.459998f, 0},
    {0.0f, 0.0f, 4.52f, 12.5f, 1},
    {0.0f, 0.0f, 9.66f, 5.270005f, 2},
    {-2.53f, 1.0f, 7.8f, 5.699f, 3},
};
// Derived from the table, so the wrap in CamChanger and both range checks follow when a row is
// added.
constexpr int kPresetCount = static_cast<int>(std::size(kCameraPresets));

SoundManager* ControlsSound() {
    return SoundManager::Instance.Get();
}

void Click() {
    if (SoundManager* sound = ControlsSound())
        sound->PlayButtonSFX(SoundManager::SfxOf(&SfxSound::buttonClick));
}

void SetControlActive(const engine::Ref<engine::Entity>& e, bool on) {
    if (engine::Entity* entity = e.Get()) entity->SetActive(on);
}

// An index past the last child is ignored, so a button without the extra icon is left as it is.
// Only the upper bound is tested, so callers must pass zero or more.
void SetChildActive(engine::Entity* e, int index, bool on) {
    if (!e || index >= e->ChildCount()) return;
    if (engine::Entity* child = e->GetChild(index)) child->SetActive(on);
}

void SetChildActive(const engine::Ref<engine::Button>& b, int index, bool on) {
    if (engine::Button* button = b.Get()) SetChildActive(button->entity(), index, on);
}

void SetVolume(const engine::Ref<engine::AudioSource>& s, float volume) {
    if (engine::AudioSource* source = s.Get()) source->volume = volume;
}

// The on icon (child 0) or the off icon (child 1) of a toggle button.
void ShowToggle(const engine::Ref<engine::Button>& b, bool on) {
    SetChildActive(b, 0, on);
    SetChildActive(b, 1, !on);
}

// Both values are set together so the game's control number and the vehicle input mode agree: 1 is
// touch buttons, 2 the steering wheel, 3 tilt.
void ChooseControl(int control, vehicle::MobileInputMode mode) {
    // For this run only: the save file's ControlSelected is left alone.
    GlobalManager::Instance().controlSelected = control;
    vehicle::VehicleSettings::SetMobileInputMode(mode);
}

// The two arguments use different scales: high is engine level 3 but setting 2, medium is 2 and 1,
// low is 0 and 0. Passing one for the other would pick the wrong level.
void ChooseQuality(int engineLevel, int setting) {
    engine::QualitySettings::SetQualityLevel(engineLevel);
    SaveData::LiveOrNew(kControlsWho).QualitySetting = setting;
    // This save also carries changes that were only waiting in SaveData, such as the camera choice
    // or the sound switch.
    QX_SaveLoad::SaveProgress();
}

} // namespace

// --- camera presets ---

void ParkingManager::SetDefaultCam() {
    // Level 0 starts on preset 0 whatever the save holds, so currentLevelNumber must be set before
    // this runs. The saved camera is not overwritten here.
    int preset = currentLevelNumber == 0 ? 0 : SaveData::LiveOrNew(kControlsWho).currentCamera;
    if (preset < 0 || preset >= kPresetCount) {
        engine::Log::Warning("ParkingManager: saved camera " + std::to_string(preset) +
                             " has no preset, using 0");
        preset = 0;
    }
    switchCamIndex = preset;
    if (ParkingUI* ui = parkingUi.Get())
        if (engine::Text* t = ui->camNumberText.Get()) t->text = std::to_string(switchCamIndex);
    // Only raises the request; ApplyCameraPreset moves the camera later.
    isCamChange = true;
}

void ParkingManager::CamChanger() {
    ParkingUI* ui = parkingUi.Get();
    if (currentLevelNumber == 0) {
        // The first level of a mode holds the car until the player has tried the camera.
        if (ui)
            if (engine::Button* cam = ui->camChangerBtn.Get())
                SetChildActive(cam->entity()->Parent(), 0, false);
        if (engine::Rigidbody* rb = CarBody()) rb->isKinematic = false;
    }
    // Wraps after the last preset: with four rows, 3 becomes (3 + 1) % 4 = 0.
    switchCamIndex = (switchCamIndex + 1) % kPresetCount;
    SaveData::LiveOrNew(kControlsWho).currentCamera = switchCamIndex; // written with the next save
    if (ui)
        if (engine::Text* t = ui->camNumberText.Get()) t->text = std::to_string(switchCamIndex);
    isCamChange = true;
}

void ParkingManager::ApplyCameraPreset() {
    if (isGameOver || !isCamChange) return; // the finish camera owns the view once the level is won
    // switchCamIndex is public and indexes the table below, so a bad value is dropped here, along
    // with the request, instead of being tested again on the next call.
    if (switchCamIndex < 0 || switchCamIndex >= kPresetCount) {
        isCamChange = false;
        return;
    }
    const CameraPreset& preset = kCameraPresets[switchCamIndex];
    if (vehicle::VehicleCamera* cam = vehicleCam.Get()) {
        cam->tpsSidewaysOffset = preset.sidewaysOffset;
        // Only x belongs to the preset; the other components of the offset keep their values.
        cam->tpsOffset.x = preset.offsetX;
        cam->tpsDistance = preset.distance;
    }
    if (CameraControlScript* height = cc.Get()) height->cameraChange(preset.heightLimit, preset.cameraNumber);
    // Cleared even when a camera reference is null, so a request is tried once and not repeated.
    isCamChange = false;
}

// --- cabin buttons ---

void ParkingManager::StartEngineButtonReference() {
    if (SoundManager* sound = ControlsSound()) sound->PlaySFX(SoundManager::SfxOf(&SfxSound::engineStart));
    if (vehicle::CarController* controller = currentCarController.Get()) controller->KillOrStartEngine();
    if (ParkingUI* ui = parkingUi.Get())
        if (engine::Button* start = ui->startEngineBtn.Get())
            if (engine::Entity* group = start->entity()->Parent()) group->SetActive(false);
}

// Works once: the button is disabled after the tick appears, and nothing in these handlers enables
// it again.
void ParkingManager::SeatBeltBtn() {
    if (SoundManager* sound = ControlsSound())
        sound->PlaySFX(SoundManager::SfxOf(&SfxSound::ruleFollowSound));
    if (CarSounds* car = CarSounds::Player()) car->BeltClick();
    if (ParkingUI* ui = parkingUi.Get()) {
        SetChildActive(ui->seatBeltBtn, 2, true); // the tick mark
        if (engine::Button* belt = ui->seatBeltBtn.Get()) belt->interactable = false;
    }
}

void ParkingManager::WiperButtonReference() {
    // The flag flips even without a car or animator, so the button's icon and the flag stay in
    // step.
    wiperBtnPressed = !wiperBtnPressed;
    CarBehavior* car = currentCar.Get();
    engine::Animator* wipers = car ? car->wiperAnimator.Get() : nullptr;
    if (ParkingUI* ui = parkingUi.Get()) SetChildActive(ui->wiperBtn, 2, wiperBtnPressed);
    // The animator bool is the inverse of the flag: the first press makes wiperBtnPressed true and
    // Move_Stop false.
    if (wipers) wipers->SetBool("Move_Stop", !wiperBtnPressed);
}

// --- pause panel ---

void ParkingManager::PauseButtonReference() {
    if (SoundManager* sound = ControlsSound()) {
        // Everything is silenced before Click, since stopping the effects afterwards would cut the
        // click off.
        sound->StopAllSFX();
        sound->StopMusic();
        // ResumeButtonReference may have left this source looping for the indicator; the loop is
        // cleared before the click plays.
        if (engine::AudioSource* button = sound->buttonSource.Get()) button->loop = false;
        Click();
        sound->PlayMusic(sound->CurrentMenuTrack()); // the pause panel always has its music
    }
    // Holds everything that runs on scaled time, including the level timer. It sits outside the
    // sound check so the pause works without a SoundManager.
    engine::Time::SetTimeScale(0);
    if (ParkingUI* ui = parkingUi.Get()) {
        if (engine::Entity* rear = ui->rearViewCam.Get(); rear && rear->activeSelf()) rear->SetActive(false);
        SetControlActive(ui->pausePanel, true);
    }
}

void ParkingManager::ResumeButtonReference() {
    ParkingUI* ui = parkingUi.Get();
    Click();
    if (SoundManager* sound = ControlsSound()) {
        sound->ResumeMusic(SoundManager::LevelKind::Parking);
        // The indicator sound and its loop come after Click, because pausing cleared the loop and
        // stopped the sound.
        if (CarBehavior* car = currentCar.Get(); car && car->isOn) {
            sound->PlayButtonSFX(SoundManager::SfxOf(&SfxSound::indicatorSound));
            if (engine::AudioSource* button = sound->buttonSource.Get()) button->loop = true;
        }
        // The rear view returns according to the gear, not to whether it was showing when the
        // pause began.
        if (sound->isReverseGear && ui) SetControlActive(ui->rearViewCam, true);
    }
    engine::Time::SetTimeScale(1);
    if (ui) SetControlActive(ui->pausePanel, false);
}

void ParkingManager::GyroButtonReference() {
    ChooseControl(3, vehicle::MobileInputMode::Tilt);
}

void ParkingManager::SteerButtonReference() {
    ChooseControl(2, vehicle::MobileInputMode::SteeringWheel);
}

void ParkingManager::ArrowButtonReference() {
    ChooseControl(1, vehicle::MobileInputMode::TouchButtons);
}

void ParkingManager::QualityHigh() {
    ChooseQuality(3, 2);
}

void ParkingManager::QualityMedium() {
    ChooseQuality(2, 1);
}

void ParkingManager::QualityLow() {
    ChooseQuality(0, 0);
}

// A toggle, despite its name. GameVolume must change together with isMusicOn, because the icon
// here and in SoundChecks is drawn from GameVolume.
void ParkingManager::MusicOn() {
    SaveData& save = SaveData::LiveOrNew(kControlsWho);
    save.isMusicOn = !save.isMusicOn;
    SoundManager* sound = ControlsSound();
    if (save.isMusicOn) {
        if (sound) sound->PlayMusic(sound->CurrentGamePlayTrack());
        save.GameVolume = 1.0f;
    } else {
        save.GameVolume = 0.0f;
        if (sound) sound->StopMusic();
    }
    // The music source keeps the volume of the level's sound check.
    if (ParkingUI* ui = parkingUi.Get()) ShowToggle(ui->p_musicOn, save.GameVolume != 0.0f);
    QX_SaveLoad::SaveProgress();
}

void ParkingManager::SoundOn() {
    SaveData& save = SaveData::LiveOrNew(kControlsWho);
    save.isSoundEffectOn = !save.isSoundEffectOn; // written with the next save
    const bool on = save.isSoundEffectOn;
    if (ParkingUI* ui = parkingUi.Get()) ShowToggle(ui->p_soundOn, on);
    SoundManager* sound = ControlsSound();
    // By now the setting and icon are updated, so the choice holds even without a SoundManager.
    if (!sound) return;
    // Volumes are set before the click, so switching sound on is confirmed by an audible click.
    SetVolume(sound->buttonSource, on ? 1.0f : 0.0f);
    SetVolume(sound->effects_Source, on ? 1.0f : 0.0f);
    if (on)
        Click();
    else
        sound->StopAllSFX();
}

// Reads the save without changing it and brings the icons and source volumes in line with it.
void ParkingManager::SoundChecks() {
    const SaveData& save = SaveData::LiveOrNew(kControlsWho);
    if (ParkingUI* ui = parkingUi.Get()) {
        ShowToggle(ui->p_musicOn, save.GameVolume != 0.0f);
        ShowToggle(ui->p_soundOn, save.isSoundEffectOn);
    }
    if (SoundManager* sound = ControlsSound()) sound->LevelSoundVolumes(SoundManager::LevelKind::Parking);
}
