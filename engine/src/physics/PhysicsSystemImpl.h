// The physics bridge's records and its Impl, shared by the bridge's three source files: the step
// and events (PhysicsSystem.cpp), the loose triggers and the queries.
//
// Index of this file:
// - Plane mapping
// - Records
// - Box2D callbacks
// - Impl
//
// Plane mapping: engine (x, z) is Box2D (x, y). The engine's heading (yaw) turns forward (+z) towards +x,
// Box2D's angle turns +x towards +y, so the Box2D angle is minus the yaw.
//
// Only those three include this. Its records live in `physicsbridge` and its functions are inline,
// so each of the three can inline them into its hot loops.
#pragma once

#include "engine/physics/PhysicsSystem.h"

#include "engine/Entity.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSettings.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

namespace physicsbridge {

// ==== Plane mapping ====

inline constexpr float kMinHalfExtent = 0.01f;
inline constexpr float kHeightTolerance = 1e-3f;
// A loose trigger (see `FixRec::loose`) wider than this, a district's zone say, is tested against
// every moving body rather than found by its place along x.
inline constexpr float kWideTrigger = 50.0f;

struct Pose {
    float x = 0, z = 0, yaw = 0;
};

inline float YawOf(const Vector3& forward, const Vector3& right) {
    if (forward.x * forward.x + forward.z * forward.z > 1e-8f) return std::atan2(forward.x, forward.z);
    return std::atan2(-right.z, right.x); // looking straight up or down: the right axis still has a heading
}

inline float YawOf(const Quaternion& q) {
    return YawOf(q * Vector3(0, 0, 1), q * Vector3(1, 0, 0));
}

// What an entity's chain of local placements held when something was last worked out from it,
// compared level by level and bit for bit. The bridge learns of changes from the transforms
// themselves (see `Watch`); builds with assertions keep these memos as well, to catch a change that
// went around the transform (a component written in place) before it shows as a body left behind.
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
            const bool scaleSame = SameBits<Vector3>(l.scale, t.localScale);
            if (!scaleSame || (!ScaleOnly && (!SameBits<Vector3>(l.position, t.localPosition) ||
                                              !SameBits<Quaternion>(l.rotation, t.localRotation)))) {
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

inline b2Vec2 ToPlane(const Vector3& v) {
    return b2Vec2(v.x, v.z);
}

// A box as it stands: its centre, its two axes and its half extents along them.
struct PlacedBox {
    b2Vec2 centre, x, y, half;
    PlacedBox(const b2Transform& at, const b2Vec2& halfExtents)
        : centre(at.p), x(at.q.GetXAxis()), y(at.q.GetYAxis()), half(halfExtents) {}
    // Half its extent along the unit axis `u`.
    float Reach(const b2Vec2& u) const {
        return half.x * std::fabs(b2Dot(x, u)) + half.y * std::fabs(b2Dot(y, u));
    }
};

// Box2D's overlap test for two boxes, where the answer is plain without it: two boxes whose cores
// overlap along all four of their axes overlap, and two standing apart along one by more than their
// skins (`skins`, with a millimetre to spare for rounding) do not. Only in between, where the skins'
// rounded corners decide, need Box2D's distance test run. 0 and 1 for plain answers, -1 else.
inline int PlainBoxOverlap(const PlacedBox& pa, const PlacedBox& pb, float skins) {
    const b2Vec2 d = pb.centre - pa.centre;
    float apart = -INFINITY;
    for (const b2Vec2& u : {pa.x, pa.y, pb.x, pb.y}) {
        apart = std::max(apart, std::fabs(b2Dot(d, u)) - pa.Reach(u) - pb.Reach(u));
        if (apart > skins) return 0;
    }
    return apart < 0 ? 1 : -1;
}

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

// ==== Records ====

struct BodyRec;
struct FixRec;

// The loose triggers that stand still, by the cells of a grid over the ground they cover: a body
// looks only in the cells its box reaches, wherever the triggers lie (a sweep along one axis finds
// every trigger of a street running along the other).
class LooseGrid {
public:
    // Up to 64 x 64 cells, none under 10 m: a car's box reaches one to four.
    static constexpr int kMaxCells = 64;
    static constexpr float kMinCell = 10.0f;

    // `boxOf(item)` is the item's box, with finite bounds; the grid keeps the items as they are now.
    template <class BoxOf>
    void Build(const std::vector<FixRec*>& items, BoxOf boxOf);

    // Calls `fn(item)` for each item in a cell that `box` reaches; an item covering several of
    // those cells comes once for each.
    template <class Fn>
    void ForEachNear(const b2AABB& box, Fn fn) const {
        if (items_.empty()) return;
        int x0, z0, x1, z1;
        if (!Cells(box, &x0, &z0, &x1, &z1)) return;
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                const size_t c = static_cast<size_t>(z * nx_ + x);
                for (uint32_t i = start_[c]; i < start_[c + 1]; ++i)
                    fn(items_[i]);
            }
    }

private:
    // The cells `box` reaches, clamped to the grid; false when it lies wholly outside it.
    bool Cells(const b2AABB& box, int* x0, int* z0, int* x1, int* z1) const {
        const float lx = (box.lowerBound.x - originX_) * invCell_,
                    lz = (box.lowerBound.y - originZ_) * invCell_;
        const float hx = (box.upperBound.x - originX_) * invCell_,
                    hz = (box.upperBound.y - originZ_) * invCell_;
        if (!(hx >= 0 && hz >= 0 && lx < static_cast<float>(nx_) && lz < static_cast<float>(nz_)))
            return false;
        // Clamped before they become whole numbers, so a box far out converts safely.
        *x0 = static_cast<int>(std::max(lx, 0.0f));
        *z0 = static_cast<int>(std::max(lz, 0.0f));
        *x1 = static_cast<int>(std::min(hx, static_cast<float>(nx_ - 1)));
        *z1 = static_cast<int>(std::min(hz, static_cast<float>(nz_ - 1)));
        return true;
    }

    float originX_ = 0, originZ_ = 0, invCell_ = 1;
    int nx_ = 0, nz_ = 0;
    std::vector<uint32_t> start_; // cell c's items are items_[start_[c] .. start_[c + 1])
    std::vector<FixRec*> items_;
};

template <class BoxOf>
void LooseGrid::Build(const std::vector<FixRec*>& items, BoxOf boxOf) {
    items_.clear();
    start_.clear();
    nx_ = nz_ = 0;
    if (items.empty()) return;
    b2AABB all = boxOf(items.front());
    for (FixRec* item : items)
        all.Combine(boxOf(item));
    const float spanX = all.upperBound.x - all.lowerBound.x, spanZ = all.upperBound.y - all.lowerBound.y;
    const float cell = std::max(kMinCell, std::max(spanX, spanZ) / static_cast<float>(kMaxCells));
    originX_ = all.lowerBound.x;
    originZ_ = all.lowerBound.y;
    invCell_ = 1.0f / cell;
    nx_ = std::min(kMaxCells, static_cast<int>(spanX * invCell_) + 1);
    nz_ = std::min(kMaxCells, static_cast<int>(spanZ * invCell_) + 1);
    // Counted, then filled: each cell's items side by side.
    start_.assign(static_cast<size_t>(nx_ * nz_) + 1, 0);
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1; // every item lies inside, so Cells always fills them
    for (FixRec* item : items) {
        Cells(boxOf(item), &x0, &z0, &x1, &z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                ++start_[static_cast<size_t>(z * nx_ + x) + 1];
    }
    for (size_t c = 1; c < start_.size(); ++c)
        start_[c] += start_[c - 1];
    items_.resize(start_.back());
    std::vector<uint32_t> fill(start_.begin(), start_.end() - 1);
    for (FixRec* item : items) {
        Cells(boxOf(item), &x0, &z0, &x1, &z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                items_[fill[static_cast<size_t>(z * nx_ + x)]++] = item;
    }
}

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
    Vector3 scale{1};
    float yLowOffset = 0, yHighOffset = 0; // height range relative to the home body's height
    // A trigger standing on its own, with no rigid body on it or above it, pushes nothing and meets
    // only simulated bodies, so Box2D need not hold it: its body is switched off there and the
    // bridge tests its overlaps itself (`FindLooseOverlaps`). Out of Box2D's tree it costs the
    // moving bodies' searches nothing, a wide one does not swell the boxes above it, and moving it
    // (a walking pedestrian) costs no reinsertion. `box` stands in for the tree's.
    bool loose = false;
    b2AABB box{};
    uint32_t meets = 0;     // a loose trigger's: the layers its own meets, as of `looseRevision`
    bool gridded = false;   // a loose trigger's: found through `looseGrid` (it has not moved since)
    uint64_t lastAsked = 0; // a loose trigger's: the last search of the grid that reached it
    // A box fixture's half extents and its place on its body, as built (for the loose triggers'
    // quick overlap test); `half` stays zero for a circle.
    b2Vec2 half{0, 0};
    b2Transform onBody{b2Vec2(0, 0), b2Rot(0)};
    b2Transform placed{b2Vec2(0, 0), b2Rot(0)}; // a loose trigger's box: `onBody` on its body, as of `box`
    bool scaleDirty = true; // a scale on the collider's chain (or the chain) changed since `scale`
#ifndef NDEBUG
    ChainMemo<true> scaleMemo; // the chain when `scale` was read, to check that changes were told
#endif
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
    Pose target; // kinematic: where the step takes it
    Vector3 placed{0};
    float placedYaw = 0;
    bool placeDirty = true; // the entity's chain changed since `placed` and `placedYaw` were read
#ifndef NDEBUG
    ChainMemo<false> placeMemo; // the chain as of `placed`, to check that changes were told
#endif
};

// What the bridge watches on one entity: the bodies standing on it and the colliders on it. Its
// transform tells it of every change to it or above it, which marks them to be read again; nothing
// is read for what did not change.
struct Watch final : TransformWatcher {
    explicit Watch(bool* staticsTold) : staticsTold_(staticsTold) {}
    std::vector<BodyRec*> bodies;
    std::vector<FixRec*> fixtures;
    void TransformChanged(bool scaled) override {
        for (BodyRec* b : bodies) {
            b->placeDirty = true;
            if (!b->rb) *staticsTold_ = true;
        }
        if (scaled)
            for (FixRec* f : fixtures)
                f->scaleDirty = true;
    }

private:
    bool* staticsTold_; // the bridge's: some static body was told to read its placement again
};

inline float YLow(const FixRec* f) {
    return f->home->y + f->yLowOffset;
}
inline float YHigh(const FixRec* f) {
    return f->home->y + f->yHighOffset;
}

inline bool HeightsOverlap(const FixRec* a, const FixRec* b) {
    return YLow(a) <= YHigh(b) + kHeightTolerance && YLow(b) <= YHigh(a) + kHeightTolerance;
}

inline bool Simulated(const FixRec* f) {
    return f->home->rb && !f->home->kinematic;
}

inline FixRec* Rec(b2Fixture* f) {
    return reinterpret_cast<FixRec*>(f->GetUserData().pointer);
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

// ==== Box2D callbacks ====

// They only read our records, never change the world.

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

} // namespace physicsbridge

// The bridge's own files use its records unqualified.
using namespace physicsbridge;

// ==== Impl ====

struct PhysicsSystem::Impl {
    World& world;
    b2World b2w{b2Vec2(0, 0)};
    LayerFilter filter;
    SolidContactGate gate;

    std::vector<std::unique_ptr<BodyRec>> bodies;  // creation order
    std::vector<BodyRec*> rigid;                   // those with a rigid body, in creation order
    bool staticsTold = false;                      // see `Watch`
    std::vector<std::unique_ptr<FixRec>> fixtures; // creation order
    std::unordered_map<const Collider*, FixRec*> byCollider;
    std::vector<FixRec*> bySlot; // the live colliders; a freed slot holds nullptr until reused
    std::vector<uint32_t> freeSlots;
    std::unordered_map<const Rigidbody*, BodyRec*> byBody;
    std::unordered_map<Entity*, std::unique_ptr<Watch>> watches;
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
    // Entities that outlive the bridge are told nothing more.
    ~Impl() {
        for (auto& [entity, watch] : watches)
            entity->transform.SetWatcher(nullptr);
    }

    // The collider a pair named, or nullptr once it has gone (its slot empty or taken by another).
    FixRec* Find(uint32_t slot, uint32_t id) const {
        FixRec* f = slot < bySlot.size() ? bySlot[slot] : nullptr;
        return f && f->id == id ? f : nullptr;
    }

    // Those marked inline are defined in the one file that calls them (as noted), where the compiler
    // weighs them for inlining as it did when they were written inside this class. Attach,
    // FindLooseOverlaps and RebuildLayers are called from other files too, but once a step or only
    // after a change; those written out here are needed in several (every query starts with Flush).

    // Watching transforms, in PhysicsSystem.cpp:
    inline Watch& WatchOf(Entity* e);
    inline void Unwatch(Entity* e, const BodyRec* body, const FixRec* fixture);

    // Registration, in PhysicsSystem.cpp:
    inline BodyRec* NewBody(Entity* e, Rigidbody* rb);
    inline void DeleteBody(BodyRec* rec);
    inline void DropPairsOf(uint32_t id);
    inline void DetachFixture(FixRec* f);

    // Building fixtures, in PhysicsSystem.cpp:
    inline BodyRec* FindHome(const Collider* c) const;
    void Attach(FixRec* f);

    void Flush() {
        if (!structureDirty) return;
        structureDirty = false;
        for (size_t i = 0; i < fixtures.size(); ++i)
            if (fixtures[i]->needsAttach) Attach(fixtures[i].get());
    }

    inline void ApplyMass(BodyRec* rec);

    // The step, in PhysicsSystem.cpp:
    inline void SyncRigidbodyIn(BodyRec* rec, float dt);
    inline void SyncStaticIn(BodyRec* rec);
    inline void WritePose(BodyRec* rec, const Pose& pose);
    inline void SyncRigidbodyOut(BodyRec* rec);
    inline void Step(float dt);

    // Loose triggers, in PhysicsSystemLooseTriggers.cpp:
    std::vector<FixRec*> looseNarrow; // every one up to kWideTrigger wide
    std::vector<FixRec*> looseWide;   // wider than kWideTrigger
    // The narrow ones are found through the grid until they move, and then along `looseMoving`, by
    // the boxes' lower x, until the grid is built again.
    LooseGrid looseGrid;
    uint64_t looseAsked = 0; // searches of the grid so far
    std::vector<FixRec*> looseMoving;
    float looseWidest = 0;                               // of `looseMoving`
    bool looseMoved = false;                             // `looseMoving` may be out of order
    std::vector<std::pair<FixRec*, FixRec*>> looseTouch; // (loose trigger, other) found this step
    std::optional<uint32_t> looseRevision;               // of the settings, for `FixRec::meets`
    uint32_t looseMeet = 0;                              // every layer some loose trigger meets
    uint32_t looseWideMeet = 0;                          // every layer some wide one meets
    uint32_t looseLayers = 0;                            // the loose triggers' own layers

    static void Place(FixRec* f) {
        const b2Transform& at = f->home->body->GetTransform();
        f->fixture->GetShape()->ComputeAABB(&f->box, at, 0);
        f->placed = b2Mul(at, f->onBody);
    }

    void SortLooseMoving() {
        looseMoved = false;
        looseWidest = SortAlongX(looseMoving, [](const FixRec* t) -> const b2AABB& { return t->box; });
    }

    // A loose trigger placed again: one that stood in the grid leaves it for `looseMoving`.
    void LooseMoved(FixRec* f) {
        Place(f);
        looseMoved = true;
        if (f->gridded) {
            f->gridded = false;
            looseMoving.push_back(f);
        }
    }

    void FindLooseOverlaps();

    // Contact collection, in PhysicsSystem.cpp:
    inline void Found(FixRec* a, FixRec* b, b2Contact* c);
    inline void Collect();

    // Event delivery, in PhysicsSystem.cpp:
    inline void Deliver(Phase phase, const PairState& pair, bool sideA);
    inline void Dispatch();

    // Queries, in PhysicsSystemQueries.cpp:
    inline bool Passes(const FixRec* f, uint32_t mask, bool hitTriggers, float yLow, float yHigh) const;
    inline std::vector<b2Fixture*> Candidates(const b2AABB& box, uint32_t mask);
    // The colliders whose shapes overlap `shape` placed at xf within [yMin, yMax], in id order.
    // `boxHalf` is the shape's half extents when it is a box (zero for a circle).
    std::vector<Collider*> Overlap(const b2Shape& shape, const b2Transform& xf, float yMin, float yMax,
                                   uint32_t layerMask, bool hitTriggers, b2Vec2 boxHalf = b2Vec2(0, 0));
    void Recycle(std::vector<b2Fixture*>&& found) { scratchFound = std::move(found); }
    void RebuildLayers();
    inline void FillHit(RaycastHit* hit, const FixRec* f, const Vector3& point, const Vector3& normal,
                        float distance);
};

} // namespace engine
