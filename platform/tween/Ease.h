// Ease: the curves a tween's progress runs through.
#pragma once

namespace tween {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased value at progress t in [0, 1]; 0 at 0 and 1 at 1 (Back and Elastic overshoot between).
float Evaluate(Ease ease, float t);
const char* EaseName(Ease ease);

} // namespace tween
