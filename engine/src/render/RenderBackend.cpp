// The null backend's drawing: a clear of the pixel buffer, when there is one.
#include "engine/render/RenderBackend.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

namespace engine {

void RenderBackend::DrawScene(World&, const Camera& camera, RenderTexture& target) {
    if (!target.HasPixels()) return;
    if (camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor)
        target.Fill(camera.backgroundColor);
}

} // namespace engine
