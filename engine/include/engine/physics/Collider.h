// Collider: the base of the shapes the physics bridge turns into fixtures (see PhysicsSystem).
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Rigidbody;

enum class ColliderShape { Box, Sphere };

// A collider belongs to the nearest enabled Rigidbody on its entity or above it; without one it is
// static, and if its transform moves the physics system carries it along each step.
// Its shape is read in the x/z plane; its height range (from the transform and the shape) only
// decides whether two shapes that overlap on the plane really meet.
// Switching the collider off (or its entity) drops its overlaps silently: no exit event follows.
class Collider : public Component {
public:
    bool isTrigger = false;
    Vector3 center{0, 0, 0}; // in the entity's own space

    virtual ColliderShape Shape() const = 0;

    // The body this collider moves with, or nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void Inspect(Inspector& out) const override;
};

} // namespace engine
