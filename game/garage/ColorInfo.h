// ColorInfo: one paint button of the colour panel: its label, lock flag and colour number.
// The button's second child (index 1) is its lock badge.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

#include <string>

namespace engine {
class Entity;
}

class ColorInfo : public engine::Component {
public:
    engine::Ref<engine::Text> colorTxt; // "LOCKED", "SELECT" or "SELECTED"
    bool isLocked = false;              // locked for the car shown (also set by the garage)
    int colorNumber = 0;

    // The lock badge, or nullptr when the button has no second child (authoring error, logged).
    engine::Entity* LockBadge() const;

    std::string TypeName() const override { return "ColorInfo"; }
    void Inspect(engine::Inspector& in) const override;
    void OnCloned(const std::function<engine::Object*(const engine::Object*)>& lookup) override;
};
