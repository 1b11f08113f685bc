// Tween: a handle to one running tween, with the settings chained after it is made.
//
//   tween::Move(car->transform, {0, 0, 10}, 1.5f).SetEase(tween::Ease::InOutSine).SetDelay(0.5f);
//   tween::Fade(*panelImage, 0, 0.3f).SetUpdate(true).OnComplete([p = Ref<Entity>(panel)] {
//       if (p) p->SetActive(false);
//   });
//
// Tweens run on scaled time from the frame after they are made (after any delay); they read their
// start value when they start. A handle outlives its tween harmlessly: once the tween has finished or
// was killed, every call on it does nothing.
#pragma once

#include "tween/Ease.h"

#include <functional>
#include <memory>

namespace tween {

enum class LoopType {
    Restart,     // every loop runs from the start value to the end value
    Yoyo,        // loops alternate forwards and backwards
    Incremental, // each loop carries on from where the last one ended
};

namespace detail {

// The state one TweenRunner advances. The typed factories fill in the value plumbing.
struct TweenCore {
    const void* target = nullptr; // what Kill(target) matches
    float duration = 0;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1; // -1: for ever
    LoopType loopType = LoopType::Restart;
    bool ignoreTimeScale = false;
    bool relative = false; // the end value is an offset from the start value
    std::function<void()> onComplete;

    int bornFrame = 0; // the frame it was made on; it moves from the next one
    bool started = false;
    bool paused = false;
    bool done = false; // finished or killed; the runner drops it
    float delayElapsed = 0;
    float elapsed = 0; // within the current loop
    int loop = 0;      // loops completed

    std::function<bool()> alive;                      // false once the target is gone
    std::function<void(bool relative)> capture;       // reads the start value
    std::function<void(float eased, int loop)> apply; // loop counts only for Incremental
};

// Moves a tween on by a frame; calls its completion callback when it ends.
void Advance(TweenCore& core, float scaledSeconds, float unscaledSeconds);
// Ends a tween now, optionally jumping to its end value and calling its completion callback.
void Finish(TweenCore& core, bool complete);

} // namespace detail

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // loops: how many times to run (-1: for ever).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: run on unscaled time, so the tween plays while the game is paused.
    Tween& SetUpdate(bool ignoreTimeScale);
    // The end value is added to the start value.
    Tween& SetRelative(bool relative = true);
    // Called once when the last loop ends (never for endless loops unless completed by Kill).
    Tween& OnComplete(std::function<void()> callback);

    // Stops the tween where it is; with complete, jumps to the end and calls the completion callback.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();

    bool IsActive() const;  // not yet finished or killed
    bool IsPlaying() const; // active and not paused
    float Duration() const;

private:
    std::shared_ptr<detail::TweenCore> Core() const { return core_.lock(); }
    std::weak_ptr<detail::TweenCore> core_;
};

} // namespace tween
