// SphereCollider: a sphere (a circle on the ground plane) around `center`, scaled by the transform.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    ColliderShape Shape() const override { return ColliderShape::Sphere; }
    std::string TypeName() const override { return "SphereCollider"; }
    void Inspect(Inspector& out) const override;
};

} // namespace engine
