// SpriteLook: how a sprite name is drawn without picture files — a shape and an optional icon, picked
// from words in the name ("btn_home" is a rounded button with a house): an icon font glyph, or one
// of our own vector glyphs for what the font lacks and for coins and stars, which are drawn gold.
#pragma once

#include <cstdint>
#include <string>

namespace sdl_gl {

struct SpriteLook {
    enum class Shape { Rectangle, Rounded, Round };
    // Our own glyphs, in the order the quad program numbers them.
    enum class Vector {
        None = -1,
        Coin,
        Star,
        SteeringWheel,
        SeatBelt,
        Wiper,
        Pedal,
        IndicatorLeft,
        IndicatorRight,
        Ring,
        SpinDisc,
        Pointer,
        LimitSign,
        CarSide
    };
    Shape shape = Shape::Rectangle;
    uint32_t glyph = 0; // an icon font code point; 0: none
    Vector vector = Vector::None;

    // An empty name is a plain rectangle; any other name is a rounded panel, round when one of its
    // words says so, with the icon of the first icon word it has.
    static SpriteLook ForName(const std::string& spriteName);
    // Whether a vector glyph is drawn in its own colours (gold coins and stars, the spin wheel's
    // disc) rather than the ink of what it sits on, standing alone where its sprite is.
    bool gold() const {
        return vector == Vector::Coin || vector == Vector::Star || vector == Vector::SpinDisc ||
               vector == Vector::LimitSign || vector == Vector::CarSide;
    }
};

} // namespace sdl_gl
