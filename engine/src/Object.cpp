// The slot table behind Ref<T>. Main-thread only, like all game objects.
#include "engine/Object.h"

#include <vector>

namespace engine {

// Gives each constructed Object a slot index paired with that slot's generation. Construction
// reuses the most recently freed slot or appends a new one, and destruction clears the pointer and
// raises the generation, so an index and generation remembered from the old object no longer match
// once the slot is reused.
struct SlotTable {
    using Slot = Object::Slot;
    std::vector<Slot> slots;
    std::vector<uint32_t> freeList;
    uint32_t live = 0;

    uint32_t Acquire(Object* o) {
        uint32_t index;
        if (!freeList.empty()) {
            index = freeList.back();
            freeList.pop_back();
        } else {
            index = static_cast<uint32_t>(slots.size());
            slots.push_back({});
            // Growing the vector can move its storage, so the published pointer and count must be
            // refreshed after every push.
            Object::slots_ = slots.data();
            Object::slotCount_ = static_cast<uint32_t>(slots.size());
        }
        slots[index].object = o;
        ++live;
        return index;
    }

    void Release(uint32_t index) {
        slots[index].object = nullptr;
        ++slots[index].generation;
        freeList.push_back(index);
        --live;
    }
};

namespace {

SlotTable& Table() {
    static SlotTable table;
    return table;
}

} // namespace

Object::Object() {
    auto& t = Table();
    slot_ = t.Acquire(this);
    generation_ = t.slots[slot_].generation;
}

// A copy is a new object with its own slot, and assignment likewise leaves the target's identity
// alone.
Object::Object(const Object&) : Object() {}

Object& Object::operator=(const Object&) {
    return *this;
}

Object::~Object() {
    Table().Release(slot_);
}

uint32_t Object::LiveCount() {
    return Table().live;
}

} // namespace engine
