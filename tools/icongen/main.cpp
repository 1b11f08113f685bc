// The icon painter, run at build time: draws the game's application icon (a red car seen from behind
// on a road running to the horizon) as PNG files in the sizes desktops look for.
// Usage: icon_gen OUT_DIR NAME SIZE...   writes OUT_DIR/SIZExSIZE/apps/NAME.png for each SIZE.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

Rgba Hex(unsigned rgb, float a = 1) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, a};
}

Rgba Mix(const Rgba& a, const Rgba& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Whether (x, y) lies in the rectangle [x0, x1] x [y0, y1] with corners rounded by r.
bool InRoundRect(float x, float y, float x0, float y0, float x1, float y1, float r) {
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    const float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// The road's half width at height y: a point at the horizon, widening to the bottom edge.
constexpr float kHorizon = 0.46f;
float RoadHalfWidth(float y) {
    return 0.02f + (y - kHorizon) * 0.72f;
}

// The icon at a point of the unit square (x right, y down), before it is cut to the rounded square.
Rgba Paint(float x, float y) {
    // Sky, lighter towards the horizon, then grass.
    Rgba c = y < kHorizon ? Mix(Hex(0x2f7fd6), Hex(0x9fd3f5), y / kHorizon)
                          : Mix(Hex(0x5bb646), Hex(0x3b8f34), (y - kHorizon) / (1 - kHorizon));
    // A low sun and hills on the horizon.
    if ((x - 0.74f) * (x - 0.74f) + (y - 0.30f) * (y - 0.30f) < 0.07f * 0.07f) c = Hex(0xffe07a);
    if (y < kHorizon && y > kHorizon - 0.06f * (1 + std::sin(x * 9.0f)) * 0.6f) c = Hex(0x4ea53e);
    // The road with its white edges and the dashed centre line.
    if (y >= kHorizon) {
        const float half = RoadHalfWidth(y), d = std::fabs(x - 0.5f);
        if (d <= half) {
            c = Hex(0x41464e);
            const float edge = 0.035f * (y - kHorizon) + 0.004f;
            if (d > half - edge) c = Hex(0xf2f2f2);
            // Dashes: equal steps of the perspective depth 1 / (y - horizon).
            const float depth = 1.0f / (y - kHorizon + 0.02f);
            if (d < edge * 0.8f && std::fmod(depth, 2.6f) < 1.3f) c = Hex(0xf5d33b);
        }
    }
    // The car from behind, on the road's right half: wheels, body, rear window, lights and plate.
    const float cx = 0.5f, top = 0.55f, bottom = 0.86f;
    if (InRoundRect(x, y, cx - 0.27f, bottom - 0.07f, cx - 0.16f, bottom + 0.045f, 0.025f) ||
        InRoundRect(x, y, cx + 0.16f, bottom - 0.07f, cx + 0.27f, bottom + 0.045f, 0.025f))
        c = Hex(0x1b1d21);
    if (InRoundRect(x, y, cx - 0.22f, top, cx + 0.22f, top + 0.14f, 0.07f)) c = Hex(0xb3201f); // roof
    if (InRoundRect(x, y, cx - 0.17f, top + 0.035f, cx + 0.17f, top + 0.13f, 0.04f)) c = Hex(0x9fd8f2);
    if (InRoundRect(x, y, cx - 0.30f, top + 0.12f, cx + 0.30f, bottom, 0.05f)) c = Hex(0xdd3430); // body
    if (InRoundRect(x, y, cx - 0.27f, top + 0.16f, cx - 0.15f, top + 0.21f, 0.02f) ||
        InRoundRect(x, y, cx + 0.15f, top + 0.16f, cx + 0.27f, top + 0.21f, 0.02f))
        c = Hex(0xffc23a);
    if (InRoundRect(x, y, cx - 0.08f, top + 0.20f, cx + 0.08f, top + 0.26f, 0.01f)) c = Hex(0xf7f7f7);
    return c;
}

// The finished icon at a point: the painting inside a rounded square with a dark rim, clear outside.
Rgba Icon(float x, float y) {
    constexpr float kMargin = 0.03f, kRadius = 0.2f, kRim = 0.018f;
    if (!InRoundRect(x, y, kMargin, kMargin, 1 - kMargin, 1 - kMargin, kRadius)) return {};
    if (!InRoundRect(x, y, kMargin + kRim, kMargin + kRim, 1 - kMargin - kRim, 1 - kMargin - kRim,
                     kRadius - kRim))
        return Hex(0x1d3550);
    return Paint(x, y);
}

// One size, averaged over a grid of samples a pixel (more for small sizes, where each pixel counts).
std::vector<unsigned char> Render(int size) {
    const int grid = size <= 32 ? 8 : size <= 128 ? 4 : 2;
    std::vector<unsigned char> rgba(static_cast<size_t>(size) * size * 4);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            // Premultiplied sums, so clear samples do not darken the edge.
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < grid; ++sy)
                for (int sx = 0; sx < grid; ++sx) {
                    const Rgba c =
                        Icon((static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / grid) / size,
                             (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / grid) / size);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            unsigned char* out = &rgba[(static_cast<size_t>(py) * size + px) * 4];
            auto byte = [](float v) {
                return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            out[0] = a > 0 ? byte(r / a) : 0;
            out[1] = a > 0 ? byte(g / a) : 0;
            out[2] = a > 0 ? byte(b / a) : 0;
            out[3] = byte(a / static_cast<float>(grid * grid));
        }
    return rgba;
}

bool WritePng(const std::string& path, int size, const std::vector<unsigned char>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr)) {
        std::fprintf(stderr, "icon_gen: cannot write %s: %s\n", path.c_str(), image.message);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: icon_gen OUT_DIR NAME SIZE...\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::string name = argv[2];
    for (int i = 3; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (*end != '\0' || size < 8 || size > 1024) {
            std::fprintf(stderr, "icon_gen: a size is a whole number from 8 to 1024, not '%s'\n", argv[i]);
            return 2;
        }
        const int s = static_cast<int>(size);
        const std::filesystem::path dir = out / (std::to_string(s) + "x" + std::to_string(s)) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            std::fprintf(stderr, "icon_gen: cannot make %s: %s\n", dir.c_str(), ec.message().c_str());
            return 1;
        }
        if (!WritePng((dir / (name + ".png")).string(), s, Render(s))) return 1;
    }
    return 0;
}
