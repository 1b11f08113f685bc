// ShipTrigger: the volume at the end of the ship's path; the ship reaching it closes the bridge.
#pragma once

#include "engine/Component.h"

class ShipTrigger : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider* other) override;
    std::string TypeName() const override { return "ShipTrigger"; }
};
