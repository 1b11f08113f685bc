// Level_manager: "levelReached" counts levels from 1, and is written when a career goal is reached.
#include "levelselect/Level_manager.h"

#include "engine/Preferences.h"
#include "engine/World.h"

void Level_manager::Start() {
    const int levelReached = engine::PlayerPrefs::GetInt("levelReached", 1);
    for (size_t i = 0; i < levelButtons.size(); ++i)
        if (engine::Button* b = levelButtons[i].Get(); b && static_cast<int>(i) + 1 > levelReached)
            b->interactable = false;
}

void Level_manager::LoadLevel(const std::string& sceneName) {
    world().LoadScene(sceneName);
}
