// MovingHurdle: its round, a smooth start and stop at each end.
#include "parking/MovingHurdle.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>

// Computes the hurdle's place purely from a clock, so LocalPositionIn can answer for a later time
// with the same curve that FixedUpdate uses to move it. Start seeds the clock, and FixedUpdate
// advances it by the fixed step before placing the hurdle.
engine::Vector3 MovingHurdle::LocalPositionIn(float seconds) const {
    const float round = RoundSeconds();
    if (round <= 0 || travelSeconds <= 0) return from;
    float t = std::fmod(clock_ + seconds, round);
    // std::fmod keeps the sign of its dividend, so a time of -1 in a round of 10 becomes 9.
    if (t < 0) t += round;
    auto eased = [this](float s) {
        const float x = std::clamp(s / travelSeconds, 0.0f, 1.0f);
        return x * x * (3 - 2 * x);
    };
    // Out, a wait at the far end, back, a wait at home.
    float share = 0;
    // With travel 3 and pause 2, t = 6.5 is 1.5 into the way back, giving a share of 0.5.
    if (t < travelSeconds)
        share = eased(t);
    else if (t < travelSeconds + pauseSeconds)
        share = 1;
    else if (t < 2 * travelSeconds + pauseSeconds)
        share = 1 - eased(t - travelSeconds - pauseSeconds);
    return from + (to - from) * share;
}

engine::Vector3 MovingHurdle::PositionIn(float seconds) const {
    const engine::Vector3 local = LocalPositionIn(seconds);
    const engine::Entity* parent = entity()->Parent();
    return parent ? parent->transform.TransformPoint(local) : local;
}

void MovingHurdle::Start() {
    clock_ = startSeconds;
    transform().localPosition = LocalPositionIn(0);
}

void MovingHurdle::FixedUpdate() {
    clock_ += engine::Time::fixedDeltaTime();
    transform().localPosition = LocalPositionIn(0);
}

void MovingHurdle::Inspect(engine::Inspector& in) const {
    in.Field("travelSeconds", travelSeconds);
    in.Field("pauseSeconds", pauseSeconds);
    in.Field("clock", clock_);
}
