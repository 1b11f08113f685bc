// An entity's placement: local position, rotation and scale under its parent.
#pragma once

#include "engine/Math.h"

#include <cstdint>
#include <cstring>

namespace engine {

class Entity;
class Transform;

enum class Space { World, Self };

// Told when a watched transform's world placement may have changed: its own local values or a
// parent's changed, or it moved to another parent. `scaled` when a scale along the chain (or the
// chain itself) changed, not only a position or rotation. The physics bridge watches its bodies and
// colliders this way instead of reading every chain every step.
class TransformWatcher {
public:
    virtual void TransformChanged(bool scaled) = 0;

protected:
    ~TransformWatcher() = default;
};

namespace detail {

// One of a transform's local values: it reads as the value it holds (a Vector3 or a Quaternion, so
// it goes wherever one is taken), and assigning it a different value tells the transform. Writing
// one component in place (`localPosition.x = 1`) goes around that: assign the whole value instead.
// A copy (`auto p = t.localPosition`) is a plain value that tells no one.
template <class T, bool IsScale>
class LocalValue : public T {
public:
    LocalValue(Transform* owner, const T& value) : T(value), owner_(owner) {}
    LocalValue(const LocalValue& other) : T(other), owner_(nullptr) {}
    LocalValue& operator=(const LocalValue& other) { return Set(other); }
    LocalValue& operator=(const T& value) { return Set(value); }

    template <class U>
    LocalValue& operator+=(const U& v) {
        return Set(value() + v);
    }
    template <class U>
    LocalValue& operator-=(const U& v) {
        return Set(value() - v);
    }
    template <class U>
    LocalValue& operator*=(const U& v) {
        return Set(value() * v);
    }
    template <class U>
    LocalValue& operator/=(const U& v) {
        return Set(value() / v);
    }
    // Components read by index only; they are written through the whole value.
    typename T::value_type operator[](typename T::length_type i) const { return T::operator[](i); }

    const T& value() const { return *this; }

private:
    inline LocalValue& Set(const T& v);
    Transform* owner_;
};

} // namespace detail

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

    detail::LocalValue<Vector3, false> localPosition{this, Vector3(0, 0, 0)};
    detail::LocalValue<Quaternion, false> localRotation{this, Quaternion(1, 0, 0, 0)};
    detail::LocalValue<Vector3, true> localScale{this, Vector3(1, 1, 1)};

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

    // At most one watcher a transform (nullptr: none). It is told of changes to this transform and
    // to every parent above it until it is taken off again.
    void SetWatcher(TransformWatcher* watcher);
    TransformWatcher* watcher() const { return watcher_; }

    // Tells the watchers on this transform and below it that their placement changed; `scaled` as
    // for TransformWatcher. Assigning a local value does this by itself; the world calls it when the
    // entity moves to another parent.
    void Changed(bool scaled) {
        if (watched_) TellWatchers(scaled);
    }

private:
    friend class World; // keeps `watched_` right as entities change parents
    Matrix4 LocalMatrix() const;
    void TellWatchers(bool scaled);
    // Adds `n` (which may wrap round to take away) to the watched counts of this transform and
    // every parent above it.
    void AddWatched(uint32_t n);

    Entity* owner_;
    TransformWatcher* watcher_ = nullptr;
    uint32_t watched_ = 0; // the watchers on this transform and on every transform below it
};

template <class T, bool IsScale>
detail::LocalValue<T, IsScale>& detail::LocalValue<T, IsScale>::Set(const T& v) {
    // Bit for bit: writing back what is there tells no one (layout code does it every frame), while
    // -0 after 0 counts as a change, since the two can lead to different headings.
    if (std::memcmp(static_cast<const T*>(this), &v, sizeof(T)) == 0) return *this;
    T::operator=(v);
    if (owner_) owner_->Changed(IsScale);
    return *this;
}

} // namespace engine
