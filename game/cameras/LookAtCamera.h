// LookAtCamera: turns an entity (a sign, a label) to face a camera, once or every frame.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Camera;
}

class LookAtCamera : public engine::Component {
public:
    engine::Ref<engine::Camera>
        lookAtCamera;             // the main camera when empty on the first frame. Authoring value.
    bool lookOnlyOnAwake = false; // face it once on the first frame. Authoring value.

    void Start() override;
    void Update() override;
    // Points the entity's forward axis at the camera.
    void LookCam();
    std::string TypeName() const override { return "LookAtCamera"; }
};
