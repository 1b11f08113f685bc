// CameraBlend: showroom browsing, buying, preview, play, rewarded videos and paint colours.
//
// Index of this file:
// - Lifecycle
// - Showroom
// - Paint colours
// - Helpers
#include "garage/CameraBlend.h"

#include "audio/SoundManager.h"
#include "core/CarColors.h"
#include "core/GlobalManager.h"
#include "core/QX_SaveLoad.h"
#include "core/SaturatingAdd.h"
#include "core/SaveData.h"
#include "frontend/UpdateCash.h"
#include "garage/CheckForCameraBlending.h"
#include "services/adsManager.h"

#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace {

[[maybe_unused]] const bool kCameraBlendRegistered =
    engine::RegisterProcessStateReset([] { CameraBlend::ins.Reset(); });

// The garage needs the record GameStart loads; without one its steps warn under this name and stop.
constexpr const char* kWho = "CameraBlend";

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// An empty reference is skipped, so callers can pass objects that the scene leaves unassigned.
void SetActive(const engine::Ref<engine::Entity>& e, bool value) {
    if (engine::Entity* x = e.Get()) x->SetActive(value);
}

template <class T>
void SetActive(const engine::Ref<T>& c, bool value) {
    // Switches the whole entity that carries the component, not the component alone. The preview
    // code uses SetEnabled where only the component must stop.
    if (T* x = c.Get()) x->entity()->SetActive(value);
}

// The button stays visible and only stops or starts taking presses, unlike the Show and Hide calls
// on GarageUI.
void SetInteractable(const engine::Ref<engine::Button>& b, bool value) {
    if (engine::Button* x = b.Get()) x->interactable = value;
}

void SetText(const engine::Ref<engine::Text>& t, const std::string& value) {
    if (engine::Text* x = t.Get()) x->text = value;
}

} // namespace

// ==== Lifecycle ====

void CameraBlend::Awake() {
    // The garage created last takes over the static reference.
    ins = this;
}

// Listens for a missing video only while enabled. The callback holds a reference and checks it
// when called, so it does nothing once this component is gone.
void CameraBlend::OnEnable() {
    engine::Ref<CameraBlend> self(this);
    adNotAvailableListener_ = adsManager::AdNotAvailable.AddListener([self] {
        if (CameraBlend* c = self.Get()) c->VideoNotAvailable();
    });
}

// Pairs with OnEnable; without the removal each further enabling would add another listener and
// the notice would be started several times. 0 stands for no listener.
void CameraBlend::OnDisable() {
    adsManager::AdNotAvailable.RemoveListener(adNotAvailableListener_);
    adNotAvailableListener_ = 0;
}

void CameraBlend::OnDestroy() {
    // Leaving the garage with the preview open must not leave a listener in the static event.
    if (blendFinishedListener_) CheckForCameraBlending::UnsubscribeFinished(blendFinishedListener_);
    blendFinishedListener_ = 0;
}

// Sets up the first position and brings the record into a usable state before the buttons read it.
// Unlocking comes before CarPriceReference, which chooses between play and buy from the owned
// numbers.
void CameraBlend::Start() {
    // A time scale changed before the garage opened does not carry over into it.
    engine::Time::SetTimeScale(1);
    if (static_cast<int>(carCameras.size()) != static_cast<int>(allCars.size()))
        engine::Log::Warning("CameraBlend: " + std::to_string(carCameras.size()) + " car cameras for " +
                             std::to_string(allCars.size()) + " cars; browsing stops at " +
                             std::to_string(ShowroomCount()) + " positions");
    camIndex = 0;
    // With a single camera there is no position 1, and nextCam is then empty; the users of nextCam
    // check for that.
    currentCam = CameraAt(0);
    nextCam = CameraAt(1);
    if (unlockAllCars) UnlockAllCars();
    // Colour 0 is added only when absent, so repeated visits do not pile up copies of it.
    if (SaveData* record = SaveData::Live(kWho); record && !Contains(record->colorUnlocked, 0)) {
        record->colorUnlocked.push_back(0);
        Save();
    }
    // An empty showroom leaves both selections unset, and the steps below then skip the car.
    if (CarInfo* first = CarAt(0)) {
        carSelected = first->entity();
        selectedCar = first;
    }
    // Needs currentCam from above, since it leaves that camera's entity as the only active one in
    // the list.
    AllCamerasOnOff();
    CheckUnlockCar();
    // Runs after CheckUnlockCar, which makes the first car owned; the other way round a new player
    // would be offered that car for sale.
    CarPriceReference();
    if (SoundManager* sound = SoundManager::Instance.Get()) {
        // Every visit appends; the level reads entry selectedCar, which keeps the first visit's value.
        sound->carColors.insert(sound->carColors.end(), defaultCarColors.begin(), defaultCarColors.end());
        if (engine::AudioSource* button = sound->buttonSource.Get())
            button->volume = SoundManager::IsSoundEffectOn() ? 1.0f : 0.0f;
    }
    if (carSelected) PaintFirstSwatch();
}

