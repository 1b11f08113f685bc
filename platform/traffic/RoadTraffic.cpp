// RoadTraffic: spawning, recycling and switching the traffic cars.
#include "traffic/RoadTraffic.h"

#include "engine/Assets.h"
#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Model.h"
#include "engine/render/PrimitiveType.h"
#include "traffic/TrafficCar.h"

#include <algorithm>
#include <cmath>

namespace traffic {

using engine::Vector3;

namespace {

// Bounds the work of one search. Start may run two searches for a car, so up to 128 draws.
constexpr int kSpotTries = 64;
constexpr int kRecycleEverySteps = 25; // half a second

// The splitmix64 step: the state moves on by a fixed odd constant and the returned value is a
// scrambled copy. A given seed replays the same sequence, and a seed of 0 works too.
uint64_t Mix(uint64_t* state) {
    uint64_t z = (*state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// A draw of its own for car `index`: the looks never take from the placing draws.
uint64_t LookDraw(uint64_t seed, uint64_t index, uint64_t salt) {
    // The state is a local, so rng_ stays untouched. The salt keeps draws for one car apart: 1
    // picks the template, 2 the paint.
    uint64_t state = seed * 0x9e3779b97f4a7c15ull + index * 0xda942042e4dd58b5ull + salt;
    return Mix(&state);
}

// Height is left out, so a bridge or slope does not count towards the distance.
float Flat(const Vector3& a, const Vector3& b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

} // namespace

RoadTraffic::RoadTraffic() {
    obstacleLayers = engine::LayerMask::GetMask({"Player", "TrafficCar"});
}

const RoadGraph* RoadTraffic::Graph() {
    // Loaded on first use. After a failed load the asset name is emptied, so later calls return
    // null without trying or logging again.
    if (!roadGraph && !roadGraphAsset.empty()) {
        roadGraph = engine::Assets::Load<RoadGraph>(roadGraphAsset);
        if (!roadGraph) {
            engine::Log::Error("RoadTraffic: no road graph registered at '" + roadGraphAsset + "'");
            roadGraphAsset.clear(); // said once
        }
    }
    return roadGraph.get();
}

float RoadTraffic::Random01() {
    // Keeps the top 24 bits, which a float holds exactly, so the result runs from 0 to
    // 16777215/16777216 and never rounds up to 1.
    return static_cast<float>(Mix(&rng_) >> 40) / static_cast<float>(1ull << 24);
}

size_t RoadTraffic::LookOf(uint64_t index) const {
    return carTemplates.empty() ? 0 : LookDraw(seed, index, 1) % carTemplates.size();
}

Vector3 RoadTraffic::SizeOf(uint64_t index) const {
    const size_t look = LookOf(index);
    // The size list may be shorter than the template list; a template without an entry counts as
    // carSize.
    return look < carTemplateSizes.size() && !carTemplates.empty() ? carTemplateSizes[look] : carSize;
}

bool RoadTraffic::Free(const Vector3& at, const Vector3& size) const {
    // Adds clearance on both sides and both ends: the default 1.8 x 1.5 x 4.2 car gives half
    // extents of 1.4, 0.75 and 3.6. The box is then raised by half its height, since `at` is on
    // the road.
    Vector3 half = size * 0.5f + Vector3(0.5f, 0, 1.5f);
    return engine::Physics::OverlapBox(at + Vector3(0, size.y * 0.5f, 0), half,
                                       engine::Quaternion(1, 0, 0, 0),
                                       engine::LayerMask::GetMask({"Player", "TrafficCar"}), false)
        .empty();
}

bool RoadTraffic::FindSpot(const Vector3* around, float minDistance, const Vector3& size, int* lane,
                           float* distance) {
    const RoadGraph* g = Graph();
    if (!g || g->lanes().empty()) return false;
    // The running sums are rebuilt only when the number of lanes differs, so weights edited after
    // the first draw have no effect while that number stays the same.
    if (weightedUpTo_.size() != g->lanes().size()) {
        weightedUpTo_.clear();
        float sum = 0;
        for (size_t i = 0; i < g->lanes().size(); ++i) {
            // Negative weights count as 0, and so do lanes past the end of a list that is not
            // empty.
            const float w = i < laneWeights.size() ? std::max(0.0f, laneWeights[i])
                            : laneWeights.empty()  ? 1.0f
                                                   : 0.0f;
            sum += g->lanes()[i].Length() * w;
            weightedUpTo_.push_back(sum);
        }
    }
    const float total = weightedUpTo_.back();
    // Written this way round so that a NaN total is turned down as well as zero.
    if (!(total > 0)) return false;
    for (int attempt = 0; attempt < kSpotTries; ++attempt) {
        // One draw picks both lane and place. Lanes of 100 m at weight 1 and 50 m at weight 2 give
        // sums 100 and 200; a draw of 150 falls in the second, halfway through its span, so 25 m
        // along. upper_bound looks for a sum strictly above the draw, which passes over lanes of
        // weight 0, and the min guards against a draw rounded up to the total.
        const float r = Random01() * total;
        const size_t i =
            std::min(static_cast<size_t>(std::upper_bound(weightedUpTo_.begin(), weightedUpTo_.end(), r) -
                                         weightedUpTo_.begin()),
                     g->lanes().size() - 1);
        const float before = i == 0 ? 0.0f : weightedUpTo_[i - 1];
        const float span = weightedUpTo_[i] - before;
        const float length = g->lanes()[i].Length();
        int l = static_cast<int>(i);
        float d = std::clamp(span > 0 ? (r - before) / span * length : 0.0f, 0.0f, length);
        Vector3 at = g->PointAt(l, d);
        if (around) {
            float away = Flat(at, *around);
            if (away > spawnRadius || away < minDistance) continue;
        }
        // The outputs are written only once a spot has passed, so callers must not read them after
        // false.
        if (!Free(at, size)) continue;
        *lane = l;
        *distance = d;
        return true;
    }
    return false;
}

TrafficCar* RoadTraffic::SpawnAt(int lane, float distance) {
    const RoadGraph* g = Graph();
    if (!g || lane < 0 || lane >= static_cast<int>(g->lanes().size())) return nullptr;
    engine::World& w = world();
    engine::Entity* e = nullptr;
    // The car's number is taken before it joins cars_, and matches the one Start passed to SizeOf,
    // so the room searched for belongs to the template chosen here.
    const uint64_t index = cars_.size();
    const std::string& look = carTemplates.empty() ? carTemplate : carTemplates[LookOf(index)];
    if (!look.empty()) e = w.Instantiate(look, entity());
    Vector3 size = carSize;
    if (e)
        if (auto* own = e->GetComponent<engine::BoxCollider>()) size = own->size;
    if (e && !paints.empty())
        engine::SetModelMaterialColor(e, paintMaterial, paints[LookDraw(seed, index, 2) % paints.size()]);
    // Reached when no template is named or Instantiate gave nothing back.
    if (!e) {
        e = w.CreateEntity("TrafficCar", entity());
        engine::Entity* look = engine::CreatePrimitive(w, engine::PrimitiveType::Cube, "Body", e);
        look->transform.localPosition = Vector3(0, carSize.y * 0.5f, 0);
        look->transform.localScale = carSize;
    }
    e->tag = "TrafficCar";
    // Free and the default obstacleLayers find cars by this layer; on another one, cars would be
    // placed on top of each other and not brake for each other.
    e->layer = engine::LayerMask::NameToLayer("TrafficCar");
    auto* rb = e->GetComponent<engine::Rigidbody>();
    if (!rb) rb = e->AddComponent<engine::Rigidbody>();
    rb->mass = carMass;
    rb->drag = 0;
    rb->angularDrag = 0;
    // Colliders anywhere in a template are kept; the plain box is added only when there are none.
    if (e->GetComponentsInChildren<engine::Collider>().empty()) {
        auto* box = e->AddComponent<engine::BoxCollider>();
        box->size = carSize;
        box->center = Vector3(0, carSize.y * 0.5f, 0);
    }
    auto* car = e->AddComponent<TrafficCar>();
    // owner and rng_ must be set before PlaceOnLane, which reaches the graph through the owner and
    // draws the next lane from rng_.
    car->owner = this;
    car->size = size;
    car->rng_ = seed * 0x2545f4914f6cdd1dull + static_cast<uint64_t>(cars_.size()) + 1;
    car->lookTurn_ = cars_.size() % 2 == 0; // half the cars look on even steps, half on odd ones
    car->PlaceOnLane(lane, distance);
    cars_.emplace_back(car);
    return car;
}

void RoadTraffic::Respawn(TrafficCar* car) {
    engine::Entity* p = player.Get();
    Vector3 around = p ? p->transform.position() : Vector3(0);
    int lane;
    float distance;
    const Vector3 size = car->size.z > 0 ? car->size : carSize;
    // With a player, minSpawnDistance keeps cars from popping up close by; without one, any free
    // spot on the weighted lanes will do.
    if (FindSpot(p ? &around : nullptr, p ? minSpawnDistance : 0.0f, size, &lane, &distance)) {
        car->entity()->SetActive(true);
        car->PlaceOnLane(lane, distance);
    } else {
        // No room near the player (or none of its lanes there): off the road until there is.
        car->entity()->SetActive(false);
    }
}

void RoadTraffic::Start() {
    if (spawned_) return;
    // Set first, so a second Start adds no further cars.
    spawned_ = true;
    if (!player)
        if (RoadTraffic* l = leader.Get()) player = l->player;
    rng_ = seed;
    engine::Entity* p = player.Get();
    Vector3 around = p ? p->transform.position() : Vector3(0);
    for (int i = 0; i < carCount; ++i) {
        int lane;
        float distance;
        // Round the player, else anywhere its lanes are (to come to the player later).
        if (!FindSpot(p ? &around : nullptr, 0.0f, SizeOf(cars_.size()), &lane, &distance) &&
            (!p || !FindSpot(nullptr, 0.0f, SizeOf(cars_.size()), &lane, &distance)))
            break; // the road is full
        SpawnAt(lane, distance);
    }
}

void RoadTraffic::OnEnable() {
    for (auto& ref : cars_)
        if (TrafficCar* c = ref.Get()) c->entity()->SetActive(true);
}

void RoadTraffic::OnDisable() {
    // Switched off on its own (not with its entity): its cars leave the road with it.
    if (!entity()->activeInHierarchy()) return;
    for (auto& ref : cars_)
        if (TrafficCar* c = ref.Get()) c->entity()->SetActive(false);
}

void RoadTraffic::FixedUpdate() {
    if (!player)
        if (RoadTraffic* l = leader.Get()) player = l->player;
    engine::Entity* p = player.Get();
    // The countdown starts at 0, so the first step with a player checks at once, then every 25th.
    // Without a player it stands still.
    if (!p || --recycleCountdown_ > 0) return;
    recycleCountdown_ = kRecycleEverySteps;
    Vector3 at = p->transform.position();
    for (auto& ref : cars_) {
        TrafficCar* c = ref.Get();
        // Inactive cars are included because Respawn switches off those it finds no room for; this
        // is where they get another try.
        if (c && (!c->entity()->activeSelf() || Flat(c->transform().position(), at) > despawnDistance))
            Respawn(c);
    }
}

void RoadTraffic::OnCloned(const std::function<engine::Object*(const engine::Object*)>& lookup) {
    // A leader that was not cloned along has no copy, and the clone goes on following the
    // original.
    if (RoadTraffic* l = leader.Get())
        if (engine::Object* copy = lookup(l)) leader = static_cast<RoadTraffic*>(copy);
    // Points the clone at its own cars. Those without a copy become empty references, which the
    // loops over cars_ skip.
    for (auto& ref : cars_)
        if (TrafficCar* c = ref.Get()) ref = static_cast<TrafficCar*>(lookup(c));
}

void RoadTraffic::Inspect(engine::Inspector& out) const {
    int live = 0;
    // Counts references that still resolve, so it can be lower than carCount after cars are
    // destroyed or the road was full.
    for (auto& ref : cars_)
        live += ref ? 1 : 0;
    engine::Entity* p = player.Get();
    out.Field("player", p ? p->Path() : std::string());
    out.Field("carCount", carCount);
    out.Field("cars", live);
    // A double holds whole numbers exactly only up to 2^53; larger seeds are shown rounded.
    out.Field("seed", static_cast<double>(seed));
    out.Field("spawnRadius", spawnRadius);
    out.Field("minSpawnDistance", minSpawnDistance);
    out.Field("despawnDistance", despawnDistance);
    out.Field("senseDistance", senseDistance);
    out.Field("stopGap", stopGap);
    out.Field("speedFactor", speedFactor);
}

} // namespace traffic
