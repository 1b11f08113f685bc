// Animator: animation parameters (bools, floats, ints, triggers) and the current state of an
// animated entity; the drawing backend poses the entity from it.
#pragma once

#include "engine/Component.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

// A move to state `to` when `trigger` is set while in state `from` (empty: from any state).
struct AnimatorTransition {
    std::string from;
    std::string trigger;
    std::string to;
};

// A trigger stays set until a transition uses it (or ResetTrigger clears it): each frame an enabled
// animator takes the first transition, in list order, whose state matches and whose trigger is set,
// consumes that trigger and enters the new state. Parameters are kept across deactivation.
class Animator : public Component {
public:
    std::string runtimeAnimatorController; // the controller asset's name. Authoring value.
    float speed = 1;
    std::string defaultState;                    // the state before anything was played. Authoring value.
    std::vector<AnimatorTransition> transitions; // Authoring value.

    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value) { ints_[name] = value; }
    int GetInteger(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name) { triggers_.erase(name); }
    // True while the trigger is set and not yet consumed.
    bool GetTrigger(const std::string& name) const { return triggers_.count(name) != 0; }
    // Clears the trigger; true when it was set.
    bool ConsumeTrigger(const std::string& name) { return triggers_.erase(name) != 0; }
    int triggerSetCount(const std::string& name) const;

    // Enters a state at once, from its start.
    void Play(const std::string& stateName);
    const std::string& currentState() const { return hasState_ ? state_ : defaultState; }
    bool IsInState(const std::string& stateName) const { return currentState() == stateName; }
    // Seconds in the current state, at `speed`, on scaled time.
    float stateTime() const { return stateTime_; }

    void Update() override;
    void Inspect(Inspector& in) const override;

private:
    std::map<std::string, bool> bools_;
    std::map<std::string, float> floats_;
    std::map<std::string, int> ints_;
    std::set<std::string> triggers_;
    std::map<std::string, int> triggerCounts_;
    std::string state_;
    bool hasState_ = false;
    float stateTime_ = 0;
};

} // namespace engine
