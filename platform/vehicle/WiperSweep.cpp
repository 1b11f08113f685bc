// WiperSweep: the blades' stroke.
#include "vehicle/WiperSweep.h"

#include "engine/Inspector.h"
#include "engine/Time.h"
#include "engine/render/Animator.h"

#include <cmath>

namespace vehicle {

namespace {

constexpr float kWiperPi = 3.14159265358979f;

} // namespace

void WiperSweep::Start() {
    blades_.clear();
    for (int i = 0; i < entity()->ChildCount(); ++i) {
        engine::Entity* c = entity()->GetChild(i);
        if (c->name != "Wiper_L" && c->name != "Wiper_R") continue;
        // Mirror images: the left blade turns one way, the right one the other, both up the glass.
        blades_.push_back({c, c->transform.localRotation, c->name == "Wiper_L" ? 1.0f : -1.0f});
    }
    animator_ = GetComponent<engine::Animator>();
    started_ = true;
}

void WiperSweep::LateUpdate() {
    if (!started_) return;
    const engine::Animator* a = animator_.Get();
    const bool on = a && !a->GetBool("Move_Stop");
    // Once switched off the stroke under way runs out, then the blades rest.
    if (!on && phase_ == 0) return;
    phase_ += engine::Time::deltaTime() / std::max(period, 0.05f);
    if (phase_ >= 1) phase_ = on ? std::fmod(phase_, 1.0f) : 0.0f;
    // Up and back down, slowing at both ends as a wiper motor's crank does.
    stroke_ = 0.5f - 0.5f * std::cos(phase_ * 2 * kWiperPi);
    for (const Blade& b : blades_)
        if (engine::Entity* e = b.entity.Get())
            e->transform.localRotation =
                b.rest * glm::angleAxis(glm::radians(sweep * stroke_ * b.sign), engine::Vector3(0, 0, 1));
}

void WiperSweep::Inspect(engine::Inspector& in) const {
    in.Field("sweep", sweep);
    in.Field("stroke", stroke_);
}

} // namespace vehicle
