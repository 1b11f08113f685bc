// RaycastHit: the entity of the collider that was hit.
#include "engine/physics/RaycastHit.h"

#include "engine/physics/Collider.h"

namespace engine {

Entity* RaycastHit::entity() const {
    return collider ? collider->entity() : nullptr;
}

} // namespace engine