// ==== Showroom ====

int CameraBlend::ShowroomCount() const {
    // A position needs both a camera and a car, so the shorter list decides: 5 cameras for 7 cars
    // give 5 positions, 0 to 4.
    return static_cast<int>(std::min(carCameras.size(), allCars.size()));
}

// Adds the missing car numbers to the owned list and leaves present ones alone. With 0 and 3
// owned, adding 1 gives 0, 3, 1 and the sort makes it 0, 1, 3. Each addition is saved, and a
// second run finds nothing to add.
void CameraBlend::UnlockAllCars() {
    SaveData* record = SaveData::Live(kWho);
    if (!record) return;
    for (auto& car : allCars) {
        CarInfo* info = car.Get();
        if (!info || Contains(record->PlayerUnlockNumber, info->carNumber)) continue;
        record->PlayerUnlockNumber.push_back(info->carNumber);
        std::sort(record->PlayerUnlockNumber.begin(), record->PlayerUnlockNumber.end());
        Save();
    }
}

// Compares each camera with currentCam. If currentCam is empty no camera matches, and all those in
// the list go off.
void CameraBlend::AllCamerasOnOff() {
    camblend::VirtualCamera* live = currentCam.Get();
    for (auto& cam : carCameras)
        if (camblend::VirtualCamera* c = cam.Get()) c->entity()->SetActive(c == live);
}

// Plays the unlock sound on each call, even when the car is owned already or there is no record.
void CameraBlend::CheckUnlockCar() {
    PlayUnlockSound();
    SaveData* record = SaveData::Live(kWho);
    CarInfo* first = CarAt(0);
    if (!record || !first) return;
    // The first car of the showroom is always owned.
    if (!Contains(record->PlayerUnlockNumber, first->carNumber)) {
        record->PlayerUnlockNumber.push_back(first->carNumber);
        Save();
    }
}

// Shows either play and customize or price and buy, never a mix, depending on whether the selected
// car's number is owned. It reads selectedCar, so SelectCar has to run before it when browsing.
void CameraBlend::CarPriceReference() {
    GarageUI* ui = garageUi.Get();
    SaveData* record = SaveData::Live(kWho);
    CarInfo* car = selectedCar.Get();
    if (!ui || !record || !car) return;
    if (Contains(record->PlayerUnlockNumber, car->carNumber)) {
        ui->ShowEntity(ui->playBtn);
        ui->ShowEntity(ui->customizeBtn);
        ui->HideEntity(ui->carPriceObject);
        ui->HideEntity(ui->buyBtn);
    } else {
        ui->ShowEntity(ui->buyBtn);
        ui->ShowEntity(ui->carPriceObject);
        ui->HideEntity(ui->playBtn);
        ui->HideEntity(ui->customizeBtn);
    }
}

// Moves one position to the right. The index changes first, then the selected car, then everything
// that reads that car: buttons, price text and first swatch. At the end of the row only the click
// sounds.
void CameraBlend::RightButtonPressed() {
    PlayButtonClick();
    // For 3 positions last is 2. For none it is -1, and the clamp below keeps camIndex at 0 rather
    // than negative.
    const int last = ShowroomCount() - 1;
    if (camIndex >= last) {
        camIndex = std::max(last, 0);
        return;
    }
    StartCoroutine(CameraBlendForward(), "CameraBlendForward");
    currentCam = nextCam;
    camIndex += 1;
    SelectCar(camIndex);
    CarPriceReference();
    if (GarageUI* ui = garageUi.Get()) {
        // Both arrows stay off until CameraBlendForward switches them on after its wait, so
        // presses cannot overlap a running move.
        SetInteractable(ui->rightBtn, false);
        SetInteractable(ui->leftBtn, false);
    }
    SwitchToCamera(camIndex);
    if (GarageUI* ui = garageUi.Get(); ui && selectedCar)
        SetText(ui->carPriceTxt, UpdateCash::Format(selectedCar->carPrice));
    PaintFirstSwatch();
}

