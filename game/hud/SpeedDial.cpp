// SpeedDial: the needle and the ring follow the digits.
#include "hud/SpeedDial.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// The number a read-out shows ("42", "-3"); nothing for anything else.
bool Number(const engine::Text* t, float* out) {
    if (!t) return false;
    const std::string& s = t->text;
    size_t from = s.find_first_not_of(' ');
    if (from == std::string::npos) return false;
    int value = 0;
    auto [end, ec] = std::from_chars(s.data() + from, s.data() + s.size(), value);
    // Text after the digits is ignored, so "42 km" gives 42. On failure out is left untouched,
    // which is why callers set it to 0 first.
    if (ec != std::errc()) return false;
    *out = static_cast<float>(value);
    return true;
}

} // namespace

void SpeedDial::LateUpdate() {
    float speed = 0;
    Number(digits.Get(), &speed);
    // The sign is dropped, so reversing at -40 reads as 40: with topSpeed 160 the fraction is 0.25
    // and the needle stands at 135 - 67.5 = 67.5 degrees.
    fraction_ = topSpeed > 0 ? std::clamp(std::fabs(speed) / topSpeed, 0.0f, 1.0f) : 0.0f;
    if (engine::Entity* n = needle.Get()) n->transform.SetLocalEulerAngles({0, 0, NeedleTurn(fraction_)});
    if (engine::Image* r = ring.Get()) {
        // A fill of 1 is the full circle, but the dial spans 270 degrees, so a fraction of 1 fills
        // 0.75.
        r->fillAmount = fraction_ * kSweep / 360;
        float limitValue = 0;
        const bool speeding =
            Number(limit.Get(), &limitValue) && limitValue > 0 && std::fabs(speed) > limitValue;
        r->color = speeding ? over : normal;
    }
}

void SpeedDial::Inspect(engine::Inspector& in) const {
    in.Field("topSpeed", topSpeed);
    in.Field("fraction", fraction_);
}
