// The physics bridge's loose triggers: triggers kept out of Box2D, which the bridge tests against the
// simulated bodies itself, finding those that stand still through a grid over the ground and those
// that move along an insertion-sorted sweep in x.
#include "engine/physics/PhysicsSystem.h"

#include "PhysicsSystemImpl.h"

#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsSettings.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A box fixture as it stands: its centre, its two axes and its half extents along them.
struct PlacedBox {
    b2Vec2 centre, x, y, half;
    PlacedBox(const FixRec* f, const b2Transform& at)
        : centre(at.p), x(at.q.GetXAxis()), y(at.q.GetYAxis()), half(f->half) {}
    // Half its extent along the unit axis `u`.
    float Reach(const b2Vec2& u) const {
        return half.x * std::fabs(b2Dot(x, u)) + half.y * std::fabs(b2Dot(y, u));
    }
};

// Box2D's overlap test for a loose trigger's box and another box, where the answer is plain
// without it: two boxes whose cores overlap along all four of their axes overlap, and two standing
// apart along one by more than their skins (with a millimetre to spare for rounding) do not. Only
// in between, where the skins' rounded corners decide, does Box2D's distance test run. 0 and 1 for
// plain answers, -1 else.
int PlainBoxOverlap(const FixRec* t, const FixRec* b, float skins) {
    const PlacedBox pa(t, t->placed), pb(b, b2Mul(b->home->body->GetTransform(), b->onBody));
    const b2Vec2 d = pb.centre - pa.centre;
    float apart = -INFINITY;
    for (const b2Vec2& u : {pa.x, pa.y, pb.x, pb.y}) {
        apart = std::max(apart, std::fabs(b2Dot(d, u)) - pa.Reach(u) - pb.Reach(u));
        if (apart > skins) return 0;
    }
    return apart < 0 ? 1 : -1;
}

// Whether a loose trigger and another fixture, whose box is `box`, overlap, as b2TestOverlap
// tells. Nearly always the two are boxes plainly in or out of each other, or that box lies wholly
// inside the trigger's shape or outside its box, which is told apart without Box2D's distance test.
inline bool LooseOverlaps(const FixRec* t, b2Fixture* fx, const b2AABB& box) {
    if (!b2TestOverlap(t->box, box)) return false;
    const b2Fixture* tf = t->fixture;
    if (const FixRec* f = Rec(fx); t->half.x > 0 && f->half.x > 0) {
        const float skins = tf->GetShape()->m_radius + fx->GetShape()->m_radius + 1e-3f;
        if (const int plain = PlainBoxOverlap(t, f, skins); plain >= 0) return plain == 1;
    }
    if (tf->TestPoint(box.lowerBound) && tf->TestPoint(box.upperBound) &&
        tf->TestPoint(b2Vec2(box.lowerBound.x, box.upperBound.y)) &&
        tf->TestPoint(b2Vec2(box.upperBound.x, box.lowerBound.y)))
        return true;
    return b2TestOverlap(tf->GetShape(), 0, fx->GetShape(), 0, t->home->body->GetTransform(),
                         fx->GetBody()->GetTransform());
}

} // namespace

// The loose triggers' overlaps, as Box2D finds them for the triggers it holds: a sensor's
// contact is brought up to date at the start of the step, where the bodies stand before they
// move, and a body standing on its own meets only simulated bodies. The same overlap test
// decides.
void PhysicsSystem::Impl::FindLooseOverlaps() {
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
    if (looseMoved) SortLooseMoving();
    for (BodyRec* b : rigid) {
        for (b2Fixture* fx = b->body->GetFixtureList(); fx; fx = fx->GetNext()) {
            FixRec* f = Rec(fx);
            if (!LayerMask::Contains(looseMeet, f->layer)) continue;
            const b2AABB& box = fx->GetAABB(0); // it holds the shape where it stands now
            const uint64_t asked = ++looseAsked;
            looseGrid.ForEachNear(box, [&](FixRec* t) {
                if (t->lastAsked == asked || !t->gridded) return; // met in another cell, or moved since
                t->lastAsked = asked;
                if (LayerMask::Contains(t->meets, f->layer) && LooseOverlaps(t, fx, box))
                    looseTouch.emplace_back(t, f);
            });
            if (!looseMoving.empty()) {
                const float from = box.lowerBound.x - looseWidest;
                auto it =
                    std::partition_point(looseMoving.begin(), looseMoving.end(),
                                         [from](const FixRec* t) { return t->box.lowerBound.x < from; });
                for (; it != looseMoving.end() && (*it)->box.lowerBound.x <= box.upperBound.x; ++it)
                    if (LayerMask::Contains((*it)->meets, f->layer) && LooseOverlaps(*it, fx, box))
                        looseTouch.emplace_back(*it, f);
            }
            if (LayerMask::Contains(looseWideMeet, f->layer))
                for (FixRec* t : looseWide)
                    if (LayerMask::Contains(t->meets, f->layer) && LooseOverlaps(t, fx, box))
                        looseTouch.emplace_back(t, f);
        }
    }
}

} // namespace engine
