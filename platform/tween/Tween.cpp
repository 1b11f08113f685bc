// Tween: the time bookkeeping of delays and loops, and the handle's settings.
#include "tween/Tween.h"

#include <algorithm>

namespace tween {
namespace detail {
namespace {

// The eased weight at fraction t of loop number `loop`; Yoyo runs odd loops backwards.
void ApplyAt(TweenCore& c, float t, int loop) {
    // Loops count from 0, so the second run is the first backwards one.
    bool backwards = c.loopType == LoopType::Yoyo && loop % 2 == 1;
    float eased = Evaluate(c.ease, backwards ? 1 - t : t);
    c.apply(eased, c.loopType == LoopType::Incremental ? loop : 0);
}

void Begin(TweenCore& c) {
    // Advance and Finish both come through here, so the start value is read just once.
    if (c.started) return;
    c.started = true;
    c.capture(c.relative);
}

} // namespace

void Advance(TweenCore& c, float scaledSeconds, float unscaledSeconds) {
    if (c.done || c.paused) return;
    // Checked before anything reads or writes the target. A lost target ends the tween without its
    // completion callback.
    if (c.alive && !c.alive()) {
        c.done = true;
        return;
    }
    float dt = std::max(0.0f, c.ignoreTimeScale ? unscaledSeconds : scaledSeconds);
    if (!c.started) {
        c.delayElapsed += dt;
        // With a delay of 0.5, 0.48 already waited and a frame of 0.05, the tween moves by 0.03.
        if (c.delayElapsed < c.delay) return;
        // Only the part of the frame after the delay moves the tween.
        dt = c.delayElapsed - c.delay;
        Begin(c);
    }
    // Ends even an endless tween at once; the loop below would never finish with a zero duration.
    if (c.duration <= 0) {
        Finish(c, true);
        return;
    }
    c.elapsed += dt;
    // A long frame can cross several loops: with duration 1, an elapsed 2.2 counts two loops and
    // leaves 0.2.
    while (c.elapsed >= c.duration) {
        if (c.loops >= 0 && c.loop + 1 >= c.loops) {
            Finish(c, true);
            return;
        }
        c.elapsed -= c.duration;
        ++c.loop;
    }
    ApplyAt(c, c.elapsed / c.duration, c.loop);
}

void Finish(TweenCore& c, bool complete) {
    if (c.done) return;
    // Set before the callback runs, so a Kill from inside it returns at once.
    c.done = true;
    if (!complete || (c.alive && !c.alive())) return;
    // A tween completed during its delay has not read its start value yet.
    Begin(c);
    // An even Yoyo count therefore ends back at the start value: 4 loops give index 3, which runs
    // backwards.
    int last = c.loops > 0 ? c.loops - 1 : c.loop;
    ApplyAt(c, 1, last);
    if (c.onComplete) {
        auto callback = std::move(c.onComplete);
        callback();
    }
}

} // namespace detail

Tween& Tween::SetEase(Ease ease) {
    if (auto c = Core()) c->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto c = Core()) c->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto c = Core()) {
        c->loops = loops < 0 ? -1 : std::max(1, loops);
        c->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (auto c = Core()) c->ignoreTimeScale = ignoreTimeScale;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    // The flag is used only when the start value is captured, so later changes are ignored.
    if (auto c = Core(); c && !c->started) c->relative = relative;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto c = Core()) c->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (auto c = Core()) detail::Finish(*c, complete);
}

void Tween::Pause() {
    if (auto c = Core()) c->paused = true;
}

void Tween::Play() {
    if (auto c = Core()) c->paused = false;
}

bool Tween::IsActive() const {
    auto c = Core();
    return c && !c->done;
}

bool Tween::IsPlaying() const {
    auto c = Core();
    return c && !c->done && !c->paused;
}

float Tween::Duration() const {
    auto c = Core();
    return c ? c->duration : 0.0f;
}

} // namespace tween
