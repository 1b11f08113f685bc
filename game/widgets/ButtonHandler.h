// ButtonHandler: marks the chosen button of a group (a settings row of control or quality choices).
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <vector>

namespace engine {
class Button;
class Entity;
} // namespace engine

// Each button has a first child (the selection mark) and a second child carrying a text or a picture.
class ButtonHandler : public engine::Component {
public:
    std::vector<engine::Ref<engine::Button>> btns; // authoring value

    // Marks ob as the chosen button: its mark shown and its label black; every other button unmarked
    // and white. An entity outside the group unmarks them all.
    void buttonPressed(engine::Entity* ob);

    void OnCloned(const std::function<engine::Object*(const engine::Object*)>& lookup) override;
    std::string TypeName() const override { return "ButtonHandler"; }
};
