// Layer masks: one bit per physics layer, built from layer names for raycasts and sensors.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace engine {

struct LayerMask {
    uint32_t value = 0;

    static constexpr uint32_t kEverything = 0xffffffffu;

    // -1 for a name that no layer has.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    // Unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<std::string> names);
    static uint32_t GetMask(const std::vector<std::string>& names);
    // Everything except "Ignore Raycast": what queries see when no mask is given.
    static uint32_t DefaultRaycastLayers();
    static bool Contains(uint32_t mask, int layer) {
        return layer >= 0 && layer < 32 && ((mask >> static_cast<uint32_t>(layer)) & 1u);
    }
};

// A layer named once and looked up again only when the physics settings change, for code that asks
// every step: a lookup by name builds a string and compares it with every layer's name.
class NamedLayer {
public:
    explicit constexpr NamedLayer(const char* name) : name_(name) {}
    int Index() const; // -1 while no layer has the name
    uint32_t Mask() const {
        const int index = Index();
        return index < 0 ? 0u : 1u << static_cast<uint32_t>(index);
    }
    const char* Name() const { return name_; }

private:
    const char* name_;
    mutable uint32_t revision_ = 0; // settings revisions start at 1
    mutable int index_ = -1;
};

} // namespace engine
