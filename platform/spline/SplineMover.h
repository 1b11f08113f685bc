// SplineMover: moves its entity along a SplinePath at a speed, with pause, resume and an end notice.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"

#include "spline/SplinePath.h"

#include <string>

namespace spline {

class SplineMover : public engine::Component {
public:
    engine::Ref<SplinePath> path;
    float speed = 5;          // world units per second of scaled time (negative counts as 0)
    bool loop = false;        // at the end, carry on from the start instead of stopping
    bool moveOnStart = true;  // begin from the start of the path on the component's first frame
    bool orientToPath = true; // face the travel direction
    float distance = 0;       // how far along the path the entity is

    // Raised each time the entity reaches the end of the path (every lap when looping).
    engine::Event<> onPathEnd;

    // Puts the entity on the start of the path and moves from there. A pause in force stays in force:
    // whoever holds the mover releases it with Resume.
    void StartMove();
    // Moves on from the current distance (from the start when it had reached the end).
    void Play();
    // Stops moving and forgets any pause; the entity stays where it is.
    void Stop();
    // Holds the entity until Resume.
    void Pause();
    // Holds the entity for this many seconds of scaled time, then moves on by itself.
    // A non-positive time holds it until Resume, like Pause().
    void Pause(float seconds);
    // Ends a pause of either kind.
    void Resume();

    bool IsMoving() const { return moving_; }
    bool IsPaused() const { return paused_; }

    void Start() override;
    void Update() override;
    void OnCloned(const std::function<engine::Object*(const engine::Object*)>& lookup) override;

    std::string TypeName() const override { return "SplineMover"; }
    void Inspect(engine::Inspector& in) const override;

private:
    void Advance(float seconds);
    void ApplyPose();

    bool moving_ = false;
    bool paused_ = false;
    float pauseLeft_ = 0; // <= 0 while paused: no limit
};

} // namespace spline
