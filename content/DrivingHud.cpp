// DrivingHud: the shared pieces of the driving screens and where they sit.
#include "content/DrivingHud.h"

#include "content/Ui.h"

#include "hud/HornButton.h"
#include "hud/MiniMap.h"
#include "hud/RuleToast.h"
#include "hud/SpeedDial.h"

#include "engine/Entity.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace content::hud {

namespace {

using engine::Color;
using engine::Entity;
using engine::Vector2;
namespace palette = ui::palette;

// Builds the widgets the driving screens share and works out where they sit. A builder creates an
// entity under the given parent, places it by an anchor and an offset to its middle, and returns
// the component its caller goes on to use. The functions that return a Vector2 create nothing;
// they give offsets and sizes to callers that place controls themselves. Neighbouring pieces are
// derived from the same margin, toggle size and bar height, so a changed constant moves them
// together, while plain numbers repeated between functions have to be changed by hand.
constexpr float kMargin = palette::kSafeMargin;
constexpr float kToggle = palette::kIconButton;
constexpr float kRowStep = kToggle + 6;
// The ad network's banner takes the top right corner (320 x 50) over every scene: the toggle column
// starts under it.
constexpr float kBannerHeight = 50;
// Y grows upwards, so a place below a top anchor is negative. The pause button, the pills, the map
// and the toast all hang from this value.
constexpr float kBarY = -(kMargin + kToggle / 2); // the top bar's middle, from the top
constexpr float kPillHeight = 52;
constexpr Color kOpaquePanel(0.082f, 0.137f, 0.227f, 1); // the panel colour, with nothing showing through
constexpr Color kEngineRed(0.75f, 0.1f, 0.1f, 1);        // a car's start button: white words read on it
// The dial's width and height. LimitSign measures from it too, so a wider dial pushes the sign
// further out.
constexpr float kDial = 140;

// The text starts empty and lets presses through to whatever is behind it. ObjectivePill fills it
// at once; the other callers pass it on to be written later.
engine::Text* PillText(engine::World& w, const std::string& name, Entity* pill, Vector2 position,
                       Vector2 size, int fontSize) {
    engine::Text* t = ui::Label(w, name, pill, "", kCentre, position, size, fontSize);
    t->raycastTarget = false;
    return t;
}

} // namespace

// The enum's value is the row number, so the order of Row is the order on screen and a row
// inserted there shifts those after it. Camera is 0 and sits 8 under the banner; Wipers is 4 and
// sits four row steps lower.
Vector2 ToggleAt(Row row) {
    return {-(kMargin + kToggle / 2),
            -(kBannerHeight + 8 + kToggle / 2) - kRowStep * static_cast<float>(row)};
}

engine::Button* PauseButton(engine::World& w, const std::string& name, Entity* parent) {
    return ui::IconButton(w, name, parent, "round_pause", kTopLeft, {kMargin + kToggle / 2, kBarY});
}

engine::Text* CoinsPill(engine::World& w, Entity* hud, const std::string& name, const std::string& textName) {
    const float width = 140;
    // The pause button's right edge is at kMargin + kToggle; 10 of gap and half the pill's width
    // (70) lead to the pill's middle.
    Entity* pill = ui::CoinPill(w, name, hud, kTopLeft, {kMargin + kToggle + 10 + width / 2, kBarY},
                                {width, kPillHeight});
    // The coin's side is 52 - 16 = 36. The text is then 140 - 36 - 20 = 84 wide and moved right by
    // 22, so it covers 50 to 134 of the pill's 140 and leaves the left end to the coin.
    const float coin = kPillHeight - 16;
    return PillText(w, textName, pill, {(coin + 8) / 2, 0}, {width - coin - 20, 48}, 20);
}

engine::Text* ClockPill(engine::World& w, Entity* hud) {
    const float width = 152;
    // The 140 repeats the width of CoinsPill and the 8 is the gap after it. A new width there has
    // to be entered here as well, or the two pills overlap or drift apart.
    const float x = kMargin + kToggle + 10 + 140 + 8 + width / 2;
    Entity* pill = w.CreateEntity("clock", hud);
    ui::Place(pill, kTopLeft, {x, kBarY}, {width, kPillHeight});
    auto* face = pill->AddComponent<engine::Image>();
    face->color = palette::kPanel;
    face->look = engine::ImageLook::Pill;
    face->raycastTarget = false;
    ui::Icon(w, "icon", pill, "timer", {0, 0.5f}, {26, 0}, 28);
    // The icon covers 12 to 40 from the pill's left edge. The text is 106 wide about 76 + 18 = 94,
    // so it runs from 41 to 147 and just clears the icon.
    return PillText(w, "clockTxt", pill, {18, 0}, {width - 46, 48}, 18);
}

