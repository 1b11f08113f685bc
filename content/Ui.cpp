// Widget helpers for the scene builders.
#include "content/Ui.h"

#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenAudit.h"
#include "engine/ui/Text.h"
#include "widgets/ButtonHandler.h"

namespace content::ui {

using engine::Entity;
using engine::Vector2;

engine::RectTransform* Place(Entity* e, Vector2 anchor, Vector2 position, Vector2 size) {
    auto* rt = e->GetComponent<engine::RectTransform>();
    if (!rt) rt = e->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

engine::RectTransform* Fill(Entity* e) {
    auto* rt = e->GetComponent<engine::RectTransform>();
    if (!rt) rt = e->AddComponent<engine::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    rt->anchoredPosition = {0, 0};
    return rt;
}

Entity* MakeCanvas(engine::World& w, const std::string& name) {
    Entity* canvas = w.CreateEntity(name);
    auto* c = canvas->AddComponent<engine::Canvas>();
    c->referenceResolution = {kCanvasWidth, kCanvasHeight};
    // Every screen is laid out for 1280 x 720; from 4:3 to 21:9 the whole of it fits, the spare room
    // going to the edges the widgets are anchored to.
    c->scaleMode = engine::Canvas::ScaleMode::Expand;
    canvas->AddComponent<engine::RectTransform>();
    return canvas;
}

Entity* Panel(engine::World& w, const std::string& name, Entity* parent, bool active, engine::Color tint) {
    Entity* e = w.CreateEntity(name, parent);
    Fill(e);
    e->AddComponent<engine::Image>()->color = tint;
    e->SetActive(active);
    return e;
}

Entity* Group(engine::World& w, const std::string& name, Entity* parent, bool active) {
    Entity* e = w.CreateEntity(name, parent);
    Fill(e);
    e->SetActive(active);
    return e;
}

Entity* Box(engine::World& w, const std::string& name, Entity* parent, bool active, Vector2 size,
            Vector2 position) {
    Entity* e = w.CreateEntity(name, parent);
    Place(e, {0.5f, 0.5f}, position, size);
    e->AddComponent<engine::Image>()->color = engine::Color(0.12f, 0.16f, 0.24f, 0.95f);
    e->SetActive(active);
    return e;
}

engine::Text* Label(engine::World& w, const std::string& name, Entity* parent, const std::string& value,
                    Vector2 anchor, Vector2 position, Vector2 size, int fontSize) {
    Entity* e = w.CreateEntity(name, parent);
    Place(e, anchor, position, size);
    auto* t = e->AddComponent<engine::Text>();
    t->text = value;
    t->fontSize = fontSize;
    t->alignment = engine::TextAnchor::MiddleCenter;
    return t;
}

engine::Image* Picture(engine::World& w, const std::string& name, Entity* parent, const std::string& sprite,
                       Vector2 anchor, Vector2 position, Vector2 size) {
    Entity* e = w.CreateEntity(name, parent);
    Place(e, anchor, position, size);
    auto* image = e->AddComponent<engine::Image>();
    image->sprite = sprite;
    return image;
}

engine::Button* Button(engine::World& w, const std::string& name, Entity* parent, const std::string& label,
                       Vector2 anchor, Vector2 position, Vector2 size) {
    Entity* e = w.CreateEntity(name, parent);
    Place(e, anchor, position, size);
    e->AddComponent<engine::Image>()->color = palette::kPrimary;
    auto* b = e->AddComponent<engine::Button>();
    Entity* text = w.CreateEntity("Label", e);
    Fill(text);
    auto* t = text->AddComponent<engine::Text>();
    t->text = label;
    t->color = palette::kInkOnLight; // white on amber is too faint to read
    t->fontSize = 28;
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    return b;
}

engine::Button* Toggle(engine::World& w, const std::string& name, Entity* parent, Vector2 anchor,
                       Vector2 position) {
    Entity* e = w.CreateEntity(name, parent);
    Place(e, anchor, position, {160, 60});
    auto* b = e->AddComponent<engine::Button>();
    Entity* on = w.CreateEntity("On", e);
    Fill(on);
    on->AddComponent<engine::Image>()->color = engine::Color(0.2f, 0.75f, 0.3f, 1);
    Entity* off = w.CreateEntity("Off", e);
    Fill(off);
    off->AddComponent<engine::Image>()->color = engine::Color(0.5f, 0.5f, 0.5f, 1);
    return b;
}

engine::Button* Choice(engine::World& w, const std::string& name, const std::string& label,
                       ButtonHandler* group, Vector2 position) {
    Entity* e = w.CreateEntity(name, group->entity());
    Place(e, {0.5f, 0.5f}, position, {180, 60});
    e->AddComponent<engine::Image>()->color = engine::Color(0.3f, 0.35f, 0.45f, 1);
    auto* b = e->AddComponent<engine::Button>();
    Entity* mark = w.CreateEntity("Mark", e);
    Fill(mark);
    mark->AddComponent<engine::Image>()->color = engine::Color(0.2f, 0.75f, 0.3f, 0.6f);
    mark->SetActive(false);
    Label(w, "Label", e, label, {0.5f, 0.5f}, {0, 0}, {180, 60}, 24)->raycastTarget = false;
    group->btns.push_back(b);
    // The mark follows the press at once, not only when the panel opens again.
    engine::Ref<ButtonHandler> owner = group;
    engine::Ref<Entity> self = e;
    b->onClick.AddListener([owner, self] {
        if (owner && self) owner->buttonPressed(self.Get());
    });
    return b;
}

namespace {

constexpr float kRingWidth = 5;
constexpr float kLampHeight = 6;

// A bar along one edge of its parent: stretched along that edge, `thickness` across it.
void EdgeBar(engine::World& w, const std::string& name, Entity* parent, engine::Color color,
             Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 size) {
    Entity* e = w.CreateEntity(name, parent);
    auto* rt = e->AddComponent<engine::RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = size;
    auto* image = e->AddComponent<engine::Image>();
    image->color = color;
    image->raycastTarget = false;
}

template <class Mark>
void MarkAll(Entity* root, const std::vector<std::string>& paths, const char* what) {
    for (const std::string& path : paths) {
        Entity* e = root->Find(path);
        if (!e) {
            engine::Log::Error("Content: no " + std::string(what) + " at '" + root->name + "/" + path + "'");
            continue;
        }
        if (!e->GetComponent<Mark>()) e->AddComponent<Mark>();
    }
}

} // namespace

Entity* Ring(engine::World& w, const std::string& name, Entity* parent, engine::Color color, float thickness,
             bool active) {
    Entity* ring = Group(w, name, parent, active);
    EdgeBar(w, "top", ring, color, {0, 1}, {1, 1}, {0.5f, 1}, {0, thickness});
    EdgeBar(w, "bottom", ring, color, {0, 0}, {1, 0}, {0.5f, 0}, {0, thickness});
    // The sides run between the top and bottom bars.
    EdgeBar(w, "left", ring, color, {0, 0}, {0, 1}, {0, 0.5f}, {thickness, -2 * thickness});
    EdgeBar(w, "right", ring, color, {1, 0}, {1, 1}, {1, 0.5f}, {thickness, -2 * thickness});
    return ring;
}

engine::Button* LampButton(engine::World& w, const std::string& name, Entity* parent,
                           const std::string& label, Vector2 anchor, Vector2 position, Vector2 size,
                           engine::Color face, const std::string& onName) {
    Entity* e = w.CreateEntity(name, parent);
    Place(e, anchor, position, size);
    e->AddComponent<engine::Image>()->color = face;
    auto* button = e->AddComponent<engine::Button>();

    Ring(w, "Hint", e, palette::kGold, kRingWidth, false);

    // The label keeps clear of the ring and of the lamp below it.
    Entity* icon = Group(w, "Icon", e);
    const float pad = kRingWidth + 3;
    const float lampSpace = kRingWidth + 4 + kLampHeight + 3;
    engine::Text* text = Label(w, "Label", icon, label, {0.5f, 0.5f}, {0, (lampSpace - pad) / 2},
                               {size.x - 2 * pad, size.y - pad - lampSpace}, 20);
    text->raycastTarget = false;

    Entity* on = Ring(w, onName, e, palette::kSuccess, kRingWidth, false);
    Entity* lamp = w.CreateEntity("lamp", on);
    Place(lamp, {0.5f, 0}, {0, kRingWidth + 4 + kLampHeight / 2}, {size.x * 0.5f, kLampHeight});
    auto* lit = lamp->AddComponent<engine::Image>();
    lit->color = palette::kSuccess;
    lit->raycastTarget = false;
    return button;
}

void MarkExits(Entity* root, const std::vector<std::string>& paths) {
    MarkAll<engine::ClosesPanel>(root, paths, "exit");
}

void MarkTransient(Entity* root, const std::vector<std::string>& paths) {
    MarkAll<engine::TransientPanel>(root, paths, "passing panel");
}

void MarkNotices(Entity* root, const std::vector<std::string>& paths) {
    MarkAll<engine::Notice>(root, paths, "notice");
}

} // namespace content::ui
