// TrafficCar: lane following, speed keeping and the look ahead for obstacles.
#include "traffic/TrafficCar.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "traffic/RoadTraffic.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace traffic {

using engine::Vector3;

namespace {

uint64_t NextRandom(uint64_t* state) {
    uint64_t z = (*state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

float Yaw(const Vector3& d) {
    return std::atan2(d.x, d.z);
}

// The traffic car an entity belongs to (itself or one of its parents), or null.
const TrafficCar* CarOf(const engine::Entity* e) {
    return e ? e->GetComponentInParent<TrafficCar>() : nullptr;
}

// Longest ring of cars waiting for each other that is looked for, and how long a ring stands before
// one of its cars gives up.
constexpr int kLongestRing = 8;
constexpr float kRingSeconds = 5.0f;
constexpr float kStuckSeconds = 8.0f;
constexpr float kQueueSeconds = 25.0f;
// Metres of its own way on that a car near the player looks along for the player's car.
constexpr float kPathLook = 20.0f;
// Farther than this from the player a car looks ahead every other step (see `lookTurn_`).
constexpr float kEveryStepWithin = 50.0f;

// Metres before a give-way line a car starts to look for traffic it must let by, and how near where
// its way joins theirs a car on their lanes must be to be let by.
constexpr float kGiveWayLook = 18.0f;
constexpr float kGiveWayNear = 22.0f;

// Every car asks for the player's layer every step.
const engine::NamedLayer playerLayerName("Player");

Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}

} // namespace

bool TrafficCar::HasWayOver(const TrafficCar& other, const Vector3& pos, const Vector3& f) const {
    // Two cars nosing into a crossing from different roads (or turning across each other) can each
    // stand in the other's way and wait for ever. The one with the other on its left goes first, as
    // drivers keep to priority to the right; the other waits until the way is clear.
    if (&other == this || !other.blocked) return false;
    if (!other.obstacle || !other.obstacle->IsChildOf(entity())) return false;
    Vector3 fo = other.transform().forward();
    fo.y = 0;
    if (glm::length(fo) < 1e-6f) return false;
    fo = glm::normalize(fo);
    if (glm::dot(f, fo) > 0.7f) return false; // one behind the other: the one behind waits
    Vector3 toOther = other.transform().position() - pos;
    toOther.y = 0;
    const float side = glm::dot(toOther, Vector3(f.z, 0, -f.x));         // < 0: the other is on the left
    const float otherSide = glm::dot(-toOther, Vector3(fo.z, 0, -fo.x)); // the same seen from the other
    // Nearly head on, each can have the other on the same side; then the lower lane goes first.
    if ((side < 0) == (otherSide < 0))
        return lane != other.lane ? lane < other.lane : distance > other.distance;
    return side < 0;
}

const TrafficCar* TrafficCar::ObstacleCar() const {
    if (!(obstacleCarOf_ == obstacle)) return CarOf(obstacle.Get()); // set from outside
    return obstacle ? obstacleCar_.Get() : nullptr;
}

void TrafficCar::SetObstacle(engine::Entity* e, const TrafficCar* car) {
    obstacle = e;
    obstacleCarOf_ = e;
    obstacleCar_ = car;
}

bool TrafficCar::HeldByALight(engine::Entity* player) const {
    const TrafficCar* at = this;
    for (int hop = 0; hop < kLongestRing; ++hop) {
        engine::Entity* e = at->obstacle.Get();
        if (!e) return false;
        const TrafficCar* next = at->ObstacleCar();
        if (!next) return !(player && e->Root() == player->Root()); // a stop line or a barrier
        if (!next->blocked || next == this) return false;
        at = next;
    }
    return true; // a long queue: most likely at a light
}

bool TrafficCar::WaitsInRing() const {
    const TrafficCar* at = this;
    for (int hop = 0; hop < kLongestRing; ++hop) {
        const TrafficCar* next = at->ObstacleCar();
        if (!next || !next->blocked) return false;
        if (next == this) return true;
        at = next;
    }
    return false;
}

bool TrafficCar::MustGiveWay(const Lane& joining) const {
    RoadTraffic* t = owner.Get();
    if (!t || joining.points.empty()) return false;
    const Vector3 join = joining.points.back();
    for (const auto& ref : t->Cars()) {
        const TrafficCar* other = ref.Get();
        if (!other || other == this || !other->entity()->activeInHierarchy() || other->speed < 0.5f) continue;
        if (std::find(joining.yieldTo.begin(), joining.yieldTo.end(), other->lane) == joining.yieldTo.end())
            continue;
        if (glm::length(Flat(other->transform().position() - join)) < kGiveWayNear) return true;
    }
    return false;
}

engine::Rigidbody* TrafficCar::Body() {
    if (!rb_) rb_ = GetComponent<engine::Rigidbody>();
    return rb_.Get();
}

int TrafficCar::PickNext(int fromLane) {
    RoadTraffic* t = owner.Get();
    const RoadGraph* g = t ? t->Graph() : nullptr;
    if (!g || fromLane < 0 || fromLane >= static_cast<int>(g->lanes().size())) return -1;
    const auto& next = g->lanes()[static_cast<size_t>(fromLane)].next;
    if (next.empty()) return -1;
    return next[NextRandom(&rng_) % next.size()];
}

void TrafficCar::PlaceOnLane(int laneIndex, float distanceAlong) {
    RoadTraffic* t = owner.Get();
    const RoadGraph* g = t ? t->Graph() : nullptr;
    if (!g || laneIndex < 0 || laneIndex >= static_cast<int>(g->lanes().size())) return;
    lane = laneIndex;
    distance = std::clamp(distanceAlong, 0.0f, g->lanes()[static_cast<size_t>(lane)].Length());
    nextLane = PickNext(lane);
    transform().SetPosition(g->PointAt(lane, distance));
    transform().SetRotation(engine::QuaternionLookRotation(g->DirectionAt(lane, distance)));
    speed = targetSpeed = 0;
    obstacleDistance = -1;
    SetObstacle(nullptr, nullptr);
    blocked = false;
    ringTime_ = 0;
    stuckTime_ = 0;
    queueTime_ = 0;
    if (engine::Rigidbody* rb = Body()) {
        rb->velocity = Vector3(0);
        rb->angularVelocity = Vector3(0);
    }
}

void TrafficCar::FixedUpdate() {
    RoadTraffic* t = owner.Get();
    const RoadGraph* g = t ? t->Graph() : nullptr;
    engine::Rigidbody* rb = Body();
    if (!g || !rb || lane < 0 || lane >= static_cast<int>(g->lanes().size())) return;
    const float dt = engine::Time::fixedDeltaTime();
    Vector3 pos = transform().position();
    Vector3 f = transform().forward();
    f.y = 0;
    if (glm::length(f) < 1e-6f) return;
    f = glm::normalize(f);

    // Where on the road: past the end of the lane, on to the next one.
    distance = g->Project(lane, pos);
    if (distance >= g->lanes()[static_cast<size_t>(lane)].Length() - 0.05f) {
        if (nextLane < 0) {
            t->Respawn(this); // a dead end: back on the road elsewhere
            return;
        }
        lane = nextLane;
        nextLane = PickNext(lane);
        distance = g->Project(lane, pos);
    }
    const Lane& here = g->lanes()[static_cast<size_t>(lane)];
    speed = glm::dot(rb->velocity, f);

    // Steer for a point ahead on the lane (pure pursuit).
    float ahead = distance + t->lookAhead + std::fabs(speed) * 0.6f;
    Vector3 aim = ahead <= here.Length() || nextLane < 0 ? g->PointAt(lane, ahead)
                                                         : g->PointAt(nextLane, ahead - here.Length());
    Vector3 to = aim - pos;
    to.y = 0;
    float reach = std::max(glm::length(to), 1.0f);
    float alpha = engine::WrapRadians(Yaw(to) - Yaw(f));
    float yawRate = speed * 2.0f * std::sin(alpha) / reach;

    // How fast: the lane's limit, less whatever room there is to stop short of an obstacle.
    float want = here.speedLimit / 3.6f * t->speedFactor;
    engine::Entity* player = t->player.Get();
    const float fromPlayer = player ? glm::length(Flat(player->transform.position() - pos)) : INFINITY;
    const bool look = fromPlayer < kEveryStepWithin || lookTurn_ || (obstacleDistance >= 0 && !obstacle);
    lookTurn_ = !lookTurn_;
    bool heldAside = false; // by the player's car standing across its way on, not straight ahead
    if (look)
        heldAside = LookAhead(pos, f, fromPlayer);
    else if (obstacleDistance >= 0)
        obstacleDistance = std::max(0.0f, obstacleDistance - std::max(0.0f, speed) * dt); // come nearer
    if (obstacleDistance >= 0) {
        float room = obstacleDistance - t->stopGap;
        float allowed = room <= 0 ? 0.0f : std::sqrt(2.0f * 0.5f * t->maxDeceleration * room);
        want = std::min(want, allowed);
    }
    // Coming up to a lane that gives way (into a roundabout): wait at this lane's end while traffic
    // on the ring comes up to where it joins.
    if (nextLane >= 0 && !g->lanes()[static_cast<size_t>(nextLane)].yieldTo.empty()) {
        const float toEnd = here.Length() - distance;
        const float front = (this->size.z > 0 ? this->size.z : t->carSize.z) * 0.5f;
        if (toEnd < kGiveWayLook && MustGiveWay(g->lanes()[static_cast<size_t>(nextLane)])) {
            const float room = toEnd - front;
            want = std::min(want, room <= 0 ? 0.0f : std::sqrt(2.0f * 0.5f * t->maxDeceleration * room));
        }
    }
    targetSpeed = want;
    blocked = obstacleDistance >= 0 && want < 0.1f;
    // Three or more cars round a crossing can each stand in the next one's way, so that none can
    // move; or the player may wait for this car while it waits for the player standing across its
    // way on or face to face (after a knock off its lane). The first of them to have stood so for a
    // while leaves the road and comes back elsewhere, which lets the others go.
    bool playerInTheWay = false;
    if (blocked && player && obstacle && obstacle->Root() == player->Root()) {
        const Vector3 pf = Flat(player->transform.forward());
        playerInTheWay = heldAside || (glm::length(pf) > 1e-6f && glm::dot(glm::normalize(pf), f) < 0.3f);
    }
    ringTime_ = blocked && (playerInTheWay || WaitsInRing()) ? ringTime_ + dt : 0.0f;
    // Wanting to go, with nothing seen in the way, yet standing still: caught on something it does
    // not look for (a kerb, a parked car after a knock). It too comes back elsewhere.
    stuckTime_ = !blocked && want > 1.0f && std::fabs(speed) < 0.2f ? stuckTime_ + dt : 0.0f;
    // Waiting in a queue that no light or barrier holds, for longer than any light: a knot of cars
    // round a crossing that takes in the player's car. One of them gives up and comes back elsewhere.
    queueTime_ = blocked && !HeldByALight(player) ? queueTime_ + dt : 0.0f;
    if (ringTime_ >= kRingSeconds || stuckTime_ >= kStuckSeconds || queueTime_ >= kQueueSeconds) {
        t->Respawn(this);
        return;
    }

    float dv = want - speed;
    float step = (dv > 0 ? t->maxAcceleration : t->maxDeceleration) * dt;
    speed += std::clamp(dv, -step, step);
    rb->velocity = f * speed;
    rb->angularVelocity = Vector3(0, yawRate, 0);
}

bool TrafficCar::LookAhead(const Vector3& pos, const Vector3& f, float fromPlayer) {
    RoadTraffic* t = owner.Get();
    const RoadGraph* g = t->Graph();
    const Lane& here = g->lanes()[static_cast<size_t>(lane)];
    Vector3 size = this->size.z > 0 ? this->size : t->carSize;
    Vector3 start = pos + f * (size.z * 0.5f + 0.15f) + Vector3(0, size.y * 0.5f, 0);
    Vector3 half(size.x * 0.45f, size.y * 0.4f, 0.1f);
    engine::Quaternion facing = engine::QuaternionLookRotation(f);
    engine::RaycastHit hit;
    // The car ahead is usually the one of the last look: the way up its parents to its component
    // need not be gone again.
    const engine::Entity* lastObstacle = obstacleCarOf_.Get();
    const TrafficCar* lastCar = obstacleCar_.Get();
    obstacleDistance = -1;
    SetObstacle(nullptr, nullptr);
    // In a turn or a change of lane the look ahead along the heading misses the lane the car swings
    // into: near the player, its own way on is also looked along for the player's car.
    float playerAside = -1;
    engine::Entity* playerCar = nullptr;
    const uint32_t playerLayer = t->obstacleLayers & playerLayerName.Mask();
    if (playerLayer && fromPlayer < kPathLook + 10) {
        const Vector3 box(size.x * 0.5f + 0.6f, size.y * 0.4f, 1.0f);
        constexpr int kLooks = static_cast<int>((kPathLook - 1) / 2) + 1; // every 2 m from 1 m on
        struct Look {
            Vector3 at, dir;
        };
        std::array<Look, kLooks> looks;
        // One box round all the looks goes first: most of the time nothing solid of the player's is
        // anywhere near, and then none of them can find anything.
        Vector3 lo(INFINITY), hi(-INFINITY);
        const float reachOut = std::sqrt(box.x * box.x + box.z * box.z);
        for (int k = 0; k < kLooks; ++k) {
            const float along = distance + size.z * 0.5f + 1.0f + 2.0f * static_cast<float>(k);
            const bool onNext = along > here.Length() && nextLane >= 0;
            const int l = onNext ? nextLane : lane;
            const float at = onNext ? along - here.Length() : along;
            looks[static_cast<size_t>(k)] = {g->PointAt(l, at) + Vector3(0, size.y * 0.5f, 0),
                                             g->DirectionAt(l, at)};
            lo = glm::min(lo, looks[static_cast<size_t>(k)].at);
            hi = glm::max(hi, looks[static_cast<size_t>(k)].at);
        }
        const Vector3 grow(reachOut, box.y, reachOut);
        const bool anything = !engine::Physics::OverlapBox((lo + hi) * 0.5f, (hi - lo) * 0.5f + grow,
                                                           engine::Quaternion(1, 0, 0, 0), playerLayer, false)
                                   .empty();
        for (int k = 0; anything && k < kLooks && !playerCar; ++k) {
            const Look& look = looks[static_cast<size_t>(k)];
            for (engine::Collider* c : engine::Physics::OverlapBox(
                     look.at, box, engine::QuaternionLookRotation(look.dir), playerLayer, false)) {
                if (!c) continue;
                playerAside = 2.0f * static_cast<float>(k);
                playerCar = c->entity();
                break;
            }
        }
    }
    if (engine::Physics::BoxCast(start, half, f, &hit, facing, t->senseDistance, t->obstacleLayers, true)) {
        if (hit.distance <= 0.01f && hit.collider && hit.collider->isTrigger) {
            // Already standing in that line: only something solid ahead holds the car now.
            if (engine::Physics::BoxCast(start, half, f, &hit, facing, t->senseDistance, t->obstacleLayers,
                                         false))
                obstacleDistance = hit.distance;
        } else {
            obstacleDistance = hit.distance;
        }
        if (obstacleDistance >= 0 && hit.collider) {
            const engine::Entity* seen = hit.collider->entity();
            const TrafficCar* other = lastCar && seen == lastObstacle ? lastCar : CarOf(seen);
            SetObstacle(hit.collider->entity(), other);
            if (other && HasWayOver(*other, pos, f)) {
                obstacleDistance = -1;
                SetObstacle(nullptr, nullptr);
            }
        }
    }
    bool heldAside = false;
    if (playerAside >= 0 && (obstacleDistance < 0 || playerAside < obstacleDistance)) {
        heldAside = !obstacle || obstacle->Root() != playerCar->Root();
        obstacleDistance = playerAside;
        SetObstacle(playerCar, CarOf(playerCar));
    }
    return heldAside;
}

void TrafficCar::OnCloned(const std::function<engine::Object*(const engine::Object*)>& lookup) {
    if (RoadTraffic* t = owner.Get()) owner = static_cast<RoadTraffic*>(lookup(t));
}

void TrafficCar::Inspect(engine::Inspector& out) const {
    out.Field("lane", lane);
    out.Field("nextLane", nextLane);
    out.Field("distance", distance);
    out.Field("speed", speed);
    out.Field("targetSpeed", targetSpeed);
    out.Field("obstacleDistance", obstacleDistance);
    out.Field("blocked", blocked);
}

} // namespace traffic
