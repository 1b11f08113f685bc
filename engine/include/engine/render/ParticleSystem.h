// ParticleSystem: the playing state of an effect the backend draws (rain, confetti, sparks).
#pragma once

#include "engine/Component.h"

namespace engine {

// Playback runs on scaled time, so it freezes while the game is paused.
class ParticleSystem : public Component {
public:
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10; // particles per second
        float rateOverTimeMultiplier = 1;
    };

    float duration = 5; // one cycle, seconds
    bool loop = true;
    bool playOnAwake = true; // plays whenever the component is enabled
    EmissionModule emission;

    // withChildren also acts on the particle systems of active children.
    void Play(bool withChildren = true);
    // Stops emitting and rewinds.
    void Stop(bool withChildren = true);
    void Pause(bool withChildren = true);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const { return isPlaying() && emission.enabled; }
    float time() const { return time_; }
    int playCount() const { return playCount_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Inspect(Inspector& in) const override;

private:
    enum class State { Stopped, Playing, Paused };
    template <class Fn>
    void ForEach(bool withChildren, Fn fn);

    State state_ = State::Stopped;
    float time_ = 0;
    int playCount_ = 0;
};

} // namespace engine
