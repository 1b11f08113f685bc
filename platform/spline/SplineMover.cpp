// SplineMover: distance bookkeeping on scaled time and placing the entity on its path.
#include "spline/SplineMover.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>

namespace spline {

void SplineMover::Start() {
    if (moveOnStart) StartMove();
}

void SplineMover::StartMove() {
    if (!path) {
        engine::Log::Warning("SplineMover on '" + entity()->name + "' has no path to follow");
        return;
    }
    distance = 0;
    moving_ = true;
    ApplyPose();
}

void SplineMover::Play() {
    if (!path) {
        engine::Log::Warning("SplineMover on '" + entity()->name + "' has no path to follow");
        return;
    }
    if (distance >= path->Length()) distance = 0;
    moving_ = true;
    ApplyPose();
}

void SplineMover::Stop() {
    moving_ = false;
    paused_ = false;
}

void SplineMover::Pause() {
    Pause(0);
}

void SplineMover::Pause(float seconds) {
    paused_ = true;
    pauseLeft_ = seconds;
}

void SplineMover::Resume() {
    paused_ = false;
}

void SplineMover::Update() {
    if (!moving_) return;
    float dt = engine::Time::deltaTime();
    if (paused_) {
        if (pauseLeft_ <= 0) return;
        pauseLeft_ -= dt;
        if (pauseLeft_ > 0) return;
        // The part of the frame after the pause ended still counts as travel.
        paused_ = false;
        dt = -pauseLeft_;
    }
    Advance(dt);
}

void SplineMover::Advance(float seconds) {
    if (!path) {
        moving_ = false;
        return;
    }
    const float length = path->Length();
    distance += std::max(speed, 0.0f) * seconds;
    // A tenth of a millimetre short is there: summing frame steps in float must not cost a frame.
    if (distance + 1e-4f < length) {
        ApplyPose();
        return;
    }
    if (!loop || length <= 0) {
        distance = length;
        moving_ = false;
        ApplyPose();
        onPathEnd.Invoke();
        return;
    }
    // One notice per lap, even when a long frame covers several.
    int laps = static_cast<int>((distance + 1e-4f) / length);
    distance = std::max(0.0f, distance - static_cast<float>(laps) * length);
    ApplyPose();
    for (int i = 0; i < laps && moving_; ++i)
        onPathEnd.Invoke();
}

void SplineMover::ApplyPose() {
    if (!path) return;
    transform().SetPosition(path->PointAt(distance));
    if (orientToPath) transform().SetRotation(engine::QuaternionLookRotation(path->DirectionAt(distance)));
}

void SplineMover::OnCloned(const std::function<engine::Object*(const engine::Object*)>& lookup) {
    // A copied train follows the copy of its path when the path was copied with it.
    if (SplinePath* p = path.Get()) path = dynamic_cast<SplinePath*>(lookup(p));
}

void SplineMover::Inspect(engine::Inspector& in) const {
    in.Field("speed", speed);
    in.Field("loop", loop);
    in.Field("distance", distance);
    in.Field("length", path ? path->Length() : 0.0f);
    in.Field("moving", moving_);
    in.Field("paused", IsPaused());
}

} // namespace spline
