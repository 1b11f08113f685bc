// UIManager: the career heads-up display and its button wiring.
#include "career/UIManager.h"

#include "career/CarBehavior.h"
#include "career/GameManager.h"
#include "career/Indicator.h"

#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"

namespace {
// Connects the career display's buttons to the car and the career controller and offers small show
// and hide helpers to the rule code. Awake publishes the instance; Start wires the buttons and
// takes the controller's current car. A click then passes through a stored handler, which finds
// the display, and from it the car or controller, at that moment. The constant below exists for
// its initializer, which registers the reset of the static instance.
[[maybe_unused]] const bool kUIManagerRegistered =
    engine::RegisterProcessStateReset([] { UIManager::ins.Reset(); });
} // namespace

void UIManager::Awake() {
    ins = this;
}

void UIManager::Start() {
    // Wiring needs no car yet, since the handlers look it up when clicked.
    AddingListeners();
    // The controller gives the car again during its own set-up, whichever of us starts first.
    if (GameManager* gm = gameManager.Get()) currentCarBehavior = gm->currentCar;
}

void UIManager::Inspect(engine::Inspector& in) const {
    in.Field("hasCar", static_cast<bool>(currentCarBehavior));
    in.Field("hasController", static_cast<bool>(gameManager));
}

// Null is accepted, so callers can pass the result of Get() for a panel that is not set.
void UIManager::ShowUI(engine::Entity* obj) {
    if (obj) obj->SetActive(true);
}

void UIManager::HideUI(engine::Entity* obj) {
    if (obj) obj->SetActive(false);
}

// A press before the car is known is dropped without a log entry.
void UIManager::IndicatorMethodCalling(int i) {
    if (CarBehavior* car = currentCarBehavior.Get()) car->Indicators(i);
}

void UIManager::IndicatorFromButton(const engine::Ref<engine::Button>& button) {
    engine::Button* b = button.Get();
    if (!b) return;
    // The number handed to the car comes from the Indicator component on the button itself, so
    // left and right share this path and differ only in that value.
    Indicator* indicator = b->GetComponent<Indicator>();
    if (!indicator) {
        engine::Log::Error("UIManager: indicator button '" + b->entity()->name + "' has no Indicator");
        return;
    }
    IndicatorMethodCalling(indicator->value);
}

// An unset button is logged under its field name and skipped, so the remaining buttons still get
// their handlers. Each call adds a listener, so wiring the same button twice would leave two
// handlers on it.
void UIManager::Wire(const engine::Ref<engine::Button>& button, const char* field,
                     std::function<void()> handler) {
    engine::Button* b = button.Get();
    if (!b) {
        engine::Log::Error(std::string("UIManager: button '") + field + "' is not set");
        return;
    }
    b->onClick.AddListener(std::move(handler));
}

// The handler name serves only the error entry; fn runs only with a live controller.
void UIManager::OnController(const char* handler, const std::function<void(GameManager&)>& fn) {
    if (GameManager* gm = gameManager.Get()) {
        fn(*gm);
        return;
    }
    engine::Log::Error(std::string("UIManager: no career controller for ") + handler);
}

void UIManager::AddingListeners() {
    // Handlers hold a checked handle to this display, never the raw pointer: a button may outlive it.
    engine::Ref<UIManager> self(this);
    // Builds a click handler from a CarBehavior method. The car is read at click time, so one
    // assigned after wiring, or replaced later, is the one that gets the call.
    auto onCar = [self](void (CarBehavior::*op)()) {
        return [self, op] {
            if (UIManager* ui = self.Get())
                if (CarBehavior* car = ui->currentCarBehavior.Get()) (car->*op)();
        };
    };
    auto onGame = [self](const char* name, void (GameManager::*op)()) {
        // The name is captured as a bare pointer, so it must outlive the button's listener; the
        // string literals passed below do.
        return [self, name, op] {
            if (UIManager* ui = self.Get()) ui->OnController(name, [op](GameManager& gm) { (gm.*op)(); });
        };
    };

    // The button is taken from the display again at click time, so the handler needs no handle of
    // its own to it.
    Wire(leftIndic, "leftIndic", [self] {
        if (UIManager* ui = self.Get()) ui->IndicatorFromButton(ui->leftIndic);
    });
    Wire(rightIndic, "rightIndic", [self] {
        if (UIManager* ui = self.Get()) ui->IndicatorFromButton(ui->rightIndic);
    });
    // Car buttons stay silent without a car, while the controller buttons log an error without a
    // controller.
    Wire(headLight, "headLight", onCar(&CarBehavior::ReferenceToHeadLights));
    Wire(cruiseBtn, "cruiseBtn", onCar(&CarBehavior::CruiseController));
    Wire(camChanger, "camChanger", onGame("CamChanger", &GameManager::CamChanger));
    Wire(startButton, "startButton", onGame("EngineStartButton", &GameManager::EngineStartButton));
    Wire(seatBeltBtn, "seatBeltBtn", onGame("SeatBeltMethod", &GameManager::SeatBeltMethod));
    Wire(wiperBtn, "wiperBtn", onGame("WiperButtonReference", &GameManager::WiperButtonReference));
    Wire(okInstructionBtn, "okInstructionBtn",
         onGame("OkInstructionRefernce", &GameManager::OkInstructionRefernce));
    Wire(homeBtn, "homeBtn", onGame("HomeButtonReference", &GameManager::HomeButtonReference));
    Wire(replyBtn, "replyBtn", onGame("ReplyButtonReference", &GameManager::ReplyButtonReference));
    // These two run the same controller methods as homeBtn and replyBtn, so a change to either
    // method affects both pairs.
    Wire(p_homeBtn, "p_homeBtn", onGame("HomeButtonReference", &GameManager::HomeButtonReference));
    Wire(p_replyBtn, "p_replyBtn", onGame("ReplyButtonReference", &GameManager::ReplyButtonReference));
    Wire(p_resumeBtn, "p_resumeBtn", onGame("ResumeButtonReference", &GameManager::ResumeButtonReference));
    Wire(pauseBtn, "pauseBtn", onGame("PauseButtonReference", &GameManager::PauseButtonReference));
    Wire(nextBtn, "nextBtn", onGame("NextLevel", &GameManager::NextLevel));
    Wire(p_gyro, "p_gyro", onGame("GyroButtonReference", &GameManager::GyroButtonReference));
    Wire(p_steering, "p_steering", onGame("SteerButtonReference", &GameManager::SteerButtonReference));
    Wire(p_arrow, "p_arrow", onGame("ArrowButtonReference", &GameManager::ArrowButtonReference));
    Wire(p_lowQualtiy, "p_lowQualtiy", onGame("QualityLow", &GameManager::QualityLow));
    Wire(p_MediumQualtiy, "p_MediumQualtiy", onGame("QualityMedium", &GameManager::QualityMedium));
    Wire(p_HighQualtiy, "p_HighQualtiy", onGame("QualityHigh", &GameManager::QualityHigh));
    Wire(p_musicOn, "p_musicOn", onGame("MusicOn", &GameManager::MusicOn));
    Wire(p_soundOn, "p_soundOn", onGame("SoundOn", &GameManager::SoundOn));
    Wire(driveNowBtn, "driveNowBtn", onGame("DriveNowCarReference", &GameManager::DriveNowCarReference));
    // Closing this panel is purely a display matter, so it works without a controller.
    Wire(closeCongoPanel, "closeCongoPanel", [self] {
        if (UIManager* ui = self.Get()) ui->HideUI(ui->congoPanel.Get());
    });
}
