// PointerReach: what the window draws where, and whether a finger can press an element.
//
// The hit test and the screen audit both work from the graphics as drawn: every active canvas in
// drawing order, each graphic with its rectangle on the screen and the part of the screen it may
// show in (a scroll view shows its content only inside its viewport, as the window clips it).
#pragma once

#include "engine/Math.h"
#include "engine/ui/RectTransform.h"

#include <string>
#include <vector>

namespace engine {

class Entity;
class Graphic;
class World;

struct DrawnGraphic {
    Graphic* graphic = nullptr;
    Rect rect; // screen pixels, origin bottom-left
    Rect clip; // the screen, or the scroll viewports around it
    // The part of rect that shows.
    Rect Visible() const;
};

// Active, enabled graphics of every active root canvas, bottom first.
std::vector<DrawnGraphic> GraphicsAsDrawn(const World& world, Vector2 screenSize);

// The entity of the topmost raycastTarget graphic showing at a screen position, or nullptr.
Entity* RaycastAt(const World& world, Vector2 screenPosition, Vector2 screenSize);
// The same over a list made by GraphicsAsDrawn.
Entity* RaycastAt(const std::vector<DrawnGraphic>& drawn, Vector2 screenPosition);

// A finger goes down at an element's on-screen centre; it reaches the element when the topmost
// pointer target there is the element or one of its children.
struct PointerReach {
    enum class Result {
        Reached,
        Covered,   // something else is topmost there
        OffScreen, // the centre is outside the screen or its scroll view, or no canvas shows it
        ZeroSize,  // no width or no height
        Missed,    // nothing there catches the pointer
    };
    Result result = Result::Missed;
    Vector2 at{0, 0};          // the element's centre, screen pixels
    Entity* topmost = nullptr; // what the hit test finds there

    bool reached() const { return result == Result::Reached; }
    // Why a press of e would fail, in the runner's words ("PATH is covered by OTHER", "PATH is off
    // screen"); empty when it is reached.
    std::string Describe(const Entity* e) const;
    // One word for the audit: "covered", "off screen", "zero size", "no target"; empty when reached.
    const char* Reason() const;
};

PointerReach ReachOf(const World& world, const Entity* e, Vector2 screenSize);
PointerReach ReachOf(const std::vector<DrawnGraphic>& drawn, const Entity* e, Vector2 screenSize);

// True when e is `ancestor` or lies below it.
bool IsSelfOrDescendant(const Entity* e, const Entity* ancestor);

} // namespace engine
