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
#include "engine/ui/WidgetLook.h"
#include "widgets/ButtonHandler.h"

#include <algorithm>
#include <cctype>

namespace content::ui {

using engine::Entity;
using engine::Vector2;

// Reuses a RectTransform that is already there, so a widget can be laid out again: IconButton does
// this to a label that Button had stretched with Fill. Both anchors are the same point, so
// sizeDelta is the widget's real size. With the pivot in the middle, `position` runs from the
// anchor point to the widget's centre: a widget 60 high, placed at y 34 from its parent's bottom
// edge, spans 4 to 64.
engine::RectTransform* Place(Entity* e, Vector2 anchor, Vector2 position, Vector2 size) {
    auto* rt = e->GetComponent<engine::RectTransform>();
    if (!rt) rt = e->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

// With the anchors on opposite corners, sizeDelta is a difference from the parent's size, so zero
// follows the parent whatever its size. The pivot is left as it was; a later Place overwrites
// everything set here.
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

// Matches the whole label, ignoring case: "PLAY" is Primary, but "Play again" matches no entry and
// falls through to Secondary, as does an empty label.
ButtonKind KindOfLabel(const std::string& label) {
    std::string l;
    // Each byte goes through unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII text.
    for (char c : label)
        l.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    // Entries in both lists must be lower case, since they are compared with the lowered label;
    // one with a capital would never match.
    const char* const primary[] = {"play",  "claim", "ok",        "continue", "next", "spin",
                                   "start", "yes",   "get 1,000", "accept",   "buy"};
    const char* const danger[] = {"close", "exit", "no", "no, thanks", "quit", "cancel"};
    for (const char* p : primary)
        if (l == p) return ButtonKind::Primary;
    for (const char* d : danger)
        if (l == d) return ButtonKind::Danger;
    return ButtonKind::Secondary;
}

// Recolours only what is already there: a button without an Image, or without a "Label" child
// holding a Text, just skips that part. It can be called again to change the kind, but the parts
// must exist first, which is why Button calls it last. `button` must not be null.
engine::Button* Style(engine::Button* button, ButtonKind kind) {
    const engine::Color face = kind == ButtonKind::Primary   ? palette::kPrimary
                               : kind == ButtonKind::Danger  ? palette::kDanger
                               : kind == ButtonKind::Success ? palette::kSuccess
                                                             : palette::kSecondaryFace;
    Entity* e = button->entity();
    if (auto* image = e->GetComponent<engine::Image>()) image->color = face;
    if (Entity* label = e->Find("Label"))
        if (auto* t = label->GetComponent<engine::Text>()) t->color = engine::InkOn(face);
    return button;
}

// The panel is complete even when it starts inactive, so its contents can be built under it
// straight away.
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
    auto* image = e->AddComponent<engine::Image>();
    image->color = palette::kPanel;
    image->look = engine::ImageLook::Panel;
    e->SetActive(active);
    return e;
}

// Box gives it the panel look and colour; only the alpha of this one image is then raised to 1, so
// the palette and other boxes are untouched.
Entity* Card(engine::World& w, const std::string& name, Entity* parent, Vector2 size, Vector2 position) {
    Entity* e = Box(w, name, parent, true, size, position);
    e->GetComponent<engine::Image>()->color.a = 1;
    return e;
}

// The text colour and raycastTarget keep the component's defaults. Callers that lay a label over a
// control switch raycastTarget off through the returned pointer, so that the words do not take the
// press.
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

engine::Image* Icon(engine::World& w, const std::string& name, Entity* parent, const std::string& sprite,
                    Vector2 anchor, Vector2 position, float size, engine::Color ink) {
    engine::Image* image = Picture(w, name, parent, sprite, anchor, position, {size, size});
    image->look = engine::ImageLook::Icon;
    image->color = ink;
    image->raycastTarget = false;
    return image;
}

// The child must be called "Label": Style and IconButton look it up by that name. The kind read
// from the label is only a starting colour, and a caller can override it with Style afterwards.
engine::Button* Button(engine::World& w, const std::string& name, Entity* parent, const std::string& label,
                       Vector2 anchor, Vector2 position, Vector2 size) {
    Entity* e = w.CreateEntity(name, parent);
    Place(e, anchor, position, size);
    e->AddComponent<engine::Image>();
    auto* b = e->AddComponent<engine::Button>();
    Entity* text = w.CreateEntity("Label", e);
    Fill(text);
    auto* t = text->AddComponent<engine::Text>();
    t->text = label;
    t->fontSize = palette::kButtonText;
    t->alignment = engine::TextAnchor::MiddleCenter;
    // The text covers the whole button, so it must let the pointer through to the face.
    t->raycastTarget = false;
    return Style(b, KindOfLabel(label));
}

engine::Button* IconButton(engine::World& w, const std::string& name, Entity* parent,
                           const std::string& sprite, Vector2 anchor, Vector2 position, Vector2 size,
                           const std::string& word) {
    engine::Button* b = Button(w, name, parent, word, anchor, position, size);
    // Button coloured the face by its word, so "Play" would be amber here; this puts every icon
    // button on the secondary face. It also sets the label's ink, which the icon copies below.
    Style(b, ButtonKind::Secondary);
    // Without a word the sprite goes on the button's own image and no "Icon" child is made. The
    // "Label" child stays, with empty text.
    if (word.empty()) {
        b->entity()->GetComponent<engine::Image>()->sprite = sprite;
        return b;
    }
    auto* label = b->entity()->Find("Label")->GetComponent<engine::Text>();
    // A card's word is body text; a small control's word is small.
    const bool card = size.y >= 120;
    label->fontSize = card ? palette::kBody : palette::kSmall;
    const float wordHeight = card ? 34 : 26;
    // Moves the label from the full stretch Button gave it to a strip 4 above the bottom edge: a
    // word 26 high is centred at 17 and spans 4 to 30.
    Place(label->entity(), {0.5f, 0}, {0, wordHeight / 2 + 4}, {size.x - 8, wordHeight});
    // The icon takes 62% of the smaller of the width and the height left above the word. On a 100
    // x 100 button that is min(100, 74) * 0.62, about 46. Raising it by half the word's height,
    // 13, centres it in the space from 26 to 100.
    const float side = std::min(size.x, size.y - wordHeight) * 0.62f;
    Icon(w, "Icon", b->entity(), sprite, {0.5f, 0.5f}, {0, wordHeight / 2}, side, label->color);
    return b;
}

Entity* CoinPill(engine::World& w, const std::string& name, Entity* parent, Vector2 anchor, Vector2 position,
                 Vector2 size) {
    Entity* e = w.CreateEntity(name, parent);
    Place(e, anchor, position, size);
    auto* pill = e->AddComponent<engine::Image>();
    pill->color = palette::kPanel;
    pill->look = engine::ImageLook::Pill;
    pill->raycastTarget = false;
    // Leaves 8 above and below the coin, and the same at its left: a pill 56 high gets a coin of
    // 40 whose centre is 28 from the left end.
    const float coin = size.y - 16;
    Icon(w, "coin", e, "coin", {0, 0.5f}, {8 + coin / 2, 0}, coin);
    return e;
}

// The parent has no image of its own; the two looks are the children's. Neither is hidden here, so
// choosing which one shows is left to the caller. "On" must be created before "Off" to keep their
// child indexes.
engine::Button* Toggle(engine::World& w, const std::string& name, Entity* parent, Vector2 anchor,
                       Vector2 position) {
    Entity* e = w.CreateEntity(name, parent);
    Place(e, anchor, position, {160, 60});
    auto* b = e->AddComponent<engine::Button>();
    Entity* on = w.CreateEntity("On", e);
    Fill(on);
    // On: green with a tick; off: the rim's blue-grey with a cross. Both rounded like the kit.
    auto* onFace = on->AddComponent<engine::Image>();
    onFace->color = palette::kSuccess;
    onFace->sprite = "face_check";
    Entity* off = w.CreateEntity("Off", e);
    Fill(off);
    auto* offFace = off->AddComponent<engine::Image>();
    offFace->color = palette::kPanelRim;
    offFace->sprite = "face_close";
    return b;
}

// Builds the choice under the group's entity and registers it there, so `group` must not be null.
// The order of calls is the order in btns. "Mark" is created before "Label" to stay child 0.
engine::Button* Choice(engine::World& w, const std::string& name, const std::string& label,
                       ButtonHandler* group, Vector2 position) {
    Entity* e = w.CreateEntity(name, group->entity());
    Place(e, {0.5f, 0.5f}, position, {180, 60});
    e->AddComponent<engine::Image>()->color = palette::kPanelRim;
    auto* b = e->AddComponent<engine::Button>();
    Entity* mark = w.CreateEntity("Mark", e);
    Fill(mark);
    auto* chosen = mark->AddComponent<engine::Image>();
    // The success green at 0.6 alpha, so the choice's own face still shows through the mark.
    chosen->color = engine::Color(palette::kSuccess.r, palette::kSuccess.g, palette::kSuccess.b, 0.6f);
    chosen->sprite = "face"; // rounded, over the rounded choice
    mark->SetActive(false);
    Label(w, "Label", e, label, {0.5f, 0.5f}, {0, 0}, {180, 60}, 24)->raycastTarget = false;
    group->btns.push_back(b);
    // The mark follows the press at once, not only when the panel opens again.
    engine::Ref<ButtonHandler> owner = group;
    // The listener holds Refs and tests both when pressed, so a press does nothing once the group
    // or the choice is gone. It hands over the choice's entity, not its index.
    engine::Ref<Entity> self = e;
    b->onClick.AddListener([owner, self] {
        if (owner && self) owner->buttonPressed(self.Get());
    });
    return b;
}

namespace {

// Shared by both rings of LampButton and by the sums that keep its label clear of them, so
// changing it moves the label too.
constexpr float kRingWidth = 5;
constexpr float kLampHeight = 6;

// A bar along one edge of its parent: stretched along that edge, `thickness` across it.
void EdgeBar(engine::World& w, const std::string& name, Entity* parent, engine::Color color,
             Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 size) {
    Entity* e = w.CreateEntity(name, parent);
    auto* rt = e->AddComponent<engine::RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    // A pivot on the same edge as the anchors makes the bar grow inwards and stay within the
    // parent.
    rt->pivot = pivot;
    rt->anchoredPosition = {0, 0};
    // Along the stretched direction this is added to the parent's length: 0 is full length and a
    // negative value shortens the bar.
    rt->sizeDelta = size;
    auto* image = e->AddComponent<engine::Image>();
    image->color = color;
    image->raycastTarget = false;
}

// Adds the component `Mark` to the entity at each path. A missing path is logged and skipped, so
// the remaining paths are still marked. A repeated path or a second call adds nothing, and `what`
// only words the error.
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
    // On a parent 60 high with thickness 5, each side is 60 - 10 = 50 long and centred, so the
    // corners are not drawn twice, which would show with a translucent colour.
    EdgeBar(w, "right", ring, color, {1, 0}, {1, 1}, {1, 0.5f}, {thickness, -2 * thickness});
    return ring;
}

engine::Button* LampButton(engine::World& w, const std::string& name, Entity* parent,
                           const std::string& label, Vector2 anchor, Vector2 position, Vector2 size,
                           engine::Color face, const std::string& onName, const std::string& iconSprite) {
    Entity* e = w.CreateEntity(name, parent);
    Place(e, anchor, position, size);
    e->AddComponent<engine::Image>()->color = face;
    auto* button = e->AddComponent<engine::Button>();

    // Created first, and hidden, because child 0 must be the hint; "Icon" and the lit ring follow
    // in index order.
    Ring(w, "Hint", e, palette::kGold, kRingWidth, false);

    // The label keeps clear of the ring and of the lamp below it.
    Entity* icon = Group(w, "Icon", e);
    // The space kept at the top is 5 + 3 = 8, and at the bottom 5 + 4 + 6 + 3 = 18 for ring, gap,
    // lamp and gap. On a button 100 high that leaves inner = 74, and middle = 5 lifts its centre,
    // so the contents span 18 to 92.
    const float pad = kRingWidth + 3;
    const float lampSpace = kRingWidth + 4 + kLampHeight + 3;
    const float inner = size.y - pad - lampSpace;
    const float middle = (lampSpace - pad) / 2;
    if (iconSprite.empty()) {
        engine::Text* text =
            Label(w, "Label", icon, label, {0.5f, 0.5f}, {0, middle}, {size.x - 2 * pad, inner}, 20);
        text->raycastTarget = false;
    } else {
        // The icon over a small word; alone in the middle when there is no word.
        const float word = label.empty() ? 0 : static_cast<float>(palette::kSmall) + 4;
        // The inner space is split: the word takes the bottom `word` units, the icon the rest,
        // each centred in its own part. With inner 74 and word 20, the icon's part is 54 high and
        // ends where the word begins. With no word the icon gets it all, and "Label" still exists
        // with zero height.
        const float side = std::min(inner - word, size.x - 2 * pad);
        Icon(w, "Glyph", icon, iconSprite, {0.5f, 0.5f}, {0, middle + word / 2}, side, engine::InkOn(face));
        engine::Text* text = Label(w, "Label", icon, label, {0.5f, 0.5f}, {0, middle - (inner - word) / 2},
                                   {size.x - 2 * pad, word}, palette::kSmall);
        text->raycastTarget = false;
        text->color = engine::InkOn(face);
    }

    // The lamp is a child of this ring, so switching the one entity shows or hides both.
    Entity* on = Ring(w, onName, e, palette::kSuccess, kRingWidth, false);
    Entity* lamp = w.CreateEntity("lamp", on);
    // The lamp's centre is 5 + 4 + 3 = 12 above the bottom edge, so it spans 9 to 15, between the
    // ring and the label's space at 18.
    Place(lamp, {0.5f, 0}, {0, kRingWidth + 4 + kLampHeight / 2}, {size.x * 0.5f, kLampHeight});
    auto* lit = lamp->AddComponent<engine::Image>();
    lit->color = palette::kSuccess;
    lit->raycastTarget = false;
    return button;
}

// The three markers differ only in the component they add and the noun in the error. Each looks
// only for its own component, so one widget can carry several marks.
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
