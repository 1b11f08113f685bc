// GivePenality: the fine zone.
#include "career/GivePenality.h"

#include "career/RuleFeedback.h"

#include "engine/Inspector.h"

// Only the player's collider counts; it hands the zone's own text to the shared fine routine and
// schedules the flying coins to be hidden three seconds later.
void GivePenality::OnTriggerEnter(engine::Collider* other) {
    if (!RuleFeedback::IsPlayer(other)) return;
    RuleFeedback::Fine(ruleTxt);
    Invoke("OffFlyingCoins", kHideDelay, [this] { OffFlyingCoins(); });
}

void GivePenality::OffFlyingCoins() {
    RuleFeedback::HideFlyingCoins();
}

void GivePenality::Inspect(engine::Inspector& in) const {
    in.Field("ruleTxt", ruleTxt);
}
