// PhysicsSystem: the bridge between entities and the 2D physics world of the ground plane.
//
// One physics world per game world, emptied as scenes unload their entities. Each fixed step:
//   1. colliders and bodies added, removed or reshaped since the last step are (re)built;
//   2. transforms are read: bodies whose transform was moved by game code (or by a moving parent)
//      are carried there, static colliders that moved follow, layer changes re-filter their pairs;
//   3. the simulation advances (no wall clock: same inputs, same results);
//   4. simulated bodies write their position and heading back to their transforms;
//   5. overlapping pairs are collected; AfterFixedStep then raises exits, enters and stays, in that
//      order, on every component of each collider's entity and of its body's entity, both sides.
// The simulation is never changed from inside its own step: events are raised once it has finished.
// Hooks are delivered to disabled components too, so a trigger can switch a behaviour back on.
#pragma once

#include "engine/Math.h"
#include "engine/World.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;

class PhysicsSystem final : public WorldSystem {
public:
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;

    // The world's physics system, made on first use.
    static PhysicsSystem& Of(World& world) { return world.GetOrAddSystem<PhysicsSystem>(); }

    void FixedStep(float dt) override;
    void AfterFixedStep() override;
    void OnEntityDestroyed(Entity* e) override;

    // Called by the components' activation hooks.
    void Register(Collider* c);
    void Unregister(Collider* c);
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);
    // The body a registered collider moves with (nullptr: static or not registered).
    Rigidbody* BodyOf(const Collider* c) const;

    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                 bool hitTriggers, RaycastHit* hit);
    bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                 const Vector3& direction, float maxDistance, uint32_t layerMask, bool hitTriggers,
                 RaycastHit* hit);
    std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                      const Quaternion& orientation, uint32_t layerMask, bool hitTriggers);
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                         bool hitTriggers);

    // For tests and the benchmark.
    int BodyCount() const;
    int ColliderCount() const;
    int OverlapCount() const; // pairs touching after the last step

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
