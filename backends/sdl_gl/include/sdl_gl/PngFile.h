// PngFile: writing and reading 8-bit RGBA PNG files (libpng), for screenshots and their tests.
#pragma once

#include "sdl_gl/Pixels.h"

#include <string>

namespace sdl_gl {

class PngFile {
public:
    // Writes to a temporary file next to the target and renames it, so a reader never sees half a
    // picture. False with a reason.
    static bool Write(const std::string& path, const Pixels& pixels, std::string* error);
    static bool Read(const std::string& path, Pixels* out, std::string* error);
};

} // namespace sdl_gl
