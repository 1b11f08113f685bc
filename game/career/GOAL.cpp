// GOAL: the level-end marker entered by the player.
#include "career/GOAL.h"

#include "engine/Inspector.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"

// Start stores the active scene's build index plus one in unlock and hides the panel;
// OnTriggerEnter lets only a collider tagged Player save that number and show the panel, so Start
// has to run first.
void GOAL::Start() {
    engine::Time::SetTimeScale(1);
    unlock = world().ActiveScene().buildIndex + 1;
    if (engine::Entity* panel = level_complete.Get()) panel->SetActive(false);
}

void GOAL::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->entity()->CompareTag("Player")) return;
    engine::PlayerPrefs::SetInt(kLevelReachedKey, unlock);
    if (engine::Entity* panel = level_complete.Get()) panel->SetActive(true);
}

void GOAL::Inspect(engine::Inspector& in) const {
    in.Field("unlock", unlock);
}