engine::Text* ObjectivePill(engine::World& w, Entity* hud, const std::string& textName,
                            const std::string& text) {
    Entity* pill = w.CreateEntity("objective", hud);
    ui::Place(pill, kTop, {0, kBarY}, {460, 70});
    auto* face = pill->AddComponent<engine::Image>();
    face->color = palette::kPanel;
    face->look = engine::ImageLook::Panel;
    face->raycastTarget = false;
    ui::Icon(w, "icon", pill, "flag", {0, 0.5f}, {26, 0}, 28, palette::kPrimary);
    // The text runs from 48 to 452 of the 460, which leaves 8 after the icon and 8 before the
    // right edge.
    engine::Text* t = PillText(w, textName, pill, {20, 0}, {404, 66}, palette::kSmall);
    t->text = text;
    return t;
}

SpeedDial* Dial(engine::World& w, Entity* hud, const std::string& textName) {
    Entity* dial = w.CreateEntity("Speedometer", hud);
    ui::Place(dial, kBottom, {0, kMargin + kDial / 2}, {kDial, kDial});
    auto* face = dial->AddComponent<engine::Image>();
    face->sprite = "round";
    face->color = kOpaquePanel;
    face->raycastTarget = false;
    // Added before the parts because the ring takes its colour from speed->normal; the ring,
    // digits and needle are handed to it as they are made.
    auto* speed = dial->AddComponent<SpeedDial>();
    // The ring's track and its lit part: a pie from the bottom left round over the top, turned so
    // that its start is at the bottom left; the hole over its middle leaves a ring.
    auto pie = [&](const std::string& name, Color c, float amount) {
        engine::Image* p = ui::Picture(w, name, dial, "round", kCentre, {0, 0}, {kDial - 8, kDial - 8});
        p->type = engine::ImageType::Filled;
        p->fillMethod = engine::FillMethod::Radial360;
        p->fillOrigin = 0;
        p->fillClockwise = true;
        p->fillAmount = amount;
        p->color = c;
        p->raycastTarget = false;
        // The part of the circle left open is 360 - kSweep, and turning by half of it centres that
        // opening on the bottom. A sweep of 270, for example, would leave 90 open and turn the
        // start 45 degrees clockwise from the bottom.
        p->entity()->transform.SetLocalEulerAngles({0, 0, -(360 - SpeedDial::kSweep) / 2});
        return p;
    };
    pie("track", Color(1, 1, 1, 0.16f), SpeedDial::kSweep / 360);
    // Made after the track so that it lies over it, with the same size and turn so that the two
    // line up. It starts with nothing lit.
    speed->ring = pie("ring", speed->normal, 0);
    // The pies are 132 wide and the hole 106, so a band of 13 stays visible. The hole must be
    // opaque and match the face's colour, or the pies would show through the middle. The digits
    // come after it, or it would cover them.
    engine::Image* hole = ui::Picture(w, "hole", dial, "round", kCentre, {0, 0}, {kDial - 34, kDial - 34});
    hole->color = kOpaquePanel;
    hole->raycastTarget = false;
    engine::Text* digits = ui::Label(w, textName, dial, "0", kCentre, {0, 8}, {100, 50}, 40);
    digits->raycastTarget = false;
    speed->digits = digits;
    ui::Label(w, "unit", dial, "km/h", kCentre, {0, -28}, {80, 24}, palette::kSmall)->raycastTarget = false;
    // The needle rides the ring: it turns about the dial's middle from inside the hole's edge.
    Entity* needle = w.CreateEntity("needle", dial);
    auto* rt = ui::Place(needle, kCentre, {0, 0}, {6, 26});
    const float inner = (kDial - 34) / 2 - 8;
    // The pivot is given in needle heights. With inner = 106 / 2 - 8 = 45 it is -45 / 26, about
    // -1.73, which puts the turning point 45 below the needle's lower end, on the dial's middle.
    // The needle then sweeps between radius 45 and 71, across the ring's band from 53 to 66.
    rt->pivot = {0.5f, -inner / 26};
    auto* tip = needle->AddComponent<engine::Image>();
    tip->color = palette::kText;
    tip->raycastTarget = false;
    speed->needle = needle;
    return speed;
}

