// Mesh bounds and identity.
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <atomic>

namespace engine {
namespace {

// Gives meshes and textures their identity and keeps a mesh's bounds. Both draw ids from one
// atomic counter starting at 1, so a mesh and a texture never share a number. Copying or assigning
// a mesh takes its geometry and stored bounds but draws a fresh id.
uint64_t NextAssetId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

} // namespace

Mesh::Mesh() : id_(NextAssetId()) {}

Mesh::Mesh(const Mesh& other)
    : name(other.name), vertices(other.vertices), normals(other.normals), uv(other.uv), colors(other.colors),
      indices(other.indices), subMeshes(other.subMeshes), boundsMin(other.boundsMin),
      boundsMax(other.boundsMax), boundingRadius(other.boundingRadius), id_(NextAssetId()) {}

Mesh& Mesh::operator=(const Mesh& other) {
    // Self-assignment leaves the id as it was too.
    if (this == &other) return *this;
    name = other.name;
    vertices = other.vertices;
    normals = other.normals;
    uv = other.uv;
    colors = other.colors;
    indices = other.indices;
    subMeshes = other.subMeshes;
    boundsMin = other.boundsMin;
    boundsMax = other.boundsMax;
    boundingRadius = other.boundingRadius;
    id_ = NextAssetId();
    return *this;
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = Vector3(0);
        boundingRadius = 0;
        return;
    }
    boundsMin = boundsMax = vertices.front();
    float r2 = 0;
    for (const Vector3& v : vertices) {
        boundsMin = glm::min(boundsMin, v);
        boundsMax = glm::max(boundsMax, v);
        // Measured from the mesh's own origin, not the middle of the box: a lone vertex at (3, 4,
        // 0) gives 25 here and a radius of 5.
        r2 = std::max(r2, glm::dot(v, v));
    }
    boundingRadius = std::sqrt(r2);
}

Texture2D::Texture2D() : id_(NextAssetId()) {}

} // namespace engine