// Mirror of RightButtonPressed: one position to the left, stopping at 0, with the arrows off until
// CameraBlendBackward has waited.
void CameraBlend::LeftButtonPressed() {
    PlayButtonClick();
    if (camIndex <= 0) {
        camIndex = 0;
        return;
    }
    StartCoroutine(CameraBlendBackward(), "CameraBlendBackward");
    currentCam = nextCam;
    camIndex -= 1;
    if (GarageUI* ui = garageUi.Get()) {
        SetInteractable(ui->leftBtn, false);
        SetInteractable(ui->rightBtn, false);
    }
    // Must follow the change of camIndex and precede CarPriceReference, the price text and
    // PaintFirstSwatch, which all work on the selected car.
    SelectCar(camIndex);
    CarPriceReference();
    SwitchToCamera(camIndex);
    if (GarageUI* ui = garageUi.Get(); ui && selectedCar)
        SetText(ui->carPriceTxt, UpdateCash::Format(selectedCar->carPrice));
    PaintFirstSwatch();
}

// Adjusts the camera priorities, waits kBrowseWait seconds, then plays the unlock sound and gives
// the arrows back.
engine::Coroutine CameraBlend::CameraBlendForward() {
    if (auto* c = currentCam.Get()) c->priority = 0;
    if (auto* n = nextCam.Get()) n->priority = 1;
    co_await engine::WaitForSeconds(kBrowseWait);
    PlayUnlockSound();
    if (GarageUI* ui = garageUi.Get()) {
        // Right comes back only if a position remains: with 3 positions it stays off at index 2.
        // Left always comes back, since a step forward leaves at least one position behind.
        SetInteractable(ui->rightBtn, camIndex < ShowroomCount() - 1);
        SetInteractable(ui->leftBtn, true);
    }
}

// Counterpart of CameraBlendForward with the priorities the other way round.
engine::Coroutine CameraBlend::CameraBlendBackward() {
    if (auto* c = currentCam.Get()) c->priority = 1;
    if (auto* n = nextCam.Get()) n->priority = 0;
    co_await engine::WaitForSeconds(kBrowseWait);
    PlayUnlockSound();
    if (GarageUI* ui = garageUi.Get()) {
        SetInteractable(ui->rightBtn, true);
        SetInteractable(ui->leftBtn, true);
        // After a step back there is a position to the right, so only the left arrow can have
        // reached its end; it is switched off again at 0.
        if (camIndex <= 0) {
            camIndex = 0;
            SetInteractable(ui->leftBtn, false);
        }
    }
}

// First half of a purchase: checks the coins and opens the message panel, without touching the
// record. isCarUnlocked carries the result to OkBtnReference.
void CameraBlend::BuyCarReference() {
    PlayButtonClick();
    SaveData* record = SaveData::Live(kWho);
    CarInfo* car = selectedCar.Get();
    if (!record || !car) return;
    // Having exactly the price is enough: 5000 coins buy a car at 5000, 4999 do not.
    if (record->TotalCash < car->carPrice) {
        // The same panel and OK button serve the refusal, so the flag must be down or OK would
        // complete a sale.
        isCarUnlocked = false;
        ShowMessage("CAUTION", "Sorry! You don't have much cash!");
        return;
    }
    // The coins move only when OK confirms the sale.
    ShowMessage("CONGRATULATIONS", "You successfully purchase the item.");
    if (GarageUI* ui = garageUi.Get()) ui->HideEntity(ui->buyBtn);
    isCarUnlocked = true;
}

// Closes the message panel and, if a sale is pending, completes it: coins off, car number owned,
// one save for both. With no sale pending it only closes the panel.
void CameraBlend::OkBtnReference() {
    GarageUI* ui = garageUi.Get();
    if (ui) ui->HideEntity(ui->congratsPanel);
    if (!isCarUnlocked) return;
    SaveData* record = SaveData::Live(kWho);
    CarInfo* car = selectedCar.Get();
    if (!record || !car) return;
    if (ui) {
        ui->ShowEntity(ui->playBtn);
        ui->ShowEntity(ui->customizeBtn);
    }
    record->TotalCash -= car->carPrice;
    // After the subtraction, because the read-out takes the amount from the record.
    RefreshCash();
    record->PlayerUnlockNumber.push_back(car->carNumber);
    if (ui) ui->HideEntity(ui->carPriceObject);
    Save();
    // Ends the pending sale, so another OK, for instance on a paint message, does not charge for
    // the car again.
    isCarUnlocked = false;
}

// Opens the preview in two stages. This one switches on the preview camera and the car copy;
// DelayinPerviewCamOff takes over when the blend reports that it has finished.
void CameraBlend::PreviewBtnReference() {
    PlayButtonClick();
    isPreviewBtn = true;
    SetActive(previewCam, true);
    PreviewCarSelection();
    SetActive(objectsInGarage, true);
    // Subscribes only when no listener is held. A second one would overwrite the stored id, and
    // the first could no longer be removed.
    if (!blendFinishedListener_) {
        engine::Ref<CameraBlend> self(this);
        blendFinishedListener_ = CheckForCameraBlending::SubscribeFinished([self] {
            if (CameraBlend* c = self.Get()) c->DelayinPerviewCamOff();
        });
    }
    if (GarageUI* ui = garageUi.Get()) ui->HideEntity(ui->uiPanel);
}

