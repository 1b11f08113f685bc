// Models: finding model files, reading them once into the asset registry, and the stand-in.
#include "engine/render/Models.h"

#include "GltfReader.h"

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/ShippedData.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Model.h"
#include "engine/render/Texture2D.h"

#include <cstdlib>
#include <filesystem>
#include <utility>

namespace engine {
namespace {

std::string& FolderOverride() {
    static std::string folder;
    return folder;
}

// A box from lo to hi, four corners a face so each face is lit flat.
std::shared_ptr<Mesh> BoxMesh(const std::string& name, Vector3 lo, Vector3 hi) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const Vector3 mid = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    for (const Vector3& n : normals) {
        // Any axis at right angles to n will do; y is used unless the face itself points along y.
        const Vector3 u = std::fabs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
        const Vector3 w = glm::cross(n, u);
        const uint32_t first = static_cast<uint32_t>(mesh->vertices.size());
        const Vector2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const Vector2& c : corners) {
            // Works in units of the half size. For a box from y = 0 to 1 the middle and the half
            // are both 0.5, so the top face lands at 0.5 + 1 * 0.5 = 1.
            mesh->vertices.push_back(mid + (n + u * c.x + w * c.y) * half);
            mesh->normals.push_back(n);
            mesh->uv.emplace_back((c.x + 1) * 0.5f, (c.y + 1) * 0.5f);
        }
        // Each triangle faces out: (b - a) x (c - a) along n.
        auto tri = [&](uint32_t a, uint32_t b, uint32_t c) {
            const auto& v = mesh->vertices;
            if (glm::dot(glm::cross(v[b] - v[a], v[c] - v[a]), n) < 0) std::swap(b, c);
            mesh->indices.insert(mesh->indices.end(), {a, b, c});
        };
        tri(first, first + 1, first + 2);
        tri(first, first + 2, first + 3);
    }
    mesh->subMeshes.push_back({0, static_cast<uint32_t>(mesh->indices.size())});
    mesh->RecalculateBounds();
    return mesh;
}

// Meshes are keyed below the model's path, but textures by their bare name.
void Register(const std::string& path, const std::shared_ptr<Model>& model) {
    Assets::Register<Model>(Models::kAssetPrefix + path, model);
    for (const auto& mesh : model->meshes)
        if (mesh) Assets::Register<Mesh>(Models::kAssetPrefix + path + "/" + mesh->name, mesh);
    for (const auto& texture : model->textures)
        if (texture) Assets::Register<Texture2D>(texture->name, texture);
}

} // namespace

std::string Models::Folder() {
    // Checked on each call, so an override works at once and setting an empty one brings the
    // search result back. The search below runs only once, so later changes to the environment
    // variable go unnoticed.
    if (!FolderOverride().empty()) return FolderOverride();
    static const std::string found = [] {
        if (const char* env = std::getenv("DRIVESCHOOL_MODELS"); env && *env) return std::string(env);
        if (std::string shipped = ShippedFolder("models"); !shipped.empty()) return shipped;
        // None there: errors then name the file where a build would have put it.
        const std::string exeDir = ExecutableFolder();
        return exeDir.empty() ? std::string("models") : (std::filesystem::path(exeDir) / "models").string();
    }();
    return found;
}

void Models::SetFolder(const std::string& folder) {
    FolderOverride() = folder;
}

// Maps "cars/van" to cars/van.glb inside the folder, and returns an empty string for a path it
// refuses.
std::string Models::FileFor(const std::string& path) {
    // Paths come from data: only plain relative names map into the folder.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return {};
    // Compares whole path components, so "cars/../van" is refused but "van..old" passes.
    for (const auto& part : std::filesystem::path(path))
        if (part == ".." || part == ".") return {};
    return (std::filesystem::path(Folder()) / (path + ".glb")).string();
}

// Warnings are logged only if a model came back; on failure the reason is left in `error` for the
// caller.
std::shared_ptr<Model> Models::ReadFile(const std::string& file, const std::string& path,
                                        std::string* error) {
    std::string warnings;
    std::shared_ptr<Model> model = ReadGltfFile(file, path, error, &warnings);
    if (model && !warnings.empty()) Log::Warning("Model '" + path + "' (" + file + "): " + warnings);
    return model;
}

std::shared_ptr<Model> Models::StandIn(const std::string& path) {
    auto model = std::make_shared<Model>();
    model->path = path;
    model->standIn = true;
    // Unlit: as loud by night as by day.
    auto material = std::make_shared<Material>("Unlit/Color");
    material->name = "StandIn";
    material->SetColor(Color(1, 0, 1, 1));
    material->SetTexture("_BaseMap", "checker");
    model->materials.push_back(material);
    model->meshes.push_back(BoxMesh("StandIn", Vector3(-0.5f, 0, -0.5f), Vector3(0.5f, 1, 0.5f)));
    // Entry 0 belongs to mesh 0: its single sub-mesh uses material 0.
    model->meshMaterials.push_back({0});
    ModelNode node;
    node.name = "StandIn";
    node.mesh = 0;
    model->nodes.push_back(node);
    // Comes last because the bounds are worked out from the node and mesh added above.
    model->Finish();
    return model;
}

std::shared_ptr<Model> Models::Load(const std::string& path) {
    if (auto known = Assets::Find<Model>(kAssetPrefix + path)) return known;
    const std::string file = FileFor(path);
    std::string why;
    std::shared_ptr<Model> model;
    if (file.empty()) {
        why = "the path is not a plain relative name";
    } else {
        // With an error code the check doesn't throw; a file that can't be examined is reported as
        // missing.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec))
            why = "there is no file " + file;
        else
            model = ReadFile(file, path, &why);
    }
    if (!model) {
        // The file name is added only if the reason doesn't already contain it.
        Log::Error("Model '" + path + "': " + why +
                   (file.empty() || why.find(file) != std::string::npos ? "" : " (" + file + ")") +
                   "; showing a stand-in");
        model = StandIn(path);
    }
    Register(path, model);
    return model;
}

} // namespace engine
