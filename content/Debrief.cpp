// The lesson debrief: a map of the route from above with a marker at each rule event, and the list
// of events beside it, six to a page; the chosen event is ringed on the map and worded below.
//
//   debrief                 DebriefPanel (active, no look)
//     debriefPanel          the full-screen panel
//       title, summary
//       map                 the ground: plan<i> (start, checkpoints, finish), route<i>, marker<i>
//                           (child "Kept": a green round tick, "Broken": a red square cross), selection
//       list/row<i>         a button: "Kept" / "Broken" icon, "Label" (time, what, coins)
//       detail              the chosen event in full
//       prevBtn, pageText, nextBtn, closeBtn
#include "content/Debrief.h"

#include "content/Ui.h"

#include "debrief/DebriefPanel.h"

#include "engine/Entity.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content {

namespace {

using engine::Color;
using engine::Entity;
using engine::Vector2;
using engine::World;

constexpr int kRouteDots = 90;
constexpr int kPlanDots = 24;
constexpr int kMarkers = 30;
constexpr Vector2 kMapSize{540, 520};
// The ground seen from above: a muted green that every marker stands out on.
constexpr Color kMapGround(0.17f, 0.29f, 0.22f, 1);
constexpr Color kMapRoute(0.55f, 0.78f, 1.0f, 1);

engine::Image* MapDot(World& w, const std::string& name, Entity* parent, const std::string& sprite,
                      float size, Color colour) {
    engine::Image* dot = ui::Picture(w, name, parent, sprite, kCentre, {0, 0}, {size, size});
    dot->color = colour;
    dot->raycastTarget = false;
    return dot;
}

// The two looks of an event, never told apart by colour alone: kept is a round tick, broken a
// square cross.
std::pair<Entity*, Entity*> EventLooks(World& w, Entity* parent, Vector2 anchor, Vector2 at, float size) {
    engine::Image* kept = ui::Picture(w, "Kept", parent, "check_dot", anchor, at, {size, size});
    kept->color = ui::palette::kSuccess;
    kept->raycastTarget = false;
    engine::Image* broken = ui::Picture(w, "Broken", parent, "cross_box", anchor, at, {size, size});
    broken->color = ui::palette::kDanger;
    broken->raycastTarget = false;
    return {kept->entity(), broken->entity()};
}

} // namespace

DebriefWidgets BuildDebrief(World& w, Entity* hud, Entity* results, Entity* stars, Vector2 openAt) {
    DebriefWidgets out;
    Entity* holder = w.CreateEntity("debrief", hud);
    ui::Fill(holder);
    auto* d = holder->AddComponent<DebriefPanel>();
    out.debrief = d;

    // On the results panel: the best so far and the way into the debrief.
    d->bestText = ui::Label(w, "bestText", results, "", kCentre, {0, -100}, {700, 44}, ui::palette::kBody);
    d->bestText->alignment = engine::TextAnchor::MiddleCenter;
    out.openBtn = ui::Button(w, "debriefBtn", results, "Debrief", kCentre, openAt);
    d->openBtn = out.openBtn;
    // The gold stars, not the dim slots under them that show a star not earned.
    if (stars)
        for (Entity* star : stars->Children())
            if (auto* image = star->GetComponent<engine::Image>(); image && star->name.rfind("star", 0) == 0)
                d->resultStars.emplace_back(image);

    Entity* panel = ui::Panel(w, "debriefPanel", holder, false, ui::palette::kBackdrop);
    out.panel = panel;
    d->panel = panel;
    ui::Label(w, "title", panel, "Debrief", kTop, {0, -48}, {600, 64}, ui::palette::kTitle)->alignment =
        engine::TextAnchor::MiddleCenter;
    d->summaryText = ui::Label(w, "summary", panel, "", kTop, {0, -100}, {600, 40}, ui::palette::kBody);
    d->summaryText->alignment = engine::TextAnchor::MiddleCenter;

    // The map.
    Entity* map = ui::Box(w, "map", panel, true, kMapSize, {-320, -40});
    auto* ground = map->GetComponent<engine::Image>();
    ground->color = kMapGround;
    ground->raycastTarget = false;
    d->map = map->GetComponent<engine::RectTransform>();
    for (int i = 0; i < kRouteDots; ++i)
        d->routeDots.emplace_back(MapDot(w, "route" + std::to_string(i), map, "route_dot", 8, kMapRoute)
                                      ->entity()
                                      ->GetComponent<engine::RectTransform>());
    for (int i = 0; i < kPlanDots; ++i)
        d->planDots.emplace_back(
            MapDot(w, "plan" + std::to_string(i), map, "flag_dot", 22, ui::palette::kGold)
                ->entity()
                ->GetComponent<engine::RectTransform>());
    for (int i = 0; i < kMarkers; ++i) {
        Entity* marker = w.CreateEntity("marker" + std::to_string(i), map);
        ui::Place(marker, kCentre, {0, 0}, {30, 30});
        auto [kept, broken] = EventLooks(w, marker, kCentre, {0, 0}, 30);
        d->markers.push_back({marker, kept, broken});
    }
    // Last, so it is drawn over every marker.
    Entity* selection = ui::Ring(w, "selection", map, ui::palette::kGold, 4, false);
    ui::Place(selection, kCentre, {0, 0}, {48, 48});
    d->selection = selection->GetComponent<engine::RectTransform>();

    // The list.
    Entity* list = w.CreateEntity("list", panel);
    ui::Place(list, kCentre, {300, 40}, {580, 6 * 64});
    for (int r = 0; r < DebriefPanel::kRowsPerPage; ++r) {
        engine::Button* row =
            ui::Button(w, "row" + std::to_string(r), list, "", kTop, {0, -32.0f - 64.0f * r}, {580, 56});
        Entity* label = row->entity()->Find("Label");
        ui::Place(label, {0, 0.5f}, {60 + 255, 0}, {510, 50});
        auto* text = label->GetComponent<engine::Text>();
        text->fontSize = ui::palette::kBody;
        text->alignment = engine::TextAnchor::MiddleLeft;
        auto [kept, broken] = EventLooks(w, row->entity(), {0, 0.5f}, {30, 0}, 36);
        d->rows.push_back({row, text, kept, broken});
    }
    d->detailText = ui::Label(w, "detail", panel, "", kCentre, {300, -220}, {580, 72}, ui::palette::kBody);
    d->prevBtn = ui::IconButton(w, "prevBtn", panel, "prev", kCentre, {120, -300});
    d->pageText = ui::Label(w, "pageText", panel, "", kCentre, {300, -300}, {200, 50}, ui::palette::kBody);
    d->pageText->alignment = engine::TextAnchor::MiddleCenter;
    d->nextBtn = ui::IconButton(w, "nextBtn", panel, "next", kCentre, {480, -300});
    out.closeBtn = ui::IconButton(w, "closeBtn", panel, "close", kTopRight, {-70, -60});
    ui::Style(out.closeBtn, ui::ButtonKind::Danger);
    d->closeBtn = out.closeBtn;
    // Shown when the attempt has a replay that can be shown (the window).
    d->watchBtn = ui::Button(w, "watchBtn", panel, "Watch replay", kTopLeft, {160, -60}, {260, 70});
    d->watchBtn->entity()->SetActive(false);
    return out;
}

} // namespace content
