// BoxCollider: its fields for the headless runner and tests.
#include "engine/physics/BoxCollider.h"

#include "engine/Inspector.h"

namespace engine {

void BoxCollider::Inspect(Inspector& out) const {
    Collider::Inspect(out);
    out.Field("size", size);
}

} // namespace engine
