// EaseParkingInfo: the root of an ease level layout, with the lift platform that may carry the car.
#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"

class EaseParkingInfo : public engine::Component {
public:
    engine::Ref<engine::Entity> _collider; // authoring value; nothing reads it
    // The lift platform the car rides on, or empty when the level has none. Authoring value.
    engine::Ref<engine::Entity> Elevator;

    std::string TypeName() const override { return "EaseParkingInfo"; }
    void Inspect(engine::Inspector& in) const override;
    void OnCloned(const std::function<engine::Object*(const engine::Object*)>& lookup) override;
};
