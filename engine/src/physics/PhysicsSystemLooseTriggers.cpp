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

// Whether a loose trigger and another fixture, whose box is `box`, overlap, as b2TestOverlap
// tells. Nearly always the two are boxes plainly in or out of each other, or that box lies wholly
// inside the trigger's shape or outside its box, which is told apart without Box2D's distance test.
inline bool LooseOverlaps(const FixRec* t, b2Fixture* fx, const b2AABB& box) {
    if (!b2TestOverlap(t->box, box)) return false;
    const b2Fixture* tf = t->fixture;
    if (const FixRec* f = Rec(fx); t->half.x > 0 && f->half.x > 0) {
        const float skins = tf->GetShape()->m_radius + fx->GetShape()->m_radius + 1e-3f;
        const PlacedBox pa(t->placed, t->half), pb(b2Mul(f->home->body->GetTransform(), f->onBody), f->half);
        if (const int plain = PlainBoxOverlap(pa, pb, skins); plain >= 0) return plain == 1;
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
