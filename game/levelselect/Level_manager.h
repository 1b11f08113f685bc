// Level_manager: a simple list of levels that are scenes by name; buttons past the highest level
// reached are locked.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"

#include <string>
#include <vector>

class Level_manager : public engine::Component {
public:
    std::vector<engine::Ref<engine::Button>> levelButtons; // authoring value, in level order

    void Start() override;
    void LoadLevel(const std::string& sceneName);
};