// Puts out all preview copies, then lights the one at camIndex. An index without a copy returns
// early and leaves previewCar and the shown copies as they were.
void CameraBlend::PreviewCarSelection() {
    int i = SaveData::CheckedIndex(camIndex, static_cast<int>(previewCars.size()), "preview car");
    if (i < 0) return;
    previewCar = previewCars[static_cast<size_t>(i)];
    for (auto& copy : previewCars)
        SetActive(copy, false);
    SetActive(previewCar, true);
    // The copy takes the paint the showroom car wears now, so a colour only tried on the copy
    // earlier does not come back.
    if (engine::Entity* shown = carSelected.Get())
        CarInfo::SetBodyColor(previewCar.Get(), CarInfo::BodyColor(shown));
}

void CameraBlend::DelayinPerviewCamOff() {
    // From here the orbit camera moves the rendering camera.
    if (auto* brain = blendBrain.Get()) brain->SetEnabled(false);
    SetActive(PreviewRotationCam, true);
    // Only the component is disabled; its entity stays active until CloseBtnReference, which
    // enables the component again for the next preview.
    if (auto* cam = previewCam.Get()) cam->SetEnabled(false);
}

// One close button with three meanings: leave the preview, else leave the paint panel, else leave
// the garage. The preview is tested first and wins if both flags are set.
void CameraBlend::CloseBtnReference() {
    PlayButtonClick();
    if (engine::Entity* copy = previewCar.Get()) {
        copy->SetActive(false);
        SetActive(objectsInGarage, false);
    }
    GarageUI* ui = garageUi.Get();
    if (isPreviewBtn) {
        if (auto* cam = previewCam.Get()) {
            // Undoes DelayinPerviewCamOff before the entity goes off; otherwise the next preview
            // would activate an entity whose camera is still disabled.
            cam->SetEnabled(true);
            cam->entity()->SetActive(false);
        }
        if (ui) ui->ShowEntity(ui->uiPanel);
        if (auto* brain = blendBrain.Get()) brain->SetEnabled(true);
        CheckForCameraBlending::UnsubscribeFinished(blendFinishedListener_);
        // Back to 0 so that the next preview subscribes again and OnDestroy has nothing left to
        // remove.
        blendFinishedListener_ = 0;
        SetActive(PreviewRotationCam, false);
        isPreviewBtn = false;
    } else if (isCustomBtn) {
        HideColorPanel();
    } else {
        // Neither view is open, so this goes to the scene before this one in build order, from
        // index 3 to 2 for example.
        world().LoadScene(world().ActiveScene().buildIndex - 1);
    }
}

// Hands the chosen paint and car over to the level through GlobalManager and the record, then
// starts loading. Career mode goes by build index, the other mode to a scene by name.
void CameraBlend::PlayButtonReference() {
    PlayButtonClick();
    if (adsManager* ads = adsManager::Instance.Get()) ads->ShowInterstitialAd2();
    GlobalManager& global = GlobalManager::Instance();
    // A paint bought in an earlier run is on the showroom car again (and on the first swatch): it is
    // the one the level is driven in, unless a swatch was chosen since.
    if (const CarColors* shown = ShownCarColors(); shown && shown->ColorChanged)
        global.isColorBtnPressed = true;
    if (global.isColorBtnPressed) {
        // colorNum names the swatch, 0 unless ColorByPass chose another. If that swatch has no
        // image, newColorSelected keeps its former value.
        if (engine::Image* swatch = SwatchImage(colorNum)) global.newColorSelected = swatch->color;
    }
    SaveData* record = SaveData::Live(kWho);
    // Stores the showroom position, not the car's own number.
    if (record) record->selectedCar = camIndex;
    const int here = world().ActiveScene().buildIndex;
    if (global.isCareerMode) {
        if (std::find(std::begin(kLevelsWithoutCutscene), std::end(kLevelsWithoutCutscene),
                      global.careerlevelNumber) != std::end(kLevelsWithoutCutscene))
            world().LoadScene(here + 2);
        StartCoroutine(StartLoad(), "StartLoad");
    } else {
        if (GarageUI* ui = garageUi.Get()) ui->ShowEntity(ui->loadingScreen);
        world().LoadScene("ParkingMode");
    }
    CheckList();
    // One save covers both selectedCar and the list that CheckList may have shortened.
    if (record) Save();
}

// Takes camIndex out of TempPlayerNumbers if that number is owned. Removing all copies and sorting
// again leaves the list ordered; with 3, 1, 2 and camIndex 1 it becomes 2, 3.
void CameraBlend::CheckList() {
    SaveData* record = SaveData::Live(kWho);
    if (!record || !Contains(record->PlayerUnlockNumber, camIndex)) return;
    auto& locked = record->TempPlayerNumbers;
    locked.erase(std::remove(locked.begin(), locked.end(), camIndex), locked.end());
    std::sort(locked.begin(), locked.end());
}

