// ParkingUI: the parking display's panels, its button wiring and the valet pop-up.
#include "parking/ParkingUI.h"

#include "parking/ParkingManager.h"

#include "audio/SoundManager.h"
#include "career/CarBehavior.h"
#include "career/Indicator.h"

#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/physics/Rigidbody.h"

namespace {
// Connects the parking scene's buttons to the level controller and the player's car, and times the
// valet pop-up. Awake publishes the display through ins and wires the buttons once. A click then
// goes through a small closure that looks up the display, its controller and, where needed, the
// current car at that moment, so a target that has gone is skipped instead of being dereferenced.
// ShowPopUp prepares a remark and leaves the timing to the PopUpDelay coroutine, which also
// releases the car's drag between its two stages.
[[maybe_unused]] const bool kParkingUIRegistered =
    engine::RegisterProcessStateReset([] { ParkingUI::ins.Reset(); });
} // namespace

void ParkingUI::Awake() {
    ins = this;
    AddListenerToBtns();
}

// Accepts null, so callers can pass the result of Ref::Get() without a check of their own.
void ParkingUI::ShowUI(engine::Entity* e) {
    if (e) e->SetActive(true);
}

void ParkingUI::HideUI(engine::Entity* e) {
    if (e) e->SetActive(false);
}

// The side is passed through unchanged. Without a controller or a current car the press is
// ignored.
void ParkingUI::IndicatorMethodCalling(int side) {
    ParkingManager* manager = parkingManager.Get();
    if (CarBehavior* car = manager ? manager->currentCar.Get() : nullptr) car->Indicators(side);
}

// The remark's text is filled in before the coroutine makes it visible, so an earlier remark does
// not flash up.
void ParkingUI::ShowPopUp() {
    if (SoundManager* sound = SoundManager::Instance.Get(); sound && sound->soundHolder)
        sound->PlaySFX(sound->soundHolder->sfxSounds.bonusSound);
    ParkingManager* manager = parkingManager.Get();
    if (engine::Text* remark = successTxtForPath1.Get())
        remark->text = manager ? manager->RandomRemark() : "";
    StartCoroutine(PopUpDelay(), "PopUpDelay");
}

// Counted from the start: the remark shows at 0 s, gives way to the panel at 2 s, when the car's
// drag is also released, and the panel hides at 5 s.
engine::Coroutine ParkingUI::PopUpDelay() {
    engine::Text* remark = successTxtForPath1.Get();
    if (remark) remark->entity()->SetActive(true);
    co_await engine::WaitForSeconds(kRemarkTime);
    // Looked up again because the pointer taken before the wait may no longer be valid after it.
    if (engine::Text* later = successTxtForPath1.Get()) later->entity()->SetActive(false);
    ShowUI(popupPanel.Get());
    // The car braked hard on the spot; let it roll on along the second path.
    if (ParkingManager* manager = parkingManager.Get())
        if (engine::Rigidbody* rb = manager->CarBody()) rb->drag = CarBehavior::kReleasedDrag;
    co_await engine::WaitForSeconds(kPopupTime);
    HideUI(popupPanel.Get());
}

