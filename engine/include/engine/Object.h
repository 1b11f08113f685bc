// The base of everything a Ref can point at: entities and components, each with a checked slot.
#pragma once

#include <cstdint>

namespace engine {

// Every live object owns one slot of a process-wide table. A slot's generation rises when its object
// dies, so a handle that remembers (slot, generation) can tell a dead target from a live one.
class Object {
public:
    Object();
    Object(const Object&);            // a copy is a new object with its own slot
    Object& operator=(const Object&); // keeps this object's own slot
    virtual ~Object();

    uint32_t SlotIndex() const { return slot_; }
    uint32_t Generation() const { return generation_; }

    // True once Destroy was asked for; the object still exists until the end-of-frame flush.
    bool IsDestroyMarked() const { return destroyMarked_; }

    // Looks up a live object by handle parts; nullptr when it has died. Inline: every Ref read asks.
    static Object* Resolve(uint32_t slot, uint32_t generation) {
        return slot < slotCount_ && slots_[slot].generation == generation ? slots_[slot].object : nullptr;
    }
    static uint32_t LiveCount();

    // One entry of the table; the table itself lives in Object.cpp.
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };

protected:
    void MarkDestroyed() { destroyMarked_ = true; }
    friend class World;

private:
    friend struct SlotTable;
    // The table's entries as of its last growth (constant-initialised, so valid before any object).
    static inline const Slot* slots_ = nullptr;
    static inline uint32_t slotCount_ = 0;

    uint32_t slot_;
    uint32_t generation_;
    bool destroyMarked_ = false;
};

} // namespace engine
