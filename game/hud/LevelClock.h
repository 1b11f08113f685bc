// LevelClock: the top bar's clock: the running level's time, as its results panel writes it.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>

namespace engine {
class Text;
}

// Reads the lesson's or the parking level's own timer (scaled time, so a pause stops it) and
// writes it in the results panel's format ("00:42:50").
class LevelClock : public engine::Component {
public:
    engine::Ref<engine::Text> text;

    void Start() override { LateUpdate(); }
    void LateUpdate() override;
    std::string TypeName() const override { return "LevelClock"; }
};
