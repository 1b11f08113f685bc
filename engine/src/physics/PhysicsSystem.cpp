// The physics bridge: entities and components on one side, the Box2D world of the ground plane on the other.
//
// Sections: plane mapping · records · Box2D callbacks · registration · building fixtures · the step ·
// loose triggers · contact collection · event delivery · queries.
//
// Plane mapping: engine (x, z) is Box2D (x, y). The engine's heading (yaw) turns forward (+z) towards +x,
// Box2D's angle turns +x towards +y, so the Box2D angle is minus the yaw.
#include "engine/physics/PhysicsSystem.h"

#include "engine/Entity.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>

namespace engine {

// ----------------------------------------------------------------------------------------------
// Plane mapping
// ----------------------------------------------------------------------------------------------

namespace {

constexpr float kMoveEpsilon = 1e-3f;  // a transform moved by less than a millimetre did not move
constexpr float kTurnEpsilon = 1e-4f;  // radians
constexpr float kKinematicMass = 1e7f; // heavy enough that nothing dynamic shifts a kinematic body
constexpr float kMinHalfExtent = 0.01f;
constexpr float kFarDistance = 1e5f; // "infinite" queries stop here
constexpr float kHeightTolerance = 1e-3f;
// A loose trigger (see `FixRec::loose`) wider than this, a district's zone say, is tested against
// every moving body rather than found by its place along x.
constexpr float kWideTrigger = 50.0f;

struct Pose {
    float x = 0, z = 0, yaw = 0;
};

float WrapAngle(float a) {
    return WrapRadians(a);
}

float YawOf(const Vector3& forward, const Vector3& right) {
    if (forward.x * forward.x + forward.z * forward.z > 1e-8f) return std::atan2(forward.x, forward.z);
    return std::atan2(-right.z, right.x); // looking straight up or down: the right axis still has a heading
}

float YawOf(const Quaternion& q) {
    return YawOf(q * Vector3(0, 0, 1), q * Vector3(1, 0, 0));
}

// Box2D's rotation for a query shape turned by `q`: its heading's sine and cosine straight from the
// forward axis, without the angle in between (queries are asked every step by every traffic car).
b2Rot PlaneRotation(const Quaternion& q) {
    const Vector3 f = q * Vector3(0, 0, 1);
    const float lengthSquared = f.x * f.x + f.z * f.z;
    if (!(lengthSquared > 1e-8f)) return b2Rot(-YawOf(q));
    const float inverse = 1.0f / std::sqrt(lengthSquared);
    b2Rot r;
    r.s = -f.x * inverse; // Box2D turns the other way
    r.c = f.z * inverse;
    return r;
}

// World position and heading of an entity, in one pass over its parent chain.
void ReadWorld(const Entity* e, Vector3* position, float* yaw) {
    const Transform& t = e->transform;
    if (!e->Parent()) {
        *position = t.localPosition;
        *yaw = YawOf(t.localRotation);
        return;
    }
    // Under unscaled parents (nearly always) points and turns compose level by level; a scaled
    // parent can skew the axes, which only the matrices follow. The body's own scale never turns its
    // axes while it is positive.
    if (t.localScale.x > 0 && t.localScale.z > 0) {
        Vector3 p = t.localPosition;
        Quaternion q = t.localRotation;
        const Entity* at = e->Parent();
        for (; at && at->transform.localScale == Vector3(1); at = at->Parent()) {
            const Transform& up = at->transform;
            p = up.localPosition + up.localRotation * p;
            q = up.localRotation * q;
        }
        if (!at) {
            *position = p;
            *yaw = YawOf(glm::normalize(q));
            return;
        }
    }
    Matrix4 m = t.localToWorldMatrix();
    *position = Vector3(m[3]);
    *yaw = YawOf(Vector3(m[2]), Vector3(m[0]));
}

// What an entity's chain of local placements held when something was last worked out from it. Most
// colliders sit still under parents that sit still, so their world placement is read once and then
// only compared, level by level and bit for bit, which is much cheaper than composing it again.
// `ScaleOnly` remembers the scales alone, for what depends on nothing else.
template <bool ScaleOnly>
class ChainMemo {
public:
    // True when the chain from `e` up holds exactly what it held at the last call; the memo then
    // remembers the chain as it is now. `*scalesSame`, when asked for, tells whether the scales
    // alone (and the chain's shape) are as they were: a moving body's colliders keep their size.
    bool Unchanged(const Entity* e, bool* scalesSame = nullptr) {
        bool same = true, scales = true;
        size_t depth = 0;
        for (const Entity* at = e; at; at = at->Parent(), ++depth) {
            const Transform& t = at->transform;
            if (depth == levels_.size()) {
                levels_.emplace_back();
                same = scales = false;
            }
            Level& l = levels_[depth];
            const bool scaleSame = SameBits(l.scale, t.localScale);
            if (!scaleSame || (!ScaleOnly && (!SameBits(l.position, t.localPosition) ||
                                              !SameBits(l.rotation, t.localRotation)))) {
                l.position = t.localPosition;
                l.rotation = t.localRotation;
                l.scale = t.localScale;
                same = false;
                scales = scales && scaleSame;
            }
        }
        if (depth != levels_.size()) {
            levels_.resize(depth);
            same = scales = false;
        }
        if (scalesSame) *scalesSame = scales;
        return same;
    }
    // Makes the next call report a change.
    void Forget() { levels_.clear(); }

private:
    // Bit for bit, so that -0 and 0 differ (they can lead to different headings) and NaN never
    // matches. Eight bytes at a time, kept inline: this runs for every level of every chain.
    template <class T>
    static bool SameBits(const T& a, const T& b) {
        static_assert(sizeof(T) == 12 || sizeof(T) == 16);
        const auto* pa = reinterpret_cast<const unsigned char*>(&a);
        const auto* pb = reinterpret_cast<const unsigned char*>(&b);
        uint64_t a0, b0, a1 = 0, b1 = 0;
        std::memcpy(&a0, pa, 8);
        std::memcpy(&b0, pb, 8);
        std::memcpy(&a1, pa + 8, sizeof(T) - 8);
        std::memcpy(&b1, pb + 8, sizeof(T) - 8);
        return ((a0 ^ b0) | (a1 ^ b1)) == 0;
    }
    struct Level {
        Vector3 position{0};
        Quaternion rotation{1, 0, 0, 0};
        Vector3 scale{1};
    };
    std::vector<Level> levels_;
};

bool Moved(const Pose& a, const Pose& b) {
    return std::fabs(a.x - b.x) > kMoveEpsilon || std::fabs(a.z - b.z) > kMoveEpsilon ||
           std::fabs(WrapAngle(a.yaw - b.yaw)) > kTurnEpsilon;
}

b2Vec2 ToPlane(const Vector3& v) {
    return b2Vec2(v.x, v.z);
}

// The extent of a shape placed at `xf` along a unit axis, its skin included. False for a kind of
// shape this bridge never builds.
bool Project(const b2Shape* shape, const b2Transform& xf, const b2Vec2& axis, float* lo, float* hi) {
    if (shape->GetType() == b2Shape::e_polygon) {
        const auto* poly = static_cast<const b2PolygonShape*>(shape);
        float a = INFINITY, b = -INFINITY;
        for (int i = 0; i < poly->m_count; ++i) {
            float p = b2Dot(b2Mul(xf, poly->m_vertices[i]), axis);
            a = std::min(a, p);
            b = std::max(b, p);
        }
        *lo = a - poly->m_radius;
        *hi = b + poly->m_radius;
        return true;
    }
    if (shape->GetType() == b2Shape::e_circle) {
        const auto* circle = static_cast<const b2CircleShape*>(shape);
        float p = b2Dot(b2Mul(xf, circle->m_p), axis);
        *lo = p - circle->m_radius;
        *hi = p + circle->m_radius;
        return true;
    }
    return false;
}

// A box cast's sweep along the plane: the cast shape's extent across the way and along it, to rule
// out candidates before the exact tests. The extents include both shapes' skins; Box2D counts shapes
// as touching (or a cast as arrived) a little before their skins meet, under 4 mm here, so the
// bounds keep a wider margin than that.
struct Sweep {
    static constexpr float kMargin = 0.01f;
    bool usable = false;
    b2Vec2 along{0, 0}, across{0, 0};
    float length = 0; // planar travel
    float scale = 0;  // cast distance per metre of planar travel
    float alongLo = 0, alongHi = 0, acrossLo = 0, acrossHi = 0;

