// BoxCollider: a box shape centred on `center` with edge lengths `size`, scaled by the transform.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 size{1, 1, 1};

    ColliderShape Shape() const override { return ColliderShape::Box; }
    std::string TypeName() const override { return "BoxCollider"; }
    void Inspect(Inspector& out) const override;
};

} // namespace engine
