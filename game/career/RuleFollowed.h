// RuleFollowed: a turn zone that demands the indicator its own tag names ("Left" or "Right").
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

class CarBehavior;

class RuleFollowed final : public engine::Component {
public:
    static constexpr float kHideDelay = 2.0f;

    void Start() override;
    void OnTriggerExit(engine::Collider* other) override;
    std::string TypeName() const override { return "RuleFollowed"; }

    // Target of delayed calls by name.
    void FindReference();
    void OffFlyingCoins();

private:
    engine::Ref<CarBehavior> carBehavior; // the player car, found 1 s after start

    // Reward or fine done: all lamps off, the flash hidden later, the zone silent from now on.
    void Judged();
};
