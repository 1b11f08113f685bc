// Blits on the CPU model or through the backend, and the per-frame stats.
#include "engine/render/Graphics.h"

#include "engine/ProcessState.h"
#include "engine/World.h"
#include "engine/render/Material.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

namespace engine {
namespace {

// Copies one render texture to another and keeps count of that work per frame. Blit takes the CPU
// path when the source has pixels and otherwise hands over to the active backend, then records the
// blit either way. The counters live in one process-wide state, which Current() clears when it is
// first asked in a new frame; the running total is kept apart from that.
struct GraphicsStatsState {
    GraphicsStats frame;
    int64_t total = 0;
};

// A function-local static is built on first use, so it is ready whenever other start-up code calls
// in.
GraphicsStatsState& GraphicsStatsGlobals() {
    static GraphicsStatsState s;
    return s;
}

// A process reset also zeroes the running total, which a change of frame leaves alone.
[[maybe_unused]] const bool kGraphicsRegistered = RegisterProcessStateReset([] {
    GraphicsStatsGlobals().frame.frame = -1;
    GraphicsStatsGlobals().frame.blitCount = 0;
    GraphicsStatsGlobals().frame.cameraRenders = 0;
    GraphicsStatsGlobals().frame.blits.clear();
    GraphicsStatsGlobals().total = 0;
});

int64_t CurrentFrame() {
    World* w = World::Current();
    // With no world the frame is -1, so blits made then gather under that one number.
    return w ? w->clock().frameCount : -1;
}

// Nearest-pixel copy: each destination pixel takes the source pixel under its centre.
void CopyPixels(const RenderTexture& src, RenderTexture& dst) {
    if (&src == &dst) return;
    const int sw = src.width(), sh = src.height(), dw = dst.width(), dh = dst.height();
    for (int y = 0; y < dh; ++y) {
        // Works in half pixels to hit centres: from 4 rows to 2, row 0 takes 1 * 4 / 4 = 1 and row
        // 1 takes 3 * 4 / 4 = 3. The result stays below the source height, and 64 bits keep the
        // product from overflowing.
        int sy = static_cast<int>(((2 * static_cast<int64_t>(y) + 1) * sh) / (2 * static_cast<int64_t>(dh)));
        for (int x = 0; x < dw; ++x) {
            int sx =
                static_cast<int>(((2 * static_cast<int64_t>(x) + 1) * sw) / (2 * static_cast<int64_t>(dw)));
            dst.SetPixel(x, y, src.GetPixel(sx, sy));
        }
    }
}

} // namespace

GraphicsStats& Graphics::Current() {
    GraphicsStatsState& s = GraphicsStatsGlobals();
    int64_t now = CurrentFrame();
    if (s.frame.frame != now) {
        s.frame.frame = now;
        s.frame.blitCount = 0;
        s.frame.cameraRenders = 0;
        s.frame.blits.clear(); // keeps its capacity: a steady frame allocates nothing here
    }
    return s.frame;
}

const GraphicsStats& Graphics::stats() {
    return Current();
}

int64_t Graphics::totalBlitCount() {
    return GraphicsStatsGlobals().total;
}

void Graphics::CountCameraRender() {
    ++Current().cameraRenders;
}

void Graphics::Blit(const RenderTexture& source, RenderTexture& destination,
                    const std::shared_ptr<Material>& material) {
    Blit(source, destination, material.get());
}

void Graphics::Blit(const RenderTexture& source, RenderTexture& destination, const Material* material) {
    if (!destination.IsCreated()) destination.Create();
    const Shader* shader = material ? material->shader.get() : nullptr;
    // The source alone decides the path; a destination without pixels is given some.
    bool onCpu = source.HasPixels();
    if (onCpu) {
        if (!destination.HasPixels()) destination.AllocatePixels();
        if (shader && shader->cpuImplementation)
            shader->cpuImplementation(source, destination, *material);
        else
            CopyPixels(source, destination);
    } else {
        RenderSystem::ActiveBackend().Blit(source, destination, material);
    }

    // Counted after the work, so a blit made from inside a shader's CPU function is listed before
    // the one that caused it.
    GraphicsStats& s = Current();
    ++s.blitCount;
    ++GraphicsStatsGlobals().total;
    BlitRecord r;
    r.source = source.id();
    r.destination = destination.id();
    if (material) r.shader = material->shader;
    r.onCpu = onCpu;
    s.blits.push_back(std::move(r));
}

} // namespace engine
