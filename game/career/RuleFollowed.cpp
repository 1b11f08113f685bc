// RuleFollowed: the turn zone.
#include "career/RuleFollowed.h"

#include "career/CarBehavior.h"
#include "career/RuleFeedback.h"

#include "engine/Entity.h"
#include "engine/physics/Collider.h"

void RuleFollowed::Start() {
    // The controller makes the car on its own first frame; give it a moment.
    Invoke("FindReference", 1.0f, [this] { FindReference(); });
}

void RuleFollowed::FindReference() {
    carBehavior = RuleFeedback::PlayerCar();
}

void RuleFollowed::OnTriggerExit(engine::Collider* other) {
    if (!RuleFeedback::IsPlayer(other)) return;
    CarBehavior* car = carBehavior.Get();
    if (!car) return; // left before the car was known: nothing to judge
    const bool wrongWay = RuleFeedback::WrongWay(car);
    if ((car->leftOn && !wrongWay && entity()->CompareTag("Left")) ||
        (car->rightOn && !wrongWay && entity()->CompareTag("Right"))) {
        RuleFeedback::Reward("Used Indicator");
        Judged();
    } else if (!wrongWay) {
        RuleFeedback::Fine("No Indicator");
        Judged();
    }
    // Going the wrong way the zone says nothing and stays armed.
}

void RuleFollowed::Judged() {
    if (CarBehavior* car = carBehavior.Get()) car->BothIndicators(false);
    Invoke("OffFlyingCoins", kHideDelay, [this] { OffFlyingCoins(); });
    if (auto* zone = GetComponent<engine::Collider>()) zone->SetEnabled(false);
}

void RuleFollowed::OffFlyingCoins() {
    RuleFeedback::HideFlyingCoins();
}
