// MiniMap: gathering the route and drawing it.
#include "hud/MiniMap.h"

#include "career/CarBehavior.h"
#include "career/GameManager.h"
#include "career/LevelInfo.h"
#include "parking/ParkingLevelInfo.h"
#include "parking/ParkingManager.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using engine::Entity;
using engine::Vector2;
using engine::Vector3;

// Turns the running level into a View and draws it with child images. Each frame LateUpdate passes
// what Gather returns to Show, which calls Rebuild when the route has changed or the ring or arrow
// is missing, then recolours the dots and places the ring and arrow. Rebuild sets centre_ and
// scale_, which MapPoint reads, so a new route must be rebuilt before any of its points is placed.
// A lesson wins over a parking level when both managers exist.
Vector3 At(const engine::Ref<Entity>& e) {
    return e ? e->transform.position() : Vector3(0, 0, 0);
}

// Depth first, parent before children, so spots found this way join the route in the order of the
// scene tree.
void Collect(Entity* e, const std::function<void(Entity*)>& f) {
    if (!e) return;
    f(e);
    for (Entity* c : e->Children())
        Collect(c, f);
}

// The car's place and heading.
void PutCar(MiniMap::View& v, const Entity* car) {
    if (!car) return;
    v.hasCar = true;
    v.car = car->transform.position();
    const Vector3 f = car->transform.forward();
    v.carYaw = glm::degrees(std::atan2(f.x, f.z));
}

MiniMap::View Lesson(GameManager& gm) {
    MiniMap::View v;
    LevelInfo* route = gm.currentLevelOn.Get();
    CarBehavior* car = gm.currentCar.Get();
    if (!route) return v;
    if (route->startPoint)
        v.route.push_back(At(route->startPoint));
    else if (car)
        v.route.push_back(car->entity()->transform.position());
    const Entity* next = route->currentCheckPoint.Get();
    auto add = [&](const engine::Ref<Entity>& stop) {
        if (!stop) return;
        // The size before the push is the index this stop is about to get. Unset stops are
        // skipped, so the index counts places in the route, not in checkPoints: with a start, A,
        // an unset one and then B awaited, next is 2.
        if (stop.Get() == next) v.next = static_cast<int>(v.route.size());
        v.route.push_back(At(stop));
    };
    for (const engine::Ref<Entity>& cp : route->checkPoints)
        add(cp);
    add(route->finishLine);
    if (car) PutCar(v, car->entity());
    return v;
}

MiniMap::View Parking(ParkingManager& pm, std::vector<Vector3>& start) {
    MiniMap::View v;
    Entity* layout = pm.currentLevelOn.Get();
    CarBehavior* car = pm.currentCar.Get();
    // Without a car the view stays empty and no start is recorded, so the start is taken from the
    // car's first real position.
    if (!layout || !car) return v;
    // Where the car was first seen stands for the level's start.
    if (start.empty()) start.push_back(car->entity()->transform.position());
    v.route = start;
    std::vector<Vector3> spots;
    int reached = 0;
    if (auto* valet = layout->GetComponentInChildren<ParkingLevelInfo>(true)) {
        for (const engine::Ref<Entity>& s : valet->spots)
            if (s) spots.push_back(At(s));
        reached = std::max(0, valet->parkingPoints);
    }
    // Used when the layout has no ParkingLevelInfo or its spots are unset: active objects tagged
    // "Parking" become the stops.
    if (spots.empty())
        Collect(layout, [&](Entity* e) {
            if (e->CompareTag("Parking") && e->activeInHierarchy()) spots.push_back(e->transform.position());
        });
    for (const Vector3& s : spots)
        v.route.push_back(s);
    // Index 0 is the start, hence the 1. The minimum keeps the last spot as next once the count
    // reaches the number of spots: with 3 spots and 3 reached, 1 + min(3, 2) = 3, the last index.
    if (!spots.empty()) v.next = 1 + std::min(reached, static_cast<int>(spots.size()) - 1);
    PutCar(v, car->entity());
    return v;
}

} // namespace

MiniMap::View MiniMap::Gather() {
    if (GameManager* gm = GameManager::ins.Get()) return Lesson(*gm);
    if (ParkingManager* pm = ParkingManager::ins.Get()) {
        // One start per level: a new layout starts again.
        if (pm->currentLevelOn.Get() != layoutSeen_.Get() || !pm->currentCar) parkingStart_.clear();
        // Stored after the comparison above; stored before it, a change of level would go
        // unnoticed and the old start would stay.
        layoutSeen_ = pm->currentLevelOn.Get();
        return Parking(*pm, parkingStart_);
    }
    return {};
}

void MiniMap::LateUpdate() {
    Show(Gather());
}

Vector2 MiniMap::FrameSize() const {
    const auto* rt = GetComponent<engine::RectTransform>();
    return rt ? rt->sizeDelta : Vector2(200, 140);
}

// World z becomes map y, so centre_.y holds a z. With the centre at (10, 20) and scale 2, the
// point x 15, z 17 lands at (10, -6).
Vector2 MiniMap::MapPoint(const Vector3& p) const {
    return {(p.x - centre_.x) * scale_, (p.z - centre_.y) * scale_};
}

