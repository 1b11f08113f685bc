// SignalFollowed: the traffic-light zone.
#include "career/SignalFollowed.h"

#include "career/CarBehavior.h"
#include "career/RuleFeedback.h"
#include "career/UIManager.h"

#include "core/GlobalManager.h"

#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/render/Animator.h"

namespace {
// Mirrors a pole's lamps on the display while the player is inside the zone and judges the
// crossing when the player leaves. The pole's lamp entities are the only source of the light
// state, read afresh on each call. The reward flag lives in GlobalManager, so one paid crossing
// ends judging in the other light zones too.
[[maybe_unused]] const bool kSignalFollowedRegistered =
    engine::RegisterProcessStateReset([] { SignalFollowed::ins.Reset(); });

// An unset lamp counts as unlit.
bool Lit(const engine::Ref<engine::Entity>& lamp) {
    const engine::Entity* e = lamp.Get();
    return e && e->activeSelf();
}

void SetLamp(const engine::Ref<engine::Image>& lamp, bool on) {
    if (engine::Image* image = lamp.Get()) image->entity()->SetActive(on);
}

void ShowSignal(UIManager& ui, bool shown) {
    if (engine::Entity* panel = ui.signalLightPanel.Get())
        if (auto* anim = panel->GetComponent<engine::Animator>()) anim->SetBool("showSignal", shown);
}
} // namespace

void SignalFollowed::Awake() {
    ins = this;
    // One green-light reward per level: the flag is shared by every light zone.
    GlobalManager::Instance().isAmountAdded = false;
}

void SignalFollowed::OnTriggerStay(engine::Collider* other) {
    if (!RuleFeedback::IsPlayer(other)) return;
    UIManager* ui = UIManager::ins.Get();
    if (!ui) return;
    // Repeated for as long as the player stays, so the display follows the light when it changes
    // in front of a waiting car.
    ui->ShowUI(ui->signalLightPanel.Get());
    ShowSignal(*ui, true);
    const bool red = Lit(redLight), yellow = Lit(yellowLight), green = Lit(greenLight);
    // Inside this branch something is lit, so neither red nor yellow leaves green as the only
    // choice.
    if (red || yellow || green) {
        // Red wins over yellow, yellow over green; a pole with nothing lit changes nothing.
        const bool showRed = red, showYellow = !red && yellow, showGreen = !red && !yellow;
        SetLamp(ui->redLight, showRed);
        SetLamp(ui->yellowLight, showYellow);
        SetLamp(ui->greenLight, showGreen);
    }
}

void SignalFollowed::OnTriggerExit(engine::Collider* other) {
    if (!RuleFeedback::IsPlayer(other)) return;
    GlobalManager& global = GlobalManager::Instance();
    const CarBehavior* car = RuleFeedback::PlayerCar();
    const bool forward = car && car->movingFrwd;
    // After a reward, later crossings bring neither pay nor fine. A fine leaves the flag alone, so
    // the next crossing can still earn the reward.
    if (!global.isAmountAdded) {
        if (forward && !Lit(redLight)) {
            // Yellow counts as not red: passing on yellow is paid too.
            RuleFeedback::Reward("Green Light");
            global.isAmountAdded = true;
        } else if (forward) {
            RuleFeedback::Fine("No Stopping on Red Light");
        } else {
            engine::Log::Info("Nothing Happen");
        }
    }
    // The animator flag drops at once, but the panel entity stays active until OffFlyingCoins runs
    // kHideDelay later.
    if (UIManager* ui = UIManager::ins.Get()) ShowSignal(*ui, false);
    Invoke("OffFlyingCoins", kHideDelay, [this] { OffFlyingCoins(); });
}

void SignalFollowed::OffFlyingCoins() {
    RuleFeedback::HideFlyingCoins();
    if (UIManager* ui = UIManager::ins.Get()) ui->HideUI(ui->signalLightPanel.Get());
}
