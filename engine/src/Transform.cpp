// Transform maths: matrices are composed on demand from the parent chain (scenes are small); changes
// are told to the transforms' watchers.
#include "engine/Transform.h"

#include "engine/Entity.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

// A level that neither turns nor scales (most grouping entities) only shifts what is under it; its
// rotation and scaling would leave the values as they are.
bool OnlyShifts(const Transform& t) {
    return t.localScale == Vector3(1) && t.localRotation == Quaternion(1, 0, 0, 0);
}

} // namespace

Transform* Transform::parent() const {
    Entity* p = owner_->Parent();
    return p ? &p->transform : nullptr;
}

Matrix4 Transform::LocalMatrix() const {
    // T * R * S built directly: the rotation's columns scaled, the position as the last column.
    Matrix4 m = glm::mat4_cast(localRotation);
    m[0] *= localScale.x;
    m[1] *= localScale.y;
    m[2] *= localScale.z;
    m[3] = Vector4(localPosition, 1.0f);
    return m;
}

Matrix4 Transform::localToWorldMatrix() const {
    Transform* p = parent();
    return p ? p->localToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

Matrix4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(localPosition) : localPosition.value();
}

void Transform::SetPosition(const Vector3& pos) {
    Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(pos) : pos;
}

Quaternion Transform::rotation() const {
    Transform* p = parent();
    return p ? glm::normalize(p->rotation() * localRotation) : localRotation.value();
}

void Transform::SetRotation(const Quaternion& q) {
    Transform* p = parent();
    localRotation = p ? glm::normalize(glm::inverse(p->rotation()) * q) : glm::normalize(q);
}

Vector3 Transform::eulerAngles() const {
    return EulerFromQuaternion(rotation());
}
void Transform::SetEulerAngles(const Vector3& d) {
    SetRotation(QuaternionFromEuler(d));
}
Vector3 Transform::localEulerAngles() const {
    return EulerFromQuaternion(localRotation);
}
void Transform::SetLocalEulerAngles(const Vector3& d) {
    localRotation = QuaternionFromEuler(d);
}

Vector3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? p->lossyScale() * localScale : localScale.value();
}

Vector3 Transform::forward() const {
    return rotation() * Vector3(0, 0, 1);
}
Vector3 Transform::right() const {
    return rotation() * Vector3(1, 0, 0);
}
Vector3 Transform::up() const {
    return rotation() * Vector3(0, 1, 0);
}

// Points go through each level's scale, rotation and position in turn, which is what the matrix chain
// does, without building and multiplying 4 x 4 matrices: physics and traffic ask for these every step.
Vector3 Transform::TransformPoint(const Vector3& p) const {
    const Vector3 inParent =
        OnlyShifts(*this) ? localPosition + p : localPosition + localRotation * (localScale * p);
    Transform* parentTransform = parent();
    return parentTransform ? parentTransform->TransformPoint(inParent) : inParent;
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    Transform* parentTransform = parent();
    const Vector3 inParent = parentTransform ? parentTransform->InverseTransformPoint(p) : p;
    if (OnlyShifts(*this)) return inParent - localPosition;
    return (glm::inverse(localRotation) * (inParent - localPosition)) / localScale;
}
Vector3 Transform::TransformDirection(const Vector3& d) const {
    return rotation() * d;
}
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return glm::inverse(rotation()) * d;
}

void Transform::Translate(const Vector3& delta, Space space) {
    if (space == Space::World)
        SetPosition(position() + delta);
    else
        SetPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    Quaternion q = QuaternionFromEuler(eulerDegrees);
    if (space == Space::Self)
        localRotation = glm::normalize(localRotation * q);
    else
        SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    SetRotation(QuaternionLookRotation(target - position(), worldUp));
}

void Transform::CopyLocalFrom(const Transform& other) {
    localPosition = other.localPosition;
    localRotation = other.localRotation;
    localScale = other.localScale;
}

void Transform::SetWatcher(TransformWatcher* watcher) {
    if ((watcher_ != nullptr) != (watcher != nullptr)) AddWatched(watcher ? 1u : ~0u);
    watcher_ = watcher;
}

void Transform::AddWatched(uint32_t n) {
    for (Transform* t = this; t; t = t->parent())
        t->watched_ += n;
}

// Down the branches that hold a watcher only: most of a scene (wheels, limbs, widgets) has none.
void Transform::TellWatchers(bool scaled) {
    if (watcher_) watcher_->TransformChanged(scaled);
    for (Entity* child : owner_->Children())
        child->transform.Changed(scaled);
}

} // namespace engine
