// Component: a behaviour attached to an entity, with lifecycle hooks the world calls.
#pragma once

#include "engine/Coroutine.h"
#include "engine/Object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

namespace engine {

class Entity;
class Transform;
class World;
class Collider;
class Inspector;
class RenderTexture;
struct Collision;
struct PointerEventData;

// The phases a component joins only when it overrides the matching hook.
enum HookBits : uint32_t {
    kHookFixedUpdate = 1u << 0,
    kHookUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
    kHookRenderImage = 1u << 3,
    // Not phases: which physics events the class takes, so that the rest are not offered to it.
    kHookTrigger = 1u << 4,   // OnTriggerEnter, OnTriggerStay or OnTriggerExit
    kHookCollision = 1u << 5, // OnCollisionEnter, OnCollisionStay or OnCollisionExit
};

// The pointer hooks a component's class overrides; events bubble to the nearest handler.
enum PointerHookBits : uint32_t {
    kPointerDown = 1u << 0,
    kPointerUp = 1u << 1,
    kPointerClick = 1u << 2,
    kPointerEnter = 1u << 3,
    kPointerExit = 1u << 4,
    kPointerBeginDrag = 1u << 5,
    kPointerDrag = 1u << 6,
    kPointerEndDrag = 1u << 7,
    kPointerAnyDrag = kPointerBeginDrag | kPointerDrag | kPointerEndDrag,
};

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    Entity* entity() const { return entity_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // The component's class name, as the headless runner shows it.
    virtual std::string TypeName() const;
    // Plain-data fields for `show`; components that have public state override this.
    virtual void Inspect(Inspector&) const {}

    // --- lifecycle hooks ---
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Trigger volumes and contacts, raised after the physics step.
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    // Post-render hook on a camera's entity: read source, write destination.
    virtual void OnRenderImage(RenderTexture& source, RenderTexture& destination);
    // Pointer events from the UI event system.
    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    virtual void OnPointerClick(PointerEventData&) {}
    virtual void OnPointerEnter(PointerEventData&) {}
    virtual void OnPointerExit(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
    // Called on each copy after a tree was cloned, with a lookup from original to copy.
    virtual void OnCloned(const std::function<Object*(const Object*)>&) {}

    // --- timed routines: stop with the entity's deactivation or destruction ---
    CoroutineHandle StartCoroutine(Coroutine routine, std::string name = {});
    void StopCoroutine(CoroutineHandle handle);
    void StopCoroutine(const std::string& name);
    void StopAllCoroutines();

    // --- delayed calls by name: keep their schedule while inactive, end on destruction ---
    void Invoke(const std::string& name, float delay, std::function<void()> fn);
    void InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;
    bool IsInvoking() const;

    template <class T>
    T* GetComponent() const;

    uint32_t HookMask() const { return hookMask_; }
    // The pointer hooks this component's class overrides (PointerHookBits), for event bubbling.
    uint32_t PointerMask() const { return pointerMask_; }

private:
    friend class World;
    friend class Entity;

    Entity* entity_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledHooked_ = false; // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyHooked_ = false;
    uint32_t hookMask_ = 0;
    uint32_t pointerMask_ = 0;
    int phaseIndex_[4] = {-1, -1, -1, -1};
    int routineCount_ = 0;
    Component* (*clone_)(const Component&) = nullptr;
};

namespace detail {

template <class T>
constexpr uint32_t HookMaskOf() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>)
        m |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) m |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>)
        m |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnRenderImage), decltype(&Component::OnRenderImage)>)
        m |= kHookRenderImage;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), decltype(&Component::OnTriggerEnter)> ||
                  !std::is_same_v<decltype(&T::OnTriggerStay), decltype(&Component::OnTriggerStay)> ||
                  !std::is_same_v<decltype(&T::OnTriggerExit), decltype(&Component::OnTriggerExit)>)
        m |= kHookTrigger;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), decltype(&Component::OnCollisionEnter)> ||
                  !std::is_same_v<decltype(&T::OnCollisionStay), decltype(&Component::OnCollisionStay)> ||
                  !std::is_same_v<decltype(&T::OnCollisionExit), decltype(&Component::OnCollisionExit)>)
        m |= kHookCollision;
    return m;
}

template <class T>
constexpr uint32_t PointerHookMaskOf() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnPointerDown), decltype(&Component::OnPointerDown)>)
        m |= kPointerDown;
    if constexpr (!std::is_same_v<decltype(&T::OnPointerUp), decltype(&Component::OnPointerUp)>)
        m |= kPointerUp;
    if constexpr (!std::is_same_v<decltype(&T::OnPointerClick), decltype(&Component::OnPointerClick)>)
        m |= kPointerClick;
    if constexpr (!std::is_same_v<decltype(&T::OnPointerEnter), decltype(&Component::OnPointerEnter)>)
        m |= kPointerEnter;
    if constexpr (!std::is_same_v<decltype(&T::OnPointerExit), decltype(&Component::OnPointerExit)>)
        m |= kPointerExit;
    if constexpr (!std::is_same_v<decltype(&T::OnBeginDrag), decltype(&Component::OnBeginDrag)>)
        m |= kPointerBeginDrag;
    if constexpr (!std::is_same_v<decltype(&T::OnDrag), decltype(&Component::OnDrag)>) m |= kPointerDrag;
    if constexpr (!std::is_same_v<decltype(&T::OnEndDrag), decltype(&Component::OnEndDrag)>)
        m |= kPointerEndDrag;
    return m;
}

template <class T>
Component* CloneComponent(const Component& c) {
    if constexpr (std::is_copy_constructible_v<T>)
        return new T(static_cast<const T&>(c));
    else
        return nullptr;
}

} // namespace detail
} // namespace engine
