// ScreenAudit: reach, text fit, overlap, contrast, traps and hidden notices, from the UI model.
//
// Sections: geometry · the screen's layers · the checks · contrast.
#include "engine/ui/ScreenAudit.h"

#include "engine/Entity.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/PointerReach.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace engine {
namespace {

// ----------------------------------------------------------------------------------------------
// Geometry
// ----------------------------------------------------------------------------------------------

// Half a pixel either way: layouts on whole units land on fractions of pixels.
constexpr float kSlack = 0.5f;
// An overlap of texts smaller than this in either direction is two letters touching, not a fault.
constexpr float kMinOverlap = 2.0f;
// How opaque something must be to hide what is drawn under it, and to hide a text so that no
// trace of it shows through a text drawn over it.
constexpr float kHidingAlpha = 0.5f;
constexpr float kTextHidingAlpha = 0.9f;
constexpr float kMinContrast = 4.5f;

Rect AuditIntersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect(x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f));
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.xMin() >= outer.xMin() - kSlack && inner.yMin() >= outer.yMin() - kSlack &&
           inner.xMax() <= outer.xMax() + kSlack && inner.yMax() <= outer.yMax() + kSlack;
}

// Contains, with the closed maximum edge a drawn rectangle has.
bool Holds(const Rect& r, Vector2 p) {
    return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

nlohmann::ordered_json Size(const Rect& r) {
    auto tenth = [](float v) { return std::round(static_cast<double>(v) * 10) / 10; };
    return {tenth(r.width), tenth(r.height)};
}

std::string Hex(const Color& c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

// ----------------------------------------------------------------------------------------------
// The screen's layers
// ----------------------------------------------------------------------------------------------

// An entity the player can press or drag: an active, enabled component of its own takes presses,
// clicks or drags, and no selectable on it is switched off.
bool IsControl(const Entity* e) {
    if (!e->activeInHierarchy()) return false;
    bool handles = false;
    for (const auto& c : e->Components()) {
        if (c->IsDestroyMarked() || !c->isActiveAndEnabled()) continue;
        if (!(PointerHandlers::MaskOf(*c) & (kPointerDown | kPointerUp | kPointerClick | kPointerAnyDrag)))
            continue;
        if (const auto* s = dynamic_cast<const Selectable*>(c.get()); s && !s->interactable) return false;
        handles = true;
    }
    return handles;
}

template <class T>
bool Has(const Entity* e) {
    const T* c = e->GetComponent<T>();
    return c && c->isActiveAndEnabled();
}

struct Screen {
    Vector2 size;
    std::vector<DrawnGraphic> drawn;
    std::map<const Entity*, int> topIndex; // each entity's topmost graphic in drawing order
    std::vector<const Entity*> controls;   // in drawing order of their topmost graphic
    // Full-screen pointer catchers, bottom first; panels are those with controls under them.
    std::vector<int> fullScreen;
    int top = -1; // the topmost full-screen catcher
    bool topIsPanel = false;
    uint64_t sceneBuiltOrder = 0;

    const Entity* EntityAt(int i) const { return drawn[static_cast<size_t>(i)].graphic->entity(); }

    // The topmost graphic of e or anything below it; -1 when it draws nothing.
    int SubtreeTop(const Entity* e) const {
        auto it = topIndex.find(e);
        return it == topIndex.end() ? -1 : it->second;
    }

    // Whether e belongs to what the player is looking at: the top panel and what is drawn over it, or
    // something shown after that panel opened (a pop-up that should have come on top of it). What
    // lay there before the panel opened is behind it, as it is meant to be.
    // A panel kept over scene loads (an ad over the menu it leads to) opened, for this, when the new
    // scene had been built under it: that scene came in behind it, as it is meant to.
    bool InFront(const Entity* e, int drawnAt) const {
        if (top < 0 || !topIsPanel) return true;
        const Entity* panel = EntityAt(top);
        uint64_t opened = panel->shownOrder();
        if (panel->SceneId() == -1 && opened < sceneBuiltOrder) opened = sceneBuiltOrder;
        return drawnAt > top || IsSelfOrDescendant(e, panel) || e->shownOrder() > opened;
    }
};

Screen Look(const World& world, Vector2 size) {
    Screen s;
    s.size = size;
    s.sceneBuiltOrder = world.SceneBuiltOrder();
    s.drawn = GraphicsAsDrawn(world, size);
    for (size_t i = 0; i < s.drawn.size(); ++i)
        for (const Entity* x = s.drawn[i].graphic->entity(); x; x = x->Parent())
            s.topIndex[x] = static_cast<int>(i);

    world.ForEachEntity([&](Entity* e) {
        if (IsControl(e)) s.controls.push_back(e);
    });
    auto indexOf = [&s](const Entity* e) { return s.SubtreeTop(e); };
    std::stable_sort(s.controls.begin(), s.controls.end(),
                     [&](const Entity* a, const Entity* b) { return indexOf(a) < indexOf(b); });

    const Rect screen(0, 0, size.x, size.y);
    for (size_t i = 0; i < s.drawn.size(); ++i) {
        const DrawnGraphic& d = s.drawn[i];
        if (!d.graphic->raycastTarget || !Inside(screen, d.Visible())) continue;
        const int index = static_cast<int>(i);
        s.fullScreen.push_back(index);
        s.top = index;
        const Entity* owner = d.graphic->entity();
        // A control that draws nothing lies under no panel: it is nowhere on the screen.
        const bool panel = std::any_of(s.controls.begin(), s.controls.end(), [&](const Entity* c) {
            const int at = indexOf(c);
            return !IsSelfOrDescendant(c, owner) && at >= 0 && at < index;
        });
        s.topIsPanel = panel;
    }
    return s;
}

// ----------------------------------------------------------------------------------------------
// The checks
// ----------------------------------------------------------------------------------------------

void CheckReach(const Screen& s, std::vector<AuditFault>& out) {
    for (const Entity* c : s.controls) {
        if (!s.InFront(c, s.SubtreeTop(c))) continue;
        const PointerReach r = ReachOf(s.drawn, c, s.size);
        if (r.reached()) continue;
        AuditFault f{"unreachable", c->Path(), {{"reason", r.Reason()}}};
        if (r.result == PointerReach::Result::Covered && r.topmost) f.details["by"] = r.topmost->Path();
        out.push_back(std::move(f));
    }
}

struct ShownText {
    int index;
    const Text* text;
    Rect ink;     // where its lines are, whole
    Rect visible; // the part of them that shows
    bool behind;  // under the panel the player is looking at: judged only for showing through
};

std::vector<ShownText> ShownTexts(const Screen& s, std::vector<AuditFault>& out) {
    std::vector<ShownText> shown;
    for (size_t i = 0; i < s.drawn.size(); ++i) {
        const DrawnGraphic& d = s.drawn[i];
        const auto* text = dynamic_cast<const Text*>(d.graphic);
        if (!text || text->color.a <= 0 || text->text.find_first_not_of(" \t\r\n") == std::string::npos)
            continue;
        const bool behind = !s.InFront(text->entity(), static_cast<int>(i));
        TextLayout layout;
        const Rect ink = TextMetrics::InkRect(*text, s.size, &layout);
        const Rect visible = AuditIntersect(ink, d.clip);
        if (behind) {
            // The screen under a dimmed backdrop still reads through it: kept only to find where it
            // runs under the panel's own words.
            if (visible.width > 0 && visible.height > 0)
                shown.push_back({static_cast<int>(i), text, ink, visible, true});
            continue;
        }
        if (layout.height > d.rect.height + kSlack) {
            out.push_back({"overflow",
                           text->entity()->Path(),
                           {{"text", text->text},
                            {"lines", layout.lines.size()},
                            {"needs", Size(ink)},
                            {"box", Size(d.rect)}}});
        } else if (visible.width > 0 && !Inside(ink, d.clip)) {
            out.push_back({"overflow",
                           text->entity()->Path(),
                           {{"text", text->text},
                            {"reason", "cut off"},
                            {"needs", Size(ink)},
                            {"shows", Size(visible)}}});
        }
        if (visible.width > 0 && visible.height > 0)
            shown.push_back({static_cast<int>(i), text, ink, visible, false});
    }
    return shown;
}

// Whether something nearly opaque, drawn between two graphics, covers the whole of r: then the text
// under it does not show through, and the two are not read as one garble.
bool HiddenBetween(const Screen& s, int below, int above, const Rect& r) {
    for (int k = below + 1; k < above; ++k) {
        const DrawnGraphic& d = s.drawn[static_cast<size_t>(k)];
        if (dynamic_cast<const Text*>(d.graphic)) continue;
        if (d.graphic->color.a >= kTextHidingAlpha && Inside(r, d.Visible())) return true;
    }
    return false;
}

void CheckOverlap(const Screen& s, const std::vector<ShownText>& texts, std::vector<AuditFault>& out) {
    for (size_t j = 0; j < texts.size(); ++j) {
        for (size_t i = 0; i < j; ++i) {
            if (texts[i].behind && texts[j].behind) continue; // that screen's own audit judged them
            const Rect both = AuditIntersect(texts[i].visible, texts[j].visible);
            if (both.width < kMinOverlap || both.height < kMinOverlap) continue;
            if (HiddenBetween(s, texts[i].index, texts[j].index, both)) continue;
            out.push_back({"overlap",
                           texts[j].text->entity()->Path(),
                           {{"other", texts[i].text->entity()->Path()},
                            {"text", texts[j].text->text},
                            {"otherText", texts[i].text->text}}});
        }
    }
}

Color Over(const Color& top, const Color& under) {
    const float a = std::clamp(top.a, 0.0f, 1.0f);
    return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a), 1};
}

