// Entity: a named object of a scene with a transform, ordered children and components.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Ties a scene tree to the components hung on it. Each entity owns its components through unique
// pointers, while parent and child links are plain pointers that own nothing. AddComponent builds
// a component and passes it to Attach with its hook masks and clone function; the typed lookups
// then search that list by dynamic_cast, going down through children_ or up through parent_, and
// skip components already marked for destruction.
class World;

class Entity final : public Object {
public:
    ~Entity() override;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    // Members initialise in declaration order, so parent_, children_ and components_ do not exist
    // yet when this pointer is handed over; the Transform constructor must not read them through
    // it.
    Transform transform{this};

    World& world() const { return *world_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    bool CompareTag(const std::string& t) const { return tag == t; }
    // When the entity was last shown (made, or made active in the hierarchy): a later showing has a
    // larger number. Of two panels open at once, it tells which one the player opened last.
    uint64_t shownOrder() const { return shownOrder_; }

    // --- hierarchy ---
    Entity* Parent() const { return parent_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Entity* GetChild(int index) const; // nullptr (with an error line) when out of range
    const std::vector<Entity*>& Children() const { return children_; }
    // worldPositionStays keeps the world placement; otherwise the local values are kept.
    void SetParent(Entity* newParent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A child by a '/'-separated relative path of names, inactive ones included.
    Entity* Find(const std::string& path) const;
    // The '/'-separated path from the root, for messages.
    std::string Path() const;
    Entity* Root();
    // Whether `ancestor` is this entity or one of its parents.
    bool IsChildOf(const Entity* ancestor) const {
        // A null ancestor gives false, because the loop ends before null is ever compared.
        for (const Entity* e = this; e; e = e->parent_)
            if (e == ancestor) return true;
        return false;
    }

    // --- components ---
    template <class T>
    T* AddComponent() {
        auto owned = std::make_unique<T>();
        // Taken before the move, because owned is null once Attach has received it.
        T* raw = owned.get();
        // The masks and the clone function are picked here, while T is still known; Attach sees
        // only a Component.
        Attach(std::move(owned), detail::HookMaskOf<T>(), detail::PointerHookMaskOf<T>(),
               &detail::CloneComponent<T>);
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        // The cast also matches derived types, so asking for a base class returns the first
        // fitting component in list order.
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyMarked()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyMarked()) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive entity ends the search for its whole subtree, not only for itself.
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Entity* c : children_)
            if (auto* t = c->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        // Starts at this entity and ignores active state, unlike the downward searches.
        for (const Entity* e = this; e; e = e->parent_)
            if (auto* t = e->GetComponent<T>()) return t;
        return nullptr;
    }
    // Unlike GetComponent, this list still includes components marked for destruction.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    int SceneId() const { return sceneId_; }

private:
    friend class World;
    Entity(World* world, std::string name);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        // An entity's own components come before its children's: if a root has children left and
        // right, and left has a child leaf, the order is root, left, leaf, right.
        for (auto* t : GetComponents<T>())
            out.push_back(t);
        for (Entity* c : children_)
            c->CollectInChildren<T>(out, includeInactive);
    }

    void Attach(std::unique_ptr<Component> c, uint32_t hookMask, uint32_t pointerMask,
                Component* (*clone)(const Component&));

    World* world_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    Entity* parent_ = nullptr;
    std::vector<Entity*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    int sceneId_ = 0;
    size_t storageIndex_ = 0;
    uint64_t shownOrder_ = 0;
};

template <class T>
T* Component::GetComponent() const {
    return entity_->GetComponent<T>();
}

} // namespace engine
