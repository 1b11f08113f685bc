// WalkCycle: the swing of a walker's limbs.
#include "world/WalkCycle.h"

#include "engine/Inspector.h"
#include "engine/Time.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

} // namespace

void WalkCycle::Start() {
    last_ = transform().position();
    started_ = true;
    restLegs_.clear();
    restArms_.clear();
    for (auto& l : legs)
        restLegs_.push_back(l ? l->transform.localRotation : engine::Quaternion(1, 0, 0, 0));
    for (auto& a : arms)
        restArms_.push_back(a ? a->transform.localRotation : engine::Quaternion(1, 0, 0, 0));
}

void WalkCycle::Update() {
    const float dt = engine::Time::deltaTime();
    const engine::Vector3 now = transform().position();
    engine::Vector3 moved = now - last_;
    moved.y = 0;
    last_ = now;
    const float distance = glm::length(moved);
    // A jump (a walker put somewhere else) is not a step.
    if (distance > 5.0f || dt <= 0) return;
    // Walkers move in physics steps, which frames do not always have: the pace is the speed over the
    // last moments, not this frame's alone.
    speed_ += (distance / dt - speed_) * std::min(1.0f, 5.0f * dt);
    const float want = std::clamp(speed_ / walkingPace, 0.0f, 1.0f);
    amount_ += (want - amount_) * std::min(1.0f, settle * dt);
    phase_ = std::fmod(phase_ + distance / stride * 2 * kPi, 2 * kPi);
    // Standing still with the limbs at rest: nothing to pose.
    if (amount_ < 1e-4f && posedAmount_ < 1e-4f) return;
    // The pose follows from the phase and the swing alone, so limbs that nothing draws (a headless
    // run) are left where they are and take the same pose once something does.
    if (!engine::RenderSystem::ActiveBackend().DrawsModels()) return;
    posedAmount_ = amount_;
    Pose();
}

float WalkCycle::phaseSwing() const {
    return std::sin(phase_);
}

void WalkCycle::Pose() {
    const float swing = std::sin(phase_) * amount_;
    for (size_t i = 0; i < legs.size(); ++i)
        if (engine::Entity* leg = legs[i].Get()) {
            const float side = i == 0 ? 1.0f : -1.0f;
            leg->transform.localRotation =
                restLegs_[i] *
                glm::angleAxis(-side * swing * legSwing * kPi / 180.0f, engine::Vector3(1, 0, 0));
        }
    for (size_t i = 0; i < arms.size(); ++i)
        if (engine::Entity* arm = arms[i].Get()) {
            // Each arm swings with the other side's leg.
            const float side = i == 0 ? -1.0f : 1.0f;
            arm->transform.localRotation =
                restArms_[i] *
                glm::angleAxis(-side * swing * armSwing * kPi / 180.0f, engine::Vector3(1, 0, 0));
        }
}

void WalkCycle::Inspect(engine::Inspector& in) const {
    in.Field("amount", amount_);
    in.Field("swing", std::sin(phase_) * amount_);
}
