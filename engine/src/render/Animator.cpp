// Animator parameters, trigger consumption and the current state.
#include "engine/render/Animator.h"

#include "engine/Inspector.h"
#include "engine/Time.h"

namespace engine {

// Keeps named parameters and triggers, and moves a named state along a list of transitions. Update
// advances the state's time, then takes the first transition that fits the current state and whose
// trigger can be consumed. Parameters that were not set read as false or zero.
bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

float Animator::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

int Animator::GetInteger(const std::string& name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

// Setting a pending trigger again leaves one entry in the set, but the count still rises: two
// calls give one trigger and a count of 2.
void Animator::SetTrigger(const std::string& name) {
    triggers_.insert(name);
    ++triggerCounts_[name];
}

int Animator::triggerSetCount(const std::string& name) const {
    auto it = triggerCounts_.find(name);
    return it == triggerCounts_.end() ? 0 : it->second;
}

void Animator::Play(const std::string& stateName) {
    state_ = stateName;
    hasState_ = true;
    stateTime_ = 0;
}

void Animator::Update() {
    stateTime_ += Time::deltaTime() * speed;
    const std::string current = currentState();
    for (const auto& t : transitions) {
        // An empty from matches every state. This test comes before ConsumeTrigger, so a
        // transition from another state does not use up the trigger.
        if (!t.from.empty() && t.from != current) continue;
        if (!ConsumeTrigger(t.trigger)) continue;
        // Play zeroes stateTime_, so the time added above is dropped when a transition fires.
        Play(t.to);
        return; // one transition a frame
    }
}

void Animator::Inspect(Inspector& in) const {
    in.Field("enabled", enabled());
    in.Field("runtimeAnimatorController", runtimeAnimatorController);
    in.Field("speed", speed);
    in.Field("currentState", currentState());
    for (auto& [name, value] : bools_)
        in.Field("bool " + name, value);
    for (auto& [name, value] : floats_)
        in.Field("float " + name, value);
    for (auto& [name, value] : ints_)
        in.Field("int " + name, value);
    std::vector<std::string> set(triggers_.begin(), triggers_.end());
    in.Field("triggers", set);
}

} // namespace engine