// Shows the loading screen for kLoadWait seconds before the load of the next scene in build order
// begins, then waits for it to finish.
engine::Coroutine CameraBlend::StartLoad() {
    if (GarageUI* ui = garageUi.Get()) ui->ShowEntity(ui->loadingScreen);
    co_await engine::WaitForSeconds(kLoadWait);
    auto op = world().LoadSceneAsync(world().ActiveScene().buildIndex + 1);
    // Captures op by copy because the test runs repeatedly during the wait. A missing operation
    // counts as done, so the wait cannot hang on it.
    auto loaded = [op] { return !op || op->isDone; };
    co_await engine::WaitUntil(loaded);
    // Looked up anew after the waits, since the UI may have gone in the meantime.
    if (GarageUI* ui = garageUi.Get()) ui->HideEntity(ui->loadingScreen);
}

// Sets rewardType to 2, where WatchVideoToGetCash sets 1. The type is set even when there is no
// ads manager.
void CameraBlend::GetCoinOnVideo() {
    if (adsManager* ads = adsManager::Instance.Get()) ads->ShowRewardedVideoAd();
    GlobalManager::Instance().rewardType = 2;
}

// Closing the panel is what pays kGiftCoins. Without a record the panel still closes, but nothing
// is paid.
void CameraBlend::GetCoinPanelCloseReference() {
    if (GarageUI* ui = garageUi.Get()) ui->HideEntity(ui->getCoinsPanel);
    SaveData* record = SaveData::Live(kWho);
    if (!record) return;
    // Saved at once: closing the game right after the video keeps the coins.
    record->TotalCash = SaturatingAdd(record->TotalCash, kGiftCoins);
    RefreshCash();
    Save();
}

void CameraBlend::WatchVideoToGetCash() {
    if (adsManager* ads = adsManager::Instance.Get()) ads->ShowRewardedVideoAd();
    GlobalManager::Instance().rewardType = 1;
}

void CameraBlend::BGEffectDelay() {
    if (GarageUI* ui = garageUi.Get()) ui->ShowEntity(ui->bgEffect);
}

void CameraBlend::VideoNotAvailable() {
    StartCoroutine(VideoNotAvailableRef(), "VideoNotAvailableRef");
}

// Shows the notice for kNoVideoNotice seconds and then hides it. The UI is fetched again after the
// wait in case it went away.
engine::Coroutine CameraBlend::VideoNotAvailableRef() {
    if (GarageUI* ui = garageUi.Get()) ui->ShowEntity(ui->noVideoAvailable);
    co_await engine::WaitForSeconds(kNoVideoNotice);
    if (GarageUI* ui = garageUi.Get()) ui->HideEntity(ui->noVideoAvailable);
}

// ==== Paint colours ====

void CameraBlend::CustomizationBtnReference() {
    SetActive(customizationCam, true);
    // The paint panel works on the same car copy as the preview, so colours can be tried without
    // changing the showroom car.
    PreviewCarSelection();
    if (GarageUI* ui = garageUi.Get()) {
        ui->HideEntity(ui->uiPanel);
        ui->ShowEntity(ui->colorPanel);
    }
    isCustomBtn = true;
    // Shows the state of the colour pressed last, as colorNumber is kept when the panel closes.
    CheckCarColors();
    UpdateColorText();
}

void CameraBlend::CheckCarColors() {
    CarColors* record = ShownCarColors();
    if (!record) return;
    ShowLockState(colorNumber, Contains(record->carUnlockColors, colorNumber));
}

// Locked wins over selected. The label relies on each button's isLocked, not on the owned list, so
// callers update that flag before calling this.
void CameraBlend::UpdateColorText() {
    CarColors* record = ShownCarColors();
    for (auto& ref : colorsBtn) {
        ColorInfo* button = ref.Get();
        if (!button) continue;
        const char* label = "SELECT";
        if (button->isLocked)
            label = "LOCKED";
        else if (record && button->colorNumber == record->LastSelectedColor)
            label = "SELECTED";
        SetText(button->colorTxt, label);
    }
}

// Paints the preview copy only. The colour waits in buttonColor until BuyColorReference or
// ResumeColorBtnReference puts it on the showroom car.
void CameraBlend::ColorChanger(engine::Image* image) {
    if (!image) return;
    colorBtnPress = true;
    CarInfo::SetBodyColor(previewCar.Get(), image->color);
    buttonColor = image->color;
}

