// ScreenEffectShaders: CPU versions of the two screen shaders, for headless runs and tests; the
// drawing backend brings its own GPU versions under the same names.
#include "effects/ScreenEffectShaders.h"

#include "effects/BlackAndWhite.h"
#include "effects/Posterize.h"

#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

#include <algorithm>
#include <cmath>

namespace {

// Perceived brightness weights of the red, green and blue channels.
constexpr float kLumaR = 0.299f;
constexpr float kLumaG = 0.587f;
// The three weights add up to 1, so white stays at 1 and a grey pixel keeps its value.
constexpr float kLumaB = 0.114f;

// Runs fn on each destination pixel with the source pixel under it (nearest, when sizes differ).
template <class Fn>
void ForEachPixel(const engine::RenderTexture& src, engine::RenderTexture& dst, Fn fn) {
    const int dw = dst.width(), dh = dst.height();
    if (dw <= 0 || dh <= 0) return;
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
            // Multiplies in 64 bits before dividing, so large sizes can't overflow. From 4 source
            // columns to 8 destination columns, x = 5 reads 20 / 8 = 2 and x = 7 reads 28 / 8 = 3,
            // the last one; the index stays below the source width.
            const int sx = static_cast<int>(static_cast<long long>(x) * src.width() / dw);
            const int sy = static_cast<int>(static_cast<long long>(y) * src.height() / dh);
            dst.SetPixel(x, y, fn(src.GetPixel(sx, sy)));
        }
}

void PosterizeCpu(const engine::RenderTexture& src, engine::RenderTexture& dst, const engine::Material& m) {
    const int bins = std::max(1, m.GetInt("_NumberOfBins"));
    ForEachPixel(src, dst, [bins](const engine::Color& c) {
        return engine::Color(ScreenEffectShaders::PosterizeChannel(c.r, bins),
                             ScreenEffectShaders::PosterizeChannel(c.g, bins),
                             ScreenEffectShaders::PosterizeChannel(c.b, bins), c.a);
    });
}

void BlackAndWhiteCpu(const engine::RenderTexture& src, engine::RenderTexture& dst,
                      const engine::Material& m) {
    // BlackAndWhite::OnRenderImage sends 1 for PerceivedBrightness; any other value selects the
    // plain average.
    const bool luminance = m.GetInt("_ComputeLuminance") == 1;
    ForEachPixel(src, dst, [luminance](const engine::Color& c) {
        const float g = ScreenEffectShaders::Grey(c, luminance);
        return engine::Color(g, g, g, c.a);
    });
}

} // namespace

// Cuts 0..1 into `bins` equal slices and spreads the slice numbers back over 0..1, so the lowest
// slice becomes 0 and the highest 1.
float ScreenEffectShaders::PosterizeChannel(float value, int bins) {
    // A single level would make the divisor bins - 1 zero.
    if (bins <= 1) return 0.0f;
    const float v = std::clamp(value, 0.0f, 1.0f);
    // With 4 bins, 0.6 gives floor(2.4) = 2 and returns 2/3. A value of 1 gives 4, which the cap
    // brings down to 3, so it returns 1 rather than 4/3.
    const int level = std::min(static_cast<int>(std::floor(v * static_cast<float>(bins))), bins - 1);
    return static_cast<float>(level) / static_cast<float>(bins - 1);
}

float ScreenEffectShaders::Grey(const engine::Color& c, bool luminance) {
    if (luminance) return kLumaR * c.r + kLumaG * c.g + kLumaB * c.b;
    return (c.r + c.g + c.b) / 3.0f;
}

void ScreenEffectShaders::Register() {
    auto posterize = engine::Shader::Register(Posterize::kShaderName, &PosterizeCpu);
    // Both defaults agree with the components' own starting values: numberOfBins 10 here, and
    // PerceivedBrightness, sent as 1, below.
    posterize->defaults["_NumberOfBins"] = engine::MaterialProperty(10);
    auto grey = engine::Shader::Register(BlackAndWhite::kShaderName, &BlackAndWhiteCpu);
    grey->defaults["_ComputeLuminance"] = engine::MaterialProperty(1);
}
