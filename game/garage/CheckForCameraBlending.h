// CheckForCameraBlending: turns the camera blender's blending state into two process-wide events,
// blend started and blend finished. Lives on the rendering camera next to the blender's brain.
#pragma once

#include "camblend/CameraBrain.h"

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"

#include <functional>
#include <string>

using CameraBlendStarted = engine::Event<>;
using CameraBlendFinished = engine::Event<>;

class CheckForCameraBlending : public engine::Component {
public:
    using ListenerId = engine::Event<>::Id;

    // Raised on the frame a blend begins, and on the first frame no blend runs after one did.
    // Static, so a subscriber reaches whichever instance runs; cleared by the process-state reset.
    static inline CameraBlendStarted onCameraBlendStarted;
    static inline CameraBlendFinished onCameraBlendFinished;

    engine::Ref<camblend::CameraBrain> blendBrain; // found on this entity on creation
    bool wasBlendingLastFrame = false;

    static ListenerId SubscribeStarted(std::function<void()> fn);
    static void UnsubscribeStarted(ListenerId id);
    static ListenerId SubscribeFinished(std::function<void()> fn);
    static void UnsubscribeFinished(ListenerId id);

    void Awake() override;
    void Update() override;

    std::string TypeName() const override { return "CheckForCameraBlending"; }
    void Inspect(engine::Inspector& in) const override;
};
