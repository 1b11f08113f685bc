// GivePenality: a fine zone with a text of its own; it fines on every entry.
#pragma once

#include "engine/Component.h"

#include <string>

class GivePenality : public engine::Component {
public:
    static constexpr float kHideDelay = 3.0f;

    std::string ruleTxt; // the pop-up text of the fine. Authoring value.

    void OnTriggerEnter(engine::Collider* other) override;
    std::string TypeName() const override { return "GivePenality"; }
    void Inspect(engine::Inspector& in) const override;

    // Target of delayed calls by name.
    void OffFlyingCoins();
};
