// GarageUI: the garage's button wiring and its widget show/hide helpers.
#include "garage/GarageUI.h"

#include "garage/CameraBlend.h"
#include "services/RewardScreens.h"

#include "engine/Inspector.h"
#include "engine/ProcessState.h"
#include "engine/World.h"

namespace {
// Connects the garage buttons to the CameraBlend handlers and offers show and hide helpers that
// tolerate empty references. Awake publishes this screen, registers it for the coin reward and
// wires the buttons; Start then sets the opening state of the widgets. A press goes from the
// button through this screen to its current controller, and a process-state reset clears the
// shared reference.
[[maybe_unused]] const bool kGarageUIRegistered =
    engine::RegisterProcessStateReset([] { GarageUI::ins.Reset(); });
} // namespace

void GarageUI::ShowEntity(engine::Entity* e) {
    if (e) e->SetActive(true);
}

void GarageUI::HideEntity(engine::Entity* e) {
    if (e) e->SetActive(false);
}

void GarageUI::Awake() {
    ins = this;
    RewardScreens::Register<GetCoinsPanelHook>(this);
    // Wiring may come before the controller lookup because camBlend is read at press time, not
    // captured here.
    AddListenersToButtons();
    if (!camBlend) camBlend = world().FindObjectOfType<CameraBlend>(true);
}

void GarageUI::Start() {
    if (engine::Text* t = descriptTxt.Get()) t->text = " ";
    HideEntity(buyBtn);
    HideEntity(congratsPanel);
    HideEntity(colorImg);
}

void GarageUI::AddListenersToButtons() {
    // Each press reaches the garage controller through this screen, whichever CameraBlend it holds then.
    engine::Ref<GarageUI> self(this);
    // The listener captures self and handler by value, as both locals are gone when a press
    // arrives. If the screen or its controller no longer exists, the press does nothing; an
    // unassigned button is skipped.
    auto wire = [&](engine::Ref<engine::Button>& button, void (CameraBlend::*handler)()) {
        if (engine::Button* b = button.Get())
            b->onClick.AddListener([self, handler] {
                if (GarageUI* ui = self.Get())
                    if (CameraBlend* blend = ui->camBlend.Get()) (blend->*handler)();
            });
    };
    wire(rightBtn, &CameraBlend::RightButtonPressed);
    wire(leftBtn, &CameraBlend::LeftButtonPressed);
    wire(playBtn, &CameraBlend::PlayButtonReference);
    wire(buyBtn, &CameraBlend::BuyCarReference);
    wire(previewBtn, &CameraBlend::PreviewBtnReference);
    wire(closeBtn, &CameraBlend::CloseBtnReference);
    wire(customizeBtn, &CameraBlend::CustomizationBtnReference);
    wire(okBtn, &CameraBlend::OkBtnReference);
    wire(resumeColorBtn, &CameraBlend::ResumeColorBtnReference);
    wire(buyColorBtn, &CameraBlend::BuyColorReference);
    wire(GetCoinOnVideoBtn, &CameraBlend::GetCoinOnVideo);
    wire(contBtnGiftCoins, &CameraBlend::GetCoinPanelCloseReference);
}

// Reached through the GetCoinsPanelHook interface, under which Awake registered this screen.
void GarageUI::ShowGetCoinsPanel() {
    ShowEntity(getCoinsPanel);
}

void GarageUI::Inspect(engine::Inspector& in) const {
    in.Field("hasCameraBlend", static_cast<bool>(camBlend));
    in.Field("swatches", static_cast<int>(newUIColors.size()));
}