// Has to be set before CheckColorLocked for the same colour, which writes this amount into the
// price text. BuyColorReference charges it.
void CameraBlend::ColorPrice(int price) {
    colorPrice = price;
}

// Makes num the colour that buying and resuming act on, then brings its button, badge and panel in
// line with the owned list of the shown car.
void CameraBlend::CheckColorLocked(int num) {
    colorNumber = num;
    CarColors* record = ShownCarColors();
    if (!record) return;
    ColorInfo* button = nullptr;
    // A number without a button leaves button empty; the panel and the record are still updated.
    if (int i = SaveData::CheckedIndex(num, static_cast<int>(colorsBtn.size()), "paint button"); i >= 0)
        button = colorsBtn[static_cast<size_t>(i)].Get();
    if (Contains(record->carUnlockColors, num)) {
        if (button) button->isLocked = false;
        ShowLockState(num, true);
        record->LastSelectedColor = num; // reaches the file with the next save
    } else {
        ShowLockState(num, false);
        if (button) button->isLocked = true;
    }
    // Last, because the labels read the isLocked and LastSelectedColor values set above.
    UpdateColorText();
}

// Goes by the CheckColor flags, whereas CheckColorLocked goes by the carUnlockColors list;
// BuyColorReference fills both.
void CameraBlend::CheckColorAtStart() {
    CarColors* record = ShownCarColors();
    GarageUI* ui = garageUi.Get();
    if (!record || !ui) return;
    for (int j = 0; j < CarColors::kColorCount; ++j) {
        ColorInfo* button =
            j < static_cast<int>(colorsBtn.size()) ? colorsBtn[static_cast<size_t>(j)].Get() : nullptr;
        // A flag list shorter than kColorCount is allowed: the colours past its end count as not
        // owned.
        const bool owned =
            j < static_cast<int>(record->CheckColor.size()) && record->CheckColor[static_cast<size_t>(j)];
        if (owned) {
            ui->HideEntity(ui->buyColorBtn);
            ui->ShowEntity(ui->resumeColorBtn);
            ui->HideEntity(ui->colorImg);
            if (button) {
                if (engine::Entity* badge = button->LockBadge()) badge->SetActive(false);
                button->isLocked = false;
            }
        } else {
            ui->ShowEntity(ui->colorImg);
            ui->ShowEntity(ui->buyColorBtn);
            if (button) button->isLocked = true;
            SetText(ui->colorPriceTxt, std::to_string(colorPrice));
            ui->HideEntity(ui->resumeColorBtn);
        }
    }
}

// Completes the purchase in one press, unlike a car, where OK confirms. The record is changed and
// saved first, then panel, badge and button follow, and last the showroom car is painted.
void CameraBlend::BuyColorReference() {
    SaveData* save = SaveData::Live(kWho);
    CarColors* record = ShownCarColors();
    GarageUI* ui = garageUi.Get();
    if (!save || !record) return;
    if (save->TotalCash < colorPrice) {
        ShowMessage("CAUTION", "Sorry! You don't have much cash!");
        UpdateColorText();
        return;
    }
    // Ownership is kept twice, as a flag by colour number and as an entry in a sorted list. The
    // test keeps the list free of duplicates.
    if (!Contains(record->carUnlockColors, colorNumber)) {
        if (CarColors::IsValidColor(colorNumber) && colorNumber < static_cast<int>(record->CheckColor.size()))
            record->CheckColor[static_cast<size_t>(colorNumber)] = true;
        else
            engine::Log::Warning("CameraBlend: colour " + std::to_string(colorNumber) +
                                 " has no paint slot; its owned flag is not set");
        record->carUnlockColors.push_back(colorNumber);
        std::sort(record->carUnlockColors.begin(), record->carUnlockColors.end());
        record->LastSelectedColor = colorNumber;
        // CheckGarageCarColor repaints only cars with this mark, and PlayButtonReference uses it
        // to pass the paint to the level.
        record->ColorChanged = true;
    }
    ShowMessage("CONGRATULATIONS", "You successfully purchase the item.");
    save->TotalCash -= colorPrice;
    RefreshCash();
    Save();
    if (ui) {
        ui->HideEntity(ui->colorImg);
        ui->HideEntity(ui->buyColorBtn);
        ui->ShowEntity(ui->resumeColorBtn);
    }
    if (engine::Entity* badge = LockBadgeOf(colorNumber)) badge->SetActive(false);
    if (int i = SaveData::CheckedIndex(colorNumber, static_cast<int>(colorsBtn.size()), "paint button");
        i >= 0)
        if (ColorInfo* button = colorsBtn[static_cast<size_t>(i)].Get()) button->isLocked = false;
    CarInfo::SetBodyColor(carSelected.Get(), buttonColor);
    // Must follow the painting above, since the first swatch copies the colour the showroom car
    // wears.
    ChoosePanelPaint();
    // Comes after isLocked is cleared; earlier, the bought colour would still be labelled LOCKED.
    UpdateColorText();
}

