// DragMouseOrbit: turns a camera around a target by finger or mouse drag, with momentum that dies
// away, tilt limits and an optional slow automatic turn. The garage preview's free camera.
#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <string>

class DragMouseOrbit : public engine::Component {
public:
    // --- authoring values ---
    engine::Ref<engine::Entity> target; // without one the camera neither reads input nor moves
    bool autoRotateOn = false;
    bool autoRotateReverse = false;
    float autoRotateSpeed = 5; // degrees per second
    float autoRotateValue = 1; // code: +1 or -1
    float distance = 5;
    float xSpeed = 20;
    float ySpeed = 20;
    float yMinLimit = -90; // degrees
    float yMaxLimit = 90;
    float smoothTime = 2; // per second

    // --- code ---
    float rotationYAxis = 0; // heading, degrees
    float rotationXAxis = 0; // tilt, degrees
    float velocityX = 0;     // degrees per frame
    float velocityY = 0;

    // The orbit start angles (pitch, heading, roll), recorded on the very first activation of any
    // orbit camera in the run of the program; every later activation restarts from them.
    static inline engine::Vector3 angles{0, 0, 0};
    static inline bool istOpen = true;

    // Adds one frame's worth of automatic turn; public for scene events.
    void AutoRotateOn();
    // Wraps once below -360 or above 360, then clamps to [min, max].
    static float ClampAngle(float angle, float min, float max);

    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

    std::string TypeName() const override { return "DragMouseOrbit"; }
    void Inspect(engine::Inspector& in) const override;
};
