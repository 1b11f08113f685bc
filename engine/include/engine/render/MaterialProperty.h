// One value of a material's property bag: a float, an int, a colour, a vector or a texture slot.
#pragma once

#include "engine/Math.h"

#include <string>
#include <variant>

namespace engine {

// A texture slot names its texture (by asset name) and how it is laid on the mesh.
struct TextureProperty {
    std::string texture;
    Vector2 offset{0, 0};
    Vector2 scale{1, 1};

    friend bool operator==(const TextureProperty&, const TextureProperty&) = default;
};

using MaterialProperty = std::variant<float, int, Color, Vector4, TextureProperty>;

} // namespace engine
