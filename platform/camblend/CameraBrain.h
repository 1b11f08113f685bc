// CameraBrain: sits on the rendering camera and flies it to the live virtual camera.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include "camblend/VirtualCamera.h"

#include <string>

namespace camblend {

// How the weight of the incoming camera grows over a blend.
enum class BlendStyle {
    Cut,       // no blend: the new camera shows at once
    EaseInOut, // slow start and slow end
    EaseIn,    // slow start, full speed at the end
    EaseOut,   // full speed at the start, slow end
    HardIn,    // like EaseIn, sharper
    HardOut,   // like EaseOut, sharper
    Linear,
};

struct BlendDefinition {
    BlendStyle style = BlendStyle::EaseInOut;
    float time = 2; // seconds
};

const char* BlendStyleName(BlendStyle style);
// The incoming camera's weight at a fraction t (0..1) of a blend.
float BlendWeight(BlendStyle style, float t);

class CameraBrain : public engine::Component {
public:
    BlendDefinition defaultBlend;
    // Blends on unscaled time, so they run while the game is paused.
    bool ignoreTimeScale = false;

    // Raised on the frame a blend completes, with the camera it blended to. A blend cut short by
    // another camera change does not complete.
    engine::Event<VirtualCamera*> onBlendFinished;

    // True from the frame the live camera changes until the blend's time has run out; always false
    // while the brain is disabled.
    bool IsBlending() const;
    // The camera the brain is showing or blending to.
    VirtualCamera* ActiveVirtualCamera() const { return live_.Get(); }

    void OnDisable() override;
    void LateUpdate() override;

    std::string TypeName() const override { return "CameraBrain"; }
    void Inspect(engine::Inspector& in) const override;

private:
    struct Pose {
        engine::Vector3 position{0};
        engine::Quaternion rotation{1, 0, 0, 0};
        LensSettings lens;
    };
    Pose CurrentPose() const;
    static Pose PoseOf(const VirtualCamera& cam);
    void Apply(const Pose& pose);

    engine::Ref<VirtualCamera> live_;
    bool showedAny_ = false; // a first camera is cut to, not blended from wherever the camera stood
    bool blending_ = false;
    double elapsed_ = 0;
    BlendDefinition blend_;
    Pose from_;
};

} // namespace camblend