// The sign's middle is 70 + 14 + 40 = 124 left of the screen's middle: half the dial, the gap and
// half the sign. Its right edge is therefore at -84, 14 short of the dial's edge at -70.
engine::Text* LimitSign(engine::World& w, Entity* hud, const std::string& textName) {
    Entity* sign = w.CreateEntity("SpeedLimitSign", hud);
    // The limit beside the speed, as the road sign shows it: dark digits in a red ring.
    ui::Place(sign, kBottom, {-(kDial / 2 + 14 + 40), kMargin + 46}, {80, 80});
    auto* disc = sign->AddComponent<engine::Image>();
    disc->sprite = "speed_limit";
    disc->color = Color::White();
    disc->raycastTarget = false;
    engine::Text* t = ui::Label(w, textName, sign, "", kCentre, {0, 0}, {54, 40}, 26);
    t->color = palette::kInkOnLight;
    t->raycastTarget = false;
    return t;
}

MiniMap* Map(engine::World& w, Entity* hud) {
    Entity* map = w.CreateEntity("miniMap", hud);
    // 92 and 62 are half the map's width and height, so its left edge rests on the margin and its
    // top edge is 10 under the pause button. Change them together with the size.
    ui::Place(map, kTopLeft, {kMargin + 92, kBarY - kToggle / 2 - 10 - 62}, {184, 124});
    auto* face = map->AddComponent<engine::Image>();
    face->color = palette::kPanel;
    face->look = engine::ImageLook::Panel;
    face->raycastTarget = false;
    return map->AddComponent<MiniMap>();
}

RuleToast* Toast(engine::World& w, Entity* parent, engine::Image* source, engine::Text* sourceText,
                 Color follow, Color violate) {
    // The component goes on the parent and the card is a child of it, so hiding the card does not
    // switch off the component that has to show it again.
    auto* toast = parent->AddComponent<RuleToast>();
    toast->source = source;
    toast->sourceText = sourceText;
    toast->followColor = follow;
    toast->violateColor = violate;
    Entity* card = w.CreateEntity("ruleToast", parent);
    // The card's top edge is 42 below the bar's middle. The objective pill reaches 35 below it, so
    // 7 stays free between them.
    ui::Place(card, kTop, {0, kBarY - 32 - 10 - 30}, {480, 60});
    auto* face = card->AddComponent<engine::Image>();
    face->look = engine::ImageLook::Pill;
    face->color = toast->keptFace;
    face->raycastTarget = false;
    toast->toast = card;
    toast->face = face;
    toast->icon = ui::Icon(w, "icon", card, "check", {0, 0.5f}, {34, 0}, 34);
    toast->text = PillText(w, "text", card, {22, 0}, {400, 56}, 20);
    card->SetActive(false);
    return toast;
}

engine::Button* EngineStart(engine::World& w, const std::string& name, Entity* parent,
                            const std::string& label, Vector2 anchor, Vector2 position) {
    Entity* e = w.CreateEntity(name, parent);
    ui::Place(e, anchor, position, {140, 140});
    auto* face = e->AddComponent<engine::Image>();
    face->sprite = "round";
    face->color = kEngineRed;
    auto* b = e->AddComponent<engine::Button>();
    // Idle and Started must stay the first two children in this order, since they are known by
    // their index; anything added to the button before them would shift both.
    Entity* idle = ui::Group(w, "Idle", e);
    ui::Icon(w, "icon", idle, "power", kCentre, {0, 30}, 40);
    engine::Text* word = ui::Label(w, "Label", idle, label, kCentre, {0, -20}, {124, 60}, palette::kBody);
    word->raycastTarget = false;
    // Created hidden. Nothing here swaps the two groups, so that is left to the code that uses the
    // button.
    Entity* started = ui::Group(w, "Started", e, false);
    engine::Image* done = ui::Picture(w, "face", started, "round", kCentre, {0, 0}, {140, 140});
    done->color = palette::kSuccess;
    done->raycastTarget = false;
    engine::Text* doneWord =
        ui::Label(w, "Label", started, "STARTED", kCentre, {0, 0}, {124, 40}, palette::kBody);
    doneWord->color = palette::kInkOnLight;
    doneWord->raycastTarget = false;
    return b;
}

