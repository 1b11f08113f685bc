// CheckForCameraBlending: one started and one finished event per blend the brain reports.
#include "garage/CheckForCameraBlending.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/ProcessState.h"

#include <utility>

namespace {
// Watches a camera brain once per frame and turns its blending state into started and finished
// events. Update compares that state with the flag kept from the previous frame and raises an
// event only when the two differ. The events are static, so listeners from different objects share
// them, and each subscriber needs its returned id to unsubscribe. A process-state reset drops
// every listener.
[[maybe_unused]] const bool kCheckForCameraBlendingRegistered = engine::RegisterProcessStateReset([] {
    CheckForCameraBlending::onCameraBlendStarted.RemoveAllListeners();
    CheckForCameraBlending::onCameraBlendFinished.RemoveAllListeners();
});
} // namespace

CheckForCameraBlending::ListenerId CheckForCameraBlending::SubscribeStarted(std::function<void()> fn) {
    return onCameraBlendStarted.AddListener(std::move(fn));
}

void CheckForCameraBlending::UnsubscribeStarted(ListenerId id) {
    onCameraBlendStarted.RemoveListener(id);
}

CheckForCameraBlending::ListenerId CheckForCameraBlending::SubscribeFinished(std::function<void()> fn) {
    return onCameraBlendFinished.AddListener(std::move(fn));
}

void CheckForCameraBlending::UnsubscribeFinished(ListenerId id) {
    onCameraBlendFinished.RemoveListener(id);
}

void CheckForCameraBlending::Awake() {
    blendBrain = GetComponent<camblend::CameraBrain>();
}

void CheckForCameraBlending::Update() {
    // A disabled brain reports no blend, so the orbit phase of the preview raises nothing.
    camblend::CameraBrain* brain = blendBrain.Get();
    // A missing brain counts as not blending, so losing it during a blend still raises the
    // finished event. Blending on frames 5 to 7 raises started on 5 and finished on 8; blends with
    // no idle frame between them count as one.
    if (brain && brain->IsBlending()) {
        if (!wasBlendingLastFrame) onCameraBlendStarted.Invoke();
        wasBlendingLastFrame = true;
        return;
    }
    if (wasBlendingLastFrame) {
        // Cleared before the listeners run, so they already see the blend as over.
        wasBlendingLastFrame = false;
        onCameraBlendFinished.Invoke();
    }
}

void CheckForCameraBlending::Inspect(engine::Inspector& in) const {
    in.Field("wasBlendingLastFrame", wasBlendingLastFrame);
    in.Field("startedListeners", static_cast<int>(onCameraBlendStarted.ListenerCount()));
    in.Field("finishedListeners", static_cast<int>(onCameraBlendFinished.ListenerCount()));
}
