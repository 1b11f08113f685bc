// An entity's placement: local position, rotation and scale under its parent.
#pragma once

#include "engine/Math.h"

namespace engine {

class Entity;

enum class Space { World, Self };

class Transform {
public:
    explicit Transform(Entity* owner) : owner_(owner) {}
    // A copy would carry the same owner_, leaving two transforms that claim one entity;
    // CopyLocalFrom takes over placement values instead.
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Entity* entity() const { return owner_; }
    // No parent link is stored in this class, so the answer has to be reached through owner_.
    Transform* parent() const;

    // These three fields are the only placement state held here. They are public and written
    // directly, so a write triggers no code, and world-space values have to be derived from them
    // and the parents.
    Vector3 localPosition{0, 0, 0};
    Quaternion localRotation{1, 0, 0, 0};
    Vector3 localScale{1, 1, 1};

    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);
    // Unlike position and rotation, world scale has no setter; change localScale instead.
    Vector3 lossyScale() const;

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;

    Matrix4 localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3(0, 1, 0));

    void CopyLocalFrom(const Transform& other);

private:
    Matrix4 LocalMatrix() const;
    // A plain pointer, set once by the constructor without a null check and not deleted here.
    Entity* owner_;
};

} // namespace engine
