// MobileUIDrag: dragging a finger on the free part of the screen turns the driving camera's view.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vehicle {
class VehicleSceneRegistry;
}

class MobileUIDrag : public engine::Component {
public:
    // Orbit smoothing of the camera while a finger turns it.
    static constexpr float kDragOrbitSmooth = 40.0f;

    // Knows the active player camera; authoring value, or found on the first frame.
    engine::Ref<vehicle::VehicleSceneRegistry> sceneRegistry;
    // The live instance.
    static inline engine::Ref<MobileUIDrag> ins;

    void Awake() override;
    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "MobileUIDrag"; }

    // Whether the UI event system has this finger over an interface element.
    bool IsPointerOverUI(int fingerId) const;
};
