// Entity: hierarchy helpers; activation and ownership changes go through the world.
#include "engine/Entity.h"

#include "engine/Log.h"
#include "engine/World.h"

#include <algorithm>

namespace engine {

// Implements tree navigation and sibling order directly on the parent and child pointers, while
// activation, reparenting and component attachment are handed to the world given at construction.
// The world also supplies the list of roots, the siblings of an entity without a parent.
Entity::Entity(World* world, std::string n) : name(std::move(n)), world_(world) {}

Entity::~Entity() = default;

void Entity::SetActive(bool value) {
    world_->SetEntityActive(this, value);
}

// An index outside the children logs an error and returns null, so callers must check the result.
Entity* Entity::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        Log::Error("Transform child out of bounds: '" + name + "' has " + std::to_string(ChildCount()) +
                   " children, asked for " + std::to_string(index));
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

void Entity::SetParent(Entity* newParent, bool worldPositionStays) {
    world_->Reparent(this, newParent, worldPositionStays);
}

// Returns -1 if the entity is missing from the list it should be in.
int Entity::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_->Roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Entity::SetSiblingIndex(int index) {
    if (!parent_) return; // root order follows creation
    auto& list = parent_->children_;
    list.erase(std::find(list.begin(), list.end(), this));
    // The entity is already out of the list, so the size itself is a valid index and means the
    // end. With children A, B, C, moving A to 2 gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Entity::SetAsLastSibling() {
    // The size is one past the last index; SetSiblingIndex clamps it to the end.
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// Walks the path one name at a time through direct children, so "Arm/Hand" finds Hand below Arm.
// The first match is final: if two children are called Arm and only the second has a Hand, the
// result is null.
Entity* Entity::Find(const std::string& path) const {
    const Entity* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Entity* next = nullptr;
        for (Entity* c : cur->children_)
            if (c->name == part && !c->IsDestroyMarked()) {
                next = c;
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Entity*>(cur);
}

std::string Entity::Path() const {
    std::string p = name;
    for (const Entity* e = parent_; e; e = e->parent_)
        p = e->name + "/" + p;
    return p;
}

Entity* Entity::Root() {
    Entity* e = this;
    while (e->parent_)
        e = e->parent_;
    return e;
}

// The masks and the clone function are set first, because the component is moved into the world by
// the last call.
void Entity::Attach(std::unique_ptr<Component> c, uint32_t hookMask, uint32_t pointerMask,
                    Component* (*clone)(const Component&)) {
    c->hookMask_ = hookMask;
    c->pointerMask_ = pointerMask;
    c->clone_ = clone;
    world_->AttachComponent(this, std::move(c));
}

} // namespace engine
