// Particle system playback state.
#include "engine/render/ParticleSystem.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/Time.h"

#include <cmath>

namespace engine {

// Tracks whether an effect is stopped, playing or paused, and how long it has played. Play, Stop
// and Pause go through ForEach, which applies the change to this system and, on request, to those
// below its entity. Update advances the clocks while playing, then loops or stops at the end of
// the duration.
template <class Fn>
void ParticleSystem::ForEach(bool withChildren, Fn fn) {
    if (!withChildren || !entity()) {
        fn(*this);
        return;
    }
    fn(*this);
    for (Entity* child : entity()->Children())
        for (ParticleSystem* p : child->GetComponentsInChildren<ParticleSystem>())
            fn(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        if (p.state_ == State::Paused) {
            p.state_ = State::Playing; // a paused system resumes where it was
            return;
        }
        // Playing again does not restart the clocks or raise playCount_; only a start from Stopped
        // does.
        if (p.state_ == State::Playing) return;
        p.state_ = State::Playing;
        p.time_ = 0;
        p.playTime_ = 0;
        ++p.playCount_;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        p.state_ = State::Stopped;
        p.time_ = 0;
        p.playTime_ = 0;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        if (p.state_ == State::Playing) p.state_ = State::Paused;
    });
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    Stop(false);
}

void ParticleSystem::Update() {
    if (state_ != State::Playing) return;
    time_ += Time::deltaTime();
    playTime_ += Time::deltaTime();
    // A duration of zero or less never ends, and this test also keeps fmod from dividing by zero.
    if (duration <= 0 || time_ < duration) return;
    if (loop)
        time_ = std::fmod(time_, duration);
    else
        Stop(false);
}

void ParticleSystem::Inspect(Inspector& in) const {
    in.Field("isPlaying", isPlaying());
    in.Field("isPaused", isPaused());
    in.Field("time", time_);
    in.Field("duration", duration);
    in.Field("loop", loop);
    in.Field("playOnAwake", playOnAwake);
    in.Field("emissionEnabled", emission.enabled);
    in.Field("rateOverTimeMultiplier", emission.rateOverTimeMultiplier);
}

} // namespace engine
