// ModelDesc look-ups.
#include "ModelDesc.h"

namespace modelgen {

// The name alone identifies a material: when it already exists, its index is returned and the
// other arguments are ignored, even if they differ.
int ModelDesc::Mat(const std::string& name, vec4 color, float roughness, float metallic, vec3 emission,
                   int picture) {
    for (size_t i = 0; i < materials.size(); ++i)
        if (materials[i].name == name) return static_cast<int>(i);
    Material m;
    m.name = name;
    m.color = color;
    m.roughness = roughness;
    m.metallic = metallic;
    m.emission = emission;
    m.picture = picture;
    materials.push_back(m);
    return static_cast<int>(materials.size()) - 1;
}

// The parent index is stored unchecked. WriteGlb honours it only when it is lower than the new
// node's, so add parents before their children.
int ModelDesc::AddNode(const std::string& name, int parent, vec3 position) {
    Node n;
    n.name = name;
    n.parent = parent;
    n.position = position;
    nodes.push_back(std::move(n));
    return static_cast<int>(nodes.size()) - 1;
}

int ModelDesc::AddPicture(Picture p) {
    pictures.push_back(std::move(p));
    return static_cast<int>(pictures.size()) - 1;
}

// With duplicate names the first node added wins; -1 means none.
int ModelDesc::FindNode(const std::string& name) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name) return static_cast<int>(i);
    return -1;
}

} // namespace modelgen