    Sweep(const b2PolygonShape& box, const b2Transform& start, const b2Vec2& travel, float dist) {
        length = travel.Length();
        if (!(length > 1e-4f)) return;
        along = b2Vec2(travel.x / length, travel.y / length);
        across = b2Vec2(-along.y, along.x);
        scale = dist / length;
        usable = Project(&box, start, along, &alongLo, &alongHi) &&
                 Project(&box, start, across, &acrossLo, &acrossHi);
    }

    // False when the shape cannot be touched anywhere on the way; else `*nearest` is a distance the
    // cast cannot hit it before, and `*apart` tells that the two surely do not overlap at the start.
    bool MayHit(const b2Shape* shape, const b2Transform& xf, float* nearest, bool* apart) const {
        *nearest = 0;
        *apart = false;
        if (!usable) return true;
        float lo, hi;
        if (!Project(shape, xf, across, &lo, &hi)) return true;
        if (hi < acrossLo - kMargin || lo > acrossHi + kMargin) return false;
        Project(shape, xf, along, &lo, &hi);
        if (hi < alongLo - kMargin || lo > alongHi + length + kMargin) return false;
        *nearest = std::max(0.0f, lo - alongHi - kMargin) * scale;
        *apart = lo > alongHi + kMargin;
        return true;
    }
};

// Puts items with boxes (`BoxOf(item)`) in order of their boxes' lower x and returns the widest
// box's x extent. The order changes little between calls, which an insertion sort passes through in
// one sweep.
template <class T, class BoxOf>
float SortAlongX(std::vector<T>& items, BoxOf boxOf) {
    float widest = 0;
    for (const T& item : items) {
        const b2AABB& box = boxOf(item);
        widest = std::max(widest, box.upperBound.x - box.lowerBound.x);
    }
    for (size_t i = 1; i < items.size(); ++i)
        for (size_t j = i; j > 0 && boxOf(items[j]).lowerBound.x < boxOf(items[j - 1]).lowerBound.x; --j)
            std::swap(items[j], items[j - 1]);
    return widest;
}

// The nearest collider first; equal distances in creation order.
struct QueryHit {
    float distance = 0;
    uint32_t id = 0;
    bool Better(float d, uint32_t i) const { return d < distance || (d == distance && i < id); }
};

} // namespace

// ----------------------------------------------------------------------------------------------
// Records
// ----------------------------------------------------------------------------------------------

namespace {

struct BodyRec;

// What a collider's fixture was built from; a change rebuilds it.
struct ShapeKey {
    ColliderShape shape = ColliderShape::Box;
    bool trigger = false;
    Vector3 center{0};
    Vector3 size{0};
    float radius = 0;
    Vector3 scale{1};
    friend bool operator==(const ShapeKey&, const ShapeKey&) = default;
};

ShapeKey KeyOf(const Collider* c, const Vector3& lossyScale) {
    ShapeKey k;
    k.shape = c->Shape();
    k.trigger = c->isTrigger;
    k.center = c->center;
    if (k.shape == ColliderShape::Box)
        k.size = static_cast<const BoxCollider*>(c)->size;
    else
        k.radius = static_cast<const SphereCollider*>(c)->radius;
    k.scale = lossyScale;
    return k;
}

ShapeKey KeyOf(const Collider* c) {
    return KeyOf(c, c->transform().lossyScale());
}

struct FixRec {
    uint32_t id = 0;
    uint32_t slot = 0; // its place in the live table, reused after it goes
    Collider* col = nullptr;
    BodyRec* home = nullptr;      // the body the fixture sits on
    BodyRec* ownStatic = nullptr; // a static collider's own body
    b2Fixture* fixture = nullptr;
    bool needsAttach = true;
    int layer = 0;
    bool trigger = false;
    ShapeKey key;
    ChainMemo<true> scaleMemo; // the collider's chain when `scale` was read
    Vector3 scale{1};
    float yLowOffset = 0, yHighOffset = 0; // height range relative to the home body's height
    // A trigger standing on its own, with no rigid body on it or above it, pushes nothing and meets
    // only simulated bodies, so Box2D need not hold it: its body is switched off there and the
    // bridge tests its overlaps itself (`FindLooseOverlaps`). Out of Box2D's tree it costs the
    // moving bodies' searches nothing, a wide one does not swell the boxes above it, and moving it
    // (a walking pedestrian) costs no reinsertion. `box` stands in for the tree's.
    bool loose = false;
    b2AABB box{};
    uint32_t meets = 0; // a loose trigger's: the layers its own meets, as of `looseRevision`
};

struct BodyRec {
    uint32_t id = 0;
    b2Body* body = nullptr;
    Rigidbody* rb = nullptr; // nullptr: a static collider's body
    FixRec* only = nullptr;  // a static collider's body: that collider
    Entity* entity = nullptr;
    Pose pose; // the transform's placement as last read or written
    float y = 0;
    bool kinematic = false;
    bool massDirty = true;
    float appliedMass = -1;
    Pose target;                // kinematic: where the step takes it
    ChainMemo<false> placeMemo; // the entity's chain when `placed` and `placedYaw` were read
    Vector3 placed{0};
    float placedYaw = 0;
    bool placeFresh = false; // `placed` was checked against the chain earlier in this step
    bool scalesFresh = true; // with placeFresh: the chain's scales were as before at that check
};

// Reads a body's entity's world position and heading again when its chain has changed since the
// last read; true when it had.
bool Refresh(BodyRec* rec, bool* scalesSame = nullptr) {
    if (rec->placeMemo.Unchanged(rec->entity, scalesSame)) return false;
    ReadWorld(rec->entity, &rec->placed, &rec->placedYaw);
    return true;
}

// A body's entity's world position and heading, read again only when its chain has changed and it
// was not checked already earlier in this step.
void ReadWorld(BodyRec* rec, Vector3* position, float* yaw) {
    if (!rec->placeFresh) Refresh(rec);
    rec->placeFresh = false;
    *position = rec->placed;
    *yaw = rec->placedYaw;
}

float YLow(const FixRec* f) {
    return f->home->y + f->yLowOffset;
}
float YHigh(const FixRec* f) {
    return f->home->y + f->yHighOffset;
}

bool HeightsOverlap(const FixRec* a, const FixRec* b) {
    return YLow(a) <= YHigh(b) + kHeightTolerance && YLow(b) <= YHigh(a) + kHeightTolerance;
}

bool Simulated(const FixRec* f) {
    return f->home->rb && !f->home->kinematic;
}

FixRec* Rec(b2Fixture* f) {
    return reinterpret_cast<FixRec*>(f->GetUserData().pointer);
}

uint64_t PairKey(uint32_t a, uint32_t b) {
    return (static_cast<uint64_t>(a) << 32) | b;
}

struct PairState {
    uint64_t key = 0;
    uint32_t a = 0, b = 0; // a < b
    uint32_t slotA = 0, slotB = 0;
    bool trigger = false;
    Vector3 normal{0}; // from a towards b
    Vector3 points[2];
    int pointCount = 0;
    Vector3 relativeVelocity{0}; // b's velocity minus a's
};

enum class Phase { Enter, Stay, Exit };

struct PendingEvent {
    Phase phase;
    PairState pair;
};

} // namespace

// ----------------------------------------------------------------------------------------------
// Box2D callbacks: they only read our records, never change the world
// ----------------------------------------------------------------------------------------------

namespace {

class LayerFilter final : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return PhysicsSettings::LayersCollide(Rec(a)->layer, Rec(b)->layer);
    }
};

