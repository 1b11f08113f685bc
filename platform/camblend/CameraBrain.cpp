// CameraBrain: picks the live virtual camera after the frame's movement and blends the view to it.
#include "camblend/CameraBrain.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace camblend {

const char* BlendStyleName(BlendStyle style) {
    switch (style) {
    case BlendStyle::Cut:
        return "Cut";
    case BlendStyle::EaseInOut:
        return "EaseInOut";
    case BlendStyle::EaseIn:
        return "EaseIn";
    case BlendStyle::EaseOut:
        return "EaseOut";
    case BlendStyle::HardIn:
        return "HardIn";
    case BlendStyle::HardOut:
        return "HardOut";
    case BlendStyle::Linear:
        return "Linear";
    }
    return "?";
}

float BlendWeight(BlendStyle style, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float u = 1 - t;
    switch (style) {
    case BlendStyle::Cut:
        return 1;
    case BlendStyle::EaseInOut:
        return t * t * (3 - 2 * t);
    case BlendStyle::EaseIn:
        return t * t;
    case BlendStyle::EaseOut:
        return 1 - u * u;
    case BlendStyle::HardIn:
        return t * t * t;
    case BlendStyle::HardOut:
        return 1 - u * u * u;
    case BlendStyle::Linear:
        return t;
    }
    return t;
}

bool CameraBrain::IsBlending() const {
    return blending_ && isActiveAndEnabled();
}

void CameraBrain::OnDisable() {
    // Whatever moves the camera while the brain is off owns it; on return the brain blends from there.
    blending_ = false;
}

CameraBrain::Pose CameraBrain::CurrentPose() const {
    Pose p;
    p.position = transform().position();
    p.rotation = transform().rotation();
    if (auto* cam = GetComponent<engine::Camera>())
        p.lens = {cam->fieldOfView, cam->nearClipPlane, cam->farClipPlane};
    return p;
}

CameraBrain::Pose CameraBrain::PoseOf(const VirtualCamera& cam) {
    return {cam.transform().position(), cam.transform().rotation(), cam.lens};
}

void CameraBrain::Apply(const Pose& pose) {
    transform().SetPosition(pose.position);
    transform().SetRotation(pose.rotation);
    if (auto* cam = GetComponent<engine::Camera>()) {
        cam->fieldOfView = pose.lens.fieldOfView;
        cam->nearClipPlane = pose.lens.nearClipPlane;
        cam->farClipPlane = pose.lens.farClipPlane;
    }
}

void CameraBrain::LateUpdate() {
    VirtualCamera* live = VirtualCamera::Live(world());
    bool startedNow = false;
    if (live != live_.Get()) {
        live_ = live;
        blend_ = defaultBlend;
        if (live && showedAny_ && blend_.style != BlendStyle::Cut && blend_.time > 0) {
            // From wherever the view is now, so a blend cut short by another change stays smooth.
            from_ = CurrentPose();
            elapsed_ = 0;
            blending_ = true;
            startedNow = true;
        } else {
            blending_ = false;
        }
    }
    if (!live) return; // nothing to show: the camera stays where it is
    showedAny_ = true;

    Pose target = PoseOf(*live);
    if (!blending_) {
        Apply(target);
        return;
    }
    // The frame that sees the change shows the starting view; time runs from the next one, so the
    // blend reports itself for its whole duration.
    if (!startedNow)
        elapsed_ += ignoreTimeScale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    // The tolerance keeps sixty frames of 1/60 s from falling a rounding error short of one second.
    if (elapsed_ + 1e-6 >= blend_.time) {
        blending_ = false;
        Apply(target);
        onBlendFinished.Invoke(live);
        return;
    }
    float w = BlendWeight(blend_.style, static_cast<float>(elapsed_ / blend_.time));
    Pose p;
    p.position = glm::mix(from_.position, target.position, w);
    p.rotation = glm::slerp(from_.rotation, target.rotation, w);
    p.lens.fieldOfView = glm::mix(from_.lens.fieldOfView, target.lens.fieldOfView, w);
    p.lens.nearClipPlane = glm::mix(from_.lens.nearClipPlane, target.lens.nearClipPlane, w);
    p.lens.farClipPlane = glm::mix(from_.lens.farClipPlane, target.lens.farClipPlane, w);
    Apply(p);
}

void CameraBrain::Inspect(engine::Inspector& in) const {
    in.Field("blending", IsBlending());
    in.Field("live", live_ ? live_->entity()->name : std::string());
    in.Field("blendStyle", BlendStyleName(defaultBlend.style));
    in.Field("blendTime", defaultBlend.time);
    in.Field("blendElapsed", IsBlending() ? elapsed_ : 0.0);
    in.Field("ignoreTimeScale", ignoreTimeScale);
}

} // namespace camblend
