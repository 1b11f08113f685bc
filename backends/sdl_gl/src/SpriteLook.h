// SpriteLook: how a sprite name is drawn without picture files — a shape and an optional icon glyph
// from the UI font, picked from words in the name ("btn_home" is a rounded button with a house).
#pragma once

#include <cstdint>
#include <string>

namespace sdl_gl {

struct SpriteLook {
    enum class Shape { Rectangle, Rounded, Round };
    Shape shape = Shape::Rectangle;
    uint32_t glyph = 0; // 0: none

    // An empty name is a plain rectangle; any other name is a rounded panel, round when one of its
    // words says so, with the glyph of the first icon word it has.
    static SpriteLook ForName(const std::string& spriteName);
};

} // namespace sdl_gl
