// Goal_2: the level-end marker that completes on start.
#include "career/Goal_2.h"

#include "career/GOAL.h"

#include "engine/Inspector.h"
#include "engine/Preferences.h"
#include "engine/World.h"

// Stores the active scene's build index plus one as the level reached, so a scene at index 4
// records 5, then shows the panel if one is set.
void Goal_2::Start() {
    unlock = world().ActiveScene().buildIndex + 1;
    engine::PlayerPrefs::SetInt(GOAL::kLevelReachedKey, unlock);
    if (engine::Entity* panel = level_complete.Get()) panel->SetActive(true);
}

void Goal_2::Inspect(engine::Inspector& in) const {
    in.Field("unlock", unlock);
}
