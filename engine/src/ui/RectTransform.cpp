// RectTransform: anchor layout from the canvas down to one element.
#include "engine/ui/RectTransform.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Resolves anchored rectangles by walking from the layout canvas down to one element. PlacementOf
// carries an offset, a scale and a local rectangle along that chain; CanvasRectOf turns the result
// into canvas units, and ScreenRectOf multiplies those by the canvas scale factor. The member
// functions pass their own entity to these static ones. Results are computed afresh from the
// current fields on each call.
std::vector<float> Pair(Vector2 v) {
    return {v.x, v.y};
}

Vector2 CurrentCanvasSize(const Entity* e) {
    return RectTransform::CanvasSizeOf(e, Canvas::ScreenSize());
}

} // namespace

// Overwrites the match while climbing, so the outermost canvas wins over nested ones. The entity
// itself counts too, and null gives null.
Canvas* RectTransform::LayoutCanvasOf(const Entity* e) {
    Canvas* found = nullptr;
    for (const Entity* x = e; x; x = x->Parent())
        if (auto* c = x->GetComponent<Canvas>()) found = c;
    return found;
}

// Without a canvas the size is the screen itself and the factor is 1, so canvas units equal screen
// units.
Vector2 RectTransform::CanvasSizeOf(const Entity* e, Vector2 screenSize, float* scaleFactor) {
    Canvas* c = e ? LayoutCanvasOf(e) : nullptr;
    float s = c ? c->ScaleFactor(screenSize) : 1.0f;
    if (scaleFactor) *scaleFactor = s;
    return c ? c->CanvasSize(screenSize) : screenSize;
}

RectTransform::Placement RectTransform::PlacementOf(const Entity* e, Vector2 canvasSize) {
    // The chain from e up to (not including) the canvas that lays it out; without a canvas the
    // whole chain sits in a canvas-sized area.
    std::vector<const Entity*> chain;
    const Entity* layoutRoot = nullptr;
    if (Canvas* c = e ? LayoutCanvasOf(e) : nullptr) layoutRoot = c->entity();
    for (const Entity* x = e; x && x != layoutRoot; x = x->Parent())
        chain.push_back(x);

    Placement p;
    p.local = Rect(0, 0, canvasSize.x, canvasSize.y);
    // The chain was gathered from the element upwards; walking it backwards has each parent's
    // rectangle ready before its child needs it.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const RectTransform* rt = (*it)->GetComponent<RectTransform>();
        if (!rt) continue; // a plain entity takes its parent's rectangle
        const Rect parent = p.local;
        // In an 800 by 600 parent, anchors (0, 0) to (1, 0.5) span 800 by 300, and a sizeDelta of
        // (-20, 0) makes the size 780 by 300.
        const Vector2 aMin = parent.min() + rt->anchorMin * parent.size();
        const Vector2 aMax = parent.min() + rt->anchorMax * parent.size();
        const Vector2 size = (aMax - aMin) + rt->sizeDelta;
        const Vector2 pivotInParent = aMin + (aMax - aMin) * rt->pivot + rt->anchoredPosition;
        const Vector3 s = (*it)->transform.localScale;
        // The offset must use the scale gathered above this element, before its own is multiplied
        // in; otherwise scaling an element would also move its pivot.
        p.offset = p.offset + p.scale * pivotInParent;
        p.scale = p.scale * Vector2(s.x, s.y);
        // The local origin is the pivot, so a canvas point is offset + scale * local point and
        // scaling happens around the pivot.
        p.local = Rect(-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y);
    }
    return p;
}

Rect RectTransform::CanvasRectOf(const Entity* e, Vector2 canvasSize) {
    Placement p = PlacementOf(e, canvasSize);
    Vector2 a = p.offset + p.scale * p.local.min();
    Vector2 b = p.offset + p.scale * p.local.max();
    Vector2 lo = glm::min(a, b), hi = glm::max(a, b); // a negative scale mirrors
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

Rect RectTransform::ScreenRectOf(const Entity* e, Vector2 screenSize) {
    float scale = 1;
    Vector2 canvasSize = CanvasSizeOf(e, screenSize, &scale);
    Rect r = CanvasRectOf(e, canvasSize);
    return Rect(r.x * scale, r.y * scale, r.width * scale, r.height * scale);
}

Rect RectTransform::rect() const {
    return PlacementOf(entity(), CurrentCanvasSize(entity())).local;
}

Rect RectTransform::CanvasRect() const {
    return CanvasRectOf(entity(), CurrentCanvasSize(entity()));
}

Rect RectTransform::ScreenRect(Vector2 screenSize) const {
    return ScreenRectOf(entity(), screenSize);
}

Rect RectTransform::ScreenRect() const {
    return ScreenRectOf(entity(), Canvas::ScreenSize());
}

Canvas* RectTransform::rootCanvas() const {
    return LayoutCanvasOf(entity());
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const Entity* parent = entity()->Parent();
    const Vector2 canvasSize = CurrentCanvasSize(entity());
    const Vector2 parentSize = parent ? PlacementOf(parent, canvasSize).local.size() : canvasSize;
    const int i = axis == RectAxis::Horizontal ? 0 : 1;
    // Solves PlacementOf's size formula for sizeDelta. For a size of 100 in a parent 800 wide with
    // anchors at 0.25 and 0.75, the span is 400 and sizeDelta becomes -300.
    sizeDelta[i] = size - parentSize[i] * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::Inspect(Inspector& in) const {
    in.Field("anchorMin", Pair(anchorMin));
    in.Field("anchorMax", Pair(anchorMax));
    in.Field("pivot", Pair(pivot));
    in.Field("sizeDelta", Pair(sizeDelta));
    in.Field("anchoredPosition", Pair(anchoredPosition));
}

} // namespace engine
