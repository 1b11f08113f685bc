// WalkCycle: swings a person's arms and legs as it moves, so a walker walks instead of gliding. It
// measures how far its entity went each frame: legs swing forward and back in step with the distance,
// each arm with the opposite leg, and settle when the person stands.
#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <vector>

class WalkCycle : public engine::Component {
public:
    // Left then right. Authoring values: the limbs' entities, hinged at the hip and the shoulder.
    std::vector<engine::Ref<engine::Entity>> legs;
    std::vector<engine::Ref<engine::Entity>> arms;
    float stride = 1.3f;    // metres walked in one full swing of a leg (two steps)
    float legSwing = 30.0f; // degrees either way at walking pace
    float armSwing = 22.0f;
    float walkingPace = 1.2f; // m/s at which the full swing is reached
    float settle = 6.0f;      // how fast the limbs come to rest, per second

    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "WalkCycle"; }
    void Inspect(engine::Inspector& in) const override;

    // The swing now, -1..1 (forward for the left leg).
    float phaseSwing() const;
    float amount() const { return amount_; }

private:
    void Pose();
    engine::Vector3 last_{0};
    bool started_ = false;
    float phase_ = 0;       // radians
    float amount_ = 0;      // 0 standing .. 1 walking
    float speed_ = 0;       // m/s, smoothed
    float posedAmount_ = 1; // the swing the limbs were last posed with
    std::vector<engine::Quaternion> restLegs_, restArms_;
};
