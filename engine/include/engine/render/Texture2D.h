// Texture2D: a picture a material can name as its "_BaseMap", kept as 8-bit RGBA rows from the top.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Registered in the asset registry under its name; a material's texture slot holds that name, and
// the renderer draws the registered picture (a name with no picture behind it is drawn as the
// pattern its words suggest, see the desktop renderer).
struct Texture2D {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width * height * 4

    // Unique in the process, for the backends' caches.
    uint64_t id() const { return id_; }
    Texture2D();

private:
    uint64_t id_;
};

} // namespace engine
