// StopRuleTrigger: the stop line.
#include "career/StopRuleTrigger.h"

#include "career/CarBehavior.h"
#include "career/CustomBtn.h"
#include "career/RuleFeedback.h"
#include "career/UIManager.h"

#include "core/GlobalManager.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/physics/BoxCollider.h"
#include "vehicle/VehicleInput.h"

void StopRuleTrigger::Start() {
    // Every zone of a level starts together, so the first one entered in this attempt explains itself.
    GlobalManager::Instance().firstTimeRule = false;
    Invoke("FindReference", 1.0f, [this] { FindReference(); });
}

void StopRuleTrigger::FindReference() {
    playerCar = RuleFeedback::PlayerCar();
    if (UIManager* ui = UIManager::ins.Get()) customBtn = ui->customBtn;
}

bool StopRuleTrigger::Pressed() const {
    const CustomBtn* button = customBtn.Get();
    return button && button->isButtonPressed;
}

void StopRuleTrigger::SetPressed(bool value) {
    if (CustomBtn* button = customBtn.Get()) button->isButtonPressed = value;
}

void StopRuleTrigger::OnTriggerEnter(engine::Collider* other) {
    if (!RuleFeedback::IsPlayer(other)) return;
    // A press from before the line does not count.
    SetPressed(false);
    GlobalManager& global = GlobalManager::Instance();
    if (!global.firstTimeRule) {
        // The lesson: the zone presses the control itself while the car is held.
        SetPressed(true);
        RuleFeedback::ShowInstruction(kInstruction);
        RuleFeedback::HoldCar();
        global.firstTimeRule = true;
    }
}

void StopRuleTrigger::OnTriggerStay(engine::Collider* other) {
    if (!RuleFeedback::IsPlayer(other)) return;
    // Braking with the keys or a gamepad (or holding the pedal) inside the line is pressing the stop
    // control: the desktop player stops as the touch player does.
    const vehicle::DriverInputs in = vehicle::VehicleInput::Read();
    if (in.brake > 0 || in.handbrake > 0) SetPressed(true);
    if (const CarBehavior* car = playerCar.Get(); car && RuleFeedback::Speed(car) < kStopSpeed)
        carStop = true;
}

void StopRuleTrigger::OnTriggerExit(engine::Collider* other) {
    if (!RuleFeedback::IsPlayer(other)) return;
    const CarBehavior* car = playerCar.Get();
    if (Pressed() && carStop) {
        if (car && car->movingFrwd) {
            RuleFeedback::Reward("Stop on Intersection");
            SetPressed(false);
            carStop = false;
            Invoke("OffFlyingCoins", kHideDelay, [this] { OffFlyingCoins(); });
        }
        // Stopped and pressed but backing out: no judgement, the line just goes quiet.
        DisableZone();
        return;
    }
    RuleFeedback::Fine("Stop on Intersection not follow");
    DisableZone();
    Invoke("OffFlyingCoins", kHideDelay, [this] { OffFlyingCoins(); });
}

void StopRuleTrigger::DisableZone() {
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
}

void StopRuleTrigger::OffFlyingCoins() {
    RuleFeedback::HideFlyingCoins();
}

void StopRuleTrigger::Inspect(engine::Inspector& in) const {
    in.Field("carStop", carStop);
    in.Field("isButtonPressed", Pressed());
}
