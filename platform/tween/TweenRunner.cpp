// TweenRunner: per-entity list of tweens, advanced once a frame.
#include "tween/TweenRunner.h"

#include "engine/Inspector.h"
#include "engine/Time.h"

#include <algorithm>

namespace tween {

TweenRunner& TweenRunner::On(engine::Entity& host) {
    if (auto* r = host.GetComponent<TweenRunner>()) return *r;
    return *host.AddComponent<TweenRunner>();
}

void TweenRunner::Add(std::shared_ptr<detail::TweenCore> core) {
    tweens_.push_back(std::move(core));
}

int TweenRunner::Kill(const void* target, bool complete) {
    int n = 0;
    // A completion callback may start or kill tweens here, so walk a copy.
    auto snapshot = tweens_;
    for (auto& t : snapshot) {
        if (t->done || (target && t->target != target)) continue;
        detail::Finish(*t, complete);
        ++n;
    }
    std::erase_if(tweens_, [](const auto& t) { return t->done; });
    return n;
}

int TweenRunner::ActiveCount() const {
    return static_cast<int>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->done; }));
}

void TweenRunner::Update() {
    const float scaled = engine::Time::deltaTime();
    const float unscaled = engine::Time::unscaledDeltaTime();
    const int frame = engine::Time::frameCount();
    // Tweens made during this frame (by a callback in this loop or by a hook that ran earlier) start
    // moving on the next one, wherever the runner sits in the frame's order.
    auto snapshot = tweens_;
    for (auto& t : snapshot)
        if (t->bornFrame != frame) detail::Advance(*t, scaled, unscaled);
    std::erase_if(tweens_, [](const auto& t) { return t->done; });
}

void TweenRunner::Inspect(engine::Inspector& in) const {
    in.Field("tweens", ActiveCount());
}

} // namespace tween
