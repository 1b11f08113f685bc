// Pixels: a picture read back from the GPU, 8-bit RGBA, rows from the top (as PNG files store them).
#pragma once

#include "engine/Math.h"

#include <cstdint>
#include <vector>

namespace sdl_gl {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    // (x, y) from the top-left corner; clamped to the picture.
    engine::Color At(int x, int y) const;
    // The same point measured from the bottom-left corner, as the engine's screen positions are.
    engine::Color AtScreen(int x, int yFromBottom) const { return At(x, height - 1 - yFromBottom); }
};

} // namespace sdl_gl
