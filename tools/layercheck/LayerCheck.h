// LayerCheck: finds includes that cross into a library the including target does not declare.
#pragma once

#include <string>
#include <vector>

namespace layercheck {

// One library as the build declares it: the folder prefix its headers are included by (empty when
// nobody includes it by folder), the libraries it declares, and the files that belong to it.
struct Layer {
    std::string target;
    std::string prefix;
    std::vector<std::string> deps;
    std::vector<std::string> files;
};

// Reads the build's manifest: one "target|prefix|dep,dep|file,file" line per library.
// Returns false (with a reason in error) when the file cannot be read or a line is malformed.
bool ReadManifest(const std::string& path, std::vector<Layer>& layers, std::string& error);

// Every fault, one line each: a file including "p/..." where p is the prefix of a library that its
// own target neither is nor declares, and a declared library with a prefix that none of the
// target's files includes. Files that cannot be read are faults too.
std::vector<std::string> Check(const std::vector<Layer>& layers);

} // namespace layercheck