class SolidContactGate final : public b2ContactListener {
public:
    // Shapes at different heights pass each other; a kinematic or static body never pushes another
    // kinematic or static one.
    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        FixRec* a = Rec(contact->GetFixtureA());
        FixRec* b = Rec(contact->GetFixtureB());
        if (!HeightsOverlap(a, b) || (!Simulated(a) && !Simulated(b))) contact->SetEnabled(false);
    }
};

class CollectQuery final : public b2QueryCallback {
public:
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
};

} // namespace

struct PhysicsSystem::Impl {
    World& world;
    b2World b2w{b2Vec2(0, 0)};
    LayerFilter filter;
    SolidContactGate gate;

    std::vector<std::unique_ptr<BodyRec>> bodies;  // creation order
    std::vector<std::unique_ptr<FixRec>> fixtures; // creation order
    std::unordered_map<const Collider*, FixRec*> byCollider;
    std::vector<FixRec*> bySlot; // the live colliders; a freed slot holds nullptr until reused
    std::vector<uint32_t> freeSlots;
    std::unordered_map<const Rigidbody*, BodyRec*> byBody;
    uint32_t nextId = 1;
    bool structureDirty = false;
    uint32_t settingsRevision = 0;

    std::vector<PairState> current; // touching after the last step, by key
    std::vector<PendingEvent> pending;

    // Scratch space kept between steps so that a step allocates nothing once the scene has settled.
    // A hook that re-enters (a query from inside a contact hook) takes an empty one of its own.
    std::vector<PairState> scratchNow;
    std::vector<PairState> scratchFoundPairs;
    std::vector<std::pair<uint64_t, uint32_t>> scratchOrder;
    std::vector<PendingEvent> scratchEnters;
    std::vector<PendingEvent> scratchEvents;
    std::vector<Ref<Component>> scratchTargets;
    std::vector<b2Fixture*> scratchFound;
    Collision scratchCollision;

    // The attached fixtures by layer, for queries on a few layers (traffic looking for cars): a walk
    // over those beats one down Box2D's tree, which holds every wall as well.
    // Built again when fixtures come, go or change layer. Their boxes move only in a step, so a
    // layer's boxes are copied side by side once a step, when it is first asked for.
    static constexpr size_t kLayerScanLimit = 64; // more fixtures on the asked layers: the tree
    struct LayerEntry {
        b2AABB box; // the fixture's own, as of `LayerList::step`
        FixRec* f;
    };
    struct LayerList {
        std::vector<LayerEntry> entries; // by the boxes' lower x, as of `step`
        float widest = 0;                // the widest box's x extent, as of `step`
        uint64_t step = 0;

        // Boxes read again and put back in order.
        void Refresh(uint64_t now) {
            step = now;
            for (LayerEntry& e : entries)
                e.box = e.f->loose ? e.f->box : e.f->fixture->GetAABB(0);
            widest = SortAlongX(entries, [](const LayerEntry& e) -> const b2AABB& { return e.box; });
        }
    };
    std::array<LayerList, 32> byLayer;
    bool layersDirty = true;
    uint64_t stepCount = 1; // physics steps run, plus one

    explicit Impl(World& w) : world(w) {
        b2w.SetAllowSleeping(false); // resting bodies keep their trigger stays and respond at once
        b2w.SetContactFilter(&filter);
        b2w.SetContactListener(&gate);
        settingsRevision = PhysicsSettings::Revision();
    }

    // The collider a pair named, or nullptr once it has gone (its slot empty or taken by another).
    FixRec* Find(uint32_t slot, uint32_t id) const {
        FixRec* f = slot < bySlot.size() ? bySlot[slot] : nullptr;
        return f && f->id == id ? f : nullptr;
    }

    // --- registration ---

    BodyRec* NewBody(Entity* e, Rigidbody* rb) {
        auto rec = std::make_unique<BodyRec>();
        rec->id = nextId++;
        rec->rb = rb;
        rec->entity = e;
        Vector3 p;
        float yaw;
        ReadWorld(e, &p, &yaw);
        rec->pose = {p.x, p.z, yaw};
        rec->target = rec->pose;
        rec->y = p.y;
        b2BodyDef def;
        def.type = rb ? b2_dynamicBody : b2_staticBody;
        def.position = b2Vec2(p.x, p.z);
        def.angle = -yaw;
        def.allowSleep = false;
        def.userData.pointer = reinterpret_cast<uintptr_t>(rec.get());
        rec->body = b2w.CreateBody(&def);
        BodyRec* raw = rec.get();
        bodies.push_back(std::move(rec));
        return raw;
    }

    void DeleteBody(BodyRec* rec) {
        layersDirty = true;
        b2w.DestroyBody(rec->body); // its fixtures and contacts go with it
        if (rec->rb) byBody.erase(rec->rb);
        std::erase_if(bodies, [rec](const std::unique_ptr<BodyRec>& b) { return b.get() == rec; });
    }

    void DropPairsOf(uint32_t id) {
        std::erase_if(current, [id](const PairState& p) { return p.a == id || p.b == id; });
        std::erase_if(pending, [id](const PendingEvent& e) { return e.pair.a == id || e.pair.b == id; });
    }

    void DetachFixture(FixRec* f) {
        layersDirty = true;
        if (f->fixture) {
            f->home->body->DestroyFixture(f->fixture);
            f->home->massDirty = true;
            f->fixture = nullptr;
        }
        f->home = nullptr;
    }

    // --- building fixtures ---

    BodyRec* FindHome(const Collider* c) const {
        for (const Entity* e = c->entity(); e; e = e->Parent())
            for (Rigidbody* rb : e->GetComponents<Rigidbody>())
                if (auto it = byBody.find(rb); it != byBody.end()) return it->second;
        return nullptr;
    }

