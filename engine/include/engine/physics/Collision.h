// Collision: what a contact hook learns about the other side of a contact.
#pragma once

#include "engine/Math.h"

#include <vector>

namespace engine {

class Collider;
class Entity;
class Rigidbody;

struct ContactPoint {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0}; // points from the other collider towards this one
};

// Pointers are valid during the hook only; keep a Ref to hold on to anything.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    Entity* entity = nullptr;          // the other collider's entity
    Rigidbody* rigidbody = nullptr;    // the other collider's body, if it has one
    Vector3 relativeVelocity{0, 0, 0}; // the other side's velocity minus this side's
    std::vector<ContactPoint> contacts;
};

} // namespace engine
