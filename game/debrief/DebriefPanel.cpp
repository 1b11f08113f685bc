// DebriefPanel: fills the debrief's list and map from the attempt's record.
#include "debrief/DebriefPanel.h"

#include "debrief/BestScores.h"
#include "debrief/Replay.h"

#include "engine/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Palette.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

using debrief::AttemptRecord;
using debrief::GroundPoint;
using debrief::RuleEvent;

// The map keeps this much of its size free round what it draws.
constexpr float kDebriefMapMargin = 24.0f;
// A star not earned: a grey that reads as empty on the panel.
constexpr engine::Color kStarUnearned(0.32f, 0.36f, 0.44f, 1);

// Shows or hides either an entity or the entity that a component sits on. The branch not taken is
// not compiled, so T needs only the call its own branch makes. An empty reference is skipped.
template <class T>
void ShowPart(const engine::Ref<T>& r, bool on) {
    if (T* t = r.Get()) {
        if constexpr (std::is_same_v<T, engine::Entity>)
            t->SetActive(on);
        else
            t->entity()->SetActive(on);
    }
}

void SetDebriefText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (engine::Text* text = t.Get()) text->text = s;
}

// The plus is added for gains only; a loss already carries its minus and zero stays "0".
std::string DebriefCoins(int coins) {
    return coins > 0 ? "+" + std::to_string(coins) : std::to_string(coins);
}

// The row's words: when, what, what it paid.
std::string RowText(const RuleEvent& e) {
    // An event at 75.34 s that paid 500 reads "1:15.3  Used Indicator  +500".
    return debrief::LessonClock(e.time) + "  " + e.what + "  " + DebriefCoins(e.coins);
}

std::string DetailText(const RuleEvent& e) {
    char buf[96];
    // The buffer takes only the numbers. The rule's words can be of any length, so they are joined
    // outside it as a string.
    std::snprintf(buf, sizeof buf, "%.0f km/h at %s, %s coins", static_cast<double>(e.speed),
                  debrief::LessonClock(e.time).c_str(), DebriefCoins(e.coins).c_str());
    return std::string(e.kept ? "Kept: " : "Broken: ") + e.what + "\n" + buf;
}

} // namespace

void DebriefPanel::Awake() {
    ins = this;
    // The buttons outlive no panel of theirs, but a handle keeps a press after the scene from
    // reaching a panel that is gone.
    engine::Ref<DebriefPanel> self = this;
    // `self` is taken by reference here but copied into the listener, which must not refer to a
    // local of Awake once Awake has returned.
    auto wire = [&self](const engine::Ref<engine::Button>& b, std::function<void(DebriefPanel&)> fn) {
        if (engine::Button* button = b.Get())
            button->onClick.AddListener([self, fn] {
                if (DebriefPanel* panel = self.Get()) fn(*panel);
            });
    };
    wire(openBtn, [](DebriefPanel& p) { p.Open(); });
    wire(closeBtn, [](DebriefPanel& p) { p.Close(); });
    // The level is read at the press, not when the button is wired, so it is that of the attempt
    // then on record.
    wire(watchBtn, [](DebriefPanel&) { debrief::Replay::Watch("lesson", AttemptRecord::Level()); });
    wire(prevBtn, [](DebriefPanel& p) { p.Turn(-1); });
    wire(nextBtn, [](DebriefPanel& p) { p.Turn(1); });
    // The row number is fixed at wiring but the page is read at the press, so one listener serves
    // all pages. Select refuses an index past the last event.
    for (size_t r = 0; r < rows.size(); ++r)
        wire(rows[r].button,
             [r](DebriefPanel& p) { p.Select(p.Page() * kRowsPerPage + static_cast<int>(r)); });
}

void DebriefPanel::ShowResult(int stars) {
    // With 2 stars, images 0 and 1 turn gold and the rest grey. Every image is coloured each time,
    // so nothing stays from an earlier result.
    for (size_t i = 0; i < resultStars.size(); ++i)
        if (engine::Image* star = resultStars[i].Get())
            star->color = static_cast<int>(i) < stars ? engine::palette::kGold : kStarUnearned;
    // AttemptRecord::Finish offers the drive to the best scores before it returns its stars, so
    // after a Finish the best shown already takes this drive into account.
    const auto best = debrief::BestScores::Lesson(AttemptRecord::Level());
    if (best)
        SetDebriefText(bestText, "Best: " + std::to_string(best->stars) +
                                     (best->stars == 1 ? " star, " : " stars, ") +
                                     debrief::LessonClock(best->seconds));
    else
        SetDebriefText(bestText, "");
}

