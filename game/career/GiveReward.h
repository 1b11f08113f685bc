// GiveReward: a reward pickup with a text of its own; it pays once and then lets the car pass.
#pragma once

#include "engine/Component.h"

#include <string>

class GiveReward : public engine::Component {
public:
    static constexpr float kHideDelay = 2.0f;

    std::string popupText; // the pop-up text of the reward. Authoring value.

    void OnTriggerEnter(engine::Collider* other) override;
    std::string TypeName() const override { return "GiveReward"; }
    void Inspect(engine::Inspector& in) const override;

    // Target of delayed calls by name.
    void OffFlyingCoins();
};
