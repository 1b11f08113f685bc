// Pixels: reading one pixel.
#include "sdl_gl/Pixels.h"

#include <algorithm>

namespace sdl_gl {

// Turns the four bytes of a pixel into floats from 0 to 1, reading the nearest edge pixel for
// coordinates outside the picture.
engine::Color Pixels::At(int x, int y) const {
    if (empty()) return engine::Color::Clear();
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
}

} // namespace sdl_gl
