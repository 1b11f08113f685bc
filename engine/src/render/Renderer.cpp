// Renderer material slots: shared materials and this renderer's own copies.
#include "engine/render/Renderer.h"

#include "engine/Inspector.h"
#include "engine/render/Material.h"

#include <algorithm>
#include <string>

namespace engine {

// Manages the material slots of a renderer, where a slot holds either a material shared with
// others or a copy made for this renderer. owned_ records the copies. Reading through material or
// materials swaps a shared material for a copy on first access and returns that same copy
// afterwards, while the setters replace slots and then prune records of copies no slot holds any
// more.
bool Renderer::Owns(const std::shared_ptr<Material>& m) const {
    return m && std::find(owned_.list.begin(), owned_.list.end(), m) != owned_.list.end();
}

void Renderer::PruneOwned() {
    auto& l = owned_.list;
    l.erase(std::remove_if(l.begin(), l.end(),
                           [this](const std::shared_ptr<Material>& m) {
                               return std::find(sharedMaterials.begin(), sharedMaterials.end(), m) ==
                                      sharedMaterials.end();
                           }),
            l.end());
}

// Slots up to index are added as needed: asking an empty renderer for index 2 leaves slots 0 and 1
// null and puts a new "Standard" material in slot 2.
std::shared_ptr<Material> Renderer::OwnSlot(size_t index) {
    if (sharedMaterials.size() <= index) sharedMaterials.resize(index + 1);
    auto& slot = sharedMaterials[index];
    if (Owns(slot)) return slot;
    std::shared_ptr<Material> copy;
    if (slot) {
        copy = std::make_shared<Material>(*slot);
        copy->name = slot->name + " (Instance)";
    } else {
        copy = std::make_shared<Material>("Standard");
    }
    slot = copy;
    PruneOwned();
    owned_.list.push_back(copy);
    return copy;
}

// Makes no copy, so a change to the result reaches other users of the material.
std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (sharedMaterials.empty()) sharedMaterials.resize(1);
    sharedMaterials[0] = std::move(material);
    PruneOwned();
}

std::shared_ptr<Material> Renderer::material() {
    return OwnSlot(0);
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    SetSharedMaterial(std::move(material));
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    size_t n = std::max<size_t>(sharedMaterials.size(), 1);
    std::vector<std::shared_ptr<Material>> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i)
        out.push_back(OwnSlot(i));
    return out;
}

// Copies that come back in the new list stay owned, so editing the result of materials and setting
// it again creates no second copies.
void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> list) {
    sharedMaterials = std::move(list);
    PruneOwned();
}

void Renderer::Inspect(Inspector& in) const {
    std::vector<std::string> names;
    for (auto& m : sharedMaterials)
        names.push_back(m ? m->name : std::string());
    in.Field("enabled", enabled());
    in.Field("materials", names);
    if (auto m = sharedMaterial(); m && m->HasProperty("_Color")) in.Field("color", m->color());
}

} // namespace engine
