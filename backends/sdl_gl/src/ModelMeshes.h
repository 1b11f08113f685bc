// ModelMeshes: GPU copies of the engine's mesh assets (models' parts) and of the pictures their
// materials name, uploaded the first time they are drawn and freed once the asset is gone.
#pragma once

#include "PrimitiveMeshes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {
class Mesh;
struct Texture2D;
} // namespace engine

namespace sdl_gl {

class ModelMeshes {
public:
    ModelMeshes() = default;
    ~ModelMeshes();
    ModelMeshes(const ModelMeshes&) = delete;
    ModelMeshes& operator=(const ModelMeshes&) = delete;

    // The mesh's GPU copy (attributes 0-2 and 13 from its vertices, 3-12 per instance).
    const GpuMesh& Get(const std::shared_ptr<engine::Mesh>& mesh);
    // The GL texture of the picture registered under `name` (engine::Texture2D), 0 when there is none.
    GLuint Texture(const std::string& name);
    // Once a frame: lets go of copies whose assets are gone.
    void EndFrame();

    size_t meshCount() const { return meshes_.size(); }

private:
    struct MeshEntry {
        std::weak_ptr<engine::Mesh> asset;
        GpuMesh gpu;
    };
    struct TextureEntry {
        std::weak_ptr<engine::Texture2D> asset;
        GLuint id = 0;
        int64_t checked = 0; // frame of the last look-up of a name with no picture
    };
    static void Free(GpuMesh& m);
    std::unordered_map<uint64_t, MeshEntry> meshes_;
    std::unordered_map<std::string, TextureEntry> textures_;
    int64_t frame_ = 0;
};

} // namespace sdl_gl