// Listeners are added and none is removed first, so a second call would make one press run its
// handler twice.
void ParkingUI::AddListenerToBtns() {
    // The closures hold this reference instead of a raw this, so a click that arrives after the
    // display is gone finds null.
    const engine::Ref<ParkingUI> self(this);
    // Buttons may outlive neither the display nor the controller; both are looked up per click.
    auto manager = [self](void (ParkingManager::*handler)()) {
        // Both values are captured by copy, since the handler parameter no longer exists by the
        // time the button is clicked.
        return [self, handler] {
            ParkingUI* ui = self.Get();
            if (ParkingManager* m = ui ? ui->parkingManager.Get() : nullptr)
                (m->*handler)();
            else
                engine::Log::Warning("ParkingUI: a button was pressed but no parking controller is set");
        };
    };
    // The car is fetched at click time, so the press reaches whichever car the controller holds
    // then. Without one it does nothing and logs nothing.
    auto car = [self](void (CarBehavior::*handler)()) {
        return [self, handler] {
            ParkingUI* ui = self.Get();
            ParkingManager* m = ui ? ui->parkingManager.Get() : nullptr;
            if (CarBehavior* c = m ? m->currentCar.Get() : nullptr) (c->*handler)();
        };
    };
    // Serves both indicator buttons: the side comes from the Indicator on the pressed button, not
    // from the wiring, so changing that component's value changes the side.
    auto indicator = [self](const engine::Ref<engine::Button>& button) {
        return [self, button] {
            engine::Button* b = button.Get();
            Indicator* side = b ? b->GetComponent<Indicator>() : nullptr;
            if (!side) {
                engine::Log::Warning("ParkingUI: an indicator button has no Indicator");
                return;
            }
            if (ParkingUI* ui = self.Get()) ui->IndicatorMethodCalling(side->value);
        };
    };
    // A button that is not set costs a warning and the remaining ones are still wired. The name is
    // used for that warning alone. Capturing this is fine here because wire runs only inside this
    // method.
    auto wire = [this](const engine::Ref<engine::Button>& button, const char* name,
                       std::function<void()> fn) {
        if (engine::Button* b = button.Get())
            b->onClick.AddListener(std::move(fn));
        else
            engine::Log::Warning(std::string("ParkingUI: button '") + name + "' is not set on '" +
                                 entity()->name + "'");
    };

    wire(startEngineBtn, "startEngineBtn", manager(&ParkingManager::StartEngineButtonReference));
    wire(camChangerBtn, "camChangerBtn", manager(&ParkingManager::CamChanger));
    wire(seatBeltBtn, "seatBeltBtn", manager(&ParkingManager::SeatBeltBtn));
    wire(wiperBtn, "wiperBtn", manager(&ParkingManager::WiperButtonReference));
    // The button is passed twice: once to receive the listener, once so the closure can read its
    // Indicator.
    wire(rightIndicatorBtn, "rightIndicatorBtn", indicator(rightIndicatorBtn));
    wire(leftIndicatorBtn, "leftIndicatorBtn", indicator(leftIndicatorBtn));
    wire(headLightBtn, "headLightBtn", car(&CarBehavior::ReferenceToHeadLights));
    wire(emergencyBtn, "emergencyBtn", car(&CarBehavior::EmergencyButtonReference));
    wire(pauseBtn, "pauseBtn", manager(&ParkingManager::PauseButtonReference));
    wire(p_homeBtn, "p_homeBtn", manager(&ParkingManager::HomeButtonReference));
    wire(p_replyBtn, "p_replyBtn", manager(&ParkingManager::ReplyButtonReference));
    wire(p_resumeBtn, "p_resumeBtn", manager(&ParkingManager::ResumeButtonReference));
    wire(p_gyro, "p_gyro", manager(&ParkingManager::GyroButtonReference));
    wire(p_steering, "p_steering", manager(&ParkingManager::SteerButtonReference));
    wire(p_arrow, "p_arrow", manager(&ParkingManager::ArrowButtonReference));
    wire(p_lowQualtiy, "p_lowQualtiy", manager(&ParkingManager::QualityLow));
    wire(p_MediumQualtiy, "p_MediumQualtiy", manager(&ParkingManager::QualityMedium));
    wire(p_HighQualtiy, "p_HighQualtiy", manager(&ParkingManager::QualityHigh));
    wire(p_musicOn, "p_musicOn", manager(&ParkingManager::MusicOn));
    wire(p_soundOn, "p_soundOn", manager(&ParkingManager::SoundOn));
    wire(lvlFailskipBtn, "lvlFailskipBtn", manager(&ParkingManager::SkipButtonReference));
    // The pause, fail and success panels have their own home and reply buttons, but these share
    // one handler per action, so a change to the handler affects all three panels.
    wire(lvlFailHomeBtn, "lvlFailHomeBtn", manager(&ParkingManager::HomeButtonReference));
    wire(lvlFailRestartbtn, "lvlFailRestartbtn", manager(&ParkingManager::ReplyButtonReference));
    wire(homeBtn, "homeBtn", manager(&ParkingManager::HomeButtonReference));
    wire(replyBtn, "replyBtn", manager(&ParkingManager::ReplyButtonReference));
    wire(nextBtn, "nextBtn", manager(&ParkingManager::NextLevel));
    wire(contBtn, "contBtn", manager(&ParkingManager::ContinueButtonReference));
    wire(watchVideoToMultiply, "watchVideoToMultiply",
         manager(&ParkingManager::WatchVideoToMultiplyReference));
    wire(closePopupCongo, "closePopupCongo", manager(&ParkingManager::CloseCongoPanelReference));
    // Needs no controller: the display hides its own panel, so this works even when parkingManager
    // is not set.
    wire(closeModeUnlockBtn, "closeModeUnlockBtn", [self] {
        if (ParkingUI* ui = self.Get()) ui->HideUI(ui->congratsModeUnlockPanel.Get());
    });
}
