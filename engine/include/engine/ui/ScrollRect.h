// ScrollRect: a viewport over a larger content rect that dragging moves, with a normalised position.
#pragma once

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Movement is clamped: the content never leaves the viewport's edges, and there is no inertia.
// Normalised positions run 0..1 per axis: x 0 shows the content's left edge, y 1 its top edge.
// Along an axis where the content is no larger than the viewport nothing moves.
class ScrollRect : public Component {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport; // unset: this entity's own rectangle
    bool horizontal = true;
    bool vertical = true;
    Event<Vector2> onValueChanged; // the new normalised position

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);

    bool isDragging() const { return dragging_; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnDisable() override;
    void OnCloned(const std::function<Object*(const Object*)>& lookup) override;

    void Inspect(Inspector& in) const override;

private:
    float AxisPosition(int axis, Vector2 canvasSize) const;
    void SetAxisPosition(int axis, float t, Vector2 canvasSize);
    void ClampContent(Vector2 canvasSize);
    const Entity* ViewEntity() const;

    bool dragging_ = false;
    Vector2 contentAtDragStart_{0, 0};
};

} // namespace engine
