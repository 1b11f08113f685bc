// DirectionalArrow: the route arrow on the player car; points at the next target and raises the
// "Wrong Way!" warning while the car faces away from it.
#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"

class DirectionalArrow : public engine::Component {
public:
    static constexpr const char* kWrongWayText = "Wrong Way!";

    // The placement the arrow points at.
    engine::Ref<engine::Entity> target;
    float speed = 0; // authoring value; nothing reads it
    // The last created arrow.
    static inline engine::Ref<DirectionalArrow> ins;
    float dotProduct = 0;
    // The car faces away from the target; read by the rule checks.
    bool isWrongWay = false;

    void Awake() override;
    void FixedUpdate() override;
    std::string TypeName() const override { return "DirectionalArrow"; }
    void Inspect(engine::Inspector& in) const override;
};
