// Ref<T>: a generation-checked handle that reads as null once its target has been destroyed.
#pragma once

#include "engine/Object.h"

#include <cstdint>
#include <type_traits>

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            slot_ = static_cast<const Object*>(target)->SlotIndex();
            generation_ = static_cast<const Object*>(target)->Generation();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    // The live target, or nullptr when it was never set or has died.
    T* Get() const {
        Object* o = Object::Resolve(slot_, generation_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Reset() { *this = Ref(); }

    // Two handles are equal when they name the same object incarnation (dead or alive).
    friend bool operator==(const Ref& a, const Ref& b) {
        return a.slot_ == b.slot_ && a.generation_ == b.generation_;
    }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    uint32_t slot_ = UINT32_MAX;
    uint32_t generation_ = 0;
};

} // namespace engine
