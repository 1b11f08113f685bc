// A ray: an origin and a unit direction, for picking through a camera and for raycasts.
#pragma once

#include "engine/Math.h"

namespace engine {

struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};

    Ray() = default;
    // A zero direction keeps the default forward instead of becoming NaN.
    Ray(const Vector3& o, const Vector3& d) : origin(o) {
        float len = glm::length(d);
        if (len > 1e-12f) direction = d / len;
    }

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace engine
