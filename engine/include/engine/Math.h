// Vector, quaternion and colour types shared by every layer (glm underneath).
#pragma once

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// y is up, z is forward, x is right. Euler angles are degrees, applied z, then x, then y.
Quaternion QuaternionFromEuler(const Vector3& degrees);
Vector3 EulerFromQuaternion(const Quaternion& q);
Quaternion QuaternionLookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));

// An angle in radians brought into [-pi, pi] (what std::remainder by a full turn gives). Angles
// already there, nearly all of them, skip the slow library call: physics and traffic ask every step.
inline float WrapRadians(float a) {
    constexpr float kPi = 3.14159265358979f;
    if (a >= -kPi && a <= kPi) return a;
    return std::remainder(a, 2.0f * kPi);
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Grey() { return {0.5f, 0.5f, 0.5f, 1}; }

    friend bool operator==(const Color&, const Color&) = default;
};

Color Lerp(const Color& a, const Color& b, float t);

} // namespace engine