    void Attach(FixRec* f) {
        f->needsAttach = false;
        DetachFixture(f);
        Collider* c = f->col;
        BodyRec* home = FindHome(c);
        if (home) {
            if (f->ownStatic) {
                DeleteBody(f->ownStatic);
                f->ownStatic = nullptr;
            }
        } else {
            if (!f->ownStatic) f->ownStatic = NewBody(c->entity(), nullptr);
            home = f->ownStatic;
        }
        f->home = home;

        // The shape in the home body's frame.
        Vector3 bodyPos;
        float bodyYaw;
        ReadWorld(home->entity, &bodyPos, &bodyYaw);
        home->y = bodyPos.y;
        const Transform& t = c->transform();
        Vector3 worldCenter = t.TransformPoint(c->center);
        Vector3 colPos;
        float colYaw;
        ReadWorld(c->entity(), &colPos, &colYaw);
        Vector3 scale = glm::abs(t.lossyScale());
        float dx = worldCenter.x - bodyPos.x, dz = worldCenter.z - bodyPos.z;
        float cb = std::cos(bodyYaw), sb = std::sin(bodyYaw);
        b2Vec2 local(dx * cb - dz * sb, dx * sb + dz * cb);
        float localAngle = -WrapAngle(colYaw - bodyYaw);

        b2PolygonShape box;
        b2CircleShape circle;
        b2FixtureDef def;
        float halfHeight;
        if (c->Shape() == ColliderShape::Box) {
            Vector3 half = glm::abs(static_cast<const BoxCollider*>(c)->size) * scale * 0.5f;
            box.SetAsBox(std::max(half.x, kMinHalfExtent), std::max(half.z, kMinHalfExtent), local,
                         localAngle);
            def.shape = &box;
            halfHeight = half.y;
        } else {
            float r = std::fabs(static_cast<const SphereCollider*>(c)->radius) *
                      std::max(scale.x, std::max(scale.y, scale.z));
            circle.m_p = local;
            circle.m_radius = std::max(r, kMinHalfExtent);
            def.shape = &circle;
            halfHeight = r;
        }
        f->yLowOffset = worldCenter.y - halfHeight - bodyPos.y;
        f->yHighOffset = worldCenter.y + halfHeight - bodyPos.y;
        f->trigger = c->isTrigger;
        f->layer = c->entity()->layer;
        f->key = KeyOf(c);
        def.isSensor = f->trigger;
        def.density = f->trigger ? 0.0f : 1.0f; // triggers add no mass
        def.friction = 0.4f;
        def.restitution = 0;
        def.userData.pointer = reinterpret_cast<uintptr_t>(f);
        f->fixture = home->body->CreateFixture(&def);
        home->massDirty = true;
        layersDirty = true;
        f->loose = home == f->ownStatic && f->trigger;
        if (home == f->ownStatic) {
            home->only = f;
            home->body->SetEnabled(!f->loose);
            if (f->loose) Place(f);
        }
    }

    void Flush() {
        if (!structureDirty) return;
        structureDirty = false;
        for (size_t i = 0; i < fixtures.size(); ++i)
            if (fixtures[i]->needsAttach) Attach(fixtures[i].get());
    }

    void ApplyMass(BodyRec* rec) {
        rec->massDirty = false;
        Rigidbody* rb = rec->rb;
        b2Body* body = rec->body;
        body->SetFixedRotation(rb->freezeRotation);
        body->ResetMassData();
        b2MassData md;
        body->GetMassData(&md);
        float mass = std::max(rb->mass, 1e-4f);
        float wanted = rec->kinematic ? kKinematicMass : mass;
        if (md.mass > 0) {
            float s = wanted / md.mass;
            md.I *= s;
        } else {
            // Triggers only: a unit radius of gyration around the body's origin.
            md.center = b2Vec2(0, 0);
            md.I = wanted;
        }
        md.mass = wanted;
        if (rb->freezeRotation) md.I = 0;
        body->SetMassData(&md);
        rec->appliedMass = rb->mass;
    }

    // --- the step ---

    void SyncRigidbodyIn(BodyRec* rec, float dt) {
        Rigidbody* rb = rec->rb;
        b2Body* body = rec->body;
        Vector3 p;
        float yaw;
        ReadWorld(rec, &p, &yaw);
        rec->y = p.y;
        Pose read{p.x, p.z, yaw};
        bool moved = Moved(read, rec->pose);
        if (moved) rec->pose = read; // game code (or a moving parent) put the transform there

        if (rb->isKinematic != rec->kinematic) {
            rec->kinematic = rb->isKinematic;
            rec->massDirty = true;
        }
        if (rb->mass != rec->appliedMass || rb->freezeRotation != body->IsFixedRotation())
            rec->massDirty = true;
        if (rec->massDirty) ApplyMass(rec);
        body->SetLinearDamping(std::max(0.0f, rb->drag));
        body->SetAngularDamping(std::max(0.0f, rb->angularDrag));

        Pose target = moved ? read : rec->pose;
        if (rb->hasMovePosition_) {
            target.x = rb->movePosition_.x;
            target.z = rb->movePosition_.z;
        }
        if (rb->hasMoveRotation_) target.yaw = YawOf(rb->moveRotation_);
        bool teleport = moved || rb->hasMovePosition_ || rb->hasMoveRotation_;

        if (rec->kinematic) {
            // Driven to the target within the step, so it pushes what is in its way; snapped after.
            b2Vec2 at = body->GetPosition();
            body->SetLinearVelocity(b2Vec2((target.x - at.x) / dt, (target.z - at.y) / dt));
            body->SetAngularVelocity(rb->freezeRotation ? 0.0f
                                                        : -WrapAngle(target.yaw - (-body->GetAngle())) / dt);
            rec->target = target;
        } else {
            if (teleport) body->SetTransform(b2Vec2(target.x, target.z), -target.yaw);
            float mass = body->GetMass();
            float invMass = mass > 0 ? 1.0f / mass : 0.0f;
            Vector3 v = rb->velocity + dt * (rb->forceSum_ * invMass + rb->accelSum_) +
                        rb->impulseSum_ * invMass + rb->velocityDelta_;
            body->SetLinearVelocity(ToPlane(v));
            float inertia = body->GetInertia();
            float invI = inertia > 0 ? 1.0f / inertia : 0.0f;
            float w = rb->angularVelocity.y + dt * (rb->torqueSum_ * invI + rb->angularAccelSum_) +
                      rb->angularImpulseSum_ * invI + rb->angularVelocityDelta_;
            body->SetAngularVelocity(rb->freezeRotation ? 0.0f : -w);
        }
        rb->forceSum_ = rb->accelSum_ = rb->impulseSum_ = rb->velocityDelta_ = Vector3(0);
        rb->torqueSum_ = rb->angularAccelSum_ = rb->angularImpulseSum_ = rb->angularVelocityDelta_ = 0;
        rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
    }

    void SyncStaticIn(BodyRec* rec) {
        Vector3 p;
        float yaw;
        ReadWorld(rec, &p, &yaw);
        rec->y = p.y;
        Pose read{p.x, p.z, yaw};
        if (Moved(read, rec->pose)) {
            rec->body->SetTransform(b2Vec2(read.x, read.z), -read.yaw);
            rec->pose = read;
            if (rec->only && rec->only->loose) {
                Place(rec->only);
                looseMoved = true;
            }
        }
    }

    void WritePose(BodyRec* rec, const Pose& pose) {
        Entity* e = rec->entity;
        Transform& t = e->transform;
        float turn = WrapAngle(pose.yaw - rec->pose.yaw);
        if (!e->Parent()) {
            t.localPosition.x = pose.x;
            t.localPosition.z = pose.z;
            if (turn != 0)
                t.localRotation = glm::normalize(glm::angleAxis(turn, Vector3(0, 1, 0)) * t.localRotation);
        } else {
            t.SetPosition(Vector3(pose.x, rec->y, pose.z));
            if (turn != 0) t.SetRotation(glm::angleAxis(turn, Vector3(0, 1, 0)) * t.rotation());
        }
        rec->pose = pose;
        // Where it now stands is known without reading it back through its parents at the next step.
        rec->placeMemo.Unchanged(e);
        rec->placed = Vector3(pose.x, rec->y, pose.z);
        rec->placedYaw = pose.yaw;
    }

