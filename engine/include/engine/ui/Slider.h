// Slider: a value between minValue and maxValue, set by code or by dragging along the slider's rect.
#pragma once

#include "engine/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// Dragging is relative: moving the pointer by the slider's full length (in its direction) moves the
// value by the full range from where it was at the press. A press alone does not move the value.
class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Event<float> onValueChanged;

    // Always within the range (and whole when wholeNumbers), also after minValue or maxValue change.
    float value() const;
    // Clamps; raises onValueChanged when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as a fraction 0..1 of the range.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

    void Inspect(Inspector& in) const override;

private:
    float Clamp(float v) const;
    float value_ = 0;
    float valueAtPress_ = 0;
};

} // namespace engine