// Puts the tried colour on the showroom car, closes the paint panel and saves the choice.
void CameraBlend::ResumeColorBtnReference() {
    // Without a colour pressed since the last resume, buttonColor is not applied and the car keeps
    // its paint.
    if (colorBtnPress) {
        CarInfo::SetBodyColor(carSelected.Get(), buttonColor);
        if (CarInfo* car = selectedCar.Get()) car->carColor = buttonColor;
        colorBtnPress = false;
        ChoosePanelPaint();
    }
    // Steers CloseBtnReference to its paint panel branch; with both flags down it would leave the
    // garage instead.
    isCustomBtn = true;
    CloseBtnReference();
    ResetLockImages();
    if (CarColors* record = ShownCarColors()) {
        record->LastSelectedColor = colorNumber;
        Save();
    }
}

// Switches on the badge of each button, owned colours included. The buttons' isLocked flags are
// not touched.
void CameraBlend::ResetLockImages() {
    for (auto& ref : colorsBtn)
        if (ColorInfo* button = ref.Get())
            if (engine::Entity* badge = button->LockBadge()) badge->SetActive(true);
}

// Puts the stored paint back on the showroom cars. A car whose record has no ColorChanged mark, or
// whose colour number lies outside Mycolors, keeps the colour it has.
void CameraBlend::CheckGarageCarColor() {
    SaveData* save = SaveData::Live(kWho);
    if (!save) return;
    for (auto& ref : allCars) {
        CarInfo* car = ref.Get();
        if (!car) continue;
        CarColors* record = save->CarColorsFor(car->carNumber);
        if (!record || !record->ColorChanged) continue;
        int c = SaveData::CheckedIndex(record->LastSelectedColor, static_cast<int>(Mycolors.size()),
                                       "paint colour");
        if (c >= 0) CarInfo::SetBodyColor(car->entity(), Mycolors[static_cast<size_t>(c)]);
    }
}

// Collects the distinct body colours in showroom order: red, white, red adds red and white. It
// reads what the cars wear at the time of the call, so a repainted car contributes its new paint.
void CameraBlend::AssignBodyColorToList() {
    for (auto& ref : allCars) {
        CarInfo* car = ref.Get();
        if (!car) continue;
        engine::Color body = CarInfo::BodyColor(car->entity());
        if (std::find(defaultCarColors.begin(), defaultCarColors.end(), body) == defaultCarColors.end())
            defaultCarColors.push_back(body);
    }
}

// Paints the showroom car from a swatch and remembers the swatch for PlayButtonReference. Nothing
// is written to the record. A value outside the swatch list leaves colorNum and the paint alone.
void CameraBlend::ColorByPass(int value) {
    PlayButtonClick();
    GlobalManager::Instance().isColorBtnPressed = true;
    GarageUI* ui = garageUi.Get();
    if (!ui || value < 0 || value >= static_cast<int>(ui->newUIColors.size())) return;
    colorNum = value;
    if (engine::Image* swatch = SwatchImage(value)) CarInfo::SetBodyColor(carSelected.Get(), swatch->color);
}

// ==== Helpers ====

CarColors* CameraBlend::ShownCarColors() const {
    // Looks the colours up by showroom position, so the result changes with browsing; callers
    // fetch it anew instead of keeping it.
    SaveData* record = SaveData::Live(kWho);
    return record ? record->CarColorsFor(camIndex) : nullptr;
}

// Gives null both for a position outside the list and for an empty entry, so callers need a single
// check.
CarInfo* CameraBlend::CarAt(int position) const {
    int i = SaveData::CheckedIndex(position, static_cast<int>(allCars.size()), "showroom position");
    return i < 0 ? nullptr : allCars[static_cast<size_t>(i)].Get();
}

camblend::VirtualCamera* CameraBlend::CameraAt(int position) const {
    int i = SaveData::CheckedIndex(position, static_cast<int>(carCameras.size()), "car camera");
    return i < 0 ? nullptr : carCameras[static_cast<size_t>(i)].Get();
}

// The colour sits on the image of the button's first child, not on the button. A missing UI,
// index, button or child gives null.
engine::Image* CameraBlend::SwatchImage(int index) const {
    GarageUI* ui = garageUi.Get();
    if (!ui || index < 0 || index >= static_cast<int>(ui->newUIColors.size())) return nullptr;
    engine::Button* swatch = ui->newUIColors[static_cast<size_t>(index)].Get();
    if (!swatch || swatch->entity()->ChildCount() == 0) return nullptr;
    return swatch->entity()->GetChild(0)->GetComponent<engine::Image>();
}