// With the 140 wide button this spans -530 to -390 from the right edge, clear of the brake, whose
// left edge is at -338.
Vector2 EngineStartAt() {
    return {-460, kMargin + 76};
}

engine::Button* Horn(engine::World& w, Entity* parent) {
    engine::Button* b = ui::RoundToggle(w, "hornBtn", parent, "horn", kBottomLeft, {262, 190});
    b->entity()->AddComponent<HornButton>();
    return b;
}

// Only the look and the place are made here; the caller adds what answers the drag. Half the side
// from the corner puts the wheel's edges on the margin.
Entity* Wheel(engine::World& w, const std::string& name, Entity* parent) {
    Entity* wheel = w.CreateEntity(name, parent);
    const float side = 196;
    ui::Place(wheel, kBottomLeft, {kMargin + side / 2, kMargin + side / 2}, {side, side});
    // A faint disc under the wheel, so its rim shows over a bright road; the whole turns with a drag.
    auto* disc = wheel->AddComponent<engine::Image>();
    disc->sprite = "round";
    disc->color = Color(0, 0, 0, 0.3f);
    ui::Icon(w, "Glyph", wheel, "steering", kCentre, {0, 0}, side - 12, Color(0.95f, 0.95f, 0.97f, 0.95f));
    return wheel;
}

// The left arrow's middle is at kMargin + 58 and the right one's at kMargin + 188, which leaves 14
// between two arrows of 116.
Vector2 SteerArrowAt(bool right) {
    return {kMargin + kSteerArrow / 2 + (right ? kSteerArrow + 14 : 0), kMargin + kSteerArrow / 2};
}

void PedalLook(engine::World& w, Entity* e, const std::string& word, const std::string& icon,
               bool pressable) {
    // The layout is computed once from this size, so the entity needs its RectTransform and final
    // size before the call; resizing it later does not move the word or the icon.
    const Vector2 size = e->GetComponent<engine::RectTransform>()->sizeDelta;
    auto* plate = e->GetComponent<engine::Image>();
    // An image already on the entity is restyled rather than joined by a second one.
    if (!plate) plate = e->AddComponent<engine::Image>();
    plate->sprite = "";
    plate->color = kOpaquePanel;
    plate->look = pressable ? engine::ImageLook::Button : engine::ImageLook::Panel;
    const float wordHeight = word.empty() ? 0 : 24;
    if (!word.empty()) {
        engine::Text* t = ui::Label(w, "Label", e, word, kBottom, {0, wordHeight / 2 + 4},
                                    {size.x - 8, wordHeight}, palette::kSmall);
        t->raycastTarget = false;
    }
    // The icon is the largest square that fits above the word with 6 of room on each side. For the
    // throttle, 100 x 150 with a word, that is min(88, 114) = 88; for the handbrake, 100 x 60,
    // min(88, 24) = 24. A plate with a word must be taller than 36, or the side drops to zero or
    // below.
    const float side = std::min(size.x - 12, size.y - wordHeight - 12);
    ui::Icon(w, "Icon", e, icon, kCentre, {0, wordHeight / 2}, side, Color(0.93f, 0.94f, 0.96f, 1));
}

// These offsets belong with PedalSize. The throttle's 75 and the brake's 55 are half their
// heights, so both stand on the margin. The handbrake's lower edge is at 148 - 30 = 118, 8 above
// the brake's top at 110. Changing a size means changing its offset here too.
Vector2 PedalAt(Pedal p) {
    switch (p) {
    case Pedal::Throttle:
        return {-160, kMargin + 75};
    case Pedal::Brake:
        return {-280, kMargin + 55};
    case Pedal::Handbrake:
        return {-280, kMargin + 148};
    }
    // Reached only by a value outside the enum.
    return {0, 0};
}

Vector2 PedalSize(Pedal p) {
    switch (p) {
    case Pedal::Throttle:
        return {100, 150};
    case Pedal::Brake:
        return {116, 110};
    case Pedal::Handbrake:
        return {100, 60};
    }
    return {0, 0};
}

} // namespace content::hud
