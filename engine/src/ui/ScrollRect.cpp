// ScrollRect: normalised position from the content and viewport rectangles, and clamped dragging.
#include "engine/ui/ScrollRect.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"

#include <algorithm>

namespace engine {

namespace {

// Below this a content is as large as its viewport (canvas units).
constexpr float kScrollSlack = 1e-3f;

// Positions and sizes below are compared in canvas units, taken from the screen size at the moment
// of the call, so nothing is kept that a resize could make stale.
Vector2 CanvasSizeFor(const Entity* e) {
    return RectTransform::CanvasSizeOf(e, Canvas::ScreenSize());
}

// Canvas units per unit of the content's anchoredPosition.
Vector2 ParentScale(const RectTransform& content, Vector2 canvasSize) {
    const Entity* parent = content.entity()->Parent();
    Vector2 s = parent ? RectTransform::PlacementOf(parent, canvasSize).scale : Vector2(1, 1);
    // A zero scale becomes 1 because the callers divide by this result.
    return {s.x != 0 ? s.x : 1.0f, s.y != 0 ? s.y : 1.0f};
}

} // namespace

const Entity* ScrollRect::ViewEntity() const {
    if (RectTransform* v = viewport.Get()) return v->entity();
    return entity();
}

// Gives 0 when the minimum edges of content and view meet and 1 when the maximum edges do. With a
// view from 0 to 100 and a content 300 long starting at -50, hidden is 200 and the position is 50
// / 200 = 0.25.
float ScrollRect::AxisPosition(int axis, Vector2 canvasSize) const {
    RectTransform* c = content.Get();
    if (!c) return 0;
    const Rect view = RectTransform::CanvasRectOf(ViewEntity(), canvasSize);
    const Rect cont = RectTransform::CanvasRectOf(c->entity(), canvasSize);
    const float hidden = cont.size()[axis] - view.size()[axis];
    // A content that fits has no range to divide by, so the answer is just 1 or 0, by whether its
    // minimum edge lies before the view's.
    if (hidden <= kScrollSlack) return view.min()[axis] > cont.min()[axis] + kScrollSlack ? 1.0f : 0.0f;
    return std::clamp((view.min()[axis] - cont.min()[axis]) / hidden, 0.0f, 1.0f);
}

// The inverse of AxisPosition: t = 0.25 with 200 hidden and a view starting at 0 puts the
// content's minimum edge at -50. A content that fits is left where it is.
void ScrollRect::SetAxisPosition(int axis, float t, Vector2 canvasSize) {
    RectTransform* c = content.Get();
    if (!c) return;
    const Rect view = RectTransform::CanvasRectOf(ViewEntity(), canvasSize);
    const Rect cont = RectTransform::CanvasRectOf(c->entity(), canvasSize);
    const float hidden = cont.size()[axis] - view.size()[axis];
    if (hidden <= kScrollSlack) return;
    const float wantMin = view.min()[axis] - std::clamp(t, 0.0f, 1.0f) * hidden;
    // The distance is in canvas units but anchoredPosition is in the parent's, hence the division:
    // a move of 150 under a parent scaled by 2 adds 75.
    c->anchoredPosition[axis] += (wantMin - cont.min()[axis]) / ParentScale(*c, canvasSize)[axis];
}

Vector2 ScrollRect::normalizedPosition() const {
    const Vector2 canvasSize = CanvasSizeFor(entity());
    return {AxisPosition(0, canvasSize), AxisPosition(1, canvasSize)};
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    const Vector2 before = normalizedPosition();
    const Vector2 canvasSize = CanvasSizeFor(entity());
    SetAxisPosition(0, p.x, canvasSize);
    SetAxisPosition(1, p.y, canvasSize);
    const Vector2 after = normalizedPosition();
    // Compares positions as measured, not as asked for, so a request that clamping or a fitting
    // content leaves without effect tells the listeners nothing. Both axes are set before they are
    // called.
    if (after != before) onValueChanged.Invoke(after);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedPosition({x, normalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition({normalizedPosition().x, y});
}

void ScrollRect::ClampContent(Vector2 canvasSize) {
    RectTransform* c = content.Get();
    if (!c) return;
    const Rect view = RectTransform::CanvasRectOf(ViewEntity(), canvasSize);
    const Rect cont = RectTransform::CanvasRectOf(c->entity(), canvasSize);
    const Vector2 scale = ParentScale(*c, canvasSize);
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = cont.size()[axis] - view.size()[axis];
        // A content that fits has no hidden part, and lo would lie above hi, a range std::clamp
        // must not be given.
        if (hidden <= kScrollSlack) continue;
        // The content's minimum edge must stay within [view.min - hidden, view.min].
        const float lo = view.min()[axis] - hidden, hi = view.min()[axis];
        const float m = cont.min()[axis];
        const float fixedMin = std::clamp(m, lo, hi);
        c->anchoredPosition[axis] += (fixedMin - m) / scale[axis];
    }
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* c = content.Get();
    if (e.button != PointerButton::Left || !isActiveAndEnabled() || !c) return;
    dragging_ = true;
    // OnDrag places the content from this start and not from its last position, so rounding and
    // clamping do not add up over a drag.
    contentAtDragStart_ = c->anchoredPosition;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!dragging_ || !c || e.button != PointerButton::Left) return;
    float pixelsPerUnit = 1;
    // The pointer moves in pixels; pixelsPerUnit is filled in here to turn that distance into
    // canvas units.
    const Vector2 canvasSize = RectTransform::CanvasSizeOf(entity(), Canvas::ScreenSize(), &pixelsPerUnit);
    const Vector2 before = normalizedPosition();
    // The content follows the finger from where the press began.
    const Vector2 moved = (e.position - e.pressPosition) / pixelsPerUnit / ParentScale(*c, canvasSize);
    const Rect view = RectTransform::CanvasRectOf(ViewEntity(), canvasSize);
    const Rect cont = RectTransform::CanvasRectOf(c->entity(), canvasSize);
    Vector2 next = c->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
        const bool allowed = axis == 0 ? horizontal : vertical;
        // An axis that is switched off or has nothing hidden keeps its present value.
        if (allowed && cont.size()[axis] - view.size()[axis] > kScrollSlack)
            next[axis] = contentAtDragStart_[axis] + moved[axis];
    }
    c->anchoredPosition = next;
    // The wanted position may run past the end and is pulled back here. A finger that went 50
    // units too far must come back those 50 before the content moves again.
    ClampContent(canvasSize);
    const Vector2 after = normalizedPosition();
    if (after != before) onValueChanged.Invoke(after);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    // OnDrag checks dragging_ but not whether the component is enabled, so a drag cut off by
    // disabling has to be ended here.
    dragging_ = false;
}

void ScrollRect::OnCloned(const std::function<Object*(const Object*)>& lookup) {
    // Points the clone's references at the objects lookup gives for the original's; a result that
    // is not a RectTransform leaves the reference null.
    if (RectTransform* c = content.Get()) content = dynamic_cast<RectTransform*>(lookup(c));
    if (RectTransform* v = viewport.Get()) viewport = dynamic_cast<RectTransform*>(lookup(v));
}

void ScrollRect::Inspect(Inspector& in) const {
    const Vector2 p = normalizedPosition();
    in.Field("normalizedPosition", std::vector<float>{p.x, p.y});
    in.Field("horizontal", horizontal);
    in.Field("vertical", vertical);
}

} // namespace engine
