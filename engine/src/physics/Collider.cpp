// Collider: joins and leaves the world's physics system with its activation.
#include "engine/physics/Collider.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Keeps a collider registered with its world's physics system while it is enabled, and finds its
// body by climbing from its own entity towards the root until an active, enabled one turns up.
Rigidbody* Collider::attachedRigidbody() const {
    for (const Entity* e = entity(); e; e = e->Parent())
        for (Rigidbody* rb : e->GetComponents<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::OnEnable() {
    PhysicsSystem::Of(world()).Register(this);
}

void Collider::OnDisable() {
    // Looks the system up without creating one, so a world that has none is skipped.
    if (auto* physics = world().FindSystem<PhysicsSystem>()) physics->Unregister(this);
}

void Collider::Inspect(Inspector& out) const {
    out.Field("enabled", enabled());
    out.Field("isTrigger", isTrigger);
    out.Field("center", center);
}

} // namespace engine
