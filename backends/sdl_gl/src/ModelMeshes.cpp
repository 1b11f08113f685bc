// ModelMeshes: uploading mesh assets and model pictures.
#include "ModelMeshes.h"

#include "engine/Assets.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

#include <vector>

namespace sdl_gl {
namespace {

// A name without a picture is looked up again after this many frames (its model may load later).
constexpr int64_t kRecheckFrames = 120;
// How often gone assets are looked for.
constexpr int64_t kSweepFrames = 300;

// Get packs a mesh's separate position, normal, uv and colour arrays into one array of these and
// uploads it as it is. The stride and offsets follow the struct by themselves, but a new field
// also needs its own attribute call in Get.
struct ModelVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec4 color;
};

} // namespace

// Both maps own their GL names, so the GL context must still be current here. Names whose look-up
// found nothing hold id 0 and are skipped.
ModelMeshes::~ModelMeshes() {
    for (auto& [id, e] : meshes_)
        Free(e.gpu);
    for (auto& [name, t] : textures_)
        if (t.id) glDeleteTextures(1, &t.id);
}

void ModelMeshes::Free(GpuMesh& m) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
    glDeleteVertexArrays(1, &m.vao);
    m = GpuMesh{};
}

// The upload happens once per mesh id; later calls return the stored copy, with the vertices of
// the first call. The reference survives the adding of other meshes, since unordered_map keeps its
// elements in place, but EndFrame may erase the entry.
const GpuMesh& ModelMeshes::Get(const std::shared_ptr<engine::Mesh>& mesh) {
    auto [it, fresh] = meshes_.try_emplace(mesh->id());
    MeshEntry& e = it->second;
    if (!fresh) return e.gpu;
    // Held weakly, so the cache does not keep the asset alive and EndFrame can tell when it is
    // gone.
    e.asset = mesh;
    const engine::Mesh& m = *mesh;
    std::vector<ModelVertex> vertices(m.vertices.size());
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        // The other arrays may be shorter than the positions: vertices past their end get white, a
        // normal straight up and uv (0, 0).
        const engine::Color c = i < m.colors.size() ? m.colors[i] : engine::Color::White();
        vertices[i] = {m.vertices[i], i < m.normals.size() ? m.normals[i] : glm::vec3(0, 1, 0),
                       i < m.uv.size() ? m.uv[i] : glm::vec2(0), glm::vec4(c.r, c.g, c.b, c.a)};
    }
    GpuMesh& g = e.gpu;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ModelVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it has to be bound first.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)),
                 m.indices.data(), GL_STATIC_DRAW);
    auto attribute = [](GLuint index, GLint size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(ModelVertex),
                              reinterpret_cast<void*>(offset));
    };
    attribute(0, 3, offsetof(ModelVertex, position));
    attribute(1, 3, offsetof(ModelVertex, normal));
    attribute(2, 2, offsetof(ModelVertex, uv));
    if (!m.colors.empty()) attribute(kColorAttribute, 4, offsetof(ModelVertex, color));
    // Only switched on here, stepping once per instance; DrawInstancedRange sets their pointers
    // before each draw.
    for (GLuint a : {3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, kSurfaceAttribute}) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(m.indices.size());
    g.boundingRadius = m.boundingRadius;
    if (!m.vertices.empty()) {
        auto closed = [&](uint32_t first, uint32_t count) {
            // The sum is taken in size_t, so a large first and count cannot wrap round and pass as
            // being in range.
            if (first + static_cast<size_t>(count) <= m.indices.size() &&
                TrianglesClosed(m.vertices.data(), sizeof(engine::Vector3), m.indices.data(), first, count))
                g.closedRanges.emplace_back(first, count);
        };
        closed(0, static_cast<uint32_t>(m.indices.size()));
        // A part covering the whole index list was tested just above and would only be listed
        // twice.
        for (const engine::SubMesh& part : m.subMeshes)
            if (part.firstIndex != 0 || part.indexCount != m.indices.size())
                closed(part.firstIndex, part.indexCount);
    }
    return g;
}

GLuint ModelMeshes::Texture(const std::string& name) {
    auto [it, fresh] = textures_.try_emplace(name);
    TextureEntry& t = it->second;
    if (!fresh) {
        if (t.id && !t.asset.expired()) return t.id;
        // A name missed at frame 10 answers 0 without a search until frame 130.
        if (!t.id && frame_ - t.checked < kRecheckFrames) return 0;
    }
    // Reached with an id only when the picture behind it is gone; the name is then looked up at
    // once, without the wait.
    if (t.id) {
        glDeleteTextures(1, &t.id);
        t.id = 0;
    }
    t.checked = frame_;
    std::shared_ptr<engine::Texture2D> picture = engine::Assets::Find<engine::Texture2D>(name);
    // GL reads width * height * 4 bytes, so a 2 by 2 picture needs 16; a shorter buffer would be
    // read past its end.
    if (!picture || picture->width <= 0 || picture->height <= 0 ||
        picture->rgba.size() < static_cast<size_t>(picture->width) * static_cast<size_t>(picture->height) * 4)
        return 0;
    t.asset = picture;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // glTF pictures run from the top and their v from the top too: the rows go up as they are.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->width, picture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture->rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    return t.id;
}

void ModelMeshes::EndFrame() {
    // Sweeps fall on frames 300, 600 and so on; in between, copies of gone meshes stay in memory.
    if (++frame_ % kSweepFrames != 0) return;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.asset.expired()) {
            Free(it->second.gpu);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.id && it->second.asset.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace sdl_gl
