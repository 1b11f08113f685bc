// RainPositionShift: pins the career rain curtain to a spot while the car is inside the volume (under a
// roof, say) and hands it back to the camera when the car leaves.
#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Math.h"
#include "engine/Ref.h"

class RainPositionShift : public engine::Component {
public:
    engine::Vector3 rainOriginalPosition{0, 0,
                                         0}; // the curtain's place under the camera, read on the first frame
    engine::Ref<engine::Entity> rainNewPosition; // where it hangs while the car is inside. Authoring value.

    void Start() override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    std::string TypeName() const override { return "RainPositionShift"; }

private:
    static engine::Entity* RainCurtain();
};
