// PrimitiveMeshes: generating the built-in shapes and uploading them.
#include "PrimitiveMeshes.h"

#include "PassTimes.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace sdl_gl {
namespace {

// Corners welded by position, for telling whether a mesh is closed.
struct WeldedCornerHash {
    // The casts make negative coordinates wrap in a defined way before they are multiplied.
    // Different corners may share a hash; the map still tells them apart by comparing the keys.
    size_t operator()(const glm::ivec3& v) const {
        return (static_cast<size_t>(static_cast<uint32_t>(v.x)) * 73856093u) ^
               (static_cast<size_t>(static_cast<uint32_t>(v.y)) * 19349663u) ^
               (static_cast<size_t>(static_cast<uint32_t>(v.z)) * 83492791u);
    }
};

constexpr float kMeshPi = 3.14159265358979f;
// Few enough that a city of cars and poles stays cheap on a software renderer.
constexpr int kSegments = 16; // around
// Has to be even, so that ring kRings / 2 lies exactly on the equator, where Rounded splits its
// halves.
constexpr int kRings = 12;    // pole to pole

// Collects the vertices and indices of one shape. The shape functions add vertices first and then
// join them by the returned indices. A builder serves once, as Finish moves its data out.
class Builder {
public:
    unsigned Add(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        data.vertices.push_back({p, n, uv});
        return static_cast<unsigned>(data.vertices.size() - 1);
    }
    // Orders the corners so the face points where its vertex normals do.
    void Tri(unsigned a, unsigned b, unsigned c) {
        const auto& v = data.vertices;
        // With corners (0, 0, 0), (1, 0, 0), (0, 1, 0) the cross product points to +z; if the
        // normals point to -z the dot is negative and b and c are swapped. Callers may therefore
        // list corners in either direction, but a triangle without area gives 0 and keeps the
        // order it came in.
        glm::vec3 face = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        glm::vec3 want = v[a].normal + v[b].normal + v[c].normal;
        if (glm::dot(face, want) < 0) std::swap(b, c);
        data.indices.insert(data.indices.end(), {a, b, c});
    }
    // The corners must follow one another round the edge, as the quad is split along a to c.
    void QuadFace(unsigned a, unsigned b, unsigned c, unsigned d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    MeshData Finish() {
        // Measured from the origin, not from the middle of the vertices, so it bounds the shape
        // about its own pivot.
        float r = 0;
        for (auto& v : data.vertices)
            r = std::max(r, glm::length(v.position));
        data.boundingRadius = r;
        return std::move(data);
    }
    MeshData data;
};

// Each face has four vertices of its own, 24 in all, because a corner shared by three faces would
// need three normals.
MeshData Cube() {
    Builder b;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // Two axes across the face.
        glm::vec3 u = std::fabs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        // For n = +x, u is +y and w is +z, so the face's corners lie at x = 0.5 with y and z at
        // plus or minus 0.5.
        glm::vec3 w = glm::cross(n, u);
        glm::vec3 c = n * 0.5f;
        unsigned i0 = b.Add(c - u * 0.5f - w * 0.5f, n, {0, 0});
        unsigned i1 = b.Add(c + u * 0.5f - w * 0.5f, n, {1, 0});
        unsigned i2 = b.Add(c + u * 0.5f + w * 0.5f, n, {1, 1});
        unsigned i3 = b.Add(c - u * 0.5f + w * 0.5f, n, {0, 1});
        b.QuadFace(i0, i1, i2, i3);
    }
    return b.Finish();
}

// A sphere of radius r whose upper half is lifted by `lift` and lower half lowered by it (0 for a
// sphere, the straight part's half height for a capsule, whose equator ring is then doubled).
MeshData Rounded(float r, float lift) {
    Builder b;
    struct Row {
        float phi;
        float shift;
    };
    // Rows run from the top pole to the bottom one. The sphere gets 13; the capsule gets 14, with
    // the equator once at +lift and once at -lift, and the band between those two is its straight
    // wall.
    std::vector<Row> rows;
    for (int ring = 0; ring <= kRings / 2; ++ring)
        rows.push_back({kMeshPi * static_cast<float>(ring) / kRings, lift});
    for (int ring = lift > 0 ? kRings / 2 : kRings / 2 + 1; ring <= kRings; ++ring)
        rows.push_back({kMeshPi * static_cast<float>(ring) / kRings, -lift});
    // Makes v run from 0 at the bottom to 1 at the top: for the capsule, y = 1 gives (1 + 0.5 +
    // 0.5) / 2 = 1.
    const float totalHeight = 2 * (r + lift);
    for (const Row& row : rows) {
        float y = std::cos(row.phi), s = std::sin(row.phi);
        // One vertex more than there are segments: the last stands where the first does but has u
        // = 1, so the picture does not run backwards across the last segment.
        for (int seg = 0; seg <= kSegments; ++seg) {
            float theta = 2 * kMeshPi * static_cast<float>(seg) / kSegments;
            glm::vec3 n(s * std::cos(theta), y, s * std::sin(theta));
            glm::vec3 p = n * r + glm::vec3(0, row.shift, 0);
            b.Add(p, n, {static_cast<float>(seg) / kSegments, (p.y + r + lift) / totalHeight});
        }
    }
    const unsigned stride = kSegments + 1;
    for (unsigned ring = 0; ring + 1 < rows.size(); ++ring)
        for (unsigned seg = 0; seg < kSegments; ++seg) {
            // a and a + 1 are neighbours on this row, and adding stride gives the vertices below
            // them on the next.
            unsigned a = ring * stride + seg;
            // Quads at the poles collapse to triangles; the face test needs a real triangle.
            if (ring == 0)
                b.Tri(a, a + stride + 1, a + stride);
            else if (ring + 2 == rows.size())
                b.Tri(a, a + 1, a + stride);
            else
                b.QuadFace(a, a + 1, a + stride + 1, a + stride);
        }
    return b.Finish();
}

// Runs from y = -1 to 1, so h is half the height, with radius 0.5.
MeshData Cylinder() {
    Builder b;
    const float r = 0.5f, h = 1.0f;
    const unsigned side = static_cast<unsigned>(b.data.vertices.size());
    for (int seg = 0; seg <= kSegments; ++seg) {
        float t = 2 * kMeshPi * static_cast<float>(seg) / kSegments;
        glm::vec3 n(std::cos(t), 0, std::sin(t));
        float u = static_cast<float>(seg) / kSegments;
        // Vertices go in pairs, bottom then top, so a and a + 1 are one upright edge and a + 2 and
        // a + 3 the next.
        b.Add(n * r + glm::vec3(0, -h, 0), n, {u, 0});
        b.Add(n * r + glm::vec3(0, h, 0), n, {u, 1});
    }
    for (unsigned seg = 0; seg < kSegments; ++seg) {
        unsigned a = side + seg * 2;
        b.QuadFace(a, a + 2, a + 3, a + 1);
    }
    // The caps share a middle and a ring of their own (their normals point along the axis).
    for (float dir : {1.0f, -1.0f}) {
        glm::vec3 n(0, dir, 0);
        unsigned mid = b.Add({0, dir * h, 0}, n, {0.5f, 0.5f});
        for (int seg = 0; seg <= kSegments; ++seg) {
            float t = 2 * kMeshPi * static_cast<float>(seg) / kSegments;
            glm::vec3 p(std::cos(t) * r, dir * h, std::sin(t) * r);
            b.Add(p, n, {0.5f + p.x, 0.5f + p.z});
        }
        // The ring starts right after the middle and has 17 vertices, so mid + 2 + seg stays
        // within it for the last segment too.
        for (unsigned seg = 0; seg < kSegments; ++seg)
            b.Tri(mid, mid + 1 + seg, mid + 2 + seg);
    }
    return b.Finish();
}

// Lies at y = 0 from -5 to 5 both ways: 11 by 11 vertices, 200 triangles, with the uv running once
// over the whole plane.
MeshData PlaneMesh() {
    Builder b;
    const int cells = 10;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            b.Add({static_cast<float>(x) - 5, 0, static_cast<float>(z) - 5}, {0, 1, 0},
                  {static_cast<float>(x) / cells, static_cast<float>(z) / cells});
    const unsigned row = cells + 1;
    for (unsigned z = 0; z < cells; ++z)
        for (unsigned x = 0; x < cells; ++x) {
            unsigned a = z * row + x;
            b.QuadFace(a, a + 1, a + row + 1, a + row);
        }
    return b.Finish();
}

MeshData Quad() {
    Builder b;
    // The face looks towards -z, and Tri winds both triangles to match.
    glm::vec3 n(0, 0, -1);
    unsigned a = b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
    unsigned c = b.Add({0.5f, -0.5f, 0}, n, {1, 0});
    unsigned d = b.Add({0.5f, 0.5f, 0}, n, {1, 1});
    unsigned e = b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
    b.QuadFace(a, c, d, e);
    return b.Finish();
}

} // namespace

