// SkyFlash: while its entity is active, lights the scene's sky up at a steady beat (storm lightning).
#pragma once

#include "engine/Component.h"

#include <string>

namespace sky {

class SkyFlash : public engine::Component {
public:
    float firstDelay = 0.5f; // seconds from activation to the first flash
    float interval = 7;      // seconds between flashes
    float intensity = 1;

    void OnEnable() override;
    void Update() override;

    std::string TypeName() const override { return "SkyFlash"; }
    void Inspect(engine::Inspector& in) const override;

private:
    float untilNext_ = 0;
};

} // namespace sky