// Swatch 0 mirrors the paint of the selected car rather than holding a fixed colour, so it has to
// be refreshed whenever the car or its paint changes.
void CameraBlend::PaintFirstSwatch() {
    engine::Entity* car = carSelected.Get();
    engine::Image* swatch = SwatchImage(0);
    if (car && swatch) swatch->color = CarInfo::BodyColor(car);
}

// Makes swatch 0 the choice for the level. PlayButtonReference reads the colour from that swatch,
// which is why it is refreshed here.
void CameraBlend::ChoosePanelPaint() {
    GlobalManager::Instance().isColorBtnPressed = true;
    colorNum = 0;
    PaintFirstSwatch();
}

// Sets the component and its entity together, so they never name different cars. A position
// without a car clears both.
void CameraBlend::SelectCar(int position) {
    CarInfo* car = CarAt(position);
    selectedCar = car;
    carSelected = car ? car->entity() : nullptr;
}

// All go off before one goes on, leaving at most one active. If the position has no camera,
// nextCam becomes empty and all stay off.
void CameraBlend::SwitchToCamera(int position) {
    for (auto& cam : carCameras)
        SetActive(cam, false);
    nextCam = CameraAt(position);
    SetActive(nextCam, true);
}

// Shared by refusals and purchases of cars and paints; what OK then does depends on isCarUnlocked
// alone.
void CameraBlend::ShowMessage(const char* heading, const char* body) {
    GarageUI* ui = garageUi.Get();
    if (!ui) return;
    ui->ShowEntity(ui->congratsPanel);
    SetText(ui->congheadingTxt, heading);
    SetText(ui->descriptTxt, body);
}

engine::Entity* CameraBlend::LockBadgeOf(int n) const {
    int i = SaveData::CheckedIndex(n, static_cast<int>(colorsBtn.size()), "paint button");
    ColorInfo* button = i < 0 ? nullptr : colorsBtn[static_cast<size_t>(i)].Get();
    return button ? button->LockBadge() : nullptr;
}

// Switches the shared buy and resume buttons and the badge of colour n as a pair of opposite
// states. It leaves isLocked on the button to the caller.
void CameraBlend::ShowLockState(int n, bool owned) {
    GarageUI* ui = garageUi.Get();
    if (!ui) return;
    engine::Entity* badge = LockBadgeOf(n);
    if (owned) {
        ui->HideEntity(ui->buyColorBtn);
        ui->ShowEntity(ui->resumeColorBtn);
        ui->HideEntity(ui->colorImg);
        if (badge) badge->SetActive(false);
    } else {
        ui->ShowEntity(ui->colorImg);
        ui->ShowEntity(ui->buyColorBtn);
        SetText(ui->colorPriceTxt, std::to_string(colorPrice));
        ui->HideEntity(ui->resumeColorBtn);
        if (badge) badge->SetActive(true);
    }
}

// Undoes CustomizationBtnReference. Clearing the flag makes the next close press leave the garage.
void CameraBlend::HideColorPanel() {
    SetActive(customizationCam, false);
    if (GarageUI* ui = garageUi.Get()) {
        ui->ShowEntity(ui->uiPanel);
        ui->HideEntity(ui->colorPanel);
    }
    isCustomBtn = false;
}

// Without a sound manager or its sound holder the click is skipped, and the action behind the
// button still runs.
void CameraBlend::PlayButtonClick() const {
    if (SoundManager* sound = SoundManager::Instance.Get(); sound && sound->soundHolder)
        sound->PlayButtonSFX(sound->soundHolder->sfxSounds.buttonClick);
}

void CameraBlend::PlayUnlockSound() const {
    if (SoundManager* sound = SoundManager::Instance.Get(); sound && sound->soundHolder)
        sound->PlaySFX(sound->soundHolder->sfxSounds.carUnlockSound);
}

// Call it after TotalCash has changed. A scene without a read-out is fine.
void CameraBlend::RefreshCash() const {
    if (UpdateCash* cash = UpdateCash::inst.Get()) cash->CheckCashTxt();
}

void CameraBlend::Save() {
    QX_SaveLoad::SaveProgress();
}

void CameraBlend::Inspect(engine::Inspector& in) const {
    in.Field("camIndex", camIndex);
    in.Field("isPreviewBtn", isPreviewBtn);
    in.Field("isCustomBtn", isCustomBtn);
    in.Field("isCarUnlocked", isCarUnlocked);
    // -1 stands for no car selected.
    in.Field("selectedCar", selectedCar ? selectedCar->carNumber : -1);
    in.Field("colorNumber", colorNumber);
    in.Field("colorPrice", colorPrice);
    in.Field("colorBtnPress", colorBtnPress);
    in.Field("colorNum", colorNum);
}
