// Clamped01: a float field that keeps itself within 0..1, so `image->fillAmount = 1.5f` reads back 1.
#pragma once

namespace engine {

class Clamped01 {
public:
    constexpr Clamped01(float v = 0) : value_(Clamp(v)) {}
    constexpr Clamped01& operator=(float v) {
        value_ = Clamp(v);
        return *this;
    }
    constexpr Clamped01& operator+=(float d) { return *this = value_ + d; }
    constexpr Clamped01& operator-=(float d) { return *this = value_ - d; }
    constexpr operator float() const { return value_; }

private:
    // NaN becomes 0: a broken computation should empty a bar, not poison the renderer.
    static constexpr float Clamp(float v) { return !(v > 0) ? 0.0f : (v > 1 ? 1.0f : v); }
    float value_;
};

} // namespace engine
