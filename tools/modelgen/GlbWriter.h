// GlbWriter: writes a ModelDesc as a glTF 2.0 binary file (.glb) through tinygltf, its pictures
// embedded as PNG (libpng). The game's space (x right) is mirrored into glTF's (x left).
#pragma once

#include "ModelDesc.h"

#include <string>

namespace modelgen {

// False with the reason when the file cannot be written.
bool WriteGlb(const ModelDesc& model, const std::string& file, std::string* error);

// Linear from a display (sRGB) colour channel, as glTF wants its colours.
float ToLinear(float display);

} // namespace modelgen
