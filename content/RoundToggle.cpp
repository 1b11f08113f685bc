// RoundToggle: the driving screens' round toggle, built from the kit's shapes.
#include "content/RoundToggle.h"

#include "content/Ui.h"

#include "engine/Entity.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace content {

namespace {

using engine::Entity;
using engine::Vector2;

// The face is opaque, so the icon reads the same over the brightest sky and the darkest road.
constexpr engine::Color kFace(0.082f, 0.137f, 0.227f, 1);
constexpr float kGlyph = 40;    // the icon inside the face
constexpr float kHintRing = 90; // the gold ring round the face, clear of its edge

engine::Image* RingOf(engine::World& w, const std::string& name, Entity* parent, engine::Color c,
                      float size) {
    engine::Image* ring = ui::Icon(w, name, parent, "ring", kCentre, {0, 0}, size, c);
    return ring;
}

// The toggle's face, its button and the look that dims it.
engine::Button* Face(engine::World& w, const std::string& name, Entity* parent, Vector2 anchor,
                     Vector2 position) {
    Entity* e = w.CreateEntity(name, parent);
    const float side = ui::palette::kIconButton;
    ui::Place(e, anchor, position, {side, side});
    auto* face = e->AddComponent<engine::Image>();
    face->sprite = "round";
    face->color = kFace;
    face->look = engine::ImageLook::Button;
    auto* button = e->AddComponent<engine::Button>();
    e->AddComponent<RoundToggleLook>()->button = button;
    return button;
}

engine::Image* Glyph(engine::World& w, Entity* look, const std::string& icon, engine::Color ink) {
    return ui::Icon(w, "Glyph", look, icon, kCentre, {0, 0}, kGlyph, ink);
}

// The icon in white; it dims while the button is switched off (the lit icon does not: a belt that is
// fastened for good stays plainly lit).
Entity* Plain(engine::World& w, const std::string& name, Entity* e, const std::string& icon) {
    Entity* look = ui::Group(w, name, e);
    engine::Image* g = Glyph(w, look, icon, ui::palette::kText);
    if (auto* dim = e->GetComponent<RoundToggleLook>()) dim->glyphs.emplace_back(g);
    return look;
}

// A green ring on the face's rim and the icon lit over its own: nothing but the icon lies on it.
Entity* Lit(engine::World& w, const std::string& name, Entity* e, const std::string& icon) {
    Entity* look = ui::Group(w, name, e, false);
    RingOf(w, "ring", look, ui::palette::kSuccess, ui::palette::kIconButton);
    Glyph(w, look, icon, ui::palette::kSuccess);
    return look;
}

} // namespace

void RoundToggleLook::LateUpdate() {
    const engine::Button* b = button.Get();
    const bool off = b && !b->IsInteractable();
    for (const engine::Ref<engine::Image>& g : glyphs)
        if (engine::Image* image = g.Get()) image->color.a = off ? kDimmed : 1.0f;
}

namespace ui {

engine::Button* RoundToggle(engine::World& w, const std::string& name, Entity* parent,
                            const std::string& icon, Vector2 anchor, Vector2 position,
                            const std::string& onName) {
    engine::Button* b = Face(w, name, parent, anchor, position);
    Entity* e = b->entity();
    RingOf(w, "Hint", e, palette::kGold, kHintRing)->entity()->SetActive(false);
    Plain(w, "Icon", e, icon);
    Lit(w, onName, e, icon);
    return b;
}

engine::Button* RoundSwitch(engine::World& w, const std::string& name, Entity* parent,
                            const std::string& icon, Vector2 anchor, Vector2 position) {
    engine::Button* b = Face(w, name, parent, anchor, position);
    Plain(w, "Off", b->entity(), icon);
    Lit(w, "On", b->entity(), icon);
    return b;
}

} // namespace ui

} // namespace content
