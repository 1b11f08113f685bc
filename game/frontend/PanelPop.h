// PanelPop: a panel that pops in when shown: what it holds grows from a little smaller to its own
// size in a fifth of a second, on real time, so it pops in over a paused game as well. Its content
// grows about the panel's middle as one piece; the panel's own backdrop and the panels inside it
// that stretch over it (which pop by themselves) keep their size.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Entity;
}

class PanelPop : public engine::Component {
public:
    static constexpr float kSeconds = 0.18f;
    static constexpr float kFrom = 0.9f; // the size it starts at, of its own
    // The size steps it passes through: few, so the window lays out each text only a few times.
    static constexpr float kStep = 0.025f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The scale a pop shows `elapsed` seconds after it started: eased out, in whole steps.
    static float ScaleAt(float elapsed);
    bool Popping() const { return elapsed_ >= 0; }

    std::string TypeName() const override { return "PanelPop"; }

private:
    void Apply(float scale);
    void Finish();

    float elapsed_ = -1;
    // Each child's own scale and place when the pop started, put back when it ends, and where its
    // pivot lies from the panel's middle.
    struct Child {
        engine::Ref<engine::Entity> entity;
        engine::Vector3 scale;
        engine::Vector2 position;
        engine::Vector2 fromMiddle;
    };
    std::vector<Child> children_;
};
