// Graphics::Blit, the one way pictures are copied between textures (through a material when given),
// and per-frame drawing stats that tests read.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Material;
class RenderTexture;
class Shader;

struct BlitRecord {
    uint64_t source = 0; // RenderTexture::id()
    uint64_t destination = 0;
    std::shared_ptr<const Shader> shader; // the material's shader; empty for a plain copy
    bool onCpu = false;                   // carried out on the pixel buffers
};

// What was drawn in one frame (the frame count of the world that was current).
struct GraphicsStats {
    int64_t frame = -1;
    int blitCount = 0;
    int cameraRenders = 0;
    std::vector<BlitRecord> blits;
};

class Graphics {
public:
    // With pixel buffers on both sides: runs the material shader's CPU implementation, or copies
    // (scaling by nearest pixel when the sizes differ); a shader without a CPU implementation copies.
    // A source with pixels gives a destination without them a buffer of its own size, so an effect's
    // own textures follow the picture they are fed. Without a source buffer the drawing backend does
    // the blit (the null backend does nothing). A destination that is not created is created.
    // Every call is recorded in this frame's stats.
    static void Blit(const RenderTexture& source, RenderTexture& destination,
                     const Material* material = nullptr);
    static void Blit(const RenderTexture& source, RenderTexture& destination,
                     const std::shared_ptr<Material>& material);

    // The current frame's stats (empty when nothing was drawn yet in this frame).
    static const GraphicsStats& stats();
    static int64_t totalBlitCount();

    // For the renderer: one camera drew its view.
    static void CountCameraRender();

private:
    static GraphicsStats& Current();
};

} // namespace engine
