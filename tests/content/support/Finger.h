// A finger on the built screens: what it would touch at a widget's centre, a tap or a drag there, and
// which of two widgets is drawn on top.
#pragma once

#include "engine/Entity.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace contenttest {

inline engine::Vector2 CentreOf(const engine::Entity* e) {
    return engine::RectTransform::ScreenRectOf(e, engine::Canvas::ScreenSize()).center();
}

// Whether a finger at the widget's centre touches it (or one of its children): nothing covers it
// there and it is on the screen.
inline testing::AssertionResult Reachable(engine::World& world, const engine::Entity* e) {
    if (!e) return testing::AssertionFailure() << "no widget";
    if (!e->activeInHierarchy()) return testing::AssertionFailure() << e->Path() << " is not shown";
    const engine::Rect r = engine::RectTransform::ScreenRectOf(e, engine::Canvas::ScreenSize());
    const engine::Vector2 screen = engine::Canvas::ScreenSize();
    if (r.width <= 0 || r.height <= 0 || r.xMax() <= 0 || r.yMax() <= 0 || r.x >= screen.x || r.y >= screen.y)
        return testing::AssertionFailure() << e->Path() << " is off screen";
    const engine::Entity* hit = world.GetOrAddSystem<engine::EventSystem>().RaycastAt(r.center());
    if (hit != e && !(hit && hit->IsChildOf(e)))
        return testing::AssertionFailure()
               << e->Path() << " is covered by " << (hit ? hit->Path() : "nothing");
    return testing::AssertionSuccess();
}

// A finger's tap at the widget's centre, through the event system's hit test; one frame runs.
inline void Tap(testsupport::SceneHarness& h, engine::Entity* e) {
    ASSERT_TRUE(Reachable(h.world(), e));
    auto& events = h.world().GetOrAddSystem<engine::EventSystem>();
    const engine::Vector2 at = CentreOf(e);
    events.QueuePointerDown(at, 0);
    events.QueuePointerUp(at, 0);
    h.Frames(1);
}

// A finger put down at the widget's centre and moved by `by` screen pixels (y up) in a few steps, then
// lifted.
inline void Drag(testsupport::SceneHarness& h, engine::Entity* e, engine::Vector2 by) {
    ASSERT_TRUE(Reachable(h.world(), e));
    auto& events = h.world().GetOrAddSystem<engine::EventSystem>();
    const engine::Vector2 from = CentreOf(e);
    events.QueuePointerDown(from, 0);
    h.Frames(1);
    constexpr int kSteps = 5;
    for (int i = 1; i <= kSteps; ++i) {
        events.QueuePointerMove(from + by * (static_cast<float>(i) / kSteps), 0);
        h.Frames(1);
    }
    events.QueuePointerUp(from + by, 0);
    h.Frames(1);
}

inline void Escape(testsupport::SceneHarness& h) {
    h.Key("escape", true);
    h.Key("escape", false);
}

// The shown graphics of every canvas, in the order they are drawn.
inline std::vector<const engine::Graphic*> DrawOrder(const engine::World& world) {
    std::vector<const engine::Graphic*> out;
    for (const engine::Canvas* c : engine::Canvas::InDrawOrder(world))
        for (const engine::Graphic* g : c->GraphicsInDrawOrder())
            out.push_back(g);
    return out;
}

// Whether everything of `top` that is drawn comes after everything of `under`.
inline testing::AssertionResult DrawnAbove(const engine::World& world, const engine::Entity* top,
                                           const engine::Entity* under) {
    if (!top || !under) return testing::AssertionFailure() << "no widget";
    const auto order = DrawOrder(world);
    int firstTop = -1, lastUnder = -1;
    for (int i = 0; i < static_cast<int>(order.size()); ++i) {
        const engine::Entity* e = order[static_cast<size_t>(i)]->entity();
        if (firstTop < 0 && (e == top || e->IsChildOf(top))) firstTop = i;
        if (e == under || e->IsChildOf(under)) lastUnder = i;
    }
    if (firstTop < 0) return testing::AssertionFailure() << top->Path() << " draws nothing";
    if (lastUnder > firstTop)
        return testing::AssertionFailure()
               << order[static_cast<size_t>(lastUnder)]->entity()->Path() << " is drawn over " << top->Path();
    return testing::AssertionSuccess();
}

// Everything drawn over a panel that is not part of it, on its own canvas.
inline std::vector<std::string> DrawnOver(const engine::World& world, const engine::Entity* panel) {
    std::vector<std::string> out;
    if (!panel) return {"<no panel>"};
    bool after = false;
    for (const engine::Graphic* g : DrawOrder(world)) {
        const engine::Entity* e = g->entity();
        if (e == panel || e->IsChildOf(panel)) {
            after = true;
            continue;
        }
        if (after && engine::RectTransform::LayoutCanvasOf(e) == engine::RectTransform::LayoutCanvasOf(panel))
            out.push_back(e->Path());
    }
    return out;
}

} // namespace contenttest
