// The physics bridge: entities and components on one side, the Box2D world of the ground plane on the other.
//
// Index of this file:
// - Plane mapping
// - Records
// - Registration
// - Building fixtures
// - The step
// - Contact collection
// - Event delivery
// - The system
//
// The loose triggers and the queries have files of their own (PhysicsSystemLooseTriggers.cpp,
// PhysicsSystemQueries.cpp); the records the three share, and the plane mapping, are in
// PhysicsSystemImpl.h.
#include "engine/physics/PhysicsSystem.h"

#include "PhysicsSystemImpl.h"

#include "engine/Entity.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

// ==== Plane mapping ====

namespace {

constexpr float kMoveEpsilon = 1e-3f;  // a transform moved by less than a millimetre did not move
constexpr float kTurnEpsilon = 1e-4f;  // radians
constexpr float kKinematicMass = 1e7f; // heavy enough that nothing dynamic shifts a kinematic body

float WrapAngle(float a) {
    return WrapRadians(a);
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

bool Moved(const Pose& a, const Pose& b) {
    return std::fabs(a.x - b.x) > kMoveEpsilon || std::fabs(a.z - b.z) > kMoveEpsilon ||
           std::fabs(WrapAngle(a.yaw - b.yaw)) > kTurnEpsilon;
}

} // namespace

// ==== Records ====

namespace {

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

// Whether the collider still holds what its fixture was built from: KeyOf(f->col, f->scale) ==
// f->key, compared field by field in place, since every collider is asked every step. A collider
// keeps its shape for life.
bool KeyHolds(const FixRec* f) {
    const ShapeKey& k = f->key;
    const Collider* c = f->col;
    if (c->isTrigger != k.trigger || c->center != k.center || f->scale != k.scale) return false;
    if (k.shape == ColliderShape::Box) return static_cast<const BoxCollider*>(c)->size == k.size;
    return static_cast<const SphereCollider*>(c)->radius == k.radius;
}

// Checks, where assertions are on, that a body whose chain changed was told so (a transform's
// component written in place would not tell it).
void CheckTold([[maybe_unused]] BodyRec* rec) {
#ifndef NDEBUG
    assert((rec->placeMemo.Unchanged(rec->entity) || rec->placeDirty) &&
           "a transform changed without telling its watcher");
#endif
}

// A body's entity's world position and heading, read again only when its chain has changed.
void ReadWorld(BodyRec* rec, Vector3* position, float* yaw) {
    CheckTold(rec);
    if (rec->placeDirty) {
        rec->placeDirty = false;
        ReadWorld(rec->entity, &rec->placed, &rec->placedYaw);
    }
    *position = rec->placed;
    *yaw = rec->placedYaw;
}

uint64_t PairKey(uint32_t a, uint32_t b) {
    return (static_cast<uint64_t>(a) << 32) | b;
}

} // namespace

// ==== Registration ====

Watch& PhysicsSystem::Impl::WatchOf(Entity* e) {
    std::unique_ptr<Watch>& w = watches[e];
    if (!w) {
        w = std::make_unique<Watch>(&staticsTold);
        e->transform.SetWatcher(w.get());
    }
    return *w;
}

void PhysicsSystem::Impl::Unwatch(Entity* e, const BodyRec* body, const FixRec* fixture) {
    auto it = watches.find(e);
    if (it == watches.end()) return;
    Watch& w = *it->second;
    std::erase(w.bodies, body);
    std::erase(w.fixtures, fixture);
    if (w.bodies.empty() && w.fixtures.empty()) {
        e->transform.SetWatcher(nullptr);
        watches.erase(it);
    }
}

BodyRec* PhysicsSystem::Impl::NewBody(Entity* e, Rigidbody* rb) {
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
    WatchOf(e).bodies.push_back(raw);
    if (rb)
        rigid.push_back(raw);
    else
        staticsTold = true; // its first step reads it
    bodies.push_back(std::move(rec));
    return raw;
}

void PhysicsSystem::Impl::DeleteBody(BodyRec* rec) {
    layersDirty = true;
    Unwatch(rec->entity, rec, nullptr);
    b2w.DestroyBody(rec->body); // its fixtures and contacts go with it
    if (rec->rb) {
        byBody.erase(rec->rb);
        std::erase(rigid, rec);
    }
    std::erase_if(bodies, [rec](const std::unique_ptr<BodyRec>& b) { return b.get() == rec; });
}

void PhysicsSystem::Impl::DropPairsOf(uint32_t id) {
    std::erase_if(current, [id](const PairState& p) { return p.a == id || p.b == id; });
    std::erase_if(pending, [id](const PendingEvent& e) { return e.pair.a == id || e.pair.b == id; });
}

void PhysicsSystem::Impl::DetachFixture(FixRec* f) {
    layersDirty = true;
    if (f->fixture) {
        f->home->body->DestroyFixture(f->fixture);
        f->home->massDirty = true;
        f->fixture = nullptr;
    }
    f->home = nullptr;
}

// ==== Building fixtures ====

BodyRec* PhysicsSystem::Impl::FindHome(const Collider* c) const {
    for (const Entity* e = c->entity(); e; e = e->Parent())
        for (Rigidbody* rb : e->GetComponents<Rigidbody>())
            if (auto it = byBody.find(rb); it != byBody.end()) return it->second;
    return nullptr;
}

void PhysicsSystem::Impl::Attach(FixRec* f) {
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
        f->half = b2Vec2(std::max(half.x, kMinHalfExtent), std::max(half.z, kMinHalfExtent));
        f->onBody = b2Transform(local, b2Rot(localAngle));
        box.SetAsBox(f->half.x, f->half.y, local, localAngle);
        def.shape = &box;
        halfHeight = half.y;
    } else {
        float r = std::fabs(static_cast<const SphereCollider*>(c)->radius) *
                  std::max(scale.x, std::max(scale.y, scale.z));
        f->half = b2Vec2(0, 0);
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

void PhysicsSystem::Impl::ApplyMass(BodyRec* rec) {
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

// ==== The step ====

void PhysicsSystem::Impl::SyncRigidbodyIn(BodyRec* rec, float dt) {
    Rigidbody* rb = rec->rb;
    b2Body* body = rec->body;
    Vector3 p;
    float yaw;
    const bool told = rec->placeDirty;
    ReadWorld(rec, &p, &yaw);
    rec->y = p.y;
    Pose read{p.x, p.z, yaw};
    // Untold, it stands where the bridge last found it or put it, which was never a move.
    bool moved = told && Moved(read, rec->pose);
    if (moved) rec->pose = read; // game code (or a moving parent) put the transform there

    if (rb->isKinematic != rec->kinematic) {
        rec->kinematic = rb->isKinematic;
        rec->massDirty = true;
    }
    if (rb->mass != rec->appliedMass || rb->freezeRotation != body->IsFixedRotation()) rec->massDirty = true;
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

void PhysicsSystem::Impl::SyncStaticIn(BodyRec* rec) {
    if (!rec->placeDirty) {
        CheckTold(rec);
        return; // it stands where it stood
    }
    Vector3 p;
    float yaw;
    ReadWorld(rec, &p, &yaw);
    rec->y = p.y;
    Pose read{p.x, p.z, yaw};
    if (Moved(read, rec->pose)) {
        rec->body->SetTransform(b2Vec2(read.x, read.z), -read.yaw);
        rec->pose = read;
        if (rec->only && rec->only->loose) LooseMoved(rec->only);
    }
}

void PhysicsSystem::Impl::WritePose(BodyRec* rec, const Pose& pose) {
    Entity* e = rec->entity;
    Transform& t = e->transform;
    float turn = WrapAngle(pose.yaw - rec->pose.yaw);
    if (!e->Parent()) {
        t.localPosition = Vector3(pose.x, t.localPosition.y, pose.z);
        if (turn != 0)
            t.localRotation = glm::normalize(glm::angleAxis(turn, Vector3(0, 1, 0)) * t.localRotation);
    } else {
        t.SetPosition(Vector3(pose.x, rec->y, pose.z));
        if (turn != 0) t.SetRotation(glm::angleAxis(turn, Vector3(0, 1, 0)) * t.rotation());
    }
    rec->pose = pose;
    // Where it now stands is known without reading it back through its parents at the next step:
    // what the writes above told it is already in hand.
    rec->placeDirty = false;
#ifndef NDEBUG
    rec->placeMemo.Unchanged(e);
#endif
    rec->placed = Vector3(pose.x, rec->y, pose.z);
    rec->placedYaw = pose.yaw;
}

void PhysicsSystem::Impl::SyncRigidbodyOut(BodyRec* rec) {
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

void PhysicsSystem::Impl::Step(float dt) {
    Flush();
    bool refilterAll = settingsRevision != PhysicsSettings::Revision();
    settingsRevision = PhysicsSettings::Revision();
    bool newPairsPossible = false;
    for (size_t i = 0; i < fixtures.size(); ++i) {
        FixRec* f = fixtures[i].get();
        // A body that only moved keeps its colliders' scales; only a told change of scale (or of
        // the chain) reads them again.
#ifndef NDEBUG
        assert((f->scaleMemo.Unchanged(f->col->entity()) || f->scaleDirty) &&
               "a transform's scale changed without telling its watcher");
#endif
        if (f->scaleDirty) {
            f->scaleDirty = false;
            f->scale = f->col->transform().lossyScale();
        }
        if (!KeyHolds(f)) {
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
    // Static bodies are looked at only when one of them was told of a change (with assertions on,
    // always, to check); then every body in creation order, so Box2D is handed the moves in the
    // order it always was.
#ifndef NDEBUG
    staticsTold = true;
#endif
    if (staticsTold) {
        staticsTold = false;
        for (auto& b : bodies) {
            if (b->rb)
                SyncRigidbodyIn(b.get(), dt);
            else
                SyncStaticIn(b.get());
        }
    } else {
        for (BodyRec* b : rigid)
            SyncRigidbodyIn(b, dt);
    }
    if (newPairsPossible && !bodies.empty()) {
        // Re-filtered proxies pair up at the start of this step rather than at its end.
        b2Body* any = bodies.front()->body;
        any->SetTransform(any->GetPosition(), any->GetAngle());
    }

    FindLooseOverlaps();
    b2w.Step(dt, 8, 3);

    for (BodyRec* b : rigid)
        SyncRigidbodyOut(b);
    ++stepCount;
    Collect();
}

// ==== Contact collection ====

// A touching pair, from a Box2D contact (`c`) or, without one, a loose trigger's overlap (always
// a trigger pair, which needs no contact).
void PhysicsSystem::Impl::Found(FixRec* a, FixRec* b, b2Contact* c) {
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

void PhysicsSystem::Impl::Collect() {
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

// ==== Event delivery ====

void PhysicsSystem::Impl::Deliver(Phase phase, const PairState& pair, bool sideA) {
    FixRec* self = sideA ? Find(pair.slotA, pair.a) : Find(pair.slotB, pair.b);
    FixRec* other = sideA ? Find(pair.slotB, pair.b) : Find(pair.slotA, pair.a);
    if (!self || !other || !self->home || !other->home)
        return; // switched off or destroyed by an earlier hook: no more events for the pair
    Collider* otherCol = other->col;
    // Who hears it, first: most sides of most pairs (a zone's) have no one listening.
    Entity* first = self->col->entity();
    Entity* second = self->home->rb ? self->home->entity : nullptr;
    std::vector<Ref<Component>> targets = std::move(scratchTargets);
    targets.clear();
    const uint32_t wants = pair.trigger ? kHookTrigger : kHookCollision;
    for (Entity* e : {first, second == first ? nullptr : second})
        if (e)
            for (auto& c : e->Components())
                if (c->HookMask() & wants) targets.emplace_back(c.get());
    if (targets.empty()) {
        scratchTargets = std::move(targets);
        return;
    }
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

void PhysicsSystem::Impl::Dispatch() {
    std::vector<PendingEvent> events = std::move(scratchEvents);
    events.clear();
    std::swap(events, pending);
    for (auto& ev : events) {
        Deliver(ev.phase, ev.pair, true);
        Deliver(ev.phase, ev.pair, false);
    }
    scratchEvents = std::move(events);
}

// ==== The system ====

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
    m.WatchOf(c->entity()).fixtures.push_back(rec.get());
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
    m.Unwatch(c->entity(), nullptr, f);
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