// Whether a text belongs to a control that is switched off for now: WCAG asks no contrast of the
// text of an inactive control (the faded seat-belt button before the engine runs).
bool OnSwitchedOffControl(const Text& text) {
    for (const Entity* x = text.entity(); x; x = x->Parent())
        if (const auto* sel = x->GetComponent<Selectable>();
            sel && sel->isActiveAndEnabled() && !sel->interactable)
            return true;
    return false;
}

void CheckContrast(const Screen& s, const std::vector<ShownText>& texts, std::vector<AuditFault>& out) {
    for (const ShownText& t : texts) {
        if (t.behind || OnSwitchedOffControl(*t.text)) continue;
        const Vector2 at = t.visible.center();
        // What the window has drawn there before the text, over black and over white for whatever
        // shows through.
        Color overBlack = Color::Black(), overWhite = Color::White();
        bool backed = false;
        std::string behind;
        for (int k = 0; k < t.index; ++k) {
            const DrawnGraphic& d = s.drawn[static_cast<size_t>(k)];
            const auto* image = dynamic_cast<const Image*>(d.graphic);
            if (!image || !Holds(d.Visible(), at)) continue;
            // A bar filled part way covers only part of its rectangle; it is left out.
            if (image->type == ImageType::Filled && image->fillAmount < 1) continue;
            const Color c = DrawnColour(*image);
            if (c.a <= 0) continue;
            overBlack = Over(c, overBlack);
            overWhite = Over(c, overWhite);
            backed = true;
            behind = image->entity()->Path();
        }
        if (!backed) continue;
        const Color ink = DrawnColour(*t.text);
        const float onBlack = ContrastRatio(Over(ink, overBlack), overBlack);
        const float onWhite = ContrastRatio(Over(ink, overWhite), overWhite);
        const bool blackWorse = onBlack <= onWhite;
        const float ratio = std::min(onBlack, onWhite);
        if (ratio >= kMinContrast) continue;
        out.push_back({"contrast",
                       t.text->entity()->Path(),
                       {{"ratio", std::round(static_cast<double>(ratio) * 100) / 100},
                        {"text", t.text->text},
                        {"colour", Hex(Over(ink, blackWorse ? overBlack : overWhite))},
                        {"behind", Hex(blackWorse ? overBlack : overWhite)},
                        {"behindPath", behind}}});
    }
}

