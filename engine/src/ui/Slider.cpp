// Slider: clamping, normalised value and relative dragging.
#include "engine/ui/Slider.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Keeps a number between two limits and changes it by relative dragging. Reads clamp again, so
// limits changed after a set still hold. OnPointerDown stores the value that OnDrag adds the
// movement to, and the result goes through SetNormalizedValue to SetValue, which tells listeners
// only of a real change.
float Slider::Clamp(float v) const {
    // The limits may be given in reverse, while std::clamp needs the lower one first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN fails both comparisons in std::clamp and would pass straight through.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::value() const {
    return Clamp(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
}

void Slider::SetValue(float v) {
    const float before = value();
    value_ = Clamp(v);
    if (value_ != before) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Reversed limits work too: from 10 to 0, a value of 4 gives -6 / -10 = 0.6.
    return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    valueAtPress_ = value();
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    const Rect r = RectTransform::ScreenRectOf(entity(), Canvas::ScreenSize());
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const float length = horizontal ? r.width : r.height;
    if (length <= 0 || maxValue == minValue) return;
    const Vector2 moved = e.position - e.pressPosition;
    float along = horizontal ? moved.x : moved.y;
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom)
        along = -along;
    const float startT = (valueAtPress_ - minValue) / (maxValue - minValue);
    // On a left-to-right slider 200 pixels wide with limits 0 and 10, pressing at 4 and moving 50
    // pixels gives 0.4 + 0.25 = 0.65, a value of 6.5.
    SetNormalizedValue(startT + along / length);
}

void Slider::Inspect(Inspector& in) const {
    Selectable::Inspect(in);
    in.Field("value", value());
    in.Field("minValue", minValue);
    in.Field("maxValue", maxValue);
    in.Field("wholeNumbers", wholeNumbers);
}

} // namespace engine