// Rounds up: with 5 rows a page, 11 events would give (11 + 4) / 5 = 3 pages. Never below 1, which
// keeps the upper limit in Turn from falling under 0.
int DebriefPanel::PageCount() const {
    const int n = static_cast<int>(AttemptRecord::Events().size());
    return std::max(1, (n + kRowsPerPage - 1) / kRowsPerPage);
}

// Puts the middle of the drawn area at the map's origin, with world z as the map's y. `centre_`
// and `scale_` come from Layout, so that has to run first for each new attempt.
engine::Vector2 DebriefPanel::MapPoint(GroundPoint p) const {
    return {(p.x - centre_.x) * scale_, (p.z - centre_.z) * scale_};
}

void DebriefPanel::Layout() {
    // Everything the map draws decides its area: the plan, the route and the events.
    std::vector<GroundPoint> all = AttemptRecord::Plan();
    all.insert(all.end(), AttemptRecord::Route().begin(), AttemptRecord::Route().end());
    for (const RuleEvent& e : AttemptRecord::Events())
        all.push_back(e.where);
    // The searches below return iterators that are dereferenced at once, so the list must hold at
    // least one point.
    if (all.empty()) all.push_back({0, 0});
    auto [minX, maxX] = std::minmax_element(
        all.begin(), all.end(), [](const GroundPoint& a, const GroundPoint& b) { return a.x < b.x; });
    auto [minZ, maxZ] = std::minmax_element(
        all.begin(), all.end(), [](const GroundPoint& a, const GroundPoint& b) { return a.z < b.z; });
    // The middle of the extremes, not the average of the points, so a cluster of points at one end
    // does not shift the map.
    centre_ = {(minX->x + maxX->x) / 2, (minZ->z + maxZ->z) / 2};
    const engine::RectTransform* area = map.Get();
    const engine::Vector2 size = area ? area->sizeDelta : engine::Vector2{400, 400};
    // One scale for both axes, so the route keeps its shape; at least 20 m across.
    const float spanX = std::max(maxX->x - minX->x, 20.0f);
    const float spanZ = std::max(maxZ->z - minZ->z, 20.0f);
    // The smaller of the two fits wins. On a 400 by 400 map with a margin of 24 there are 352
    // units to use: an area of 176 by 88 m allows 2 and 4 units per metre, and 2 is taken so that
    // both axes fit.
    scale_ = std::min((size.x - 2 * kDebriefMapMargin) / spanX, (size.y - 2 * kDebriefMapMargin) / spanZ);

    // The route driven, spread evenly over the dots there are.
    const auto& route = AttemptRecord::Route();
    const size_t dots = routeDots.size();
    for (size_t i = 0; i < dots; ++i) {
        engine::RectTransform* dot = routeDots[i].Get();
        if (!dot) continue;
        // With fewer points than dots, each point gets one dot and the spare dots are hidden,
        // including those left on from a longer route.
        const bool shown = !route.empty() && (route.size() >= dots || i < route.size());
        dot->entity()->SetActive(shown);
        if (!shown) continue;
        // Both ends of the route always get a dot: with 50 dots and 101 points, dot 0 takes point
        // 0 and dot 49 takes 49 * 100 / 49 = 100. The max keeps a single dot from dividing by
        // zero.
        const size_t at = route.size() >= dots ? i * (route.size() - 1) / std::max<size_t>(dots - 1, 1) : i;
        dot->anchoredPosition = MapPoint(route[at]);
    }
    const auto& plan = AttemptRecord::Plan();
    for (size_t i = 0; i < planDots.size(); ++i) {
        engine::RectTransform* dot = planDots[i].Get();
        if (!dot) continue;
        // Plan points are not thinned out like the route: each takes the dot of its own index, and
        // points beyond the last dot are not drawn.
        dot->entity()->SetActive(i < plan.size());
        if (i < plan.size()) dot->anchoredPosition = MapPoint(plan[i]);
    }
    const auto& events = AttemptRecord::Events();
    for (size_t i = 0; i < markers.size(); ++i) {
        const Marker& m = markers[i];
        // Marker i belongs to event i. Events beyond the last marker still appear in the list and
        // still count towards the map's area.
        const bool shown = i < events.size();
        ShowPart(m.root, shown);
        if (!shown) continue;
        ShowPart(m.kept, events[i].kept);
        ShowPart(m.broken, !events[i].kept);
        if (engine::Entity* root = m.root.Get())
            if (auto* rt = root->GetComponent<engine::RectTransform>())
                rt->anchoredPosition = MapPoint(events[i].where);
    }
}

