// The UI kit's bars and cards.
#include "content/UiCards.h"

#include "effects/starFxControllerNew.h"
#include "engine/Entity.h"
#include "engine/World.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tween/ShineEffect.h"

#include <string>
#include <vector>

namespace content::ui {

using engine::Entity;
using engine::Vector2;

namespace {

// The dark groove of bars and sliders.
constexpr engine::Color kTrack(0.04f, 0.07f, 0.12f, 0.9f);
// A star not earned yet: the panel's rim colour, dim against the gold of the earned ones.
constexpr engine::Color kStarUnearned(0.32f, 0.42f, 0.55f, 1);

// Three stars with gaps of 4 make a row 98 wide in LevelTile.
constexpr float kStarSide = 30;
constexpr float kBadge = 36;

} // namespace

// Returns the fill, not the track: callers drive its fillAmount, which starts at 0, and reach the
// track as its parent. Both have the same size and centre, so a full bar covers the track exactly.
engine::Image* ProgressBar(engine::World& w, const std::string& name, Entity* parent, Vector2 anchor,
                           Vector2 position, Vector2 size, engine::Color fill) {
    // "bar" gives both a rounded shape.
    engine::Image* track = Picture(w, name, parent, "bar", anchor, position, size);
    track->color = kTrack;
    track->raycastTarget = false;
    engine::Image* bar = Picture(w, "fill", track->entity(), "bar", kCentre, {0, 0}, size);
    bar->color = fill;
    bar->raycastTarget = false;
    bar->type = engine::ImageType::Filled;
    bar->fillMethod = engine::FillMethod::Horizontal;
    bar->fillOrigin = 0;
    bar->fillAmount = 0;
    return bar;
}

engine::Slider* SliderBar(engine::World& w, const std::string& name, Entity* parent, Vector2 anchor,
                          Vector2 position, Vector2 size) {
    Entity* e = w.CreateEntity(name, parent);
    Place(e, anchor, position, size);
    // The whole strip catches the finger; the window draws the groove, the fill and the knob.
    auto* catcher = e->AddComponent<engine::Image>();
    // Zero alpha keeps the strip unseen. Its raycastTarget is left alone, unlike that of the
    // decorative images here, because it is there to be hit.
    catcher->color = engine::Color(0, 0, 0, 0);
    return e->AddComponent<engine::Slider>();
}

// Recolours all three stars on each call, so the count can go down as well as up: with 2 earned,
// children 0 and 1 are gold and child 2 is dim. Counts below 0 act as 0 and above 3 as 3. The
// stars must be the first three children of "stars"; a null tile or one without that child is
// ignored.
void SetStars(Entity* tile, int earned) {
    Entity* stars = tile ? tile->Find("stars") : nullptr;
    if (!stars) return;
    for (int i = 0; i < 3; ++i)
        if (Entity* s = stars->GetChild(i))
            if (auto* image = s->GetComponent<engine::Image>())
                image->color = i < earned ? palette::kGold : kStarUnearned;
}

// Puts a dim copy under each star and hands the stars themselves to a starFxControllerNew. Call it
// once per row: a second call would add another controller and treat the dim slots as stars.
void FillStarsInTurn(engine::World& w, Entity* stars, int earned) {
    if (!stars) return;
    auto* fill = stars->AddComponent<starFxControllerNew>();
    fill->ea = earned;
    fill->delay = 0.15f;
    // A copy of the child list, because the loop adds slots to the same parent and must not visit
    // them.
    const std::vector<Entity*> gold = stars->Children();
    for (Entity* star : gold) {
        const auto* at = star->GetComponent<engine::RectTransform>();
        // A child without a RectTransform gets no slot and is not handed to the controller.
        if (!at) continue;
        Entity* slot = w.CreateEntity("slot_" + star->name, stars);
        auto* rt = slot->AddComponent<engine::RectTransform>();
        // The slot copies the star's whole layout, so the two coincide wherever the star was
        // placed.
        rt->anchorMin = at->anchorMin;
        rt->anchorMax = at->anchorMax;
        rt->pivot = at->pivot;
        rt->anchoredPosition = at->anchoredPosition;
        rt->sizeDelta = at->sizeDelta;
        auto* dim = slot->AddComponent<engine::Image>();
        dim->sprite = "star";
        dim->color = kStarUnearned;
        dim->raycastTarget = false;
        // Under its gold star.
        slot->SetSiblingIndex(star->GetSiblingIndex());
        // Added in child order, so the controller's list follows the order in which the stars were
        // built.
        fill->starFX.emplace_back(star);
    }
}

namespace {

Entity* Badge(engine::World& w, const std::string& name, Entity* parent, const std::string& sprite,
              Vector2 position, engine::Color ink) {
    Entity* e = Icon(w, name, parent, sprite, kCentre, position, kBadge, ink)->entity();
    e->SetActive(false);
    return e;
}

} // namespace

// `index` counts from 0 and names the entity, while the tile shows index + 1: tile "0" reads 1. A
// career tile has its number in "frame"; the others have "shine", "caption", "levelNumber" and
// "badge" instead. The remaining children are common to both, so code that looks children up by
// name must know which sort it has.
engine::Button* LevelTile(engine::World& w, Entity* parent, int index, bool career, Vector2 anchor,
                          Vector2 position) {
    Entity* b = w.CreateEntity(std::to_string(index), parent);
    Place(b, anchor, position, {kLevelTile, kLevelTile});
    b->AddComponent<engine::Image>()->color = palette::kSecondaryFace;
    auto* button = b->AddComponent<engine::Button>();
    const std::string number = std::to_string(index + 1);
    const float half = kLevelTile / 2;

    if (career) Label(w, "frame", b, number, kCentre, {0, -4}, {150, 72}, 60)->raycastTarget = false;
    // While locked a rounded shade dims the whole tile; the lock badge says why.
    Entity* cover = Group(w, "lockCover", b);
    auto* shade = cover->AddComponent<engine::Image>();
    shade->sprite = "shade";
    shade->color = engine::Color(0.03f, 0.05f, 0.09f, 0.62f);
    shade->raycastTarget = false;
    if (!career) Group(w, "shine", b)->AddComponent<tween::ShineEffect>();

    Entity* status = Group(w, "status", b);
    // Children are placed from the centre, so half - 22 is 22 in from the edge; a badge 36 wide
    // then leaves a margin of 4. The tick and the lock share this corner, so only one of them
    // should show at a time. All three badges start hidden.
    Badge(w, "tick", status, "check_circle", {half - 22, half - 22}, palette::kSuccess);
    Badge(w, "lockIcon", status, "lock", {half - 22, half - 22}, palette::kText);
    Badge(w, "selectMarker", status, "play_circle", {-half + 22, half - 22}, palette::kPrimary);
    Label(w, "statusText", status, "", {0.5f, 0}, {0, 26}, {kLevelTile - 16, 30}, 20)->raycastTarget = false;

    Entity* highlight = Group(w, "highlight", b);
    // The animator starts disabled, so the glow stays still until something enables it.
    Group(w, "glow", highlight)->AddComponent<engine::Animator>()->SetEnabled(false);

    if (!career) {
        Label(w, "caption", b, "Level", kCentre, {0, 26}, {150, 28}, palette::kSmall)->raycastTarget = false;
        Label(w, "levelNumber", b, number, kCentre, {0, -14}, {150, 52}, 48)->raycastTarget = false;
        // The parking grids tint a completed level's badge; it sits by the number, clear of it.
        engine::Image* badge = Picture(w, "badge", b, "flag", kCentre, {-half + 22, -14}, {28, 28});
        badge->look = engine::ImageLook::Icon;
        badge->raycastTarget = false;
        // Fully transparent, so the badge is unseen until it is given a tint.
        badge->color = engine::Color(0, 0, 0, 0);
    }

    // Three stars in a shallow arc along the top, between the corner badges.
    Entity* stars = Group(w, "stars", b);
    // The centres fall at x -34, 0 and 34, with the middle star 4 higher. They are created from
    // left to right because SetStars counts them by child index.
    for (int i = 0; i < 3; ++i) {
        const float x = static_cast<float>(i - 1) * (kStarSide + 4);
        const float y = half - 22 + (i == 1 ? 4.0f : 0.0f);
        Icon(w, "star" + std::to_string(i), stars, "star", kCentre, {x, y}, kStarSide);
    }
    // Needs the stars above to exist; it turns them from the default icon ink to the unearned
    // colour.
    SetStars(b, 0);
    return button;
}

// The title, icon and progress bar are added separately by the functions below, which take this
// button's entity as `card`.
engine::Button* ModeCardFace(engine::World& w, const std::string& name, Entity* parent, Vector2 position,
                             Vector2 size) {
    Entity* e = w.CreateEntity(name, parent);
    Place(e, kCentre, position, size);
    auto* face = e->AddComponent<engine::Image>();
    face->color = palette::kPanel;
    face->look = engine::ImageLook::Panel;
    return e->AddComponent<engine::Button>();
}

void ModeCardTitle(engine::World& w, Entity* card, const std::string& words) {
    // This is the card's real size only because ModeCardFace pins it to a point with Place; on a
    // stretched card it would be a difference from the parent's size. A card 300 wide gets a title
    // 270 wide.
    const Vector2 size = card->GetComponent<engine::RectTransform>()->sizeDelta;
    Label(w, "title", card, words, kTop, {0, -38}, {size.x - 30, 50}, palette::kHeading)->raycastTarget =
        false;
}

// Returns the disc, not the glyph, so moving or hiding the result takes both. The glyph of 112
// leaves 19 on each side within the 150 disc.
Entity* ModeCardIcon(engine::World& w, Entity* card, const std::string& icon, engine::Color ink) {
    Entity* disc = w.CreateEntity("icon", card);
    Place(disc, kCentre, {0, 50}, {150, 150});
    auto* face = disc->AddComponent<engine::Image>();
    face->sprite = "circle";
    face->color = palette::kSecondaryFace;
    face->raycastTarget = false;
    Icon(w, "glyph", disc, icon, kCentre, {0, 0}, 112, ink);
    return disc;
}

// Returns the fill image from ProgressBar. The bar spans 25 to 43 above the card's bottom edge,
// with 30 free at each side: 240 wide on a card of 300.
engine::Image* ModeCardProgress(engine::World& w, Entity* card) {
    const Vector2 size = card->GetComponent<engine::RectTransform>()->sizeDelta;
    return ProgressBar(w, "progress", card, kBottom, {0, 34}, {size.x - 60, 18});
}

} // namespace content::ui
