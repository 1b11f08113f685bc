// Mesh: triangles an entity can show in place of a built-in shape: positions, normals, texture
// coordinates and (where a model has them) vertex colours, split into sub-meshes that each take the
// renderer's material of the same slot.
#pragma once

#include "engine/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A run of the index list drawn with one material.
struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// Corners of a triangle run so that the cross product of (b - a) and (c - a) points out of the
// surface, as on the built-in shapes.
class Mesh {
public:
    Mesh();
    // A copy is a new mesh to the backends' caches.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals; // one per vertex
    std::vector<Vector2> uv;      // one per vertex, or empty
    std::vector<Color> colors;    // one per vertex, or empty
    std::vector<uint32_t> indices;
    std::vector<SubMesh> subMeshes;

    // The box round the vertices and the radius round the mesh's origin, after RecalculateBounds.
    Vector3 boundsMin{0};
    Vector3 boundsMax{0};
    float boundingRadius = 0;
    void RecalculateBounds();

    size_t triangleCount() const { return indices.size() / 3; }
    // Unique in the process; backends key their uploaded copies by it.
    uint64_t id() const { return id_; }

private:
    uint64_t id_;
};

} // namespace engine
