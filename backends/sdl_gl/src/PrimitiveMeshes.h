// PrimitiveMeshes: the GPU meshes of the engine's built-in shapes, made once per GL context.
#pragma once

#include "engine/render/PrimitiveType.h"

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace sdl_gl {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// CPU side of a shape: triangles whose corners run so that the cross product of (b - a) and (c - a)
// points out of the shape.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<unsigned> indices;
    float boundingRadius = 0; // around the mesh's origin
};

// A mesh on the GPU: its vertex array (attributes 0-2, and 13 for vertex colours where it has them;
// 3-12 are per-instance and pointed at the instance buffer by each draw) and its index buffer.
struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ebo = 0;
    GLsizei indexCount = 0;
    float boundingRadius = 0;
    // The index ranges (the whole mesh, each sub-mesh) whose triangles close round a solid: every
    // edge of one is met the other way by another. The shadow map draws only the back faces of
    // those; an open shell (a car body with no inside, a sheet) needs both.
    std::vector<std::pair<uint32_t, uint32_t>> closedRanges;
    bool Closed(uint32_t firstIndex, uint32_t count) const;
};

// Whether the triangles of indices [first, first + count) are closed, their corners matched by
// position (a seam's split corners count as one).
bool TrianglesClosed(const glm::vec3* positions, size_t positionStride, const uint32_t* indices, size_t first,
                     size_t count);

// The vertex colour attribute; meshes without colours read its generic value, white.
constexpr GLuint kColorAttribute = 13;
// The per-copy surface values after it (smoothness, gets wet).
constexpr GLuint kSurfaceAttribute = 14;

// What one drawn copy of a mesh carries (vertex attributes 3 to 12 and 14, one step per copy).
struct MeshInstance {
    glm::mat4 model;
    glm::vec3 normalMat[3];
    glm::vec4 color;
    glm::vec4 emissionCutoff; // emission rgb, cut-off height
    glm::vec4 baseST;         // "_BaseMap" scale xy, offset zw
    glm::vec4 surface;        // smoothness of the highlight, 1 where rain wets it, unused zw
};

// Draws `count` copies of the index range [firstIndex, firstIndex + indexCount) of a mesh, their
// instances starting at byte `offset` of the instance buffer.
void DrawInstancedRange(const GpuMesh& mesh, uint32_t firstIndex, uint32_t indexCount, GLuint instanceBuffer,
                        size_t offset, int count);

// The engine's shapes, sized like the usual built-ins: a unit cube, a sphere of diameter 1, a
// cylinder and a capsule 2 high and 1 across, a 10 x 10 plane facing up, a 1 x 1 quad facing -z.
MeshData BuildPrimitive(engine::PrimitiveType type);

class PrimitiveMeshes {
public:
    using Mesh = GpuMesh;

    PrimitiveMeshes();
    ~PrimitiveMeshes();
    PrimitiveMeshes(const PrimitiveMeshes&) = delete;
    PrimitiveMeshes& operator=(const PrimitiveMeshes&) = delete;

    using Instance = MeshInstance;

    const Mesh& Get(engine::PrimitiveType type) const { return meshes_[static_cast<size_t>(type)]; }
    // Draws `count` copies of a shape whose instances start at byte `offset` of the instance buffer.
    void DrawInstanced(engine::PrimitiveType type, GLuint instanceBuffer, size_t offset, int count) const;

private:
    std::array<Mesh, 6> meshes_{};
};

} // namespace sdl_gl
