// VirtualCamera: a candidate view on an entity of its own; the brain shows the live one.
#pragma once

#include "engine/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace camblend {

// What the rendering camera's lens takes from a virtual camera.
struct LensSettings {
    float fieldOfView = 60; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
};

class VirtualCamera : public engine::Component {
public:
    // The live camera is the enabled, active one with the highest priority; among equals the one
    // activated last wins.
    int priority = 10;
    LensSettings lens;

    // Rises each time a virtual camera of the world becomes active; 0 while inactive.
    uint64_t ActivationOrder() const { return activationOrder_; }

    // The enabled virtual cameras on active entities, in activation order.
    static std::vector<VirtualCamera*> ActiveCameras(engine::World& world);
    // The live camera of a world, or nullptr when none is active.
    static VirtualCamera* Live(engine::World& world);

    void OnEnable() override;
    void OnDisable() override;

    std::string TypeName() const override { return "VirtualCamera"; }
    void Inspect(engine::Inspector& in) const override;

private:
    uint64_t activationOrder_ = 0;
};

} // namespace camblend
