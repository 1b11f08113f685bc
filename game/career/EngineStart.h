// EngineStart: starts a car's engine when its scene starts.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vehicle {
class CarController;
}

class EngineStart : public engine::Component {
public:
    engine::Ref<vehicle::CarController> carController; // authoring value

    void Start() override;
    std::string TypeName() const override { return "EngineStart"; }
};
