// PointerReach: the canvases' graphics as drawn, the hit test over them, and a finger's reach.
#include "engine/ui/PointerReach.h"

#include "engine/Entity.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>

namespace engine {
namespace {

// Works out which graphics show on screen, which of them a pointer hits, and whether a press at an
// entity's centre would land on that entity. GraphicsAsDrawn walks the canvases into one
// bottom-to-top list, each entry with the clip its scroll views leave it, and RaycastAt reads that
// list from the end. ReachOf rules out an entity with no size or off the screen before it asks
// RaycastAt what lies on top. The list is a snapshot, so it must be built for the same world state
// and screen size as the query.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that do not meet give a size of zero, not a negative one: x spans 0 to 10 and 20
    // to 30 give x0 = 20, x1 = 10 and a width of 0.
    return Rect(x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f));
}

// The part of the screen a child of e may show in: a scroll view clips its content to its viewport.
Rect ClipForChildren(const Entity* e, const Rect& clip, Vector2 screen) {
    const auto* scroll = e->GetComponent<ScrollRect>();
    // A scroll view that is switched off clips nothing.
    if (!scroll || !scroll->isActiveAndEnabled()) return clip;
    const RectTransform* vp = scroll->viewport.Get();
    // Without a viewport of its own, the scroll view's own rectangle does the clipping.
    const Entity* view = vp ? vp->entity() : e;
    return Intersect(clip, RectTransform::ScreenRectOf(view, screen));
}

// An entity's own graphics go in before its children's, and siblings in order, which makes list
// order drawing order. The clip passed in comes from the ancestors; a scroll view on e narrows it
// for the children only.
void Collect(const Entity* e, const Rect& clip, Vector2 screen, std::vector<DrawnGraphic>& out) {
    if (!e->activeInHierarchy()) return;
    for (Graphic* g : e->GetComponents<Graphic>())
        if (g->isActiveAndEnabled()) out.push_back({g, g->ScreenRect(screen), clip});
    const Rect inner = ClipForChildren(e, clip, screen);
    // Nothing below an empty clip can show, so the whole subtree is left out of the list and can
    // neither be hit nor cover anything.
    if (inner.width <= 0 || inner.height <= 0) return;
    for (const Entity* c : e->Children())
        Collect(c, inner, screen, out);
}

// The clip that applies to e itself: every scroll view above it.
Rect ClipOf(const Entity* e, Vector2 screen) {
    // Starts at the parent, as a scroll view on e does not clip e itself; this must agree with
    // Collect. The chain is gathered upwards and then applied from the root down.
    std::vector<const Entity*> chain;
    for (const Entity* x = e->Parent(); x; x = x->Parent())
        chain.push_back(x);
    Rect clip(0, 0, screen.x, screen.y);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        clip = ClipForChildren(*it, clip, screen);
    return clip;
}

bool Shown(const Canvas* canvas, const World& world) {
    if (!canvas) return false;
    const std::vector<Canvas*> canvases = Canvas::InDrawOrder(world);
    return std::find(canvases.begin(), canvases.end(), canvas) != canvases.end();
}

} // namespace

Rect DrawnGraphic::Visible() const {
    return Intersect(rect, clip);
}

std::vector<DrawnGraphic> GraphicsAsDrawn(const World& world, Vector2 screen) {
    std::vector<DrawnGraphic> out;
    const Rect full(0, 0, screen.x, screen.y);
    for (const Canvas* c : Canvas::InDrawOrder(world))
        Collect(c->entity(), full, screen, out);
    return out;
}

Entity* RaycastAt(const std::vector<DrawnGraphic>& drawn, Vector2 p) {
    // Goes from the last drawn to the first, so the first match is the topmost. Graphics that are
    // no raycast target let the pointer through to what lies under them.
    for (auto d = drawn.rbegin(); d != drawn.rend(); ++d)
        if (d->graphic->raycastTarget && d->rect.Contains(p) && d->clip.Contains(p))
            return d->graphic->entity();
    return nullptr;
}

// Walks all canvases on each call; for several points, build the list once and use the other
// overload.
Entity* RaycastAt(const World& world, Vector2 p, Vector2 screen) {
    return RaycastAt(GraphicsAsDrawn(world, screen), p);
}

// An entity counts as its own descendant, and a null e gives false for a real ancestor.
bool IsSelfOrDescendant(const Entity* e, const Entity* ancestor) {
    for (const Entity* x = e; x; x = x->Parent())
        if (x == ancestor) return true;
    return false;
}

PointerReach ReachOf(const std::vector<DrawnGraphic>& drawn, const Entity* e, Vector2 screen) {
    PointerReach r;
    if (!e) return r;
    const Rect rect = RectTransform::ScreenRectOf(e, screen);
    r.at = rect.center();
    // Written as a negated comparison so that a NaN size also counts as zero size.
    if (!(rect.width > 0) || !(rect.height > 0)) {
        r.result = PointerReach::Result::ZeroSize;
        return r;
    }
    const Rect screenRect(0, 0, screen.x, screen.y);
    const Canvas* canvas = RectTransform::LayoutCanvasOf(e);
    if (!e->activeInHierarchy() || !canvas || !Shown(canvas, e->world()) || !screenRect.Contains(r.at) ||
        !ClipOf(e, screen).Contains(r.at)) {
        r.result = PointerReach::Result::OffScreen;
        return r;
    }
    r.topmost = RaycastAt(drawn, r.at);
    // A hit on a child counts as reaching e, so a label drawn over its own button does not cover
    // it.
    r.result = !r.topmost                         ? PointerReach::Result::Missed
               : IsSelfOrDescendant(r.topmost, e) ? PointerReach::Result::Reached
                                                  : PointerReach::Result::Covered;
    return r;
}

PointerReach ReachOf(const World& world, const Entity* e, Vector2 screen) {
    return ReachOf(GraphicsAsDrawn(world, screen), e, screen);
}

// Zero size is worded as off screen here; Reason keeps the two apart. Both return an empty string
// when the entity is reached.
std::string PointerReach::Describe(const Entity* e) const {
    const std::string path = e ? e->Path() : "nothing";
    switch (result) {
    case Result::Reached:
        return "";
    case Result::Covered:
        return path + " is covered by " + (topmost ? topmost->Path() : "nothing");
    case Result::OffScreen:
    case Result::ZeroSize:
        return path + " is off screen";
    case Result::Missed:
        return path + " catches no pointer";
    }
    return "";
}

const char* PointerReach::Reason() const {
    switch (result) {
    case Result::Reached:
        return "";
    case Result::Covered:
        return "covered";
    case Result::OffScreen:
        return "off screen";
    case Result::ZeroSize:
        return "zero size";
    case Result::Missed:
        return "no target";
    }
    return "";
}

} // namespace engine
