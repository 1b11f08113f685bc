// LayerMask: layer names to bits through the project's physics settings.
#include "engine/physics/LayerMask.h"

#include "engine/physics/PhysicsSettings.h"

namespace engine {

// Turns layer names into numbers and bit masks through PhysicsSettings, and remembers a name's
// number until the settings change.
int LayerMask::NameToLayer(const std::string& name) {
    return PhysicsSettings::LayerIndex(name);
}

std::string LayerMask::LayerToName(int layer) {
    return PhysicsSettings::LayerName(layer);
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string> names) {
    return GetMask(std::vector<std::string>(names));
}

uint32_t LayerMask::GetMask(const std::vector<std::string>& names) {
    uint32_t mask = 0;
    for (const auto& n : names) {
        int layer = NameToLayer(n);
        // Unknown names give -1 and add no bit; layers 1 and 3 give 2 | 8 = 10.
        if (layer >= 0) mask |= 1u << static_cast<uint32_t>(layer);
    }
    return mask;
}

uint32_t LayerMask::DefaultRaycastLayers() {
    int ignore = NameToLayer("Ignore Raycast");
    // If no layer has this name, nothing is left out.
    return ignore < 0 ? kEverything : kEverything & ~(1u << static_cast<uint32_t>(ignore));
}

int NamedLayer::Index() const {
    // The name is searched again only after the settings' revision has moved.
    if (revision_ != PhysicsSettings::Revision()) {
        revision_ = PhysicsSettings::Revision();
        index_ = LayerMask::NameToLayer(name_);
    }
    return index_;
}

} // namespace engine