// Only a range tested at upload is found, by exact match: part of a closed range answers false, as
// does a range that was tested and found open.
bool GpuMesh::Closed(uint32_t firstIndex, uint32_t count) const {
    for (const auto& [first, n] : closedRanges)
        if (first == firstIndex && n == count) return true;
    return false;
}

// Works on position alone, so vertices doubled for their normals or uvs still count as one corner.
// The caller must make sure that the range lies within the indices and that the indices lie within
// the positions.
bool TrianglesClosed(const glm::vec3* positions, size_t positionStride, const uint32_t* indices, size_t first,
                     size_t count) {
    if (count < 12) return false; // nothing closed has fewer than four triangles
    auto at = [&](uint32_t i) {
        // The stride is in bytes, which lets the same test read bare positions or positions inside
        // a larger vertex.
        return *reinterpret_cast<const glm::vec3*>(reinterpret_cast<const char*>(positions) +
                                                   static_cast<size_t>(i) * positionStride);
    };
    // Corners welded by position (to a tenth of a millimetre), then every directed edge counted:
    // a closed surface meets each edge once each way.
    std::unordered_map<glm::ivec3, uint32_t, WeldedCornerHash> welded;
    auto corner = [&](uint32_t i) {
        // 0.50004 becomes 5000.4 and rounds to 5000, the same key as 0.5.
        const glm::vec3 p = at(i) * 1e4f;
        const glm::ivec3 key(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)),
                             static_cast<int>(std::lround(p.z)));
        // A corner seen for the first time gets the next free number; one seen before keeps the
        // number it had.
        return welded.try_emplace(key, static_cast<uint32_t>(welded.size())).first->second;
    };
    std::unordered_map<uint64_t, int> edges;
    // One or two indices left over at the end make no triangle and are passed over.
    for (size_t t = first; t + 3 <= first + count; t += 3) {
        const uint32_t c[3] = {corner(indices[t]), corner(indices[t + 1]), corner(indices[t + 2])};
        if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) continue; // a sliver closes nothing
        for (int e = 0; e < 3; ++e) {
            const uint32_t a = c[e], b = c[(e + 1) % 3];
            // +1 for a to b, -1 for b to a, on the edge's one key.
            const uint64_t key = a < b ? (uint64_t{a} << 32 | b) : (uint64_t{b} << 32 | a);
            // One triangle running from corner 2 to 5 adds 1 and its neighbour running from 5 to 2
            // takes 1 away, leaving 0. An edge with a triangle on one side only stays at 1 or -1.
            edges[key] += a < b ? 1 : -1;
        }
    }
    for (const auto& [key, n] : edges)
        if (n != 0) return false;
    // When every triangle was a sliver no edge was counted, and that is not a closed surface.
    return !edges.empty();
}

