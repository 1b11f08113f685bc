// CameraControlScript: a drag on its screen area raises or lowers the vehicle camera's third-person
// height within limits; the parking camera presets choose the limits per camera view.
#pragma once

#include "vehicle/VehicleCamera.h"

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>

class CameraControlScript : public engine::Component {
public:
    engine::Ref<vehicle::VehicleCamera> vehicleCam; // authoring; looked up on the first frame when empty
    bool isDrag = true;
    float value = 0; // the requested height
    float maxY = 7;
    float minY = 2.45f;

    // Every drag pixel up lowers the requested height by 20 / 1000.
    static constexpr float kDragScale = -20.0f / 1000.0f;
    // Per second: how fast the height follows the request.
    static constexpr float kFollowRate = 5.0f;

    void OnDrag(engine::PointerEventData& data) override;
    // Sets the top of the height range and the starting height for camera view camNum: the
    // preferences float "Value<camNum>", or the top when that is 0 or absent.
    void cameraChange(float max, int camNum);

    void Start() override;
    void FixedUpdate() override;

    std::string TypeName() const override { return "CameraControlScript"; }
    void Inspect(engine::Inspector& in) const override;
};
