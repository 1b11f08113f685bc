// Canvas: the root of a UI tree; scales the 1280 x 720 reference layout to the screen.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

class Graphic;

// Screen-space overlay canvas. The scale factor blends matching the width and matching the height
// in log space (matchWidthOrHeight 0 = width, 1 = height); the default 0.5 keeps a layout authored
// at 1280 x 720 balanced on wider or taller screens, and any 16:9 screen gets the exact ratio
// (1920 x 1080 gives 1.5, a canvas of 1280 x 720 units). ScaleMode::Expand instead takes the smaller
// of the two ratios, so the canvas is never narrower nor lower than the reference: a layout made
// for 1280 x 720 fits whole on any screen shape, the spare room going to the edges (4:3 gets a
// canvas of 1280 x 960, 21:9 one of 1707 x 720).
//
// Canvases nested in another canvas's tree are drawn as part of it. The renderer draws root canvases
// in sortingOrder, then in creation order; inside a canvas, parents before children and children in
// sibling order, so later elements are on top.
class Canvas final : public Component {
public:
    enum class ScaleMode { MatchWidthOrHeight, Expand };

    Vector2 referenceResolution{1280, 720};
    ScaleMode scaleMode = ScaleMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    // Screen pixels per canvas unit.
    float ScaleFactor(Vector2 screenSize) const;
    // The canvas's size in canvas units.
    Vector2 CanvasSize(Vector2 screenSize) const;
    // True when no ancestor carries a canvas.
    bool isRootCanvas() const;
    uint64_t creationIndex() const { return stamp_.value; }

    // Active, enabled graphics of this canvas's tree, in drawing order.
    std::vector<Graphic*> GraphicsInDrawOrder() const;

    // The current screen size in pixels (the device's).
    static Vector2 ScreenSize();
    // Active, enabled root canvases in drawing order.
    static std::vector<Canvas*> InDrawOrder(const World& world);

    void Inspect(Inspector& in) const override;

private:
    // Each canvas, copies included, gets the next number.
    struct Stamp {
        uint64_t value;
        Stamp();
        Stamp(const Stamp&);
        Stamp& operator=(const Stamp&) { return *this; }
    };
    Stamp stamp_;
};

} // namespace engine
