// Physics: the static queries game code calls (raycasts, overlaps, box casts) on the current world.
#pragma once

#include "engine/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace engine {

class Collider;

// Every query works on the ground plane and then checks heights: a ray or box meets a collider only
// where their height ranges overlap. Results are ordered by distance, then by creation order.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit = nullptr,
                        float maxDistance = kInfinity, uint32_t layerMask = LayerMask::DefaultRaycastLayers(),
                        bool hitTriggers = true);
    // A box (half extents, turned by `orientation` about y) swept along `direction`.
    static bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                        RaycastHit* hit, const Quaternion& orientation = Quaternion(1, 0, 0, 0),
                        float maxDistance = kInfinity, uint32_t layerMask = LayerMask::DefaultRaycastLayers(),
                        bool hitTriggers = true);
    static std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                             const Quaternion& orientation = Quaternion(1, 0, 0, 0),
                                             uint32_t layerMask = LayerMask::kEverything,
                                             bool hitTriggers = true);
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                                uint32_t layerMask = LayerMask::kEverything,
                                                bool hitTriggers = true);

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
};

} // namespace engine
