// Ease: the curve formulas.
#include "tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tween {
namespace {

// Maps a progress value to an eased one through small formulas, nearly all written in their
// ease-in form. Evaluate clamps the progress, picks a formula by enumerator and passes it to Out
// or InOut when another shape is wanted. Bounce goes the other way round: its out form is the
// written one and InBounce mirrors it. No state is kept between calls.
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;            // overshoot of about 10 %
constexpr float kBackInOut = kBack * 1.525f; // the same overshoot for the two-sided curve

float OutBounce(float t) {
    // Four parabolic hops of falling height.
    const float n = 7.5625f, d = 2.75f;
    // n is d squared, so this hop reaches exactly 1 at t = 1 / d. The later offsets make the hops
    // meet at 1 too: 0.5 * 0.5 + 0.75 = 1.
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Mirrors an ease-in curve into the matching out and in-out curves.
template <class F>
float Out(F in, float t) {
    return 1 - in(1 - t);
}
template <class F>
float InOut(F in, float t) {
    // Both halves meet at 0.5 because in(1) is 1. With InQuad, t = 0.25 gives 0.125 and t = 0.75
    // gives 0.875.
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float InSine(float t) {
    return 1 - std::cos(t * kPi / 2);
}
float InQuad(float t) {
    return t * t;
}
float InCubic(float t) {
    return t * t * t;
}
float InQuart(float t) {
    return t * t * t * t;
}
float InExpo(float t) {
    // The power is still about 0.001 at t = 0, so zero is returned outright to start without a
    // jump.
    return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
}
float InBack(float t) {
    // Negative until t passes kBack / (kBack + 1), about 0.63, which is the pull backwards; at 1
    // the terms leave exactly 1.
    return t * t * ((kBack + 1) * t - kBack);
}
float InBackInOut(float t) {
    // InOut halves the curve and its dip with it, so the larger constant brings the dip back to
    // about 0.1.
    return t * t * ((kBackInOut + 1) * t - kBackInOut);
}
float InElastic(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3));
}
float InBounce(float t) {
    return 1 - OutBounce(1 - t);
}

} // namespace

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return InSine(t);
    case Ease::OutSine:
        return Out(InSine, t);
    case Ease::InOutSine:
        return InOut(InSine, t);
    case Ease::InQuad:
        return InQuad(t);
    case Ease::OutQuad:
        return Out(InQuad, t);
    case Ease::InOutQuad:
        return InOut(InQuad, t);
    case Ease::InCubic:
        return InCubic(t);
    case Ease::OutCubic:
        return Out(InCubic, t);
    case Ease::InOutCubic:
        return InOut(InCubic, t);
    case Ease::InQuart:
        return InQuart(t);
    case Ease::OutQuart:
        return Out(InQuart, t);
    case Ease::InOutQuart:
        return InOut(InQuart, t);
    case Ease::InExpo:
        return InExpo(t);
    case Ease::OutExpo:
        return t >= 1 ? 1 : Out(InExpo, t);
    case Ease::InOutExpo:
        return InOut(InExpo, t);
    case Ease::InBack:
        return InBack(t);
    case Ease::OutBack:
        return Out(InBack, t);
    case Ease::InOutBack:
        return InOut(InBackInOut, t);
    case Ease::InElastic:
        return InElastic(t);
    case Ease::OutElastic:
        return Out(InElastic, t);
    case Ease::InOutElastic:
        return InOut(InElastic, t);
    case Ease::InBounce:
        return InBounce(t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return InOut(InBounce, t);
    }
    return t;
}

const char* EaseName(Ease ease) {
    // Indexed by enumerator value, so the order must match Ease. A negative value becomes a huge
    // index and yields "?".
    static const char* const names[] = {
        "Linear",       "InSine",    "OutSine",    "InOutSine",  "InQuad",    "OutQuad",    "InOutQuad",
        "InCubic",      "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",  "InOutQuart", "InExpo",
        "OutExpo",      "InOutExpo", "InBack",     "OutBack",    "InOutBack", "InElastic",  "OutElastic",
        "InOutElastic", "InBounce",  "OutBounce",  "InOutBounce"};
    auto i = static_cast<size_t>(ease);
    return i < sizeof(names) / sizeof(names[0]) ? names[i] : "?";
}

} // namespace tween
