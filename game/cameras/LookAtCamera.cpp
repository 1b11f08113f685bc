// LookAtCamera: facing is a look-at from the entity to the camera's position.
#include "cameras/LookAtCamera.h"

#include "engine/Entity.h"
#include "engine/render/Camera.h"

void LookAtCamera::Start() {
    if (!lookAtCamera) lookAtCamera = engine::Camera::main();
    if (lookOnlyOnAwake) LookCam();
}

void LookAtCamera::Update() {
    if (!lookOnlyOnAwake) LookCam();
}

void LookAtCamera::LookCam() {
    if (!lookAtCamera) return;
    entity()->transform.LookAt(lookAtCamera->entity()->transform.position());
}