engine::Image* MiniMap::Piece(const std::string& name, const std::string& sprite, engine::Color c) {
    Entity* e = world().CreateEntity(name, entity());
    auto* rt = e->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->pivot = {0.5f, 0.5f};
    auto* image = e->AddComponent<engine::Image>();
    image->sprite = sprite;
    image->color = c;
    image->raycastTarget = false;
    return image;
}

void MiniMap::Rebuild() {
    for (auto* list : {&segments_, &stops_})
        for (auto& r : *list)
            if (r) world().Destroy(r->entity());
    segments_.clear();
    stops_.clear();
    for (auto* r : {&ring_, &arrow_})
        if (*r) world().Destroy((*r)->entity());
    ring_ = nullptr;
    arrow_ = nullptr;

    // Fit the route: the middle of its bounds in the middle, the longer side to the frame.
    Vector2 lo(1e9f, 1e9f), hi(-1e9f, -1e9f);
    for (const Vector3& p : view_.route) {
        lo = glm::min(lo, Vector2(p.x, p.z));
        hi = glm::max(hi, Vector2(p.x, p.z));
    }
    if (view_.route.empty()) lo = hi = {0, 0};
    centre_ = (lo + hi) * 0.5f;
    // The minimum span also keeps the divisions below from meeting zero when the stops lie in one
    // place or in a straight line. A route 100 by 30 in a 200 by 140 frame with margin 14 gives a
    // span of 100 by 60, room of 172 by 112 and a scale of min(1.72, 1.87) = 1.72.
    const Vector2 span = glm::max(hi - lo, Vector2(kMinSpan, kMinSpan));
    const Vector2 room = glm::max(FrameSize() - Vector2(2 * margin, 2 * margin), Vector2(1, 1));
    scale_ = std::min(room.x / span.x, room.y / span.y);

    for (size_t i = 1; i < view_.route.size(); ++i) {
        const Vector2 a = MapPoint(view_.route[i - 1]), b = MapPoint(view_.route[i]);
        const Vector2 d = b - a;
        engine::Image* seg = Piece("segment" + std::to_string(i - 1), "", line);
        auto* rt = seg->GetComponent<engine::RectTransform>();
        rt->anchoredPosition = (a + b) * 0.5f;
        // Longer by half a line width at each end, so that neighbouring segments overlap at a bend
        // instead of leaving a notch.
        rt->sizeDelta = {glm::length(d) + lineWidth, lineWidth};
        seg->entity()->transform.SetLocalEulerAngles({0, 0, glm::degrees(std::atan2(d.y, d.x))});
        segments_.emplace_back(seg);
    }
    for (size_t i = 0; i < view_.route.size(); ++i) {
        engine::Image* dot = Piece("stop" + std::to_string(i), "dot", stop);
        auto* rt = dot->GetComponent<engine::RectTransform>();
        rt->anchoredPosition = MapPoint(view_.route[i]);
        rt->sizeDelta = {stopSize, stopSize};
        stops_.emplace_back(dot);
    }
    ring_ = Piece("nextStop", "ring", nextStop);
    ring_->look = engine::ImageLook::Icon;
    ring_->GetComponent<engine::RectTransform>()->sizeDelta = {stopSize * 2.4f, stopSize * 2.4f};
    arrow_ = Piece("car", "navigation", arrow);
    arrow_->look = engine::ImageLook::Icon;
    arrow_->GetComponent<engine::RectTransform>()->sizeDelta = {arrowSize, arrowSize};
}

void MiniMap::Show(const View& view) {
    const bool sameRoute =
        view.route.size() == view_.route.size() &&
        std::equal(view.route.begin(), view.route.end(), view_.route.begin(),
                   [](const Vector3& a, const Vector3& b) { return glm::length(a - b) < 0.01f; });
    // An empty first view equals the initial view_, so the route test alone would never make the
    // ring and arrow.
    const bool built = arrow_ && ring_;
    // Replaced only after the comparison, which needs the old route, and before Rebuild, which
    // reads the new one.
    view_ = view;
    if (!sameRoute || !built) Rebuild();

    const bool hasNext = view_.next >= 0 && view_.next < static_cast<int>(view_.route.size());
    for (size_t i = 0; i < stops_.size(); ++i)
        if (engine::Image* s = stops_[i].Get())
            s->color = static_cast<int>(i) == view_.next ? nextStop : stop;
    if (engine::Image* r = ring_.Get()) {
        r->entity()->SetActive(hasNext);
        if (hasNext)
            r->GetComponent<engine::RectTransform>()->anchoredPosition = MapPoint(view_.route[view_.next]);
    }
    if (engine::Image* a = arrow_.Get()) {
        a->entity()->SetActive(view_.hasCar);
        const Vector2 half = FrameSize() * 0.5f - Vector2(arrowSize * 0.5f, arrowSize * 0.5f);
        // Half the arrow is taken off as well, so its whole square stays inside: in a 200 by 140
        // frame an arrow of 30 is held to 85 across and 55 up or down.
        const Vector2 at = glm::clamp(MapPoint(view_.car), -half, half);
        a->GetComponent<engine::RectTransform>()->anchoredPosition = at;
        // Screen turns are counter-clockwise; a heading to the right (+x) is a clockwise turn.
        a->entity()->transform.SetLocalEulerAngles({0, 0, -view_.carYaw});
    }
}

void MiniMap::Inspect(engine::Inspector& in) const {
    in.Field("stops", static_cast<int>(view_.route.size()));
    in.Field("next", view_.next);
    in.Field("hasCar", view_.hasCar);
}
