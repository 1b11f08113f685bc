// ModelDesc: a model as the generator builds it before it is written out: named materials, pictures
// and a tree of named nodes, each with triangles grouped by material. Space is the game's: x right,
// y up, z forward, metres; a triangle's corners run so that (b - a) x (c - a) points out of it.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace modelgen {

using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

struct Material {
    std::string name;
    vec4 color{1, 1, 1, 1}; // display colour (sRGB), alpha below 1 blends
    vec3 emission{0, 0, 0}; // display colour
    float metallic = 0;
    float roughness = 0.6f;
    int picture = -1; // its base colour picture
    bool unlit = false;
};

struct Picture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // rows from the top
};

struct Vertex {
    vec3 position;
    vec3 normal;
    vec2 uv{0, 0};
    vec4 color{1, 1, 1, 1};
};

// Triangles of one material.
struct Bucket {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
};

struct Node {
    std::string name;
    int parent = -1;
    vec3 position{0, 0, 0};
    quat rotation{1, 0, 0, 0};
    vec3 scale{1, 1, 1};
    std::map<int, Bucket> mesh; // by material index; empty for a node without a mesh
};

struct ModelDesc {
    std::vector<Material> materials;
    std::vector<Picture> pictures;
    // A deque, so a Shaper drawing into one node stays valid while further nodes are added.
    std::deque<Node> nodes;

    // The material of that name, added with these values the first time.
    int Mat(const std::string& name, vec4 color, float roughness = 0.6f, float metallic = 0,
            vec3 emission = vec3(0), int picture = -1);
    int AddNode(const std::string& name, int parent = -1, vec3 position = vec3(0));
    int AddPicture(Picture p);
    int FindNode(const std::string& name) const;
};

} // namespace modelgen
