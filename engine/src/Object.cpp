// The slot table behind Ref<T>. Main-thread only, like all game objects.
#include "engine/Object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct SlotTable {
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

Object::Object(const Object&) : Object() {}

Object& Object::operator=(const Object&) {
    return *this;
}

Object::~Object() {
    Table().Release(slot_);
}

Object* Object::Resolve(uint32_t slot, uint32_t generation) {
    auto& t = Table();
    if (slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

uint32_t Object::LiveCount() {
    return Table().live;
}

} // namespace engine