// Whether a control belongs to the top panel's layer: on it, or drawn over it.
bool OnTop(const Screen& s, const Entity* e) {
    return IsSelfOrDescendant(e, s.EntityAt(s.top)) || s.SubtreeTop(e) > s.top;
}

void CheckTrap(const Screen& s, const World& world, std::vector<AuditFault>& out) {
    if (s.top < 0 || !s.topIsPanel) return;
    const Entity* panel = s.EntityAt(s.top);
    for (const Entity* x = panel; x; x = x->Parent())
        if (Has<TransientPanel>(x)) return;
    for (const Entity* c : s.controls)
        if (Has<ClosesPanel>(c) && ReachOf(s.drawn, c, s.size).reached()) return;
    for (BackKey* key : world.FindObjectsOfType<BackKey>()) {
        if (!key->isActiveAndEnabled()) continue;
        const Selectable* control = key->BackControl();
        if (control && control->IsInteractable() && Has<ClosesPanel>(control->entity()) &&
            OnTop(s, control->entity()))
            return;
    }
    out.push_back({"trap", panel->Path(), {{"reason", "no control on it and no back key closes it"}}});
}

void CheckNotices(const Screen& s, const World& world, std::vector<AuditFault>& out) {
    for (const Notice* notice : world.FindObjectsOfType<Notice>()) {
        if (!notice->isActiveAndEnabled()) continue;
        const Entity* e = notice->entity();
        const int own = s.SubtreeTop(e);
        if (own < 0) continue; // draws nothing
        const Vector2 at = RectTransform::ScreenRectOf(e, s.size).center();
        for (int k = static_cast<int>(s.drawn.size()) - 1; k > own; --k) {
            const DrawnGraphic& d = s.drawn[static_cast<size_t>(k)];
            if (IsSelfOrDescendant(d.graphic->entity(), e) || dynamic_cast<const Text*>(d.graphic)) continue;
            if (d.graphic->color.a < kHidingAlpha || !Holds(d.Visible(), at)) continue;
            out.push_back({"notice under panel", e->Path(), {{"under", d.graphic->entity()->Path()}}});
            break;
        }
    }
}

// ----------------------------------------------------------------------------------------------
// Contrast
// ----------------------------------------------------------------------------------------------

float Linear(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

float Luminance(const Color& c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

} // namespace

float ContrastRatio(const Color& a, const Color& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

nlohmann::ordered_json AuditFault::ToJson() const {
    nlohmann::ordered_json j;
    j["fault"] = fault;
    j["path"] = path;
    for (const auto& [key, value] : details.items())
        j[key] = value;
    return j;
}

std::vector<AuditFault> AuditScreen(const World& world, Vector2 screenSize) {
    const Screen s = Look(world, screenSize);
    std::vector<AuditFault> out;
    CheckReach(s, out);
    std::vector<AuditFault> textFaults;
    const std::vector<ShownText> texts = ShownTexts(s, textFaults);
    out.insert(out.end(), textFaults.begin(), textFaults.end());
    CheckOverlap(s, texts, out);
    CheckContrast(s, texts, out);
    CheckTrap(s, world, out);
    CheckNotices(s, world, out);
    return out;
}

std::vector<AuditFault> AuditScreen(const World& world) {
    return AuditScreen(world, Canvas::ScreenSize());
}

} // namespace engine