MeshData BuildPrimitive(engine::PrimitiveType type) {
    switch (type) {
    case engine::PrimitiveType::Cube:
        return Cube();
    case engine::PrimitiveType::Sphere:
        return Rounded(0.5f, 0);
    case engine::PrimitiveType::Cylinder:
        return Cylinder();
    case engine::PrimitiveType::Capsule:
        // Half spheres of radius 0.5 moved 0.5 up and down make a capsule 2 high.
        return Rounded(0.5f, 0.5f);
    case engine::PrimitiveType::Plane:
        return PlaneMesh();
    case engine::PrimitiveType::Quad:
        return Quad();
    }
    // Reached only by a value outside the listed types, which gets a cube.
    return Cube();
}

PrimitiveMeshes::PrimitiveMeshes() {
    // The type's number is also its place in meshes_, so the types must be numbered 0 to 5. GL
    // calls are made here, so a context has to be current.
    for (int t = 0; t < 6; ++t) {
        MeshData d = BuildPrimitive(static_cast<engine::PrimitiveType>(t));
        Mesh& m = meshes_[static_cast<size_t>(t)];
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ebo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices.size() * sizeof(MeshVertex)),
                     d.vertices.data(), GL_STATIC_DRAW);
        // Bound while the vertex array is, so that the array remembers it and draws need not bind
        // it again.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(unsigned)),
                     d.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        // These have no buffer yet; DrawInstancedRange points them at the instances before it
        // draws.
        for (GLuint a : {3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, kSurfaceAttribute}) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glBindVertexArray(0);
        m.indexCount = static_cast<GLsizei>(d.indices.size());
        m.boundingRadius = d.boundingRadius;
        // The cube's 24 vertices weld to 8 corners and it passes; the quad has only 6 indices and
        // the plane has open borders, so neither gets a closed range.
        if (TrianglesClosed(&d.vertices[0].position, sizeof(MeshVertex), d.indices.data(), 0,
                            d.indices.size()))
            m.closedRanges.emplace_back(0, static_cast<uint32_t>(d.indices.size()));
    }
}

