// ScreenShaders: the registrations and the CPU versions (the same arithmetic as the GLSL programs).
#include "sdl_gl/ScreenShaders.h"

#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

#include <algorithm>
#include <cmath>

namespace sdl_gl {
namespace {

// Runs fn on every pixel, the destination taking the source pixel under its centre.
template <class Fn>
void PerPixel(const engine::RenderTexture& src, engine::RenderTexture& dst, Fn fn) {
    const int64_t sw = src.width(), sh = src.height(), dw = dst.width(), dh = dst.height();
    for (int64_t y = 0; y < dh; ++y) {
        // Integer maths for the source row under the centre of row y, (y + 0.5) * sh / dh. With 4
        // source rows and 2 destination rows it picks 1 and 3; with equal sizes it gives y itself.
        // The result stays below sh, and 64 bits keep the products from overflowing.
        int sy = static_cast<int>(((2 * y + 1) * sh) / (2 * dh));
        for (int64_t x = 0; x < dw; ++x) {
            int sx = static_cast<int>(((2 * x + 1) * sw) / (2 * dw));
            dst.SetPixel(static_cast<int>(x), static_cast<int>(y), fn(src.GetPixel(sx, sy)));
        }
    }
}

void BlackAndWhite(const engine::RenderTexture& src, engine::RenderTexture& dst, const engine::Material& m) {
    const bool luminance = m.GetInt("_ComputeLuminance") == 1;
    PerPixel(src, dst, [&](engine::Color c) {
        // Pure green becomes 0.587 by luminance but 0.333 by the plain average, which applies for
        // every setting other than 1.
        float g = luminance ? 0.299f * c.r + 0.587f * c.g + 0.114f * c.b : (c.r + c.g + c.b) / 3.0f;
        return engine::Color(g, g, g, c.a);
    });
}

void Posterize(const engine::RenderTexture& src, engine::RenderTexture& dst, const engine::Material& m) {
    const float n = static_cast<float>(std::max(m.GetInt("_NumberOfBins"), 1));
    auto level = [n](float v) {
        // A single bin has no range to spread over: n - 1 would divide by zero, so mid grey stands
        // in.
        if (n <= 1) return 0.5f;
        // With 10 bins, 0.37 falls in bin 3 and comes out as 3/9 = 0.333. The upper limit matters
        // for v = 1, which would otherwise land in bin 10.
        float bin = std::min(std::floor(v * n), n - 1);
        return std::max(bin, 0.0f) / (n - 1);
    };
    PerPixel(src, dst,
             [&](engine::Color c) { return engine::Color(level(c.r), level(c.g), level(c.b), c.a); });
}

} // namespace

// Looking each name up first makes repeated calls harmless and leaves a shader already registered,
// with its defaults, untouched.
void ScreenShaders::Register() {
    if (!engine::Shader::Find("Hidden/BlackAndWhite")) {
        auto s = engine::Shader::Register("Hidden/BlackAndWhite", &BlackAndWhite);
        s->defaults["_ComputeLuminance"] = 1;
    }
    if (!engine::Shader::Find("Hidden/Posterize")) {
        auto s = engine::Shader::Register("Hidden/Posterize", &Posterize);
        s->defaults["_NumberOfBins"] = 10;
    }
}

} // namespace sdl_gl
