// RaycastHit: the nearest collider a ray or box cast met, where and how far along.
#pragma once

#include "engine/Math.h"

namespace engine {

class Collider;
class Entity;
class Rigidbody;

// Pointers are valid until the colliders change; keep a Ref to hold on to anything.
struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;

    Entity* entity() const;
};

} // namespace engine
