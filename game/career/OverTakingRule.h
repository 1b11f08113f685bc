// OverTakingRule: a zone around a slow vehicle. Passing it all the way (the car's rear collider
// leaves it forward) is an overtake and is fined; the car's front collider re-arms it.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class BoxCollider;
}

class OverTakingRule : public engine::Component {
public:
    static constexpr float kHideDelay = 1.0f;
    static constexpr const char* kFrontTag = "PlayerColliderF";
    static constexpr const char* kBackTag = "PlayerColliderB";

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    std::string TypeName() const override { return "OverTakingRule"; }

    // Target of delayed calls by name.
    void OffFlyingCoins();

private:
    engine::Ref<engine::BoxCollider> backCollider; // the car's rear collider, switched off after an overtake
};