    void SyncRigidbodyOut(BodyRec* rec) {
        Rigidbody* rb = rec->rb;
        b2Body* body = rec->body;
        if (rec->kinematic) {
            const Pose& t = rec->target;
            body->SetTransform(b2Vec2(t.x, t.z), -t.yaw);
            body->SetLinearVelocity(b2Vec2(0, 0));
            body->SetAngularVelocity(0);
            if (Moved(t, rec->pose)) WritePose(rec, t);
            rb->velocity = Vector3(0);
            rb->angularVelocity = Vector3(0);
            return;
        }
        b2Vec2 p = body->GetPosition();
        Pose now{p.x, p.y, WrapAngle(-body->GetAngle())};
        if (now.x != rec->pose.x || now.z != rec->pose.z || now.yaw != rec->pose.yaw) WritePose(rec, now);
        b2Vec2 v = body->GetLinearVelocity();
        rb->velocity = Vector3(v.x, 0, v.y);
        rb->angularVelocity = Vector3(0, -body->GetAngularVelocity(), 0);
    }

    void Step(float dt) {
        Flush();
        bool refilterAll = settingsRevision != PhysicsSettings::Revision();
        settingsRevision = PhysicsSettings::Revision();
        bool newPairsPossible = false;
        for (size_t i = 0; i < fixtures.size(); ++i) {
            FixRec* f = fixtures[i].get();
            // A collider on its body's own entity (a static collider's own body, or a rigid body's
            // entity) is compared with that body's placement: one walk up the chain serves both, and
            // a body that only moved keeps its colliders' scales.
            bool scalesSame;
            if (BodyRec* home = f->home; home && home->entity == f->col->entity()) {
                if (!home->placeFresh) {
                    Refresh(home, &home->scalesFresh);
                    home->placeFresh = true;
                }
                scalesSame = home->scalesFresh;
                f->scaleMemo.Forget();
            } else {
                scalesSame = f->scaleMemo.Unchanged(f->col->entity());
            }
            if (!scalesSame) f->scale = f->col->transform().lossyScale();
            if (!(KeyOf(f->col, f->scale) == f->key)) {
                Attach(f);
                continue;
            }
            int layer = f->col->entity()->layer;
            if (layer != f->layer || refilterAll) {
                if (layer != f->layer) layersDirty = true;
                f->layer = layer;
                f->fixture->Refilter();
                newPairsPossible = true;
            }
        }
        for (auto& b : bodies) {
            if (b->rb)
                SyncRigidbodyIn(b.get(), dt);
            else
                SyncStaticIn(b.get());
        }
        if (newPairsPossible && !bodies.empty()) {
            // Re-filtered proxies pair up at the start of this step rather than at its end.
            b2Body* any = bodies.front()->body;
            any->SetTransform(any->GetPosition(), any->GetAngle());
        }

        FindLooseOverlaps();
        b2w.Step(dt, 8, 3);

        for (auto& b : bodies)
            if (b->rb) SyncRigidbodyOut(b.get());
        ++stepCount;
        Collect();
    }

    // --- loose triggers ---

    std::vector<FixRec*> looseNarrow;                    // by the boxes' lower x
    std::vector<FixRec*> looseWide;                      // wider than kWideTrigger
    float looseWidest = 0;                               // of `looseNarrow`
    bool looseMoved = false;                             // `looseNarrow` may be out of order
    std::vector<std::pair<FixRec*, FixRec*>> looseTouch; // (loose trigger, other) found this step
    std::optional<uint32_t> looseRevision;               // of the settings, for `FixRec::meets`
    uint32_t looseMeet = 0;                              // every layer some loose trigger meets
    uint32_t looseWideMeet = 0;                          // every layer some wide one meets
    uint32_t looseLayers = 0;                            // the loose triggers' own layers

    static void Place(FixRec* f) {
        f->fixture->GetShape()->ComputeAABB(&f->box, f->home->body->GetTransform(), 0);
    }

    // Whether a loose trigger and another fixture, whose box is `box`, overlap. Nearly always that
    // box lies wholly inside the trigger's shape or outside its box, which is told apart without
    // Box2D's distance test.
    static bool LooseOverlaps(const FixRec* t, b2Fixture* fx, const b2AABB& box) {
        if (!b2TestOverlap(t->box, box)) return false;
        const b2Fixture* tf = t->fixture;
        if (tf->TestPoint(box.lowerBound) && tf->TestPoint(box.upperBound) &&
            tf->TestPoint(b2Vec2(box.lowerBound.x, box.upperBound.y)) &&
            tf->TestPoint(b2Vec2(box.upperBound.x, box.lowerBound.y)))
            return true;
        return b2TestOverlap(tf->GetShape(), 0, fx->GetShape(), 0, t->home->body->GetTransform(),
                             fx->GetBody()->GetTransform());
    }

    void SortLooseNarrow() {
        looseMoved = false;
        looseWidest = SortAlongX(looseNarrow, [](const FixRec* t) -> const b2AABB& { return t->box; });
    }

    // The loose triggers' overlaps, as Box2D finds them for the triggers it holds: a sensor's
    // contact is brought up to date at the start of the step, where the bodies stand before they
    // move, and a body standing on its own meets only simulated bodies. The same overlap test
    // decides.
    void FindLooseOverlaps() {
        looseTouch.clear();
        if (layersDirty) RebuildLayers();
        if (looseNarrow.empty() && looseWide.empty()) return;
        if (looseRevision != PhysicsSettings::Revision()) {
            looseRevision = PhysicsSettings::Revision();
            looseMeet = looseWideMeet = 0;
            for (auto* list : {&looseNarrow, &looseWide})
                for (FixRec* t : *list) {
                    t->meets = PhysicsSettings::CollisionMask(t->layer);
                    looseMeet |= t->meets;
                    if (list == &looseWide) looseWideMeet |= t->meets;
                }
        }
        if (looseMoved) SortLooseNarrow();
        for (auto& b : bodies) {
            if (!b->rb) continue;
            for (b2Fixture* fx = b->body->GetFixtureList(); fx; fx = fx->GetNext()) {
                FixRec* f = Rec(fx);
                if (!LayerMask::Contains(looseMeet, f->layer)) continue;
                const b2AABB& box = fx->GetAABB(0); // it holds the shape where it stands now
                const float from = box.lowerBound.x - looseWidest;
                auto it =
                    std::partition_point(looseNarrow.begin(), looseNarrow.end(),
                                         [from](const FixRec* t) { return t->box.lowerBound.x < from; });
                for (; it != looseNarrow.end() && (*it)->box.lowerBound.x <= box.upperBound.x; ++it)
                    if (LayerMask::Contains((*it)->meets, f->layer) && LooseOverlaps(*it, fx, box))
                        looseTouch.emplace_back(*it, f);
                if (LayerMask::Contains(looseWideMeet, f->layer))
                    for (FixRec* t : looseWide)
                        if (LayerMask::Contains(t->meets, f->layer) && LooseOverlaps(t, fx, box))
                            looseTouch.emplace_back(t, f);
            }
        }
    }

    // --- contact collection ---

    // A touching pair, from a Box2D contact (`c`) or, without one, a loose trigger's overlap (always
    // a trigger pair, which needs no contact).
    void Found(FixRec* a, FixRec* b, b2Contact* c) {
        const bool trigger = a->trigger || b->trigger;
        if (!HeightsOverlap(a, b)) return;
        if (!trigger && (!c->IsEnabled() || (!Simulated(a) && !Simulated(b)))) return;
        PairState p;
        p.trigger = trigger;
        float flip = 1;
        if (a->id > b->id) {
            std::swap(a, b);
            flip = -1;
        }
        p.a = a->id;
        p.b = b->id;
        p.slotA = a->slot;
        p.slotB = b->slot;
        p.key = PairKey(a->id, b->id);
        if (!trigger) {
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            int n = c->GetManifold()->pointCount;
            p.normal = Vector3(wm.normal.x, 0, wm.normal.y) * flip;
            p.pointCount = std::min(n, 2);
            float y = 0.5f * (std::max(YLow(a), YLow(b)) + std::min(YHigh(a), YHigh(b)));
            for (int i = 0; i < p.pointCount; ++i)
                p.points[i] = Vector3(wm.points[i].x, y, wm.points[i].y);
            b2Vec2 va = a->fixture->GetBody()->GetLinearVelocity();
            b2Vec2 vb = b->fixture->GetBody()->GetLinearVelocity();
            p.relativeVelocity = Vector3(vb.x - va.x, 0, vb.y - va.y);
        }
        scratchFoundPairs.push_back(p);
    }

