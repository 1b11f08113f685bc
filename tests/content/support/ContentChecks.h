// Checks the content tests share: every widget a controller holds is there and named after its field,
// and what an eye reads on the built screens (what a finger reaches is in Finger.h).
#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace contenttest {

inline const engine::Entity* EntityOf(const engine::Entity* e) {
    return e;
}
inline const engine::Entity* EntityOf(const engine::Component* c) {
    return c ? c->entity() : nullptr;
}

// Every named reference is set, and its widget is named after the field that holds it.
template <class R>
void ExpectHeld(const std::vector<std::pair<const char*, const R*>>& refs) {
    for (const auto& [name, ref] : refs) {
        EXPECT_TRUE(ref && *ref) << name << " is not held";
        if (ref && *ref) {
            EXPECT_EQ(EntityOf(ref->Get())->name, name) << "the widget is named after its field";
        }
    }
}

// ==== What an eye reads on the built screens ====

inline engine::Rect ScreenRectOf(const engine::Entity* e) {
    return engine::RectTransform::ScreenRectOf(e, engine::Canvas::ScreenSize());
}

inline bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.xMax() && a.xMax() > b.x && a.y < b.yMax() && a.yMax() > b.y;
}

// What the eye gets: every graphic that puts something on the screen (a text with letters, an image
// that is not see-through), in the order the canvases draw them.
inline std::vector<const engine::Graphic*> Drawn(const engine::World& world) {
    std::vector<const engine::Graphic*> out;
    for (const engine::Canvas* c : engine::Canvas::InDrawOrder(world))
        for (const engine::Graphic* g : c->GraphicsInDrawOrder()) {
            if (g->color.a <= 0.01f) continue;
            if (auto* t = dynamic_cast<const engine::Text*>(g);
                t && t->text.find_first_not_of(' ') == std::string::npos)
                continue;
            out.push_back(g);
        }
    return out;
}

// An icon that shows clean: nothing drawn after it lies over its box but the same icon lit over it
// or a ring whose hole holds the whole box (a toggle's lit ring, its hint).
inline testing::AssertionResult IconClear(const engine::World& world, const engine::Image* icon) {
    if (!icon || !icon->entity()->activeInHierarchy() || icon->color.a <= 0.01f)
        return testing::AssertionFailure() << "no icon shown";
    const engine::Rect box = ScreenRectOf(icon->entity());
    const std::vector<const engine::Graphic*> drawn = Drawn(world);
    const auto self = std::find(drawn.begin(), drawn.end(), icon);
    if (self == drawn.end()) return testing::AssertionFailure() << "the icon is not drawn";
    for (auto g = self + 1; g != drawn.end(); ++g) {
        const engine::Rect r = ScreenRectOf((*g)->entity());
        if (!Overlap(box, r)) continue;
        const auto* image = dynamic_cast<const engine::Image*>(*g);
        if (image && image->look == engine::ImageLook::Icon && image->sprite == icon->sprite) continue;
        if (image && image->look == engine::ImageLook::Icon && image->sprite == "ring") {
            // The ring glyph's hole: 0.85 of its half side.
            const float hole = 0.85f * std::min(r.width, r.height) / 2;
            const engine::Vector2 d = box.center() - r.center();
            const float reach = std::hypot(std::fabs(d.x) + box.width / 2, std::fabs(d.y) + box.height / 2);
            if (reach <= hole) continue;
        }
        return testing::AssertionFailure() << (*g)->entity()->Path() << " is drawn over it";
    }
    return testing::AssertionSuccess();
}