// Rebuilds everything from the attempt's record on each opening. Layout has to come before Select,
// because Select places the ring with the centre and scale that Layout works out.
void DebriefPanel::Open() {
    ShowPart(panel, true);
    if (engine::Button* watch = watchBtn.Get())
        watch->entity()->SetActive(debrief::Replay::CanWatch("lesson", AttemptRecord::Level()));
    const auto& events = AttemptRecord::Events();
    int broken = AttemptRecord::BrokenCount();
    // Each event is either kept or broken, so the kept count is the total less the broken ones.
    SetDebriefText(summaryText, std::to_string(events.size() - static_cast<size_t>(broken)) + " kept, " +
                                    std::to_string(broken) + " broken");
    Layout();
    page_ = 0;
    // No row has index -1, so until something is selected none of the rows is shown as the chosen
    // one.
    selected_ = -1;
    // With no events Select(0) would return without drawing anything, so the empty page, the text
    // and the hidden ring are handled here.
    if (events.empty()) {
        ShowPage();
        SetDebriefText(detailText, "No rule came up on this drive.");
        ShowPart(selection, false);
    } else {
        Select(0);
    }
}

void DebriefPanel::Close() {
    ShowPart(panel, false);
}

void DebriefPanel::Select(int index) {
    const auto& events = AttemptRecord::Events();
    // An index outside the list changes nothing: page, details and ring all stay as they were.
    if (index < 0 || index >= static_cast<int>(events.size())) return;
    selected_ = index;
    // The page follows the selection, so the chosen row is always on the page drawn next.
    page_ = index / kRowsPerPage;
    // Called after both `selected_` and `page_` are set, since ShowPage reads them to pick the
    // rows and the pressed one.
    ShowPage();
    const RuleEvent& e = events[static_cast<size_t>(index)];
    SetDebriefText(detailText, DetailText(e));
    if (engine::RectTransform* ring = selection.Get()) {
        ring->entity()->SetActive(true);
        ring->anchoredPosition = MapPoint(e.where);
    }
}

void DebriefPanel::Turn(int pages) {
    // Only the page moves. The selection, its details and the ring stay, so turning back finds the
    // same row pressed in.
    page_ = std::clamp(page_ + pages, 0, PageCount() - 1);
    ShowPage();
}

void DebriefPanel::ShowPage() {
    const auto& events = AttemptRecord::Events();
    for (size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        // The event shown in row r of this page. On the last page it can pass the end of the list,
        // and those rows are hidden.
        const size_t i = static_cast<size_t>(page_ * kRowsPerPage) + r;
        const bool shown = i < events.size();
        if (engine::Button* b = row.button.Get()) b->entity()->SetActive(shown);
        if (!shown) continue;
        SetDebriefText(row.label, RowText(events[i]));
        ShowPart(row.kept, events[i].kept);
        ShowPart(row.broken, !events[i].kept);
        // The chosen row is the one already shown on the map: it rests pressed in.
        if (engine::Button* b = row.button.Get()) b->interactable = static_cast<int>(i) != selected_;
    }
    // Pages count from 0 inside and from 1 on screen, so the first of three reads "1 / 3".
    SetDebriefText(pageText, std::to_string(page_ + 1) + " / " + std::to_string(PageCount()));
    // The arrows go dead at the first and last page; with a single page both do.
    if (engine::Button* b = prevBtn.Get()) b->interactable = page_ > 0;
    if (engine::Button* b = nextBtn.Get()) b->interactable = page_ + 1 < PageCount();
}