PrimitiveMeshes::~PrimitiveMeshes() {
    for (Mesh& m : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
        glDeleteVertexArrays(1, &m.vao);
    }
}

// offset is in bytes and says where the first instance starts in buffer. The pointers are set anew
// on each call, which lets draws share one buffer at different offsets. The vertex array stays
// bound afterwards.
void DrawInstancedRange(const GpuMesh& m, uint32_t firstIndex, uint32_t indexCount, GLuint buffer,
                        size_t offset, int count) {
    glBindVertexArray(m.vao);
    // glVertexAttribPointer takes the buffer bound at the time of the call, so this has to come
    // before the pointers.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    auto at = [&](size_t field) { return reinterpret_cast<void*>(offset + field); };
    const GLsizei stride = sizeof(MeshInstance);
    // An attribute holds at most four floats, so the model matrix takes a slot per column, 3 to 6,
    // and the normal matrix 7 to 9.
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(MeshInstance, model) + i * sizeof(glm::vec4)));
    for (GLuint i = 0; i < 3; ++i)
        glVertexAttribPointer(7 + i, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(MeshInstance, normalMat) + i * sizeof(glm::vec3)));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, color)));
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, emissionCutoff)));
    glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, baseST)));
    glVertexAttribPointer(kSurfaceAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(MeshInstance, surface)));
    PassTimes::Get().Triangles(static_cast<double>(indexCount / 3) * count);
    // GL wants the start in bytes: firstIndex 36 becomes 144.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<size_t>(firstIndex) * sizeof(uint32_t)),
                            count);
}

void PrimitiveMeshes::DrawInstanced(engine::PrimitiveType type, GLuint buffer, size_t offset,
                                    int count) const {
    const Mesh& m = Get(type);
    DrawInstancedRange(m, 0, static_cast<uint32_t>(m.indexCount), buffer, offset, count);
}

} // namespace sdl_gl