    void Collect() {
        std::vector<PairState>& found = scratchFoundPairs; // in the engine's contact order
        found.clear();
        for (b2Contact* c = b2w.GetContactList(); c; c = c->GetNext())
            if (c->IsTouching()) Found(Rec(c->GetFixtureA()), Rec(c->GetFixtureB()), c);
        for (auto [t, other] : looseTouch)
            Found(t, other, nullptr);
        // Into pair order, one entry a pair: the keys are sorted, then the records copied once.
        std::vector<std::pair<uint64_t, uint32_t>>& order = scratchOrder;
        order.clear();
        for (size_t k = 0; k < found.size(); ++k)
            order.emplace_back(found[k].key, static_cast<uint32_t>(k));
        std::sort(order.begin(), order.end());
        std::vector<PairState> now = std::move(scratchNow);
        now.clear();
        for (const auto& [key, at] : order)
            if (now.empty() || now.back().key != key) now.push_back(found[at]);

        // Exits, then enters, then stays, each in pair order.
        size_t i = 0, j = 0;
        std::vector<PendingEvent> enters = std::move(scratchEnters);
        enters.clear();
        while (i < current.size() || j < now.size()) {
            if (j == now.size() || (i < current.size() && current[i].key < now[j].key)) {
                pending.push_back({Phase::Exit, current[i++]});
            } else if (i == current.size() || now[j].key < current[i].key) {
                enters.push_back({Phase::Enter, now[j++]});
            } else {
                ++i;
                ++j;
            }
        }
        for (auto& e : enters)
            pending.push_back(e);
        for (auto& p : now)
            pending.push_back({Phase::Stay, p});
        scratchEnters = std::move(enters);
        std::swap(current, now);
        scratchNow = std::move(now);
    }

    // --- event delivery ---

    void Deliver(Phase phase, const PairState& pair, bool sideA) {
        FixRec* self = sideA ? Find(pair.slotA, pair.a) : Find(pair.slotB, pair.b);
        FixRec* other = sideA ? Find(pair.slotB, pair.b) : Find(pair.slotA, pair.a);
        if (!self || !other || !self->home || !other->home)
            return; // switched off or destroyed by an earlier hook: no more events for the pair
        Collider* otherCol = other->col;
        Collision collision = std::move(scratchCollision);
        collision.contacts.clear();
        if (!pair.trigger) {
            float sign = sideA ? 1.0f : -1.0f;
            collision.collider = otherCol;
            collision.entity = otherCol->entity();
            collision.rigidbody = other->home->rb;
            collision.relativeVelocity = pair.relativeVelocity * sign;
            for (int i = 0; i < pair.pointCount; ++i)
                collision.contacts.push_back({pair.points[i], -pair.normal * sign});
        } else {
            collision.collider = nullptr;
            collision.entity = nullptr;
            collision.rigidbody = nullptr;
            collision.relativeVelocity = Vector3(0);
        }
        Entity* first = self->col->entity();
        Entity* second = self->home->rb ? self->home->entity : nullptr;
        std::vector<Ref<Component>> targets = std::move(scratchTargets);
        targets.clear();
        const uint32_t wants = pair.trigger ? kHookTrigger : kHookCollision;
        for (Entity* e : {first, second == first ? nullptr : second})
            if (e)
                for (auto& c : e->Components())
                    if (c->HookMask() & wants) targets.emplace_back(c.get());
        for (auto& ref : targets) {
            Component* c = ref.Get();
            if (!c || c->IsDestroyMarked()) continue;
            if (pair.trigger) {
                switch (phase) {
                case Phase::Enter:
                    c->OnTriggerEnter(otherCol);
                    break;
                case Phase::Stay:
                    c->OnTriggerStay(otherCol);
                    break;
                case Phase::Exit:
                    c->OnTriggerExit(otherCol);
                    break;
                }
            } else {
                switch (phase) {
                case Phase::Enter:
                    c->OnCollisionEnter(collision);
                    break;
                case Phase::Stay:
                    c->OnCollisionStay(collision);
                    break;
                case Phase::Exit:
                    c->OnCollisionExit(collision);
                    break;
                }
            }
        }
        scratchTargets = std::move(targets);
        scratchCollision = std::move(collision);
    }

    void Dispatch() {
        std::vector<PendingEvent> events = std::move(scratchEvents);
        events.clear();
        std::swap(events, pending);
        for (auto& ev : events) {
            Deliver(ev.phase, ev.pair, true);
            Deliver(ev.phase, ev.pair, false);
        }
        scratchEvents = std::move(events);
    }

    // --- queries ---

    bool Passes(const FixRec* f, uint32_t mask, bool hitTriggers, float yLow, float yHigh) const {
        return LayerMask::Contains(mask, f->layer) && (hitTriggers || !f->trigger) &&
               YLow(f) <= yHigh + kHeightTolerance && yLow <= YHigh(f) + kHeightTolerance;
    }

    // Fixtures whose boxes touch `box`, among them every one on the layers of `mask` that the box
    // can reach (others may come too: callers test each). Hand the list back with Recycle when done.
    std::vector<b2Fixture*> Candidates(const b2AABB& box, uint32_t mask) {
        std::vector<b2Fixture*> found = std::move(scratchFound);
        found.clear();
        if (layersDirty) RebuildLayers();
        // A fixture's own box (and a loose trigger's) holds its shape where the body stands now, so a
        // margin well over the distance at which Box2D counts shapes as touching keeps every one
        // that could be hit.
        b2AABB grown = box;
        grown.lowerBound -= b2Vec2(b2_aabbExtension, b2_aabbExtension);
        grown.upperBound += b2Vec2(b2_aabbExtension, b2_aabbExtension);
        // Loose triggers are not in Box2D's tree, and the wide ones in no layer's list either.
        const bool loose = mask & looseLayers;
        auto addLoose = [&](const std::vector<FixRec*>& list) {
            for (FixRec* t : list)
                if (LayerMask::Contains(mask, t->layer) && b2TestOverlap(t->box, grown))
                    found.push_back(t->fixture);
        };
        if (loose) addLoose(looseWide);
        // Layers by their bits: queries usually ask for one or two of the 32.
        size_t onLayers = 0;
        for (uint32_t bits = mask; bits; bits &= bits - 1)
            onLayers += byLayer[static_cast<size_t>(std::countr_zero(bits))].entries.size();
        if (onLayers > kLayerScanLimit) {
            if (loose) addLoose(looseNarrow);
            CollectQuery q;
            q.found = std::move(found);
            b2w.QueryAABB(&q, box);
            return std::move(q.found);
        }
        for (uint32_t bits = mask; bits; bits &= bits - 1) {
            LayerList& list = byLayer[static_cast<size_t>(std::countr_zero(bits))];
            if (list.step != stepCount) list.Refresh(stepCount);
            // Only boxes starting between the query's left edge less the widest box and its right
            // edge can reach it.
            const float from = grown.lowerBound.x - list.widest;
            auto it = std::partition_point(list.entries.begin(), list.entries.end(),
                                           [from](const LayerEntry& e) { return e.box.lowerBound.x < from; });
            for (; it != list.entries.end() && it->box.lowerBound.x <= grown.upperBound.x; ++it)
                if (b2TestOverlap(it->box, grown)) found.push_back(it->f->fixture);
        }
        return found;
    }
    void Recycle(std::vector<b2Fixture*>&& found) { scratchFound = std::move(found); }

