// Canvas: scaling to the screen and the drawing order of canvases and their graphics.
#include "engine/ui/Canvas.h"

#include "engine/Device.h"
#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Works out how a canvas scales to the screen and in which order canvases and their graphics are
// drawn. Later items in both lists lie on top, so hit testing walks them backwards. Stamps number
// canvases from this counter, and a copied stamp takes a new number instead of its source's.
uint64_t nextCanvasStamp = 1;

// Parents come before their children, so children draw over them. An inactive entity cuts off its
// whole subtree.
void CollectGraphics(const Entity* e, std::vector<Graphic*>& out) {
    if (!e->activeInHierarchy()) return;
    for (Graphic* g : e->GetComponents<Graphic>())
        if (g->isActiveAndEnabled()) out.push_back(g);
    for (const Entity* c : e->Children())
        CollectGraphics(c, out);
}

} // namespace

Canvas::Stamp::Stamp() : value(nextCanvasStamp++) {}
Canvas::Stamp::Stamp(const Stamp&) : value(nextCanvasStamp++) {}

float Canvas::ScaleFactor(Vector2 screen) const {
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return 1.0f;
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float w = screen.x / referenceResolution.x, h = screen.y / referenceResolution.y;
    if (scaleMode == ScaleMode::Expand) return std::min(w, h);
    // Exact where it can be, so a 16:9 screen lays out on whole pixels.
    if (w == h || match == 0) return w;
    if (match == 1) return h;
    const float logW = std::log2(w), logH = std::log2(h);
    return std::exp2(logW + (logH - logW) * match);
}

// A 1600x600 screen at scale 2 is 800x300 canvas units.
Vector2 Canvas::CanvasSize(Vector2 screen) const {
    return screen / ScaleFactor(screen);
}

bool Canvas::isRootCanvas() const {
    for (const Entity* e = entity()->Parent(); e; e = e->Parent())
        if (e->GetComponent<Canvas>()) return false;
    return true;
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
    std::vector<Graphic*> out;
    CollectGraphics(entity(), out);
    return out;
}

Vector2 Canvas::ScreenSize() {
    return {static_cast<float>(Device::screenWidth()), static_cast<float>(Device::screenHeight())};
}

std::vector<Canvas*> Canvas::InDrawOrder(const World& world) {
    std::vector<Canvas*> out;
    // From the world's list of canvases, not a walk over the scene: every hit test asks (each click
    // and drag, the screen audit). The sort below puts them in draw order whatever order they come in.
    for (Canvas* c : world.ObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->creationIndex() < b->creationIndex();
    });
    return out;
}

void Canvas::Inspect(Inspector& in) const {
    in.Field("sortingOrder", sortingOrder);
    in.Field("referenceResolution", std::vector<float>{referenceResolution.x, referenceResolution.y});
    in.Field("scaleMode", scaleMode == ScaleMode::Expand ? "Expand" : "MatchWidthOrHeight");
    in.Field("matchWidthOrHeight", matchWidthOrHeight);
}

} // namespace engine
