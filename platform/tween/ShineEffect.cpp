// ShineEffect: the sweep timeline and the band's shape.
#include "tween/ShineEffect.h"

#include "engine/Inspector.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>

namespace tween {

float ShineEffect::IntensityAt(engine::Vector2 point) const {
    const float w = std::max(width, 1e-4f);
    const float r = glm::radians(rotation);
    const engine::Vector2 dir(std::cos(r), std::sin(r));
    // Position along the travel direction, 0 at the first corner the band reaches, 1 at the last.
    const float half = 0.5f * (std::abs(dir.x) + std::abs(dir.y));
    const float along = (glm::dot(point - engine::Vector2(0.5f), dir) + half) / (2 * half);
    // The band's middle starts a full width before the widget and ends a full width past it.
    const float centre = -w + std::clamp(location, 0.0f, 1.0f) * (1 + 2 * w);
    const float d = std::abs(along - centre);
    const float halfWidth = w / 2;
    if (d >= halfWidth) return 0;
    const float edge = std::clamp(softness, 0.0f, 1.0f) * halfWidth;
    const float core = halfWidth - edge;
    const float band = d <= core ? 1.0f : 1.0f - (d - core) / edge;
    return std::clamp(effectFactor, 0.0f, 1.0f) * band;
}

void ShineEffect::Restart() {
    time_ = 0;
    running_ = player.play;
    finished_ = false;
    location = 0;
}

void ShineEffect::OnDisable() {
    // A switched-off shine shows nothing and starts over when it is switched on again.
    running_ = false;
    finished_ = false;
    location = 0;
}

void ShineEffect::Update() {
    if (!player.play) {
        running_ = false;
        finished_ = false;
        return;
    }
    if (!running_ && !finished_) Restart();
    if (finished_) return;
    time_ += player.ignoreTimeScale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();

    const double duration = std::max(player.duration, 1e-4f);
    double t = time_ - std::max(player.initialPlayDelay, 0.0f);
    if (t < 0) {
        location = 0;
        return;
    }
    if (!player.loop) {
        location = static_cast<float>(std::min(t / duration, 1.0));
        if (t >= duration) finished_ = true;
        return;
    }
    const double cycle = duration + std::max(player.loopDelay, 0.0f);
    const double inCycle = std::fmod(t, cycle);
    // Between sweeps the band waits past the widget, then jumps back to the start.
    location = inCycle < duration ? static_cast<float>(inCycle / duration) : 1.0f;
}

void ShineEffect::Inspect(engine::Inspector& in) const {
    in.Field("effectFactor", effectFactor);
    in.Field("location", location);
    in.Field("width", width);
    in.Field("softness", softness);
    in.Field("rotation", rotation);
    in.Field("brightness", brightness);
    in.Field("gloss", gloss);
    in.Field("play", player.play);
    in.Field("loop", player.loop);
    in.Field("duration", player.duration);
    in.Field("initialPlayDelay", player.initialPlayDelay);
    in.Field("loopDelay", player.loopDelay);
    in.Field("ignoreTimeScale", player.ignoreTimeScale);
}

} // namespace tween
