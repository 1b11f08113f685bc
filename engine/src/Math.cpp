// Euler and look-rotation helpers in the engine's axis convention.
#include "engine/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quaternion QuaternionFromEuler(const Vector3& degrees) {
    Vector3 r = glm::radians(degrees);
    Quaternion qx = glm::angleAxis(r.x, Vector3(1, 0, 0));
    Quaternion qy = glm::angleAxis(r.y, Vector3(0, 1, 0));
    Quaternion qz = glm::angleAxis(r.z, Vector3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

Vector3 EulerFromQuaternion(const Quaternion& qIn) {
    // Inverse of R = Ry * Rx * Rz: m[2][1] (row 1? column-major) carries -sin(x).
    Quaternion q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // glm is column-major: m[col][row].
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold all yaw into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    Vector3 deg = glm::degrees(Vector3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        if (deg[i] < 0) deg[i] += 360.0f;
        if (deg[i] >= 360.0f) deg[i] -= 360.0f;
    }
    return deg;
}

Quaternion QuaternionLookRotation(const Vector3& forward, const Vector3& up) {
    if (forward.y == 0 && up == Vector3(0, 1, 0)) {
        // A heading on the ground, which is what cars and walkers ask for every step: the turn about
        // the vertical from its half angle, without building and converting a basis.
        const float length = std::sqrt(forward.x * forward.x + forward.z * forward.z);
        if (length < 1e-6f) return Quaternion(1, 0, 0, 0);
        const float c = forward.z / length, s = forward.x / length; // cosine and sine of the heading
        if (c >= 0) {
            const float w = std::sqrt((1 + c) * 0.5f);
            return Quaternion(w, 0, s / (2 * w), 0);
        }
        const float y = std::sqrt((1 - c) * 0.5f);
        return Quaternion(s / (2 * y), 0, y, 0);
    }
    if (glm::length(forward) < 1e-6f) return Quaternion(1, 0, 0, 0);
    Vector3 f = glm::normalize(forward);
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(1, 0, 0), f);
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f); // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Color Lerp(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

} // namespace engine
