// RectTransform: a UI element's rectangle, laid out by anchors, pivot and size inside its parent's.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Canvas;

// An axis-aligned rectangle; y grows upward.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Closed at the minimum edge and open at the maximum, so two touching rects never both contain a point.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

enum class RectAxis { Horizontal, Vertical };

// Layout, as usual for anchor layouts: the anchors mark two points of the parent's rectangle (as
// fractions of it); sizeDelta is how much larger the element is than the area between them; the pivot
// is the element's own reference point (as a fraction of its size), placed at anchoredPosition from
// the point between the anchors that the pivot fractions pick.
//
// Canvas space has its origin at the bottom-left of the canvas and is measured in canvas units (the
// reference resolution scaled to the screen, see Canvas). An entity without a RectTransform inside a
// canvas takes its parent's rectangle. Entity scale (x, y) scales an element about its pivot;
// rotation is drawn but does not change layout or hit testing.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};
    Vector2 anchoredPosition{0, 0};

    // The element's own rectangle relative to its pivot, in its local units (current screen).
    Rect rect() const;
    // The rectangle in canvas space, for the current screen.
    Rect CanvasRect() const;
    // The rectangle in screen pixels (origin bottom-left) for a screen of this size.
    Rect ScreenRect(Vector2 screenSize) const;
    Rect ScreenRect() const;

    // Sets sizeDelta so the element is this large along the axis, whatever its anchors.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

    // The canvas whose rectangle this element is laid out in (the outermost canvas above it).
    Canvas* rootCanvas() const;

    void Inspect(Inspector& in) const override;

    // --- layout of any entity, with or without a RectTransform ---

    // Maps an entity's local units to canvas space: canvasPoint = offset + scale * localPoint.
    struct Placement {
        Vector2 offset{0, 0};
        Vector2 scale{1, 1};
        Rect local; // the entity's rectangle in its local units
    };
    static Placement PlacementOf(const Entity* e, Vector2 canvasSize);
    static Rect CanvasRectOf(const Entity* e, Vector2 canvasSize);
    static Rect ScreenRectOf(const Entity* e, Vector2 screenSize);
    // The outermost canvas at or above e, or nullptr.
    static Canvas* LayoutCanvasOf(const Entity* e);
    // The size of e's canvas in canvas units for this screen, and the screen pixels per canvas unit.
    static Vector2 CanvasSizeOf(const Entity* e, Vector2 screenSize, float* scaleFactor = nullptr);
};

} // namespace engine
