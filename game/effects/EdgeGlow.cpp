// EdgeGlow: the strips along the four edges and their colour.
#include "effects/EdgeGlow.h"

#include "engine/Entity.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

void EdgeGlow::Awake() {
    engine::Image* image = GetComponent<engine::Image>();
    if (!image) return;
    source_ = image;
    // The colour stays where the game puts it; only the strips draw it.
    image->SetEnabled(false);
    struct Edge {
        const char* name;
        engine::Vector2 min, max, pivot;
        bool across; // a band across the screen (top, bottom), else up its side
    };
    const Edge edges[] = {{"Top", {0, 1}, {1, 1}, {0.5f, 1}, true},
                          {"Bottom", {0, 0}, {1, 0}, {0.5f, 0}, true},
                          {"Left", {0, 0}, {0, 1}, {0, 0.5f}, false},
                          {"Right", {1, 0}, {1, 1}, {1, 0.5f}, false}};
    for (int layer = 0; layer < 2; ++layer) {
        const float band = layer == 0 ? width : softWidth;
        for (const Edge& e : edges) {
            engine::Entity* strip =
                world().CreateEntity(std::string(layer == 0 ? "Edge" : "Glow") + e.name, entity());
            auto* rt = strip->AddComponent<engine::RectTransform>();
            rt->anchorMin = e.min;
            rt->anchorMax = e.max;
            rt->pivot = e.pivot;
            rt->anchoredPosition = {0, 0};
            rt->sizeDelta = e.across ? engine::Vector2(0, band) : engine::Vector2(band, 0);
            auto* img = strip->AddComponent<engine::Image>();
            img->raycastTarget = false;
            strips_.emplace_back(img);
            shares_.push_back(layer == 0 ? 1.0f : softShare);
        }
    }
    Show();
}

void EdgeGlow::LateUpdate() {
    Show();
}

void EdgeGlow::Show() {
    const engine::Image* image = source_.Get();
    if (!image) return;
    // A strong, readable edge whatever opacity the colour was given for a full-screen wash.
    engine::Color c = image->color;
    c.a = c.a > 0 ? std::max(c.a, 0.85f) : 0.0f;
    for (size_t i = 0; i < strips_.size(); ++i)
        if (engine::Image* s = strips_[i].Get()) {
            engine::Color k = c;
            k.a *= shares_[i];
            s->color = k;
        }
}