    // The per-layer lists and the loose triggers, after fixtures came, went or changed layer.
    void RebuildLayers() {
        layersDirty = false;
        for (auto& list : byLayer) {
            list.entries.clear();
            list.step = 0;
        }
        looseNarrow.clear();
        looseWide.clear();
        looseRevision.reset();
        looseLayers = 0;
        for (auto& f : fixtures) {
            if (!f->fixture) continue;
            bool wide = false;
            if (f->loose) {
                Place(f.get());
                const b2Vec2 span = f->box.upperBound - f->box.lowerBound;
                wide = std::max(span.x, span.y) > kWideTrigger;
                (wide ? looseWide : looseNarrow).push_back(f.get());
            }
            if (f->layer < 0 || f->layer >= 32) continue;
            if (f->loose) looseLayers |= 1u << f->layer;
            if (!wide) byLayer[static_cast<size_t>(f->layer)].entries.push_back({b2AABB(), f.get()});
        }
        SortLooseNarrow();
    }

    void FillHit(RaycastHit* hit, const FixRec* f, const Vector3& point, const Vector3& normal,
                 float distance) {
        if (!hit) return;
        hit->collider = f->col;
        hit->rigidbody = f->home->rb;
        hit->point = point;
        hit->normal = normal;
        hit->distance = distance;
    }
};

// ----------------------------------------------------------------------------------------------
// The system
// ----------------------------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem(World& world) : impl_(std::make_unique<Impl>(world)) {}
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::FixedStep(float dt) {
    if (dt > 0) impl_->Step(dt);
}

void PhysicsSystem::AfterFixedStep() {
    impl_->Dispatch();
}

void PhysicsSystem::OnEntityDestroyed(Entity* e) {
    // Normally the components' deactivation has unregistered them already.
    for (auto& c : e->Components()) {
        if (auto* col = dynamic_cast<Collider*>(c.get()))
            Unregister(col);
        else if (auto* rb = dynamic_cast<Rigidbody*>(c.get()))
            Unregister(rb);
    }
}

void PhysicsSystem::Register(Collider* c) {
    Impl& m = *impl_;
    if (m.byCollider.count(c)) return;
    auto rec = std::make_unique<FixRec>();
    rec->id = m.nextId++;
    rec->col = c;
    m.byCollider[c] = rec.get();
    if (m.freeSlots.empty()) {
        rec->slot = static_cast<uint32_t>(m.bySlot.size());
        m.bySlot.push_back(nullptr);
    } else {
        rec->slot = m.freeSlots.back();
        m.freeSlots.pop_back();
    }
    m.bySlot[rec->slot] = rec.get();
    m.fixtures.push_back(std::move(rec));
    m.structureDirty = true;
    m.layersDirty = true;
}

void PhysicsSystem::Unregister(Collider* c) {
    Impl& m = *impl_;
    auto it = m.byCollider.find(c);
    if (it == m.byCollider.end()) return;
    FixRec* f = it->second;
    m.DetachFixture(f);
    if (f->ownStatic) m.DeleteBody(f->ownStatic);
    m.DropPairsOf(f->id);
    m.bySlot[f->slot] = nullptr;
    m.freeSlots.push_back(f->slot);
    m.byCollider.erase(it);
    m.layersDirty = true;
    std::erase_if(m.fixtures, [f](const std::unique_ptr<FixRec>& x) { return x.get() == f; });
}

void PhysicsSystem::Register(Rigidbody* rb) {
    Impl& m = *impl_;
    if (m.byBody.count(rb)) return;
    m.byBody[rb] = m.NewBody(rb->entity(), rb);
    // Colliders already standing on this entity or below it now move with the body.
    for (Collider* c : rb->entity()->GetComponentsInChildren<Collider>(false))
        if (auto it = m.byCollider.find(c); it != m.byCollider.end()) it->second->needsAttach = true;
    m.structureDirty = true;
}

void PhysicsSystem::Unregister(Rigidbody* rb) {
    Impl& m = *impl_;
    auto it = m.byBody.find(rb);
    if (it == m.byBody.end()) return;
    BodyRec* rec = it->second;
    for (auto& f : m.fixtures) {
        if (f->home == rec) {
            f->fixture = nullptr; // destroyed with the body
            f->home = nullptr;
            f->needsAttach = true;
        }
    }
    m.DeleteBody(rec);
    m.structureDirty = true;
    m.layersDirty = true;
}

bool PhysicsSystem::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                            uint32_t layerMask, bool hitTriggers, RaycastHit* hit) {
    Impl& m = *impl_;
    m.Flush();
    float len = glm::length(direction);
    if (len < 1e-12f || !(maxDistance > 0)) return false;
    Vector3 d = direction / len;
    float dist = std::min(maxDistance, kFarDistance);
    float planar = std::sqrt(d.x * d.x + d.z * d.z);
    QueryHit best{kFarDistance * 2, UINT32_MAX};
    const FixRec* bestRec = nullptr;
    Vector3 bestPoint, bestNormal;

    if (planar < 1e-6f) {
        // Straight up or down: the colliders standing on that spot, nearest height range first.
        b2Vec2 at(origin.x, origin.z);
        b2AABB box;
        box.lowerBound = at - b2Vec2(1e-3f, 1e-3f);
        box.upperBound = at + b2Vec2(1e-3f, 1e-3f);
        float yEnd = origin.y + d.y * dist;
        std::vector<b2Fixture*> found = m.Candidates(box, layerMask);
        for (b2Fixture* fx : found) {
            FixRec* f = Rec(fx);
            if (!fx->TestPoint(at) ||
                !m.Passes(f, layerMask, hitTriggers, std::min(origin.y, yEnd), std::max(origin.y, yEnd)))
                continue;
            float t = d.y < 0 ? origin.y - YHigh(f) : YLow(f) - origin.y;
            t = std::max(0.0f, t);
            if (best.Better(t, f->id)) {
                best = {t, f->id};
                bestRec = f;
                bestPoint = origin + d * t;
                bestNormal = Vector3(0, d.y < 0 ? 1.0f : -1.0f, 0);
            }
        }
        m.Recycle(std::move(found));
    } else {
        struct Callback final : b2RayCastCallback {
            Impl* m;
            Vector3 origin, d;
            float dist;
            uint32_t mask;
            bool triggers;
            QueryHit* best;
            const FixRec** bestRec;
            Vector3 *point, *normal;
            float ReportFixture(b2Fixture* fx, const b2Vec2& p, const b2Vec2& n, float fraction) override {
                FixRec* f = Rec(fx);
                float t = fraction * dist;
                float y = origin.y + d.y * t;
                if (!m->Passes(f, mask, triggers, y, y)) return -1;
                if (best->Better(t, f->id)) {
                    *best = {t, f->id};
                    *bestRec = f;
                    *point = Vector3(p.x, y, p.y);
                    *normal = Vector3(n.x, 0, n.y);
                }
                return fraction;
            }
        } cb;
        cb.m = &m;
        cb.origin = origin;
        cb.d = d;
        cb.dist = dist;
        cb.mask = layerMask;
        cb.triggers = hitTriggers;
        cb.best = &best;
        cb.bestRec = &bestRec;
        cb.point = &bestPoint;
        cb.normal = &bestNormal;
        Vector3 end = origin + d * dist;
        m.b2w.RayCast(&cb, ToPlane(origin), ToPlane(end));
        // The loose triggers, which Box2D does not hold, as its ray cast would report them.
        if (m.layersDirty) m.RebuildLayers();
        if (hitTriggers && (layerMask & m.looseLayers)) {
            b2RayCastInput in;
            in.p1 = ToPlane(origin);
            in.p2 = ToPlane(end);
            in.maxFraction = 1;
            b2AABB along;
            along.lowerBound = b2Min(in.p1, in.p2);
            along.upperBound = b2Max(in.p1, in.p2);
            for (auto* list : {&m.looseNarrow, &m.looseWide})
                for (FixRec* t : *list) {
                    b2RayCastOutput out;
                    if (LayerMask::Contains(layerMask, t->layer) && b2TestOverlap(t->box, along) &&
                        t->fixture->RayCast(&out, in, 0))
                        cb.ReportFixture(t->fixture, (1.0f - out.fraction) * in.p1 + out.fraction * in.p2,
                                         out.normal, out.fraction);
                }
        }
    }
    if (!bestRec) return false;
    m.FillHit(hit, bestRec, bestPoint, bestNormal, best.distance);
    return true;
}