// The share of a width x height screen that the shown interface covers: the union of the rectangles
// of everything drawn (each graphic's whole box, clipped to the screen), counted pixel by pixel.
inline double CoveredShare(const engine::World& world, int width, int height) {
    std::vector<unsigned char> covered(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    const engine::Vector2 screen(static_cast<float>(width), static_cast<float>(height));
    for (const engine::Graphic* g : Drawn(world)) {
        const engine::Rect r = engine::RectTransform::ScreenRectOf(g->entity(), screen);
        const int x0 = std::max(0, static_cast<int>(std::floor(r.x)));
        const int y0 = std::max(0, static_cast<int>(std::floor(r.y)));
        const int x1 = std::min(width, static_cast<int>(std::ceil(r.xMax())));
        const int y1 = std::min(height, static_cast<int>(std::ceil(r.yMax())));
        for (int y = y0; y < y1; ++y)
            std::fill(covered.begin() + y * width + x0, covered.begin() + y * width + std::max(x0, x1), 1);
    }
    const auto count = std::count(covered.begin(), covered.end(), 1);
    return static_cast<double>(count) / static_cast<double>(covered.size());
}

// Whether a (nearly) opaque picture drawn after the widget covers the whole of it: then it is out of
// sight, as a locked card's sign under its cover is.
inline bool CoveredUp(const engine::World& world, const engine::Graphic* widget) {
    const engine::Rect box = ScreenRectOf(widget->entity());
    bool after = false;
    for (const engine::Graphic* g : Drawn(world)) {
        if (g == widget) {
            after = true;
            continue;
        }
        if (!after || dynamic_cast<const engine::Text*>(g) || g->color.a < 0.9f) continue;
        const engine::Rect r = ScreenRectOf(g->entity());
        if (r.x <= box.x && r.y <= box.y && r.xMax() >= box.xMax() && r.yMax() >= box.yMax()) return true;
    }
    return false;
}

// A text that reads clean: no other text shows through its box, and nothing is drawn over it. A text
// drawn earlier does not show through where a (nearly) opaque picture drawn after it covers it.
inline testing::AssertionResult ReadsClean(const engine::World& world, const engine::Text* text) {
    if (!text || !text->entity()->activeInHierarchy() || text->text.empty())
        return testing::AssertionFailure() << "no text shown";
    const engine::Rect box = ScreenRectOf(text->entity());
    const std::vector<const engine::Graphic*> drawn = Drawn(world);
    const auto self = std::find(drawn.begin(), drawn.end(), text);
    auto hidden = [&](std::vector<const engine::Graphic*>::const_iterator under, const engine::Rect& where) {
        for (auto g = under + 1; g != self; ++g)
            if (!dynamic_cast<const engine::Text*>(*g) && (*g)->color.a >= 0.9f) {
                const engine::Rect r = ScreenRectOf((*g)->entity());
                if (r.x <= where.x && r.y <= where.y && r.xMax() >= where.xMax() && r.yMax() >= where.yMax())
                    return true;
            }
        return false;
    };
    std::vector<std::string> faults;
    for (auto g = drawn.begin(); g != drawn.end(); ++g) {
        if (g == self) continue;
        const engine::Rect r = ScreenRectOf((*g)->entity());
        if (!Overlap(box, r)) continue;
        if (g > self) {
            faults.push_back((*g)->entity()->Path() + " is drawn over it");
            continue;
        }
        auto* other = dynamic_cast<const engine::Text*>(*g);
        const engine::Rect shared(std::max(box.x, r.x), std::max(box.y, r.y),
                                  std::min(box.xMax(), r.xMax()) - std::max(box.x, r.x),
                                  std::min(box.yMax(), r.yMax()) - std::max(box.y, r.y));
        if (other && !hidden(g, shared))
            faults.push_back("\"" + other->text + "\" (" + other->entity()->Path() +
                             ") shows through its box");
    }
    if (faults.empty()) return testing::AssertionSuccess();
    testing::AssertionResult r = testing::AssertionFailure();
    r << '"' << text->text << "\" (" << text->entity()->Path() << "):";
    for (const std::string& f : faults)
        r << "\n  " << f;
    return r;
}

// The colour behind a widget's centre: everything drawn before it there, blended in drawing order
// over a black screen.
inline engine::Color BackdropOf(const engine::World& world, const engine::Graphic* widget) {
    engine::Color c(0, 0, 0, 1);
    const engine::Vector2 at = ScreenRectOf(widget->entity()).center();
    for (const engine::Graphic* g : Drawn(world)) {
        if (g == widget) break;
        if (dynamic_cast<const engine::Text*>(g) || !ScreenRectOf(g->entity()).Contains(at)) continue;
        const float a = g->color.a;
        c = engine::Color(c.r + (g->color.r - c.r) * a, c.g + (g->color.g - c.g) * a,
                          c.b + (g->color.b - c.b) * a, 1);
    }
    return c;
}

// The contrast ratio of two colours as screens show them (sRGB), from 1 to 21.
inline float Contrast(engine::Color a, engine::Color b) {
    auto lum = [](engine::Color c) {
        auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
    };
    const float la = lum(a), lb = lum(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

} // namespace contenttest
