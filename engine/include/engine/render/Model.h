// Model: a tree of named nodes with meshes and named materials, as a glTF file holds it (see
// Models), and what puts one into a scene as entities.
#pragma once

#include "engine/Math.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Entity;
class Material;
class Mesh;
class World;
struct Texture2D;

struct ModelNode {
    std::string name;
    int parent = -1; // an earlier node, or -1 at the top
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1};
    int mesh = -1; // into Model::meshes, or -1
};

class Model {
public:
    std::string path;             // the path it was loaded from, e.g. "Cars/Hatchback"
    std::vector<ModelNode> nodes; // parents before their children
    std::vector<std::shared_ptr<Mesh>> meshes;
    // Per mesh, the material of each of its sub-meshes (indices into materials).
    std::vector<std::vector<int>> meshMaterials;
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<std::shared_ptr<Texture2D>> textures;
    // The file was missing or broken and this is the marked box that stands in for it.
    bool standIn = false;

    // The box round every mesh in the model's own space; set by Finish.
    Vector3 boundsMin{0};
    Vector3 boundsMax{0};
    Vector3 Size() const { return boundsMax - boundsMin; }

    // Works out the bounds; a loader calls it once the nodes and meshes are in.
    void Finish();

    int FindNode(const std::string& name) const; // -1 when there is none
    bool HasNode(const std::string& name) const { return FindNode(name) >= 0; }
    const Material* FindMaterial(const std::string& name) const;
    // A node's placement in the model's space (its parents' placements applied).
    Matrix4 NodeMatrix(int node) const;

    // An entity `name` under `parent` with one child entity per top node, and theirs below them, each
    // named and placed like its node and showing its node's mesh with the model's (shared) materials.
    Entity* Instantiate(World& world, const std::string& name, Entity* parent = nullptr) const;
    // The same, but only the nodes named in `keep` become entities: every other node's mesh is folded
    // into the mesh of its nearest kept ancestor (or of the root entity), sub-meshes of one material
    // joined. With `keep` empty the whole model is one entity with one mesh: cheap for scenery.
    Entity* InstantiateMerged(World& world, const std::string& name, Entity* parent,
                              const std::vector<std::string>& keep) const;
    // The whole model as one mesh (what InstantiateMerged with nothing kept shows) and the material
    // of each of its sub-meshes, for drawing many copies (MeshInstances).
    std::shared_ptr<Mesh> WholeMesh(std::vector<std::shared_ptr<Material>>* slots) const;
    // A node named "Lod" (with what hangs below it) is the model's far look: a few triangles to draw
    // instead of the model once it is far off. It is left out of everything above, and FarMesh is it
    // as one mesh whose sub-meshes take WholeMesh's material slots (empty where it has none of that
    // material); null when the model has no far look.
    std::shared_ptr<Mesh> FarMesh() const;
    static constexpr const char* kFarLookNode = "Lod";
    // For scenery that never changes its looks: WholeMesh and FarMesh with every plain material (no
    // picture, no glow, not see-through, lit) baked into the vertex colours of one sub-mesh drawn
    // with a white material, so the software renderer draws each copy in one call instead of one
    // per material. `far` may be null; both share `slots`.
    std::shared_ptr<Mesh> BakedMeshes(std::vector<std::shared_ptr<Material>>* slots,
                                      std::shared_ptr<Mesh>* far) const;
    // A copy sharing the meshes whose material `materialName` is `colour` (times the original's
    // alpha), for one model in several paints; the copy bakes its own meshes. A model without that
    // material gives a plain copy.
    std::shared_ptr<Model> Recoloured(const std::string& materialName, const Color& colour) const;

private:
    struct Folded;
    const Folded& FoldedFor(const std::vector<std::string>& keep) const;
    // Whether a node is (or hangs below) the far look.
    bool InFarLook(int node) const;
    mutable std::map<std::string, std::shared_ptr<const Folded>> folded_;
    mutable std::shared_ptr<Mesh> far_;
    mutable bool farMade_ = false;
    mutable std::shared_ptr<Mesh> bakedNear_, bakedFar_;
    mutable std::vector<std::shared_ptr<Material>> bakedSlots_;
    mutable bool baked_ = false;
};

// Gives every renderer under `root` (inactive ones too) whose slot holds the material named
// `materialName` its own copy of it, coloured `color` in `property`. Returns how many slots changed.
int SetModelMaterialColor(Entity* root, const std::string& materialName, const Color& color,
                          const std::string& property = "_Color");

// The model's material named so, recognising a renderer's own copy ("Paint (Instance)") as well.
bool IsModelMaterial(const Material& material, const std::string& materialName);

} // namespace engine
