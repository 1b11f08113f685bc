// SmoothFollowCam: keeps a camera behind a car at a distance and height, turning smoothly with it and
// swinging in front of it when the car reverses quickly.
#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"

namespace engine {
class Rigidbody;
}

class SmoothFollowCam : public engine::Component {
public:
    static constexpr float kSoftFollow = 0.4f;   // share of the gap closed per frame with isStore
    static constexpr float kSwingSpeed = -10.0f; // km/h: reversing faster than this looks from the front
    static constexpr float kMetresPerSecondToKmh = 3.6f;

    bool isStore = false;                       // soft follow. Authoring value.
    engine::Ref<engine::Rigidbody> playerRigid; // the target's body, found on the first frame
    engine::Ref<engine::Entity> target;         // authoring value
    float distance = 10;                        // behind the target. Authoring value.
    float speed = 0;                            // km/h along the target's forward axis; negative reversing
    float height = 2;                           // above the target. Authoring value.
    float rotationDamping = 0;                  // per second. Authoring value.
    float heightDamping = 0;                    // per second. Authoring value.
    float wantedHeight = 0;

    void Start() override;
    void LateUpdate() override;
    std::string TypeName() const override { return "SmoothFollowCam"; }
    void Inspect(engine::Inspector& in) const override;
};
