// Renderer: the materials an entity is drawn with, shared or owned by this renderer.
#pragma once

#include "engine/Component.h"

#include <memory>
#include <vector>

namespace engine {

class Material;

// Materials come shared: a material asset can sit on many renderers, and changing it through
// sharedMaterial changes all of them. material() is for changing one object only: on first access it
// replaces the slot's shared material by a copy that belongs to this renderer ("<name> (Instance)")
// and hands that out from then on. A copy of the renderer (Instantiate) owns nothing, so its own
// first material() makes its own copy.
class Renderer : public Component {
public:
    // Slot 0 is the renderer's main material. Authoring value.
    std::vector<std::shared_ptr<Material>> sharedMaterials;

    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own main material (see above); an empty slot gets a new "Standard" material.
    std::shared_ptr<Material> material();
    // Puts a material in slot 0; like a shared one, the next material() copies it.
    void SetMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy of one slot, made as material() makes slot 0's.
    std::shared_ptr<Material> MaterialAt(size_t index) { return OwnSlot(index); }
    // Own copies of every slot.
    std::vector<std::shared_ptr<Material>> materials();
    void SetMaterials(std::vector<std::shared_ptr<Material>> list);

    void Inspect(Inspector& in) const override;

private:
    bool Owns(const std::shared_ptr<Material>& m) const;
    std::shared_ptr<Material> OwnSlot(size_t index);
    void PruneOwned();

    // Materials this renderer copied for itself; a copied renderer starts with none.
    struct Owned {
        std::vector<std::shared_ptr<Material>> list;
        Owned() = default;
        Owned(const Owned&) {}
        Owned& operator=(const Owned&) {
            list.clear();
            return *this;
        }
    };
    Owned owned_;
};

} // namespace engine
