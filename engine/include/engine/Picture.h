// Picture: the pixel size of a sprite, registered in the asset registry under the sprite's name.
#pragma once

#include <string>

namespace engine {

// Content registers one per sprite (Assets::Register<Picture>(name, ...)); images read it for
// SetNativeSize and the renderer for drawing.
struct Picture {
    std::string name;
    int width = 0;
    int height = 0;
};

} // namespace engine
