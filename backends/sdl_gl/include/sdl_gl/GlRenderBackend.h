// GlRenderBackend: the engine's drawing on OpenGL — scenes per camera (viewport rectangles, render
// textures, sky, lights, materials), blits through the screen shaders' GLSL programs, the UI over the
// finished picture, and compute programs on GL 4.3. Needs the window's GL context to be current.
#pragma once

#include "sdl_gl/Pixels.h"

#include "engine/render/ComputeShader.h"
#include "engine/render/RenderBackend.h"

#include <memory>
#include <string>

namespace sdl_gl {

struct GlInfo {
    std::string version;
    std::string renderer;
    int major = 0;
    int minor = 0;
    bool compute = false; // GL 4.3 compute programs
};

class GlRenderBackend : public engine::RenderBackend, public engine::ComputeBackend {
public:
    GlRenderBackend();
    ~GlRenderBackend() override;
    GlRenderBackend(const GlRenderBackend&) = delete;
    GlRenderBackend& operator=(const GlRenderBackend&) = delete;

    // Builds the programs and meshes; false with a reason when the driver has no GL 3.3.
    bool Init(std::string* error);
    const GlInfo& info() const;
    // Off runs every compute dispatch as a pass-through, as on a driver without compute.
    void SetComputeAllowed(bool allowed);

    void DrawScene(engine::World& world, const engine::Camera& camera,
                   engine::RenderTexture& target) override;
    void Blit(const engine::RenderTexture& source, engine::RenderTexture& destination,
              const engine::Material* material) override;
    // Draws the canvases over the screen picture and copies it to the window.
    void Present(const engine::RenderTexture& screen) override;
    bool DrawsModels() const override { return true; }
    void Dispatch(engine::ComputeShader& program, const engine::ComputeDispatchRecord& dispatch) override;

    // The 3D picture of the window (and of effects' copies of it) is drawn at this fraction of its
    // size (0.25..1) and blown up; cameras with their own render texture keep its size. The UI is
    // always drawn at full size. Below 1 pays off on software renderers, whose cost is per pixel.
    void SetRenderScale(float scale);
    float renderScale() const;
    // Mesa's llvmpipe or softpipe: every pixel is shaded on the CPU.
    bool softwareRenderer() const;

    // The window's drawable size in pixels (where Present copies the picture to).
    void SetDrawableSize(int width, int height);
    // On (the default), each frame's finished picture, UI included, is kept for ReadScreen. Off, the
    // UI is drawn straight onto the window, which saves a full-window pass every frame.
    void SetKeepPicture(bool keep);
    // The last presented picture (scene, effects and UI), opaque; false when it is not kept.
    bool ReadScreen(Pixels* out);
    // What a render texture holds on the GPU; false when nothing was drawn into it.
    bool ReadTexture(const engine::RenderTexture& texture, Pixels* out);

    struct Stats {
        int meshDraws = 0; // objects drawn in the last frame
        int meshCalls = 0; // their instanced draw calls
        int culled = 0;
        int particles = 0; // particles drawn in the last frame
        int uiQuads = 0;
        int gpuDispatches = 0; // since start
        int passThroughs = 0;
        size_t textPictures = 0;
        size_t targets = 0;
    };
    Stats stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace sdl_gl
