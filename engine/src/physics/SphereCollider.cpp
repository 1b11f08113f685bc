// SphereCollider: its fields for the headless runner and tests.
#include "engine/physics/SphereCollider.h"

#include "engine/Inspector.h"

namespace engine {

void SphereCollider::Inspect(Inspector& out) const {
    Collider::Inspect(out);
    out.Field("radius", radius);
}

} // namespace engine
