// RenderBackend: what draws the scene model. This base class is the null backend used headless and in
// tests; the desktop backend overrides it with real drawing.
#pragma once

namespace engine {

class Camera;
class Material;
class RenderTexture;
class World;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Draws what the camera sees into target. The null backend only clears a pixel buffer to the
    // camera's background colour (for the Skybox and SolidColor clear flags).
    virtual void DrawScene(World& world, const Camera& camera, RenderTexture& target);
    // A blit the CPU model could not carry out because the source has no pixel buffer.
    virtual void Blit(const RenderTexture&, RenderTexture&, const Material*) {}
    // The frame's picture is complete.
    virtual void Present(const RenderTexture&) {}
    // Whether it draws the scene's models: the null backend draws none, so the poses of what only
    // shows in a picture (a walker's swinging limbs) need not be worked out for it.
    virtual bool DrawsModels() const { return false; }
};

} // namespace engine