bool PhysicsSystem::BoxCast(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                            const Vector3& direction, float maxDistance, uint32_t layerMask, bool hitTriggers,
                            RaycastHit* hit) {
    Impl& m = *impl_;
    m.Flush();
    float len = glm::length(direction);
    if (len < 1e-12f || maxDistance < 0) return false;
    Vector3 d = direction / len;
    float dist = std::min(maxDistance, kFarDistance);
    b2PolygonShape box;
    box.SetAsBox(std::max(std::fabs(halfExtents.x), kMinHalfExtent),
                 std::max(std::fabs(halfExtents.z), kMinHalfExtent));
    b2Transform start(ToPlane(center), PlaneRotation(orientation));
    b2Vec2 travel = b2Vec2(d.x * dist, d.z * dist);
    // The box's bounds at the start and, shifted by the travel, at the end: what it sweeps over.
    b2AABB from, to;
    box.ComputeAABB(&from, start, 0);
    to.lowerBound = from.lowerBound + travel;
    to.upperBound = from.upperBound + travel;
    from.Combine(to);
    float yStart = center.y, yEnd = center.y + d.y * dist;
    float yLow = std::min(yStart, yEnd) - std::fabs(halfExtents.y);
    float yHigh = std::max(yStart, yEnd) + std::fabs(halfExtents.y);

    QueryHit best{kFarDistance * 2, UINT32_MAX};
    const FixRec* bestRec = nullptr;
    Vector3 bestPoint, bestNormal;
    const Sweep sweep(box, start, travel, dist);
    std::vector<b2Fixture*> found = m.Candidates(from, layerMask);
    for (b2Fixture* fx : found) {
        FixRec* f = Rec(fx);
        if (!m.Passes(f, layerMask, hitTriggers, yLow, yHigh)) continue;
        const b2Transform& xf = fx->GetBody()->GetTransform();
        float nearest;
        bool apart;
        if (!sweep.MayHit(fx->GetShape(), xf, &nearest, &apart) || nearest > best.distance) continue;
        float t;
        Vector3 point, normal;
        if (!apart && b2TestOverlap(&box, 0, fx->GetShape(), 0, start, xf)) {
            t = 0;
            point = center;
            normal = -d;
        } else {
            b2ShapeCastInput in;
            in.proxyA.Set(fx->GetShape(), 0);
            in.proxyB.Set(&box, 0);
            in.transformA = xf;
            in.transformB = start;
            in.translationB = travel;
            b2ShapeCastOutput out;
            if (!b2ShapeCast(&out, &in)) continue;
            t = out.lambda * dist;
            point = Vector3(out.point.x, center.y + d.y * t, out.point.y);
            normal = Vector3(out.normal.x, 0, out.normal.y);
        }
        if (best.Better(t, f->id)) {
            best = {t, f->id};
            bestRec = f;
            bestPoint = point;
            bestNormal = normal;
        }
    }
    m.Recycle(std::move(found));
    if (!bestRec) return false;
    m.FillHit(hit, bestRec, bestPoint, bestNormal, best.distance);
    return true;
}

std::vector<Collider*> PhysicsSystem::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                 const Quaternion& orientation, uint32_t layerMask,
                                                 bool hitTriggers) {
    Impl& m = *impl_;
    m.Flush();
    b2PolygonShape box;
    box.SetAsBox(std::max(std::fabs(halfExtents.x), kMinHalfExtent),
                 std::max(std::fabs(halfExtents.z), kMinHalfExtent));
    b2Transform xf(ToPlane(center), PlaneRotation(orientation));
    b2AABB aabb;
    box.ComputeAABB(&aabb, xf, 0);
    std::vector<FixRec*> hits;
    std::vector<b2Fixture*> found = m.Candidates(aabb, layerMask);
    for (b2Fixture* fx : found) {
        FixRec* f = Rec(fx);
        if (m.Passes(f, layerMask, hitTriggers, center.y - std::fabs(halfExtents.y),
                     center.y + std::fabs(halfExtents.y)) &&
            b2TestOverlap(&box, 0, fx->GetShape(), 0, xf, fx->GetBody()->GetTransform()))
            hits.push_back(f);
    }
    m.Recycle(std::move(found));
    std::sort(hits.begin(), hits.end(), [](FixRec* a, FixRec* b) { return a->id < b->id; });
    std::vector<Collider*> out;
    for (FixRec* f : hits)
        out.push_back(f->col);
    return out;
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                                    bool hitTriggers) {
    Impl& m = *impl_;
    m.Flush();
    b2CircleShape circle;
    circle.m_radius = std::max(std::fabs(radius), kMinHalfExtent);
    b2Transform xf(ToPlane(center), b2Rot(0));
    b2AABB aabb;
    circle.ComputeAABB(&aabb, xf, 0);
    std::vector<FixRec*> hits;
    std::vector<b2Fixture*> found = m.Candidates(aabb, layerMask);
    for (b2Fixture* fx : found) {
        FixRec* f = Rec(fx);
        if (m.Passes(f, layerMask, hitTriggers, center.y - std::fabs(radius), center.y + std::fabs(radius)) &&
            b2TestOverlap(&circle, 0, fx->GetShape(), 0, xf, fx->GetBody()->GetTransform()))
            hits.push_back(f);
    }
    m.Recycle(std::move(found));
    std::sort(hits.begin(), hits.end(), [](FixRec* a, FixRec* b) { return a->id < b->id; });
    std::vector<Collider*> out;
    for (FixRec* f : hits)
        out.push_back(f->col);
    return out;
}

int PhysicsSystem::BodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}
int PhysicsSystem::ColliderCount() const {
    return static_cast<int>(impl_->fixtures.size());
}
int PhysicsSystem::OverlapCount() const {
    return static_cast<int>(impl_->current.size());
}

} // namespace engine

// Box2D times every island of every step for its profile figures (b2World::GetProfile), which the
// game never reads. The library's timers ask the system clock several times per island, which with a
// few dozen bodies awake came to almost a tenth of a frame. These definitions take the place of the
// shared library's (its calls to them go through the dynamic linker), so the figures read zero.
b2Timer::b2Timer() {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const {
    return 0.0f;
}
