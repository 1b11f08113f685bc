// OverTakingRule: the overtaking zone.
#include "career/OverTakingRule.h"

#include "career/CarBehavior.h"
#include "career/RuleFeedback.h"

#include "core/GlobalManager.h"

#include "engine/physics/BoxCollider.h"

// Fines a complete pass. The rear collider leaving while the car moves forward and not the wrong
// way is charged, then stored and switched off; a front collider entering switches the stored one
// back on, and before a first fine there is none to switch.
void OverTakingRule::OnTriggerEnter(engine::Collider* other) {
    if (!RuleFeedback::Tagged(other, kFrontTag)) return;
    if (engine::BoxCollider* back = backCollider.Get()) back->SetEnabled(true);
}

void OverTakingRule::OnTriggerExit(engine::Collider* other) {
    if (!RuleFeedback::Tagged(other, kBackTag)) return;
    const CarBehavior* car = RuleFeedback::PlayerCar();
    if (!car || !car->movingFrwd || RuleFeedback::WrongWay(car)) return;

    RuleFeedback::PopUp();
    RuleFeedback::SetPopUpText("Overtaking Rules Not Follow");
    RuleFeedback::ChargeFine(FineRule::AlwaysCounted, "Overtaking Rules Not Follow");
    RuleFeedback::Flash(false, false);
    // False means an overtake has happened: OverTakeRuleFollowed pays only while this flag is
    // true.
    GlobalManager::Instance().isOverTaken = false;
    // The rear collider rests until the front one enters an overtaking zone again.
    backCollider = dynamic_cast<engine::BoxCollider*>(other);
    if (engine::BoxCollider* back = backCollider.Get()) back->SetEnabled(false);
    Invoke("OffFlyingCoins", kHideDelay, [this] { OffFlyingCoins(); });
}

void OverTakingRule::OffFlyingCoins() {
    RuleFeedback::HideFlyingCoins();
}
