// GOAL: a level-end marker that records the level reached when the player drives into it.
#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"

class GOAL : public engine::Component {
public:
    static constexpr const char* kLevelReachedKey = "levelReached";

    engine::Ref<engine::Entity> level_complete; // a completion panel. Authoring value.
    int unlock = 0;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    std::string TypeName() const override { return "GOAL"; }
    void Inspect(engine::Inspector& in) const override;
};
