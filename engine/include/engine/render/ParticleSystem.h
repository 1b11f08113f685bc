// ParticleSystem: the playing state of an effect the backend draws (rain, confetti, sparks).
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// Playback runs on scaled time, so it freezes while the game is paused.
class ParticleSystem : public Component {
public:
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10; // particles per second
        float rateOverTimeMultiplier = 1;
    };

    // What each particle looks like and how it flies; the drawing backend works every particle out
    // from these and the play time, so nothing is stored per particle.
    struct MainModule {
        float startLifetime = 1.5f; // seconds
        float startSpeed = 3;       // metres per second along the entity's up axis (negative: down)
        float startSize = 0.15f;    // metres across
        Color startColor = Color::White();
        float gravityModifier = 0; // times 9.81 m/s^2 downward
        int maxParticles = 1000;
    };
    // Particles are born at random points of a box centred on the entity, in its own axes.
    struct ShapeModule {
        Vector3 scale{1, 1, 1};
        float randomDirectionAmount = 0; // 0 straight along the up axis, 1 any direction
    };
    // Billboards face the camera; stretched particles are streaks along their flight (rain).
    enum class RenderMode { Billboard, Stretch };

    float duration = 5; // one cycle, seconds
    bool loop = true;
    bool playOnAwake = true; // plays whenever the component is enabled
    EmissionModule emission;
    MainModule main;
    ShapeModule shape;
    RenderMode renderMode = RenderMode::Billboard;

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
    // Seconds played since the last start from stopped, not wrapped at the end of a cycle: what the
    // backend draws the particles from, so a looping system runs on without a jump.
    double playTime() const { return playTime_; }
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
    double playTime_ = 0;
    int playCount_ = 0;
};

} // namespace engine
