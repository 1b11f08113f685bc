// Physics: the static queries, forwarded to the current world's physics system.
#include "engine/physics/Physics.h"

#include "engine/World.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

namespace {
// Static queries that look up the current world's physics system afresh on each call, so they
// follow a change of world. Without a current world a cast answers false and an overlap an empty
// list. The layer pair functions go to the process-wide PhysicsSettings instead and work with no
// world at all.
PhysicsSystem* CurrentPhysics() {
    World* w = World::Current();
    return w ? &PhysicsSystem::Of(*w) : nullptr;
}
} // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                      uint32_t layerMask, bool hitTriggers) {
    PhysicsSystem* p = CurrentPhysics();
    // With no world the && stops first, so hit keeps whatever the caller had in it. The hit
    // pointer moves to the end of the argument list here.
    return p && p->Raycast(origin, direction, maxDistance, layerMask, hitTriggers, hit);
}

bool Physics::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                      RaycastHit* hit, const Quaternion& orientation, float maxDistance, uint32_t layerMask,
                      bool hitTriggers) {
    PhysicsSystem* p = CurrentPhysics();
    return p &&
           p->BoxCast(center, halfExtents, orientation, direction, maxDistance, layerMask, hitTriggers, hit);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, uint32_t layerMask,
                                           bool hitTriggers) {
    PhysicsSystem* p = CurrentPhysics();
    return p ? p->OverlapBox(center, halfExtents, orientation, layerMask, hitTriggers)
             : std::vector<Collider*>{};
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                              bool hitTriggers) {
    PhysicsSystem* p = CurrentPhysics();
    return p ? p->OverlapSphere(center, radius, layerMask, hitTriggers) : std::vector<Collider*>{};
}

// Changes the matrix for the whole process, not for one world; the change raises the settings
// revision, which a physics step compares to decide on refiltering.
void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    PhysicsSettings::IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    // LayersCollide answers false for a layer outside the range, so such a layer reads as ignored
    // here.
    return !PhysicsSettings::LayersCollide(layerA, layerB);
}

} // namespace engine
