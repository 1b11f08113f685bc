// GltfReader: turns a glTF 2.0 file into the engine's Model (the only place that sees the glTF library).
#pragma once

#include <memory>
#include <string>

namespace engine {

class Model;

// nullptr with the reason when the file cannot be read or holds no usable scene. `warnings` receives
// what the library noted about a file it could still read.
std::shared_ptr<Model> ReadGltfFile(const std::string& file, const std::string& path, std::string* error,
                                    std::string* warnings);

} // namespace engine
