// The physics bridge's queries: ray and box casts, box and sphere overlaps, and the per-layer lists
// of fixtures they walk.
#include "engine/physics/PhysicsSystem.h"

#include "PhysicsSystemImpl.h"

#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

namespace engine {

namespace {

constexpr float kFarDistance = 1e5f; // "infinite" queries stop here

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

// The nearest collider first; equal distances in creation order.
struct QueryHit {
    float distance = 0;
    uint32_t id = 0;
    bool Better(float d, uint32_t i) const { return d < distance || (d == distance && i < id); }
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

bool PhysicsSystem::Impl::Passes(const FixRec* f, uint32_t mask, bool hitTriggers, float yLow,
                                 float yHigh) const {
    return LayerMask::Contains(mask, f->layer) && (hitTriggers || !f->trigger) &&
           YLow(f) <= yHigh + kHeightTolerance && yLow <= YHigh(f) + kHeightTolerance;
}

// Fixtures whose boxes touch `box`, among them every one on the layers of `mask` that the box
// can reach (others may come too: callers test each). Hand the list back with Recycle when done.
std::vector<b2Fixture*> PhysicsSystem::Impl::Candidates(const b2AABB& box, uint32_t mask) {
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

// The per-layer lists and the loose triggers, after fixtures came, went or changed layer.
void PhysicsSystem::Impl::RebuildLayers() {
    layersDirty = false;
    for (auto& list : byLayer) {
        list.entries.clear();
        list.step = 0;
    }
    looseNarrow.clear();
    looseWide.clear();
    looseMoving.clear();
    looseRevision.reset();
    looseLayers = 0;
    std::vector<FixRec*> gridded;
    for (auto& f : fixtures) {
        f->gridded = false;
        if (!f->fixture) continue;
        bool wide = false;
        if (f->loose) {
            Place(f.get());
            const b2Vec2 span = f->box.upperBound - f->box.lowerBound;
            wide = std::max(span.x, span.y) > kWideTrigger;
            (wide ? looseWide : looseNarrow).push_back(f.get());
            // One placed beyond the finite (a NaN from a bad transform) is swept, not gridded.
            f->gridded = !wide && std::isfinite(span.x) && std::isfinite(span.y) &&
                         std::isfinite(f->box.lowerBound.x) && std::isfinite(f->box.lowerBound.y);
            if (!wide && !f->gridded) looseMoving.push_back(f.get());
            if (f->gridded) gridded.push_back(f.get());
        }
        if (f->layer < 0 || f->layer >= 32) continue;
        if (f->loose) looseLayers |= 1u << f->layer;
        if (!wide) byLayer[static_cast<size_t>(f->layer)].entries.push_back({b2AABB(), f.get()});
    }
    looseGrid.Build(gridded, [](const FixRec* t) -> const b2AABB& { return t->box; });
    SortLooseMoving();
}

void PhysicsSystem::Impl::FillHit(RaycastHit* hit, const FixRec* f, const Vector3& point,
                                  const Vector3& normal, float distance) {
    if (!hit) return;
    hit->collider = f->col;
    hit->rigidbody = f->home->rb;
    hit->point = point;
    hit->normal = normal;
    hit->distance = distance;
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

// The colliders whose shapes overlap `shape` placed at xf, within [yMin, yMax], in id order so a
// query's answer does not depend on the order Box2D's tree hands them out.
std::vector<Collider*> PhysicsSystem::Impl::Overlap(const b2Shape& shape, const b2Transform& xf, float yMin,
                                                    float yMax, uint32_t layerMask, bool hitTriggers,
                                                    b2Vec2 boxHalf) {
    b2AABB aabb;
    shape.ComputeAABB(&aabb, xf, 0);
    std::vector<FixRec*> hits;
    std::vector<b2Fixture*> found = Candidates(aabb, layerMask);
    const PlacedBox query(xf, boxHalf);
    for (b2Fixture* fx : found) {
        FixRec* f = Rec(fx);
        if (!Passes(f, layerMask, hitTriggers, yMin, yMax)) continue;
        const b2Transform& at = fx->GetBody()->GetTransform();
        // A box against a box fixture is nearly always plainly in or out (asked every step by the
        // autopilot and the traffic).
        if (boxHalf.x > 0 && f->half.x > 0) {
            const float skins = shape.m_radius + fx->GetShape()->m_radius + 1e-3f;
            if (const int plain = PlainBoxOverlap(query, PlacedBox(b2Mul(at, f->onBody), f->half), skins);
                plain >= 0) {
                if (plain == 1) hits.push_back(f);
                continue;
            }
        }
        if (b2TestOverlap(&shape, 0, fx->GetShape(), 0, xf, at)) hits.push_back(f);
    }
    Recycle(std::move(found));
    std::sort(hits.begin(), hits.end(), [](FixRec* a, FixRec* b) { return a->id < b->id; });
    std::vector<Collider*> out;
    for (FixRec* f : hits)
        out.push_back(f->col);
    return out;
}

std::vector<Collider*> PhysicsSystem::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                 const Quaternion& orientation, uint32_t layerMask,
                                                 bool hitTriggers) {
    Impl& m = *impl_;
    m.Flush();
    const b2Vec2 half(std::max(std::fabs(halfExtents.x), kMinHalfExtent),
                      std::max(std::fabs(halfExtents.z), kMinHalfExtent));
    b2PolygonShape box;
    box.SetAsBox(half.x, half.y);
    b2Transform xf(ToPlane(center), PlaneRotation(orientation));
    return m.Overlap(box, xf, center.y - std::fabs(halfExtents.y), center.y + std::fabs(halfExtents.y),
                     layerMask, hitTriggers, half);
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                                    bool hitTriggers) {
    Impl& m = *impl_;
    m.Flush();
    b2CircleShape circle;
    circle.m_radius = std::max(std::fabs(radius), kMinHalfExtent);
    b2Transform xf(ToPlane(center), b2Rot(0));
    return m.Overlap(circle, xf, center.y - std::fabs(radius), center.y + std::fabs(radius), layerMask,
                     hitTriggers);
}

} // namespace engine
